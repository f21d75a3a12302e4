// The word sculpt shape gallery filled with the engine's whole catalogue, as the
// assistant does when its view loads: the controller's shapes read, one outline picture
// per shape, the sections of each category run built and the gallery reloaded in its
// popover. Reported as shapes/s.
#include "Platform/AppKit/Headless/Harness.h"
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

} // namespace

BENCHMARK(BM_WordSculptShapeGalleryFill)->Unit(benchmark::kMillisecond);
