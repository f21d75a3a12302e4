#include "Maths/CurveHitTest.h"

#include "Maths/RootFinding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace QorSoftware::Maths {

namespace {

struct PowerForm {
    PointF a, b, c, d;
    PointF At(float t) const
    {
        return PointF{((a.x * t + b.x) * t + c.x) * t + d.x, ((a.y * t + b.y) * t + c.y) * t + d.y};
    }
};

float Dot(PointF u, PointF v) { return u.x * v.x + u.y * v.y; }

bool BoxDistanceAbove(const PointF* seg, PointF q, float distance)
{
    double x0 = seg[0].x, x1 = seg[0].x, y0 = seg[0].y, y1 = seg[0].y;
    double scale = 1.0 + std::fabs(double(q.x)) + std::fabs(double(q.y));
    for (int i = 0; i < 4; ++i) {
        x0 = std::min(x0, double(seg[i].x)), x1 = std::max(x1, double(seg[i].x));
        y0 = std::min(y0, double(seg[i].y)), y1 = std::max(y1, double(seg[i].y));
        scale += std::fabs(double(seg[i].x)) + std::fabs(double(seg[i].y));
    }
    if (!std::isfinite(scale))
        return false;
    const double dx = std::max({x0 - q.x, 0.0, q.x - x1}), dy = std::max({y0 - q.y, 0.0, q.y - y1});
    // Float evaluation of the curve and of its distance errs by far less than this.
    return std::sqrt(dx * dx + dy * dy) > double(distance) + 1e-4 * scale;
}

// Coordinates up to this size keep every product of the distance quintic finite in float,
// so no segment's distance is NaN and the first one may be skipped like any other.
constexpr double kSeedCoordinateLimit = 1e15;
// Chains up to this many segments keep their boxes on the stack between the two passes.
constexpr uint64_t kStackBoxes = 64;

// Every segment in order, the earliest winning ties: the plain form of the search below.
optional<CurveHitTestResult> HitTestInOrder(const PointF* points, uint64_t n, PointF q)
{
    optional<CurveHitTestResult> best;
    for (uint64_t k = 0; 3 * k + 3 < n; ++k) {
        const PointF* seg = points + 3 * k;
        // The segment lies in its control points' box: one whose box is farther than the
        // best distance (with room for rounding) cannot win, as only a smaller one does.
        if (best && BoxDistanceAbove(seg, q, best->distance))
            continue;
        const ClosestApproachResult r = ClosestApproachToCubicBezier(seg, q, 0.0f, 1.0f);
        if (!best || r.distance < best->distance)
            best = CurveHitTestResult{uint32_t(k), r.distance, r.t};
    }
    return best;
}

// The distance from q to a segment's control-point box, and the room for rounding that
// BoxDistanceAbove allows on it.
struct SegmentBox {
    double distance, room;
};

SegmentBox BoxOfSegment(const PointF* seg, PointF q, float& largest)
{
    float x0 = seg[0].x, x1 = seg[0].x, y0 = seg[0].y, y1 = seg[0].y;
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        x0 = std::min(x0, seg[i].x), x1 = std::max(x1, seg[i].x);
        y0 = std::min(y0, seg[i].y), y1 = std::max(y1, seg[i].y);
        sum += std::fabs(seg[i].x) + std::fabs(seg[i].y);
    }
    // std::max may drop a NaN coordinate; the sum keeps it.
    largest = std::max(largest, std::max(std::max(-x0, x1), std::max(-y0, y1)));
    if (!(sum <= 8 * kSeedCoordinateLimit))
        largest = HUGE_VALF;
    const float dx = std::max(std::max(x0 - q.x, 0.0f), q.x - x1);
    const float dy = std::max(std::max(y0 - q.y, 0.0f), q.y - y1);
    // Float rounding of the box distance is far below the room allowed.
    return {std::sqrt(double(dx) * dx + double(dy) * dy),
            1e-4 * (1.0 + std::fabs(double(q.x)) + std::fabs(double(q.y)) + double(sum))};
}

// The answer of trying each segment in order is the least (distance, segment) pair. The
// segment with the nearest box is tried first, so the best distance is small at once and
// the box test skips most of the others (on an ellipse's four quarters 2 searches are
// left of 5.3).
optional<CurveHitTestResult> HitTestChain(const PointF* points, uint64_t n, PointF q)
{
    if (n < 4)
        return {};
    const uint64_t segments = (n - 1) / 3;
    SegmentBox stackBoxes[kStackBoxes];
    std::vector<SegmentBox> heapBoxes;
    SegmentBox* boxes = stackBoxes;
    if (segments > kStackBoxes) {
        heapBoxes.resize(segments);
        boxes = heapBoxes.data();
    }
    uint64_t seed = 0;
    float largest = std::fabs(q.x) + std::fabs(q.y); // NaN stays NaN
    for (uint64_t k = 0; k < segments; ++k) {
        boxes[k] = BoxOfSegment(points + 3 * k, q, largest);
        if (boxes[k].distance < boxes[seed].distance)
            seed = k;
    }
    if (!(largest <= float(kSeedCoordinateLimit))) // also NaN
        return HitTestInOrder(points, n, q);
    const ClosestApproachResult first = ClosestApproachToCubicBezier(points + 3 * seed, q, 0.0f, 1.0f);
    CurveHitTestResult best{uint32_t(seed), first.distance, first.t};
    for (uint64_t k = 0; k < segments; ++k) {
        if (k == seed || boxes[k].distance > double(best.distance) + boxes[k].room)
            continue;
        const ClosestApproachResult r = ClosestApproachToCubicBezier(points + 3 * k, q, 0.0f, 1.0f);
        if (r.distance < best.distance || (r.distance == best.distance && k < best.segment))
            best = CurveHitTestResult{uint32_t(k), r.distance, r.t};
    }
    return best;
}

} // namespace

namespace {

// The stationary-distance quintic of the segment and q, and the segment in power form.
struct NearestQuintic {
    PowerForm B;
    float k5, k4, k3, k2, k1, k0;
    float operator()(float t) const { return ((((k5 * t + k4) * t + k3) * t + k2) * t + k1) * t + k0; }
};

NearestQuintic MakeNearestQuintic(const PointF* p, PointF q)
{
    const PointF P0 = p[0], C1 = p[1], C2 = p[2], P1 = p[3];
    NearestQuintic f;
    PowerForm& B = f.B;
    B.a = PointF{P1.x - 3 * C2.x + 3 * C1.x - P0.x, P1.y - 3 * C2.y + 3 * C1.y - P0.y};
    B.b = PointF{3 * P0.x - 6 * C1.x + 3 * C2.x, 3 * P0.y - 6 * C1.y + 3 * C2.y};
    B.c = PointF{3 * C1.x - 3 * P0.x, 3 * C1.y - 3 * P0.y};
    B.d = P0;
    const PointF dq{B.d.x - q.x, B.d.y - q.y};
    f.k5 = 3 * Dot(B.a, B.a);
    f.k4 = 5 * Dot(B.a, B.b);
    f.k3 = 2 * Dot(B.b, B.b) + 4 * Dot(B.a, B.c);
    f.k2 = 3 * Dot(B.b, B.c) + 3 * Dot(B.a, dq);
    f.k1 = Dot(B.c, B.c) + 2 * Dot(B.b, dq);
    f.k0 = Dot(B.c, dq);
    return f;
}

constexpr int kNearestCells = 64;
constexpr float kNearestNarrow = 9.5367431640625e-07f;
// Halvings of a cell of 1/64 before its width drops under kNearestNarrow: the midpoint
// of the last one is the answer.
constexpr int kNearestLevels = 15;

bool NearestNarrowEnough(float width, float) { return width < kNearestNarrow; }

// The bisection from a known step on; its stop test always ends it with an answer.
float NearestRootPlain(const NearestQuintic& f, float a, float b)
{
    return BisectPure(f, a, b, 20, NearestNarrowEnough, NearestNarrowEnough).x;
}

// The bisection's answer without its chain of dependent, unpredictable steps. Its path
// through a cell is fixed by 15 signs: the path is guessed from a Newton estimate of the
// root, its midpoints are evaluated at once, and the bisection proper resumes from the
// first midpoint whose sign disagrees with the guess. Every midpoint depends only on the
// signs before it, so a path whose signs all agree is the bisection's own. The midpoints
// are multiples of 2^-22 below 1, exact in float as the bisection's own halving is.
float NearestRootFast(const NearestQuintic& f, float a, float b, float fa, float fb)
{
    double r = fa == fb ? 0.5 * (double(a) + double(b))
                        : double(a) + (double(b) - double(a)) * double(fa) / (double(fa) - double(fb));
    const double d = (((5.0 * f.k5 * r + 4.0 * f.k4) * r + 3.0 * f.k3) * r + 2.0 * f.k2) * r + f.k1;
    const double v = ((((double(f.k5) * r + f.k4) * r + f.k3) * r + f.k2) * r + f.k1) * r + f.k0;
    const double step = v / d;
    if (std::isfinite(step))
        r -= step;
    constexpr int kLast = (1 << kNearestLevels) - 1;
    double cell = (r - double(a)) * double(1 << (kNearestLevels + 6));
    if (!(cell >= 0.0))
        cell = 0.0;
    const int j = cell > double(kLast) ? kLast : int(cell); // right turns are its 1 bits, first at the top
    const int s0 = Detail::SignOf(f(a));
    float mid[kNearestLevels];
    for (int k = 0; k < kNearestLevels; ++k) {
        const int above = j & ~((2 << (kNearestLevels - 1 - k)) - 1);
        mid[k] = float(double(a) + double(above + (1 << (kNearestLevels - 1 - k))) * 0x1p-21);
    }
    float value[kNearestLevels];
    for (int k = 0; k < kNearestLevels; ++k)
        value[k] = f(mid[k]);
    // Detail::SignOf without a branch, which would be mispredicted half the time here.
    unsigned disagree = 0;
    for (int k = 0; k < kNearestLevels; ++k) {
        const int sign = int(value[k] > 0.0f) - int(value[k] < 0.0f);
        disagree |= unsigned((sign == s0) != bool((j >> (kNearestLevels - 1 - k)) & 1)) << k;
    }
    if (disagree != 0) {
        const int k = std::countr_zero(disagree);
        const int above = j & ~((2 << (kNearestLevels - 1 - k)) - 1);
        const float lo = float(double(a) + double(above) * 0x1p-21);
        const float hi = float(double(a) + double(above + (2 << (kNearestLevels - 1 - k))) * 0x1p-21);
        return NearestRootPlain(f, lo, hi);
    }
    return float(double(a) + double(2 * j + 1) * 0x1p-22);
}

template <bool Fast>
ClosestApproachResult NearestOnCubic(const PointF* p, const PointF& q, float tA, float tB)
{
    const NearestQuintic f = MakeNearestQuintic(p, q);
    float candidates[2 + kNearestCells];
    int n = 0;
    candidates[n++] = tA;
    candidates[n++] = tB;
    // Independent values in a loop of 64, which the compiler may run four at a time with
    // the same operations per value.
    float grid[kNearestCells + 1];
    grid[0] = f(0.0f);
    for (int i = 0; i < kNearestCells; ++i)
        grid[i + 1] = f(float(i + 1) / float(kNearestCells));
    if constexpr (Fast) {
        // The cells where f changes sign (or touches 0), found without a branch per cell.
        unsigned char change[kNearestCells];
        for (int i = 0; i < kNearestCells; ++i)
            change[i] = grid[i] * grid[i + 1] <= 0.0f;
        uint64_t changes = 0;
        for (int g = 0; g < kNearestCells / 8; ++g) {
            uint64_t eight;
            std::memcpy(&eight, change + 8 * g, 8);
            changes |= ((eight * 0x0102040810204080ull) >> 56) << (8 * g); // byte i of 0 or 1 -> bit i
        }
        for (; changes != 0; changes &= changes - 1) {
            const int i = std::countr_zero(changes);
            candidates[n++] = NearestRootFast(f, float(i) / float(kNearestCells), float(i + 1) / float(kNearestCells),
                                              grid[i], grid[i + 1]);
        }
    } else {
        for (int i = 0; i < kNearestCells; ++i) {
            if (grid[i] * grid[i + 1] <= 0.0f) {
                const BisectionRootResult r = BisectPure(f, float(i) / float(kNearestCells),
                                                         float(i + 1) / float(kNearestCells), 20, NearestNarrowEnough,
                                                         NearestNarrowEnough);
                if (r.found)
                    candidates[n++] = r.x;
            }
        }
    }
    ClosestApproachResult best{0.0f, 0.0f};
    for (int i = 0; i < n; ++i) {
        const PointF pt = f.B.At(candidates[i]);
        const float dist = std::hypot(pt.x - q.x, pt.y - q.y);
        if (i == 0 || dist < best.distance)
            best = ClosestApproachResult{dist, candidates[i]};
    }
    return best;
}

} // namespace

ClosestApproachResult ClosestApproachToCubicBezier(const PointF* p, const PointF& q, float tA, float tB)
{
    return NearestOnCubic<true>(p, q, tA, tB);
}

namespace Detail {
ClosestApproachResult ClosestApproachToCubicBezierPlain(const PointF* p, const PointF& q, float tA, float tB)
{
    return NearestOnCubic<false>(p, q, tA, tB);
}
} // namespace Detail

optional<CurveHitTestResult> QorPolyCubicBezierHitTest(const QorCurvePointFn& point, uint32_t count, PointF q)
{
    if (count < 4)
        return {};
    std::vector<PointF> chain(count);
    for (uint32_t i = 0; i < count; ++i)
        chain[i] = point(i);
    return HitTestChain(chain.data(), count, q);
}

optional<CurveHitTestResult> QorPolyCubicBezierHitTest(const PointF* points, uint32_t count, PointF q)
{
    return HitTestChain(points, count, q);
}

optional<CurveHitTestResult> QorCurveHitTest(const QorCurvePointFn& point, const QorCurveCornerFn& corner,
                                             uint32_t count, PointF q)
{
    const std::vector<PointF> chain = QorCurveToPolyCubicBezier(point, corner, count, 0.6f);
    if (chain.size() < 4)
        return {};
    return HitTestChain(chain.data(), chain.size(), q);
}

} // namespace QorSoftware::Maths
