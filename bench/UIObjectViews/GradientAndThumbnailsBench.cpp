// One fill thumbnail made from stitch points, and one redraw of the gradient editor as a
// drag step makes it (band preview through the fill engine included).
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/QorFillNumberToImageTransformer.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORGradientFillView.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FillThumbnail(benchmark::State& state)
{
    // A 400 x 200 cell of rows 4 units apart, stitches 20 units long.
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int32_t y = 0; y <= 200; y += 4)
        for (int32_t x = 0; x <= 400; x += 20)
            points.emplace_back((y / 4) % 2 ? 400 - x : x, y);
    for (auto _ : state)
        benchmark::DoNotOptimize(QorFillNumberToImageTransformer::pictureForPoints(points));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillThumbnail)->Unit(benchmark::kMillisecond);

void BM_GradientRedraw(benchmark::State& state)
{
    auto view = QorPlatform::Foundation::Make<QORGradientFillView>(QorPlatform::Foundation::MakeRect(0, 0, 500, 165));
    std::vector<uint32_t> pixels(500 * 165);
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 500, 165, 1);
    float position = 0.2f;
    for (auto _ : state) {
        auto list = view->densityMarkers();
        position = position > 0.8f ? 0.2f : position + 0.01f;
        list[0].position = position;
        view->setDensityMarkers(list);
        view->DrawRect(view->Bounds(), *context);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GradientRedraw)->Unit(benchmark::kMillisecond);

} // namespace
