#include "Maths/CurvePath.h"

#include "Maths/CardinalSpline.h"
#include "Maths/InterpolatedCurve.h"
#include "Maths/Rounding.h"
#include "Maths/SplitUpCurve.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace QorSoftware::Maths {

using QorPlatform::Graphics::BezierPath;
using QorPlatform::Graphics::PointD;

namespace {

PointD CurvePathD(PointI p) { return PointD{double(p.x), double(p.y)}; }
PointD CurvePathD(PointF p) { return PointD{double(p.x), double(p.y)}; }
PointD CurvePathD(PointD p) { return p; }

bool IsTripletType(int32_t t) { return t >= 2 && t <= 5; }
bool IsRunType(int32_t t) { return t == 0 || t == 1; }

// Curves to b[j] with controls b[j - 2], b[j - 1] for j = 3, 6, ... below m.
void SendChain(CurvePathSink& sink, const std::vector<PointF>& b, size_t m)
{
    for (size_t j = 3; j < m; j += 3)
        sink.CurveTo(CurvePathD(b[j - 2]), CurvePathD(b[j - 1]), CurvePathD(b[j]));
}

void SendRuns(const PointI* points, const int32_t* types, int32_t count, const CurvePathOptions& o,
              CurvePathSink& sink)
{
    std::vector<PointI> pts(points, points + count);
    std::vector<int32_t> tps(types, types + count);
    if (o.closed && count >= 2 && !(pts.back() == pts.front())) {
        pts.push_back(pts.front());
        tps.push_back(1);
    }
    std::vector<int> segments;
    SplitUpCurve(tps.begin(), tps.end(), std::back_inserter(segments), o.threePointRun != ThreePointRun::Lines);
    sink.MoveTo(CurvePathD(pts[0]));
    std::vector<PointF> chain;
    for (size_t i = 0; i + 1 < segments.size(); i += 2) {
        const size_t s = size_t(segments[i]);
        const int kind = segments[i + 1];
        if (kind == 2) {
            sink.LineTo(CurvePathD(pts[s + 1]));
        } else if (kind == 3 && o.threePointRun == ThreePointRun::Arch) {
            SendChain(sink, chain, CCardinalSpline::GetCardinalSplinePoints3Pts(pts[s], pts[s + 1], pts[s + 2], chain));
        } else {
            CCardinalSpline spline;
            spline.m_points = &pts[s];
            spline.m_count = kind;
            chain.assign(3 * size_t(kind) - 2, PointF{});
            SendChain(sink, chain, size_t(spline.GetCardinalSplinePoints(chain.data())));
        }
    }
    if (o.closed)
        sink.Close();
}

// (in, anchor, out) per node: from the first anchor through each next one; closed adds
// the segment back to the first anchor.
template <class P>
bool SendTriplets(const P* points, int32_t count, bool closed, CurvePathSink& sink)
{
    if (count < 4)
        return false;
    sink.MoveTo(CurvePathD(points[1]));
    int32_t k = 4;
    for (; k < count; k += 3)
        sink.CurveTo(CurvePathD(points[k - 2]), CurvePathD(points[k - 1]), CurvePathD(points[k]));
    if (closed) {
        const int32_t m = k - 2;
        sink.CurveTo(CurvePathD(points[m % count]), CurvePathD(points[(m + 1) % count]),
                     CurvePathD(points[(m + 2) % count]));
        sink.Close();
    }
    return true;
}

template <class P>
bool StopsHere(const P& p, FloatPointStop stop)
{
    switch (stop) {
    case FloatPointStop::NaN:
        return std::isnan(double(p.x)) || std::isnan(double(p.y));
    case FloatPointStop::NonFinite:
        return !std::isfinite(double(p.x)) || !std::isfinite(double(p.y));
    case FloatPointStop::None:
        break;
    }
    return false;
}

template <class P>
bool DrawFloatCurvePoints(const P* points, const int32_t* types, int32_t count, const CurvePathOptions& o,
                          CurvePathSink& sink)
{
    if (points == nullptr || types == nullptr || count <= 0)
        return false;
    int32_t usable = 0;
    while (usable < count && !StopsHere(points[usable], o.floatStop))
        ++usable;
    if (usable == 0)
        return false;
    if (o.bezierTriplets && IsTripletType(types[0]))
        return SendTriplets(points, usable, o.closed, sink);
    std::vector<PointI> rounded(static_cast<size_t>(usable));
    for (size_t i = 0; i < rounded.size(); ++i)
        rounded[i] = PointI{RoundHalfAwayFromZero(double(points[i].x)), RoundHalfAwayFromZero(double(points[i].y))};
    return DrawCurvePoints(rounded.data(), types, usable, o, sink);
}

class BezierPathSink final : public CurvePathSink {
public:
    BezierPath path = BezierPath::bezierPath();
    void MoveTo(PointD p) override { path.MoveToPoint(p); }
    void LineTo(PointD p) override { path.LineToPoint(p); }
    void CurveTo(PointD c1, PointD c2, PointD end) override { path.CurveToPoint(end, c1, c2); }
    void Close() override { path.ClosePath(); }
};

template <class P>
BezierPath ToBezierPath(const P* points, const int32_t* types, int32_t count, const CurvePathOptions& o)
{
    BezierPathSink sink;
    if (!DrawCurvePoints(points, types, count, o, sink))
        return BezierPath::bezierPath();
    return std::move(sink.path);
}

} // namespace

bool DrawCurvePoints(const PointI* points, const int32_t* types, int32_t count, const CurvePathOptions& o,
                     CurvePathSink& sink)
{
    if (points == nullptr || types == nullptr || count <= 0)
        return false;
    if (o.bezierTriplets) {
        if (IsTripletType(types[0]))
            return SendTriplets(points, count, o.closed, sink);
        if (!IsRunType(types[0]))
            return false;
    }
    SendRuns(points, types, count, o, sink);
    return true;
}

bool DrawCurvePoints(const PointF* points, const int32_t* types, int32_t count, const CurvePathOptions& o,
                     CurvePathSink& sink)
{
    return DrawFloatCurvePoints(points, types, count, o, sink);
}

bool DrawCurvePoints(const PointD* points, const int32_t* types, int32_t count, const CurvePathOptions& o,
                     CurvePathSink& sink)
{
    return DrawFloatCurvePoints(points, types, count, o, sink);
}

BezierPath CurveToBezierPath(const PointI* points, const int32_t* types, int32_t count, const CurvePathOptions& o)
{
    return ToBezierPath(points, types, count, o);
}

BezierPath CurveToBezierPath(const PointF* points, const int32_t* types, int32_t count, const CurvePathOptions& o)
{
    return ToBezierPath(points, types, count, o);
}

BezierPath CurveToBezierPath(const PointD* points, const int32_t* types, int32_t count, const CurvePathOptions& o)
{
    return ToBezierPath(points, types, count, o);
}

void DrawClosedCurveLgPoints(const PointI* points, int32_t count, CurvePathSink& sink)
{
    if (points == nullptr || count < 2)
        return;
    count &= ~1;
    std::vector<PointI> sideA, sideB;
    for (int32_t i = 0; i < count; i += 2)
        sideA.push_back(points[i]);
    for (int32_t i = count - 1; i > 0; i -= 2)
        sideB.push_back(points[i]);
    auto curve = MakeInterpolatedCurve(20);
    if (!curve)
        return;
    std::vector<PointF> samples;
    for (const std::vector<PointI>* side : {&sideA, &sideB}) {
        const int32_t n = curve->GetPointsF(side->data(), int32_t(side->size()), nullptr);
        if (n < 1)
            return;
        samples.assign(size_t(n), PointF{});
        curve->GetPointsF(side->data(), int32_t(side->size()), samples.data());
        for (int32_t i = 0; i < n; ++i) {
            if (side == &sideA && i == 0)
                sink.MoveTo(CurvePathD(samples[0]));
            else
                sink.LineTo(CurvePathD(samples[size_t(i)]));
        }
        sink.LineTo(CurvePathD(side->back()));
    }
    sink.Close();
}

BezierPath ClosedCurveLgToBezierPath(const PointI* points, int32_t count)
{
    BezierPathSink sink;
    DrawClosedCurveLgPoints(points, count, sink);
    return std::move(sink.path);
}

BezierPath drawCurveToPath(const PointI* points, const int32_t* types, int32_t count, bool closed,
                           bool threePointRun)
{
    return CurveToBezierPath(points, types, count,
                             {closed, threePointRun ? ThreePointRun::Spline : ThreePointRun::Lines, false,
                              FloatPointStop::None});
}

BezierPath drawCurveToPath(const PointD* points, const int32_t* types, int32_t count, bool closed,
                           bool threePointRun)
{
    return CurveToBezierPath(points, types, count,
                             {closed, threePointRun ? ThreePointRun::Spline : ThreePointRun::Lines, false,
                              FloatPointStop::None});
}

} // namespace QorSoftware::Maths
