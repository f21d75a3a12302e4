// The control panel: switching between two tabs with the tool reset, the window's redraw
// request and the tab's refresh (target under 5 ms); the Frames tab's column laid out
// again for another frame type (under 1 ms).
#include "bench/EmbroideryEditor/EditorBenchSupport.h"
#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Apps/Embroidery/ControlPanels/CreatePanelController.h"
#include "Apps/Embroidery/ControlPanels/FramePanelController.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryProgram.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Matrix.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RegularFile.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::Studio;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

// Times two panel operations of the editor: clicks that switch the control panel between its tabs,
// and a new layout of the frame panel. The first needs a live harness, then an opened sample with
// its window, then the panel placed in that window; the second works on a panel alone. Both loops
// alternate between two values, so that an iteration does not just repeat the choice made before
// it.
void BM_ControlPanelSwitchTwoTabs(benchmark::State& state)
{
    AppKit::Headless::Harness harness;
    const auto opened = QorBench::OpenSampleWithWindow(QOR_SAMPLE_DESIGN);
    if (!opened.error.empty())
        return state.SkipWithError(opened.error.c_str());
    const auto& doc = opened.document;
    auto window = doc->WindowForSheet();
    auto panel = Foundation::Make<ControlPanelController>(std::vector<std::shared_ptr<AppKit::ViewController>>{
        Foundation::Make<CreatePanelController>(), Foundation::Make<CreatePanelController>()});
    panel->setCurrentDocument(doc);
    window->ContentView()->AddSubview(panel->GetView());
    panel->ViewDidAppear();
    auto buttons = panel->ctrlButtons();
    std::size_t next = 1;
    for (auto _ : state) {
        buttons->PerformClickOnSegment(next);
        next = 1 - next;
    }
    // next has already been flipped for a click that did not come, so the last segment clicked is
    // 1 - next. After three clicks, 1, 0 and 1, next is 0 and panel 1 must be selected.
    if (panel->selectedPanel() != int64_t(1 - next))
        state.SkipWithError("the switch did not happen");
    doc->Close();
}
BENCHMARK(BM_ControlPanelSwitchTwoTabs)->Unit(benchmark::kMillisecond);

void BM_FramesReplaceConstraints(benchmark::State& state)
{
    auto panel = Foundation::Make<FramePanelController>();
    // The result is dropped: the call is there to have the view loaded before its controls are
    // used.
    panel->GetView();
    int64_t tag = 0;
    for (auto _ : state) {
        // The first pass selects 6, the next 0, and so on.
        tag = tag == 0 ? 6 : 0;
        panel->frameType()->SelectCellWithTag(tag);
        panel->replaceConstraints();
    }
    benchmark::DoNotOptimize(panel->layoutView(1)->Frame());
}
BENCHMARK(BM_FramesReplaceConstraints)->Unit(benchmark::kMicrosecond);

} // namespace
