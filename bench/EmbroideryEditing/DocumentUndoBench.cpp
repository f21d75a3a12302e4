// Recording undo steps of a document of 200 designs: the time of one step, and the
// memory the history keeps for it (snapshots share the designs' stitch data); 100 steps
// of a document of 100 designs, all kept within the history's budget.
#include "BenchDesigns.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/EmbroideryDocument.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

std::unique_ptr<CEmbroideryDocument> Document(int elements, size_t stitches)
{
    auto doc = MakeWindowlessDocument();
    const auto design = QorBench::ZigZag(stitches);
    for (int i = 0; i < elements; ++i) {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(design);
        e->SetPosition(float(i % 20) * 450.0f, float(i / 20) * 1000.0f);
        doc->GetDesignList()->Add(e);
    }
    return doc;
}

// 200 designs of 1,000 stitches; the history is cleared every 1,000 steps.
void AddUndo200Designs(benchmark::State& state)
{
    const auto doc = Document(200, 1000);
    doc->AddUndo(L"Open", true);
    size_t steps = 0, bytes = 0;
    for (auto _ : state) {
        if (steps % 1000 == 999) {
            state.PauseTiming();
            doc->AddUndo(L"Open", true);
            state.ResumeTiming();
        }
        const size_t before = HeapInUse();
        benchmark::DoNotOptimize(doc->AddUndo(L"Move", false));
        bytes += HeapInUse() - before;
        ++steps;
    }
    state.counters["bytes_per_step"] = benchmark::Counter(double(bytes) / double(steps));
    state.counters["designs/s"] = benchmark::Counter(double(steps) * 200, benchmark::Counter::kIsRate);
}
BENCHMARK(AddUndo200Designs)->Unit(benchmark::kMillisecond);

void HundredStepsOf100Designs(benchmark::State& state)
{
    const auto doc = Document(100, 1000);
    for (auto _ : state) {
        doc->AddUndo(L"Open", true);
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(doc->AddUndo(L"Move", false));
    }
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()) * 100, benchmark::Counter::kIsRate);
    state.counters["kept"] = double(doc->History().Count());
    state.counters["dropped"] = double(doc->History().DroppedSteps());
    state.counters["stored MB"] = double(doc->History().StoredBytes()) / (1 << 20);
    state.counters["budget MB"] = double(kHistoryBudgetBytes) / (1 << 20);
}
BENCHMARK(HundredStepsOf100Designs)->Unit(benchmark::kMillisecond);

} // namespace
