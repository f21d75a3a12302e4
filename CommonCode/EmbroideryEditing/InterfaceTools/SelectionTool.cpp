/*
 * Keeps one CSelectionElement for a multiple selection and routes cursor, nudge and drawing work
 * to it, or to the design list when it has no members. OnSetActive builds or drops that element
 * and has to run after the selection changes, since the other methods use whatever it left behind.
 * Key presses move at once and set moveUndoPending, which the key release turns into a single undo
 * step.
 */
#include "EmbroideryEditing/InterfaceTools/SelectionTool.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/InterfaceTools/SelectionElement.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using Cursor = CEmbroideryViewBase::cursorType;

namespace {

// Both ends belong to the scale range. Code 64 therefore counts as a scale code in OnSetCursor,
// although CursorForTracker has no cursor for it.
constexpr uint32_t kScaleFirst = 28;
constexpr uint32_t kScaleLast = 64;

bool IsScaleCode(uint32_t code) { return code >= kScaleFirst && code <= kScaleLast; }

} // namespace

optional<CEmbroideryViewBase::cursorType> CursorForTracker(ExtendedEnum tracker)
{
    switch (tracker.Value()) {
    case 1:
        return Cursor::eCursorMove;
    case 2:
        return Cursor::eCursorTop2Bottom;
    case 3:
        return Cursor::eCursorLeft2Right;
    case 4:
        return Cursor::eCursorRotate;
    case 5:
        return Cursor::eCursorCrosshair;
    case 28: case 44: case 52:
        return Cursor::eCursorTopLeft2BottomRight;
    case 29: case 47: case 57:
        return Cursor::eCursorTopRight2BottomLeft;
    case 30: case 51: case 63:
        return Cursor::eCursorScaleTopLeft2BottomRight;
    case 31: case 48: case 58:
        return Cursor::eCursorScaleTopRight2BottomLeft;
    case 32: case 45: case 46: case 53: case 54: case 55: case 56:
        return Cursor::eCursorScaleTop2Bottom;
    case 33: case 49: case 50: case 59: case 60: case 61: case 62:
        return Cursor::eCursorScaleBottom2Top;
    case 34: case 35:
        return Cursor::eCursorCircleSize;
    case 36: case 37: case 38: case 39: case 40: case 41:
        return Cursor::eCursorCornerHandle;
    case 42: case 43:
        return Cursor::eCursorCurveHandle;
    default:
        return {};
    }
}

SelectionTool::SelectionTool(CEmbroideryViewBase* view) : Tool(view) {}

SelectionTool::~SelectionTool() = default;

CEmbroideryView* SelectionTool::DesignView() const { return dynamic_cast<CEmbroideryView*>(m_view); }

bool SelectionTool::HasSelectionMembers() const { return selectionElement && selectionElement->GetCount() > 0; }

// An element with a single member is withheld here, while HasSelectionMembers still accepts it for
// handles, nudging and drawing.
std::shared_ptr<IBaseElement> SelectionTool::GetSelectionElement() const
{
    if (selectionElement && selectionElement->GetCount() >= 2)
        return selectionElement;
    return nullptr;
}

// Once the element has members the answer is true whatever code comes back, so the caller must
// look at tracker to learn whether a handle was hit. On false both output arguments are left
// untouched.
bool SelectionTool::GetSelectedTracker(PointI point, std::shared_ptr<IBaseElement>& element, ExtendedEnum& tracker,
                                       float zoom)
{
    if (IsDetached() || !HasSelectionMembers())
        return false;
    tracker = selectionElement->GetTrackerPoints(point, UsableZoom(zoom), true);
    element = selectionElement;
    return true;
}

bool SelectionTool::OnLButtonDown(ModifiersFlag, PointI) { return false; }
bool SelectionTool::OnMouseMove(ModifiersFlag, PointI) { return false; }
bool SelectionTool::OnLButtonUp(ModifiersFlag, PointI) { return false; }
bool SelectionTool::OnRButtonUp(ModifiersFlag, PointI) { return false; }
void SelectionTool::OnKillActive() {}

// Returns true on every path, even without a view or a list, so activation is not refused here.
bool SelectionTool::OnSetActive(Tool* previous)
{
    CEmbroideryView* view = DesignView();
    const auto list = GetDesignList();
    if (!view || !list)
        return true;
    if (list->DesignsSelected() < 2) {
        selectionElement.reset();
        // Children of a multiple selection were disabled by CSelectionElement::SetSelected. With
        // the element gone they must be enabled again, or OnSetCursor would pass over them.
        list->SetAllDesignsEnabled(true);
        RefreshSelectedGroupBoxes(list.get(), *view);
        return true;
    }
    // Activating the tool over itself rebuilds the element from the current selection. Coming from
    // another tool, an existing element is kept with the children it had.
    if (previous == this || !selectionElement) {
        auto element = std::make_shared<CSelectionElement>(view->GetEmbroiderySettings(), list);
        list->EnumerateElements(view->IsIndividualEditMode(),
                                CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& e) {
                                    if (e && e->IsSelected(AnySelected))
                                        element->Add(e);
                                    return true;
                                }));
        // Has to follow the enumeration: SetSelected reaches only the children present at that
        // moment, so an earlier call would leave them enabled beside the element that carries
        // them.
        element->SetSelected(true);
        selectionElement = std::move(element);
    }
    return true;
}

// Asks the multi-selection element first and then the designs in the list; the first one to yield
// a cursor wins.
bool SelectionTool::OnSetCursor(ModifiersFlag flags, PointI point)
{
    CEmbroideryView* view = DesignView();
    const auto list = GetDesignList();
    if (!view || !list)
        return true;
    const float zoom = ToolZoom(view);
    bool otherModifier = false;
    // True when the element set a cursor, which ends the search.
    auto tryElement = [&](IBaseElement& e) {
        // Designs carried by the multi-selection element are disabled, so their own handles do not
        // compete with its handles.
        if (!e.IsSelected(AnySelected) || !e.IsEnabled())
            return false;
        ExtendedEnum code = e.GetTrackerPoints(point, zoom, true);
        code = e.AdjustTrackerForCursorDisplay(code, flags.shift, flags.option);
        // With this flag set only scale handles answer. Code 30 still gives its scale cursor,
        // while code 4 gives no rotate cursor and is merely remembered; if no other element sets a
        // cursor, the search ends with eCursorUnchanged instead of the arrow.
        if (flags.unused && !IsScaleCode(code.Value())) {
            otherModifier = true;
            return false;
        }
        const auto cursor = CursorForTracker(code);
        if (!cursor)
            return false;
        ShowToolCursor(view, *cursor);
        return true;
    };
    bool found = selectionElement && tryElement(*selectionElement);
    if (!found)
        list->EnumerateElements(view->IsIndividualEditMode(),
                                CElementsContainer::ConstElementFn([&](const std::shared_ptr<IBaseElement>& e) {
                                    found = e && tryElement(*e);
                                    // False stops the enumeration, so a later design cannot
                                    // replace the cursor just shown.
                                    return !found;
                                }));
    if (!found)
        ShowToolCursor(view, otherModifier ? Cursor::eCursorUnchanged : Cursor::eCursorArrow);
    return true;
}

bool SelectionTool::OnKeyDown(KeyFlag key, unsigned, ModifiersFlag flags)
{
    const auto list = GetDesignList();
    // With the multiple-select modifier held, the key is left unhandled and nothing moves.
    if (!list || flags.multipleSelect())
        return false;
    int dx = 0, dy = 0;
    switch (key) {
    case KeyFlag::LeftArrow:
        dx = -1;
        break;
    case KeyFlag::RightArrow:
        dx = 1;
        break;
    case KeyFlag::UpArrow:
        // Y grows downwards, so up is negative.
        dy = -1;
        break;
    case KeyFlag::DownArrow:
        dy = 1;
        break;
    default:
        return false;
    }
    // The children of the element are in the design list as well, so just one of the two paths may
    // carry out the move.
    if (HasSelectionMembers())
        selectionElement->Offset(float(dx), float(dy), false);
    else
        list->OffsetSelectedDesigns(dx, dy);
    // Set on every press but read only on release: a held key that repeats five times moves by
    // five units and leaves one undo step.
    moveUndoPending = true;
    return true;
}

bool SelectionTool::OnKeyUp(KeyFlag, unsigned, ModifiersFlag)
{
    if (IsDetached() || !moveUndoPending)
        return false;
    // A missing document skips the step, yet the flag is still cleared, so the move is not stored
    // by a later release.
    if (const auto document = m_view->GetDocument())
        document->AddUndo(L"Move Selected Designs", false);
    moveUndoPending = false;
    return true;
}

bool SelectionTool::OnDeletePressed()
{
    const auto list = GetDesignList();
    if (!list)
        return false;
    list->DeleteSelectedDesigns();
    // The step is added after the deletion, once the list is in its new state.
    if (const auto document = m_view->GetDocument())
        document->AddUndo(L"Delete Selection", false);
    return true;
}

bool SelectionTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    m_view->DrawTrackers(context);
    // Drawn after the trackers of the view, so the handles of the multi-selection lie on top.
    if (HasSelectionMembers())
        selectionElement->DrawTracker(context, ToolZoom(m_view));
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
