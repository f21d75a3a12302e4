// Group resizer throughput: a design of satin columns and fill blocks resized by 1.5
// with its sections laid again. Figures are input stitches per second.
#include "StitchAlgorithms/Resize/GroupResizer.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointI;

namespace {

// Alternating satin columns (4 mm wide, rows 0.3 mm apart) and fills (3 cm rows
// 0.4 mm apart, needle points every 3 mm), each in a colour block of its own.
CEmbSubDesign SatinAndFill(int stitches)
{
    CEmbSubDesign d;
    d.stitches.reserve(size_t(stitches) + 1000);
    int block = 0;
    while (int(d.stitches.size()) < stitches) {
        const int x0 = (block % 10) * 400, y0 = (block / 10) * 1600;
        CEmbThread t;
        t.manufacturerName = "Bench Rayon";
        t.serialNumber = std::to_string(block % 7);
        d.AddColourStitch(t, {x0, y0}, true, true);
        if (block % 2 == 0) {
            for (int k = 0; k < 1000; ++k)
                d.AddStitch(CEmbStitch({x0 + (k % 2) * 40, y0 + (3 * k) / 2}, EmbStitchType::Stitch, true, true));
        } else {
            for (int r = 0; r < 90; ++r)
                for (int x = 0; x <= 300; x += 30)
                    d.AddStitch(CEmbStitch({x0 + (r % 2 == 0 ? x : 300 - x), y0 + 4 * r}, EmbStitchType::Stitch,
                                           true, true));
        }
        ++block;
    }
    return d;
}

void BM_ResizeSatinAndFill(benchmark::State& state)
{
    const CEmbSubDesign source = SatinAndFill(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        CEmbSubDesign d = source;
        state.ResumeTiming();
        StitchAlgorithms::ResizeDesign(d, 1.5, 1.5, {0, 0}, 5, 20, 150, 50, 0, false);
        benchmark::DoNotOptimize(d.stitches.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(source.stitches.size()));
}

} // namespace

// Linear in stitches: 25,000 to 100,000 (the target size).
BENCHMARK(BM_ResizeSatinAndFill)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
