// Fitting a design of 100,000 stitches into a rectangle against one stitch pass over
// the same objects: the fitting restitches every object once per attempt, so its time
// should be its attempts times one pass. Figures are stitches per second; the fitting
// reports its attempts.
#include "CanFileManager/CreateStitches/CreateDesignFittingRect.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/tests/ScaledOutline.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ShapeListObjects;
using QorSoftware::CanFileManager::CreateDesignFittingRect;
using QorSoftware::CanFileManager::CreateDesignFittingRectOptions;

constexpr int kObjects = 100;
constexpr int kStitchesEach = 1000;

// 200 mm x 100 mm of zigzag rows, a colour change every 10 rows.
struct BigDesign {
    CShapeList list;
    std::vector<FakeObjects::ScaledOutline*> outlines;

    BigDesign()
    {
        for (int i = 0; i < kObjects; ++i) {
            if (i % 10 == 0) {
                QorSoftware::Qh4::CEmbThread thread;
                thread.serialNumber = std::to_string(i);
                list.push_back(std::shared_ptr<MyObject>(std::make_unique<SColourStitch>(PointI{0, i * 10}, thread)));
            }
            std::vector<PointI> points;
            for (int k = 0; k < kStitchesEach; ++k)
                points.push_back({k * 2, i * 10 + (k % 2) * 8});
            auto o = std::make_unique<FakeObjects::ScaledOutline>(std::move(points));
            outlines.push_back(o.get());
            list.push_back(std::shared_ptr<MyObject>(std::move(o)));
        }
    }
};

const QorSoftware::CommonTypes::RectI kRect{0, 0, 1001, 501};

void BM_OneStitchPass(benchmark::State& state)
{
    BigDesign d;
    for (auto _ : state) {
        for (auto* o : d.outlines)
            o->scales.clear();
        for (const auto& e : d.list.entries())
            e->object->SetDirty(true);
        QorSoftware::Qh4::CEmbSubDesign design;
        d.list.CreateStitchesFinal(CreateStitchesParams(), design);
        benchmark::DoNotOptimize(design.GetStitchCount());
    }
    state.SetItemsProcessed(state.iterations() * kObjects * kStitchesEach);
}
BENCHMARK(BM_OneStitchPass)->Unit(benchmark::kMillisecond);

// Range 0: the default options, which shrink the design until it fits; 1: a first
// attempt that is taken as it is, which shows the cost of measuring and centring.
void BM_CreateDesignFittingRect(benchmark::State& state)
{
    BigDesign d;
    CreateDesignFittingRectOptions options;
    if (state.range(0))
        options.flags = {QorSoftware::CanFileManager::ECreateDesignFittingRectFlag::AcceptNoFit};
    size_t attempts = 0;
    for (auto _ : state) {
        for (auto* o : d.outlines)
            o->scales.clear();
        auto result = CreateDesignFittingRect(d.list, kRect, CreateStitchesParams(), options);
        benchmark::DoNotOptimize(result->design.get());
        attempts = d.outlines.front()->scales.size();
    }
    state.counters["attempts"] = double(attempts);
    state.SetItemsProcessed(state.iterations() * kObjects * kStitchesEach);
}
BENCHMARK(BM_CreateDesignFittingRect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
