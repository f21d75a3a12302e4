#pragma once
// Cardinal splines through control points, as Bézier chains of 3n - 2 points
// (P0, H0, in1, P1, out1, ..., HL, P(n-1)), and drawn into integer polylines.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/BezierSubdivision.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace Private {

// Quadratic Lagrange weights extrapolating samples at 0, 1, 2 to 2.5. w0 and w1 are one
// unit in the last place closer to zero than 0.375 and -1.25; these stored values are used.
struct LgM {
    static constexpr float w0 = std::bit_cast<float>(uint32_t(0x3EBFFFFFu));
    static constexpr float w1 = std::bit_cast<float>(uint32_t(0xBF9FFFFFu));
    static constexpr float w2 = 1.875f;
};

inline PointF Extrapolate(PointF far, PointF mid, PointF near)
{
    return PointF{((0.0f + LgM::w0 * far.x) + LgM::w1 * mid.x) + LgM::w2 * near.x,
                  ((0.0f + LgM::w0 * far.y) + LgM::w1 * mid.y) + LgM::w2 * near.y};
}

// Fills the 2n - 2 handles of the spline through get(0) ... get(n - 1), n >= 2.
// Differences in single precision, products with g = tension / 3 in double.
template <class Get>
void CardinalHandles(uint32_t n, Get&& get, double tension, const optional<PointF>& before,
                     const optional<PointF>& after, PointF* handles)
{
    const double g = tension / 3.0;
    const PointF p0 = get(0), p1 = get(1);
    const PointF pl = get(n - 1), pl1 = get(n - 2);
    PointF v = p0, w = pl;
    if (n >= 3) {
        v = Extrapolate(get(2), p1, p0);
        w = Extrapolate(get(n - 3), pl1, pl);
    }
    if (n >= 4 && before) {
        handles[0] = PointF{p0.x + float(double(p1.x - before->x) * g), p0.y + float(double(p1.y - before->y) * g)};
    } else {
        handles[0] = PointF{float(double(p0.x) + double(p1.x - v.x) * g), float(double(p0.y) + double(p1.y - v.y) * g)};
    }
    if (n >= 4 && after) {
        handles[2 * n - 3] =
            PointF{pl.x - float(double(after->x - pl1.x) * g), pl.y - float(double(after->y - pl1.y) * g)};
    } else {
        handles[2 * n - 3] =
            PointF{float(double(pl.x) + double(pl1.x - w.x) * g), float(double(pl.y) + double(pl1.y - w.y) * g)};
    }
    for (uint32_t i = 1; i + 1 < n; ++i) {
        const PointF prev = get(i - 1), cur = get(i), next = get(i + 1);
        const float dx = float(double(next.x - prev.x) * g);
        const float dy = float(double(next.y - prev.y) * g);
        handles[2 * i - 1] = PointF{cur.x - dx, cur.y - dy};
        handles[2 * i] = PointF{cur.x + dx, cur.y + dy};
    }
}

// Up to 15 control points keep their handles on the stack.
class HandleBuffer {
public:
    explicit HandleBuffer(uint32_t n)
    {
        const size_t count = n >= 2 ? 2 * size_t(n) - 2 : 0;
        if (count > m_fixed.size()) {
            m_heap.resize(count);
            m_data = m_heap.data();
        } else {
            m_data = m_fixed.data();
        }
    }
    PointF* data() noexcept { return m_data; }
    PointF& operator[](size_t i) noexcept { return m_data[i]; }

private:
    std::array<PointF, 30> m_fixed;
    std::vector<PointF> m_heap;
    PointF* m_data;
};

// Emits the chain in order: P0, H0, in1, P1, out1, ..., HL, P(n-1).
template <class Get, class Emit>
void EmitCardinalChain(uint32_t n, Get&& get, PointF* handles, Emit&& emit)
{
    for (uint32_t k = 0; k < n; ++k) {
        if (k > 0)
            emit(handles[2 * k - 1]);
        emit(get(k));
        if (k + 1 < n)
            emit(handles[2 * k]);
    }
}

} // namespace Private

class CCardinalSpline {
public:
    CCardinalSpline() = default;
    virtual ~CCardinalSpline() = default;

    int32_t m_count = 0; // set by the caller
    double m_tension = 0.6;
    const PointI* m_points = nullptr; // not owned

    // The chain in single precision; 3n - 2, or 0 for n < 2. No array: only counts.
    int GetCardinalSplinePoints(PointF* out) const;
    int GetCardinalSplinePoints(std::nullptr_t) const { return GetCardinalSplinePoints(static_cast<PointF*>(nullptr)); }
    // Given outer neighbours shape the first and last handles (4 points or more).
    int GetCardinalSplinePointsEx(PointF* out, optional<PointF> before, optional<PointF> after) const;
    // The chain with control points unchanged and handles rounded half away from zero.
    int GetCardinalSplinePoints(PointI* out) const;

    // Reads points through source(index) -> PointF and writes the chain through sink(x, y).
    template <class Source, class Sink>
    static void GetCardinalSplinePoints(double tension, uint32_t n, Source&& source, Sink&& sink)
    {
        if (n < 2)
            return;
        Private::HandleBuffer handles(n);
        Private::CardinalHandles(n, source, tension, optional<PointF>(), optional<PointF>(), handles.data());
        Private::EmitCardinalChain(n, source, handles.data(), [&](PointF p) { sink(p.x, p.y); });
    }

    // The 7-point arch through a, b, c: tangents perpendicular to the chord a-c at the
    // ends and parallel to it at b. Replaces the content of out; returns 7.
    static unsigned GetCardinalSplinePoints3Pts(PointF a, PointF b, PointF c, std::vector<PointF>& out);
    static unsigned GetCardinalSplinePoints3Pts(PointI a, PointI b, PointI c, std::vector<PointF>& out);

    // The integer polyline of the whole spline; no array: an upper bound of the count.
    int DrawCurveToBuffer(PointI* out, float tolerance, bool arch) const;

    // One segment flattened to rounded integer points, consecutive repeats collapsed.
    // Without a buffer: accepted pieces + 2, an upper bound of what a buffer receives.
    static int SplitBez4(const PointI* points4, PointI* out, float tolerance);

    static PointI ExtrapolatePoint(const PointI* points3);
    static double GetLgMultiplx(int i, const double* x4);
};

// The chain of the spline through n points (or the arch for n = 3 with arch set).
std::vector<PointF> CardinalSplineToCubicBezier(const PointF* points, int n, bool arch, float tension);

// The point at t of the cardinal segment from p1 to p2 (Hermite form).
PointF GetParametricPoint(const PointI* points4, double tension, double t);

} // namespace QorSoftware::Maths
