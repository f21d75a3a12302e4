#pragma once
// The editor's start: the engine's process-wide services (settings provider, hoop
// catalogue, the user-interface library's provider, configure settings, user threads),
// the application with its document controller, menu and delegate, and the command line.
#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Window;
}

namespace QorSoftware::Studio {

class AppDelegate;

// The editor's settings provider: the standard one, cloned as itself.
class StudioSettingsProvider : public SettingsProvider::DefaultSettingsProvider {
public:
    explicit StudioSettingsProvider(bool flag) : DefaultSettingsProvider(flag) {}
    SettingsProvider::ISettingsProvider* Clone() const override { return new StudioSettingsProvider(*this); }
};

// Steps 1 to 6 of the start. Each fills one process-wide slot that the later ones read
// (the hoop catalogue and the user threads find their folders through the provider).
struct StartupSteps {
    std::function<void()> settingsProvider;
    std::function<void()> hoopCatalogue;
    std::function<void()> uiFrameworkProvider;
    std::function<void()> configureSettings;
    std::function<void()> userThreads;
};
StartupSteps EditorStartupSteps();
void RunStartupSteps(const StartupSteps& steps);
void RunStartupSteps();

// Where the control panel's tab pictures are installed, below the suite's data folder.
inline constexpr const char* kInstalledTabPictureFolder = "Skeinhub/Dirozarida1/Embroidery/TabPictures";

// The application as the editor runs it: defaults domain, the document controller with
// the editor's types, the menu bar, autosave and the delegate that opens `files` when
// launching finishes (and the tab pictures found). The delegate is returned; the
// application holds it weakly.
std::shared_ptr<AppDelegate> PrepareEditorApplication(const std::vector<std::string>& files);

// A later start hands its files to the running editor and returns its exit status; with
// the pasteboard option it then tells the running editor to open the design waiting
// there. Nothing returned: this start runs, holding `accepting`.
std::optional<int> HandOverToRunningEditor(const std::vector<std::string>& files, bool pasteboardHandOver,
                                           std::shared_ptr<void>& accepting);

// Once the first document window exists and `settled` says so (or after 20 s), the
// action goes along the responder chain of that window made key; then `then` runs.
void PerformOnceSettled(const std::string& action, std::function<bool(const QorPlatform::AppKit::Window&)> settled,
                        std::function<void()> then);

// qor-embroidery [--screenshot FILE] [--perform ACTION] [FILE...]; --help, --version.
int EmbroideryMain(int argc, char** argv);

} // namespace QorSoftware::Studio
