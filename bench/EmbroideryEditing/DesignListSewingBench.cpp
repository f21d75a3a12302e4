// Preparing a large project for sewing, and the in-hoop pass over many yarn and pearl
// elements, on designs built here.
#include "BenchDesigns.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// 50 elements of 10,000 stitches each, every one finished from a deep clone; the
// export processing is left out (the designs pass through), so the figure is the
// list's own work.
void PrepareDesignsForSewingWithoutProcessing(benchmark::State& state)
{
    CDesignElementList list;
    const auto design = QorBench::ZigZag(10000);
    for (int i = 0; i < 50; ++i) {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(design);
        e->SetPosition(float(i % 10) * 450.0f - 2000.0f, float(i / 10) * 1000.0f - 2000.0f);
        e->SetInHoop(IBaseElement::InHoop);
        list.Add(e);
    }
    SewingProcessing passThrough;
    passThrough.process = [](const SubDesigns& in, SubDesigns& out, const Export::Settings&) {
        out = in;
        return true;
    };
    size_t designs = 0;
    for (auto _ : state) {
        Export::Settings settings;
        auto result = list.PrepareDesignsForSewing({}, settings, [](Export::Settings&) {}, passThrough);
        designs = result.designs.size();
        benchmark::DoNotOptimize(result.designs.data());
    }
    if (designs != 50)
        state.SkipWithError("not every design was prepared");
    state.SetItemsProcessed(int64_t(state.iterations()) * 500000);
}
BENCHMARK(PrepareDesignsForSewingWithoutProcessing)->Unit(benchmark::kMillisecond);

// SetInHoop with an attachment area and the summed-up check, over 50 yarn and 50
// pearl elements whose stitches are already made.
void InHoopPassOverYarnsAndPearls(benchmark::State& state)
{
    CDesignElementList list;
    for (auto& e : QorBench::HundredYarnAndPearlElements())
        list.Add(std::shared_ptr<IBaseElement>(std::move(e)));
    const CommonTypes::SizeI hoop{9000, 6000};
    const CommonTypes::RectI area{-4400, -2900, 4400, 2900};
    list.SetInHoop(hoop, area);
    bool fits = false;
    for (auto _ : state) {
        list.SetInHoop(hoop, area);
        fits = !list.CheckInHoop(false);
        benchmark::DoNotOptimize(fits);
    }
    if (!fits)
        state.SkipWithError("an element lies outside");
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
}
BENCHMARK(InHoopPassOverYarnsAndPearls)->Unit(benchmark::kMillisecond);

} // namespace
