/*
 * Builds a selection polygon from clicked points and hands it to the view when the user finishes.
 * The base keeps points and pointTypes in step and uses editIndex as the link between events: a
 * move sets it to the point under the pointer or -1, a press then starts dragging that point, and
 * a release without one adds a new point. The tool adds the detached checks and the ways to
 * finish, which all meet in FinishSelection. There the shape is turned into a polygon, given to
 * the view and cleared.
 */
#include "EmbroideryEditing/InterfaceTools/PolygonSelectTool.h"

#include "EmbroideryEditing/InterfaceTools/ToolSupport.h"
#include "EmbroideryEditing/LocalizedString.h"
#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointI;

namespace {

// Hover radius in screen pixels, and its least value in design units.
constexpr float kHoverPixels = 10.0f;
constexpr int kMinimumHoverRadius = 2;
// Point handles, in screen units.
constexpr float kPointHandleSize = 4.5f;
// Pixels apart of the samples of a curved run.
constexpr int kPolygonFlattening = 15;
// Above this sum of point-to-point steps a shape's curves are not sampled.
constexpr int64_t kMaxSampledShapeLength = int64_t(1) << 21;

// The larger of the two coordinate differences, so (0, 0) to (30, -40) counts as 40. The
// subtraction is done in 64 bits because two int coordinates can lie further apart than an int
// holds.
int64_t StepLength(PointI a, PointI b)
{
    return std::max(std::llabs(int64_t(b.x) - a.x), std::llabs(int64_t(b.y) - a.y));
}

} // namespace

std::vector<PointI> AreaPolygonOfShape(const std::vector<PointI>& points, const std::vector<int>& pointTypes)
{
    std::vector<PointI> polygon;
    const int count = int(std::min(points.size(), pointTypes.size()));
    int64_t length = 0;
    // The sum stops as soon as it passes the limit, so a very long shape is not walked to its end
    // and the total cannot overflow.
    for (int i = 1; i < count && length <= kMaxSampledShapeLength; ++i)
        length += StepLength(points[size_t(i - 1)], points[size_t(i)]);
    if (length > kMaxSampledShapeLength) {
        // Only neighbouring duplicates are dropped, so the closing copy of the first point stays
        // unless it equals the point just before it.
        for (int i = 0; i < count; ++i)
            if (polygon.empty() || !(polygon.back() == points[size_t(i)]))
                polygon.push_back(points[size_t(i)]);
        return polygon;
    }
    Maths::ConvertShapeToPolygon(polygon, points.data(), pointTypes.data(), count, kPolygonFlattening);
    return polygon;
}

// ---- PolygonSelectToolBase

void PolygonSelectToolBase::ClearPoints()
{
    points.clear();
    pointTypes.clear();
    dragging = false;
    editIndex = -1;
}

// Additions and deletions work on the placed points alone, so both call this first and close the
// shape again afterwards.
void PolygonSelectToolBase::Open()
{
    if (!IsClosed())
        return;
    points.pop_back();
    pointTypes.pop_back();
}

// With A and B placed, adding C stores A B C A and returns 2. Adding D drops the closing copy,
// stores A B C D A and returns 3. The first point turns into a corner at the third point, even if
// it was placed as a curve point.
int PolygonSelectToolBase::AddPoint(PointI point, bool corner)
{
    Open();
    points.push_back(point);
    pointTypes.push_back(corner ? 1 : 0);
    if (points.size() < 3)
        return int(points.size()) - 1;
    pointTypes.front() = 1;
    points.push_back(points.front());
    pointTypes.push_back(1);
    return int(points.size()) - 2;
}

// From A B C D A this leaves A B C A. From A B C A it leaves A B, which stays open because two
// points enclose nothing. An empty shape is left as it is.
bool PolygonSelectToolBase::DeleteLastPoint()
{
    Open();
    if (!points.empty()) {
        points.pop_back();
        pointTypes.pop_back();
    }
    if (points.size() <= 2)
        return true;
    points.push_back(points.front());
    pointTypes.push_back(1);
    return true;
}

void PolygonSelectToolBase::EditPoint(PointI point, bool corner)
{
    // The index is checked against the size because a deletion can shorten the points without
    // resetting editIndex. Point 0 stays a corner whatever the modifier, as the closing copy is
    // one too.
    if (editIndex >= 0 && size_t(editIndex) < points.size()) {
        pointTypes[size_t(editIndex)] = corner || editIndex == 0 ? 1 : 0;
        points[size_t(editIndex)] = point;
    }
    if (!IsClosed())
        return;
    points.back() = points.front();
    pointTypes.back() = 1;
}

bool PolygonSelectToolBase::OnLButtonDown(ModifiersFlag, PointI point)
{
    // False means no existing point was grabbed; the matching release then places a new one.
    if (editIndex < 0 || size_t(editIndex) >= points.size())
        return false;
    dragging = true;
    points[size_t(editIndex)] = point;
    return true;
}

int PolygonSelectToolBase::FindOnePoint(PointI point, float zoom) const
{
    // The radius follows the zoom but does not fall below 2. At that minimum an offset of (1, 1)
    // truncates to 1 and hits, while (2, 0) gives 2 and misses. The scan runs from the front, so
    // where the first point and its closing copy coincide, index 0 is returned.
    const int radius = std::max(ScreenToDesignUnits(kHoverPixels, zoom), kMinimumHoverRadius);
    for (size_t i = 0; i < points.size(); ++i) {
        const double dx = double(points[i].x) - double(point.x);
        const double dy = double(points[i].y) - double(point.y);
        if (Maths::TruncateToInt(std::sqrt(dx * dx + dy * dy)) < radius)
            return int(i);
    }
    return -1;
}

bool PolygonSelectToolBase::OnMouseMove(ModifiersFlag flags, PointI point, float zoom)
{
    // During a drag the index is not looked up again, so the grabbed point stays the edited one
    // even when it passes over others. The modifier is read on each move and can change the
    // point's type midway.
    if (dragging && editIndex >= 0) {
        EditPoint(point, flags.cornerPoint());
        return true;
    }
    editIndex = FindOnePoint(point, zoom);
    return false;
}

bool PolygonSelectToolBase::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    // The new point becomes the edited one, so another press before any move grabs it instead of
    // placing a second point there.
    if (editIndex < 0)
        editIndex = AddPoint(point, flags.cornerPoint());
    else
        dragging = false;
    return true;
}

bool PolygonSelectToolBase::OnSetCursor(CEmbroideryViewBase* view, ModifiersFlag flags, PointI)
{
    using Cursor = CEmbroideryViewBase::cursorType;
    if (editIndex >= 0)
        ShowToolCursor(view, Cursor::eCursorMovePoint);
    else
        ShowToolCursor(view, flags.cornerPoint() ? Cursor::eCursorAddCornerHandle : Cursor::eCursorAddCurveHandle);
    return true;
}

void PolygonSelectToolBase::Draw(IDrawContext& context, CEmbroideryViewBase* view, float zoom)
{
    if (view)
        view->DrawTrackers(context);
    zoom = UsableZoom(zoom);
    const auto line = context.getLineColor(0, true);
    const auto fill = context.getFillColor(0, true);
    const auto highlight = context.getFillColor(9, true);
    const auto pointsF = ToPointsF(points);
    if (points.size() >= 2)
        context.DrawCurveShape(pointsF, pointTypes, pointsF.size(), line, 1.0f / zoom, {}, false, true, {});
    if (points.empty())
        return;
    // In a closed shape the last entry is the copy of the first point, so the newest placed point
    // is one before it: index 2 in A B C A.
    const size_t newest = IsClosed() ? points.size() - 2 : points.size() - 1;
    for (size_t i = 0; i < pointsF.size(); ++i) {
        const auto& pointFill = i == newest ? highlight : fill;
        if (pointTypes[i] == 1)
            context.DrawSquareCenteredOnPoint(pointsF[i], Maths::AffineTransform{}, zoom, line, pointFill,
                                              kPointHandleSize, {});
        else
            context.DrawCircleCenteredOnPoint(pointsF[i], zoom, line, pointFill, kPointHandleSize, {});
    }
}

// ---- PolygonSelectTool

PolygonSelectTool::PolygonSelectTool(CEmbroideryViewBase* view) : Tool(view) {}

bool PolygonSelectTool::Draw(IDrawContext& context)
{
    if (IsDetached())
        return false;
    PolygonSelectToolBase::Draw(context, m_view, ToolZoom(m_view));
    return true;
}

bool PolygonSelectTool::OnLButtonDown(ModifiersFlag flags, PointI point)
{
    return !IsDetached() && PolygonSelectToolBase::OnLButtonDown(flags, point);
}

bool PolygonSelectTool::OnLButtonDblClick(ModifiersFlag, PointI)
{
    // LaunchCommand ignores its view argument and tests for a detached view itself, so no check is
    // needed here.
    return LaunchCommand(m_view, ContextMenuCommand::FinishPlacingLine, nullptr);
}

bool PolygonSelectTool::OnMouseMove(ModifiersFlag flags, PointI point)
{
    return !IsDetached() && PolygonSelectToolBase::OnMouseMove(flags, point, ToolZoom(m_view));
}

bool PolygonSelectTool::OnLButtonUp(ModifiersFlag flags, PointI point)
{
    return !IsDetached() && PolygonSelectToolBase::OnLButtonUp(flags, point);
}

bool PolygonSelectTool::OnRButtonUp(ModifiersFlag, PointI)
{
    if (IsDetached())
        return false;
    FinishSelection();
    return true;
}

bool PolygonSelectTool::OnSetCursor(ModifiersFlag flags, PointI point)
{
    if (IsDetached())
        return false;
    // Before the first point the cursor shows the selection mode; after it, whether a click would
    // move or add a point.
    if (!points.empty())
        return PolygonSelectToolBase::OnSetCursor(m_view, flags, point);
    using Cursor = CEmbroideryViewBase::cursorType;
    ShowSelectionModeCursor(m_view, Cursor::eCursorPointSelect, Cursor::eCursorPointSelectAdd,
                            Cursor::eCursorPointSelectSubtract);
    return true;
}

bool PolygonSelectTool::OnKeyDown(KeyFlag key, unsigned, ModifiersFlag)
{
    if (key != KeyFlag::Return)
        return false;
    return LaunchCommand(m_view, ContextMenuCommand::FinishPlacingLine, nullptr);
}

bool PolygonSelectTool::OnDeletePressed() { return !IsDetached() && DeleteLastPoint(); }

bool PolygonSelectTool::DeleteLastPoint()
{
    PolygonSelectToolBase::DeleteLastPoint();
    return true;
}

bool PolygonSelectTool::BuildContextMenu(CContextMenuBuilder& builder, bool)
{
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishFreehand,
                               GetLocalizedString(Localization::StringID::FinishFreehandPointSelect), nullptr, this,
                               nullptr);
    if (!points.empty())
        builder.AddTopMostMenuItem(ContextMenuCommand::FinishPlacingLine,
                                   GetLocalizedString(Localization::StringID::FinishPlacingLine), nullptr, this,
                                   nullptr);
    return true;
}

bool PolygonSelectTool::LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand> command,
                                      std::shared_ptr<void>)
{
    if (!command || IsDetached())
        return false;
    // Both menu commands finish the shape first; only FinishFreehand also leaves the tool. The
    // points must reach the view before the tool is reset.
    const bool finished = FinishSelection();
    if (*command != ContextMenuCommand::FinishFreehand)
        return finished;
    m_view->ResetToolToPreviousOrSelection(false);
    return true;
}

bool PolygonSelectTool::FinishSelection()
{
    if (IsDetached())
        return false;
    std::vector<PointI> polygon = AreaPolygonOfShape(points, pointTypes);
    // No minimum is checked here: a shape of one or two points, or none, is passed on as well.
    m_view->SelectWithPolygon(polygon.data(), int(polygon.size()));
    ClearPoints();
    return true;
}

} // namespace QorSoftware::EmbroideryEditing
