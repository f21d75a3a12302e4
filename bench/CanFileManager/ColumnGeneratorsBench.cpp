// Continuous satin columns and crosshatch fills: a column 1 m long and 8 mm wide at a
// density of 4 (target under 20 ms), and a crosshatch of 200 x 200 mm with a gap of 20,
// two angles and three holes (target under 50 ms).
#include "CanFileManager/CrossHatchFill.h"
#include "CanFileManager/StitchManager+ContinuousSatin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace ShapeListObjects;

namespace {

// A gently winding column of rungs every 5 mm: both sides interleaved, smooth points.
std::vector<PointI> WindingColumn(int lengthUnits, int width)
{
    std::vector<PointI> pts;
    // The end is included, so a length of 10000 gives 201 rungs and 402 points.
    for (int x = 0; x <= lengthUnits; x += 50) {
        // The wave is 300 units high to either side and repeats about every 9425 units, so a
        // column of 10000 holds a little more than one full wave.
        const int y = int(std::lround(300 * std::sin(x / 1500.0)));
        pts.push_back({x, y});
        // The second side is shifted in y only, so the width is measured vertically and not across
        // the slope.
        pts.push_back({x, y + width});
    }
    return pts;
}

void BM_ContinuousColumnNeedlePoints(benchmark::State& state)
{
    const auto pts = WindingColumn(int(state.range(0)), 80);
    const std::vector<int32_t> types(pts.size(), 0);
    ContinuousColumnDesc desc;
    // The description is made once outside the loop, so the figure covers the needle points alone.
    MakeContinuousColumnDesc(pts.data(), types.data(), int32_t(pts.size()), {}, desc);
    size_t needles = 0;
    for (auto _ : state) {
        const auto out = CStitchManager::GetContinuousColumnNeedlePts(desc, 4, 0, {}, nullptr, -1);
        needles = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(needles));
    state.SetLabel("needle points/s");
}
BENCHMARK(BM_ContinuousColumnNeedlePoints)->Arg(10000)->Unit(benchmark::kMillisecond);

void AddSquare(std::vector<PointI>& points, std::vector<int32_t>& types, std::vector<int32_t>& counts, int x0,
               int y0, int x1, int y1)
{
    // The first corner is repeated at the end, so a square takes five points.
    const PointI corners[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    points.insert(points.end(), corners, corners + 5);
    types.insert(types.end(), 5, 1);
    // The rings lie one after another in a single array, and only the counts tell where each ends;
    // their sum has to equal the number of points.
    counts.push_back(5);
}

void BM_CrosshatchFill(benchmark::State& state)
{
    std::vector<PointI> points;
    std::vector<int32_t> types, counts;
    // The first ring is the outline. The three after it lie wholly inside and do not overlap, so
    // they are the holes.
    AddSquare(points, types, counts, 0, 0, 2000, 2000);
    AddSquare(points, types, counts, 200, 200, 700, 600);
    AddSquare(points, types, counts, 1100, 300, 1700, 900);
    AddSquare(points, types, counts, 600, 1200, 1500, 1700);
    QorSoftware::CCrossHatchFill fill;
    fill.gap = 20;
    fill.angles = {45, 135};
    fill.singlePass = state.range(0) != 0;
    fill.SetShapeInfo(points, types, counts, 0, 0);
    size_t made = 0;
    for (auto _ : state) {
        // Both outputs start empty in each iteration, so made is the size of one fill and not a
        // running sum.
        std::vector<PointI> path;
        std::vector<int32_t> pathTypes;
        fill.MakeCrosshatchFill(path, pathTypes, {0, 0}, {0, 0});
        made = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(made));
    state.SetLabel(fill.singlePass ? "single pass, points/s" : "double pass, points/s");
}
BENCHMARK(BM_CrosshatchFill)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
