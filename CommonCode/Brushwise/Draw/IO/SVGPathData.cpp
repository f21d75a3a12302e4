/*
 * Styles, moves and closes the outline records of an import, and flattens round shapes into
 * points. In both record types points and states run in parallel, so ClosePath extends the two
 * together. The exact repeat of the start it leaves is what the path builders later compare to
 * decide whether an outline may be filled.
 */
#include "Brushwise/Draw/IO/SVGPathData.h"

#include <cmath>

namespace QorSoftware::Brushwise {

namespace {

int RoundOutlineSegments(double length, double step)
{
    // The bounds are tested in double because converting infinity or an oversized value to int is
    // undefined. A length of 628.3 at step 5 gives 125.66, hence 126 segments.
    const double n = std::ceil(std::fabs(length / step));
    if (!(n >= 3)) // also NaN
        return 3;
    return n > kSvgMaxRoundSegments ? kSvgMaxRoundSegments : int(n);
}

} // namespace

PointF TransformSvgPoint(const Maths::CMatrix3x3& m, PointF p)
{
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2], m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2]};
}

void CCardinalPathData::ApplyStyle(const Style& style)
{
    lineColour = Style::ReadColour(style.stroke);
    fillColour = Style::ReadColour(style.fill);
    lineWidth = Style::ReadLength(style.strokeWidth);
}

void CQorBezierPathData::ApplyStyle(const Style& style)
{
    lineColour = Style::ReadColour(style.stroke);
    fillColour = Style::ReadColour(style.fill);
    lineWidth = Style::ReadLength(style.strokeWidth);
}

void CCardinalPathData::ApplyMatrixTransformOnPoints(const Maths::CMatrix3x3& m)
{
    for (auto& p : points)
        p = TransformSvgPoint(m, p);
}

void CQorBezierPathData::ApplyMatrixTransformOnPoints(const Maths::CMatrix3x3& m)
{
    for (auto& p : points)
        p = TransformSvgPoint(m, p);
}

void CCardinalPathData::ClosePath()
{
    if (points.empty() || points.back() == points.front())
        return;
    points.push_back(points.front());
    states.push_back(states.front());
}

void CQorBezierPathData::ClosePath()
{
    const std::size_t n = points.size();
    // Anchors are the middle points of their triples, so the first is at 1 and the last at n - 2.
    // Below four points there is at most one anchor.
    if (n < 4 || points[1] == points[n - 2])
        return;
    for (std::size_t i = 0; i < 3; ++i) {
        points.push_back(points[i]);
        states.push_back(states[i]);
    }
}

void MakeCircle(double cx, double cy, double r, double start, double sweep, std::vector<PointF>& out, double step)
{
    const int n = RoundOutlineSegments(r * sweep, step);
    out.reserve(out.size() + std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = start + i * sweep / n;
        out.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
    }
}

void MakeEllipse(double cx, double cy, double mx, double my, double ratio, double start, double sweep,
                 std::vector<PointF>& out, double step)
{
    // (mx, my) is one semi-axis as a vector and (-my, mx) * ratio the other. With (30, 40) and
    // ratio 0.5, t = 0 lies (30, 40) from the centre and a quarter turn (-20, 15).
    const int n = RoundOutlineSegments(std::sqrt(mx * mx + my * my) * ratio * sweep, step);
    out.reserve(out.size() + std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = start + i * sweep / n;
        out.push_back({float(cx + mx * std::cos(t) - my * ratio * std::sin(t)),
                       float(cy + my * std::cos(t) + mx * ratio * std::sin(t))});
    }
}

} // namespace QorSoftware::Brushwise
