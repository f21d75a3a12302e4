#include "Fundamentals/ProcessingQueue.h"
#include "Platform/Foundation/Dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace QorSoftware {
namespace {

// Records the order jobs ran in; safe from the workers.
struct Ran {
    std::mutex mutex;
    std::vector<int> order;
    void Add(int n)
    {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(n);
    }
    std::vector<int> Get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return order;
    }
};

TEST(ProcessingQueue, RunsJobsOneAtATimeInPushOrderAndThoseAFinishLetThroughAfterRelease)
{
    Ran ran;
    std::atomic<int> running{0}, overlap{0};
    {
        auto queue = MakeProcessingQueue();
        for (int i = 0; i < 20; ++i) {
            queue->PushJob(i, [&, i] {
                if (running.fetch_add(1) != 0)
                    ++overlap;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ran.Add(i);
                running.fetch_sub(1);
            });
        }
        queue->Finish();
    } // returns at once; the worker goes on with the jobs before the Finish
    JoinReleasedProcessingQueues();
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i)
        expected[i] = i;
    EXPECT_EQ(ran.Get(), expected);
    EXPECT_EQ(overlap.load(), 0);
}

TEST(ProcessingQueueDeathTest, TheProgramsEndWaitsForTheJobsThatStillRun)
{
    // In a fresh child: the end of the program stops the dispatch queues for good, and a
    // forked one would inherit the workers of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<int> ran{0};
            {
                auto queue = MakeProcessingQueue();
                for (int i = 0; i < 3; ++i)
                    queue->PushJob(i, [&ran] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        ++ran;
                    });
                queue->Finish();
            }
            // A queue still owned at the end: the job it runs is waited for and later pushes
            // are refused (the job waiting behind it is dropped, unless a loaded machine let
            // it start before the end).
            auto live = MakeProcessingQueue();
            std::promise<void> started;
            std::atomic<int> liveRan{0};
            live->PushJob(0, [&] {
                started.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ++liveRan;
            });
            live->PushJob(1, [&] { liveRan += 10; });
            started.get_future().wait();
            QorPlatform::Foundation::StopBackgroundWork();
            live->PushJob(2, [&] { liveRan += 100; });
            std::_Exit(ran.load() == 3 && liveRan.load() % 10 == 1 && liveRan.load() < 100 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProcessingQueue, ManipulationKeepsOnlyTheNewestWaitingJob)
{
    Ran ran;
    auto queue = MakeProcessingQueue();
    queue->SetQueueManipulationFn([](IProcessingQueue::PendingList& pending) {
        if (pending.empty())
            return;
        int newest = 0;
        for (const auto& entry : pending)
            newest = std::max(newest, boost::any_cast<int>(entry.first));
        std::erase_if(pending, [newest](const auto& entry) { return boost::any_cast<int>(entry.first) != newest; });
    });
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::promise<void> started;
    queue->PushJob(1, [&] {
        started.set_value();
        gate.wait();
        ran.Add(1);
    });
    started.get_future().wait();
    for (int i = 2; i <= 10; ++i)
        queue->PushJob(i, [&ran, i] { ran.Add(i); });
    queue->Finish();
    release.set_value();
    queue.reset();
    JoinReleasedProcessingQueues();
    EXPECT_EQ(ran.Get(), (std::vector<int>{1, 10}));
}

TEST(ProcessingQueue, FinishRunsEarlierJobsAndNoneAfter)
{
    Ran ran;
    {
        auto queue = MakeProcessingQueue();
        queue->PushJob(std::string("a"), [&] { ran.Add(1); });
        queue->Finish();
        queue->PushJob(std::string("b"), [&] { ran.Add(2); });
        queue->SetProcessingContext(IProcessingQueue::ProcessingContext::Background);
    }
    JoinReleasedProcessingQueues();
    EXPECT_EQ(ran.Get(), (std::vector<int>{1}));
}

TEST(ProcessingQueue, AnEmptiedListLeavesTokensIdleAndALaterJobRuns)
{
    Ran ran;
    std::atomic<bool> drop{true};
    auto queue = MakeProcessingQueue();
    queue->SetQueueManipulationFn([&](IProcessingQueue::PendingList& pending) {
        if (drop)
            pending.clear();
    });
    for (int i = 1; i <= 3; ++i)
        queue->PushJob(i, [&ran, i] { ran.Add(i); });
    queue->SetQueueManipulationFn({});
    queue->PushJob(4, [&] { ran.Add(4); });
    queue->Finish();
    queue.reset();
    JoinReleasedProcessingQueues();
    const auto order = ran.Get();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), 4);
}

TEST(ProcessingQueue, FinishTwiceThenDestructionReturns)
{
    Ran ran;
    {
        auto queue = MakeProcessingQueue();
        queue->Finish();
        queue->Finish();
        queue->PushJob(1, [&] { ran.Add(1); });
    }
    JoinReleasedProcessingQueues();
    EXPECT_TRUE(ran.Get().empty());
}

// Many threads pushing at once: every job runs once and none overlap.
TEST(ProcessingQueue, PushesFromManyThreadsRunOnceEachWithoutOverlap)
{
    constexpr int kThreads = 4, kJobs = 200;
    std::atomic<int> ran{0}, running{0}, overlap{0};
    {
        auto queue = MakeProcessingQueue();
        std::vector<std::thread> pushers;
        for (int t = 0; t < kThreads; ++t)
            pushers.emplace_back([&] {
                for (int i = 0; i < kJobs; ++i)
                    queue->PushJob(i, [&] {
                        if (running.fetch_add(1) != 0)
                            ++overlap;
                        ++ran;
                        running.fetch_sub(1);
                    });
            });
        for (auto& t : pushers)
            t.join();
        queue->Finish();
    }
    JoinReleasedProcessingQueues();
    EXPECT_EQ(ran.load(), kThreads * kJobs);
    EXPECT_EQ(overlap.load(), 0);
}

TEST(ProcessingQueue, AJobThatThrowsDoesNotStopTheQueue)
{
    Ran ran;
    {
        auto queue = MakeProcessingQueue();
        queue->PushJob(1, [&] { ran.Add(1); });
        queue->PushJob(2, [] { throw std::runtime_error("bad font"); });
        queue->PushJob(3, [&] { ran.Add(3); });
        queue->Finish();
    }
    JoinReleasedProcessingQueues();
    EXPECT_EQ(ran.Get(), (std::vector<int>{1, 3}));
}

// Each queue has one thread of its own: every job of a queue runs there, none on the
// thread that pushed it or released the queue, and two queues never share one.
TEST(ProcessingQueue, EachQueueRunsItsJobsOnOneThreadOfItsOwn)
{
    constexpr int kJobs = 300;
    std::mutex mutex;
    std::vector<std::thread::id> ids[2];
    {
        auto first = MakeProcessingQueue(), second = MakeProcessingQueue();
        IProcessingQueue* queues[2] = {first.get(), second.get()};
        for (int i = 0; i < kJobs; ++i)
            for (int q = 0; q < 2; ++q)
                queues[q]->PushJob(i, [&, q] {
                    std::lock_guard<std::mutex> lock(mutex);
                    ids[q].push_back(std::this_thread::get_id());
                });
        first->Finish();
        second->Finish();
    } // released at once, most jobs still waiting
    JoinReleasedProcessingQueues();
    for (const auto& list : ids) {
        ASSERT_EQ(list.size(), size_t(kJobs));
        EXPECT_EQ(std::count(list.begin(), list.end(), list.front()), kJobs);
        EXPECT_NE(list.front(), std::this_thread::get_id());
    }
    EXPECT_NE(ids[0].front(), ids[1].front());
}

// Releasing a queue while a long job runs returns without waiting for it: the job ends on
// the queue's thread afterwards, and the jobs still waiting never run.
TEST(ProcessingQueue, ReleasingDuringAJobReturnsAtOnceAndCancelsTheWaitingJobs)
{
    Ran ran;
    std::promise<void> started, gate;
    std::shared_future<void> open = gate.get_future().share();
    std::atomic<bool> released{false}, releasedBeforeTheJobEnded{false};
    auto queue = MakeProcessingQueue();
    queue->PushJob(1, [&] {
        started.set_value();
        // Bounded, so that a release that waited for the job fails instead of hanging.
        open.wait_for(std::chrono::seconds(30));
        releasedBeforeTheJobEnded = released.load();
        ran.Add(1);
    });
    started.get_future().wait();
    for (int i = 2; i <= 5; ++i)
        queue->PushJob(i, [&ran, i] { ran.Add(i); });
    queue.reset();
    released = true;
    gate.set_value();
    JoinReleasedProcessingQueues();
    EXPECT_TRUE(releasedBeforeTheJobEnded.load());
    EXPECT_EQ(ran.Get(), std::vector<int>{1});
}

TEST(ProcessingQueue, RegistryDoesNotKeepAReleasedQueueAlive)
{
    std::weak_ptr<IProcessingQueue> weak;
    {
        std::shared_ptr<IProcessingQueue> queue = MakeProcessingQueue();
        weak = queue;
        ProcessingQueues::singleton().queues.push_back(queue);
        EXPECT_FALSE(ProcessingQueues::singleton().queues.back().expired());
    }
    EXPECT_TRUE(weak.expired());
    ProcessingQueues::singleton().queues.remove_if([](const auto& q) { return q.expired(); });
}

} // namespace
} // namespace QorSoftware
