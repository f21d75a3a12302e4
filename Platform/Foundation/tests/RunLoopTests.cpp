/*
 * Drives the main run loop by hand and checks timers, delayed performs, exception reports and the
 * descriptor that tells an outer poll when work is waiting. The timer tests replace the clock with
 * one they move themselves, so they need no real waiting. Moving the clock with SetNow fires
 * nothing until RunOnce makes a pass, while AdvanceTestClock moves time and fires what falls due.
 * The main loop is shared by the tests, so leftover timers and handlers have to be removed.
 */
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/ExceptionReport.h"
#include "Platform/Foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <poll.h>
#include <unistd.h>

using namespace QorPlatform::Foundation;

namespace {

// Receiver for delayed performs: it records the argument of each "note:" call, so a test can see
// which calls arrived and in what order.
class Target : public Object {
    QOR_OBJECT(Target, Object)
public:
    static void Describe(ClassBuilder<Target>& c)
    {
        c.Method("note:", [](Target& t, const Value& v) { t.notes.push_back(v.AsString()); });
    }
    std::vector<std::string> notes;
};

// Gives each test a fresh clock and takes it out afterwards, so no test starts at a time another
// one left behind.
class TestClockFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = std::make_shared<TestClock>();
        Clock::Install(clock);
    }
    void TearDown() override { Clock::Install(nullptr); }
    std::shared_ptr<TestClock> clock;
};

} // namespace

using RunLoopTimers = TestClockFixture;

TEST_F(RunLoopTimers, FireInOrderEachAtItsDate)
{
    std::vector<std::pair<int, double>> fired;
    // Scheduled before the earlier timer on purpose: the firing order has to come from the dates,
    // not from the order of creation.
    auto late = Timer::Scheduled(0.3, false, [&](Timer&) { fired.push_back({3, clock->Now()}); });
    auto early = Timer::Scheduled(0.1, false, [&](Timer&) { fired.push_back({1, clock->Now()}); });
    auto never = Timer::Scheduled(0.2, false, [&](Timer&) { fired.push_back({2, clock->Now()}); });
    never->Invalidate();
    // One advance covers both dates, yet each callback reads its own, 0.1 and 0.3, so the clock
    // must stop at each date on the way to 1.0.
    RunLoop::Main().AdvanceTestClock(1.0);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].first, 1);
    EXPECT_DOUBLE_EQ(fired[0].second, 0.1);
    EXPECT_EQ(fired[1].first, 3);
    EXPECT_DOUBLE_EQ(fired[1].second, 0.3);
    // A timer that does not repeat becomes invalid once it has fired.
    EXPECT_FALSE(late->IsValid());
}

TEST_F(RunLoopTimers, RepeatingTimerThatFellBehindFiresOnce)
{
    int count = 0;
    auto t = Timer::Scheduled(1.0, true, [&](Timer&) { ++count; });
    // Jumps past the dates 1 to 5 in one go. They collapse into a single firing, and the next date
    // is 6.0, still on the original one-second grid, not 6.5.
    clock->SetNow(5.5);
    RunLoop::Main().RunOnce(RunLoopMode::Default);
    EXPECT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(t->FireDate(), 6.0);
    t->Invalidate();
}

TEST_F(RunLoopTimers, BadIntervalsBecomeTheMinimum)
{
    // NaN needs its own case because a plain "less than the minimum" test is false for it.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        auto t = Timer::Scheduled(bad, false, [](Timer&) {});
        EXPECT_DOUBLE_EQ(t->Interval(), kMinimumTimerInterval);
        t->Invalidate();
    }
}

TEST_F(RunLoopTimers, ModesChooseWhichTimersFire)
{
    int tracking = 0, common = 0;
    auto a = Timer::Scheduled(0.1, false, [&](Timer&) { ++tracking; }, kEventTrackingModes);
    auto b = Timer::Scheduled(0.1, false, [&](Timer&) { ++common; }, kCommonModes);
    clock->SetNow(1);
    // Both timers are due, but a modal panel pass fires only the one in the common modes. The
    // tracking timer is kept, not dropped, and fires in the first pass of its own mode.
    RunLoop::Main().RunOnce(RunLoopMode::ModalPanel);
    EXPECT_EQ(tracking, 0);
    EXPECT_EQ(common, 1);
    RunLoop::Main().RunOnce(RunLoopMode::EventTracking);
    EXPECT_EQ(tracking, 1);
}

TEST_F(RunLoopTimers, DelayedPerformRunsOnTheNextPassAndHoldsItsTarget)
{
    auto target = Make<Target>();
    std::weak_ptr<Target> weak = target;
    PerformAfterDelay(target, Sel("note:"), Value("zero"), 0);
    EXPECT_TRUE(target->notes.empty()); // never inline
    auto raw = target.get();
    // Drops the test's only strong reference, so from here the pending request alone keeps the
    // target alive, until the pass has delivered the call.
    target.reset();
    ASSERT_FALSE(weak.expired()); // held by the request
    RunLoop::Main().RunOnce(RunLoopMode::Default);
    EXPECT_TRUE(weak.expired());
    (void)raw;

    auto t2 = Make<Target>();
    PerformAfterDelay(t2, Sel("note:"), Value("a"), 0.5);
    PerformAfterDelay(t2, Sel("note:"), Value("b"), 0.5);
    PerformAfterDelay(t2, Sel("note:"), Value("c"), 0.5);
    // With an argument given, only the request whose argument equals it is cancelled, so "a" and
    // "c" still arrive at 0.5.
    CancelPreviousPerformRequests(t2, Sel("note:"), Value("b"));
    RunLoop::Main().AdvanceTestClock(0.4);
    EXPECT_TRUE(t2->notes.empty());
    RunLoop::Main().AdvanceTestClock(0.2);
    EXPECT_EQ(t2->notes, (std::vector<std::string>{"a", "c"}));
    PerformAfterDelay(t2, Sel("note:"), Value("d"), 0.1);
    // Without a selector, whatever is pending for the target is cancelled, so "d" never arrives
    // and the count stays at 2.
    CancelPreviousPerformRequests(t2);
    RunLoop::Main().AdvanceTestClock(1);
    EXPECT_EQ(t2->notes.size(), 2u);
    // An unknown selector throws at the call, where the mistake is made, not later inside the
    // loop.
    EXPECT_THROW(PerformAfterDelay(t2, Sel("nothing:"), Value(), 0), ObjectError);
}

TEST_F(RunLoopTimers, ExceptionFromATimerIsReportedAndTheLoopGoesOn)
{
    std::vector<std::string> reports;
    // The handler refers to a local vector, so it is removed below before that vector goes away.
    SetUncaughtExceptionHandler([&](const std::string& where, const std::string& what) { reports.push_back(where + ": " + what); });
    bool second = false;
    // Due at the same date as the next timer, so the throw happens in the very advance that must
    // still fire the other one.
    auto a = Timer::Scheduled(0.1, false, [](Timer&) { throw std::runtime_error("bad"); });
    auto b = Timer::Scheduled(0.1, false, [&](Timer&) { second = true; });
    RunLoop::Main().AdvanceTestClock(1);
    SetUncaughtExceptionHandler(nullptr);
    EXPECT_EQ(reports, std::vector<std::string>{"timer: bad"});
    EXPECT_TRUE(second);
}

TEST(MainLoopPollDescriptor, ReadableWhileWorkIsQueued)
{
    const int fd = MainLoopPollDescriptor();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fd, MainLoopPollDescriptor());
    // The zero timeout makes poll report the present state without waiting.
    auto readable = [fd] {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    };
    // Clears work left by earlier tests, so that the descriptor starts out unreadable.
    RunMainLoopOnce(std::chrono::milliseconds(0));
    EXPECT_FALSE(readable());
    bool ran = false;
    DispatchAsyncMain([&] { ran = true; });
    EXPECT_TRUE(readable());
    RunMainLoopOnce(std::chrono::milliseconds(0));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(readable());
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    int calls = 0;
    // The callback reads the byte it was called for; left in the pipe, it would keep the source
    // ready.
    const auto id = AddMainLoopFdSource(pipeFds[0], [&] {
        char c;
        (void)!::read(pipeFds[0], &c, 1);
        ++calls;
    });
    RunMainLoopOnce(std::chrono::milliseconds(0)); // the add woke the loop
    EXPECT_FALSE(readable());
    (void)!::write(pipeFds[1], "x", 1);
    // Input on an added source shows through the loop's own descriptor, so an outer loop needs to
    // watch only that one.
    EXPECT_TRUE(readable());
    RunMainLoopOnce(std::chrono::milliseconds(0));
    EXPECT_EQ(calls, 1);
    // After removal, the byte written next stays unread in the pipe and no longer makes the loop's
    // descriptor readable.
    RemoveMainLoopFdSource(id);
    (void)!::write(pipeFds[1], "y", 1);
    EXPECT_FALSE(readable());
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}
