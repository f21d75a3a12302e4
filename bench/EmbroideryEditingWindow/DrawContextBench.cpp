// Painting a view of 1024 x 1024 pixels: 100 plain elements drawn with their trackers
// through the platform draw context, their pictures made once before.
#include "EmbroideryEditing/Window/DrawContext.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
namespace G = QorPlatform::Graphics;

namespace {

constexpr int32_t kSide = 1024;
// Screen pixels per design unit: the 10 x 10 elements of 250 x 120 units fill the view.
constexpr float kZoom = 0.4f;

std::shared_ptr<G::GraphicsContext> ViewContext(std::vector<uint32_t>& pixels)
{
    auto context = G::GraphicsContext::WithPixels(pixels.data(), kSide, kSide, 1.0);
    // Design units, y down, as the view sets it.
    context->ConcatTransform(G::AffineMatrix{kZoom, 0, 0, -kZoom, 20, double(kSide) - 20});
    return context;
}

// Argument: 3 pictures and trackers, 1 pictures only, 2 trackers only.
void Draw100ElementsWithTrackersAt1024(benchmark::State& state)
{
    const bool pictures = (state.range(0) & 1) != 0, trackers = (state.range(0) & 2) != 0;
    std::vector<uint32_t> pixels(size_t(kSide) * kSide, 0);
    std::vector<std::shared_ptr<CEmbroidery>> elements;
    {
        CDrawContext warm(ViewContext(pixels), kZoom);
        for (int i = 0; i < 100; ++i) {
            auto e = QorTest::TestEmbroidery(CommonTypes::PointF{float(i % 10) * 250.0f + 100.0f,
                                                                 float(i / 10) * 240.0f + 60.0f});
            e->SetRotateAngle(float(i % 5) * 0.2f, nullptr);
            e->Draw(warm);
            elements.push_back(e);
        }
    }
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0u);
        CDrawContext dc(ViewContext(pixels), kZoom);
        for (auto& e : elements) {
            if (pictures)
                e->Draw(dc);
            if (trackers)
                e->DrawTracker(dc, kZoom);
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["pixels_per_s"] =
        benchmark::Counter(double(kSide) * kSide, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Draw100ElementsWithTrackersAt1024)->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
