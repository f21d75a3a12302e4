// The life view window and the layer view on the software rasteriser: opening a hidden
// view of a 100,000-stitch design with 200 beads until its first frame, one served
// 1280 x 720 demo frame, and cutting 100,000 stitches of 50 colours into layers and
// drawing their pictures.
#include "SkeinhubUI1/LifeView/DesignLayerView/DesignLayerView.h"
#include "SkeinhubUI1/LifeView/LifeViewWC.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "SkeinhubUI1/Viewers/tests/PlayerTestDesigns.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using QorSoftware::Qh4::IEmbSubDesign;

// Times the hidden life view from creation to first frame, its demo frames, and the layer view's
// slicing and drawing. The two view benchmarks call Ui first, then create a hidden view and must
// initialise it for serving before they ask for a frame. The two layer benchmarks work on the
// design alone: a slicer cuts it by colour, and the slices are what the pictures are drawn from.
// Test designs are built before the loops, so their cost stays out of the results.
constexpr int kStitches = 100000, kBeads = 200, kColours = 50, kWidth = 1280, kHeight = 720;

// Sets the environment before the harness exists, so that any GL context made later starts on the
// software path. The static harness is made once and lasts to the end of the process.
QorPlatform::AppKit::Headless::Harness& Ui()
{
    ::setenv("EGL_PLATFORM", "surfaceless", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    static QorPlatform::AppKit::Headless::Harness harness;
    return harness;
}

QorLifeViewWC::DesignPtr BigDesign() { return QorPlayerTest::ZigZag(kStitches, 12, 1500, 1000); }

// Only the recreation parameters are returned; the shared pointer keeps them alive after the
// decorations object is gone. The cast gives null if they are not bead parameters.
QorLifeViewWC::DecorationsPtr Beads()
{
    auto beads = QorPlayerTest::Beads(kBeads, "4b1d0c2e-0000-4000-8000-0000000000be");
    return std::dynamic_pointer_cast<const QorSoftware::Qh4::RecreationParams::CEmbBeadParam>(beads->GetRecreationParams());
}

void BM_OpenHiddenViewUntilFirstFrame(benchmark::State& state)
{
    Ui();
    const auto design = BigDesign();
    const auto beads = Beads();
    for (auto _ : state) {
        // A new view on each pass, destroyed at the end of it, so creation, initialisation, first
        // frame and teardown are all timed.
        auto hidden = QorLifeViewWC::createHiddenWithMainDesign(&design, &beads, {kWidth, kHeight}, true);
        if (!hidden || !hidden->initializeForServingWithIsMyDemo(false) || !hidden->serveFrame()) {
            state.SkipWithError("no frame");
            // Leaving the loop early is allowed by the benchmark library only after SkipWithError.
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_OpenHiddenViewUntilFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ServeDemoFrame1280x720(benchmark::State& state)
{
    Ui();
    const auto design = BigDesign();
    // A null pointer, passed by address like the real one, so this view has no beads.
    const QorLifeViewWC::DecorationsPtr none;
    auto hidden = QorLifeViewWC::createHiddenWithMainDesign(&design, &none, {kWidth, kHeight}, true);
    if (!hidden || !hidden->initializeForServingWithIsMyDemo(false)) {
        state.SkipWithError("no hidden view");
        return;
    }
    float t = 0;
    for (auto _ : state) {
        auto frame = hidden->serveDemoFrameAtTimepoint(t);
        benchmark::DoNotOptimize(frame);
        // Advances 0.04 a frame, or 25 frames to one unit of time, so successive passes draw
        // different moments of the demo.
        t += 0.04f;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_ServeDemoFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SliceIntoColourBlocks(benchmark::State& state)
{
    const auto design = QorPlayerTest::ZigZag(kStitches, kColours, 1500, 1000);
    // The slicer is given a bare pointer, so the design has to outlive it.
    const auto slicer = QorSoftware::MakeColourBlockSlicer(design.get());
    for (auto _ : state) {
        auto slices = slicer->slices();
        benchmark::DoNotOptimize(slices);
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_SliceIntoColourBlocks)->Unit(benchmark::kMillisecond);

void BM_DrawLayerPictures(benchmark::State& state)
{
    const auto design = QorPlayerTest::ZigZag(kStitches, kColours, 1500, 1000);
    std::vector<std::shared_ptr<IEmbSubDesign>> slices;
    // Slicing happens once, before the timing, and the slices are moved into shared pointers, so
    // the loop measures only the drawing.
    for (auto& s : QorSoftware::MakeColourBlockSlicer(design.get())->slices())
        slices.push_back(std::move(s));
    for (auto _ : state) {
        auto pictures = QorSoftware::MakeDesignLayerPictures(slices);
        benchmark::DoNotOptimize(pictures);
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_DrawLayerPictures)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
