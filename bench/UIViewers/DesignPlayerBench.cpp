// The design player: a forward step of the on-screen frames at 1280 x 720, a repeated
// request for the frame shown, 1,000 interleaved slider requests of which only the
// newest is drawn, and a still at four times the view's size written as PNG.
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "SkeinhubUI1/Viewers/DesignPlayerFrameGenerator.h"
#include "SkeinhubUI1/Viewers/SharePicture.h"
#include "SkeinhubUI1/Viewers/tests/PlayerScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace QorSoftware;

// Three of the four benchmarks draw one shared design through a frame generator made directly,
// asking it for frames by size and time. The slider benchmark instead drives a whole player scene
// with a smaller design of its own, where requests pass through a frame queue and a harness runs
// the main loop. In each case the design, the player and the first frames are prepared before the
// timed loop.
constexpr int kStitches = 20000;
constexpr int kWidth = 1280, kHeight = 720;
// Matches the 25 given to the frame generators, so a step moves the time on by 0.04.
constexpr float kFrame = 1.0f / 25;

std::shared_ptr<Qh4::CEmbSubDesign> Design()
{
    // Built on the first call and kept, so later benchmarks share the same object and do not pay
    // for it again.
    static const auto design = QorPlayerTest::ZigZag(kStitches, 12, 1200, 900);
    return design;
}

void BM_DesignPlayerForwardStep1280x720(benchmark::State& state)
{
    auto g = MakeDesignPlayerFrameGenerator(25, Design(), nullptr, true);
    const float last = g->GetLastTimePoint();
    float t = last / 2;
    // Draws the starting frame untimed, so that the first timed request is a step on from a frame
    // already drawn.
    g->GetFrame(kWidth, kHeight, t);
    for (auto _ : state) {
        t += kFrame;
        // Past the end the time goes back to the middle. That jump is no forward step, so its
        // frame is drawn with the clock stopped.
        if (t > last) {
            state.PauseTiming();
            t = last / 2;
            g->GetFrame(kWidth, kHeight, t);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(g->GetFrame(kWidth, kHeight, t));
    }
    // Items are pixels: 921,600 for each frame.
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
    state.counters["makers"] = double(CountsOf(*g).makersMade);
}
BENCHMARK(BM_DesignPlayerForwardStep1280x720)->Unit(benchmark::kMillisecond);

void BM_DesignPlayerRepeatedFrameRequest(benchmark::State& state)
{
    auto g = MakeDesignPlayerFrameGenerator(25, Design(), nullptr, true);
    const float t = g->GetLastTimePoint() / 3;
    // The frame is drawn once here, so the loop times only requests for a frame already made.
    g->GetFrame(kWidth, kHeight, t);
    for (auto _ : state)
        benchmark::DoNotOptimize(g->GetFrame(kWidth, kHeight, t));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DesignPlayerRepeatedFrameRequest)->Unit(benchmark::kMicrosecond);

void BM_DesignPlayer1000InterleavedSliderRequests(benchmark::State& state)
{
    QorPlatform::AppKit::Headless::Harness harness;
    QorPlayerTest::PlayerScene scene({QorPlayerTest::ZigZag(2000, 6, 1200, 900)});
    auto& p = *scene.player;
    // Frames asked for while the scene was set up are finished first, or they would be counted
    // with the first round.
    p.DrainFrameQueue();
    harness.RunUntilIdle();
    auto slider = p.slider();
    uint64_t drawn = 0;
    int round = 0;
    for (auto _ : state) {
        const uint64_t before = p.FramesRendered();
        for (int i = 0; i < 1000; ++i) {
            // 7919 shares no factor with 1000, so the 1,000 requests visit each thousandth once in
            // scattered order: 0, 0.919, 0.838 and so on in round 0. The round shifts them all, so
            // the last request, 0.081 in round 0, is 0.082 in round 1.
            slider->SetDoubleValue(((i * 7919 + round) % 1000) / 1000.0);
            p.sliderMoved(slider);
        }
        // The queue is emptied and the main loop run before the count is read, so that frames
        // still under way belong to this round.
        p.DrainFrameQueue();
        harness.RunUntilIdle();
        drawn += p.FramesRendered() - before;
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["drawn_per_1000"] = double(drawn) / double(state.iterations());
    // The player is closed, and the work this leaves is run, while the scene and the harness still
    // exist.
    p.clickClose(nullptr);
    harness.RunUntilIdle();
}
BENCHMARK(BM_DesignPlayer1000InterleavedSliderRequests)->Unit(benchmark::kMillisecond);

void BM_DesignPlayerWriteStill4xAsPng(benchmark::State& state)
{
    // The player view is 640 x 390 points: four times that.
    const int w = 640 * 4, h = 390 * 4;
    auto g = MakeDesignPlayerFrameGenerator(25, Design(), nullptr, false);
    // Drawn once outside the loop: only the writing is timed.
    const auto frame = g->GetFrame(w, h, g->GetLastTimePoint());
    // The process id keeps two runs at the same time from writing to one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("qor-player-still-" + std::to_string(::getpid()) + ".png")).string();
    std::string reason;
    for (auto _ : state)
        if (!frame || !WriteSharePicture(*frame, path, reason))
            state.SkipWithError("the still could not be written");
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
}
BENCHMARK(BM_DesignPlayerWriteStill4xAsPng)->Unit(benchmark::kMillisecond);

} // namespace
