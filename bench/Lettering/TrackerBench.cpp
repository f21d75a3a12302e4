// Envelope outlines the lettering engine asks for on every layout, and the block
// envelope's point drag.
#include "Lettering/Trackers/LLBlockTracker.h"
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

// A block envelope of two 25-point curve sides: one point drag checks every pair of
// handles before and after the move.
void BM_BlockMoveHandle(benchmark::State& state)
{
    const int perSide = int(state.range(0)) / 2;
    LetterLib::LLBlockTracker tracker;
    tracker.InitializeTrackerBounds(LetterLib::RectI{0, 0, 2000, 800});
    tracker.SetIsReflectTopBottom(true);
    tracker.SetSideInfo(LetterLib::EBlockSide::top, LetterLib::EBlockTrackerType::simpleQorCurve, uint32_t(perSide));
    int step = 0;
    for (auto _ : state) {
        // Up and down by a few units, so every drag is accepted.
        const int y = (step++ % 2) ? -10 : -20;
        tracker.MoveHandle(1000, y, LetterLib::LLAnchor(LetterLib::BlockPoint, uint32_t(perSide / 2)), false, false);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlockMoveHandle)->Arg(50)->Unit(benchmark::kMicrosecond);

// The lettering engine's outlines of a 20-point curve side.
void BM_BlockTopBottomPolyline(benchmark::State& state)
{
    LetterLib::LLBlockTracker tracker;
    tracker.InitializeTrackerBounds(LetterLib::RectI{0, 0, 2000, 800});
    tracker.SetIsReflectTopBottom(false);
    tracker.SetSideInfo(LetterLib::EBlockSide::top, LetterLib::EBlockTrackerType::simpleQorCurve, 20);
    for (int i = 1; i < 19; ++i)
        tracker.SetPoint(LetterLib::EBlockSide::top, uint32_t(i), LetterLib::PointF{float(i) * 100, float((i % 3) * 60 - 60)});
    size_t points = 0;
    for (auto _ : state) {
        const auto lines = tracker.GetTopBottomPolyline(1.0f);
        points += lines.first.size() + lines.second.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlockTopBottomPolyline)->Unit(benchmark::kMicrosecond);

} // namespace
