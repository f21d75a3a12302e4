#include "Apps/Embroidery/EmbroideryProgram.h"

#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/AppDocumentController.h"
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
// A desktop that never shows the window ends the screenshot with an error.
constexpr double kExposeTimeoutSeconds = 20;

constexpr const char* kUsage =
    "Usage: qor-embroidery [--screenshot FILE] [FILE...]\n"
    "The embroidery editor: opens each design (Qh4 containers, VP3 and the machine formats) in a window of its own.\n"
    "  --screenshot FILE    write the first document window's PNG once it has settled, then quit\n"
    "                       (always a new instance, which never hands its files to a running one)\n"
    "  --help               show this help\n"
    "  --version            show the version\n";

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
    bool pasteboardHandOver = false;
    const auto parsed = Services::ParseWindowProgramArguments(argc, argv, kProgramName, kUsage, [&](const std::string& a) {
        if (a.find(kOpenNewDocFromPasteboard) == std::string::npos)
            return false;
        pasteboardHandOver = true;
        return true;
    });
    if (parsed.exitStatus)
        return *parsed.exitStatus;
    const std::string& screenshot = parsed.screenshot;
    const std::vector<std::string>& files = parsed.files;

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
    return AppKit::QtBackend::RunApplicationWithScreenshot(argc, argv, delegate, screenshot, kProgramName,
                                                           kExposeTimeoutSeconds);
}

} // namespace QorSoftware::Studio
