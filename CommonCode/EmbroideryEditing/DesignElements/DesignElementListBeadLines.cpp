// The bead entries of every bead element of the list at once. Bead entries are edited
// in place: a bead element's clone owns copies of its records and lines.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/EmbellishmentHitTest.h"

#include <algorithm>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using CommonTypes::SizeI;
using Qh4::RecreationParams::BeadsElement;

namespace {

using Entry = std::shared_ptr<IBaseElement>;
using BeadsPtr = std::shared_ptr<CBeads>;

bool HasNoEntry(const CBeads& beads) { return beads.Records().elements.empty(); }

} // namespace

// Elements are matched by address, and the given pointers are compared but not dereferenced.
// Groups are swept only when something was removed, and the result tells the caller whether that
// happened. An empty request returns at once without walking the list.
bool CDesignElementList::DeleteElementsAndEmptyGroups(const std::vector<const IBaseElement*>& elements)
{
    if (elements.empty())
        return false;
    bool removed = false;
    DeleteElements(true, ElementFn([&](Entry& e) {
        const bool named = std::find(elements.begin(), elements.end(), e.get()) != elements.end();
        removed = removed || named;
        return named;
    }));
    if (removed)
        DeleteEmptyGroups();
    return removed;
}

bool CDesignElementList::HasBeads() const
{
    // The enumeration returns false when its callback stopped it, so the first bead element met
    // makes the negated result true. The other queries here that negate the enumeration work the
    // same way.
    return !EnumerateElements<CBeads>(true, [](const BeadsPtr&) { return false; });
}

bool CDesignElementList::CanExportBeads() const
{
    return !EnumerateElements<IDesignElement>(true, [](const std::shared_ptr<IDesignElement>& e) {
        // A design counts as beads either by its own class or because its source design has the
        // sub-design type Beads.
        const bool beads = dynamic_cast<CBeads*>(e.get()) != nullptr || [&e] {
            const auto source = e->GetSourceDesign();
            return source && source->GetType() == Qh4::EmbSubDesignType::Beads;
        }();
        // The walk stops at the first bead design whose status is something other than
        // OutsideHoop. One such design is enough for true, even if others lie outside.
        return !beads || e->IsInHoop() == IBaseElement::OutsideHoop;
    });
}

int CDesignElementList::BeadsSelected(bool countSingles, bool countLines) const
{
    int count = 0;
    EnumerateElements<CBeads>(true, [&](const BeadsPtr& b) {
        count += int(b->BeadsSelected(countSingles, countLines));
        return true;
    });
    return count;
}

void CDesignElementList::SetAllBeadsSelected(bool selected)
{
    EnumerateElements<CBeads>(true, [selected](const BeadsPtr& b) {
        b->SetAllBeadsSelected(selected);
        return true;
    });
}

// The walk finds the line and the selection is changed afterwards, except for a toggle, which is
// done on the spot. With multiple, a hit on the line itself inverts it and leaves the rest alone,
// while a hit on a handle of an unselected line adds that line. Without multiple, an unselected
// line that is hit becomes the only selected one. False means that nothing stopped the walk.
bool CDesignElementList::SelectBeads(PointI point, bool multiple, float zoom)
{
    if (!UsableHitTestZoom(zoom))
        return false;
    std::shared_ptr<CBeadsLine> chosen;
    bool stopped = false, clearFirst = false;
    EnumerateElements<CBeads>(true, [&](const BeadsPtr& b) {
        PrepareBeadLines(*b);
        int line = -1, handle = -1;
        const auto hit = b->BeadsLineHitTest(point, line, handle, zoom);
        if (!hit)
            return true;
        if (multiple && handle == -1) {
            hit->SetSelected(!hit->IsSelected());
            stopped = true;
            return false;
        }
        // A line that is already selected does not end the search, so an unselected line of a
        // later element under the same point can still be chosen.
        if (hit->IsSelected())
            return true;
        clearFirst = !multiple;
        chosen = hit;
        stopped = true;
        return false;
    });
    // Clearing must come before the chosen line is selected, or it would lose its selection again.
    // A click on empty space stops nothing and so drops the whole bead selection.
    if (!stopped || clearFirst)
        SetAllBeadsSelected(false);
    if (chosen)
        chosen->SetSelected(true);
    return stopped;
}

bool CDesignElementList::GetFirstSelectedBeadsElement(BeadsElement& record) const
{
    // The first element that fills the record ends the walk, so later selected entries do not
    // overwrite it.
    return !EnumerateElements<CBeads>(true, [&](const BeadsPtr& b) { return !b->GetFirstSelectedBeadsElement(record); });
}

void CDesignElementList::UpdateSelectedBeadsProperties(BeadsElement record)
{
    EnumerateElements<CBeads>(true, [&](const BeadsPtr& b) {
        b->UpdateSelectedBeadsProperties(record);
        return true;
    });
}

void CDesignElementList::IncreaseSelectedBeadsProperties(short spacingStep, short angleStep)
{
    EnumerateElements<CBeads>(true, [&](const BeadsPtr& b) {
        b->IncreaseSelectedBeadsProperties(spacingStep, angleStep);
        return true;
    });
}

void CDesignElementList::OffsetSelectedBeadsLine(SizeI offset)
{
    EnumerateElements<CBeads>(true, [&](const BeadsPtr& b) {
        b->OffsetSelectedBeadsLine(offset);
        return true;
    });
}

void CDesignElementList::OffsetBeadsLineHandle(const BeadsPtr& element, int line, int handle, SizeI offset,
                                               bool cornerPoint)
{
    if (element)
        element->OffsetBeadsLineHandle(line, handle, offset, cornerPoint);
}

void CDesignElementList::InsertBeadsLineHandle(PointI point, bool cornerPoint)
{
    EnumerateElements<CBeads>(true, [&](const BeadsPtr& b) {
        // Elements without a selected line are passed over; the false argument keeps selected
        // singles out of this count.
        if (b->BeadsSelected(false, true) > 0)
            b->InsertBeadsLineHandle(point, cornerPoint);
        return true;
    });
}

void CDesignElementList::DeleteBeadsLineHandle(const BeadsPtr& element, int line, int handle)
{
    if (!element)
        return;
    // Deleting a handle can take the last record with it. An element left without records is then
    // removed from the list, along with groups that become empty.
    element->DeleteBeadsLineHandle(line, handle);
    if (HasNoEntry(*element))
        DeleteElementsAndEmptyGroups({element.get()});
}

void CDesignElementList::DeleteSelectedBeadsLines()
{
    // Emptied elements are collected first and deleted after the walk, so the list does not change
    // while it is being enumerated. The list still owns them until then, which keeps these raw
    // pointers valid.
    std::vector<const IBaseElement*> emptied;
    EnumerateElementsR<CBeads>(true, [&](const BeadsPtr& b) {
        b->DeleteSelectedBeadsLines();
        if (HasNoEntry(*b))
            emptied.push_back(b.get());
        return true;
    });
    DeleteElementsAndEmptyGroups(emptied);
}

void CDesignElementList::BreakUpSelectedBeadsLines()
{
    EnumerateElementsR<CBeads>(true, [](const BeadsPtr& b) {
        b->ConvertSelectedBeadsLinesToIndividual();
        return true;
    });
}

} // namespace QorSoftware::EmbroideryEditing
