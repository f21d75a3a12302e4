// The stitch editor's document: a Qh4 container of 100,000 stitches in 20 colours opened
// into a document with its window (target under 200 ms), saved (under 150 ms), the
// design view redrawn whole at 1920 x 1080 in flat mode (under 30 ms), and a launch to
// the first drawn window with the sample (under 300 ms).
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/ModifyProgram.h"
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "StEdCommon/Application/SaveDesign.h"

#include "../EmbroideryEditing/BenchDesigns.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace QorSoftware;
using namespace Modify;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

// Times a stitch document through opening, saving, redrawing and launching, with one benchmark
// function for each. LargeModifyContainer builds the test design as bytes in memory, and the first
// three functions load those bytes; the launch instead opens a sample from disk through the shared
// document controller. Each function makes a ModifyBench before anything else, which readies the
// application and, being declared first, is destroyed after the documents made later in the
// function.
constexpr size_t kStitches = 100000;
constexpr size_t kColours = 20;

std::vector<uint8_t> LargeModifyContainer()
{
    auto design = QorBench::ZigZag(kStitches);
    // Twenty colour blocks along the stitches.
    design->SetColourCount(kColours);
    auto stitches = design->GetStitchReader();
    size_t i = 0;
    // One block is 100000 / 20 = 5000 stitches, so indexes 0, 5000, 10000 and so on up to 95000
    // become colour changes: twenty marks, the first on the very first stitch.
    for (stitches->First(); !stitches->IsDone(); stitches->Next(), ++i)
        if (i % (kStitches / kColours) == 0) {
            // The item is a local copy, so the new type reaches the design only through
            // SetCurrentItem.
            auto s = stitches->GetCurrentItem();
            s.stitchType = Qh4::EmbStitchType::ColourChange;
            stitches->SetCurrentItem(s);
        }
    StitchEditing::CZudizoRuzodeDesign editable(design->Clone());
    const auto saved = StitchEditing::SaveToQh4FileBytes({{&editable}}, {});
    return saved.bytes;
}

struct ModifyBench {
    AppKit::Headless::Harness harness;
    ModifyBench()
    {
        // Google Benchmark may call a benchmark function several times while it settles the
        // iteration count, and each call constructs a ModifyBench. The static flag keeps the
        // startup steps to one run per process, while PrepareModifyApplication runs for every
        // instance.
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        PrepareModifyApplication({});
    }
};

void BM_ModifyOpenLargeContainerWithItsWindow(benchmark::State& state)
{
    ModifyBench bench;
    const auto bytes = LargeModifyContainer();
    for (auto _ : state) {
        // A new document on every pass makes each read start from nothing. Closing it is inside
        // the timed loop too, so the figure covers read, window, display and close.
        auto doc = MakeModifyDocument();
        std::string error;
        if (!doc->ReadFromData(bytes, kQh4DocumentType, error))
            state.SkipWithError(error.c_str());
        doc->MakeWindowControllers();
        doc->WindowForSheet()->Display();
        doc->Close();
    }
    // A rate counter is divided by the measured time: 10 passes in 2 seconds give 10 * 100000 / 2
    // = 500,000 stitches/s.
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * kStitches, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyOpenLargeContainerWithItsWindow)->Unit(benchmark::kMillisecond);

void BM_ModifySaveLargeContainer(benchmark::State& state)
{
    ModifyBench bench;
    auto doc = MakeModifyDocument();
    std::string error;
    doc->ReadFromData(LargeModifyContainer(), kQh4DocumentType, error);
    // Every pass writes to this one path, so after the first save the target already exists. It is
    // removed once the loop has ended.
    const std::string path = (std::filesystem::temp_directory_path() / "qor-modify-bench.qh4").string();
    for (auto _ : state)
        if (!doc->WriteToUrl(Foundation::Url::FileUrlWithPath(path), kQh4DocumentType, AppKit::SaveOperation::Save, error))
            state.SkipWithError(error.c_str());
    std::filesystem::remove(path);
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * kStitches, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifySaveLargeContainer)->Unit(benchmark::kMillisecond);

void BM_ModifyFullRedrawFlat1080p(benchmark::State& state)
{
    ModifyBench bench;
    auto doc = MakeModifyDocument();
    std::string error;
    doc->ReadFromData(LargeModifyContainer(), kQh4DocumentType, error);
    doc->MakeWindowControllers();
    auto window = doc->WindowForSheet();
    window->SetFrame({{0, 0}, {1920, 1080}});
    doc->setDrawMode(kDrawModeFlat);
    for (auto _ : state) {
        // Nothing else in the loop changes the document, so the whole view is marked for drawing
        // on each pass.
        doc->mainView()->SetNeedsDisplay(true);
        window->Display();
    }
    doc->Close();
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * kStitches, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyFullRedrawFlat1080p)->Unit(benchmark::kMillisecond);

void BM_ModifyLaunchToFirstDrawnWindow(benchmark::State& state)
{
    ModifyBench bench;
    // Summed over all passes, so the counter below is not multiplied by the iterations.
    size_t stitches = 0;
    for (auto _ : state) {
        AppKit::DocumentController::Shared()->OpenDocumentWithContentsOfUrl(
            Foundation::Url::FileUrlWithPath(QOR_SAMPLE_DESIGN), true);
        bench.harness.RunUntilIdle();
        // The loop walks a copy of the document list, so a Close that takes a document out of the
        // controller's list cannot upset the iteration.
        for (const auto& d : std::vector(AppKit::DocumentController::Shared()->Documents())) {
            if (auto modify = std::dynamic_pointer_cast<Document>(d))
                for (const auto& e : modify->designList().designs)
                    stitches += e->zudizoRuzodeDesign->subDesign->GetStitchCount();
            d->WindowForSheet()->Display();
            d->Close();
        }
    }
    state.counters["stitches/s"] = benchmark::Counter(double(stitches), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyLaunchToFirstDrawnWindow)->Unit(benchmark::kMillisecond);

} // namespace
