/*
 * Drives a program's event handling from one queue: backends post events, and the source and pass
 * observer that the constructor adds to the main run loop send them to windows and then redraw.
 * Run, RunModal and NextEvent each pump that same loop, so an event handler can start a nested
 * loop and the queue, current event and modal stack have to stand re-entry. Actions and item
 * validation share one target search along the responder chain. Delegates are asked by selector,
 * after a check that they respond. Termination sets flags and modal codes that let the loops
 * unwind by themselves; it does not exit the process.
 */
#include "Platform/AppKit/Application.h"

#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/EventMonitor.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/ProgramInformation.h"

#include <algorithm>

namespace QorPlatform::AppKit {

using Foundation::Clock;
using Foundation::RunGuarded;
using Foundation::RunLoop;
using Foundation::RunLoopMode;

namespace {
std::shared_ptr<Application>& Instance()
{
    // Handed out by reference so that Shared can fill this slot and ResetForTesting can empty it
    // again.
    static std::shared_ptr<Application> app;
    return app;
}
// A modal loop on a test clock that runs this many passes without work gives up.
constexpr int kMaxIdleModalPasses = 1000;
// The longest wait, in seconds, of one pass in RunModal and NextEvent; their end conditions are
// looked at again after each pass.
constexpr double kModalPassWait = 0.05;

// Asks a view before its subviews, depth first. A hidden view cuts off its whole subtree, and once
// `handled` is set the remaining siblings return at once.
void ViewsPerformKeyEquivalent(View& v, const Event& e, bool& handled)
{
    if (handled || v.IsHidden())
        return;
    if (v.PerformKeyEquivalent(e)) {
        handled = true;
        return;
    }
    // The loop runs over a copy because a view may add or remove subviews while it is being asked.
    for (const auto& s : std::vector(v.Subviews()))
        ViewsPerformKeyEquivalent(*s, e, handled);
}
} // namespace

void Application::Describe(ClassBuilder<Application>& c)
{
    c.Action("terminate:", [](Application& a, const std::shared_ptr<Object>& sender) { a.Terminate(sender); });
}

std::shared_ptr<Application> Application::Shared()
{
    auto& app = Instance();
    if (!app)
        app = Make<Application>();
    return app;
}

void Application::ResetForTesting()
{
    // The lists are emptied before the slot, so an application that somebody still holds lets go
    // of its windows, sessions and events as well.
    if (auto& app = Instance()) {
        app->m_windows.clear();
        app->m_modal.clear();
        app->m_events.clear();
        app.reset();
    }
    Cursor::ResetForTesting();
}

Application::Application()
{
    // Both callbacks capture a bare `this`, so they must not run after the application is gone.
    // The handles are declared after the queue, window list and modal stack, and are therefore
    // released before them.
    m_source = RunLoop::Main().AddSource([this](RunLoopMode mode) { return DispatchQueued(mode); });
    m_passObserver = RunLoop::Main().AddPassObserver([this] { EndOfPass(); });
}

Application::~Application() = default;

std::vector<Screen> Application::Screens() const
{
    if (m_backend)
        return m_backend->Screens();
    // Without a backend one fixed screen of 1440 by 900 at the origin is reported, so layout code
    // still has a screen to work with.
    const Rect main = Foundation::MakeRect(0, 0, 1440, 900);
    return {Screen{main, main, 1}};
}

std::shared_ptr<Object> Application::TargetForAction(Selector action, const std::shared_ptr<Object>& to) const
{
    // An explicit target is final: when it does not respond, the chain is not searched for a
    // substitute.
    if (to)
        return to->RespondsTo(action) ? to : nullptr;
    // The chain is short: a small list beats a set.
    std::vector<const Object*> seen;
    std::shared_ptr<Object> found;
    auto visited = [&](const Object* o) { return std::find(seen.begin(), seen.end(), o) != seen.end(); };
    // Once something is found further checks do nothing, so the order of the calls below is the
    // order of precedence. The `seen` list keeps an object that is reachable by two ways from
    // being asked twice.
    auto check = [&](const std::shared_ptr<Object>& o) {
        if (!o || found || visited(o.get()))
            return;
        seen.push_back(o.get());
        if (o->RespondsTo(action))
            found = o;
    };
    auto walkWindow = [&](const std::shared_ptr<Window>& w) {
        if (!w)
            return;
        // Meeting an object that was already asked ends this walk. That covers a key window that
        // is also the main window, whose second walk stops at its first responder, and a responder
        // chain that loops back on itself.
        for (auto r = w->FirstResponder(); r && !found; r = r->NextResponder()) {
            if (visited(r.get()))
                break;
            check(r);
            if (!found)
                check(r->SupplementalTargetForAction(action, nullptr));
        }
        check(w);
        check(w->Delegate());
        if (auto wc = w->GetWindowController()) {
            check(wc);
            check(wc->Document());
        }
    };
    walkWindow(KeyWindow());
    walkWindow(MainWindow());
    // The search is const but its result will be sent a message, hence the cast.
    check(std::const_pointer_cast<Object>(shared_from_this()));
    check(Delegate());
    check(m_documentController);
    return found;
}

// True means that a target was found and the action was sent to it, not that the action achieved
// anything.
bool Application::SendAction(Selector action, const std::shared_ptr<Object>& to, const std::shared_ptr<Object>& from)
{
    if (!action)
        return false;
    auto target = TargetForAction(action, to);
    if (!target)
        return false;
    RunGuarded("action", [&] { target->Perform(action, Value(from)); });
    return true;
}

bool Application::ValidateItem(const std::shared_ptr<Object>& item, Selector action, const std::shared_ptr<Object>& explicitTarget,
                               bool hadExplicitTarget) const
{
    if (!action)
        return false;
    // `hadExplicitTarget` tells a target that has gone from one that was never set. Without it a
    // null target would start the chain search, and the item could be enabled for an unrelated
    // object.
    if (hadExplicitTarget && !explicitTarget) {
        // The attachment is a mark on the item itself, so repeated validation logs the lost target
        // once per item and not each time.
        auto& logged = item->Attachment("gone-target-logged");
        if (!logged) {
            logged = std::make_shared<bool>(true);
            Foundation::Log("the target of '%s' has gone; the item is disabled\n", action.Name().c_str());
        }
        return false;
    }
    auto target = TargetForAction(action, explicitTarget);
    if (!target)
        return false;
    // Starts as false, so a validation that ends before it gives an answer leaves the item
    // disabled.
    bool enabled = false;
    RunGuarded("validation", [&] {
        if (target->RespondsTo(Sel(kOrdersOwnValidation))) {
            enabled = ValidateOwnOrder(*target, item);
            return;
        }
        enabled = ValidateItemAsClass(*target, target->Class(), item, action);
    });
    return enabled;
}

// The target's own validate methods, without its rules; enabled when it has none.
bool Application::ValidateOwnOrder(Object& target, const std::shared_ptr<Object>& item)
{
    // An empty optional means that the target has no such method, which is different from a method
    // that answers false. Only the former lets the next question be asked.
    auto ask = [&](const char* selector) -> std::optional<bool> {
        if (target.RespondsTo(Sel(selector)))
            return target.Perform(Sel(selector), Value(item)).AsBool();
        return std::nullopt;
    };
    if (item->IsKindOf<MenuItem>())
        if (const auto answer = ask("validateMenuItem:"))
            return *answer;
    // The toolbar class is looked up by name, and the pointer is tested because the lookup may
    // find nothing.
    if (const auto* toolbar = Foundation::ClassInfo::Named("ToolbarItem"); toolbar && item->IsKindOf(*toolbar))
        if (const auto answer = ask("validateToolbarItem:"))
            return *answer;
    return ask("validateUserInterfaceItem:").value_or(true);
}

bool Application::ValidateItemAsClass(Object& target, const Foundation::ClassInfo& cls, const std::shared_ptr<Object>& item,
                                      Selector action)
{
    // The target's own class goes through its (overridable) answers.
    const bool own = &cls == &target.Class();
    // For the target's own class the message goes through Perform. For a base class the method
    // found on `cls` is called directly, so a class that overrides a validate method can ask for
    // its base's answer without landing in its own override again.
    auto ask = [&](Selector selector) -> std::optional<bool> {
        if (own) {
            if (target.RespondsTo(selector))
                return target.Perform(selector, Value(item)).AsBool();
        } else if (const auto* m = cls.FindMethod(selector)) {
            return m->call(target, Value(item)).AsBool();
        }
        return std::nullopt;
    };
    // The rule's name is built from the action: "terminate:" is asked as "validate_terminate:".
    // The first method that exists decides, so the more general ones below are not reached after
    // it.
    if (const auto answer = ask(Sel("validate_" + action.Name())))
        return *answer;
    if (item->IsKindOf<MenuItem>())
        if (const auto answer = ask(Sel("validateMenuItem:")))
            return *answer;
    if (const auto* toolbar = Foundation::ClassInfo::Named("ToolbarItem"); toolbar && item->IsKindOf(*toolbar))
        if (const auto answer = ask(Sel("validateToolbarItem:")))
            return *answer;
    if (const auto answer = ask(Sel("validateUserInterfaceItem:")))
        return *answer;
    return true;
}

// Only queues; delivery waits for a run loop pass or a NextEvent call. Two events posted at the
// start come out in reverse order of posting.
void Application::PostEvent(const Event& e, bool atStart)
{
    if (atStart)
        m_events.push_front(e);
    else
        m_events.push_back(e);
}

// Only the innermost modal session counts. The event's window is followed up through its sheet
// parents, so a sheet attached to the modal window still gets events. An event without a window is
// refused while a session is open.
bool Application::AcceptsEventNow(const Event& e) const
{
    if (m_modal.empty())
        return true;
    auto modal = m_modal.back().window.lock();
    for (auto w = e.window.lock(); w; w = w->SheetParent())
        if (w == modal)
            return true;
    return false;
}

std::size_t Application::DispatchQueued(RunLoopMode)
{
    // A NextEvent further up the stack is waiting for these events itself, so they must stay in
    // the queue.
    if (m_dispatchBlocked > 0 || m_events.empty())
        return 0;
    // The count is taken once, so events posted by handlers wait for the next pass: with three
    // queued and two more posted meanwhile, three run and two stay. The queue is still tested each
    // time because a nested loop in a handler may drain it.
    std::size_t n = m_events.size();
    std::size_t ran = 0;
    for (; n > 0 && !m_events.empty(); --n) {
        // Copied and removed before sending; otherwise a nested loop started by the handler would
        // deliver the same event again.
        const Event e = m_events.front();
        m_events.pop_front();
        // Refused events count too, so a pass that merely discards events does not look idle to
        // the modal loop.
        ++ran;
        if (!AcceptsEventNow(e)) {
            if (e.type == EventType::LeftMouseDown)
                Beep();
            continue;
        }
        RunGuarded("event handler", [&] { SendEvent(e); });
        // Tells EndOfPass to send the windows their update notice.
        m_handledEvent = true;
    }
    return ran;
}

Point Application::PointerLocationInWindow(Window& window) const
{
    // The backend may have no answer, and then the last mouse event seen by SendEvent decides,
    // provided it was in this same window.
    if (m_backend)
        if (const auto at = m_backend->PointerLocationInWindow(window))
            return *at;
    return m_pointerWindow.lock().get() == &window ? m_pointerLocation : Point{};
}

void Application::SendEvent(const Event& sent)
{
    // Local monitors see the event before anyone else and may change or consume it.
    std::optional<Event> monitored;
    // A monitor's empty result means that the event was consumed. It then leaves no trace in the
    // modifier flags, pointer position or button state below.
    if (LocalMonitorsWant(sent)) {
        monitored = RunLocalMonitors(sent);
        if (!monitored)
            return;
    }
    const Event& e = monitored ? *monitored : sent;
    const Event* previous = m_currentEvent;
    m_currentEvent = &e;
    // Puts the outer event back on each way out, including the early returns and an exception. A
    // handler that runs a nested loop therefore finds its own event current again afterwards. The
    // pointer refers to an event on the stack and is valid only during the call.
    struct Restore {
        const Event*& slot;
        const Event* value;
        ~Restore() { slot = value; }
    } restore{m_currentEvent, previous};
    m_modifierFlags = e.modifierFlags & kDeviceIndependentModifierFlagsMask;
    auto window = e.window.lock();
    // Recorded before any routing, so the pointer and button state are right even when a drag
    // session takes the event.
    if (e.IsMouse() && window) {
        m_pointerWindow = window;
        m_pointerLocation = e.locationInWindow;
        if (e.type == EventType::LeftMouseDown)
            m_leftButtonDown = true;
        else if (e.type == EventType::LeftMouseUp)
            m_leftButtonDown = false;
    }
    if (e.IsKey()) {
        // Keys go to the key window whatever window the event names; the event's own window is
        // used only when there is no key window.
        auto key = KeyWindow();
        if (!key)
            key = window;
        if (!key)
            return;
        if (e.type == EventType::KeyDown) {
            // A key press is offered as a shortcut to the views first, those of the attached sheet
            // if there is one, then to the main menu. What nobody takes goes to the key window as
            // ordinary input.
            auto target = key->AttachedSheet() ? key->AttachedSheet() : key;
            bool handled = false;
            ViewsPerformKeyEquivalent(*target->ContentView(), e, handled);
            if (handled)
                return;
            if (m_mainMenu && m_mainMenu->PerformKeyEquivalent(e))
                return;
        }
        return key->SendEvent(e);
    }
    if (DraggingSession::RouteEvent(e))
        return;
    if (!window)
        return;
    // The window becomes key and main before it sees the click, so its handler already runs in the
    // new state. A window with a sheet attached is left as it is.
    if (e.type == EventType::LeftMouseDown || e.type == EventType::RightMouseDown) {
        if (!window->IsKeyWindow() && !window->AttachedSheet())
            window->MakeKeyWindow();
        if (!window->IsMainWindow() && !window->AttachedSheet())
            window->MakeMainWindow();
    }
    window->SendEvent(e);
}

std::optional<Event> Application::NextEvent(uint64_t mask, double until, RunLoopMode mode, bool dequeue)
{
    for (;;) {
        // The first match in queue order wins, and events of other types that are passed over keep
        // their places. The queue is searched before the time is looked at, so a deadline in the
        // past makes this a plain poll.
        for (auto it = m_events.begin(); it != m_events.end(); ++it) {
            if (mask & EventMask(it->type)) {
                Event e = *it;
                if (dequeue)
                    m_events.erase(it);
                return e;
            }
        }
        const double now = Clock::Current().Now();
        if (!(now < until))
            return std::nullopt;
        // Keeps DispatchQueued from sending the events this loop is waiting for. It is a counter
        // and not a flag because a source run in the pass may call NextEvent again.
        ++m_dispatchBlocked;
        std::size_t ran = 0;
        // A pass waits for the remaining time but no longer than the pass limit: with 0.12 seconds
        // left, idle passes wait about 0.05, 0.05 and 0.02.
        RunGuarded("event loop", [&] { ran = RunLoop::Main().RunOnce(mode, std::min(until - now, kModalPassWait)); });
        --m_dispatchBlocked;
        // A test clock never moves by itself: an idle pass ends the wait.
        if (ran == 0 && Clock::Current().IsTestClock())
            return std::nullopt;
    }
}

void Application::FinishLaunching()
{
    if (m_launched)
        return;
    // Set before the delegate is called, so a delegate that gets back here does not start the
    // launch again.
    m_launched = true;
    auto self = shared_from_this();
    // The delegate is fetched anew for each message, so one installed during the first gets the
    // second.
    for (const char* s : {"applicationWillFinishLaunching:", "applicationDidFinishLaunching:"})
        if (auto d = Delegate(); d && d->RespondsTo(Sel(s)))
            RunGuarded("application delegate", [&] { d->Perform(Sel(s), Value(self)); });
}

void Application::Run()
{
    FinishLaunching();
    m_running = true;
    // Stop and termination take effect when the current pass returns. On a test clock an idle pass
    // ends the loop, since time would not move on.
    while (m_running && !m_terminated) {
        const std::size_t ran = RunLoop::Main().RunOnce(RunLoopMode::Default, 1.0);
        if (ran == 0 && Clock::Current().IsTestClock())
            break;
    }
    m_running = false;
}

// Does nothing once terminated or while a later answer is pending. The document controller is
// asked only if the delegate agreed to quit now, and any answer other than now or later leaves the
// program running.
void Application::Terminate(const std::shared_ptr<Object>&)
{
    if (m_terminated || m_terminating)
        return;
    int reply = kTerminateNow;
    if (auto d = Delegate(); d && d->RespondsTo(Sel("applicationShouldTerminate:")))
        reply = int(d->Perform(Sel("applicationShouldTerminate:"), Value(shared_from_this())).AsInteger());
    // Then the documents' review, which may answer later.
    if (reply == kTerminateNow && m_documentController && m_documentController->RespondsTo(Sel("applicationShouldTerminate:")))
        reply = int(m_documentController->Perform(Sel("applicationShouldTerminate:"), Value(shared_from_this())).AsInteger());
    if (reply == kTerminateNow)
        TerminateNow();
    else if (reply == kTerminateLater)
        m_terminating = true;
}

// Counts only while a later answer is pending. A refusal clears that state, so a new Terminate
// asks again.
void Application::ReplyToApplicationShouldTerminate(bool terminate)
{
    if (!m_terminating)
        return;
    m_terminating = false;
    if (terminate)
        TerminateNow();
}

void Application::TerminateNow()
{
    // The delegate and the observers hear of it before the flags change and before the defaults
    // are synchronized, so settings they write at this point are still included.
    auto self = shared_from_this();
    if (auto d = Delegate(); d && d->RespondsTo(Sel("applicationWillTerminate:")))
        RunGuarded("application delegate", [&] { d->Perform(Sel("applicationWillTerminate:"), Value(self)); });
    Foundation::NotificationCenter::Default().Post("ApplicationWillTerminateNotification", self);
    m_terminated = true;
    m_running = false;
    if (m_defaults)
        m_defaults->Synchronize();
    // Open modal sessions get a code so that their nested loops end and control can get back to
    // Run. Codes already set are kept.
    for (auto& s : m_modal)
        if (!s.code)
            s.code = kModalResponseAbort;
}

long Application::RunModalForWindow(const std::shared_ptr<Window>& window)
{
    ModalRequest request;
    request.window = window;
    return RunModal(request);
}

long Application::RunModal(ModalRequest& request)
{
    // This copy keeps the window alive for the whole session, as the stack entry holds only a weak
    // reference.
    auto window = request.window;
    if (!window)
        return kModalResponseAbort;
    m_modal.push_back(ModalSession{window, std::nullopt});
    // The session is reached by its index and not by reference, because a nested session pushed by
    // a handler may move the vector's storage.
    const std::size_t depth = m_modal.size();
    window->MakeKeyAndOrderFront();
    if (m_backend)
        m_backend->ModalSessionBegan(request);
    int idle = 0;
    // Waits for the code of this very session. An outer session can get its code while an inner
    // one still runs; it returns only after the inner call has.
    while (m_modal.size() >= depth && !m_modal[depth - 1].code) {
        const std::size_t ran = RunLoop::Main().RunOnce(RunLoopMode::ModalPanel, kModalPassWait);
        // Only idle passes on a test clock are counted, and any pass with work starts the count
        // again. The 1001st idle pass in a row aborts the session.
        if (ran == 0 && Clock::Current().IsTestClock() && ++idle > kMaxIdleModalPasses) {
            Foundation::Log("modal session of '%s' ran idle; aborted\n", window->Title().c_str());
            m_modal[depth - 1].code = kModalResponseAbort;
        } else if (ran > 0) {
            idle = 0;
        }
    }
    // The code is read before the entry is removed. A session that vanished from the stack counts
    // as aborted.
    const long code = m_modal.size() >= depth && m_modal[depth - 1].code ? *m_modal[depth - 1].code : kModalResponseAbort;
    m_modal.resize(depth - 1);
    // For the other request kinds the window is taken down here; a plain window stays on screen
    // for the caller to close.
    if (request.kind != ModalRequest::Kind::Window) {
        window->OrderOut();
        RemoveWindow(*window);
    }
    return code;
}

// Marks the innermost session without a code; its loop ends at its next check. Two stops within
// one handler therefore end two sessions: the first marks the inner one, the second the outer.
void Application::StopModalWithCode(long code)
{
    for (auto it = m_modal.rbegin(); it != m_modal.rend(); ++it)
        if (!it->code) {
            it->code = code;
            return;
        }
}

std::shared_ptr<Window> Application::ModalWindow() const
{
    return m_modal.empty() ? nullptr : m_modal.back().window.lock();
}

// Replaces the defaults object, so a pointer obtained earlier from Defaults must not be used
// afterwards. An empty domain leaves none.
void Application::SetDefaultsDomain(const std::string& domain)
{
    m_defaults = domain.empty() ? nullptr : std::make_unique<Foundation::UserDefaults>(domain);
    m_defaultsDomain = domain;
}

void Application::Beep()
{
    if (m_backend)
        m_backend->Beep();
}

void Application::AddWindow(const std::shared_ptr<Window>& w)
{
    if (std::find(m_windows.begin(), m_windows.end(), w) == m_windows.end())
        m_windows.push_back(w);
}

void Application::RemoveWindow(const Window& w, bool closed)
{
    // The list may hold the last reference to the window, which is still needed below once it is
    // erased.
    auto keep = std::const_pointer_cast<Object>(w.shared_from_this());
    const auto before = m_windows.size();
    m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(), [&](const auto& p) { return p.get() == &w; }),
                    m_windows.end());
    if (KeyWindow().get() == &w)
        SetKeyWindow(nullptr);
    if (MainWindow().get() == &w)
        SetMainWindow(nullptr);
    // Only a user's closing of a listed window that is not a sheet can raise the question of
    // quitting; an unlisted window leaves the count unchanged.
    if (!closed || before == m_windows.size() || w.SheetParent())
        return;
    // Windows that are listed but hidden do not keep the program open. A yes from the delegate
    // still goes through Terminate, where it can be refused.
    const bool anyVisible = std::any_of(m_windows.begin(), m_windows.end(), [](const auto& p) { return p->IsVisible(); });
    if (!anyVisible)
        if (auto d = Delegate(); d && d->RespondsTo(Sel("applicationShouldTerminateAfterLastWindowClosed:")))
            if (d->Perform(Sel("applicationShouldTerminateAfterLastWindowClosed:"), Value(shared_from_this())).AsBool())
                Terminate();
}

void Application::SetKeyWindow(const std::shared_ptr<Window>& w)
{
    auto old = KeyWindow();
    if (old == w)
        return;
    // The new window is stored before anyone is told, so whoever handles the notices already sees
    // it as key. The old window resigns before the new one is told that it became key.
    m_keyWindow = w;
    if (m_backend)
        m_backend->KeyWindowChanged(w.get());
    if (old)
        old->Notify(kWindowDidResignKeyNotification, "windowDidResignKey:");
    if (w)
        w->Notify(kWindowDidBecomeKeyNotification, "windowDidBecomeKey:");
}

void Application::SetMainWindow(const std::shared_ptr<Window>& w)
{
    auto old = MainWindow();
    if (old == w)
        return;
    // Same order as for the key window, but the backend is not told.
    m_mainWindow = w;
    if (old)
        old->Notify(kWindowDidResignMainNotification, "windowDidResignMain:");
    if (w)
        w->Notify(kWindowDidBecomeMainNotification, "windowDidBecomeMain:");
}

void Application::EndOfPass()
{
    // Drawing and update notices may open or close windows, so both loops run over copies of the
    // list.
    for (const auto& w : std::vector(m_windows))
        if (w->IsVisible())
            w->DisplayIfNeeded();
    if (m_handledEvent) {
        // Cleared before the notices go out, so an event handled in a nested pass during them
        // earns a round of its own.
        m_handledEvent = false;
        for (const auto& w : std::vector(m_windows))
            if (w->IsVisible())
                w->NotifyDidUpdate();
    }
}

void Application::OrderFrontStandardAboutPanel(const std::map<std::string, std::string>& options)
{
    using Foundation::ProgramInformation;
    AboutPanelTexts texts;
    texts.name = ProgramInformation(Foundation::kProgramNameKey).value_or("");
    const std::string version = ProgramInformation(Foundation::kProgramShortVersionKey).value_or("");
    std::string build = ProgramInformation(Foundation::kProgramBuildKey).value_or("");
    // Despite its name the option replaces the build text and not the version number.
    if (const auto it = options.find(kAboutPanelVersionKey); it != options.end())
        build = it->second;
    // Version "2.1" with build "57" gives "Version 2.1 (57)"; an empty build drops the brackets
    // and gives "Version 2.1".
    texts.version = "Version " + version + (build.empty() ? std::string() : " (" + build + ")");
    constexpr double kWidth = 320, kHeight = 120;
    if (!m_aboutPanel)
        m_aboutPanel = Make<Window>(Foundation::MakeRect(0, 0, kWidth, kHeight), kTitledWindowMask | kClosableWindowMask);
    m_aboutPanel->SetTitle("About " + texts.name);
    auto content = m_aboutPanel->ContentView();
    // The panel is reused, so the labels of the last showing go first. The copy is needed because
    // removing a view changes the list being walked.
    for (const auto& v : std::vector(content->Subviews()))
        v->RemoveFromSuperview();
    auto name = TextField::Label(texts.name, Foundation::MakeRect(20, 70, kWidth - 40, 24));
    name->SetIdentifier("about-name");
    auto line = TextField::Label(texts.version, Foundation::MakeRect(20, 40, kWidth - 40, 20));
    line->SetIdentifier("about-version");
    content->AddSubview(name);
    content->AddSubview(line);
    m_aboutTexts = texts;
    m_aboutPanel->MakeKeyAndOrderFront();
}

} // namespace QorPlatform::AppKit
