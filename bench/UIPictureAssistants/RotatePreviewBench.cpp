// The picture rotate sheet's live preview over a 3,000 x 2,000 paint canvas: the slider
// moved through 60 angles, each checked, shown in the controls and drawn as the sheet's
// preview view draws it.
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORRotateAssistant.h"
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORRotateView.h"

#include "Graphics/ColourMap32bit.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kPictureWidth = 3000, kPictureHeight = 2000;
constexpr int kSteps = 60;

void BM_RotatePreviewSliderSteps(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    // Declared before the sheet, which is handed its address, so it is destroyed after the sheet.
    QorSoftware::Graphics::CColourMap32bit picture(kPictureWidth, kPictureHeight);
    auto* words = picture.GetData();
    for (uint32_t y = 0; y < kPictureHeight; ++y)
        for (uint32_t x = 0; x < kPictureWidth; ++x)
            words[size_t(y) * kPictureWidth + x] = 0xFF000000u | ((x * 255 / kPictureWidth) << 16) | (y * 255 / kPictureHeight);
    auto sheet = QorPlatform::Foundation::Make<QORRotateAssistant>();
    sheet->setPaintImage(&picture);
    sheet->GetWindow();
    // The sheet's members are weak pointers, so they are locked after GetWindow has been called;
    // the local pointers then keep the slider and the view alive through the loop.
    auto slider = sheet->m_rotateSlider.lock();
    auto view = sheet->m_paintView.lock();
    const auto b = view->Bounds();
    // The buffer and the context take their size from the view's bounds, the same rectangle that
    // DrawRect is given.
    std::vector<uint32_t> pixels(size_t(b.size.width) * size_t(b.size.height));
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), int32_t(b.size.width),
                                                                      int32_t(b.size.height), 1);
    int angle = 0;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            // 60 steps of 6 degrees make a full turn: 6, 12, up to 354, then 0. Each pass
            // therefore starts at 0 and covers the same angles; another kSteps or step width could
            // make passes differ.
            angle = (angle + 6) % 360;
            slider->SetIntegerValue(angle);
            // The action gets nothing but the slider, so the new value has to be set first.
            sheet->sliderAction(slider);
            view->DrawRect(b, *context);
        }
        context->Flush();
        benchmark::DoNotOptimize(pixels.data());
    }
    // One iteration is 60 steps, so the rate is per slider step and not per pass.
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()) * kSteps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RotatePreviewSliderSteps)->Unit(benchmark::kMillisecond);

} // namespace
