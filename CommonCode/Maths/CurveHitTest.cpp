#include "Maths/CurveHitTest.h"

#include "Maths/RootFinding.h"

#include <algorithm>
#include <cmath>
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

template <class Get>
optional<CurveHitTestResult> HitTestChain(Get&& get, uint64_t n, PointF q)
{
    optional<CurveHitTestResult> best;
    for (uint64_t k = 0; 3 * k + 3 < n; ++k) {
        const PointF seg[4] = {get(uint32_t(3 * k)), get(uint32_t(3 * k + 1)), get(uint32_t(3 * k + 2)),
                               get(uint32_t(3 * k + 3))};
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

} // namespace

ClosestApproachResult ClosestApproachToCubicBezier(const PointF* p, const PointF& q, float tA, float tB)
{
    const PointF P0 = p[0], C1 = p[1], C2 = p[2], P1 = p[3];
    PowerForm B;
    B.a = PointF{P1.x - 3 * C2.x + 3 * C1.x - P0.x, P1.y - 3 * C2.y + 3 * C1.y - P0.y};
    B.b = PointF{3 * P0.x - 6 * C1.x + 3 * C2.x, 3 * P0.y - 6 * C1.y + 3 * C2.y};
    B.c = PointF{3 * C1.x - 3 * P0.x, 3 * C1.y - 3 * P0.y};
    B.d = P0;
    const PointF dq{B.d.x - q.x, B.d.y - q.y};
    const float k5 = 3 * Dot(B.a, B.a);
    const float k4 = 5 * Dot(B.a, B.b);
    const float k3 = 2 * Dot(B.b, B.b) + 4 * Dot(B.a, B.c);
    const float k2 = 3 * Dot(B.b, B.c) + 3 * Dot(B.a, dq);
    const float k1 = Dot(B.c, B.c) + 2 * Dot(B.b, dq);
    const float k0 = Dot(B.c, dq);
    auto f = [=](float t) { return ((((k5 * t + k4) * t + k3) * t + k2) * t + k1) * t + k0; };

    float candidates[2 + 64];
    int n = 0;
    candidates[n++] = tA;
    candidates[n++] = tB;
    // f is pure: the bisection without a memo and each grid value computed once give
    // the results of the memoised search (RootFinding's tests compare the two).
    auto narrow = [](float width, float) { return width < 9.5367431640625e-07f; };
    // Independent values in a loop of 64, which the compiler may run four at a time with
    // the same operations per value.
    float grid[65];
    grid[0] = f(0.0f);
    for (int i = 0; i < 64; ++i)
        grid[i + 1] = f(float(i + 1) / 64.0f);
    for (int i = 0; i < 64; ++i) {
        if (grid[i] * grid[i + 1] <= 0.0f) {
            const BisectionRootResult r = BisectPure(f, float(i) / 64.0f, float(i + 1) / 64.0f, 20, narrow, narrow);
            if (r.found)
                candidates[n++] = r.x;
        }
    }
    ClosestApproachResult best{0.0f, 0.0f};
    for (int i = 0; i < n; ++i) {
        const PointF pt = B.At(candidates[i]);
        const float dist = std::hypot(pt.x - q.x, pt.y - q.y);
        if (i == 0 || dist < best.distance)
            best = ClosestApproachResult{dist, candidates[i]};
    }
    return best;
}

optional<CurveHitTestResult> QorPolyCubicBezierHitTest(const QorCurvePointFn& point, uint32_t count, PointF q)
{
    if (count < 4)
        return {};
    return HitTestChain(point, count, q);
}

optional<CurveHitTestResult> QorCurveHitTest(const QorCurvePointFn& point, const QorCurveCornerFn& corner,
                                             uint32_t count, PointF q)
{
    const std::vector<PointF> chain = QorCurveToPolyCubicBezier(point, corner, count, 0.6f);
    if (chain.size() < 4)
        return {};
    return HitTestChain([&](uint32_t i) { return chain[i]; }, chain.size(), q);
}

} // namespace QorSoftware::Maths
