// Direve: a handle drag's relayout, the equal-arc split of the ellipse, and a preview
// rebuilt from large designs.
#include "EmbroideryEditing/DireveView.h"
#include "EmbroideryEditing/InterfaceTools/EllipseMaths.h"
#include "EmbroideryEditing/tests/support/FakeDireveView.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware::EmbroideryEditing;

namespace {

// 24 copies of a 20,000-stitch design round an ellipse, laid out again per drag event.
void BM_DireveDragRelayout24Copies(benchmark::State& state)
{
    QorTest::DireveScene s;
    s.Add(QorTest::SizedEmbroidery(300, 200, 0, 0, 20000));
    DireveProperties p;
    p.repeats = 24;
    if (!s.view->Preview(p)) {
        state.SkipWithError("no preview");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // The band moves out and back, as a drag does.
        const int y = -int(s.view->MiddleRadius()) - (step++ % 2 ? 1 : -1);
        s.view->OnLButtonDown({}, {0, -int(s.view->MiddleRadius())});
        s.view->OnMouseMove({}, {0, y});
        s.view->OnLButtonUp({}, {0, y});
        benchmark::DoNotOptimize(s.view->ResultList());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 24);
}
BENCHMARK(BM_DireveDragRelayout24Copies)->Unit(benchmark::kMillisecond);

void BM_DireveSplitEllipse48(benchmark::State& state)
{
    const EllipseMaths ellipse{400, 250, 0, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(ellipse.SplitEllipse(48, 10));
    state.SetItemsProcessed(int64_t(state.iterations()) * 48);
}
BENCHMARK(BM_DireveSplitEllipse48)->Unit(benchmark::kMicrosecond);

// 6 copies of two 50,000-stitch designs, rebuilt from the selection each time.
void BM_DirevePreviewRebuild(benchmark::State& state)
{
    QorTest::DireveScene s;
    s.Add(QorTest::SizedEmbroidery(300, 200, -400, 0, 50000));
    s.Add(QorTest::SizedEmbroidery(200, 300, 400, 0, 50000));
    DireveProperties p;
    p.repeats = 6;
    int margin = 0;
    for (auto _ : state) {
        // A changed compared property rebuilds the copies.
        p.hoopMargin = 20 + (margin++ % 2);
        benchmark::DoNotOptimize(s.view->Preview(p));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 6);
}
BENCHMARK(BM_DirevePreviewRebuild)->Unit(benchmark::kMillisecond);

} // namespace
