// The assistants' rotate-and-crop page over a 1,500 x 1,000 pixel picture in a window:
// after one drag step of a 1,200 x 800 crop rectangle (not timed, with the tool view's
// redraw), the debounced preview refresh it schedules, run on the test clock: the
// model's cut-out of the rotated picture, shown in the result view and drawn.
#include "SkeinhubUI1/PictureAssistants/RotateCrop/QorPageRotateCropPicture.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QorPlatform;
namespace Gfx = QorSoftware::Graphics;

void BM_PreviewRefreshAfterACropDrag1500(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    const uint32_t w = 1500, h = 1000;
    Gfx::CColourMap32bit bitmap(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            bitmap.GetData()[size_t(y) * w + x] = 0xFF000000u | (x & 0xFF) | ((y & 0xFF) << 8) | (((x ^ y) & 0xFF) << 16);
    auto picture = std::make_shared<Graphics::Image>();
    Gfx::NSImageFromCM32(*picture, bitmap, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped);
    auto model = Foundation::Make<QorPictureModel>();
    model->setAutolevels(false);
    model->setOriginalImage(picture);
    auto page = QorPageRotateCropPicture::initWithModel(model, false);
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 720, 440));
    window->SetContentView(page->GetView());
    window->MakeKeyAndOrderFront();
    page->activatePage();
    auto& tool = *page->cropPageToolLogic();
    auto view = page->toolView();
    tool.setCropRect(Foundation::MakeRect(100, 100, 1200, 800));
    page->updateCrop();
    auto& loop = Foundation::RunLoop::Main();
    loop.AdvanceTestClock(1);
    // Points relative to the picture's centre, as the tool view hands them on.
    const auto at = [&](double x, double y) { return QorToolViewPointPair{{x - w / 2.0, y - h / 2.0}, {}}; };
    tool.mouseDownFromView(*view, at(700, 500));
    double x = 700;
    int64_t refreshes = 0;
    for (auto _ : state) {
        // The drag step and the tool view's redraw are the drag's, not the preview's.
        state.PauseTiming();
        x = x == 700 ? 701 : 700;
        tool.mouseDraggedFromView(*view, at(x, 500));
        window->Display();
        state.ResumeTiming();
        const int32_t before = page->cropPreviewRefreshes();
        loop.AdvanceTestClock(QorPageRotateCropPicture::kPreviewDelay + 0.01);
        refreshes += page->cropPreviewRefreshes() - before;
        benchmark::DoNotOptimize(page->cropResultImageView()->Image());
    }
    tool.mouseUpFromView(*view, at(x, 500));
    state.counters["refreshes"] = benchmark::Counter(double(refreshes), benchmark::Counter::kAvgIterations);
    state.counters["pixels/s"] = benchmark::Counter(1200.0 * 800.0, benchmark::Counter::kIsIterationInvariantRate);
    loop.InvalidateAllTimers();
}
BENCHMARK(BM_PreviewRefreshAfterACropDrag1500)->Unit(benchmark::kMillisecond);

} // namespace
