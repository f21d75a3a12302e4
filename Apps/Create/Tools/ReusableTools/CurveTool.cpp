/*
 * Collects a curve point by point from mouse and key events and hands it over as whole-number
 * points with corner flags. A press either appends a point or picks up a nearby one, whose index
 * stays in m_hitTest until release; -1 means no point is held. Dragging moves the held point, and
 * the delegate may pull a position onto an anchor on the way. Ending the curve rounds the points,
 * empties the tool and calls usePoints. Drawing and hit testing round the same way, so the picture
 * matches what is handed over.
 */
#include "Apps/Create/Tools/ReusableTools/CurveTool.h"

#include "Maths/CurvePath.h"
#include "Maths/Rounding.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/View.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "VodApp/Drawing/Filmstrip.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;
namespace PG = QorPlatform::Graphics;

namespace {

constexpr uint64_t kCurveShiftMask = AppKit::kShiftKeyMask;
constexpr float kCurveHitPixels = 8;

bool CurveUsableScale(float scale) { return scale > 0 && std::isfinite(scale); }
bool CurveFinitePoint(ToolPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

PointI CurveRoundedPoint(ToolPoint p) { return {Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)}; }

PG::BezierPath CurveOutlinePath(const std::vector<PointI>& points, const std::vector<int32_t>& corners, bool closed)
{
    if (points.empty())
        return {};
    return Maths::drawCurveToPath(points.data(), corners.data(), int32_t(points.size()), closed, false);
}

} // namespace

void CollectPoints(const std::vector<PointWithCorner>& from, std::vector<PointI>& points, std::vector<int32_t>& corners)
{
    points.reserve(points.size() + from.size());
    corners.reserve(corners.size() + from.size());
    for (const auto& p : from) {
        points.push_back(CurveRoundedPoint(p.point));
        corners.push_back(p.corner);
    }
}

void drawEdgedLine(const PG::BezierPath* path, float innerWidth, float outerWidth, const PG::Color& inner,
                   const std::optional<PG::Color>& outer)
{
    auto context = PG::GraphicsContext::CurrentContext();
    if (!path || !context)
        return;
    PG::BezierPath stroke = *path;
    // The wide stroke goes down first, so the narrow one leaves a rim: widths 1 and 1.8 show 0.4
    // of the outer colour on either side.
    if (outer) {
        stroke.SetLineWidth(outerWidth);
        context->Stroke(stroke, *outer);
    }
    stroke.SetLineWidth(innerWidth);
    context->Stroke(stroke, inner);
}

void CurveTool::setViewNeedsDisplay() { redrawConnectionView(); }

void CurveTool::setViewNeedsDisplayInRect(const ToolRect& rect) { redrawConnectionViewInRect(rect); }

void CurveTool::assignTool()
{
    clearPoints();
    m_hitTest = -1;
}

void CurveTool::resignTool()
{
    // Ending comes before clearing, or a curve with enough points would be lost. One that is too
    // short stays after doEndCurve, and clearPoints drops it.
    doEndCurve();
    SafeSetCursorCP(connectionPoint().get(), "defaultCursor");
    clearPoints();
    m_hitTest = -1;
}

ToolPoint CurveTool::pointAtIndex(int32_t index) const
{
    if (index < 0 || index >= pointCount())
        return {0, 0};
    return m_points[size_t(index)].point;
}

int32_t CurveTool::cornerAtIndex(int32_t index) const
{
    if (index < 0 || index >= pointCount())
        return 1;
    return m_points[size_t(index)].corner;
}

void CurveTool::clearPoints()
{
    if (m_points.empty())
        return;
    m_points.clear();
    setViewNeedsDisplay();
}

void CurveTool::usePoints(const PointI* points, const int32_t* corners, int32_t count)
{
    // The locked pointer keeps the shared delegate alive through the call. It takes precedence
    // over m_ownDelegate.
    const auto held = delegate();
    CurveToolDelegate* d = held ? held.get() : m_ownDelegate;
    if (d && d->implementsUsePoints())
        d->usePoints(points, corners, count);
}

// Moves point onto the delegate's anchor and returns true. Without an anchor, both point and found
// stay as they were, so callers can ignore the result. A delegate that answers true but leaves the
// anchor null counts as no anchor.
bool CurveTool::AnchorFor(ToolPoint& point, int32_t index, std::shared_ptr<ToolAnchor>* found)
{
    const auto held = delegate();
    CurveToolDelegate* d = held ? held.get() : m_ownDelegate;
    if (!d || !d->implementsAnchorTest())
        return false;
    std::shared_ptr<ToolAnchor> anchor;
    if (!d->anchorTestForCurve(*this, point, index, anchor) || !anchor)
        return false;
    point = {anchor->x, anchor->y};
    if (found)
        *found = anchor;
    return true;
}

int32_t CurveTool::hitTestForMoveHandle(const ToolEvent& event) const
{
    auto cp = connectionPoint();
    if (!cp || m_points.empty())
        return -1;
    const float scale = cp->cpViewScale();
    const ToolPoint at = cp->eventPointToCoordinate(event);
    if (!CurveUsableScale(scale) || !CurveFinitePoint(at))
        return -1;
    int32_t best = -1;
    float bestDistance = 0;
    // The nearest point wins, and of two equally near the earlier one. Distances are document
    // units times scale: 3 units at scale 2 are 6 and hit, at scale 4 they are 12 and miss.
    for (size_t i = 0; i < m_points.size(); ++i) {
        const PointI p = CurveRoundedPoint(m_points[i].point);
        const float d = float(std::hypot(float(at.x - p.x), float(at.y - p.y))) * scale;
        if (best < 0 || d < bestDistance)
            best = int32_t(i), bestDistance = d;
    }
    return bestDistance < kCurveHitPixels ? best : -1;
}

void CurveTool::mouseDown(const ToolEvent& event)
{
    // The first press of a double click has already been handled as a single click, so the second
    // one just ends the curve.
    if (event.clickCount == 2) {
        doEndCurve();
        return;
    }
    // The answer is kept for mouseDragged, which does nothing after a refused press.
    m_canMakeLine = checkCanMakeLine();
    if (!m_canMakeLine)
        return;
    auto cp = connectionPoint();
    if (!cp)
        return;
    ToolPoint at = cp->eventPointToCoordinate(event);
    m_hitTest = hitTestForMoveHandle(event);
    if (m_hitTest >= 0) {
        // Runs the drag step at once, so a press without movement also snaps the point to an
        // anchor and takes its corner flag from Shift.
        mouseDragged(event);
        return;
    }
    if (!CurveFinitePoint(at))
        return;
    // pointCount() is the index the new point will get, by which a delegate can tell a first point
    // from a later one.
    AnchorFor(at, pointCount());
    m_hitTest = -1;
    const bool corner = (m_points.empty() && m_firstPointIsAlwaysCorner) || (event.modifierFlags & kCurveShiftMask);
    const PointI rounded = CurveRoundedPoint(at);
    m_points.push_back({{double(rounded.x), double(rounded.y)}, corner ? 1 : 0});
    setViewNeedsDisplay();
}

ToolRect CurveTool::ViewExtentOfOutline() const
{
    auto cp = connectionPoint();
    std::vector<PointI> points;
    std::vector<int32_t> corners;
    CollectPoints(m_points, points, corners);
    const auto path = CurveOutlinePath(points, corners, true);
    ToolRect extent{};
    if (!path.IsEmpty()) {
        const auto b = path.Bounds();
        extent = {{b.x, b.y}, {b.width, b.height}};
    }
    ToolRect view = cp ? cp->rectFromDocToViewCoordinates(extent) : extent;
    // The margin is 7.2 at scale 1 and 3.6 at scale 2, added on all four sides, hence twice to
    // width and height. The caller checks the scale first, since this divides by it.
    const double grow = 0.6 * 12 / double(cp ? cp->cpViewScale() : 1.0f);
    view.origin.x -= grow, view.origin.y -= grow;
    view.size.width += 2 * grow, view.size.height += 2 * grow;
    return view;
}

void CurveTool::mouseDragged(const ToolEvent& event)
{
    // A press that placed a new point leaves m_hitTest at -1, so dragging on does not move that
    // point.
    if (m_hitTest < 0 || m_hitTest >= pointCount() || !m_canMakeLine)
        return;
    auto cp = connectionPoint();
    if (!cp || !CurveUsableScale(cp->cpViewScale()))
        return;
    bumpCursorWithEvent(event);
    ToolPoint at = cp->eventPointToCoordinate(event);
    if (!CurveFinitePoint(at))
        return;
    // The extent is taken before and after the move; without the first, the area of the old
    // outline would not be repainted.
    const ToolRect before = ViewExtentOfOutline();
    AnchorFor(at, m_hitTest);
    const bool corner = (event.modifierFlags & kCurveShiftMask) != 0;
    // Kept at single precision until the curve is handed over.
    m_points[size_t(m_hitTest)] = {{double(float(at.x)), double(float(at.y))}, corner ? 1 : 0};
    const ToolRect after = ViewExtentOfOutline();
    setViewNeedsDisplayInRect(before);
    setViewNeedsDisplayInRect(after);
}

void CurveTool::mouseUp(const ToolEvent& event)
{
    // Released first, so the cursor is chosen for hovering and not for a held point.
    m_hitTest = -1;
    bumpCursorWithEvent(event);
}

void CurveTool::mouseMoved(const ToolEvent& event) { bumpCursorWithEvent(event); }

bool CurveTool::bumpCursorForAnchors(const ToolEvent& event, int32_t index)
{
    auto cp = connectionPoint();
    if (!cp)
        return false;
    ToolPoint at = cp->eventPointToCoordinate(event);
    std::shared_ptr<ToolAnchor> anchor;
    if (!AnchorFor(at, index, &anchor))
        return false;
    // The cursor is set only if it differs from the current one. An anchor without a cursor still
    // counts as found, and the current cursor stays.
    if (anchor->cursor && anchor->cursor != AppKit::Cursor::Current())
        anchor->cursor->Set();
    return true;
}

int32_t CurveTool::bumpCursorWithEvent(const ToolEvent& event)
{
    auto cp = connectionPoint();
    if (m_hitTest == -1) {
        if (hitTestForMoveHandle(event) >= 0) {
            SafeSetCursorCP(cp.get(), "movePoint");
            return 0;
        }
        if (bumpCursorForAnchors(event, pointCount()))
            return 1;
        // The same rule as in mouseDown, so the cursor shows which kind of point a click would
        // place: an empty curve shows cornerHandle even without Shift if the first point must be a
        // corner.
        const bool corner =
            (m_points.empty() && m_firstPointIsAlwaysCorner) || (event.modifierFlags & kCurveShiftMask) != 0;
        SafeSetCursorCP(cp.get(), corner ? "cornerHandle" : "curveHandle");
        return 2;
    }
    if (bumpCursorForAnchors(event, m_hitTest))
        return 1;
    SafeSetCursorCP(cp.get(), "movePoint");
    return 0;
}

bool CurveTool::keyDown(const ToolEvent& event)
{
    if (m_deleteKeyRemovesLast && (event.keyCode == 117 || event.keyCode == 51)) {
        if (!m_points.empty()) {
            m_points.pop_back();
            setViewNeedsDisplay();
        }
        return true;
    }
    if (event.keyCode == 76 || event.keyCode == 36) {
        doEndCurve();
        return true;
    }
    return !m_points.empty();
}

void CurveTool::doEndCurveWithMinimumControlPointHandling(int32_t mode)
{
    if (uint64_t(pointCount()) >= minimumControlPoints()) {
        std::vector<PointI> points;
        std::vector<int32_t> corners;
        CollectPoints(m_points, points, corners);
        // The points are copied out and the tool emptied before usePoints runs, so whatever that
        // call sets off finds no curve in progress.
        clearPoints();
        // The getter may compute its answer: asked again for the collected curve.
        if (points.size() >= minimumControlPoints())
            usePoints(points.data(), corners.data(), int32_t(points.size()));
    } else if (mode == 1) {
        // Unlike clearPoints, this asks for a repaint even with no points.
        m_points.clear();
        setViewNeedsDisplay();
    }
}

PG::BezierPath CurveTool::drawnLinePath() const
{
    std::vector<PointI> points;
    std::vector<int32_t> corners;
    CollectPoints(m_points, points, corners);
    if (points.size() < 2)
        return {};
    // Closing repeats the first point as a corner: A, B, C becomes A, B, C, A. Two points stay an
    // open line.
    if (drawClosed() && points.size() >= 3) {
        points.push_back(points.front());
        corners.push_back(1);
    }
    return CurveOutlinePath(points, corners, false);
}

void CurveTool::drawRect(const ToolRect&, int layer)
{
    if (layer != kToolLayer)
        return;
    auto cp = connectionPoint();
    auto context = PG::GraphicsContext::CurrentContext();
    std::vector<PointI> points;
    std::vector<int32_t> corners;
    CollectPoints(m_points, points, corners);
    if (points.empty() || !cp || !context)
        return;
    const float s = cp->cpViewScale();
    if (!CurveUsableScale(s))
        return;
    context->SaveState();
    const PG::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    if (points.size() >= 2) {
        const auto line = drawnLinePath();
        drawEdgedLine(&line, 1 / s, 1.8f / s, m_colorForLine, white);
    }
    PG::Color fill = white.WithAlpha(0.6);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i + 1 == points.size() && m_showLastPointWithHighlight)
            fill = VodApp::DrawColours::LastHandleInCurveFill().WithAlpha(0.6);
        const double x = points[i].x, y = points[i].y;
        PG::BezierPath marker;
        if (corners[i] == 1) {
            // Sizes are divided by the scale to stay constant on screen: the square is 9 units
            // wide at scale 1 and 4.5 at scale 2.
            const double side = 9.0 / s;
            marker = PG::BezierPath::WithRect(x - side / 2, y - side / 2, side, side);
        } else {
            const double r = 4.5 / s;
            marker = PG::BezierPath::WithOval(x - r, y - r, 2 * r, 2 * r);
        }
        context->Fill(marker, fill);
        drawEdgedLine(&marker, 1.5f / s, 1.8f * 1.5f / s, black, white);
    }
    context->RestoreState();
}

} // namespace QorSoftware::Create
