// The machine list call and the connected-machines watcher against a loopback server.
#include "Skeinhub/Machines.h"

#include "Skeinhub/SessionStore.h"
#include "Skeinhub/tests/CloudTestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace QorSoftware::Skeinhub;
using QorTest::WaitFor;
using S = ECloudCallStatus;
using W = IDiviviredMachines::EStatus;

namespace {

// Builds one complete client entry; the id is derived from the name, so "A" gets "id-A". The
// messages are inserted as raw JSON and must already be a valid list.
std::string Client(const std::string& name, bool online, const std::string& messages = R"([])")
{
    return R"({"timestamp": "t", "userId": "u", "productId": "P1", "clientUser": "cu", "name": ")" + name +
           R"(", "clientId": "id-)" + name + R"(", "clientType": "machine", "online": )" + (online ? "true" : "false") +
           R"(, "acceptedMessages": )" + messages + "}";
}

// The route has no query part, yet it answers the request for /server/rest/clients?online=true, so
// the server matches on the path.
std::string Route(int status, const std::string& body)
{
    return QorTest::OneRoute("GET /server/rest/clients", status, body);
}

using MachineServer = QorTest::IdentityServer;

} // namespace

TEST_F(MachineServer, ListStatusesAndMachines)
{
    const std::string design = R"([{"id": "load-embedded-design", "parameters": ["qh4-data-in-base64"]}])";
    struct Case {
        int http;
        std::string body;
        S status;
        std::vector<std::string> names;
    };
    // The answer is filtered again on arrival: B is offline and is dropped although the request
    // asks for online clients. One entry with missing members discards the whole list, including
    // the valid A before it. An object in place of a list is accepted as no machines.
    const Case cases[] = {
        {200, "[]", S::Ok, {}},
        {200, "{}", S::Ok, {}},
        {200, "[" + Client("A", true) + "," + Client("B", false) + "," + Client("C", true, design) + "]", S::Ok, {"A", "C"}},
        {200, "[" + Client("A", true) + R"(, {"name": "no members"}])", S::UnexpectedAnswer, {}},
        {200, "[{\"timestamp\": \"t\"", S::UnexpectedAnswer, {}},
        {200, std::string(200, '[') + std::string(200, ']'), S::UnexpectedAnswer, {}},
        {401, "", S::Unauthorized, {}},
        {400, "", S::BadRequest, {}},
        {500, "<html/>", S::UnexpectedAnswer, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server->SetRoutes(Route(c.http, c.body));
        const auto r = Hub_MachineList({"TOKEN-SECRET"});
        EXPECT_EQ(r.status, c.status);
        std::vector<std::string> names;
        for (const auto& m : r.value)
            names.push_back(m.name);
        EXPECT_EQ(names, c.names);
    }
    server->SetRoutes(Route(200, "[" + Client("A", true) + "," + Client("C", true, design) + "]"));
    const auto r = Hub_MachineList({"TOKEN-SECRET"});
    ASSERT_EQ(r.value.size(), 2u);
    EXPECT_EQ(r.value[0].clientId, "id-A");
    EXPECT_EQ(r.value[0].online, 1);
    // A machine that lists no accepted messages is taken to handle Vp3Design. One that names the
    // qh4 parameter gets Qh4Design alone, not both.
    EXPECT_EQ(r.value[0].capabilities, (std::set{EMachineDesignCapability::Vp3Design}));
    EXPECT_EQ(r.value[1].capabilities, (std::set{EMachineDesignCapability::Qh4Design}));
    const std::string head = server->Requests().back();
    EXPECT_NE(head.find(R"("target": "/server/rest/clients?online=true")"), std::string::npos) << head;
    EXPECT_NE(head.find(R"(["Session-Token", "TOKEN-SECRET"])"), std::string::npos) << head;
    EXPECT_EQ(allLines().find("TOKEN-SECRET"), std::string::npos);
}

TEST(MachineOrder, FilterTextMovesMatchesToTheFront)
{
    std::vector<Machine> list;
    for (const char* name : {"Alpha", "Studio 1", "Beta", "Studio 2"}) {
        Machine m;
        m.name = name;
        list.push_back(m);
    }
    auto names = [](const std::vector<Machine>& l) {
        std::vector<std::string> n;
        for (const auto& m : l)
            n.push_back(m.name);
        return n;
    };
    // The unfiltered order is checked on a copy, because the function reorders the list it is
    // given.
    auto unfiltered = list;
    OrderByMachineFilter(unfiltered, "");
    EXPECT_EQ(names(unfiltered), (std::vector<std::string>{"Alpha", "Studio 1", "Beta", "Studio 2"}));
    OrderByMachineFilter(list, "Studio");
    // Matches move to the front and both groups keep their own order: Studio 1 stays before Studio
    // 2, and Alpha before Beta.
    EXPECT_EQ(names(list), (std::vector<std::string>{"Studio 1", "Studio 2", "Alpha", "Beta"}));
}

TEST_F(MachineServer, WatcherReportsSignedOutListedAndRefusedTokens)
{
    // The callback runs on the watcher's worker thread, hence the atomic. It is declared before
    // the watcher so that it outlives the worker, which may still call back during destruction.
    std::atomic<int> changes{0};
    auto watcher = MakeDiviviredMachines(std::nullopt);
    watcher->SetStatusDidChangeCallback([&changes] { ++changes; });
    EXPECT_EQ(watcher->GetStatus(), W::NoDivivirion);
    watcher->EnqueueCheck(false);
    // The status is read after the callback has been counted, since the check runs in the
    // background. The callback comes once per finished check, so the count tells which check is
    // done.
    ASSERT_TRUE(WaitFor([&] { return changes == 1; }));
    EXPECT_EQ(watcher->GetStatus(), W::NotSignedIn);
    // Without a stored token the watcher reports NotSignedIn and contacts no server.
    EXPECT_TRUE(server->Requests().empty());

    ASSERT_TRUE(StoreSessionToken("TOKEN-SECRET"));
    server->SetRoutes(Route(200, "[" + Client("A", true) + "]"));
    watcher->EnqueueCheck(true);
    ASSERT_TRUE(WaitFor([&] { return changes == 2; }));
    EXPECT_EQ(watcher->GetStatus(), W::Divivired);
    ASSERT_EQ(watcher->GetMachines().size(), 1u);

    server->SetRoutes(Route(500, ""));
    watcher->EnqueueCheck(false);
    ASSERT_TRUE(WaitFor([&] { return changes == 3; }));
    EXPECT_EQ(watcher->GetStatus(), W::Failed);
    // A failed refresh clears the list, so the machine found by the previous check is no longer
    // offered.
    EXPECT_TRUE(watcher->GetMachines().empty());

    server->SetRoutes(Route(401, ""));
    watcher->EnqueueCheck(false);
    ASSERT_TRUE(WaitFor([&] { return changes == 4; }));
    EXPECT_EQ(watcher->GetStatus(), W::Unauthorized);
    // A refused token is removed from the store. The next check therefore finds none and ends in
    // NotSignedIn rather than a second Unauthorized.
    EXPECT_EQ(RetrieveSessionToken(), "");
    watcher->EnqueueCheck(false);
    ASSERT_TRUE(WaitFor([&] { return changes == 5; }));
    EXPECT_EQ(watcher->GetStatus(), W::NotSignedIn);
    // A refresh still queued at destruction runs before the worker ends.
    watcher->EnqueueCheck(false);
    // Destruction waits for the worker, so the count can be compared directly afterwards without
    // WaitFor.
    watcher.reset();
    EXPECT_EQ(changes, 6);
}

TEST(MachineWatcher, PeriodicCallsFollowTheClockAndRestartOnRequest)
{
    QorTest::ScopedConfigFolder config;
    std::atomic<std::int64_t> now{0};
    std::atomic<int> periodic{0};
    std::atomic<int> refreshes{0};
    WatcherTiming timing;
    // A short idle wait makes the worker look at the clock often; the 50 ms pauses below leave
    // room for several wake-ups in which a wrong extra call would show.
    timing.idleWait = std::chrono::milliseconds(5);
    // The clock is replaced by a variable, so the 30000 ms period passes by assignment instead of
    // real waiting.
    timing.now = [&now] { return now.load(); };
    auto watcher = MakeDiviviredMachines(
        IDiviviredMachines::PeriodicEvent{30000, [&periodic](IDiviviredMachines*) { ++periodic; }}, timing);
    watcher->SetStatusDidChangeCallback([&refreshes] { ++refreshes; });
    // The first call comes at the first idle wake-up.
    ASSERT_TRUE(WaitFor([&] { return periodic == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(periodic, 1);
    // One millisecond short of the period since the call at 0, so nothing may happen yet.
    now = 29999;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(periodic, 1);
    now = 30001;
    ASSERT_TRUE(WaitFor([&] { return periodic == 2; }));
    // A check that restarts the timer moves the next call a whole period on.
    now = 40000;
    watcher->EnqueueCheck(true);
    // The refresh must be finished before the clock moves on; otherwise the timer could restart
    // from 61000 instead of 40000.
    ASSERT_TRUE(WaitFor([&] { return refreshes == 1; }));
    // The last call was at 30001, so without the restart the next would be due by 60001. Restarted
    // at 40000 it is due at 70000, which is why 61000 brings no call and 70001 does.
    now = 61000;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(periodic, 2);
    now = 70001;
    ASSERT_TRUE(WaitFor([&] { return periodic == 3; }));
    // The fresh config folder holds no token, so the one check made here ended as signed out.
    EXPECT_EQ(watcher->GetStatus(), W::NotSignedIn);
}
