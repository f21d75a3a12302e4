/*
 * Sends mouse, keyboard and modal input through the headless harness and checks where it ends up:
 * in views, windows, delegates or the application. The helper classes record the calls they get or
 * count them, and the delegates also hand back answers set by the test. Events are queued and
 * delivered when the harness runs the loop. Answers to modal windows are registered before the
 * window opens, because running it modally does not return until it is answered. Other tests cover
 * backing store sizes, cursors, and window frames kept as text.
 */
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"

#include <limits>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Value;

namespace {

// Each handler adds one short text, so a test can compare the whole course of events, order
// included. No handler calls its base class, so an event handled here goes no further.
class Recorder : public View {
public:
    using View::View;
    // Needed for a click to make the view first responder and for Tab to stop at it.
    bool AcceptsFirstResponder() const override { return true; }
    void MouseDown(const Event& e) override { seen.push_back("down " + std::to_string(e.clickCount)); }
    void MouseDragged(const Event&) override { seen.push_back("drag"); }
    void MouseUp(const Event&) override { seen.push_back("up"); }
    void MouseMoved(const Event&) override { seen.push_back("moved"); }
    void KeyDown(const Event& e) override { seen.push_back("key " + e.characters + " " + std::to_string(e.keyCode)); }
    void ScrollWheel(const Event& e) override { seen.push_back("scroll " + std::to_string(int(e.deltaY))); }
    void MagnifyWithEvent(const Event&) override { seen.push_back("magnify"); }
    void RotateWithEvent(const Event&) override { seen.push_back("rotate"); }
    std::vector<std::string> seen;
};

// Its methods are found by selector name, so each notice must be registered in Describe under its
// exact spelling. Notices go into the list; the question whether the window may close is answered
// but leaves no entry.
class WindowDelegate : public Object {
    QOR_OBJECT(WindowDelegate, Object)
public:
    static void Describe(ClassBuilder<WindowDelegate>& c)
    {
        // The lambda copies the pointer, not the text. This is sound because string literals live
        // as long as the program.
        for (const char* s : {"windowDidBecomeKey:", "windowDidResignKey:", "windowDidBecomeMain:", "windowWillClose:",
                              "windowDidResize:", "windowDidMove:", "windowDidUpdate:"})
            c.Method(s, [s](WindowDelegate& d, const Value&) { d.seen.push_back(s); });
        c.Method("windowShouldClose:", [](WindowDelegate& d, const Value&) { return d.allowClose; });
    }
    std::vector<std::string> seen;
    // Closing is refused until a test allows it.
    bool allowClose = false;
};

// Lets a test choose the answer to a request to quit, and always agrees to quitting after the last
// window has closed.
class AppDelegate : public Object {
    QOR_OBJECT(AppDelegate, Object)
public:
    static void Describe(ClassBuilder<AppDelegate>& c)
    {
        c.Method("applicationShouldTerminate:", [](AppDelegate& d, const Value&) { return d.reply; })
            .Method("applicationShouldTerminateAfterLastWindowClosed:", [](AppDelegate&, const Value&) { return true; })
            .Method("applicationDidFinishLaunching:", [](AppDelegate& d, const Value&) { ++d.launched; });
    }
    int reply = kTerminateNow, launched = 0;
};

// The target for controls: a count of clicks shows whether an action was sent, and how often.
class Clicker : public Object {
    QOR_OBJECT(Clicker, Object)
public:
    static void Describe(ClassBuilder<Clicker>& c)
    {
        c.Action("click:", [](Clicker& k, const std::shared_ptr<Object>&) { ++k.clicks; });
    }
    int clicks = 0;
};

using Windows = Headless::HeadlessTest;

} // namespace

TEST_F(Windows, MouseDownViewGetsTheDragsAndTheUpKeysGoToTheFirstResponder)
{
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto a = Make<Recorder>(Foundation::MakeRect(0, 0, 100, 100)), b = Make<Recorder>(Foundation::MakeRect(150, 0, 100, 100));
    window->ContentView()->AddSubview(a);
    window->ContentView()->AddSubview(b);
    window->MakeKeyAndOrderFront();
    // The two steps asked for give two drags. All of them and the up go to a, where the button
    // went down, although the pointer leaves it.
    harness.Drag(a, {10, 10}, {300, 10}, 2); // ends over b
    EXPECT_EQ(a->seen, (std::vector<std::string>{"down 1", "drag", "drag", "up"}));
    EXPECT_TRUE(b->seen.empty());
    EXPECT_EQ(window->FirstResponder(), a);
    // Typed text arrives as one key event per character, not per byte, with key code 0. The é is a
    // single event holding two UTF-8 bytes.
    harness.Type("hé");
    harness.PressKey(KeyCode::kForwardDelete);
    harness.PressKey(999); // unknown key codes are delivered as they are
    // Skips the four mouse entries. The last two keys carry no characters, which leaves two spaces
    // in a row in their texts.
    EXPECT_EQ(std::vector<std::string>(a->seen.begin() + 4, a->seen.end()),
              (std::vector<std::string>{"key h 0", "key \xC3\xA9 0", "key  117", "key  999"}));
    harness.MoveMouseTo(b, {5, 5});
    EXPECT_EQ(a->seen.back(), "key  999"); // not accepted by the window
    window->SetAcceptsMouseMovedEvents(true);
    harness.MoveMouseTo(b, {6, 6});
    // A move goes to the first responder, which is still a, even though the pointer is over b.
    EXPECT_EQ(a->seen.back(), "moved");
    harness.Scroll(b, 0, 3, true);
    harness.Magnify(b, 0.5);
    harness.Rotate(b, 10);
    // Scrolling and gestures go to the view under the pointer instead, and b has received none of
    // the keys or moves.
    EXPECT_EQ(b->seen, (std::vector<std::string>{"scroll 3", "magnify", "rotate"}));
}

TEST_F(Windows, OddEventsAreDeliveredWithoutHarm)
{
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto v = Make<Recorder>(Foundation::MakeRect(0, 0, 300, 200));
    window->ContentView()->AddSubview(v);
    window->MakeKeyAndOrderFront();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Neither point can lie in a view, so the presses are dropped. They also have no matching up,
    // and the clicks that follow must work all the same.
    for (Point p : {Point{nan, nan}, Point{1e308, -1e308}}) {
        Event e;
        e.type = EventType::LeftMouseDown;
        e.locationInWindow = p;
        e.window = window;
        Application::Shared()->PostEvent(e);
    }
    harness.RunUntilIdle();
    EXPECT_TRUE(v->seen.empty());
    harness.ClickAt(v, {5, 5}, 0);
    // Click counts are passed on as given, with no limit and no minimum.
    harness.ClickAt(v, {5, 5}, 5'000'000);
    EXPECT_EQ(v->seen, (std::vector<std::string>{"down 0", "up", "down 5000000", "up"}));
}

TEST_F(Windows, KeyMainAndDelegateNotices)
{
    auto delegate = Make<WindowDelegate>();
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    window->SetDelegate(delegate);
    window->MakeKeyAndOrderFront();
    auto panel = Make<Panel>(Foundation::MakeRect(0, 0, 100, 100));
    // Key and main part ways here: the window loses key status to the panel but remains main, so
    // its delegate hears of a resigned key only.
    panel->MakeKeyAndOrderFront();
    EXPECT_TRUE(panel->IsKeyWindow());
    EXPECT_FALSE(panel->IsMainWindow()); // panels are key only
    EXPECT_TRUE(window->IsMainWindow());
    // Changes both size and origin in one call, which gives two notices, the resize before the
    // move.
    window->SetFrame(Foundation::MakeRect(10, 10, 320, 200));
    harness.ClickAt(window->ContentView(), {1, 1});
    // A refused close must leave the window open without a windowWillClose: notice. The list below
    // holds just one, from the second attempt.
    EXPECT_FALSE(window->PerformClose());
    delegate->allowClose = true;
    EXPECT_TRUE(window->PerformClose());
    EXPECT_EQ(delegate->seen, (std::vector<std::string>{"windowDidBecomeKey:", "windowDidBecomeMain:", "windowDidResignKey:",
                                                        "windowDidResize:", "windowDidMove:", "windowDidBecomeKey:",
                                                        "windowDidUpdate:", "windowDidUpdate:", // a pass each for down and up
                                                        "windowWillClose:", "windowDidResignKey:"}));
    EXPECT_FALSE(window->IsVisible());
}

TEST_F(Windows, HugeWindowsGetAClampedBackingStoreAndALogLine)
{
    std::vector<std::string> log;
    Foundation::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    // Only the width is over the limit. It is cut to kMaxBackingStoreSide while the height stays
    // at 10, and showing and displaying the window together log one line, not one each.
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 20000, 10));
    window->MakeKeyAndOrderFront();
    window->Display();
    // The sink refers to the local log, so it has to be taken out before that goes out of scope.
    Foundation::SetLogSinkForTesting(nullptr);
    EXPECT_EQ(window->BackingWidth(), kMaxBackingStoreSide);
    EXPECT_EQ(window->BackingHeight(), 10);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Windows, SheetsTakeTheInputAndAlertsAndPanelsAnswerInOrder)
{
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto v = Make<Recorder>(Foundation::MakeRect(0, 0, 300, 200));
    window->ContentView()->AddSubview(v);
    window->MakeKeyAndOrderFront();
    auto alert = Make<Alert>();
    alert->SetMessageText("Replace?");
    alert->AddButton("Replace");
    alert->AddButton("Cancel");
    long answer = 0;
    // Registered first, so that the answer is waiting when the sheet opens.
    harness.AnswerModal(kAlertFirstButtonReturn);
    std::weak_ptr<Alert> weakAlert = alert;
    alert->BeginSheetModal(window, [&](long code) { answer = code; });
    // The test gives up its own pointer while the sheet is still up. Something in the running
    // sheet must hold the alert until the answer is delivered, and let it go afterwards; the weak
    // pointer checks the second half.
    alert.reset();
    EXPECT_EQ(window->AttachedSheet() != nullptr, true);
    harness.ClickAt(v, {5, 5}); // under the sheet: nothing reaches the view
    EXPECT_TRUE(v->seen.empty());
    EXPECT_GE(harness.BeepCount(), 1u);
    harness.RunUntilIdle();
    EXPECT_EQ(answer, kAlertFirstButtonReturn);
    EXPECT_FALSE(window->AttachedSheet());
    EXPECT_TRUE(weakAlert.expired());

    auto open = Make<OpenPanel>();
    open->SetAllowsMultipleSelection(true);
    // An answer can also be a function. It runs while RunModal is waiting, which is the moment to
    // fill in the chosen files, and its result becomes the return value of RunModal.
    harness.AnswerModal([](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::OpenPanel);
        r.panel->SetURLs({"file:///tmp/a.qh4", "file:///tmp/b.qh4"});
        return kModalResponseOK;
    });
    EXPECT_EQ(open->RunModal(), kModalResponseOK);
    EXPECT_EQ(open->URLs().size(), 2u);
    auto save = Make<SavePanel>();
    // Each registered answer serves one modal run, so the save panel needs its own.
    harness.AnswerModal(kModalResponseCancel);
    EXPECT_EQ(save->RunModal(), kModalResponseCancel);
}

TEST_F(Windows, ModalSessionsBlockOtherWindowsUntilStopped)
{
    auto clicker = Make<Clicker>();
    auto other = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto otherButton = Make<Control>(Foundation::MakeRect(0, 0, 50, 20));
    otherButton->SetTarget(clicker);
    otherButton->SetAction(Sel("click:"));
    other->ContentView()->AddSubview(otherButton);
    other->MakeKeyAndOrderFront();
    auto modal = Make<Panel>(Foundation::MakeRect(0, 0, 200, 100));
    auto modalButton = Make<Control>(Foundation::MakeRect(0, 0, 50, 20));
    modalButton->SetTarget(clicker);
    modalButton->SetAction(Sel("click:"));
    modal->ContentView()->AddSubview(modalButton);
    // Runs inside the modal session. Of the two clicks only the one in the modal panel counts,
    // which makes 1. The code given to StopModalWithCode and the one returned are both 7, so the
    // result is the same whichever is used.
    harness.AnswerModal([&](ModalRequest&) {
        harness.Click(otherButton); // ignored: another window
        harness.Click(modalButton);
        Application::Shared()->StopModalWithCode(7);
        return 7L;
    });
    EXPECT_EQ(Application::Shared()->RunModalForWindow(modal), 7);
    EXPECT_EQ(clicker->clicks, 1);
    // The same button works again once the session is over, so the block ends with it and the
    // count goes to 2.
    harness.Click(otherButton);
    EXPECT_EQ(clicker->clicks, 2);
}

TEST_F(Windows, KeyViewLoopAndDefaultButton)
{
    auto clicker = Make<Clicker>();
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto a = Make<Recorder>(Foundation::MakeRect(0, 0, 10, 10)), b = Make<Recorder>(Foundation::MakeRect(20, 0, 10, 10));
    auto ok = Make<Control>(Foundation::MakeRect(100, 0, 50, 20));
    ok->SetTarget(clicker);
    ok->SetAction(Sel("click:"));
    window->ContentView()->AddSubview(a);
    window->ContentView()->AddSubview(b);
    // The button is not added to the content view here. The clicks counted below reach it by its
    // role as default button.
    window->SetDefaultButton(ok);
    window->MakeKeyAndOrderFront();
    // With no view chosen yet, the first Tab goes to a, the first view added. Shift reverses the
    // direction.
    harness.PressKey(KeyCode::kTab);
    EXPECT_EQ(window->FirstResponder(), a);
    harness.PressKey(KeyCode::kTab);
    EXPECT_EQ(window->FirstResponder(), b);
    harness.PressKey(KeyCode::kTab, kShiftKeyMask);
    EXPECT_EQ(window->FirstResponder(), a);
    // Moves the focus off the recorders, whose KeyDown would keep the Return key to itself.
    window->MakeFirstResponder(window);
    harness.PressKey(KeyCode::kReturn);
    harness.PressKey(KeyCode::kKeypadEnter);
    EXPECT_EQ(clicker->clicks, 2);
    // A disabled default button ignores Return, so the count stays at the 2 from Return and keypad
    // Enter.
    ok->SetEnabled(false);
    harness.PressKey(KeyCode::kReturn);
    EXPECT_EQ(clicker->clicks, 2);
}

TEST_F(Windows, TerminationAsksTheDelegateAndFollowsTheLastWindow)
{
    auto app = Application::Shared();
    auto delegate = Make<AppDelegate>();
    app->SetDelegate(delegate);
    app->FinishLaunching();
    // A second call must not tell the delegate again.
    app->FinishLaunching();
    EXPECT_EQ(delegate->launched, 1);
    delegate->reply = kTerminateCancel;
    app->Terminate();
    EXPECT_FALSE(app->IsTerminated());
    // Leaves the request open until a reply comes. The reply false withdraws it and the
    // application goes on.
    delegate->reply = kTerminateLater;
    app->Terminate();
    EXPECT_FALSE(app->IsTerminated());
    app->ReplyToApplicationShouldTerminate(false);
    EXPECT_FALSE(app->IsTerminated());
    // Has to be set back before the last window closes: that path asks this delegate too, and the
    // answer "later" would leave the application running.
    delegate->reply = kTerminateNow;
    // An alert leaving is not the last window closing.
    auto alert = Make<Alert>();
    harness.AnswerModal(kAlertFirstButtonReturn);
    EXPECT_EQ(alert->RunModal(), kAlertFirstButtonReturn);
    EXPECT_FALSE(app->IsTerminated());
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 100, 100));
    window->MakeKeyAndOrderFront();
    window->Close(); // the last window: the delegate asks to quit
    EXPECT_TRUE(app->IsTerminated());
}

TEST_F(Windows, NextEventTakesQueuedEventsByMask)
{
    auto app = Application::Shared();
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 100, 100));
    Event key, up;
    key.type = EventType::KeyDown;
    up.type = EventType::LeftMouseUp;
    app->PostEvent(key);
    app->PostEvent(up);
    // The key event is older but does not match the mask, so the call passes over it and takes the
    // mouse up. The final true removes the event found, which leaves one in the queue.
    const auto e = app->NextEvent(EventMask(EventType::LeftMouseUp), harness.Clock().Now() + 1,
                                  Foundation::RunLoopMode::EventTracking, true);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, EventType::LeftMouseUp);
    EXPECT_EQ(app->QueuedEventCount(), 1u);
    // Only the key event is left. It is not handed out in place of the wanted kind; the call comes
    // back empty.
    EXPECT_FALSE(app->NextEvent(EventMask(EventType::LeftMouseUp), harness.Clock().Now() + 1,
                                Foundation::RunLoopMode::EventTracking, true));
}

TEST_F(Windows, CursorRectanglesTheCursorStackAndTheKeyboardState)
{
    class Ruler : public View {
    public:
        using View::View;
        // Covers just the lower left quarter of the view, where the pointer is moved below.
        void ResetCursorRects() override { AddCursorRect(Foundation::MakeRect(0, 0, 50, 50), Cursor::ResizeLeftRight()); }
    };
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    auto ruler = Make<Ruler>(Foundation::MakeRect(0, 0, 100, 100));
    window->ContentView()->AddSubview(ruler);
    window->MakeKeyAndOrderFront();
    EXPECT_EQ(harness.CurrentCursorName(), "Arrow");
    // The rectangle takes effect when the pointer enters it, with no call to Set by the test.
    harness.MoveMouseTo(ruler, {10, 10});
    EXPECT_EQ(harness.CurrentCursorName(), "ResizeLeftRight");
    // Push makes the new cursor current and remembers the one before, which Pop brings back.
    Cursor::ClosedHand()->Push();
    EXPECT_EQ(Cursor::Current(), Cursor::ClosedHand());
    Cursor::Pop();
    EXPECT_EQ(Cursor::Current(), Cursor::ResizeLeftRight());
    Cursor::Pop(); // an empty stack: nothing
    EXPECT_EQ(Cursor::Current(), Cursor::ResizeLeftRight());
    auto custom = std::make_shared<Cursor>("Needle", nullptr, Point{3, 4});
    // Set replaces the current cursor without using the stack.
    custom->Set();
    EXPECT_EQ(Cursor::Current(), custom);
    EXPECT_EQ(Cursor::Current()->HotSpot(), (Point{3, 4}));

    Event flags;
    flags.type = EventType::FlagsChanged;
    // The extra low bits belong to neither mask. They must not show up in the keyboard state,
    // which keeps just the two modifiers.
    flags.modifierFlags = kShiftKeyMask | kAlternateKeyMask | 0x3;
    flags.window = window;
    Application::Shared()->PostEvent(flags);
    harness.RunUntilIdle();
    EXPECT_EQ(Application::Shared()->CurrentModifierFlags(), uint64_t(kShiftKeyMask | kAlternateKeyMask));
}

// Builds its own harness, not the fixture's, because the options must be given when it is
// constructed.
TEST(HeadlessScreens, TheConfiguredScreenSetsTheBackingScale)
{
    Headless::Harness::Options options;
    options.screenSize = {2560, 1600};
    options.backingScale = 2;
    Headless::Harness harness(options);
    const auto screens = Application::Shared()->Screens();
    ASSERT_EQ(screens.size(), 1u);
    // The screen size is in points, so the scale of 2 does not change it. The window's 100 by 50
    // points do become 200 by 100 pixels.
    EXPECT_EQ(screens[0].frame.size, (Size{2560, 1600}));
    auto window = Make<Window>(Foundation::MakeRect(0, 0, 100, 50));
    window->MakeKeyAndOrderFront();
    window->Display();
    EXPECT_EQ(window->BackingScaleFactor(), 2);
    EXPECT_EQ(window->BackingWidth(), 200);
    EXPECT_EQ(window->BackingHeight(), 100);
    EXPECT_FALSE(harness.ConfigFolder().empty());
}

TEST_F(Windows, EndingASheetOrOrderingAWindowOut)
{
    auto parent = Make<Window>(Foundation::MakeRect(0, 0, 300, 200));
    parent->MakeKeyAndOrderFront();
    auto sheet = Make<Window>(Foundation::MakeRect(0, 0, 100, 50));
    // A start value that no ending here uses, so 7 proves that the handler ran.
    long code = -1;
    parent->BeginSheet(sheet, [&](long c) { code = c; });
    ASSERT_EQ(parent->AttachedSheet(), sheet);
    // Ends the sheet completely before it returns: the handler has the code, the parent is free
    // and the sheet is hidden, with no turn of the run loop in between.
    EndSheetOrOrderOut(sheet, 7);
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(parent->AttachedSheet());
    EXPECT_FALSE(sheet->IsVisible());
    // No sheet: EndSheetOf leaves it up, EndSheetOrOrderOut orders it out.
    EXPECT_FALSE(EndSheetOf(parent, 1));
    EXPECT_TRUE(parent->IsVisible());
    EndSheetOrOrderOut(parent, 1);
    EXPECT_FALSE(parent->IsVisible());
    // Null is accepted by both functions; one does nothing and the other reports that it ended no
    // sheet.
    EndSheetOrOrderOut(nullptr, 1);
    EXPECT_FALSE(EndSheetOf(nullptr, 1));
}

TEST_F(Windows, FramesGoToAndFromText)
{
    const Rect start = Foundation::MakeRect(10.5, -20, 300, 200);
    auto window = Make<Window>(start);
    // The order is x, y, width, height. Whole numbers are written without a decimal point, and a
    // negative origin is allowed.
    EXPECT_EQ(window->StringWithSavedFrame(), "10.5 -20 300 200");
    const struct {
        const char* text;
        // Using the start frame as the expected one marks a text that must be refused. Too few or
        // too many numbers, sizes of zero or below, NaN, infinity and trailing letters all count
        // as such, while extra spaces do not.
        Rect frame; // the start frame: not taken
    } cases[] = {
        {"40 50 320 240", Foundation::MakeRect(40, 50, 320, 240)}, {" 1.25  2 30 40", Foundation::MakeRect(1.25, 2, 30, 40)},
        {"", start},          {"1 2 3", start},     {"1 2 3 4 5", start}, {"1 2 0 4", start},
        {"1 2 -3 4", start},  {"1 nan 3 4", start}, {"1 2 3 4x", start},  {"1 2 inf 4", start},
    };
    for (const auto& c : cases) {
        // Undoes the previous case, so that a refused text is seen to leave the frame alone.
        window->SetFrame(start);
        EXPECT_EQ(window->SetFrameFromString(c.text), !(c.frame == start)) << c.text;
        EXPECT_EQ(window->Frame(), c.frame) << c.text;
    }
}

TEST_F(Windows, FramesAutosaveInTheApplicationsDefaults)
{
    auto app = Application::Shared();
    app->SetDefaultsDomain("com.example.windows");
    {
        auto window = Make<Window>(Foundation::MakeRect(10, 20, 300, 200));
        // The name comes before the change of frame, so the new frame is the one saved under it.
        window->SetFrameAutosaveName("Main");
        window->SetFrame(Foundation::MakeRect(40, 50, 320, 240));
        window->MakeKeyAndOrderFront();
        window->Close();
    }
    app->SetDefaultsDomain("com.example.windows"); // read again from the file
    EXPECT_EQ(app->Defaults()->StringForKey("WindowFrame Main"), "40 50 320 240");
    auto again = Make<Window>(Foundation::MakeRect(0, 0, 100, 100));
    // Giving the name also restores: the window drops its own 100 by 100 for the saved frame at
    // once.
    again->SetFrameAutosaveName("Main");
    EXPECT_EQ(again->Frame(), Foundation::MakeRect(40, 50, 320, 240));
    // A damaged entry is replaced by the current frame.
    app->Defaults()->SetObject("WindowFrame Other", Value("1 2 nan 4"));
    auto other = Make<Window>(Foundation::MakeRect(5, 5, 50, 50));
    // The NaN makes the saved text unusable, so the window keeps its frame and writes that over
    // the entry.
    other->SetFrameAutosaveName("Other");
    EXPECT_EQ(other->Frame(), Foundation::MakeRect(5, 5, 50, 50));
    EXPECT_EQ(app->Defaults()->StringForKey("WindowFrame Other"), "5 5 50 50");
}
