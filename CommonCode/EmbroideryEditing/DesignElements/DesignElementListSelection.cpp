// Selection by point, toggle, predicate and area; what is selected, counted and
// covered; moving and deleting the selection.
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/EditingTools.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <utility>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

using Entry = std::shared_ptr<IBaseElement>;

// A null entry counts as unselected, so a caller that has passed this test may dereference the
// entry.
bool Selected(const Entry& e) { return e && e->IsSelected(AnySelected); }

// Only the body of an element's tracker is a hit. A point where the element answers with any other
// tool is treated as a miss, as is a null entry.
bool Hit(const Entry& e, PointI point, float zoom)
{
    return e && e->GetTrackerPoints(point, zoom, false).As<eEditingTools>() == eEditingTools::TrackerBody;
}

// Casting a null pointer gives null, so a null entry and an element that cannot rotate are both
// passed over.
void ResetRotationPointOf(const Entry& e)
{
    if (auto* rotatable = dynamic_cast<IRotatableDesignElement*>(e.get()))
        rotatable->ResetRotationPoint(true);
}

// Whether every stitch of the element's finished design passes the test; an element
// without one does not match.
template <class Inside>
bool AllStitchesInside(const std::shared_ptr<IDesignElement>& element, const Inside& inside)
{
    // A plain embroidery element is read without making its finished design.
    if (auto* embroidery = dynamic_cast<CEmbroidery*>(element.get()))
        return embroidery->VisitFinishedStitches([&inside](const Qh4::CEmbStitch&, PointI p) { return inside(p); });
    // A null element ends up without a design here and so does not match.
    const auto design = element ? element->GetTemporaryFinishedDesign() : nullptr;
    if (!design)
        return false;
    // The plain sub-design is read without a virtual call per stitch.
    if (const auto* plain = dynamic_cast<const Qh4::CEmbSubDesign*>(design.get())) {
        // Starts as true, so a design without stitches passes, just as it does in the reader loop
        // further down.
        bool all = true;
        plain->VisitStitchesInPlace([&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
            // Holds the answer for the latest stitch only. That is enough because the walk stops
            // at the first stitch outside, so a false is never overwritten by a later true.
            all = inside(s.pt);
            return all ? Qh4::IEmbSubDesign::VisitContinuation::Continue : Qh4::IEmbSubDesign::VisitContinuation::Stop;
        });
        return all;
    }
    // Other kinds of sub-design are read through their reader, with the same early exit at the
    // first stitch outside.
    for (auto reader = design->GetStitchReader(); !reader->IsDone(); reader->Next())
        if (!inside(reader->GetCurrentItem().pt))
            return false;
    return true;
}

// Sums a count over the finished designs of the leaves.
template <class Count>
uint64_t SumOverLeaves(const CDesignElementList& list, bool selectedOnly, const Count& count)
{
    uint64_t sum = 0;
    list.EnumerateLeafNodes([&](Entry leaf) {
        auto* design = dynamic_cast<IDesignElement*>(leaf.get());
        // Answering true here means "go on with the next leaf", not "counted".
        if (!design || (selectedOnly && !Selected(leaf)))
            return true;
        // The count is taken from the finished design, not from the source design; a leaf that
        // yields none adds nothing to the sum.
        if (const auto finished = design->GetTemporaryFinishedDesign())
            sum += count(*finished);
        return true;
    });
    return sum;
}

} // namespace

// The walk picks at most one element under the point, and the selection is changed only after it
// has ended. Say A lies above B under the same point: the first click selects A, the second passes
// over the selected A and takes B instead, and the third finds A unselected and takes it again.
// The result is false only when no element was picked.
bool CDesignElementList::SelectDesign(PointI point, bool multiple, float zoom)
{
    Entry chosen;
    EnumerateElementsR(IsIndividualEditMode(), ConstElementFn([&](const Entry& e) {
                           if (!Hit(e, point, zoom))
                               return true;
                           // Without the modifier a click goes through selected designs
                           // to the first unselected one below.
                           if (!multiple && Selected(e))
                               return true;
                           chosen = e;
                           return false;
                       }));
    // This is reached on a miss, but also when every element under the point is already selected
    // and the modifier is off. A second plain click on a lone design therefore clears the
    // selection. A miss with the modifier held clears it too.
    if (!chosen) {
        SetAllDesignsSelected(false);
        return false;
    }
    // With the modifier a selected element is switched off alone; the others keep their selection.
    if (multiple && Selected(chosen)) {
        chosen->SetSelected(false);
        return true;
    }
    // Clearing must come before the chosen element is selected, or it would be cleared along with
    // the rest.
    if (!multiple)
        SetAllDesignsSelected(false);
    chosen->SetSelected(true);
    ResetRotationPointOf(chosen);
    return true;
}

// Tests the entries of the list itself from index 0 upward, whatever the edit mode, and flips the
// first one hit. The other entries keep their state, and a miss changes nothing, unlike in
// SelectDesign.
bool CDesignElementList::ToggleSelectDesign(PointI point, float zoom)
{
    for (size_t i = 0; i < m_elements.size(); ++i) {
        const Entry e = m_elements[i];
        if (!Hit(e, point, zoom))
            continue;
        e->SetSelected(!e->IsSelected(AnySelected));
        ResetRotationPointOf(e);
        return true;
    }
    return false;
}

// Gives the first element of the editing scope that is both selected and under the point, or null.
// An unselected element lying over it does not block it.
std::shared_ptr<IBaseElement> CDesignElementList::GetSelectedDesignAtPoint(PointI point, float zoom) const
{
    Entry found;
    EnumerateElements(IsIndividualEditMode(), ConstElementFn([&](const Entry& e) {
                          if (Selected(e) && Hit(e, point, zoom)) {
                              found = e;
                              return false;
                          }
                          return true;
                      }));
    return found;
}

// Asks the selected and enabled elements in turn and stops at the first that answers with a tool.
// If none does, the result is the default ExtendedEnum and element keeps the value the caller
// passed in, so the result has to be checked before element is used.
ExtendedEnum CDesignElementList::GetSelectedDesignTracker(PointI point, std::shared_ptr<IBaseElement>& element,
                                                          float zoom) const
{
    ExtendedEnum result;
    EnumerateElements(IsIndividualEditMode(), ConstElementFn([&](const Entry& e) {
                          if (!Selected(e) || !e->IsEnabled())
                              return true;
                          result = e->GetTrackerPoints(point, zoom, true);
                          // A default value means this element has no tracker at the point, so the
                          // next one is asked. Since any other value ends the walk, no answer is
                          // ever overwritten.
                          if (result == ExtendedEnum{})
                              return true;
                          element = e;
                          return false;
                      }));
    return result;
}

// Applies one of three actions to each matching entry: deselect, select if not yet selected, or
// select again. Entries that do not match keep their state in all three, so a caller that wants to
// replace the selection must clear it first, as AreaSelectionMode does.
void CDesignElementList::SelectDesignsWithFunc(
    bool add, bool remove, const std::function<bool(const std::shared_ptr<IDesignElement>&)>& predicate)
{
    // A group is judged by its leaves: the first design that fails the predicate ends the group's
    // walk, whose result is the answer. One stitch outside a lasso in one member thus keeps the
    // whole group out. Leaves that are not designs do not count against the group.
    const auto matches = [&](const Entry& e) {
        if (auto* group = dynamic_cast<CGroupElement*>(e.get()))
            return group->EnumerateElements(true, ConstElementFn([&](const Entry& leaf) {
                                                auto design = std::dynamic_pointer_cast<IDesignElement>(leaf);
                                                return !design || predicate(design);
                                            }));
        if (auto design = std::dynamic_pointer_cast<IDesignElement>(e))
            return predicate(design);
        // An entry that is neither a group nor a design matches without the predicate being asked.
        return true;
    };
    EnumerateElements(IsIndividualEditMode(), ConstElementFn([&](const Entry& e) {
                          if (!e || !matches(e))
                              return true;
                          // Remove is tested first, so it wins if both flags are set.
                          if (remove) {
                              if (Selected(e))
                                  e->SetSelected(false);
                          } else if (add) {
                              if (!Selected(e))
                                  e->SetSelected(true);
                          } else {
                              // Again also when selected: the element's own work on
                              // selection runs once more.
                              e->SetSelected(true);
                          }
                          return true;
                      }));
}

namespace {

// The selection mode of the preferences; the selection is cleared first unless the
// area adds or removes.
ConfigureSettings::ESelectionMode AreaSelectionMode(CDesignElementList& list)
{
    const auto mode = ConfigureSettings::get()->selectionMode();
    if (mode != ConfigureSettings::Add && mode != ConfigureSettings::Remove)
        list.SetAllDesignsSelected(false);
    return mode;
}

// The mode has to be fetched before the walk, because fetching it also clears the old selection
// when the area replaces it. Both flags are then false and the matching elements are simply
// selected.
template <class Inside>
void SelectInsideArea(CDesignElementList& list, const Inside& inside)
{
    const auto mode = AreaSelectionMode(list);
    list.SelectDesignsWithFunc(mode == ConfigureSettings::Add, mode == ConfigureSettings::Remove,
                               [&inside](const std::shared_ptr<IDesignElement>& e) { return AllStitchesInside(e, inside); });
}

} // namespace

// Accepts a rectangle dragged in any direction: one with left 50 and right 20 is turned into 20 to
// 50 before the test.
void CDesignElementList::SelectDesignsWithRectangle(RectI r)
{
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    // The left and top edges belong to the area, the right and bottom edges do not. With left 10
    // and right 20, a stitch at x = 10 is inside and one at x = 20 is outside, so a rectangle of
    // zero width contains no stitch.
    SelectInsideArea(*this, [r](PointI p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; });
}

void CDesignElementList::SelectDesignsWithPolygon(const PointI* points, int count)
{
    // A degenerate polygon holds no design, not even one without stitches.
    if (points == nullptr || count < 3) {
        // Called for its clearing alone. In a replacing mode a lasso of two points still deselects
        // everything; in the add and remove modes it changes nothing.
        AreaSelectionMode(*this);
        return;
    }
    // Prepared once: a freehand lasso may hold many thousands of points.
    const Maths::CPointInPolygonTest polygon(points, count);
    SelectInsideArea(*this, [&polygon](PointI p) { return polygon.Contains(p); });
}

// Goes over the entries of the list itself, not the leaves; what this means for the members of a
// group is left to the group's own SetSelected.
void CDesignElementList::SetAllDesignsSelected(bool selected)
{
    for (const auto& e : m_elements)
        if (e)
            e->SetSelected(selected);
}

// Leaves the selection alone. An entry that is not enabled is passed over by
// GetSelectedDesignTracker even while it is selected.
void CDesignElementList::SetAllDesignsEnabled(bool enabled)
{
    for (const auto& e : m_elements)
        if (e)
            e->SetEnabled(enabled);
}

// Counts the entries of the current editing scope, so the number may change with the edit mode
// although nothing was selected or deselected. HasSelectedElements looks at the leaves instead.
int CDesignElementList::DesignsSelected() const
{
    int count = 0;
    EnumerateElements(IsIndividualEditMode(), ConstElementFn([&count](const Entry& e) {
                          count += Selected(e) ? 1 : 0;
                          return true;
                      }));
    return count;
}

std::shared_ptr<IBaseElement> CDesignElementList::GetFirstSelectedDesign() const
{
    Entry found;
    EnumerateElements(IsIndividualEditMode(), ConstElementFn([&found](const Entry& e) {
                          if (!Selected(e))
                              return true;
                          found = e;
                          return false;
                      }));
    return found;
}

// Returns how many entries were merged. With a result of 0 the rectangle is left as the caller
// passed it and means nothing.
int CDesignElementList::GetSelectedDesignsRectangle(RectI& rectangle) const
{
    int count = 0;
    EnumerateElements(IsIndividualEditMode(), ConstElementFn([&](const Entry& e) {
                          if (!Selected(e))
                              return true;
                          const RectI r = e->GetDisplayRectangle();
                          // The first selected entry replaces the caller's rectangle instead of
                          // merging with it, so old contents cannot widen the result. From the
                          // second entry on, count is above 0 and the rectangles are merged.
                          rectangle = count++ == 0 ? r : ElementGeometry::Merged(rectangle, r);
                          return true;
                      }));
    return count;
}

// Reads the first selected lettering only; without one, properties stays as it was passed in.
void CDesignElementList::GetSelectedLetterProperties(LetteringProperties& properties) const
{
    EnumerateElements(IsIndividualEditMode(), ConstElementFn([&](const Entry& e) {
                          auto* lettering = dynamic_cast<CLettering*>(e.get());
                          if (!lettering || !Selected(e))
                              return true;
                          lettering->GetLetterProperties(properties);
                          return false;
                      }));
}

// Changes the same lettering that GetSelectedLetterProperties reads, the first selected one.
// Further selected letterings keep their properties.
void CDesignElementList::SetSelectedLetterProperties(const LetteringProperties& properties)
{
    EnumerateElements(IsIndividualEditMode(), ConstElementFn([&](const Entry& e) {
                          auto* lettering = dynamic_cast<CLettering*>(e.get());
                          if (!lettering || !Selected(e))
                              return true;
                          lettering->SetLetterProperties(properties);
                          return false;
                      }));
}

void CDesignElementList::UpdateSelectedElements()
{
    EnumerateElements(IsIndividualEditMode(), ConstElementFn([](const Entry& e) {
                          if (Selected(e))
                              e->UpdateElement();
                          return true;
                      }));
}

void CDesignElementList::InvalidateDesignsImages()
{
    for (const auto& e : m_elements)
        if (e)
            e->InvalidatePreviewImage();
}

namespace {

// The selected movable entries of the editing scope, each moved by offset(rectangle).
template <class Offset>
void MoveSelected(CDesignElementList& list, bool individual, const Offset& offset)
{
    // The offset is asked for separately for each entry, before that entry moves, so it can depend
    // on the entry's own rectangle. Entries that cannot be moved stay where they are, even when
    // selected.
    list.EnumerateElements(individual, CElementsContainer::ConstElementFn([&](const Entry& e) {
                               auto* movable = dynamic_cast<IMovableDesignElement*>(e.get());
                               if (!movable || !Selected(e))
                                   return true;
                               const auto [dx, dy] = offset(*e);
                               movable->Offset(dx, dy, true);
                               ResetRotationPointOf(e);
                               return true;
                           }));
}

} // namespace

// Each selected entry is centred by itself, so several of them end up on top of each other around
// the point and do not keep their arrangement.
void CDesignElementList::CenterSelectedDesignAtPoint(PointI point)
{
    MoveSelected(*this, IsIndividualEditMode(), [point](IBaseElement& e) {
        // The edges are added in 64 bits, since the sum of two large int coordinates could
        // overflow. Edges of -5 and 2 add up to -3 and give a centre of -1.
        const RectI r = e.GetDisplayRectangle();
        // Integer halves, truncated toward zero.
        const int64_t cx = (int64_t(r.left) + r.right) / 2, cy = (int64_t(r.top) + r.bottom) / 2;
        // With edges 10 and 21 the centre is 15, so a target of x = 100 gives an offset of 85.
        return std::pair<float, float>{float(point.x - cx), float(point.y - cy)};
    });
}

// Every entry gets the same offset, so the selection keeps its arrangement.
void CDesignElementList::OffsetSelectedDesigns(int dx, int dy)
{
    MoveSelected(*this, IsIndividualEditMode(),
                 [dx, dy](IBaseElement&) { return std::pair<float, float>{float(dx), float(dy)}; });
}

// Groups can lose their last member here, so the empty ones are removed afterwards.
void CDesignElementList::DeleteSelectedDesigns()
{
    DeleteElements(IsIndividualEditMode(), [](Entry& e) { return Selected(e); });
    DeleteEmptyGroups();
}

// Looks through the leaves whatever the edit mode, so a member can be taken out of its group. The
// element is compared by address. After a result of true the pointer may dangle unless the caller
// also holds a shared_ptr to it.
bool CDesignElementList::DeleteSubdesign(IBaseElement* element)
{
    bool removed = false;
    DeleteElements(true, [&](Entry& e) {
        if (e.get() != element)
            return false;
        removed = true;
        return true;
    });
    if (removed)
        DeleteEmptyGroups();
    return removed;
}

// Works on the outer entries, so groups go together with their members and no empty ones remain to
// be cleaned up.
void CDesignElementList::DeleteAll()
{
    DeleteElements(false, [](Entry&) { return true; });
}

std::shared_ptr<IBaseElement> CDesignElementList::CShDesignAt(size_t position) const
{
    return position < m_elements.size() ? m_elements[position] : nullptr;
}

// Individual edit mode counts leaves even when leaves is false. A list of one plain design and one
// group of three gives 2 in the normal mode and 4 otherwise.
size_t CDesignElementList::NbOfDesigns(bool leaves) const
{
    if (!leaves && !IsIndividualEditMode())
        return m_elements.size();
    size_t count = 0;
    EnumerateLeafNodes([&count](Entry) {
        ++count;
        return true;
    });
    return count;
}

// The index counts leaves in every edit mode, so it does not fit CShDesignAt, which indexes the
// outer entries.
std::shared_ptr<IBaseElement> CDesignElementList::GetDesignAtIndex(int index) const
{
    // A stale index past the end names no design, never the last one.
    Entry found;
    if (index < 0)
        return found;
    int position = 0;
    EnumerateLeafNodes([&](Entry leaf) {
        // For index 2 the first two leaves see positions 0 and 1 and are passed; the third sees 2,
        // is taken and ends the walk.
        if (position++ < index)
            return true;
        found = std::move(leaf);
        return false;
    });
    return found;
}

uint64_t CDesignElementList::GetDisplayStitchesCount(bool selectedOnly) const
{
    return SumOverLeaves(*this, selectedOnly, [](const Qh4::IEmbSubDesign& d) { return uint64_t(d.GetStitchCount()); });
}

// Colours are added up leaf by leaf, so a colour used in two leaves counts twice.
uint64_t CDesignElementList::GetDisplayColorsCount(bool selectedOnly) const
{
    return SumOverLeaves(*this, selectedOnly, [](const Qh4::IEmbSubDesign& d) { return uint64_t(d.GetColourCount()); });
}

// Null is allowed and gives false.
bool CDesignElementList::IsBeadElement(IBaseElement* element) const
{
    return dynamic_cast<CBeads*>(element) != nullptr;
}

bool CDesignElementList::IsRibbonElement(IBaseElement* element) const
{
    return dynamic_cast<CRibbonElement*>(element) != nullptr;
}

} // namespace QorSoftware::EmbroideryEditing
