// Satin areas through the satin-area stitcher: a 150 x 50 mm area crossed by 8
// direction lines, underlay and satin. Figures are needle points per second.
#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"
#include "CanFileManager/DesignObjectsSatinType.h"

#include <benchmark/benchmark.h>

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

} // namespace
