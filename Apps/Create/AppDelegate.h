#pragma once
// The digitizer's application delegate, as far as starting needs it: the start mode of
// an edit session, opening the launch files, the first run's zoom, quitting with the
// last window in an edit session, and the folders the documents save into.
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/Url.h"
#include "SkeinhubUI1/Core/ProgramHelp.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Panel;
class ViewController;
} // namespace QorPlatform::AppKit

class InsertLetteringWC;

namespace QorSoftware::Create {

inline constexpr const char* kCreateDefaultsDomain = "com.skeinhub.dirozarida1.create";
inline constexpr const char* kFirstTimeRunKey = "firstTimeRun";
inline constexpr const char* kCreateDisplayName = "Lumarin Create";
inline constexpr const char* kCreateZoomTransformerName = "QORZPT_Dezudizov";
inline constexpr const char* kDezudizovPanelChangedNotification = "DezudizovPanelChanged";
// The help pages' built-in addresses (the program's defaults "faqURL" and
// "learningCenterURL" replace them).
inline constexpr const char* kCreateFaqPage = "https://help.skeinhub.com/FAQ/LumarinPlus2/";
inline constexpr const char* kCreateLearningCenterPage = "https://help.skeinhub.com/WQX/180/LearningCenter/";

class AppDelegate : public QorPlatform::Foundation::Object {
    QOR_OBJECT(AppDelegate, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<AppDelegate>& c);
    // Class set-up, once: the document controller first, then "firstTimeRun".
    static void initialize();

    // The start mode of an edit session; set once by the launch-argument scan.
    static void setStartInEditInDigMode(int32_t mode);
    static std::optional<int32_t> getStartInEditInDigMode();
    // True on its first call in the process only.
    static bool getIsFirstUntitledDocumentAndEat();
    // Tests: a process that has not started.
    static void ResetStartStateForTesting();

    void SetLaunchFiles(std::vector<std::string> files) { m_launchFiles = std::move(files); }
    void SetAfterLaunch(std::function<void()> afterLaunch) { m_afterLaunch = std::move(afterLaunch); }

    static bool isHiZoom();

    void applicationDidFinishLaunching();
    bool applicationShouldTerminateAfterLastWindowClosed() const;
    void applicationWillTerminate();
    void firstTimeZoom();

    // The URL's parent stored under the key; the stored folder, else ~/Skeinhub/; the
    // stored folder, else ~/Skeinhub/My Designs/ (made).
    static void setURLForKey(const QorPlatform::Foundation::Url& url, const std::string& key);
    static QorPlatform::Foundation::Url samplesURLforKey(const std::string& key);
    static QorPlatform::Foundation::Url myDesignsURLforKey(const std::string& key);

    // ---- panels: none float in this program; the documents hold theirs
    void clickFilmstrip(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void clickMainPanel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void postPanelNotification();
    void clickPanelGroup(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    bool isPanelActive(int32_t) const { return false; }
    std::shared_ptr<QorPlatform::Foundation::Object> activeFilmstrip();
    void fwdToMainPanelWithHandler(const std::function<void(QorPlatform::Foundation::Object&)>& handler);
    void redrawFilmstripRow(int64_t) {}
    void windowWillClose(const QorPlatform::Foundation::Notification&) {}
    bool validateMenuItem(const QorPlatform::Foundation::Value& item) const;
    // The user's fills manager; a change is announced to every document (no document,
    // the delegate as sender).
    void clickManageMyFills();

    // ---- the floating super-design panel and the lettering window, made once and kept
    void insertSuperDesigns(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    const std::shared_ptr<QorPlatform::AppKit::Panel>& superDesignsPanel() const { return m_superDesignsPanel; }
    const std::shared_ptr<QorPlatform::AppKit::ViewController>& superDesignsController() const
    {
        return m_superDesignsController;
    }
    void insertLettering(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    const std::shared_ptr<InsertLetteringWC>& letteringWindow() const { return m_lettering; }

    // ---- help and About
    void actnShowHelp(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void launchSkeinhubHelp(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void qorUiFrameworkActnShowHelp(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // Only a sender with an identifier asks for help.
    void showHelpForSender(const std::shared_ptr<QorPlatform::Foundation::Object>& sender, bool verify);
    void actnShowHelpWithIdentifier(const char* identifier, bool verify = true);
    void actnShowHelpKeyboardShortcuts() { actnShowHelpWithIdentifier(QorSoftware::Services::kKeyboardShortcutsHelpId); }
    void actnHelpFAQs() { m_help.OpenFAQs(kCreateFaqPage); }
    void actnHelpLearningCenter() { m_help.OpenLearningCenter(kCreateLearningCenterPage); }
    void qorOrderFrontStandardAboutPanel() { QorSoftware::Services::ProgramHelp::OrderFrontAboutPanel(); }
    QorSoftware::Services::ProgramHelp& Help() { return m_help; }

private:
    QorSoftware::Services::ProgramHelp m_help{QorSoftware::Services::ELaunchSkeinhubHelpApplication::Create,
                                              kCreateDefaultsDomain};
    std::vector<QorPlatform::Foundation::NotificationCenter::Token> m_observers;
    std::shared_ptr<QorPlatform::AppKit::Panel> m_superDesignsPanel;
    std::shared_ptr<QorPlatform::AppKit::ViewController> m_superDesignsController;
    std::shared_ptr<InsertLetteringWC> m_lettering;
    std::vector<std::string> m_launchFiles;
    std::function<void()> m_afterLaunch;
};

} // namespace QorSoftware::Create
