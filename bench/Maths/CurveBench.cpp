// Throughput of the curve flattening: Bézier subdivision per segment and the
// conversion of a 10,000-point outline into a pixel line.
#include "Maths/BezierChain.h"
#include "Maths/BezierSubdivision.h"
#include "Maths/CardinalSpline.h"
#include "Maths/CurveModel.h"
#include "Maths/CurveToPixels.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace QorSoftware::Maths;

namespace {

// A closed, wavy outline of n control points in design units (radius about 50 mm).
std::vector<PointI> Outline(int n)
{
    // The last point does not repeat the first; whoever uses the outline has to close it. With
    // 10,000 points neighbours are less than one unit apart, so rounding puts some of them on the
    // same spot.
    std::vector<PointI> pts;
    pts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979 * i / n;
        // The radius swings between 460 and 540 units, 37 times around the circle.
        const double r = 500 + 40 * std::sin(37 * a);
        pts.push_back(PointI{int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a)))});
    }
    return pts;
}

// Segments about 20 mm long divided by the divisor (design units of 0.1 mm).
std::vector<float> Segments(int n, float divisor)
{
    std::vector<float> s;
    for (int i = 0; i < n; ++i) {
        // k runs from 0 to 16 and then repeats, which gives 17 different shapes, so the segments
        // are not all alike.
        const float k = float(i % 17);
        // Eight floats make one segment, the x and y of four points. With k = 0 and divisor 1 they
        // are (0, 0), (10, 120), (150, 140) and (200, 0); divisor 10 shrinks the end to (20, 0).
        for (float v : {0.0f, 0.0f, 10 + k, 120 - k, 150 + 3 * k, 140.0f, 200 + k, 5 * k})
            s.push_back(v / divisor);
    }
    return s;
}

// Argument: the divisor of the segment size (1: 20 mm segments, 10: 2 mm segments).
void BM_SubdivideCubicBezierFloat(benchmark::State& state)
{
    const std::vector<float> segs = Segments(64, float(state.range(0)));
    // Counts over all passes, since the rate counter divides the total by the elapsed time.
    size_t points = 0;
    for (auto _ : state) {
        // Steps by eight floats, one segment at a time; the list's length must stay a multiple of
        // eight.
        for (size_t i = 0; i < segs.size(); i += 8) {
            const float* s = &segs[i];
            float sum = 0;
            SubdivideCubicBezier(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7],
                                 [&](float x, float y) {
                                     // Summing the coordinates gives the callback a result that is
                                     // used, so the compiler cannot drop the subdivision.
                                     sum += x + y;
                                     ++points;
                                 },
                                 0.25f);
            benchmark::DoNotOptimize(sum);
        }
    }
    // Items are segments, whatever their size, while the points rate below follows how finely each
    // one is divided.
    state.SetItemsProcessed(int64_t(state.iterations()) * 64); // segments
    state.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SubdivideCubicBezierFloat)->Arg(1)->Arg(10);

void BM_SubdivideCubicBezierWithDirections(benchmark::State& state)
{
    const std::vector<float> segs = Segments(64, float(state.range(0)));
    for (auto _ : state) {
        for (size_t i = 0; i < segs.size(); i += 8) {
            const float* s = &segs[i];
            float sum = 0;
            // Same segments and same 0.25 as the benchmark without directions, so the difference
            // in time is the cost of the second callback.
            SubdivideCubicBezier(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], [&](float x, float y) { sum += x + y; },
                                 [&](float dx, float dy) { sum += dx - dy; }, 0.25f);
            benchmark::DoNotOptimize(sum);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 64);
}
BENCHMARK(BM_SubdivideCubicBezierWithDirections)->Arg(1)->Arg(10);

void BM_SplitBez4(benchmark::State& state)
{
    const PointI seg[4] = {{0, 0}, {15, 120}, {160, 140}, {210, 40}};
    // A call without a buffer returns only the number of points, which sizes the buffer. The timed
    // call must use the same segment and the same 0.25, or the count may no longer fit.
    std::vector<PointI> buffer(size_t(CCardinalSpline::SplitBez4(seg, nullptr, 0.25f)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CCardinalSpline::SplitBez4(seg, buffer.data(), 0.25f));
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_SplitBez4);

void BM_QorCurveToPixels10kOutline(benchmark::State& state)
{
    const std::vector<PointI> pts = Outline(10000);
    std::vector<int32_t> types(pts.size(), 0);
    // Marks indices 0, 50, 100 up to 9950, which makes 200 corners among 10,000 points.
    for (size_t i = 0; i < types.size(); i += 50)
        types[i] = 1; // a corner every 50 points
    // Shared by all passes, so its storage can be used again.
    std::vector<int32_t> indices;
    size_t pixels = 0;
    for (auto _ : state) {
        const auto line = QorCurveToPixels(pts.data(), types.data(), int(pts.size()), &indices);
        pixels += line.size();
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pts.size())); // control points
    state.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QorCurveToPixels10kOutline)->Unit(benchmark::kMillisecond);

void BM_SectionsToPixelline10kOutline(benchmark::State& state)
{
    const std::vector<PointI> pts = Outline(10000);
    // All types are zero here, so unlike the outline above this one has no marked corners.
    const std::vector<int32_t> types(pts.size(), 0);
    CQorCurve2 curve;
    // The curve only points into the two vectors, so both must stay alive and unchanged in size
    // while it is in use.
    curve.integerPoints = pts.data();
    curve.pointTypes = types.data();
    curve.pointCount = uint32_t(pts.size());
    curve.closing = Closed;
    size_t pixels = 0;
    for (auto _ : state) {
        // The sections are built anew on each pass, so the time covers both the conversion to
        // sections and their flattening.
        const auto line = ToPixelline(curve.ToCurveSections());
        pixels += line.size();
        benchmark::DoNotOptimize(line.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pts.size()));
    state.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SectionsToPixelline10kOutline)->Unit(benchmark::kMillisecond);

void BM_PolyBezierToPixelLine10kOutline(benchmark::State& state)
{
    const std::vector<PointI> pts = Outline(10000);
    CCardinalSpline spline;
    spline.m_points = pts.data();
    spline.m_count = int32_t(pts.size());
    // The cast null pointer picks the overload for whole-number points and asks only for the size
    // of the chain; the second call fills it.
    std::vector<PointI> chain(size_t(spline.GetCardinalSplinePoints(static_cast<PointI*>(nullptr))));
    spline.GetCardinalSplinePoints(chain.data());
    // The Bézier chain is ready before the loop, so only its flattening is timed, without the
    // spline conversion.
    for (auto _ : state) {
        const auto line = PolyBezierToPolyline(chain, true, true);
        benchmark::DoNotOptimize(line.data());
    }
    // Items are the outline's points, not the longer chain's, which keeps the rate comparable with
    // the other two outline benchmarks.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pts.size()));
}
BENCHMARK(BM_PolyBezierToPixelLine10kOutline)->Unit(benchmark::kMillisecond);

} // namespace
