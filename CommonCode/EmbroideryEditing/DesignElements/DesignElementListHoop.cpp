// Where each design lies: in the hoop, outside it, or (ribbons, yarns and pearls)
// outside the area the embellishment attachment reaches; the warning that sums it up;
// and the side of a two-position hoop the selected designs are sewn on.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::RectI;
using CommonTypes::SizeI;

namespace {

using Entry = std::shared_ptr<IBaseElement>;

// Edges included. An inverted outer rectangle holds no ordinary one.
bool Inside(const RectI& r, const RectI& outer)
{
    return r.left >= outer.left && r.right <= outer.right && r.top >= outer.top && r.bottom <= outer.bottom;
}

// Half the size, halves away from zero.
int32_t HalfOf(int32_t size) { return int32_t(std::lround(double(size) / 2.0)); }

// Designs supply a rectangle of their own for the hoop test; other elements are judged by their
// display rectangle.
RectI TestRectangleOf(IBaseElement& e)
{
    if (auto* design = dynamic_cast<IDesignElement*>(&e))
        return design->GetRectangleForInHoopTest();
    return e.GetDisplayRectangle();
}

bool IsYarnOrPearl(IBaseElement* e) { return dynamic_cast<CYarnPearlElementBase*>(e) != nullptr; }

} // namespace

// Stores a status on each leaf, which CheckInHoop later reads. The hoop is centred on the origin,
// and odd sizes round outwards: a width of 101 gives a half of 51 and so a hoop from -51 to 51.
void CDesignElementList::SetInHoop(SizeI hoopSize, optional<RectI> attachmentArea)
{
    const int32_t rw = HalfOf(hoopSize.width);
    const int32_t rh = HalfOf(hoopSize.height);
    const RectI hoop{-rw, -rh, rw, rh};
    EnumerateLeafNodes([&](Entry leaf) {
        if (!leaf)
            return true;
        const RectI r = TestRectangleOf(*leaf);
        // The attachment area is tested first, so an embellishment outside both areas is reported
        // as outside the attachment area. One inside it still has to pass the hoop test below, and
        // without an area only that test applies.
        if (attachmentArea && (IsRibbonElement(leaf.get()) || IsYarnOrPearl(leaf.get())) &&
            !Inside(r, *attachmentArea)) {
            leaf->SetInHoop(IBaseElement::OutsideAttachmentArea);
            return true;
        }
        leaf->SetInHoop(Inside(r, hoop) ? IBaseElement::InHoop : IBaseElement::OutsideHoop);
        return true;
    });
}

// Sums up the statuses that SetInHoop stored and measures nothing itself, so SetInHoop has to run
// again after designs move or the hoop changes. For a turnable hoop, a single ribbon, yarn or
// pearl element decides the result, wherever it lies.
optional<HoopAreaWarning> CDesignElementList::CheckInHoop(bool hoopIsTurnable) const
{
    if (hoopIsTurnable) {
        bool embellishment = false;
        EnumerateLeafNodes([&](Entry leaf) {
            // Plain assignment is enough, because the walk stops at the first embellishment and no
            // later leaf can reset the value.
            embellishment = IsRibbonElement(leaf.get()) || IsYarnOrPearl(leaf.get());
            return !embellishment;
        });
        if (embellishment)
            return HoopAreaWarning::EmbellishmentDesignCannotBeSplit;
    }
    optional<HoopAreaWarning> result;
    EnumerateLeafNodes([&](Entry leaf) {
        if (!leaf)
            return true;
        switch (leaf->IsInHoop()) {
        case IBaseElement::OutsideHoop:
            // This warning outranks the attachment ones: it replaces an earlier result and ends
            // the walk.
            result = HoopAreaWarning::DesignIsTooLarge;
            return false;
        case IBaseElement::OutsideAttachmentArea:
            // The first offender sets a warning for its own kind, and a second one turns it into
            // the general warning, even if both are of the same kind. One ribbon outside gives
            // RibbonOutsideAttachmentArea, two give EmbellishmentOutsideAttachmentArea. The walk
            // goes on, since a later leaf may still lie outside the hoop.
            if (result) {
                result = HoopAreaWarning::EmbellishmentOutsideAttachmentArea;
            } else {
                if (IsRibbonElement(leaf.get()))
                    result = HoopAreaWarning::RibbonOutsideAttachmentArea;
                if (auto* yp = dynamic_cast<CYarnPearlElementBase*>(leaf.get()))
                    result = yp->IsYarn() ? HoopAreaWarning::YarnOutsideAttachmentArea
                                          : HoopAreaWarning::PearlsOutsideAttachmentArea;
            }
            return true;
        default:
            return true;
        }
    });
    return result;
}

bool CDesignElementList::HasSelectedDesignsOnHoopSide(Qh4::EmbHoopSide side) const
{
    bool found = false;
    EnumerateLeafNodes([&](Entry leaf) {
        // Selected leaves that are not design elements do not count, and the setter below skips
        // them as well.
        if (leaf && leaf->IsSelected(AnySelected) && dynamic_cast<IDesignElement*>(leaf.get()) &&
            leaf->GetHoopSide() == side)
            found = true;
        return true;
    });
    return found;
}

bool CDesignElementList::SetSelectedDesignsOnHoopSide(Qh4::EmbHoopSide side)
{
    bool changed = false;
    EnumerateLeafNodes([&](Entry leaf) {
        // Designs already on the requested side are passed over, so the result is true only if at
        // least one design was given a new side.
        if (leaf && leaf->IsSelected(AnySelected) && dynamic_cast<IDesignElement*>(leaf.get()) &&
            leaf->GetHoopSide() != side) {
            leaf->SetHoopSide(side);
            changed = true;
        }
        return true;
    });
    return changed;
}

} // namespace QorSoftware::EmbroideryEditing
