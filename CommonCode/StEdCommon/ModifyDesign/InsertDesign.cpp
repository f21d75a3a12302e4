/*
 * Splices another sub-design's stitches, threads and texts into a target. The stitches, the thread
 * list, the per-block visibility and the draw range are worked out together, because the n-th
 * colour block takes the n-th thread and the n-th visibility flag. InsertDesignAtIndex checks the
 * design and index and passes its parts to InsertDesignAtIndex2, which merges the texts, plans the
 * new blocks, writes the stitches and only then replaces the visibility and the range.
 * CombineDesign leaves the joining to MergeDesign and resets range and visibility afterwards.
 */
#include "StEdCommon/ModifyDesign/InsertDesign.h"

#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/Algorithms/StitchPositions.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace QorSoftware::StEdAlgorithms {

using Qh4::CEmbStitch;
using Qh4::CEmbThread;
using Qh4::EmbStitchType;

namespace {

// Appends the inserted notes and settings after the target's own, on a new line. An empty inserted
// text is skipped, so it adds no stray line break.
void MergeInsertedTexts(Qh4::IEmbSubDesign& target, const Qh4::IEmbSubDesign& inserted)
{
    for (const auto type : {Qh4::EmbTextType::Notes, Qh4::EmbTextType::Settings}) {
        if (!inserted.HasTextType(type))
            continue;
        const std::string added = inserted.GetDesignText(type, std::wstring(L"\u2028"));
        if (added.empty())
            continue;
        if (target.HasTextType(type))
            target.SetDesignText(type, target.GetDesignText(type, std::wstring(L"\u2028")) + "\r\n" + added);
        else
            target.SetDesignText(type, added);
    }
}

bool SameThread(const CEmbThread& a, const CEmbThread& b) { return Qh4::Equal_Simple(a, b, true); }

// Commands sit on the needle point before them.
void MoveCommandsOntoPreviousStitch(std::vector<CEmbStitch>& stitches)
{
    // The comparison point is updated after the move, so a run of commands collapses onto one
    // needle point: a stitch at (10,0), a trim at (30,0) and a stop at (40,0) all end at (10,0). A
    // command that opens the list goes to the origin.
    CommonTypes::PointI previous{0, 0};
    for (CEmbStitch& s : stitches) {
        const auto t = s.stitchType;
        if ((t == EmbStitchType::Stop || t == EmbStitchType::Trim || t == EmbStitchType::Applique) &&
            !(s.pt == previous))
            s.pt = previous;
        previous = s.pt;
    }
}

} // namespace

bool InsertDesignAtIndex2(Qh4::IEmbSubDesign& target, std::pair<uint32_t, uint32_t>& drawRange,
                          std::deque<bool>& colourVisibility, const Qh4::IEmbSubDesign& inserted, uint32_t index,
                          bool* addedColourChange)
{
    if (addedColourChange)
        *addedColourChange = false;
    // A plain target is read where it stands and the insertion made in its own list;
    // any other is read into a copy and rebuilt.
    auto* plain = dynamic_cast<Qh4::CEmbSubDesign*>(&target);
    std::vector<CEmbStitch> copy;
    if (!plain)
        copy = CopyStitches(target);
    std::vector<CEmbStitch>& stitches = plain ? plain->stitches : copy;
    const bool wasEmpty = stitches.empty();
    // An empty target takes the insertion at 0 whatever index was asked for, so the range check
    // below cannot reject it.
    if (wasEmpty)
        index = 0;
    // An index equal to the count is valid and means append. The check comes before the texts are
    // merged, so a throw leaves the target as it was.
    if (index > stitches.size())
        throw std::out_of_range("Trying to insert beyond stitch range of design!");
    MergeInsertedTexts(target, inserted);
    if (inserted.GetStitchCount() == 0)
        return false;

    std::vector<CEmbStitch> copied = CopyStitches(inserted);
    std::vector<CEmbThread> threads, added;
    Qh4::StitchAlgorithms::GrabColours(target, std::back_inserter(threads));
    Qh4::StitchAlgorithms::GrabColours(inserted, std::back_inserter(added));
    std::vector<CEmbThread> newThreads;
    std::deque<bool> newVisibility;
    // A block without an entry in the visibility list counts as shown.
    auto flagOf = [&](size_t block) { return block < colourVisibility.size() ? colourVisibility[block] : true; };
    const bool opensWithChange = IsColourChange(copied.front());
    bool joinsAtIndex = false; // the colour change at the index continues the last inserted block

    // Append: when the last thread equals the first one added, the opening colour change becomes a
    // plain stitch and that thread is not listed twice. Red, blue plus blue, green gives red,
    // blue, green, and the continued blue block is shown.
    if (index == stitches.size()) {
        newThreads = threads;
        newVisibility = colourVisibility;
        size_t from = 0;
        if (!threads.empty() && !added.empty() && opensWithChange && SameThread(threads.back(), added.front())) {
            copied.front().stitchType = EmbStitchType::Stitch;
            from = 1;
            if (!newVisibility.empty())
                newVisibility[std::min(newVisibility.size(), threads.size()) - 1] = true;
        }
        newThreads.insert(newThreads.end(), added.begin() + ptrdiff_t(from), added.end());
        newVisibility.resize(newThreads.size(), true);
    } else {
        uint32_t c = 0; // the block the index lies in (or opens)
        // Stitch 0 is left out of the count because block 0 exists whether or not a colour change
        // opens it. With changes at 0, 5 and 9, both index 5 and index 7 give c = 1; atChange
        // tells the two apart.
        for (uint32_t i = 1; i <= index; ++i)
            if (IsColourChange(stitches[i]))
                ++c;
        for (size_t b = 0; b < c && b < threads.size(); ++b) {
            newThreads.push_back(threads[b]);
            newVisibility.push_back(flagOf(b));
        }
        const bool atChange = IsColourChange(stitches[index]);
        // Inside a block, the part before the index keeps block c's thread, so block c is listed
        // ahead of the insertion. At a colour change the whole of block c follows the insertion
        // instead.
        if (!atChange && c < threads.size()) {
            newThreads.push_back(threads[c]);
            newVisibility.push_back(flagOf(c));
        }
        // The first inserted block continues the block before it when their threads agree.
        if (!newThreads.empty() && !added.empty() && opensWithChange && SameThread(newThreads.back(), added.front())) {
            // The entry is taken off only to be pushed again by the loop below, which marks the
            // joined block as shown even if it was hidden.
            newThreads.pop_back();
            newVisibility.pop_back();
            copied.front().stitchType = EmbStitchType::Stitch;
        }
        for (const CEmbThread& t : added) {
            newThreads.push_back(t);
            newVisibility.push_back(true);
        }
        const bool hasBlockC = c < threads.size();
        // The thread in force where the inserted stitches end. If they bring no threads, a split
        // block simply carries on with its own; at a colour change there is then nothing to
        // compare with.
        const CEmbThread* lastInserted = !added.empty() ? &added.back() : (hasBlockC && !atChange ? &threads[c] : nullptr);
        size_t rest = c;
        if (atChange) {
            // Block c's own colour change would repeat the thread already in use, so its entry is
            // skipped here and the change is turned into a plain stitch when the lists are
            // written.
            if (hasBlockC && lastInserted && SameThread(threads[c], *lastInserted)) {
                joinsAtIndex = true;
                rest = c + 1;
            }
        } else if (hasBlockC && lastInserted && !SameThread(*lastInserted, threads[c])) {
            // The rest of the split block needs its thread back. Since rest stays c, block c is
            // listed a second time, and a colour change at the position of the stitch at the index
            // opens it: blue split by red becomes blue, red, blue.
            CEmbStitch reopen(stitches[index]);
            reopen.stitchType = EmbStitchType::ColourChange;
            copied.push_back(std::move(reopen));
            if (addedColourChange)
                *addedColourChange = true;
        } else {
            // The remainder of block c runs on under the last inserted thread, so listing it again
            // would leave a thread without a colour change.
            rest = c + 1;
        }
        for (size_t b = rest; b < threads.size(); ++b) {
            newThreads.push_back(threads[b]);
            newVisibility.push_back(flagOf(b));
        }
    }

    // Taken after the reopening colour change may have been added, so the shifted index and the
    // draw range below allow for it.
    const size_t count = copied.size();
    if (plain) {
        stitches.insert(stitches.begin() + ptrdiff_t(index), std::make_move_iterator(copied.begin()),
                        std::make_move_iterator(copied.end()));
        // The joined colour change has moved up by the inserted stitches here; the other branch
        // retypes it before anything moves, at its old index.
        if (joinsAtIndex)
            stitches[index + count].stitchType = EmbStitchType::Stitch;
        MoveCommandsOntoPreviousStitch(stitches);
        plain->threads = std::move(newThreads);
    } else {
        if (joinsAtIndex)
            stitches[index].stitchType = EmbStitchType::Stitch;
        Qh4::CEmbSubDesign built;
        built.threads = std::move(newThreads);
        built.stitches.reserve(stitches.size() + count);
        built.stitches.insert(built.stitches.end(), std::make_move_iterator(stitches.begin()),
                              std::make_move_iterator(stitches.begin() + ptrdiff_t(index)));
        built.stitches.insert(built.stitches.end(), std::make_move_iterator(copied.begin()),
                              std::make_move_iterator(copied.end()));
        built.stitches.insert(built.stitches.end(), std::make_move_iterator(stitches.begin() + ptrdiff_t(index)),
                              std::make_move_iterator(stitches.end()));
        MoveCommandsOntoPreviousStitch(built.stitches);
        ReplaceStitchesAndColours(target, std::move(built));
    }
    colourVisibility = std::move(newVisibility);

    // The range grows by the inserted stitches; it never ends past the last stitch (an
    // append or an insertion into nothing would otherwise draw one stitch too many).
    const uint32_t lastStitch = uint32_t(target.GetStitchCount() - 1);
    if (wasEmpty) {
        drawRange = {0, lastStitch};
    } else {
        // An insertion outside the range stretches it to reach the index. With range 10 to 20 and
        // five stitches inserted, index 15 gives 10 to 25, index 30 gives 10 to 35 and index 4
        // gives 4 to 25, each limited to the last stitch.
        drawRange.first = std::min(drawRange.first, index);
        drawRange.second = std::min(std::max(drawRange.second, index) + uint32_t(count), lastStitch);
    }
    return true;
}

// Rejects a bad index with false, so the throw in InsertDesignAtIndex2 is not reached from here.
// If only texts were merged the result is also false and the objects are not marked out of date,
// as no stitch index has shifted.
bool InsertDesignAtIndex(StitchEditing::CZudizoRuzodeDesign& design, const Qh4::IEmbSubDesign* inserted,
                         uint32_t index, bool* addedColourChange)
{
    if (addedColourChange)
        *addedColourChange = false;
    if (!design.subDesign || !inserted)
        return false;
    const size_t n = design.subDesign->GetStitchCount();
    if (n != 0 && index > n)
        return false;
    if (!InsertDesignAtIndex2(*design.subDesign, design.drawRange, design.colourVisibility, *inserted, index,
                              addedColourChange))
        return false;
    design.canObjectsOutOfDate = true;
    return true;
}

// Does nothing when checkOnly is set. Otherwise the old visibility and draw range are discarded,
// and a design that is still empty gets the range 0 to 0 instead of a wrapped count.
void CombineDesign(StitchEditing::CZudizoRuzodeDesign& design, const Qh4::IEmbSubDesign& other, bool checkOnly)
{
    if (checkOnly || !design.subDesign)
        return;
    Qh4::StitchAlgorithms::MergeDesign(*design.subDesign, other, true);
    const size_t n = design.subDesign->GetStitchCount();
    design.drawRange = {0, n == 0 ? 0u : uint32_t(n - 1)};
    design.colourVisibility.assign(design.subDesign->GetColourCount(), true);
    design.canObjectsOutOfDate = true;
}

} // namespace QorSoftware::StEdAlgorithms
