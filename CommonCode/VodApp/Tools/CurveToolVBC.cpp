/*
 * Lets the user draw a Bezier curve node by node and hands the finished curve to the delegate. A
 * press either grabs an existing point or appends a node, a drag moves the grabbed point or pulls
 * the new node's handles out, and a double click, right click, Enter or resigning the tool ends
 * the curve. The nodes are kept as triples of handle, point and handle, while hit testing, anchors
 * and the delegate use a flat index with three entries per triple. Changes to the curve are paired
 * with repaint marks, so a new path that edits the triples must mark too.
 */
#include "VodApp/Tools/CurveToolVBC.h"

#include "VodApp/ViewScale.h"
#include "Maths/Rounding.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace QorSoftware::VodApp {

using Maths::EPointTripleIndex;
using Maths::EPointTripleType;
using Maths::PointTriple;

const char* defaultC() { return "defaultC"; }
const char* bezierAdd() { return "bezierAdd"; }
const char* cornerHandle() { return "cornerHandle"; }
const char* curveHandle() { return "curveHandle"; }
const char* movePoint() { return "movePoint"; }

// Returns an extended copy and leaves the left side as it was; a null name is stored as an empty
// string.
Cursors Cursors::operator+(CursorNameWrapper cursor) const
{
    Cursors more = *this;
    more.names.emplace_back(cursor.name ? cursor.name : "");
    return more;
}

namespace {

constexpr int kGrabRadiusPixels = 7;

PointF& CurveToolMember(PointTriple& t, int which)
{
    return which == 0 ? t.before : which == 1 ? t.point : t.after;
}

} // namespace

CurveToolVBC::CurveToolVBC(ICurveToolDelegate* delegate)
    : m_delegate(delegate), m_points(std::make_unique<CurvePointArray_VBC>())
{
    if (!delegate)
        throw std::runtime_error("nullptr used in not_null");
}

CurveToolVBC::~CurveToolVBC() = default;

ICurveToolDelegate& CurveToolVBC::Delegate() const
{
    if (!m_delegate)
        throw std::runtime_error("nullptr used in not_null");
    return *m_delegate;
}

// Gives 0 without a connection, so callers must check the scale before using it, as
// hitTestForMoveHandle does.
float CurveToolVBC::ViewScale() const { return m_connection ? m_connection->cpViewScale() : 0.0f; }

Cursors CurveToolVBC::getExpectedCursors() { return Cursors{} + CursorNameWrapper{bezierAdd()} + CursorNameWrapper{movePoint()}; }

void CurveToolVBC::assignTool()
{
    if (!m_points->triples.empty()) {
        m_points->triples.clear();
        MarkWholeView();
    }
    m_moveHandle = {};
}

// The curve must be delivered first, since assignTool throws away the points that are left.
void CurveToolVBC::resignTool()
{
    doEndCurve();
    assignTool();
}

void CurveToolVBC::clearPoints()
{
    if (m_points->triples.empty())
        return;
    m_points->triples.clear();
    MarkWholeView();
}

// Flat index 7 is triple 7 / 3 = 2, member 7 % 3 = 1, the node itself; remainders 0 and 2 are the
// handles before and after it. An index out of range gives the origin.
PointF CurveToolVBC::pointAtIndex(int index) const
{
    if (index < 0 || index >= pointCount())
        return PointF{0, 0};
    PointTriple& t = m_points->triples[size_t(index / 3)];
    return CurveToolMember(t, index % 3);
}

// Handles answer 2, as in CollectPoints, nodes their own type, and an index out of range -1.
int CurveToolVBC::cornerAtIndex(int index) const
{
    if (index < 0 || index >= pointCount())
        return -1;
    return index % 3 == 1 ? int(m_points->triples[size_t(index / 3)].type) : 2;
}

// Flattens the triples into parallel arrays with coordinates rounded to whole units; two nodes
// give six entries. Hit testing, repaint bounds and the delivered curve share this layout, so its
// order must match pointAtIndex.
void CurveToolVBC::CollectPoints(std::vector<PointI>& points, std::vector<int32_t>& types) const
{
    points.clear();
    types.clear();
    points.reserve(3 * m_points->triples.size());
    types.reserve(3 * m_points->triples.size());
    const auto round = [](PointF p) {
        return PointI{Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)};
    };
    for (const PointTriple& t : m_points->triples) {
        points.push_back(round(t.before));
        types.push_back(2);
        points.push_back(round(t.point));
        types.push_back(int32_t(t.type));
        points.push_back(round(t.after));
        types.push_back(2);
    }
}

MoveHandle CurveToolVBC::hitTestForMoveHandle(const Event& event)
{
    const float s = ViewScale();
    if (!IsUsableViewScale(s) || !std::isfinite(event.location.x) || !std::isfinite(event.location.y))
        return {};
    const float rx = float(XtpDpiX(kGrabRadiusPixels)), ry = float(XtpDpiY(kGrabRadiusPixels));
    std::vector<PointI> points;
    std::vector<int32_t> types;
    CollectPoints(points, types);
    float best = FLT_MAX;
    int32_t bestIndex = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // The distance is measured in grab radii, so 1 is the edge of the grab area. With a radius
        // of 7 and scale 2, a point 3 units off gives 6 / 7 and is hit, while 4 units give 8 / 7
        // and miss.
        const float d = std::hypot((event.location.x - float(points[i].x)) * s / rx,
                                   (event.location.y - float(points[i].y)) * s / ry);
        // A node placed without a drag has its three members on one spot, so this picks its after
        // handle and a drag pulls the handle out instead of moving the node.
        if (d <= best) { // ties go to the higher index
            best = d;
            bestIndex = int32_t(i);
        }
    }
    return best <= 1.0f ? MoveHandle{true, bestIndex} : MoveHandle{};
}

// True guarantees a non-null anchor, so callers may dereference it straight away.
bool CurveToolVBC::AnchorAt(PointF position, int index, std::shared_ptr<ToolAnchor>& anchor)
{
    anchor.reset();
    return Delegate().anchorTestForCurve(this, position, index, anchor) && anchor;
}

void CurveToolVBC::mouseDown(const Event& event)
{
    if (event.clickCount == 2 || event.rightButton) {
        doEndCurve();
        m_dragging = false;
        return;
    }
    m_canMakeLine = Delegate().checkCanMakeLine();
    if (!m_canMakeLine) {
        m_dragging = false;
        return;
    }
    m_moveHandle = hitTestForMoveHandle(event);
    if (m_moveHandle.found) {
        // Applies the press as a first move, so the grabbed point goes to the mouse or its anchor
        // at once. m_moveHandle stays set for the drags that follow, until mouseUp.
        mouseDragged(event);
        m_dragging = false;
        return;
    }
    PointF at = event.location;
    std::shared_ptr<ToolAnchor> anchor;
    if (AnchorAt(at, pointCount(), anchor))
        at = anchor->position;
    m_moveHandle = {};
    invalidateCurve(WholeCurve);
    // Both handles start on the node; mouseDragged pulls them out while the button is held.
    m_points->triples.push_back(PointTriple{EPointTripleType::Corner, at, at, at});
    m_newNodeIndex = int64_t(m_points->triples.size()) - 1;
    m_dragging = true;
    invalidateCurve(WholeCurve);
}

// The grabbed index must lie within the points, which mouseDragged checks. Index 4 is the node of
// triple 1, and index 5 its after handle.
void CurveToolVBC::MoveGrabbedPoint(const Event& event)
{
    const int index = m_moveHandle.index;
    std::vector<PointI> points;
    std::vector<int32_t> types;
    CollectPoints(points, types);
    // The shapes before the move are also what the first whole-curve repaint of a node marks.
    const std::vector<RectF> before = RepaintBounds(points, types, &m_segmentBounds);
    PointF target = event.location;
    std::shared_ptr<ToolAnchor> anchor;
    if (AnchorAt(target, index, anchor))
        target = anchor->position;
    const size_t t = size_t(index / 3);
    const bool node = index % 3 == 1;
    if (!node) {
        const EPointTripleType type =
            event.IsBezierCreateCornerMode() ? EPointTripleType::Corner : EPointTripleType::Smooth;
        // The type is written before the curve is built from the triples, so the curve works with
        // the new one. A Smooth node is moved as Symmetric but keeps Smooth as its stored type.
        m_points->triples[t].type = type;
        Maths::CQorBezierCurve curve(m_points->triples);
        const EPointTripleIndex which = index % 3 == 0 ? EPointTripleIndex::Before : EPointTripleIndex::After;
        if (type == EPointTripleType::Smooth)
            curve.MovePointWithGivenType(t, which, target, EPointTripleType::Symmetric);
        else
            curve.MovePoint(t, which, target);
        m_points->triples = curve.Triples();
    } else {
        MarkBounds(before);
        Maths::CQorBezierCurve curve(m_points->triples);
        curve.MovePoint(t, EPointTripleIndex::Point, target);
        m_points->triples = curve.Triples();
    }
    CollectPoints(points, types);
    const std::vector<RectF> after = RepaintBounds(points, types, &m_segmentBounds);
    if (node)
        MarkBounds(after);
    // The old bounds are marked to erase the former shape, the new ones to draw the moved one.
    MarkBounds(before);
    MarkBounds(after);
}

void CurveToolVBC::mouseDragged(const Event& event)
{
    // A grabbed point takes the whole drag, even when it can't be moved, so the new node below is
    // left alone.
    if (m_moveHandle.found) {
        if (m_moveHandle.index < pointCount() && m_canMakeLine)
            MoveGrabbedPoint(event);
        return;
    }
    // The Delete key can remove the new node in mid-drag, so its index is checked again here.
    if (!m_dragging || m_newNodeIndex < 0 || size_t(m_newNodeIndex) >= m_points->triples.size())
        return;
    invalidateCurve(WholeCurve);
    PointTriple& t = m_points->triples[size_t(m_newNodeIndex)];
    t.type = event.IsBezierCreateCornerMode() ? EPointTripleType::Corner : EPointTripleType::Smooth;
    t.after = event.location;
    // Mirrors the after handle through the node: point (10, 10) and after (14, 12) give before (6,
    // 8). In corner mode the before handle stays where it was.
    if (t.type == EPointTripleType::Smooth)
        t.before = PointF{2 * t.point.x - t.after.x, 2 * t.point.y - t.after.y};
    invalidateCurve(WholeCurve);
}

void CurveToolVBC::mouseUp(const Event&)
{
    m_dragging = false;
    m_moveHandle = {};
}

void CurveToolVBC::mouseMoved(const Event&) {}

// Delete takes off the last node and answers false when there is none. Enter answers true even
// without a curve, and other keys answer true as long as there are nodes.
bool CurveToolVBC::keyDown(const Event& event)
{
    const Key key = event.key;
    if (m_deleteKeyEnabled && key == KeyConstants::Delete) {
        if (m_points->triples.empty())
            return false;
        m_points->triples.pop_back();
        MarkWholeView();
        return true;
    }
    if (key == KeyConstants::Enter) {
        doEndCurve();
        return true;
    }
    return !m_points->triples.empty();
}

void CurveToolVBC::doEndCurve()
{
    // A single node makes no curve, so it is dropped without telling the delegate.
    if (m_points->triples.size() <= 1) {
        clearPoints();
        return;
    }
    std::vector<PointI> points;
    std::vector<int32_t> types;
    CollectPoints(points, types);
    // The points are cleared before the delegate is called, so a call back into the tool finds no
    // curve to deliver twice. The arrays passed are locals and end with this method.
    m_points->triples.clear();
    MarkWholeView();
    Delegate().usePoints(points.data(), types.data(), int(points.size()));
}

// Answers 0 over a movable point, 1 over an anchor with its own cursor and 2 where a node would be
// added. Existing points are tested before anchors, in the same order as in mouseDown. With
// audition set the answer is the same but the cursor is left alone.
int CurveToolVBC::bumpCursorWithEvent(const Event& event, bool audition)
{
    const auto set = [&](const char* cursor) {
        if (!audition && m_connection)
            m_connection->SafeSetCursorCP(cursor);
    };
    std::shared_ptr<ToolAnchor> anchor;
    if (m_dragging) {
        set(bezierAdd());
        return 2;
    }
    if (m_moveHandle.found) {
        if (AnchorAt(event.location, m_moveHandle.index, anchor) && anchor->hasCursor) {
            set(anchor->cursor.c_str());
            return 1;
        }
        set(movePoint());
        return 0;
    }
    if (hitTestForMoveHandle(event).found) {
        set(movePoint());
        return 0;
    }
    if (AnchorAt(event.location, pointCount(), anchor) && anchor->hasCursor) {
        set(anchor->cursor.c_str());
        return 1;
    }
    set(bezierAdd());
    return 2;
}

bool CurveToolVBC::onSetCursor(const Event& event)
{
    bumpCursorWithEvent(event, false);
    return true;
}

} // namespace QorSoftware::VodApp
