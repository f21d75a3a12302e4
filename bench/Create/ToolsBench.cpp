// The digitizer's selection and point editing tools on a 100-object design at 1920 x 1080
// over the cached thread picture: one move drag step of the tracker with all selected
// (under 4 ms), the debounced apply of that move with the canvas redrawn (under 16 ms),
// one point-edit drag step on the design's object of 2,000 points with its redraw (under
// 2 ms), the 0.25 s preview restitch of that object (under 20 ms), the point hit test of
// a mouse move over it (under 0.5 ms), and a box selection over 1,000 objects (under 5 ms).
// Each step redraws what it invalidated, as the run loop's display pass does (DisplayIfNeeded).
#include "Apps/Create/CreateProgram.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/ButtonDefs.h"
#include "Apps/Create/Tools/SelectionTools/SelectionTools.h"
#include "Apps/Create/Tools/SinglePointEditTool.h"
#include "Apps/Create/View/DezudizovView.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UndoManager.h"
#include "VodApp/CanObj/HitTester.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware;
using namespace QorSoftware::Create;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using namespace ShapeListObjects;

namespace {

// Used both to build the big zigzag and to choose rows in the hit test. Two points share a row, so
// there are kBigPoints / 2 = 1,000 rows.
constexpr int32_t kBigPoints = 2000;

// A colour, `small` short zigzag lines on a grid, and last one zigzag of 2,000 points.
std::vector<uint8_t> ToolsDesign(size_t small)
{
    CShapeList list;
    list.push_back(new SColourStitch(PointI{0, 0}, Qh4::MakeEmbThread(200, 40, 40, 40, Qh4::MaterialType::Rayon, "Bench", "1", "")));
    for (size_t i = 0; i < small; ++i) {
        // 32 zigzags to a row, 28 units apart from (-450, -450): i = 33 starts at (-422, -422). A
        // zigzag is 22 wide and 20 high, so neighbours do not touch.
        const int32_t x = -450 + int32_t(i % 32) * 28, y = -450 + int32_t(i / 32) * 28;
        std::vector<PointI> points;
        for (int32_t k = 0; k < 12; ++k)
            points.push_back({x + k * 2, y + (k % 2) * 20});
        const std::vector<ECurvePointType> types(points.size(), ECurvePointType::CornerPoint);
        list.push_back(new SRunningStitch(points.data(), types.data(), int32_t(points.size())));
    }
    std::vector<PointI> points;
    // Points alternate between x = -400 and 400 and go down a unit every two points, from y = -500
    // to 499. The first, (-400, -500), is the one the edit benchmarks press. The object goes in
    // last because SelectAll(false) and BigFirstX find it at the back of the list.
    for (int32_t i = 0; i < kBigPoints; ++i)
        points.push_back({-400 + (i % 2) * 800, -500 + i / 2});
    const std::vector<ECurvePointType> types(points.size(), ECurvePointType::CornerPoint);
    list.push_back(new SRunningStitch(points.data(), types.data(), int32_t(points.size())));
    Archivers::MemoryStreamRW out;
    Save(list, out, {}, {}, nullptr, {}, QorSoftware::nullopt, SchemaWriteVersion(0));
    return out.Bytes();
}

// Opens the design in a real document window on the headless harness. The harness is declared
// first and is therefore destroyed last, after the document, view and window that depend on it.
struct ToolsBench {
    AppKit::Headless::Harness harness;
    std::shared_ptr<DezudizovDocument> doc;
    std::shared_ptr<DezudizovView> view;
    std::shared_ptr<AppKit::Window> window;

    explicit ToolsBench(size_t small)
    {
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        PrepareCreateApplication({});
        doc = MakeDezudizovDocument();
        std::string error;
        doc->ReadFromData(ToolsDesign(small), kVodDocumentType, error);
        doc->MakeWindowControllers();
        window = doc->WindowForSheet();
        window->SetContentSize({1920, 1080});
        // The view and window are asked for after MakeWindowControllers, which creates them.
        view = doc->dezudizovView();
        // Draws the whole canvas once before any timing, so that later DisplayIfNeeded calls have
        // just the newly invalidated parts to draw.
        window->Display();
    }
    // Runs before the members are released, so the document closes while the harness is still
    // there.
    ~ToolsBench() { doc->Close(); }
    // Turns design coordinates into view coordinates at the present zoom and origin. The harness
    // mouse calls take these; an event built by hand needs a further conversion to window
    // coordinates.
    AppKit::Point Canvas(double x, double y) const { return view->adjustPointFromZoomAnd00({x, y}); }
    // With false it selects the last item alone. It sets bits and never clears them, so it counts
    // on a freshly loaded design with nothing selected.
    void SelectAll(bool all)
    {
        auto& items = doc->getVodList().items;
        for (size_t i = 0; i < items.size(); ++i)
            if (all || i + 1 == items.size())
                items[i].flags |= VodApp::SelectedBit;
    }
    SelectionToolRect* Box()
    {
        doc->allTools()->setActionToolTag(ToolSelectBlock);
        // Null when the current tool is of another type; the benchmarks then skip with an error
        // instead of timing the wrong tool.
        return dynamic_cast<SelectionToolRect*>(doc->allTools()->currentActionTool());
    }
    SinglePointEditTool* Edit()
    {
        doc->allTools()->setActionToolTag(ToolSelectionSinglePoint);
        return dynamic_cast<SinglePointEditTool*>(doc->allTools()->currentActionTool());
    }
    // A press inside the tracker's move area, beside the rotation centre in its middle.
    bool PressInTheMoveArea(SelectionToolRect& tool, AppKit::Point& from)
    {
        // SelectAll writes the flags straight into the list, so the tracker's parts are worked out
        // anew before their bounds are read.
        tool.stb().invalidateTrackerInfo();
        tool.stb().setupTrackerParts(false);
        for (const auto& part : tool.stb().tracker().parts)
            if (part->type == VodApp::Trackers::TrackerPartType::Move) {
                // A quarter of the way in keeps clear of the middle: a part 400 wide starting at x
                // = 0 is pressed at 100, not at 200.
                from = {part->bounds.x + part->bounds.width / 4, part->bounds.y + part->bounds.height / 4};
                // The button stays down on return, so a caller that gets true must release it
                // after its drags. On false nothing was pressed and from is unchanged.
                harness.MouseDownAt(view, Canvas(from.x, from.y));
                return true;
            }
        return false;
    }
    // Reads the first outline point from the document's own list, so it shows whether a drag has
    // reached the design and not just the tool.
    int32_t BigFirstX() const
    {
        const auto& big = *doc->getVodList().items.back().object;
        const auto points = big.GetPoint(StrPointIx("outline.0"), EnumPointParameters());
        return points && !points->empty() ? points->front().point.x : 0;
    }
};

void BM_TrackerMoveDragStepWithAHundredSelected(benchmark::State& state)
{
    ToolsBench bench(98);
    bench.SelectAll(true);
    auto* tool = bench.Box();
    AppKit::Point from;
    if (!tool || !bench.PressInTheMoveArea(*tool, from)) {
        state.SkipWithError("no tracker");
        return;
    }
    double dx = 0;
    for (auto _ : state) {
        // Runs 1, 2 up to 100, then 0 and 1 again. Two steps in a row never share a position, so
        // there is a move to draw each time, and the selection stays near its place however long
        // the run is.
        dx = dx >= 100 ? 0 : dx + 1;
        bench.harness.MouseDragTo(bench.view, bench.Canvas(from.x + dx, from.y + dx / 2));
        // Part of the timed step. The test clock is not advanced in this loop; the next benchmark
        // does that to bring on the delayed apply.
        bench.window->DisplayIfNeeded();
    }
    bench.harness.MouseUpAt(bench.view, bench.Canvas(from.x + dx, from.y + dx / 2));
}
BENCHMARK(BM_TrackerMoveDragStepWithAHundredSelected)->Unit(benchmark::kMillisecond);

void BM_DebouncedApplyOfTheTrackerMove(benchmark::State& state)
{
    ToolsBench bench(98);
    bench.SelectAll(true);
    auto* tool = bench.Box();
    AppKit::Point from;
    if (!tool || !bench.PressInTheMoveArea(*tool, from)) {
        state.SkipWithError("no tracker");
        return;
    }
    const int before = tool->stb().applyTrackerCount();
    double dx = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Goes back to 1 and not to 0, so the pending move is never an empty one.
        dx = dx >= 100 ? 1 : dx + 1;
        bench.harness.MouseDragTo(bench.view, bench.Canvas(from.x + dx, from.y));
        bench.window->DisplayIfNeeded();
        state.ResumeTiming();
        // Moves the test clock on by the delay instead of waiting for it, so the time measured is
        // the work of the apply and the redraw after it.
        Foundation::RunLoop::Main().AdvanceTestClock(0.25);
        bench.window->DisplayIfNeeded();
    }
    // Compared before the button is released, so an apply brought on by the release could not pass
    // for the delayed one.
    if (tool->stb().applyTrackerCount() == before)
        state.SkipWithError("the move was not applied");
    bench.harness.MouseUpAt(bench.view, bench.Canvas(from.x + dx, from.y));
}
BENCHMARK(BM_DebouncedApplyOfTheTrackerMove)->Unit(benchmark::kMillisecond);

// The edit tool pressed on the first point of the 2,000-point object, selected alone.
bool PressOnTheBigObject(ToolsBench& bench)
{
    bench.SelectAll(false);
    if (!bench.Edit())
        return false;
    bench.window->Display();
    bench.harness.MouseDownAt(bench.view, bench.Canvas(-400, -500));
    return true;
}

void BM_PointEditDragStepOnTwoThousandPoints(benchmark::State& state)
{
    ToolsBench bench(98);
    if (!PressOnTheBigObject(bench)) {
        state.SkipWithError("no edit tool");
        return;
    }
    int32_t dx = 0;
    for (auto _ : state) {
        // Wraps to 1, so the dragged point moves between x = -399 and -300 and never returns to
        // -400, the value that the check below takes as not moved.
        dx = dx >= 100 ? 1 : dx + 1;
        bench.harness.MouseDragTo(bench.view, bench.Canvas(-400 + dx, -500));
        bench.window->DisplayIfNeeded();
    }
    if (bench.BigFirstX() == -400)
        state.SkipWithError("the point did not move");
    bench.harness.MouseUpAt(bench.view, bench.Canvas(-400 + dx, -500));
}
BENCHMARK(BM_PointEditDragStepOnTwoThousandPoints)->Unit(benchmark::kMillisecond);

void BM_PointEditPreviewRestitch(benchmark::State& state)
{
    ToolsBench bench(98);
    if (!PressOnTheBigObject(bench)) {
        state.SkipWithError("no edit tool");
        return;
    }
    int32_t dx = 0;
    for (auto _ : state) {
        // The drag and its redraw are untimed here, having their own benchmark above; they give
        // the preview something new to stitch.
        state.PauseTiming();
        dx = dx >= 100 ? 1 : dx + 1;
        bench.harness.MouseDragTo(bench.view, bench.Canvas(-400 + dx, -500));
        bench.window->DisplayIfNeeded();
        state.ResumeTiming();
        // Past the 0.25 s delay of the preview, so the restitch falls due inside this call.
        Foundation::RunLoop::Main().AdvanceTestClock(0.3);
        bench.window->DisplayIfNeeded();
    }
    bench.harness.MouseUpAt(bench.view, bench.Canvas(-400 + dx, -500));
}
BENCHMARK(BM_PointEditPreviewRestitch)->Unit(benchmark::kMillisecond);

void BM_PointHitTestPerMouseMove(benchmark::State& state)
{
    ToolsBench bench(98);
    bench.SelectAll(false);
    auto* tool = bench.Edit();
    if (!tool) {
        state.SkipWithError("no edit tool");
        return;
    }
    int32_t row = 0;
    size_t hits = 0;
    for (auto _ : state) {
        // 7 and 1,000 have no common factor, so all 1,000 rows are visited before one repeats: 7,
        // 14 up to 994, then 1, 8 and so on.
        row = (row + 7) % (kBigPoints / 2);
        ToolEvent event;
        event.type = AppKit::EventType::MouseMoved;
        // Aims 1.4 units left of and 0.3 below the right-hand point of the row, so the test must
        // find a near point, not an exact match. The event holds window coordinates, hence the
        // second conversion.
        event.locationInWindow = bench.view->ConvertPointToView(bench.Canvas(398.6, -500 + row + 0.3), nullptr);
        // A fresh tester for each event, so a hit found earlier cannot carry over.
        VodApp::HitTester tester;
        hits += tool->hitTestHandleWithEvent(event, tester) ? 1 : 0;
    }
    if (!hits)
        state.SkipWithError("nothing was hit");
}
BENCHMARK(BM_PointHitTestPerMouseMove)->Unit(benchmark::kMicrosecond);

void BM_BoxSelectionOverAThousandObjects(benchmark::State& state)
{
    // 998 zigzags, the colour and the big object make the 1,000.
    ToolsBench bench(998);
    if (!bench.Box()) {
        state.SkipWithError("no box tool");
        return;
    }
    int32_t edge = 0;
    for (auto _ : state) {
        // Moves the right edge of the box between x = -100 and 299, so successive boxes take in
        // different numbers of objects.
        edge = (edge + 37) % 400;
        // Outside the grid, which begins at -450, and left of the big zigzag, which begins at
        // -400, so the press lands on empty canvas and starts a box.
        bench.harness.MouseDownAt(bench.view, bench.Canvas(-470, -470));
        bench.harness.MouseDragTo(bench.view, bench.Canvas(-100 + edge, 0));
        bench.harness.MouseUpAt(bench.view, bench.Canvas(-100 + edge, 0));
    }
    size_t selected = 0;
    // Counts what the last box left selected, since the flags stay in the list after the release.
    for (const auto& e : bench.doc->getVodList().items)
        selected += (e.flags & VodApp::SelectedBit) ? 1 : 0;
    if (!selected)
        state.SkipWithError("nothing was selected");
    state.counters["selected"] = double(selected);
}
BENCHMARK(BM_BoxSelectionOverAThousandObjects)->Unit(benchmark::kMillisecond);

} // namespace
