/*
 * Splits up to two designs over one hoop grid and gathers the pieces in one CDesignData per hoop,
 * in row order. Split first creates the records, then centres both designs on the origin, runs
 * each through SplitStep and copies the pieces into the records. Only afterwards does it fill
 * sections left without stitches and rebuild bead stitches, as both steps need the finished
 * results. The records own their sub-designs alone, which is why pieces are copied and not shared.
 */
#include "StitchAlgorithms/Splitting/SplitWizard.h"

#include "Fundamentals/TextEncodings.h"
#include "Maths/AffineTransform.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/DesignCutter/BeadStitches.h"

namespace QorSoftware::StitchAlgorithms::SplitWizard {

using Qh4::CEmbSubDesign;
using Qh4::IEmbSubDesign;
using Splitting::CSplitDesignQh4;

namespace {

std::unique_ptr<IEmbSubDesign> CloneOrNull(const std::unique_ptr<IEmbSubDesign>& d)
{
    return d ? d->Clone() : nullptr;
}

std::unique_ptr<IEmbSubDesign> CopyOf(const IEmbSubDesign& d)
{
    // Gives the caller a design of its own, since a unique_ptr cannot take over an object held by
    // a shared_ptr.
    auto out = std::make_unique<CEmbSubDesign>();
    Qh4::StitchAlgorithms::Copy(d, *out, true);
    return out;
}

bool SplitStep(IEmbSubDesign& design, bool straight, const Splitting::CMultiHoops& layout, const CSettings& settings,
               std::vector<CSplitDesignQh4>& sections)
{
    Splitting::CSplittingQh4 splitter(design);
    // straight overrides the setting; automatic cuts need followDesign as well.
    const Splitting::SplitMethod method =
        straight || !settings.followDesign ? Splitting::SplitStraight : Splitting::SplitAutomatic;
    splitter.SetThreadForAlignments(settings.alignmentThreadGiven ? settings.alignmentThread : Qh4::CEmbThread());
    splitter.SetAlignerMode(1);
    // Only a return value of 1 counts as a successful split.
    return splitter.DesignSplit(layout.Hoop(), layout.Across(), layout.Down(), layout.Overlap(), method,
                                settings.alignment, settings.compensation, settings.connection, sections) == 1;
}

// Alignment designs and crosses are taken only where the record has none yet.
void TakeMarks(CDesignData& record, const CSplitDesignQh4& section, std::shared_ptr<IEmbSubDesign>& cross)
{
    // Split handles the first design before the second, so the first design's marks win and the
    // second only fills gaps.
    if (!record.beforeDesign && section.beforeDesign)
        record.beforeDesign = CopyOf(*section.beforeDesign);
    if (!record.afterDesign && section.afterDesign)
        record.afterDesign = CopyOf(*section.afterDesign);
    if (section.crossDesign && !cross)
        cross = section.crossDesign;
}

} // namespace

// The unique_ptr members rule out a default copy, so each member is copied by hand and a new one
// must be added here too. Absent sub-designs stay null.
std::unique_ptr<CDesignData> CDesignData::Clone() const
{
    auto out = std::make_unique<CDesignData>();
    out->sectionX = sectionX;
    out->sectionY = sectionY;
    out->hoopCentre = hoopCentre;
    out->beforeDesign = CloneOrNull(beforeDesign);
    out->design = CloneOrNull(design);
    out->afterDesign = CloneOrNull(afterDesign);
    out->secondDesign = CloneOrNull(secondDesign);
    out->leftEdge = leftEdge;
    out->topEdge = topEdge;
    out->rightEdge = rightEdge;
    out->bottomEdge = bottomEdge;
    out->name = name;
    return out;
}

std::vector<std::shared_ptr<IEmbSubDesign>> CDesignData::AsVShDesigns() const
{
    // Copies: the record owns its sub-designs alone and may be dropped while the list lives.
    std::vector<std::shared_ptr<IEmbSubDesign>> out;
    // Null entries are skipped, so a position in the list does not tell which sub-design it holds.
    for (const auto* d : {&beforeDesign, &design, &afterDesign, &secondDesign})
        if (*d)
            out.push_back((*d)->Clone());
    return out;
}

void CDesignData::HideIrrelevantLongStitches()
{
    for (auto* d : {&beforeDesign, &design, &afterDesign, &secondDesign})
        if (*d)
            StitchAlgorithms::HideIrrelevantLongStitches(**d);
}

std::wstring SectionName(int counter, size_t count)
{
    // Pads to the digits of the largest number, but at least two, so that names sort in number
    // order: 7 of 12 becomes 07, 7 of 120 becomes 007.
    const size_t width = std::max<size_t>(2, std::to_string(count).size());
    std::string text = std::to_string(counter);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return Utf8ToUtf16(text);
}

// Takes over both designs and moves them in place. The flag is true if at least one was split; a
// false flag can still come with records, one per section.
std::pair<bool, std::vector<std::shared_ptr<CDesignData>>> Split(std::unique_ptr<IEmbSubDesign> first,
                                                                 std::unique_ptr<IEmbSubDesign> second,
                                                                 const Splitting::CMultiHoops& layout,
                                                                 const CSettings& settings)
{
    std::pair<bool, std::vector<std::shared_ptr<CDesignData>>> result{false, {}};
    if (!first && !second)
        return result;
    const int A = layout.Across(), D = layout.Down();
    // Counts below 1 give no sections; a negative number cast to size_t would become huge. With
    // count 0 the divisions by A below are not reached.
    const size_t count = A > 0 && D > 0 ? size_t(A) * size_t(D) : 0;
    auto& records = result.second;
    std::vector<std::shared_ptr<IEmbSubDesign>> crosses(count);
    for (size_t i = 0; i < count; ++i) {
        auto r = std::make_shared<CDesignData>();
        // Row order, as in the layout: with A = 3, entry 7 is column 1 of row 2.
        r->sectionX = int(i % size_t(A));
        r->sectionY = int(i / size_t(A));
        r->hoopCentre = layout.GetHoopCentreForSection(unsigned(r->sectionX), unsigned(r->sectionY));
        records.push_back(std::move(r));
    }

    // Both designs move by one offset so that their relative placement is kept.
    std::vector<std::shared_ptr<IEmbSubDesign>> given;
    // The empty deleter leaves ownership with first and second, so these pointers must not be used
    // once those are gone.
    for (auto* d : {&first, &second})
        if (*d)
            given.push_back(std::shared_ptr<IEmbSubDesign>(d->get(), [](IEmbSubDesign*) {})); // not owned
    const RectI bounds = Qh4::GetBounds(given, Qh4::EGetBounds::Stitches);
    Maths::AffineTransform toOrigin;
    // The grid is centred on the origin, so the middle of the joint bounds is moved there: bounds
    // of 100..700 give a shift of -400.
    toOrigin.m4 = float(-((bounds.left + bounds.right) / 2));
    toOrigin.m5 = float(-((bounds.top + bounds.bottom) / 2));

    bool anySplit = false;
    if (first) {
        Qh4::StitchAlgorithms::Transform(*first, toOrigin);
        std::vector<CSplitDesignQh4> sections;
        if (SplitStep(*first, false, layout, settings, sections)) {
            anySplit = true;
            // Bounded by both sizes, as the splitter may return a different number of sections
            // than there are records.
            for (size_t i = 0; i < count && i < sections.size(); ++i) {
                CDesignData& r = *records[i];
                const CSplitDesignQh4& s = sections[i];
                // A piece of 0 or 1 stitches is treated as empty and leaves the design null, which
                // lets the cross step below fill the section.
                if (s.design && s.design->GetStitchCount() > 1)
                    r.design = CopyOf(*s.design);
                // Marks are taken even when the piece itself was dropped.
                TakeMarks(r, s, crosses[i]);
                // Edges come from the first design alone; the second pass does not touch them.
                r.leftEdge = s.leftEdge;
                r.topEdge = s.topEdge;
                r.rightEdge = s.rightEdge;
                r.bottomEdge = s.bottomEdge;
                r.name = SectionName(int(i) + 1, count);
            }
        }
    }
    if (second) {
        Qh4::StitchAlgorithms::Transform(*second, toOrigin);
        std::vector<CSplitDesignQh4> sections;
        // The second design is cut straight whatever followDesign says.
        if (SplitStep(*second, true, layout, settings, sections)) {
            anySplit = true;
            for (size_t i = 0; i < count && i < sections.size(); ++i) {
                CDesignData& r = *records[i];
                const CSplitDesignQh4& s = sections[i];
                if (s.design && s.design->GetStitchCount() > 1)
                    r.secondDesign = CopyOf(*s.design);
                TakeMarks(r, s, crosses[i]);
                // Same name as in the first pass, set again for the case that the first design was
                // absent or not split.
                r.name = SectionName(int(i) + 1, count);
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        CDesignData& r = *records[i];
        // Must follow both passes: the cross stands in only where neither design left stitches in
        // the section.
        if (!r.design && !r.secondDesign && crosses[i])
            r.design = CopyOf(*crosses[i]);
    }
    if (settings.regenerateBeads) {
        for (auto& record : records) {
            if (!record->secondDesign)
                continue;
            // The cast gives null for other kinds of parameters, so only bead designs are rebuilt.
            const auto beads = std::dynamic_pointer_cast<const Qh4::RecreationParams::CEmbBeadParam>(
                record->secondDesign->GetRecreationParams());
            if (!beads)
                continue;
            auto fresh = StitchAlgorithmsQh4::InstalledStitchesForBeads(*beads, settings.beadOption == 0, {});
            if (!fresh)
                continue;
            // The new design gets its own copy of the parameters, and the texts are read from the
            // old design, so the replacement has to come last.
            fresh->SetRecreationParams(std::shared_ptr<const libQh4::RecreationParameters>(beads->Clone()));
            Qh4::StitchAlgorithms::CopyTexts(*record->secondDesign, *fresh);
            record->secondDesign = std::move(fresh);
        }
    }
    // Reporting success when nothing was split would hand the caller records without designs.
    result.first = anySplit;
    return result;
}

std::unique_ptr<IEmbSubDesign> ToUqIEmbSubDesign(const std::shared_ptr<IEmbSubDesign>& design)
{
    // Null stays null; otherwise the result is a separate copy and the shared design is left to
    // its other owners.
    return design ? CopyOf(*design) : nullptr;
}

} // namespace QorSoftware::StitchAlgorithms::SplitWizard
