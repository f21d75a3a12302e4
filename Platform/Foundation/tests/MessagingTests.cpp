/*
 * Runs the main-loop queue, bus calls and signals, child processes and desktop notifications
 * against real pipes, processes and a dbus-daemon. Most tests start something, then pump the loop
 * with RunMainLoopUntil under a time limit, because the callbacks they count are delivered by that
 * pumping on the main thread. A short RunMainLoopOnce afterwards gives a stray callback its chance
 * to show itself. Tests that need the daemon share TestSessionBus::Shared() and skip when it is
 * not running.
 */
#include "Platform/Foundation/DesktopNotifications.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/TestSessionBus.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace QorPlatform::Foundation;
using namespace std::chrono_literals;

// The worker is joined before the loop is pumped, so the queued block is known to be waiting and
// the plain bools are never touched by two threads at once.
TEST(Dispatch, WorkQueuedFromAnotherThreadRunsWhenTheMainThreadPumps)
{
    EXPECT_TRUE(IsMainThread());
    bool ran = false;
    bool offMain = true;
    std::thread worker([&] {
        offMain = !IsMainThread();
        // Storing IsMainThread() rather than true makes one flag prove two things: that the block
        // ran, and that it ran on the main thread.
        DispatchAsyncMain([&] { ran = IsMainThread(); });
    });
    worker.join();
    EXPECT_TRUE(offMain);
    EXPECT_FALSE(ran); // nothing runs until the loop is pumped
    EXPECT_TRUE(RunMainLoopUntil([&] { return ran; }, 2s));
}

// A pipe stands in for any descriptor the loop may watch, with one byte written for each expected
// wake-up.
TEST(Dispatch, ReadableDescriptorCallsItsSourceUntilRemoved)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int calls = 0;
    const auto id = AddMainLoopFdSource(fds[0], [&] {
        // The byte has to be taken out here: left in the pipe, it would keep the descriptor
        // readable and the count could pass 1.
        char c;
        (void)!::read(fds[0], &c, 1);
        ++calls;
    });
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    EXPECT_TRUE(RunMainLoopUntil([&] { return calls == 1; }, 2s));
    RemoveMainLoopFdSource(id);
    // This byte makes the descriptor readable again, so a source that was still registered would
    // raise calls to 2 during the 50 ms pump.
    ASSERT_EQ(::write(fds[1], "y", 1), 1);
    RunMainLoopOnce(50ms);
    EXPECT_EQ(calls, 1);
    ::close(fds[0]);
    ::close(fds[1]);
}

// Tests of this fixture need the shared daemon; a skip in SetUp keeps their bodies from running at
// all.
class SessionBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestSessionBus::Shared().IsRunning())
            GTEST_SKIP() << "dbus-daemon could not be started";
    }
};

namespace {

// Whether a client can connect to the bus at that address.
bool BusAnswers(const std::string& address)
{
    // The connection is built by hand so that it goes to the given address and not to the one in
    // the environment.
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0)
        return false;
    // The steps are chained, so the first that fails ends the attempt. The outcome is kept in a
    // bool because the bus object is released before returning, whether or not it started.
    const bool up = sd_bus_set_address(bus, address.c_str()) >= 0 && sd_bus_set_bus_client(bus, 1) >= 0 &&
                    sd_bus_start(bus) >= 0;
    sd_bus_flush_close_unref(bus);
    return up;
}

} // namespace

// The child owns the bus and is ended with SIGKILL, so no destructor of its TestSessionBus can
// stop the daemon; the daemon has to end by some other means.
TEST(TestSessionBusDaemon, EndsWhenTheProcessThatStartedItIsKilled)
{
    // The address pipe carries the bus address from child to parent. The hold pipe never carries
    // data; it exists to keep the child blocked.
    int address[2], hold[2];
    ASSERT_EQ(::pipe(address), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TestSessionBus bus;
        const std::string line = bus.Address() + "\n";
        (void)!::write(address[1], line.data(), line.size());
        // The child still has its own copy of hold[1] open, so this read does not even see an end
        // of file, and the child stays here until it is killed.
        char c;
        (void)!::read(hold[0], &c, 1); // killed while waiting here
        ::_exit(1);
    }
    ::close(address[1]);
    ::close(hold[0]);
    std::string line;
    // The parent closed its write end first, since its own open copy would keep this read from
    // ever seeing an end of file. An empty address arrives as a bare newline and leaves line
    // empty.
    for (char c = 0; ::read(address[0], &c, 1) == 1 && c != '\n';)
        line += c;
    ::close(address[0]);
    if (line.empty()) {
        ::kill(child, SIGKILL), ::waitpid(child, nullptr, 0);
        GTEST_SKIP() << "dbus-daemon could not be started";
    }
    // Proves that the daemon was reachable while its starter lived; without this, the later
    // failure to connect would prove nothing.
    EXPECT_TRUE(BusAnswers(line));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(hold[1]);
    // The daemon ends some time after the child, so the address is tried again and again for up to
    // 20 seconds.
    EXPECT_TRUE(RunMainLoopUntil([&] { return !BusAnswers(line); }, 20s)) << line;
}

// Takes one name through its whole life: unowned, held and answering, held but not pumping,
// released, and finally owned by a different connection.
TEST_F(SessionBus, AHeldNameAnswersCallsAndItsCallersTellAHungHolderFromAGoneOne)
{
    const std::string name = "com.skeinhub.Tests.Holder";
    // The same path, interface and member triple that describes a signal elsewhere here names the
    // method to be called.
    const NotificationSignal method{"/com/skeinhub/Tests", "com.skeinhub.Tests", "Take"};
    EXPECT_EQ(CallBusNameHolder(name, method, "early", 5s), BusCallResult::NoOwner);

    std::vector<std::string> taken;
    BusNameClaim claim{};
    auto held = ClaimBusName(name, method, [&](const std::string& text) {
        taken.push_back(text);
        return "took " + text;
    }, claim);
    ASSERT_EQ(claim, BusNameClaim::Owned);
    ASSERT_TRUE(held);
    // Answered on the main thread while it pumps; the caller blocks a thread of its own.
    std::atomic<bool> done{false};
    BusCallResult result{};
    std::string answer;
    std::thread caller([&] {
        result = CallBusNameHolder(name, method, "a file", 60s, &answer);
        done = true;
    });
    // The flag is set whatever the call returned, so a failed call also ends this wait and shows
    // up in the checks below. After the join, result and answer can be read without a lock.
    EXPECT_TRUE(RunMainLoopUntil([&] { return done.load(); }, 60s));
    caller.join();
    EXPECT_EQ(result, BusCallResult::Answered);
    EXPECT_EQ(answer, "took a file");
    EXPECT_EQ(taken, std::vector<std::string>{"a file"});
    // A holder whose main thread does not pump never answers: the wait is bounded.
    EXPECT_EQ(CallBusNameHolder(name, method, "hung", 300ms), BusCallResult::NoAnswer);

    held.reset();
    // The "hung" request may still be waiting on the holder's side. Pumping after the release
    // gives it a chance to arrive, and taken staying at one entry shows that the handler was not
    // run for it.
    RunMainLoopOnce(100ms);
    EXPECT_EQ(CallBusNameHolder(name, method, "late", 5s), BusCallResult::NoOwner);
    EXPECT_EQ(taken.size(), 1u); // the call it took too late went unanswered by it

    // Held by another connection: not taken from it.
    sd_bus* other = nullptr;
    // The flags of 0 in the request below do not allow replacement, so the bus will not hand the
    // name to a later claimant.
    ASSERT_GE(sd_bus_open_user(&other), 0);
    ASSERT_GE(sd_bus_request_name(other, name.c_str(), 0), 0);
    EXPECT_FALSE(ClaimBusName(name, method, [](const std::string&) { return std::string(); }, claim) != nullptr);
    EXPECT_EQ(claim, BusNameClaim::OwnedByAnother);
    sd_bus_flush_close_unref(other);
}

// The two signals differ in their member alone, so the empty others list shows that matching goes
// down to the member name.
TEST_F(SessionBus, PostedTextReachesObserversOfTheSignalOnTheMainThread)
{
    const NotificationSignal ping{"/org/example/Test", "org.example.Test", "Ping"};
    const NotificationSignal other{"/org/example/Test", "org.example.Test", "Other"};
    std::vector<std::string> received;
    std::vector<std::string> others;
    const auto a = AddDistributedNotificationObserver(ping, [&](const std::string& text) {
        EXPECT_TRUE(IsMainThread());
        received.push_back(text);
    });
    const auto b = AddDistributedNotificationObserver(other, [&](const std::string& text) { others.push_back(text); });
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);

    std::thread poster([&] { EXPECT_TRUE(PostDistributedNotification(ping, "first")); });
    poster.join();
    // A text of 100000 characters checks that long ones arrive whole; its size is compared after
    // delivery.
    EXPECT_TRUE(PostDistributedNotification(ping, std::string(100000, 'x')));
    EXPECT_TRUE(RunMainLoopUntil([&] { return received.size() == 2; }, 5s));
    EXPECT_EQ(received[0], "first");
    EXPECT_EQ(received[1].size(), 100000u);
    EXPECT_TRUE(others.empty());

    RemoveDistributedNotificationObserver(a);
    RemoveDistributedNotificationObserver(b);
    // Posting succeeds although both observers are gone: the result speaks of the sending, not of
    // anyone listening.
    EXPECT_TRUE(PostDistributedNotification(ping, "late"));
    RunMainLoopOnce(200ms);
    EXPECT_EQ(received.size(), 2u);
    // An object path must begin with a slash and may not hold a space, so this post is refused.
    EXPECT_FALSE(PostDistributedNotification({"bad path", "org.example.Test", "Ping"}, "x"));
}

TEST_F(SessionBus, ObserverMayRemoveAnotherObserverOfTheSameSignal)
{
    const NotificationSignal ping{"/org/example/Test", "org.example.Test", "Remove"};
    int firstCalls = 0, secondCalls = 0;
    // Captured by reference, because the first observer is registered before this id exists. It is
    // filled in before the loop is pumped and the callback reads it.
    DistributedObserverId second = 0;
    const auto first = AddDistributedNotificationObserver(ping, [&](const std::string&) {
        ++firstCalls;
        RemoveDistributedNotificationObserver(second);
    });
    second = AddDistributedNotificationObserver(ping, [&](const std::string&) { ++secondCalls; });
    EXPECT_TRUE(PostDistributedNotification(ping, "x"));
    EXPECT_TRUE(RunMainLoopUntil([&] { return firstCalls == 1; }, 5s));
    // Both observers match the one signal, so this extra pump would reveal a second callback that
    // ran despite being removed during the delivery.
    RunMainLoopOnce(100ms);
    EXPECT_EQ(secondCalls, 0);
    RemoveDistributedNotificationObserver(first);
}

TEST_F(SessionBus, ObserverLearnsWhoPosted)
{
    const NotificationSignal who{"/org/example/Test", "org.example.Test", "Who"};
    std::vector<std::pair<std::string, NotificationSender>> received;
    const auto id = AddDistributedNotificationObserver(
        who, [&](const std::string& text, const NotificationSender& sender) { received.emplace_back(text, sender); });
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(PostDistributedNotification(who, "own"));
    ASSERT_TRUE(RunMainLoopUntil([&] { return received.size() == 1; }, 5s));
    EXPECT_EQ(received[0].second.pid, static_cast<std::uint32_t>(::getpid()));
    ASSERT_FALSE(received[0].second.uniqueName.empty());
    // The bus gives each connection a unique name that starts with a colon, unlike the well-known
    // names that are claimed.
    EXPECT_EQ(received[0].second.uniqueName[0], ':');

    // The part with a foreign sender needs this tool and is left out where it is not installed.
    const std::string dbusSend = FindExecutableOnPath("dbus-send");
    if (!dbusSend.empty()) {
        const auto child = LaunchProcess(dbusSend, {"--session", "--type=signal", "/org/example/Test",
                                                    "org.example.Test.Who", "string:other"});
        ASSERT_TRUE(child);
        ASSERT_TRUE(RunMainLoopUntil([&] { return received.size() == 2; }, 5s));
        EXPECT_EQ(received[1].first, "other");
        EXPECT_NE(received[1].second.uniqueName, received[0].second.uniqueName);
        // The poster may have ended before the bus was asked: then it is unknown, never ours.
        EXPECT_TRUE(received[1].second.pid == 0 || received[1].second.pid == static_cast<std::uint32_t>(*child))
            << received[1].second.pid;
        WaitForChild(*child);
    }
    RemoveDistributedNotificationObserver(id);
}

TEST(Task, LaunchesWithArgumentsAndNoticesTheEnd)
{
    // A program that cannot be started is reported by the launch itself as an empty optional, not
    // later as an exit status.
    EXPECT_FALSE(LaunchProcess("/nonexistent/program", {}).has_value());
    const auto pid = LaunchProcess("/bin/sleep", {"0.2"});
    ASSERT_TRUE(pid.has_value());
    ProcessMonitor monitor(*pid);
    EXPECT_FALSE(monitor.HasEnded());
    // Waits at most 100 times 50 ms, five seconds, for a program that sleeps 0.2 seconds.
    for (int i = 0; i < 100 && !monitor.HasEnded(); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(monitor.HasEnded());
    // Signal 0 delivers nothing and merely asks whether the process exists. It would succeed for a
    // zombie too, so a failure means the child was collected.
    EXPECT_NE(::kill(*pid, 0), 0); // reaped, no zombie left
}

TEST(Task, DetachedProgramsAreReapedWhenTheyEnd)
{
    EXPECT_FALSE(LaunchDetachedProcess("/nonexistent/program", {}).has_value());
    const auto pid = LaunchDetachedProcess("/bin/true", {});
    ASSERT_TRUE(pid.has_value());
    // A zombie keeps its /proc entry; a reaped child has none.
    const std::string entry = "/proc/" + std::to_string(*pid);
    // Nothing here waits for the child, so the entry can vanish only if the launching side
    // collects it; up to ten seconds are allowed.
    for (int i = 0; i < 200 && ::access(entry.c_str(), F_OK) == 0; ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_NE(::access(entry.c_str(), F_OK), 0);
}

TEST(Task, FindsProgramsOnThePathAndWaitsForTheirStatus)
{
    const std::string sh = FindExecutableOnPath("sh");
    ASSERT_FALSE(sh.empty());
    EXPECT_EQ(sh[0], '/');
    EXPECT_EQ(FindExecutableOnPath("no-such-program-qor"), "");
    EXPECT_EQ(FindExecutableOnPath("../sh"), ""); // names only, never paths
    const auto pid = LaunchProcess(sh, {"-c", "exit 3"});
    ASSERT_TRUE(pid);
    EXPECT_EQ(WaitForChild(*pid), std::optional<int>(3));
    // A status can be collected once; the second wait returns an empty optional instead of
    // blocking or repeating the 3.
    EXPECT_EQ(WaitForChild(*pid), std::nullopt); // already reaped
}

namespace {

using namespace QorPlatform::Foundation;

TEST(DesktopNotifications, ReachTheServerAndAreSilentWithoutOne)
{
    if (!TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    // No server yet: refused at once, nothing said.
    EXPECT_FALSE(ShowDesktopNotification("test", "nobody", "listens"));
    {
        // The inner scope ends the server before the last call, which must then fail as the first
        // one did.
        FakeNotificationServer server;
        ASSERT_TRUE(server.IsServing());
        EXPECT_TRUE(ShowDesktopNotification("test", "Converted", "a.pes\nb.pes"));
        EXPECT_EQ(server.Received(), (std::vector<std::pair<std::string, std::string>>{{"Converted", "a.pes\nb.pes"}}));
        // Texts that are not UTF-8 cannot go on the bus.
        EXPECT_FALSE(ShowDesktopNotification("test", "bad \xFF", ""));
    }
    EXPECT_FALSE(ShowDesktopNotification("test", "gone", ""));
}

} // namespace
