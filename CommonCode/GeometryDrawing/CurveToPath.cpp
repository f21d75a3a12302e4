#include "GeometryDrawing/CurveToPath.h"

#include "Maths/CardinalSpline.h"
#include "Maths/InterpolatedCurve.h"
#include "Maths/Rounding.h"
#include "Maths/SplitUpCurve.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace QorSoftware::ObjC {

using CommonTypes::PointF;
using CommonTypes::PointI;
using QorPlatform::Graphics::BezierPath;
using QorPlatform::Graphics::PointD;

namespace {

PointD ToD(PointI p) { return PointD{double(p.x), double(p.y)}; }
PointD ToD(PointF p) { return PointD{double(p.x), double(p.y)}; }

// Curves to b[j] with controls b[j - 2], b[j - 1] for j = 3, 6, ... below m.
void AppendChain(BezierPath& path, const PointF* b, int m)
{
    for (int j = 3; j < m; j += 3)
        path.CurveToPoint(ToD(b[j]), ToD(b[j - 2]), ToD(b[j - 1]));
}

template <class Point>
BezierPath RoundedCurveToPath(const Point* points, const int32_t* types, int32_t count, bool closed,
                              bool threePointCurves)
{
    if (points == nullptr || types == nullptr || count <= 0)
        return BezierPath();
    std::vector<PointI> rounded;
    rounded.reserve(size_t(count));
    for (int32_t i = 0; i < count && std::isfinite(double(points[i].x)) && std::isfinite(double(points[i].y)); ++i)
        rounded.push_back(PointI{Maths::RoundHalfAwayFromZero(points[i].x), Maths::RoundHalfAwayFromZero(points[i].y)});
    return DrawCurveToPath(rounded.data(), types, int32_t(rounded.size()), closed, false, threePointCurves);
}

} // namespace

BezierPath DrawCurveToPath(const PointI* points, const int32_t* types, int32_t count, bool closed, bool /*unused*/,
                           bool threePointCurves)
{
    BezierPath path;
    if (points == nullptr || types == nullptr || count <= 0)
        return path;
    std::vector<PointI> p(points, points + count);
    std::vector<int32_t> t(types, types + count);
    if (count >= 2 && closed && !(p.back() == p.front())) {
        p.push_back(p.front());
        t.push_back(1);
    }
    std::vector<int> segments;
    Maths::SplitUpCurve(t.begin(), t.end(), std::back_inserter(segments), threePointCurves);
    path.MoveToPoint(ToD(p[0]));
    std::vector<PointF> chain;
    for (size_t i = 0; i + 1 < segments.size(); i += 2) {
        const size_t s = size_t(segments[i]);
        const int kind = segments[i + 1];
        if (kind == 2) {
            path.LineToPoint(ToD(p[s + 1]));
        } else if (kind == 3) {
            const int m = int(Maths::CCardinalSpline::GetCardinalSplinePoints3Pts(p[s], p[s + 1], p[s + 2], chain));
            AppendChain(path, chain.data(), m);
        } else {
            Maths::CCardinalSpline spline;
            spline.m_count = kind;
            spline.m_points = &p[s];
            chain.assign(4 * size_t(kind) + 4, PointF{});
            AppendChain(path, chain.data(), spline.GetCardinalSplinePoints(chain.data()));
        }
    }
    if (closed)
        path.ClosePath();
    return path;
}

BezierPath DrawCurveToPath(const PointD* points, const int32_t* types, int32_t count, bool closed, bool /*unused*/,
                           bool threePointCurves)
{
    return RoundedCurveToPath(points, types, count, closed, threePointCurves);
}

BezierPath DrawCurveToPath(const PointF* points, const int32_t* types, int32_t count, bool closed, bool /*unused*/,
                           bool threePointCurves)
{
    return RoundedCurveToPath(points, types, count, closed, threePointCurves);
}

BezierPath DrawClosedCurveLgToPath(const PointI* points, int32_t count)
{
    BezierPath path;
    if (points == nullptr || count <= 0)
        return path;
    count &= ~1;
    std::vector<PointI> sideA, sideB;
    for (int32_t i = 0; i < count; i += 2)
        sideA.push_back(points[i]);
    for (int32_t i = count - 1; i > 0; i -= 2)
        sideB.push_back(points[i]);
    auto curve = Maths::MakeInterpolatedCurve(20);
    if (!curve || sideA.empty() || sideB.empty())
        return path;
    std::vector<PointF> samples;
    for (const std::vector<PointI>* side : {&sideA, &sideB}) {
        const int32_t n = curve->GetPointsF(side->data(), int32_t(side->size()), nullptr);
        if (n < 1)
            return path;
        samples.assign(size_t(n), PointF{});
        curve->GetPointsF(side->data(), int32_t(side->size()), samples.data());
        for (int32_t i = 0; i < n; ++i) {
            if (side == &sideA && i == 0)
                path.MoveToPoint(ToD(samples[0]));
            else
                path.LineToPoint(ToD(samples[size_t(i)]));
        }
        path.LineToPoint(ToD(side->back()));
    }
    path.ClosePath();
    return path;
}

namespace {

// Device pixels per unit of the context's user space (the mean of both axes' scales).
double DevicePixelsPerUnit(const QorPlatform::Graphics::GraphicsContext& context)
{
    const auto m = context.CurrentTransform();
    return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
}

// Lines at 0, then -k and +k times the spacing for each k while below the limit.
template <class Line>
void GridLines(float spacing, float limit, Line&& line)
{
    if (!(0.0f < limit))
        return;
    line(0.0f, true);
    for (int64_t k = 1;; ++k) {
        const float at = float(k) * spacing;
        if (!(at < limit))
            return;
        line(-at, false);
        line(at, false);
    }
}

} // namespace

void DrawGrid(QorPlatform::Graphics::GraphicsContext& context, QorPlatform::Graphics::SizeF area, float spacing,
              float scale, QorPlatform::Graphics::Color colour)
{
    if (!(spacing > 1e-8f) || !std::isfinite(spacing) || !(scale > 0) || !std::isfinite(scale) ||
        !std::isfinite(area.width) || !std::isfinite(area.height))
        return;
    // Finer lines than a pixel apart cannot be told apart, and their count is unbounded.
    if (double(spacing) * DevicePixelsPerUnit(context) < 1.0)
        return;
    const float halfW = float(area.width) / 2, halfH = float(area.height) / 2;
    const float thin = 0.7f / scale, thick = 2.5f * thin;
    BezierPath path;
    auto stroke = [&](PointD from, PointD to, float width) {
        path.RemoveAllPoints();
        path.SetLineWidth(width);
        path.MoveToPoint(from);
        path.LineToPoint(to);
        context.Stroke(path, colour);
    };
    GridLines(spacing, halfW - 0.05f, [&](float x, bool centre) {
        stroke(PointD{x, -halfH}, PointD{x, halfH}, centre ? thick : thin);
    });
    GridLines(spacing, halfH - 0.05f, [&](float y, bool centre) {
        stroke(PointD{-halfW, y}, PointD{halfW, y}, centre ? thick : thin);
    });
    BezierPath border = BezierPath::WithRect(-halfW, -halfH, area.width, area.height);
    border.SetLineWidth(2 * thin);
    context.Stroke(border, colour);
}

} // namespace QorSoftware::ObjC
