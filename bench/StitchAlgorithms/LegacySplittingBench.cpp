// Splitting a large legacy stitch list over a multi-hoop layout.
#include "StitchAlgorithms/Splitting/Splitting.h"

#include "FillRun.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using QorSoftware::CAbsStitch;
using QorSoftware::CSimpleDesign;
using QorSoftware::EAbsStitchCommand;
using QorSoftware::CommonTypes::PointI;

// A fill-like run of count stitches over width x height.
std::unique_ptr<CSimpleDesign> LegacyFill(size_t count, int width, int height)
{
    auto d = std::make_unique<CSimpleDesign>();
    QorSoftware::ColourData colour{};
    colour.colours[0] = 0x00B14300;
    // This colour stitch sits in the corner where FillRun begins and is the first of the count.
    d->AddColourStitch(colour, {-width / 2, -height / 2}, false);
    CAbsStitch s;
    s.command = uint8_t(EAbsStitchCommand::Stitch);
    // One is taken off for the colour stitch, so count must be at least 1: zero would wrap round
    // to a huge unsigned number. The single stitch object is reused and only its position changes.
    QorSoftware::BenchFill::FillRun(count - 1, width, height, [&](PointI p) {
        s.position = p;
        d->AddStitch(s);
    });
    return d;
}

void BM_LegacyDesignSplitThreeByTwoAutomatic(benchmark::State& state)
{
    using namespace QorSoftware::StitchAlgorithms::Splitting;
    // Three by two hoops of 1600 x 1500 come to 4800 x 3000 side by side, more than the 4000 x
    // 2600 of the design.
    const auto source = LegacyFill(size_t(state.range(0)), 4000, 2600);
    for (auto _ : state) {
        state.PauseTiming();
        // The splitter gets a pointer it may write through, so each iteration works on its own
        // clone, made off the clock, and the source stays as built.
        auto design = source->Clone();
        state.ResumeTiming();
        CSplitting splitter(design.get());
        std::vector<CSplitDesign> out;
        const int ok = splitter.DesignSplit({1600, 1500}, 3, 2, 200, SplitAutomatic, AlignCorners, CompensationLow,
                                            ConnectAlongCut, out);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LegacyDesignSplitThreeByTwoAutomatic)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace
