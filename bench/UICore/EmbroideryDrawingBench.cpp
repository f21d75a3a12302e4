// Designs drawn into a view of 1024 x 1024 pixels: flat, half a million stitches of ten
// colours as lines with their moves; realistic, a 10 x 10 cm fill at the library's
// budget of 2048 x 2048 picture pixels, rendered and composited.
#include "SkeinhubUI1/Core/EmbroideryDrawing.h"

#include "Qh4/Emb/EmbSubDesign.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace QorSoftware;
namespace G = QorPlatform::Graphics;
namespace Drawing = QorSoftware::Qh4::Drawing;

namespace {

// Generates a synthetic fill design once per benchmark, then draws it again and again into a pixel
// buffer in memory through a new graphics context each round. The flat and the realistic run share
// the design generator and the view transform and differ in size, zoom and drawing parameters.
// Clearing the buffer, making the context and flushing it are part of the measured time.
constexpr int32_t kSide = 1024;

// Rows of zig-zag fill stitches across a square of `side` units, `count` stitches in
// ten colour blocks, a trim between blocks.
Qh4::CEmbSubDesign FillDesign(int count, int side, int stitchLength)
{
    Qh4::CEmbSubDesign d;
    const int perColour = count / 10;
    int x = 0, y = 0, direction = 1;
    for (int c = 0; c < 10; ++c) {
        Qh4::CEmbThread thread;
        // The product is taken before the mask: block 0 gets 0x102030 and block 9 gets 0xA141E0,
        // so the ten blocks differ in colour and stay within 24 bits.
        thread.colours = {Qh4::CEmbThread::RGB_Length{0x00102030u * uint32_t(c + 1) & 0x00FFFFFFu, 1}};
        d.AddColourStitch(thread, CommonTypes::PointI{x, y});
        for (int i = 1; i < perColour; ++i) {
            x += direction * stitchLength;
            // A step past the edge is taken back and replaced by one the other way. With side 2000
            // and step 35, x goes 1995, 2030, then 2030 - 70 = 1960, on a row 4 units further. The
            // rows wrap at the side, so a large count sews over the square several times.
            if (x < 0 || x > side) {
                direction = -direction;
                x += 2 * direction * stitchLength;
                y = (y + 4) % side;
            }
            // Odd stitches lie 3 units off the row; y itself is unchanged, so the offset does not
            // add up.
            d.AddStitch(Qh4::CEmbStitch(CommonTypes::PointI{x, y + (i % 2) * 3}, Qh4::EmbStitchType::Stitch, true, true));
        }
        d.AddStitch(Qh4::CEmbStitch(CommonTypes::PointI{x, y}, Qh4::EmbStitchType::Trim, true, true));
    }
    return d;
}

std::shared_ptr<G::GraphicsContext> ViewContext(std::vector<uint32_t>& pixels, double zoom)
{
    auto context = G::GraphicsContext::WithPixels(pixels.data(), kSide, kSide, 1.0);
    // Both designs fit the 1024 pixels with a margin of 12: 2000 units at zoom 0.5 and 1000 units
    // at zoom 1 both end at 1012.
    context->ConcatTransform(G::AffineMatrix{zoom, 0, 0, zoom, 12, 12});
    return context;
}

void FlatDrawing500000Stitches(benchmark::State& state)
{
    const Qh4::CEmbSubDesign design = FillDesign(500000, 2000, 35);
    const double zoom = 0.5;
    std::vector<uint32_t> pixels(size_t(kSide) * kSide, 0);
    // 1 / zoom is 2 here, the number of design units that one pixel covers.
    const auto params = Drawing::EmbStitchDrawingParams::Make2D(float(1.0 / zoom), Drawing::DashedDivivirors, {});
    const auto clip = QorPlatform::Foundation::MakeRect(0, 0, 2000, 2000);
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        auto context = ViewContext(pixels, zoom);
        EmbroideryDrawing::DrawEmbSubDesignDirect2d(*context, &design, clip, &params, 1.0f);
        context->Flush();
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(design.GetStitchCount()));
}
BENCHMARK(FlatDrawing500000Stitches)->Unit(benchmark::kMillisecond)->UseRealTime();

void RealisticDrawingAtThePixelBudget(benchmark::State& state)
{
    const Qh4::CEmbSubDesign design = FillDesign(40000, 1000, 40);
    const double zoom = 1.0;
    std::vector<uint32_t> pixels(size_t(kSide) * kSide, 0);
    const auto params = Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(), -1, Drawing::NoFlags, {});
    const auto clip = QorPlatform::Foundation::MakeRect(-100, -100, 1200, 1200);
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        auto context = ViewContext(pixels, zoom);
        EmbroideryDrawing::DrawEmbSubDesignDirect3d(*context, &design, clip, params, 1.0f);
        // Flushed inside the loop, so that drawing still pending counts towards this round.
        context->Flush();
        benchmark::DoNotOptimize(pixels.data());
    }
    const float scale = EmbroideryDrawing::RealisticScale(CommonTypes::RectI{0, 0, 1000, 1000});
    state.counters["picture_pixels"] = double(1008 * scale) * double(1008 * scale);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(design.GetStitchCount()));
}
BENCHMARK(RealisticDrawingAtThePixelBudget)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
