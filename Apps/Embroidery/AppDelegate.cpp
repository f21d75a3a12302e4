/*
 * Handles what the embroidery editor does as a whole program: start and exit, designs handed over
 * on a named pasteboard, the About panel, help and web pages. Describe ties selector names to the
 * methods, so the application and the menus reach them by name. Startup runs partly at once and
 * partly in blocks queued on the main loop, and the order of the two decides whether an untitled
 * document appears. Help goes through one of two lookups built on demand, web pages through
 * OpenAddress, and both paths record the address in m_opened.
 */
#include "Apps/Embroidery/AppDelegate.h"

#include "Apps/Embroidery/AppDocumentController.h"
#include "Apps/Embroidery/ApplicationScripting.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Fundamentals/Base64.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/SharedPasteboard.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Task.h"
#include "SharedCode/ProgramSetup.h"
#include "SkeinhubUI1/Integration/CheckUpdate/CheckUpdate.h"
#include "Skeinhub/IdentityService.h"
#include "Skeinhub/SessionStore.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

#include <cstdlib>

namespace QorSoftware::Studio {

using namespace QorPlatform;
using Foundation::Value;
using ObjectPtr = std::shared_ptr<Foundation::Object>;

// A global in spite of its prefix, shared with AppDocumentController: code that wants a new
// document sets it, and the controller clears it once an untitled document has opened with the
// wizard allowed.
bool m_newDocument = false;

// The signal has the same name as the launch argument, so one word reaches both a program being
// started and one already running.
Foundation::NotificationSignal OpenNewDocFromPasteboardSignal()
{
    return {"/com/skeinhub/dirozarida1/Embroidery", "com.skeinhub.dirozarida1.Embroidery", kOpenNewDocFromPasteboard};
}

namespace {

// The most passes the About panel's quote removal takes.
constexpr int kMaxQuoteRemovalPasses = 256;

// May be null; callers test the result before using it.
Foundation::UserDefaults* Defaults() { return AppKit::Application::Shared()->Defaults(); }

// Removes one quote per pass, searching from the start again. "1.2" with both its quotes loses the
// first in pass 0 and the second in pass 1, and pass 2 finds none and stops. Quotes beyond the
// pass limit stay in the text.
std::string WithoutQuotes(std::string text)
{
    for (int pass = 0; pass < kMaxQuoteRemovalPasses; ++pass) {
        const auto at = text.find('"');
        if (at == std::string::npos)
            break;
        text.erase(at, 1);
    }
    return text;
}

} // namespace

void AppDelegate::Describe(Foundation::ClassBuilder<AppDelegate>& c)
{
    // The handler type is a plain function pointer, so a handler cannot capture anything and gets
    // the delegate as its argument.
    auto action = [&c](const char* name, void (*f)(AppDelegate&, const ObjectPtr&)) { c.Action(name, f); };
    c.Method("applicationWillFinishLaunching:", [](AppDelegate& d, const Value&) { d.applicationWillFinishLaunching(); })
        .Method("applicationDidFinishLaunching:", [](AppDelegate& d, const Value&) { d.applicationDidFinishLaunching(); })
        .Method("applicationWillTerminate:", [](AppDelegate& d, const Value&) { d.applicationWillTerminate(); })
        .Method("applicationShouldOpenUntitledFile:", [](AppDelegate&, const Value&) { return true; })
        .Method("applicationOpenUntitledFile:", [](AppDelegate&, const Value&) { return false; })
        .Method("applicationShouldHandleReopen:", [](AppDelegate&, const Value&) {
            // Set before the answer goes back, so an untitled document opened because of the
            // reopen can offer the wizard.
            m_newDocument = true;
            return true;
        });
    action("qorOrderFrontStandardAboutPanel:", [](AppDelegate& d, const ObjectPtr&) { d.qorOrderFrontStandardAboutPanel(); });
    action("studioHelpLearningCenter:", [](AppDelegate& d, const ObjectPtr&) { d.studioHelpLearningCenter(); });
    action("studioHelpFAQs:", [](AppDelegate& d, const ObjectPtr&) { d.studioHelpFAQs(); });
    action("checkForUpdate:", [](AppDelegate& d, const ObjectPtr&) { d.checkForUpdate(); });
    action("skeinhubOptions:", [](AppDelegate&, const ObjectPtr&) { SendToMachine::PerformSkeinhubOptions(); });
    action("actnShowHelp:", [](AppDelegate& d, const ObjectPtr& sender) { d.actnShowHelp(sender); });
    action("actnShowHelpKeyboardShortcuts:", [](AppDelegate& d, const ObjectPtr&) { d.actnShowHelpWithIdentifier("KeyboardShortcuts"); });
    // A null identifier means none was given, which launchSkeinhubHelp keeps distinct from an
    // empty one.
    action("launchSkeinhubHelpAtRoot:", [](AppDelegate& d, const ObjectPtr&) { d.launchSkeinhubHelpWithIdentifierOrNil(nullptr); });
    action("launchSkeinhubHelp:", [](AppDelegate& d, const ObjectPtr& sender) { d.launchSkeinhubHelp(sender); });
    action("qorUiFrameworkActnShowHelp:", [](AppDelegate& d, const ObjectPtr& sender) { d.launchSkeinhubHelp(sender); });
}

void AppDelegate::initialize()
{
    // Only the starting value: firstTimeZoom stores false under the same key when the first run
    // has been dealt with.
    if (auto* defaults = Defaults())
        defaults->RegisterDefaults({{kFirstTimeRunKey, Value(true)}});
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    // Only the application's own delegate: a later one (tests) keeps the observer.
    if (!AppKit::Application::Shared()->Delegate())
        ApplicationScripting::shutdownQorScripting();
    // An id of 0 means nothing is registered; applicationWillTerminate resets it after removal, so
    // the observer is not removed twice.
    if (m_pasteboardObserver)
        Foundation::RemoveDistributedNotificationObserver(m_pasteboardObserver);
}

void AppDelegate::awakeFromNib() { m_newDocument = true; }

// ---- launching

void AppDelegate::applicationWillFinishLaunching()
{
    // After the launch's own openings (a later turn of the main loop): an untitled
    // document only when the launch opened nothing.
    Foundation::DispatchAsyncMain([] {
        // Looked up when the block runs, so documents opened in the meantime count.
        auto dc = AppKit::DocumentController::Shared();
        if (!dc || !dc->Documents().empty())
            return;
        // Must come before the opening, which reads the flag and clears it.
        m_newDocument = true;
        std::string error;
        if (!dc->OpenUntitledDocumentAndDisplay(true, error))
            Foundation::Log("Untitled document: %s", error.c_str());
    });
    // Runs now, ahead of the block queued above: a document opened from the pasteboard is then
    // already in the list, and the block adds no untitled one.
    parseLaunchArguments();
    ApplicationScripting::setupQorScripting();
}

void AppDelegate::parseLaunchArguments()
{
    // A substring is enough, so the word may carry leading dashes. There is no stop at the first
    // match: two matching arguments read the pasteboard twice.
    for (const auto& argument : AppKit::Application::Shared()->Arguments())
        if (argument.find(kOpenNewDocFromPasteboard) != std::string::npos)
            openNewDocFromPasteboard();
}

void AppDelegate::applicationDidFinishLaunching()
{
    auto dc = AppKit::DocumentController::Shared();
    for (const auto& file : m_launchFiles)
        dc->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(file), true);
    // What an earlier run left unsaved is offered back.
    dc->OfferLeftoverAutosaves();
    // Only a stored session is asked about, off the main thread: the answer is not used,
    // so a slow or absent network never holds up the start.
    if (const std::string token = Skeinhub::RetrieveSessionToken(); !token.empty())
        Foundation::DispatchAsyncGlobal([token] { Skeinhub::IMS_CurrentUser(Skeinhub::SessionToken{token}); });
    // Weak, so neither the queued block nor the observer keeps the delegate alive.
    // shared_from_this needs the delegate to be owned by a shared_ptr already.
    std::weak_ptr<AppDelegate> weak = std::static_pointer_cast<AppDelegate>(shared_from_this());
    // A delay of 0 on the main loop: after the after-launch opening queued before it.
    Foundation::DispatchAsyncMain([weak] {
        if (auto d = weak.lock())
            d->firstTimeZoom();
    });
    // From here on a running program takes hand-overs through the same method as the launch
    // argument.
    m_pasteboardObserver = Foundation::AddDistributedNotificationObserver(OpenNewDocFromPasteboardSignal(), [weak](const std::string&) {
        if (auto d = weak.lock())
            d->openNewDocFromPasteboard();
    });
    // Called directly, so it starts before the queued firstTimeZoom gets its turn.
    if (m_afterLaunch)
        m_afterLaunch();
}

void AppDelegate::applicationWillTerminate()
{
    if (m_pasteboardObserver)
        Foundation::RemoveDistributedNotificationObserver(m_pasteboardObserver);
    // Tells the destructor that the observer is gone.
    m_pasteboardObserver = 0;
    IPC::CleanupAllMessageTargetMacSingletonInstances();
    if (auto* defaults = Defaults())
        defaults->Synchronize();
}

void AppDelegate::openNewDocFromPasteboard()
{
    // Shared with the family tree assistant, another program of the user.
    auto pasteboard = AppKit::SharedPasteboard::WithName(kFamilyTreePasteboardName);
    if (!pasteboard)
        return;
    const auto text = pasteboard->StringForType();
    // Without text no document is opened at all, unlike unreadable data, which leaves an empty one
    // behind.
    if (!text)
        return;
    const std::vector<uint8_t> bytes = Data::base64_decode(*text);
    auto dc = AppKit::DocumentController::Shared();
    std::string error;
    // The cast gives null both when the opening failed and when the document is of another class;
    // either way there is nothing to read into.
    auto doc = std::dynamic_pointer_cast<EmbroideryDocument>(dc->OpenUntitledDocumentAndDisplay(true, error));
    if (!doc)
        return;
    // The untitled document stays; the reader's message says why it is empty.
    if (!doc->ReadFromData(bytes, kQh4DocumentType, error))
        doc->PresentError("The design handed over could not be opened.", error);
}

void AppDelegate::firstTimeZoom()
{
    auto* defaults = Defaults();
    if (!defaults || !defaults->BoolForKey(kFirstTimeRunKey))
        return;
    // Stored before the loop, so the first run is over even if no window qualifies for the zoom.
    defaults->SetObject(kFirstTimeRunKey, Value(false));
    for (const auto& doc : AppKit::DocumentController::Shared()->Documents()) {
        auto window = doc->WindowForSheet();
        // Zooming is a toggle, so a window already zoomed would shrink back. Documents that have a
        // file keep their window as it is.
        if (window && !doc->HasFile() && !window->IsZoomed())
            window->PerformZoom();
    }
}

// ---- About and the web pages

void AppDelegate::qorOrderFrontStandardAboutPanel()
{
    auto app = AppKit::Application::Shared();
    const auto verbose = Foundation::ProgramInformation(Foundation::kProgramVerboseBuildKey);
    // The keyboard as the last event left it: the menu's click or key.
    const bool option = (app->CurrentModifierFlags() & AppKit::kAlternateKeyMask) != 0;
    // An absent, empty or "0" build text counts as none and leads to the plain panel, even with
    // Option held.
    if (verbose && option && !verbose->empty() && *verbose != "0") {
        app->OrderFrontStandardAboutPanel({{AppKit::kAboutPanelVersionKey, WithoutQuotes(*verbose)}});
        return;
    }
    app->OrderFrontStandardAboutPanel({});
}

// A stored setting replaces the whole address, not just its base. A missing or empty value, or one
// that is not text, falls back to the built-in address.
std::string AppDelegate::AddressSetting(const char* key, const std::string& builtIn) const
{
    if (auto* defaults = Defaults()) {
        // The value is held: a text pointer into a temporary would dangle.
        const Foundation::Value stored = defaults->ObjectForKey(key);
        if (const std::string* text = stored.String(); text && !text->empty())
            return *text;
    }
    return builtIn;
}

void AppDelegate::OpenAddress(const std::string& address)
{
    // Recorded before the opening, so OpenedAddresses lists the request even when the environment
    // has no opener.
    m_opened.push_back(address);
    const auto environment = m_helpEnvironment ? *m_helpEnvironment : Services::DefaultHelpEnvironment(kEmbroideryDefaultsDomain);
    if (environment.open)
        environment.open(address);
}

void AppDelegate::studioHelpLearningCenter()
{
    const std::string base = Services::BuiltInHelpBaseUrl(Services::ELaunchSkeinhubHelpApplication::Embroidery);
    OpenAddress(AddressSetting(kLearningCenterUrlKey, base + "LearningCenter/"));
}

void AppDelegate::studioHelpFAQs()
{
    // OpenFAQsForBundle: the program's name and version as the query.
    auto keep = [](unsigned char ch) { return std::isalnum(ch) != 0 || ch == '-' || ch == '.' || ch == '_' || ch == '~'; };
    const std::string name = Foundation::ProgramInformation(Foundation::kProgramNameKey).value_or(kProgramDisplayName);
    // A missing version becomes empty text, and the query then ends in "&Version=".
    const std::string version = Foundation::ProgramInformation(Foundation::kProgramShortVersionKey).value_or("");
    const std::string base = Services::BuiltInHelpBaseUrl(Services::ELaunchSkeinhubHelpApplication::Embroidery);
    const std::string page = AddressSetting(kFaqUrlKey, base + "FAQ/");
    // A page ending in "FAQ/" gets "?App=Lumarin%20Embroidery&Version=..." when the display name
    // is used; one that already holds a '?' is continued with '&'.
    OpenAddress(page + (page.find('?') == std::string::npos ? "?" : "&") + "App=" + Foundation::PercentEncoded(name, keep) +
                "&Version=" + Foundation::PercentEncoded(version, keep));
}

void AppDelegate::checkForUpdate()
{
    // Made on the first request and kept, so updateCheck() is null until then and later requests
    // reuse the same object.
    if (!m_check)
        m_check = Foundation::Make<CheckUpdate>();
    m_check->checkForUpdateUsingAutomatic(false, nullptr);
}

void AppDelegate::setEditDesignMenuTitle(const std::string& title)
{
    // The menu item is held weakly; once it is gone the title change does nothing.
    if (auto item = m_editDesignMenuItem.lock())
        item->SetTitle(title);
}

// ---- help

void AppDelegate::SetHelpEnvironment(Services::HelpEnvironment environment)
{
    m_helpEnvironment = std::make_unique<Services::HelpEnvironment>(std::move(environment));
    // Each lookup got its copy of the environment when it was built, so both are dropped and
    // rebuilt on next use. References from an earlier Lookup call end here.
    m_help.reset();
    m_helpCategory.reset();
}

Services::HelpLookup& AppDelegate::Lookup(bool category)
{
    auto& lookup = category ? m_helpCategory : m_help;
    if (!lookup) {
        auto environment = m_helpEnvironment ? *m_helpEnvironment : Services::DefaultHelpEnvironment(kEmbroideryDefaultsDomain);
        // The original opener is copied out first, because the wrapper below takes its place and
        // must call it rather than itself.
        auto open = environment.open;
        // Capturing this relies on the delegate owning the lookups. The address is recorded first;
        // without an opener the wrapper reports false.
        environment.open = [this, open](const std::string& url) {
            m_opened.push_back(url);
            return open ? open(url) : false;
        };
        lookup = std::make_unique<Services::HelpLookup>(Services::ELaunchSkeinhubHelpApplication::Embroidery, std::move(environment));
    }
    return *lookup;
}

void AppDelegate::actnShowHelp(const ObjectPtr& sender)
{
    if (Lookup(false).IsLoggingEnabled())
        Foundation::Log("QorEnableHelpLogging: Help came through %s", "-[AppDelegate actnShowHelp:]");
    showHelpForSender(sender, true);
}

void AppDelegate::showHelpForSender(const ObjectPtr& sender, bool verify)
{
    // The identifier is a property of views and menu items, not a method.
    if (!sender || !sender->Class().FindProperty("identifier"))
        return;
    const std::string id = sender->ValueForKey("identifier").AsString();
    actnShowHelpWithIdentifier(id.c_str(), verify);
}

void AppDelegate::actnShowHelpWithIdentifier(const char* helpId, bool) { Lookup(false).ShowHelp(helpId); }

void AppDelegate::launchSkeinhubHelp(const ObjectPtr& sender)
{
    // The text is a local that must outlive the call below, which gets only a pointer into it.
    const std::string id = sender ? sender->ValueForKey("identifier").AsString() : std::string();
    launchSkeinhubHelpWithIdentifierOrNil(sender ? id.c_str() : nullptr);
}

void AppDelegate::launchSkeinhubHelpWithIdentifierOrNil(const char* helpId) { Lookup(true).ShowHelp(helpId); }

// ---- folders

void AppDelegate::setURLForKey(const Foundation::Url& url, const std::string& key) { RememberFolderOfUrl(url, key); }

Foundation::Url AppDelegate::samplesURLforKey(const std::string& key) { return SamplesFolderUrl(key); }

Foundation::Url AppDelegate::myDesignsURLforKey(const std::string& key) { return MyDesignsFolderUrl(key); }

} // namespace QorSoftware::Studio
