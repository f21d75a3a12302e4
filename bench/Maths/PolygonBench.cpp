// Throughput of the polygon tools on inputs the benchmarks build themselves.
#include "Maths/BorderTracer.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/OffsetPolygon.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonIntersect.h"
#include "Maths/ScanLineFill.h"
#include "Maths/Triangulate.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using namespace QorSoftware::Maths;
using QorSoftware::CommonTypes::PointI;

namespace {

// A wavy closed polygon of n vertices around (cx, cy).
std::vector<PointI> WavyPolygon(int n, int radius, double phase, int cx = 0, int cy = 0)
{
    std::vector<PointI> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * i / n;
        const double r = radius * (1.0 + 0.05 * std::sin(40 * a + phase));
        pts.push_back({cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a)))});
    }
    return pts;
}

// The closed pixel line through the polygon's vertices.
std::vector<PointI> PixelOutline(const std::vector<PointI>& polygon)
{
    std::vector<PointI> line;
    for (size_t i = 0; i < polygon.size(); ++i)
        LineToPointsArray(&line, polygon[i], polygon[(i + 1) % polygon.size()]);
    return line;
}

void BM_ScanLineFill(benchmark::State& state)
{
    // About 100,000 outline pixels.
    const auto outline = PixelOutline(WavyPolygon(4000, 10500, 0.0));
    const std::vector<int32_t> counts{int32_t(outline.size())};
    std::vector<Sline> spans;
    for (auto _ : state) {
        GetScanLinesToFillPolygon(outline, counts, spans, BridgeSinglePixelGaps, false);
        benchmark::DoNotOptimize(spans.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(outline.size()));
    state.counters["outline_pixels"] = double(outline.size());
}
BENCHMARK(BM_ScanLineFill)->Unit(benchmark::kMillisecond);

void BM_PolygonIntersectionTest(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto a = WavyPolygon(n, 100000, 0.0);
    const auto b = WavyPolygon(n, 100000, 1.0, 3000, 0);
    CPolygonIntersect pi;
    pi.SetPolygonData1(a.data(), n);
    pi.SetPolygonData2(b.data(), n);
    std::vector<PointI> points;
    std::vector<double> p, q;
    for (auto _ : state)
        benchmark::DoNotOptimize(pi.CollectNewIntersectPoints(points, p, q));
    state.SetItemsProcessed(int64_t(state.iterations()) * 2 * n);
}
BENCHMARK(BM_PolygonIntersectionTest)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_OffsetPolygon(benchmark::State& state)
{
    const OffsetShape shape{WavyPolygon(2000, 20000, 0.0), WavyPolygon(500, 5000, 2.0)};
    for (auto _ : state) {
        OffsetGroups groups;
        OffsetPolygon(shape, -150.0, JoinRound, groups, false);
        benchmark::DoNotOptimize(groups.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2500);
}
BENCHMARK(BM_OffsetPolygon)->Unit(benchmark::kMillisecond);

// A fabric piece around a long thin strip: its straight sides lie in a few pixel rows,
// where each nearest-pixel search of the refit must not scan the whole row.
void BM_RefitLongStripOutline(benchmark::State& state)
{
    const int length = int(state.range(0));
    const std::vector<PointI> outline = {{0, 0}, {length, -1}, {length, 100}, {0, 100}, {0, 0}};
    for (auto _ : state) {
        std::vector<PointI> points;
        std::vector<int> types;
        GetControlPointsFromPolyline(outline.data(), int(outline.size()), points, types,
                                     ReduceControlPointsPrecision(1));
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(outline.size()));
}
BENCHMARK(BM_RefitLongStripOutline)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_Triangulate(benchmark::State& state)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> c(-50000, 50000);
    auto pts = WavyPolygon(1000, 60000, 0.0);
    while (pts.size() < 5000)
        pts.push_back({c(rng), c(rng)});
    const int count = int(pts.size());
    for (auto _ : state) {
        CTriangulate t;
        t.InitializePoints(1, &count, pts.data(), false);
        benchmark::DoNotOptimize(t.Triangulate());
        benchmark::DoNotOptimize(t.GetNumberOfTriangles());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_Triangulate)->Unit(benchmark::kMillisecond);

// The pixel outline of a square of the given side: long runs on one x or y, inserted
// in x order, make each insertion rebuild triangles along the whole first side, so
// the time grows with the square of the side (a satin area's direction-line search).
void BM_TriangulateSquareOutline(benchmark::State& state)
{
    const int side = int(state.range(0));
    const auto outline = PixelOutline({{0, 0}, {0, side}, {side, side}, {side, 0}});
    const int count = int(outline.size());
    for (auto _ : state) {
        CTriangulate t;
        t.InitializePoints(1, &count, outline.data(), false);
        benchmark::DoNotOptimize(t.Triangulate());
        benchmark::DoNotOptimize(t.GetNumberOfTriangles());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_TriangulateSquareOutline)->Arg(500)->Arg(1500)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_BorderTracer(benchmark::State& state)
{
    // 2000 x 2000 pixels with 100 round blobs, each with a hole.
    const int w = 2000, h = 2000;
    std::vector<int32_t> image(size_t(w) * h, 0);
    for (int by = 0; by < 10; ++by)
        for (int bx = 0; bx < 10; ++bx) {
            const int cx = 100 + 200 * bx, cy = 100 + 200 * by;
            for (int y = cy - 80; y <= cy + 80; ++y)
                for (int x = cx - 80; x <= cx + 80; ++x) {
                    const int r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                    if (r2 <= 80 * 80 && r2 > 25 * 25)
                        image[size_t(x) + size_t(y) * w] = 1;
                }
        }
    for (auto _ : state) {
        CBorderTracer tracer;
        tracer.m_image = image.data();
        tracer.m_size = {w, h};
        tracer.m_reduceToControlPoints = false;
        tracer.CreateBorderPoints();
        benchmark::DoNotOptimize(tracer.m_numberOfShapes);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * w * h);
}
BENCHMARK(BM_BorderTracer)->Unit(benchmark::kMillisecond);

} // namespace
