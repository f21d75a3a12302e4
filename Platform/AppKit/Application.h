#pragma once
// The application: its windows, key and main window, main menu, delegate, the one event
// queue backends feed, action sending and validation along the responder chain, modal
// sessions and termination.
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Responder.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

class Window;

// Declared by a class whose validateMenuItem: / validateToolbarItem: /
// validateUserInterfaceItem: decide in their own order (rule tables before hooks named
// "validate_<action>" that mean something else to it).
inline constexpr const char* kOrdersOwnValidation = "ordersOwnValidation";
template <class T> void DeclareOrdersOwnValidation(Foundation::ClassBuilder<T>& c)
{
    c.Method(kOrdersOwnValidation, [](T&, const Foundation::Value&) { return true; });
}

// The About panel's option that replaces the build text.
inline constexpr const char* kAboutPanelVersionKey = "Version";

// Modal and alert answers.
constexpr long kModalResponseOK = 1;
constexpr long kModalResponseCancel = 0;
constexpr long kModalResponseStop = -1000;
constexpr long kModalResponseAbort = -1001;
constexpr long kModalResponseContinue = -1002;
constexpr long kAlertFirstButtonReturn = 1000;
constexpr long kAlertSecondButtonReturn = 1001;
constexpr long kAlertThirdButtonReturn = 1002;

// The delegate's answers to "applicationShouldTerminate:".
enum TerminateReply : int { kTerminateCancel = 0, kTerminateNow = 1, kTerminateLater = 2 };

class Application : public Responder {
    QOR_OBJECT(Application, Responder)
public:
    static void Describe(ClassBuilder<Application>& c);
    static std::shared_ptr<Application> Shared();
    // Drops the shared application and its windows (tests).
    static void ResetForTesting();
    Application();
    ~Application() override;

    void SetBackend(std::shared_ptr<Backend> backend) { m_backend = std::move(backend); }
    Backend* GetBackend() const { return m_backend.get(); }
    std::vector<Screen> Screens() const;

    const std::vector<std::shared_ptr<Window>>& Windows() const { return m_windows; }
    std::shared_ptr<Window> KeyWindow() const { return m_keyWindow.lock(); }
    std::shared_ptr<Window> MainWindow() const { return m_mainWindow.lock(); }
    std::shared_ptr<Menu> MainMenu() const { return m_mainMenu; }
    void SetMainMenu(std::shared_ptr<Menu> menu) { m_mainMenu = std::move(menu); }
    std::shared_ptr<Object> Delegate() const { return m_delegate.lock(); }
    void SetDelegate(const std::shared_ptr<Object>& d) { m_delegate = d; }
    // Last in the action chain.
    std::shared_ptr<Object> DocumentController() const { return m_documentController; }
    void SetDocumentController(std::shared_ptr<Object> dc) { m_documentController = std::move(dc); }

    // The target that would take the action: `to` when given (null when it has gone),
    // else the key window's chain, its window controller, document and delegate, the
    // main window's, the application, its delegate and the document controller.
    std::shared_ptr<Object> TargetForAction(Selector action, const std::shared_ptr<Object>& to = nullptr) const;
    bool SendAction(Selector action, const std::shared_ptr<Object>& to, const std::shared_ptr<Object>& from);
    // Menu items, toolbar items and other validated items: a "validate_<action>" rule of
    // the target, else its ValidateMenuItem / ValidateToolbarItem /
    // ValidateUserInterfaceItem ("validateMenuItem:" ...), else enabled when a target
    // exists. An item whose explicit target has gone is disabled.
    // A target whose class declares kOrdersOwnValidation (DeclareOrdersOwnValidation) is
    // asked through its own validate methods first; its "validate_" rules are its to call.
    bool ValidateItem(const std::shared_ptr<Object>& item, Selector action, const std::shared_ptr<Object>& explicitTarget,
                      bool hadExplicitTarget) const;
    // The ordinary validation path with the methods of `cls` (the target's class or one of
    // its bases): what a class that orders its own validation answers when its own rules
    // leave an item undecided.
    static bool ValidateItemAsClass(Object& target, const Foundation::ClassInfo& cls, const std::shared_ptr<Object>& item,
                                    Selector action);

    // Events: backends post, the run loop dispatches them each pass.
    void PostEvent(const Event& e, bool atStart = false);
    // The first queued event of the mask, running passes in the mode until `until`
    // (clock seconds); nothing then.
    std::optional<Event> NextEvent(uint64_t mask, double until, Foundation::RunLoopMode mode, bool dequeue);
    void SendEvent(const Event& e);
    const Event* CurrentEvent() const { return m_currentEvent; }
    // The keyboard state: the modifier flags of the last event sent.
    uint64_t CurrentModifierFlags() const { return m_modifierFlags; }
    // The pointer in the window's coordinates outside the event stream: the backend's
    // answer, else where the last mouse event in that window was (the origin for none).
    Point PointerLocationInWindow(Window& window) const;
    // Whether the left button is down, by the mouse events sent so far.
    bool LeftMouseButtonPressed() const { return m_leftButtonDown; }
    std::size_t QueuedEventCount() const { return m_events.size(); }

    // The process's arguments as given (options too), for a delegate that reads its own.
    const std::vector<std::string>& Arguments() const { return m_arguments; }
    void SetArguments(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }

    void FinishLaunching();
    // Runs the main loop until Stop or Terminate.
    void Run();
    void Stop() { m_running = false; }
    // Asks the delegate ("applicationShouldTerminate:"), then the document controller
    // (its review of edited documents); later waits for the reply.
    void Terminate(const std::shared_ptr<Object>& sender = nullptr);
    void ReplyToApplicationShouldTerminate(bool terminate);
    bool IsTerminated() const { return m_terminated; }

    // Runs a nested loop in the modal-panel mode until StopModal or AbortModal; other
    // windows get no events meanwhile.
    long RunModalForWindow(const std::shared_ptr<Window>& window);
    long RunModal(ModalRequest& request);
    void StopModal() { StopModalWithCode(kModalResponseStop); }
    void StopModalWithCode(long code);
    void AbortModal() { StopModalWithCode(kModalResponseAbort); }
    std::shared_ptr<Window> ModalWindow() const;

    void Beep();

    // The standard About panel: a small window with the program's name, version and
    // build text from the program's information; a "Version" option replaces the build
    // text. One panel, brought to the front again.
    void OrderFrontStandardAboutPanel(const std::map<std::string, std::string>& options);
    std::shared_ptr<Window> AboutPanel() const { return m_aboutPanel; }
    // The texts the panel shows: name, version line.
    struct AboutPanelTexts {
        std::string name, version;
    };
    const std::optional<AboutPanelTexts>& LastAboutPanel() const { return m_aboutTexts; }

    // The program's defaults domain ("com.skeinhub.dirozarida1"): window frames autosave
    // there. Null until a domain is set.
    void SetDefaultsDomain(const std::string& domain);
    Foundation::UserDefaults* Defaults() const { return m_defaults.get(); }
    const std::string& DefaultsDomain() const { return m_defaultsDomain; }

    // Windows join when ordered front and leave when closed; a window closed by the user
    // (`closed`) may be the last one, after which the delegate may ask to quit.
    void AddWindow(const std::shared_ptr<Window>& w);
    void RemoveWindow(const Window& w, bool closed = false);
    void SetKeyWindow(const std::shared_ptr<Window>& w);
    void SetMainWindow(const std::shared_ptr<Window>& w);

private:
    static bool ValidateOwnOrder(Object& target, const std::shared_ptr<Object>& item);
    std::size_t DispatchQueued(Foundation::RunLoopMode mode);
    void EndOfPass();
    bool AcceptsEventNow(const Event& e) const;
    void TerminateNow();

    std::shared_ptr<Backend> m_backend;
    std::vector<std::shared_ptr<Window>> m_windows;
    std::weak_ptr<Window> m_keyWindow, m_mainWindow;
    std::shared_ptr<Menu> m_mainMenu;
    std::weak_ptr<Object> m_delegate;
    std::shared_ptr<Object> m_documentController;
    std::deque<Event> m_events;
    const Event* m_currentEvent = nullptr;
    bool m_handledEvent = false, m_running = false, m_launched = false, m_terminated = false, m_terminating = false;
    int m_dispatchBlocked = 0;
    uint64_t m_modifierFlags = 0;
    std::weak_ptr<Window> m_pointerWindow;
    Point m_pointerLocation;
    bool m_leftButtonDown = false;
    struct ModalSession {
        std::weak_ptr<Window> window;
        std::optional<long> code;
    };
    std::vector<ModalSession> m_modal;
    std::shared_ptr<void> m_source, m_passObserver;
    std::unique_ptr<Foundation::UserDefaults> m_defaults;
    std::string m_defaultsDomain;
    std::vector<std::string> m_arguments;
    std::shared_ptr<Window> m_aboutPanel;
    std::optional<AboutPanelTexts> m_aboutTexts;
};

} // namespace QorPlatform::AppKit
