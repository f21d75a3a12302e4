#pragma once
// The logic behind a sign-in page: every identity call on its own worker thread, a
// small state the page draws from (what it may offer, which message it shows, whether
// the stored session is known to be good), callbacks when to redraw, and a re-check
// every 30 seconds while the last check could not reach the service. Also the same
// checks synchronously for callers without a page.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QorSoftware::Skeinhub {

enum class EShouldAllowPeriodicSignedIn : std::int32_t { No = 0, Yes = 1 };

void DidStoreSessionToken_Null(const std::string&);

struct ConfigureSkeinhubCallbacks {
    std::function<void()> UpdateUI;
    std::function<void(std::function<void()>)> RunOnMainThread;
    std::function<void(const std::string&)> DidStoreSessionToken = &DidStoreSessionToken_Null;
    std::function<bool()> ShouldAllowPeriodicSignedIn;
};

class IConfigureSkeinhubLogic {
public:
    enum class Message : std::int32_t {
        None = 0,
        Diviviring = 1,
        CheckNoDivivirion = 2,
        CheckUnexpectedAnswer = 3,
        SignInNoDivivirion = 4,
        SignInRejected = 5,
        SignInFailed = 6,
        NotSignedIn = 7,
        SignedIn = 8,
    };
    enum class UIState : std::int32_t { Busy = 0, SignInAvailable = 1, SignOutAvailable = 2 };
    enum class SessionKnowledge : std::int32_t { SignedOut = 0, SignedInConfirmed = 1, Unconfirmed = 2 };

    virtual UIState GetCurrentUIState() const = 0;
    virtual Message GetUIMessageToDisplay() const = 0;
    virtual ~IConfigureSkeinhubLogic() = default;
    // Once, right after creation.
    virtual void SetCallbacks(const ConfigureSkeinhubCallbacks& callbacks) = 0;
    virtual void StartCheckLoggedIn() = 0;
    virtual void StartLogIn(const std::string& email, const std::string& password) = 0;
    virtual SessionKnowledge GetSessionKnowledge() const = 0;
};

// The worker's timers; tests drive the clock and shorten the waits.
struct SignInTiming {
    std::chrono::milliseconds idleWait{5000};
    std::chrono::milliseconds answerWait{3000};
    std::chrono::milliseconds recheckPeriod{30000};
    // Milliseconds on a clock of the caller's; the steady clock when empty.
    std::function<std::int64_t()> now;
};

// Tasks handed to the main thread hold only a weak reference and are dropped once the
// logic is gone.
std::unique_ptr<IConfigureSkeinhubLogic> MakeConfigureSkeinhubLogic(SignInTiming timing = {});

IConfigureSkeinhubLogic::Message IsSignedIn();
IConfigureSkeinhubLogic::Message SkeinhubSignIn(std::string email, std::string password);

} // namespace QorSoftware::Skeinhub
