/*
 * Builds the waiting sheet in code, shows the controller's state in it and ends it with a result
 * code. The status label and the Show Brushwise button are bound to keys of the controller, so a
 * setter that announces its key is what makes the sheet redraw. Clicks travel as action names,
 * which Describe ties to methods. Ending the sheet passes the finish or cancel code on, and what
 * was edited does not pass through here. The activator that brings a program to the front is
 * shared by the whole process, apart from any sheet.
 */
#include "SkeinhubUI1/Integration/EditFileInSheet/EditFileInSheet.h"

#include "Fundamentals/InstalledSlot.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <mutex>
#include <unistd.h>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

constexpr double kEditSheetWidth = 420, kEditSheetHeight = 130;

QorSoftware::InstalledSlot<ProgramActivator>& ActivatorSlot()
{
    static QorSoftware::InstalledSlot<ProgramActivator> slot;
    return slot;
}

// Falls back to the first window in the list when there is no main window, and gives false when
// the program has no windows.
bool ActivateOwnWindows()
{
    auto app = AppKit::Application::Shared();
    auto window = app->MainWindow();
    if (!window && !app->Windows().empty())
        window = app->Windows().front();
    if (!window)
        return false;
    window->MakeKeyAndOrderFront();
    return true;
}

void BuildEditFileInSheet(AppKit::LayoutContext& ctx)
{
    const auto owner = ctx.Owner();
    auto window = ctx.Make<AppKit::Window>(Foundation::MakeRect(0, 0, kEditSheetWidth, kEditSheetHeight));
    auto content = window->ContentView();
    auto status = ctx.Make<AppKit::TextField>(Foundation::MakeRect(20, 80, kEditSheetWidth - 40, 24));
    status->SetIdentifier("statusLabel");
    status->SetEditable(false);
    status->SetBezeled(false);
    status->SetDrawsBackground(false);
    content->AddSubview(status);
    ctx.Bind(status, "value", owner, "statusLabelText");

    // The "?" title also marks the help row: it is neither localized nor given a target. Positions
    // count from the left, so with a width of 420 Cancel spans 208 to 298 and Finish 310 to 400,
    // which leaves a margin of 20.
    const struct {
        const char* title;
        const char* identifier;
        const char* action;
        double x, width;
    } buttons[] = {{"?", "helpButton", "qorUiFrameworkActnShowHelp:", 20, 28},
                   {"Show Brushwise", "showMeButton", "clickShowMe:", 60, 130},
                   {"Cancel", "cancelButton", "doCancel:", kEditSheetWidth - 212, 90},
                   {"Finish", "finishButton", "clickFinish:", kEditSheetWidth - 110, 90}};
    for (const auto& b : buttons) {
        auto button = ctx.Make<AppKit::Button>(Foundation::MakeRect(b.x, 16, b.width, 28));
        button->SetTitle(b.title[0] == '?' ? std::string(b.title) : ProgramLocalizedString(b.title));
        button->SetIdentifier(b.identifier);
        content->AddSubview(button);
        // Help goes along the responder chain to the program's help.
        ctx.SetAction(button, b.action, b.title[0] == '?' ? nullptr : owner);
        // Keeps the button disabled until setPidOfEditingApplication announces a process id other
        // than 0.
        if (std::string(b.identifier) == "showMeButton")
            ctx.Bind(button, "enabled", owner, "hasPidOfEditingApplication");
        if (std::string(b.identifier) == "helpButton")
            ctx.Connect("helpButton", button);
    }
    ctx.Connect("window", window);
}

void RegisterEditFileInSheetLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{EditFileInSheet::kLayoutName, BuildEditFileInSheet}}); });
}

} // namespace

void InstallProgramActivator(ProgramActivator activator) { ActivatorSlot().Set(std::move(activator)); }

bool ActivateProgramWithPid(pid_t pid)
{
    // Zero means no program, and an id too large for pid_t may turn negative in clickShowMe's
    // cast; neither reaches the activator.
    if (pid <= 0)
        return false;
    // An installed activator decides alone: when it returns false, the own-window fallback below
    // is not tried.
    if (const ProgramActivator activator = ActivatorSlot().Get())
        return activator(pid);
    return pid == ::getpid() && ActivateOwnWindows();
}

void EditFileInSheet::Describe(Foundation::ClassBuilder<EditFileInSheet>& c)
{
    using E = EditFileInSheet;
    // These names must match the strings used in BuildEditFileInSheet, because bindings, outlets
    // and actions are found by name.
    c.Property("statusLabelText", &E::statusLabelText,
               [](E& e, const std::string& text) { e.setStatusLabelText(text); })
        .Property("hasPidOfEditingApplication", [](const E& e) { return e.hasPidOfEditingApplication(); })
        .Outlet("helpButton", &E::helpButton)
        .Action("clickShowMe:", &E::clickShowMe)
        .Action("clickFinish:", &E::clickFinish)
        .Action("doCancel:", [](E& e, const std::shared_ptr<Foundation::Object>&) { e.doCancel(); });
}

// The base constructor receives just the name; the layout is registered after it, so it must be
// looked up later than construction.
EditFileInSheet::EditFileInSheet() : WindowController(kLayoutName) { RegisterEditFileInSheetLayout(); }

std::string EditFileInSheet::statusLabelText() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_statusLabelText;
}

void EditFileInSheet::setStatusLabelText(std::string text)
{
    // Both announcements stay outside the lock: an observer that reads statusLabelText while being
    // told would otherwise lock the same mutex twice.
    WillChangeValueForKey("statusLabelText");
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_statusLabelText = std::move(text);
    }
    DidChangeValueForKey("statusLabelText");
}

void EditFileInSheet::updateStatusTextOnMainThread(std::string text)
{
    if (Foundation::IsMainThread()) {
        setStatusLabelText(std::move(text));
        return;
    }
    // The queued job holds the sheet weakly, so a text that arrives after the sheet is gone is
    // dropped.
    std::weak_ptr<EditFileInSheet> weak = std::static_pointer_cast<EditFileInSheet>(shared_from_this());
    Foundation::DispatchAsyncMain([weak, text = std::move(text)]() mutable {
        if (auto sheet = weak.lock())
            sheet->setStatusLabelText(std::move(text));
    });
}

void EditFileInSheet::setPidOfEditingApplication(uint32_t pid)
{
    // Announces the derived key rather than the id, since the button is bound to whether an id
    // exists.
    WillChangeValueForKey("hasPidOfEditingApplication");
    m_pid = pid;
    DidChangeValueForKey("hasPidOfEditingApplication");
}

void EditFileInSheet::WindowDidLoad()
{
    WindowController::WindowDidLoad();
    // Replaces the layout's identifier with the help id, which therefore has to be set before the
    // window loads.
    if (auto button = helpButton.lock())
        button->SetIdentifier(m_helpId);
}

void EditFileInSheet::clickShowMe(const std::shared_ptr<Foundation::Object>&)
{
    if (m_pid != 0)
        ActivateProgramWithPid(static_cast<pid_t>(m_pid));
}

void EditFileInSheet::clickFinish(const std::shared_ptr<Foundation::Object>&)
{
    // Asks for the window only when it has loaded, so that ending a sheet never shown does not
    // build one.
    AppKit::EndSheetOf(IsWindowLoaded() ? GetWindow() : nullptr, kFinishCode);
}

void EditFileInSheet::doCancel() { AppKit::EndSheetOf(IsWindowLoaded() ? GetWindow() : nullptr, kCancelCode); }

void EditFileInSheet::finishAsEndingInEditor()
{
    // Uses the cancel code, so whoever began the sheet cannot tell this end from Cancel by the
    // code alone.
    AppKit::EndSheetOf(IsWindowLoaded() ? GetWindow() : nullptr, kCancelCode);
}
