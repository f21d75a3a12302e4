/*
 * Decides whether a click hits a path and whether a lasso encloses one. Both tests work on
 * polylines: a path's curves are split into sections, mapped by the node's matrix and flattened
 * into points. A click is compared with the outline by distance and with the fill by counting the
 * curves around it. The lasso test needs one outline point inside the polygon and no crossing
 * between the two. Cheap box comparisons come before the exact work where they can rule a path
 * out.
 */
#include "Brushwise/Draw/HitTest.h"

#include "Brushwise/Draw/PathBase.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Brushwise {

namespace {

// Fine enough that the chord stays within a twentieth of a unit on ordinary curves,
// bounded so that a far-flung control point cannot ask for millions of steps.
constexpr int kHitMaxCubicSteps = 256;

PointF HitMapThrough(const CMatrix3x3& m, PointF p)
{
    return m.Transform(p);
}

bool HitFinitePoint(PointF p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void HitAppendCubicFlattened(std::vector<PointF>& out, const PointF c[4])
{
    // The length of the control polygon, which the curve itself cannot exceed. It sets the number
    // of steps: a reach of 100 gives 20, and from 16384 upwards the limit of 256 holds. A reach
    // that is not finite leaves a single step.
    const double reach = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) +
                         std::hypot(c[2].x - c[1].x, c[2].y - c[1].y) +
                         std::hypot(c[3].x - c[2].x, c[3].y - c[2].y);
    int steps = 1;
    if (std::isfinite(reach))
        steps = static_cast<int>(std::clamp(std::ceil(std::sqrt(reach) * 2.0), 1.0, double(kHitMaxCubicSteps)));
    // Later cubics leave out their start, taking it to be the end of the one before.
    if (out.empty())
        out.push_back(c[0]);
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const float u = 1.0f - t;
        const float a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
        out.push_back({a * c[0].x + b * c[1].x + d * c[2].x + e * c[3].x,
                       a * c[0].y + b * c[1].y + d * c[2].y + e * c[3].y});
    }
}

// Every section as cubics: straight pieces become straight cubics through their points.
std::vector<PointF> HitFlattenSections(const CurveSections& sections, const CMatrix3x3& ctm)
{
    std::vector<PointF> out;
    for (const CurveSection& section : sections) {
        const std::vector<PointF>& p = section.first;
        if (section.second == PathCurveCubic && p.size() >= 4) {
            // Neighbouring cubics share an end point, so 7 points make two of them. Points left
            // over that do not complete a cubic are ignored.
            for (std::size_t i = 0; i + 3 < p.size(); i += 3) {
                const PointF c[4] = {HitMapThrough(ctm, p[i]), HitMapThrough(ctm, p[i + 1]), HitMapThrough(ctm, p[i + 2]),
                                     HitMapThrough(ctm, p[i + 3])};
                HitAppendCubicFlattened(out, c);
            }
        } else {
            for (std::size_t i = 0; i < p.size(); ++i) {
                const PointF q = HitMapThrough(ctm, p[i]);
                // The first point of a later section is taken as the end of the previous one and
                // not repeated.
                if (i == 0 && !out.empty())
                    continue;
                out.push_back(q);
            }
        }
    }
    // One bad point discards the whole line, as comparisons with NaN would make the later tests
    // meaningless.
    if (!std::all_of(out.begin(), out.end(), HitFinitePoint))
        out.clear();
    return out;
}

double HitDistanceToSegment(double px, double py, PointF a, PointF b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    // Clamping makes the nearest end count beyond the segment: for (0, 0) to (10, 0) and the point
    // (13, 4), t falls from 1.3 to 1 and the distance is 5. A segment of no length keeps t = 0 and
    // measures to a.
    if (len2 > 0)
        t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Even-odd crossings of a horizontal ray from (px, py); the polyline taken as closed.
bool HitInsideClosed(double px, double py, const std::vector<PointF>& poly)
{
    bool inside = false;
    const std::size_t n = poly.size();
    // Starting j at the last point adds the closing edge. For an empty polyline n - 1 wraps
    // around, but the loop body does not run.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double yi = poly[i].y, yj = poly[j].y, xi = poly[i].x, xj = poly[j].x;
        // An end level with the ray belongs to one side only, so a corner the ray passes through
        // is not counted twice. Horizontal edges fail the first comparison, which also keeps the
        // division from meeting a zero.
        if ((py < yi) != (py < yj) && px < (py - yi) * (xj - xi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

double HitCross(PointF o, PointF a, PointF b)
{
    // The sign tells on which side of the line from o to a the point b lies; 0 means all three are
    // in line.
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

bool HitSegmentsMeet(PointF a, PointF b, PointF c, PointF d)
{
    // The segments cross properly when each has its ends on opposite sides of the other.
    const double d1 = HitCross(c, d, a), d2 = HitCross(c, d, b), d3 = HitCross(a, b, c), d4 = HitCross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    const auto onSegment = [](PointF p, PointF q, PointF r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    // Touching ends and overlapping segments in one line count as meeting. The box comparison in
    // onSegment is enough here because a zero product already puts the point on the line.
    return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
           (d4 == 0 && onSegment(a, b, d));
}

struct HitBox {
    double left = 0, top = 0, right = -1, bottom = -1;
};

HitBox HitBoxOf(const std::vector<PointF>& p)
{
    // Starts from the first point, so the list must not be empty; PathPolylinesInDocument drops
    // empty lines for this reason too.
    HitBox box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (const PointF& q : p) {
        box.left = std::min<double>(box.left, q.x);
        box.right = std::max<double>(box.right, q.x);
        box.top = std::min<double>(box.top, q.y);
        box.bottom = std::max<double>(box.bottom, q.y);
    }
    return box;
}

double HitRoundHalfAway(double v)
{
    // Mirrored for negative values, so 2.5 gives 3 and -2.5 gives -3. The result stays a double,
    // so large coordinates need no integer range.
    return v > 0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
}

} // namespace

std::vector<std::vector<PointF>> PathPolylinesInDocument(const CNode& node, bool firstCurveOnly)
{
    std::vector<std::vector<PointF>> lines;
    const auto* path = dynamic_cast<const CPathBase*>(&node);
    if (!path)
        return lines;
    const CMatrix3x3 ctm = node.GetCTM();
    const std::size_t count = firstCurveOnly ? std::min<std::size_t>(1, path->GetCurveCount()) : path->GetCurveCount();
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<PointF> line = HitFlattenSections(path->BreakupCurveAtIndex(i), ctm);
        // Curves without usable points are left out, so a position in the result need not be the
        // curve's index.
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

bool HitPathUnderPoint(const CNode& node, const PointF& point, float tolerance, bool boxFirst)
{
    const auto* path = dynamic_cast<const CPathBase*>(&node);
    if (!path || !HitFinitePoint(point))
        return false;
    // The test is made at whole units, not at the exact position passed in.
    const double qx = HitRoundHalfAway(point.x), qy = HitRoundHalfAway(point.y);
    const bool lineOn = path->line.enabled;
    const bool filled = path->fill.kind != 0;
    if (!lineOn && !filled)
        return false;
    // Half the width lies on either side of the outline: width 5 and tolerance 2 reach 4.5 units.
    const double limit = double(path->line.width) * 0.5 + double(tolerance);
    if (boxFirst) {
        // The curves' cached boxes first: most paths of a drawing lie far from the click.
        // The chords of the flattened curves stay inside those boxes, so a rectangle
        // reaching the limit around the point (a unit more for rounding) misses only
        // paths the exact test would miss too.
        const double reach = (lineOn && limit >= 0 ? limit : 0.0) + 1.0;
        const RectF around{float(qx - reach), float(qy - reach), float(2 * reach), float(2 * reach)};
        // A rectangle too large for a float skips this shortcut and goes on to the exact test. The
        // cast is there because the const path is handed to a member that works with cached boxes.
        if (std::isfinite(around.width) && !const_cast<CPathBase*>(path)->PathOverlapsRect(around))
            return false;
    }
    const std::vector<std::vector<PointF>> lines = PathPolylinesInDocument(node, false);
    if (lines.empty())
        return false;
    // A tolerance negative enough to cancel half the width turns the outline test off; the fill
    // can still be hit.
    if (lineOn && limit >= 0) {
        for (const std::vector<PointF>& line : lines) {
            // Box rejection first: most paths of a drawing lie far from the click.
            if (boxFirst) {
                const HitBox box = HitBoxOf(line);
                if (qx < box.left - limit || qx > box.right + limit || qy < box.top - limit ||
                    qy > box.bottom + limit)
                    continue;
            }
            // A lone point has no segment for the loop below, so it is measured by itself.
            if (line.size() == 1 && std::hypot(qx - line[0].x, qy - line[0].y) <= limit)
                return true;
            // Runs along consecutive points without a closing edge, unlike the fill test, which
            // treats each curve as closed.
            for (std::size_t i = 1; i < line.size(); ++i)
                if (HitDistanceToSegment(qx, qy, line[i - 1], line[i]) <= limit)
                    return true;
        }
    }
    if (filled) {
        unsigned around = 0;
        for (const std::vector<PointF>& line : lines) {
            if (line.size() < 3)
                continue;
            if (boxFirst) {
                const HitBox box = HitBoxOf(line);
                if (qx < box.left || qx > box.right || qy < box.top || qy > box.bottom)
                    continue;
            }
            if (HitInsideClosed(qx, qy, line))
                ++around;
        }
        // Odd means filled: a point inside an outer curve and inside a hole within it counts 2 and
        // is no hit.
        return around % 2 == 1;
    }
    return false;
}

} // namespace

bool IsPathNodeUnderPoint(const CNode& node, const PointF& point, float tolerance)
{
    return HitPathUnderPoint(node, point, tolerance, true);
}

bool IsPathNodeUnderPointPlain(const CNode& node, const PointF& point, float tolerance)
{
    // The same test with both box rejections switched off, so each polyline is examined in full.
    return HitPathUnderPoint(node, point, tolerance, false);
}

bool IsPathNodeInPolygon(const CNode& node, const PointF* polygon, std::uint64_t count)
{
    if (!polygon || count < 3)
        return false;
    // The first curve alone stands for the path; further curves are not looked at.
    const std::vector<std::vector<PointF>> lines = PathPolylinesInDocument(node, true);
    if (lines.empty())
        return false;
    const std::vector<PointF>& outline = lines.front();
    std::vector<PointF> corners(polygon, polygon + count);
    if (!std::all_of(corners.begin(), corners.end(), HitFinitePoint))
        return false;
    // One point is enough, because an outline that starts inside and crosses no lasso edge cannot
    // get out.
    if (!HitInsideClosed(outline[0].x, outline[0].y, corners))
        return false;
    const HitBox own = HitBoxOf(outline);
    // The outline's closing edge counts too, as for an open curve the lasso must hold it.
    const std::size_t n = outline.size();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const PointF a = corners[k], b = corners[(k + 1) % corners.size()];
        // An edge wholly to one side of the outline's box cannot meet it, which saves the inner
        // loop. The remainder above joins the last corner to the first.
        if (std::max<double>(a.x, b.x) < own.left || std::min<double>(a.x, b.x) > own.right ||
            std::max<double>(a.y, b.y) < own.top || std::min<double>(a.y, b.y) > own.bottom)
            continue;
        // Touching counts as meeting, so a path that just reaches the lasso's edge is not
        // enclosed.
        for (std::size_t i = 0; i < n; ++i)
            if (HitSegmentsMeet(a, b, outline[i], outline[(i + 1) % n]))
                return false;
    }
    return true;
}

} // namespace QorSoftware::Brushwise
