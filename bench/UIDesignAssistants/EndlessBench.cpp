// The endless assistant: ten repeats of a 20,000-stitch fill in a 200 mm hoop, by the
// engine alone and as the model's whole update (the strip, its counts and sizes and the
// hoop preview with the marks, also drawn as the view shows it; target 200 ms).
#include "SkeinhubUI1/DesignAssistants/Endless/EAModel.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "StitchAlgorithms/Endless/Endless.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using QorSoftware::StitchAlgorithmsQh4::Endless::CEndless;
namespace Qh4 = QorSoftware::Qh4;

constexpr int kStitches = 20000;
// 180 x 20 mm, so that a 200 mm hoop takes ten repeats down its height.
constexpr int kDesignWidth = 1800, kDesignHeight = 200, kHoopSide = 2000;
// Fill rows of 3 mm stitches, as a dense tatami sews them.
constexpr int kStitchLength = 30;

EAModel::SubDesigns Tatami()
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0});
    constexpr int perRow = kDesignWidth / kStitchLength;
    constexpr int rows = kStitches / perRow;
    for (int i = 1; i < kStitches; ++i) {
        const int row = i / perRow, step = i % perRow;
        const int x = row % 2 ? kDesignWidth - step * kStitchLength : step * kStitchLength;
        d->AddStitch(Qh4::CEmbStitch({x, std::min(kDesignHeight, row * kDesignHeight / rows)}, Qh4::EmbStitchType::Stitch,
                                     true, true));
    }
    return {d};
}

void BM_EndlessTenRepeats(benchmark::State& state)
{
    const auto designs = Tatami();
    const CEndless endless(designs, Qh4::MakeSoldierBlue(), {kHoopSide, kHoopSide});
    for (auto _ : state) {
        std::vector<QorSoftware::CommonTypes::PointI> start, end;
        auto out = endless.GetDesign(CEndless::Down, CEndless::Corner, CEndless::BothSides, 0, true, start, end);
        if (out.size() != 12)
            state.SkipWithError("not ten repeats");
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kStitches) * 10);
}
BENCHMARK(BM_EndlessTenRepeats)->Unit(benchmark::kMillisecond);

// The model's update; with `shown`, the preview drawn as the view shows it as well, at
// most 1500 pixels a side.
void ModelUpdate(benchmark::State& state, bool shown)
{
    QorPlatform::AppKit::Headless::Harness harness;
    QorPlatform::AppKit::Application::Shared()->SetDefaultsDomain("com.skeinhub.dirozarida1.endlessbench");
    auto model = std::make_shared<EAModel>(Tatami(), Qh4::MakeSoldierBlue(),
                                           QORHoopIdentifier::enterSizeHoopWithWidth(kHoopSide, kHoopSide));
    model->setRepeatEmbroidery(true);
    model->setDirection(0);
    for (auto _ : state) {
        model->updatePreviewTimerFunc();
        if (shown)
            benchmark::DoNotOptimize(QorHelpers::ImageProportionallyScaledToSize(*model->previewImage(), {1500, 1500}));
        benchmark::DoNotOptimize(model->previewImage());
    }
    if (model->stitchCount() < uint64_t(kStitches) * 10)
        state.SkipWithError("not ten repeats");
    state.SetItemsProcessed(state.iterations() * int64_t(kStitches) * 10);
}

void BM_EndlessModelUpdate(benchmark::State& state) { ModelUpdate(state, false); }
BENCHMARK(BM_EndlessModelUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EndlessModelUpdateShown(benchmark::State& state) { ModelUpdate(state, true); }
BENCHMARK(BM_EndlessModelUpdateShown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
