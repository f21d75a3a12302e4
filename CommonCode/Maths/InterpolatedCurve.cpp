/*
 * Samples, measures and bounds a curve that passes through its control points. Each segment is
 * evaluated as four control points weighted by the Lagrange basis, with the window of four shifted
 * at both ends, where no neighbour exists on one side. The sampler computes its weights once in
 * the constructor, and Walk feeds every sample to the pixel, count or float output. Length and
 * bounds need no sampler and work directly from the basis and its derivative.
 */
#include "Maths/InterpolatedCurve.h"

#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSoftware::Maths {

namespace {

struct DPoint {
    double x, y;
};

// Basis of the cubic through window points at t = -1, 0, 1, 2.
void Basis(double t, double L[4])
{
    L[0] = t * (t - 1) * (t - 2) / -6.0;
    L[1] = (t + 1) * (t - 1) * (t - 2) / 2.0;
    L[2] = t * (t + 1) * (t - 2) / -2.0;
    L[3] = t * (t + 1) * (t - 1) / 6.0;
}

// Term by term derivative of Basis, so the two must be changed together.
void BasisDerivative(double u, double L[4])
{
    L[0] = u - u * u / 2 - 1.0 / 3.0;
    L[1] = 1.5 * u * u - 2 * u - 0.5;
    L[2] = 1 + u - 1.5 * u * u;
    L[3] = u * u / 2 - 1.0 / 6.0;
}

DPoint Combine(const DPoint* w, const double L[4])
{
    return DPoint{w[0].x * L[0] + w[1].x * L[1] + w[2].x * L[2] + w[3].x * L[3],
                  w[0].y * L[0] + w[1].y * L[1] + w[2].y * L[2] + w[3].y * L[3]};
}

std::vector<DPoint> ToDouble(const PointI* p, int32_t n)
{
    std::vector<DPoint> d(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        d[size_t(i)] = DPoint{double(p[i].x), double(p[i].y)};
    return d;
}

// Segment h of n >= 4 points: the first index of its window and its parameter offset
// (-1 for the first segment, 1 for the last, 0 otherwise).
void SegmentWindow(int32_t h, int32_t n, int32_t& window, double& offset)
{
    if (h == 0) {
        window = 0;
        offset = -1;
    } else if (h == n - 2) {
        window = n - 4;
        offset = 1;
    } else {
        window = h - 1;
        offset = 0;
    }
}

class CInterpolatedCurve final : public IInterpolatedCurve {
public:
    // Three sets of four weights per sample make the 12. s must be at least 1, which the factory
    // ensures.
    explicit CInterpolatedCurve(int32_t s) : samplesPerSegment(s), m_weights(12 * size_t(s))
    {
        for (int32_t i = 0; i < s; ++i) {
            // b stays below 1: a segment's end is left to the next segment's first sample, and the
            // last end to the caller.
            const double b = double(i) / s;
            double L[4];
            const double offsets[3] = {0, -1, 1}; // middle, first, last sets
            for (int set = 0; set < 3; ++set) {
                Basis(b + offsets[set], L);
                for (int k = 0; k < 4; ++k)
                    m_weights[Index(set, k, i)] = L[k];
            }
        }
    }

    int32_t GetPointCount(const PointI* points, int32_t n) override
    {
        if (points == nullptr || n < 4)
            return 0;
        int64_t total = 0;
        PointI current{};
        bool first = true;
        auto join = [&](PointI p) {
            // Each line is counted with both its ends, although GetPoints lets neighbouring lines
            // share a pixel, so the result is room enough rather than the exact number written.
            if (!first)
                total += GetPointsInLineCount(current, p);
            first = false;
            current = p;
        };
        Walk(points, n, [&](DPoint d) { join(Round(d)); });
        // The samples stop short of the last control point, so it is joined by hand.
        join(points[n - 1]);
        // Summed in 64 bits and capped, so a huge curve can't wrap to a negative count.
        return int32_t(std::min<int64_t>(total, INT32_MAX));
    }

    int32_t GetPoints(const PointI* points, int32_t n, PointI* out) override
    {
        if (points == nullptr || out == nullptr || n < 4)
            return 0;
        out[0] = points[0];
        int32_t pos = 1;
        PointI current{};
        bool first = true;
        auto join = [&](PointI p) {
            if (first) {
                // The first sample is P0 itself, so P0 stands at both out[0] and out[1].
                out[pos] = p;
            } else {
                // Each line starts on the pixel where the previous one ended and overwrites it,
                // hence the - 1. pos stays on the last pixel written.
                pos += GetPointsInLine(current, p, out + pos) - 1;
            }
            first = false;
            current = p;
        };
        Walk(points, n, [&](DPoint d) { join(Round(d)); });
        join(points[n - 1]);
        return pos;
    }

    int32_t GetPointsF(const PointI* points, int32_t n, PointF* out) override
    {
        if (points == nullptr || n < 4)
            return 0;
        int32_t k = 0;
        Walk(points, n, [&](DPoint d) {
            // k advances without a buffer too, so a first call with null gives the size for the
            // second.
            if (out != nullptr)
                out[k] = PointF{float(d.x), float(d.y)};
            ++k;
        });
        return k;
    }

private:
    size_t Index(int set, int k, int32_t i) const { return (size_t(set) * 4 + size_t(k)) * size_t(samplesPerSegment) + size_t(i); }

    static PointI Round(DPoint d) { return PointI{RoundHalfAwayFromZero(d.x), RoundHalfAwayFromZero(d.y)}; }

    // Calls fn for the samples in curve order. The current window is kept in the object, so calls
    // on one object must not overlap.
    template <class Fn>
    void Walk(const PointI* points, int32_t n, Fn&& fn)
    {
        const std::vector<DPoint> d = ToDouble(points, n);
        auto emitSet = [&](int set) {
            for (int32_t j = 0; j < samplesPerSegment; ++j) {
                const double L[4] = {m_weights[Index(set, 0, j)], m_weights[Index(set, 1, j)],
                                     m_weights[Index(set, 2, j)], m_weights[Index(set, 3, j)]};
                fn(Combine(&d[size_t(m_window)], L));
            }
        };
        // n - 3 windows give one middle segment each, and the first and last window add an end
        // segment, making n - 1. With n = 4 the single window emits all three sets.
        for (m_window = 0; m_window <= n - 4; ++m_window) {
            if (m_window == 0)
                emitSet(1);
            emitSet(0);
            if (m_window == n - 4)
                emitSet(2);
        }
    }

    int32_t samplesPerSegment;
    int32_t m_window = 0; // scratch: the window being sampled
    std::vector<double> m_weights;
};

} // namespace

std::unique_ptr<IInterpolatedCurve> MakeInterpolatedCurve(int32_t samplesPerSegment)
{
    return std::make_unique<CInterpolatedCurve>(std::max<int32_t>(samplesPerSegment, 1));
}

double ApproximateInterpolatedCurveLength(const PointI* points, int32_t n)
{
    if (points == nullptr || n <= 1)
        return 0.0;
    const std::vector<DPoint> d = ToDouble(points, n);
    double sum = 0.0;
    if (n < 4) {
        for (int32_t i = 1; i < n; ++i)
            sum += std::hypot(d[size_t(i)].x - d[size_t(i) - 1].x, d[size_t(i)].y - d[size_t(i) - 1].y);
        return sum;
    }
    // One row per offset -1, 0, 1: the two Gauss points 0.2113 and 0.7887 of the unit interval,
    // shifted by the offset.
    static const double kNodes[3][2] = {{-0.7886751345948129, -0.21132486540518713},
                                        {0.21132486540518713, 0.7886751345948129},
                                        {1.2113248654051871, 1.7886751345948129}};
    for (int32_t i = 0; i + 1 < n; ++i) {
        int32_t w;
        double offset;
        SegmentWindow(i, n, w, offset);
        const double* u = kNodes[int(offset) + 1];
        double speed[2];
        for (int k = 0; k < 2; ++k) {
            double L[4];
            BasisDerivative(u[k], L);
            const DPoint v = Combine(&d[size_t(w)], L);
            speed[k] = std::hypot(v.x, v.y);
        }
        // Both Gauss weights are 1/2 on an interval of length 1, so the integral of the speed is
        // the plain average. Points spaced 10 apart on a straight line give speed 10 at both nodes
        // and length 10.
        sum += (speed[0] + speed[1]) / 2;
    }
    return sum;
}

RectI GetInterpolatedCurveBound(const PointI* points, int32_t n)
{
    // Starts inside out so that the min and max below can close it around the points.
    RectI r{536870911, 536870911, -536870912, -536870912};
    if (points == nullptr || n < 2)
        return r;
    if (n < 4) {
        for (int32_t i = 0; i < n; ++i) {
            r.left = std::min(r.left, points[i].x);
            r.top = std::min(r.top, points[i].y);
            r.right = std::max(r.right, points[i].x);
            r.bottom = std::max(r.bottom, points[i].y);
        }
        return r;
    }
    const std::vector<DPoint> d = ToDouble(points, n);
    for (int32_t h = 0; h + 1 < n; ++h) {
        int32_t w;
        double offset;
        SegmentWindow(h, n, w, offset);
        const double lo = offset, hi = offset + 1;
        // Room for the two ends plus at most two roots for each axis.
        double cand[6] = {lo, hi};
        int count = 2;
        // K t² + N t + C is six times the derivative along one axis; its roots inside the segment
        // are where that axis can turn. Values 0, 1, 1, 0 give K = 0, N = -6, C = 3 and the root t
        // = 0.5, where the curve peaks at 1.125.
        auto roots = [&](double a, double b, double c, double dd) {
            const double K = 3 * dd + 9 * b - 3 * a - 9 * c;
            const double N = 6 * a - 12 * b + 6 * c;
            const double C = 6 * c - dd - 3 * b - 2 * a;
            auto add = [&](double t) {
                if (t >= lo && t <= hi)
                    cand[count++] = t;
            };
            if (K != 0) {
                const double D = N * N - 4 * K * C;
                // Nearly equal roots are taken as one, which also covers a D that rounding pushed
                // just below zero.
                if (std::fabs(D) < 0.00000001) {
                    add(-N / (2 * K));
                } else if (D > 0) {
                    add((-N + std::sqrt(D)) / (2 * K));
                    add((-N - std::sqrt(D)) / (2 * K));
                }
            } else if (N != 0) {
                add(-C / N);
            }
        };
        const DPoint* win = &d[size_t(w)];
        roots(win[0].x, win[1].x, win[2].x, win[3].x);
        roots(win[0].y, win[1].y, win[2].y, win[3].y);
        // Every candidate lies on the curve, so testing both axes at a root of only one can't
        // widen the box wrongly.
        for (int i = 0; i < count; ++i) {
            double L[4];
            Basis(cand[i], L);
            const DPoint p = Combine(win, L);
            r.left = std::min(r.left, TruncateToInt(std::floor(p.x)));
            r.top = std::min(r.top, TruncateToInt(std::floor(p.y)));
            r.right = std::max(r.right, TruncateToInt(std::ceil(p.x)));
            r.bottom = std::max(r.bottom, TruncateToInt(std::ceil(p.y)));
        }
    }
    return r;
}

} // namespace QorSoftware::Maths
