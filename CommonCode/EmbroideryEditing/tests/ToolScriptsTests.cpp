// Event scripts through the design view: what each gesture leaves on the tool stack, in
// the document's history, on the cursor and in the current tool's drawing.
#include "EmbroideryEditing/InterfaceTools/BoxSelectTool.h"
#include "EmbroideryEditing/InterfaceTools/FreehandSelectTool.h"
#include "EmbroideryEditing/InterfaceTools/MeasureLengthTool.h"
#include "EmbroideryEditing/InterfaceTools/PolygonSelectTool.h"
#include "EmbroideryEditing/InterfaceTools/SelectionTool.h"
#include "EmbroideryEditing/InterfaceTools/TransformTools.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <typeinfo>

using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorTest::Editing;
using Strings = std::vector<std::string>;

namespace {

// Design A over (0, 0)-(100, 50) and design B over (300, 0)-(400, 50), both drawn once
// so that their trackers show every handle.
struct TwoDesigns : Editing {
    // The designs exist before this body runs, because the default initialisers of a and b come
    // first. The draw has to follow the adding, since the view draws what its list holds; the
    // recorded calls themselves are thrown away.
    TwoDesigns()
    {
        for (auto& d : {a, b})
            List()->Add(d);
        QorTest::CRecordingDrawContext context;
        view->OnDraw(context);
    }
    // Two stitches at opposite corners are enough to give a design its extent: Make({0, 0}, {100,
    // 50}) yields a rectangle 100 wide and 50 high.
    static std::shared_ptr<CEmbroidery> Make(PointI from, PointI to)
    {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(QorTest::TestDesign({from, to}));
        return e;
    }
    // Maps the corner of the untransformed rectangle through the current transform, so it follows
    // the original corner. After a turn this is no longer the top-left of what is shown.
    static PointF TopLeft(CEmbroidery& e)
    {
        const auto r = e.GetUnderlyingDesignRectangle();
        return e.GetTransform().Apply(PointF{float(r.left), float(r.top)});
    }
    std::shared_ptr<CEmbroidery> a = Make({0, 0}, {100, 50});
    std::shared_ptr<CEmbroidery> b = Make({300, 0}, {400, 50});
};

// One row of the gesture table: the selection to start from, the events to run and the state
// expected afterwards. Rows are filled by position, so a new field has to go in the same place in
// each row.
struct Script {
    const char* what;
    std::string selected; // "a", "b", "ab" or ""
    std::vector<std::string> events;
    // Tool identifiers from the bottom of the stack to its top: {0, 1} is the selection tool with
    // the move tool above it, {30} a scale tool that has taken its place. The numbers match the
    // hit-test values in the tracker geometry tests.
    std::vector<int> stack;
    // The whole list of stored undo names is compared, so an empty one demands that the gesture
    // stored no step.
    std::vector<std::wstring> undo;
    std::vector<int> cursors;
    // Names of the drawing calls the current tool makes after the last event. One selected design
    // gives one DrawRectTrackers, two give three.
    Strings drawing;
    std::string selectedAfter;
    // Optional and run last, for what the common fields can't express; an empty function is
    // skipped.
    std::function<void(TwoDesigns&)> check;
};

// Appends in the fixed order a, b, so the result can be compared directly with "ab" whatever order
// the designs were selected in.
std::string SelectedOf(TwoDesigns& e)
{
    std::string s;
    if (e.a->IsSelected(AnySelected))
        s += "a";
    if (e.b->IsSelected(AnySelected))
        s += "b";
    return s;
}

// Positions come out of float transforms, hence a tolerance instead of exact equality.
void Expect(PointF got, PointF want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

} // namespace

TEST(DesignViewToolScripts, GesturesOfTheSelectionAndTransformTools)
{
    // This is 45 degrees. Dragging the rotate handle of design a from (100, 25) to (100, 75) about
    // its centre (50, 25) goes from angle 0 to atan2(50, 50), which is pi / 4.
    const float quarter = float(std::numbers::pi / 4);
    const Script scripts[] = {
        {"a click selects", "", {"move 20 10", "down 20 10", "up 20 10"}, {0}, {}, {0}, {"DrawRectTrackers"}, "a", {}},
        {"a click on empty space deselects", "a", {"down 200 200", "up 200 200"}, {0}, {}, {}, {}, "", {}},
        {"Command adds to the selection", "a", {"down 320 10 command", "up 320 10 command"}, {0}, {}, {},
         {"DrawRectTrackers", "DrawRectTrackers", "DrawRectTrackers"}, "ab",
         [](TwoDesigns& e) {
             // Adding a second design must leave the selection tool current and give it an element
             // that stands for both. A failing ASSERT returns only from this lambda, so the
             // remaining scripts still run.
             auto* tool = dynamic_cast<SelectionTool*>(e.view->GetCurrentTool().get());
             ASSERT_TRUE(tool && tool->GetSelectionElement());
         }},
        {"a drag on the body moves", "a", {"move 20 10", "down 20 10", "move 25 12", "move 30 15", "up 30 15"}, {0},
         {L"Move Design"}, {8}, {"DrawRectTrackers"}, "a",
         [](TwoDesigns& e) { Expect(TwoDesigns::TopLeft(*e.a), {10, 5}, "moved"); }},
        {"the stack during a move", "a", {"down 20 10", "move 30 15"}, {0, 1}, {}, {8}, {"DrawRectTrackers"}, "a", {}},
        {"the rotate handle turns about the centre", "a", {"move 100 25", "down 100 25", "move 100 75", "up 100 75"},
         {0}, {L"Rotate Design"}, {9}, {"DrawRectTrackers"}, "a",
         [quarter](TwoDesigns& e) { EXPECT_NEAR(e.a->GetRotationRadians(), quarter, 1e-5); }},
        {"a scale handle replaces the selection tool until the release", "a", {"move 100 50", "down 100 50", "move 200 100"},
         {30}, {}, {26}, {"DrawRectTrackers"}, "a", {}},
        {"the scale handle doubles the design", "a", {"move 100 50", "down 100 50", "move 200 100", "up 200 100"}, {0},
         {L"Scale Design"}, {26}, {"DrawRectTrackers"}, "a",
         [](TwoDesigns& e) {
             // m0 and m3 are the x and y factors: the handle goes from (100, 50) to (200, 100)
             // with (0, 0) fixed, so both become 2.
             EXPECT_FLOAT_EQ(e.a->GetScale().m0, 2.0f);
             EXPECT_FLOAT_EQ(e.a->GetScale().m3, 2.0f);
             Expect(TwoDesigns::TopLeft(*e.a), {0, 0}, "fixed corner");
         }},
        {"a click on a scale handle changes nothing", "a", {"down 100 50", "up 100 50"}, {0}, {}, {}, {"DrawRectTrackers"},
         "a", [](TwoDesigns& e) { EXPECT_FLOAT_EQ(e.a->GetScale().m0, 1.0f); }},
        {"the rotation centre moves without an undo step", "a", {"move 50 25", "down 50 25", "move 60 30", "up 60 30"},
         {0}, {}, {10}, {"DrawRectTrackers"}, "a",
         [](TwoDesigns& e) { Expect(e.a->GetRotatePoint(), {60, 30}, "centre"); }},
        {"arrow keys nudge, the release stores one step", "a", {"key right", "key right", "key down", "keyup down"}, {0},
         {L"Move Selected Designs"}, {}, {"DrawRectTrackers"}, "a",
         [](TwoDesigns& e) { Expect(TwoDesigns::TopLeft(*e.a), {2, 1}, "nudged"); }},
        // The deleted design keeps its own selected flag.
        {"Delete removes the selection", "a", {"delete"}, {0}, {L"Delete Selection"}, {}, {}, "a",
         [](TwoDesigns& e) { EXPECT_EQ(e.List()->DesignCount(), 1u); }},
        {"two selected move as one", "ab", {"move 200 10", "down 200 10", "move 210 20", "up 210 20"}, {0},
         {L"Move Design"}, {8}, {"DrawRectTrackers", "DrawRectTrackers", "DrawRectTrackers"}, "ab",
         [](TwoDesigns& e) {
             // The press at (200, 10) lies in the gap between the designs but inside their common
             // frame, so it grabs the frame's body. The drag to (210, 20) then shifts both designs
             // by (10, 10).
             Expect(TwoDesigns::TopLeft(*e.a), {10, 10}, "a");
             Expect(TwoDesigns::TopLeft(*e.b), {310, 10}, "b");
         }},
        {"two selected scale as one about the opposite corner", "ab",
         {"move 400 50", "down 400 50", "move 600 75", "move 800 100", "up 800 100"}, {0}, {L"Scale Design"}, {26},
         {"DrawRectTrackers", "DrawRectTrackers", "DrawRectTrackers"}, "ab",
         [](TwoDesigns& e) {
             Expect(TwoDesigns::TopLeft(*e.a), {0, 0}, "a");
             // The common frame runs from (0, 0) to (400, 50) and doubles about (0, 0), so a
             // corner that was 300 away from the fixed point ends 600 away.
             Expect(TwoDesigns::TopLeft(*e.b), {600, 0}, "b");
             EXPECT_FLOAT_EQ(e.b->GetScale().m0, 2.0f);
             EXPECT_FLOAT_EQ(e.b->GetScale().m3, 2.0f);
         }},
        {"two selected turn as one about the frame's centre", "ab",
         {"move 400 25", "down 400 25", "move 200 225", "up 200 225"}, {0}, {L"Rotate Design"}, {9},
         {"DrawRectTrackers", "DrawRectTrackers", "DrawRectTrackers"}, "ab",
         [quarter](TwoDesigns& e) {
             // The frame's centre is (200, 25), so going from (400, 25) to (200, 225) is a turn
             // from 0 to pi / 2. Each member takes on the full angle of the frame.
             EXPECT_NEAR(e.a->GetRotationRadians(), 2 * quarter, 1e-5);
             EXPECT_NEAR(e.b->GetRotationRadians(), 2 * quarter, 1e-5);
         }},
        {"a right click with the selection tool does nothing", "a", {"rup 20 10"}, {0}, {}, {}, {"DrawRectTrackers"},
         "a", {}},
    };
    for (const auto& s : scripts) {
        // A new fixture for each row keeps undo steps, cursors and transforms of one script out of
        // the next.
        TwoDesigns e;
        if (s.selected.find('a') != std::string::npos)
            e.a->SetSelected(true);
        if (s.selected.find('b') != std::string::npos)
            e.b->SetSelected(true);
        // A fresh selection tool, as after every change of the selection.
        e.view->SetCurrentTool(0);
        e.Run(s.events);
        // EXPECT instead of ASSERT lets one broken row report all its differences, and the
        // streamed name tells which row it was.
        EXPECT_EQ(e.view->ToolStackIds(), s.stack) << s.what;
        EXPECT_EQ(e.document->undoNames, s.undo) << s.what;
        EXPECT_EQ(e.view->cursors, s.cursors) << s.what;
        EXPECT_EQ(e.ToolDrawing(), s.drawing) << s.what;
        EXPECT_EQ(SelectedOf(e), s.selectedAfter) << s.what;
        if (s.check)
            s.check(e);
    }
}

// Sets each tool by its identifier, as a button would, and checks whether it is still current
// after its gesture or the selection tool 0 is back.
TEST(DesignViewToolScripts, ToolButtonsAndTheirEnds)
{
    struct Case {
        const char* what;
        // Handed straight to SetCurrentTool. Identifier 9 has no tool behind it, and that row
        // expects the selection tool.
        int id;
        std::vector<std::string> events;
        std::vector<int> stack;
        std::vector<int> cursors;
    };
    const Case cases[] = {
        {"box selection stays after each box", 11, {"move 0 0", "down -10 -10", "move 50 50", "up 120 60"}, {11}, {13}},
        // The view ends only the polygon, background and measure tools on a right click.
        {"box selection stays after a right click", 11, {"rup 0 0"}, {11}, {}},
        {"zoom box ends after its box", 8, {"move 0 0", "down 0 0", "move 10 10", "up 10 10"}, {0}, {7}},
        {"freehand selection stays", 12, {"down 0 0", "move 10 0", "up 10 10"}, {12}, {16}},
        {"polygon selection ends with a right click", 13, {"down 0 0", "up 0 0", "rup 0 0"}, {0}, {}},
        {"the measure tool stays after a line", 17, {"move 0 0", "down 0 0", "move 30 40", "up 30 40"}, {17}, {38}},
        {"the measure tool ends with a right click", 17, {"rup 0 0"}, {0}, {}},
        {"no tool for an identifier without one", 9, {"move 0 0"}, {0}, {}},
    };
    for (const auto& c : cases) {
        TwoDesigns e;
        // Puts the pointer on empty space first; clearing the record then drops whatever cursor
        // that move set, so the expected lists hold only what follows the choice of the tool.
        e.Step("move 200 200");
        e.view->cursors.clear();
        e.view->SetCurrentTool(c.id);
        e.Run(c.events);
        EXPECT_EQ(e.view->ToolStackIds(), c.stack) << c.what;
        EXPECT_EQ(e.view->cursors, c.cursors) << c.what;
        // Boxes, zooming, outlines and measuring leave the designs as they were, so none of these
        // rows may store an undo step.
        EXPECT_TRUE(e.document->undoNames.empty()) << c.what;
    }
}

// Builds one tool of each kind, starts a gesture in each and lets the fixture with its view go out
// of scope. Each handler called afterwards has to notice the missing view and answer false.
TEST(DesignViewToolScripts, ToolsWhoseViewHasGoneDoNothing)
{
    std::vector<std::shared_ptr<Tool>> tools;
    // Shares ownership of design a beyond the inner scope, so that its transform can still be read
    // once the list and the view are gone.
    std::shared_ptr<CEmbroidery> element;
    {
        TwoDesigns e;
        element = e.a;
        e.a->SetSelected(true);
        e.b->SetSelected(true);
        // A raw pointer passes no ownership, so the tools can't prolong the view's life past the
        // closing brace.
        CEmbroideryViewBase* view = e.view.get();
        tools.push_back(std::make_shared<SelectionTool>(view));
        // Activated by hand, because this tool is not set through the view's SetCurrentTool.
        tools.back()->OnSetActive(nullptr);
        tools.push_back(std::make_shared<MoveTool>(view, element));
        auto rotate = std::make_shared<RotateTool>(view);
        rotate->SetSelectedDesign(element);
        tools.push_back(rotate);
        auto centre = std::make_shared<RotatePointTool>(view);
        centre->SetSelectedDesign(element);
        tools.push_back(centre);
        auto scale = std::make_shared<ScaleTool>(view);
        scale->SetSelectedDesign(element);
        scale->SetScaleTool(QorSoftware::ExtendedEnum(30));
        tools.push_back(scale);
        tools.push_back(std::make_shared<BoxSelectTool>(view));
        tools.push_back(std::make_shared<FreehandSelectTool>(view));
        tools.push_back(std::make_shared<PolygonSelectTool>(view));
        tools.push_back(std::make_shared<CMeasureLengthTool>(view));
        // Half-way through a gesture when the view goes.
        for (auto& tool : tools) {
            // (100, 50) is the bottom-right corner of design a, the handle chosen for the scale
            // tool above.
            tool->OnLButtonDown(ModifiersFlag{}, {100, 50});
            tool->OnMouseMove(ModifiersFlag{}, {120, 60});
        }
    }
    // Taken after the scope has closed, so whatever the half-finished gestures changed is already
    // included. The comparison at the end concerns only the calls made without a view.
    const auto before = element->GetTransform();
    const ModifiersFlag none;
    for (auto& tool : tools) {
        // Tool is polymorphic, so typeid of the object gives the concrete class and the message
        // names the tool that failed.
        const char* name = typeid(*tool).name();
        EXPECT_TRUE(tool->IsDetached()) << name;
        EXPECT_FALSE(tool->OnLButtonDown(none, {10, 10})) << name;
        EXPECT_FALSE(tool->OnMouseMove(none, {200, 100})) << name;
        EXPECT_FALSE(tool->OnLButtonUp(none, {200, 100})) << name;
        EXPECT_FALSE(tool->OnLButtonDblClick(none, {200, 100})) << name;
        EXPECT_FALSE(tool->OnRButtonUp(none, {200, 100})) << name;
        EXPECT_FALSE(tool->OnKeyDown(KeyFlag::RightArrow, 1, none)) << name;
        EXPECT_FALSE(tool->OnKeyDown(KeyFlag::Return, 1, none)) << name;
        EXPECT_FALSE(tool->OnKeyUp(KeyFlag::RightArrow, 1, none)) << name;
        EXPECT_FALSE(tool->OnDeletePressed()) << name;
        // The answer is not checked here; the call only has to return without needing the view.
        tool->OnSetCursor(none, {100, 50});
        QorTest::CRecordingDrawContext context;
        EXPECT_FALSE(tool->Draw(context)) << name;
        // Only some tools offer menu commands, so the cast picks those out and the others skip
        // this check.
        if (auto* menu = dynamic_cast<IContextMenuSupport*>(tool.get())) {
            EXPECT_FALSE(menu->LaunchCommand(nullptr, ContextMenuCommand::FinishFreehand, nullptr)) << name;
        }
    }
    EXPECT_EQ(element->GetTransform(), before);
}
