/*
 * Checks how the run-time monitor registers names, counts scopes and logs them. A Caller scope
 * opens a measured stretch and Function scopes count only inside one; statistics are kept even
 * while the monitor is inactive, log entries only after Activate(true). The monitor is a singleton
 * that also works with a global stop watch factory and sector counter, so the fixture resets all
 * three to keep tests independent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"

namespace {
class SteadyStopWatch : public TStopWatch {
public:
    void Start() override { start = std::chrono::steady_clock::now(); }
    unsigned int GetTime() const override
    {
        auto d = std::chrono::steady_clock::now() - start;
        // The added one makes a reading within the first microsecond 1 instead of 0, so a start
        // time above 0 can show that the watch was used. The 32-bit result wraps after about 71
        // minutes.
        return static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::microseconds>(d).count()) + 1;
    }
    std::chrono::steady_clock::time_point start;
};

class SteadyFactory : public ifcStopWatchFactory {
public:
    // The factory keeps no pointer to the watch, so whoever receives it becomes its owner.
    TStopWatch* CreateStopWatch() override { return new SteadyStopWatch(); }
};

class RunTimeMonitorTest : public ::testing::Test {
protected:
    // Drops a monitor left over from earlier use, so that names, counts and log start empty.
    void SetUp() override { RunTimeMonitor::TearDown(); }
    void TearDown() override
    {
        RunTimeMonitor::TearDown();
        gStopWatchFactory = nullptr;
        gRTMSectorCounter = 0;
    }
};
} // namespace

TEST_F(RunTimeMonitorTest, RegistersNamesOnceForFunctionsAndEveryTimeForCallers)
{
    RunTimeMonitor* m = RunTimeMonitor::Instance();
    EXPECT_EQ(m, RunTimeMonitor::Instance());
    unsigned int a = m->RegisterFunction("Refresh");
    EXPECT_EQ(m->RegisterFunction("Refresh"), a);
    EXPECT_EQ(m->RegisterFunction("First"), a + 1);
    EXPECT_NE(m->RegisterCaller("X"), m->RegisterCaller("X"));
    // The old entry shows that GetFunctions replaces the vector's content and does not append to
    // it.
    std::vector<OMString> names {OMString("old")};
    m->GetFunctions(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].str(), "Refresh");
    std::vector<RunTimeMonitor::tStat> stats;
    m->GetStat(stats);
    ASSERT_EQ(stats.size(), 2u);
    // A function that has not run holds the largest unsigned value as minimum and 0 as maximum, so
    // the first measured value can replace both.
    EXPECT_EQ(stats[1].minCount, 0xFFFFFFFFu);
    EXPECT_EQ(stats[1].maxCount, 0u);
}

TEST_F(RunTimeMonitorTest, CountsScopesInsideACallerAndLogsOnlyWhileActive)
{
    RunTimeMonitor* m = RunTimeMonitor::Instance();
    unsigned int f = m->RegisterFunction("Walk");
    unsigned int c = m->RegisterCaller("Iterator");
    { RunTimeMonitor::Function outside(f); }
    std::vector<RunTimeMonitor::tStat> stats;
    m->GetStat(stats);
    // The function id serves as index into the statistics. The count is 0 because the scope above
    // ran without a Caller around it.
    EXPECT_EQ(stats[f].count, 0u);
    int object = 0;
    {
        RunTimeMonitor::Caller caller(&object, c, f);
        RunTimeMonitor::Function inner(f);
        // Both scopes are open while the counter grows, so each measures 7 and minimum and maximum
        // agree.
        gRTMSectorCounter = gRTMSectorCounter + 7;
    }
    m->GetStat(stats);
    // The caller scope and the function scope, both of one id.
    EXPECT_EQ(stats[f].count, 2u);
    EXPECT_EQ(stats[f].minCount, 7u);
    EXPECT_EQ(stats[f].maxCount, 7u);
    std::vector<RunTimeMonitor::tLog> log;
    m->GetLog(log);
    EXPECT_TRUE(log.empty());
    m->Activate(true);
    {
        RunTimeMonitor::Caller caller(&object, c, f);
        RunTimeMonitor::Function inner(f);
    }
    m->GetLog(log);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].callerObject, &object);
    EXPECT_EQ(log[0].depth, 1);
    // Times stay 0 because this test installs no stop watch factory.
    EXPECT_EQ(log[0].startTime, 0u);
    EXPECT_EQ(log[0].elapsedTime, 0u);
    // Clears the numbers but keeps the registration, so f remains a valid index; the log has its
    // own clear call.
    m->ClearStat();
    m->GetStat(stats);
    EXPECT_EQ(stats[f].count, 0u);
    m->ClearLog();
    m->GetLog(log);
    EXPECT_TRUE(log.empty());
}

TEST_F(RunTimeMonitorTest, AnInstalledStopWatchTimesTheLog)
{
    SteadyFactory factory;
    // Installed before Instance creates the monitor, so that the monitor can have a watch from the
    // start.
    gStopWatchFactory = &factory;
    RunTimeMonitor* m = RunTimeMonitor::Instance();
    ASSERT_NE(m->getItsTStopWatch(), nullptr);
    unsigned int f = m->RegisterFunction("Walk");
    unsigned int c = m->RegisterCaller("Iterator");
    m->Activate(true);
    {
        RunTimeMonitor::Caller caller(nullptr, c, f);
        RunTimeMonitor::Function inner(f);
    }
    std::vector<RunTimeMonitor::tLog> log;
    m->GetLog(log);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_GT(log[0].startTime, 0u);
}

TEST_F(RunTimeMonitorTest, TheLogIsBoundedAndScopesFromManyThreadsAreCounted)
{
    RunTimeMonitor* m = RunTimeMonitor::Instance();
    unsigned int f = m->RegisterFunction("Walk");
    unsigned int c = m->RegisterCaller("Iterator");
    m->Activate(true);
    std::vector<std::thread> threads;
    // The threads open 4 x 20000 = 80000 Caller scopes under the same two ids. The checks hold for
    // any interleaving: the log may not pass its limit and the count may not be zero.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                RunTimeMonitor::Caller caller(nullptr, c, f);
                RunTimeMonitor::Function inner(f);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    std::vector<RunTimeMonitor::tLog> log;
    m->GetLog(log);
    EXPECT_LE(log.size(), RunTimeMonitor::kLogLimit);
    std::vector<RunTimeMonitor::tStat> stats;
    m->GetStat(stats);
    EXPECT_GT(stats[f].count, 0u);
}
