#pragma once
// The digitizer's application delegate, as far as starting needs it: the start mode of
// an edit session, opening the launch files, the first run's zoom, quitting with the
// last window in an edit session, and the folders the documents save into.
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/Url.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Create {

inline constexpr const char* kCreateDefaultsDomain = "com.skeinhub.dirozarida1.create";
inline constexpr const char* kFirstTimeRunKey = "firstTimeRun";
inline constexpr const char* kCreateDisplayName = "Lumarin Create";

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

    void applicationDidFinishLaunching();
    bool applicationShouldTerminateAfterLastWindowClosed() const;
    void applicationWillTerminate();
    void firstTimeZoom();

    // The URL's parent stored under the key; the stored folder, else ~/Skeinhub/; the
    // stored folder, else ~/Skeinhub/My Designs/ (made).
    static void setURLForKey(const QorPlatform::Foundation::Url& url, const std::string& key);
    static QorPlatform::Foundation::Url samplesURLforKey(const std::string& key);
    static QorPlatform::Foundation::Url myDesignsURLforKey(const std::string& key);

private:
    std::vector<std::string> m_launchFiles;
    std::function<void()> m_afterLaunch;
};

} // namespace QorSoftware::Create
