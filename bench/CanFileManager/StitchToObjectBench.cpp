// Stitch-to-object conversion of large designs and the fill finder over long blocks,
// in stitches per second.
#include "CanFileManager/StitchToObject/FillFinder.h"
#include "CanFileManager/StitchToObject/StitchToObject.h"
#include "Qh4Values/EmbThread.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace QorSoftware;

// Satin columns and tatami-like rows, a colour change every few thousand stitches.
std::vector<StitchToCan::tStitch> MakeStitches(int count)
{
    std::vector<StitchToCan::tStitch> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int row = i % 400;
        const bool satin = (i / 400) % 2 == 0;
        const int width = satin ? 40 : 300;
        const uint8_t type = (i % 5000 == 0) ? 1 : 0;
        out.push_back({{row % 2 ? width : 0, (i / 400) * 500 + row * (satin ? 4 : 3)}, type, 0.0, 0});
    }
    return out;
}

void BM_ConvertDesignToObjects(benchmark::State& state)
{
    Qh4::CEmbSubDesign design;
    for (const auto& s : MakeStitches(int(state.range(0))))
        design.AddStitch(Qh4::CEmbStitch(s.position, Qh4::EmbStitchType(s.stitchType), true, true));
    design.SetColourCount(1);
    design.SetColour(0, Qh4::MakeSoldierBlue());
    for (auto _ : state) {
        StitchToCan::S2CObjects records;
        StitchToCan::ConvertDesignToObjects(design, records);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConvertDesignToObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FillFinder(benchmark::State& state)
{
    auto stitches = MakeStitches(int(state.range(0)));
    for (auto& s : stitches)
        s.stitchType = 0;
    for (auto _ : state) {
        StitchToCan::CFillFinder finder(stitches.data(), int(stitches.size()), 0, true, true);
        benchmark::DoNotOptimize(finder.turns.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillFinder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
