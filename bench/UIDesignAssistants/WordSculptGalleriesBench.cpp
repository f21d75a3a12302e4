// The word sculpt shape gallery filled with the engine's whole catalogue, as the
// assistant does when its view loads: the controller's shapes read, one outline picture
// per shape, the sections of each category run built and the gallery reloaded in its
// popover; and the same followed by the popover's first showing, which draws the
// outlines in view. Reported as shapes/s.
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptGalleries.h"
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptParams.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WordSculptShapeGalleryFill(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto params = WordSculptParams::Make();
    auto galleries = QorPlatform::Foundation::Make<WordSculptGalleries>(params);
    galleries->makePopovers();
    const auto shapes = params->getWordSculptController()->GetShapes().size();
    for (auto _ : state)
        galleries->viewDidLoad_galleryViewShapes();
    harness.RunUntilIdle();
    state.counters["shapes"] = double(shapes);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(shapes));
}

void BM_WordSculptShapeGalleryFillAndShow(benchmark::State& state)
{
    using namespace QorPlatform;
    AppKit::Headless::Harness harness;
    auto params = WordSculptParams::Make();
    auto galleries = Foundation::Make<WordSculptGalleries>(params);
    galleries->makePopovers();
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 620, 520));
    auto button = Foundation::Make<AppKit::Button>(Foundation::MakeRect(20, 20, 120, 26));
    window->ContentView()->AddSubview(button);
    window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    const auto shapes = params->getWordSculptController()->GetShapes().size();
    for (auto _ : state) {
        galleries->viewDidLoad_galleryViewShapes();
        galleries->clickShape(button);
        galleries->popoverShapes()->GetWindow()->DisplayIfNeeded();
        state.PauseTiming();
        galleries->popoverShapes()->Close();
        harness.RunUntilIdle();
        state.ResumeTiming();
    }
    window->Close();
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(shapes));
}

} // namespace

BENCHMARK(BM_WordSculptShapeGalleryFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordSculptShapeGalleryFillAndShow)->Unit(benchmark::kMillisecond);
