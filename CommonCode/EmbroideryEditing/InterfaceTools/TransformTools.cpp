/*
 * Carries one pointer drag over to a design element through the interface that element offers. A
 * press stores the starting state, each move passes on a change or a target point, and the release
 * ends the drag. Moving, turning and shifting the centre work in steps from lastPoint, whereas
 * scaling sends an absolute position corrected by the grab offset. The handlers test IsDetached
 * before they use the view or change the element, and an element must be set before a drag has an
 * effect.
 */
#include "EmbroideryEditing/InterfaceTools/TransformTools.h"

#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "Maths/Rounding.h"

#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

// The step between two pointer positions as the elements take offsets.
PointF Step(PointI from, PointI to)
{
    // Converts before subtracting, so that points far apart cannot overflow an int.
    return {float(to.x) - float(from.x), float(to.y) - float(from.y)};
}

} // namespace

// ---- MoveTool

MoveTool::MoveTool(CEmbroideryViewBase* view, std::shared_ptr<IMovableDesignElement> movable)
    : Tool(view), element(std::move(movable))
{
}

// Draws through the view's trackers and so does not need the element.
bool MoveTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    m_view->DrawTrackers(context);
    return true;
}

bool MoveTool::OnLButtonDown(ModifiersFlag, PointI point)
{
    if (IsDetached())
        return false;
    lastPoint = point;
    dragging = true;
    // False although the drag has begun; later calls learn of it from the dragging flag.
    return false;
}

bool MoveTool::OnMouseMove(ModifiersFlag, PointI point)
{
    if (IsDetached() || !dragging || !element)
        return false;
    const PointF step = Step(lastPoint, point);
    // The steps add up to the whole drag: a pointer going from x 10 to 13 to 18 offsets the
    // element by 3 and then 5. Without the update of lastPoint below, the second step would be 8.
    element->Offset(step.x, step.y, false);
    lastPoint = point;
    return true;
}

bool MoveTool::OnLButtonUp(ModifiersFlag, PointI)
{
    // The flag is cleared even when the tool is detached or has no element, so no drag stays open.
    // The result is true after a press without movement as well.
    const bool was = dragging;
    dragging = false;
    return was && element && !IsDetached();
}

bool MoveTool::OnRButtonUp(ModifiersFlag, PointI) { return !IsDetached(); }

bool MoveTool::OnSetCursor(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    ShowToolCursor(m_view, CEmbroideryViewBase::cursorType::eCursorMove);
    return true;
}

// ---- RotateTool

RotateTool::RotateTool(CEmbroideryViewBase* view) : Tool(view) {}

void RotateTool::SetSelectedDesign(std::shared_ptr<IRotatableDesignElement> design) { element = std::move(design); }

bool RotateTool::Draw(IDrawContext& context)
{
    if (IsDetached() || !element)
        return false;
    element->DrawRotateTracker(context, ToolZoom(m_view));
    return true;
}

bool RotateTool::OnLButtonDown(ModifiersFlag, PointI point)
{
    if (IsDetached())
        return false;
    lastPoint = point;
    dragging = true;
    return false;
}

bool RotateTool::OnMouseMove(ModifiersFlag, PointI point)
{
    if (IsDetached() || !dragging || !element)
        return false;
    // The centre is asked for on every move, so the angles use the element's present centre.
    const PointF c = element->GetRotatePoint();
    const float before = std::atan2(float(lastPoint.y) - c.y, float(lastPoint.x) - c.x);
    const float after = std::atan2(float(point.y) - c.y, float(point.x) - c.x);
    // Stored before the check below, so a step that is skipped is not made up by the next one.
    lastPoint = point;
    // The difference is not wrapped. Crossing from 3.1 to -3.1 radians gives about -6.2, which is
    // the same direction as a turn of 0.08, so the receiver must treat angles as equal modulo a
    // full turn.
    const float turn = after - before;
    // A centre that is not a number gives no angle to turn by.
    if (!std::isfinite(turn))
        return false;
    return element->CalculateRotation(turn, nullptr);
}

bool RotateTool::OnLButtonUp(ModifiersFlag, PointI)
{
    if (IsDetached() || !dragging)
        return false;
    dragging = false;
    // The element decides whether the finished turn counts as a change; without an element the
    // result is false.
    return element && element->CalculateRotationEnd();
}

bool RotateTool::OnRButtonUp(ModifiersFlag, PointI) { return !IsDetached(); }

bool RotateTool::OnSetCursor(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    ShowToolCursor(m_view, CEmbroideryViewBase::cursorType::eCursorRotate);
    return true;
}

// ---- RotatePointTool

RotatePointTool::RotatePointTool(CEmbroideryViewBase* view) : Tool(view) {}

void RotatePointTool::SetSelectedDesign(std::shared_ptr<IRotatableDesignElement> design)
{
    element = std::move(design);
}

bool RotatePointTool::Draw(IDrawContext& context)
{
    // The rotation interface does not draw the tracker, so the element is asked for its base
    // interface. The cast gives null for a missing element too, and one test covers both.
    auto* base = dynamic_cast<IBaseElement*>(element.get());
    if (IsDetached() || !base)
        return false;
    base->DrawTracker(context, ToolZoom(m_view));
    return true;
}

bool RotatePointTool::OnLButtonDown(ModifiersFlag, PointI point)
{
    if (IsDetached())
        return false;
    lastPoint = point;
    dragging = true;
    return false;
}

bool RotatePointTool::OnMouseMove(ModifiersFlag, PointI point)
{
    if (IsDetached() || !dragging || !element)
        return false;
    const PointF step = Step(lastPoint, point);
    // Shifts the centre alone by the step, with the same bookkeeping of lastPoint as in MoveTool.
    element->OffsetRotatePoint(step.x, step.y);
    lastPoint = point;
    return true;
}

bool RotatePointTool::OnLButtonUp(ModifiersFlag, PointI)
{
    if (IsDetached() || !dragging)
        return false;
    dragging = false;
    // True whenever a drag with an element ends, even if the pointer did not move.
    return element != nullptr;
}

bool RotatePointTool::OnRButtonUp(ModifiersFlag, PointI) { return !IsDetached(); }

bool RotatePointTool::OnSetCursor(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    ShowToolCursor(m_view, CEmbroideryViewBase::cursorType::eCursorCrosshair);
    return true;
}

// ---- ScaleTool

ScaleTool::ScaleTool(CEmbroideryViewBase* view) : Tool(view) {}

void ScaleTool::SetSelectedDesign(std::shared_ptr<IBaseElement> design) { element = std::move(design); }

// Must be set before the press, which looks up the position of this handle.
void ScaleTool::SetScaleTool(ExtendedEnum code) { tracker = code; }

bool ScaleTool::Draw(IDrawContext& context)
{
    if (IsDetached() || !element)
        return false;
    element->DrawTracker(context, ToolZoom(m_view));
    return true;
}

bool ScaleTool::OnLButtonDown(ModifiersFlag, PointI point)
{
    if (IsDetached() || !element)
        return false;
    if (dynamic_cast<IResizableDesignElement*>(element.get())) {
        // The hit point is mapped through the element's transform to where the handle appears,
        // then rounded to whole units for comparison with the pointer.
        const PointF handle = element->GetTransform().Apply(ToPointF(element->GetHitPoint(tracker)));
        const PointI mapped{Maths::RoundHalfAwayFromZero(handle.x), Maths::RoundHalfAwayFromZero(handle.y)};
        // A handle at (100, 50) pressed at (97, 52) gives the offset (3, -2). A move to (107, 62)
        // then aims at (110, 60), keeping the same distance.
        grabOffset = SaturatingSubtract(mapped, point);
    }
    // Cleared on each press, so that a move from an earlier drag does not make a plain click count
    // as scaling.
    moved = false;
    dragging = true;
    return false;
}

bool ScaleTool::OnMouseMove(ModifiersFlag flags, PointI point)
{
    auto* resizable = dynamic_cast<IResizableDesignElement*>(element.get());
    if (IsDetached() || !dragging || !resizable)
        return false;
    // Saturates, so a pointer near the limits of int cannot wrap to the opposite side.
    const PointI target = SaturatingAdd(point, grabOffset);
    resizable->ScaleOperation(target.x, target.y, tracker, flags.shift, flags.option);
    moved = true;
    return true;
}

bool ScaleTool::OnLButtonUp(ModifiersFlag, PointI)
{
    if (!IsDetached() && dragging && moved) {
        if (auto* resizable = dynamic_cast<IResizableDesignElement*>(element.get()))
            resizable->EndScaleOp();
        moved = false;
        return true;
    }
    dragging = false;
    return false;
}

bool ScaleTool::OnRButtonUp(ModifiersFlag, PointI) { return !IsDetached(); }

bool ScaleTool::OnSetCursor(ModifiersFlag, PointI) { return !IsDetached(); }

} // namespace QorSoftware::EmbroideryEditing
