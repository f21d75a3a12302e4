// Turning the list into finished sub-designs in sewing order for the machine, the
// printout, the player, splitting and export; the bead and knockdown collections.
// Everything works on deep clones, so the list never changes.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "Qh4/Emb/RecreationParams/PearlLinesCollisions.h"
#include "StitchFormatsExport/ExportProcessing.h"

#include <algorithm>
#include <utility>

namespace QorSoftware::EmbroideryEditing {

using Qh4::EmbSubDesignType;

namespace {

using Entry = std::shared_ptr<IBaseElement>;

std::shared_ptr<IDesignElement> DeepDesignClone(const Entry& leaf)
{
    if (!leaf)
        return nullptr;
    std::shared_ptr<IBaseElement> clone(leaf->Clone(true));
    return std::dynamic_pointer_cast<IDesignElement>(clone);
}

bool HasStitches(const std::shared_ptr<Qh4::IEmbSubDesign>& d) { return d && d->GetStitchCount() > 0; }

// Pearl lines of different elements must not come too close once they are placed.
void CheckPearlLines(const IDesignElementListDelegate& list)
{
    std::vector<Qh4::RecreationParams::YarnOrPearlObject> lines;
    list.EnumerateLeafNodes([&](Entry leaf) {
        const auto* pearl = dynamic_cast<const CPearlElement*>(leaf.get());
        if (!pearl || !pearl->GetState())
            return true;
        const Maths::AffineTransform t = pearl->GetTransform();
        for (auto line : pearl->GetLines()) {
            for (auto& p : line.points) {
                const CommonTypes::PointF q = t.Apply({p.x, p.y});
                p.x = q.x;
                p.y = q.y;
            }
            lines.push_back(std::move(line));
        }
        return true;
    });
    if (!lines.empty() && Qh4::RecreationParams::FindPearlLinesCollisions(lines))
        throw PrepareDesignCrossingPearlsException{};
}

PrepareDesignsResult PrepareDesigns(const PrepareDesignsForSewingParams& params,
                                    const IDesignElementListDelegate& list)
{
    if (!list.HasDesigns())
        return PrepareDesignsResult::Failed(PrepareDesignsError::NoDesigns);
    CheckPearlLines(list);

    const bool useHoop = params.hoopHandling == HoopHandling::UseHoop;
    PrepareDesignsResult result;
    list.EnumerateLeafNodes([&](Entry leaf) {
        const auto clone = DeepDesignClone(leaf);
        if (!clone)
            return true;
        if (useHoop) {
            const auto state = clone->IsInHoop();
            if (state == IBaseElement::OutsideHoop) {
                result.warning = PrepareDesignsError::DesignOutsideHoop;
                return true;
            }
            if (state == IBaseElement::OutsideAttachmentArea) {
                if (!result.warning)
                    result.warning = PrepareDesignsError::EmbellishmentOutsideAttachmentArea;
                return true;
            }
        }
        if (clone->CreateFinishedElement().Has(ECreateFinishedElementWarning::LinesNotInNormalForm))
            throw PrepareDesignCrossingPearlsException{};
        auto design = clone->GetSourceDesign();
        if (!HasStitches(design))
            return true;
        IBaseElement* e = clone.get();
        if (params.separateDecorations && list.IsBeadElement(e))
            result.decorations.push_back(std::move(design));
        else if (params.separateRibbonsYarnsPearls && list.IsRibbonElement(e))
            result.ribbons.push_back(std::move(design));
        else if (params.separateRibbonsYarnsPearls && dynamic_cast<CYarnElement*>(e))
            result.yarns.push_back(std::move(design));
        else if (params.separateRibbonsYarnsPearls && dynamic_cast<CPearlElement*>(e))
            result.pearls.push_back(std::move(design));
        else
            result.designs.push_back(std::move(design));
        return true;
    });

    if (result.designs.empty() && result.decorations.empty() && result.ribbons.empty() && result.yarns.empty() &&
        result.pearls.empty())
        return PrepareDesignsResult::Failed(result.warning ? *result.warning : PrepareDesignsError::NoDesigns);
    return result;
}

// Colours at the start (or end) of the design that repeat the alignment design's.
uint16_t SameColours(const Qh4::IEmbSubDesign& alignment, const Qh4::IEmbSubDesign& design, bool fromEnd)
{
    const size_t n = design.GetColourCount();
    const size_t m = alignment.GetColourCount();
    uint16_t count = 0;
    for (size_t j = 0; j < n && j < m && count < UINT16_MAX; ++j) {
        const auto a = alignment.GetColour(fromEnd ? m - 1 - j : j);
        const auto d = design.GetColour(fromEnd ? n - 1 - j : j);
        if (!Qh4::Equal_Simple(a, d, true))
            break;
        ++count;
    }
    return count;
}

void CountAlignmentColours(const SubDesigns& input, PrepareDesignsResult& result, const Export::Settings& settings)
{
    const size_t n = result.designs.size();
    if (!settings.processing.combine || input.empty() || !(n == 1 || (n == 2 && settings.hoop.multipart)))
        return;
    const auto& first = input.front();
    const auto& last = input.back();
    for (size_t i = 0; i < n; ++i) {
        const auto& d = result.designs[i];
        if (first && first->GetType() == EmbSubDesignType::AlignmentFirst)
            result.alignmentColourCounts[i].first = SameColours(*first, *d, false);
        if (last && last->GetType() == EmbSubDesignType::AlignmentLast)
            result.alignmentColourCounts[i].second = SameColours(*last, *d, true);
    }
}

} // namespace

SewingProcessing SewingProcessing::Default()
{
    SewingProcessing p;
    p.process = [](const SubDesigns& designs, SubDesigns& processed, const Export::Settings& settings) {
        return StitchFormats::ProcessDesignsForStitching(designs, processed, settings, nullptr, nullptr);
    };
    p.beadMarkers = StitchFormats::MakeDefaultExportSteps().beadMarkers;
    return p;
}

PrepareDesignsResult CDesignElementList::PrepareDesignsForSewing(
    const PrepareDesignsForSewingParams& params, Export::Settings& settings,
    const std::function<void(Export::Settings&)>& fillSettings, const SewingProcessing& processing) const
{
    PrepareDesignsResult result;
    try {
        result = PrepareDesigns(params, *this);
    } catch (const PrepareDesignCrossingPearlsException&) {
        return PrepareDesignsResult::Failed(PrepareDesignsError::CrossingPearlLines);
    }
    if (result.error)
        return result;

    const SubDesigns input = std::move(result.designs);
    result.designs.clear();
    if (params.hideDecorationStitches)
        settings.processing.decoration = Export::ProcessingSettings::hideDecorations;
    settings.hoop.multipart = false;
    settings.hoop.hoopAreas.clear();
    if (params.hoopHandling == HoopHandling::UseHoop && fillSettings)
        fillSettings(settings);

    const auto process = processing.process ? processing.process : SewingProcessing::Default().process;
    // A machine file without the embroidery must not pass for a sent design, so a
    // failed processing fails everything, beads and embellishments collected or not.
    if (!input.empty()) {
        if (!process(input, result.designs, settings))
            return PrepareDesignsResult::Failed(PrepareDesignsError::NothingToSew);
        std::erase(result.designs, nullptr);
        // A bead design that gives no markers (no bead record, no maker) leaves the
        // list rather than standing in it as nothing.
        StitchFormats::ApplyDecorationMode(result.designs, settings.processing.decoration, processing.beadMarkers);
        result.alignmentColourCounts.assign(result.designs.size(), {0, 0});
        CountAlignmentColours(input, result, settings);
    }

    if (!result.decorations.empty() && settings.hoop.multipart) {
        SubDesigns split;
        if (!process(result.decorations, split, settings))
            return PrepareDesignsResult::Failed(PrepareDesignsError::NothingToSew);
        std::erase(split, nullptr);
        result.decorations = std::move(split);
    }

    if (result.designs.empty() && result.decorations.empty() && result.ribbons.empty() && result.yarns.empty() &&
        result.pearls.empty())
        return PrepareDesignsResult::Failed(PrepareDesignsError::NothingToSew);
    return result;
}

PrepareDesignsResult CDesignElementList::PrepareDesignsForExport() const
{
    try {
        return PrepareDesigns(PrepareDesignsForSewingParams{}, *this);
    } catch (const PrepareDesignCrossingPearlsException&) {
        return PrepareDesignsResult::Failed(PrepareDesignsError::CrossingPearlLines);
    }
}

SubDesigns CDesignElementList::CollectBeadDesigns(const PrepareDesignsForSewingParams& params) const
{
    SubDesigns out;
    EnumerateLeafNodes([&](Entry leaf) {
        if (!IsBeadElement(leaf.get()))
            return true;
        const auto clone = DeepDesignClone(leaf);
        if (!clone ||
            (params.hoopHandling == HoopHandling::UseHoop && clone->IsInHoop() != IBaseElement::InHoop))
            return true;
        clone->CreateFinishedElement();
        if (auto d = clone->GetSourceDesign(); HasStitches(d))
            out.push_back(std::move(d));
        return true;
    });
    return out;
}

SubDesigns CDesignElementList::CollectDesignsForCalculatingKnockdownShape(bool selectedOnly) const
{
    const bool onlySelected = selectedOnly && DesignsSelected() != 0;
    SubDesigns out;
    EnumerateLeafNodes([&](Entry leaf) {
        if (!leaf || (onlySelected && !leaf->IsSelected(AnySelected)))
            return true;
        const auto clone = DeepDesignClone(leaf);
        if (!clone)
            return true;
        if (clone->CreateFinishedElement().Has(ECreateFinishedElementWarning::LinesNotInNormalForm))
            return true;
        if (auto d = clone->GetSourceDesign())
            out.push_back(std::move(d));
        return true;
    });
    return out;
}

void CDesignElementList::InsertKnockdownShape(bool selectedOnly,
                                              const std::function<void(std::shared_ptr<IBaseElement>)>& insertBefore)
{
    if (DesignsSelected() == 0)
        SetAllDesignsSelected(true);
    const auto anchor = GetFirstSelectedDesign();
    if (!selectedOnly)
        SetAllDesignsSelected(false);
    if (insertBefore)
        insertBefore(anchor);
    if (selectedOnly)
        GroupSelectedDesigns();
}

bool CDesignElementList::HasSelectedElements() const
{
    bool found = false;
    EnumerateLeafNodes([&](Entry leaf) {
        found = leaf && leaf->IsSelected(AnySelected);
        return !found;
    });
    return found;
}

} // namespace QorSoftware::EmbroideryEditing
