/*
 * Expands control points into chains of cubic Bézier pieces and flattens such chains into integer
 * polylines. SplineChain computes the handles into a buffer first and then walks points and
 * handles in order, handing them to a callback that stores them as float or integer points.
 * DrawCurveToBuffer builds an integer chain, by that route or as the three-point arch, and
 * flattens it piece by piece through SplitBez4. The spline object borrows m_points, so the array
 * must outlive the call.
 */
#include "Maths/CardinalSpline.h"

#include "Maths/Rounding.h"

#include <cmath>

namespace QorSoftware::Maths {

namespace {

PointF ToF(PointI p) { return PointF{float(p.x), float(p.y)}; }

PointI RoundPoint(PointF p) { return PointI{RoundHalfAwayFromZero(p.x), RoundHalfAwayFromZero(p.y)}; }

// The arch in the drawing's axes, a' b' c' already rotated.
void BuildArch(PointF a, PointF b, PointF c, PointF* out)
{
    out[0] = a;
    // The end handles move halfway towards b in y only, b's handles halfway towards the ends in x
    // only: a (0,0), b (4,8), c (10,0) give (0,4), (2,8), (7,8) and (10,4).
    out[1] = PointF{a.x, a.y + (b.y - a.y) * 0.5f};
    out[2] = PointF{b.x + (a.x - b.x) * 0.5f, b.y};
    out[3] = b;
    out[4] = PointF{b.x + (c.x - b.x) * 0.5f, b.y};
    out[5] = PointF{c.x, c.y + (b.y - c.y) * 0.5f};
    out[6] = c;
}

template <class Emit>
int SplineChain(const PointI* points, int32_t count, double tension, optional<PointF> before,
                optional<PointF> after, Emit&& emit)
{
    if (points == nullptr || count < 2)
        return 0;
    const uint32_t n = uint32_t(count);
    auto get = [points](uint32_t i) { return ToF(points[i]); };
    Private::HandleBuffer handles(n);
    Private::CardinalHandles(n, get, tension, before, after, handles.data());
    Private::EmitCardinalChain(n, get, handles.data(), emit);
    return 3 * count - 2;
}

} // namespace

int CCardinalSpline::GetCardinalSplinePoints(PointF* out) const
{
    return GetCardinalSplinePointsEx(out, optional<PointF>(), optional<PointF>());
}

int CCardinalSpline::GetCardinalSplinePointsEx(PointF* out, optional<PointF> before, optional<PointF> after) const
{
    if (m_count < 2)
        return 0;
    if (out == nullptr)
        return 3 * m_count - 2;
    size_t k = 0;
    return SplineChain(m_points, m_count, m_tension, before, after, [&](PointF p) { out[k++] = p; });
}

int CCardinalSpline::GetCardinalSplinePoints(PointI* out) const
{
    if (m_count < 2)
        return 0;
    if (out == nullptr)
        return 3 * m_count - 2;
    size_t k = 0;
    // Control points pass through single precision unchanged (saturated at the int
    // range: a coordinate near its limit rounds beyond it as a float); handles are rounded.
    return SplineChain(m_points, m_count, m_tension, optional<PointF>(), optional<PointF>(), [&](PointF p) {
        // Chain entries 0, 3, 6 and so on are control points, the rest handles; a handle at 2.5
        // becomes 3, one at -2.5 becomes -3.
        out[k] = (k % 3 == 0) ? PointI{TruncateToInt(p.x), TruncateToInt(p.y)} : RoundPoint(p);
        ++k;
    });
}

unsigned CCardinalSpline::GetCardinalSplinePoints3Pts(PointF a, PointF b, PointF c, std::vector<PointF>& out)
{
    // The direction from c to a, so that toLocal lays the chord horizontally, as BuildArch
    // expects: a (0,0) and c (0,10) give -90 degrees and become about (5,5) and (-5,5). If a
    // equals c the angle is 0 and nothing turns.
    const float theta = std::atan2(a.y - c.y, a.x - c.x);
    const float s = float(std::sin(double(theta)));
    const float co = float(std::cos(double(theta)));
    const PointF m{(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f};
    // Rotation by -theta about the chord midpoint, and back by theta.
    auto toLocal = [&](PointF p) {
        const float x = p.x - m.x, y = p.y - m.y;
        return PointF{x * co + y * s + m.x, y * co - x * s + m.y};
    };
    auto toWorld = [&](PointF p) {
        const float x = p.x - m.x, y = p.y - m.y;
        return PointF{x * co - y * s + m.x, x * s + y * co + m.y};
    };
    PointF local[7];
    BuildArch(toLocal(a), toLocal(b), toLocal(c), local);
    out.resize(7);
    for (int i = 0; i < 7; ++i)
        out[size_t(i)] = toWorld(local[i]);
    return 7;
}

unsigned CCardinalSpline::GetCardinalSplinePoints3Pts(PointI a, PointI b, PointI c, std::vector<PointF>& out)
{
    return GetCardinalSplinePoints3Pts(ToF(a), ToF(b), ToF(c), out);
}

int CCardinalSpline::DrawCurveToBuffer(PointI* out, float tolerance, bool arch) const
{
    const int32_t n = m_count;
    if (n <= 0 || m_points == nullptr)
        return 0;
    if (n == 1) {
        if (out != nullptr)
            out[0] = m_points[0];
        return 1;
    }
    std::vector<PointI> chain(3 * size_t(n) - 2);
    if (n == 3 && arch) {
        std::vector<PointF> a;
        GetCardinalSplinePoints3Pts(m_points[0], m_points[1], m_points[2], a);
        for (size_t i = 0; i < 7; ++i)
            chain[i] = PointI{TruncateToInt(a[i].x), TruncateToInt(a[i].y)};
    } else {
        GetCardinalSplinePoints(chain.data());
    }
    int total = 0;
    for (int32_t j = 0; j + 1 < n; ++j) {
        // Neighbouring pieces share a control point, so advancing by k - 1 lets the next piece
        // overwrite this one's last point: pieces of 5 and 4 points return 8. A null out stays
        // null, without an offset, to keep SplitBez4 counting.
        const int k = SplitBez4(&chain[3 * size_t(j)], out != nullptr ? out + total : nullptr, tolerance);
        total += k - 1;
    }
    return total + 1;
}

int CCardinalSpline::SplitBez4(const PointI* p, PointI* out, float tolerance)
{
    if (tolerance < 0.0f)
        tolerance = 0.25f;
    int k = 0;
    auto sink = [&](float x, float y) {
        if (out == nullptr) {
            ++k;
            return;
        }
        const PointI r{RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)};
        // A repeat is stored but k stays, so the next point overwrites it: 3, 3, 4 ends as 3, 4.
        // The buffer may need one entry past the kept ones, which the size from a counting call
        // covers.
        out[k] = r;
        if (k == 0 || !(r == out[k - 1]))
            ++k;
    };
    SubdivideCubicBezier(float(p[0].x), float(p[0].y), float(p[1].x), float(p[1].y), float(p[2].x), float(p[2].y),
                         float(p[3].x), float(p[3].y), sink, tolerance);
    return k;
}

PointI CCardinalSpline::ExtrapolatePoint(const PointI* p)
{
    return RoundPoint(Private::Extrapolate(ToF(p[0]), ToF(p[1]), ToF(p[2])));
}

// The Lagrange weight of node i for nodes v[0] to v[2], evaluated at v[3]: nodes 0, 1, 2 and
// position 2.5 give 0.375, -1.25 and 1.875. The nodes must differ, or a divisor is zero.
double CCardinalSpline::GetLgMultiplx(int i, const double* v)
{
    const double x0 = v[0], x1 = v[1], x2 = v[2], x = v[3];
    switch (i) {
    case 0:
        return ((x - x1) / (x0 - x1)) * ((x - x2) / (x0 - x2));
    case 1:
        return ((x - x0) / (x1 - x0)) * ((x - x2) / (x1 - x2));
    case 2:
        return ((x - x1) / (x2 - x1)) * ((x - x0) / (x2 - x0));
    default:
        return 0.0;
    }
}

std::vector<PointF> CardinalSplineToCubicBezier(const PointF* points, int n, bool arch, float tension)
{
    std::vector<PointF> result;
    if (points == nullptr || n < 2)
        return result;
    if (n == 3 && arch) {
        result.resize(7);
        // The points go in unrotated, so the end tangents are vertical and the one at b horizontal
        // even for a tilted chord.
        BuildArch(points[0], points[1], points[2], result.data());
        return result;
    }
    result.reserve(3 * size_t(n) - 2);
    auto get = [points](uint32_t i) { return points[i]; };
    Private::HandleBuffer handles{uint32_t(n)};
    Private::CardinalHandles(uint32_t(n), get, double(tension), optional<PointF>(), optional<PointF>(),
                             handles.data());
    Private::EmitCardinalChain(uint32_t(n), get, handles.data(), [&](PointF p) { result.push_back(p); });
    return result;
}

PointF GetParametricPoint(const PointI* p, double tension, double t)
{
    const double h00 = (2.0 * t - 3.0) * t * t + 1.0;
    const double h01 = 1.0 - h00;
    if (tension == 0.0) {
        return PointF{float(h00 * p[1].x + h01 * p[2].x), float(h00 * p[1].y + h01 * p[2].y)};
    }
    const double s = 1.0 - 2.0 * tension;
    // The outer points only shape the tangents, s(p2 - p0) at p1 and s(p3 - p1) at p2. The four
    // weights add up to 1: tension 0.25 at t 0.5 gives s 0.5, o -0.0625 and b 0.0625, and
    // coordinates 0, 10, 20, 30 yield 15.
    const double o = ((2.0 - t) * t - 1.0) * s * t;
    const double b = (1.0 - t) * s * t * t;
    auto coord = [&](double c0, double c1, double c2, double c3) {
        return float((c2 * (h01 - o) + (c1 * (h00 + b) + c0 * o)) - c3 * b);
    };
    return PointF{coord(p[0].x, p[1].x, p[2].x, p[3].x), coord(p[0].y, p[1].y, p[2].y, p[3].y)};
}

} // namespace QorSoftware::Maths
