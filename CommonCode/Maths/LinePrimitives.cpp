/*
 * Answers geometric questions about segments, lines and outlines by way of difference vectors with
 * their cross and dot products. SegmentsMeet is the shared crossing test behind LineIntersect, the
 * polyline test and the uncrossing of an outline, while LineDistance serves the overloads that
 * return a result struct. Most integer input goes through Diff, which wraps at 32 bits before
 * converting to double. The functions keep no state between calls.
 */
#include "Maths/LinePrimitives.h"

#include "Maths/PolygonIntersect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace QorSoftware::Maths {

namespace {

constexpr double kDegToRad = 0.017453292522222223; // 3.141592654 / 180, as stored
constexpr double kPi = 3.141592654;

// Integer differences as the engine forms them: 32-bit, wrapping.
double Diff(int32_t a, int32_t b) { return double(int32_t(uint32_t(a) - uint32_t(b))); }

// s / den and t / den are the crossing's positions along A and B. Comparing s and t with den
// avoids the division, but a negative den turns the comparisons round. For (0,0)-(10,0) and
// (5,-5)-(5,5), den = 100 and s = t = 50, so they meet halfway. Parallel or zero-length input has
// den 0 and returns false.
bool SegmentsMeet(PointI a0, PointI a1, PointI b0, PointI b1)
{
    const double dAx = Diff(a1.x, a0.x), dAy = Diff(a1.y, a0.y);
    const double dBx = Diff(b1.x, b0.x), dBy = Diff(b1.y, b0.y);
    const double wx = Diff(a0.x, b0.x), wy = Diff(a0.y, b0.y);
    const double den = dAx * dBy - dBx * dAy;
    const double s = dBx * wy - dBy * wx;
    const double t = dAx * wy - wx * dAy;
    if (den > 1e-32)
        return s >= 0 && s <= den && t >= 0 && t <= den;
    if (den < -1e-32)
        return s <= 0 && s >= den && t <= 0 && t >= den;
    return false;
}

DistanceToLineResult LineDistance(double x1, double y1, double x2, double y2, double px, double py)
{
    DistanceToLineResult r;
    const double len = std::hypot(x2 - x1, y2 - y1);
    // When this is false, distance and position keep their default 0, so callers must look at
    // valid first.
    r.valid = len >= 1e-8;
    if (r.valid) {
        const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
        // The cross product with the unit direction gives the distance, the dot product the
        // position. For (0,0)-(10,0) and point (3,4) they are 4 and 0.3.
        r.distance = std::fabs((px - x1) * uy - (py - y1) * ux);
        r.position = ((py - y1) * uy + (px - x1) * ux) / len;
    }
    return r;
}

} // namespace

double DistanceBetween2Points(PointI a, PointI b) { return std::hypot(Diff(a.x, b.x), Diff(a.y, b.y)); }

double GetSmallestDistanceToLine(double x1, double y1, double x2, double y2, double px, double py, double fallback,
                                 double* t)
{
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (t != nullptr)
        *t = 0.5;
    // Written as a negation so that a NaN length also ends here.
    if (!(len > 1e-8))
        return fallback;
    const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
    const double pos = ((py - y1) * uy + (px - x1) * ux) / len;
    // Set even when the foot lies outside and fallback is returned: for (0,0)-(10,0) and point
    // (15,4), t receives 1.5. Distances to the end points are not considered.
    if (t != nullptr)
        *t = pos;
    if (pos >= 0 && pos <= 1)
        return std::fabs((px - x1) * uy - (py - y1) * ux);
    return fallback;
}

double GetSmallestDistanceToLine(PointI a, PointI b, PointI p, double fallback)
{
    // The coordinates become double before they are subtracted, so nothing wraps here as it does
    // in Diff.
    return GetSmallestDistanceToLine(a.x, a.y, b.x, b.y, p.x, p.y, fallback);
}

DistanceToLineResult GetSmallestDistanceToLine2(double x1, double y1, double x2, double y2, double px, double py)
{
    return LineDistance(x1, y1, x2, y2, px, py);
}

DistanceToLineResult GetSmallestDistanceToLine2(PointI a, PointI b, PointI p)
{
    return LineDistance(a.x, a.y, b.x, b.y, p.x, p.y);
}

DistanceToLineResult GetSmallestDistanceToLine(PointF a, PointF b, PointF p)
{
    return LineDistance(a.x, a.y, b.x, b.y, p.x, p.y);
}

bool LineIntersect(PointI a0, PointI a1, PointI b0, PointI b1) { return SegmentsMeet(a0, a1, b0, b1); }

int LineIntersectExt(PointI a0, PointI a1, PointI b0, PointI b1, double& x, double& y)
{
    const double dAx = Diff(a1.x, a0.x), dAy = Diff(a1.y, a0.y);
    const double dBx = Diff(b1.x, b0.x), dBy = Diff(b1.y, b0.y);
    if (dAx * dAx + dAy * dAy < 1e-8 || dBx * dBx + dBy * dBy < 1e-8)
        return 0;
    const double den = dAx * dBy - dAy * dBx;
    if (den == 0)
        return 0;
    // t runs along B and u along A. The point is built from B, so x and y are set even when the
    // crossing lies off the segments and the result is 2.
    const double t = (dAx * Diff(a0.y, b0.y) + dAy * Diff(b0.x, a0.x)) / den;
    const double u = (Diff(a0.y, b0.y) * dBx - Diff(a0.x, b0.x) * dBy) / den;
    x = b0.x + t * dBx;
    y = b0.y + t * dBy;
    return (t >= 0 && t <= 1 && u >= 0 && u <= 1) ? 1 : 2;
}

bool LineIntersectWithPolyline(const PointI* points, const int& count, PointI p0, PointI p1)
{
    if (points == nullptr || count <= 0 || p0 == p1)
        return false;
    const int32_t minX = std::min(p0.x, p1.x), maxX = std::max(p0.x, p1.x);
    const int32_t minY = std::min(p0.y, p1.y), maxY = std::max(p0.y, p1.y);
    for (int i = 0; i < count; ++i) {
        // At i = 0 the edge runs from the last point to the first, which closes the outline.
        const PointI& e0 = points[i == 0 ? count - 1 : i - 1];
        const PointI& e1 = points[i];
        // Cheap rejection of edges wholly to one side of the segment's box. The comparisons are
        // strict, so edges touching the box still get the full test.
        if ((e0.x < minX && e1.x < minX) || (e0.x > maxX && e1.x > maxX) || (e0.y < minY && e1.y < minY) ||
            (e0.y > maxY && e1.y > maxY))
            continue;
        if (e0 == p0 || e0 == p1 || e1 == p0 || e1 == p1)
            continue;
        if (SegmentsMeet(e0, e1, p0, p1))
            return true;
    }
    return false;
}

bool LineCrossRectangle(PointF p1, PointF p2, const RectF& r)
{
    const float left = r.left, top = r.top, right = r.left + r.width, bottom = r.top + r.height;
    auto inside = [&](PointF p) { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; };
    if (inside(p1) || inside(p2))
        return true;
    // Both ends on or beyond the same side can't enter. Past this point both ends are outside, and
    // a segment through the interior must cross a diagonal, so two diagonal tests replace four
    // edge tests.
    if ((p1.x <= left && p2.x <= left) || (p1.x >= right && p2.x >= right) || (p1.y <= top && p2.y <= top) ||
        (p1.y >= bottom && p2.y >= bottom))
        return false;
    const float dx = p2.x - p1.x, dy = p2.y - p1.y;
    const float w = right - left, h = bottom - top;
    // Diagonal from left top to right bottom; u runs along it and v along the segment. A segment
    // parallel to it has den1 0 and is left to the other diagonal.
    const float den1 = dx * h - dy * w;
    if (den1 != 0.0f) {
        const float u = (dx * (p1.y - top) - dy * (p1.x - left)) / den1;
        const float v = (w * (p1.y - top) - (p1.x - left) * h) / den1;
        if (u > 0 && u < 1 && v > 0 && v < 1)
            return true;
    }
    const float den2 = dx * (top - bottom) - dy * w;
    if (den2 != 0.0f) {
        const float u = (dx * (p1.y - bottom) - dy * (p1.x - left)) / den2;
        const float v = (w * (p1.y - bottom) - (p1.x - left) * (top - bottom)) / den2;
        if (u > 0 && u < 1 && v > 0 && v < 1)
            return true;
    }
    return false;
}

bool HandleIntersectedPolygon(PointI* points, int n)
{
    if (points == nullptr)
        return false;
    // i ends at n - 6 and k at n - 3, so fewer than six points are returned unchanged.
    for (int i = 0; i < n - 1 && i + 3 < n - 2; ++i) {
        for (int k = i + 3; k <= n - 3; ++k) {
            if (SegmentsMeet(points[i], points[i + 1], points[k], points[k + 1])) {
                // Reversing points i + 1 to k replaces the two crossing segments by i to k and i +
                // 1 to k + 1. With i = 0 and k = 3 the order becomes 0, 3, 2, 1, 4. One crossing
                // is handled per call.
                std::reverse(points + i + 1, points + k + 1);
                return true;
            }
        }
    }
    return false;
}

bool IsLineSameAngle(int angleDegrees, PointI p0, PointI p1, int toleranceDegrees)
{
    const double s = std::sin(angleDegrees * kDegToRad);
    const double c = std::cos(angleDegrees * kDegToRad);
    const double dx = Diff(p1.x, p0.x), dy = Diff(p1.y, p0.y);
    // The quotient below is the tangent of the line's angle plus angleDegrees, so 45 matches the
    // direction (10,-10). The tangent repeats every 180 degrees, so swapping p0 and p1 changes
    // nothing. den is 0 for a perpendicular line or equal points.
    const double den = c * dx - s * dy;
    if (den == 0.0)
        return false;
    // Strict, so a tolerance of 0 never matches; the tolerance must stay below 90, where the
    // tangent changes sign.
    return std::fabs((s * dx + c * dy) / den) < std::tan(toleranceDegrees * kDegToRad);
}

double SignedDotProductSquared(PointI a, PointI vertex, PointI b)
{
    const double e1x = Diff(a.x, vertex.x), e1y = Diff(a.y, vertex.y);
    const double e2x = Diff(b.x, vertex.x), e2y = Diff(b.y, vertex.y);
    const double dot = e1x * e2x + e1y * e2y;
    // Multiplying by the absolute value keeps the sign without a square root. Sides (10,0) and
    // (10,10) give 100 * 100 / (200 * 100) = 0.5. Both points must differ from the vertex, or this
    // is 0 / 0.
    return std::fabs(dot) * dot / ((e2x * e2x + e2y * e2y) * (e1x * e1x + e1y * e1y));
}

double GetInternalAngleAtMidPoint(PointI a, PointI m, PointI b)
{
    if (a == m || b == m)
        return 0.0;
    auto sq = [](double x, double y) { return x * x + y * y; };
    const double p = sq(Diff(m.x, a.x), Diff(m.y, a.y));
    const double q = sq(Diff(b.x, m.x), Diff(b.y, m.y));
    const double r = sq(Diff(b.x, a.x), Diff(b.y, a.y));
    // Law of cosines on squared lengths. Rounding can push c just past 1 or -1, where acos gives
    // NaN, hence the two checks below.
    const double c = (p + q - r) / (2.0 * std::sqrt(p * q));
    if (c > 1)
        return 0.0;
    if (c < -1)
        return 180.0;
    return std::acos(c) * 180.0 / kPi;
}

bool CheckPolygonIntersectsPolygon(const PointI* a, int countA, const PointI* b, int countB)
{
    CPolygonIntersect intersect;
    intersect.SetPolygonData1(a, countA);
    intersect.SetPolygonData2(b, countB);
    return intersect.CheckIntersectionOnly();
}

} // namespace QorSoftware::Maths
