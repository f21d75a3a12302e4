#include "Maths/CurvePath.h"

#include "Maths/CardinalSpline.h"
#include "Maths/Rounding.h"

#include <vector>

namespace QorSoftware::Maths {

using QorPlatform::Graphics::BezierPath;
using QorPlatform::Graphics::PointD;

namespace {
PointD ToD(PointI p) { return PointD{double(p.x), double(p.y)}; }
PointD ToD(PointF p) { return PointD{double(p.x), double(p.y)}; }
} // namespace

BezierPath drawCurveToPath(const PointI* points, const int32_t* types, int32_t count, bool closed,
                           bool threePointRun)
{
    BezierPath path = BezierPath::bezierPath();
    if (points == nullptr || types == nullptr || count <= 0)
        return path;
    std::vector<PointI> pts(points, points + count);
    std::vector<int32_t> tps(types, types + count);
    if (closed && count >= 2 && !(pts.back() == pts.front())) {
        pts.push_back(pts.front());
        tps.push_back(1);
    }
    const int32_t n = int32_t(pts.size());
    path.MoveToPoint(ToD(pts[0]));
    std::vector<PointF> chain;
    int32_t b = 0;
    for (int32_t i = 1; i < n; ++i) {
        if (i != n - 1 && tps[size_t(i)] == 0)
            continue;
        const int32_t h = i - b + 1;
        if (h >= 4 || (h == 3 && threePointRun)) {
            CCardinalSpline spline;
            spline.m_points = &pts[size_t(b)];
            spline.m_count = h;
            chain.resize(size_t(3 * h - 2));
            spline.GetCardinalSplinePoints(chain.data());
            for (size_t j = 3; j < chain.size(); j += 3)
                path.CurveToPoint(ToD(chain[j]), ToD(chain[j - 2]), ToD(chain[j - 1]));
        } else {
            for (int32_t k = b + 1; k <= i; ++k)
                path.LineToPoint(ToD(pts[size_t(k)]));
        }
        b = i;
    }
    if (closed)
        path.ClosePath();
    return path;
}

BezierPath drawCurveToPath(const PointD* points, const int32_t* types, int32_t count, bool closed,
                           bool threePointRun)
{
    if (points == nullptr || count <= 0)
        return BezierPath::bezierPath();
    std::vector<PointI> rounded(static_cast<size_t>(count));
    for (size_t i = 0; i < rounded.size(); ++i)
        rounded[i] = PointI{RoundHalfAwayFromZero(points[i].x), RoundHalfAwayFromZero(points[i].y)};
    return drawCurveToPath(rounded.data(), types, count, closed, threePointRun);
}

} // namespace QorSoftware::Maths
