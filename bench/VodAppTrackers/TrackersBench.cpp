// The selection tracker: one corner drag step as the selection tools run it (rebuilding
// and invalidating every part), a hit test against all eleven parts, and drawing the
// tracker into a recording context. None of it depends on how many objects are selected.
#include "VodApp/Utility/TrackerPartManager.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace QorSoftware::VodApp::Trackers;
using QorPlatform::Graphics::CurrentContextScope;
using QorPlatform::Graphics::GraphicsContext;

namespace {

const RectF kSelection{-400, -300, 800, 600};

TrackerPartManager BenchTracker()
{
    TrackerPartManager m;
    m.SetupTrackerParts({}, false, 1, [](RectF& r) {
        r = kSelection;
        return true;
    });
    return m;
}

void BM_CornerDragStep(benchmark::State& state)
{
    TrackerPartManager m = BenchTracker();
    const auto rebuild = [&](bool) { m.SetupTrackerParts({}, false, 1, [](RectF&) { return true; }); };
    double invalidated = 0;
    const auto invalidate = [&] {
        for (const TrackerPartPtr& p : m.parts)
            InvalidateTrackerPart(*p, 1, [&](const RectF& r) { invalidated += r.width; });
    };
    m.TrackerMouseDown({400, 300}, [](bool) {}, 4);
    double x = 400;
    for (auto _ : state) {
        // Back and forth, so the selection keeps its size.
        x = x > 500 ? 400 : x + 1;
        m.TrackerMouseDragged(1, {x, 300}, 0, invalidate, rebuild, [](TrackerPartType) {});
    }
    benchmark::DoNotOptimize(invalidated);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CornerDragStep);

void BM_HitTestAllParts(benchmark::State& state)
{
    const TrackerPartManager m = BenchTracker();
    // Inside the outline, the last part, off every handle: all eleven parts are tried.
    const PointD inside{200, 100};
    for (auto _ : state)
        benchmark::DoNotOptimize(m.HitTest(inside, 4));
    state.SetItemsProcessed(state.iterations() * int64_t(m.parts.size()));
}
BENCHMARK(BM_HitTestAllParts);

// Into a recording context over a canvas of the given side: at 1 pixel the rasterizer
// clips nearly everything, which leaves the tracker's own work and the recording (the
// figure held to 0.1 ms); at 1024 the platform rasterizer fills and strokes every
// handle, 33 cairo operations in the drawing order of the parts, over 90 % of the time
// in cairo (the move outline's two strokes alone about 0.09 ms), shown for comparison.
void BM_DrawTracker(benchmark::State& state)
{
    const TrackerPartManager m = BenchTracker();
    const int side = int(state.range(0));
    std::vector<uint32_t> pixels(size_t(side) * size_t(side));
    const auto ctx = GraphicsContext::WithPixels(pixels.data(), side, side, 1);
    ctx->SetRecording(true);
    ctx->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Translation(side / 2.0, side / 2.0));
    CurrentContextScope scope(ctx);
    for (auto _ : state) {
        m.DrawTracker(1, ETrackerHandleStyle::ResizeHandles, false, true);
        ctx->ClearRecording();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTracker)->Arg(1)->Arg(1024);

} // namespace
