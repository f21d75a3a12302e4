// The box, freehand and polygon selection tools and the measure tool, driven through a
// design view without a window.
#include "EmbroideryEditing/InterfaceTools/BoxSelectTool.h"
#include "EmbroideryEditing/InterfaceTools/FreehandSelectTool.h"
#include "EmbroideryEditing/InterfaceTools/MeasureLengthTool.h"
#include "EmbroideryEditing/InterfaceTools/PolygonSelectTool.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <gtest/gtest.h>

#include <climits>

using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::optional;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorTest::CRecordingDrawContext;
using QorTest::Editing;
using Script = std::vector<std::string>;
using Strings = std::vector<std::string>;

namespace {

// These ids tell the view which tool is running. The same BoxSelectTool class serves ids 8 and 11,
// and the id decides whether a finished box zooms or selects. Once a tool has ended, the tool
// stack reads 0.
constexpr int kZoomBox = 8;
constexpr int kBoxSelect = 11;
constexpr int kFreehandSelect = 12;
constexpr int kPolygonSelect = 13;
constexpr int kMeasure = 17;

// A polygon tool whose point handling is looked at directly.
struct Polygon : PolygonSelectToolBase {
    using PolygonSelectToolBase::points;
    using PolygonSelectToolBase::pointTypes;
    using PolygonSelectToolBase::editIndex;
};

// Two designs side by side: one over (0, 0)-(100, 50), one over (300, 0)-(400, 50).
struct TwoDesigns : Editing {
    // The two designs are built by the member initialisers below, which run before this body, so
    // both pointers are set when they are added to the list.
    TwoDesigns()
    {
        List()->Add(left);
        List()->Add(right);
    }
    // Each design has just two stitches, at opposite corners of its rectangle, so a lasso test can
    // be checked by hand against those two points.
    std::shared_ptr<CEmbroidery> left = [] {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(QorTest::TestDesign({{0, 0}, {100, 50}}));
        return e;
    }();
    std::shared_ptr<CEmbroidery> right = [] {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(QorTest::TestDesign({{300, 0}, {400, 50}}));
        return e;
    }();
    // The order is fixed as left, then right, so {true, false} means that only the left design was
    // selected.
    std::vector<bool> Selected() { return {left->IsSelected(AnySelected), right->IsSelected(AnySelected)}; }
};

} // namespace

TEST(PolygonSelectToolBase, PointsCloseAtTheThirdAndOpenAgainWhenDeleted)
{
    Polygon p;
    // AddPoint answers with the index at which the point was placed. The closing copy that comes
    // with the third point is not counted in that answer: the third point gives 2, though the list
    // then holds four entries.
    EXPECT_EQ(p.AddPoint({0, 0}, false), 0);
    EXPECT_EQ(p.AddPoint({10, 0}, false), 1);
    EXPECT_EQ(p.points.size(), 2u);
    EXPECT_EQ(p.AddPoint({10, 10}, false), 2);
    ASSERT_EQ(p.points.size(), 4u);
    EXPECT_EQ(p.points.front(), p.points.back());
    EXPECT_EQ(p.pointTypes, (std::vector<int>{1, 0, 0, 1}));
    // Once the shape is closed, a new point goes in ahead of the closing copy, so it takes index 3
    // and the copy moves to 4. The flag true gives it type 1, as the first point and its copy
    // have.
    EXPECT_EQ(p.AddPoint({0, 10}, true), 3);
    EXPECT_EQ(p.pointTypes, (std::vector<int>{1, 0, 0, 1, 1}));

    EXPECT_TRUE(p.DeleteLastPoint());
    EXPECT_EQ(p.points.size(), 4u);
    // Two points cannot form a closed shape, so taking away the third point also removes the
    // closing copy: the list goes from four entries to two.
    EXPECT_TRUE(p.DeleteLastPoint());
    EXPECT_EQ(p.points, (std::vector<PointI>{{0, 0}, {10, 0}}));
    EXPECT_TRUE(p.DeleteLastPoint());
    EXPECT_TRUE(p.DeleteLastPoint());
    // The list is already empty here, and deleting from it still answers true.
    EXPECT_TRUE(p.DeleteLastPoint());
    EXPECT_TRUE(p.points.empty());
}

TEST(PolygonSelectToolBase, DraggingTheFirstPointMovesItsClosingCopy)
{
    Polygon p;
    p.AddPoint({0, 0}, false);
    p.AddPoint({10, 0}, false);
    p.AddPoint({10, 10}, false);
    const ModifiersFlag none;
    // A move without a pressed button only sets editIndex. The press that follows then grabs the
    // point under the pointer; without the hover it would not know which point to drag.
    p.OnMouseMove(none, {1, 1}, 1.0f);
    ASSERT_EQ(p.editIndex, 0);
    EXPECT_TRUE(p.OnLButtonDown(none, {1, 1}));
    EXPECT_TRUE(p.OnMouseMove(none, {-5, -5}, 1.0f));
    // The first point and its closing copy have to move together, otherwise the outline would come
    // open at its start.
    EXPECT_EQ(p.points.front(), (PointI{-5, -5}));
    EXPECT_EQ(p.points.back(), (PointI{-5, -5}));
    EXPECT_EQ(p.pointTypes.front(), 1);
    EXPECT_TRUE(p.OnLButtonUp(none, {-5, -5}));
    EXPECT_FALSE(p.IsDragging());
    // Grabbing a point and letting it go adds none: three points and the closing copy remain.
    EXPECT_EQ(p.points.size(), 4u);
}

TEST(PolygonSelectToolBase, HoverRadiusFollowsTheZoom)
{
    struct Case {
        float zoom;
        int distance;
        bool found;
    };
    // 10 screen pixels, at least 2 units; a zoom without a window counts as 1.
    const Case cases[] = {{10.0f, 1, true},  {10.0f, 2, false}, {2.0f, 4, true},   {2.0f, 5, false},
                          {0.5f, 19, true},  {0.5f, 20, false}, {0.0f, 9, true},   {0.0f, 10, false},
                          {-1.0f, 9, true},  {NAN, 10, false},  {INFINITY, 9, true}, {INFINITY, 10, false}};
    // The comparison is strict, so each finite positive zoom is tried just inside and exactly on
    // the radius. Zoom 2 gives 10 / 2 = 5 units: 4 is found and 5 is not. Zoom 10 would give 1
    // unit and is raised to 2. Zero, negative, NaN and infinite zooms all use 10 units.
    for (const auto& c : cases) {
        Polygon p;
        p.AddPoint({100, 100}, false);
        EXPECT_EQ(p.FindOnePoint({100 + c.distance, 100}, c.zoom), c.found ? 0 : -1)
            << "zoom " << c.zoom << " distance " << c.distance;
    }
}

TEST(PolygonSelectToolBase, FarPointsDoNotOverflowTheHoverTest)
{
    Polygon p;
    // The span between these corners does not fit in an int. In wrapped 32-bit arithmetic INT_MAX
    // - INT_MIN is -1, so a pointer at (INT_MAX, INT_MIN) would seem to be one unit from either
    // point and be picked by mistake.
    p.AddPoint({INT_MIN, INT_MIN}, false);
    p.AddPoint({INT_MAX, INT_MAX}, false);
    EXPECT_EQ(p.FindOnePoint({INT_MAX, INT_MIN}, 1.0f), -1);
    EXPECT_EQ(p.FindOnePoint({INT_MAX, INT_MAX}, 1.0f), 1);
}

TEST(BoxSelectTool, EventScripts)
{
    // The results hold one answer per script step, telling whether the tool handled it. The other
    // lists hold what the view was asked to do over the whole script, so an empty list means that
    // no such call was made.
    struct Case {
        const char* what;
        int id;
        int selectionMode;
        Script script;
        std::vector<bool> results;
        std::vector<RectI> selected;
        std::vector<RectI> zoomed;
        std::vector<int> cursors;
        std::vector<int> stack;
    };
    // Rectangles are handed over with their corners in order, whichever way the drag went. A
    // selection takes a rectangle without any area, but a zoom needs some: the box from (10, 10)
    // to (10, 50) has no width, so nothing is zoomed, yet the tool still ends. Repeated moves
    // leave a single cursor entry.
    const Case cases[] = {
        {"drag down-right", kBoxSelect, 0, {"move 0 0", "down -10 -10", "move 50 50", "up 110 60"}, {false, false, true, true},
         {{-10, -10, 110, 60}}, {}, {13}, {kBoxSelect}},
        {"drag up-left gives the same rectangle", kBoxSelect, 0, {"down 110 60", "move 50 50", "up -10 -10"},
         {false, true, true}, {{-10, -10, 110, 60}}, {}, {13}, {kBoxSelect}},
        {"a click hands over a one-point rectangle", kBoxSelect, 0, {"down 5 5", "up 5 5"}, {false, true},
         {{5, 5, 5, 5}}, {}, {}, {kBoxSelect}},
        {"add mode cursor", kBoxSelect, 1, {"move 0 0", "move 1 1"}, {false, false}, {}, {}, {14}, {kBoxSelect}},
        {"remove mode cursor", kBoxSelect, 2, {"move 0 0"}, {false}, {}, {}, {15}, {kBoxSelect}},
        {"zoom box zooms and ends", kZoomBox, 0, {"move 0 0", "down 0 0", "move 20 10", "up 40 30"}, {false, false, true, true},
         {}, {{0, 0, 40, 30}}, {7}, {0}},
        {"zoom box without area does not zoom", kZoomBox, 0, {"down 10 10", "move 10 50", "up 10 50"},
         {false, true, true}, {}, {}, {7}, {0}},
        {"a release without a press selects nothing", kBoxSelect, 0, {"up 10 10"}, {true}, {}, {}, {}, {kBoxSelect}},
    };
    for (const auto& c : cases) {
        QorTest::CFakeConfigureSettings::Installed settings;
        // The mode has to be in place before the first move, since the cursor depends on it: 13
        // for mode 0, 14 for mode 1 and 15 for mode 2. The zoom box shows 7.
        settings.settings->setSelectionMode(ConfigureSettings::ESelectionMode(c.selectionMode));
        Editing e;
        e.view->SetCurrentTool(c.id, std::make_shared<BoxSelectTool>(e.view.get()));
        EXPECT_EQ(e.Run(c.script), c.results) << c.what;
        EXPECT_EQ(e.view->selectRectangles, c.selected) << c.what;
        EXPECT_EQ(e.view->zoomRectangles, c.zoomed) << c.what;
        EXPECT_EQ(e.view->cursors, c.cursors) << c.what;
        EXPECT_EQ(e.view->ToolStackIds(), c.stack) << c.what;
        // Selecting and zooming do not change the design, so they must leave no undo step behind.
        EXPECT_TRUE(e.document->undoNames.empty()) << c.what;
    }
}

TEST(BoxSelectTool, SelectsTheDesignsInsideAndDrawsTheBandFromTheAnchor)
{
    QorTest::CFakeConfigureSettings::Installed settings;
    TwoDesigns e;
    e.view->SetCurrentTool(kBoxSelect, std::make_shared<BoxSelectTool>(e.view.get()));
    // The drag is stopped halfway so that the band can be drawn while the button is still down.
    e.Run({"down 150 80", "move 40 30"});
    CRecordingDrawContext context;
    e.view->GetCurrentTool()->Draw(context);
    ASSERT_EQ(context.Names(), (Strings{"DrawRectangleTrackerLine"}));
    // The band is recorded as the anchor and the signed distance to the pointer: 40 - 150 = -110
    // and 30 - 80 = -50. Unlike the rectangle handed over at the release, it is not put in order.
    EXPECT_EQ(context.calls[0].rect, (QorSoftware::CommonTypes::RectF{150, 80, -110, -50}));
    // The finished box runs from (-10, -10) to (150, 80). It holds the left design completely and
    // ends well before the right one, which starts at x = 300.
    e.Run({"up -10 -10"});
    EXPECT_EQ(e.Selected(), (std::vector<bool>{true, false}));
    EXPECT_EQ(e.ToolDrawing(), (Strings{"DrawRectTrackers"}));
}

TEST(BoxSelectTool, ContextMenuFinishesOutsideZoomMode)
{
    Editing e;
    e.view->SetCurrentTool(kBoxSelect, std::make_shared<BoxSelectTool>(e.view.get()));
    QorTest::CRecordingMenu menu;
    ASSERT_TRUE(e.view->BuildContextMenu(menu));
    EXPECT_EQ(menu.TopMostTexts(), (std::vector<std::wstring>{L"Finish Box Select"}));
    EXPECT_EQ(menu.TopMostItems()[0].command, ContextMenuCommand::FinishFreehand);
    optional<ContextMenuCommand> chosen;
    EXPECT_TRUE(e.ChooseMenuItem(L"Finish Box Select", chosen));
    // The tool carries out its own menu entry, so no command comes back for the caller to run. The
    // entry is answered as handled, and the tool is gone from the stack.
    EXPECT_FALSE(chosen);
    EXPECT_EQ(e.view->ToolStackIds(), (std::vector<int>{0}));

    // Under the zoom id the same tool offers no menu, and it must leave the builder untouched when
    // it answers false.
    Editing zoom;
    zoom.view->SetCurrentTool(kZoomBox, std::make_shared<BoxSelectTool>(zoom.view.get()));
    QorTest::CRecordingMenu none;
    EXPECT_FALSE(zoom.view->BuildContextMenu(none));
    EXPECT_TRUE(none.TopMostTexts().empty());
}

TEST(FreehandSelectTool, EachReleaseHandsOneLassoToTheView)
{
    QorTest::CFakeConfigureSettings::Installed settings;
    TwoDesigns e;
    e.view->SetCurrentTool(kFreehandSelect, std::make_shared<FreehandSelectTool>(e.view.get()));
    // The press itself answers false, and only the moves made with the button down answer true.
    EXPECT_EQ(e.Run({"move -20 -20", "down -20 -20", "move 150 -20", "move 150 80"}),
              (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(e.ToolDrawing(), (Strings{"DrawCurveShape"}));
    EXPECT_EQ(e.Run({"up -20 80"}), (std::vector<bool>{true}));
    ASSERT_EQ(e.view->polygons.size(), 1u);
    // The release position becomes the last corner. The lasso is handed over open, with four
    // corners and no repeat of the first, whereas the polygon tool ends its outline with a copy of
    // the first point.
    EXPECT_EQ(e.view->polygons[0], (std::vector<PointI>{{-20, -20}, {150, -20}, {150, 80}, {-20, 80}}));
    EXPECT_EQ(e.Selected(), (std::vector<bool>{true, false}));
    EXPECT_EQ(e.view->cursors, (std::vector<int>{16}));
    // The tool stays active after a selection, so several lassos can be drawn one after another.
    EXPECT_EQ(e.view->ToolStackIds(), (std::vector<int>{kFreehandSelect}));
    // The next lasso starts empty.
    const auto& tool = dynamic_cast<FreehandSelectTool&>(*e.view->GetCurrentTool());
    EXPECT_TRUE(tool.Points().empty());
    // With no stroke under way a release is not handled, and it must not hand an empty lasso to
    // the view.
    EXPECT_FALSE(e.Step("up 0 0"));
    EXPECT_EQ(e.view->polygons.size(), 1u);
}

TEST(FreehandSelectTool, CursorFollowsTheSelectionMode)
{
    // Mode 7 is outside the three modes with cursors of their own and falls back to the cursor of
    // mode 0.
    for (const auto& [mode, cursor] : std::vector<std::pair<int, int>>{{0, 16}, {1, 17}, {2, 18}, {7, 16}}) {
        QorTest::CFakeConfigureSettings::Installed settings;
        settings.settings->setSelectionMode(ConfigureSettings::ESelectionMode(mode));
        Editing e;
        e.view->SetCurrentTool(kFreehandSelect, std::make_shared<FreehandSelectTool>(e.view.get()));
        e.Step("move 1 1");
        EXPECT_EQ(e.view->cursors, (std::vector<int>{cursor})) << mode;
    }
}

TEST(FreehandSelectTool, ReducedStrokeKeepsItsEnds)
{
    // Makes the stroke's two parallel lists visible, so that the reduction can be checked without
    // a view.
    struct Stroke : FreehandSelectToolBase {
        using FreehandSelectToolBase::points;
        using FreehandSelectToolBase::pointTypes;
    } s;
    const ModifiersFlag none;
    s.OnLButtonDown(none, {0, 0});
    for (int x = 1; x < 100; ++x)
        s.OnMouseMove(none, {x, 0});
    s.OnLButtonUp(none, {100, 0});
    // The press, 99 moves and the release each add a point: 1 + 99 + 1 = 101.
    ASSERT_EQ(s.points.size(), 101u);
    s.ReduceControlPoints();
    // How many points survive is left open. What must hold is that some are dropped, that the
    // types are cut down together with the points, and that the stroke still starts and ends where
    // it was drawn.
    ASSERT_GE(s.points.size(), 2u);
    EXPECT_LT(s.points.size(), 101u);
    EXPECT_EQ(s.points.size(), s.pointTypes.size());
    EXPECT_EQ(s.points.front(), (PointI{0, 0}));
    EXPECT_EQ(s.points.back(), (PointI{100, 0}));
}

TEST(PolygonSelectTool, EventScripts)
{
    // The selected pair is in the order left, right. An empty polygon list means that the tool
    // never handed over a lasso.
    struct Case {
        const char* what;
        Script script;
        std::vector<std::vector<PointI>> polygons;
        std::vector<bool> selected;
        std::vector<int> cursors;
        std::vector<int> stack;
    };
    // In the Return case the long side runs from (-20, -20) to (450, 80). At x = 300 it lies at
    // about y = 48 and at x = 400 at about 69, so the stitches (300, 0) and (400, 50) are inside.
    // At x = 0 it lies at about -16, which leaves the left design outside. Cursor 19 appears only
    // where a move comes before the first point.
    const Case cases[] = {
        {"four corners and a double click select and stay",
         {"move -20 -20 shift", "down -20 -20 shift", "up -20 -20 shift", "move 150 -20 shift", "down 150 -20 shift",
          "up 150 -20 shift", "move 150 80 shift", "down 150 80 shift", "up 150 80 shift", "move -20 200 shift",
          "down -20 200 shift", "up -20 200 shift", "dbl -20 200 shift"},
         {{{-20, -20}, {150, -20}, {150, 80}, {-20, 200}, {-20, -20}}},
         {true, false},
         // Each added point is at once the point under the pointer.
         {19, 35},
         {kPolygonSelect}},
        {"Return finishes like a double click",
         {"down -20 -20 shift", "up -20 -20 shift", "move 450 -20", "down 450 -20 shift", "up 450 -20 shift",
          "move 450 80", "down 450 80 shift", "up 450 80 shift", "key return"},
         {{{-20, -20}, {450, -20}, {450, 80}, {-20, -20}}},
         // Both stitches of the right design lie above the long side.
         {false, true},
         {35},
         {kPolygonSelect}},
        {"without a move between them, a second click drags the point just placed",
         {"down 0 0", "up 0 0", "down 40 0", "up 40 0", "dbl 40 0"},
         {{{40, 0}}},
         {false, false},
         {},
         {kPolygonSelect}},
        {"a right click finishes and ends the tool",
         {"down 0 0", "up 0 0", "rup 5 5"},
         {{{0, 0}}},
         {false, false},
         {},
         {0}},
        {"Delete takes the last point and ends the tool", {"down 0 0", "up 0 0", "delete"}, {}, {false, false}, {}, {0}},
        {"other keys do nothing", {"key left", "key up"}, {}, {false, false}, {}, {kPolygonSelect}},
    };
    for (const auto& c : cases) {
        QorTest::CFakeConfigureSettings::Installed settings;
        TwoDesigns e;
        e.view->SetCurrentTool(kPolygonSelect, std::make_shared<PolygonSelectTool>(e.view.get()));
        e.Run(c.script);
        // The count is checked on its own and the loop stops at the shorter list, so a missing
        // polygon is reported instead of being read past the end.
        EXPECT_EQ(e.view->polygons.size(), c.polygons.size()) << c.what;
        for (size_t i = 0; i < c.polygons.size() && i < e.view->polygons.size(); ++i)
            EXPECT_EQ(e.view->polygons[i], c.polygons[i]) << c.what;
        EXPECT_EQ(e.Selected(), c.selected) << c.what;
        EXPECT_EQ(e.view->cursors, c.cursors) << c.what;
        EXPECT_EQ(e.view->ToolStackIds(), c.stack) << c.what;
        EXPECT_TRUE(e.document->undoNames.empty()) << c.what;
    }
}

TEST(PolygonSelectTool, DrawsTheShapeAndItsPointsWithTheNewestHighlighted)
{
    Editing e;
    auto tool = std::make_shared<PolygonSelectTool>(e.view.get());
    e.view->SetCurrentTool(kPolygonSelect, tool);
    e.view->zoom = 2.0f;
    // Without points there is nothing to draw, not even an empty curve.
    EXPECT_TRUE(e.ToolDrawing().empty());
    e.Run({"down 0 0", "up 0 0 shift"});
    // A single point shows its handle but no curve, since a line needs a second point.
    EXPECT_EQ(e.ToolDrawing(), (Strings{"DrawSquareCenteredOnPoint"}));
    e.Run({"move 50 0", "down 50 0", "up 50 0", "move 50 50", "down 50 50", "up 50 50"});
    CRecordingDrawContext context;
    tool->Draw(context);
    // The curve comes first so that the handles lie on top of it. Points of type 1 are squares and
    // points of type 0 are circles: the first point, the two added ones and the closing copy.
    EXPECT_EQ(context.Names(), (Strings{"DrawCurveShape", "DrawSquareCenteredOnPoint", "DrawCircleCenteredOnPoint",
                                        "DrawCircleCenteredOnPoint", "DrawSquareCenteredOnPoint"}));
    // The line width is divided by the zoom, 1 / 2 = 0.5, which keeps it equally thin on the
    // screen.
    EXPECT_FLOAT_EQ(context.calls[0].numbers[1], 0.5f);
    const auto highlight = context.getFillColor(9, true);
    const auto plain = context.getFillColor(0, true);
    // Call 0 is the curve, so call 3 is the third point, the newest one. The closing copy in call
    // 4 stays plain although it is the last in the list.
    EXPECT_EQ(context.calls[3].colours[1], highlight);
    EXPECT_EQ(context.calls[1].colours[1], plain);
    EXPECT_EQ(context.calls[4].colours[1], plain);
}

TEST(PolygonSelectTool, ContextMenuFinishesOrKeepsTheTool)
{
    QorTest::CFakeConfigureSettings::Installed settings;
    TwoDesigns e;
    e.view->SetCurrentTool(kPolygonSelect, std::make_shared<PolygonSelectTool>(e.view.get()));
    QorTest::CRecordingMenu empty;
    ASSERT_TRUE(e.view->BuildContextMenu(empty));
    EXPECT_EQ(empty.TopMostTexts(), (std::vector<std::wstring>{L"Finish Freehand Point Select"}));

    // There are no moves between these presses, so they place one point and then drag it along.
    // One point is enough to bring up the second menu entry.
    e.Run({"down -20 -20", "up -20 -20", "down 150 -20", "up 150 -20", "down 150 80", "up 150 80"});
    QorTest::CRecordingMenu placed;
    ASSERT_TRUE(e.view->BuildContextMenu(placed));
    EXPECT_EQ(placed.TopMostTexts(), (std::vector<std::wstring>{L"Finish Freehand Point Select", L"Finish placing line"}));
    optional<ContextMenuCommand> chosen;
    EXPECT_TRUE(e.ChooseMenuItem(L"Finish placing line", chosen));
    EXPECT_EQ(e.view->polygons.size(), 1u);
    // Finishing the line hands over the lasso but keeps the tool, ready for the next one.
    EXPECT_EQ(e.view->ToolStackIds(), (std::vector<int>{kPolygonSelect}));

    EXPECT_TRUE(e.ChooseMenuItem(L"Finish Freehand Point Select", chosen));
    // Finishing the tool hands over a lasso of its own, although no point was placed since the
    // first one. Only this entry takes the tool off the stack.
    EXPECT_EQ(e.view->polygons.size(), 2u);
    EXPECT_EQ(e.view->ToolStackIds(), (std::vector<int>{0}));
}

TEST(PolygonSelectTool, DegenerateAndHugeLassosSelectNothing)
{
    struct Case {
        const char* what;
        std::vector<PointI> points;
    };
    // A tight zigzag: x alternates between 1000 and 1007 and y grows by one every second point,
    // from 1000 to 50999. The whole of it lies clear of both designs.
    std::vector<PointI> many;
    for (int i = 0; i < 100000; ++i)
        many.push_back({1000 + (i % 2) * 7, 1000 + i / 2});
    // Neighbouring points can be a full int range apart in y, for example INT_MIN for point 0 and
    // INT_MAX for point 1, so a difference or product taken in int would overflow.
    std::vector<PointI> far;
    for (int i = 0; i < 1000; ++i)
        far.push_back({i % 2 ? INT_MAX : INT_MAX - 5, i % 3 ? INT_MAX : INT_MIN});
    const Case cases[] = {
        {"one point on a design", {{50, 25}}},
        {"two points across a design", {{-10, -10}, {110, 60}}},
        {"100,000 points beside the designs", many},
        {"points at the ends of the coordinate range", far},
    };
    for (const auto& c : cases) {
        QorTest::CFakeConfigureSettings::Installed settings;
        TwoDesigns e;
        auto tool = std::make_shared<PolygonSelectTool>(e.view.get());
        e.view->SetCurrentTool(kPolygonSelect, tool);
        for (const auto& p : c.points)
            tool->AddPoint(p, false);
        CRecordingDrawContext context;
        // Drawing comes before finishing because finishing empties the point list.
        tool->Draw(context);
        // Finishing counts as handled even when the lasso encloses nothing. The view still gets
        // one polygon, with at most the closing copy on top of the points placed.
        EXPECT_TRUE(tool->FinishSelection()) << c.what;
        EXPECT_EQ(e.Selected(), (std::vector<bool>{false, false})) << c.what;
        EXPECT_TRUE(tool->Points().empty()) << c.what;
        ASSERT_EQ(e.view->polygons.size(), 1u) << c.what;
        EXPECT_LE(e.view->polygons[0].size(), c.points.size() + 1) << c.what;
    }
}

TEST(PolygonSelectTool, AToolWhoseViewHasGoneDoesNothing)
{
    // The tool is held outside the inner block, so it outlives the view it was made for. Every
    // later call has to notice that the view is gone.
    std::shared_ptr<PolygonSelectTool> tool;
    {
        Editing e;
        tool = std::make_shared<PolygonSelectTool>(e.view.get());
        e.view->SetCurrentTool(kPolygonSelect, tool);
        e.Run({"down 0 0", "up 0 0"});
    }
    const ModifiersFlag none;
    EXPECT_FALSE(tool->OnLButtonUp(none, {5, 5}));
    EXPECT_FALSE(tool->OnRButtonUp(none, {5, 5}));
    EXPECT_FALSE(tool->OnLButtonDblClick(none, {5, 5}));
    EXPECT_FALSE(tool->FinishSelection());
    // The point placed earlier is still there: without a view nothing is handed over and nothing
    // is cleared.
    EXPECT_EQ(tool->Points().size(), 1u);
    CRecordingDrawContext context;
    EXPECT_FALSE(tool->Draw(context));
}

TEST(CMeasureLengthTool, EventScripts)
{
    // The length is only compared when something was drawn. The stack defaults to the measure
    // tool, so only a script that ends the tool has to give another value.
    struct Case {
        const char* what;
        Script script;
        std::vector<bool> results;
        Strings drawing;
        float length;
        int stack = kMeasure;
    };
    // Lengths are rounded to whole units: 1 by 1 is 1.41 and shows as 1, and 30 by 40 is 50. The
    // diagonal of the whole coordinate range is about 6.07e9, beyond an int, and is held at
    // INT_MAX. A move answers true only during a drag.
    const Case cases[] = {
        {"3 by 4 is 5", {"move 0 0", "down 0 0", "move 2 2", "move 3 4", "up 3 4"}, {false, true, true, true, true},
         {"DrawMeasurementLine"}, 5},
        {"1 by 1 is 1", {"down 10 10", "move 11 11", "up 11 11"}, {true, true, true}, {"DrawMeasurementLine"}, 1},
        {"a press without movement draws nothing", {"down 10 10", "up 10 10"}, {true, true}, {}, 0},
        // The view ends a tool whose release changed nothing.
        {"a release outside a drag changes nothing", {"up 10 10"}, {false}, {}, 0, 0},
        {"the last line stays after the release", {"down 0 0", "move 30 40", "up 30 40", "move 90 90"},
         {true, true, true, false}, {"DrawMeasurementLine"}, 50},
        {"the ends of the coordinate range", {"down -2147483648 -2147483648", "move 2147483647 2147483647"},
         {true, true}, {"DrawMeasurementLine"}, float(INT_MAX)},
    };
    for (const auto& c : cases) {
        Editing e;
        e.view->SetCurrentTool(kMeasure, std::make_shared<CMeasureLengthTool>(e.view.get()));
        EXPECT_EQ(e.Run(c.script), c.results) << c.what;
        CRecordingDrawContext context;
        e.view->GetCurrentTool()->Draw(context);
        EXPECT_EQ(context.Names(), c.drawing) << c.what;
        if (!context.calls.empty()) {
            EXPECT_EQ(context.calls[0].numbers[1], c.length) << c.what;
        }
        EXPECT_EQ(e.view->ToolStackIds(), (std::vector<int>{c.stack})) << c.what;
        EXPECT_TRUE(e.document->undoNames.empty()) << c.what;
    }
}

TEST(CMeasureLengthTool, CursorMenuAndRightClick)
{
    Editing e;
    e.view->SetCurrentTool(kMeasure, std::make_shared<CMeasureLengthTool>(e.view.get()));
    e.Run({"move 0 0", "move 5 5"});
    EXPECT_EQ(e.view->cursors, (std::vector<int>{38}));
    QorTest::CRecordingMenu menu;
    ASSERT_TRUE(e.view->BuildContextMenu(menu));
    EXPECT_EQ(menu.TopMostTexts(), (std::vector<std::wstring>{L"Finish Get Length"}));
    EXPECT_EQ(menu.TopMostItems()[0].command, ContextMenuCommand::FinishSelecting);
    // This entry carries no support object, and choosing it hands the command back to the caller.
    // The box tool differs here: it acts on its entry itself and returns nothing.
    EXPECT_EQ(menu.TopMostItems()[0].support, nullptr);
    optional<ContextMenuCommand> chosen;
    EXPECT_TRUE(e.ChooseMenuItem(L"Finish Get Length", chosen));
    EXPECT_EQ(chosen, ContextMenuCommand::FinishSelecting);
    EXPECT_TRUE(e.Step("rup 5 5"));
    EXPECT_EQ(e.view->ToolStackIds(), (std::vector<int>{0}));
}

TEST(CMeasureLengthTool, LengthRoundsHalfAwayFromZero)
{
    EXPECT_EQ(MeasuredLength({0, 0}, {3, 4}), 5);
    EXPECT_EQ(MeasuredLength({0, 0}, {1, 1}), 1);
    EXPECT_EQ(MeasuredLength({0, 0}, {-1, -2}), 2);
    EXPECT_EQ(MeasuredLength({0, 0}, {0, 0}), 0);
    // The true length is about 6.07e9. It has to be limited before it is turned into an int, and
    // the coordinate differences need a type wider than int.
    EXPECT_EQ(MeasuredLength({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}), INT_MAX);
}
