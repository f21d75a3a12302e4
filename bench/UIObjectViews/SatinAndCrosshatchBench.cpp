// The crosshatch preview of a 200 x 200 point view at realsize 100 with two line sets,
// and a satin column of 100 density markers made into its view and written back.
#include "SkeinhubUI1/ObjectViews/FillViews/CrosshatchFillVC.h"
#include "SkeinhubUI1/ObjectViews/LineViews/SatinColumnViews.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Indicators.h"

#include <benchmark/benchmark.h>

namespace {

// Times two design objects going through their property views, with each object built once outside
// the timed loop. The crosshatch view is also made and loaded before its loop, so that figure is
// the preview image alone. The satin figure covers a whole round trip, because the view is made,
// written back and its box freed on every pass. Both hold a headless harness for the length of the
// run.
void BM_CrosshatchPreview200AtRealsize100(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    ShapeListObjects::SCrosshatchFill fill;
    fill.gap = 20;
    fill.angles[0] = 60;
    fill.angles[1] = 150;
    CanObjViewsData* box = nullptr;
    auto view = std::dynamic_pointer_cast<CrosshatchFillVC>(MakeFromCanObject(&fill, true, 100, nullptr, {}, &box));
    view->GetView();
    for (auto _ : state)
        benchmark::DoNotOptimize(view->previewImage());
    SetViewIsDoneWith(view);
    FreeCanObjViewsData(box);
}
BENCHMARK(BM_CrosshatchPreview200AtRealsize100);

void BM_SatinColumnOf100MarkersMadeAndChanged(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    ShapeListObjects::SContinuousSatin column;
    column.densityData.mode = 2;
    column.densityData.baseDensity = 4;
    column.densityData.markers.resize(100);
    // Positions run from 0 in steps of 0.01, so marker 50 sits at 0.5 and the last one, at 0.99,
    // stays below 1.
    for (size_t i = 0; i < column.densityData.markers.size(); ++i)
        column.densityData.markers[i].position = float(i) / 100;
    for (auto _ : state) {
        CanObjViewsData* box = nullptr;
        auto view = MakeFromCanObject(&column, true, 260, nullptr, {}, &box);
        // The column is source and target at once, so each pass starts from what the pass before
        // wrote.
        benchmark::DoNotOptimize(ChangeCanObject(&column, box, 0));
        FreeCanObjViewsData(box);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SatinColumnOf100MarkersMadeAndChanged);

} // namespace
