// The assistant picture: a new original of 24 megapixels (limited to 1,500 pixels, auto
// levels and background colours), one rotation of a 1,500-pixel picture, and the
// rectangular (unstretched and stretched) and perspective cut-outs of it.
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

namespace Foundation = QorPlatform::Foundation;
using NSImage = QorPlatform::Graphics::Image;

// A colourful picture with a white frame, as a photograph of a drawing might be.
std::shared_ptr<NSImage> Photo(uint32_t width, uint32_t height)
{
    QorSoftware::Graphics::CColourMap32bit b(width, height);
    uint32_t* px = b.GetData();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // The frame is a twentieth of each side: 75 pixels for a picture of 1,500 x 1,500, and
            // 300 by 200 for one of 6,000 x 4,000.
            const bool frame = x < width / 20 || y < height / 20 || x >= width - width / 20 || y >= height - height / 20;
            // Each channel is cut to 8 bits and so repeats across the picture. At x = 100, y = 200
            // of the 1,500-pixel picture the low bytes are 700 & 255 = 188, 600 & 255 = 88 and 300
            // & 255 = 44, giving 0xFF2C58BC.
            px[size_t(y) * width + x] =
                frame ? 0xFFFFFFFFu : 0xFF000000u | ((x * 7) & 0xFF) | ((y * 3) & 0xFF) << 8 | ((x + y) & 0xFF) << 16;
        }
    auto image = std::make_shared<NSImage>();
    QorSoftware::Graphics::NSImageFromCM32(*image, b, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                           QorSoftware::Graphics::eNSImageNotFlipped);
    return image;
}

// A model holding a 1,500 x 1,500 picture turned by 7.5 degrees.
std::shared_ptr<QorPictureModel> RotatedModel()
{
    auto model = Foundation::Make<QorPictureModel>();
    model->setOriginalImage(Photo(1500, 1500));
    model->setAngleX10(75);
    // The result is not needed here; asking for it makes the first rotation part of the setup and
    // not of a timed cut-out.
    model->rotatedImage();
    return model;
}

void BM_PictureModelSetOriginal24Megapixels(benchmark::State& state)
{
    const auto photo = Photo(6000, 4000);
    auto model = Foundation::Make<QorPictureModel>();
    for (auto _ : state) {
        model->setOriginalImage(photo);
        benchmark::DoNotOptimize(model->originalImage());
        // Cancels the main run loop's timers on each pass, so that none pile up over a long run.
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    state.SetItemsProcessed(state.iterations() * 6000 * 4000);
}
BENCHMARK(BM_PictureModelSetOriginal24Megapixels)->Unit(benchmark::kMillisecond);

void BM_PictureModelRotation1500(benchmark::State& state)
{
    auto model = Foundation::Make<QorPictureModel>();
    model->setOriginalImage(Photo(1500, 1500));
    // The angle is in tenths of a degree and alternates between 75 and 3525, that is 7.5 and 352.5
    // degrees, the same tilt to either side. It changes on each pass, so the model is never asked
    // for the angle it already has.
    int64_t angle = 75;
    for (auto _ : state) {
        model->setAngleX10(angle);
        benchmark::DoNotOptimize(model->rotatedImage());
        angle = angle == 75 ? 3525 : 75;
        Foundation::RunLoop::Main().InvalidateAllTimers();
    }
    state.SetItemsProcessed(state.iterations() * 1500 * 1500);
}
BENCHMARK(BM_PictureModelRotation1500)->Unit(benchmark::kMillisecond);

void BM_PictureModelRectangularCutOut(benchmark::State& state)
{
    auto model = RotatedModel();
    const QorPlatform::Graphics::SizeF size = model->rotatedImage()->Size();
    // The rectangle is taken from the rotated picture's size, not the original's. It runs from 10
    // % to 90 % across and from 10 % to 80 % down, so it stays inside.
    model->setCropRect(Foundation::MakeRect(size.width * 0.1, size.height * 0.1, size.width * 0.8, size.height * 0.7));
    model->setOptFixedProportion(eQorPictureModelFixedProportion_7x5);
    // The argument becomes a float before the division: 25 gives 0.25, where an integer division
    // would give 0 and make both runs the same.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            model->makeCroppedImageWithWidthHeightScale(float(state.range(0)) / 100, model->optFixedProportion()));
    Foundation::RunLoop::Main().InvalidateAllTimers();
    // Counts the pixels of the whole rotated picture, not those of the smaller cut-out.
    state.SetItemsProcessed(state.iterations() * int64_t(size.width * size.height));
}
// Argument: the width stretch in percent (0: as the page leaves it at a perspective scale of 100 %).
BENCHMARK(BM_PictureModelRectangularCutOut)->Arg(0)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_PictureModelPerspectiveCutOut(benchmark::State& state)
{
    auto model = RotatedModel();
    const QorPlatform::Graphics::SizeF size = model->rotatedImage()->Size();
    QorRotateCropPerspectiveInformation info;
    // The corners go round the shape in order and are measured on the 1,000 x 1,000 imageSize set
    // below, not in pixels of the rotated picture. No two sides are parallel, so the cut-out needs
    // a true perspective mapping.
    info.pts = {{{100, 120}, {900, 80}, {960, 940}, {60, 900}}};
    info.imageSize = {1000, 1000};
    model->setPerspectiveInfo(info);
    for (auto _ : state)
        benchmark::DoNotOptimize(model->_perspectiveImage());
    Foundation::RunLoop::Main().InvalidateAllTimers();
    state.SetItemsProcessed(state.iterations() * int64_t(size.width * size.height));
}
BENCHMARK(BM_PictureModelPerspectiveCutOut)->Unit(benchmark::kMillisecond);

} // namespace
