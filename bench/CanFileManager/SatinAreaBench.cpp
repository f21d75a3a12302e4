// Satin areas: a 150 x 50 mm area crossed by 8 direction lines through the stitcher
// (underlay and satin; needle points per second), and the automatic direction lines of
// a wavy band whose outline is about 2,000 pixels long (outline pixels per second).
#include "CanFileManager/CreateStitches/SatinArea-Impl.h"
#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"
#include "CanFileManager/DesignObjectsSatinType.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace ShapeListObjects;

namespace {

constexpr int32_t kLength = 1500;
constexpr int32_t kWidth = 500;
constexpr int kLines = 8;

void BM_SatinAreaStitchShape(benchmark::State& state)
{
    const std::vector<PointI> points{{0, 0}, {kLength, 0}, {kLength, kWidth}, {0, kWidth}};
    const std::vector<ECurvePointType> curveTypes(points.size(), ECurvePointType::CornerPoint);
    const std::vector<int32_t> types(points.size(), 1);
    SSatinArea area(points.data(), curveTypes.data(), int32_t(points.size()));
    area.Shape()->endIndex = 2;
    // Lines across the long sides, evenly spaced.
    for (int k = 1; k <= kLines; ++k) {
        const double at = double(k) / (kLines + 1);
        area.AddDirectionLine(at, 3 - at);
    }
    size_t needles = 0;
    for (auto _ : state) {
        std::vector<std::vector<PointI>> runs;
        CSatinArea::StitchShape(runs, points.data(), types.data(), int32_t(points.size()), area,
                                area.State().Lines(), {}, false);
        needles = 0;
        for (const auto& run : runs)
            needles += run.size();
        benchmark::DoNotOptimize(runs.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(needles));
}
BENCHMARK(BM_SatinAreaStitchShape)->Unit(benchmark::kMillisecond);

// A band 5 mm wide along one period of a sine wave, its sides of `perSide` corners.
std::vector<PointI> WavyBand(int perSide)
{
    constexpr double kTau = 2 * 3.141592653589793;
    std::vector<PointI> a, b;
    for (int i = 0; i < perSide; ++i) {
        const double t = double(i) / (perSide - 1);
        const double x = 900 * t, y = 200 * std::sin(kTau * t);
        const double dx = 900, dy = 200 * kTau * std::cos(kTau * t);
        const double len = std::hypot(dx, dy);
        a.push_back({int32_t(std::lround(x - 25 * dy / len)), int32_t(std::lround(y + 25 * dx / len))});
        b.push_back({int32_t(std::lround(x + 25 * dy / len)), int32_t(std::lround(y - 25 * dx / len))});
    }
    a.insert(a.end(), b.rbegin(), b.rend());
    return a;
}

void BM_SatinAreaDirectionLines(benchmark::State& state)
{
    const std::vector<PointI> points = WavyBand(int(state.range(0)));
    const std::vector<ECurvePointType> types(points.size(), ECurvePointType::CornerPoint);
    SSatinArea area(points.data(), types.data(), int32_t(points.size()));
    area.State().PixelLine()->RegeneratePixelLineIfNeeded();
    const size_t pixels = area.State().PixelLine()->Pixels().size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(area.GenerateDirectionLines());
        benchmark::DoNotOptimize(area.State().Lines().data());
    }
    state.counters["pixels"] = double(pixels);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pixels));
}
BENCHMARK(BM_SatinAreaDirectionLines)->Arg(32)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
