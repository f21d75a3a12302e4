// The point-by-point curve input driven by event scripts: the points and corner flags it
// keeps, the cursors it shows, what it repaints and the curve it hands over.
#include "Apps/Create/Tools/ReusableTools/CurveTool.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "VodApp/Drawing/Filmstrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
namespace PG = QorPlatform::Graphics;

namespace {

// Window pixels are design units times the scale; cursors are made by name.
class CurveTestPoint : public BaseToolDivivirionPoint {
public:
    std::shared_ptr<Cursor> namedCursor(const std::string& name) const override
    {
        auto& cursor = cursors[name];
        if (!cursor)
            cursor = std::make_shared<Cursor>(name, nullptr, Point{});
        return cursor;
    }
    bool isMetric() const override { return true; }
    std::shared_ptr<View> cpView() const override { return nullptr; }
    float cpViewScale() const override { return scale; }
    void cpPopCurrentActionTool() override {}
    std::shared_ptr<Window> cpWindow() const override { return nullptr; }
    ToolPoint locationInWindowToCoordinate(ToolPoint p) const override { return {p.x / scale, p.y / scale}; }
    ToolPoint eventPointToCoordinate(const ToolEvent& e) const override { return locationInWindowToCoordinate(e.locationInWindow); }
    ToolRect rectFromDocToViewCoordinates(ToolRect r) const override
    {
        return {{r.origin.x * scale, r.origin.y * scale}, {r.size.width * scale, r.size.height * scale}};
    }
    ToolRect rectFromDocToDeviceCoordinates(ToolRect r) const override { return rectFromDocToViewCoordinates(r); }
    ToolRect rectFromDeviceToViewCoordinates(ToolRect r) const override { return r; }

    float scale = 2;
    mutable std::map<std::string, std::shared_ptr<Cursor>> cursors;
};

// Keeps the repaints it asks for.
class WatchedCurveTool : public CurveTool {
    QOR_OBJECT(WatchedCurveTool, CurveTool)
public:
    int wholeRepaints = 0;
    std::vector<ToolRect> rects;

protected:
    void setViewNeedsDisplay() override { ++wholeRepaints; }
    void setViewNeedsDisplayInRect(const ToolRect& r) override { rects.push_back(r); }
};

class CurveDelegateLog : public CurveToolDelegate {
public:
    bool implementsAnchorTest() const override { return anchor != nullptr; }
    bool implementsUsePoints() const override { return true; }
    bool anchorTestForCurve(CurveTool&, ToolPoint p, int32_t index, std::shared_ptr<ToolAnchor>& out) override
    {
        askedIndices.push_back(index);
        if (std::hypot(p.x - anchor->x, p.y - anchor->y) > 5)
            return false;
        out = anchor;
        return true;
    }
    void usePoints(const PointI* p, const int32_t* c, int32_t count) override
    {
        curves.emplace_back(p, p + count);
        corners.emplace_back(c, c + count);
    }
    std::shared_ptr<ToolAnchor> anchor;
    std::vector<int32_t> askedIndices;
    std::vector<std::vector<PointI>> curves;
    std::vector<std::vector<int32_t>> corners;
};

class CurveToolTest : public Headless::HeadlessTest {
protected:
    CurveToolTest()
    {
        tool->setDivivirionPoint(cp);
        tool->setDelegate(log);
    }
    // An event at the design point (x, y).
    ToolEvent At(double x, double y, uint64_t flags = 0, int64_t clicks = 1) const
    {
        ToolEvent e;
        e.locationInWindow = {x * cp->scale, y * cp->scale};
        e.modifierFlags = flags;
        e.clickCount = clicks;
        return e;
    }
    void Click(double x, double y, uint64_t flags = 0, int64_t clicks = 1)
    {
        tool->mouseDown(At(x, y, flags, clicks));
        tool->mouseUp(At(x, y, flags, clicks));
    }
    ToolEvent Key(uint16_t code) const
    {
        ToolEvent e;
        e.type = EventType::KeyDown;
        e.keyCode = code;
        return e;
    }
    std::string CursorName() const { return Cursor::Current() ? Cursor::Current()->Name() : ""; }

    std::shared_ptr<CurveTestPoint> cp = std::make_shared<CurveTestPoint>();
    std::shared_ptr<WatchedCurveTool> tool = Foundation::Make<WatchedCurveTool>();
    std::shared_ptr<CurveDelegateLog> log = std::make_shared<CurveDelegateLog>();
};

constexpr uint64_t kShift = kShiftKeyMask;

TEST_F(CurveToolTest, StartsWithTheDocumentedProperties)
{
    EXPECT_EQ(tool->hitTest(), -1);
    EXPECT_EQ(tool->minimumControlPoints(), 3u);
    EXPECT_TRUE(tool->showLastPointWithHighlight());
    EXPECT_TRUE(tool->firstPointIsAlwaysCorner());
    EXPECT_FALSE(tool->deleteKeyRemovesLast());
    EXPECT_FALSE(tool->drawClosed());
    EXPECT_EQ(tool->pointCount(), 0);
    EXPECT_EQ(tool->pointAtIndex(0), (ToolPoint{0, 0}));
    EXPECT_EQ(tool->cornerAtIndex(-1), 1);
    EXPECT_EQ(tool->expectedCursors(), "defaultCursor;cornerHandle;curveHandle;movePoint");
}

TEST_F(CurveToolTest, ClicksPlaceRoundedPointsAndOnlyAClickCountOfTwoEndsTheCurve)
{
    Click(10.5, -10.5);         // halves away from zero; the first point is a corner
    Click(40.4, 0);             // a curve point without Shift
    Click(70, 20, kShift);      // a corner with it
    EXPECT_EQ(tool->pointAtIndex(0), (ToolPoint{11, -11}));
    EXPECT_EQ(tool->pointAtIndex(1), (ToolPoint{40, 0}));
    EXPECT_EQ((std::vector<int32_t>{tool->cornerAtIndex(0), tool->cornerAtIndex(1), tool->cornerAtIndex(2)}),
              (std::vector<int32_t>{1, 0, 1}));
    // A double click far from the points: its first press adds one, its second ends.
    Click(100, 100, 0, 1);
    Click(100, 100, 0, 2);
    ASSERT_EQ(log->curves.size(), 1u);
    EXPECT_EQ(log->curves[0], (std::vector<PointI>{{11, -11}, {40, 0}, {70, 20}, {100, 100}}));
    EXPECT_EQ(log->corners[0], (std::vector<int32_t>{1, 0, 1, 0}));
    EXPECT_EQ(tool->pointCount(), 0);
    // The third press of a triple click adds a point again.
    Click(0, 0, 0, 3);
    EXPECT_EQ(tool->pointCount(), 1);
}

TEST_F(CurveToolTest, EndingBelowTheMinimumKeepsThePointsUnlessAskedToDiscard)
{
    Click(0, 0);
    Click(50, 0);
    EXPECT_TRUE(tool->keyDown(Key(36)));
    EXPECT_TRUE(tool->keyDown(Key(76)));
    EXPECT_EQ(tool->pointCount(), 2);
    EXPECT_TRUE(log->curves.empty());
    tool->doEndCurveWithMinimumControlPointHandling(1);
    EXPECT_EQ(tool->pointCount(), 0);
    EXPECT_TRUE(log->curves.empty());
}

TEST_F(CurveToolTest, PressOnAPointDragsItAndTheHandedCurveIsInWholeUnits)
{
    Click(0, 0);
    Click(100, 0, kShift);
    Click(100, 100, kShift);
    // A press 1 unit (2 pixels) from a corner without Shift: no new point, it moves and
    // becomes a curve point.
    tool->wholeRepaints = 0;
    tool->mouseDown(At(101, 1));
    EXPECT_EQ(tool->hitTest(), 1);
    EXPECT_EQ(tool->pointCount(), 3);
    EXPECT_EQ(tool->cornerAtIndex(1), 0);
    tool->mouseDragged(At(110.3, 20.7, kShift));
    EXPECT_EQ(tool->pointAtIndex(1), (ToolPoint{double(110.3f), double(20.7f)}));
    EXPECT_EQ(tool->cornerAtIndex(1), 1);
    tool->mouseUp(At(110.3, 20.7));
    EXPECT_EQ(tool->hitTest(), -1);
    EXPECT_EQ(tool->wholeRepaints, 0);
    EXPECT_TRUE(tool->keyDown(Key(36)));
    ASSERT_EQ(log->curves.size(), 1u);
    EXPECT_EQ(log->curves[0], (std::vector<PointI>{{0, 0}, {110, 21}, {100, 100}}));
}

TEST_F(CurveToolTest, ADragRepaintsTheOldExtentThenTheNewGrownBySevenPointTwoOverTheScale)
{
    Click(0, 0);
    Click(100, 0, kShift);
    tool->rects.clear();
    tool->mouseDown(At(100, 0));
    tool->mouseDragged(At(100, 50, kShift));
    // The press itself is a drag to the same place: two rectangles, then two for the drag.
    ASSERT_EQ(tool->rects.size(), 4u);
    const double grow = 7.2 / 2;
    const ToolRect oldExtent = tool->rects[2], newExtent = tool->rects[3];
    EXPECT_NEAR(oldExtent.origin.x, 0 - grow, 1e-4);
    EXPECT_NEAR(oldExtent.size.width, 200 + 2 * grow, 1e-4);
    EXPECT_NEAR(oldExtent.size.height, 0 + 2 * grow, 1e-4);
    EXPECT_NEAR(newExtent.size.height, 100 + 2 * grow, 1e-4);
}

TEST_F(CurveToolTest, HitTestsBelowEightPixelsAndPrefersTheEarlierPointOnATie)
{
    Click(0, 0);
    Click(20, 0);
    struct Case {
        double x;
        float scale;
        int32_t hit;
    } cases[] = {
        {3.95, 2, 0},   // 7.9 pixels
        {4.0, 2, -1},   // 8 pixels
        {10, 0.5f, 0},  // 5 pixels from both: the earlier
        {16.1, 2, 1},
        {1, 0, -1},
        {1, -2, -1},
        {1, std::numeric_limits<float>::quiet_NaN(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        cp->scale = c.scale > 0 ? c.scale : 2;
        const ToolEvent e = At(c.x, 0);
        cp->scale = c.scale;
        EXPECT_EQ(tool->hitTestForMoveHandle(e), c.hit);
    }
}

TEST_F(CurveToolTest, CursorsFollowTheFirstPointRuleShiftPointsAndAnchors)
{
    struct Case {
        uint64_t flags;
        bool withPoint;
        ToolPoint at;
        int32_t code;
        const char* cursor;
    } cases[] = {
        {0, false, {50, 50}, 2, "cornerHandle"},
        {kShift, false, {50, 50}, 2, "cornerHandle"},
        {0, true, {50, 50}, 2, "curveHandle"},
        {kShift, true, {50, 50}, 2, "cornerHandle"},
        {0, true, {1, 1}, 0, "movePoint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        tool->clearPoints();
        if (c.withPoint)
            Click(0, 0);
        EXPECT_EQ(tool->bumpCursorWithEvent(At(c.at.x, c.at.y, c.flags, 0)), c.code);
        EXPECT_EQ(CursorName(), c.cursor);
    }
    // An anchor near the pointer shows its own cursor and pulls a new point onto it.
    tool->clearPoints();
    auto anchorCursor = std::make_shared<Cursor>("anchor", nullptr, Point{});
    log->anchor = std::make_shared<ToolAnchor>(200.f, 200.f, ToolAnchor::Connect, 10.f, anchorCursor, "anchor");
    EXPECT_EQ(tool->bumpCursorWithEvent(At(202, 201)), 1);
    EXPECT_EQ(CursorName(), "anchor");
    Click(202, 201);
    EXPECT_EQ(tool->pointAtIndex(0), (ToolPoint{200, 200}));
    EXPECT_EQ(log->askedIndices.back(), 0);
}

TEST_F(CurveToolTest, KeysRemoveTheLastPointOnlyWhenAskedAndAreSwallowedWhilePointsExist)
{
    EXPECT_FALSE(tool->keyDown(Key(51)));
    Click(0, 0);
    Click(10, 0);
    for (uint16_t code : {51, 117, 0}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(tool->keyDown(Key(code)));
        EXPECT_EQ(tool->pointCount(), 2);
    }
    tool->setDeleteKeyRemovesLast(true);
    EXPECT_TRUE(tool->keyDown(Key(117)));
    EXPECT_TRUE(tool->keyDown(Key(51)));
    EXPECT_EQ(tool->pointCount(), 0);
    EXPECT_TRUE(tool->keyDown(Key(51)));
}

TEST_F(CurveToolTest, DrawClosedReturnsToTheFirstPointOnlyFromThreePoints)
{
    tool->setDrawClosed(true);
    Click(0, 0);
    Click(100, 0, kShift);
    EXPECT_EQ(tool->drawnLinePath().ElementCount(), 2u); // move, line
    Click(100, 100, kShift);
    const auto closed = tool->drawnLinePath();
    ASSERT_EQ(closed.ElementCount(), 4u);
    EXPECT_EQ(closed.Elements().back().points[0], (PG::PointD{0, 0}));
    tool->setDrawClosed(false);
    EXPECT_EQ(tool->drawnLinePath().ElementCount(), 3u);
}

TEST_F(CurveToolTest, DrawsOnlyTheToolLayerWithTheLastMarkerHighlighted)
{
    Click(0, 0);
    Click(50, 0);
    std::vector<uint32_t> pixels(100 * 100);
    auto context = PG::GraphicsContext::WithPixels(pixels.data(), 100, 100, 1);
    context->SetRecordOnly(true);
    const PG::CurrentContextScope current(context);
    tool->drawRect({}, 30);
    EXPECT_TRUE(context->Recording().empty());
    tool->drawRect({}, CurveTool::kToolLayer);
    std::vector<PG::Color> fills;
    int strokes = 0;
    for (const auto& op : context->Recording())
        if (op.kind == PG::DrawOperation::Kind::FillPath)
            fills.push_back(op.colour);
        else if (op.kind == PG::DrawOperation::Kind::StrokePath)
            ++strokes;
    // The line and two markers, each an edged stroke.
    EXPECT_EQ(strokes, 6);
    ASSERT_EQ(fills.size(), 2u);
    const auto rgba = [](const PG::Color& c) { return std::vector<double>{c.red, c.green, c.blue, c.alpha}; };
    EXPECT_EQ(rgba(fills[0]), (std::vector<double>{1, 1, 1, 0.6}));
    EXPECT_EQ(rgba(fills[1]), rgba(VodApp::DrawColours::LastHandleInCurveFill().WithAlpha(0.6)));
}

TEST_F(CurveToolTest, NonFiniteAndHugePositionsAndOddClickCountsNeitherCrashNorAddNonsense)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Click(nan, 0);
    Click(0, std::numeric_limits<double>::infinity());
    EXPECT_EQ(tool->pointCount(), 0);
    Click(1e30, -1e30, 0, 0);
    ASSERT_EQ(tool->pointCount(), 1);
    EXPECT_EQ(tool->pointAtIndex(0), (ToolPoint{2147483647, -2147483648.0}));
    Click(5, 5, 0, 1000000);
    EXPECT_EQ(tool->pointCount(), 2);
    tool->mouseDown(At(5, 5));
    tool->mouseDragged(At(nan, nan));
    EXPECT_EQ(tool->pointAtIndex(1), (ToolPoint{5, 5}));
}

TEST_F(CurveToolTest, ResignHandsOverACurveWithEnoughPointsAndShowsTheDefaultCursor)
{
    Click(0, 0);
    Click(10, 0);
    Click(10, 10);
    tool->resignTool();
    EXPECT_EQ(log->curves.size(), 1u);
    EXPECT_EQ(CursorName(), "defaultCursor");
    Click(0, 0);
    tool->assignTool();
    EXPECT_EQ(tool->pointCount(), 0);
    EXPECT_EQ(log->curves.size(), 1u);
}

} // namespace
