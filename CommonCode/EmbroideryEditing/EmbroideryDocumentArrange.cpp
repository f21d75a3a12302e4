// The document's whole-design commands: stepping and setting the selection, centring,
// aligning, distributing, moving into the hoop, reordering, combining, colour sorting,
// turning, fixing as stitches, duplicating and grouping, and the predicates that
// enable them.
#include "EmbroideryEditing/EmbroideryDocument.h"

#include "EmbroideryEditing/CombineRibbons.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignListBridge.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/MonogramElement.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_set>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::RectI;
using Entry = std::shared_ptr<IBaseElement>;

namespace {

// Distributing needs a design on each side of a gap it makes equal.
constexpr size_t kLeastDesignsToDistribute = 3;
// Duplicates land 5 mm right and down.
constexpr float kDuplicateOffset = 50.0f;
// An eighth of a full turn in radians: 2π / 8 is about 0.7853982, or 45 degrees.
constexpr float kEighthTurn = 0.7853982f;

// Halves of integer sums truncate toward zero.
int64_t Mid(int32_t a, int32_t b) { return (int64_t{a} + b) / 2; }

// Half away from zero, in float as the distribution adds up.
int32_t Round(float v) { return v > 0 ? int32_t(v + 0.5f) : -int32_t(0.5f - v); }

// False, with nothing moved, for an element that cannot move.
bool MoveBy(const Entry& element, float dx, float dy, bool flag, bool resetRotation)
{
    // The cast of a null element gives null as well, so an empty entry takes the same way out as
    // an element that cannot move.
    auto* movable = dynamic_cast<IMovableDesignElement*>(element.get());
    if (!movable)
        return false;
    movable->Offset(dx, dy, flag);
    if (resetRotation)
        if (auto* rotatable = dynamic_cast<IRotatableDesignElement*>(element.get()))
            rotatable->ResetRotationPoint(true);
    // True tells that the element can move, not that its position changed: an offset of (0, 0)
    // also answers true. The align and distribute commands build their own answers on this.
    return true;
}

// Empty both for no view and for a view of another kind, such as the stitch-edit view, so callers
// use it to limit their work to normal design editing.
std::shared_ptr<CEmbroideryView> EditingView(const std::shared_ptr<CEmbroideryViewBase>& view)
{
    return std::dynamic_pointer_cast<CEmbroideryView>(view);
}

// For commands that regroup, merge or convert elements. It takes a view of either kind, and resets
// the tool before the view hears of the selection, so that the selection handler runs with the new
// tool in place.
void ResetToolAndNotify(const std::shared_ptr<CEmbroideryViewBase>& view)
{
    if (!view)
        return;
    view->ResetToolToPreviousOrSelection(false);
    view->OnSelectionChanged();
}

using OffsetFn = std::pair<int64_t, int64_t> (*)(const RectI& element, const RectI& reference);

} // namespace

// ---- selection ------------------------------------------------------------------------

namespace {

// Selects the element after the first selected one in walking order (backwards when
// asked), wrapping around; false for an empty list.
bool StepSelection(CEmbroideryDocument& document, bool backwards)
{
    const auto list = document.GetDesignList();
    if (!list)
        return false;
    // The walk remembers two elements: the first one visited, as the place to wrap to, and the one
    // straight after the first selected one. For A, B, C with B selected, stepping forwards finds
    // C. With C selected nothing follows it, so A is taken. Stepping backwards from A visits C, B,
    // A and wraps to C.
    Entry first, next;
    bool met = false;
    const CElementsContainer::ConstElementFn visit = [&](const Entry& e) {
        if (!first)
            first = e;
        // Until a selected element is met, each visit only tests the selection and goes on. The
        // visit after that stores its element and ends the walk by returning false. With A and B
        // both selected, B is therefore the next one and ends up selected alone.
        if (!met) {
            met = e->IsSelected(AnySelected);
            return true;
        }
        next = e;
        return false;
    };
    const bool recurse = document.IsIndividualEditMode();
    backwards ? list->EnumerateElementsR(recurse, visit) : list->EnumerateElements(recurse, visit);
    // With nothing selected, next stays empty and the first element in walking order is taken: the
    // front of the list forwards, its end backwards. An empty list leaves first empty, and then no
    // selection is touched.
    if (first) {
        // Clearing must come before selecting, because the element to select may already have been
        // part of the old selection.
        list->SetAllDesignsSelected(false);
        (next ? next : first)->SetSelected(true);
    }
    if (auto view = document.GetCurrentView())
        view->OnSelectionChanged();
    return first != nullptr;
}

} // namespace

bool CEmbroideryDocument::SelectNextDesign() { return StepSelection(*this, false); }

bool CEmbroideryDocument::SelectPreviousDesign() { return StepSelection(*this, true); }

bool CEmbroideryDocument::DesignSelectByIndex(const std::vector<uint32_t>& indices, bool forceNotify)
{
    const auto list = GetDesignList();
    if (!list)
        return false;
    // A set makes repeated indices harmless, and an index past the last design simply never
    // matches in the walks below.
    const std::unordered_set<uint32_t> wanted(indices.begin(), indices.end());
    bool changed = false;
    uint32_t index = 0;
    // The comparison has to run before the selection is cleared. It walks group members one by one
    // whatever the editing mode, so that an index names the same design in both modes.
    list->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const Entry& e) {
        // The index must advance on every visit, so the increment stands in the first operand,
        // which is evaluated for each element. For wanted {1} and only design 0 selected, designs
        // 0 and 1 both differ and the selection counts as changed.
        if ((wanted.count(index++) != 0) != e->IsSelected(AnySelected))
            changed = true;
        return true;
    }));
    list->SetAllDesignsSelected(false);
    // The second walk has the same order and depth as the first, so restarting at zero gives each
    // design the number it was compared under.
    index = 0;
    list->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const Entry& e) {
        if (wanted.count(index++) != 0)
            e->SetSelected(true);
        return true;
    }));
    // Only single designs have been selected so far. A group that now reads as fully selected is
    // selected itself too; one with only some members selected is left as it is.
    list->EnumerateElementsIncludingGroups([](Entry& e) {
        if (auto* group = dynamic_cast<CBaseGroupElement*>(e.get()); group && group->IsSelected(AllSelected))
            group->SetSelected(true);
    });
    if (changed || forceNotify)
        if (auto view = EditingView(GetCurrentView())) {
            view->OnSelectionChanged();
            view->ResetToolToPreviousOrSelection(false);
        }
    // A forced notification does not alter the answer: asking again for the selection already in
    // place tells the view but still returns false.
    return changed;
}

bool CEmbroideryDocument::DesignSelectAll(bool select)
{
    const auto list = GetDesignList();
    if (!list)
        return false;
    // The same call serves to clear the selection when select is false. No undo step is recorded,
    // since only the selection changes.
    list->SetAllDesignsSelected(select);
    if (auto view = EditingView(GetCurrentView())) {
        view->OnSelectionChanged();
        view->ResetToolToPreviousOrSelection(false);
    }
    return true;
}

// ---- placing --------------------------------------------------------------------------

bool CEmbroideryDocument::DesignCenterInHoop()
{
    // Whether the selection can move is settled before anything else, so the result of MoveBy
    // needs no check and no undo step is recorded for an element that stays put.
    const Entry selection = GetCurrentSelection();
    if (!selection || !dynamic_cast<IMovableDesignElement*>(selection.get()))
        return false;
    const RectI r = selection->GetDisplayRectangle();
    // The hoop centre is the origin of the coordinates, so moving the middle of the selection to
    // zero centres it without asking for the hoop. A selection from 100 to 301 has its middle at
    // 200 and moves by -200.
    MoveBy(selection, float(-Mid(r.left, r.right)), float(-Mid(r.top, r.bottom)), false, false);
    AddUndo(L"Center in Hoop", false);
    return true;
}

namespace {

bool AlignSelection(const Entry& selection, bool recurse, OffsetFn offset)
{
    // Aligning needs a selection that holds several elements. A single design, or no selection,
    // gives no container here and the command ends without a change.
    auto* container = AsContainer(selection);
    if (!container)
        return false;
    // Taken once, before the first move. Read again inside the walk, it would follow the elements
    // already moved, and later ones would be aligned to a different edge.
    const RectI reference = selection->GetDisplayRectangle();
    bool changed = false;
    container->EnumerateElements(recurse, CElementsContainer::ConstElementFn([&](const Entry& e) {
        const auto [dx, dy] = offset(e->GetDisplayRectangle(), reference);
        // MoveBy stands on the left of the || on purpose: the other way round, the first element
        // moved would short-circuit the expression and the remaining ones would never be moved.
        changed = MoveBy(e, float(dx), float(dy), false, true) || changed;
        return true;
    }));
    return changed;
}

} // namespace

namespace {

// The shared frame of the six align commands: they differ only in the offset function and in the
// name of the undo step, which is recorded when at least one element could be moved.
bool AlignCommand(CEmbroideryDocument& document, OffsetFn offset, const wchar_t* text)
{
    if (!AlignSelection(document.GetCurrentSelection(), document.IsIndividualEditMode(), offset))
        return false;
    document.AddUndo(text, false);
    return true;
}

using Offset = std::pair<int64_t, int64_t>;

} // namespace

bool CEmbroideryDocument::DesignAlignLeft()
{
    // With the selection starting at 100 and an element at 130, the element moves by -30. The
    // subtraction is done in 64 bits so that coordinates far apart cannot overflow.
    return AlignCommand(*this, [](const RectI& el, const RectI& ref) { return Offset(int64_t{ref.left} - el.left, 0); },
                        L"Align Left");
}

bool CEmbroideryDocument::DesignAlignCenter()
{
    // Both middles are truncated on their own before they are subtracted. A selection from 100 to
    // 500 has its middle at 300, an element from 130 to 231 at 180, so the element moves by 120.
    return AlignCommand(
        *this, [](const RectI& el, const RectI& ref) { return Offset(Mid(ref.left, ref.right) - Mid(el.left, el.right), 0); },
        L"Align Center");
}

bool CEmbroideryDocument::DesignAlignRight()
{
    return AlignCommand(*this, [](const RectI& el, const RectI& ref) { return Offset(int64_t{ref.right} - el.right, 0); },
                        L"Align Right");
}

bool CEmbroideryDocument::DesignAlignTop()
{
    return AlignCommand(*this, [](const RectI& el, const RectI& ref) { return Offset(0, int64_t{ref.top} - el.top); },
                        L"Align Top");
}

bool CEmbroideryDocument::DesignAlignMiddle()
{
    return AlignCommand(
        *this, [](const RectI& el, const RectI& ref) { return Offset(0, Mid(ref.top, ref.bottom) - Mid(el.top, el.bottom)); },
        L"Align Middle");
}

bool CEmbroideryDocument::DesignAlignBottom()
{
    return AlignCommand(*this, [](const RectI& el, const RectI& ref) { return Offset(0, int64_t{ref.bottom} - el.bottom); },
                        L"Align Bottom");
}

namespace {

// A selected design with its left or top edge as it was before distributing. The edge serves only
// as the sort key; the position is read again when the design is moved.
struct designPos {
    int32_t edge = 0;
    Entry element;
};

// Compares with a strict less-than, as the sort requires. Together with the stable sort it keeps
// designs with equal edges in the order in which the walk met them.
bool Lowest(const designPos& a, const designPos& b) { return a.edge < b.edge; }

// Equal gaps between the selected designs along x (or y), the outer ones staying put.
bool Distribute(CDesignElementList& list, bool recurse, bool horizontal)
{
    // The two accessors pick the axis, so the rest of the function is written once for both
    // directions.
    const auto low = [horizontal](const RectI& r) { return horizontal ? r.left : r.top; };
    const auto high = [horizontal](const RectI& r) { return horizontal ? r.right : r.bottom; };
    std::vector<designPos> entries;
    int64_t sum = 0;
    int32_t least = std::numeric_limits<int32_t>::max();
    int32_t most = std::numeric_limits<int32_t>::min();
    list.EnumerateElements(recurse, CElementsContainer::ConstElementFn([&](const Entry& e) {
        if (!e->IsSelected(AnySelected))
            return true;
        const RectI r = e->GetDisplayRectangle();
        // Adds up the extents in 64 bits, since many large designs could exceed 32 bits. The least
        // and most edges next to it give the span the designs have to fill.
        sum += int64_t{high(r)} - low(r);
        least = std::min(least, low(r));
        most = std::max(most, high(r));
        entries.push_back({low(r), e});
        return true;
    }));
    // Nothing has been moved up to here, so refusing leaves the list as it was.
    if (entries.size() < kLeastDesignsToDistribute)
        return false;
    std::stable_sort(entries.begin(), entries.end(), Lowest);
    // The free space is shared among the gaps, one fewer than the designs. For 0 to 100, 150 to
    // 200 and 400 to 500 the span is 500 and the extents sum to 250, so each of the two gaps is
    // 125. When the designs need more room than the span, the gap is negative and they overlap
    // evenly.
    const float gap = (float(int64_t{most} - least) - float(sum)) / float(entries.size() - 1);
    float cursor = float(least);
    for (const auto& entry : entries) {
        const RectI r = entry.element->GetDisplayRectangle();
        // Only the step is rounded, not the cursor, so rounding errors do not add up from design
        // to design. In the example above the cursor goes 0, 225, 400: the middle design moves by
        // 75 and the last one stays.
        const int32_t d = Round(cursor - float(low(r)));
        if (!MoveBy(entry.element, horizontal ? float(d) : 0.0f, horizontal ? 0.0f : float(d), true, true))
            continue;
        // The rectangle dates from before the move, which does no harm because only its extent is
        // used.
        cursor += float(int64_t{high(r)} - low(r)) + gap;
    }
    return true;
}

} // namespace

bool CEmbroideryDocument::DesignDistributeHoriz()
{
    const auto list = GetDesignList();
    if (!list || !Distribute(*list, IsIndividualEditMode(), true))
        return false;
    AddUndo(L"Distribute Horizontal", false);
    return true;
}

bool CEmbroideryDocument::DesignDistributeVert()
{
    const auto list = GetDesignList();
    if (!list || !Distribute(*list, IsIndividualEditMode(), false))
        return false;
    AddUndo(L"Distribute Vertical", false);
    return true;
}

bool CEmbroideryDocument::DesignMoveIntoHoop()
{
    const optional<Hoops::HoopRef> hoop = GetHoop();
    const Entry selection = GetCurrentSelection();
    if (!hoop || !selection)
        return false;
    // The hoop reaches half its size to each side of the origin, so these two halves are its
    // edges.
    const int64_t halfWidth = int64_t{hoop->width} / 2, halfHeight = int64_t{hoop->height} / 2;
    const RectI r = selection->GetDisplayRectangle();
    // The left and top edges win over a selection larger than the hoop.
    const auto into = [](int64_t half, int64_t low, int64_t high) -> int64_t {
        // With a half width of 500, a left edge at -620 gives +120, and a selection from -200 to
        // 560 gives -60. One from -600 to 700 is too wide: it moves by +100, its left edge on the
        // hoop's edge and its right one beyond the hoop.
        if (-half - low > 0)
            return -half - low;
        if (high > half)
            return half - high;
        return 0;
    };
    MoveBy(selection, float(into(halfWidth, r.left, r.right)), float(into(halfHeight, r.top, r.bottom)), true, true);
    AddUndo(L"Move Designs Into Hoop", false);
    return true;
}

// ---- sewing order -----------------------------------------------------------------------

bool CEmbroideryDocument::DragSelectedItems(int, int targetIndex)
{
    const auto list = GetDesignList();
    if (!list)
        return false;
    // The bridge numbers the designs, the algorithm plans a new order from those numbers, and
    // ApplyResult alone alters the list. A refusal at either stage therefore needs nothing undone
    // here.
    DesignListBridge bridge(*list);
    const DragResult result = ApplyFilmstripDragAlgorithm(bridge, uint32_t(targetIndex));
    if (!result || !bridge.ApplyResult(*result))
        return false;
    AddUndo(L"Drag Selected Items", false);
    if (auto view = EditingView(GetCurrentView()))
        view->OnSelectionChanged();
    return true;
}

namespace {

bool StitchOrderMove(CEmbroideryDocument& document, DragResult (*algorithm)(IFilmstripDragBridge&),
                     const wchar_t* text)
{
    const auto list = document.GetDesignList();
    // Without a selection there is nothing to move, so the algorithm is not even asked.
    if (!list || !document.GetCurrentSelection())
        return false;
    DesignListBridge bridge(*list);
    const DragResult result = algorithm(bridge);
    // The stitch-order algorithms keep group ids, and answer even when nothing could
    // move; the old order again is no change to record.
    if (!result || std::all_of(result->begin(), result->end(),
                               [first = &result->front()](const DragResultItem& item) {
                                   // The item's place in the result is found from its address,
                                   // which works because a vector stores its items side by side.
                                   // Indices 0, 1, 2 are the old order and end the command; 0, 2,
                                   // 1 is a real move.
                                   return item.index == uint32_t(&item - first);
                               }))
        return false;
    if (!bridge.ApplyResult(*result))
        return false;
    document.AddUndo(text, false);
    return true;
}

} // namespace

// Later stitches lie on top of earlier ones, so forwards means later in the sewing order, and the
// front is the design sewn last.
bool CEmbroideryDocument::DesignMoveForwards()
{
    return StitchOrderMove(*this, ApplyFilmstripStitchLater, L"Move Forwards");
}

bool CEmbroideryDocument::DesignMoveBackwards()
{
    return StitchOrderMove(*this, ApplyFilmstripStitchEarlier, L"Move Backwards");
}

bool CEmbroideryDocument::DesignMoveFront()
{
    return StitchOrderMove(*this, ApplyFilmstripStitchLast, L"Move To Front");
}

bool CEmbroideryDocument::DesignMoveBack()
{
    return StitchOrderMove(*this, ApplyFilmstripStitchFirst, L"Move To Back");
}

// ---- combining and converting -------------------------------------------------------------

namespace {

bool RunCombine(CDesignElementList& list, CDesignElementList::CombineKind kind,
                 bool selectedOnly, bool recurse)
{
    switch (kind) {
    case CDesignElementList::CombineDesigns: {
        // The order of the steps matters: elements become plain designs, those get their finished
        // stitches, overlaps are removed between designs that are still separate, and only then
        // are they merged. After the merge there would be no separate sources left to compare.
        list.CovertToDesigns(selectedOnly);
        list.CreateFinishedDesigns(selectedOnly);
        if (ConfigureSettings::get()->removeOverlap()) {
            // Borrowed pointers, used only for the call below. They are collected after the
            // conversion, so that they name the designs about to be merged.
            std::vector<Qh4::IEmbSubDesign*> sources;
            list.EnumerateElements<CEmbroidery>(recurse, [&](const std::shared_ptr<CEmbroidery>& e) {
                if (!selectedOnly || e->IsSelected(AnySelected))
                    if (const auto source = e->GetSourceDesign())
                        sources.push_back(source.get());
                return true;
            });
            StitchAlgorithmsQh4::RemoveOverlapStitches(sources, true, false, 5, nullptr);
        }
        return list.MergeDesigns(selectedOnly, true);
    }
    case CDesignElementList::CombineRibbons:
        return selectedOnly ? CombineSelectedRibbons(list) : CombineAllRibbons(list);
    case CDesignElementList::CombineYarns:
        return list.MergeYarnDesigns(selectedOnly);
    case CDesignElementList::CombinePearls:
        return list.MergePearlDesigns(selectedOnly);
    // A kind without a merge of its own answers false, and the caller then records no undo step.
    default:
        return false;
    }
}

bool Combine(CEmbroideryDocument& document, bool selectedOnly)
{
    const auto list = document.GetDesignList();
    if (!list)
        return false;
    // The list decides which single kind of merge fits the designs concerned, and that kind
    // selects the branch in RunCombine.
    const CDesignElementList::CombineKind kind = list->CanCombine(selectedOnly);
    if (kind == CDesignElementList::CannotCombine)
        return false;
    // The user is asked only once it is known that the designs can be combined, and before
    // anything changes, so that declining costs nothing. Combine All does not ask.
    if (selectedOnly && !document.ContinueWithCombine())
        return false;
    if (!RunCombine(*list, kind, selectedOnly, document.IsIndividualEditMode()))
        return false;
    // Merging leaves different elements in the list, so their in-hoop states are refreshed first,
    // then the tool and the selection display, and the undo step is recorded last.
    document.UpdateInHoop();
    ResetToolAndNotify(document.GetCurrentView());
    document.AddUndo(selectedOnly ? L"Combine Selected" : L"Combine All", false);
    return true;
}

} // namespace

bool CEmbroideryDocument::DesignCombineSelected() { return Combine(*this, true); }

bool CEmbroideryDocument::DesignCombineAll() { return Combine(*this, false); }

bool CEmbroideryDocument::DesignColorSort()
{
    const auto list = GetDesignList();
    if (!list)
        return false;
    bool changed = false;
    list->EnumerateElements<CEmbroidery>(true, [&](const std::shared_ptr<CEmbroidery>& e) {
        // ColorSort is called before the flag is looked at, so every selected embroidery is sorted
        // even after one has already changed. Group members are reached in both editing modes.
        if (e->IsSelected(AnySelected))
            changed = e->ColorSort() || changed;
        return true;
    });
    if (changed)
        AddUndo(L"Color Sort", false);
    return changed;
}

bool CEmbroideryDocument::DesignRotate45()
{
    const Entry selection = GetCurrentSelection();
    // The cast gives null for an empty selection too, so this one test covers both cases.
    auto* rotatable = dynamic_cast<IRotatableDesignElement*>(selection.get());
    if (!rotatable)
        return false;
    // A turn consists of both calls in this order, and the undo step follows once the turn has
    // been ended.
    rotatable->CalculateRotation(kEighthTurn, nullptr);
    rotatable->CalculateRotationEnd();
    AddUndo(L"Rotate 45", false);
    return true;
}

bool CEmbroideryDocument::DesignFixAsStitches()
{
    const auto list = GetDesignList();
    // Nothing fixed is no change to record.
    if (!list || !list->CovertToDesigns(true))
        return false;
    ResetToolAndNotify(GetCurrentView());
    AddUndo(L"Fix as Stitches", false);
    return true;
}

bool CEmbroideryDocument::DesignDuplicateSelected()
{
    const std::shared_ptr<CEmbroideryViewBase> view = GetCurrentView();
    const auto list = GetDesignList();
    // The view decides what duplicating means: whole designs in the normal editing view, the
    // selected stitches in the stitch-edit view, and nothing elsewhere.
    if (EditingView(view) && list) {
        std::vector<Entry> clones;
        // The copies are gathered first and added after the walk, because adding to the list
        // during it would change the container being walked. Outside individual mode a selected
        // group is copied as one element.
        list->EnumerateElements(IsIndividualEditMode(), CElementsContainer::ConstElementFn([&](const Entry& e) {
            if (e->IsSelected(AnySelected))
                clones.push_back(Entry(e->Clone(true)));
            return true;
        }));
        if (clones.empty())
            return false;
        // The originals are deselected only now, since the walk above needed their selection to
        // find them.
        list->SetAllDesignsSelected(false);
        for (auto& clone : clones) {
            MoveBy(clone, kDuplicateOffset, kDuplicateOffset, false, false);
            list->Add(std::move(clone));
        }
        AddUndo(L"Duplicate selected", false);
        return true;
    }
    // No step is recorded in the document's history here; the stitch-edit view has its own, and
    // its answer is passed on unchanged.
    if (auto stitchEdit = std::dynamic_pointer_cast<CEmbroideryStitchEditView>(view))
        return stitchEdit->DuplicateSelectedStitches();
    return false;
}

bool CEmbroideryDocument::DesignGroupSelected()
{
    const auto list = GetDesignList();
    // A group needs at least two designs. CanGroup applies the same limit, and the two must stay
    // in step or the menu would offer a command that refuses.
    if (!list || list->DesignsSelected() < 2)
        return false;
    list->GroupSelectedDesigns();
    ResetToolAndNotify(GetCurrentView());
    AddUndo(L"Group Designs", false);
    return true;
}

bool CEmbroideryDocument::DesignUngroupSelected()
{
    const auto list = GetDesignList();
    if (!list)
        return false;
    bool grouped = false;
    list->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const Entry& e) {
        // The flag is overwritten on each visit, but the walk stops at the first true value, so at
        // the end it tells whether any selected design belongs to a group. The predicates below
        // use the same pattern.
        grouped = e->IsSelected(AnySelected) && !e->GroupID().empty();
        return !grouped;
    }));
    if (!grouped)
        return false;
    list->UngroupSelectedDesigns();
    ResetToolAndNotify(GetCurrentView());
    AddUndo(L"Ungroup Designs", false);
    return true;
}

// ---- predicates ---------------------------------------------------------------------------

bool CEmbroideryDocument::CanPrint() { return false; }

bool CEmbroideryDocument::CanFixAsStitches()
{
    const auto list = GetDesignList();
    if (!list || list->DesignsSelected() == 0)
        return false;
    bool found = false;
    list->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const Entry& e) {
        // Only elements of these three types count, and one selected among many is enough. The
        // walk enters groups, so a selected lettering inside a group is found as well.
        const auto* p = e.get();
        found = e->IsSelected(AnySelected) && (dynamic_cast<const CLettering*>(p) ||
                                               dynamic_cast<const CMonogramElement*>(p) ||
                                               dynamic_cast<const CVodElement*>(p));
        return !found;
    }));
    return found;
}

bool CEmbroideryDocument::CanColorSort()
{
    const auto list = GetDesignList();
    if (!list)
        return false;
    bool found = false;
    list->EnumerateElements(true, CElementsContainer::ConstElementFn([&](const Entry& e) {
        // A monogram can pass the embroidery cast, hence the second test. The selection is not
        // considered: an embroidery element anywhere in the list enables the entry, while
        // DesignColorSort works on the selected ones.
        found = dynamic_cast<CEmbroidery*>(e.get()) && !dynamic_cast<CMonogramElement*>(e.get());
        return !found;
    }));
    return found;
}

// Only asks for a list and a selection, and the four predicates below share it. The commands still
// check what they need themselves, such as a hoop or an element that can turn, and can answer
// false although the entry was enabled.
bool CEmbroideryDocument::CanColorTone() { return GetDesignList() && GetCurrentSelection(); }
bool CEmbroideryDocument::CanRotate45() { return CanColorTone(); }
bool CEmbroideryDocument::CanCenterInHoop() { return CanColorTone(); }
bool CEmbroideryDocument::CanMoveIntoHoop() { return CanColorTone(); }
bool CEmbroideryDocument::CanModify() { return CanColorTone(); }

bool CEmbroideryDocument::CanGroup()
{
    const auto list = GetDesignList();
    return list && list->DesignsSelected() > 1;
}

bool CEmbroideryDocument::CanUngroup()
{
    const auto list = GetDesignList();
    const Entry selection = GetCurrentSelection();
    if (!list || !selection)
        return false;
    // Tested before the container case, so that a group selected as a whole is accepted without
    // looking at its members.
    if (dynamic_cast<CGroupElement*>(selection.get()))
        return true;
    const bool individual = IsIndividualEditMode();
    if (auto* container = AsContainer(selection)) {
        bool found = false;
        container->EnumerateElements(false, CElementsContainer::ConstElementFn([&](const Entry& e) {
            // In individual mode the selection holds single designs, which show their membership
            // by a group id. Otherwise it holds whole elements, and one of them has to be a group.
            found = individual ? !e->GroupID().empty() : dynamic_cast<CGroupElement*>(e.get()) != nullptr;
            return !found;
        }));
        return found;
    }
    // What remains is a single element. It can be ungrouped only in individual mode, where a
    // member of a group can be selected by itself.
    return individual && dynamic_cast<IDesignElement*>(selection.get()) && !selection->GroupID().empty();
}

bool CEmbroideryDocument::CanCombineSelected()
{
    const auto list = GetDesignList();
    // The selection must be a group-like element holding the designs; a single plain design, or no
    // selection, fails the cast. The list then tells whether those designs fit together.
    return list && dynamic_cast<CBaseGroupElement*>(GetCurrentSelection().get()) &&
           list->CanCombine(true) != CDesignElementList::CannotCombine;
}

bool CEmbroideryDocument::CanCombineAll()
{
    const auto list = GetDesignList();
    return list && list->CanCombine(false) != CDesignElementList::CannotCombine;
}

// ---- the bridge -------------------------------------------------------------------------------

DesignListBridge::DesignListBridge(CDesignElementList& list) : m_list(list)
{
    // Once, rather than a walk per position.
    m_list.EnumerateLeafNodes([this](Entry leaf) {
        // The position in this vector is the index the drag algorithms work with. Only the designs
        // themselves are numbered; groups show solely through the group id of their members.
        m_designs.push_back(std::move(leaf));
        return true;
    });
}

uint32_t DesignListBridge::GetItemCount() { return uint32_t(m_designs.size()); }

IFilmstripDragBridge::ItemInfo DesignListBridge::GetItemInfoByIndex(uint32_t index)
{
    // An index outside the snapshot is a caller's error and throws rather than returning an
    // invented item.
    if (index >= m_designs.size())
        throw std::out_of_range("Out of range in DesignListBridge::GetItemInfoByIndex(..)");
    const Entry& design = m_designs[index];
    return {design->IsSelected(AnySelected), design->GroupID()};
}

bool DesignListBridge::ApplyResult(const std::vector<DragResultItem>& items)
{
    // The list is rebuilt from copies, so the originals can be dropped without losing the designs.
    // Pointers kept from before a successful call no longer name elements of the list.
    const std::unique_ptr<CDesignElementList> clone = m_list.CloneDesigns(false, false);
    std::vector<Entry> designs;
    clone->EnumerateLeafNodes([&designs](Entry leaf) {
        designs.push_back(std::move(leaf));
        return true;
    });
    // Checked before the list is emptied, so that a bad result leaves it whole.
    if (items.size() != designs.size())
        return false;
    // Together with the equal sizes, this makes sure the result is a permutation, so no design is
    // lost or doubled. For three designs, 2, 0, 1 passes, while 0, 0, 2 fails at the second 0.
    std::vector<bool> named(designs.size(), false);
    for (const auto& item : items) {
        if (item.index >= designs.size() || named[item.index])
            return false;
        named[item.index] = true;
    }
    const bool individual = m_list.IsIndividualEditMode();
    // From here on the old content is gone, which is why every reason to refuse comes before this
    // line.
    m_list.DeleteAll();
    // The order of adding becomes the sewing order: for designs A, B, C the result 2, 0, 1 gives
    // C, A, B.
    for (const auto& item : items) {
        Entry design = designs[item.index];
        if (item.groupId) {
            design->SetGroupID(*item.groupId);
            design->SetSelected(item.selected);
            // A selected group member is enabled only in individual mode; with groups edited as
            // one it is disabled. An unselected member is enabled in both modes.
            design->SetEnabled(!item.selected || individual);
        } else {
            // Dragged out of its group, a design stands alone and is edited alone.
            if (!design->GroupID().empty()) {
                design->SetGroupID(std::string());
                design->SetEnabled(true);
            }
            design->SetSelected(item.selected);
        }
        m_list.Add(std::move(design));
    }
    // A group whose last member was dragged out would otherwise remain without any designs.
    m_list.DeleteEmptyGroups();
    // The snapshot still points to the replaced elements, so it is taken anew. Without this, a
    // later query through the same bridge would describe the old order and designs that have left
    // the list.
    m_designs.clear();
    m_list.EnumerateLeafNodes([this](Entry leaf) {
        m_designs.push_back(std::move(leaf));
        return true;
    });
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
