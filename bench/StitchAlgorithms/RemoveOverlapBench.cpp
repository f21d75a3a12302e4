// Overlap removal throughput: two fills of 20 x 20 cm, 100,000 stitches each, the
// second over half of the first. Figures are stitches of both designs per second.
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointI;

namespace {

// Rows 0.3 mm apart with a needle point every 1.3 mm or so.
CEmbSubDesign Fill(int x0, int y0, int side, int stitches)
{
    CEmbSubDesign d;
    CEmbThread t;
    t.manufacturerName = "Bench Rayon";
    t.serialNumber = "1";
    d.AddColourStitch(t, {x0, y0}, true, true);
    const int rows = side / 3 + 1, perRow = std::max(2, stitches / rows);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < perRow; ++k) {
            const int x = side * k / (perRow - 1);
            d.AddStitch(CEmbStitch({x0 + (r % 2 == 0 ? x : side - x), y0 + 3 * r}, EmbStitchType::Stitch, true, true));
        }
    return d;
}

void BM_RemoveOverlapOfTwoFills(benchmark::State& state)
{
    const int side = int(state.range(0));
    const int stitches = int(state.range(1));
    const CEmbSubDesign lower = Fill(0, 0, side, stitches), upper = Fill(side / 2, side / 4, side, stitches);
    for (auto _ : state) {
        state.PauseTiming();
        CEmbSubDesign a = lower, b = upper;
        state.ResumeTiming();
        std::vector<IEmbSubDesign*> designs{&a, &b};
        benchmark::DoNotOptimize(StitchAlgorithmsQh4::RemoveOverlapStitches(designs, true, false, 5, nullptr));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(lower.stitches.size() + upper.stitches.size()));
}

} // namespace

// 5 cm with 25,000 stitches each up to the target of 20 cm with 100,000 each.
BENCHMARK(BM_RemoveOverlapOfTwoFills)
    ->Args({1000, 25000})
    ->Args({1400, 50000})
    ->Args({2000, 100000})
    ->Unit(benchmark::kMillisecond);
