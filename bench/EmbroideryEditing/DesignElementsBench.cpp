// The design list's undo clone, element ids and the finished design of a large
// element, on designs built here.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "BenchDesigns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

using QorBench::ZigZag;

void CloneDesignsShallow(benchmark::State& state)
{
    CDesignElementList list;
    const auto design = ZigZag(10000);
    for (int i = 0; i < 200; ++i) {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(design);
        e->SetPosition(float(i * 10), 0);
        list.Add(e);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(list.CloneDesigns(false, false));
    // Items are list elements, 200 per clone, so the rate is not comparable with the stitch rate
    // of TemporaryFinishedDesign.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(CloneDesignsShallow)->Unit(benchmark::kMicrosecond);

void UniqueIDs(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateUniqueID());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UniqueIDs);

// 16 threads of 1,000,000 ids each; fails the run on a duplicate.
void UniqueIDsAcrossThreads(benchmark::State& state)
{
    constexpr int threads = 16;
    constexpr int each = 1000000;
    for (auto _ : state) {
        // Sized before any worker starts, so the outer vector never reallocates under them. Each
        // worker touches only its own ids[t], which needs no lock.
        std::vector<std::vector<uint64_t>> ids(threads);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&ids, t] {
                // Allocating here puts the cost in the worker and inside the timed region; the
                // loop below then writes without growing the vector.
                ids[t].resize(each);
                for (auto& id : ids[t])
                    id = GenerateUniqueID();
            });
        // Joining makes the workers' writes visible to the merge below; destroying a thread that
        // is still joinable would end the program.
        for (auto& w : workers)
            w.join();
        state.PauseTiming();
        std::vector<uint64_t> all;
        all.reserve(size_t(threads) * each);
        for (const auto& v : ids)
            all.insert(all.end(), v.begin(), v.end());
        // Sorting puts equal ids side by side, so one adjacent pass finds duplicates both within a
        // thread and between threads. Ids are compared within one iteration, not across
        // iterations.
        std::sort(all.begin(), all.end());
        if (std::adjacent_find(all.begin(), all.end()) != all.end()) {
            std::fprintf(stderr, "duplicate element id\n");
            std::abort();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * threads * each);
}
// Wall time is used because the work runs on the workers, outside the main thread's CPU time.
// Three iterations bound the untimed sorting of 16,000,000 ids each.
BENCHMARK(UniqueIDsAcrossThreads)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void TemporaryFinishedDesign(benchmark::State& state)
{
    CEmbroidery e;
    e.SetSourceDesign(ZigZag(100000));
    e.SetPosition(300, -200);
    e.SetRotateAngle(0.5f, nullptr);
    for (unsigned long c = 0; c < e.GetColourCount(); c += 3)
        e.SetColour(c, Qh4::MakeSoldierBlue());
    // Called once before the loop, so any work done only on its first call stays out of the
    // timing.
    e.GetCachedDesign();
    for (auto _ : state)
        benchmark::DoNotOptimize(e.GetTemporaryFinishedDesign());
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(TemporaryFinishedDesign)->Unit(benchmark::kMillisecond);

} // namespace
