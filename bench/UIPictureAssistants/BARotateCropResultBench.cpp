// The background rotate-and-crop page's result of a 1,500 x 1,000 pixel picture in
// perspective mode: four corners straightened with a perspective scale of 130 %, the
// result picture made and the preview rebuilt, as after a corner drag; on the ordinary
// page (argument 0) and on the fabric page (1), whose preview also draws a grid cell.
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BARotateCropController.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QorPlatform;
namespace Gfx = QorSoftware::Graphics;

std::shared_ptr<Graphics::Image> Photo(uint32_t w, uint32_t h)
{
    Gfx::CColourMap32bit b(w, h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            b.GetData()[size_t(y) * w + x] = 0xFF000000u | (x & 0xFFu) | (y & 0xFFu) << 8 | ((x ^ y) & 0xFFu) << 16;
    auto image = std::make_shared<Graphics::Image>();
    Gfx::NSImageFromCM32(*image, b, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped);
    return image;
}

void BM_PerspectiveResultOfA1500PixelPicture(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    auto page = BARotateCropController::init(nullptr);
    page->setIsFabricMode(state.range(0) != 0);
    page->GetView();
    page->setNewImage(Photo(1500, 1000));
    page->setRectangularSelection(false);
    page->setPerspectiveScale(130);
    using P = Foundation::Point;
    page->cropPageToolLogic()->setPerspectivePoints({P{120, 80}, P{1400, 30}, P{1460, 960}, P{60, 900}});
    for (auto _ : state) {
        page->updateResultImageAfterDelay(0);
        benchmark::DoNotOptimize(page->images().modifiedCm32.get());
    }
    const auto size = page->images().modifiedCm32->GetSize();
    state.counters["result_pixels"] = double(size.width) * size.height;
    state.counters["pixels/s"] =
        benchmark::Counter(double(size.width) * size.height, benchmark::Counter::kIsIterationInvariantRate);
    Foundation::RunLoop::Main().InvalidateAllTimers();
}
BENCHMARK(BM_PerspectiveResultOfA1500PixelPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
