/*
 * Runs the program from its command line to its exit status. CreateMain looks for an edit-session
 * argument, parses the options, sets up the process-wide services, and then either hands its files
 * to a running instance or builds the application and enters its run loop. The settings provider
 * goes in before the steps that take it from the singleton, and the delegate has the launch files
 * before the loop starts. Clones of the provider share one underlying provider and one mutex.
 */
#include "Apps/Create/CreateProgram.h"

#include "Apps/Create/AppDelegate.h"
#include "Apps/Create/ConfigureSettings.h"
#include "SkeinhubUI1/Integration/DrawingPictures/DrawingPictures.h"
#include "Apps/Create/CreateDocumentController.h"
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/MainMenu.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/View/DezudizovWindowController.h"
#include "Fundamentals/IPC/MessageTarget.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Hoops/HoopsUpdate.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ApplicationMain.h"
#include "Platform/AppKit/Qt/QtApplication.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/StandardFolders.h"
#include "SharedCode/FileTypes.h"
#include "SharedCode/ProgramSetup.h"
#include "SkeinhubUI1/Core/FrameworkEntry.h"
#include "VodApp/Drawing/GraphicsContext.h"

#include <cstdio>
#include <cstring>

namespace QorSoftware::Create {

using namespace QorPlatform;

std::mutex g_mutex;

namespace {

constexpr const char* kProgramName = "qor-create";
// Where the install keeps the drawing layer's pictures, below its share folder.
constexpr const char* kVodAppPicturesFolder = "/Skeinhub/Dirozarida1/VodApp";

constexpr const char* kUsage =
    "Usage: qor-create [--screenshot FILE] [FILE...]\n"
    "The digitizer: opens each VOD object file in a window of its own.\n"
    "  --screenshot FILE    write the first document window's PNG once it has settled, then quit\n"
    "                       (always a new instance, which never hands its files to a running one)\n"
    "  --help               show this help\n"
    "  --version            show the version\n";

} // namespace

const wchar_t* SerializedSettingsProvider::GetSystemFilePathW(const char* key)
{
    std::lock_guard lock(*m_mutex);
    return m_provider->GetSystemFilePathW(key);
}

bool SerializedSettingsProvider::CheckFileExistsB(const char* key) { return m_provider->CheckFileExistsB(key); }

SettingsProvider::ISettingsProvider* SerializedSettingsProvider::Clone() const
{
    // Release does nothing: the clones are kept here for the life of the process.
    static std::mutex keptMutex;
    // The list is a heap object that is never deleted, so clones stay valid even while static
    // objects are destroyed at exit. Holding them by unique_ptr keeps each clone's address fixed
    // when the vector grows.
    static auto* kept = new std::vector<std::unique_ptr<SerializedSettingsProvider>>;
    std::lock_guard lock(keptMutex);
    kept->push_back(std::make_unique<SerializedSettingsProvider>(m_provider, m_mutex));
    return kept->back().get();
}

bool ScanLaunchArguments(int argc, const char* const* argv)
{
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a == nullptr || *a == '\0')
            continue;
        if (std::strcmp(a, kEditingArgument1) == 0 || std::strcmp(a, kEditingArgument2) == 0) {
            // Either argument records the same mode, 1, and the scan ends at the first match.
            AppDelegate::setStartInEditInDigMode(1);
            return true;
        }
    }
    return false;
}

void InstallCreateSettingsProvider()
{
    // This object ends with the function. A clone holds its own share of the underlying provider,
    // so it does not depend on this local.
    const SerializedSettingsProvider provider(std::make_shared<SettingsProvider::DefaultSettingsProvider>(true), &g_mutex);
    SettingsProvider::Singleton::Lock lock;
    lock.set(provider);
}

void RunStartupSteps()
{
    InstallCreateSettingsProvider();
    Hoops::Sqlite::InitializeHoopsOnMac();
    {
        // The inner block ends the singleton's lock before the picture sources are installed; it
        // is held just for the hand-over to the user-interface library.
        SettingsProvider::Singleton::Lock lock;
        InitSettingsProvider_QorUIFramework(lock.get());
    }
    VodApp::Drawing::InstallNamedImageSource(
        VodApp::Drawing::MakeFolderImageSource(Foundation::InstallDataFolder() + kVodAppPicturesFolder));
    InstallDrawingPictures(Integration::MakeDrawingPictures());
}

std::shared_ptr<AppDelegate> PrepareCreateApplication(const std::vector<std::string>& files)
{
    auto app = AppKit::Application::Shared();
    // CreateMain has set the domain by now and the test leaves it alone. It matters for a caller
    // that comes here directly.
    if (app->DefaultsDomain().empty())
        app->SetDefaultsDomain(kCreateDefaultsDomain);
    AppDelegate::initialize();
    DezudizovDocument::initialize();
    ConfigureSettings::initialize();
    SharedData::configureSettings();
    auto dc = AppKit::DocumentController::Shared();
    RegisterDezudizovWindowLayout();
    app->SetMainMenu(MakeCreateMainMenu(*dc));
    dc->StartAutosaving();
    auto delegate = Foundation::Make<AppDelegate>();
    // The delegate gets its files before it is attached, so it has them whenever the application
    // first calls it.
    delegate->SetLaunchFiles(files);
    app->SetDelegate(delegate);
    return delegate;
}

int CreateMain(int argc, char** argv)
{
    // Declared first so that it is destroyed last, after the other locals, whichever return is
    // taken.
    const Services::ProgramLifetime lifetime;
    const bool editing = ScanLaunchArguments(argc, argv);
    // An edit session's arguments ("--editing=1") are options like the desktop's.
    const auto line = Services::ParseDocumentProgramCommandLine(kProgramName, kUsage, argc, argv);
    // A status from the parser ends the program before any service has been set up.
    if (line.exitStatus)
        return *line.exitStatus;
    const std::string& screenshot = line.screenshot;
    const std::vector<std::string>& arguments = line.arguments;
    const std::vector<std::string> files = Services::DocumentFilesFromArguments(kProgramName, arguments);

    Foundation::SetProgramInformation(Foundation::kProgramNameKey, kCreateDisplayName);
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, QOR_SUITE_VERSION);
    Foundation::SetProgramInformation(Foundation::kProgramBuildKey, QOR_BUILD_NUMBER);
    Foundation::SetProgramInformation(Foundation::kProgramVerboseBuildKey, QOR_BUILD_TEXT);

    RunStartupSteps();
    auto app = AppKit::Application::Shared();
    app->SetDefaultsDomain(kCreateDefaultsDomain);
    // Declared outside the if so that whatever the hand-over stores here lives until CreateMain
    // returns, through the whole run loop.
    std::shared_ptr<void> accepting;
    // An edit session's start and a screenshot always run on their own.
    if (screenshot.empty() && !editing) {
        // A status means this process has nothing left to run and exits with it. Without one it
        // carries on and opens the files itself.
        if (const auto status = AppKit::HandOverOrAcceptLaterStarts(kCreateDefaultsDomain, files, accepting, kProgramName))
            return *status;
    }
    auto delegate = PrepareCreateApplication(files);
    // The callback captures the delegate by reference, which holds because the local outlives this
    // call.
    const int status = AppKit::QtBackend::RunApplicationWithScreenshot(
        argc, argv, delegate, screenshot, kProgramName, [&](std::function<void()> f) { delegate->SetAfterLaunch(std::move(f)); });
    IPC::CleanupAllMessageTargetMacSingletonInstances();
    return status;
}

} // namespace QorSoftware::Create
