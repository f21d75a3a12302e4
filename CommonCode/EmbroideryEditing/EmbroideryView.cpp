/*
 * Turns mouse events of the design view into selecting, moving, flipping, rotating and scaling the
 * document's designs. A press looks for a tracker under the point, stores its number in
 * m_currentToolId and may start a drag tool, which then receives the same press. On release the
 * identifier decides whether the tool stays, whether an undo step is added and whether the view
 * falls back to the previous tool. m_currentToolId therefore holds either a tool's identifier or a
 * tracker's number, and both share one range of values.
 */
#include "EmbroideryEditing/EmbroideryView.h"

#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

// Presses with these tools current never reach the selection's handles: zoom box,
// Direve, area selections, background move, appliqué, embellishment, measure and the
// stitch-edit tools.
constexpr int kFirstToolWithoutTrackers = 8;
// Both ends belong to the range: a press with 8 or 25 current goes straight to the tool, while 7
// or 26 is tested against the trackers.
constexpr int kLastToolWithoutTrackers = 25;
constexpr int kBackgroundMoveTool = 14;
// A scale handle's number is also passed to StartScale as the tool identifier, so press and
// release test the same two bounds.
constexpr int kFirstScaleHandle = 28;
constexpr int kLastScaleHandle = 64;

} // namespace

// 0 is also the number of a press that hits no tracker. The release code relies on it as the
// resting state that needs no reset.
CEmbroideryView::CEmbroideryView() { m_defaultToolId = 0; }

CEmbroideryView::~CEmbroideryView() = default;

std::shared_ptr<CDesignElementList> CEmbroideryView::GetDesignList()
{
    // Asked for anew on each call, because the document can replace its list, as SetEditDesign
    // does; do not keep the pointer across events.
    auto document = GetDocument();
    return document ? document->GetDesignList() : nullptr;
}

void CEmbroideryView::SelectDesignsWithFunc(bool add, bool remove,
                                            const std::function<bool(const std::shared_ptr<IDesignElement>&)>& predicate)
{
    auto list = GetDesignList();
    if (!list)
        return;
    list->SelectDesignsWithFunc(add, remove, predicate);
    // The notice comes after the list has changed, so that whoever follows the selection reads the
    // new one.
    OnSelectionChanged();
}

void CEmbroideryView::SelectWithRectangle(RectI rectangle)
{
    auto list = GetDesignList();
    if (!list)
        return;
    list->SelectDesignsWithRectangle(rectangle);
    OnSelectionChanged();
}

void CEmbroideryView::SelectWithPolygon(const PointI* points, int count)
{
    auto list = GetDesignList();
    if (!list)
        return;
    list->SelectDesignsWithPolygon(points, count);
    OnSelectionChanged();
}

bool CEmbroideryView::OffsetSelection(int dx, int dy)
{
    auto list = GetDesignList();
    if (!list)
        return false;
    bool moved = false;
    // In individual edit mode the walk enters groups and moves their selected members; otherwise a
    // group is met as one element. The result is true once at least one selected element could be
    // moved.
    list->EnumerateElements(DescendsIntoGroups(), [&](std::shared_ptr<IBaseElement>& e) {
        if (!e || !e->IsSelected(AnySelected))
            return true;
        if (auto* movable = dynamic_cast<IMovableDesignElement*>(e.get())) {
            movable->Offset(float(dx), float(dy), false);
            moved = true;
        }
        return true;
    });
    return moved;
}

void CEmbroideryView::OnDraw(IDrawContext& context)
{
    // The designs go first, so that what the current tool draws lies over them.
    if (auto list = GetDesignList())
        list->DrawDesign(context);
    CEmbroideryViewBase::OnDraw(context);
}

void CEmbroideryView::DrawTrackers(IDrawContext& context)
{
    auto list = GetDesignList();
    if (!list)
        return;
    const float zoom = UsableZoom(GetCurrentZoom());
    // Unlike OffsetSelection, this does not enter groups, whatever the edit mode.
    list->EnumerateElements(false, [&](std::shared_ptr<IBaseElement>& e) {
        if (e && e->IsSelected(AnySelected))
            e->DrawTracker(context, zoom);
        return true;
    });
}

bool CEmbroideryView::OnLButtonDown(ModifiersFlag flags, PointI point)
{
    // Must come before m_currentToolId is compared below, since this call installs the default
    // tool when none was chosen.
    auto tool = GetCurrentTool();
    auto list = GetDesignList();
    const float zoom = UsableZoom(GetCurrentZoom());

    // A tracker under the point: the tool answers first, else the selected designs.
    const auto lookUp = [&](std::shared_ptr<IBaseElement>& element, ExtendedEnum& hit) {
        if (tool && tool->GetSelectedTracker(point, element, hit, zoom))
            return;
        hit = list ? list->GetSelectedDesignTracker(point, element, zoom) : ExtendedEnum();
    };
    std::shared_ptr<IBaseElement> element;
    // The first look starts from an empty hit, the second from the current identifier, which goes
    // to the tool by reference. The first result is kept for handle 64, which passes it on to
    // StartScale.
    ExtendedEnum firstHit;
    lookUp(element, firstHit);

    bool handled = false;
    if (m_currentToolId < kFirstToolWithoutTrackers || m_currentToolId > kLastToolWithoutTrackers) {
        const bool multiple = flags.multipleSelect();
        ExtendedEnum hit{uint32_t(m_currentToolId)};
        // Drops the element of the first look, so that a second look that finds none cannot act on
        // it.
        element.reset();
        lookUp(element, hit);
        // With tool 0 current, a press on handle 30 stores 30 here, and ActOnTracker then tries to
        // start scale tool 30.
        m_currentToolId = int(hit.Value());
        handled = ActOnTracker(hit, firstHit, element, point, multiple);
    }
    // Fetched again because ActOnTracker may have installed a drag tool, which needs this press as
    // the start of its drag. The tool is called even when the tracker was handled, so do not fold
    // this into a short-circuit.
    auto current = GetCurrentTool();
    const bool toolResult = current && current->OnLButtonDown(flags, point);
    return handled || toolResult;
}

bool CEmbroideryView::ActOnTracker(ExtendedEnum hit, ExtendedEnum firstHit, const std::shared_ptr<IBaseElement>& element,
                                   PointI point, bool multiple)
{
    auto list = GetDesignList();
    const float zoom = UsableZoom(GetCurrentZoom());
    const uint32_t value = hit.Value();
    switch (value) {
    case 0:
        if (list)
            list->SelectDesign(point, multiple, zoom);
        ResetToolToPreviousOrSelection(false);
        OnSelectionChanged();
        // Without a list nothing was selected, so nothing changed.
        return list != nullptr;
    case 1: {
        bool handled = false;
        // With multiple selection the press changes the selection at the point instead of starting
        // a move.
        if (multiple) {
            if (list)
                list->SelectDesign(point, true, zoom);
            ResetToolToPreviousOrSelection(false);
            handled = true;
        } else {
            handled = StartMove(element);
        }
        OnSelectionChanged();
        return handled;
    }
    case 2:
    case 3: {
        auto* resizable = dynamic_cast<IResizableDesignElement*>(element.get());
        if (!resizable)
            return false;
        // A flip is complete within the press and starts no drag tool. The stored 2 or 3 is not 0,
        // which lets the release reset the view.
        resizable->FlipLeftToRight(value == 3);
        if (auto document = GetDocument())
            document->AddUndo(L"Flip Element", false);
        return true;
    }
    case 4:
    case 5:
        return StartRotate(int(value), element);
    // False even when the menu was shown, so the press then counts as handled only if the current
    // tool takes it.
    case 6:
        if (auto* lettering = dynamic_cast<CLettering*>(element.get()))
            showLetteringHandlesMenu(*lettering);
        return false;
    default:
        // Handle 30 gives StartScale(30, 30, element), while 64 gives StartScale(64, firstHit,
        // element).
        if (value >= uint32_t(kFirstScaleHandle) && value <= uint32_t(kLastScaleHandle))
            return StartScale(int(value), value == uint32_t(kLastScaleHandle) ? firstHit : ExtendedEnum(value), element);
        return false;
    }
}

bool CEmbroideryView::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    auto document = GetDocument();
    // Read before the tool sees the release, because the tool may end itself there and change
    // m_currentToolId. The code below needs the values from before and after.
    const int pressId = m_currentToolId;
    auto tool = GetCurrentTool();
    if (!tool || !tool->OnLButtonUp(flags, point)) {
        // The background move tool stays current after a release, so it can drag again until a
        // right click ends it.
        if (pressId != kBackgroundMoveTool && m_currentToolId != 0)
            ResetToolToPreviousOrSelection(false);
        return false;
    }
    const int now = m_currentToolId;
    const auto finish = [&] {
        if (pressId != kBackgroundMoveTool && m_currentToolId != 0)
            ResetToolToPreviousOrSelection(false);
        return true;
    };
    if (now == 8) {
        if (pressId != kBackgroundMoveTool)
            ResetToolToPreviousOrSelection(false);
        return true;
    }
    // These tools outlive the release and add no undo step here.
    if ((now >= 10 && now <= 13) || now == 17 || now == 16)
        return true;
    // The tool now current: one that ended itself has handed over already.
    if (now == 15)
        return IsFinishedApplique(GetCurrentTool()) ? finish() : true;
    // Done before AddUndo, so that the recorded step includes the conversion to stitches.
    if (now >= kFirstScaleHandle && now <= kLastScaleHandle)
        FixScaledMonogram(tool);
    // The name must be taken before finish() ends the tool. A tool without a name adds no step.
    if (auto name = GetUndoStringForTool(GetCurrentTool()); name && document)
        document->AddUndo(*name, false);
    return finish();
}

bool CEmbroideryView::OnRButtonUp(ModifiersFlag flags, PointI point)
{
    auto tool = GetCurrentTool();
    if (!tool || !tool->OnRButtonUp(flags, point))
        return false;
    const int id = m_currentToolId;
    const bool finishedApplique = id == 15 && IsFinishedApplique(GetCurrentTool());
    // A right click ends these tools; an appliqué tool ends only once its piece is finished.
    if (id == 13 || id == 14 || id == 17 || finishedApplique) {
        ResetToolToPreviousOrSelection(false);
        // The tool uncovered by the reset can itself be number 13, and then the view is told of
        // the change once more.
        if (m_currentToolId == 13)
            OnCurrentToolChanged();
        return true;
    }
    // An unfinished appliqué tool and tool 16 used the click but stay current.
    return id == 15 || id == 16;
}

bool CEmbroideryView::BuildContextMenu(CContextMenuBuilder& builder)
{
    // The current tool's entries win; the selection is asked only when the tool has none.
    if (CEmbroideryViewBase::BuildContextMenu(builder))
        return true;
    auto selection = GetCurrentSelection();
    if (auto* support = dynamic_cast<IContextMenuSupport*>(selection.get()))
        return support->BuildContextMenu(builder, false);
    return false;
}

bool CEmbroideryView::BuildHandlesContextMenu(CContextMenuBuilder& builder)
{
    auto selection = GetCurrentSelection();
    if (auto* lettering = dynamic_cast<CLettering*>(selection.get()))
        return lettering->BuildHandlesContextMenu(builder);
    return false;
}

std::shared_ptr<IBaseElement> CEmbroideryView::GetCurrentSelection()
{
    if (auto element = SelectionToolElement())
        return element;
    auto list = GetDesignList();
    // Several selected designs are returned only through the selection tool's element above;
    // without it they give null, like no selection.
    if (list && list->DesignsSelected() == 1)
        return list->GetFirstSelectedDesign();
    return nullptr;
}

// The dialogs of a view without a window: the user cancels at once.

void CEmbroideryView::UI_EditDecorationProperties(Qh4::RecreationParams::BeadsElement, bool,
                                                  UIAnswer<Qh4::RecreationParams::BeadsElement> answer)
{
    // Calling an empty std::function throws, hence the test. The braces make an empty optional,
    // which callers read as a cancel.
    if (answer)
        answer({});
}

void CEmbroideryView::UI_CreateApplique(std::vector<PointI>, std::vector<int>, std::shared_ptr<CEmbroidery>, int,
                                        UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer)
{
    if (answer)
        answer({});
}

void CEmbroideryView::UI_CreateQuickApplique(std::vector<std::pair<unsigned long, unsigned long>>, std::vector<PointI>,
                                             std::vector<int>, std::vector<int>,
                                             UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer)
{
    if (answer)
        answer({});
}

void CEmbroideryView::UI_EditApplique(std::shared_ptr<Qh4::AppliqueData>, std::shared_ptr<CEmbroidery>, int,
                                      UIAnswer<std::shared_ptr<Qh4::AppliqueData>> answer)
{
    // The answer runs before this returns, so callers must have their state in order before they
    // open the dialog.
    if (answer)
        answer({});
}

void CEmbroideryView::UI_EditLetteringStitchProperties(CLettering*, std::shared_ptr<ShapeListObjects::MyObject>,
                                                       UIAnswer<std::shared_ptr<ShapeListObjects::MyObject>> answer)
{
    if (answer)
        answer({});
}

void CEmbroideryView::UI_EditRibbonProperties(Qh4::RecreationParams::RibbonParameters,
                                              UIAnswer<Qh4::RecreationParams::RibbonParameters> answer)
{
    if (answer)
        answer({});
}

void CEmbroideryView::UI_EditSelectedYarnLinesProperties(CDesignElementList::YarnOrPearlProperty,
                                                         UIAnswer<CDesignElementList::YarnOrPearlProperty> answer)
{
    if (answer)
        answer({});
}

void CEmbroideryView::UI_EditSelectedPearlsLinesProperties(CDesignElementList::YarnOrPearlProperty,
                                                           UIAnswer<CDesignElementList::YarnOrPearlProperty> answer)
{
    if (answer)
        answer({});
}

} // namespace QorSoftware::EmbroideryEditing
