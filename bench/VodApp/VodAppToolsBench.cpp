// The canvas's pointer work and the stitch drawing's walk: a click over 500 objects of
// 200,000 stitches that hits the bottom one or nothing (stitches, then outlines), one drag
// step of a 200-node curve, and the colour-block walk over 500,000 stitches in 200
// objects with and without simulated trims.
#include "VodApp/Tools/CurveToolVBC.h"
#include "VodApp/VodListClickSelection.h"
#include "CanFileManager/ColourSequencedStitches.h"
#include "CanFileManager/CreateStitches/ObjectStitchBuffer.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/LineObjects.h"

#include <benchmark/benchmark.h>

using namespace QorSoftware::VodApp;
using namespace ShapeListObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// Object i: a zigzag of 400 stitches on its own row band, its outline the same line.
CVodList ToolsBenchClickList()
{
    CVodList list;
    // Set before anything is added, so filling the list already runs with this checkpointer.
    list.SetCheckpointer(NoCheckpointer);
    for (int i = 0; i < 500; ++i) {
        std::vector<PointI> p;
        std::vector<ECurvePointType> t;
        // The outline has 20 corners, 200 apart, and ends at x = 3800. Object i keeps to y values
        // from 100 * i to 100 * i + 60, which leaves 40 units free before the next one.
        for (int k = 0; k < 20; ++k) {
            p.push_back({200 * k, 100 * i + (k % 2) * 60});
            t.push_back(ECurvePointType::CornerPoint);
        }
        auto object = std::make_shared<SRunningStitch>(p.data(), t.data(), int32_t(p.size()));
        {
            // The inner scope lets go of the buffer handle before the object joins the list. The
            // stitches are 10 apart and end at x = 3990.
            const auto buffer = object->GetStitchBuffer();
            for (int k = 0; k < 400; ++k)
                buffer->Add(CEmbStitch(PointI{10 * k, 100 * i + (k % 2) * 60}, EmbStitchType::Stitch, false, true));
        }
        list.push_back(VodListObj{0, object, ""});
    }
    // Called when the list is full, so it covers all 500 objects.
    list.SetAllVisible(true);
    return list;
}

void BM_ClickSelectionBottom(benchmark::State& state)
{
    // One list serves all iterations, so the selection left by one click is what the next click
    // starts from.
    CVodList list = ToolsBenchClickList();
    for (auto _ : state) {
        // The point lies in the band of object 0, between y = 0 and y = 60. Stitches 199 to 201
        // pass y = 30 at x = 1995 and x = 2005, so the click is about 5 units from the thread on
        // either side.
        const bool hit =
            TrySelectingObjectByClickWithEvent(2000, 30, list, 1.0f, Selection::SelectModeType::Replace, true,
                                               SelectWholeGroup); // the first object, the last the walk reaches
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_ClickSelectionBottom)->Unit(benchmark::kMillisecond);

// Beyond every stitch and outline: the whole list by stitches, then by outlines.
void BM_ClickSelectionNothing(benchmark::State& state)
{
    CVodList list = ToolsBenchClickList();
    for (auto _ : state) {
        // The height is still that of object 0, so it is x that makes the click miss: 4500 is 510
        // past the last stitch and 700 past the end of the outline.
        const bool hit = TrySelectingObjectByClickWithEvent(4500, 30, list, 1.0f, Selection::SelectModeType::Replace,
                                                            true, SelectWholeGroup);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_ClickSelectionNothing)->Unit(benchmark::kMillisecond);

// Gives the tool a view without a window. Coordinates pass through unchanged at scale 1, so the
// tool's points and device points are the same numbers, and requests for redisplay are merely
// counted.
struct ToolsBenchView : DivivirionPoint {
    size_t marks = 0;
    void setNeedsDisplayInDeviceRect(std::optional<RectF>) override { ++marks; }
    RectF rectToDeviceCoordinates(RectF r) override { return r; }
    void SafeSetCursorCP(const char*) override {}
    float cpViewScale() override { return 1.0f; }
};

// Answers the tool with fixed replies that keep the curve open and let it grow: no anchor is
// found, closing is refused and a line is always allowed. The points it is given are ignored, so
// the time measured belongs to the tool.
struct ToolsBenchOwner : ICurveToolDelegate {
    using ICurveToolDelegate::anchorTestForCurve;
    bool anchorTestForCurve(CurveToolVBC*, PointF, int, std::shared_ptr<ToolAnchor>&) override { return false; }
    void usePoints(const PointI*, const int32_t*, int) override {}
    bool shouldCloseCurve() override { return false; }
    std::optional<bool> showLastPointWithHighlight(const void*) const override { return {}; }
    int getMinimumControlPoints() const override { return 2; }
    bool checkCanMakeLine() override { return true; }
};

void BM_CurveToolDragStep(benchmark::State& state)
{
    // The tool is given the addresses of owner and view, so both are declared before it and are
    // destroyed after it.
    ToolsBenchOwner owner;
    ToolsBenchView view;
    CurveToolVBC tool(&owner);
    tool.setDivivirionPoint(&view);
    // Presses at 200 places 50 apart along y = 0, and drags 20 down before each release, so a node
    // is placed with a drag and not with a bare click.
    for (int i = 0; i < 200; ++i) {
        QorSoftware::VodApp::Event e;
        e.location = {float(50 * i), 0};
        tool.mouseDown(e);
        e.location.y = 20;
        tool.mouseDragged(e);
        tool.mouseUp(e);
    }
    QorSoftware::VodApp::Event grab;
    // The position where press 100 of the loop above was made, so this press takes hold of a node
    // in the middle of the curve. There is no release before the loop, so the iterations all
    // continue one drag.
    grab.location = {50 * 100, 0};
    tool.mouseDown(grab);
    float y = 0;
    for (auto _ : state) {
        // Runs 1, 2 and so on to 11, then 0, and round again, so a step always moves the node from
        // where the last one left it.
        y = y > 10 ? 0 : y + 1;
        QorSoftware::VodApp::Event e;
        e.location = {50 * 100, y};
        tool.mouseDragged(e);
    }
    benchmark::DoNotOptimize(view.marks);
}
BENCHMARK(BM_CurveToolDragStep)->Unit(benchmark::kMicrosecond);

// 200 areas of 2,500 stitches: five parts of 500, each ending with a trim, 100 apart.
std::vector<std::shared_ptr<MyObjectWrapper>> ToolsBenchAreas()
{
    std::vector<std::shared_ptr<MyObjectWrapper>> entries;
    // The list opens with a colour entry, so the areas that follow have a thread to belong to. Its
    // buffer holds the colour change stitch and then the thread itself.
    auto colour = std::make_shared<SColourStitch>(PointI{0, 0}, QorSoftware::Qh4::MakeSoldierBlue());
    {
        const auto buffer = colour->GetStitchBuffer();
        buffer->Add(CEmbStitch(PointI{0, 0}, EmbStitchType::ColourChange, false, true));
        buffer->Add(QorSoftware::Qh4::MakeSoldierBlue());
    }
    entries.push_back(std::make_shared<MyObjectWrapper>(colour));
    for (int i = 0; i < 200; ++i) {
        auto area = std::make_shared<SArea>();
        std::vector<SAreaPartStitchRange> parts;
        const auto buffer = area->GetStitchBuffer();
        for (int part = 0; part < 5; ++part) {
            const int32_t x0 = 600 * part;
            // The range is half open and indexes the area's buffer, so it must agree with the
            // order in which stitches are added below. Part 2 covers stitches 1000 to 1499 and
            // starts at x = 1200.
            parts.push_back({500 * part, 500 * part + 500, 1, PointI{x0, 100 * i}});
            // Stitches advance by 1 in x with a small ripple of 0 to 6 in y. The last, k = 499, is
            // the trim, and the next part begins 101 further on in x.
            for (int k = 0; k < 500; ++k)
                buffer->Add(CEmbStitch(PointI{x0 + k, 100 * i + k % 7}, k == 499 ? EmbStitchType::Trim : EmbStitchType::Stitch,
                                       false, true));
        }
        area->SetPartStitchRanges(std::move(parts));
        entries.push_back(std::make_shared<MyObjectWrapper>(area));
    }
    return entries;
}

// Shared by the two walks below, which differ just in gap: an empty optional walks the stitches as
// they are, a value brings in the simulated trims.
void WalkToolsBenchAreas(benchmark::State& state, QorSoftware::optional<MinGapForTieTrims> gap)
{
    const auto entries = ToolsBenchAreas();
    // The supplier returns a reference, so the null entry that marks the end needs a variable that
    // outlives the call.
    const std::shared_ptr<MyObjectWrapper> none;
    for (auto _ : state) {
        // Reset per iteration, so a walk starts at the colour entry and counts its own stitches.
        size_t at = 0, stitches = 0;
        // The first callback hands out entries one by one and the second receives blocks of
        // stitches. Adding up the block lengths uses the result without touching the stitches
        // themselves.
        EnumerateColourSequencedStitches(
            [&]() -> const std::shared_ptr<MyObjectWrapper>& { return at < entries.size() ? entries[at++] : none; },
            [&](const ThreadsAndStitches_t& b) { stitches += size_t(b.end - b.begin); }, gap);
        benchmark::DoNotOptimize(stitches);
    }
}

void BM_ColourSequencedWalk(benchmark::State& state) { WalkToolsBenchAreas(state, {}); }
// A gap of 10 is far below the 101 between the parts of an area, so those jumps are longer than
// the limit given.
void BM_ColourSequencedWalkWithTrims(benchmark::State& state) { WalkToolsBenchAreas(state, MinGapForTieTrims(10)); }
BENCHMARK(BM_ColourSequencedWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourSequencedWalkWithTrims)->Unit(benchmark::kMillisecond);

} // namespace
