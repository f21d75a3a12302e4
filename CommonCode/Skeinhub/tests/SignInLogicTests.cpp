// The sign-in logic on its worker against scripted identity answers, with a test clock
// for the periodic re-check.
#include "Skeinhub/SignInLogic.h"

#include "Skeinhub/SessionStore.h"
#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace QorSoftware::Skeinhub;
using QorTest::WaitFor;
using M = IConfigureSkeinhubLogic::Message;
using U = IConfigureSkeinhubLogic::UIState;
using K = IConfigureSkeinhubLogic::SessionKnowledge;

namespace {

// Records what the logic reports through its callbacks. These can arrive on the worker thread, so
// the token list has a lock and the update count is atomic.
struct SignIn : QorTest::IdentityServer {
    std::mutex storedLock;
    std::vector<std::string> stored;
    std::atomic<int> updates{0};

    // Replaces the UpdateUI and DidStoreSessionToken of the caller with the recording ones and
    // leaves the other callbacks as given. Both capture this, so the logic must be destroyed
    // before the fixture, as it is when a test holds it in a local variable.
    std::unique_ptr<IConfigureSkeinhubLogic> Make(ConfigureSkeinhubCallbacks callbacks = {}, SignInTiming timing = {})
    {
        auto logic = MakeConfigureSkeinhubLogic(std::move(timing));
        callbacks.UpdateUI = [this] { ++updates; };
        callbacks.DidStoreSessionToken = [this](const std::string& token) {
            std::lock_guard lock(storedLock);
            stored.push_back(token);
        };
        logic->SetCallbacks(callbacks);
        return logic;
    }
    // Waits until state and message both fit in the same try. A message alone could be left from
    // an earlier step.
    static bool Ends(const IConfigureSkeinhubLogic& logic, U ui, M message)
    {
        return WaitFor([&] { return logic.GetCurrentUIState() == ui && logic.GetUIMessageToDisplay() == message; });
    }
};

} // namespace

// Goes from no token to an accepted one and then to a refused one, each time through the worker.
// IsSignedIn gives its answer directly, without the logic object.
TEST_F(SignIn, ChecksTheStoredSession)
{
    EXPECT_EQ(IsSignedIn(), M::NotSignedIn);
    EXPECT_TRUE(server->Requests().empty());
    auto logic = Make();
    // Before any check the page offers signing out and shows no message. The logic has not asked
    // anyone yet.
    EXPECT_EQ(logic->GetCurrentUIState(), U::SignOutAvailable);
    EXPECT_EQ(logic->GetUIMessageToDisplay(), M::None);
    logic->StartCheckLoggedIn();
    ASSERT_TRUE(Ends(*logic, U::SignInAvailable, M::NotSignedIn));
    EXPECT_EQ(logic->GetSessionKnowledge(), K::SignedOut);

    ASSERT_TRUE(StoreSessionToken("TOKEN-SECRET"));
    server->SetRoutes(QorTest::OneRoute("GET /Api/User/LoggedIn", 200, "true"));
    EXPECT_EQ(IsSignedIn(), M::SignedIn);
    logic->StartCheckLoggedIn();
    ASSERT_TRUE(Ends(*logic, U::SignOutAvailable, M::SignedIn));
    EXPECT_EQ(logic->GetSessionKnowledge(), K::SignedInConfirmed);

    // A 200 answer with the body false is a clear refusal, so the stored token is cleared.
    server->SetRoutes(QorTest::OneRoute("GET /Api/User/LoggedIn", 200, "false"));
    logic->StartCheckLoggedIn();
    ASSERT_TRUE(Ends(*logic, U::SignInAvailable, M::NotSignedIn));
    EXPECT_EQ(RetrieveSessionToken(), "");
    // Exactly one report, the empty token of that refusal. The first check found nothing to clear,
    // and tokens stored by the test itself are not reported.
    EXPECT_EQ(stored, (std::vector<std::string>{""}));
    EXPECT_GT(updates, 0);
    EXPECT_EQ(allLines().find("TOKEN-SECRET"), std::string::npos);
}

// Runs several sign-ins on one logic object, so each case starts from the state the one before
// left behind.
TEST_F(SignIn, SignsInOnlyWithATokenFromASuccessfulAnswer)
{
    auto logic = Make();
    struct Case {
        int http;
        std::string body;
        M message;
        K knowledge;
        std::string token;
    };
    // An earlier token has to survive every failed attempt, which the token column of the table
    // checks.
    ASSERT_TRUE(StoreSessionToken("old"));
    // Rejected credentials leave the knowledge Unconfirmed, while the other failures give
    // SignedOut. A token in a 500 answer is ignored, and a 200 answer with an empty token is still
    // a failure. Only the last row replaces "old".
    const Case cases[] = {
        {400, R"({"errors": ["IAM.Error.Credentials.Invalid"]})", M::SignInRejected, K::Unconfirmed, "old"},
        {500, R"({"session_token": "bad"})", M::SignInFailed, K::SignedOut, "old"},
        {200, R"({"session_token": ""})", M::SignInFailed, K::SignedOut, "old"},
        {200, R"({"session_token": "TOKEN-NEW"})", M::SignedIn, K::SignedInConfirmed, "TOKEN-NEW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server->SetRoutes(QorTest::OneRoute("POST /Api/Account/Login", c.http, c.body));
        logic->StartLogIn("me@example.org", "PASS-SECRET");
        // Busy is already set when StartLogIn returns. Without that, the wait below could end at
        // once on the state of the previous case.
        EXPECT_EQ(logic->GetCurrentUIState(), U::Busy);
        ASSERT_TRUE(WaitFor([&] { return logic->GetCurrentUIState() != U::Busy; }));
        EXPECT_EQ(logic->GetUIMessageToDisplay(), c.message);
        EXPECT_EQ(logic->GetSessionKnowledge(), c.knowledge);
        EXPECT_EQ(RetrieveSessionToken(), c.token);
    }
    // Four attempts but one report, since only the successful one stored a token.
    EXPECT_EQ(stored, (std::vector<std::string>{"TOKEN-NEW"}));
    EXPECT_EQ(SkeinhubSignIn("me@example.org", "PASS-SECRET"), M::SignedIn);
    // With no host to reach, the message must differ from a rejected sign-in, both through the
    // logic and through the direct call.
    SetIdentityServiceHosts("https://127.0.0.1:1", "https://127.0.0.1:1");
    logic->StartLogIn("me@example.org", "PASS-SECRET");
    ASSERT_TRUE(WaitFor([&] { return logic->GetCurrentUIState() != U::Busy; }));
    EXPECT_EQ(logic->GetUIMessageToDisplay(), M::SignInNoDivivirion);
    EXPECT_EQ(SkeinhubSignIn("me@example.org", "PASS-SECRET"), M::SignInNoDivivirion);
    // This part of the text is in the password, which must not reach the log either.
    EXPECT_EQ(allLines().find("SECRET"), std::string::npos);
}

// The re-check depends on a test clock that stands still until the test moves it, so the period
// can be tested without waiting for it. The second round has a page that says no.
TEST_F(SignIn, RechecksWhileUnreachableAndOnlyWhenThePageAllows)
{
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        ASSERT_TRUE(StoreSessionToken("t"));
        SetIdentityServiceHosts("https://127.0.0.1:1", "https://127.0.0.1:1");
        // The clock and the counter are declared before the logic, so they outlive the worker that
        // reads them.
        std::atomic<std::int64_t> now{0};
        std::atomic<int> checks{0};
        ConfigureSkeinhubCallbacks callbacks;
        callbacks.RunOnMainThread = [](std::function<void()> f) { f(); };
        // Counts how often the page is asked, which happens before a re-check and also when the
        // answer is no.
        callbacks.ShouldAllowPeriodicSignedIn = [allow, &checks] {
            ++checks;
            return allow;
        };
        SignInTiming timing;
        // The worker wakes every 5 milliseconds of real time to look at the test clock. A sleep of
        // 50 milliseconds thus gives it several chances to do something wrong.
        timing.idleWait = std::chrono::milliseconds(5);
        timing.now = [&now] { return now.load(); };
        auto logic = Make(callbacks, timing);
        logic->StartCheckLoggedIn();
        // An unreachable server proves nothing about the token, so signing out stays available and
        // the session is only unconfirmed.
        ASSERT_TRUE(Ends(*logic, U::SignOutAvailable, M::CheckNoDivivirion));
        EXPECT_EQ(logic->GetSessionKnowledge(), K::Unconfirmed);
        // 20000 is too early for a question and 30001 is late enough, so the period ends between
        // the two.
        now = 20000;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(checks, 0);
        now = 30001;
        ASSERT_TRUE(WaitFor([&] { return checks == 1; }));
        if (allow) {
            // The re-check runs and fails again; the next one comes a period later.
            ASSERT_TRUE(WaitFor([&] { return logic->GetUIMessageToDisplay() == M::CheckNoDivivirion &&
                                             logic->GetCurrentUIState() == U::SignOutAvailable; }));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(checks, 1);
            // Another 30001 on the clock, counted from the first re-check, brings the second
            // question.
            now = 60002;
            ASSERT_TRUE(WaitFor([&] { return checks == 2; }));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(logic->GetUIMessageToDisplay(), M::CheckNoDivivirion);
        }
        SetIdentityServiceHosts(server->base("https"), server->base("https"));
    }
}

// The queue stands for a main thread that is slow: tasks are kept and run only after the logic is
// gone.
TEST_F(SignIn, MainThreadTasksOutlivingTheLogicAreDropped)
{
    std::mutex lock;
    std::vector<std::function<void()>> mainQueue;
    ConfigureSkeinhubCallbacks callbacks;
    // Tasks are posted from the worker while the test runs on its own thread, so the queue needs
    // the lock.
    callbacks.RunOnMainThread = [&](std::function<void()> f) {
        std::lock_guard guard(lock);
        mainQueue.push_back(std::move(f));
    };
    {
        auto logic = Make(callbacks);
        logic->StartCheckLoggedIn();
        // No queued task has run yet, so the state can be read without help from the main thread.
        ASSERT_TRUE(Ends(*logic, U::SignInAvailable, M::NotSignedIn));
        // A sign-in still queued at destruction runs before the worker ends.
        server->SetRoutes(QorTest::OneRoute("POST /Api/Account/Login", 200, R"({"session_token": "late"})"));
        logic->StartLogIn("me@example.org", "pw");
    }
    // The scope ended right after StartLogIn. That the token is stored shows that the destructor
    // waited for the sign-in to finish.
    EXPECT_EQ(RetrieveSessionToken(), "late");
    const int before = updates;
    std::lock_guard guard(lock);
    // Without any queued task the check below would prove nothing.
    ASSERT_FALSE(mainQueue.empty());
    for (auto& task : mainQueue)
        task();
    // The tasks ran but did not call UpdateUI, since the logic they belong to no longer exists.
    EXPECT_EQ(updates, before);
}
