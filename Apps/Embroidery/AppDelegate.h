#pragma once
// The embroidery editor's application delegate: launch (the after-launch opening, the
// launch arguments, the first-run zoom, the family tree hand-over through the named
// pasteboard), the Help menu's actions and the About panel, and the folders the
// documents save into.
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/Url.h"
#include "SkeinhubUI1/Core/HelpLookup.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class MenuItem;
}
class CheckUpdate;

namespace QorSoftware::Studio {

inline constexpr const char* kEmbroideryDefaultsDomain = "com.skeinhub.dirozarida1.embroidery";
inline constexpr const char* kFirstTimeRunKey = "firstTimeRun";
inline constexpr const char* kLastInsertDirectoryKey = "lastInsertDirectoryURL";
inline constexpr const char* kFamilyTreePasteboardName = "com.skeinhub.dirozarida1.pasteboard";
inline constexpr const char* kOpenNewDocFromPasteboard = "QorEmbroideryOpenNewDocFromPasteboard";
// The keys that replace the built-in learning-centre and FAQ addresses.
inline constexpr const char* kLearningCenterUrlKey = "learningCenterURL";
inline constexpr const char* kFaqUrlKey = "faqURL";
inline constexpr const char* kProgramDisplayName = "Lumarin Embroidery";

// The welcome wizard flag: the next untitled document offers the wizard.
extern bool m_newDocument;

// "QorEmbroideryOpenNewDocFromPasteboard" on the session bus.
QorPlatform::Foundation::NotificationSignal OpenNewDocFromPasteboardSignal();

class AppDelegate : public QorPlatform::Foundation::Object {
    QOR_OBJECT(AppDelegate, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<AppDelegate>& c);
    // Registers "firstTimeRun" true in the program's defaults.
    static void initialize();
    AppDelegate();
    ~AppDelegate() override;

    // Files named at launch, opened when launching finishes; then `afterLaunch` runs.
    void SetLaunchFiles(std::vector<std::string> files) { m_launchFiles = std::move(files); }
    void SetAfterLaunch(std::function<void()> afterLaunch) { m_afterLaunch = std::move(afterLaunch); }

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    void applicationWillTerminate();
    void awakeFromNib();
    void parseLaunchArguments();
    void openNewDocFromPasteboard();
    void firstTimeZoom();
    void qorOrderFrontStandardAboutPanel();
    void studioHelpLearningCenter();
    void studioHelpFAQs();
    // Help > Check for Updates…: the delegate's one update check, on demand.
    void checkForUpdate();
    const std::shared_ptr<CheckUpdate>& updateCheck() const { return m_check; }
    void setEditDesignMenuTitle(const std::string& title);
    void setEditDesignMenuItem(const std::shared_ptr<QorPlatform::AppKit::MenuItem>& item) { m_editDesignMenuItem = item; }
    std::shared_ptr<QorPlatform::AppKit::MenuItem> editDesignMenuItem() const { return m_editDesignMenuItem.lock(); }

    // Help (the delegate's family and the Help category's, each its own lookup).
    void actnShowHelp(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void showHelpForSender(const std::shared_ptr<QorPlatform::Foundation::Object>& sender, bool verify);
    void actnShowHelpWithIdentifier(const char* helpId, bool verify = true);
    void launchSkeinhubHelp(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void launchSkeinhubHelpWithIdentifierOrNil(const char* helpId);
    // Tests: what a help request reaches.
    void SetHelpEnvironment(Services::HelpEnvironment environment);
    const std::vector<std::string>& OpenedAddresses() const { return m_opened; }

    // Folders: the URL's parent stored under the key (nil ignored); the stored folder,
    // else ~/Skeinhub/; the stored folder, else ~/Skeinhub/My Designs/ (made).
    static void setURLForKey(const QorPlatform::Foundation::Url& url, const std::string& key);
    static QorPlatform::Foundation::Url samplesURLforKey(const std::string& key);
    static QorPlatform::Foundation::Url myDesignsURLforKey(const std::string& key);

private:
    Services::HelpLookup& Lookup(bool category);
    void OpenAddress(const std::string& address);
    std::string AddressSetting(const char* key, const std::string& builtIn) const;

    std::vector<std::string> m_launchFiles;
    std::function<void()> m_afterLaunch;
    std::weak_ptr<QorPlatform::AppKit::MenuItem> m_editDesignMenuItem;
    std::unique_ptr<Services::HelpLookup> m_help, m_helpCategory;
    std::unique_ptr<Services::HelpEnvironment> m_helpEnvironment;
    std::vector<std::string> m_opened;
    QorPlatform::Foundation::DistributedObserverId m_pasteboardObserver = 0;
    std::shared_ptr<CheckUpdate> m_check;
};

} // namespace QorSoftware::Studio
