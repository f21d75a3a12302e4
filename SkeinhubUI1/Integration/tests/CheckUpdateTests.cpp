// The update check against a loopback web server, on the test clock.
#include "SkeinhubUI1/Integration/CheckUpdate/CheckUpdate.h"

#include "Hoops/UrlRequest.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/tests/LoopbackHttpServer.h"
#include "Skeinhub/CloudRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

// The wall clock of the tests: a fixed day plus the test clock.
constexpr double kUpdateTestEpoch = 1.8e9;

struct ShownAlert {
    std::string windowTitle, message, informative;
    std::vector<std::string> buttons;
    AlertStyle style = AlertStyle::Warning;
    bool asSheet = false, hasChoice = false;
};

class CheckUpdateTest : public Headless::HeadlessTest {
protected:
    CheckUpdateTest()
    {
        Application::Shared()->SetDefaultsDomain("com.skeinhub.dirozarida1.updatetest");
        Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, "8.1");
        Foundation::SetProgramInformation(Foundation::kProgramBuildKey, "42");
        QorSoftware::Skeinhub::InstallSkeinhubUrlRequest();
        check = Foundation::Make<CheckUpdate>();
        check->SetEnvironment({[this] { return Now(); }, [this](const std::string& url) { opened.push_back(url); }});
        if (server.running())
            Defaults()->SetObject(kUpdateServerAddressKey, Foundation::Value(server.base("http")));
    }
    ~CheckUpdateTest() override
    {
        QorSoftware::Skeinhub::InstallUrlRequestFactory(nullptr);
        Defaults()->SetObject(kNextUpgradeCheckKey, Foundation::Value());
        Defaults()->SetObject(kUpdateServerAddressKey, Foundation::Value());
    }
    double Now() { return kUpdateTestEpoch + harness.Clock().Now(); }
    static Foundation::UserDefaults* Defaults() { return Application::Shared()->Defaults(); }
    void Answer(int status, const std::string& extra = {})
    {
        server.SetRoutes(R"({"*": {"status": )" + std::to_string(status) + extra + "}}");
    }
    void StoreNext(double at) { Defaults()->SetObject(kNextUpgradeCheckKey, Foundation::Value(Foundation::Date{at})); }
    std::optional<double> StoredNext()
    {
        const auto v = Defaults()->ObjectForKey(kNextUpgradeCheckKey);
        const auto* d = v.Get<Foundation::Date>();
        return d ? std::optional(d->secondsSince1970) : std::nullopt;
    }
    // Answers the next alert with the button, keeping what it showed; `choice` picks a
    // reminder first.
    void AnswerAlert(long button, long choice = -1)
    {
        harness.AnswerModal([this, button, choice](ModalRequest& r) {
            ShownAlert a;
            if (r.alert) {
                a.windowTitle = r.alert->GetWindow()->Title();
                a.message = r.alert->MessageText();
                a.informative = r.alert->InformativeText();
                a.buttons = r.alert->Buttons();
                a.style = r.alert->Style();
                a.hasChoice = r.alert->AccessoryView() != nullptr;
            }
            a.asSheet = r.asSheet;
            alerts.push_back(a);
            if (choice >= 0 && check->popup())
                check->popup()->SelectItemAtIndex(choice);
            return button;
        });
    }
    // Until the answer has been handled: the request on its thread, the hop on the clock.
    void WaitForAnswer()
    {
        for (int i = 0; i < 4000 && check->isRequestRunning(); ++i) {
            harness.RunUntilIdle();
            harness.Advance(kUpdateAnswerHopSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        harness.RunUntilIdle();
        EXPECT_FALSE(check->isRequestRunning());
    }

    QorTest::LoopbackHttpServer server;
    std::shared_ptr<CheckUpdate> check;
    std::vector<ShownAlert> alerts;
    std::vector<std::string> opened;
};

} // namespace

TEST_F(CheckUpdateTest, RequestAsksForTheProgramsVersion)
{
    ASSERT_TRUE(server.running());
    EXPECT_EQ(CheckUpdate::RequestAddress("https://d.example/", "8.1", "42"),
              "https://d.example/updatecheck/emb/?version=8.1.42&os=mac");
    Answer(200);
    AnswerAlert(kAlertFirstButtonReturn);
    ASSERT_TRUE(check->checkForUpdateUsingAutomatic(false, nullptr));
    WaitForAnswer();
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find(R"("target": "/updatecheck/emb/?version=8.1.42&os=mac")"), std::string::npos)
        << requests[0];
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].windowTitle, kUpdateWindowTitle);
    EXPECT_EQ(alerts[0].message, kUpdateCheckTitle);
    EXPECT_EQ(alerts[0].informative, kUpToDateText);
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(alerts[0].asSheet);
}

TEST_F(CheckUpdateTest, AutomaticChecksAndTheirDueTimes)
{
    ASSERT_TRUE(server.running());
    // Not yet due: no request.
    StoreNext(Now() + 3600);
    EXPECT_FALSE(check->checkForUpdateUsingAutomatic(true, nullptr));
    EXPECT_TRUE(server.Requests().empty());

    // Up to date, nothing stored: silent, and still due.
    Defaults()->SetObject(kNextUpgradeCheckKey, Foundation::Value());
    Answer(200);
    ASSERT_TRUE(check->checkForUpdateUsingAutomatic(true, nullptr));
    // A second call while the request runs starts nothing.
    EXPECT_FALSE(check->checkForUpdateUsingAutomatic(false, nullptr));
    WaitForAnswer();
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(StoredNext());
    EXPECT_TRUE(check->isItTimeToCheck());

    // Up to date with a date in the past: a day from now.
    StoreNext(Now() - 10);
    ASSERT_TRUE(check->checkForUpdateUsingAutomatic(true, nullptr));
    WaitForAnswer();
    ASSERT_TRUE(StoredNext());
    EXPECT_EQ(std::lround(*StoredNext() - Now()), 86400);

    // An update, reminded in three days.
    StoreNext(Now() - 10);
    Answer(204);
    AnswerAlert(kAlertSecondButtonReturn, 3);
    ASSERT_TRUE(check->checkForUpdateUsingAutomatic(true, nullptr));
    WaitForAnswer();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{kUpgradeNowButton, kRemindMeLaterButton}));
    EXPECT_TRUE(alerts[0].hasChoice);
    EXPECT_NE(alerts[0].informative.find(kDownloadSiteAddress), std::string::npos);
    EXPECT_EQ(std::lround(*StoredNext() - Now()), 259200);
    EXPECT_TRUE(opened.empty());

    // Upgrade Now opens the site and stores nothing.
    StoreNext(Now() - 10);
    const double before = *StoredNext();
    AnswerAlert(kAlertFirstButtonReturn);
    ASSERT_TRUE(check->checkForUpdateUsingAutomatic(true, nullptr));
    WaitForAnswer();
    EXPECT_EQ(opened, std::vector<std::string>{kDownloadSiteAddress});
    EXPECT_EQ(*StoredNext(), before);
}

TEST_F(CheckUpdateTest, ReminderChoicesDelayTheNextCheck)
{
    const struct {
        long index;
        double seconds;
    } choices[] = {{0, 3600}, {1, 21600}, {2, 86400}, {3, 259200}, {4, 604800}};
    Answer(204);
    for (const auto& c : choices) {
        SCOPED_TRACE(c.index);
        Defaults()->SetObject(kNextUpgradeCheckKey, Foundation::Value());
        AnswerAlert(kAlertSecondButtonReturn, c.index);
        check->finishCheckForUpdate(204, true);
        ASSERT_TRUE(StoredNext());
        EXPECT_EQ(std::lround(*StoredNext() - Now()), std::lround(c.seconds));
    }
}

TEST_F(CheckUpdateTest, FailuresAlertOnDemandAndStaySilentWhenAutomatic)
{
    ASSERT_TRUE(server.running());
    struct Case {
        const char* what;
        std::string route; // empty: no server at all
    };
    const Case cases[] = {
        {"500", R"({"*": {"status": 500}})"},
        {"redirect loop", R"({"*": {"status": 302, "headers": [["Location", "/updatecheck/emb/"]]}})"},
        {"a body on 204", R"({"*": {"status": 204, "body": "x"}})"},
        {"100 MB", R"({"*": {"status": 200, "body": "x", "repeat": 104857600}})"},
        {"cut short", R"({"*": {"status": 200, "body": "x", "length": 10, "send": 0}})"},
        {"no server", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        if (c.route.empty())
            Defaults()->SetObject(kUpdateServerAddressKey, Foundation::Value(std::string("http://127.0.0.1:1")));
        else
            server.SetRoutes(c.route);
        // On demand: the critical error alert, nothing stored.
        Defaults()->SetObject(kNextUpgradeCheckKey, Foundation::Value());
        AnswerAlert(kAlertFirstButtonReturn);
        ASSERT_TRUE(check->checkForUpdateUsingAutomatic(false, nullptr));
        WaitForAnswer();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].informative, kUpdateErrorText);
        EXPECT_EQ(alerts[0].style, AlertStyle::Critical);
        EXPECT_FALSE(StoredNext());
        // Automatic: silent; without an answer it stays due (now), else nothing is stored.
        StoreNext(Now() - 10);
        ASSERT_TRUE(check->checkForUpdateUsingAutomatic(true, nullptr));
        WaitForAnswer();
        EXPECT_EQ(alerts.size(), 1u);
        ASSERT_TRUE(StoredNext());
        EXPECT_LE(*StoredNext(), Now());
        harness.Advance(1);
        EXPECT_TRUE(check->isItTimeToCheck());
    }
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(CheckUpdateTest, DueTimesAreDatesOnly)
{
    Defaults()->SetObject(kNextUpgradeCheckKey, Foundation::Value(std::string("tomorrow")));
    EXPECT_TRUE(check->isItTimeToCheck());
    // A stored later reminder is never moved back by a day.
    check->delayNextCheckForADay();
    EXPECT_FALSE(StoredNext());
    StoreNext(Now() + 604800);
    check->delayNextCheckForADay();
    EXPECT_EQ(std::lround(*StoredNext() - Now()), 604800);
    check->delayNextCheckFor(0);
    harness.Advance(1);
    EXPECT_TRUE(check->isItTimeToCheck());
}

TEST_F(CheckUpdateTest, WithoutAServerAutomaticAsksNothingAndOnDemandSaysSo)
{
    Defaults()->SetObject(kUpdateServerAddressKey, Foundation::Value());
    EXPECT_FALSE(check->checkForUpdateUsingAutomatic(true, nullptr));
    EXPECT_TRUE(alerts.empty());
    AnswerAlert(kAlertFirstButtonReturn);
    EXPECT_FALSE(check->checkForUpdateUsingAutomatic(false, nullptr));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].informative, kUpdateErrorText);
}

TEST_F(CheckUpdateTest, TheRequestRunsOffTheMainThread)
{
    std::atomic<int> onMain{-1};
    QorSoftware::Skeinhub::InstallUrlRequestFactory([&onMain] {
        struct Recording : QorSoftware::Skeinhub::IUrlRequest {
            explicit Recording(std::atomic<int>& m) : main(m) {}
            std::atomic<int>& main;
            QorSoftware::Skeinhub::UrlRequestResult<std::string> Answer200()
            {
                main = Foundation::IsMainThread() ? 1 : 0;
                QorSoftware::Skeinhub::UrlRequestResult<std::string> r;
                r.httpStatus = 200;
                return r;
            }
            using Result = QorSoftware::Skeinhub::UrlRequestResult<std::string>;
            using Type = QorSoftware::Skeinhub::EUrlContentType;
            using Logging = QorSoftware::Skeinhub::ERequestLogging;
            using Headers = QorSoftware::Skeinhub::UrlRequestHeaders;
            Result Post(const std::string&, const std::string&, Type, Type, Logging) override { return {}; }
            Result Post(const std::string&, const Headers&, const std::string&, Type, Type, Logging) override { return {}; }
            Result Delete(const std::string&, const Headers&, const std::string&, Type, Type, Logging) override { return {}; }
            Result Get(const std::string&, const Headers&, Logging) override { return Answer200(); }
            QorSoftware::Skeinhub::UrlRequestResult<QorSoftware::Skeinhub::BodyAndServerDate>
            GetEx(const std::string&, const Headers&, Logging) override
            {
                return {};
            }
        };
        return std::make_unique<Recording>(onMain);
    });
    Defaults()->SetObject(kUpdateServerAddressKey, Foundation::Value(std::string("http://127.0.0.1:1")));
    ASSERT_TRUE(check->checkForUpdateUsingAutomatic(true, nullptr));
    WaitForAnswer();
    EXPECT_EQ(onMain.load(), 0);
}

TEST_F(CheckUpdateTest, AnAlertWaitsForTheParentWindowsSheet)
{
    auto parent = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 400, 300));
    parent->OrderFront();
    auto other = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 200, 100));
    parent->BeginSheet(other, nullptr);
    ASSERT_TRUE(server.running());
    Answer(200);
    ASSERT_TRUE(check->checkForUpdateUsingAutomatic(false, parent));
    WaitForAnswer();
    // The alert waits; the first retry still finds the sheet, the next one shows it.
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(check->HasPendingRetryForTesting());
    harness.Advance(kUpdateAlertRetrySeconds);
    harness.RunUntilIdle();
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(check->HasPendingRetryForTesting());
    parent->EndSheet(other, 0);
    AnswerAlert(kAlertFirstButtonReturn);
    harness.Advance(kUpdateAlertRetrySeconds);
    harness.RunUntilIdle();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].asSheet);
    EXPECT_EQ(alerts[0].informative, kUpToDateText);
    EXPECT_FALSE(check->HasPendingRetryForTesting());
}

TEST_F(CheckUpdateTest, CancelledChecksShowNothing)
{
    ASSERT_TRUE(server.running());
    Answer(204);
    ASSERT_TRUE(check->checkForUpdateUsingAutomatic(false, nullptr));
    check->cancelCheck();
    for (int i = 0; i < 400 && server.Requests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (int i = 0; i < 100; ++i) {
        harness.RunUntilIdle();
        harness.Advance(kUpdateAnswerHopSeconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}
