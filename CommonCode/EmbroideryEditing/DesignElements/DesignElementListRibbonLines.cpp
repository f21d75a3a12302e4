// The ribbon lines of every ribbon element of the list at once. A ribbon element's
// parameters may be shared with its clones and undo copies, so every change goes to a
// new parameter object that the element installs first.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentHitTest.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentLineSelection.h"
#include "Maths/AffineTransformOps.h"
#include "Maths/Rounding.h"

#include <cstdint>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::SizeI;
using Maths::AffineTransform;

namespace {

using RibbonPtr = std::shared_ptr<CRibbonElement>;

// Any nonzero lineFlag marks a line as selected. Being const, this does not create a new parameter
// object, so it is the test to use before deciding to change a ribbon.
uint32_t SelectedRibbonLines(const CRibbonElement& ribbon)
{
    uint32_t count = 0;
    for (const auto& line : ribbon.Ribbons().ribbons)
        count += line.lineFlag != 0 ? 1 : 0;
    return count;
}

// A display offset in design units: through the inverse of the linear part.
PointF DesignOffset(const AffineTransform& t, SizeI offset)
{
    // The translation is set to zero because an offset is a difference, not a position. Under a
    // scale of 2, a display offset of (10, 4) becomes (5, 2). A transform without an inverse
    // leaves the offset as it is.
    const auto inverse = Maths::Inverse(AffineTransform{t.m0, t.m1, t.m2, t.m3, 0.0f, 0.0f});
    const PointF d{float(offset.width), float(offset.height)};
    return inverse ? inverse->Apply(d) : d;
}

void Move(libQh4::Qh4PointF& p, PointF d)
{
    p.x += d.x;
    p.y += d.y;
}

} // namespace

void CDesignElementList::DeleteAllElementsExceptRibbons()
{
    DeleteElements(false, ElementFn([](std::shared_ptr<IBaseElement>& e) {
        return dynamic_cast<CRibbonElement*>(e.get()) == nullptr;
    }));
}

// Selects the elements themselves; SetAllRibbonsSelected selects the lines inside them, which is a
// separate state.
void CDesignElementList::SetAllRibbonElementsSelected(bool selected)
{
    EnumerateElements<CRibbonElement>(true, [selected](const RibbonPtr& r) {
        r->SetSelected(selected);
        return true;
    });
}

void CDesignElementList::SetAllRibbonsSelected(bool selected)
{
    EnumerateElements<CRibbonElement>(true, [selected](const RibbonPtr& r) {
        SetRibbonLinesSelected(*r, selected);
        return true;
    });
}

int CDesignElementList::CountOfRibbonLinesSelected() const
{
    int count = 0;
    EnumerateElements<CRibbonElement>(true, [&count](const RibbonPtr& r) {
        count += int(SelectedRibbonLines(*r));
        return true;
    });
    return count;
}

bool CDesignElementList::AnyRibbonsSelected() const { return CountOfRibbonLinesSelected() != 0; }

// Returns true when a line's selection was changed by the hit. With multiple, a hit on a line away
// from its handles toggles it; otherwise an unselected line is selected, alone unless multiple is
// set.
bool CDesignElementList::SelectRibbons(PointI point, bool multiple, float zoom)
{
    // An unusable zoom changes nothing, unlike a click that misses, which clears the selection.
    if (!UsableHitTestZoom(zoom))
        return false;
    bool stopped = false;
    EnumerateElements<CRibbonElement>(true, [&](const RibbonPtr& r) {
        int line = -1, handle = -1;
        auto proxy = r->RibbonsLineHitTest(point, line, handle, zoom);
        if (!proxy)
            return true;
        if (multiple && handle == -1) {
            proxy->select(!proxy->isSelected());
        } else if (proxy->isSelected()) {
            // A line that is already selected does not stop the search, so a click can reach an
            // unselected line of another element beneath it.
            return true;
        } else {
            // The proxy names the line by index, so clearing first leaves it valid.
            if (!multiple)
                SetAllRibbonsSelected(false);
            proxy->select(true);
        }
        stopped = true;
        return false;
    });
    // Reached when no hit changed anything, including a click that found only selected lines: all
    // lines are deselected, with multiple as well.
    if (!stopped)
        SetAllRibbonsSelected(false);
    return stopped;
}

bool CDesignElementList::GetFirstSelectedRibbonsElement(CRibbonElement& element, uint64_t& lineIndex) const
{
    // The enumeration returns false when the callback stops it, so the negation means found.
    // Otherwise element and lineIndex keep the caller's values.
    return !EnumerateElements<CRibbonElement>(true, [&](const RibbonPtr& r) {
        unsigned long index = 0;
        if (!r->GetFirstSelectedRibbonsElement(index))
            return true;
        element = *r;
        lineIndex = index;
        return false;
    });
}

void CDesignElementList::UpdateSelectedRibbonsProperties(const Qh4::RecreationParams::RibbonParameters& parameters)
{
    EnumerateElements<CRibbonElement>(true, [&](const RibbonPtr& r) {
        // Skipping here avoids installing a new parameter object in a ribbon that has nothing to
        // change.
        if (SelectedRibbonLines(*r) == 0)
            return true;
        for (auto& line : r->MutateRibbonData()->ribbons)
            if (line.lineFlag != 0) {
                line.Colour = libQh4::Qh4Rgb{parameters.red, parameters.green, parameters.blue};
                line.Width = parameters.width;
            }
        // Whatever the element cached from the old colours and widths must go once the parameters
        // have changed.
        r->ClearCache();
        return true;
    });
}

void CDesignElementList::OffsetSelectedRibbonsLine(SizeI offset)
{
    EnumerateElements<CRibbonElement>(true, [&](const RibbonPtr& r) {
        // Worked out per element, since each has its own transform and the same display offset can
        // differ in design units.
        const PointF d = DesignOffset(r->GetTransform(), offset);
        for (auto& line : r->MutateRibbonData()->ribbons)
            if (line.lineFlag != 0)
                for (auto& p : line.points)
                    Move(p.first, d);
        r->ClearCache();
        return true;
    });
}

void CDesignElementList::OffsetRibbonsLineHandle(RibbonPtr element, int line, int handle, SizeI offset,
                                                 bool cornerPoint)
{
    if (!element)
        return;
    const AffineTransform t = element->GetTransform();
    // The range is checked on the read-only data first, so a bad line index returns before a new
    // parameter object is installed.
    if (line < 0 || size_t(line) >= element->Ribbons().ribbons.size())
        return;
    auto& points = element->MutateRibbonData()->ribbons[size_t(line)].points;
    if (handle < 0 || size_t(handle) >= points.size())
        return;
    auto& p = points[size_t(handle)];
    Move(p.first, DesignOffset(t, offset));
    // End points keep their corner flag: of four points, handles 1 and 2 take cornerPoint, 0 and 3
    // do not. Adding 1 to the handle avoids subtracting from an unsigned size.
    if (handle != 0 && size_t(handle) + 1 != points.size())
        p.second = cornerPoint ? 1 : 0;
    element->ClearCache();
}

void CDesignElementList::InsertRibbonsLineHandle(PointI point, bool cornerPoint)
{
    EnumerateElements<CRibbonElement>(true, [&](const RibbonPtr& r) {
        if (SelectedRibbonLines(*r) == 0)
            return true;
        // A position needs the whole inverse, translation included, unlike the offsets that go
        // through DesignOffset.
        const auto inverse = Maths::Inverse(r->GetTransform());
        const PointF q{float(point.x), float(point.y)};
        const PointF p = inverse ? inverse->Apply(q) : q;
        const PointI rounded{Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)};
        for (auto& line : r->MutateRibbonData()->ribbons) {
            if (line.lineFlag == 0 || line.points.empty())
                continue;
            // The nearest existing point is found first, then the helper decides which point the
            // new one is to follow. If after is 2, the new point gets index 3. The helper works
            // with the rounded position, while the unrounded one is stored.
            const int nearest = NearestCurvePoint(line.points.data(), line.points.size(), p);
            const int after =
                BeadsRibbon_PlaceInsertPointBeforeAfterForCurve(line.points.data(), line.points.size(), rounded, nearest);
            line.points.insert(line.points.begin() + after + 1,
                               {libQh4::Qh4PointF{p.x, p.y}, uint8_t(cornerPoint ? 1 : 0)});
            r->ClearCache();
            // One point per element: only the first selected line that has points receives it, and
            // the enumeration then goes on to the next element.
            break;
        }
        return true;
    });
}

void CDesignElementList::DeleteRibbonsLineHandle(const RibbonPtr& element, int line, int handle)
{
    if (!element)
        return;
    auto record = element->MutateRibbonData();
    auto& lines = record->ribbons;
    if (line >= 0 && size_t(line) < lines.size() && handle >= 0 && size_t(handle) < lines[size_t(line)].points.size()) {
        auto& points = lines[size_t(line)].points;
        // A line needs two points, so deleting a handle of a two-point line removes the whole
        // line. The points reference is dead after that and must not be used again.
        points.erase(points.begin() + handle);
        if (points.size() < 2)
            lines.erase(lines.begin() + line);
        element->ClearCache();
    }
    // A ribbon left without lines is taken out of the list, along with a group this empties.
    if (lines.empty())
        DeleteElementsAndEmptyGroups({element.get()});
}

void CDesignElementList::DeleteSelectedRibbonLines()
{
    std::vector<const IBaseElement*> emptied;
    EnumerateElementsR<CRibbonElement>(true, [&](const RibbonPtr& r) {
        auto& lines = r->MutateRibbonData()->ribbons;
        const size_t before = lines.size();
        // Running backwards keeps the indices still to come valid after an erase: with flags 1, 0,
        // 1 index 2 goes first, then 0, and the middle line remains. The test before the decrement
        // ends the unsigned count at zero.
        for (size_t i = lines.size(); i-- > 0;)
            if (lines[i].lineFlag != 0)
                lines.erase(lines.begin() + long(i));
        if (lines.size() != before) {
            // Only a ribbon that lost lines drops its cache and has its rotation point worked out
            // anew.
            r->ClearCache();
            r->ResetRotationPoint(true);
        }
        // Emptied elements are only noted here and deleted after the enumeration, so the list does
        // not change while it is being walked. Until then the list owns them and the raw pointers
        // stay valid.
        if (lines.empty())
            emptied.push_back(r.get());
        return true;
    });
    DeleteElementsAndEmptyGroups(emptied);
}

} // namespace QorSoftware::EmbroideryEditing
