// The stitch editor's click tools at 1920 x 1080: the large command markers of a
// 500,000-stitch design with 20,000 commands (target 8 ms), the stop tool's pointer
// moves over a design with 5,000 stops (1 ms a move) and a measuring drag frame
// redrawing the previous and next arrow and label areas over cached designs of
// 100,000 stitches (16 ms).
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/ModifyProgram.h"
#include "Apps/Modify/Tools/AllTools/AllTools.h"
#include "Apps/Modify/Tools/InsertDelete/CommandTools.h"
#include "Apps/Modify/Tools/OtherTools/OtherTools.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "StEdCommon/Application/SaveDesign.h"

#include "../EmbroideryEditing/BenchDesigns.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace Modify;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace PlatformGraphics = QorPlatform::Graphics;

namespace {

// A zigzag with every n-th stitch a command: stops, trims and colour changes in turn.
std::vector<uint8_t> ClickToolsBenchContainer(size_t stitches, size_t every, bool stopsOnly)
{
    // Builds the design in memory, turns chosen stitches into commands and returns the saved file
    // bytes, so that the fixture can load them as a document. With every = 25 and stopsOnly false,
    // stitches 25, 50 and 75 become a stop, a trim and a colour change; stitch 0 is left alone.
    auto design = QorBench::ZigZag(stitches);
    auto reader = design->GetStitchReader();
    size_t i = 0, made = 0;
    for (reader->First(); !reader->IsDone(); reader->Next(), ++i)
        if (i > 0 && i % every == 0) {
            // The item is edited as a local value, so the new type and data reach the design only
            // through SetCurrentItem.
            auto s = reader->GetCurrentItem();
            const Qh4::EmbStitchType kinds[] = {Qh4::EmbStitchType::Stop, Qh4::EmbStitchType::Trim,
                                                Qh4::EmbStitchType::ColourChange};
            // The counter moves on only in the mixed case; with stopsOnly it stays at 0.
            s.stitchType = stopsOnly ? Qh4::EmbStitchType::Stop : kinds[made++ % 3];
            if (s.stitchType == Qh4::EmbStitchType::Stop)
                s.stitchData = std::make_unique<Qh4::StopData>("Stop " + std::to_string(i));
            reader->SetCurrentItem(s);
        }
    // Every third command is a colour change, so the colour count has to grow with them: 7
    // commands hold 2 changes and set the count to 4. A design with stops only keeps one colour.
    design->SetColourCount(1 + (stopsOnly ? 0 : made / 3 + 1));
    StitchEditing::CZudizoRuzodeDesign editable(design->Clone());
    return StitchEditing::SaveToQh4FileBytes({{&editable}}, {}).bytes;
}

struct ClickToolsBench {
    // Declared before the document so that it is constructed first and destroyed last.
    AppKit::Headless::Harness harness;
    std::shared_ptr<Document> doc;
    explicit ClickToolsBench(const std::vector<uint8_t>& container)
    {
        // The library may call a benchmark function several times while it settles the iteration
        // count, and each call builds a new fixture. The static flag keeps the startup steps to
        // one run per process.
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        PrepareModifyApplication({});
        doc = MakeModifyDocument();
        std::string error;
        doc->ReadFromData(container, kQh4DocumentType, error);
        doc->MakeWindowControllers();
        // The frame is set before ZoomFit, so the zoom is fitted to the final window size. Display
        // then draws the window once before timing begins.
        doc->WindowForSheet()->SetFrame({{0, 0}, {1920, 1080}});
        doc->mainView()->ZoomFit();
        doc->WindowForSheet()->Display();
    }
    ~ClickToolsBench() { doc->Close(); }
};

void BM_ModifyLargeCommandMarkers1080p(benchmark::State& state)
{
    ClickToolsBench bench(ClickToolsBenchContainer(500000, 25, false));
    bench.doc->setCurrentToolByTag(kToolInsertColour, false);
    // The tool has to be selected first, as this fetches whichever action tool is current.
    auto tool = std::dynamic_pointer_cast<CommandTool>(bench.doc->allTools()->currentActionTool());
    auto rep = PlatformGraphics::BitmapImageRep::Create(1920, 1080, 8, 4, true, false, PlatformGraphics::ColorSpaceName::SRGB, 0, 0, 0);
    auto context = PlatformGraphics::GraphicsContext::WithBitmapImageRep(rep);
    const double s = bench.doc->cpViewScale();
    context->ConcatTransform(PlatformGraphics::AffineMatrix::Scaling(s, s));
    // The shift is divided by the scale because it is applied in scaled units. At s = 0.5 it is
    // 1920 by 1080 units, which lands the design origin on pixel (960, 540), the middle of the
    // bitmap.
    context->ConcatTransform(PlatformGraphics::AffineMatrix::Translation(960 / s, 540 / s));
    // The area the view shows, in design units.
    const auto shown = bench.doc->mainView()->adjustRectToZoomAnd00(bench.doc->mainView()->VisibleRect());
    // Only the tool's own drawing into the bitmap is timed; the window is not redrawn here.
    for (auto _ : state)
        tool->drawRect(shown, kLayerToolFeedback, *context);
    state.counters["stitches/s"] = benchmark::Counter(double(state.iterations()) * 500000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyLargeCommandMarkers1080p)->Unit(benchmark::kMillisecond);

void BM_ModifyStopToolTipMoves(benchmark::State& state)
{
    ClickToolsBench bench(ClickToolsBenchContainer(100000, 20, true));
    bench.doc->setCurrentToolByTag(kToolEditStop, false);
    auto view = bench.doc->mainView();
    AppKit::Event e;
    e.type = AppKit::EventType::MouseMoved;
    int i = 0;
    for (auto _ : state) {
        // The pointer sweeps x from -200 to 199 along y = 0 and starts again, so successive moves
        // fall on different places. The point goes from design units to the view and then to
        // window coordinates, which the event carries.
        e.locationInWindow = view->ConvertPointToView(view->adjustPointFromZoomAnd00({double(i % 400 - 200), 0}), nullptr);
        // Handing the move straight to the tools leaves the application's event dispatch out of
        // the time.
        bench.doc->allTools()->mouseMoved(e);
        ++i;
    }
    state.counters["moves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyStopToolTipMoves)->Unit(benchmark::kMicrosecond);

void BM_ModifyMeasuringDragFrame(benchmark::State& state)
{
    ClickToolsBench bench(ClickToolsBenchContainer(100000, 1000, false));
    bench.doc->setCurrentToolByTag(kToolLengthOfArea, false);
    auto view = bench.doc->mainView();
    auto window = bench.doc->WindowForSheet();
    AppKit::Event e;
    e.type = AppKit::EventType::LeftMouseDown;
    e.window = window;
    e.clickCount = 1;
    e.locationInWindow = view->ConvertPointToView(view->adjustPointFromZoomAnd00({-300, -100}), nullptr);
    // The press is sent once, before timing, to start the drag. The same event is then retyped, so
    // its window and click count carry over to the drag events.
    AppKit::Application::Shared()->SendEvent(e);
    e.type = AppKit::EventType::LeftMouseDragged;
    int i = 0;
    for (auto _ : state) {
        // The end point moves one unit a frame from x = 0 to 199, then jumps back to 0.
        e.locationInWindow = view->ConvertPointToView(view->adjustPointFromZoomAnd00({double(i % 200), 50}), nullptr);
        // Through the application, as a user's drag comes: only the changed areas redraw.
        AppKit::Application::Shared()->SendEvent(e);
        // Drawing here, inside the loop, makes each pass include the redraw that its drag event
        // caused.
        window->DisplayIfNeeded();
        ++i;
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModifyMeasuringDragFrame)->Unit(benchmark::kMillisecond);

} // namespace
