#include "Apps/Modify/ModifyProgram.h"

#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Doc/DocumentController.h"
#include "Apps/Modify/Doc/DocumentWindowController.h"
#include "Apps/Modify/MainMenu.h"
#include "Apps/Modify/Miscellaneous/SmallInterfaceClasses.h"
#include "Apps/Modify/Miscellaneous/SubMenus.h"
#include "Apps/Modify/Panels/Preferences/Preferences.h"
#include "Apps/Modify/Panels/StitchCoordinates.h"
#include "Apps/Modify/SharedData.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "SkeinhubUI1/Core/ProgramHelp.h"
#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Hoops/HoopsUpdate.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ApplicationMain.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/RunLoop.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/ProgramSetup.h"
#include "SkeinhubUI1/Core/FrameworkEntry.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"

#include <algorithm>

#include <cstdio>
#include <filesystem>

namespace Modify {

using namespace QorPlatform;
using namespace QorSoftware;

namespace {

constexpr const char* kProgramName = "qor-modify";
constexpr const char* kUsage =
    "Usage: qor-modify [--screenshot FILE] [--edit-qh4-in-stitch-editor] [FILE...]\n"
    "The stitch editor: opens each design (Qh4 containers and the machine formats) in a window of its own.\n"
    "  --screenshot FILE              write the first document window's PNG once it has settled, then quit\n"
    "                                 (always a new instance, which never hands its files to a running one)\n"
    "  --edit-qh4-in-stitch-editor    serve an edit session of the program that started this one\n"
    "  --help                         show this help\n"
    "  --version                      show the version\n";

class ModifySettingsProvider : public SettingsProvider::DefaultSettingsProvider {
public:
    explicit ModifySettingsProvider(bool flag) : DefaultSettingsProvider(flag) {}
    SettingsProvider::ISettingsProvider* Clone() const override { return new ModifySettingsProvider(*this); }
};

} // namespace

void RunStartupSteps(const StartupCalls* calls)
{
    if (calls) {
        calls->installSettingsProvider();
        calls->initializeHoops();
        calls->initializeFramework();
        return;
    }
    {
        // The lock's set keeps a copy of its own.
        const ModifySettingsProvider provider(true);
        SettingsProvider::Singleton::Lock lock;
        lock.set(provider);
    }
    Hoops::Sqlite::InitializeHoopsOnMac();
    {
        SettingsProvider::Singleton::Lock lock;
        InitSettingsProvider_QorUIFramework(lock.get());
    }
}

// ---- the delegate

void ProgramDelegate::Describe(Foundation::ClassBuilder<ProgramDelegate>& c)
{
    using Foundation::Value;
    c.Method("applicationWillFinishLaunching:", [](ProgramDelegate& d, const Value&) { d.applicationWillFinishLaunching(); })
        .Method("applicationDidFinishLaunching:", [](ProgramDelegate& d, const Value&) { d.applicationDidFinishLaunching(); })
        .Method("applicationShouldOpenUntitledFile:", [](ProgramDelegate&, const Value&) { return true; })
        .Method("applicationOpenUntitledFile:", [](ProgramDelegate&, const Value&) { return false; })
        .Method("applicationWillTerminate:", [](ProgramDelegate&, const Value&) {
            if (auto* defaults = AppKit::Application::Shared()->Defaults())
                defaults->Synchronize();
        })
        .Method("applicationShouldTerminateAfterLastWindowClosed:",
                [](ProgramDelegate&, const Value&) { return DocumentController::startedWithEditSession(); });
    using Sender = std::shared_ptr<Foundation::Object>;
    c.Action("qorOrderFrontStandardAboutPanel:", [](ProgramDelegate&, const Sender&) {
        Services::ProgramHelp::OrderFrontAboutPanel();
    });
    c.Action("actnShowHelp:", [](ProgramDelegate& d, const Sender& sender) {
        d.help().ShowHelpForSender(sender, "-[AppDelegate actnShowHelp:]");
    });
    c.Action("qorUiFrameworkActnShowHelp:", [](ProgramDelegate& d, const Sender& sender) {
        d.help().ShowHelpForSender(sender, "-[AppDelegate qorUiFrameworkActnShowHelp:]");
    });
    // The Help menu's own item: the start page (launchSkeinhubHelpWithIdentifierOrNil: with nil).
    c.Action("launchSkeinhubHelpAtRoot:", [](ProgramDelegate& d, const Sender&) { d.help().ShowHelpWithIdentifier(nullptr); });
    c.Action("actnShowHelpKeyboardShortcuts:", [](ProgramDelegate& d, const Sender&) {
        d.help().ShowHelpWithIdentifier("KeyboardShortcuts");
    });
    c.Action("mdfyActnHelpLearningCenter:", [](ProgramDelegate& d, const Sender&) {
        d.help().OpenLearningCenter(Services::BuiltInHelpBaseUrl(Services::ELaunchSkeinhubHelpApplication::Modify) +
                                    "LearningCenter/");
    });
    c.Action("mdfyActnHelpFAQs:", [](ProgramDelegate& d, const Sender&) {
        d.help().OpenFAQs(Services::BuiltInHelpBaseUrl(Services::ELaunchSkeinhubHelpApplication::Modify) + "FAQ/");
    });
    c.Action("mdfyActnMainPanel:", [](ProgramDelegate& d, const Sender&) { d.mdfyActnMainPanel(); });
    c.Action("mdfyActnShowXYPanel:", [](ProgramDelegate& d, const std::shared_ptr<Foundation::Object>&) { d.mdfyActnShowXYPanel(); });
    c.Action("mdfyActnShowPreferencesPanel:", [](ProgramDelegate& d, const Sender&) { d.mdfyActnShowPreferencesPanel(); });
    c.Method("selectPreferencesTab:withIdentifier:", [](ProgramDelegate& d, const Value& arguments) {
        const auto* both = arguments.Array();
        if (both && both->size() == 2)
            d.selectPreferencesTab((*both)[0].AsObject(), (*both)[1].AsString());
        return Value();
    });
    c.Method("actnShowHelpWithIdentifier:", [](ProgramDelegate& d, const Value& identifier) {
        d.actnShowHelpWithIdentifier(identifier.AsString());
        return Value();
    });
    c.Action("mdfyActnPasteAsNewDocument:", [](ProgramDelegate& d, const Sender& sender) { d.mdfyActnPasteAsNewDocument(sender); });
    c.Method("validateMenuItem:", [](ProgramDelegate& d, const Value& item) { return d.validateMenuItem(item.AsObject()); });
    c.Action("performZoom:", [](ProgramDelegate&, const std::shared_ptr<Foundation::Object>&) {
        if (auto window = AppKit::Application::Shared()->MainWindow())
            window->PerformZoom();
    });
}

ProgramDelegate::ProgramDelegate()
    : m_help(std::make_unique<Services::ProgramHelp>(Services::ELaunchSkeinhubHelpApplication::Modify,
                                                             kModifyDefaultsDomain))
{
}

ProgramDelegate::~ProgramDelegate() = default;

void ProgramDelegate::mdfyActnMainPanel()
{
    postPanelNotification();
}

bool ProgramDelegate::showMainPanelOnStart()
{
    auto* defaults = AppKit::Application::Shared()->Defaults();
    return defaults && defaults->BoolForKey(kShowMainPanelOnStartKey);
}

void ProgramDelegate::setShowMainPanelOnStart(bool show)
{
    if (auto* defaults = AppKit::Application::Shared()->Defaults())
        defaults->SetObject(kShowMainPanelOnStartKey, Foundation::Value(show));
}

void ProgramDelegate::mdfyActnPasteAsNewDocument(const std::shared_ptr<Foundation::Object>& sender)
{
    if (!Document::canPaste())
        return;
    Document::SubDesignList designs;
    std::shared_ptr<QORHoopIdentifier> hoop;
    std::shared_ptr<libQh4::Background> background;
    std::string title;
    if (QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(designs, &hoop, &background, SharedData::hoopDatabase().get(),
                                                                &title)) {
        if (!Document::fixDesignsIfNecessary(designs))
            return;
        if (auto dc = AppKit::DocumentController::Shared()) {
            const auto before = dc->Documents();
            dc->Perform(Foundation::Sel("newDocument:"), Foundation::Value(sender));
            for (const auto& made : dc->Documents()) {
                if (std::find(before.begin(), before.end(), made) != before.end())
                    continue;
                if (auto doc = std::dynamic_pointer_cast<Document>(made)) {
                    doc->pasteDesigns(designs, background, hoop, true);
                    doc->engageSelectionTool();
                    return;
                }
            }
        }
    }
    RunAlertPanel_Warning("Error", "Could not create new document for 'Paste into New Window'");
}

bool ProgramDelegate::validateMenuItem(const std::shared_ptr<Foundation::Object>& object)
{
    auto item = std::dynamic_pointer_cast<AppKit::ValidatedItem>(object);
    if (!item || item->Action() != Foundation::Sel("mdfyActnPasteAsNewDocument:"))
        return true;
    return m_fCanPaste.GetFact([] { return static_cast<signed char>(Document::canPaste()); }) != 0;
}

void ProgramDelegate::setURLForKey(const Foundation::Url& url, const std::string& key)
{
    QorSoftware::RememberFolderOfUrl(url, key);
}

Foundation::Url ProgramDelegate::samplesURLforKey(const std::string& key)
{
    return QorSoftware::SamplesFolderUrl(key);
}

Foundation::Url ProgramDelegate::myDesignsURLforKey(const std::string& key)
{
    return QorSoftware::MyDesignsFolderUrl(key);
}

void ProgramDelegate::mdfyActnShowPreferencesPanel()
{
    if (!m_preferences) {
        m_preferences = Foundation::Make<Preferences>();
        m_preferences->setIsMetric(SharedData::configureSettings().IsMetricAsBool());
    }
    m_preferences->ShowWindow();
}

void ProgramDelegate::selectPreferencesTab(const std::shared_ptr<Foundation::Object>&, const std::string& identifier)
{
    mdfyActnShowPreferencesPanel();
    m_preferences->selectTabWithIdentifier(identifier);
}

void ProgramDelegate::actnShowHelpWithIdentifier(const std::string& identifier)
{
    help().ShowHelpWithIdentifier(identifier.c_str());
}

void ProgramDelegate::mdfyActnShowXYPanel()
{
    if (!m_stitchCoordinates) {
        m_stitchCoordinates = StitchCoordinates::Make();
        // Dropped when its window closes; the next command makes a new one.
        if (auto window = m_stitchCoordinates->GetWindow()) {
            std::weak_ptr<ProgramDelegate> weak = std::static_pointer_cast<ProgramDelegate>(shared_from_this());
            m_stitchCoordinatesClosing = Foundation::NotificationCenter::Default().AddObserver(
                AppKit::kWindowWillCloseNotification, window, [weak](const Foundation::Notification&) {
                    if (!weak.expired())
                        Foundation::DispatchAsyncMain([weak] {
                            if (auto d2 = weak.lock()) {
                                d2->m_stitchCoordinates.reset();
                                d2->m_stitchCoordinatesClosing = {};
                            }
                        });
                });
        }
    }
    m_stitchCoordinates->ShowWindow();
}

void ProgramDelegate::applicationWillFinishLaunching()
{
    // After the launch's own openings (a later turn of the main loop): an untitled
    // document only when the launch opened nothing.
    Foundation::DispatchAsyncMain([] {
        auto dc = AppKit::DocumentController::Shared();
        if (!dc || !dc->Documents().empty())
            return;
        std::string error;
        if (!dc->OpenUntitledDocumentAndDisplay(true, error))
            Foundation::Log("Untitled document: %s", error.c_str());
    });
}

void ProgramDelegate::applicationDidFinishLaunching()
{
    auto dc = AppKit::DocumentController::Shared();
    for (const auto& file : m_launchFiles)
        dc->OpenDocumentWithContentsOfUrl(Foundation::Url::FileUrlWithPath(file), true);
    dc->OfferLeftoverAutosaves();
    if (showMainPanelOnStart())
        mdfyActnMainPanel();
    // After the untitled document of the launch has its window.
    std::weak_ptr<ProgramDelegate> weak = std::static_pointer_cast<ProgramDelegate>(shared_from_this());
    Foundation::DispatchAsyncMain([weak] {
        Foundation::DispatchAsyncMain([weak] {
            if (auto d = weak.lock())
                d->firstTimeZoom();
        });
    });
}

void ProgramDelegate::firstTimeZoom()
{
    auto* defaults = AppKit::Application::Shared()->Defaults();
    if (!defaults || !defaults->BoolForKey(kFirstTimeRunKey))
        return;
    defaults->SetObject(kFirstTimeRunKey, Foundation::Value(false));
    // Only an untitled window is zoomed, once in the program's life.
    for (const auto& doc : AppKit::DocumentController::Shared()->Documents()) {
        auto window = doc->WindowForSheet();
        if (window && !doc->HasFile() && !window->IsZoomed())
            window->PerformZoom();
    }
}

std::shared_ptr<ProgramDelegate> PrepareModifyApplication(const std::vector<std::string>& files)
{
    auto app = AppKit::Application::Shared();
    if (app->DefaultsDomain().empty())
        app->SetDefaultsDomain(kModifyDefaultsDomain);
    if (auto* defaults = app->Defaults()) {
        ConfigureSettings::RegisterSettingDefaults(*defaults);
        defaults->RegisterDefaults({{kFirstTimeRunKey, Foundation::Value(true)}, {kShowMainPanelOnStartKey, Foundation::Value(true)}});
    }
    auto dc = DocumentController::load();
    RegisterDocumentLayout();
    RegisterSubMenusLayout();
    RegisterSmallInterfaceClasses();
    app->SetMainMenu(MakeModifyMainMenu(*dc));
    dc->StartAutosaving();
    auto delegate = Foundation::Make<ProgramDelegate>();
    delegate->SetLaunchFiles(files);
    app->SetDelegate(delegate);
    return delegate;
}

int ModifyMain(int argc, char** argv)
{
    const Services::ProgramLifetime lifetime;
    bool editSession = false;
    const auto line = Services::ParseDocumentProgramCommandLine(kProgramName, kUsage, argc, argv, [&](const std::string& a) {
        if (a != kEditSessionArgument)
            return false;
        editSession = true;
        return true;
    });
    if (line.exitStatus)
        return *line.exitStatus;
    const std::string& screenshot = line.screenshot;
    const std::vector<std::string> files = Services::DocumentFilesFromArguments(kProgramName, line.arguments);

    Foundation::SetProgramInformation(Foundation::kProgramNameKey, kProgramDisplayName);
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, QOR_SUITE_VERSION);
    Foundation::SetProgramInformation(Foundation::kProgramBuildKey, QOR_BUILD_NUMBER);

    RunStartupSteps();
    DocumentController::setupParamsWithArgc(argc, argv);
    auto app = AppKit::Application::Shared();
    app->SetDefaultsDomain(kModifyDefaultsDomain);
    std::shared_ptr<void> accepting;
    // The instigator of an edit session talks to the process it launched.
    if (screenshot.empty() && !editSession) {
        if (const auto status = AppKit::HandOverOrAcceptLaterStarts(kModifyDefaultsDomain, files, accepting, kProgramName))
            return *status;
    }
    auto delegate = PrepareModifyApplication(files);
    // The screenshot is scheduled on the main loop's first turn, after launching opened the files.
    return AppKit::QtBackend::RunApplicationWithScreenshot(argc, argv, delegate, screenshot, kProgramName,
                                                           [](std::function<void()> f) { Foundation::DispatchAsyncMain(std::move(f)); });
}

} // namespace Modify
