/*
 * Starts the embroidery editor, from the command line to the running application. EmbroideryMain
 * parses the arguments, runs the startup steps, offers its files to an editor already running, and
 * otherwise builds the application and enters its event loop. The order counts: settings come
 * before what reads them, and the defaults domain is set before the hand-over and the application
 * setup. An action given with --perform waits on a timer until the first document window is ready,
 * and a screenshot is taken only after that.
 */
#include "Apps/Embroidery/EmbroideryProgram.h"

#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/AppDocumentController.h"
#include "SkeinhubUI1/Integration/DrawingPictures/DrawingPictures.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/EmbroideryViewOSX.h"
#include "Apps/Embroidery/MainMenu.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "Databases/DefaultUserThreads.h"
#include "EmbroideryEditing/Window/ConfigureSettingsDefaults.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Hoops/HoopsUpdate.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/NamedImages.h"
#include "Platform/AppKit/ApplicationMain.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/StandardFolders.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/ProgramSetup.h"
#include "SkeinhubUI1/Core/FrameworkEntry.h"
#include "SkeinhubUI1/Core/RememberedFolders.h"

#include <cstdio>
#include <cstdlib>

namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {

// Used for parsing the command line, for the hand-over and as the prefix of error messages.
constexpr const char* kProgramName = "qor-embroidery";
constexpr const char* kUsage =
    "Usage: qor-embroidery [--screenshot FILE] [--perform ACTION] [FILE...]\n"
    "The embroidery editor: opens each design (Qh4 containers, VP3 and the machine formats) in a window of its own.\n"
    "  --screenshot FILE    write the first document window's PNG once it has settled, then quit\n"
    "                       (always a new instance, which never hands its files to a running one)\n"
    "  --perform ACTION     send the action (for example \"lifeViewAssistant:\") along the first\n"
    "                       document window's responder chain once it has settled, before the screenshot\n"
    "  --help               show this help\n"
    "  --version            show the version\n";

} // namespace

// Only fills in the steps and runs none of them, so a caller can replace or empty single steps
// before passing them to RunStartupSteps.
StartupSteps EditorStartupSteps()
{
    StartupSteps steps;
    steps.settingsProvider = [] {
        const StudioSettingsProvider provider(true);
        SettingsProvider::Singleton::Lock lock;
        lock.set(provider);
    };
    steps.hoopCatalogue = [] { Hoops::Sqlite::InitializeHoopsOnMac(); };
    // Works on the provider held by the singleton, so the settingsProvider step has to come first.
    steps.uiFrameworkProvider = [] {
        SettingsProvider::Singleton::Lock lock;
        InitSettingsProvider_QorUIFramework(lock.get());
    };
    steps.configureSettings = [] { EmbroideryEditing::InstallConfigureSettings(kEmbroideryDefaultsDomain); };
    steps.userThreads = [] { Data::InitializeWithDefaultUserThreads(false); };
    return steps;
}

// The list fixes the order, whatever order the fields were filled in. It holds pointers so that
// the functions are not copied, and an empty step is skipped.
void RunStartupSteps(const StartupSteps& steps)
{
    for (const auto* step : {&steps.settingsProvider, &steps.hoopCatalogue, &steps.uiFrameworkProvider,
                             &steps.configureSettings, &steps.userThreads})
        if (*step)
            (*step)();
}

// The two hooks are installed after the steps, when the settings and the hoop catalogue are in
// place.
void RunStartupSteps()
{
    RunStartupSteps(EditorStartupSteps());
    InstallDecorationPropertiesSheet();
    InstallDrawingPictures(Integration::MakeDrawingPictures());
}

namespace {

// The tab pictures stand installed under the suite's data folder, else in the source tree.
std::string TabPictureFolder()
{
    const std::string installed = Foundation::InstallDataFolder();
    // An empty data folder is skipped, as the joined path would otherwise start at the root of the
    // file system.
    if (!installed.empty()) {
        const std::string folder = installed + "/" + kInstalledTabPictureFolder;
        if (Foundation::IsDirectory(folder))
            return folder;
    }
    // The folder is joined at compile time, so the macro must be a string literal.
    return QOR_EMBROIDERY_RESOURCES "/TabPictures";
}

} // namespace

// Builds the application in dependency order and returns its delegate, which still has to be given
// the work to do after launch.
std::shared_ptr<AppDelegate> PrepareEditorApplication(const std::vector<std::string>& files)
{
    AppKit::AddNamedImageFolder(TabPictureFolder());
    auto app = AppKit::Application::Shared();
    // A domain that is already set is kept. EmbroideryMain sets it earlier, so this serves callers
    // that did not.
    if (app->DefaultsDomain().empty())
        app->SetDefaultsDomain(kEmbroideryDefaultsDomain);
    ConfigureSettings::RegisterApplicationDefaults();
    {
        // An unset or empty HOME gives just the folder constant; building a string straight from a
        // null pointer would be undefined.
        const char* home = std::getenv("HOME");
        ObjC::QorInitializeNavLastRootDirectory(std::string(home && *home ? home : "") + kSkeinhubHomeFolder);
    }
    AppDelegate::initialize();
    // The document controller must exist before the menu, which is built from it.
    auto dc = AppDocumentController::load();
    RegisterEmbroideryWindowLayout();
    app->SetMainMenu(MakeEmbroideryMainMenu(*dc));
    dc->StartAutosaving();
    auto delegate = Foundation::Make<AppDelegate>();
    delegate->awakeFromNib();
    // The files are handed over before the delegate is attached, so they are in place when
    // launching begins.
    delegate->SetLaunchFiles(files);
    app->SetDelegate(delegate);
    return delegate;
}

// A returned value is the exit status of a start that ends here; an empty one means this process
// goes on as the editor. The caller must hold on to accepting for as long as the editor runs.
std::optional<int> HandOverToRunningEditor(const std::vector<std::string>& files, bool pasteboardHandOver,
                                           std::shared_ptr<void>& accepting)
{
    const auto status = AppKit::HandOverOrAcceptLaterStarts(kEmbroideryDefaultsDomain, files, accepting, kProgramName);
    // The running editor opens the design waiting on the pasteboard.
    if (status && *status == 0 && pasteboardHandOver)
        Foundation::PostDistributedNotification(OpenNewDocFromPasteboardSignal(), {});
    return status;
}

namespace {

// Takes the first document, in the controller's order, that has a window. Null when there is no
// controller or no window yet.
std::shared_ptr<AppKit::Window> FirstDocumentWindow()
{
    auto dc = AppKit::DocumentController::Shared();
    if (!dc)
        return nullptr;
    for (const auto& doc : dc->Documents())
        if (auto window = doc->WindowForSheet())
            return window;
    return nullptr;
}

} // namespace

// Returns at once; the work is done by a repeating timer, so the event loop must be running or
// about to run.
void PerformOnceSettled(const std::string& action, std::function<bool(const AppKit::Window&)> settled,
                        std::function<void()> then)
{
    // One check every 0.02 s for 20 s is about 1000 checks before giving up.
    constexpr double kCheckSeconds = 0.02, kTimeoutSeconds = 20;
    // Shared because the timer's lambda captures by value and could not change a plain number of
    // its own.
    auto waited = std::make_shared<double>(0);
    // As a user would: only once its menu item would be enabled (the in-hoop check of a
    // design just opened comes a little after the window).
    auto item = Foundation::Make<AppKit::MenuItem>(action, Foundation::Sel(action));
    // The action, both callbacks and the menu item are captured by value, since this function has
    // returned by the first tick.
    Foundation::Timer::Scheduled(kCheckSeconds, true, [=](Foundation::Timer& t) {
        *waited += kCheckSeconds;
        auto app = AppKit::Application::Shared();
        auto window = FirstDocumentWindow();
        // An action sent without a target follows the key window's responder chain, so the
        // document window has to be key first.
        if (window && app->KeyWindow() != window)
            window->MakeKeyAndOrderFront();
        // The window test comes first because settled takes a reference and must not be reached
        // with a null window.
        const bool ready = window && settled(*window) && app->ValidateItem(item, item->Action(), nullptr, false);
        if (!ready && *waited < kTimeoutSeconds)
            return;
        // The timer stops before the action is sent. An action that runs an event loop of its own
        // would otherwise let it fire again.
        t.Invalidate();
        // A timeout and an unanswered action both print the message, and the follow-up still runs,
        // so a screenshot run does not hang on a failed action.
        if (!ready || !app->SendAction(Foundation::Sel(action), nullptr, nullptr))
            std::fprintf(stderr, "%s: nothing answers %s\n", kProgramName, action.c_str());
        if (then)
            then();
    });
}

int EmbroideryMain(int argc, char** argv)
{
    const Services::ProgramLifetime lifetime;
    bool pasteboardHandOver = false;
    bool performNext = false;
    std::string perform;
    // The callback returns true for an argument it has used and false to leave it to the parser.
    // For "--perform lifeViewAssistant: a.vp3" the first sets performNext, the second is stored in
    // perform, and the third is left over as a file.
    const auto line = Services::ParseDocumentProgramCommandLine(kProgramName, kUsage, argc, argv, [&](const std::string& a) {
        if (performNext) {
            perform = a;
            performNext = false;
            return true;
        }
        if (a == "--perform") {
            performNext = true;
            return true;
        }
        if (a.find(kOpenNewDocFromPasteboard) == std::string::npos)
            return false;
        pasteboardHandOver = true;
        return true;
    });
    if (line.exitStatus)
        return *line.exitStatus;
    // performNext is still set when --perform was the last argument. A name without the final
    // colon, such as "lifeViewAssistant", is refused as well, with exit status 2.
    if (performNext || (!perform.empty() && perform.back() != ':')) {
        std::fprintf(stderr, "%s: --perform needs an action name ending in \":\"\n", kProgramName);
        return 2;
    }
    const std::string& screenshot = line.screenshot;
    const std::vector<std::string>& arguments = line.arguments;
    const std::vector<std::string> files = Services::DocumentFilesFromArguments(kProgramName, arguments);

    Foundation::SetProgramInformation(Foundation::kProgramNameKey, kProgramDisplayName);
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, QOR_SUITE_VERSION);
    Foundation::SetProgramInformation(Foundation::kProgramBuildKey, QOR_BUILD_NUMBER);
    Foundation::SetProgramInformation(Foundation::kProgramVerboseBuildKey, QOR_BUILD_TEXT);

    RunStartupSteps();
    auto app = AppKit::Application::Shared();
    app->SetDefaultsDomain(kEmbroideryDefaultsDomain);
    // Declared at this level so that it lives until the application has finished running.
    std::shared_ptr<void> accepting;
    if (screenshot.empty()) {
        if (const auto status = HandOverToRunningEditor(files, pasteboardHandOver, accepting))
            return *status;
    }
    auto delegate = PrepareEditorApplication(files);
    const auto settled = [](const AppKit::Window& window) { return AppKit::QtBackend::IsWindowSettled(window); };
    // Without a screenshot nothing follows the action, hence the empty callback.
    if (!perform.empty() && screenshot.empty())
        delegate->SetAfterLaunch([perform, settled] { PerformOnceSettled(perform, settled, {}); });
    // The outer lambda may capture by reference because these locals outlive the call. The lambdas
    // given to the delegate run later and carry their own copies.
    return AppKit::QtBackend::RunApplicationWithScreenshot(
        argc, argv, delegate, screenshot, kProgramName, [&](std::function<void()> f) {
            if (perform.empty())
                delegate->SetAfterLaunch(std::move(f));
            else
                delegate->SetAfterLaunch([perform, settled, f = std::move(f)] { PerformOnceSettled(perform, settled, f); });
        });
}

} // namespace QorSoftware::Studio
