// The spirograph assistant's preview of a design of 8 colours: every colour generated
// again (a new maximum size drops them all), merged, rendered into the main picture and
// the whole design's picture, as a size change in ghost mode does. Target: 200 ms.
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroAssistant.h"

#include "Platform/AppKit/Headless/Harness.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kColours = 8;

std::shared_ptr<QORSpiroAssistant> EightColours()
{
    QORSpiroAssistant::ForgetStoredSettings();
    auto wc = QorPlatform::Foundation::Make<QORSpiroAssistant>();
    auto& p = *wc->parameters();
    for (int i = 1; i < kColours; ++i) {
        p.AddColour();
        p.SetPercentOfDiameter(100 - 10 * i);
        p.SetNumberOfPetals(5 + 3 * i);
        p.SetCurvature(30 + 7 * i);
        p.SetNumberOfLines(1 + i % 3);
    }
    return wc;
}

void BM_SpiroPreviewOfEightColours(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto wc = EightColours();
    const bool ghost = state.range(0) != 0;
    if (!ghost)
        wc->ghostAction(nullptr);
    size_t stitches = 0;
    int diameter = 100;
    for (auto _ : state) {
        diameter = diameter == 100 ? 101 : 100;
        wc->parameters()->SetMaximumDiameter(diameter);
        wc->redraw();
        stitches = wc->spiroDesigns() ? wc->spiroDesigns()->GetStitchCount() : 0;
        benchmark::DoNotOptimize(wc->getImage());
    }
    state.counters["stitches"] = double(stitches);
    state.counters["stitches/s"] =
        benchmark::Counter(double(stitches) * double(state.iterations()), benchmark::Counter::kIsRate);
    QORSpiroAssistant::ForgetStoredSettings();
}
BENCHMARK(BM_SpiroPreviewOfEightColours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

