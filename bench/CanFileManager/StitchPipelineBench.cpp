// Stitch creation: incremental regeneration of 1 dirty object among 2,000 holding
// 500,000 buffered stitches, the final pass over those stitches, gap processing for
// 10,000 objects, and 16 equal colour blocks of busy work through the global queue
// against one after the other. Figures are stitches or objects per second; the
// colour blocks report their speed-up.
#include "CanFileManager/ShapeListCreateStitches.h"
#include "CanFileManager/ShapeListProcessGapQh4.h"
#include "CanFileManager/tests/PipelineFakes.h"
#include "Platform/Foundation/Dispatch.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace PipelineFakes;
using QorSoftware::Qh4::CEmbSubDesign;

namespace {

// A colour change every 100 objects, each object 250 stitches in a small zigzag.
struct BigList {
    std::vector<std::unique_ptr<MyObject>> owned;
    std::vector<const MyObject*> objects;

    explicit BigList(int count, int stitchesEach = 250)
    {
        for (int i = 0; i < count; ++i) {
            if (i % 100 == 0) {
                owned.push_back(std::make_unique<SColourStitch>(PointI{i, 0}, Thread("t" + std::to_string(i))));
                objects.push_back(owned.back().get());
            }
            auto o = std::make_unique<Scripted>(ObjectTypes::RunningStitch);
            for (int k = 0; k < stitchesEach; ++k)
                o->stitches.push_back(N(i * 10 + k % 7, (k * 3) % 40 + (i % 50) * 60));
            objects.push_back(o.get());
            owned.push_back(std::move(o));
        }
        CreateStitches(objects, CreateStitchesParams(), nullptr);
    }
};

void BM_IncrementalOneDirty(benchmark::State& state)
{
    BigList list(2000);
    for (auto _ : state) {
        list.objects[1000]->SetDirty(true);
        CreateStitches(list.objects, CreateStitchesParams(), nullptr);
    }
    state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(BM_IncrementalOneDirty)->Unit(benchmark::kMillisecond);

void BM_FinalPass(benchmark::State& state)
{
    BigList list(2000);
    for (auto _ : state) {
        CEmbSubDesign design;
        CreateStitchesFinal(list.objects, CreateStitchesParams(), design);
        benchmark::DoNotOptimize(design.GetStitchCount());
    }
    state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(BM_FinalPass)->Unit(benchmark::kMillisecond);

void BM_GapProcessing(benchmark::State& state)
{
    const int objects = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        CEmbSubDesign design;
        design.AddStitch(N(0, 0));
        design.AddStitch(N(50, 0));
        std::vector<CEmbStitch> pending;
        state.ResumeTiming();
        for (int i = 0; i < objects; ++i) {
            // Alternately a long gap (tie-off, trim, tie-in) and a short one.
            const int x = (i % 2) ? 100 * i : 100 * i - 95;
            std::vector<CEmbStitch> stitches{N(x, 0), N(x + 40, 0)};
            std::vector<CEmbThread> colours;
            const bool ties = true;
            const int minGap = 10;
            const double tieLength = 8.0;
            ProcessGapBeforeCurrentObject(design, stitches.front().pt, stitches, colours, {}, pending, ties, minGap,
                                          tieLength);
            for (auto& s : stitches)
                design.AddStitch(std::move(s));
        }
        benchmark::DoNotOptimize(design.GetStitchCount());
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_GapProcessing)->Arg(10000)->Unit(benchmark::kMillisecond);

// 16 colour blocks of equal busy work; range 0 serial, 1 through the global queue.
void BM_ColourBlocks(benchmark::State& state)
{
    std::vector<std::unique_ptr<MyObject>> owned;
    std::vector<const MyObject*> objects;
    for (int b = 0; b < 16; ++b) {
        owned.push_back(std::make_unique<SColourStitch>(PointI{b, 0}, Thread("t" + std::to_string(b))));
        objects.push_back(owned.back().get());
        auto o = std::make_unique<Scripted>(ObjectTypes::RunningStitch);
        o->stitches = {N(b, 1), N(b, 2)};
        o->load = 20000000;
        objects.push_back(o.get());
        owned.push_back(std::move(o));
    }
    CreateStitchesParams params;
    if (state.range(0))
        params.executor = MakeGlobalQueueExecutor();
    for (auto _ : state) {
        for (const MyObject* o : objects)
            o->SetDirty(true);
        CreateStitches(objects, params, nullptr);
    }
    state.counters["workers"] = double(QorPlatform::Foundation::GlobalQueueWidth());
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_ColourBlocks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
