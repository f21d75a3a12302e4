// The harness's mouse input piece by piece: presses, drags and releases with their
// points, click counts and modifier flags, as the view under them receives them.
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"

#include <string>
#include <vector>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// Writes each mouse event as "kind x,y clicks flags" in its own coordinates.
class MouseLog : public View {
public:
    using View::View;
    // The y axis runs down from the view's top, so the logged {10, 20} means 20 view points below
    // the top edge.
    bool IsFlipped() const override { return true; }
    void MouseDown(const Event& e) override { Note("down", e); }
    void MouseDragged(const Event& e) override { Note("drag", e); }
    void MouseUp(const Event& e) override { Note("up", e); }
    void RightMouseDown(const Event& e) override { Note("rdown", e); }
    void RightMouseUp(const Event& e) override { Note("rup", e); }
    std::shared_ptr<Menu> MenuForEvent(const Event&) override { return menu; }
    void Note(const std::string& kind, const Event& e)
    {
        // A null view stands for the window here, so this turns the event's window point into the
        // log's own coordinates, through the scaling set up by the fixture.
        const Point p = ConvertPointFromView(e.locationInWindow, nullptr);
        // The coordinates are cut to whole numbers. The shift brings the modifier bits down to
        // small ones: Shift logs as 2, Alternate as 8 and Command as 16.
        lines.push_back(kind + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " " +
                        std::to_string(e.clickCount) + " " + std::to_string(e.modifierFlags >> 16));
    }
    std::vector<std::string> lines;
    // Null unless a test sets it; with no menu to open, a right click arrives as "rdown" and "rup"
    // lines.
    std::shared_ptr<Menu> menu;
};

// Receives the action of a chosen menu item and counts how often it came, so a test can tell one
// send from none or two.
class PopUpTarget : public Foundation::Object {
    QOR_OBJECT(PopUpTarget, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<PopUpTarget>& c)
    {
        c.Action("go:", [](PopUpTarget& t, const std::shared_ptr<Foundation::Object>&) { ++t.sent; });
    }
    int sent = 0;
};

class HarnessMouseTest : public Headless::HeadlessTest {
protected:
    void SetUp() override
    {
        window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
        // With bounds twice the frame's size, a conversion that skipped the scaling would show in
        // the log: view point {10, 20} lies 5 to the right of the frame's top left corner and 10
        // below it.
        view = Make<MouseLog>(Foundation::MakeRect(50, 20, 200, 100));
        // Half scale: a point of the view is two of the window.
        view->SetBounds(Foundation::MakeRect(0, 0, 400, 200));
        window->ContentView()->AddSubview(view);
        window->MakeKeyAndOrderFront();
        // Showing the window may leave work queued; it is finished here so that a test starts from
        // a settled window.
        harness.RunUntilIdle();
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<MouseLog> view;
};

} // namespace

TEST_F(HarnessMouseTest, PressDragAndReleaseArriveOneByOne)
{
    // The log is read straight after the call with no run of the event loop between, so the press
    // must have reached the view by the time the call returns.
    harness.MouseDownAt(view, {10, 20}, 1, kShiftKeyMask);
    EXPECT_EQ(view->lines, (std::vector<std::string>{"down 10,20 1 2"}));
    harness.MouseDragTo(view, {30, 40}, kShiftKeyMask);
    EXPECT_EQ(view->lines.back(), "drag 30,40 1 2");
    // The release has its own click count and modifiers, unlike those of the press, which shows
    // that nothing is carried over from the earlier events.
    harness.MouseUpAt(view, {50, 60}, 2, kCommandKeyMask);
    EXPECT_EQ(view->lines.back(), "up 50,60 2 16");
    EXPECT_EQ(view->lines.size(), 3u);
}

TEST_F(HarnessMouseTest, DragCarriesItsModifiersToEveryEvent)
{
    // Two steps split the way evenly: the first drag lands halfway, at (10 + 110) / 2 = 60 and (10
    // + 50) / 2 = 30, the second at the end, where the button is also released.
    harness.Drag(view, {10, 10}, {110, 50}, 2, kAlternateKeyMask);
    EXPECT_EQ(view->lines,
              (std::vector<std::string>{"down 10,10 1 8", "drag 60,30 1 8", "drag 110,50 1 8", "up 110,50 1 8"}));
}

TEST_F(HarnessMouseTest, RightClickAtAPointWithModifiers)
{
    harness.RightClick(view, {12, 34}, kCommandKeyMask);
    EXPECT_EQ(view->lines, (std::vector<std::string>{"rdown 12,34 1 16", "rup 12,34 1 16"}));
    view->lines.clear();
    // Without a point the click goes to the middle of the bounds, 400 / 2 and 200 / 2, with no
    // modifiers.
    harness.RightClick(view);
    EXPECT_EQ(view->lines.front(), "rdown 200,100 1 0");
}

TEST_F(HarnessMouseTest, RightClickAtAPointOpensTheViewsMenuThere)
{
    view->menu = Make<Menu>("Context");
    view->menu->AddItem("Nothing", Selector());
    // The answer is queued before the click because the menu opens during it.
    harness.AnswerContextMenu("");
    harness.RightClick(view, {5, 5});
    EXPECT_TRUE(view->lines.empty()); // the menu took the click
    // The queued answer has been used up, which shows that the menu really opened.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(HarnessMouseTest, ThePointerIsKnownOutsideTheEventStreamInItsWindowOnly)
{
    auto app = Application::Shared();
    auto other = Make<Window>(Foundation::MakeRect(400, 0, 100, 100));
    EXPECT_FALSE(app->LeftMouseButtonPressed());
    harness.MouseDownAt(view, {10, 20});
    EXPECT_TRUE(app->LeftMouseButtonPressed());
    // The expected value is worked out in window coordinates, as the application reports the
    // pointer in those and not in the view's.
    const Point at = view->ConvertPointToView({10, 20}, nullptr);
    EXPECT_EQ(app->PointerLocationInWindow(*window), at);
    // A window the pointer was not pressed in gets the default point, not the other window's point
    // converted.
    EXPECT_EQ(app->PointerLocationInWindow(*other), Point{});
    // The release is at a different point from the press, so it must move the known pointer as
    // well as clear the button.
    harness.MouseUpAt(view, {30, 40});
    EXPECT_FALSE(app->LeftMouseButtonPressed());
    EXPECT_EQ(app->PointerLocationInWindow(*window), view->ConvertPointToView({30, 40}, nullptr));
}

// A program pops a menu up itself (a button's menu, a handle's menu): the harness
// answers it as it answers the menus of right clicks.
TEST_F(HarnessMouseTest, AMenuPoppedUpForAViewSendsTheChosenItem)
{
    auto target = Make<PopUpTarget>();
    auto menu = Make<Menu>("Handles");
    menu->AddItem("Go", Foundation::Sel("go:"))->SetTarget(target);
    harness.AnswerContextMenu("Go");
    // The item's action is sent before the call returns, so the count can be read at once. A
    // default event will do for a menu the program opens.
    EXPECT_TRUE(Menu::PopUpContextMenu(menu, Event{}, *view));
    EXPECT_EQ(target->sent, 1);
    harness.AnswerContextMenu("");
    EXPECT_FALSE(Menu::PopUpContextMenu(menu, Event{}, *view));
    // A null menu gives false with no answer queued for it, and the target's count stays at 1.
    EXPECT_FALSE(Menu::PopUpContextMenu(nullptr, Event{}, *view));
    EXPECT_EQ(target->sent, 1);
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    EXPECT_TRUE(view->lines.empty());
}
