// The path's geometry: transforming, exact bounds and the winding point test.
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace QorPlatform::Graphics {

namespace {

// Straight pieces a cubic is cut into for the point test: a quarter circle stays within
// 0.2 % of its radius, at any size.
constexpr int kCurvePieces = 16;

// The first point sets all four sides, so a path far from the origin does not get a box stretched
// to (0, 0). The flag tells an empty box from one that really lies at the origin.
struct PathBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    void Add(PointD p)
    {
        if (!any) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            any = true;
            return;
        }
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
};

// The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
PointD CubicAt(PointD p0, PointD p1, PointD p2, PointD p3, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// The parameters in (0, 1) where one coordinate of the cubic has a zero derivative.
int CubicExtremes(double p0, double p1, double p2, double p3, double t[2])
{
    const double a = p1 - p0, b = p2 - p1, c = p3 - p2;
    // Coefficients of the derivative divided by 3, which leaves its roots unchanged. For the
    // values 0, 1, 1, 0 they are 0, -2 and 1, so the linear case below gives t = 0.5.
    const double qa = a - 2 * b + c, qb = 2 * (b - a), qc = a;
    int n = 0;
    // Drops roots at or beyond the ends, since the caller adds both end points itself.
    auto keep = [&](double v) {
        if (v > 0 && v < 1)
            t[n++] = v;
    };
    // With almost no square term the quadratic formula would divide by nearly zero, so the
    // derivative is solved as a line. If that is flat too, there is no single turning point to
    // report.
    if (std::abs(qa) < 1e-12) {
        if (qb != 0)
            keep(-qc / qb);
        return n;
    }
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return n;
    const double r = std::sqrt(disc);
    keep((-qb + r) / (2 * qa));
    keep((-qb - r) / (2 * qa));
    return n;
}

// Adds the signed crossings of the edge a-b with the ray from p to the right.
void AddWinding(PointD a, PointD b, PointD p, int& winding)
{
    // Each edge includes its lower y and excludes its upper one, so a vertex level with p is not
    // counted twice and a horizontal edge counts nothing. For an edge from (1, 0) to (1, 1) and p
    // at (0, 0.5) the cross product is 1, a crossing to the right, and the winding goes up by one.
    if (a.y <= p.y) {
        if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0)
            ++winding;
    } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
        --winding;
    }
}

} // namespace

void BezierPath::Transform(const AffineMatrix& m)
{
    for (PathElement& e : m_elements) {
        const int n = e.kind == PathElementKind::CurveTo ? 3 : e.kind == PathElementKind::ClosePath ? 0 : 1;
        for (int i = 0; i < n; ++i)
            e.points[i] = m.Apply(e.points[i]);
    }
    // Both remembered points move too, so elements appended later continue from the transformed
    // path.
    m_current = m.Apply(m_current);
    m_subpathStart = m.Apply(m_subpathStart);
}

RectF BezierPath::Bounds() const
{
    PathBox box;
    PointD current;
    for (const PathElement& e : m_elements) {
        switch (e.kind) {
        case PathElementKind::MoveTo:
        case PathElementKind::LineTo:
            box.Add(e.points[0]);
            current = e.points[0];
            break;
        case PathElementKind::CurveTo: {
            const PointD &c1 = e.points[0], &c2 = e.points[1], &end = e.points[2];
            box.Add(current);
            box.Add(end);
            // Room for two roots per axis; those for y are written straight after those for x.
            double t[4];
            const int nx = CubicExtremes(current.x, c1.x, c2.x, end.x, t);
            const int ny = CubicExtremes(current.y, c1.y, c2.y, end.y, t + nx);
            for (int i = 0; i < nx + ny; ++i)
                box.Add(CubicAt(current, c1, c2, end, t[i]));
            current = end;
            break;
        }
        case PathElementKind::ClosePath:
            break;
        }
    }
    if (!box.any)
        return {};
    return {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
}

bool BezierPath::ContainsPoint(PointD p) const
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    int winding = 0;
    PointD start, current;
    bool open = false;
    // Adds the edge back to the subpath's start. Clearing the flag keeps a move that follows a
    // close from counting that edge again.
    auto closeSubpath = [&] {
        if (open)
            AddWinding(current, start, p, winding);
        open = false;
    };
    for (const PathElement& e : m_elements) {
        switch (e.kind) {
        case PathElementKind::MoveTo:
            closeSubpath();
            start = current = e.points[0];
            open = true;
            break;
        case PathElementKind::LineTo:
            // After a close, drawing may go on without a move; the new subpath then starts at the
            // point the close returned to.
            if (!open)
                start = current, open = true;
            AddWinding(current, e.points[0], p, winding);
            current = e.points[0];
            break;
        case PathElementKind::CurveTo: {
            if (!open)
                start = current, open = true;
            // Walks along the pieces while current stays at the curve's start, which every
            // evaluation in the loop needs.
            PointD from = current;
            for (int i = 1; i <= kCurvePieces; ++i) {
                const PointD to = i == kCurvePieces ? e.points[2]
                                                    : CubicAt(current, e.points[0], e.points[1], e.points[2],
                                                              double(i) / kCurvePieces);
                AddWinding(from, to, p, winding);
                from = to;
            }
            current = e.points[2];
            break;
        }
        case PathElementKind::ClosePath:
            closeSubpath();
            current = start;
            break;
        }
    }
    closeSubpath();
    // Every crossing adds or subtracts one, so the sum has the same parity as the number of
    // crossings. Inside two nested rectangles drawn the same way the winding is 2: inside by
    // NonZero, outside by EvenOdd.
    return m_winding == WindingRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
}

} // namespace QorPlatform::Graphics
