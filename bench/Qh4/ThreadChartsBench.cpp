// Nearest thread of the built-in charts: single lookups on the largest chart and a
// run of random colours spread over all nine charts.
#include "Qh4ThreadCharts/GetNearestOldColour.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace QorSoftware;

namespace {

std::vector<std::uint32_t> RandomColours(size_t count)
{
    std::mt19937 random(7);
    std::vector<std::uint32_t> colours(count);
    for (std::uint32_t& c : colours)
        c = random() & 0x00FFFFFF;
    return colours;
}

// No exact row for these colours, so each lookup walks the 374 rows twice.
void NearestOldColourOnTheLargestChart(benchmark::State& state)
{
    const std::vector<std::uint32_t> colours = RandomColours(1024);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetNearestOldColour(colours[i & 1023], RARayon));
        ++i;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(NearestOldColourOnTheLargestChart)->Unit(benchmark::kMicrosecond);

void NearestRowOnTheLargestChart(benchmark::State& state)
{
    const std::vector<std::uint32_t> colours = RandomColours(1024);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindNearestChartRow(RARayonColours, colours[i & 1023]));
        ++i;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(NearestRowOnTheLargestChart)->Unit(benchmark::kMicrosecond);

void HundredThousandColoursOverAllCharts(benchmark::State& state)
{
    const std::vector<std::uint32_t> colours = RandomColours(100000);
    for (auto _ : state) {
        for (size_t i = 0; i < colours.size(); ++i)
            benchmark::DoNotOptimize(GetNearestOldColour(colours[i], static_cast<OldManufacturers>(i % 9)));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(colours.size()));
}
BENCHMARK(HundredThousandColoursOverAllCharts)->Unit(benchmark::kMillisecond);

} // namespace
