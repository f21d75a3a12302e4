// The drawing tools driven by event scripts over a real document: the freehand strokes
// and the point-by-point areas, holes and guide lines, with the points they hand over,
// the snapping onto neighbouring objects, repaints, beeps and undo steps.
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/ConvertBezierTools.h"
#include "Apps/Create/Tools/FreehandTools/FreehandTool.h"
#include "Apps/Create/Tools/OutlineDeleteTools.h"
#include "Apps/Create/Tools/ReusableTools/ContinuousColumnTool.h"
#include "Apps/Create/Tools/ReusableTools/ManualTools.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "VodApp/CanObj/EnumPointDataHelperRO.h"
#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
using namespace ShapeListObjects;

namespace {

// Keeps the repaints a tool asks for.
template <class T> class Watched : public T {
public:
    int wholeRepaints = 0;
    std::vector<ToolRect> rects;

protected:
    void setViewNeedsDisplay() override { ++wholeRepaints; }
    void setViewNeedsDisplayInRect(const ToolRect& r) override { rects.push_back(r); }
};

using Testing::AreaOver;
using Testing::Square;

// Each point group of the object: its name and points.
std::vector<std::pair<std::string, std::vector<PointI>>> GroupsOf(const MyObject& object)
{
    VodApp::EnumPointDataHelperRO collector;
    collector.CollectFrom(object, EnumPointParameters(), "");
    std::vector<std::pair<std::string, std::vector<PointI>>> groups;
    for (const auto& group : collector.groups)
        groups.emplace_back(group->name, group->points);
    return groups;
}

class DrawingToolTest : public Testing::ObjectListTest {
protected:
    DrawingToolTest()
    {
        view = doc->dezudizovView();
        view->ZoomSet(2.0f, true);
    }
    ToolEvent At(Point p, EventType type, uint64_t flags = 0, int64_t clicks = 1) const
    {
        ToolEvent e;
        e.type = type;
        e.locationInWindow = view->ConvertPointToView(view->adjustPointFromZoomAnd00(p), nullptr);
        e.modifierFlags = flags;
        e.clickCount = clicks;
        return e;
    }
    // Press at the first point, drag through the others, release at the last.
    void Stroke(BaseTool& tool, const std::vector<Point>& points)
    {
        tool.mouseDown(At(points.front(), EventType::LeftMouseDown));
        for (size_t i = 1; i + 1 < points.size(); ++i)
            tool.mouseDragged(At(points[i], EventType::LeftMouseDragged));
        tool.mouseUp(At(points.back(), EventType::LeftMouseUp));
    }
    void Click(BaseTool& tool, Point p, uint64_t flags = 0, int64_t clicks = 1)
    {
        tool.mouseDown(At(p, EventType::LeftMouseDown, flags, clicks));
        tool.mouseUp(At(p, EventType::LeftMouseUp, flags, clicks));
    }
    static ToolEvent Key(uint16_t code)
    {
        ToolEvent e;
        e.type = EventType::KeyDown;
        e.keyCode = code;
        return e;
    }
    // A circle of radius r about c in n drag positions, closed.
    static std::vector<Point> Circle(Point c, double r, int n)
    {
        std::vector<Point> points;
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * M_PI * i / n;
            points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return points;
    }
    std::vector<std::string> Steps() { return TakeUndoSteps(); }
    template <class T> std::shared_ptr<Watched<T>> Make() { return doc->createTool<Watched<T>>(); }
    const MyObject& Object(size_t i) { return *List().items.at(i).object; }
    void LineOnly()
    {
        auto& p = *doc->toolProperties();
        p.setAreaFillIsOn(0);
        p.setAreaAppliqueIsOn(0);
        p.setAreaLineIsOn(1);
        p.setAreaLineType(int32_t(ObjectTypes::RunningStitch));
    }
    void FillOn()
    {
        auto& p = *doc->toolProperties();
        p.setAreaFillIsOn(1);
        p.setAreaFillType(int32_t(ObjectTypes::FillStitch));
    }

    std::shared_ptr<DezudizovView> view;
};

// ---- registration

TEST_F(DrawingToolTest, EachDrawingToolAnswersItsTagInItsModeWithItsNameAndSnapSides)
{
    struct Row {
        uint32_t tag;
        bool bezier;
        const char* name;
    };
    const Row rows[] = {
        {ToolFreehandEmboss, false, "Freehand Emboss Line"},
        {ToolFreehandVadadader, true, "Freehand VadadAder Line"},
        {ToolFreehandHole, false, "Freehand Hole"},
        {ToolFreehandArea, true, "Freehand Area or Line"},
        {ToolFreehandSatinArea, false, "Freehand Satin Area"},
        {ToolPointArea, false, "Point Area or Line"},
        {ToolPointSatinArea, true, "Point Satin Area"},
        {ToolPointHole, false, "Point Hole"},
        {ToolPointEmboss, true, "Point Emboss Line"},
        {ToolPointVadadader, false, "Point VadadAder Line"},
    };
    auto& tools = *doc->allTools();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tools.setIsBezierMode(row.bezier);
        ASSERT_TRUE(tools.hasToolForTag(row.tag));
        doc->setCurrentToolByTag(int32_t(row.tag));
        EXPECT_EQ(tools.currentActionToolName(), row.name);
    }
    tools.setIsBezierMode(false);

    const auto area = doc->createTool<FreehandCreateAreaTool>();
    const auto satin = doc->createTool<FreehandCreateSatinAreaTool>();
    const auto hole = doc->createTool<FreehandAddHoleLineTool>();
    EXPECT_TRUE(area->wantsLast() && area->wantsNext() && satin->wantsLast() && satin->wantsNext());
    EXPECT_FALSE(hole->wantsLast() || hole->wantsNext());
    const auto pointArea = doc->createTool<ManualCreateAreaTool>();
    const auto pointHole = doc->createTool<ManualCreateAreaHoleTool>();
    const auto emboss = doc->createTool<ManualAddEmbossLineTool>();
    EXPECT_TRUE(pointArea->wantsLast() && pointArea->wantsNext());
    EXPECT_FALSE(pointHole->wantsLast() || pointHole->wantsNext());
    EXPECT_TRUE(pointHole->drawClosed());
    EXPECT_FALSE(emboss->drawClosed());
    EXPECT_EQ(emboss->minimumControlPoints(), 2u);
    EXPECT_EQ(pointHole->minimumControlPoints(), 3u);
    EXPECT_FALSE(emboss->delegate());
}

// ---- freehand

TEST_F(DrawingToolTest, AFreehandStrokeBecomesOneAreaClosedOrOpenByTheFillAndAClickMakesNothing)
{
    Fill({});
    auto tool = Make<FreehandCreateAreaTool>();

    // Down and up at one place collapse to one point.
    Click(*tool, {10, 10});
    EXPECT_EQ(List().items.size(), 1u);
    EXPECT_TRUE(Steps().empty());

    struct Case {
        const char* what;
        bool fill, applique;
        bool closed;
    };
    const Case cases[] = {{"fill on", true, false, true},
                          {"appliqué on", false, true, true},
                          {"line only", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineOnly();
        if (c.fill)
            FillOn();
        doc->toolProperties()->setAreaAppliqueIsOn(c.applique ? 1 : 0);
        EXPECT_EQ(tool->drawClosed(), c.closed);
        const size_t count = List().items.size();
        tool->wholeRepaints = 0;
        Stroke(*tool, Circle({200, 200}, 80, 60));
        ASSERT_EQ(List().items.size(), count + 1);
        const auto* area = dynamic_cast<const SArea*>(&Object(count));
        ASSERT_TRUE(area);
        EXPECT_EQ(area->closeStitchingLines, c.closed);
        EXPECT_TRUE(tool->pointArray().empty());
        EXPECT_GE(tool->wholeRepaints, 1);
        // Fitted: far fewer points than positions, each within the circle's band.
        const auto groups = GroupsOf(*area);
        ASSERT_FALSE(groups.empty());
        EXPECT_LT(groups.front().second.size(), 40u);
        for (const auto& p : groups.front().second)
            EXPECT_NEAR(std::hypot(p.x - 200.0, p.y - 200.0), 80, 4);
        EXPECT_EQ(Steps(), std::vector<std::string>{"Add Area"});
        Select({});
    }
}

TEST_F(DrawingToolTest, FreehandStrokesSnapOnlyAtPressAndReleaseAndOnlyForTheAreaTools)
{
    // Two lines; the first selected, so the insertion point lies between them.
    Fill({VodTest::RunAt(0, 0, 100, 0).release(), VodTest::RunAt(300, 0, 400, 0).release()});
    Select({1});
    FillOn();
    const double near = 4.0 / 2; // 4 pixels at zoom 2
    auto area = Make<FreehandCreateAreaTool>();
    area->mouseDown(At({100 + near, near}, EventType::LeftMouseDown));
    ASSERT_EQ(area->pointArray().size(), 1u);
    EXPECT_EQ(area->pointArray()[0], (Point{100, 0}));
    // A drag position over an anchor stays where it is.
    area->mouseDragged(At({300 + near, 0}, EventType::LeftMouseDragged));
    area->mouseDragged(At({200, 100}, EventType::LeftMouseDragged));
    EXPECT_EQ(area->pointArray()[1], (Point{300 + near, 0}));
    // The segment's rectangle grown by 10 view pixels.
    const ToolRect segment = area->rects.back();
    const ToolRect docRect = doc->rectFromDocToViewCoordinates({{200, 0}, {100 + near, 100}});
    EXPECT_NEAR(segment.size.width, std::abs(docRect.size.width) + 20, 1e-6);
    EXPECT_NEAR(segment.size.height, std::abs(docRect.size.height) + 20, 1e-6);
    area->mouseUp(At({300 - near, near}, EventType::LeftMouseUp));
    ASSERT_EQ(List().items.size(), 4u);
    const auto outline = GroupsOf(Object(2)).front().second;
    EXPECT_EQ(outline.front(), (PointI{100, 0}));
    EXPECT_EQ(outline.back(), (PointI{300, 0}));

    // Outside the 10-pixel radius: no snap.
    Select({1});
    area->mouseDown(At({100 + 6, 0}, EventType::LeftMouseDown));
    EXPECT_EQ(area->pointArray()[0], (Point{106, 0}));
    area->mouseUp(At({100 + 6, 0}, EventType::LeftMouseUp));

    // The hole tool never snaps, even over the anchor.
    Fill({AreaOver(Square(0, 0, 200))});
    Select({List().items.size() - 1});
    auto hole = Make<FreehandAddHoleLineTool>();
    hole->mouseDown(At({200 + near, 200}, EventType::LeftMouseDown));
    EXPECT_EQ(hole->pointArray()[0], (Point{200 + near, 200}));
    hole->mouseUp(At({200 + near, 200}, EventType::LeftMouseUp));

    // Without a usable zoom nothing snaps.
    for (float zoom : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        view->SetZoomForTesting(zoom);
        std::shared_ptr<ToolAnchor> anchor;
        EXPECT_FALSE(area->anchorTest({200, 200}, &anchor));
    }
}

TEST_F(DrawingToolTest, FreehandHolesAndGuideLinesNeedATargetAndBeepWithoutOne)
{
    Fill({AreaOver(Square(0, 0, 200)), VodTest::RunAt(0, 300, 100, 300).release()});
    struct Case {
        const char* what;
        std::shared_ptr<FreehandTool> tool;
        const char* group;
        const char* step;
    };
    const Case cases[] = {
        {"hole", Make<FreehandAddHoleLineTool>(), "hole", "Add Hole"},
        {"emboss", Make<FreehandAddEmbossLineTool>(), "emboss", "Add Emboss Line"},
        {"multi-wave", Make<FreehandAddVadadaderLineTool>(), "vadadAderLine", "Add VadadAder Line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing selected: a beep at the press, the drag and the release ignored.
        Select({});
        size_t beeps = harness.BeepCount();
        Stroke(*c.tool, Circle({100, 100}, 40, 30));
        EXPECT_EQ(harness.BeepCount(), beeps + 1);
        EXPECT_TRUE(c.tool->pointArray().empty());
        EXPECT_TRUE(Steps().empty());
    }
    // On the area: a hole is added in one step.
    Select({1});
    const size_t before = GroupsOf(Object(1)).size();
    Stroke(*cases[0].tool, Circle({100, 100}, 40, 30));
    EXPECT_EQ(GroupsOf(Object(1)).size(), before + 1);
    EXPECT_EQ(Steps(), std::vector<std::string>{"Add Hole"});
    // A hole wholly off the area is refused with a beep.
    const size_t beeps = harness.BeepCount();
    Stroke(*cases[0].tool, Circle({600, 600}, 40, 30));
    EXPECT_GT(harness.BeepCount(), beeps);
    EXPECT_TRUE(Steps().empty());
}

TEST_F(DrawingToolTest, FreehandStrokesOfFewHugeAndFarOffPositionsMakeNothingOrOneObjectSafely)
{
    Fill({});
    FillOn();
    auto tool = Make<FreehandCreateAreaTool>();
    // One and two positions (and two equal after rounding) create nothing.
    Stroke(*tool, {{10, 10}, {10.2, 10.3}});
    Stroke(*tool, {{10, 10}, {20, 10}});
    EXPECT_EQ(List().items.size(), 1u);
    // Positions that are not numbers are left out; far-off ones are held in range, and a
    // stroke whose line is too long to fit makes nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FreehandTool::collectPoints({{nan, 0}, {1e30, -1e30}}),
              (std::vector<PointI>{{0, 0}, {1 << 20, -(1 << 20)}}));
    std::vector<Point> zigzag{{0, 0}, {nan, 5}};
    for (int i = 0; i < 6; ++i)
        zigzag.push_back({i % 2 ? -1e30 : 1e30, 0});
    zigzag.push_back({0, 50});
    Stroke(*tool, zigzag);
    EXPECT_EQ(List().items.size(), 1u);
    EXPECT_TRUE(tool->pointArray().empty());
    // 100,000 positions, many equal neighbours among them.
    std::vector<Point> many;
    for (int i = 0; i < 100000; ++i) {
        const double a = 2 * M_PI * (i / 4) / 25000.0;
        many.push_back({300 + 100 * std::cos(a), 300 + 100 * std::sin(a)});
    }
    Stroke(*tool, many);
    ASSERT_EQ(List().items.size(), 2u);
    EXPECT_EQ(Steps(), std::vector<std::string>{"Add Area"});
}

TEST_F(DrawingToolTest, StrokesCollectWholeRunsOnceMakeSatinAreasAndResigningEmptiesThem)
{
    EXPECT_EQ(FreehandTool::collectPoints({{0.5, -0.5}, {0.6, -0.6}, {1, -1}, {2.4, 0}, {1, -1}}),
              (std::vector<PointI>{{1, -1}, {2, 0}, {1, -1}}));
    auto tool = Make<FreehandCreateSatinAreaTool>();
    Fill({});
    tool->mouseDown(At({0, 0}, EventType::LeftMouseDown));
    tool->mouseDragged(At({50, 0}, EventType::LeftMouseDragged));
    tool->mouseDragged(At({50, 50}, EventType::LeftMouseDragged));
    tool->mouseUp(At({0, 50}, EventType::LeftMouseUp));
    ASSERT_EQ(List().items.size(), 2u);
    EXPECT_EQ(Steps(), std::vector<std::string>{"Add Satin Area"});
    // Resigning empties a stroke in progress and shows the default cursor.
    tool->mouseDown(At({0, 0}, EventType::LeftMouseDown));
    tool->resignTool();
    EXPECT_TRUE(tool->pointArray().empty());
}

// ---- point by point

TEST_F(DrawingToolTest, PointAreasEndOnReturnByTheLineOnlyRuleAndPendingActionsFinishOrDiscard)
{
    Fill({});
    auto tool = Make<ManualCreateAreaTool>();
    EXPECT_EQ(tool->pendingActionText(), "Finish drawing the line");

    // Line only: two points and Return make an open line.
    LineOnly();
    EXPECT_EQ(tool->minimumControlPoints(), 2u);
    EXPECT_FALSE(tool->drawClosed());
    Click(*tool, {0, 0});
    EXPECT_TRUE(tool->hasPendingAction());
    Click(*tool, {100, 0});
    EXPECT_TRUE(tool->keyDown(Key(KeyCode::kReturn)));
    ASSERT_EQ(List().items.size(), 2u);
    EXPECT_FALSE(dynamic_cast<const SArea&>(Object(1)).closeStitchingLines);
    EXPECT_EQ(GroupsOf(Object(1)).front().second.size(), 2u);
    EXPECT_EQ(Steps(), std::vector<std::string>{"Add Area"});

    // Fill on: two points do not end on Return; finishing the pending action discards them.
    FillOn();
    EXPECT_EQ(tool->minimumControlPoints(), 3u);
    Click(*tool, {0, 100});
    Click(*tool, {100, 100});
    tool->keyDown(Key(KeyCode::kKeypadEnter));
    EXPECT_EQ(tool->pointCount(), 2);
    tool->finishPendingAction();
    EXPECT_EQ(tool->pointCount(), 0);
    EXPECT_FALSE(tool->hasPendingAction());
    EXPECT_EQ(List().items.size(), 2u);

    // Three points and a change of tool make a closed area.
    doc->setCurrentToolByTag(int32_t(ToolPointArea));
    auto* current = dynamic_cast<ManualCreateAreaTool*>(doc->allTools()->currentActionTool());
    ASSERT_TRUE(current);
    for (Point p : {Point{0, 200}, Point{100, 200}, Point{100, 300}})
        Click(*current, p);
    doc->setCurrentToolByTag(int32_t(ToolSelectBlock));
    ASSERT_EQ(List().items.size(), 3u);
    EXPECT_TRUE(dynamic_cast<const SArea&>(Object(2)).closeStitchingLines);
    EXPECT_EQ(Steps(), std::vector<std::string>{"Add Area"});

    // The satin area follows the line-only rule too.
    LineOnly();
    auto satin = Make<ManualCreateSatinAreaTool>();
    EXPECT_TRUE(satin->drawClosed());
    Click(*satin, {0, 400});
    Click(*satin, {100, 400}, 0, 1);
    Click(*satin, {100, 400}, 0, 2);
    EXPECT_EQ(List().items.size(), 4u);
    EXPECT_EQ(Steps(), std::vector<std::string>{"Add Satin Area"});
}

TEST_F(DrawingToolTest, PointAreasSnapTheFirstPointToTheLastEndAndTheLastPointToTheNextStart)
{
    Fill({VodTest::RunAt(0, 0, 100, 0).release(), VodTest::RunAt(300, 0, 400, 0).release()});
    Select({1});
    FillOn();
    auto tool = Make<ManualCreateAreaTool>();
    const double near = 3.0 / 2;
    Click(*tool, {100 + near, near});
    EXPECT_EQ(tool->pointAtIndex(0), (Point{100, 0}));
    // A middle point near the next start does not snap; it is the last, so it does.
    Click(*tool, {200, 200});
    Click(*tool, {300 + near, near});
    EXPECT_EQ(tool->pointAtIndex(2), (Point{300, 0}));
    // Dragged, the last point snaps again; the first point dragged snaps to the last end.
    tool->mouseDown(At({300, 0}, EventType::LeftMouseDown));
    tool->mouseDragged(At({250, 50}, EventType::LeftMouseDragged));
    tool->mouseDragged(At({300 - near, near}, EventType::LeftMouseDragged));
    tool->mouseUp(At({300 - near, near}, EventType::LeftMouseUp));
    EXPECT_EQ(tool->pointAtIndex(2), (Point{300, 0}));
    tool->keyDown(Key(KeyCode::kReturn));
    ASSERT_EQ(List().items.size(), 4u);
    const auto outline = GroupsOf(Object(2)).front().second;
    EXPECT_EQ(outline.front(), (PointI{100, 0}));
    EXPECT_EQ(outline.back(), (PointI{300, 0}));

    // The hole tool does not snap; an anchor lying exactly on its first point changes nothing.
    Fill({AreaOver(Square(0, 0, 200))});
    Select({List().items.size() - 1});
    auto hole = Make<ManualCreateAreaHoleTool>();
    Click(*hole, {200, 200});
    EXPECT_EQ(hole->pointAtIndex(0), (Point{200, 200}));
}

TEST_F(DrawingToolTest, PointHolesAndGuideLinesIgnoreClicksWithoutATargetAndTakeTheirPointCounts)
{
    // A fill-stitch area takes holes; a multi-wave area also takes both guide lines.
    Fill({AreaOver(Square(0, 0, 200)),
          new SArea(std::make_unique<SVadadAderFill>(), true, std::make_unique<SRunningStitch>(), false)});
    struct Case {
        const char* what;
        std::shared_ptr<CurveTool> tool;
        size_t target;
        std::vector<Point> points;
        const char* step;
    };
    const Case cases[] = {
        {"hole", Make<ManualCreateAreaHoleTool>(), 1, {{20, 20}, {80, 20}, {80, 80}}, "Add Hole"},
        {"emboss", Make<ManualAddEmbossLineTool>(), 2, {{20, 150}, {180, 150}}, "Add Emboss Line"},
        {"multi-wave", Make<ManualAddVadadaderLineTool>(), 2, {{20, 190}, {180, 190}}, "Add VadadAder Line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing selected: clicks are ignored without a beep.
        Select({});
        const size_t beeps = harness.BeepCount();
        Click(*c.tool, {50, 50});
        EXPECT_EQ(c.tool->pointCount(), 0);
        EXPECT_EQ(harness.BeepCount(), beeps);
        c.tool->keyDown(Key(KeyCode::kReturn));
        EXPECT_TRUE(Steps().empty());

        // One point short: Return keeps the curve; the last point ends it.
        Select({c.target});
        const size_t groups = GroupsOf(Object(c.target)).size();
        for (size_t i = 0; i + 1 < c.points.size(); ++i)
            Click(*c.tool, c.points[i]);
        c.tool->keyDown(Key(KeyCode::kReturn));
        EXPECT_EQ(c.tool->pointCount(), int32_t(c.points.size() - 1));
        Click(*c.tool, c.points.back());
        c.tool->keyDown(Key(KeyCode::kReturn));
        EXPECT_EQ(c.tool->pointCount(), 0);
        EXPECT_EQ(GroupsOf(Object(c.target)).size(), groups + 1);
        EXPECT_EQ(Steps(), std::vector<std::string>{c.step});
    }
}

// ---- columns clicked point by point

// Keeps the rung repaints.
class WatchedColumnTool : public ContinuousColumnTool {
public:
    std::vector<ToolRect> rects;

protected:
    void setViewNeedsDisplay() override {}
    void setViewNeedsDisplayInRect(const ToolRect& r) override { rects.push_back(r); }
};

TEST_F(DrawingToolTest, ColumnClicksAlternateBetweenTheRailsAndPairsBecomeRungs)
{
    Fill({});
    auto tool = doc->createTool<WatchedColumnTool>();
    EXPECT_EQ(tool->pendingActionText(), "Finish drawing the column");
    struct Case {
        int clicks;
        size_t pairs;
    };
    // Three clicks: one rung, the third point dropped; five: two rungs.
    for (const Case c : {Case{3, 1}, Case{5, 2}, Case{4, 2}}) {
        SCOPED_TRACE(c.clicks);
        for (int i = 0; i < c.clicks; ++i)
            Click(*tool, {i / 2 * 100.0, i % 2 ? 80.0 : 0.0});
        EXPECT_EQ(tool->curve1().pointCount(), (c.clicks + 1) / 2);
        EXPECT_EQ(tool->curve2().pointCount(), c.clicks / 2);
        EXPECT_TRUE(tool->keyDown(Key(KeyCode::kReturn)));
        EXPECT_EQ(tool->subcurveCount(), 0);
        const auto* last = List().items.back().object.get();
        EXPECT_EQ(last->ObjectName(), ObjectTypes::ContinuousSatinLike);
        EXPECT_EQ(Steps(), std::vector<std::string>{"Add Satin"});
    }
    // Two points stay on Return; finishing the pending action discards them.
    const size_t count = List().items.size();
    Click(*tool, {0, 300});
    Click(*tool, {0, 380});
    tool->keyDown(Key(KeyCode::kReturn));
    EXPECT_EQ(tool->subcurveCount(), 2);
    tool->finishPendingAction();
    EXPECT_EQ(tool->subcurveCount(), 0);
    EXPECT_EQ(List().items.size(), count);
    // A double click adds its first press's point, then ends the column.
    Click(*tool, {0, 500});
    Click(*tool, {0, 580});
    Click(*tool, {100, 500}, 0, 1);
    Click(*tool, {100, 500}, 0, 2);
    EXPECT_EQ(List().items.size(), count + 1);
    EXPECT_EQ(Steps(), std::vector<std::string>{"Add Satin"});
    // Keys go to the rail of the last point; unknown keys with no points are not taken.
    EXPECT_FALSE(tool->keyDown(Key(999)));
    Click(*tool, {0, 700});
    for (int i = 0; i < 3000; ++i)
        EXPECT_TRUE(tool->keyDown(Key(uint16_t(i % 200 == 36 || i % 200 == 76 ? 0 : i % 200))));
    EXPECT_EQ(tool->subcurveCount(), 1);
}

TEST_F(DrawingToolTest, DraggingARailPointRedrawsItsRungAtBothPlacesAndOnlyTheEndsSnap)
{
    Fill({VodTest::RunAt(0, 0, 100, 0).release(), VodTest::RunAt(300, 0, 400, 0).release()});
    Select({1});
    auto tool = doc->createTool<WatchedColumnTool>();
    const double near = 3.0 / 2;
    Click(*tool, {100 + near, near}); // rail 1, first point: snaps to the last end
    EXPECT_EQ(tool->curve1().pointAtIndex(0), (Point{100, 0}));
    Click(*tool, {300 + near, near}); // rail 2: snaps to the next start
    EXPECT_EQ(tool->curve2().pointAtIndex(0), (Point{300, 0}));
    Click(*tool, {300 + near, 100});
    Click(*tool, {200, 100});
    // Later points of rail 1 never snap; those of rail 2 snap to the next start.
    std::shared_ptr<ToolAnchor> anchor;
    EXPECT_FALSE(tool->anchorTestForCurve(tool->curve1(), {300, 0}, 1, anchor));
    EXPECT_FALSE(tool->anchorTestForCurve(tool->curve1(), {100, 0}, 1, anchor));
    EXPECT_TRUE(tool->anchorTestForCurve(tool->curve2(), {300, 0}, 1, anchor));

    // Point 1 of rail 2 dragged: rung 1 repainted where it was and where it goes.
    tool->rects.clear();
    tool->mouseDown(At({200, 100}, EventType::LeftMouseDown));
    EXPECT_EQ(tool->curveForAction(), &tool->curve2());
    tool->mouseDragged(At({220, 150}, EventType::LeftMouseDragged));
    tool->mouseUp(At({220, 150}, EventType::LeftMouseUp));
    EXPECT_EQ(tool->curveForAction(), nullptr);
    EXPECT_EQ(tool->curve2().pointAtIndex(1), (Point{220, 150}));
    const double grow = 8.0 / doc->cpViewScale();
    const double x1 = tool->curve1().pointAtIndex(1).x; // 301.5 placed as 302
    const ToolRect before = doc->rectFromDocToViewCoordinates({{200 - grow, 100 - grow}, {x1 - 200 + 2 * grow, 2 * grow}});
    const ToolRect after = doc->rectFromDocToViewCoordinates({{220 - grow, 100 - grow}, {x1 - 220 + 2 * grow, 50 + 2 * grow}});
    ASSERT_EQ(tool->rects.size(), 2u);
    for (const auto& [got, want] : {std::pair{tool->rects[0], before}, std::pair{tool->rects[1], after}}) {
        EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
        EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
        EXPECT_NEAR(std::abs(got.size.height), std::abs(want.size.height), 1e-3);
    }
    // The combined index of the anchor test; past the points entered none.
    EXPECT_EQ(tool->getPointIndexForAnchorTest(tool->curve1(), 1), 2);
    EXPECT_EQ(tool->getPointIndexForAnchorTest(tool->curve2(), 1), 3);
    EXPECT_EQ(tool->getPointIndexForAnchorTest(tool->curve2(), 3), -1);
    // Changing the tool ends the column of two rungs.
    doc->setCurrentToolByTag(int32_t(ToolPointRichelieu));
    auto* bars = dynamic_cast<RichelieuBarsTool*>(doc->allTools()->currentActionTool());
    ASSERT_TRUE(bars);
    for (Point p : {Point{0, 300}, Point{0, 380}, Point{100, 300}, Point{100, 380}})
        Click(*bars, p);
    doc->setCurrentToolByTag(int32_t(ToolSelectBlock));
    EXPECT_EQ(Steps(), std::vector<std::string>{"Add Richelieu Bars"});
}

// ---- converting Bezier points

// A Bezier square: each node between its two handles, all nodes of the given type.
MyObject* BezierSquareArea(int32_t x, int32_t y, ECurvePointType node)
{
    std::vector<PointI> points;
    std::vector<ECurvePointType> types;
    for (const PointI n : Square(x, y, 100)) {
        points.insert(points.end(), {{n.x - 10, n.y}, n, {n.x + 10, n.y}});
        types.insert(types.end(), {ECurvePointType::BezierHandle, node, ECurvePointType::BezierHandle});
    }
    return new SArea(std::make_unique<SFillStitch>(points.data(), types.data(), int32_t(points.size())), true,
                     std::make_unique<SRunningStitch>(), true);
}

std::vector<int32_t> NodeTypes(const MyObject& object)
{
    VodApp::EnumPointDataHelperRO collector;
    collector.CollectFrom(object, EnumPointParameters(), "");
    std::vector<int32_t> types;
    const auto& run = *collector.groups.front();
    for (size_t i = 1; i < run.points.size(); i += 3)
        types.push_back(run.types.empty() ? -1 : int32_t(run.types[i]));
    return types;
}

TEST_F(DrawingToolTest, ConvertToolsChangeTheClickedNodeOfTheLaterSelectedObjectInOneNamedStep)
{
    Fill({BezierSquareArea(0, 0, ECurvePointType::BezierSmooth), BezierSquareArea(300, 0, ECurvePointType::BezierSmooth)});
    Select({1, 2});
    auto corner = doc->createTool<ConvertBezierTool_Corner>();
    auto symmetric = doc->createTool<ConvertBezierTool_Symmetric>();
    EXPECT_EQ(corner->toolName(), "Convert Points to Corner");

    // The cursor says whether a click would change a node of the later object.
    corner->mouseMoved(At({400, 0}, EventType::MouseMoved));
    EXPECT_EQ(Cursor::Current(), doc->namedCursor("bezierConvertCorner"));
    corner->mouseMoved(At({100, 0}, EventType::MouseMoved));
    EXPECT_EQ(Cursor::Current(), doc->namedCursor("defaultCursor"));

    // The later of the two selected objects changes, in one step named after the tool.
    corner->mouseDown(At({400, 0}, EventType::LeftMouseDown));
    EXPECT_EQ(NodeTypes(Object(2)), (std::vector<int32_t>{4, 3, 4, 4}));
    EXPECT_EQ(NodeTypes(Object(1)), (std::vector<int32_t>{4, 4, 4, 4}));
    EXPECT_EQ(Steps(), std::vector<std::string>{"Convert Points to Corner"});

    // A corner clicked with the corner tool changes nothing and leaves no step; a click on
    // the other object's node changes nothing of the selected one and selects the other.
    corner->mouseDown(At({400, 0}, EventType::LeftMouseDown));
    EXPECT_TRUE(Steps().empty());
    Select({2});
    corner->mouseDown(At({100, 0}, EventType::LeftMouseDown));
    EXPECT_TRUE(Steps().empty());
    EXPECT_TRUE(List().items[1].flags & VodApp::SelectedBit);
    EXPECT_FALSE(List().items[2].flags & VodApp::SelectedBit);
    symmetric->mouseDown(At({0, 100}, EventType::LeftMouseDown));
    EXPECT_EQ(NodeTypes(Object(1)), (std::vector<int32_t>{4, 4, 4, 5}));
    EXPECT_EQ(Steps(), std::vector<std::string>{"Convert Points to Symmetric"});
    // Far from every object: nothing changes.
    corner->mouseDown(At({700, 700}, EventType::LeftMouseDown));
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(NodeTypes(Object(1)), (std::vector<int32_t>{4, 4, 4, 5}));
}

// ---- deleting lines by a click

size_t CountRuns(const MyObject& object, const char* prefix)
{
    size_t n = 0;
    for (const auto& [name, points] : GroupsOf(object))
        n += name.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

TEST_F(DrawingToolTest, DeleteHoleRemovesTheLaterOfCrossingHolesOfTheLastSelectedObjectOnly)
{
    Fill({AreaOver(Square(0, 0, 200)), AreaOver(Square(300, 0, 200))});
    for (size_t target : {1u, 2u}) {
        Select({target});
        const int32_t x = target == 1 ? 0 : 300;
        ASSERT_TRUE(doc->addHole(Square(x + 20, 20, 60), {}, 4));
        ASSERT_TRUE(doc->addHole(Square(x + 50, 50, 60), {}, 4));
    }
    Steps();
    auto tool = doc->createTool<DeleteHoleTool>();
    EXPECT_EQ(tool->expectedCursors(), "remove;defaultCursor");

    // Both selected: only the last one's lines are hit.
    Select({1, 2});
    EXPECT_EQ(tool->hitTestWithEvent(At({80, 50}, EventType::LeftMouseDown)), -1);
    struct Case {
        const char* what;
        Point at;
        int32_t line;
    };
    const Case cases[] = {
        {"crossing: the later", {380, 50}, 1},
        {"on the first only", {330, 20}, 0},
        {"within four pixels", {330 + 1.5, 20 + 1.5}, 0},
        {"six pixels off", {340, 20 + 3}, -1},
        {"no line within reach", {450, 150}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tool->hitTestWithEvent(At(c.at, EventType::LeftMouseDown)), c.line);
        tool->mouseMoved(At(c.at, EventType::MouseMoved));
        EXPECT_EQ(Cursor::Current(), doc->namedCursor(c.line >= 0 ? "remove" : "defaultCursor"));
    }
    // No zoom or no selection: nothing hit.
    Select({});
    EXPECT_EQ(tool->hitTestWithEvent(At({330, 20}, EventType::LeftMouseDown)), -1);
    Select({1, 2});

    // Every selected object's holes are drawn brightly.
    auto painted = [&] {
        auto rep = QorPlatform::Graphics::BitmapImageRep::Create(600, 300, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::CalibratedRGB,
                                                    0, 600 * 4, 32);
        auto context = QorPlatform::Graphics::GraphicsContext::WithBitmapImageRep(rep);
        {
            const QorPlatform::Graphics::CurrentContextScope current(context);
            tool->drawRect({{0, 0}, {600, 300}}, OutlineDeleteToolBase::kToolLayer);
            tool->drawRect({{0, 0}, {600, 300}}, 30);
            context->Flush();
        }
        size_t n = 0;
        for (int32_t i = 0; i < 600 * 300; ++i)
            n += rep->BitmapData()[i * 4 + 3] != 0;
        return n;
    };
    const size_t both = painted();
    Select({2});
    const size_t one = painted();
    EXPECT_GT(one, 0u);
    EXPECT_GT(both, one + one / 2);

    // The press removes the later hole in one named step.
    tool->mouseDown(At({380, 50}, EventType::LeftMouseDown));
    EXPECT_EQ(CountRuns(Object(2), "hole"), 1u);
    EXPECT_EQ(CountRuns(Object(1), "hole"), 2u);
    EXPECT_EQ(Steps(), std::vector<std::string>{"Remove hole"});
    tool->mouseDown(At({450, 150}, EventType::LeftMouseDown));
    EXPECT_TRUE(Steps().empty());
}

TEST_F(DrawingToolTest, DeleteEmbossAndMultiWaveLinesWorkAsTheHoleToolWithTheirNames)
{
    Fill({new SArea(std::make_unique<SVadadAderFill>(), true, std::make_unique<SRunningStitch>(), false)});
    Select({1});
    const std::vector<PointI> emboss{{20, 100}, {180, 100}}, wave{{100, 20}, {100, 180}};
    ASSERT_TRUE(doc->addEmbossLine(emboss, {}, 2));
    ASSERT_TRUE(doc->addVadadaderLine(wave, {}, 2));
    Steps();
    struct Case {
        std::shared_ptr<DeleteHoleTool> tool;
        const char *name, *run, *step;
        Point at;
    };
    const Case cases[] = {
        {doc->createTool<DeleteEmbossTool>(), "Delete Emboss Line", "emboss", "Remove Emboss line", {40, 100}},
        {doc->createTool<DeleteVadadAderLineTool>(), "Delete VadadAder Line", "vadadAderLine", "Remove VadadAder line", {100, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.tool->toolName(), c.name);
        EXPECT_EQ(c.tool->outlineName(), c.run);
        const size_t before = CountRuns(Object(1), c.run);
        ASSERT_GE(before, 1u);
        c.tool->mouseDown(At(c.at, EventType::LeftMouseDown));
        EXPECT_EQ(CountRuns(Object(1), c.run), before - 1);
        EXPECT_EQ(Steps(), std::vector<std::string>{c.step});
    }
}

} // namespace
