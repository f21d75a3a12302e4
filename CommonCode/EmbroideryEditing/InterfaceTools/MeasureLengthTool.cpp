/*
 * Measures the straight distance between the point of a press and the last mouse move of the drag.
 * The press sets both ends, moves shift only the far end, and Draw computes the length afresh from
 * the two ends each time.
 */
#include "EmbroideryEditing/InterfaceTools/MeasureLengthTool.h"

#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "Maths/Rounding.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;

int32_t MeasuredLength(PointI from, PointI to)
{
    // Coordinates become double before the subtraction, so ends far apart cannot overflow an int.
    // A step of (30, 40) gives 50; (2, 2) gives 2.83, rounded to 3.
    return Maths::RoundHalfAwayFromZero(std::hypot(double(to.x) - double(from.x), double(to.y) - double(from.y)));
}

CMeasureLengthTool::CMeasureLengthTool(CEmbroideryViewBase* view) : Tool(view) {}

bool CMeasureLengthTool::Draw(IDrawContext& context)
{
    // A press makes both ends equal, so the previous line disappears until the mouse moves.
    if (IsDetached() || startPoint == endPoint)
        return false;
    context.DrawMeasurementLine(startPoint, endPoint, ToolZoom(m_view), MeasuredLength(startPoint, endPoint));
    return true;
}

bool CMeasureLengthTool::OnLButtonDown(ModifiersFlag, PointI point)
{
    if (IsDetached())
        return false;
    startPoint = endPoint = point;
    dragging = true;
    return true;
}

bool CMeasureLengthTool::OnMouseMove(ModifiersFlag, PointI point)
{
    if (IsDetached() || !dragging)
        return false;
    endPoint = point;
    return true;
}

bool CMeasureLengthTool::OnLButtonUp(ModifiersFlag, PointI)
{
    if (IsDetached() || !dragging)
        return false;
    // The release point is not taken: endPoint stays at the last move.
    dragging = false;
    return true;
}

bool CMeasureLengthTool::OnRButtonUp(ModifiersFlag, PointI) { return !IsDetached(); }

bool CMeasureLengthTool::OnSetCursor(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    ShowToolCursor(m_view, CEmbroideryViewBase::cursorType::eCursorMeasure);
    return true;
}

bool CMeasureLengthTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishSelecting, L"Finish Get Length", nullptr, nullptr, nullptr);
    return true;
}

bool CMeasureLengthTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    return false;
}

} // namespace QorSoftware::EmbroideryEditing
