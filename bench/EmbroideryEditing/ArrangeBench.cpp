// The filmstrip's drop and the stitch-order commands run on the main thread at a drop
// or a key press: each under 10 ms on 10,000 designs. Combining 50 designs of 10,000
// stitches each, reported in stitches per second.
#include "BenchDesigns.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/Filmstrip/FilmstripDrag.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

constexpr uint32_t kDesigns = 10000;

// Every other run of ten designs in groups of five; every seventh design selected.
class BenchBridge : public IFilmstripDragBridge {
public:
    BenchBridge()
    {
        for (uint32_t i = 0; i < kDesigns; ++i) {
            ItemInfo info;
            info.selected = i % 7 == 3;
            if ((i / 10) % 2 == 1)
                info.groupId = "group-" + std::to_string(i / 5);
            items.push_back(info);
        }
    }
    uint32_t GetItemCount() override { return uint32_t(items.size()); }
    ItemInfo GetItemInfoByIndex(uint32_t index) override { return items[index]; }
    std::vector<ItemInfo> items;
};

void BM_FilmstripDrag10000(benchmark::State& state)
{
    BenchBridge bridge;
    for (auto _ : state)
        benchmark::DoNotOptimize(ApplyFilmstripDragAlgorithm(bridge, kDesigns / 2));
    state.SetItemsProcessed(int64_t(state.iterations()) * kDesigns);
}
BENCHMARK(BM_FilmstripDrag10000)->Unit(benchmark::kMillisecond);

template <DragResult (*Step)(IFilmstripDragBridge&)>
void BM_FilmstripStep10000(benchmark::State& state)
{
    BenchBridge bridge;
    for (auto _ : state)
        benchmark::DoNotOptimize(Step(bridge));
    state.SetItemsProcessed(int64_t(state.iterations()) * kDesigns);
}
BENCHMARK_TEMPLATE(BM_FilmstripStep10000, ApplyFilmstripStitchFirst)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FilmstripStep10000, ApplyFilmstripStitchEarlier)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FilmstripStep10000, ApplyFilmstripStitchLater)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FilmstripStep10000, ApplyFilmstripStitchLast)->Unit(benchmark::kMillisecond);

// 50 designs side by side, all combined into one as one undo step.
void BM_CombineAll50Designs(benchmark::State& state)
{
    constexpr int kCombined = 50;
    constexpr size_t kStitches = 10000;
    const auto design = QorBench::ZigZag(kStitches);
    ConfigureSettings::get()->setRemoveOverlap(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        const auto doc = MakeWindowlessDocument();
        for (int i = 0; i < kCombined; ++i) {
            auto e = std::make_shared<CEmbroidery>();
            e->SetSourceDesign(design);
            e->SetPosition(float(i % 10) * 450.0f, float(i / 10) * 1000.0f);
            doc->GetDesignList()->Add(e);
        }
        doc->AddUndo(L"Base", false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc->DesignCombineAll());
    }
    ConfigureSettings::get()->setRemoveOverlap(false);
    state.SetItemsProcessed(int64_t(state.iterations()) * kCombined * int64_t(kStitches));
}
BENCHMARK(BM_CombineAll50Designs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
