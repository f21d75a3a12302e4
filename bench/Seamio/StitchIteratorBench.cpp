// A normal-pattern stitch iterator over 500,000 stitches with GetCurrentStitch:
// static (targets >= 30 M stitches/s) and dynamic with its own lock (>= 15 M/s);
// and one run-time monitor scope outside an open caller (< 20 ns).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"
#include "Seamio/tests/IteratorTestSupport.h"

namespace {
constexpr std::size_t kStitches = 500000;

// A zigzag of short SDC001 stitches as a satin column holds them.
RCPtr<SDC_StitchDataContainer> zigzag()
{
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < kStitches; ++i) {
        bytes.push_back(static_cast<unsigned char>(i % 2 ? 40 : -40));
        bytes.push_back(static_cast<unsigned char>(3 + i % 5));
    }
    SD_STITCH_DATA d;
    d.containerType = SD_STITCH_DATA_SDC001;
    d.resolutionX = d.resolutionY = d.resolutionZ = 10;
    d.size = static_cast<unsigned int>(bytes.size());
    d.data = new unsigned char[bytes.size()];
    std::memcpy(d.data, bytes.data(), bytes.size());
    RCPtr<SDC_StitchDataContainer> c(new SDC_StitchDataContainerSDC001(d));
    c->PostInitialize();
    return c;
}

void walk(benchmark::State& state, unsigned int mode)
{
    // One and a half times as wide as stored.
    FakePattern pattern(zigzag());
    pattern.width = pattern.width * 3 / 2;
    SDS_StitchIteratorNormalPattern it(&pattern, pattern.mutex, 0, mode);
    for (auto _ : state) {
        int sum = 0;
        it.First(SD_DIRECTION_FORWARD);
        while (!it.IsDone(SD_DIRECTION_FORWARD)) {
            SD_STITCH_UM s;
            it.GetCurrentStitch(s);
            sum += s.x.raw();
            it.NextStitch(SD_DIRECTION_FORWARD);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kStitches));
}

void BM_NormalIteratorStatic(benchmark::State& state) { walk(state, 0); }
void BM_NormalIteratorDynamic(benchmark::State& state) { walk(state, SDS_ITERATOR_DYNAMIC); }

void BM_RunTimeMonitorScope(benchmark::State& state)
{
    unsigned int id = RunTimeMonitor::Instance()->RegisterFunction("BenchScope");
    for (auto _ : state) {
        RunTimeMonitor::Function scope(id);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_NormalIteratorStatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalIteratorDynamic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunTimeMonitorScope);
