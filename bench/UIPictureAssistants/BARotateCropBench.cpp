// The fabric page's preview of a 1,500 x 1,000 pixel result: the 2 x 2 grid with the
// dashed dividers, drawn into a bitmap of the preview's size (1,000 x 667).
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BARotateCropController.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace QorPlatform;

// The picture and the target buffer are made before the loop, so the time covers making the
// preview, drawing it and flushing.
void BM_FabricPreviewOfA1500PixelResult(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    const int w = 1500, h = 1000;
    auto rep = Graphics::BitmapImageRep::Create(w, h, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    uint8_t* data = rep->BitmapData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by BytesPerRow, not by w * 4 = 6,000, because a bitmap row may
            // carry padding at its end.
            uint8_t* p = data + size_t(y) * size_t(rep->BytesPerRow()) + size_t(x) * 4;
            // The casts keep the low byte, so the pattern repeats every 256 pixels: x = 300 stores
            // 44. The fourth byte, 255, makes the pixel opaque.
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x ^ y), p[3] = 255;
        }
    auto result = std::make_shared<Graphics::Image>(Graphics::SizeF{double(w), double(h)});
    result->AddRepresentation(rep);
    const auto size = BARotateCropController::PreviewSizeFor({w, h});
    std::vector<uint32_t> pixels(size_t(size.width) * size_t(size.height));
    // The context draws into memory that the vector owns, so both sizes must come from the same
    // PreviewSizeFor result and the vector must not be resized while the context is in use.
    auto context = Graphics::GraphicsContext::WithPixels(pixels.data(), int32_t(size.width), int32_t(size.height), 1);
    for (auto _ : state) {
        auto preview = BARotateCropController::MakePreviewPicture(result, true, true);
        // Copy replaces what the buffer holds, so no pass blends with the picture of the one
        // before.
        context->DrawImage(*preview, {0, 0, size.width, size.height}, Graphics::CompositingOperation::Copy, 1);
        context->Flush();
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_FabricPreviewOfA1500PixelResult)->Unit(benchmark::kMillisecond);

} // namespace
