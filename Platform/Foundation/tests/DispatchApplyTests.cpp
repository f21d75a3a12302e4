#include "Platform/Foundation/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

using namespace QorPlatform::Foundation;

TEST(DispatchApply, RunsEveryIterationOnceAndReturnsAfterAll)
{
    for (std::size_t n : {0u, 1u, 2u, 17u, 1000u}) {
        std::vector<std::atomic<int>> runs(n);
        DispatchApply(n, [&](std::size_t i) { runs[i].fetch_add(1); });
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(runs[i].load(), 1) << n << " " << i;
    }
}

TEST(DispatchApply, NestedApplyAndErrorsComeBackToTheCaller)
{
    std::atomic<int> inner{0};
    DispatchApply(8, [&](std::size_t) { DispatchApply(4, [&](std::size_t) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 32);

    std::atomic<int> ran{0};
    EXPECT_THROW(DispatchApply(64,
                               [&](std::size_t i) {
                                   ran.fetch_add(1);
                                   if (i == 5)
                                       throw std::runtime_error("five");
                               }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 64); // the others still ran, and had ended before the throw
    EXPECT_GE(GlobalQueueWidth(), 1u);
}

// Many tiny applies from several threads at once: the workers race the callers for
// the last iteration of each job, which once left a worker holding no job.
TEST(DispatchApply, ManySmallAppliesFromSeveralThreads)
{
    constexpr int kCallers = 4;
    constexpr int kAppliesEach = 20000;
    std::atomic<long> total{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&] {
            for (int k = 0; k < kAppliesEach; ++k)
                DispatchApply(2, [&](std::size_t i) { total.fetch_add(long(i) + 1, std::memory_order_relaxed); });
        });
    for (auto& t : callers)
        t.join();
    EXPECT_EQ(total.load(), long(kCallers) * kAppliesEach * 3);
}

TEST(DispatchAsyncGlobal, RunsOnAWorkerWithoutWaitingAndSurvivesAThrow)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false, ran = false;
    std::thread::id worker;
    DispatchAsyncGlobal([] { throw std::runtime_error("dropped"); });
    DispatchAsyncGlobal([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return release; }); // the caller has returned by now
        worker = std::this_thread::get_id();
        ran = true;
        changed.notify_all();
    });
    std::unique_lock lock(mutex);
    release = true;
    changed.notify_all();
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return ran; }));
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(DispatchSyncMain, RunsInlineOnTheMainThreadAndWaitsFromAWorker)
{
    int ran = 0;
    DispatchSyncMain([&] { ++ran; });
    EXPECT_EQ(ran, 1);

    std::atomic<bool> workerDone{false};
    bool ranOnMain = false;
    std::thread worker([&] {
        DispatchSyncMain([&] { ranOnMain = IsMainThread(); });
        EXPECT_THROW(DispatchSyncMain([] { throw std::runtime_error("inside"); }), std::runtime_error);
        workerDone = true;
    });
    EXPECT_TRUE(RunMainLoopUntil([&] { return workerDone.load(); }, std::chrono::seconds(20)));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

// The owner on the main thread asks its worker to stop and joins it without pumping:
// the waiting hand-over gives up, and later ones fail at once without running.
TEST(DispatchSyncMain, StopReleasesAWaitingWorkerAndLaterHandOversFailFast)
{
    std::stop_source stop;
    std::atomic<bool> asked{false};
    std::atomic<int> ran{0}, stopped{0};
    std::thread worker([&] {
        for (int i = 0; i < 2; ++i) {
            try {
                asked = true;
                DispatchSyncMain([&] { ++ran; }, stop.get_token());
            } catch (const HandOverStopped&) {
                ++stopped;
            }
        }
    });
    while (!asked)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop.request_stop();
    worker.join(); // no pumping: a plain wait would never end
    RunMainLoopOnce(std::chrono::milliseconds(0)); // the abandoned work is dropped, not run
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(stopped.load(), 2);

    std::stop_source idle;
    DispatchSyncMain([&] { ++ran; }, idle.get_token()); // on the main thread: at once
    EXPECT_EQ(ran.load(), 1);
}

// A worker waiting for the main thread when the program ends is let go with an error,
// so the end of the program does not wait for it forever.
TEST(DispatchSyncMainDeathTest, AWaitingWorkerIsReleasedWhenTheProgramEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<bool> waiting{false};
            DispatchAsyncGlobal([&] {
                try {
                    DispatchSyncMain([&] { waiting = true; }); // never served: main does not pump
                } catch (const MainLoopGone&) {
                    std::fputs("released\n", stderr);
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released");
}
