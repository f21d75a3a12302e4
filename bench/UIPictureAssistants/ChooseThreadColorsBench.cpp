// The thread colour pages over a photo of 1,000 x 750 pixels (a gradient of many
// colours) in a 100 x 75 mm box: Apply with 12 in the number-of-colours field, which
// resets the thread list to 12 colours and remakes the picture in thread colours.
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAChooseThreadColorsPage.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAChooseThreadColorsPage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

#include "bench/UIPictureAssistants/PictureAssistantBenchSetting.h"

#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace ImageToDesignTest;
using QorPlatform::Foundation::Make;

constexpr uint32_t kWidth = 1000, kHeight = 750;

// The page in a window of its own, shown as the assistant shows it.
struct PageSetting : PictureAssistantBenchSetting {
    PageSetting() : PictureAssistantBenchSetting(PictureAssistantBenchChartColours()) {}
    void Show(const std::shared_ptr<ChooseThreadColorsPage>& page)
    {
        window = Make<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(0, 0, 800, 520));
        window->ContentView()->AddSubview(page->GetView());
        window->MakeKeyAndOrderFront();
        page->initializePage(nullptr);
        page->activatePage();
        harness.RunUntilIdle();
    }
    std::shared_ptr<QorPlatform::AppKit::Window> window;
};

void BM_PhotoStitchThreadListResetTo12(benchmark::State& state)
{
    PageSetting setting;
    auto model = Make<PSAModel>(PSAModel::Size{100, 75});
    model->setPictureEffectsOutput(ImageOf(*Gradient(kWidth, kHeight)));
    auto page = Make<PSAChooseThreadColorsPage>(model);
    setting.Show(page);
    for (auto _ : state) {
        page->setColorCount(12);
        page->onApplyPressed(nullptr);
    }
    state.counters["threads"] = double(model->threadList().size());
}
BENCHMARK(BM_PhotoStitchThreadListResetTo12)->Unit(benchmark::kMillisecond);

void BM_QuickCreateThreadListResetTo12(benchmark::State& state)
{
    PageSetting setting;
    auto model = QCAModel::Create(QCAModel::kModeGivenPicture);
    model->setInitialOutputDesignSize({100, 75});
    model->pictureModel()->setOriginalImage(ImageOf(*Gradient(kWidth, kHeight)));
    auto page = Make<QCAChooseThreadColorsPage>(model);
    setting.Show(page);
    for (auto _ : state) {
        page->setColorCount(12);
        page->onApplyPressed(nullptr);
    }
    state.counters["threads"] = double(page->threadCollection().m_threads.size());
}
BENCHMARK(BM_QuickCreateThreadListResetTo12)->Unit(benchmark::kMillisecond);

} // namespace
