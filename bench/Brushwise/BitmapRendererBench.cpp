// The paint engine's renderer: a 2500 x 2500 bitmap turned by 30 degrees (under 60 ms)
// and a 1250 x 1250 one scaled by 2 (under 30 ms), through the inverse nearest-neighbour map.
#include "Brushwise/Paint/Tools/Renderers/BitmapRenderer.h"
#include "Graphics/ColourMap32bit.h"

#include <benchmark/benchmark.h>

namespace {

using namespace QorSoftware;

std::unique_ptr<Graphics::CColourMap32bit> Picture(std::uint32_t side)
{
    auto b = std::make_unique<Graphics::CColourMap32bit>(side, side);
    for (std::uint32_t i = 0; i < side * side; ++i)
        b->GetData()[i] = 0xFF000000u | (i * 2654435761u >> 8);
    return b;
}

void BM_RotateA2500Bitmap(benchmark::State& state)
{
    const auto picture = Picture(2500);
    auto renderer = Painter::MakeBitmapRendererForOS();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer->Rotate(*picture, 30));
}
BENCHMARK(BM_RotateA2500Bitmap)->Unit(benchmark::kMillisecond);

void BM_ResizeA1250BitmapByTwo(benchmark::State& state)
{
    const auto picture = Picture(1250);
    auto renderer = Painter::MakeBitmapRendererForOS();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer->Resize(*picture, 2, 2));
}
BENCHMARK(BM_ResizeA1250BitmapByTwo)->Unit(benchmark::kMillisecond);

} // namespace
