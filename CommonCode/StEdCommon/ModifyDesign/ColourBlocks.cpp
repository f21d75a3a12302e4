/*
 * Rearranges the colour blocks of a design by sorting, swapping and merging them, recolours or
 * extracts the visible stitches, and also centres and thins a design. Stitches, threads,
 * colourVisibility flags and drawRange are separate data tied together by index, so an edit that
 * moves or removes a block has to be carried through them. Swaps and merges therefore find the
 * block starts afresh from the stitches, and those indices are stale once the edit is done. The
 * functions do nothing, or return null, when there is no sub-design.
 */
#include "StEdCommon/ModifyDesign/ColourBlocks.h"

#include "Fundamentals/Optional.h"
#include "Maths/LinePrimitives.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StEdCommon/Algorithms/StitchDensityControl.h"
#include "StEdCommon/Algorithms/StitchPositions.h"
#include "StitchAlgorithms/ColourSort/ColourSortQh4.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace QorSoftware::StitchEditing {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;
using StEdAlgorithms::IsColourChange;
using StEdAlgorithms::WalkPositions;

namespace {

// The stitch index of the first stitch of each block.
std::vector<uint32_t> BlockStarts(const Qh4::IEmbSubDesign& sub)
{
    // A block is new when its number equals the count found so far, which relies on numbers rising
    // from 0 in steps of 1. Stitches in blocks 0, 0, 0, 1, 1 give {0, 3}. The starts rise
    // strictly, so those after the first are at least 1.
    std::vector<uint32_t> starts;
    WalkPositions(sub, [&](const CEmbStitch&, uint32_t i, uint32_t block) {
        if (block == starts.size())
            starts.push_back(i);
        return true;
    });
    return starts;
}

void SwapThreads(Qh4::IEmbSubDesign& sub, uint32_t a, uint32_t b)
{
    // Block numbers are mapped to thread indices first. Both are checked before either write, so a
    // block without a thread leaves the table untouched instead of half swapped.
    const int64_t ta = StEdAlgorithms::ThreadIndexOfBlock(sub, a), tb = StEdAlgorithms::ThreadIndexOfBlock(sub, b);
    const int64_t n = int64_t(sub.GetColourCount());
    if (ta < 0 || tb < 0 || ta >= n || tb >= n)
        return;
    Qh4::CEmbThread first = sub.GetColour(size_t(ta));
    sub.SetColour(size_t(ta), sub.GetColour(size_t(tb)));
    sub.SetColour(size_t(tb), std::move(first));
}

// Block `upper` (> 0) moves in front of block upper - 1.
void SwapWithPrevious(CZudizoRuzodeDesign& design, uint32_t upper)
{
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    const std::vector<uint32_t> starts = BlockStarts(sub);
    if (upper >= starts.size())
        return;
    // With starts 0, 10, 25 and upper = 1, f is 0, g is 10, end is 25 and n is 15: stitches 10 to
    // 24 move to 0 to 14, and the former first block lands on 15 to 24. The last block has no next
    // start and ends at the stitch count.
    const uint32_t f = starts[upper - 1], g = starts[upper];
    const uint32_t end = upper + 1 < starts.size() ? starts[upper + 1] : uint32_t(sub.GetStitchCount());
    const uint32_t n = end - g;
    std::vector<CEmbStitch> moved;
    moved.reserve(n);
    for (uint32_t i = g; i < end; ++i)
        moved.push_back(sub.GetStitchAt(i));
    // The stitches were copied out above because removal destroys them. Since f lies before g, it
    // still names the same place after the removal.
    sub.RemoveStitchesAt(g, n);
    sub.InsertStitchesAt(moved.data(), n, f);
    auto& r = design.drawRange;
    if (r.first >= f && r.first < g + n)
        r.first = f;
    if (r.second >= f && r.second < g + n)
        r.second = g + n;
    SwapThreads(sub, upper - 1, upper);
    auto& v = design.colourVisibility;
    // The list of flags may be shorter than the number of blocks; testing the higher index covers
    // both.
    if (upper < v.size())
        std::swap(v[upper - 1], v[upper]);
}

// Turns the colour change at i into plain sewing: 1 when a trim was put in front of it,
// 0 when it was removed.
int ReplaceColourStitchWithNormal(CZudizoRuzodeDesign& design, uint32_t i)
{
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    // Needs i to be at least 1. The callers pass the start of a block other than the first.
    const CEmbStitch previous = sub.GetStitchAt(i - 1);
    CEmbStitch change = sub.GetStitchAt(i);
    if (Maths::DistanceBetween2Points(previous.pt, change.pt) > kMergeJoinDistance) {
        // Across a long gap the thread is trimmed at the previous point, and the former colour
        // change becomes a hidden plain stitch at its own point. It is rewritten before the
        // insertion, which pushes it from i to i + 1.
        const CEmbStitch trim(previous.pt, EmbStitchType::Trim, change.selected, change.visible);
        change.stitchType = EmbStitchType::Stitch;
        change.visible = false;
        sub.SetStitchAt(change, i);
        sub.InsertStitchesAt(&trim, 1, i);
        return 1;
    }
    sub.RemoveStitchesAt(i, 1);
    return 0;
}

void RemoveColourEntry(Qh4::IEmbSubDesign& sub, uint32_t block)
{
    const int64_t t = StEdAlgorithms::ThreadIndexOfBlock(sub, block);
    const size_t n = sub.GetColourCount();
    if (t < 0 || t >= int64_t(n))
        return;
    // Later threads move down one place to close the gap: A, B, C with index 1 removed becomes A,
    // C.
    for (size_t k = size_t(t); k + 1 < n; ++k)
        sub.SetColour(k, sub.GetColour(k + 1));
    sub.SetColourCount(n - 1);
}

// Block `dropped` joins `kept` (its neighbour) through the colour change at `at`.
void Merge(CZudizoRuzodeDesign& design, uint32_t at, uint32_t dropped, uint32_t kept)
{
    // The net change in stitch count: one more for an added trim, one fewer for a removed colour
    // change.
    const int d = ReplaceColourStitchWithNormal(design, at) ? 1 : -1;
    RemoveColourEntry(*design.subDesign, dropped);
    auto& v = design.colourVisibility;
    if (dropped < v.size()) {
        // The joined block is visible if either part was. The flag is carried over before the
        // erase, which would shift the index of a later kept block.
        if (v[dropped] && kept < v.size())
            v[kept] = true;
        v.erase(v.begin() + ptrdiff_t(dropped));
    }
    // Range ends at or behind the join follow their stitches: with at = 20, an end of 35 becomes
    // 36 after a trim was added or 34 after the removal. Ends before the join stay.
    for (uint32_t* end : {&design.drawRange.first, &design.drawRange.second})
        if (*end >= at)
            *end = uint32_t(std::max<int64_t>(0, int64_t(*end) + d));
    design.canObjectsOutOfDate = true;
}

} // namespace

void ColorSortDesign(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    const size_t blocks = sub.GetColourCount();
    StitchAlgorithms::ColourSortDesign(sub, nullptr);
    // An unchanged colour count leaves the visibility and range alone. With a different count the
    // old flags no longer match the blocks, so everything is shown again.
    if (sub.GetColourCount() == blocks)
        return;
    design.colourVisibility.assign(sub.GetColourCount(), true);
    const size_t n = sub.GetStitchCount();
    design.drawRange = {0, n == 0 ? 0u : uint32_t(n - 1)};
    design.canObjectsOutOfDate = true;
}

void CenterDesign(CZudizoRuzodeDesign& design)
{
    if (!design.subDesign)
        return;
    const CommonTypes::RectI b = Qh4::GetBounds(*design.subDesign, Qh4::EGetBounds::Stitches);
    // The sums are twice the centre, so a sum of -1 to 1 would give a shift of 0. Bounds of 10 and
    // 31 sum to 41 and move by -20 to -10 and 11, whose sum of 1 makes a second call do nothing.
    const int64_t sx = int64_t(b.left) + b.right, sy = int64_t(b.top) + b.bottom;
    if (sx >= -1 && sx <= 1 && sy >= -1 && sy <= 1)
        return;
    // Only the stitches and their own data move; the recreation record stays.
    const Maths::AffineTransform t{1, 0, 0, 1, float(-(sx / 2)), float(-(sy / 2))};
    const auto record = design.subDesign->GetRecreationParams();
    Qh4::StitchAlgorithms::Transform(*design.subDesign, t);
    design.subDesign->SetRecreationParams(record);
}

void MoveColourDown(CZudizoRuzodeDesign& design, uint32_t colourIndex)
{
    // Widened to 64 bits so that the largest index does not wrap to 0 and pass the test.
    if (!design.subDesign || uint64_t(colourIndex) + 1 >= design.subDesign->GetColourCount())
        return;
    SwapWithPrevious(design, colourIndex + 1);
}

void MoveColourUp(CZudizoRuzodeDesign& design, uint32_t colourIndex)
{
    if (!design.subDesign || colourIndex == 0 || colourIndex >= design.subDesign->GetColourCount())
        return;
    SwapWithPrevious(design, colourIndex);
}

void MergeColourIntoNextColour(CZudizoRuzodeDesign& design, uint32_t colourIndex)
{
    if (!design.subDesign || uint64_t(colourIndex) + 1 >= design.subDesign->GetColourCount())
        return;
    const std::vector<uint32_t> starts = BlockStarts(*design.subDesign);
    // Checked apart from the colour count, because the table can list more threads than there are
    // blocks in the stitches.
    if (colourIndex + 1 >= starts.size())
        return;
    // The colour change opening the next block is the one that goes. This block's thread entry is
    // dropped, so its stitches take the next block's thread.
    Merge(design, starts[colourIndex + 1], colourIndex, colourIndex + 1);
}

void MergeColourIntoPreviousColour(CZudizoRuzodeDesign& design, uint32_t colourIndex)
{
    if (!design.subDesign || colourIndex == 0 || colourIndex >= design.subDesign->GetColourCount())
        return;
    const std::vector<uint32_t> starts = BlockStarts(*design.subDesign);
    if (colourIndex >= starts.size())
        return;
    // Here the change opening this block goes, and its stitches take the thread of the block
    // before.
    Merge(design, starts[colourIndex], colourIndex, colourIndex - 1);
}

void ChangeVisibleStitchesToOneColour(CZudizoRuzodeDesign& design, Qh4::CEmbThread thread)
{
    if (!design.subDesign)
        return;
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    // Built beside the original, since the walk still reads the old stitches, threads and
    // visibility. Blocks that are visible, visible, hidden, visible become three, with flags true,
    // false, true: neighbouring visible blocks share one opening change, and hidden ones keep
    // their own thread.
    Qh4::CEmbSubDesign built;
    built.stitches.reserve(sub.GetStitchCount());
    std::deque<bool> visibility;
    bool open = false;
    // The range follows its stitches through the colour changes added and removed,
    // the new run's opening colour change inside it.
    const auto range = design.drawRange;
    optional<uint32_t> newFirst, newLast;
    auto addChange = [&](const Qh4::CEmbThread& t, const CEmbStitch& s, bool shown) {
        built.AddColourStitch(t, s.pt, s.selected, s.visible);
        visibility.push_back(shown);
    };
    WalkPositions(sub, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        const bool visible = StEdAlgorithms::IsVisibleInDesign(design, i, block);
        const bool change = IsColourChange(s);
        if (visible && !open) {
            // Colour changes with no stitches after them would leave empty blocks in front of the
            // new run, so they are taken back together with their flags.
            while (!built.stitches.empty() && IsColourChange(built.stitches.back())) {
                built.PopLastStitch();
                if (!visibility.empty())
                    visibility.pop_back();
            }
            if (i == range.first)
                newFirst = uint32_t(built.stitches.size());
            addChange(thread, s, true);
            open = true;
        } else {
            if (i == range.first)
                newFirst = uint32_t(built.stitches.size());
            // The first hidden stitch after a visible run needs its own thread back, even when it
            // lies in the middle of a block and is no colour change itself.
            if (!visible && open) {
                addChange(StEdAlgorithms::ThreadOfBlock(sub, block), s, false);
                open = false;
            } else if (!visible && change) {
                addChange(StEdAlgorithms::ThreadOfBlock(sub, block), s, false);
                if (i == range.second)
                    newLast = uint32_t(built.stitches.size() - 1);
                return true;
            }
        }
        // An original colour change is not copied: it was either replaced by addChange or falls
        // inside an open visible run, where it is dropped.
        if (!change)
            built.stitches.push_back(s);
        if (i == range.second && !built.stitches.empty())
            newLast = uint32_t(built.stitches.size() - 1);
        return true;
    });
    // Computed before the built design is moved from. An end whose stitch was not met falls back
    // to the last stitch, and both are held within the new count.
    const uint32_t end = built.stitches.empty() ? 0u : uint32_t(built.stitches.size() - 1);
    design.drawRange = {std::min(newFirst.value_or(end), end), std::min(newLast.value_or(end), end)};
    StEdAlgorithms::ReplaceStitchesAndColours(sub, std::move(built));
    design.colourVisibility = std::move(visibility);
    design.canObjectsOutOfDate = true;
}

std::unique_ptr<Qh4::IEmbSubDesign> MakeDesignFromVisible(const CZudizoRuzodeDesign& design)
{
    const auto& v = design.colourVisibility;
    if (!design.subDesign || design.drawRange.second < design.drawRange.first ||
        std::find(v.begin(), v.end(), true) == v.end())
        return nullptr;
    const Qh4::IEmbSubDesign& sub = *design.subDesign;
    auto out = std::make_unique<Qh4::CEmbSubDesign>();
    int64_t lastBlock = -1;
    // Blocks counted from the first colour change: stitches before it are never taken.
    sub.VisitStitches([&](const CEmbStitch& s, unsigned i, unsigned block) {
        const bool taken = s.stitchType == EmbStitchType::Stitch && i >= design.drawRange.first &&
                           i <= design.drawRange.second && block < v.size() && v[block];
        // The colour change is added only when a stitch of another block is taken, so blocks that
        // contribute nothing leave no empty colour. Starting lastBlock at -1 makes the first taken
        // stitch open one too.
        if (taken) {
            if (int64_t(block) != lastBlock) {
                const Qh4::CEmbThread t = block < sub.GetColourCount() ? sub.GetColour(block) : Qh4::CEmbThread();
                out->AddColourStitch(t, s.pt, s.selected, s.visible);
                lastBlock = block;
            }
            out->AddStitch(s);
        }
        return Qh4::IEmbSubDesign::VisitContinuation::Continue;
    });
    return out;
}

void ReduceDensity(CZudizoRuzodeDesign& design, int32_t target, std::vector<int32_t> markers)
{
    if (!design.subDesign)
        return;
    GlobalMorphingIterator adapter(design);
    CStitchDensityControl density(&adapter);
    // The density has to be calculated before stitches are thinned out against the target.
    density.CalculateDensity();
    density.SlimDownDensity(target, {}, int32_t(std::min<size_t>(markers.size(), INT32_MAX)), markers.data());
    const size_t count = design.subDesign->GetStitchCount();
    // Thinning can change the stitch indices, so the old range is replaced by one over all
    // stitches, with an inclusive end: 500 stitches give 0 to 499.
    design.drawRange = {0, count == 0 ? 0u : uint32_t(count - 1)};
    design.canObjectsOutOfDate = true;
}

} // namespace QorSoftware::StitchEditing
