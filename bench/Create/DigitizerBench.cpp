// The digitizer's document and canvas on lists built from the sample's objects repeated
// and shifted: a redraw at 1920 x 1080 over the cached thread picture (target under
// 16 ms), making that picture (under 1 s), reading and writing 5,000 objects (each under
// 100 ms), a launch to the first drawn window with the sample (under 500 ms); an undo
// checkpoint of 5,000 objects (under 1 ms: objects are shared), undo then redo of it
// with the stitches made again (under 50 ms), and validating the menu bar (under 1 ms).
// The tools: a full redraw through the seven layers at 1920 x 1080 with grid and fabric
// (3D over the cached picture under 16 ms, flat 2D with every outline under 30 ms), a
// hover change on 1,000 objects (record compared, canvas invalidated, layer 50 painted;
// under 2 ms), and the dispatcher's current tool with the 48 registrations of the tag
// table (under 0.2 us).
#include "Apps/Create/CreateProgram.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DezudizovDocumentFinalDesign.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/HoopOrientation.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/Signals.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/DrawTools/DrawTools.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "CanFileManager/ShapeListHelpers.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/RegularFile.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::Create;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

namespace {

std::vector<uint8_t> SampleBytes()
{
    return Foundation::ReadRegularFile(QOR_SAMPLE_VOD, AppKit::kMaxDocumentFileBytes).bytes;
}

// The sample's objects repeated until `objects`, each copy shifted by 2 mm more.
std::vector<uint8_t> RepeatedSample(size_t objects)
{
    // The sample's bytes are read once, but every copy is loaded from them again, so each copy has
    // objects of its own that can be shifted without moving those of another. The sample must hold
    // at least one object, since the loop ends only when enough entries have been gathered.
    const auto sample = SampleBytes();
    ShapeListObjects::CShapeList all;
    for (int copy = 0; all.entries().size() < objects; ++copy) {
        ShapeListObjects::CShapeList one;
        Archivers::BufferStreamRO stream(sample.data(), sample.size());
        ShapeListObjects::Load(one, stream, {}, {}, {}, {}, {});
        // The shift walks a grid of ten by ten places, 20 units apart: copy 13 moves by (60, 20),
        // and copy 100 is back at (0, 0).
        ShapeListObjects::Helpers::OffsetShapeList(one, 20 * (copy % 10), 20 * (copy / 10 % 10));
        // The check inside the loop cuts the last copy short, so the list ends with exactly
        // `objects` entries. With 30 in the sample and 100 wanted, the fourth copy gives only its
        // first 10.
        for (auto& entry : one.entries())
            if (all.entries().size() < objects)
                all.push_back(entry);
    }
    Archivers::MemoryStreamRW out;
    ShapeListObjects::Save(all, out, {}, {}, nullptr, {}, QorSoftware::nullopt, ShapeListObjects::SchemaWriteVersion(0));
    return out.Bytes();
}

// The surroundings each benchmark needs before it touches a document. The harness is a member, so
// it exists before the constructor's body runs the startup steps. Declare the bench before any
// document, so that it also outlives them.
struct DigitizerBench {
    AppKit::Headless::Harness harness;
    DigitizerBench()
    {
        // The benchmark library may call a function several times to settle its iteration count,
        // and each call builds a new bench. The static flag keeps the startup steps to one run per
        // process, while the application is prepared every time.
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        PrepareCreateApplication({});
    }
    // Opens a document and draws it once at the size the targets are stated for. The order
    // matters: the window exists only after the window controllers are made. As the first draw
    // happens here, a caller's loop starts from a window already drawn; the caller closes the
    // document when done.
    std::shared_ptr<DezudizovDocument> Shown(const std::vector<uint8_t>& bytes)
    {
        auto doc = MakeDezudizovDocument();
        std::string error;
        doc->ReadFromData(bytes, kVodDocumentType, error);
        doc->MakeWindowControllers();
        doc->WindowForSheet()->SetContentSize({1920, 1080});
        doc->WindowForSheet()->Display();
        return doc;
    }
};

void BM_RedrawCanvasOverTheCachedPicture(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(RepeatedSample(100));
    auto window = doc->WindowForSheet();
    // Nothing is invalidated between passes, so the thread picture left by the first draw in Shown
    // can be used again.
    for (auto _ : state)
        window->Display();
    doc->Close();
}
BENCHMARK(BM_RedrawCanvasOverTheCachedPicture)->Unit(benchmark::kMillisecond);

void BM_MakeTheCachedPicture(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(RepeatedSample(100));
    auto window = doc->WindowForSheet();
    for (auto _ : state) {
        // Dropping the picture makes the next Display build it again. Without this line the passes
        // would measure the same thing as the benchmark above.
        StitchDisplayCache::invalidateCache2(doc->getVodList());
        window->Display();
    }
    doc->Close();
}
BENCHMARK(BM_MakeTheCachedPicture)->Unit(benchmark::kMillisecond);

void BM_ReadFiveThousandObjects(benchmark::State& state)
{
    DigitizerBench bench;
    const auto bytes = RepeatedSample(5000);
    for (auto _ : state) {
        // Each pass reads into a new document, so no objects from the pass before are there to be
        // replaced, and releasing the document at the end of the pass is timed too.
        auto doc = MakeDezudizovDocument();
        std::string error;
        if (!doc->ReadFromData(bytes, kVodDocumentType, error))
            state.SkipWithError(error.c_str());
    }
    state.counters["objects/s"] = benchmark::Counter(double(state.iterations()) * 5000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadFiveThousandObjects)->Unit(benchmark::kMillisecond);

void BM_WriteFiveThousandObjects(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = MakeDezudizovDocument();
    std::string error;
    // The document gets no window, so the loop below times only the writing. Reading and building
    // the 5,000 objects is done before it.
    doc->ReadFromData(RepeatedSample(5000), kVodDocumentType, error);
    for (auto _ : state)
        if (!doc->DataOfType(kVodDocumentType, error))
            state.SkipWithError(error.c_str());
    state.counters["objects/s"] = benchmark::Counter(double(state.iterations()) * 5000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteFiveThousandObjects)->Unit(benchmark::kMillisecond);

void BM_LaunchToTheFirstDrawnWindow(benchmark::State& state)
{
    DigitizerBench bench;
    const auto bytes = SampleBytes();
    for (auto _ : state) {
        // The startup steps have run in the bench's constructor, so a pass covers reading the
        // bytes, making the window, the first draw and the close.
        auto doc = bench.Shown(bytes);
        doc->Close();
    }
}
BENCHMARK(BM_LaunchToTheFirstDrawnWindow)->Unit(benchmark::kMillisecond);

void BM_CheckpointFiveThousandObjects(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(RepeatedSample(5000));
    auto undo = doc->GetUndoManager();
    for (auto _ : state) {
        doc->checkpointWithActionName("Step");
        // The undo stack is emptied with the clock stopped: each pass then adds its checkpoint to
        // an empty stack, and the clearing is not counted.
        state.PauseTiming();
        undo->RemoveAllActions();
        state.ResumeTiming();
    }
    doc->Close();
}
BENCHMARK(BM_CheckpointFiveThousandObjects)->Unit(benchmark::kMicrosecond);

void BM_UndoThenRedoFiveThousandObjects(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(RepeatedSample(5000));
    auto undo = doc->GetUndoManager();
    // This single checkpoint gives the loop something to undo. The Redo at the end of a pass puts
    // it back, so each pass starts from the same state.
    doc->checkpointWithActionName("Step");
    for (auto _ : state) {
        undo->Undo();
        undo->Redo();
    }
    doc->Close();
}
BENCHMARK(BM_UndoThenRedoFiveThousandObjects)->Unit(benchmark::kMillisecond);

void BM_ValidateEveryMenuBarItem(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(SampleBytes());
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    auto bar = AppKit::Application::Shared()->MainMenu();
    // Only the menus directly under the bar are updated from here; a top item without a submenu is
    // passed over.
    for (auto _ : state)
        for (const auto& top : bar->Items())
            if (auto menu = top->Submenu())
                menu->Update();
    doc->Close();
}
BENCHMARK(BM_ValidateEveryMenuBarItem)->Unit(benchmark::kMicrosecond);

// The shared body of the 3D and 2D benchmarks, which differ only in the draw mode. Mode, grid and
// selection are set after Shown has drawn, so it is the loop's redraws that show them.
void RedrawThroughTheLayers(benchmark::State& state, int32_t drawMode)
{
    DigitizerBench bench;
    auto doc = bench.Shown(RepeatedSample(100));
    doc->setDrawMode(drawMode);
    doc->setGridOn(true);
    // The last object selected: its outline is drawn over the realistic picture too.
    doc->getVodList().items.back().flags |= VodApp::SelectedBit;
    auto window = doc->WindowForSheet();
    auto view = doc->dezudizovView();
    for (auto _ : state) {
        // Marks the view as needing a redraw, so that Display has something to paint in every
        // pass.
        view->SetNeedsDisplay(true);
        window->Display();
    }
    // One redraw counts as 1920 x 1080, or 2,073,600 pixels.
    state.counters["pixels/s"] = benchmark::Counter(double(state.iterations()) * 1920 * 1080, benchmark::Counter::kIsRate);
    doc->Close();
}

void BM_RedrawThroughTheLayers3D(benchmark::State& state) { RedrawThroughTheLayers(state, kDrawMode3D); }
BENCHMARK(BM_RedrawThroughTheLayers3D)->Unit(benchmark::kMillisecond);

void BM_RedrawThroughTheLayers2D(benchmark::State& state) { RedrawThroughTheLayers(state, kDrawMode2D); }
BENCHMARK(BM_RedrawThroughTheLayers2D)->Unit(benchmark::kMillisecond);

void BM_HoverChangeOnAThousandObjects(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = bench.Shown(RepeatedSample(1000));
    // The outline tool is fetched and called directly, so the loop paints the hover layer without
    // redrawing the window.
    auto outlines = doc->allTools()->drawToolOfClass(DrawCanOutlinesTool::StaticClass());
    // The context draws into this buffer, so the buffer must be declared first and live longer.
    // The scope object makes the context current until the function ends, which is where the
    // tool's drawing goes.
    std::vector<uint32_t> pixels(size_t(1920) * 1080);
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 1920, 1080, 1);
    const QorPlatform::Graphics::CurrentContextScope current(context);
    // Puts the document's origin in the middle of the bitmap, at (960, 540), and applies the
    // view's scale. The rectangle below is the same mapping turned round: at a scale of 2 it
    // starts at (-480, -270) and measures 960 x 540, which covers the bitmap exactly.
    context->ConcatTransform({doc->cpViewScale(), 0, 0, doc->cpViewScale(), 960, 540});
    const ToolRect dirty{{-960 / doc->cpViewScale(), -540 / doc->cpViewScale()},
                         {1920 / doc->cpViewScale(), 1080 / doc->cpViewScale()}};
    int32_t block = 0;
    for (auto _ : state) {
        // Walks through 1, 2, 3, 0, so the hovered block differs from that of the pass before and
        // each notification is a true change.
        block = (block + 1) % 4;
        TheNtfHover().Notify(&doc->getVodList(), Hover{std::nullopt, std::nullopt, block});
        outlines->drawRect(dirty, kLayerHover);
    }
    doc->Close();
}
BENCHMARK(BM_HoverChangeOnAThousandObjects)->Unit(benchmark::kMillisecond);

// Adds no behaviour to its base, so the benchmark below times the choice of a tool and not the
// work of one.
class ToolsBenchTool : public BaseToolWithCP {
    QOR_OBJECT(ToolsBenchTool, BaseToolWithCP)
};

void BM_CurrentActionToolOfTheTagTable(benchmark::State& state)
{
    DigitizerBench bench;
    auto tools = Foundation::Make<AllTools>();
    // The tag table: 48 registrations, seven tags with a tool for each mode.
    const uint32_t twoModes[] = {8005, 8006, 8020, 8021, 8022, 8023};
    const uint32_t anyMode[] = {8013, 8008, 8041, 8000, 8002, 8001, 8010, 8011, 8080, 8081, 8104, 8102, 8103, 8070,
                                8074, 8075, 8090, 8091, 8092, 8040, 8004, 8007, 8003, 8012, 8062, 8061, 8060, 8050,
                                8051, 8052, 8053, 8071, 8072, 8073, 8100, 8101};
    // Six tags with two modes each give 12 registrations and the 36 tags for any mode bring them
    // to 48. The "registrations" counter shows what the table really holds, so a change to either
    // list can be seen there.
    for (uint32_t tag : twoModes) {
        tools->registerActionToolWithObj(Foundation::Make<ToolsBenchTool>(), tag, PointMode);
        tools->registerActionToolWithObj(Foundation::Make<ToolsBenchTool>(), tag, BezierMode);
    }
    for (uint32_t tag : anyMode)
        tools->registerActionToolWithObj(Foundation::Make<ToolsBenchTool>(), tag, AnyMode);
    state.counters["registrations"] = double(tools->actionTools().entries().size());
    // Done once ahead of the loop, so that only the lookup is timed.
    tools->setDefaultActionTool();
    for (auto _ : state)
        benchmark::DoNotOptimize(tools->currentActionTool());
}
BENCHMARK(BM_CurrentActionToolOfTheTagTable)->Unit(benchmark::kNanosecond);


// The outputs: the final design of a list of about 100,000 stitches with the export
// processing (under 1.5 s) and without it, as Copy Embroidery makes it (under 300 ms),
// and the VP3 turn of that design split over a multi-position hoop's parts (under 20 ms).
std::shared_ptr<DezudizovDocument> AboutHundredThousandStitches()
{
    // Reads a document without giving it a window, as the final designs are made from the objects
    // and need no drawing.
    const auto read = [](const std::vector<uint8_t>& bytes) {
        auto doc = MakeDezudizovDocument();
        std::string error;
        doc->ReadFromData(bytes, kVodDocumentType, error);
        return doc;
    };
    const auto sample = read(SampleBytes());
    // Average stitches per object in the sample, used to work out how many objects give about
    // 100,000. With 20,000 stitches in 50 objects it is 400, and 251 objects are asked for. An
    // empty list counts as one object here, and an average below 1 is raised to 1 in the next
    // step, so there is no division by zero and the request never exceeds 100,001 objects.
    const double perObject =
        double(sample->getExportDesign()->GetStitchCount()) / double(std::max<size_t>(sample->getVodList().items.size(), 1));
    return read(RepeatedSample(size_t(100000 / std::max(perObject, 1.0)) + 1));
}

// The shared body of the two final-design benchmarks. `processed` is passed on twice, so both
// switches of the call are on for the export and both are off for Copy Embroidery.
void FinalDesign(benchmark::State& state, bool processed)
{
    DigitizerBench bench;
    auto doc = AboutHundredThousandStitches();
    doc->setHoopIdEx(QORHoopIdentifier::enterSizeHoopWithWidth(4000, 4000), false);
    size_t stitches = 0;
    for (auto _ : state)
        doc->makeFinalDesignWithDesignSplitting(processed, nullptr, 0, processed, [&](FinalDesignList designs) {
            // The count comes out through the captured variable, so the callback must have run by
            // the time the counter is set. An empty result is reported as 0 stitches.
            stitches = designs.empty() ? 0 : designs.front()->GetStitchCount();
        });
    state.counters["stitches"] = double(stitches);
}
void BM_FinalDesignWithExportProcessing(benchmark::State& state) { FinalDesign(state, true); }
void BM_FinalDesignForCopyEmbroidery(benchmark::State& state) { FinalDesign(state, false); }
BENCHMARK(BM_FinalDesignWithExportProcessing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinalDesignForCopyEmbroidery)->Unit(benchmark::kMillisecond);

void BM_Vp3TurnOfASplitDesign(benchmark::State& state)
{
    DigitizerBench bench;
    auto doc = AboutHundredThousandStitches();
    FinalDesignList whole;
    // The design is made once, outside the timing and without the export processing; the list is
    // copied out because it is needed after the callback returns.
    doc->makeFinalDesignWithDesignSplitting(false, nullptr, 0, false, [&](FinalDesignList designs) { whole = designs; });
    // The lines below take the first design of the list, so an empty one has to end the benchmark
    // here, before the loop starts.
    if (whole.empty()) {
        state.SkipWithError("no final design");
        return;
    }
    // Two positions' parts, as a split gives them; the turn is forced (no fit check).
    FinalDesignList parts{whole.front(), std::shared_ptr<Qh4::IEmbSubDesign>(whole.front()->Clone())};
    // The orientation is set on a copy, which leaves the identifier that was handed out as it was.
    auto hoop = QORHoopIdentifier::enterSizeHoopWithWidth(4000, 2000)->copy();
    hoop->setDictionaryValue(Foundation::Value(int64_t(1)), kHoopOrientationKey);
    for (auto _ : state) {
        // The turn is handed the hoop by reference and may change it, so each pass works on a
        // fresh copy and starts from the same orientation.
        auto turned = hoop->copy();
        benchmark::DoNotOptimize(ObjC::AdjustHoopAndDesignsForVp3Orientation(
            *turned, parts, &ObjC::HoopNeedsRotationForVp3Orientation_New, false));
    }
    // Doubled because the two parts each hold the whole design.
    state.counters["stitches"] = double(whole.front()->GetStitchCount() * 2);
}
BENCHMARK(BM_Vp3TurnOfASplitDesign)->Unit(benchmark::kMillisecond);

} // namespace
