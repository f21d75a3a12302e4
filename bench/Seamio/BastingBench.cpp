// Basting along a straight line of 1 m with a line point every millimetre
// (target < 1 ms): the stitch list alone, and encoded into a chunk as a
// composite's basting is.
#include <benchmark/benchmark.h>

#include "Seamio/DesignElements/SDE_BastingHelper.h"
#include "Seamio/tests/ShapeTestSupport.h"

namespace {
// Lengths are in micrometres, as the line's ends show: 6000 is 6 mm, so a metre takes about 167
// stitch lengths. Both benchmarks call this inside their loops, which adds the filling of the
// struct to the time.
SDE_BastingHelper::Configuration_T Basting()
{
    SDE_BastingHelper::Configuration_T c;
    c.stitchLength = VFIXED(6000);
    c.startStitchLength = VFIXED(1500);
    c.cornerMergeLength = VFIXED(3000);
    c.tieOffLength = VFIXED(1000);
    c.minSharpDistance = VFIXED(3000);
    c.startStitchCount = 3;
    c.startStitchRepeat = 2;
    c.bastingCut = true;
    c.cutAtEnd = true;
    return c;
}

const shapetest::PolylineShape& Metre()
{
    static const shapetest::PolylineShape line({shapetest::Point(-500000, 0), shapetest::Point(500000, 0)}, 1000);
    return line;
}

void BM_BastingListOfOneMetre(benchmark::State& state)
{
    // Holds the length of the last list. The input is the same each time, so multiplying it by the
    // iterations gives the items processed.
    std::size_t stitches = 0;
    for (auto _ : state) {
        SDE_BastingHelper::StitchList list;
        SDE_BastingHelper::Instance()->createBastingStitchListFromShape(&Metre(), Basting(), list);
        stitches = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["stitches"] = static_cast<double>(stitches);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stitches));
}
BENCHMARK(BM_BastingListOfOneMetre)->Unit(benchmark::kMicrosecond);

void BM_BastingChunkOfOneMetre(benchmark::State& state)
{
    for (auto _ : state) {
        SD_STITCH_DATA data;
        SDE_BastingHelper::Instance()->CreateStitchData(&Metre(), Basting(), data);
        // The chunk's array is the caller's to free. Without this each iteration would leave one
        // behind.
        delete[] data.data;
    }
}
BENCHMARK(BM_BastingChunkOfOneMetre)->Unit(benchmark::kMicrosecond);
} // namespace
