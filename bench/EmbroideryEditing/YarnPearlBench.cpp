// A page of yarn and pearl decorations finished again, as saving, sending and every
// in-hoop check do after an edit: 50 yarn and 50 pearl elements, built here.
#include "BenchDesigns.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

void RegenerateHundredYarnAndPearlElements(benchmark::State& state)
{
    auto elements = QorBench::HundredYarnAndPearlElements();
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
