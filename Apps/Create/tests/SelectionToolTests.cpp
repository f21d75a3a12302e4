// The selection tools on the canvas: box, lasso and polygon selection in the three select
// modes, and the tracker's moves, flips, nudges, gestures and rotate command, each one
// step of Edit > Undo.
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/SelectionTools/SelectionTools.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/DesignObjects.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/RunLoop.h"
#include "VodApp/CanObj/EnumPointDataHelperRO.h"
#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
using ShapeListObjects::PointI;
using VodApp::Trackers::TrackerPartType;

namespace {

// Drives the selection tools on a small design of three horizontal lines: two stacked at the left,
// one far to the right. A test picks a tool from the menu, then sends input either through the
// harness or straight to the tool, and reads back selection flags, first points and the Undo
// title. Tracker changes reach the document after a short delay or at a release, so tests advance
// the run loop's test clock before they look. Coordinates are design units, converted to the view
// just before an event is sent.
std::unique_ptr<ShapeListObjects::MyObject> SelLine(PointI a, PointI b)
{
    const PointI points[] = {a, b};
    const ShapeListObjects::ECurvePointType types[] = {ShapeListObjects::ECurvePointType::CornerPoint,
                                                       ShapeListObjects::ECurvePointType::CornerPoint};
    return std::make_unique<ShapeListObjects::SRunningStitch>(points, types, 2);
}

// Keeps strong references to the document and its view, so both must be reset before the document
// can be freed. Helpers that reach the tracker go through Tool(), so a selection tool has to be
// chosen first.
class SelectionToolTest : public Testing::CreateTest {
protected:
    void SetUp() override
    {
        Launch({});
        doc = Document();
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use doc and
        // view without checking them again.
        ASSERT_TRUE(doc && doc->dezudizovView());
        view = doc->dezudizovView();
        auto& list = doc->getVodList();
        // Emptied first so that indices 0, 1 and 2 are the three lines added below; the expected
        // vectors in the tests follow that order.
        list.items.clear();
        // release() gives up the unique_ptr's ownership, so from here on the list holds the
        // object.
        list.push_back(SelLine({0, 0}, {100, 0}).release());
        list.push_back(SelLine({0, 100}, {100, 100}).release());
        list.push_back(SelLine({400, 0}, {500, 0}).release());
        list.SetAllVisible(false);
    }
    // A fatal assertion in a helper returns from the helper alone, so tests that depend on the new
    // tool check Tool() themselves.
    void Choose(const char* item)
    {
        ASSERT_TRUE(harness.ChooseMenuItem(item));
        harness.RunUntilIdle();
    }
    // Null when the current tool is not a selection tool, which the Design menu test uses as a
    // check. The lasso and polygon tools pass this cast too, and tests cast the result further.
    SelectionToolRect* Tool() const { return dynamic_cast<SelectionToolRect*>(doc->allTools()->currentActionTool()); }
    // Takes design units to view coordinates. The harness mouse calls use the result as it is; At
    // carries it on to window coordinates.
    Point Canvas(double x, double y) const { return view->adjustPointFromZoomAnd00({x, y}); }
    // Builds an event for calling the tool directly, past the harness. Gesture tests fill in
    // magnification or rotation afterwards.
    ToolEvent At(double x, double y, uint64_t flags = 0, int64_t clicks = 1) const
    {
        ToolEvent e;
        e.locationInWindow = view->ConvertPointToView(Canvas(x, y), nullptr);
        e.modifierFlags = flags;
        e.clickCount = clicks;
        return e;
    }
    // Sends two drag steps, the first at the midpoint: from (-20, -20) to (120, 120) the pointer
    // passes (50, 50). The flags are held from press to release.
    void DragOnCanvas(double x0, double y0, double x1, double y1, uint64_t flags = 0)
    {
        harness.MouseDownAt(view, Canvas(x0, y0), 1, flags);
        harness.MouseDragTo(view, Canvas((x0 + x1) / 2, (y0 + y1) / 2), flags);
        harness.MouseDragTo(view, Canvas(x1, y1), flags);
        harness.MouseUpAt(view, Canvas(x1, y1), 1, flags);
        harness.RunUntilIdle();
    }
    // Sends one press and one release carrying the click count, so clicks = 2 is the second half
    // of a double click and not two presses.
    void ClickOnCanvas(double x, double y, int64_t clicks = 1)
    {
        harness.MouseDownAt(view, Canvas(x, y), clicks);
        harness.MouseUpAt(view, Canvas(x, y), clicks);
        harness.RunUntilIdle();
    }
    std::vector<bool> Selected() const
    {
        std::vector<bool> out;
        for (const auto& e : doc->getVodList().items)
            out.push_back((e.flags & VodApp::SelectedBit) != 0);
        return out;
    }
    // Writes the flags directly, without a command, so it leaves no undo step that could disturb a
    // later UndoTitle check.
    void SelectOnly(std::vector<bool> which)
    {
        auto& items = doc->getVodList().items;
        for (size_t i = 0; i < items.size(); ++i)
            items[i].flags = which[i] ? (items[i].flags | VodApp::SelectedBit) : (items[i].flags & ~VodApp::SelectedBit);
        // The flags changed behind the tool's back; without this the tracker would still describe
        // the previous selection.
        Tool()->stb().invalidateTrackerInfo();
    }
    PointI First(size_t i) const
    {
        VodApp::EnumPointDataHelperRO collector;
        collector.CollectFrom(*doc->getVodList().items.at(i).object, ShapeListObjects::EnumPointParameters(), "");
        return collector.groups.front()->points.front();
    }
    // Gives the title of the enabled Undo item, or an empty string when it is disabled or absent,
    // so one comparison covers both title and state.
    std::string UndoTitle() const
    {
        auto edit = Application::Shared()->MainMenu()->ItemAtPath("Edit");
        // Brings the titles and enabled states up to date before they are read, as opening the
        // menu would.
        edit->Submenu()->Update();
        // rfind with position 0 is a prefix test, so "Undo Move Selection" matches whatever
        // command name follows.
        for (const auto& item : edit->Submenu()->Items())
            if (item->Title().rfind("Undo", 0) == 0)
                return item->IsEnabled() ? item->Title() : "";
        return {};
    }
    // The centre of the tracker part of the kind, in design units.
    Point PartCentre(TrackerPartType type)
    {
        auto& tracker = Tool()->stb().tracker();
        // The parts are set up on demand, so a test can ask for one straight after SelectOnly
        // without waiting for the view to draw.
        if (tracker.needsSetup)
            Tool()->stb().setupTrackerParts(false);
        for (const auto& part : tracker.parts)
            if (part->type == type)
                return {part->bounds.x + part->bounds.width / 2, part->bounds.y + part->bounds.height / 2};
        // Records the failure without stopping the test; the caller goes on with the origin as the
        // point.
        ADD_FAILURE() << "no part " << int(type);
        return {};
    }

    std::shared_ptr<DezudizovDocument> doc;
    std::shared_ptr<DezudizovView> view;
};

TEST_F(SelectionToolTest, BoxSelectSelectsInEachModeAndATinyBoxIsAClick)
{
    Choose("Tools/Box Select");
    ASSERT_TRUE(Tool());
    EXPECT_EQ(Tool()->toolName(), "Box Select");
    struct Case {
        // As the cases show, 0 replaces the selection, 1 adds to it and 2 takes away from it. With
        // the third line selected, a box round the first gives {true, false, true} in mode 1.
        int32_t mode;
        std::vector<bool> before;
        double x0, y0, x1, y1;
        std::vector<bool> after;
    } cases[] = {
        {0, {false, false, true}, -20, -20, 120, 120, {true, true, false}}, // a box around the first two
        {1, {false, false, true}, -20, -20, 120, 20, {true, false, true}},
        {2, {true, true, true}, -20, -150, 120, 120, {false, false, true}}, // from outside the tracker
        {2, {true, true, true}, -20, -150, 50, 120, {true, true, true}},  // partly inside stays
        {0, {true, false, false}, 450, 0, 450.00005, 0.00005, {false, false, true}}, // a click on the third
        {0, {true, false, false}, 250, 250, 250, 250, {false, false, false}},        // a click on nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.x1);
        SelectOnly(c.before);
        // Set before the press, because the tool takes its mode there; the switch made after the
        // press must have no effect on the result.
        doc->toolProperties()->setSelectMode(c.mode);
        auto* tool = Tool();
        // Shift and Command are down at the press, yet the expected results are those of the
        // select mode alone.
        tool->mouseDown(At(c.x0, c.y0, kShiftKeyMask | kCommandKeyMask));
        // The mode in force at the press is the press's.
        doc->toolProperties()->setSelectMode(c.mode == 0 ? 1 : 0);
        tool->mouseDragged(At(c.x1, c.y1));
        tool->mouseUp(At(c.x1, c.y1));
        EXPECT_EQ(Selected(), c.after);
    }
}

TEST_F(SelectionToolTest, TheTrackerMovesOnlyFromItsMoveAreaAndAPressWithoutMovingLeavesNoStep)
{
    Choose("Tools/Box Select");
    DragOnCanvas(-20, -20, 120, 120);
    ASSERT_EQ(Selected(), (std::vector<bool>{true, true, false}));
    // Selecting may have a title of its own, so the click below is compared with this one and not
    // with an empty string.
    const std::string before = UndoTitle();
    const Point middle = PartCentre(TrackerPartType::Move);
    ClickOnCanvas(middle.x - 20, middle.y - 20);
    EXPECT_EQ(UndoTitle(), before);
    EXPECT_EQ(First(0), (PointI{0, 0}));

    // A drag starting on the unselected third object draws a box and moves nothing.
    DragOnCanvas(450, 0, 460, 10);
    EXPECT_EQ(First(2), (PointI{400, 0}));
    // The drag above ended as a box selection of its own, so the first two lines are selected
    // again for the move.
    DragOnCanvas(-20, -20, 120, 120);

    // Beside the rotation centre, which sits in the middle of the move area.
    const Point from{PartCentre(TrackerPartType::Move).x - 20, PartCentre(TrackerPartType::Move).y - 20};
    harness.MouseDownAt(view, Canvas(from.x, from.y));
    // One step of (40, 20) with the button still down, leaving an apply waiting on the clock.
    harness.MouseDragTo(view, Canvas(from.x + 40, from.y + 20));

    // The document follows 0.2 s after the last drag step, and once more at the release.
    EXPECT_EQ(First(0), (PointI{0, 0}));
    // 0.25 s passes the 0.2 s delay, so the waiting apply runs while the button is still held.
    Foundation::RunLoop::Main().AdvanceTestClock(0.25);
    EXPECT_NEAR(First(0).x, 40, 1);
    harness.MouseUpAt(view, Canvas(from.x + 40, from.y + 20));
    harness.RunUntilIdle();
    // The second line started at y = 100 and the drag went down by 20. The one unit of tolerance
    // allows for the trip through the canvas conversion.
    EXPECT_NEAR(First(1).y, 120, 1);
    // The document was changed during the drag and again at the release, yet a single undo below
    // brings back (0, 0).
    EXPECT_EQ(UndoTitle(), "Undo Move Selection");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Move Selection"));
    harness.RunUntilIdle();
    EXPECT_EQ(First(0), (PointI{0, 0}));
    // After the undo the next transform starts from the restored positions.
    Tool()->stb().keyDown([] {
        ToolEvent e;
        e.keyCode = 124;
        return e;
    }());
    // The release applies the nudge without the clock moving. Key 124 is the right arrow with a
    // step of 1, so x becomes 1; a tracker still holding the undone move would give about 41.
    Tool()->stb().keyUp([] {
        ToolEvent e;
        e.keyCode = 124;
        return e;
    }());
    EXPECT_EQ(First(0), (PointI{1, 0}));
}

TEST_F(SelectionToolTest, FlipsApplyAtOnceAndArrowKeysNudgeWithTheModifierSteps)
{
    Choose("Tools/Box Select");
    SelectOnly({true, true, false});
    const Point flip = PartCentre(TrackerPartType::FlipHorizontal);
    ClickOnCanvas(flip.x, flip.y);
    // The selection spans x from 0 to 100 and is mirrored about its middle at 50, so the first
    // point goes from x = 0 to x = 100 and y stays.
    EXPECT_EQ(First(0), (PointI{100, 0}));
    EXPECT_EQ(First(1), (PointI{100, 100}));
    EXPECT_EQ(UndoTitle(), "Undo Selection Flip X");

    // Keys 123 to 126 are left, right, down and up, with y growing downwards. The step is 1 plain,
    // 5 with Shift, 10 with Option and 50 with both; moved is the shift for one press.
    struct Case {
        uint16_t key;
        uint64_t flags;
        PointI moved;
    } cases[] = {
        {124, 0, {1, 0}},
        {123, kShiftKeyMask, {-5, 0}},
        {125, kAlternateKeyMask, {0, 10}},
        {126, kAlternateKeyMask | kShiftKeyMask, {0, -50}},
        {124, kAlternateKeyMask | kShiftKeyMask, {50, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SelectOnly({false, true, false});
        // Read afresh in each round, since the cases move the same line one after another.
        const PointI start = First(1);
        ToolEvent e;
        e.keyCode = c.key;
        e.modifierFlags = c.flags;
        // Held: three repeats move the tracker at once, the document 0.2 s after the last.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Tool()->keyDown(e));
        EXPECT_EQ(First(1), start);
        Foundation::RunLoop::Main().AdvanceTestClock(0.25);
        // The repeats add up: Option and Shift with the up arrow give 3 × -50 = -150 on y.
        EXPECT_EQ(First(1), (PointI{start.x + 3 * c.moved.x, start.y + 3 * c.moved.y}));
        EXPECT_TRUE(Tool()->keyUp(e));
        EXPECT_EQ(UndoTitle(), "Undo Move Selection");
    }
    // Key 0 is not an arrow, so the tool reports it as not handled and leaves it to others.
    ToolEvent other;
    other.keyCode = 0;
    EXPECT_FALSE(Tool()->keyDown(other));
}

TEST_F(SelectionToolTest, GesturesScaleOrZoomAndTurnTheOtherWayAndRotate45IsOneStep)
{
    Choose("Tools/Box Select");
    SelectOnly({true, false, false});
    auto& stb = Tool()->stb();
    // A pinch away from the tracker is the view's.
    stb.beginGestureWithEvent(At(300, 300));
    ToolEvent pinch = At(300, 300);
    pinch.magnification = 0.5;
    // False leaves the pinch to the view: (300, 300) lies well away from the tracker of the first
    // line.
    EXPECT_FALSE(Tool()->magnifyWithEvent(pinch));
    stb.endGestureWithEvent(pinch);
    // On the tracker: 1 + magnification per event.
    const Point move = PartCentre(TrackerPartType::Move);
    ToolEvent onTracker = At(move.x, move.y);
    onTracker.magnification = 0.5;
    stb.beginGestureWithEvent(onTracker);
    EXPECT_TRUE(Tool()->magnifyWithEvent(onTracker));
    EXPECT_TRUE(Tool()->magnifyWithEvent(onTracker));
    // Each event multiplies the scale by 1 + 0.5, so two of them give 1.5 × 1.5 = 2.25.
    EXPECT_FLOAT_EQ(stb.tracker().ops.scaleX, 2.25f);
    stb.endGestureWithEvent(onTracker);
    EXPECT_EQ(UndoTitle(), "Undo Scale Selection");
    // A +10 degree turn of the fingers turns the design by -10 degrees.
    ToolEvent turn = At(300, 300);
    turn.rotation = 10;
    // The turn is made at the same far point where the pinch was declined: a rotation acts on the
    // selection wherever the fingers are.
    stb.beginGestureWithEvent(turn);
    // The tracker's values carry over from one gesture to the next, so the turn is measured as a
    // difference. The angle is in radians, -10 degrees being about -0.1745.
    const float angleBefore = stb.tracker().ops.angle;
    Tool()->rotateWithEvent(turn);
    EXPECT_NEAR(stb.tracker().ops.angle - angleBefore, -10 * std::numbers::pi / 180, 1e-5);
    stb.endGestureWithEvent(turn);
    EXPECT_EQ(UndoTitle(), "Undo Rotate Selection");
    // Ends without a gesture and events without a begin change nothing.
    stb.endGestureWithEvent(turn);

    SelectOnly({false, true, false});
    Tool()->rotate45();
    EXPECT_EQ(UndoTitle(), "Undo Rotate 45");
    const PointI turned = First(1);
    // The line turns about its centre (50, 100). Its first point is 50 from there, so x becomes 50
    // - 35.36, about 14.6.
    EXPECT_NEAR(turned.x, 50 - 50 / std::sqrt(2.0), 1.5);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Rotate 45"));
    harness.RunUntilIdle();
    EXPECT_EQ(First(1), (PointI{0, 100}));
}

TEST_F(SelectionToolTest, LassoAndPolygonSelectTheEnclosedObjects)
{
    Choose("Tools/Freehand Select");
    ASSERT_TRUE(dynamic_cast<SelectionToolFreehand*>(Tool()));
    harness.MouseDownAt(view, Canvas(-20, -20));
    // With the press at (-20, -20) these corners run round the first line alone; the second lies
    // at y = 100, outside them.
    for (Point p : {Point{120, -20}, Point{120, 20}, Point{-20, 20}})
        harness.MouseDragTo(view, Canvas(p.x, p.y));
    harness.MouseUpAt(view, Canvas(-20, 20));
    harness.RunUntilIdle();
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
    // One point is a click.
    ClickOnCanvas(450, 0);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));

    Choose("Tools/Point Select");
    auto* polygon = dynamic_cast<SelectionToolPolygon*>(Tool());
    ASSERT_TRUE(polygon);
    EXPECT_FALSE(polygon->hasPendingAction());
    // Three corners round the second line leave the polygon open, which is what makes an action
    // pending.
    for (Point p : {Point{-20, 80}, Point{120, 80}, Point{120, 120}})
        ClickOnCanvas(p.x, p.y);
    EXPECT_TRUE(polygon->hasPendingAction());
    EXPECT_EQ(polygon->pendingActionText(), "Finish drawing the line");
    // The left arrow during the polygon nudges the selection, not the polygon.
    ToolEvent left;
    left.keyCode = 123;
    EXPECT_TRUE(polygon->keyDown(left));
    EXPECT_EQ(polygon->curve().pointCount(), 3);
    // The release applies the nudge to the third line, selected by the click above, so its x goes
    // from 400 to 399.
    polygon->keyUp(left);
    EXPECT_EQ(First(2), (PointI{399, 0}));
    // Its own apply kept the polygon; the fourth point and a double click finish it.
    ClickOnCanvas(-20, 120);
    ASSERT_EQ(polygon->curve().pointCount(), 4);
    // The corners now frame x from -20 to 120 and y from 80 to 120, which holds the second line
    // whole; the double click closes the polygon and selects it.
    ClickOnCanvas(-20, 120, 2);
    EXPECT_FALSE(polygon->hasPendingAction());
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
}

TEST_F(SelectionToolTest, AnotherCommandInvalidatesTheTrackerButTheToolsOwnApplyDoesNot)
{
    Choose("Tools/Box Select");
    SelectOnly({true, false, false});
    auto& stb = Tool()->stb();
    ToolEvent right;
    right.keyCode = 124;
    Tool()->keyDown(right);
    Tool()->keyUp(right);
    // The tracker keeps its accumulated shift after its own apply; a reset here would mean it took
    // its own change for someone else's.
    EXPECT_FLOAT_EQ(stb.tracker().ops.translateX, 1);
    EXPECT_EQ(First(0), (PointI{1, 0}));
    // A change by anyone else starts a new epoch.
    doc->selectOneObjectByIndex(1, 0);
    // Lets the tool hear of the other command before the shift is checked; a tracker that starts
    // afresh reads 0.
    harness.RunUntilIdle();
    EXPECT_FLOAT_EQ(stb.tracker().ops.translateX, 0);
}


TEST_F(SelectionToolTest, DesignRotate45TurnsTheSelectionThroughTheSelectionToolElseAboutTheOrigin)
{
    // Updates the menu before reading it and puts the state in the text, so one string comparison
    // tells a missing, a disabled and an enabled item apart.
    const auto itemTitle = [] {
        auto item = Application::Shared()->MainMenu()->ItemAtPath("Design/Rotate 45°");
        if (!item)
            return std::string("(none)");
        item->GetMenu()->Update();
        return item->IsEnabled() ? item->Title() : "(disabled) " + item->Title();
    };
    // Edit Points turns nothing itself: the document turns the selection about (0, 0).
    ASSERT_FALSE(Tool());
    EXPECT_EQ(itemTitle(), "(disabled) Rotate 45°");
    // Set by hand, since SelectOnly goes through Tool(), which is null here.
    doc->getVodList().items[2].flags |= VodApp::SelectedBit;
    EXPECT_EQ(itemTitle(), "Rotate 45°");
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Rotate 45°"));
    harness.RunUntilIdle();
    EXPECT_EQ(UndoTitle(), "Undo Rotate 45");
    EXPECT_EQ(First(2), (PointI{283, 283})); // (400, 0) turned by 45 degrees about the origin
    EXPECT_EQ(First(0), (PointI{0, 0}));
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Rotate 45"));
    harness.RunUntilIdle();
    EXPECT_EQ(First(2), (PointI{400, 0}));

    // The box selection turns about its tracker's centre.
    Choose("Tools/Box Select");
    SelectOnly({false, true, false});
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Rotate 45°"));
    harness.RunUntilIdle();
    EXPECT_EQ(UndoTitle(), "Undo Rotate 45");
    // Same menu item, different centre: about (50, 100) the point (0, 100) lands near (14.6,
    // 64.6), where a turn about the origin would give a negative x.
    EXPECT_NEAR(First(1).x, 50 - 50 / std::sqrt(2.0), 1.5);
    EXPECT_NEAR(First(1).y, 100 - 50 / std::sqrt(2.0), 1.5);
}

TEST_F(SelectionToolTest, LassosAndPolygonsOfFewOrVeryManyPointsSelectOnlyWhatTheyEnclose)
{
    Choose("Tools/Freehand Select");
    auto* lasso = dynamic_cast<SelectionToolFreehand*>(Tool());
    ASSERT_TRUE(lasso);
    // 100,000 points round the first line, some of them not finite.
    constexpr int kLassoPoints = 100000;
    lasso->mouseDown(At(-20, -20));
    for (int i = 1; i < kLassoPoints; ++i) {
        const double t = 2 * std::numbers::pi * i / kLassoPoints;
        // The path is an ellipse of half-width 70 and half-height 20 about (50, 0), which holds
        // the first line and stays clear of the others. Each thousandth point has a NaN x and a
        // huge y and must not spoil the result.
        lasso->mouseDragged(i % 1000 == 0 ? At(std::nan(""), 1e30) : At(50 + 70 * std::cos(t), 20 * std::sin(t)));
    }
    lasso->mouseUp(At(-20, -20));
    harness.RunUntilIdle();
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));

    // A polygon of one or two clicks ended by a double click selects nothing.
    Choose("Tools/Point Select");
    auto* polygon = dynamic_cast<SelectionToolPolygon*>(Tool());
    ASSERT_TRUE(polygon);
    SelectOnly({false, false, false});
    for (int clicks : {1, 2}) {
        SCOPED_TRACE(clicks);
        // One round clicks (-20, 80), the other adds (120, 80). Even with the double click as a
        // third corner the triangle does not hold the second line whole.
        for (int i = 0; i < clicks; ++i)
            ClickOnCanvas(-20 + 140 * i, 80);
        ClickOnCanvas(-20, 120, 2);
        EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false}));
        // Leaves nothing pending, so the next round starts a new polygon.
        polygon->finishPendingAction();
        EXPECT_FALSE(polygon->hasPendingAction());
    }
}


TEST_F(SelectionToolTest, HeldArrowsAndPendingAppliesSurviveOtherCommandsAndAClosedDocument)
{
    Choose("Tools/Box Select");
    SelectOnly({true, false, false});
    ToolEvent right;
    right.keyCode = 124;
    // Thousands of repeats: the tracker follows each, the document moves once they rest,
    // all in one step.
    constexpr int kRepeats = 3000;
    for (int i = 0; i < kRepeats; ++i)
        ASSERT_TRUE(Tool()->keyDown(right));
    Foundation::RunLoop::Main().AdvanceTestClock(0.25);
    EXPECT_TRUE(Tool()->keyUp(right));
    harness.RunUntilIdle();
    EXPECT_EQ(First(0), (PointI{kRepeats, 0}));
    EXPECT_EQ(UndoTitle(), "Undo Move Selection");

    // Another command while an apply is pending: the apply keeps what it changed.
    SelectOnly({false, true, false});
    // Pressed but not released, so the apply is still waiting on the clock when the next command
    // changes the list.
    ASSERT_TRUE(Tool()->keyDown(right));
    doc->addEditInsertColour(VodTest::Thread(20), 0);
    ASSERT_EQ(doc->getVodList().items.size(), 4u);
    Foundation::RunLoop::Main().AdvanceTestClock(0.25);
    harness.RunUntilIdle();
    // The late apply must work on the list as it is now: the inserted colour stays, and the first
    // line keeps its 3000.
    EXPECT_EQ(doc->getVodList().items.size(), 4u);
    EXPECT_EQ(First(0), (PointI{kRepeats, 0}));

    // Closed with an apply pending: nothing runs against the freed document.
    SelectOnly({true, false, false});
    ASSERT_TRUE(Tool()->keyDown(right));
    // A weak reference shows whether the document is really freed once the fixture lets go of it
    // and of the view; a waiting apply that owned the document would keep it alive.
    std::weak_ptr<DezudizovDocument> weak = doc;
    doc->Close();
    doc.reset();
    view.reset();
    harness.RunUntilIdle();
    EXPECT_TRUE(weak.expired());
    // Passes the moment when the waiting apply would have run, now that the document is gone.
    Foundation::RunLoop::Main().AdvanceTestClock(0.25);
    harness.RunUntilIdle();
}

} // namespace
