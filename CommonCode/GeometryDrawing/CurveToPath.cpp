#include "GeometryDrawing/CurveToPath.h"

#include "Maths/CurvePath.h"

#include <cmath>
#include <vector>

namespace QorSoftware::ObjC {

using CommonTypes::PointF;
using CommonTypes::PointI;
using QorPlatform::Graphics::BezierPath;
using QorPlatform::Graphics::PointD;

namespace {


// The editing model's curves: a run of three points is an arch, and a point that is
// not a finite number ends the points.
Maths::CurvePathOptions EditingCurveOptions(bool closed, bool threePointCurves)
{
    return {closed, threePointCurves ? Maths::ThreePointRun::Arch : Maths::ThreePointRun::Lines, false,
            Maths::FloatPointStop::NonFinite};
}

} // namespace

BezierPath DrawCurveToPath(const PointI* points, const int32_t* types, int32_t count, bool closed, bool /*unused*/,
                           bool threePointCurves)
{
    return Maths::CurveToBezierPath(points, types, count, EditingCurveOptions(closed, threePointCurves));
}

BezierPath DrawCurveToPath(const PointD* points, const int32_t* types, int32_t count, bool closed, bool /*unused*/,
                           bool threePointCurves)
{
    return Maths::CurveToBezierPath(points, types, count, EditingCurveOptions(closed, threePointCurves));
}

BezierPath DrawCurveToPath(const PointF* points, const int32_t* types, int32_t count, bool closed, bool /*unused*/,
                           bool threePointCurves)
{
    return Maths::CurveToBezierPath(points, types, count, EditingCurveOptions(closed, threePointCurves));
}

BezierPath DrawClosedCurveLgToPath(const PointI* points, int32_t count)
{
    return Maths::ClosedCurveLgToBezierPath(points, count);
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
