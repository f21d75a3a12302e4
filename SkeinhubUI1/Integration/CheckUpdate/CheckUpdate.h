#pragma once
// Asks the suite's download server whether a newer version of the running program
// exists and tells the user: an automatic check at most once per due time and only when
// an update exists, a check on demand always. The request runs off the main thread;
// alerts, timers and the program's defaults are used on the main thread.
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {
class PopUpButton;
class Window;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Foundation {
class Timer;
}

// The program's defaults: the earliest time of the next automatic check (a date).
inline constexpr const char* kNextUpgradeCheckKey = "nextUpgradeCheck";
// The program's defaults: the download server's address ("https://host"); without one an
// automatic check asks nothing and a check on demand shows the error alert.
inline constexpr const char* kUpdateServerAddressKey = "updateCheckServerURL";
inline constexpr const char* kUpdateCheckPath = "/updatecheck/emb";
inline constexpr const char* kUpdateWindowTitle = "Skeinhub™ Embroidery Software Update";
inline constexpr const char* kUpdateCheckTitle = "Update Check";
inline constexpr const char* kUpdateAvailableText = "An update is available.";
inline constexpr const char* kUpdateVisitText =
    "Please visit %@ to download and install the latest version of the software.";
inline constexpr const char* kDownloadSiteAddress = "https://www.skeinhub.com/downloads";
inline constexpr const char* kUpToDateText = "Check complete, no update available. Your software is up-to-date.";
inline constexpr const char* kUpdateErrorText = "An error occurred. Check your internet connection and try again later.";
inline constexpr const char* kUpgradeNowButton = "Upgrade Now";
inline constexpr const char* kRemindMeLaterButton = "Remind me later";
inline constexpr const char* kRemindMeAgainLabel = "Remind me again after";
// Waiting for a parent window to be free of sheets.
inline constexpr double kUpdateAlertRetrySeconds = 10;
inline constexpr double kUpdateAnswerHopSeconds = 0.01;
inline constexpr double kUpdateCheckADay = 86400;
// Answers are a status and nothing more; a long body is no answer of the server.
inline constexpr std::size_t kMaxUpdateAnswerBytes = 64u << 10;

class CheckUpdate : public QorPlatform::Foundation::Object {
    QOR_OBJECT(CheckUpdate, QorPlatform::Foundation::Object)
public:
    enum class AlertStyle { Informational, Critical };
    // What the check reaches outside: the wall clock (seconds since 1970) and the opener
    // of the download page (xdg-open).
    struct Environment {
        std::function<double()> now;
        std::function<void(const std::string& url)> openUrl;
    };
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void updateCheckCompleted() = 0;
    };

    CheckUpdate();
    ~CheckUpdate() override;
    void SetEnvironment(Environment environment) { m_environment = std::move(environment); }
    void setDelegate(std::weak_ptr<Delegate> delegate) { m_delegate = std::move(delegate); }

    // True when a request was started: never while one runs, nor for an automatic check
    // that is not due. The window takes the alert as a sheet; null: application-modal.
    bool checkForUpdateUsingAutomatic(bool automatic, const std::shared_ptr<QorPlatform::AppKit::Window>& window);
    bool isItTimeToCheck() const;
    void delayNextCheckFor(double seconds);
    // Moves a stored date forward to a day from now; never sets one, never moves one back.
    void delayNextCheckForADay();
    // Nothing further happens: the running request's answer and any alert are ignored.
    void cancelCheck();
    bool isCancelled() const { return m_cancelled; }
    bool isRequestRunning() const;

    // The steps the answer and the alerts take (main thread). A code of 0 is no answer.
    void finishCheckForUpdate(int32_t code, bool automatic);
    void doAlert(const std::string& title, const std::string& message, const std::optional<std::string>& url,
                 AlertStyle style, bool automatic);
    void alertTimer();
    void alertResponse(long response);
    // The reminder choice of the alert on screen, or null.
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> popup() const { return m_popup; }
    bool HasPendingRetryForTesting() const { return m_noSheetTimer != nullptr; }

    // The status the server answered, or 0 for no answer, a refused one and answers
    // that are not the server's (a body beside 204, one too long).
    static int32_t AnswerCode(std::optional<int32_t> httpStatus, bool failed, std::size_t bodyBytes);
    // The request: "<server>/updatecheck/emb/?version=<short>.<build>&os=mac".
    static std::string RequestAddress(const std::string& server, const std::string& shortVersion,
                                      const std::string& build);

private:
    double Now() const;
    void TellDelegate();

    mutable std::mutex m_mutex;
    bool m_requestRunning = false;
    std::shared_ptr<QorPlatform::AppKit::Window> m_parentWindow;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_noSheetTimer;
    std::string m_title, m_message;
    std::optional<std::string> m_url;
    AlertStyle m_style = AlertStyle::Informational;
    bool m_onlyShowUIForUpdateNeeded = false;
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> m_popup;
    bool m_cancelled = false;
    std::weak_ptr<Delegate> m_delegate;
    Environment m_environment;
};
