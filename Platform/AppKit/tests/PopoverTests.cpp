/*
 * Checks where a popover opens, what closes it, in which order its delegate hears of it, and how
 * it turns into an ordinary window. Tests build a Shown, which holds an anchor view in a key
 * window, a content controller, the popover and a delegate that writes down what it is told. They
 * then show the popover, send input through the harness, let the event loop run until idle where
 * the outcome depends on it, and compare the popover's state and the delegate's log. The log keeps
 * growing across steps, so a test clears it before a step whose notices it wants to see alone.
 */
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/Foundation/Log.h"

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

class PopoverTest : public Headless::HeadlessTest {};

// Records notices in the order they arrive and answers the two questions a popover may ask. By
// default it lets the popover close and does not let it detach; a test flips the flags to change
// that.
class Notices : public PopoverDelegate {
public:
    std::vector<std::string> log;
    bool refuseClose = false, detachable = false;
    std::function<void(Popover&)> onDidShow;
    void WillShow(Popover&) override { log.push_back("willShow"); }
    void DidShow(Popover& p) override
    {
        // Logged before the callback runs, so whatever the callback adds to the log comes after
        // didShow.
        log.push_back("didShow");
        if (onDidShow)
            onDidShow(p);
    }
    bool ShouldClose(Popover&) override
    {
        log.push_back("shouldClose");
        return !refuseClose;
    }
    void WillClose(Popover&) override { log.push_back("willClose"); }
    void DidClose(Popover&) override { log.push_back("didClose"); }
    // Answers without logging, unlike ShouldClose, so the question leaves no trace in the logs
    // that tests compare.
    bool ShouldDetach(Popover&) override { return detachable; }
    void DidDetach(Popover&) override { log.push_back("didDetach"); }
};

// Everything a popover needs, kept alive by strong references for the length of a test. The
// content controller matters most: the popover does not keep it alive, so resetting content makes
// the popover close.
struct Shown {
    std::shared_ptr<Window> window;
    std::shared_ptr<View> anchor = Make<View>(Foundation::MakeRect(100, 100, 40, 20));
    std::shared_ptr<ViewController> content = Make<ViewController>();
    std::shared_ptr<Popover> popover = Make<Popover>();
    std::shared_ptr<Notices> notices = Make<Notices>();
    explicit Shown(Rect frame = Foundation::MakeRect(200, 200, 400, 300))
        : window(Make<Window>(frame))
    {
        window->ContentView()->AddSubview(anchor);
        // Made key so that tests can check that the keyboard comes back to this window when the
        // popover closes.
        window->MakeKeyAndOrderFront();
        // This 120 x 80 is the content size behind the expected frames; the popover adds 10 points
        // for the arrow on the side facing the anchor.
        content->SetView(Make<View>(Foundation::MakeRect(0, 0, 120, 80)));
        popover->SetContentViewController(content);
        popover->SetDelegate(notices);
    }
};

TEST_F(PopoverTest, ShowsOnThePreferredEdgeOrFlipsWhenTheScreenHasNoRoom)
{
    struct Case {
        const char* name;
        Rect window;
        RectEdge preferred, actual;
        Rect frame;
    };
    // The anchor is at (100, 100, 40, 20) in the window; the screen is 1440 x 900.
    const std::vector<Case> cases = {
        {"above", Foundation::MakeRect(200, 200, 400, 300), RectEdge::MaxY, RectEdge::MaxY, Foundation::MakeRect(260, 320, 120, 90)},
        {"below", Foundation::MakeRect(200, 200, 400, 300), RectEdge::MinY, RectEdge::MinY, Foundation::MakeRect(260, 210, 120, 90)},
        {"right", Foundation::MakeRect(200, 200, 400, 300), RectEdge::MaxX, RectEdge::MaxX, Foundation::MakeRect(340, 270, 130, 80)},
        {"left", Foundation::MakeRect(200, 200, 400, 300), RectEdge::MinX, RectEdge::MinX, Foundation::MakeRect(170, 270, 130, 80)},
        {"above flips at the top", Foundation::MakeRect(200, 700, 400, 300), RectEdge::MaxY, RectEdge::MinY, Foundation::MakeRect(260, 710, 120, 90)},
        {"below flips at the bottom", Foundation::MakeRect(200, -60, 400, 300), RectEdge::MinY, RectEdge::MaxY, Foundation::MakeRect(260, 60, 120, 90)},
        {"left flips at the edge", Foundation::MakeRect(-80, 200, 400, 300), RectEdge::MinX, RectEdge::MaxX, Foundation::MakeRect(60, 270, 130, 80)},
        {"slid along to stay on the screen", Foundation::MakeRect(-140, 200, 400, 300), RectEdge::MaxY, RectEdge::MaxY, Foundation::MakeRect(0, 320, 120, 90)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shown s(c.window);
        // The empty rect stands for the whole anchor: the expected frames are measured from all of
        // its 40 x 20 points.
        ASSERT_TRUE(s.popover->ShowRelativeToRect({}, s.anchor, c.preferred));
        EXPECT_EQ(s.popover->ActualEdge(), c.actual);
        EXPECT_EQ(s.popover->GetWindow()->Frame(), c.frame);
        auto frameView = std::dynamic_pointer_cast<PopoverFrameView>(s.popover->GetWindow()->ContentView());
        ASSERT_TRUE(frameView);
        // The content sits beside the arrow, and the arrow points at the anchor's middle.
        EXPECT_EQ(s.content->GetView()->Superview(), frameView);
        EXPECT_EQ(s.content->GetView()->Frame().size, (Size{120, 80}));
        const Rect anchor = s.anchor->ConvertRectToView(s.anchor->Bounds(), nullptr);
        const bool alongX = c.actual == RectEdge::MaxY || c.actual == RectEdge::MinY;
        // The arrow's place is measured along the edge from the popover's own origin. The 20 and
        // 10 are half the anchor's sides: for the case above, 200 + 100 + 20 - 260 = 60, and for
        // the case on the right, 200 + 100 + 10 - 270 = 40.
        const double mid = alongX ? c.window.origin.x + anchor.origin.x + 20 - c.frame.origin.x : c.window.origin.y + anchor.origin.y + 10 - c.frame.origin.y;
        EXPECT_EQ(frameView->ArrowPosition(), mid);
        s.popover->Close();
    }
}

TEST_F(PopoverTest, ClosingBehavioursByClicksAndEscape)
{
    struct Case {
        const char* name;
        PopoverBehavior behavior;
        std::string action;
        bool closes;
    };
    // Transient closes on a click in either window, semi-transient only on one in the anchor's
    // window, and application-defined on none of these. Escape closes the first two. A click
    // inside the popover must leave it open even when it is transient.
    const std::vector<Case> cases = {
        {"transient, click in the anchor window", PopoverBehavior::Transient, "click anchor window", true},
        {"transient, click in another window", PopoverBehavior::Transient, "click other window", true},
        {"transient, click inside", PopoverBehavior::Transient, "click popover", false},
        {"transient, escape", PopoverBehavior::Transient, "escape", true},
        {"semi-transient, click in the anchor window", PopoverBehavior::Semitransient, "click anchor window", true},
        {"semi-transient, click in another window", PopoverBehavior::Semitransient, "click other window", false},
        {"semi-transient, escape", PopoverBehavior::Semitransient, "escape", true},
        {"application-defined, click in the anchor window", PopoverBehavior::ApplicationDefined, "click anchor window", false},
        {"application-defined, escape", PopoverBehavior::ApplicationDefined, "escape", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shown s;
        // Stands clear of both the anchor's window, which ends at x 600, and the popover, so a
        // click on it can hit nothing else.
        auto other = Make<Window>(Foundation::MakeRect(800, 100, 200, 200));
        other->OrderFront();
        s.popover->SetBehavior(c.behavior);
        s.popover->ShowRelativeToRect({}, s.anchor, RectEdge::MaxY);
        harness.RunUntilIdle();
        // The point (300, 250) in the window is (500, 450) on the screen, outside the popover at
        // (260, 320, 120, 90), so the click really lands in the anchor's window.
        if (c.action == "click anchor window")
            harness.ClickAt(s.window->ContentView(), {300, 250});
        else if (c.action == "click other window")
            harness.Click(other->ContentView());
        else if (c.action == "click popover")
            harness.Click(s.content->GetView());
        else
            harness.PressKey(KeyCode::kEscape);
        harness.RunUntilIdle();
        EXPECT_EQ(!s.popover->IsShown(), c.closes);
        if (c.closes) {
            // A close brought about by the user asks the delegate first; only after its consent do
            // willClose and didClose follow.
            EXPECT_EQ(s.notices->log, (std::vector<std::string>{"willShow", "didShow", "shouldClose", "willClose", "didClose"}));
        }
        // Closes the popovers that were meant to stay open. For those already closed this is a
        // second Close, which has to be harmless.
        s.popover->Close();
        other->Close();
    }
}

TEST_F(PopoverTest, ADelegateMayRefuseToCloseAndNoticesOfTwoChangesNeverInterleave)
{
    Shown s;
    s.popover->SetBehavior(PopoverBehavior::Transient);
    s.notices->refuseClose = true;
    s.popover->ShowRelativeToRect({}, s.anchor, RectEdge::MaxY);
    // A refusal is reported to the caller by the result, and Escape is held back by the same
    // answer.
    EXPECT_FALSE(s.popover->PerformClose());
    harness.PressKey(KeyCode::kEscape);
    harness.RunUntilIdle();
    EXPECT_TRUE(s.popover->IsShown());
    // Close does not depend on the delegate's consent, so it works with refuseClose still set.
    s.popover->Close();
    EXPECT_FALSE(s.popover->IsShown());

    // A second popover shown from the first one's notice waits until that change is done.
    Shown other;
    s.notices->log.clear();
    s.notices->onDidShow = [&](Popover&) {
        other.popover->ShowRelativeToRect({}, s.anchor, RectEdge::MinY);
        // Written after the nested call has returned, so "other waits" shows that the call only
        // queued the second popover.
        s.notices->log.push_back(other.popover->IsShown() ? "other shown inside" : "other waits");
    };
    other.notices->log.clear();
    s.popover->ShowRelativeToRect({}, s.anchor, RectEdge::MaxY);
    EXPECT_EQ(s.notices->log, (std::vector<std::string>{"willShow", "didShow", "other waits"}));
    // The queued change runs before the outer call returns; no turn of the event loop is needed in
    // between.
    EXPECT_TRUE(other.popover->IsShown());
    EXPECT_EQ(other.notices->log, (std::vector<std::string>{"willShow", "didShow"}));
    // Has to be Close, as refuseClose is still set and PerformClose would leave the popover open.
    s.popover->Close();
    other.popover->Close();
}

TEST_F(PopoverTest, AnAnchorWithoutAWindowIsRefusedAndAGoneControllerClosesQuietly)
{
    auto lonely = Make<View>(Foundation::MakeRect(0, 0, 10, 10));
    Shown s;
    std::vector<std::string> logs;
    Foundation::SetLogSinkForTesting([&](const std::string& line) { logs.push_back(line); });
    EXPECT_FALSE(s.popover->ShowRelativeToRect({}, lonely, RectEdge::MaxY));
    Foundation::SetLogSinkForTesting(nullptr);
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_FALSE(s.popover->IsShown());
    // The refusal comes before any notice: a delegate must not hear willShow for a popover that
    // never appears.
    EXPECT_TRUE(s.notices->log.empty());

    std::vector<std::string> sizeLogs;
    Foundation::SetLogSinkForTesting([&](const std::string& line) { sizeLogs.push_back(line); });
    s.popover->SetContentSize({-4, 1e9});
    Foundation::SetLogSinkForTesting(nullptr);
    // Each side is clamped by itself, -4 up to the minimum and 1e9 down to the maximum, and each
    // clamp logs a line of its own, hence two.
    EXPECT_EQ(s.popover->ContentSize(), (Size{kMinPopoverSide, kMaxPopoverSide}));
    EXPECT_EQ(sizeLogs.size(), 2u);
    s.popover->SetContentSize({120, 80});

    s.popover->ShowRelativeToRect({}, s.anchor, RectEdge::MaxY);
    harness.RunUntilIdle();
    s.notices->log.clear();
    // Drops the last strong reference to the controller. The popover finds out while the event
    // loop runs, closes without telling the delegate, and leaves the list of shown popovers.
    s.content.reset();
    harness.RunUntilIdle();
    EXPECT_FALSE(s.popover->IsShown());
    EXPECT_TRUE(s.notices->log.empty());
    EXPECT_TRUE(Popover::ShownPopovers().empty());
}

TEST_F(PopoverTest, ANewContentSizeIsTakenInPlaceWithoutNotices)
{
    Shown s;
    s.popover->ShowRelativeToRect({}, s.anchor, RectEdge::MaxY);
    s.notices->log.clear();
    s.popover->SetContentSize({200, 50});
    // The popover stays centred on the anchor's middle at x 320: 320 - 100 = 220. The height is 50
    // plus 10 for the arrow, and the bottom edge stays on the anchor at y 320.
    EXPECT_EQ(s.popover->GetWindow()->Frame(), Foundation::MakeRect(220, 320, 200, 60));
    EXPECT_EQ(s.content->GetView()->Frame().size, (Size{200, 50}));
    EXPECT_TRUE(s.notices->log.empty());
    EXPECT_EQ(Popover::ShownPopovers().size(), 1u);
    s.popover->Close();
}

TEST_F(PopoverTest, DraggedOffIntoAWindowWhereTheDelegateAllows)
{
    Shown s;
    s.popover->ShowRelativeToRect({}, s.anchor, RectEdge::MaxY);
    harness.RunUntilIdle();
    auto frameView = s.popover->GetWindow()->ContentView();
    // The press at y 5 falls in the 10-point arrow strip below the content, so the frame view gets
    // the drag. The same drag is made twice, and only the delegate's answer differs.
    harness.Drag(frameView, {60, 5}, {60, -40});
    EXPECT_FALSE(s.popover->IsDetached());
    s.notices->detachable = true;
    harness.Drag(frameView, {60, 5}, {60, -40});
    ASSERT_TRUE(s.popover->IsDetached());
    // Fetched again after the drag, since detaching gives the popover a titled window whose
    // content view is the content itself, without the frame view around it.
    auto window = s.popover->GetWindow();
    EXPECT_NE(window->StyleMask() & kTitledWindowMask, 0u);
    EXPECT_EQ(window->ContentView(), s.content->GetView());
    // Detached, it no longer closes on outside clicks; its close button closes it.
    s.popover->SetBehavior(PopoverBehavior::Transient);
    harness.ClickAt(s.window->ContentView(), {300, 250});
    harness.RunUntilIdle();
    EXPECT_TRUE(s.popover->IsShown());
    s.notices->log.clear();
    window->PerformClose();
    EXPECT_FALSE(s.popover->IsShown());
    // The window's close button does not ask ShouldClose here; the delegate hears only the two
    // closing notices.
    EXPECT_EQ(s.notices->log, (std::vector<std::string>{"willClose", "didClose"}));
}

TEST_F(PopoverTest, ThePopoverWindowFloatsAboveItsParentAndNeverBecomesMain)
{
    Shown s;
    s.popover->ShowRelativeToRect({}, s.anchor, RectEdge::MaxY);
    auto w = std::dynamic_pointer_cast<PopoverWindow>(s.popover->GetWindow());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ParentWindow(), s.window);
    EXPECT_EQ(w->StyleMask(), unsigned(kBorderlessWindowMask));
    EXPECT_EQ(w->Level(), kPopoverWindowLevel);
    harness.Click(s.content->GetView());
    // The click gives the popover the keyboard, but the main window remains the one it was opened
    // from.
    EXPECT_EQ(Application::Shared()->MainWindow(), s.window);
    EXPECT_EQ(Application::Shared()->KeyWindow(), s.popover->GetWindow());
    // Closed, it gives the keyboard back to the window it came from.
    s.popover->Close();
    EXPECT_EQ(Application::Shared()->KeyWindow(), s.window);
    s.popover->ShowRelativeToRect({}, s.anchor, RectEdge::MaxY);
    // The anchor's window closing takes the popover along.
    s.window->Close();
    // Checked without running the event loop: the popover is already gone when the window's Close
    // returns.
    EXPECT_FALSE(s.popover->IsShown());
}

} // namespace
