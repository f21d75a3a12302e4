// The editing window: a full redraw at 1920 x 1080 of 100 designs of 2,000 stitches
// each, three of them selected (target under 16 ms a frame).
#include "EmbroideryEditing/Window/EditingView.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"

#include "BenchDesigns.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

// Times a forced repaint of a headless editing window that shows many separate embroideries. The
// elements are placed and added to the document's list before the window is made, and the harness
// then runs until idle, so the set-up is not measured. Each iteration marks the view as dirty and
// displays the window.
constexpr int kDesigns = 100;
constexpr size_t kStitchesEach = 2000;

void BM_EditingWindowFullRedraw(benchmark::State& state)
{
    AppKit::Headless::Harness harness(AppKit::Headless::Harness::Options{{1920, 1080}, 1});
    auto document = std::make_shared<CEditingWindowDocument>();
    document->SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0}));
    auto list = document->GetDesignList();
    // The rows are closer than the columns by 9/16, the shape of the window. For i = 25 the
    // position is x = 2250 and y = 2 * 450 * 9 / 16 = 506, the fraction being dropped.
    for (int i = 0; i < kDesigns; ++i) {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(QorBench::ZigZag(kStitchesEach));
        // Ten rows of ten, 45 mm apart.
        e->SetPosition(float((i % 10) * 450), float((i / 10) * 450 * 9 / 16));
        // True for 0, 40 and 80.
        e->SetSelected(i % 40 == 0);
        list->Add(e);
    }
    auto w = MakeEditingWindow(document, Foundation::MakeRect(0, 0, 1920, 1080));
    w.window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    for (auto _ : state) {
        w.view->SetNeedsDisplay(true);
        w.window->Display();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Each frame counts as 200,000 stitches.
    state.counters["stitches/s"] =
        benchmark::Counter(double(state.iterations()) * kDesigns * kStitchesEach, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EditingWindowFullRedraw)->Unit(benchmark::kMillisecond);

} // namespace
