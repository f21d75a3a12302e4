// The look's costs: the demonstration window redrawn whole at 1920 x 1080 points and
// backing scale 2 in the light and the dark scheme (frames/s, side by side in one run),
// and a change of scheme redrawing 20 open windows.
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/UIDemo/DemoWindow.h"
#include "Platform/AppKit/Window.h"

#include <benchmark/benchmark.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Measures how long the demonstration window takes to draw, first as full redraws of one window in
// a fixed scheme, then as a change of scheme that reaches 20 windows. The look is shared by the
// whole process, so both benchmarks set it through Theme and put the default fixed look back at
// the end. Windows are shown and the harness is run until idle before timing starts, which keeps
// their opening work out of the figures.
constexpr Size kFullHd{1920, 1080};
constexpr double kRetina = 2;
constexpr int kOpenWindows = 20;

void BM_DemoFullRedrawAt1080pScale2(benchmark::State& state)
{
    // Argument 0 selects the light scheme and 1 the dark one.
    const auto scheme = state.range(0) ? Theme::Scheme::Dark : Theme::Scheme::Light;
    Headless::Harness::Options o;
    // Twice the content size each way, 3840 x 2160.
    o.screenSize = Size{2 * kFullHd.width, 2 * kFullHd.height};
    o.backingScale = kRetina;
    Headless::Harness harness(o);
    // Set before the demo is built, so its views are created under the scheme being measured.
    Theme::SetLook(Theme::FixedLook(scheme));
    auto demo = Demo::MakeDemo();
    demo->ShowWindow();
    auto window = demo->GetWindow();
    window->SetContentSize(kFullHd);
    // Finishes the work queued by showing and resizing the window, which would otherwise fall into
    // the first frame.
    harness.RunUntilIdle();
    for (auto _ : state) {
        window->Display();
        benchmark::DoNotOptimize(window->BackingStore().data());
    }
    state.SetItemsProcessed(state.iterations()); // frames
    state.SetLabel(scheme == Theme::Scheme::Dark ? "dark" : "light");
    Theme::SetLook(Theme::FixedLook());
}
BENCHMARK(BM_DemoFullRedrawAt1080pScale2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SchemeChangeRedrawsTwentyWindows(benchmark::State& state)
{
    Headless::Harness harness;
    // Holds the controllers for the whole run, so their windows are there for each change.
    std::vector<std::shared_ptr<Demo::DemoController>> demos;
    for (int i = 0; i < kOpenWindows; ++i) {
        demos.push_back(Demo::MakeDemo());
        demos.back()->ShowWindow();
    }
    harness.RunUntilIdle();
    bool dark = false;
    for (auto _ : state) {
        // Flipped before use, so two iterations in a row never ask for the same scheme.
        dark = !dark;
        Theme::SetLook(Theme::FixedLook(dark ? Theme::Scheme::Dark : Theme::Scheme::Light));
        // Display is asked for only if needed, so what gets redrawn is what the new look has
        // marked. Drawing all the windows here puts their cost in the iteration that caused it.
        for (const auto& d : demos)
            d->GetWindow()->DisplayIfNeeded();
    }
    state.SetItemsProcessed(state.iterations()); // scheme changes
    Theme::SetLook(Theme::FixedLook());
}
BENCHMARK(BM_SchemeChangeRedrawsTwentyWindows)->Unit(benchmark::kMillisecond);

} // namespace
