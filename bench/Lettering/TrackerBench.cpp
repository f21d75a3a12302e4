// Envelope outlines the lettering engine asks for on every layout.
#include "Lettering/Trackers/LLBridgeTracker.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BridgeTopBottomPoints(benchmark::State& state)
{
    LetterLib::LLBridgeTracker tracker;
    tracker.SetBridgeStyle(uint8_t(state.range(0)));
    tracker.InitializeTrackerBounds(LetterLib::RectI{0, 0, 2000, 800});
    size_t pixels = 0;
    for (auto _ : state) {
        LetterLib::PointI* top = nullptr;
        LetterLib::PointI* bottom = nullptr;
        size_t count = 0;
        tracker.GetTopBtmPoints(&top, &bottom, &count, 1);
        benchmark::DoNotOptimize(top);
        pixels += count;
        tracker.Free(top);
        tracker.Free(bottom);
    }
    state.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}
// An arch, the six-point wave and a slanted band.
BENCHMARK(BM_BridgeTopBottomPoints)->Arg(0)->Arg(8)->Arg(9);

} // namespace
