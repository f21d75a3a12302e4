/*
 * Joins sub-designs, either one into another or a whole list into one result per kind.
 * MergeMultipleDesigns sorts its input into buckets, one for each kind, and feeds them through
 * MergeDesign, which appends texts, recreation record and stitches to its target. Without
 * grouping, everything goes into the ordinary bucket, ordered by rank. Source designs are only
 * read; the buckets are new objects, and records are cloned before they are extended.
 */
#include "Qh4/Emb/MergeDesigns.h"

#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>

namespace QorSoftware::Qh4::StitchAlgorithms {

using namespace RecreationParams;

namespace {

// Recognises the ASCII breaks 0x0A to 0x0D and the UTF-8 forms of U+0085, U+2028 and U+2029. These
// last take two or three bytes, so a look at the final byte alone would not find them.
bool EndsWithLineBreak(const std::string& text)
{
    if (text.empty())
        return false;
    const unsigned char last = static_cast<unsigned char>(text.back());
    if (last >= 0x0A && last <= 0x0D)
        return true;
    auto endsWith = [&text](const char* suffix, size_t n) {
        return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
    };
    return endsWith("\xC2\x85", 2) || endsWith("\xE2\x80\xA8", 3) || endsWith("\xE2\x80\xA9", 3);
}

void MergeTexts(IEmbSubDesign& target, const IEmbSubDesign& source)
{
    const optional<std::wstring> lineSeparator(std::wstring(1, wchar_t(0x2028)));
    for (const EmbTextType type : source.EnumerateTextTypes()) {
        const std::string add = source.GetDesignText(type, lineSeparator);
        if (!target.HasTextType(type)) {
            target.SetDesignText(type, add);
            continue;
        }
        std::string text = target.GetDesignText(type, lineSeparator);
        // A break goes in only where one is needed: "abc" and "def" become "abc", newline, "def",
        // while an empty text or one that already ends in a break is extended as it is.
        if (!text.empty() && !EndsWithLineBreak(text))
            text += '\n';
        target.SetDesignText(type, text + add);
    }
}

template <class Record>
std::shared_ptr<const Record> RecordAs(const IEmbSubDesign& d)
{
    // Gives null both when there is no record and when it is of another kind, so callers need a
    // single test.
    return std::dynamic_pointer_cast<const Record>(d.GetRecreationParams());
}

template <class Record>
bool MergeYarnPearl(IEmbSubDesign& target, const IEmbSubDesign& source, const Record& mine)
{
    const auto theirs = RecordAs<Record>(source);
    if (!theirs)
        return false;
    // Both object lists must be available before anything is changed; otherwise the target keeps
    // its record and the caller learns that nothing was merged.
    auto a = mine.yarnPearl.GetObjects();
    const auto b = theirs->yarnPearl.GetObjects();
    if (!a || !b)
        return false;
    a->insert(a->end(), b->begin(), b->end());
    auto clone = std::make_shared<Record>(mine);
    clone->yarnPearl.SetObjects(*a);
    target.SetRecreationParams(clone);
    return true;
}

// The target's record decides the kind, and the source must hold the same one. False means the
// target's record was not extended, which MergeDesign uses to decide whether that record may stay.
bool MergeRecords(IEmbSubDesign& target, const IEmbSubDesign& source)
{
    if (const auto beads = RecordAs<CEmbBeadParam>(target)) {
        const auto theirs = RecordAs<CEmbBeadParam>(source);
        if (!theirs)
            return false;
        // The record is held as shared and const, so others may be using it; the additions go into
        // a clone that then replaces it.
        auto clone = std::make_shared<CEmbBeadParam>(*beads);
        clone->elements.insert(clone->elements.end(), theirs->elements.begin(), theirs->elements.end());
        target.SetRecreationParams(clone);
        return true;
    }
    if (const auto ribbons = RecordAs<CEmbRibbonParam>(target)) {
        const auto theirs = RecordAs<CEmbRibbonParam>(source);
        if (!theirs)
            return false;
        auto clone = std::make_shared<CEmbRibbonParam>(*ribbons);
        clone->ribbons.insert(clone->ribbons.end(), theirs->ribbons.begin(), theirs->ribbons.end());
        target.SetRecreationParams(clone);
        return true;
    }
    if (const auto yarn = RecordAs<CEmbYarnParam>(target))
        return MergeYarnPearl(target, source, *yarn);
    if (const auto pearl = RecordAs<CEmbPearlParam>(target))
        return MergeYarnPearl(target, source, *pearl);
    return false;
}

// Sewing order for a merge without grouping: first alignment, then everything not named here, then
// beads, then last alignment.
int Rank(EmbSubDesignType type)
{
    switch (type) {
    case EmbSubDesignType::AlignmentFirst:
        return 0;
    case EmbSubDesignType::Beads:
        return 2;
    case EmbSubDesignType::AlignmentLast:
        return 3;
    default:
        return 1;
    }
}

bool IsAlignment(EmbSubDesignType type)
{
    return type == EmbSubDesignType::AlignmentFirst || type == EmbSubDesignType::AlignmentLast;
}

std::shared_ptr<CEmbSubDesign> Result(EmbSubDesignType type, std::shared_ptr<const libQh4::RecreationParameters> record)
{
    auto d = std::make_shared<CEmbSubDesign>();
    d->SetType(type);
    d->SetRecreationParams(std::move(record));
    return d;
}

} // namespace

void MergeDesign(IEmbSubDesign& target, const IEmbSubDesign& source, bool mergeTexts)
{
    if (mergeTexts)
        MergeTexts(target, source);
    // Comes before the stitch count test, so the record of a source without stitches is still
    // merged.
    const bool merged = MergeRecords(target, source);
    if (source.GetStitchCount() == 0)
        return;
    if (target.GetStitchCount() != 0) {
        // A record that could not take in the source would describe only part of the merged
        // stitches, so it is removed.
        if (!merged)
            target.SetRecreationParams(nullptr);
        // Colour changes at the end of the target have no stitches after them and would leave
        // empty blocks in the middle of the result. The count is checked on each round because a
        // target made only of colour changes is emptied here.
        while (target.GetStitchCount() != 0 &&
               target.GetStitchAt(unsigned(target.GetStitchCount() - 1)).stitchType == EmbStitchType::ColourChange)
            target.PopLastStitch();
    }
    // Room for everything at once: merges of whole designs run over millions of stitches.
    // The room at least doubles, so that many small merges into one target (a text's
    // letters) move its stitches a few times rather than once per merge.
    auto* targetModel = dynamic_cast<CEmbSubDesign*>(&target);
    const auto* sourceModel = dynamic_cast<const CEmbSubDesign*>(&source);
    if (targetModel) {
        auto& list = targetModel->stitches;
        // With 900 stitches in a capacity of 1000 and 200 to add, 1100 are needed and 2000 are
        // reserved.
        const size_t needed = list.size() + source.GetStitchCount();
        if (needed > list.capacity())
            list.reserve(std::max(needed, list.capacity() * 2));
    }
    // Tested again because the loop above may have removed the last stitch.
    if (target.GetStitchCount() == 0) {
        Copy(source, target, true);
        return;
    }
    // Counts the source's colour changes, so the nth change brings the source's nth colour along
    // with it.
    size_t colour = 0;
    auto append = [&](const CEmbStitch& s) {
        if (s.stitchType == EmbStitchType::ColourChange)
            target.AddColourStitch(source.GetColour(colour++), s.pt, s.selected, s.visible);
        else
            target.AddStitch(s);
    };
    if (sourceModel) {
        for (const auto& s : sourceModel->stitches)
            append(s);
        return;
    }
    source.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        append(s);
        return IEmbSubDesign::VisitContinuation::Continue;
    });
}

std::vector<std::shared_ptr<IEmbSubDesign>> MergeMultipleDesigns(
    const std::vector<std::shared_ptr<IEmbSubDesign>>& designs, bool mergeTexts, bool groupByKind,
    AlignmentBehaviour alignment)
{
    auto align1 = Result(EmbSubDesignType::AlignmentFirst, nullptr);
    auto ordinary = Result(EmbSubDesignType::Embroidery, nullptr);
    auto beads = Result(EmbSubDesignType::Beads, std::make_shared<CEmbBeadParam>());
    auto align2 = Result(EmbSubDesignType::AlignmentLast, nullptr);
    auto ribbons = Result(EmbSubDesignType::Ribbon, std::make_shared<CEmbRibbonParam>());
    auto yarns = Result(EmbSubDesignType::Yarn, std::make_shared<CEmbYarnParam>());
    auto pearls = Result(EmbSubDesignType::Pearls, std::make_shared<CEmbPearlParam>());

    std::vector<std::shared_ptr<IEmbSubDesign>> order = designs;
    // The stable sort keeps designs of equal rank in the order given. Null entries rank as
    // ordinary here and are skipped in the loop below.
    if (!groupByKind)
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            const int ra = a ? Rank(a->GetType()) : 1, rb = b ? Rank(b->GetType()) : 1;
            return ra < rb;
        });

    for (const auto& d : order) {
        if (!d)
            continue;
        const EmbSubDesignType type = d->GetType();
        if (alignment == AlignmentBehaviour::DropAlignment && IsAlignment(type))
            continue;
        if (!groupByKind) {
            MergeDesign(*ordinary, *d, mergeTexts);
            // Reset after every merge, so the result stays plain embroidery without a record,
            // whatever the merged designs were.
            ordinary->SetRecreationParams(nullptr);
            ordinary->SetType(EmbSubDesignType::Embroidery);
            continue;
        }
        // The record outweighs the type: a design with a bead record joins the beads even if its
        // type is Embroidery. The type is consulted only when none of the four records is present.
        const auto record = d->GetRecreationParams();
        CEmbSubDesign* into = nullptr;
        if (record && dynamic_cast<const CEmbBeadParam*>(record.get()))
            into = beads.get();
        else if (record && dynamic_cast<const CEmbRibbonParam*>(record.get()))
            into = ribbons.get();
        else if (record && dynamic_cast<const CEmbYarnParam*>(record.get()))
            into = yarns.get();
        else if (record && dynamic_cast<const CEmbPearlParam*>(record.get()))
            into = pearls.get();
        else if (type == EmbSubDesignType::AlignmentFirst)
            into = align1.get();
        else if (type == EmbSubDesignType::AlignmentLast)
            into = align2.get();
        else
            into = ordinary.get();
        MergeDesign(*into, *d, mergeTexts);
    }

    // Folds first alignment, ordinary stitches and last alignment, in that order, into the
    // ordinary bucket. Beads, ribbons, yarns and pearls stay separate.
    if (alignment == AlignmentBehaviour::MergeAlignment) {
        std::vector<std::shared_ptr<IEmbSubDesign>> list;
        for (const auto& r : {align1, ordinary, align2})
            if (r->GetStitchCount() >= 2) {
                // Without the new type, the nested call, which drops alignment designs, would
                // discard these stitches. Passing DropAlignment also keeps that call from folding
                // again.
                r->SetType(EmbSubDesignType::Embroidery);
                list.push_back(r);
            }
        if (!list.empty()) {
            auto folded = MergeMultipleDesigns(list, mergeTexts, groupByKind, AlignmentBehaviour::DropAlignment);
            align1 = std::make_shared<CEmbSubDesign>();
            ordinary = std::make_shared<CEmbSubDesign>();
            align2 = std::make_shared<CEmbSubDesign>();
            if (folded.size() == 1) {
                ordinary = std::dynamic_pointer_cast<CEmbSubDesign>(folded.front());
                if (!ordinary)
                    ordinary = std::make_shared<CEmbSubDesign>();
            }
        }
    }

    std::vector<std::shared_ptr<IEmbSubDesign>> out;
    // This list fixes the order of the results. A bucket without stitches is left out, even if it
    // received texts or a record.
    for (const auto& r : {align1, ordinary, beads, align2, ribbons, yarns, pearls})
        if (r->GetStitchCount() > 0)
            out.push_back(r);
    return out;
}

// True when the list holds exactly one design, null entries aside, and it is of type Embroidery,
// has at least two stitches and carries none of the four records. Grouping would send such a
// design to the ordinary bucket, where MergeDesign finds an empty target and copies it. Two
// designs give false, whatever they contain.
bool MergeByKindCopiesLoneDesign(const std::vector<std::shared_ptr<IEmbSubDesign>>& designs)
{
    const IEmbSubDesign* lone = nullptr;
    for (const auto& d : designs) {
        if (!d)
            continue;
        if (lone)
            return false;
        lone = d.get();
    }
    if (!lone || lone->GetType() != EmbSubDesignType::Embroidery || lone->GetStitchCount() < 2)
        return false;
    return !RecordAs<CEmbBeadParam>(*lone) && !RecordAs<CEmbRibbonParam>(*lone) && !RecordAs<CEmbYarnParam>(*lone) &&
           !RecordAs<CEmbPearlParam>(*lone);
}

} // namespace QorSoftware::Qh4::StitchAlgorithms
