// Zoom steps of a document view in a scroll view with two buddies in their own scroll
// views following every step (zoom, mode, document size and centre), as the assistant
// pages and the splitter keep their previews in step.
#include "SkeinhubUI1/Core/ZoomView.h"

#include "Platform/AppKit/ScrollView.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

constexpr int kSteps = 10'000;

struct Shown {
    std::shared_ptr<QorPlatform::AppKit::ScrollView> scroll;
    std::shared_ptr<QORZoomView> view;
};

Shown MakeShown(double w, double h)
{
    Shown s;
    s.scroll = Make<QorPlatform::AppKit::ScrollView>(MakeRect(0, 0, w, h));
    s.view = QORZoomView::Make(MakeRect(0, 0, w, h));
    s.view->SetZoomBuddyIdentifier("QORSplitterViewZoomBuddy");
    s.scroll->SetDocumentView(s.view);
    s.view->AwakeFromLayout(); // set up in its clip view, as a layout does
    return s;
}

void BM_ZoomStepsWithTwoBuddies(benchmark::State& state)
{
    const std::vector<Shown> views = {MakeShown(1200, 800), MakeShown(600, 400), MakeShown(600, 400)};
    for (auto _ : state) {
        // In and out by the click steps around the middle, never reaching a limit.
        for (int i = 0; i < kSteps; ++i) {
            if ((i / 8) % 2 == 0)
                views[0].view->ZoomInWithDefault();
            else
                views[0].view->ZoomOutWithDefault();
        }
        benchmark::DoNotOptimize(views[2].view->CurrentZoom());
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_ZoomStepsWithTwoBuddies)->Unit(benchmark::kMillisecond);

} // namespace
