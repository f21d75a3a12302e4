/*
 * Follows a box from press to release and then hands it to the view once, as a selection or as a
 * zoom. The press fixes one corner, each move during the drag replaces the other, and drawing in
 * between only reads both. Which use applies is asked of the view when it is needed and not
 * stored, so the release, the cursor and the menu follow the view's current tool identifier.
 */
#include "EmbroideryEditing/InterfaceTools/BoxSelectTool.h"

#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/LocalizedString.h"

#include <algorithm>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

// The identifier under which the tool zooms instead of selecting.
constexpr int kZoomBoxTool = 8;

} // namespace

BoxSelectTool::BoxSelectTool(CEmbroideryViewBase* view) : Tool(view) {}

// False without a view, so BuildContextMenu can call it with no check of its own.
bool BoxSelectTool::IsZoomBox() const
{
    return m_view && m_view->GetCurrentToolID() == kZoomBoxTool;
}

bool BoxSelectTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    m_view->DrawTrackers(context);
    if (dragging) {
        // Width and height keep their sign: the rectangle is drawn from the anchor.
        const CommonTypes::RectF band{float(anchor.x), float(anchor.y), float(current.x) - float(anchor.x),
                                      float(current.y) - float(anchor.y)};
        context.DrawRectangleTrackerLine(band, Maths::AffineTransform{}, ToolZoom(m_view),
                                         context.getLineColor(0, true), 1.0f, {}, context.getUnderneathColor(0, true));
    }
    return true;
}

bool BoxSelectTool::OnLButtonDown(ModifiersFlag, PointI point)
{
    if (IsDetached())
        return false;
    // Both corners start at the press, so a draw before the first move shows a box of zero size
    // and not one that reaches to the end of the last drag.
    anchor = current = point;
    dragging = true;
    return false;
}

bool BoxSelectTool::OnMouseMove(ModifiersFlag, PointI point)
{
    if (IsDetached() || !dragging)
        return false;
    current = point;
    return true;
}

bool BoxSelectTool::OnLButtonUp(ModifiersFlag, PointI point)
{
    if (IsDetached())
        return false;
    current = point;
    if (dragging) {
        // The drag may run in any direction, so the corners are sorted: anchor (50, 40) and
        // release (10, 70) give left 10, top 40, right 50, bottom 70. A click without movement
        // still reaches the selection, as an empty rectangle.
        const RectI r{std::min(anchor.x, point.x), std::min(anchor.y, point.y), std::max(anchor.x, point.x),
                      std::max(anchor.y, point.y)};
        if (!IsZoomBox())
            m_view->SelectWithRectangle(r);
        else if (r.right > r.left && r.bottom > r.top)
            // A rectangle without area has no zoom to fit it.
            m_view->ZoomInToRectangle(r);
    }
    dragging = false;
    return true;
}

bool BoxSelectTool::OnRButtonUp(ModifiersFlag, PointI) { return !IsDetached(); }

bool BoxSelectTool::OnSetCursor(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    using Cursor = CEmbroideryViewBase::cursorType;
    if (IsZoomBox()) {
        ShowToolCursor(m_view, Cursor::eCursorZoom);
        return true;
    }
    ShowSelectionModeCursor(m_view, Cursor::eCursorBoxSelect, Cursor::eCursorBoxSelectAdd,
                            Cursor::eCursorBoxSelectSubtract);
    return true;
}

bool BoxSelectTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    if (IsZoomBox())
        return false;
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishFreehand,
                               GetLocalizedString(Localization::StringID::FinishBoxSelect), nullptr, this, nullptr);
    return true;
}

// The command is not looked at: whichever arrives ends the selection, on the tool's own view and
// not on the one passed in.
bool BoxSelectTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    if (IsDetached() || IsZoomBox())
        return false;
    m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
