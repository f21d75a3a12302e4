/*
 * Runs the digitizer's start and quit, and answers the menu actions that belong to the whole
 * program instead of one document. Describe ties selector names to the methods, so events and menu
 * clicks arrive by name. The start mode is process-wide state that must be set before
 * applicationDidFinishLaunching, which opens the launch files, decides whether a new document is
 * needed and queues the first-run zoom. The same mode later decides whether closing the last
 * window quits. Panel clicks become notifications or actions sent on without a fixed target, and
 * help requests meet in one method that passes an identifier to m_help.
 */
#include "Apps/Create/AppDelegate.h"

#include "Apps/Create/CreateDocumentController.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/OtherUI/InsertLetteringWC.h"
#include "Apps/Create/OtherUI/SuperDesignViewController.h"
#include "Localization/ProgramStrings.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Apps/Create/Doc/CanSettings.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternSelector_ManageMyFills.h"
#include "SkeinhubUI1/Core/ValueTransformers.h"

#include <atomic>
#include <mutex>

namespace QorSoftware::Create {

using namespace QorPlatform;
using Foundation::Value;

namespace {
// Empty means a plain start, and any value, 0 included, means an edit session. Code below tests
// for presence and not for the number.
std::optional<int32_t> g_startInEditInDigMode;
std::atomic<bool> g_firstUntitledEaten{false};
std::atomic<bool> g_isHiZoom{false};

// Can be null, so each caller checks the pointer before using it.
Foundation::UserDefaults* CreateProgramDefaults() { return AppKit::Application::Shared()->Defaults(); }
} // namespace

void AppDelegate::Describe(Foundation::ClassBuilder<AppDelegate>& c)
{
    // The selector strings are the contract here: a renamed C++ method keeps working, but a
    // changed string no longer matches what callers send.
    c.Method("applicationDidFinishLaunching:", [](AppDelegate& d, const Value&) { d.applicationDidFinishLaunching(); })
        .Method("applicationWillTerminate:", [](AppDelegate& d, const Value&) { d.applicationWillTerminate(); })
        .Method("applicationShouldTerminateAfterLastWindowClosed:",
                [](AppDelegate& d, const Value&) { return d.applicationShouldTerminateAfterLastWindowClosed(); })
        .Method("applicationShouldOpenUntitledFile:", [](AppDelegate&, const Value&) { return true; })
        .Method("validateMenuItem:", [](AppDelegate& d, const Value& item) { return d.validateMenuItem(item); });
    using ObjectPtr = std::shared_ptr<Foundation::Object>;
    c.Action("clickFilmstrip:", [](AppDelegate& d, const ObjectPtr& s) { d.clickFilmstrip(s); })
        .Action("clickMainPanel:", [](AppDelegate& d, const ObjectPtr& s) { d.clickMainPanel(s); })
        .Action("clickPanelGroup:", [](AppDelegate& d, const ObjectPtr& s) { d.clickPanelGroup(s); })
        .Action("fillAreaOptions:", [](AppDelegate& d, const ObjectPtr&) {
            // The three area and column option actions do no editing themselves. Each is sent on
            // under another selector with a null target, so the delegate names no receiver and
            // passes itself as the sender.
            AppKit::Application::Shared()->SendAction(Foundation::Sel("clickEditAreaSettings:"), nullptr, d.shared_from_this());
        })
        .Action("satinAreaOptions:", [](AppDelegate& d, const ObjectPtr&) {
            AppKit::Application::Shared()->SendAction(Foundation::Sel("clickEditSatinAreaSettings:"), nullptr, d.shared_from_this());
        })
        .Action("columnOptions:", [](AppDelegate& d, const ObjectPtr&) {
            AppKit::Application::Shared()->SendAction(Foundation::Sel("clickEditContinuousColumnSettings:"), nullptr,
                                                      d.shared_from_this());
        })
        .Action("lineOptions:", [](AppDelegate&, const ObjectPtr&) {})
        .Action("clickManageMyFills:", [](AppDelegate& d, const ObjectPtr&) { d.clickManageMyFills(); })
        .Action("insertSuperDesigns:", &AppDelegate::insertSuperDesigns)
        .Action("insertLettering:", &AppDelegate::insertLettering)
        .Action("actnShowHelp:", [](AppDelegate& d, const ObjectPtr& s) { d.actnShowHelp(s); })
        .Action("SkeinhubOptions:", [](AppDelegate&, const ObjectPtr&) { QorSoftware::SendToMachine::PerformSkeinhubOptions(); })
        .Action("launchSkeinhubHelp:", [](AppDelegate& d, const ObjectPtr& s) { d.launchSkeinhubHelp(s); })
        .Action("launchSkeinhubHelpAtRoot:", [](AppDelegate& d, const ObjectPtr&) { d.actnShowHelpWithIdentifier(nullptr); })
        .Action("qorUiFrameworkActnShowHelp:", [](AppDelegate& d, const ObjectPtr& s) { d.qorUiFrameworkActnShowHelp(s); })
        .Action("actnShowHelpKeyboardShortcuts:", [](AppDelegate& d, const ObjectPtr&) { d.actnShowHelpKeyboardShortcuts(); })
        .Action("actnHelpFAQs:", [](AppDelegate& d, const ObjectPtr&) { d.actnHelpFAQs(); })
        .Action("actnHelpLearningCenter:", [](AppDelegate& d, const ObjectPtr&) { d.actnHelpLearningCenter(); })
        .Action("qorOrderFrontStandardAboutPanel:", [](AppDelegate& d, const ObjectPtr&) { d.qorOrderFrontStandardAboutPanel(); });
}

void AppDelegate::initialize()
{
    CreateDocumentController::load();
    if (auto* defaults = CreateProgramDefaults()) {
        // Registering true makes a missing key read as a first run. firstTimeZoom later stores
        // false over it, which ends the first-run state for good.
        defaults->RegisterDefaults({{kFirstTimeRunKey, Value(true)}});
        RegisterCanSettingsDefault(*defaults);
    }
    g_isHiZoom = true;
    Foundation::ValueTransformer::SetValueTransformerForName(std::make_shared<QORZoomPercentageTransformer>(8, 3200),
                                                             kCreateZoomTransformerName);
}

bool AppDelegate::isHiZoom() { return g_isHiZoom; }

void AppDelegate::setStartInEditInDigMode(int32_t mode)
{
    // The first mode wins and later calls are ignored: after a call with 2, a call with 0 leaves 2
    // in place.
    if (!g_startInEditInDigMode)
        g_startInEditInDigMode = mode;
}

std::optional<int32_t> AppDelegate::getStartInEditInDigMode() { return g_startInEditInDigMode; }

// exchange returns the old flag and sets it in one atomic step. The first call sees false and
// returns true, later ones see true and return false, and two threads can't both get true.
bool AppDelegate::getIsFirstUntitledDocumentAndEat() { return !g_firstUntitledEaten.exchange(true); }

void AppDelegate::ResetStartStateForTesting()
{
    // Clears the start mode and the untitled flag only; g_isHiZoom keeps what initialize gave it.
    g_startInEditInDigMode.reset();
    g_firstUntitledEaten = false;
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The observer holds the delegate weakly, so a registered callback doesn't keep it alive and
    // does nothing once it is gone.
    std::weak_ptr<AppDelegate> self = std::static_pointer_cast<AppDelegate>(shared_from_this());
    m_observers.push_back(Foundation::NotificationCenter::Default().AddObserver(
        AppKit::kWindowWillCloseNotification, nullptr, [self](const Foundation::Notification& note) {
            if (auto d = self.lock())
                d->windowWillClose(note);
        }));
    // The launch files are opened before the documents are counted below, so a file that opened
    // prevents the extra untitled document on a plain start.
    auto dc = AppKit::DocumentController::Shared();
    for (const auto& file : m_launchFiles)
        dc->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(file), true);
    // Also comes before the count, so documents this call has already brought back are included in
    // it.
    dc->OfferLeftoverAutosaves();
    // Looks for an open document that is already in the edit mode. With a start mode set, an
    // ordinary launch file doesn't count, so a new document is still made beside it. Without a
    // mode, one open document of any kind is enough to skip the new one.
    bool editSessionDocument = false;
    for (const auto& doc : dc->Documents())
        if (auto d = std::dynamic_pointer_cast<DezudizovDocument>(doc); d && d->isInEditInDigitizingMode())
            editSessionDocument = true;
    // An edit session starts in a new document; a plain start with nothing opened too.
    if ((g_startInEditInDigMode && !editSessionDocument) || (!g_startInEditInDigMode && dc->Documents().empty())) {
        // A failure here is logged and launching goes on, so the program can be running with no
        // document.
        std::string error;
        if (!dc->OpenUntitledDocumentAndDisplay(true, error))
            Foundation::Log("New document: %s", error.c_str());
    }
    std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
    // Queued instead of called directly, so the zoom waits until the launch work on the main
    // thread has returned. The weak pointer covers a delegate that is gone by then.
    Foundation::DispatchAsyncMain([weak] {
        if (auto d = weak.lock())
            d->firstTimeZoom();
    });
    // Runs after the documents are open but ahead of the queued zoom. An unset callback is
    // skipped.
    if (m_afterLaunch)
        m_afterLaunch();
}

void AppDelegate::insertSuperDesigns(const std::shared_ptr<Foundation::Object>&)
{
    // The panel is built on the first click only. Both members are assigned at the end of the
    // block, so a panel that is set has its controller set too.
    if (!m_superDesignsPanel) {
        auto panel = LoadGenericFloatingPanel();
        panel->SetTitle(Localization::ProgramLocalizedString("Insert SuperDesigns"));
        auto controller = Foundation::Make<SuperDesignViewController>();
        const auto view = controller->GetView();
        // The panel takes its first size from the view's own frame, so the size is read and
        // applied before the view becomes its content.
        panel->SetContentSize(view->Frame().size);
        panel->SetContentView(view);
        panel->SetFrameAutosaveName("QorCreateInsertSuperDesignsPanel");
        panel->SetMaxSize({800, 800});
        m_superDesignsController = controller;
        m_superDesignsPanel = panel;
    }
    // Outside the block, so a repeated click brings the existing panel forward instead of building
    // a second one.
    m_superDesignsPanel->MakeKeyAndOrderFront();
}

void AppDelegate::insertLettering(const std::shared_ptr<Foundation::Object>&)
{
    if (!m_lettering) {
        m_lettering = Foundation::Make<InsertLetteringWC>();
        // Kept inside the block so that observing starts once per window, however often the
        // command is chosen.
        m_lettering->StartObserving();
    }
    m_lettering->ShowWindow();
}

// An edit session ends with its last window, while a plain start keeps running with none open.
bool AppDelegate::applicationShouldTerminateAfterLastWindowClosed() const { return g_startInEditInDigMode.has_value(); }

void AppDelegate::applicationWillTerminate()
{
    // Writes out pending preference changes before the process ends.
    if (auto* defaults = CreateProgramDefaults())
        defaults->Synchronize();
}

// Zooms the windows of new documents once, on the first run. It depends on initialize having
// registered the key and on the launch documents being open already.
void AppDelegate::firstTimeZoom()
{
    auto* defaults = CreateProgramDefaults();
    if (!defaults)
        return;
    // A nil value counts as a first run as well; only a stored false stops here.
    const Value first = defaults->ObjectForKey(kFirstTimeRunKey);
    if (!first.IsNil() && !first.AsBool())
        return;
    // Stored before the loop, so the chance is used up even when no window qualifies for zooming.
    defaults->SetObject(kFirstTimeRunKey, Value(false));
    for (const auto& doc : AppKit::DocumentController::Shared()->Documents()) {
        auto window = doc->WindowForSheet();
        // Documents with a file keep their window size. Zooming is a toggle in AppKit, so a window
        // already zoomed is skipped, or it would shrink back.
        if (window && !doc->HasFile() && !window->IsZoomed())
            window->PerformZoom();
    }
}

// ---- panels

void AppDelegate::clickFilmstrip(const std::shared_ptr<Foundation::Object>&) { postPanelNotification(); }

void AppDelegate::clickMainPanel(const std::shared_ptr<Foundation::Object>&) { postPanelNotification(); }

// Both panel clicks end here and post the same notification with the delegate as its object, so
// observers can't tell from it which panel was clicked.
void AppDelegate::postPanelNotification()
{
    Foundation::NotificationCenter::Default().Post(kDezudizovPanelChangedNotification, shared_from_this());
}

void AppDelegate::clickPanelGroup(const std::shared_ptr<Foundation::Object>& sender)
{
    auto control = std::dynamic_pointer_cast<AppKit::SegmentedControl>(sender);
    if (!control)
        return;
    // Segment 0 sends clickFilmstrip: and segment 1 sends clickMainPanel:, with the control as
    // sender. Other values, such as -1 when nothing is selected, send nothing.
    const long segment = control->SelectedSegment();
    if (segment == 0 || segment == 1)
        AppKit::Application::Shared()->SendAction(Foundation::Sel(segment == 0 ? "clickFilmstrip:" : "clickMainPanel:"),
                                                  nullptr, sender);
}

std::shared_ptr<Foundation::Object> AppDelegate::activeFilmstrip()
{
    // The request goes out as an action with neither target nor sender, and the caller gets null
    // back.
    AppKit::Application::Shared()->SendAction(Foundation::Sel("clickFilmstrip:"), nullptr, nullptr);
    return nullptr;
}

void AppDelegate::fwdToMainPanelWithHandler(const std::function<void(Foundation::Object&)>&)
{
    AppKit::Application::Shared()->SendAction(Foundation::Sel("clickMainPanel:"), nullptr, shared_from_this());
    AppKit::Application::Shared()->Beep();
}

bool AppDelegate::validateMenuItem(const Value&) const
{
    // Pasting into a new window joins with the document's clipboard commands.
    return true;
}

void AppDelegate::clickManageMyFills()
{
    // The completion handler may run after the delegate is gone, hence the weak pointer. Closing
    // the manager without a change leaves the documents alone, which avoids needless work on their
    // fills.
    std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
    QorRunManageMyFillsWithCompletionHandler(nullptr, [weak](bool changed) {
        // Every open document makes its pattern fills again.
        if (auto d = weak.lock(); d && changed)
            BumpForDocumentChange(DCF_UserFills, nullptr, d.get());
    });
}

// ---- help

void AppDelegate::actnShowHelp(const std::shared_ptr<Foundation::Object>& sender)
{
    // The three help actions share showHelpForSender, so this log line is what tells which of them
    // a request came through.
    if (m_help.IsLoggingEnabled())
        Foundation::Log("QorEnableHelpLogging: Help came through %s", "-[AppDelegate actnShowHelp:]");
    showHelpForSender(sender, true);
}

void AppDelegate::launchSkeinhubHelp(const std::shared_ptr<Foundation::Object>& sender)
{
    if (m_help.IsLoggingEnabled())
        Foundation::Log("QorEnableHelpLogging: Help came through %s", "-[AppDelegate launchSkeinhubHelp:]");
    showHelpForSender(sender, false);
}

void AppDelegate::qorUiFrameworkActnShowHelp(const std::shared_ptr<Foundation::Object>& sender)
{
    if (m_help.IsLoggingEnabled())
        Foundation::Log("QorEnableHelpLogging: Help came through %s", "-[AppDelegate qorUiFrameworkActnShowHelp:]");
    showHelpForSender(sender, false);
}

void AppDelegate::showHelpForSender(const std::shared_ptr<Foundation::Object>& sender, bool verify)
{
    // The identifier is a property of views and menu items, not a method.
    if (!sender || !sender->Class().FindProperty("identifier"))
        return;
    // The string is held in a local because the call below takes a bare character pointer, which
    // must stay valid until that call returns.
    const std::string id = sender->ValueForKey("identifier").AsString();
    actnShowHelpWithIdentifier(id.c_str(), verify);
}

// The identifier may be null: launchSkeinhubHelpAtRoot: passes null to ask for help without naming
// a page.
void AppDelegate::actnShowHelpWithIdentifier(const char* identifier, bool) { m_help.ShowHelpWithIdentifier(identifier); }

// ---- folders

void AppDelegate::setURLForKey(const Foundation::Url& url, const std::string& key) { RememberFolderOfUrl(url, key); }

// Like its two neighbours this is static and only forwards, so documents can use the remembered
// folders without having the delegate at hand.
Foundation::Url AppDelegate::samplesURLforKey(const std::string& key) { return SamplesFolderUrl(key); }

Foundation::Url AppDelegate::myDesignsURLforKey(const std::string& key) { return MyDesignsFolderUrl(key); }

} // namespace QorSoftware::Create
