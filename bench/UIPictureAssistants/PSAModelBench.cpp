// The photo-stitch model over a square photo of 1,000 x 1,000 pixels in a 100 x 100 mm
// box: automatic thread extraction, and the whole colour design as the Finish button
// asks for it (threads picked before, as the thread colour page does).
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"

#include "bench/UIPictureAssistants/PictureAssistantBenchSetting.h"

#include "StitchList/SimpleDesign.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace ImageToDesignTest;

constexpr uint32_t kSide = 1000;

struct Setting : PictureAssistantBenchSetting {
    Setting() : PictureAssistantBenchSetting(PictureAssistantBenchChartColours())
    {
        model = QorPlatform::Foundation::Make<PSAModel>(PSAModel::Size{100, 100});
        model->setPictureEffectsOutput(ImageOf(*Gradient(kSide, kSide)));
        model->designSizePreviewImage();
    }
    std::shared_ptr<PSAModel> model;
};

void BM_AutomaticThreads(benchmark::State& state)
{
    Setting setting;
    for (auto _ : state)
        setting.model->resetThreads();
    state.counters["threads"] = double(setting.model->threadList().size());
}
BENCHMARK(BM_AutomaticThreads)->Unit(benchmark::kMillisecond);

void BM_ColourDesign100mm(benchmark::State& state)
{
    Setting setting;
    setting.model->resetThreads();
    uint64_t stitches = 0;
    for (auto _ : state) {
        setting.model->resetDesign();
        const auto design = setting.model->finalDesign();
        stitches = design ? design->GetStitchCount() : 0;
    }
    state.counters["stitches"] = double(stitches);
}
BENCHMARK(BM_ColourDesign100mm)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
