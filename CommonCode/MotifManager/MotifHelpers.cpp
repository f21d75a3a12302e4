/*
 * Does integer point geometry by calculating in double and rounding only the final coordinates.
 * The free functions hold no state; the tangent routine takes differences in double and normalises
 * them one by one. The overlap test keeps just pointers to two polylines, rejects segments cheaply
 * against the other line's bounding box and runs the exact intersection on what remains.
 */
#include "MotifManager/MotifHelpers.h"

#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace MotifRun {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// Pixels on each side of a finite-difference tangent.
constexpr int kGradientReach = 6;
// Must stay half of kGradientReach, because the central formula needs samples at equal steps.
constexpr int kGradientHalfReach = 3;

DPoint Difference(const PointI& to, const PointI& from)
{
    return {double(to.x) - from.x, double(to.y) - from.y};
}

} // namespace

void ScalePoint(PointI& point, double sx, double sy)
{
    point.x = RoundHalfAwayFromZero(point.x * sx);
    point.y = RoundHalfAwayFromZero(point.y * sy);
}

int SquaredDistance(const PointI& a, const PointI& b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    // Squares of full-range differences can overflow even int64, so the size is judged in double
    // and the exact sum is formed only when it fits an int.
    const double d = double(dx) * dx + double(dy) * dy;
    return d > INT_MAX ? INT_MAX : int(dx * dx + dy * dy);
}

void NormalizeVector(DPoint& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    if (std::fabs(length) > kUnitVectorEpsilon) {
        v.x /= length;
        v.y /= length;
    }
}

// For directions of 170° and −170° the result is 340°, not −20°.
double GetAngleDifference(const DPoint& a, const DPoint& b)
{
    return std::atan2(a.y, a.x) - std::atan2(b.y, b.x);
}

void GetFiniteDiffGradients(const PointI* p, int n, DPoint* g)
{
    if (n <= 0 || p == nullptr || g == nullptr)
        return;
    if (n < kGradientReach) {
        const DPoint chord = Difference(p[n - 1], p[0]);
        std::fill(g, g + n, chord);
        return;
    }
    // With 8 pixels, 0 and 1 look forward, 2 to 5 take the chord, and 6 and 7 look back.
    for (int i = 0; i < n; ++i) {
        DPoint d;
        if (i < kGradientReach) {
            // Too short a line for a forward difference gives the chord.
            d = i + kGradientReach < n ? Difference(p[i + kGradientReach], p[i]) : Difference(p[n - 1], p[0]);
        } else if (i < n - kGradientReach) {
            const PointI& a = p[i + kGradientHalfReach];
            const PointI& b = p[i + kGradientReach];
            const PointI& c = p[i - kGradientHalfReach];
            const PointI& e = p[i - kGradientReach];
            // Five-point central difference without its divisor, since normalising removes any
            // positive factor. Where x rises by 1 per pixel it gives 8 * 6 - 12 = 36.
            d = {8.0 * a.x - b.x - 8.0 * c.x + e.x, 8.0 * a.y - b.y - 8.0 * c.y + e.y};
        } else {
            d = Difference(p[i], p[i - kGradientReach]);
        }
        NormalizeVector(d);
        g[i] = d;
    }
}

PointI RotatePoint(const PointI& point, const double& sine, const double& cosine)
{
    return {RoundHalfAwayFromZero(cosine * point.x - sine * point.y),
            RoundHalfAwayFromZero(cosine * point.y + sine * point.x)};
}

SizeI FixInRange(const SizeI& value, const SizeI& minimum, const SizeI& maximum)
{
    auto fix = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
    return {fix(value.width, minimum.width, maximum.width), fix(value.height, minimum.height, maximum.height)};
}

COptimizedOverlapTest::COptimizedOverlapTest(const PointI* beginA, const PointI* endA, const PointI* beginB,
                                             const PointI* endB)
    : m_beginA(beginA), m_endA(endA), m_beginB(beginB), m_endB(endB)
{
}

// True is only a maybe: for a rectangle from (0,0) to (10,10), the segment (-5,8) to (2,20) passes
// although it misses the corner.
bool COptimizedOverlapTest::QuickLineInRectTest(const PointI& a, const PointI& b, const RectI& r)
{
    if (a.x < r.left && b.x < r.left)
        return false;
    if (a.y < r.top && b.y < r.top)
        return false;
    if (a.x > r.right && b.x > r.right)
        return false;
    if (a.y > r.bottom && b.y > r.bottom)
        return false;
    return true;
}

bool COptimizedOverlapTest::LineIntersect(const PointI& a0, const PointI& a1, const PointI& b0, const PointI& b1)
{
    return QorSoftware::Maths::LineIntersect(a0, a1, b0, b1);
}

// Only crossing edges count, so a line lying wholly inside the other's outline gives false. No
// edge is added from the last point to the first.
bool COptimizedOverlapTest::TestForOverlap() const
{
    const int countA = int(m_endA - m_beginA), countB = int(m_endB - m_beginB);
    if (countA < 2 || countB < 2)
        return false;
    const RectI rectA = QorSoftware::Maths::GetBoundingRectangle(m_beginA, countA);
    const RectI rectB = QorSoftware::Maths::GetBoundingRectangle(m_beginB, countB);
    for (const PointI* a = m_beginA; a + 1 < m_endA; ++a) {
        if (!QuickLineInRectTest(a[0], a[1], rectB))
            continue;
        for (const PointI* b = m_beginB; b + 1 < m_endB; ++b) {
            if (QuickLineInRectTest(b[0], b[1], rectA) && LineIntersect(a[0], a[1], b[0], b[1]))
                return true;
        }
    }
    return false;
}

} // namespace MotifRun
