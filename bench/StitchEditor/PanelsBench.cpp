// The stitch editor's panels: the control panel's refresh after a selection change (flag
// 64) over 10 designs of 50,000 stitches (target 16 ms), a full refresh of the Design page
// over 20 such designs (100 ms), the thread bar's picture of a 2,000,000-stitch design
// (40 ms) and both rulers drawn (1 ms).
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/ModifyProgram.h"
#include "Apps/Modify/Panels/ControlPanel.h"
#include "Apps/Modify/Panels/DesignPanel.h"
#include "Apps/Modify/View/ModifyRulerView.h"
#include "Apps/Modify/View/ThreadVisibilityView.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "StEdCommon/Application/SaveDesign.h"

#include "../EmbroideryEditing/BenchDesigns.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace Modify;
namespace AppKit = QorPlatform::AppKit;
namespace PlatformGraphics = QorPlatform::Graphics;

namespace {

// Measures panel and ruler work on a live document. Each benchmark generates designs, packs them
// into the bytes of a Qh4 file in memory, lets a PanelsBench read those bytes into a document with
// its windows, and then repeats one panel operation in the timed loop. Building and closing the
// document lies outside that loop, so only the repeated operation counts. Here each design is a
// clone of its own; the list given to the save holds bare pointers, so the owning vector has to
// live until the bytes are returned.
std::vector<uint8_t> PanelsBenchContainer(size_t designs, size_t stitches)
{
    std::vector<std::unique_ptr<StitchEditing::CZudizoRuzodeDesign>> held;
    std::vector<StitchEditing::SaveDesign> list;
    for (size_t i = 0; i < designs; ++i) {
        held.push_back(std::make_unique<StitchEditing::CZudizoRuzodeDesign>(QorBench::ZigZag(stitches)->Clone()));
        list.push_back({held.back().get()});
    }
    return StitchEditing::SaveToQh4FileBytes(list, {}).bytes;
}

// Open document for one benchmark call. Members are destroyed in reverse order, so the harness,
// declared first, outlives the document.
struct PanelsBench {
    AppKit::Headless::Harness harness;
    std::shared_ptr<Document> doc;
    explicit PanelsBench(const std::vector<uint8_t>& container)
    {
        // Shared by every PanelsBench in the process: the startup steps run for the first one
        // only, while PrepareModifyApplication runs for each.
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        PrepareModifyApplication({});
        doc = MakeModifyDocument();
        std::string error;
        doc->ReadFromData(container, kQh4DocumentType, error);
        // The window controllers come before WindowForSheet, whose window is used at once;
        // displaying it here keeps that first display out of the timings.
        doc->MakeWindowControllers();
        doc->WindowForSheet()->Display();
    }
    ~PanelsBench() { doc->Close(); }
};

void BM_ModifyControlPanelSelectionRefresh(benchmark::State& state)
{
    PanelsBench bench(PanelsBenchContainer(10, 50000));
    for (auto _ : state)
        ObjC::BumpForDocumentChange(kChangedSelection, bench.doc, nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ModifyControlPanelSelectionRefresh)->Unit(benchmark::kMillisecond);

void BM_ModifyDesignPageFullRefresh(benchmark::State& state)
{
    PanelsBench bench(PanelsBenchContainer(20, 50000));
    // The page is fetched once, outside the timing. Panel 0 has to be the DesignPanel: for another
    // type the cast gives null and the loop would call through it.
    auto page = std::dynamic_pointer_cast<DesignPanel>(bench.doc->controlPanel()->availablePanels().at(0));
    for (auto _ : state)
        page->updateUI();
    // Counted in designs, 20 for each refresh, so the rate compares with runs over another number
    // of designs.
    state.SetItemsProcessed(int64_t(state.iterations()) * 20);
}
BENCHMARK(BM_ModifyDesignPageFullRefresh)->Unit(benchmark::kMillisecond);

void BM_ModifyThreadBarPicture(benchmark::State& state)
{
    PanelsBench bench(PanelsBenchContainer(1, 2000000));
    for (auto _ : state) {
        // A new object for each pass, so CreateCache cannot reuse a picture from the pass before.
        ThreadVisibilityViewImpl impl;
        impl.CreateCache(bench.doc.get());
        benchmark::DoNotOptimize(impl.image);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2000000);
}
BENCHMARK(BM_ModifyThreadBarPicture)->Unit(benchmark::kMillisecond);

void BM_ModifyRulersDrawn(benchmark::State& state)
{
    PanelsBench bench(PanelsBenchContainer(1, 1000));
    auto top = bench.doc->topRuler(), left = bench.doc->lftRuler();
    auto rep = PlatformGraphics::BitmapImageRep::Create(1000, 1000, 8, 4, true, false, PlatformGraphics::ColorSpaceName::SRGB, 0, 0, 0);
    // Both rulers draw into this one bitmap context, made once so that its allocation is not
    // timed.
    auto context = PlatformGraphics::GraphicsContext::WithBitmapImageRep(rep);
    for (auto _ : state) {
        top->DrawRect(top->Bounds(), *context);
        left->DrawRect(left->Bounds(), *context);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}
BENCHMARK(BM_ModifyRulersDrawn)->Unit(benchmark::kMicrosecond);

} // namespace
