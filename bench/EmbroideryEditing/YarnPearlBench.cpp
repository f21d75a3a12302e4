// A page of yarn and pearl decorations finished again, as saving, sending and every
// in-hoop check do after an edit: 50 yarn and 50 pearl elements, built here.
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// Each element holds two gently waved lines 60 mm long, 2 mm pearls for the pearls,
// spread over a 300 x 200 mm area so that no two elements meet.
std::vector<std::unique_ptr<CYarnPearlElementBase>> HundredElements()
{
    std::vector<std::unique_ptr<CYarnPearlElementBase>> elements;
    for (int i = 0; i < 100; ++i) {
        std::unique_ptr<CYarnPearlElementBase> e;
        if (i % 2 == 0)
            e = std::make_unique<CYarnElement>();
        else
            e = std::make_unique<CPearlElement>();
        const int x = (i % 10) * 700 - 3500, y = (i / 10) * 400 - 2000;
        for (int line = 0; line < 2; ++line) {
            const int ly = y + line * 150;
            e->AddLine(CYarnPearlProperties{200, 80, 40, 20},
                       {{x, ly}, {x + 150, ly + 40}, {x + 300, ly}, {x + 450, ly - 40}, {x + 600, ly}},
                       {1, 0, 0, 0, 1});
        }
        elements.push_back(std::move(e));
    }
    return elements;
}

void RegenerateHundredYarnAndPearlElements(benchmark::State& state)
{
    auto elements = HundredElements();
    size_t stitches = 0;
    for (auto _ : state) {
        stitches = 0;
        for (auto& e : elements) {
            // A move drops the finished design, as any edit does.
            e->Offset(1.0f, 0.0f, false);
            e->CreateFinishedElement();
            stitches += e->GetSourceDesign()->GetStitchCount();
        }
        benchmark::DoNotOptimize(stitches);
    }
    state.counters["stitches"] = double(stitches);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(stitches));
}
BENCHMARK(RegenerateHundredYarnAndPearlElements)->Unit(benchmark::kMillisecond);

} // namespace
