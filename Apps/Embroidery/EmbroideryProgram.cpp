#include "Apps/Embroidery/EmbroideryProgram.h"

#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/AppDocumentController.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/EmbroideryViewOSX.h"
#include "Apps/Embroidery/MainMenu.h"
#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "Databases/DefaultUserThreads.h"
#include "EmbroideryEditing/Window/ConfigureSettingsDefaults.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Hoops/HoopsUpdate.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ApplicationMain.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/RunLoop.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/ProgramSetup.h"
#include "SkeinhubUI1/Core/FrameworkEntry.h"

#include <cstdio>
#include <filesystem>

namespace QorSoftware::Studio {

using namespace QorPlatform;

namespace {

constexpr const char* kProgramName = "qor-embroidery";
constexpr double kExposeCheckSeconds = 0.02;
// A desktop that never shows the window ends the screenshot with an error.
constexpr double kExposeTimeoutSeconds = 20;

constexpr const char* kUsage =
    "Usage: qor-embroidery [--screenshot FILE] [FILE...]\n"
    "The embroidery editor: opens each design (Qh4 containers, VP3 and the machine formats) in a window of its own.\n"
    "  --screenshot FILE    write the first document window's PNG once it has settled, then quit\n"
    "                       (always a new instance, which never hands its files to a running one)\n"
    "  --help               show this help\n"
    "  --version            show the version\n";

struct ScreenshotRun {
    std::string path;
    double waited = 0;
    bool ok = false;
};

void ScheduleScreenshot(const std::shared_ptr<ScreenshotRun>& run)
{
    Foundation::Timer::Scheduled(kExposeCheckSeconds, true, [run](Foundation::Timer& t) {
        run->waited += kExposeCheckSeconds;
        std::shared_ptr<AppKit::Window> window;
        for (const auto& doc : AppKit::DocumentController::Shared()->Documents())
            if ((window = doc->WindowForSheet()))
                break;
        const bool settled = window && AppKit::QtBackend::IsWindowSettled(*window);
        if (!settled && run->waited < kExposeTimeoutSeconds)
            return;
        t.Invalidate();
        run->ok = settled && AppKit::QtBackend::WriteWindowGrabPng(*window, run->path);
        if (!run->ok)
            std::fprintf(stderr, "%s: could not write %s\n", kProgramName, run->path.c_str());
        AppKit::Application::Shared()->Terminate();
    });
}

} // namespace

void RunStartupSteps()
{
    {
        const StudioSettingsProvider provider(true);
        SettingsProvider::Singleton::Lock lock;
        lock.set(provider);
    }
    Hoops::Sqlite::InitializeHoopsOnMac();
    {
        SettingsProvider::Singleton::Lock lock;
        InitSettingsProvider_QorUIFramework(lock.get());
    }
    EmbroideryEditing::InstallConfigureSettings(kEmbroideryDefaultsDomain);
    InstallDecorationPropertiesSheet();
    Data::InitializeWithDefaultUserThreads(false);
}

std::shared_ptr<AppDelegate> PrepareEditorApplication(const std::vector<std::string>& files)
{
    auto app = AppKit::Application::Shared();
    if (app->DefaultsDomain().empty())
        app->SetDefaultsDomain(kEmbroideryDefaultsDomain);
    AppDelegate::initialize();
    auto dc = AppDocumentController::load();
    RegisterEmbroideryWindowLayout();
    app->SetMainMenu(MakeEmbroideryMainMenu(*dc));
    dc->StartAutosaving();
    auto delegate = Foundation::Make<AppDelegate>();
    delegate->awakeFromNib();
    delegate->SetLaunchFiles(files);
    app->SetDelegate(delegate);
    return delegate;
}

std::optional<int> HandOverToRunningEditor(const std::vector<std::string>& files, bool pasteboardHandOver,
                                           std::shared_ptr<void>& accepting)
{
    const auto status = AppKit::HandOverOrAcceptLaterStarts(kEmbroideryDefaultsDomain, files, accepting, kProgramName);
    // The running editor opens the design waiting on the pasteboard.
    if (status && *status == 0 && pasteboardHandOver)
        Foundation::PostDistributedNotification(OpenNewDocFromPasteboardSignal(), {});
    return status;
}

int EmbroideryMain(int argc, char** argv)
{
    const Services::ProgramLifetime lifetime;
    std::string screenshot;
    std::vector<std::string> arguments;
    bool pasteboardHandOver = false;
    for (int i = 1; i < argc; ++i) {
        const Services::OptionArgument option = Services::SplitOption(argv[i]);
        const std::string& a = option.name;
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version")
            return Services::PrintVersion(kProgramName);
        if (a == "--screenshot") {
            const auto value = Services::TakeOptionValue(option, argc, argv, i);
            if (!value || value->empty())
                return Services::UsageError(kProgramName, "--screenshot needs a file name");
            screenshot = *value;
            continue;
        }
        if (a == "-platform" && i + 1 < argc) {
            ++i; // Qt's own option
            continue;
        }
        if (a.find(kOpenNewDocFromPasteboard) != std::string::npos) {
            pasteboardHandOver = true;
            continue;
        }
        if (a == "--") {
            for (++i; i < argc; ++i)
                arguments.emplace_back(argv[i]);
            break;
        }
        // Other options (the desktop's, a later version's) are left alone.
        if (a.starts_with("-") && a != "-")
            continue;
        arguments.push_back(argv[i]);
    }
    // Files that cannot be read are said here, once each, not as one alert per file.
    std::vector<std::string> files;
    for (const auto& argument : arguments) {
        const auto path = Services::PathFromArgument(argument);
        const std::string shown = path ? *path : argument;
        if (!path) {
            std::fprintf(stderr, "%s: %s: not a local file\n", kProgramName, argument.c_str());
            continue;
        }
        if (const auto problem = Services::InputFileProblem(*path)) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgramName, shown.c_str(), problem->c_str());
            continue;
        }
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(*path, ec);
        files.push_back(ec ? *path : absolute.lexically_normal().string());
    }

    Foundation::SetProgramInformation(Foundation::kProgramNameKey, kProgramDisplayName);
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, QOR_SUITE_VERSION);
    Foundation::SetProgramInformation(Foundation::kProgramBuildKey, QOR_BUILD_NUMBER);
    Foundation::SetProgramInformation(Foundation::kProgramVerboseBuildKey, QOR_BUILD_TEXT);

    RunStartupSteps();
    auto app = AppKit::Application::Shared();
    app->SetDefaultsDomain(kEmbroideryDefaultsDomain);
    std::shared_ptr<void> accepting;
    if (screenshot.empty()) {
        if (const auto status = HandOverToRunningEditor(files, pasteboardHandOver, accepting))
            return *status;
    }
    auto delegate = PrepareEditorApplication(files);
    auto run = std::make_shared<ScreenshotRun>();
    run->path = screenshot;
    if (!screenshot.empty())
        delegate->SetAfterLaunch([run] { ScheduleScreenshot(run); });
    const int status = AppKit::QtBackend::RunApplication(argc, argv, delegate);
    if (status != 0)
        return status;
    return screenshot.empty() || run->ok ? 0 : 1;
}

} // namespace QorSoftware::Studio
