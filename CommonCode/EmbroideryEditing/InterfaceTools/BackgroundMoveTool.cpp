/*
 * Writes each step of a drag straight to the document's background, so nothing is left to store on
 * release. The press decides between moving and turning by testing the tilt handle, and that
 * choice holds until the next press. Moves are sent as offsets from the last pointer position,
 * turns as an angle measured afresh from the picture's centre. The cursor uses the same hit test
 * as the press, so it shows what a drag from there would do.
 */
#include "EmbroideryEditing/InterfaceTools/BackgroundMoveTool.h"

#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using Cursor = CEmbroideryViewBase::cursorType;

namespace {

// Beyond this the picture turns back to 0 degrees.
constexpr float kLastDegree = 359.0f;

// The offset that takes the 16-bit coordinate c toward c + d without leaving the
// range, so that a long drag stops the picture at the edge instead of wrapping it
// round to the far side.
short ClampedOffset(int32_t c, int32_t d)
{
    // The sum is taken in 64 bits so that it cannot overflow before the clamp. With c = 32000 and
    // d = 1000 the target is 32767 and the offset 767.
    const int64_t target = std::clamp<int64_t>(int64_t(c) + d, INT16_MIN, INT16_MAX);
    return short(target - c);
}

} // namespace

BackgroundMoveTool::BackgroundMoveTool(CEmbroideryViewBase* view) : Tool(view) {}

float BackgroundMoveTool::RotationTowards(PointI c, PointI p)
{
    // The differences are taken in double because two far apart int coordinates could overflow. A
    // point straight along positive x gives 0, one along positive y gives 90.
    const float radians = std::atan2(float(double(p.y) - c.y), float(double(p.x) - c.x));
    float angle = float(double(radians * 180.0f) / std::numbers::pi);
    // atan2 answers from -180 to 180 degrees, so the negative half is lifted: -90 becomes 270. A
    // result such as 359.5 then falls to 0 below.
    if (angle < 0.0f)
        angle += 360.0f;
    if (angle > kLastDegree)
        angle = 0.0f;
    return angle;
}

bool BackgroundMoveTool::IsPointInsideRotateHandle(PointI p)
{
    if (IsDetached())
        return false;
    auto document = m_view->GetDocument();
    if (!document || !document->HasBackground())
        return false;
    const float zoom = ToolZoom(m_view);
    const PointI c = document->Background().BackgroundCenter();
    const PointF handle =
        GetTiltingRotateHandlerPosition(ToPointF(c), document->Background().BackgroundRotation(), zoom);
    // Dividing by the zoom keeps the target the same size on screen: at zoom 2 the 8 pixels become
    // 4 design units each way.
    const float half = kHandleHitPixels / zoom;
    return Maths::IsPointInsideRect(CommonTypes::RectF{handle.x - half, handle.y - half, 2 * half, 2 * half}, p);
}

bool BackgroundMoveTool::OnLButtonDown(ModifiersFlag, PointI point)
{
    lastPoint = point;
    moved = false;
    dragging = true;
    rotating = IsPointInsideRotateHandle(point);
    return false;
}

bool BackgroundMoveTool::OnMouseMove(ModifiersFlag, PointI point)
{
    if (!dragging)
        return false;
    if (!IsDetached())
        if (auto document = m_view->GetDocument()) {
            const PointI c = document->Background().BackgroundCenter();
            // lastPoint moves on even when the offset was clamped, so a picture stopped at the
            // edge follows at once when the pointer turns back.
            if (!rotating)
                document->OffsetBackground(ClampedOffset(c.x, int32_t(int64_t(point.x) - lastPoint.x)),
                                           ClampedOffset(c.y, int32_t(int64_t(point.y) - lastPoint.y)));
            else if (document->HasBackground())
                document->SetBackgroundRotation(RotationTowards(c, point));
        }
    moved = true;
    lastPoint = point;
    return true;
}

bool BackgroundMoveTool::OnLButtonUp(ModifiersFlag, PointI)
{
    dragging = false;
    return false;
}

bool BackgroundMoveTool::OnRButtonUp(ModifiersFlag, PointI) { return true; }

bool BackgroundMoveTool::OnSetCursor(ModifiersFlag, PointI point)
{
    ShowToolCursor(m_view, IsPointInsideRotateHandle(point) ? Cursor::eCursorRotate : Cursor::eCursorMove);
    return true;
}

bool BackgroundMoveTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    auto document = m_view->GetDocument();
    if (!document || !document->HasBackground())
        return true;
    context.DrawTiltingHandler(ToPointF(document->Background().BackgroundCenter()),
                               document->Background().BackgroundRotation(), ToolZoom(m_view),
                               context.getLineColor(8, true), context.getFillColor(8, true));
    return true;
}

bool BackgroundMoveTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishToolAction,
                               GetLocalizedString(Localization::StringID::FinishMovingAndRotatingBackground), nullptr,
                               this, nullptr);
    return true;
}

// The command is not looked at, since the menu offers only the finishing one. The picture already
// stands where the drag left it, so ending the tool is all there is to do.
bool BackgroundMoveTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    if (IsDetached())
        return false;
    m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
