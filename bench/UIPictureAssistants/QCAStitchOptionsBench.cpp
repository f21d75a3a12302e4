// The quick-create options page's fabric swatch of 135 x 100 points from a 40 x 30 point
// texture: 4 x 4 tiles drawn into a new bitmap.
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAStitchOptionsPage.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QorPlatform;

// The texture is built once, and each pass makes a new swatch from it.
void BM_FabricSwatchOf4By4Tiles(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    const int w = 40, h = 30;
    auto rep = Graphics::BitmapImageRep::Create(w, h, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    uint8_t* data = rep->BitmapData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // BytesPerRow may exceed w * 4 = 160, so the row offset has to use it.
            uint8_t* p = data + size_t(y) * size_t(rep->BytesPerRow()) + size_t(x) * 4;
            // The factors spread the small ranges over a byte without wrapping: 39 * 6 = 234, 29 *
            // 8 = 232, and x ^ y is at most 63, which gives 252.
            p[0] = uint8_t(x * 6), p[1] = uint8_t(y * 8), p[2] = uint8_t((x ^ y) * 4), p[3] = 255;
        }
    auto texture = std::make_shared<Graphics::Image>(Graphics::SizeF{double(w), double(h)});
    texture->AddRepresentation(rep);
    for (auto _ : state) {
        auto swatch = QCAStitchOptionsPage::MakeFabricSwatch(texture, QorSoftware::nullopt);
        benchmark::DoNotOptimize(swatch.get());
    }
    // The 16 is the tile count: 135 / 40 and 100 / 30 both round up to 4. It must follow any
    // change to the texture's size, or the rate is wrong.
    state.SetItemsProcessed(int64_t(state.iterations()) * 16);
}
BENCHMARK(BM_FabricSwatchOf4By4Tiles)->Unit(benchmark::kMicrosecond);

} // namespace
