// Turning the list into finished sub-designs in sewing order for the machine, the
// printout, the player, splitting and export; the bead and knockdown collections.
// Everything works on deep clones, so the list never changes.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "Qh4/Emb/RecreationParams/PearlLinesCollisions.h"

#include <algorithm>
#include <utility>

namespace QorSoftware::EmbroideryEditing {

using Qh4::EmbSubDesignType;

namespace {

using Entry = std::shared_ptr<IBaseElement>;

// Gives a copy that the caller may finish and change freely. A leaf that is not a design gives
// null, and its clone is released on return.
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
        // A pearl element without state has no lines to contribute.
        if (!pearl || !pearl->GetState())
            return true;
        const Maths::AffineTransform t = pearl->GetTransform();
        // The line is taken by value, so mapping its points leaves the element's own line
        // untouched. The mapping brings the lines of all elements into one coordinate system,
        // without which they could not be compared.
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
    // The test needs the lines of the whole list at once, so it runs after the walk. Lines outside
    // the hoop take part too, because no hoop test has been made yet.
    if (!lines.empty() && Qh4::RecreationParams::FindPearlLinesCollisions(lines))
        throw PrepareDesignCrossingPearlsException{};
}

// Sorts the finished designs of the leaves into the lists of the result, in leaf order. It may
// throw PrepareDesignCrossingPearlsException, which both callers turn into a CrossingPearlLines
// failure.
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
                // A design outside the hoop outranks an embellishment outside its area: this line
                // overwrites an earlier warning, while the branch below only fills an empty one.
                // The order of the leaves therefore does not affect which warning is reported.
                result.warning = PrepareDesignsError::DesignOutsideHoop;
                return true;
            }
            if (state == IBaseElement::OutsideAttachmentArea) {
                if (!result.warning)
                    result.warning = PrepareDesignsError::EmbellishmentOutsideAttachmentArea;
                return true;
            }
        }
        // The clone has to be finished before its design is fetched below. Lines that are not in
        // normal form abort the whole preparation, not just this element.
        if (clone->CreateFinishedElement().Has(ECreateFinishedElementWarning::LinesNotInNormalForm))
            throw PrepareDesignCrossingPearlsException{};
        auto design = clone->GetSourceDesign();
        if (!HasStitches(design))
            return true;
        IBaseElement* e = clone.get();
        // Without the matching separate flag, an embellishment falls through to the last branch
        // and stays among the ordinary designs at its place in the sewing order.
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

    // If nothing is left, the hoop warning becomes the error, as it explains why; without a
    // warning the reason is NoDesigns. If anything is left, the result succeeds and still carries
    // the warning.
    if (result.designs.empty() && result.decorations.empty() && result.ribbons.empty() && result.yarns.empty() &&
        result.pearls.empty())
        return PrepareDesignsResult::Failed(result.warning ? *result.warning : PrepareDesignsError::NoDesigns);
    return result;
}

} // namespace

PrepareDesignsResult CDesignElementList::PrepareDesignsForSewing(
    const PrepareDesignsForSewingParams& params, Export::Settings& settings,
    const std::function<void(Export::Settings&)>& fillSettings, const SewingProcessing& processing) const
{
    // The list collects (the leaf walk, the pearl-line check, the in-hoop warnings); the
    // steps after it are the shared preparation.
    const auto collect = [this](const PrepareDesignsForSewingParams& p) {
        // Caught inside the callback, so the shared preparation sees an ordinary failed result and
        // no exception passes through it.
        try {
            return PrepareDesigns(p, *this);
        } catch (const PrepareDesignCrossingPearlsException&) {
            return PrepareDesignsResult::Failed(PrepareDesignsError::CrossingPearlLines);
        }
    };
    // Calling an empty std::function would throw, so a missing fillSettings is simply left out.
    const auto applyHoop = [&fillSettings](Export::Settings& s) {
        if (fillSettings)
            fillSettings(s);
    };
    return StitchEditing::PrepareDesignsForSewing(params, settings, collect, applyHoop, processing);
}

PrepareDesignsResult CDesignElementList::PrepareDesignsForExport() const
{
    try {
        return PrepareDesigns(PrepareDesignsForSewingParams{}, *this);
    } catch (const PrepareDesignCrossingPearlsException&) {
        return PrepareDesignsResult::Failed(PrepareDesignsError::CrossingPearlLines);
    }
}

// Stricter than PrepareDesigns: with UseHoop, beads in any state other than InHoop are dropped,
// and no warning is given.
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
    // Asking for the selection while nothing is selected means the whole list.
    const bool onlySelected = selectedOnly && DesignsSelected() != 0;
    SubDesigns out;
    EnumerateLeafNodes([&](Entry leaf) {
        if (!leaf || (onlySelected && !leaf->IsSelected(AnySelected)))
            return true;
        const auto clone = DeepDesignClone(leaf);
        if (!clone)
            return true;
        // An element with lines not in normal form is left out here, whereas sewing fails as a
        // whole.
        if (clone->CreateFinishedElement().Has(ECreateFinishedElementWarning::LinesNotInNormalForm))
            return true;
        // Designs without stitches are kept, unlike in the other collections.
        if (auto d = clone->GetSourceDesign())
            out.push_back(std::move(d));
        return true;
    });
    return out;
}

// The insertion itself is the caller's callback; this method prepares the selection around it and,
// for selectedOnly, groups what is selected afterwards. An empty selection is first widened to all
// designs.
void CDesignElementList::InsertKnockdownShape(bool selectedOnly,
                                              const std::function<void(std::shared_ptr<IBaseElement>)>& insertBefore)
{
    if (DesignsSelected() == 0)
        SetAllDesignsSelected(true);
    // The anchor must be fetched before the selection is cleared below, or there would be none. In
    // an empty list it is null, and the callback gets that null.
    const auto anchor = GetFirstSelectedDesign();
    if (!selectedOnly)
        SetAllDesignsSelected(false);
    if (insertBefore)
        insertBefore(anchor);
    if (selectedOnly)
        GroupSelectedDesigns();
}

// Looks at the leaves in every edit mode and stops at the first selected one.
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
