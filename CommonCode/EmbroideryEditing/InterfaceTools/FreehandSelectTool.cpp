/*
 * Collects a freehand stroke from mouse events and hands it to the view as a selection polygon.
 * The base appends a point on press, on each move while drawing and on release, adding to points
 * and pointTypes together. The tool first checks that its view is still there, forwards the event
 * to the base, and on release passes the stroke on and empties it. Moves and releases that no
 * press came before are ignored.
 */
#include "EmbroideryEditing/InterfaceTools/FreehandSelectTool.h"

#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Maths/ControlPointFitting.h"

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;

// ---- FreehandSelectToolBase

void FreehandSelectToolBase::Append(PointI point)
{
    points.push_back(point);
    pointTypes.push_back(0);
}

bool FreehandSelectToolBase::OnLButtonDown(ModifiersFlag, PointI point)
{
    // A press does not clear earlier points: the new one goes behind whatever is still held.
    // Whoever consumes a stroke must empty it, as FreehandSelectTool does on release.
    drawing = true;
    Append(point);
    return false;
}

bool FreehandSelectToolBase::OnMouseMove(ModifiersFlag, PointI point)
{
    if (!drawing)
        return false;
    Append(point);
    return true;
}

bool FreehandSelectToolBase::OnLButtonUp(ModifiersFlag, PointI point)
{
    if (!drawing)
        return false;
    Append(point);
    drawing = false;
    return true;
}

bool FreehandSelectToolBase::OnSetCursor(CEmbroideryViewBase* view, ModifiersFlag, PointI)
{
    using Cursor = CEmbroideryViewBase::cursorType;
    ShowSelectionModeCursor(view, Cursor::eCursorFreehandSelect, Cursor::eCursorFreehandSelectAdd,
                            Cursor::eCursorFreehandSelectSubtract);
    return true;
}

void FreehandSelectToolBase::Draw(IDrawContext& context, CEmbroideryViewBase* view, float zoom)
{
    if (view)
        view->DrawTrackers(context);
    // The trackers above are drawn whatever the stroke length; the curve itself needs three
    // points.
    if (points.size() < 3)
        return;
    const auto pointsF = ToPointsF(points);
    context.DrawCurveShape(pointsF, pointTypes, pointsF.size(), context.getLineColor(0, true),
                           1.0f / UsableZoom(zoom), {}, false, true, {});
}

void FreehandSelectToolBase::ReduceControlPoints()
{
    if (points.size() < 2)
        return;
    // The fit reads from points while it writes its result, so it fills separate vectors, and
    // points and types are then replaced together.
    std::vector<PointI> reduced;
    std::vector<int> types;
    Maths::GetControlPointsFromPolyline(points.data(), int(points.size()), reduced, types,
                                        Maths::ReduceControlPointsPrecision::Coarse);
    points = std::move(reduced);
    pointTypes = std::move(types);
}

// ---- FreehandSelectTool

FreehandSelectTool::FreehandSelectTool(CEmbroideryViewBase* view) : Tool(view) {}

bool FreehandSelectTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    FreehandSelectToolBase::Draw(context, m_view, ToolZoom(m_view));
    return true;
}

bool FreehandSelectTool::OnLButtonDown(ModifiersFlag flags, PointI point)
{
    return !IsDetached() && FreehandSelectToolBase::OnLButtonDown(flags, point);
}

bool FreehandSelectTool::OnMouseMove(ModifiersFlag flags, PointI point)
{
    return !IsDetached() && FreehandSelectToolBase::OnMouseMove(flags, point);
}

bool FreehandSelectTool::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    // The detached test comes first, so the base does not run without a view. A click without
    // movement still yields two equal points, one from the press and one from the release.
    if (IsDetached() || !FreehandSelectToolBase::OnLButtonUp(flags, point))
        return false;
    m_view->SelectWithPolygon(points.data(), int(points.size()));
    points.clear();
    pointTypes.clear();
    return true;
}

bool FreehandSelectTool::OnRButtonUp(ModifiersFlag, PointI) { return !IsDetached(); }

bool FreehandSelectTool::OnSetCursor(ModifiersFlag flags, PointI point)
{
    return !IsDetached() && FreehandSelectToolBase::OnSetCursor(m_view, flags, point);
}

bool FreehandSelectTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishFreehand,
                               GetLocalizedString(Localization::StringID::FinishFreehandSelect), nullptr, this,
                               nullptr);
    return true;
}

bool FreehandSelectTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>)
{
    // The command is not examined because the menu above offers a single item.
    if (IsDetached())
        return false;
    m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
