// The sample design edited in an editing window with the mouse, the keys and the context
// menu, every step then undone through the Edit menu.
#include "EmbroideryEditing/Window/EditingView.h"
#include "EmbroideryEditing/Window/tests/support/EditMenu.h"

#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

namespace {

// The top-level entries: kind, displayed rectangle and whether selected.
std::string ListState(CEmbroideryDocument& doc)
{
    std::ostringstream out;
    auto list = doc.GetDesignList();
    for (size_t i = 0; i < list->DesignCount(); ++i) {
        auto e = list->CShDesignAt(i);
        const RectI r = e->GetDisplayRectangle();
        out << (dynamic_cast<CGroupElement*>(e.get()) ? "group" : "design") << " " << r.left << "," << r.top << ","
            << r.right << "," << r.bottom << (e->IsSelected(AnySelected) ? " selected" : "") << "\n";
    }
    return out.str();
}

Point Centre(const RectI& r) { return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0}; }
// Inside a design but away from its rotation centre in the middle.
Point Body(const RectI& r) { return {r.left + (r.right - r.left) / 3.0, r.top + (r.bottom - r.top) / 3.0}; }

class EditingScenarioTest : public Headless::HeadlessTest {
protected:
    void SetUp() override
    {
        edit = QorTest::InstallEditMenu();

        document = std::make_shared<CEditingWindowDocument>();
        document->SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0}));
        const auto opened = document->Open(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring());
        ASSERT_TRUE(opened.Succeeded());
        // Two more flowers beside the first, 150 mm apart, as the start of the history.
        auto list = document->GetDesignList();
        ASSERT_EQ(list->DesignCount(), 1u);
        for (float dx : {1500.0f, 3000.0f}) {
            auto copy = std::shared_ptr<IBaseElement>(list->CShDesignAt(0)->Clone(true));
            dynamic_cast<IMovableDesignElement&>(*copy).Offset(dx, 0, false);
            list->Add(copy);
        }
        list->SetAllDesignsSelected(false);
        document->AddUndo(L"Open", true);

        w = MakeEditingWindow(document, Foundation::MakeRect(0, 0, 900, 500));
        w.window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        view = w.view;
    }
    std::shared_ptr<IBaseElement> At(size_t i) { return document->GetDesignList()->CShDesignAt(i); }
    RectI RectOf(size_t i) { return At(i)->GetDisplayRectangle(); }
    bool Selected(size_t i) { return At(i)->IsSelected(AnySelected); }
    std::vector<std::string> MenuTitles(Point at)
    {
        Event e;
        e.type = EventType::RightMouseDown;
        e.locationInWindow = view->ConvertPointToView(at, nullptr);
        std::vector<std::string> titles;
        if (auto menu = view->MenuForEvent(e))
            for (const auto& item : menu->Items())
                titles.push_back(item->IsSeparatorItem() ? "-" : item->Title());
        return titles;
    }
    std::string UndoTitle() { return QorTest::UndoTitle(*edit); }
    // A step of the scenario: its state is kept, so that undo can be checked against it.
    void Step(const std::string& expectedUndo)
    {
        harness.RunUntilIdle();
        EXPECT_EQ(UndoTitle(), expectedUndo);
        states.push_back(ListState(*document));
        undoTitles.push_back(expectedUndo);
    }

    std::shared_ptr<Menu> edit;
    std::shared_ptr<CEditingWindowDocument> document;
    EditingWindow w;
    std::shared_ptr<EmbroideryEditingView> view;
    std::vector<std::string> states, undoTitles;
};

} // namespace

TEST_F(EditingScenarioTest, EditTheSampleWithMouseKeysAndMenuThenUndoEveryStep)
{
    const std::string start = ListState(*document);
    const RectI a = RectOf(0), b = RectOf(1), c = RectOf(2);
    auto design = view->DesignView();

    // Hovering over a design that is not selected shows the arrow; a click selects it and
    // its body then shows the move cursor.
    harness.MoveMouseTo(view, Centre(a));
    EXPECT_EQ(harness.CurrentCursorName(), Cursor::Arrow()->Name());
    harness.ClickAt(view, Centre(a));
    EXPECT_TRUE(Selected(0));
    EXPECT_FALSE(Selected(1));
    harness.MoveMouseTo(view, Body(a));
    EXPECT_EQ(harness.CurrentCursorName(), "Cursor_Move_(8-8)");
    harness.MoveMouseTo(view, Centre(a));
    EXPECT_EQ(harness.CurrentCursorName(), Cursor::Crosshair()->Name()); // the rotation centre

    // Shift does not add to the selection (Command does): a shift-click picks the other.
    harness.ClickAt(view, Centre(b), 1, kShiftKeyMask);
    EXPECT_FALSE(Selected(0));
    EXPECT_TRUE(Selected(1));
    harness.ClickAt(view, Centre(a), 1, kCommandKeyMask);
    EXPECT_TRUE(Selected(0));
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(UndoTitle(), ""); // selecting is no step

    // The box tool from its button; a box around the second and third flowers.
    design->SetCurrentTool(11);
    harness.MoveMouseTo(view, {b.left - 50.0, b.top - 50.0});
    EXPECT_EQ(harness.CurrentCursorName(), "Cursor_BoxSelect");
    harness.Drag(view, {b.left - 50.0, b.top - 50.0}, {c.right + 50.0, c.bottom + 50.0}, 4);
    EXPECT_FALSE(Selected(0));
    EXPECT_TRUE(Selected(1));
    EXPECT_TRUE(Selected(2));
    EXPECT_EQ(design->GetCurrentToolID(), 11);
    // Its context menu offers to finish; choosing it brings back the selection tool.
    EXPECT_EQ(MenuTitles(Centre(c)), (std::vector<std::string>{"Finish Box Select"}));
    harness.AnswerContextMenu("Finish Box Select");
    harness.RightClick(view, Centre(c));
    EXPECT_EQ(design->GetCurrentToolID(), 0);

    // Dragging the selection by the body of one of them moves both.
    harness.Drag(view, Body(c), {Body(c).x + 100, Body(c).y + 50}, 5);
    EXPECT_EQ(RectOf(1).left, b.left + 100);
    EXPECT_EQ(RectOf(2).top, c.top + 50);
    EXPECT_EQ(RectOf(0), a);
    Step("Undo Move Design");

    // A click picks the first flower alone; its rotate handle turns it a quarter.
    harness.ClickAt(view, Centre(a));
    ASSERT_TRUE(Selected(0));
    ASSERT_FALSE(Selected(1));
    // The handle sits on the right edge, half-way down, a few points wide on screen.
    const float zoom = design->GetCurrentZoom();
    PointI handle{a.right + 100, (a.top + a.bottom) / 2};
    for (int x = a.right - 30; x < a.right + 60; ++x)
        if (At(0)->GetTrackerPoints({x, handle.y}, zoom, true).Value() == uint32_t(eEditingTools::RotateHandle)) {
            handle.x = x;
            break;
        }
    ASSERT_LT(handle.x, a.right + 60);
    harness.MoveMouseTo(view, {double(handle.x), double(handle.y)});
    EXPECT_EQ(harness.CurrentCursorName(), "Cursor_Rotate_(1-8)");
    const Point centre = Centre(a);
    const double radius = std::hypot(handle.x - centre.x, handle.y - centre.y);
    const double from = std::atan2(handle.y - centre.y, handle.x - centre.x);
    harness.MouseDownAt(view, {double(handle.x), double(handle.y)});
    EXPECT_EQ(design->GetCurrentToolID(), 4);
    for (int i = 1; i <= 6; ++i) {
        const double angle = from + M_PI / 2 * i / 6;
        harness.MouseDragTo(view, {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    harness.MouseUpAt(view, {centre.x + radius * std::cos(from + M_PI / 2), centre.y + radius * std::sin(from + M_PI / 2)});
    EXPECT_EQ(design->GetCurrentToolID(), 0);
    EXPECT_NE(RectOf(0), a);
    Step("Undo Rotate Design");

    // Arrow keys nudge by one unit; each release is one step.
    const RectI turned = RectOf(0);
    harness.PressKey(KeyCode::kRightArrow);
    Step("Undo Move Selected Designs");
    harness.PressKey(KeyCode::kDownArrow);
    Step("Undo Move Selected Designs");
    EXPECT_EQ(RectOf(0).left, turned.left + 1);
    EXPECT_EQ(RectOf(0).top, turned.top + 1);

    // Command-click adds the third; its context menu groups the two.
    harness.ClickAt(view, Centre(RectOf(2)), 1, kCommandKeyMask);
    ASSERT_TRUE(Selected(0));
    ASSERT_TRUE(Selected(2));
    const auto titles = MenuTitles(Centre(RectOf(2)));
    EXPECT_EQ(titles, (std::vector<std::string>{"Reveal Groups", "Group", "Combine Selected", "-", "Properties"}));
    harness.AnswerContextMenu("Group");
    harness.RightClick(view, Centre(RectOf(2)));
    ASSERT_EQ(document->GetDesignList()->DesignCount(), 2u);
    EXPECT_TRUE(dynamic_cast<CGroupElement*>(At(0).get()) || dynamic_cast<CGroupElement*>(At(1).get()));
    Step("Undo Group Designs");

    // Every step undone from the Edit menu, newest first, back to the opened designs.
    for (size_t i = states.size(); i-- > 0;) {
        EXPECT_EQ(ListState(*document), states[i]) << "after step " << i;
        ASSERT_EQ(UndoTitle(), undoTitles[i]); // the menu as it opens
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + undoTitles[i]));
        harness.RunUntilIdle();
    }
    EXPECT_EQ(UndoTitle(), "");
    EXPECT_EQ(ListState(*document), start);
    EXPECT_EQ(harness.Failures().size(), 0u);
}

TEST_F(EditingScenarioTest, HostileInputChangesNothingThatItDoesNotName)
{
    const std::string start = ListState(*document);
    const RectI a = RectOf(0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // Points that are not numbers reach no tool.
    const auto send = [&](EventType type, Point inWindow, int64_t clicks) {
        Event e;
        e.type = type;
        e.locationInWindow = inWindow;
        e.clickCount = clicks;
        if (type == EventType::LeftMouseDown)
            view->MouseDown(e);
        else if (type == EventType::LeftMouseDragged)
            view->MouseDragged(e);
        else if (type == EventType::LeftMouseUp)
            view->MouseUp(e);
        else if (type == EventType::MouseMoved)
            view->MouseMoved(e);
        else
            view->RightMouseUp(e);
    };
    for (Point p : {Point{nan, 10}, Point{10, nan}, Point{inf, -inf}})
        for (auto type : {EventType::LeftMouseDown, EventType::LeftMouseDragged, EventType::LeftMouseUp,
                          EventType::MouseMoved, EventType::RightMouseUp})
            send(type, p, 1);
    EXPECT_EQ(ListState(*document), start);
    EXPECT_EQ(UndoTitle(), "");

    // Far away nothing is named, so nothing is selected; a drag out there moves nothing.
    send(EventType::LeftMouseDown, {1e15, -1e15}, 1);
    send(EventType::LeftMouseDragged, {-1e15, 1e15}, 1);
    send(EventType::LeftMouseUp, {-1e15, 1e15}, 1);
    EXPECT_EQ(ListState(*document), start);
    EXPECT_EQ(UndoTitle(), "");

    // Click counts of 0 and a million are plain clicks on what they name.
    harness.ClickAt(view, Centre(a), 0);
    EXPECT_TRUE(Selected(0));
    harness.ClickAt(view, Centre(RectOf(1)), 1'000'000);
    EXPECT_FALSE(Selected(0));
    EXPECT_TRUE(Selected(1));

    // Thousands of repeats of one arrow key, then its release: one step.
    const RectI before = RectOf(1);
    for (int i = 0; i < 3000; ++i) {
        Event e;
        e.type = EventType::KeyDown;
        e.keyCode = KeyCode::kLeftArrow;
        e.isARepeat = i > 0;
        view->KeyDown(e);
    }
    Event up;
    up.type = EventType::KeyUp;
    up.keyCode = KeyCode::kLeftArrow;
    view->KeyUp(up);
    harness.RunUntilIdle();
    EXPECT_EQ(RectOf(1).left, before.left - 3000);
    EXPECT_EQ(UndoTitle(), "Undo Move Selected Designs");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Move Selected Designs"));
    harness.RunUntilIdle();
    EXPECT_EQ(RectOf(1), before);

    // The answer of a menu whose entries have gone since it was shown does nothing.
    harness.ClickAt(view, Centre(a));
    harness.ClickAt(view, Centre(RectOf(1)), 1, kCommandKeyMask);
    Event right;
    right.type = EventType::RightMouseDown;
    right.locationInWindow = view->ConvertPointToView(Centre(a), nullptr);
    auto menu = view->MenuForEvent(right);
    ASSERT_TRUE(menu);
    const auto group = menu->ItemWithTitle("Group");
    ASSERT_TRUE(group);
    harness.ClickAt(view, {Centre(a).x, a.bottom + 200.0}); // nothing selected any more
    const std::string deselected = ListState(*document);
    EXPECT_EQ(deselected, start);
    view->ContextMenuAction(group->Tag());
    for (int64_t tag : {int64_t(0), int64_t(-5), int64_t(1) << 40})
        view->ContextMenuAction(tag);
    EXPECT_EQ(ListState(*document), deselected);
    EXPECT_EQ(UndoTitle(), "");

    // A design view without a window has a zoom of 0: its presses still name what lies
    // under them, with no division by it.
    CEmbroideryViewWindow windowless(document);
    ASSERT_EQ(windowless.GetCurrentZoom(), 0.0f);
    EXPECT_TRUE(windowless.OnLButtonDown({}, {int(Centre(a).x), int(Centre(a).y)}));
    windowless.OnMouseMove({}, {int(Centre(a).x) + 5, int(Centre(a).y)});
    windowless.OnLButtonUp({}, {int(Centre(a).x) + 5, int(Centre(a).y)});
    EXPECT_TRUE(Selected(0));
}
