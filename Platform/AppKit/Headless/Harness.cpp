/*
 * Drives the user-interface model without a desktop. Most input calls build events in window
 * coordinates; Post stamps them with the test clock, queues them on the shared application and
 * runs the main loop until idle, so a test sees the effects once the call returns. Modal requests
 * and context menus come back through the backend, which takes answers from two queues that must
 * be filled before the action that needs them. Clock, application, pasteboard, exception handler
 * and XDG_CONFIG_HOME belong to the whole process, so two harnesses must not live at once.
 */
#include "Platform/AppKit/Headless/Harness.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Snapshot.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace QorPlatform::AppKit::Headless {

using Foundation::RunLoop;

namespace {
// Built at first use and shared by the whole process, so a reporter can be set before a harness
// exists and serves whichever harness fails.
std::function<void(const std::string&)>& Reporter()
{
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

std::string Number(double v)
{
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // whatever the locale, so recordings can be compared as text: 3.0 gives "3", 0.5 gives "0.5".
    // The longest double takes 24 characters, so the buffer suffices.
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}
} // namespace

// What the application talks to in place of a desktop. Harness fills and reads the queues and the
// beep count directly. The harness is held by plain reference, so no call may reach this object
// after the harness is gone.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(Harness& harness, Harness::Options options) : m_harness(harness), m_options(options) {}

    std::vector<Screen> Screens() override
    {
        const Rect frame{{0, 0}, m_options.screenSize};
        return {Screen{frame, frame, m_options.backingScale}};
    }
    void WindowOrdered(Window& window, bool front) override
    {
        // With front false the window keeps the scale it has.
        if (front)
            window.SetBackingScaleFactor(m_options.backingScale);
    }
    void ModalSessionBegan(ModalRequest& request) override
    {
        // The answer leaves the queue now, so that answers go to requests in the order these
        // begin, but it is given from the main queue, once the session runs. The request is held
        // by plain pointer and must still exist when the block runs with its window alive.
        auto answer = Next();
        std::weak_ptr<Window> window = request.window;
        ModalRequest* r = &request;
        Foundation::DispatchAsyncMain([this, answer, r, window] {
            if (window.expired())
                return;
            // The answer function runs before the session stops, so it can still work on the open
            // window.
            Application::Shared()->StopModalWithCode(Answer(answer, *r));
        });
    }
    void SheetBegan(Window& parent, ModalRequest* request) override
    {
        if (!request)
            return; // ordinary sheets end by the test's own clicks
        auto answer = Next();
        std::weak_ptr<Window> weakParent = std::static_pointer_cast<Window>(parent.shared_from_this());
        std::weak_ptr<Window> sheet = request->window;
        Foundation::DispatchAsyncMain([this, answer, request, weakParent, sheet] {
            auto p = weakParent.lock();
            auto s = sheet.lock();
            // The sheet may have been ended or replaced before this block runs. Then the answer
            // function is not called, and an unanswered sheet is no failure; an answer taken for
            // it is used up and does not pass to the next request.
            if (p && s && p->AttachedSheet() == s)
                p->EndSheet(s, Answer(answer, *request));
        });
    }
    // Answered at once, since the caller needs the chosen item as the result. The answer must
    // therefore be queued before the click that opens the menu.
    std::shared_ptr<MenuItem> PopUpContextMenu(Menu& menu, View&) override
    {
        if (m_menuAnswers.empty()) {
            m_harness.Fail("a context menu was shown without an answer");
            return nullptr;
        }
        const MenuAnswer answer = m_menuAnswers.front();
        m_menuAnswers.pop_front();
        const std::string& title = answer.title;
        std::shared_ptr<MenuItem> item;
        if (answer.tag) {
            // Only the menu's own items are searched, not submenus, and the first visible match
            // wins: with a hidden item tagged 5 before two visible ones tagged 5, the first
            // visible one is taken.
            for (const auto& candidate : menu.Items())
                if (!candidate->IsSeparatorItem() && !candidate->IsHidden() && candidate->Tag() == *answer.tag) {
                    item = candidate;
                    break;
                }
            if (!item) {
                m_harness.Fail("the menu has no item tagged " + std::to_string(*answer.tag));
                return nullptr;
            }
        } else if (title.empty()) {
            return nullptr;
        } else {
            item = menu.ItemAtPath(title);
        }
        if (!item)
            m_harness.Fail("the context menu has no item '" + title + "'");
        else if (!item->IsEnabled())
            m_harness.Fail("the context menu item '" + title + "' is disabled");
        // A disabled item is reported and then treated like a dismissed menu, so its action is not
        // chosen by a test that goes on.
        return item && item->IsEnabled() ? item : nullptr;
    }
    void Beep() override { ++m_beeps; }
    void CursorChanged(const Cursor& cursor) override { m_cursor = cursor.Name(); }

    using AnswerFunction = std::function<long(ModalRequest&)>;
    // Modal answers and menu answers wait in separate queues: order is kept within each, not
    // between them.
    std::deque<AnswerFunction> m_answers;
    struct MenuAnswer {
        std::string title;
        // When set, the tag decides and the title is ignored. Being optional, it lets 0 be asked
        // for like any other tag.
        std::optional<int64_t> tag;
    };
    std::deque<MenuAnswer> m_menuAnswers;
    std::size_t m_beeps = 0;
    std::string m_cursor;

private:
    AnswerFunction Next()
    {
        // An empty function means that no answer was queued. Answer reports this only when the
        // request comes to be answered, so a window that has gone by then causes no failure.
        if (m_answers.empty())
            return nullptr;
        auto a = std::move(m_answers.front());
        m_answers.pop_front();
        return a;
    }
    long Answer(const AnswerFunction& answer, ModalRequest& request)
    {
        if (!answer) {
            std::string what = request.alert ? "alert '" + request.alert->MessageText() + "'"
                                             : request.window ? "modal window '" + request.window->Title() + "'" : "modal request";
            m_harness.Fail("unanswered " + what);
            return 0;
        }
        // Set beforehand, so that an answer function that throws before giving a code leaves 0.
        long code = 0;
        Foundation::RunGuarded("modal answer", [&] { code = answer(request); });
        return code;
    }

    Harness& m_harness;
    Harness::Options m_options;
};

void Harness::SetFailureReporter(std::function<void(const std::string&)> reporter) { Reporter() = std::move(reporter); }

Harness::Harness() : Harness(Options{}) {}

// The new application gets the same backend, so queued answers and the beep count survive the
// restart, as do the recorded failures and the test clock.
void Harness::RestartApplication()
{
    Application::ResetForTesting();
    Application::Shared()->SetBackend(m_backend);
}

Harness::Harness(Options options) : m_clock(std::make_shared<Foundation::TestClock>())
{
    // The clock and the config folder are in place before the application is reset, so that any
    // time or setting it reads while starting is the test's own.
    Foundation::Clock::Install(m_clock);
    if (const char* home = std::getenv("XDG_CONFIG_HOME")) {
        // Kept apart from the value, because a variable set to an empty string must be restored as
        // empty, not removed.
        m_hadConfigHome = true;
        m_savedConfigHome = home;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "qor-headless-XXXXXX").string();
    // mkdtemp writes the unique name over the six X characters, so the pattern must be a writable
    // string and holds the folder's path afterwards. On failure m_configFolder stays empty and the
    // destructor removes nothing.
    if (::mkdtemp(pattern.data())) {
        m_configFolder = pattern;
        ::setenv("XDG_CONFIG_HOME", m_configFolder.c_str(), 1);
    }
    Application::ResetForTesting();
    Pasteboard::General().ClearContents();
    // The harness is not fully built yet; this is allowed because the backend's constructor only
    // stores the reference.
    m_backend = std::make_shared<HeadlessBackend>(*this, options);
    Application::Shared()->SetBackend(m_backend);
    // The handler keeps a plain pointer to this harness, so the destructor has to take it out
    // again.
    Foundation::SetUncaughtExceptionHandler([this](const std::string& where, const std::string& what) {
        Fail("uncaught exception in " + where + ": " + what);
    });
}

Harness::~Harness()
{
    // Teardown starts with the drag, while the application, the backend and the test clock are
    // still in place for whatever cancelling sets off.
    if (auto session = DraggingSession::Current())
        session->Cancel();
    Pasteboard::General().ClearContents();
    Foundation::SetUncaughtExceptionHandler(nullptr);
    RunLoop::Main().InvalidateAllTimers();
    // Blocks still queued, such as the backend's delayed answers, hold plain pointers into this
    // harness. One pass without waiting lets them run while it exists; the timers are invalidated
    // first so that they do not fire in it.
    Foundation::RunMainLoopOnce(std::chrono::milliseconds(0));
    Application::ResetForTesting();
    Foundation::Clock::Install(nullptr);
    if (m_hadConfigHome)
        ::setenv("XDG_CONFIG_HOME", m_savedConfigHome.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    if (!m_configFolder.empty()) {
        // With an error code, a folder that cannot be removed does not throw out of the
        // destructor, which would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(m_configFolder, ec);
    }
}

void Harness::Fail(const std::string& message)
{
    // Recorded before it is reported, so Failures() is complete without a reporter too. Nothing is
    // thrown: callers must return by themselves after a failure.
    m_failures.push_back(message);
    if (Reporter())
        Reporter()(message);
}

void Harness::Advance(double seconds) { RunLoop::Main().AdvanceTestClock(seconds); }

std::size_t Harness::RunUntilIdle(std::size_t maxPasses)
{
    // The idle pass is counted: after two busy passes the third finds nothing to do and 3 is
    // returned. With maxPasses 2 the same work is a failure, as no idle pass was seen. The bound
    // ends loops in which each pass queues new work.
    for (std::size_t pass = 0; pass < maxPasses; ++pass)
        if (RunLoop::Main().RunOnce(Foundation::RunLoopMode::Default) == 0)
            return pass + 1;
    Fail("the run loop was still busy after " + std::to_string(maxPasses) + " passes");
    return maxPasses;
}

std::shared_ptr<View> Harness::ViewWithIdentifier(Window& window, const std::string& id)
{
    auto v = window.ContentView()->ViewWithIdentifier(id);
    if (!v)
        Fail("no view with identifier '" + id + "'");
    return v;
}

std::shared_ptr<View> Harness::ViewWithTag(Window& window, int64_t tag)
{
    auto v = window.ContentView()->ViewWithTag(tag);
    if (!v)
        Fail("no view with tag " + std::to_string(tag));
    return v;
}

std::shared_ptr<Control> Harness::ControlWithTitle(Window& window, const std::string& title)
{
    // The list is used as a stack, so the last subview and everything below it is searched before
    // its earlier siblings. With two controls of the same title as subviews A and B, B is found.
    // Hidden controls are found too.
    std::vector<std::shared_ptr<View>> todo{window.ContentView()};
    while (!todo.empty()) {
        auto v = todo.back();
        todo.pop_back();
        if (auto c = std::dynamic_pointer_cast<Control>(v); c && c->Title() == title)
            return c;
        todo.insert(todo.end(), v->Subviews().begin(), v->Subviews().end());
    }
    Fail("no control titled '" + title + "'");
    return nullptr;
}

std::shared_ptr<MimeData> Harness::PutOnForeignClipboard(std::shared_ptr<MimeData> contents)
{
    Pasteboard::General().TakeForeignContents(contents);
    // The same object comes back, so a test can pass a new one and later change it or look at its
    // count of reads.
    return contents;
}

std::vector<std::pair<std::string, std::string>> Harness::DesktopClipboard()
{
    Pasteboard& general = Pasteboard::General();
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& mime : general.DesktopMimeTypes()) {
        const auto data = general.DesktopDataForMimeType(mime);
        // A type that is offered but yields no data is left out, so an entry with empty bytes
        // means data that really is empty.
        if (data)
            out.emplace_back(mime, std::string(data->begin(), data->end()));
    }
    return out;
}

void Harness::Post(Event e, const std::shared_ptr<Window>& window)
{
    e.window = window;
    // The time is the test clock's, not the real one; events posted without the clock moving in
    // between carry the same timestamp.
    e.timestamp = m_clock->Now();
    Application::Shared()->PostEvent(e);
    // Each event is handled completely, with the work it queues, before the next one is built.
    // Modal answers that become due run in here as well.
    RunUntilIdle();
}

Event Harness::MouseEvent(EventType type, const std::shared_ptr<View>& view, Point local, int64_t clicks, uint64_t modifiers)
{
    Event e;
    e.type = type;
    // A null target means the window's own coordinates.
    e.locationInWindow = view->ConvertPointToView(local, nullptr);
    e.clickCount = clicks;
    e.modifierFlags = modifiers;
    return e;
}

namespace {
Point Centre(const View& v)
{
    // The bounds need not start at zero: with origin (0, 100) and size 50 x 20 the centre is (25,
    // 110).
    const Rect b = v.Bounds();
    return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
}

// Where a drag aims: the middle of what shows of the view.
Point VisibleCentre(const View& v)
{
    // In a view 1000 high that shows only 200 to 300, this aims at 250, where Centre would give
    // 500, a point that is scrolled out of sight. When nothing shows, Centre is the fallback.
    const Rect r = v.VisibleRect();
    if (Foundation::IsEmpty(r))
        return Centre(v);
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}
} // namespace

void Harness::Click(const std::shared_ptr<View>& view, int64_t clickCount, uint64_t modifiers)
{
    // A null view is passed over silently here, unlike in ClickAt: a lookup that found nothing has
    // already failed the test.
    if (view)
        ClickAt(view, Centre(*view), clickCount, modifiers);
}

void Harness::ClickAt(const std::shared_ptr<View>& view, Point local, int64_t clickCount, uint64_t modifiers)
{
    if (!view || !view->GetWindow())
        return Fail("clicking a view that is in no window");
    // The window is kept for both events, because the press may take the view out of it. The point
    // is converted anew for the release, so it follows a view that the press has moved.
    auto w = view->GetWindow();
    Post(MouseEvent(EventType::LeftMouseDown, view, local, clickCount, modifiers), w);
    Post(MouseEvent(EventType::LeftMouseUp, view, local, clickCount, modifiers), w);
}

void Harness::RightClick(const std::shared_ptr<View>& view)
{
    if (view)
        RightClick(view, Centre(*view));
}

void Harness::RightClick(const std::shared_ptr<View>& view, Point local, uint64_t modifiers)
{
    if (!view || !view->GetWindow())
        return Fail("clicking a view that is in no window");
    auto w = view->GetWindow();
    Post(MouseEvent(EventType::RightMouseDown, view, local, 1, modifiers), w);
    Post(MouseEvent(EventType::RightMouseUp, view, local, 1, modifiers), w);
}

void Harness::Drag(const std::shared_ptr<View>& view, Point from, Point to, int steps, uint64_t modifiers)
{
    if (!view || !view->GetWindow())
        return Fail("dragging in a view that is in no window");
    // Every event goes to the window of the press, even when the view leaves it.
    auto w = view->GetWindow();
    // At least one drag event is sent, which also keeps the division below from having a zero
    // divisor.
    steps = std::max(steps, 1);
    Post(MouseEvent(EventType::LeftMouseDown, view, from, 1, modifiers), w);
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1/steps to exactly 1: from x 10 to 50 in 4 steps the drags are at 20, 30, 40
        // and 50, and the release comes at the last point. The points are in the view's
        // coordinates and converted at each step, so a view that moves during the drag carries the
        // path with it.
        const double t = double(i) / steps;
        Post(MouseEvent(EventType::LeftMouseDragged, view, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, 1,
                        modifiers),
             w);
    }
    Post(MouseEvent(EventType::LeftMouseUp, view, to, 1, modifiers), w);
}

// Leaves the button down when it returns, so a test should follow it with MouseUpAt. The three
// parts look up the window on each call, so the view must still be in one.
void Harness::MouseDownAt(const std::shared_ptr<View>& view, Point local, int64_t clickCount, uint64_t modifiers)
{
    if (!view || !view->GetWindow())
        return Fail("pressing on a view that is in no window");
    Post(MouseEvent(EventType::LeftMouseDown, view, local, clickCount, modifiers), view->GetWindow());
}

void Harness::MouseDragTo(const std::shared_ptr<View>& view, Point local, uint64_t modifiers)
{
    if (!view || !view->GetWindow())
        return Fail("dragging in a view that is in no window");
    Post(MouseEvent(EventType::LeftMouseDragged, view, local, 1, modifiers), view->GetWindow());
}

void Harness::MouseUpAt(const std::shared_ptr<View>& view, Point local, int64_t clickCount, uint64_t modifiers)
{
    if (!view || !view->GetWindow())
        return Fail("releasing over a view that is in no window");
    Post(MouseEvent(EventType::LeftMouseUp, view, local, clickCount, modifiers), view->GetWindow());
}

void Harness::Drag(const std::shared_ptr<View>& fromView, const std::shared_ptr<View>& toView, int steps, uint64_t modifiers)
{
    auto from = fromView ? fromView->GetWindow() : nullptr;
    auto to = toView ? toView->GetWindow() : nullptr;
    if (!from || !to)
        return Fail("dragging between views that are not both in windows");
    // Screen coordinates are the common ground of the two windows; window coordinates are taken to
    // start at the frame's origin. Both ends are fixed before the press, so views that move later
    // do not bend the path.
    const auto screen = [](const Window& w, Point p) { return Point{w.Frame().origin.x + p.x, w.Frame().origin.y + p.y}; };
    const Point start = screen(*from, fromView->ConvertPointToView(VisibleCentre(*fromView), nullptr));
    const Point end = screen(*to, toView->ConvertPointToView(VisibleCentre(*toView), nullptr));
    const auto event = [&](EventType type, Point onScreen) {
        Event e;
        e.type = type;
        // Back into the first window, whose origin is read again for each event in case the drag
        // moves it. With windows at x 100 and x 600, a target at x 10 in the second is 610 on
        // screen and 510 here, which may well lie outside the first window.
        e.locationInWindow = {onScreen.x - from->Frame().origin.x, onScreen.y - from->Frame().origin.y};
        e.clickCount = 1;
        e.modifierFlags = modifiers;
        return e;
    };
    Post(event(EventType::LeftMouseDown, start), from);
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        Post(event(EventType::LeftMouseDragged, {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t}), from);
    }
    Post(event(EventType::LeftMouseUp, end), from);
}

unsigned Harness::DragFiles(const std::vector<std::string>& paths, const std::shared_ptr<View>& view)
{
    auto window = view ? view->GetWindow() : nullptr;
    if (!window) {
        Fail("dropping files on a view that is in no window");
        return kDragOperationNone;
    }
    std::vector<Foundation::Url> urls;
    for (const std::string& path : paths)
        urls.push_back(Foundation::Url::FileUrlWithPath(path));
    auto contents = std::make_shared<MimeData>();
    // The files travel as one URI list, the only type offered, so a view that does not take that
    // type sees nothing it can use.
    contents->Set(kMimeUriList, FormatUriList(urls));
    auto session = DraggingSession::BeginForeign(contents, kDragOperationCopy | kDragOperationLink | kDragOperationGeneric);
    const Point p = view->ConvertPointToView(VisibleCentre(*view), nullptr);
    // The same point twice is intended: the first call enters, the second is the update that
    // follows before a drop.
    session->MovedTo(window, p);
    session->MovedTo(window, p);
    const unsigned operation = session->Drop();
    // The drag session is driven directly, not through Post, so work queued by the drop has to be
    // run here before the test looks at the result.
    RunUntilIdle();
    return operation;
}

void Harness::MoveMouse(const std::shared_ptr<Window>& window, Point inWindow)
{
    Event e;
    e.type = EventType::MouseMoved;
    e.locationInWindow = inWindow;
    Post(e, window);
}

void Harness::MoveMouseTo(const std::shared_ptr<View>& view, Point local)
{
    if (!view || !view->GetWindow())
        return Fail("moving over a view that is in no window");
    MoveMouse(view->GetWindow(), view->ConvertPointToView(local, nullptr));
}

void Harness::PressKey(uint16_t keyCode, uint64_t modifiers, const std::string& characters)
{
    // Asked for on each key, so typing follows a change of key window. Key up still goes to the
    // window that got key down, even if that key closed it.
    auto w = Application::Shared()->KeyWindow();
    if (!w)
        return Fail("a key pressed without a key window");
    Event e;
    e.type = EventType::KeyDown;
    e.keyCode = keyCode;
    e.modifierFlags = modifiers;
    // Modifiers do not alter the text: Shift with "a" sends "a" in both fields, so a test that
    // wants a capital passes "A".
    e.characters = e.charactersIgnoringModifiers = characters;
    Post(e, w);
    e.type = EventType::KeyUp;
    Post(e, w);
}

void Harness::Type(const std::string& text, uint64_t modifiers)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 character gives its length: 0x41 is 1 byte, 0xC3 shifted by 5
        // is 6 and means 2, 0xE2 shifted by 4 is 14 and means 3, the rest 4. The text must be
        // valid UTF-8; substr stops at its end if the last character is cut short.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        // The key code is 0 for every character, so code that goes by key codes, as for Return or
        // the arrows, needs PressKey instead.
        PressKey(0, modifiers, text.substr(i, n));
        i += n;
    }
}

void Harness::Scroll(const std::shared_ptr<View>& view, double dx, double dy, bool precise)
{
    if (!view || !view->GetWindow())
        return Fail("scrolling a view that is in no window");
    Event e = MouseEvent(EventType::ScrollWheel, view, Centre(*view), 0, 0);
    e.deltaX = dx;
    e.deltaY = dy;
    e.hasPreciseScrollingDeltas = precise;
    // A precise scroll is a single Changed event, with no Began or Ended around it; a wheel step
    // has no phase.
    e.phase = precise ? EventPhase::Changed : EventPhase::None;
    Post(e, view->GetWindow());
}

void Harness::Magnify(const std::shared_ptr<View>& view, double magnification)
{
    if (!view || !view->GetWindow())
        return Fail("magnifying a view that is in no window");
    Event e = MouseEvent(EventType::Magnify, view, Centre(*view), 0, 0);
    e.magnification = magnification;
    Post(e, view->GetWindow());
}

void Harness::Rotate(const std::shared_ptr<View>& view, double degrees)
{
    if (!view || !view->GetWindow())
        return Fail("rotating a view that is in no window");
    Event e = MouseEvent(EventType::Rotate, view, Centre(*view), 0, 0);
    e.rotation = degrees;
    Post(e, view->GetWindow());
}

bool Harness::ChooseMenuItem(const std::string& path)
{
    auto menu = Application::Shared()->MainMenu();
    auto item = menu ? menu->ItemAtPath(path) : nullptr;
    if (!item) {
        Fail("no menu item '" + path + "'");
        return false;
    }
    auto owner = item->GetMenu();
    // Brings the enabled states up to date first; otherwise the check below could go by a state
    // from before the test's last action.
    owner->Update();
    if (!item->IsEnabled()) {
        Fail("the menu item '" + path + "' is disabled");
        return false;
    }
    // The result tells whether the action was sent, not what it did. Queue answers for any modal
    // request it opens before calling this.
    const bool sent = owner->PerformActionForItem(item);
    RunUntilIdle();
    return sent;
}

void Harness::AnswerModal(long code)
{
    // A fixed code is wrapped in a function, so both kinds of answer share one queue and keep
    // their order.
    m_backend->m_answers.push_back([code](ModalRequest&) { return code; });
}

// The function runs while the window or sheet is still open, so it can inspect it or fill in its
// fields before returning the code.
void Harness::AnswerModal(std::function<long(ModalRequest&)> answer) { m_backend->m_answers.push_back(std::move(answer)); }

void Harness::AnswerContextMenu(const std::string& itemTitle) { m_backend->m_menuAnswers.push_back({itemTitle, std::nullopt}); }

void Harness::AnswerMenuWithTag(int64_t tag) { m_backend->m_menuAnswers.push_back({std::string(), tag}); }

// Zero at the end of a test shows that every queued answer was taken. An answer counts as taken as
// soon as its request begins, even if it is then not used.
std::size_t Harness::PendingAnswers() const { return m_backend->m_answers.size() + m_backend->m_menuAnswers.size(); }

std::size_t Harness::BeepCount() const { return m_backend->m_beeps; }

std::string Harness::CurrentCursorName() const { return Cursor::Current()->Name(); }

bool Harness::WriteSnapshotPng(Window& window, const std::string& path)
{
    window.SetRecording(true);
    return WriteWindowPng(window, path);
}

std::string Harness::RecordingText(Window& window)
{
    // Must be on before Display for the drawing to be recorded, and it stays on for the window
    // afterwards.
    window.SetRecording(true);
    window.Display();
    std::string out;
    for (const auto& op : window.LastRecording()) {
        out += Graphics::DrawOperationName(op.kind) + " " + Number(op.deviceBounds.x) + " " + Number(op.deviceBounds.y) + " " +
               Number(op.deviceBounds.width) + " " + Number(op.deviceBounds.height);
        // Clips paint nothing, so their lines end after the four bounds; the other operations go
        // on with a colour, as in "0 0 100 20 rgba(1,0,0,1)" after the name.
        if (op.kind != Graphics::DrawOperation::Kind::ClipRect && op.kind != Graphics::DrawOperation::Kind::ClipPath)
            out += " rgba(" + Number(op.colour.red) + "," + Number(op.colour.green) + "," + Number(op.colour.blue) + "," +
                   Number(op.colour.alpha) + ")";
        out += '\n';
    }
    return out;
}

} // namespace QorPlatform::AppKit::Headless
