// The curve tool's drawing on the tool layer and the screen areas it repaints.
#include "VodApp/Tools/CurveToolVBC.h"

#include "VodApp/ViewScale.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::VodApp {

using namespace Drawing;

namespace {

// Added on each side in device pixels, after MarkBounds has converted a rectangle, so the margin
// is the same at any zoom. It takes in line widths and marks that reach past the bare geometry.
constexpr float kRepaintGrowPixels = 5.0f;

// Node types run from 3 to 5; type 2 marks a handle, so this test tells the two apart in a flat
// point list.
bool IsCurveNodeType(int32_t type) { return type >= 3 && type <= 5; }

BezierPathPtr CurveToolLine(PointI from, PointI to)
{
    auto path = std::make_shared<CBezierPath>();
    path->moveToPoint(PointF{float(from.x), float(from.y)}, true);
    path->lineToPoint(PointF{float(to.x), float(to.y)});
    return path;
}

// The rectangle between two points stands for the arm joining them. The differences are taken in
// 64 bits because two far 32-bit coordinates can be further apart than 32 bits hold: 2000000000
// and -2000000000 differ by 4000000000. A level or upright arm gives a rectangle of no height or
// width, which gets its area from the margin in MarkBounds.
BezierPathPtr CurveToolSpan(PointI a, PointI b)
{
    const float x = float(std::min<int64_t>(a.x, b.x)), y = float(std::min<int64_t>(a.y, b.y));
    const float w = float(std::llabs(int64_t(a.x) - b.x)), h = float(std::llabs(int64_t(a.y) - b.y));
    auto path = std::make_shared<CBezierPath>();
    path->rect(RectF{x, y, w, h}, EBPSetExpandOrigin::Leave);
    return path;
}

// A handle lying on its node (handle-in before it, handle-out after it) is not drawn.
bool HandleOnItsNode(const std::vector<PointI>& points, size_t i)
{
    // Points lie as handle-in, node, handle-out, so handle 3 looks ahead to node 4 and handle 5
    // looks back to node 4. The index must be a handle's: for a node the formula would name its
    // handle-in. The size test below covers a handle-in at the end of the list with no node after
    // it.
    const size_t node = i % 3 == 0 ? i + 1 : i - 1;
    return node < points.size() && points[node] == points[i];
}

} // namespace

// The order is fixed: one square for each point, then the curve, then two spans for each triple.
// RepaintBounds follows the same order, so a change to one needs the same change in the other.
// Lists of unequal length give no shapes.
std::vector<BezierPathPtr> CurveToolVBC::RepaintPaths(const std::vector<PointI>& points,
                                                      const std::vector<int32_t>& types)
{
    std::vector<BezierPathPtr> paths;
    if (points.empty() || types.size() != points.size())
        return paths;
    // Two full triples need at most 6 squares, 1 curve and 4 spans, 11 entries.
    paths.reserve(points.size() + 1 + 2 * (points.size() / 3));
    for (const PointI& p : points) {
        auto square = std::make_shared<CBezierPath>();
        square->rectWithOrigin(float(p.x), float(p.y), 2, 2, EBPSetExpandOrigin::Leave);
        paths.push_back(std::move(square));
    }
    // The first flag is true here but false in drawCurve, so the repaint shape also takes in the
    // segment from the last node back to the first.
    paths.push_back(drawCurveToPath(points.data(), types.data(), int(points.size()), true, false));
    if (points.size() >= 3) {
        for (size_t t = 0; t + 2 < points.size(); t += 3) {
            paths.push_back(CurveToolSpan(points[t], points[t + 1]));
            paths.push_back(CurveToolSpan(points[t + 2], points[t + 1]));
        }
    }
    // drawCurveToPath can return null; dropping it here lets callers use each entry unchecked, but
    // then the spans move up one place.
    paths.erase(std::remove(paths.begin(), paths.end(), nullptr), paths.end());
    return paths;
}

namespace {

// The bounds CBezierPath gives a rectangle it drew: corner to corner in float.
RectF CurveToolRectBounds(float x, float y, float w, float h)
{
    // The width is worked out again from the two corners instead of returning w, so that it rounds
    // as a path's own bounds do. At x = 16777216 and w = 1 the float sum stays 16777216 and the
    // width becomes 0; callers keep to smaller values, where nothing is lost.
    const float right = x + w, bottom = y + h;
    const float minX = std::min(x, right), maxX = std::max(x, right);
    const float minY = std::min(y, bottom), maxY = std::max(y, bottom);
    return RectF{minX, minY, maxX - minX, maxY - minY};
}

// Far out the flattening of a rectangle's sides strays by float steps; there the path decides.
bool CurveToolExactInFloat(PointI p)
{
    // A float holds whole numbers exactly up to 2 to the 24th; stopping at 2 to the 20th, 1048576,
    // leaves bits for fractions. The limit itself is out: 1048575 passes, 1048576 does not.
    constexpr int32_t kExact = 1 << 20;
    return p.x > -kExact && p.x < kExact && p.y > -kExact && p.y < kExact;
}

} // namespace

namespace {

// The closed curve of Bezier triplets as drawCurveToPath makes it: node k to node k + 1
// through the handles between them, the last back to the first.
RectF CurveToolCurveBounds(const std::vector<PointI>& points, CurveToolVBC::SegmentBoundsCache& cache)
{
    // Needs whole triples and at least one of them; RepaintBounds checks for two or more before
    // calling.
    const size_t segments = points.size() / 3;
    // Resizing keeps the entries at the front and adds new ones with known false, so adding or
    // deleting the last node leaves most earlier results usable.
    cache.resize(segments);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (size_t k = 0; k < segments; ++k) {
        const size_t n = 3 * k + 1;
        // The remainder closes the ring: with 6 points and k = 1, n is 4 and the segment uses
        // points 4, 5, 0 and 1.
        const PointI p[4] = {points[n], points[(n + 1) % points.size()], points[(n + 2) % points.size()],
                             points[(n + 3) % points.size()]};
        CurveToolVBC::SegmentBounds& c = cache[k];
        // An entry is valid as long as its four points are unchanged, so nobody has to clear the
        // cache after an edit. The known flag is needed because a fresh entry's points could match
        // real ones by chance.
        if (!c.known || !std::equal(p, p + 4, c.points)) {
            CBezierPath segment;
            segment.moveToPoint(PointF{float(p[0].x), float(p[0].y)}, true);
            segment.curveToPoint1(PointF{float(p[1].x), float(p[1].y)}, PointF{float(p[2].x), float(p[2].y)},
                                  PointF{float(p[3].x), float(p[3].y)});
            std::copy(p, p + 4, c.points);
            c.known = true;
            // Starting from the segment's first point keeps the origin out of the box and gives a
            // result even if there are no flattened points.
            c.minX = c.maxX = float(p[0].x);
            c.minY = c.maxY = float(p[0].y);
            // The flattened curve is measured, not its control points, so a long handle does not
            // widen this box; the spans cover the handles.
            for (const auto& curve : segment.Curves()) {
                for (const PointF& q : curve->GetPolylineRep()) {
                    c.minX = std::min(c.minX, q.x);
                    c.maxX = std::max(c.maxX, q.x);
                    c.minY = std::min(c.minY, q.y);
                    c.maxY = std::max(c.maxY, q.y);
                }
            }
        }
        // The first segment sets the box instead of being merged with the zeros, or a curve
        // between x 100 and 200 would be marked from 0 on.
        minX = k == 0 ? c.minX : std::min(minX, c.minX);
        minY = k == 0 ? c.minY : std::min(minY, c.minY);
        maxX = k == 0 ? c.maxX : std::max(maxX, c.maxX);
        maxY = k == 0 ? c.maxY : std::max(maxY, c.maxY);
    }
    return RectF{minX, minY, maxX - minX, maxY - minY};
}

} // namespace

std::vector<RectF> CurveToolVBC::RepaintBounds(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                                               SegmentBoundsCache* cache)
{
    std::vector<RectF> bounds;
    if (points.empty() || types.size() != points.size())
        return bounds;
    bounds.reserve(points.size() + 1 + 2 * (points.size() / 3));
    for (const PointI& p : points) {
        // The choice is made for each point. A point at 10, 20 gives left 9, top 19 and a size of
        // 2 by 2, the square centred on it.
        if (CurveToolExactInFloat(p)) {
            bounds.push_back(CurveToolRectBounds(float(p.x) - 2.0f / 2, float(p.y) - 2.0f / 2, 2, 2));
        } else {
            CBezierPath square;
            square.rectWithOrigin(float(p.x), float(p.y), 2, 2, EBPSetExpandOrigin::Leave);
            bounds.push_back(square.bounds(RectF{}));
        }
    }
    const bool allExact = std::all_of(points.begin(), points.end(), CurveToolExactInFloat);
    // The segment cache serves only two or more whole triples that start with a handle and lie
    // entirely within the exact range; a single far point sends the whole curve through
    // drawCurveToPath. The cache is then left as it was, which does no harm since its entries are
    // compared by their points.
    if (cache && allExact && points.size() >= 6 && points.size() % 3 == 0 && types[0] == 2) {
        bounds.push_back(CurveToolCurveBounds(points, *cache));
    } else if (const BezierPathPtr curve =
                   drawCurveToPath(points.data(), types.data(), int(points.size()), true, false)) {
        bounds.push_back(curve->bounds(RectF{}));
    }
    const auto span = [&](PointI a, PointI b) {
        const float x = float(std::min<int64_t>(a.x, b.x)), y = float(std::min<int64_t>(a.y, b.y));
        const float w = float(std::llabs(int64_t(a.x) - b.x)), h = float(std::llabs(int64_t(a.y) - b.y));
        if (CurveToolExactInFloat(a) && CurveToolExactInFloat(b)) {
            bounds.push_back(CurveToolRectBounds(x, y, w, h));
        } else {
            CBezierPath rect;
            rect.rect(RectF{x, y, w, h}, EBPSetExpandOrigin::Leave);
            bounds.push_back(rect.bounds(RectF{}));
        }
    };
    // Points beyond the last whole triple get no span: with 7 points t takes 0 and 3 and stops at
    // 6.
    for (size_t t = 0; points.size() >= 3 && t + 2 < points.size(); t += 3) {
        span(points[t], points[t + 1]);
        span(points[t + 2], points[t + 1]);
    }
    return bounds;
}

void CurveToolVBC::MarkWholeView() const
{
    if (m_connection)
        m_connection->setNeedsDisplayInDeviceRect(std::nullopt);
}

void CurveToolVBC::MarkBounds(const std::vector<RectF>& bounds) const
{
    if (!m_connection || !IsUsableViewScale(m_connection->cpViewScale()))
        return;
    for (const RectF& b : bounds) {
        RectF r = m_connection->rectToDeviceCoordinates(b);
        // Moving the corner by 5 and adding 10 to the size keeps the rectangle centred: left 100,
        // width 20 becomes left 95, width 30.
        r.left -= kRepaintGrowPixels;
        r.top -= kRepaintGrowPixels;
        r.width += 2 * kRepaintGrowPixels;
        r.height += 2 * kRepaintGrowPixels;
        m_connection->setNeedsDisplayInDeviceRect(r);
    }
}

// The area comes from the points as they are at the call, so what was drawn at earlier positions
// is covered only by a call made before the change.
void CurveToolVBC::invalidateCurve(EInvalidate what) const
{
    // At a scale the view cannot have, nothing it shows can have changed.
    if (!m_connection || !IsUsableViewScale(m_connection->cpViewScale()))
        return;
    std::vector<PointI> points;
    std::vector<int32_t> types;
    CollectPoints(points, types);
    if (what == WholeCurve) {
        // With no points left there are no bounds to tell where the old curve was, so the whole
        // view is repainted.
        if (points.empty())
            MarkWholeView();
        else
            MarkBounds(RepaintBounds(points, types, &m_segmentBounds));
        return;
    }
    // The scale is view pixels per design unit, so 1 / s is one view pixel in design units: 0.25
    // at a scale of 4.
    const float s = m_connection->cpViewScale();
    // Only the marks of the last three points are covered, not the curve or the arms: 9 points
    // start at index 6, and fewer than 3 points mark nothing beyond those present.
    for (size_t i = points.size() >= 3 ? points.size() - 3 : 0; i < points.size(); ++i) {
        const EBezierCurveHandle kind = IsCurveNodeType(types[i]) ? EBezierCurveHandle::Square : EBezierCurveHandle::Round;
        if (const std::optional<RectF> r = RectForBezierCurveHandle(kind, points[i], 1.0f / s))
            m_connection->setNeedsDisplayInDeviceRect(m_connection->rectToDeviceCoordinates(*r));
    }
}

void CurveToolVBC::drawRect(IGraphicsContext& gc, RectF, int layer)
{
    if (layer == kToolLayer)
        drawCurve(gc);
}

// Painted from back to front: curve, handle arms, then the marks, so nodes and handles stay
// visible on top. The early return comes before the graphics state is saved and so needs no
// restore.
void CurveToolVBC::drawCurve(IGraphicsContext& gc)
{
    const float s = ViewScale();
    std::vector<PointI> points;
    std::vector<int32_t> types;
    CollectPoints(points, types);
    if (points.empty() || !IsUsableViewScale(s))
        return;
    IDrawingFactory& f = gc.Factory();
    const ColorPtr white = f.MakeShColor(255, 255, 255, 255);
    const ColorPtr black = f.MakeShColor(0, 0, 0, 255);
    gc.SaveGraphicsState();
    if (points.size() >= 2) {
        if (BezierPathPtr curve = drawCurveToPath(points.data(), types.data(), int(points.size()), false, false)) {
            const ColorPtr colour = f.MakeShColor(uint8_t(m_curveColour.red), uint8_t(m_curveColour.green),
                                                  uint8_t(m_curveColour.blue), m_curveColour.alpha);
            // Widths are divided by the scale to look the same at any zoom: at s = 2 they are 0.5
            // and 0.9 design units.
            DrawEdgedLine(gc, curve, 1.0f / s, 1.8f / s, colour, white);
        }
    }
    if (points.size() >= 3) {
        for (size_t t = 0; t + 2 < points.size(); t += 3) {
            for (size_t handle : {t, t + 2}) {
                const BezierPathPtr line = CurveToolLine(points[t + 1], points[handle]);
                // The wider white line has to come first; drawn second it would cover the black
                // one.
                gc.StrokePath(line, 2.0f / s, white, SStrokeStyle{2, 2.0f});
                gc.StrokePath(line, 1.0f / s, black, SStrokeStyle{2, 1.0f});
            }
        }
    }
    const std::optional<bool> asked = Delegate().showLastPointWithHighlight(this);
    // The delegate's answer wins even when it is false, hence the test for a value and not for
    // truth.
    const bool highlight = asked.has_value() ? *asked : m_showLastPointWithHighlight;
    // Starts at an index no point has, so without a node nothing is highlighted. The last node is
    // usually not the last point: in two full triples it is point 4, followed by its handle-out.
    size_t lastNode = points.size();
    for (size_t i = 0; i < points.size(); ++i) {
        if (IsCurveNodeType(types[i]))
            lastNode = i;
    }
    DrawingOpsCache cache = MakeNullDrawingOpsCache();
    for (size_t i = 0; i < points.size(); ++i) {
        if (IsCurveNodeType(types[i])) {
            // The colours are made anew for each point so that the highlight fill stays on the one
            // node.
            EDrawBezierCurveHandleColors colours{white, black, nullptr};
            if (highlight && i == lastNode)
                colours.fill = f.MakeShColor(255, 255, 0, 153);
            DrawBezierCurveHandle(gc, EBezierCurveHandle::Square, points[i], 1.0f / s, cache, colours);
        } else if (types[i] == 2 && !HandleOnItsNode(points, i)) {
            EDrawBezierCurveHandleColors colours{white, black, nullptr};
            DrawBezierCurveHandle(gc, EBezierCurveHandle::Round, points[i], 1.0f / s, cache, colours);
        }
    }
    gc.RestoreGraphicsState();
}

} // namespace QorSoftware::VodApp
