#pragma once
// The stitch editor's start: the engine's process-wide services in their fixed order
// (settings provider, hoop catalogue, the user-interface library's provider), the launch
// argument, the application with its document controller, menu and delegate, and the
// command line.
#include "Apps/Modify/Miscellaneous/Factoid.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/Url.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Services {
class ProgramHelp;
}

namespace Modify {

inline constexpr const char* kFirstTimeRunKey = "firstTimeRun";
inline constexpr const char* kShowMainPanelOnStartKey = "showMainPanelOnStart";

// What the start-up calls, in order (tests record it).
struct StartupCalls {
    std::function<void()> installSettingsProvider;
    std::function<void()> initializeHoops;
    std::function<void()> initializeFramework;
};
// Steps 1 to 4 of the start; the real services when `calls` is null.
void RunStartupSteps(const StartupCalls* calls = nullptr);

// Opens the launch files when launching finishes, an untitled document when none
// opened; quits with its last window in an edit-session process.
class StitchCoordinates;
class Preferences;

class ProgramDelegate : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Modify::ProgramDelegate, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<ProgramDelegate>& c);
    ProgramDelegate();
    ~ProgramDelegate() override;
    // The Help menu's commands (tests give it their own help environment).
    QorSoftware::Services::ProgramHelp& help() { return *m_help; }
    void SetLaunchFiles(std::vector<std::string> files) { m_launchFiles = std::move(files); }
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // The first run of the program zooms its untitled windows once.
    void firstTimeZoom();
    // The main panel command: the program has no main panel, the hook shows nothing.
    void mdfyActnMainPanel();
    void postPanelNotification() { ++m_mainPanelRequests; }
    int mainPanelRequests() const { return m_mainPanelRequests; }
    // The "showMainPanelOnStart" default.
    static bool showMainPanelOnStart();
    static void setShowMainPanelOnStart(bool show);
    // The panels' remembered folders, in the program's defaults under the key.
    static void setURLForKey(const QorPlatform::Foundation::Url& url, const std::string& key);
    static QorPlatform::Foundation::Url samplesURLforKey(const std::string& key);
    static QorPlatform::Foundation::Url myDesignsURLforKey(const std::string& key);
    // Window > Stitch Coordinates: the one coordinates window, made on first use.
    void mdfyActnShowXYPanel();
    const std::shared_ptr<StitchCoordinates>& stitchCoordinates() const { return m_stitchCoordinates; }
    // Edit > Preferences…: the one preferences window, made on first use with the unit of
    // that moment.
    void mdfyActnShowPreferencesPanel();
    // Shows the preferences window at the page; through the class table as
    // "selectPreferencesTab:withIdentifier:" with the sender and the identifier as an array.
    void selectPreferencesTab(const std::shared_ptr<QorPlatform::Foundation::Object>& sender, const std::string& identifier);
    const std::shared_ptr<Preferences>& preferences() const { return m_preferences; }
    void actnShowHelpWithIdentifier(const std::string& identifier);
    // Edit > Paste into New Window: the clipboard's designs in a new document with their
    // hoop and background.
    void mdfyActnPasteAsNewDocument(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    bool validateMenuItem(const std::shared_ptr<QorPlatform::Foundation::Object>& item);

private:
    std::vector<std::string> m_launchFiles;
    std::unique_ptr<QorSoftware::Services::ProgramHelp> m_help;
    std::shared_ptr<StitchCoordinates> m_stitchCoordinates;
    std::shared_ptr<Preferences> m_preferences;
    QorPlatform::Foundation::NotificationCenter::Token m_stitchCoordinatesClosing;
    int m_mainPanelRequests = 0;
    Factoid<signed char> m_fCanPaste;
};

// The application as the editor runs it: defaults domain and settings, the document
// controller, the menu bar, autosave and the delegate that opens `files`.
std::shared_ptr<ProgramDelegate> PrepareModifyApplication(const std::vector<std::string>& files);

// qor-modify [--screenshot FILE] [--edit-qh4-in-stitch-editor] [FILE...]; --help, --version.
int ModifyMain(int argc, char** argv);

} // namespace Modify
