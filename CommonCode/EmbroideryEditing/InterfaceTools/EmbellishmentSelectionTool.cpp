/*
 * Turns mouse and key input into changes to the embellishment lines of the design list, with an
 * undo step on the document. A press is routed by mode: select mode selects a line or, if it is
 * selected already, starts a drag that mouse moves carry on and the release records. Dragging
 * state (current element, line and handle index, last point) is shared by the press, move, release
 * and cursor handlers and is reset on release. Arrow keys follow a similar path, with key up
 * recording what key down changed. The menu code counts selected lines, derives the commands to
 * offer and hands a properties record to the command launcher.
 */
#include "EmbroideryEditing/InterfaceTools/EmbellishmentSelectionTool.h"

#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Maths/Rounding.h"

#include <cmath>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::SizeI;
using Cursor = CEmbroideryViewBase::cursorType;
using StringID = Localization::StringID;
using Changed = EmbellishmentSelectionTool::EChanged;

namespace {

// One hit reduced to a common form, whatever the kind of line. A default one has kind eNothing and
// is not selected, which is how callers recognise a miss.
struct LineHit {
    Changed kind = Changed::eNothing;
    std::shared_ptr<IBaseElement> element;
    bool selected = false;
};

// The hit kind the tool acts on: select mode reads beads, yarn, pearl, ribbon; delete
// mode beads, ribbon, yarn, pearl.
LineHit FirstHit(const EmbellishmentLineHit& hit, bool deleteOrder)
{
    // The four parts are optional and differ in shape: beads and ribbon keep the element second,
    // yarn and pearl keep it first beside a plain selected flag.
    const auto& [beads, ribbon, yarn, pearl] = hit;
    LineHit beadsHit, ribbonHit, yarnHit, pearlHit;
    if (beads)
        beadsHit = {Changed::eBeads, beads->second, beads->first && beads->first->IsSelected()};
    // The ribbon's selected state is a callable that may be empty, so it is tested before it is
    // called. An empty one counts as not selected, as a null bead record does above.
    if (ribbon)
        ribbonHit = {Changed::eRibbon, ribbon->second, ribbon->first.isSelected && ribbon->first.isSelected()};
    if (yarn)
        yarnHit = {Changed::eYarn, yarn->first, yarn->second};
    if (pearl)
        pearlHit = {Changed::ePearl, pearl->first, pearl->second};
    // The order matters where lines of several kinds lie under the pointer. With a pearl line and
    // a ribbon both hit, select mode acts on the pearl line and delete mode on the ribbon.
    const LineHit* order[4] = {&beadsHit, &yarnHit, &pearlHit, &ribbonHit};
    if (deleteOrder) {
        order[1] = &ribbonHit;
        order[2] = &yarnHit;
        order[3] = &pearlHit;
    }
    // A hit without an element is passed over, so any result with a kind other than eNothing has a
    // usable element pointer.
    for (const LineHit* h : order)
        if (h->kind != Changed::eNothing && h->element)
            return *h;
    return {};
}

// Runs the list's hit test and picks one kind. The order of FirstHit follows the same flag as the
// list's own test, so a press and the cursor shown before it agree when both pass the same mode.
LineHit HitTest(CDesignElementList& list, bool deleteMode, PointI point, float zoom, int& line, int& handle)
{
    // Both indices start at -1, and callers read a negative handle as a hit on the line itself
    // rather than on one of its points.
    line = -1;
    handle = -1;
    return FirstHit(list.EmbellishmentLineHitTest(deleteMode, point, line, handle, zoom), deleteMode);
}

// Anything but ribbon, yarn and pearl maps to beads, eNothing included, so callers must rule out a
// miss first, as SelectModeDown does.
EEmbellishmentTypes TypeOf(Changed kind)
{
    switch (kind) {
    case Changed::eRibbon:
        return EEmbellishmentTypes::Ribbon;
    case Changed::eYarn:
        return EEmbellishmentTypes::Yarn;
    case Changed::ePearl:
        return EEmbellishmentTypes::Pearls;
    default:
        return EEmbellishmentTypes::Beads;
    }
}

// The points of one line in design coordinates; empty for an index outside the lines.
template <class Points>
std::vector<PointF> InDesign(const Points& points, const Maths::AffineTransform& t)
{
    // The result keeps the order and number of the stored points, so a handle index is valid in
    // both. SnapEnd and the grab offset depend on that.
    std::vector<PointF> result;
    result.reserve(points.size());
    for (const auto& p : points)
        result.push_back(t.Apply(PointF{p.first.x, p.first.y}));
    return result;
}

std::vector<PointF> LinePoints(CBeads& beads, int line)
{
    const auto& records = beads.Records().elements;
    // The sign is tested before the cast to size_t; a line of -1 would otherwise become a huge
    // index.
    if (line < 0 || size_t(line) >= records.size())
        return {};
    return InDesign(records[size_t(line)].points, beads.GetTransform());
}

std::vector<PointF> LinePoints(CRibbonElement& ribbon, int line)
{
    const auto& lines = ribbon.Ribbons().ribbons;
    if (line < 0 || size_t(line) >= lines.size())
        return {};
    return InDesign(lines[size_t(line)].points, ribbon.GetTransform());
}

// Every handle of every line of the kind: what an insert or delete changes. A refused
// change leaves it as it was.
template <class Element, class Lines>
size_t PointTotal(const CDesignElementList& list, Lines lines)
{
    // Each line counts one more than its points, so the total also changes when a line without
    // points appears or goes. Lines of 3 and 5 points give 4 + 6 = 10; removing one point gives 9,
    // removing the first line gives 6.
    size_t total = 0;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        if (auto* element = dynamic_cast<Element*>(e.get()))
            for (const auto& line : lines(*element))
                total += line.points.size() + 1;
        return true;
    });
    return total;
}

// Compared before and after a bead edit to learn whether anything changed, because the insert and
// delete code here takes no result from the list's bead calls.
size_t BeadPointTotal(const CDesignElementList& list)
{
    return PointTotal<CBeads>(list, [](CBeads& b) -> const auto& { return b.Records().elements; });
}

size_t RibbonPointTotal(const CDesignElementList& list)
{
    return PointTotal<CRibbonElement>(list, [](CRibbonElement& r) -> const auto& { return r.Ribbons().ribbons; });
}

// Clears all four kinds, since the selection flags live in the list and its elements, not in the
// tool, and would otherwise outlast it.
void UnselectAllLines(CDesignElementList& list)
{
    list.SetAllBeadsSelected(false);
    list.SetAllRibbonsSelected(false);
    list.SetAllYarnsSelected(false);
    list.SetAllPearlsSelected(false);
}

SizeI Delta(PointI from, PointI to)
{
    // The subtraction saturates, so two points at opposite ends of the integer range give the
    // largest step instead of overflowing.
    const PointI d = SaturatingSubtract(to, from);
    return {d.x, d.y};
}

PointI Rounded(PointF p) { return {Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)}; }

// Every yarn (or pearl) element moves its selected lines.
void OffsetYarnPearlLines(CDesignElementList& list, SizeI d, optional<bool> yarnOnly)
{
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        auto* element = dynamic_cast<CYarnPearlElementBase*>(e.get());
        // An empty yarnOnly lets both kinds through, true just yarn, false just pearls. The
        // optional itself is tested first, because false is a real choice here and not the same as
        // empty.
        if (element && (!yarnOnly || element->IsYarn() == *yarnOnly))
            element->OffsetSelectedLines(float(d.width), float(d.height));
        return true;
    });
}

} // namespace

// ---- availability of the line commands

EmbellishmentFunctionAvailability::InputConditions
EmbellishmentFunctionAvailability::ConditionsOfPlain(int toolValue, const CDesignElementList& list)
{
    // Asks the list for each count separately. The results must match those of ConditionsOf for
    // the same selection, so a change to what counts as selected belongs in both.
    InputConditions in;
    in.toolValue = toolValue;
    in.beadLines = list.BeadsSelected(false, true);
    in.ribbonLines = list.CountOfRibbonLinesSelected();
    in.singleBeads = list.BeadsSelected(true, false);
    in.yarnLines = int(list.GetCountOfSelectedYarnLines());
    in.pearlLines = int(list.GetCountOfSelectedPearlLines());
    return in;
}

EmbellishmentFunctionAvailability::InputConditions
EmbellishmentFunctionAvailability::ConditionsOf(int toolValue, const CDesignElementList& list)
{
    // Gathers all counts in one pass and adds them over the elements, so two yarn elements with 1
    // and 2 selected lines give yarnLines = 3.
    InputConditions in;
    in.toolValue = toolValue;
    list.EnumerateElements(true, CElementsContainer::ConstElementFn([&in](const std::shared_ptr<IBaseElement>& e) {
        // Yarn and pearls first: the common kinds of a decorated design.
        if (auto* line = dynamic_cast<CYarnPearlElementBase*>(e.get())) {
            (line->IsYarn() ? in.yarnLines : in.pearlLines) += int(line->GetSelectedLineCount().selectedCount);
        } else if (auto* ribbon = dynamic_cast<const CRibbonElement*>(e.get())) {
            // A ribbon line has no separate selected count: a nonzero lineFlag is what marks it as
            // selected here.
            for (const auto& r : ribbon->Ribbons().ribbons)
                in.ribbonLines += r.lineFlag != 0 ? 1 : 0;
        } else if (auto* beads = dynamic_cast<CBeads*>(e.get())) {
            in.beadLines += int(beads->BeadsSelected(false, true));
            in.singleBeads += int(beads->BeadsSelected(true, false));
        }
        return true;
    }));
    return in;
}

// Picks the commands from the first kind with a selection, in the order bead lines, ribbons,
// single beads, yarn, pearls. Kinds are not combined: with 2 ribbon lines and 1 yarn line the
// ribbons decide, so inserting points is not offered.
EmbellishmentFunctionAvailability EmbellishmentFunctionAvailability::Calculate(const InputConditions& in)
{
    EmbellishmentFunctionAvailability a;
    // A tool value outside 0 to 2 offers nothing. Within the range the value makes no difference
    // to the result.
    if (in.toolValue < 0 || in.toolValue > 2)
        return a;
    // The five flags follow the declaration order: properties, insert, delete points, delete
    // selection, break up. Bead lines get all of them whatever their number, and are the sole kind
    // to get the last.
    if (in.beadLines > 0)
        return {true, true, true, true, true};
    // One ribbon, yarn or pearl line can take handles; several can only go together.
    const auto lines = [](int count) {
        // A count of 1 gives everything except breaking up; a count of 3 gives just properties and
        // deleting the selection.
        return count == 1 ? EmbellishmentFunctionAvailability{true, true, true, true, false}
                          : EmbellishmentFunctionAvailability{true, false, false, true, false};
    };
    if (in.ribbonLines > 0)
        return lines(in.ribbonLines);
    if (in.singleBeads > 0)
        return {true, false, false, true, false};
    if (in.yarnLines > 0)
        return lines(in.yarnLines);
    if (in.pearlLines > 0)
        return lines(in.pearlLines);
    return a;
}

// ---- the tool

EmbellishmentSelectionTool::EmbellishmentSelectionTool(CEmbroideryViewBase* view) : SelectionTool(view)
{
    // The list can be missing when the tool is built or destroyed, so both places test it first.
    if (auto list = GetDesignList())
        UnselectAllLines(*list);
}

EmbellishmentSelectionTool::~EmbellishmentSelectionTool()
{
    if (auto list = GetDesignList())
        UnselectAllLines(*list);
}

// The tool's own record of disabled designs does the work, so the same object must be used for
// disabling on activation and enabling on deactivation.
void EmbellishmentSelectionTool::EnableSelectedDesigns(bool enable) { disabled.Enable(GetDesignList(), enable); }

void EmbellishmentSelectionTool::ThingHasBeenModified(EChanged changed)
{
    // The name doubles as the test for a real change: eNothing leaves by the default case before
    // the document is touched, so callers may pass it without checking.
    const wchar_t* name = nullptr;
    switch (changed) {
    case eBeads:
        name = L"Modify beads line";
        break;
    case eRibbon:
        name = L"Modify ribbon line";
        break;
    case eYarn:
        name = L"Modify yarn line";
        break;
    case ePearl:
        name = L"Modify pearl line";
        break;
    default:
        return;
    }
    if (IsDetached())
        return;
    // Callers make the change first and then come here, so the step is added once the design is in
    // its new state.
    if (auto document = m_view->GetDocument())
        document->AddUndo(name, false);
}

void EmbellishmentSelectionTool::OnKillActive() { EnableSelectedDesigns(true); }

bool EmbellishmentSelectionTool::OnSetActive(Tool*)
{
    auto list = GetDesignList();
    if (!list)
        return false;
    const int beadLines = list->BeadsSelected(false, true);
    const int ribbons = list->CountOfRibbonLinesSelected();
    const int pearls = int(list->GetCountOfSelectedPearlLines());
    const int yarns = int(list->GetCountOfSelectedYarnLines());
    // Inserting needs some kind with exactly one selected line. Two bead lines and one yarn line
    // keep insert mode; two bead lines alone fall back to select mode.
    if (mode == eInsertPoints && beadLines != 1 && ribbons != 1 && pearls != 1 && yarns != 1)
        mode = eSelect;
    // Deleting is content with any number of selected lines, so the mode is given up just when all
    // four counts are zero.
    if (mode == eDeletePoints && beadLines == 0 && ribbons == 0 && pearls == 0 && yarns == 0)
        mode = eSelect;
    EnableSelectedDesigns(false);
    return list->HasBeads() || list->HasRibbons() || list->HasYarns() || list->HasPearls();
}

bool EmbellishmentSelectionTool::Draw(IDrawContext& context)
{
    // The base class draws first; if it reports false, the lines are not drawn either.
    if (!SelectionTool::Draw(context))
        return false;
    auto list = GetDesignList();
    if (!list)
        return true;
    const float zoom = ToolZoom(m_view);
    list->EnumerateElementsIncludingGroups([&](std::shared_ptr<IBaseElement>& e) {
        if (e)
            e->DrawSelectedEmbellishmentLines(context, zoom);
    });
    return true;
}

bool EmbellishmentSelectionTool::OnLButtonDown(ModifiersFlag flags, PointI point)
{
    // Cleared on each press, before the list is looked up, so the end-snapping state of an earlier
    // drag cannot leak into a new one, whichever mode handles the press.
    endDrag = false;
    grabOffset = {0, 0};
    auto list = GetDesignList();
    if (!list)
        return false;
    const float zoom = ToolZoom(m_view);
    switch (mode) {
    case eInsertPoints:
        return InsertModeDown(flags, point, *list);
    case eDeletePoints:
        return DeleteModeDown(point, *list, zoom);
    // SetMode takes any integer, so values other than the insert and delete modes are treated as
    // select mode.
    default:
        return SelectModeDown(flags, point, *list, zoom);
    }
}

// A press does one of three things: on empty space it clears the selection, on an unselected line
// it selects, and on a selected line it starts a drag. Moving a fresh line therefore takes two
// presses.
bool EmbellishmentSelectionTool::SelectModeDown(ModifiersFlag flags, PointI point, CDesignElementList& list,
                                                float zoom)
{
    int line = -1, handle = -1;
    const LineHit hit = HitTest(list, false, point, zoom, line, handle);
    if (hit.kind == eNothing) {
        UnselectAllLines(list);
        return true;
    }
    // Leaves one kind selected at a time. OnMouseMove and OnKeyDown test the kinds in a fixed
    // order and rely on this to act on the line the user last pressed.
    list.UnselectedAllEmbellishmentLinesExcept(TypeOf(hit.kind));
    auto beads = hit.kind == eBeads ? std::dynamic_pointer_cast<CBeads>(hit.element) : nullptr;
    auto ribbon = hit.kind == eRibbon ? std::dynamic_pointer_cast<CRibbonElement>(hit.element) : nullptr;
    auto yarn = hit.kind == eYarn ? std::dynamic_pointer_cast<CYarnElement>(hit.element) : nullptr;
    auto pearl = hit.kind == ePearl ? std::dynamic_pointer_cast<CPearlElement>(hit.element) : nullptr;
    // Elements of the other kinds are let go, because the release names its undo step after the
    // first current element it finds, beads before ribbon, yarn and pearl.
    if (!beads)
        currentBeads.reset();
    if (!ribbon)
        currentRibbon.reset();
    if (!yarn)
        currentYarn.reset();
    if (!pearl)
        currentPearl.reset();

    const bool multiple = flags.multipleSelect();
    const bool beadOrRibbon = hit.kind == eBeads || hit.kind == eRibbon;
    // With multiple select held, the two groups differ on a line already selected. For beads and
    // ribbon a press on the line goes to selection and one on a handle drags; for yarn and pearl
    // it is the other way round.
    const bool select = beadOrRibbon ? (multiple && handle < 0) || !hit.selected
                                     : !hit.selected || (handle >= 0 && multiple);
    if (select) {
        if (hit.kind == eBeads)
            list.SelectBeads(point, multiple, zoom);
        else if (hit.kind == eRibbon)
            list.SelectRibbons(point, multiple, zoom);
        else
            list.SelectLineInEmbellishment(hit.element.get(), line, multiple);
        return true;
    }

    // Reached just for a line that was selected before this press. The indices stay fixed for the
    // whole drag, while lastPoint advances with each move.
    dragging = true;
    lastPoint = point;
    lineIndex = line;
    handleIndex = handle;
    // Filled for beads and ribbon alone, so yarn and pearl drags never get endDrag and do not
    // snap.
    std::vector<PointF> points;
    if (beads) {
        currentBeads = beads;
        points = LinePoints(*beads, line);
    } else if (ribbon) {
        currentRibbon = ribbon;
        points = LinePoints(*ribbon, line);
    } else if (yarn) {
        currentYarn = yarn;
    } else {
        currentPearl = pearl;
    }
    // The test admits the first and last handle. A handle of -1 wraps to 0 when 1 is added, which
    // could equal the size of an empty list, so the emptiness test must come first.
    if (!points.empty() && (handle == 0 || size_t(handle) + 1 == points.size())) {
        // How far from the handle the press landed. Pressing at (103, 50) with the handle at
        // (100.4, 50) rounds the handle to 100 and gives (3, 0), which SnapEnd later takes off the
        // pointer position.
        grabOffset = SaturatingSubtract(point, Rounded(points[size_t(handle)]));
        endDrag = true;
    }
    return true;
}

bool EmbellishmentSelectionTool::InsertModeDown(ModifiersFlag flags, PointI point, CDesignElementList& list)
{
    const bool corner = flags.cornerPoint();
    if (list.BeadsSelected(true, true) >= 1) {
        // The undo step depends on the total: equal totals before and after mean the insert was
        // refused, and nothing is recorded. The ribbon branch works alike, while yarn and pearl
        // report success themselves.
        const size_t before = BeadPointTotal(list);
        list.InsertBeadsLineHandle(point, corner);
        if (BeadPointTotal(list) != before)
            ThingHasBeenModified(eBeads);
    } else if (list.AnyRibbonsSelected()) {
        const size_t before = RibbonPointTotal(list);
        list.InsertRibbonsLineHandle(point, corner);
        if (RibbonPointTotal(list) != before)
            ThingHasBeenModified(eRibbon);
    } else if (list.GetCountOfSelectedYarnLines() == 1) {
        if (list.InsertYarnLineHandle(point, corner))
            ThingHasBeenModified(eYarn);
    } else if (list.GetCountOfSelectedPearlLines() == 1) {
        if (list.InsertPearlLineHandle(point, corner))
            ThingHasBeenModified(ePearl);
    }
    return true;
}

bool EmbellishmentSelectionTool::DeleteModeDown(PointI point, CDesignElementList& list, float zoom)
{
    int line = -1, handle = -1;
    const LineHit hit = HitTest(list, true, point, zoom, line, handle);
    // Just a handle of a selected line can be deleted. A miss also ends here, as its selected flag
    // is false, so the last branch below deals with yarn or pearl and can name its undo step from
    // the hit kind.
    if (!hit.selected || handle < 0)
        return true;
    if (hit.kind == eBeads) {
        const size_t before = BeadPointTotal(list);
        list.DeleteBeadsLineHandle(std::dynamic_pointer_cast<CBeads>(hit.element), line, handle);
        if (BeadPointTotal(list) != before)
            ThingHasBeenModified(eBeads);
    } else if (hit.kind == eRibbon) {
        const size_t before = RibbonPointTotal(list);
        list.DeleteRibbonsLineHandle(std::dynamic_pointer_cast<CRibbonElement>(hit.element), line, handle);
        if (RibbonPointTotal(list) != before)
            ThingHasBeenModified(eRibbon);
    } else if (list.DeleteYarnOrPearlHandle(hit.element, line, handle) != CDesignElementList::HandleNotDeleted) {
        ThingHasBeenModified(hit.kind);
    }
    return true;
}

bool EmbellishmentSelectionTool::OnMouseMove(ModifiersFlag flags, PointI point)
{
    auto list = GetDesignList();
    if (!list || !dragging)
        return true;
    // The step is taken from the previous move, not from the press, since every call shifts the
    // line from where it now is.
    const SizeI d = Delta(lastPoint, point);
    const bool corner = flags.cornerPoint();
    if (list->BeadsSelected(true, true) >= 1) {
        // A negative handle means the body was grabbed: all selected lines move, not just the one
        // pressed. Otherwise a single handle of the pressed line moves.
        if (handleIndex < 0) {
            list->OffsetSelectedBeadsLine(d);
        } else if (currentBeads) {
            list->OffsetBeadsLineHandle(currentBeads, lineIndex, handleIndex, d, corner);
            // Must follow the offset, because SnapEnd reads the handle's new position to work out
            // the remaining step to the other end.
            SnapEnd(*list, point, corner);
        }
    } else if (currentYarn || currentPearl) {
        if (handleIndex < 0) {
            // No kind filter is needed, as the press has already unselected the lines of the other
            // kind.
            OffsetYarnPearlLines(*list, d, {});
        } else {
            CYarnPearlElementBase* element = currentYarn ? static_cast<CYarnPearlElementBase*>(currentYarn.get())
                                                         : currentPearl.get();
            element->OffsetHandle(lineIndex, handleIndex, float(d.width), float(d.height), corner);
            snapped = false;
        }
    } else if (list->AnyRibbonsSelected()) {
        if (handleIndex < 0) {
            list->OffsetSelectedRibbonsLine(d);
        } else if (currentRibbon) {
            list->OffsetRibbonsLineHandle(currentRibbon, lineIndex, handleIndex, d, corner);
            SnapEnd(*list, point, corner);
        }
    }
    // Updated even when nothing moved, so the next step covers just the newest movement.
    lastPoint = point;
    return true;
}

void EmbellishmentSelectionTool::SnapEnd(CDesignElementList& list, PointI point, bool corner)
{
    if (!endDrag)
        return;
    // The points are read afresh from the element, since the move just before has changed them.
    const std::vector<PointF> points = currentBeads    ? LinePoints(*currentBeads, lineIndex)
                                       : currentRibbon ? LinePoints(*currentRibbon, lineIndex)
                                                       : std::vector<PointF>{};
    // A line with a single point has no other end to close onto, so at least two points are
    // needed.
    if (points.size() < 2 || handleIndex < 0 || size_t(handleIndex) >= points.size())
        return;
    PointF other;
    if (handleIndex == 0)
        other = points.back();
    else if (size_t(handleIndex) + 1 == points.size())
        other = points.front();
    else
        return;
    // Measures where the handle would be under the pointer, not where it is. After a snap the
    // handle sits on the other end, and its own distance would hold it there however far the
    // pointer went. Working in double also avoids integer overflow.
    const double dx = double(point.x) - other.x - grabOffset.x;
    const double dy = double(point.y) - other.y - grabOffset.y;
    // The limit is in screen pixels, so it is divided by the zoom: 10 units at zoom 1, 5 at zoom
    // 2. A distance equal to the limit does not snap.
    if (std::hypot(dx, dy) >= double(kSnapPixels / ToolZoom(m_view))) {
        snapped = false;
        return;
    }
    const PointF handle = points[size_t(handleIndex)];
    // Handle offsets are whole numbers, so the remaining gap is rounded: from 37.2 to 40.6 the gap
    // of 3.4 becomes a step of 3.
    const SizeI onto{Maths::RoundHalfAwayFromZero(other.x - handle.x), Maths::RoundHalfAwayFromZero(other.y - handle.y)};
    if (currentBeads)
        list.OffsetBeadsLineHandle(currentBeads, lineIndex, handleIndex, onto, corner);
    else
        list.OffsetRibbonsLineHandle(currentRibbon, lineIndex, handleIndex, onto, corner);
    snapped = true;
}

bool EmbellishmentSelectionTool::OnLButtonUp(ModifiersFlag, PointI)
{
    endDrag = false;
    grabOffset = {0, 0};
    if (dragging) {
        // The kind is read before the current elements are dropped, and the whole drag becomes one
        // undo step instead of one per mouse move.
        const EChanged changed = currentBeads    ? eBeads
                                 : currentRibbon ? eRibbon
                                 : currentYarn   ? eYarn
                                 : currentPearl  ? ePearl
                                                 : eNothing;
        ThingHasBeenModified(changed);
        dragging = false;
        DropCurrentElements();
        lineIndex = -1;
        handleIndex = -1;
        snapped = false;
    }
    return true;
}

bool EmbellishmentSelectionTool::OnRButtonUp(ModifiersFlag, PointI) { return true; }

bool EmbellishmentSelectionTool::OnSetCursor(ModifiersFlag, PointI point)
{
    auto list = GetDesignList();
    if (!list)
        return false;
    const float zoom = ToolZoom(m_view);
    int line = -1, handle = -1;
    switch (mode) {
    case eInsertPoints:
        ShowToolCursor(m_view, Cursor::eCursorInsert);
        return true;
    case eDeletePoints: {
        const LineHit hit = HitTest(*list, true, point, zoom, line, handle);
        // The same condition as in DeleteModeDown, so the remove cursor appears where a press
        // would try to delete a handle.
        ShowToolCursor(m_view, hit.selected && handle >= 0 ? Cursor::eCursorRemove : Cursor::eCursorArrow);
        return true;
    }
    default:
        break;
    }
    // During a drag the cursor follows the drag state without a new hit test, so it stays steady
    // when the pointer passes over other lines. The closing cursor shows that the ends have been
    // joined by a snap.
    if (dragging) {
        ShowToolCursor(m_view, handleIndex < 0 ? Cursor::eCursorMove
                               : snapped       ? Cursor::eCursorClose
                                               : Cursor::eCursorMovePoint);
        return true;
    }
    const LineHit hit = HitTest(*list, false, point, zoom, line, handle);
    // Kept when nothing is hit. A selected line shows what a drag would do, an unselected one the
    // kind that a press would select.
    Cursor cursor = Cursor::eCursorSelectEmbellishment;
    if (hit.kind != eNothing && hit.selected)
        cursor = handle < 0 ? Cursor::eCursorMove : Cursor::eCursorMovePoint;
    else if (hit.kind == eBeads)
        cursor = Cursor::eCursorSelectDecoration;
    else if (hit.kind == eRibbon)
        cursor = Cursor::eCursorSelectRibbon;
    else if (hit.kind == eYarn)
        cursor = Cursor::eCursorSelectYarn;
    else if (hit.kind == ePearl)
        cursor = Cursor::eCursorSelectStringBeads;
    ShowToolCursor(m_view, cursor);
    return true;
}

bool EmbellishmentSelectionTool::OnKeyDown(KeyFlag key, unsigned count, ModifiersFlag flags)
{
    auto list = GetDesignList();
    if (!list || IsDetached())
        return true;
    // Limited to the largest short, so a count of 40000 becomes 32767 and its negative still fits.
    // The count scales the option-key changes; plain arrows shift by one unit per event.
    const short n = short(std::min(count, 32767u));
    SizeI offset{0, 0};
    short step = 0, angle = 0;
    const bool option = flags.option;
    switch (key) {
    case KeyFlag::LeftArrow:
        option ? void(angle = short(-n)) : void(offset.width = -1);
        break;
    case KeyFlag::RightArrow:
        option ? void(angle = n) : void(offset.width = 1);
        break;
    case KeyFlag::UpArrow:
        // With the option key the up and down arrows change the step and left and right the angle,
        // without moving anything. Otherwise up is -1, as y grows downwards.
        option ? void(step = n) : void(offset.height = -1);
        break;
    case KeyFlag::DownArrow:
        option ? void(step = short(-n)) : void(offset.height = 1);
        break;
    default:
        return true;
    }
    const bool moves = offset.width != 0 || offset.height != 0;
    if (list->BeadsSelected(true, true) >= 1) {
        // Called for plain arrows as well, with step and angle both 0. Just the bead branch uses
        // these two values.
        list->IncreaseSelectedBeadsProperties(step, angle);
        if (moves) {
            list->OffsetSelectedBeadsLine(offset);
            // Remembered instead of recorded at once: a held key brings many key downs, and
            // OnKeyUp turns them into a single undo step.
            pendingKeyChange = eBeads;
        }
    } else if (list->AnyRibbonsSelected()) {
        if (moves) {
            list->OffsetSelectedRibbonsLine(offset);
            pendingKeyChange = eRibbon;
        }
    } else if (list->GetCountOfSelectedYarnLines() > 0) {
        if (moves) {
            OffsetYarnPearlLines(*list, offset, true);
            pendingKeyChange = eYarn;
        }
    } else if (list->GetCountOfSelectedPearlLines() > 0) {
        if (moves) {
            OffsetYarnPearlLines(*list, offset, false);
            pendingKeyChange = ePearl;
        }
    }
    return true;
}

bool EmbellishmentSelectionTool::OnKeyUp(KeyFlag, unsigned, ModifiersFlag)
{
    // Taken and cleared before anything else, so a second key up finds eNothing and records
    // nothing. When the tool is detached the pending change is dropped as well.
    const EChanged pending = pendingKeyChange;
    pendingKeyChange = eNothing;
    if (!IsDetached())
        ThingHasBeenModified(pending);
    return true;
}

EmbellishmentProperties EmbellishmentSelectionTool::CollectProperties() const
{
    EmbellishmentProperties record;
    // The list lookup is not available on a const tool, hence the cast; this method just reads
    // from the list.
    auto list = const_cast<EmbellishmentSelectionTool*>(this)->GetDesignList();
    if (!list)
        return record;
    Qh4::RecreationParams::BeadsElement beads;
    if (list->GetFirstSelectedBeadsElement(beads)) {
        record.beads = beads;
        return record;
    }
    CRibbonElement ribbon;
    uint64_t line = 0;
    // The line index comes from the list together with the ribbon, and is checked against that
    // ribbon's lines before use.
    if (list->GetFirstSelectedRibbonsElement(ribbon, line) && line < ribbon.Ribbons().ribbons.size()) {
        const auto& object = ribbon.Ribbons().ribbons[size_t(line)];
        record.ribbon = Qh4::RecreationParams::RibbonParameters{object.Colour.r, object.Colour.g, object.Colour.b,
                                                                object.Width};
        return record;
    }
    // The assignment is also the test: a filled yarn property ends the search, an empty one lets
    // the pearls have their turn.
    if ((record.yarn = list->GetFirstSelectedYarnLineProperty()))
        return record;
    record.pearl = list->GetFirstSelectedPearlLineProperty();
    return record;
}

bool EmbellishmentSelectionTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    auto list = GetDesignList();
    // The mode numbers and tool values differ: insert mode 2 gives 2, delete mode 3 gives 1 and
    // select mode gives 0.
    const int toolValue = mode == eInsertPoints ? 2 : mode == eDeletePoints ? 1 : 0;
    EmbellishmentFunctionAvailability::InputConditions in;
    in.toolValue = toolValue;
    // Without a list the counts stay zero, so no line command is offered and the menu holds just
    // the entry that finishes the current mode.
    if (list)
        in = EmbellishmentFunctionAvailability::ConditionsOf(toolValue, *list);
    const auto available = EmbellishmentFunctionAvailability::Calculate(in);

    switch (mode) {
    case eInsertPoints:
        builder.AddTopMostMenuItem(ContextMenuCommand::FinishInsertingPoints,
                                   GetLocalizedString(StringID::FinishInsertingPoints), nullptr, nullptr, nullptr);
        builder.AddSeparator(true);
        break;
    case eDeletePoints:
        builder.AddTopMostMenuItem(ContextMenuCommand::FinishDeletingPoints,
                                   GetLocalizedString(StringID::FinishDeletingPoints), nullptr, nullptr, nullptr);
        builder.AddSeparator(true);
        break;
    default:
        builder.AddTopMostMenuItem(ContextMenuCommand::FinishSelecting,
                                   GetLocalizedString(StringID::FinishSelectingEmbellishments), nullptr, nullptr,
                                   nullptr);
        break;
    }
    // The record is collected while the menu is built, so the entry carries the settings of that
    // moment. Passing the tool itself ties the entry to LaunchCommand.
    if (available.properties)
        builder.AddMenuItem(GetLocalizedString(StringID::Properties), nullptr, this,
                            std::make_shared<EmbellishmentProperties>(CollectProperties()), false, true);
    const auto add = [&](bool on, ContextMenuCommand command, StringID text) {
        if (on)
            builder.AddMenuItem(command, GetLocalizedString(text), nullptr, nullptr, nullptr, false, true);
    };
    add(available.deletePoints, ContextMenuCommand::DeletePoints, StringID::DeletePoints);
    add(available.insertPoints, ContextMenuCommand::InsertPoints, StringID::InsertPoints);
    add(available.breakUpLine, ContextMenuCommand::BreakUpLine, StringID::BreakUpLine);
    add(available.deleteSelection, ContextMenuCommand::DeleteSelection, StringID::DeleteSelection);
    return true;
}

bool EmbellishmentSelectionTool::LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand>,
                                               std::shared_ptr<void> userData)
{
    auto* design = dynamic_cast<CEmbroideryView*>(view);
    // The pointer arrives without its type, so the user data must be an EmbellishmentProperties
    // record, as the Properties entry supplies. Any other type would be misread here.
    const auto* record = static_cast<const EmbellishmentProperties*>(userData.get());
    // The editors belong to the full design view, so another kind of view, or a call without a
    // record, is turned down.
    if (!design || !record)
        return false;
    // The editors apply what the user chooses themselves.
    if (record->beads)
        design->UI_EditDecorationProperties(*record->beads, true, nullptr);
    else if (record->ribbon)
        design->UI_EditRibbonProperties(*record->ribbon, nullptr);
    else if (record->yarn)
        design->UI_EditSelectedYarnLinesProperties(*record->yarn, nullptr);
    else if (record->pearl)
        design->UI_EditSelectedPearlsLinesProperties(*record->pearl, nullptr);
    else
        return false;
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
