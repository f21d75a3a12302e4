// Saving and loading the design list: the design record of a deep clone of a large
// list, and a large container loaded into a list.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "Qh4/Emb/EmbIO.h"
#include "BenchDesigns.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using QorBench::ZigZag;

namespace {

// Elements of one large design placed side by side; every other one is
// turned and grouped with its neighbour, as a user's project would be.
void FillList(CDesignElementList& list, size_t elements, size_t stitchesEach)
{
    const auto design = ZigZag(stitchesEach);
    const std::string group = NewGroupID();
    for (size_t i = 0; i < elements; ++i) {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(design);
        e->SetPosition(float(i) * 500.0f, 0.0f);
        if (i % 2 == 1) {
            e->SetRotateAngle(0.3f, nullptr);
            e->SetGroupID(group);
        }
        list.Add(e);
    }
}

// The record a save or an export writes: one million stitches.
void SaveToQh4ddDeepClone(benchmark::State& state)
{
    constexpr size_t kElements = 10, kStitchesEach = 100000;
    CDesignElementList list;
    FillList(list, kElements, kStitchesEach);
    for (auto _ : state) {
        auto record = list.SaveToQh4dd(nullptr, nullptr);
        if (!record || record->subDesigns.size() != kElements)
            std::abort();
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kElements * kStitchesEach));
    state.SetLabel("items: stitches");
}
BENCHMARK(SaveToQh4ddDeepClone)->Unit(benchmark::kMillisecond);

// A container of 500,000 stitches in five sub-designs, loaded from bytes into an empty list.
void LoadContainer(benchmark::State& state)
{
    constexpr size_t kDesigns = 5, kStitchesEach = 100000;
    Qh4::Qh4DesignData record;
    for (size_t i = 0; i < kDesigns; ++i)
        record.subDesigns.push_back(ZigZag(kStitchesEach));
    std::vector<unsigned char> bytes;
    if (!Qh4::EmbIO::Save(bytes, record, Qh4::EmbIO::OverwriteCountsAndBounds))
        std::abort();
    for (auto _ : state) {
        CDesignElementList list;
        std::shared_ptr<libQh4::Hoop> hoop;
        std::shared_ptr<libQh4::Background> background;
        const auto result = list.Load(bytes, L"large.qh4", {0, 0}, hoop, background, true, false);
        if (!result.Succeeded() || list.GetCount() != kDesigns)
            std::abort();
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kDesigns * kStitchesEach));
    state.SetLabel("items: stitches");
}
BENCHMARK(LoadContainer)->Unit(benchmark::kMillisecond);

} // namespace
