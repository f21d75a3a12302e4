// The digitizer's object commands on a colour and 5,000 lines with 1,000 selected: validating every
// item of the Tools and Object menus (under 1 ms: the dry runs must not copy the list),
// deleting the selected 1,000 with the undo snapshot (under 10 ms); and the redraw
// rectangle of one object of 2,000 points and 20,000 stitches (under 0.5 ms); adding an
// area of 2,000 points with its snapshot (under 5 ms), one drag step moving the 1,000
// selected (under 10 ms) and converting them to Bezier lines (under 100 ms).
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/CreateProgram.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Tools/ActionToolTable.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/View/DezudizovView.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::Create;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using namespace ShapeListObjects;

namespace {

// Lines in the design. The loaded list is one longer, 5,001 items, because the colour stands at
// index 0 and the lines at 1 to 5,000.
constexpr size_t kObjects = 5000;
// Must divide kObjects without a remainder: the delete check takes kObjects / kSelectEvery as the
// exact number selected.
constexpr size_t kSelectEvery = 5; // 1,000 of 5,000

// Saves the lines to memory, so that Lines() can load them through the document's own file reader
// instead of filling the list by hand.
std::vector<uint8_t> LinesFile(size_t count)
{
    CShapeList list;
    // A design opens with its colour.
    list.push_back(new SColourStitch(PointI{0, 0}, Qh4::MakeEmbThread(0, 0, 255, 40, Qh4::MaterialType::Rayon, "Bench", "1", "")));
    for (size_t i = 0; i < count; ++i) {
        // A grid of 100 lines to a row, 10 units apart both ways: i = 250 starts at x = 500, y =
        // 20. At 80 units long, a line overlaps its neighbours in the row.
        const int32_t x = int32_t(i % 100) * 10, y = int32_t(i / 100) * 10;
        const PointI points[] = {{x, y}, {x + 80, y + 5}};
        const ECurvePointType types[] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
        list.push_back(new SRunningStitch(points, types, 2));
    }
    Archivers::MemoryStreamRW out;
    Save(list, out, {}, {}, nullptr, {}, QorSoftware::nullopt, SchemaWriteVersion(0));
    return out.Bytes();
}

// The harness is a member, so it exists before the constructor body runs. The benchmarks declare
// this fixture before the document, which makes the document go first and the harness last.
struct ObjectCommandsBench {
    AppKit::Headless::Harness harness;
    ObjectCommandsBench()
    {
        // The fixture is built again on each call of a benchmark function, but the startup steps
        // must run once per process; the static flag outlives the fixtures.
        static bool started = false;
        if (!started) {
            RunStartupSteps();
            started = true;
        }
        PrepareCreateApplication({});
        DezudizovDocument::initialize();
    }
    std::shared_ptr<DezudizovDocument> Lines()
    {
        auto doc = MakeDezudizovDocument();
        std::string error;
        doc->ReadFromData(LinesFile(kObjects), kVodDocumentType, error);
        // Visibility is set before the benchmarks copy the list, so the copies they restore from
        // carry it along with the selection.
        doc->getVodList().SetAllVisible(true);
        Select(*doc);
        return doc;
    }
    // Untimed: the list as it was and no undo steps, for the next repetition.
    static void Restore(benchmark::State& state, DezudizovDocument& doc, const VodApp::CVodList& full)
    {
        // The clock stops while the list is put back, so only the command that follows is timed.
        state.PauseTiming();
        doc.getVodList().items = full.items;
        doc.getVodList().filters = full.filters;
        // Without this the undo stack would gain a step per iteration and keep the old snapshots
        // alive.
        doc.GetUndoManager()->RemoveAllActions();
        state.ResumeTiming();
    }
    // Picks indices 1, 6, 11 up to 4,996, which is 1,000 items. Remainder 1 passes over the colour
    // at index 0 and makes item 1 a selected line, which the checks on items[1] rely on. It adds
    // the bit and leaves the other flags as they were.
    static void Select(DezudizovDocument& doc)
    {
        auto& items = doc.getVodList().items;
        for (size_t i = 0; i < items.size(); ++i)
            if (i % kSelectEvery == 1)
                items[i].flags |= VodApp::SelectedBit;
    }
};

void BM_ValidateToolsAndObjectMenus(benchmark::State& state)
{
    ObjectCommandsBench bench;
    auto doc = bench.Lines();
    std::vector<std::shared_ptr<AppKit::MenuItem>> items;
    // The tool rows share one selector, so the tag is what tells the document which tool an item
    // stands for. The five actions added below have a selector each and need no tag.
    for (const auto& row : ActionToolRows()) {
        items.push_back(Foundation::Make<AppKit::MenuItem>(row.name, Foundation::Sel("clickToolGeneric:")));
        items.back()->SetTag(row.tag);
    }
    for (const char* action : {"clickSetSelectModeToReplace:", "clickSetSelectModeToAddTo:",
                               "clickSetSelectModeToRemoveFrom:", "group:", "ungroup:"})
        items.push_back(Foundation::Make<AppKit::MenuItem>(action, Foundation::Sel(action)));
    // One iteration validates the whole set, so the reported time is for the menus together;
    // divide it by the items counter for the cost of one item.
    for (auto _ : state)
        for (const auto& item : items)
            benchmark::DoNotOptimize(doc->validateMenuItem(Foundation::Value(std::static_pointer_cast<Foundation::Object>(item))));
    state.counters["items"] = double(items.size());
}
BENCHMARK(BM_ValidateToolsAndObjectMenus)->Unit(benchmark::kMicrosecond);

void BM_DeleteAThousandOfFiveThousandWithItsSnapshot(benchmark::State& state)
{
    ObjectCommandsBench bench;
    auto doc = bench.Lines();
    // Copied after the selection was made, so restoring from it brings back the selected flags
    // that the next deletion needs.
    const VodApp::CVodList full = doc->getVodList();
    for (auto _ : state) {
        ObjectCommandsBench::Restore(state, *doc, full);
        doc->deleteSelected();
    }
    // Restore runs at the start of an iteration, so the list still shows the last deletion here:
    // 4,001 items left plus 1,000 deleted must give the 5,001 of the copy.
    if (doc->getVodList().items.size() + kObjects / kSelectEvery != full.items.size())
        state.SkipWithError("the selection was not deleted");
}
BENCHMARK(BM_DeleteAThousandOfFiveThousandWithItsSnapshot)->Unit(benchmark::kMillisecond);

void BM_InvalidateShapeOfTwentyThousandStitches(benchmark::State& state)
{
    ObjectCommandsBench bench;
    auto doc = MakeDezudizovDocument();
    doc->MakeWindowControllers();
    // This benchmark opens a window, unlike the others here, so that the invalidation has a view
    // of a known size to work on.
    doc->WindowForSheet()->SetContentSize({1920, 1080});
    std::vector<PointI> points;
    std::vector<ECurvePointType> types;
    for (int32_t i = 0; i < 2000; ++i) {
        // A zigzag between x = -100 and 100 that climbs one unit every two points: (-100, 0),
        // (100, 0), (-100, 1) and so on up to y = 999.
        points.push_back({(i % 2) * 200 - 100, i / 2});
        types.push_back(ECurvePointType::CornerPoint);
    }
    auto line = std::make_shared<SRunningStitch>(points.data(), types.data(), int32_t(points.size()));
    // A crossing is 200 long, so a length of 20 gives about 10 stitches, and the 1,999 crossings
    // come to nearly 20,000.
    line->stitchLength = 20;
    doc->getVodList().push_back(VodApp::VodListObj{0, line, {}});
    doc->getVodList().CreateStitches(MakeCreateStitchesParams_Normal());
    {
        // Read after CreateStitches, which fills the buffer. The counter shows whether the object
        // has the size the benchmark is named for, and the inner block lets go of the buffer
        // before timing starts.
        auto buffer = line->GetStitchBuffer();
        state.counters["stitches"] = buffer.get() ? double(buffer->EndStitch() - buffer->BeginStitch()) : 0.0;
    }
    // Nothing is displayed between the calls, so the figure holds the invalidation without any
    // drawing.
    for (auto _ : state)
        doc->invalidateShape2(line);
    doc->Close();
}
BENCHMARK(BM_InvalidateShapeOfTwentyThousandStitches)->Unit(benchmark::kMicrosecond);

void BM_AddAnAreaOfTwoThousandPointsWithItsSnapshot(benchmark::State& state)
{
    ObjectCommandsBench bench;
    auto doc = bench.Lines();
    // The area settings come from the tool properties rather than from the arguments of
    // addCanArea, so the fill is switched on and its type chosen before the loop.
    doc->toolProperties()->setAreaFillIsOn(1);
    doc->toolProperties()->setAreaFillType(int32_t(ObjectTypes::FillStitch));
    std::vector<PointI> outline;
    for (int i = 0; i < 2000; ++i) {
        // A circle of radius 400 about the origin, rounded to whole units: i = 0 gives (400, 0)
        // and i = 500 gives (0, 400).
        const double a = 2 * 3.14159265358979 * i / 2000;
        outline.push_back({int32_t(std::lround(400 * std::cos(a))), int32_t(std::lround(400 * std::sin(a)))});
    }
    const VodApp::CVodList full = doc->getVodList();
    for (auto _ : state) {
        ObjectCommandsBench::Restore(state, *doc, full);
        doc->addCanArea(outline, {}, uint32_t(outline.size()), "Area", "Add Area", VodApp::AddCanGrouping::JoinSurrounding, {});
    }
    // Restore took away the additions of earlier iterations, so one extra item is expected however
    // many iterations ran, together with an undo step from the last.
    if (doc->getVodList().items.size() != full.items.size() + 1 || !doc->GetUndoManager()->CanUndo())
        state.SkipWithError("the area was not added with its step");
}
BENCHMARK(BM_AddAnAreaOfTwoThousandPointsWithItsSnapshot)->Unit(benchmark::kMillisecond);

void BM_DragStepOfAThousandSelectedOfFiveThousand(benchmark::State& state)
{
    ObjectCommandsBench bench;
    auto doc = bench.Lines();
    const VodApp::CVodList start = doc->getVodList();
    double dx = 0;
    for (auto _ : state) {
        // The offset is the whole distance from the start list, not the distance since the last
        // step: the third step passes 3 along with the untouched start. That is why this loop
        // needs no Restore.
        dx += 1;
        doc->applyTransformToSelected(QorPlatform::Graphics::AffineMatrix::Translation(dx, 0.5), start, {});
    }
    // The list copy shares its objects with the document, so a different pointer at item 1, the
    // first selected line, shows that the step put a new object in its place.
    if (doc->getVodList().items[1].object == start.items[1].object)
        state.SkipWithError("the selection did not move");
}
BENCHMARK(BM_DragStepOfAThousandSelectedOfFiveThousand)->Unit(benchmark::kMillisecond);

void BM_ConvertAThousandSelectedLinesToBezierLines(benchmark::State& state)
{
    ObjectCommandsBench bench;
    auto doc = bench.Lines();
    const VodApp::CVodList full = doc->getVodList();
    for (auto _ : state) {
        // Needed before each conversion, as the lines would otherwise already be Bezier lines from
        // the second iteration on.
        ObjectCommandsBench::Restore(state, *doc, full);
        doc->clickConvertToBezierLine();
    }
    if (doc->getVodList().items[1].object == full.items[1].object)
        state.SkipWithError("nothing was converted");
}
BENCHMARK(BM_ConvertAThousandSelectedLinesToBezierLines)->Unit(benchmark::kMillisecond);

} // namespace
