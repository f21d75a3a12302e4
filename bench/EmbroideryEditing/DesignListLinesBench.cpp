// The embellishment tool's click over a design list of ribbon lines: every line is
// tried in both passes when the click misses, which is the slowest case. Clicks on
// unchanged designs reuse the ribbons' stitch positions; a click after the designs moved
// makes them anew.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// 50 ribbon elements of one wavy line of 20 handles each, 40 units apart.
std::unique_ptr<CDesignElementList> FiftyRibbons()
{
    auto list = std::make_unique<CDesignElementList>();
    for (int e = 0; e < 50; ++e) {
        std::shared_ptr<CRibbonElement> ribbon = CRibbonElement::CreateElement();
        std::vector<CommonTypes::PointI> points;
        for (int i = 0; i < 20; ++i)
            points.push_back({-1000 + i * 100, -1000 + e * 40 + (i % 2) * 15});
        ribbon->AddRibbonLine(200, 100, 50, 30, points, std::vector<int>(points.size(), 0));
        list->Add(ribbon);
    }
    return list;
}

void RibbonLineHitTest(benchmark::State& state)
{
    auto list = FiftyRibbons();
    list->SetAllDesignsSelected(true);
    // A miss, or the first element's line, which is found last.
    const CommonTypes::PointI point = state.range(0) ? CommonTypes::PointI{-500, -1000} : CommonTypes::PointI{5000, 5000};
    int step = 0;
    for (auto _ : state) {
        // A first click after the designs moved: nothing kept from the click before.
        if (state.range(1))
            list->OffsetSelectedDesigns((step++ % 2) ? 1 : -1, 0);
        int line = -1, handle = -1;
        auto hit = list->EmbellishmentLineHitTest(false, point, line, handle, 1.0f);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 50);
}
BENCHMARK(RibbonLineHitTest)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMicrosecond);

} // namespace
