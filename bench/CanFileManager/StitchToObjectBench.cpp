// Stitch-to-object conversion of large designs and the fill finder over long blocks,
// in stitches per second.
#include "CanFileManager/StitchToObject/FillFinder.h"
#include "CanFileManager/StitchToObject/StitchToObject.h"
#include "Qh4Values/EmbThread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using namespace QorSoftware;
using CommonTypes::PointI;

// Sections of 400 stitches in turn: a satin column, a feather (rungs alternately long
// and short) and tatami rows of four stitches each; a colour change every few thousand
// stitches.
std::vector<StitchToCan::tStitch> MakeStitches(int count)
{
    constexpr int kSection = 400;
    std::vector<StitchToCan::tStitch> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int k = i % kSection;
        const int top = (i / kSection) * 2000;
        PointI p;
        switch ((i / kSection) % 3) {
        case 0:
            p = {k % 2 ? 40 : 0, top + k * 4};
            break;
        case 1:
            p = {k % 2 ? ((k / 2) % 2 ? 150 : 300) : 0, top + k * 2};
            break;
        default: {
            const int row = k / 4, step = k % 4 + 1;
            p = {row % 2 ? 400 - 100 * step : 100 * step, top + row * 8};
            break;
        }
        }
        const uint8_t type = (i % 5000 == 0) ? 1 : 0;
        out.push_back({p, type, 0.0, 0});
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
    size_t counts[6] = {};
    for (auto _ : state) {
        StitchToCan::CFillFinder finder(stitches.data(), int(stitches.size()), 0, true, true);
        benchmark::DoNotOptimize(finder.turns.data());
        std::fill(std::begin(counts), std::end(counts), 0);
        for (const auto& fill : finder.fills)
            ++counts[size_t(fill.type) % 6];
    }
    // What the finder recognised, to see that every kind of run is timed.
    state.counters["satins"] = double(counts[StitchToCan::kFillSatin]);
    state.counters["feathers"] = double(counts[StitchToCan::kFillFeather]);
    state.counters["fills"] = double(counts[StitchToCan::kFillFill]);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillFinder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
