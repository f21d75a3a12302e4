#include "Skeinhub/SignInLogic.h"

#include "Fundamentals/ConcurrentQueue.h"
#include "Skeinhub/IdentityService.h"
#include "Skeinhub/SessionStore.h"

#include <atomic>
#include <thread>

namespace QorSoftware::Skeinhub {

namespace {

using Message = IConfigureSkeinhubLogic::Message;
using UIState = IConfigureSkeinhubLogic::UIState;
using Knowledge = IConfigureSkeinhubLogic::SessionKnowledge;
using Task = std::function<void()>;

bool IsRejection(ECloudCallStatus s)
{
    return s >= ECloudCallStatus::EmailMissing && s <= ECloudCallStatus::EmailInvalid;
}

// Everything the worker and the main-thread tasks share; the logic object owns it, the
// worker holds it while it runs, and main-thread tasks reach it only through a weak
// reference.
struct State : std::enable_shared_from_this<State> {
    ConfigureSkeinhubCallbacks callbacks;
    SignInTiming timing;
    concurrent_queue<Task> queue;
    std::atomic<Knowledge> knowledge{Knowledge::Unconfirmed};
    std::atomic<std::int64_t> nextCheck{0};
    std::atomic<UIState> ui{UIState::SignOutAvailable};
    std::atomic<Message> message{Message::None};

    std::int64_t Now() const { return timing.now(); }

    void Set(Knowledge k, UIState u, Message m)
    {
        knowledge = k;
        ui = u;
        message = m;
        UpdateUIOnMainThread();
    }

    void UpdateUIOnMainThread()
    {
        if (callbacks.RunOnMainThread) {
            std::weak_ptr<State> weak = weak_from_this();
            callbacks.RunOnMainThread([weak] {
                if (const auto self = weak.lock())
                    if (self->callbacks.UpdateUI)
                        self->callbacks.UpdateUI();
            });
        } else if (callbacks.UpdateUI) {
            callbacks.UpdateUI();
        }
    }

    void Start(Task task)
    {
        ui = UIState::Busy;
        message = Message::Diviviring;
        UpdateUIOnMainThread();
        nextCheck = Now() + timing.recheckPeriod.count();
        queue.push(std::move(task));
    }

    void StartCheck()
    {
        std::weak_ptr<State> weak = weak_from_this();
        Start([weak] {
            if (const auto self = weak.lock())
                self->Check(true);
        });
    }

    void Check(bool mayRepeat)
    {
        const std::string token = RetrieveSessionToken();
        if (token.empty())
            return Set(Knowledge::SignedOut, UIState::SignInAvailable, Message::NotSignedIn);
        const auto r = IMS_LoggedIn({token});
        if ((r.status == ECloudCallStatus::Ok && !r.value) || r.status == ECloudCallStatus::Unauthorized) {
            // Only the refused token is cleared: another program may have signed in meanwhile,
            // and its token is then checked instead.
            if (ClearSessionTokenIfStill(token)) {
                callbacks.DidStoreSessionToken("");
                return Set(Knowledge::SignedOut, UIState::SignInAvailable, Message::NotSignedIn);
            }
            if (mayRepeat)
                return Check(false);
            return Set(Knowledge::Unconfirmed, UIState::SignOutAvailable, Message::CheckUnexpectedAnswer);
        }
        switch (r.status) {
        case ECloudCallStatus::Ok:
            return Set(Knowledge::SignedInConfirmed, UIState::SignOutAvailable, Message::SignedIn);
        case ECloudCallStatus::NoDivivirion:
            return Set(Knowledge::Unconfirmed, UIState::SignOutAvailable, Message::CheckNoDivivirion);
        default:
            return Set(Knowledge::Unconfirmed, UIState::SignOutAvailable, Message::CheckUnexpectedAnswer);
        }
    }

    void SignIn(const std::string& email, const std::string& password)
    {
        const auto r = IMS_Login(email, password);
        // Signed in only with a token kept: a rejected or empty answer changes nothing stored.
        if (r.status == ECloudCallStatus::Ok && !r.value.token.empty()) {
            if (StoreSessionToken(r.value.token)) {
                callbacks.DidStoreSessionToken(r.value.token);
                return Set(Knowledge::SignedInConfirmed, UIState::SignOutAvailable, Message::SignedIn);
            }
            return Set(Knowledge::SignedOut, UIState::SignInAvailable, Message::SignInFailed);
        }
        if (r.status == ECloudCallStatus::NoDivivirion)
            return Set(Knowledge::SignedOut, UIState::SignInAvailable, Message::SignInNoDivivirion);
        if (IsRejection(r.status))
            return Set(Knowledge::Unconfirmed, UIState::SignInAvailable, Message::SignInRejected);
        return Set(Knowledge::SignedOut, UIState::SignInAvailable, Message::SignInFailed);
    }

    void MaybeScheduleCheck()
    {
        if (knowledge != Knowledge::Unconfirmed || !callbacks.ShouldAllowPeriodicSignedIn || !callbacks.RunOnMainThread)
            return;
        auto answers = std::make_shared<concurrent_queue<EShouldAllowPeriodicSignedIn>>();
        std::weak_ptr<State> weak = weak_from_this();
        callbacks.RunOnMainThread([weak, answers] {
            if (const auto self = weak.lock())
                answers->push(self->callbacks.ShouldAllowPeriodicSignedIn() ? EShouldAllowPeriodicSignedIn::Yes
                                                                           : EShouldAllowPeriodicSignedIn::No);
        });
        const auto answer = answers->try_pop_for(timing.answerWait);
        if (answer != EShouldAllowPeriodicSignedIn::Yes)
            return;
        UpdateUIOnMainThread();
        StartCheck();
    }

    void Run()
    {
        nextCheck = Now() + timing.recheckPeriod.count();
        for (;;) {
            auto task = queue.try_pop_for(timing.idleWait);
            if (task) {
                if (!*task)
                    return;
                (*task)();
                continue;
            }
            if (Now() >= nextCheck) {
                const std::int64_t next = Now() + timing.recheckPeriod.count();
                MaybeScheduleCheck();
                nextCheck = next;
            }
        }
    }
};

class ConfigureSkeinhubLogic final : public IConfigureSkeinhubLogic {
public:
    explicit ConfigureSkeinhubLogic(SignInTiming timing) : m_state(std::make_shared<State>())
    {
        if (!timing.now)
            timing.now = [] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                    .count();
            };
        m_state->timing = std::move(timing);
        m_worker = std::thread([state = m_state] { state->Run(); });
    }
    ~ConfigureSkeinhubLogic() override
    {
        m_state->queue.push(Task());
        if (!m_worker.joinable())
            return;
        // Destroyed from one of its own callbacks: the worker keeps the shared state and
        // ends after the running task; it cannot join itself.
        if (m_worker.get_id() == std::this_thread::get_id())
            m_worker.detach();
        else
            m_worker.join();
    }

    UIState GetCurrentUIState() const override { return m_state->ui; }
    Message GetUIMessageToDisplay() const override { return m_state->message; }
    SessionKnowledge GetSessionKnowledge() const override { return m_state->knowledge; }
    void SetCallbacks(const ConfigureSkeinhubCallbacks& callbacks) override
    {
        m_state->callbacks = callbacks;
        if (!m_state->callbacks.DidStoreSessionToken)
            m_state->callbacks.DidStoreSessionToken = &DidStoreSessionToken_Null;
    }
    void StartCheckLoggedIn() override { m_state->StartCheck(); }
    void StartLogIn(const std::string& email, const std::string& password) override
    {
        std::weak_ptr<State> weak = m_state;
        m_state->Start([weak, email, password] {
            if (const auto self = weak.lock())
                self->SignIn(email, password);
        });
    }

private:
    std::shared_ptr<State> m_state;
    std::thread m_worker;
};

} // namespace

void DidStoreSessionToken_Null(const std::string&) {}

std::unique_ptr<IConfigureSkeinhubLogic> MakeConfigureSkeinhubLogic(SignInTiming timing)
{
    return std::make_unique<ConfigureSkeinhubLogic>(std::move(timing));
}

IConfigureSkeinhubLogic::Message IsSignedIn()
{
    const std::string token = RetrieveSessionToken();
    if (token.empty())
        return Message::NotSignedIn;
    const auto r = IMS_LoggedIn({token});
    return r.status == ECloudCallStatus::Ok && r.value ? Message::SignedIn : Message::NotSignedIn;
}

IConfigureSkeinhubLogic::Message SkeinhubSignIn(std::string email, std::string password)
{
    const auto r = IMS_Login(std::move(email), std::move(password));
    if (r.status == ECloudCallStatus::Ok && !r.value.token.empty())
        return StoreSessionToken(r.value.token) ? Message::SignedIn : Message::SignInFailed;
    if (r.status == ECloudCallStatus::NoDivivirion)
        return Message::SignInNoDivivirion;
    if (IsRejection(r.status))
        return Message::SignInRejected;
    return Message::SignInFailed;
}

} // namespace QorSoftware::Skeinhub
