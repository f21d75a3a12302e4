// The digitizer's object list: an undo snapshot of 5,000 entries, installing filters
// on 5,000 entries, a walk over 10,000 entries asking each one's visibility, and
// stitch creation of 2,000 lines in 200 colour blocks on the global queue against the
// sequential runner (stitches per second both ways; the sequential run is the oracle);
// grouping, reordering and deleting 1,000 of 5,000 entries, and the scale search.
#include "VodApp/VodList.h"
#include "VodApp/VodListGroups.h"
#include "VodApp/VodListIterate.h"
#include "VodApp/VodListObjectEdits.h"
#include "VodApp/VodListOrdering.h"
#include "VodApp/VodListScaleForSize.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeListCreateStitches.h"
#include "Platform/Foundation/Dispatch.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware::VodApp;
using namespace ShapeListObjects;

namespace {

// A colour change every tenth entry, the rest running lines of 20 points.
CVodList BenchList(int entries)
{
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    for (int i = 0; i < entries; ++i) {
        const int32_t y = 40 * i;
        if (i % 10 == 0) {
            list.push_back(new SColourStitch(PointI{0, y}, QorSoftware::Qh4::MakeSoldierBlue()));
            continue;
        }
        std::vector<PointI> points;
        std::vector<ECurvePointType> types;
        for (int k = 0; k < 20; ++k) {
            points.push_back({100 * k, y + (k % 2) * 30});
            types.push_back(k % 5 == 0 ? ECurvePointType::CornerPoint : ECurvePointType::CurvePoint);
        }
        list.push_back(new SRunningStitch(points.data(), types.data(), int32_t(points.size())));
    }
    return list;
}

void BM_CopyList(benchmark::State& state)
{
    const CVodList list = BenchList(int(state.range(0)));
    for (auto _ : state) {
        CVodList copy = list;
        benchmark::DoNotOptimize(copy.items.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyList)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_SetFilters(benchmark::State& state)
{
    CVodList list = BenchList(int(state.range(0)));
    Filters a;
    a.lastIndex = int32_t(state.range(0)) - 1;
    a.hiddenColours = {3, 17, 250};
    Filters b = a;
    b.hiddenCategories = 0x1;
    bool flip = false;
    for (auto _ : state) {
        list.SetFilters(flip ? a : b);
        flip = !flip;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetFilters)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_Iterate2Visibility(benchmark::State& state)
{
    CVodList list = BenchList(int(state.range(0)));
    Filters f;
    f.lastIndex = int32_t(state.range(0)) - 1;
    f.hiddenColours = {1, 5, 9};
    list.SetFilters(f);
    for (auto _ : state) {
        uint32_t visible = 0;
        Iterate2(list, [&](VodListObj*, const IndexQuery&, const IndexQuery&, const VisibleQuery& isVisible,
                           ItContinue&) { visible += isVisible() ? 1 : 0; });
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Iterate2Visibility)->Arg(10000)->Unit(benchmark::kMicrosecond);

std::vector<const MyObject*> ObjectsOf(const CVodList& list)
{
    std::vector<const MyObject*> objects;
    for (const auto& e : list.items)
        objects.push_back(e.object.get());
    return objects;
}

void MarkAllDirty(const CVodList& list)
{
    for (const auto& e : list.items)
        e.object->SetDirty(true);
}

CreateStitchesParams SequentialParams()
{
    CreateStitchesParams params;
    params.executor = [](const std::vector<CreateStitchesParams::Invoker>& tasks) {
        for (const auto& task : tasks)
            task();
    };
    return params;
}

bool SameStitches(const QorSoftware::Qh4::IEmbSubDesign& a, const QorSoftware::Qh4::IEmbSubDesign& b)
{
    if (a.GetStitchCount() != b.GetStitchCount())
        return false;
    for (size_t i = 0; i < a.GetStitchCount(); ++i) {
        const auto sa = a.GetStitchAt(unsigned(i)), sb = b.GetStitchAt(unsigned(i));
        if (!(sa.pt == sb.pt) || sa.stitchType != sb.stitchType)
            return false;
    }
    return true;
}

void BM_CreateStitches(benchmark::State& state)
{
    const bool parallel = state.range(1) != 0;
    const CVodList list = BenchList(int(state.range(0)));
    QorSoftware::Qh4::CEmbSubDesign oracle, made;
    MarkAllDirty(list);
    ShapeListObjects::CreateStitches(ObjectsOf(list), SequentialParams(), &oracle);
    MarkAllDirty(list);
    list.CreateStitches(CreateStitchesParams{}, made);
    if (!SameStitches(oracle, made)) {
        state.SkipWithError("parallel stitches differ from the sequential ones");
        return;
    }
    for (auto _ : state) {
        MarkAllDirty(list);
        if (parallel)
            list.CreateStitches(CreateStitchesParams{});
        else
            ShapeListObjects::CreateStitches(ObjectsOf(list), SequentialParams(), nullptr);
    }
    state.counters["stitches/s"] =
        benchmark::Counter(double(oracle.GetStitchCount()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["workers"] = double(QorPlatform::Foundation::GlobalQueueWidth());
}
BENCHMARK(BM_CreateStitches)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond)->UseRealTime();

// Every fifth entry selected: 1,000 of 5,000.
void SelectEveryFifth(CVodList& list)
{
    for (size_t i = 3; i < list.items.size(); i += 5)
        list.items[i].flags |= SelectedBit;
}

// A snapshot for one timed edit; the edit's checkpoint records nothing.
CVodList EditCopy(const CVodList& list)
{
    CVodList work = list;
    work.SetCheckpointer(NoCheckpointer);
    return work;
}

// Edits of 5,000 entries with 1,000 selected, each on a fresh snapshot of the list.
void BM_GroupSelecteds(benchmark::State& state)
{
    CVodList list = BenchList(5000);
    SelectEveryFifth(list);
    for (auto _ : state) {
        CVodList work = EditCopy(list);
        benchmark::DoNotOptimize(Groups::GroupSelecteds(work, EDryRun::Perform, std::string("bench")));
    }
}
BENCHMARK(BM_GroupSelecteds)->Unit(benchmark::kMillisecond);

void BM_ReorderObjects(benchmark::State& state)
{
    const CVodList list = BenchList(5000);
    std::set<uint32_t> indexes;
    for (uint32_t i = 3; i < 5000; i += 5)
        indexes.insert(i);
    for (auto _ : state) {
        CVodList work = EditCopy(list);
        benchmark::DoNotOptimize(Ordering::ReorderObjects(work, indexes, 2500));
    }
}
BENCHMARK(BM_ReorderObjects)->Unit(benchmark::kMillisecond);

void BM_DeleteSelectedObjects(benchmark::State& state)
{
    CVodList list = BenchList(5000);
    SelectEveryFifth(list);
    for (auto _ : state) {
        CVodList work = EditCopy(list);
        Filters out;
        benchmark::DoNotOptimize(Selection::DeleteSelectedObjects(work, &out));
    }
}
BENCHMARK(BM_DeleteSelectedObjects)->Unit(benchmark::kMillisecond);

// About 20,000 stitches, five refinement iterations.
void BM_CalculateScaleForSize(benchmark::State& state)
{
    const CVodList list = BenchList(int(state.range(0)));
    QorSoftware::Qh4::CEmbSubDesign design;
    list.CreateStitches(CreateStitchesParams{}, design);
    state.counters["stitches"] = double(design.GetStitchCount());
    for (auto _ : state)
        benchmark::DoNotOptimize(CalculateScaleForSize(list, 1000, 800, 5));
}
BENCHMARK(BM_CalculateScaleForSize)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
