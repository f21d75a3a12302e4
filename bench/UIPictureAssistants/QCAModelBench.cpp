// The quick-create model over a two-colour picture of 1,500 x 1,000 pixels (a black
// frame on white) in a 100 x 100 mm box: the black-and-white picture made once for a
// burst of threshold changes, and the running-line border design.
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

#include "CanFileManager/ShapeList.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestPictures.h"
#include "bench/UIPictureAssistants/PictureAssistantBenchSetting.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace ImageToDesignTest;

constexpr uint32_t kWidth = 1500, kHeight = 1000;

struct Setting : PictureAssistantBenchSetting {
    Setting() : PictureAssistantBenchSetting(SevenColours())
    {
        model = QCAModel::Create(QCAModel::kModeGivenPicture);
        model->setInitialOutputDesignSize({100, 100});
        model->setType(QCAModel::kBorder);
        model->pictureModel()->setOriginalImage(ImageOf(*PictureAssistantTest::Frame(kWidth, kHeight)));
        model->setBorderMethod(2);
        model->setBorderHasApplique(false);
        model->thresholdedImage();
    }
    std::shared_ptr<QCAModel> model;
};

// Five changes 0.1 s apart, then the pause that lets the one rebuild run.
void BM_ThresholdBurst(benchmark::State& state)
{
    Setting setting;
    uint64_t threshold = 100;
    const uint64_t before = setting.model->thresholdRebuildCount();
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            setting.model->setMonochromeThreshold(++threshold % 200 + 20);
            setting.harness.Advance(0.1);
        }
        setting.harness.Advance(0.6);
    }
    state.counters["rebuilds per burst"] =
        double(setting.model->thresholdRebuildCount() - before) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_ThresholdBurst)->Unit(benchmark::kMillisecond);

// A list always makes the design anew.
void BM_BorderDesign(benchmark::State& state)
{
    Setting setting;
    uint64_t stitches = 0;
    for (auto _ : state) {
        ShapeListObjects::CShapeList list;
        const auto design = setting.model->designForPreview(&list, true);
        stitches = design ? design->GetStitchCount() : 0;
    }
    state.counters["stitches"] = double(stitches);
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_BorderDesign)->Unit(benchmark::kMillisecond);

} // namespace
