#include "Platform/Foundation/SerialQueue.h"

#include "Platform/Foundation/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using QorPlatform::Foundation::SerialQueue;

// Holds the queue's worker inside one item until released.
struct Gate {
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::function<void()> Work()
    {
        return [this] {
            entered.set_value();
            released.wait();
        };
    }
};

TEST(SerialQueue, RunsItemsOneAtATimeInTheOrderQueuedOnOneThread)
{
    std::vector<int> order;
    std::set<std::thread::id> threads;
    std::atomic<int> running{0}, mostAtOnce{0};
    {
        SerialQueue queue("order");
        for (int i = 0; i < 200; ++i)
            queue.Async([&, i] {
                const int now = ++running;
                mostAtOnce = std::max(mostAtOnce.load(), now);
                order.push_back(i);
                threads.insert(std::this_thread::get_id());
                --running;
            });
        queue.Drain();
        ASSERT_EQ(order.size(), 200u);
    }
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[std::size_t(i)], i);
    EXPECT_EQ(mostAtOnce.load(), 1);
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(SerialQueue, CancelledWorkNeverStartsAndStartedWorkCannotBeCancelled)
{
    SerialQueue queue("cancel");
    Gate gate;
    const auto first = queue.Async(gate.Work());
    gate.entered.get_future().wait(); // the first is running
    std::vector<int> ran;
    const auto second = queue.Async([&] { ran.push_back(2); });
    queue.Async([&] { ran.push_back(3); });
    const auto fourth = queue.Async([&] { ran.push_back(4); });
    EXPECT_EQ(queue.PendingCount(), 3u);
    EXPECT_FALSE(queue.Cancel(first));
    EXPECT_TRUE(queue.Cancel(second));
    EXPECT_FALSE(queue.Cancel(second)); // once only
    EXPECT_TRUE(queue.Cancel(fourth));
    EXPECT_FALSE(queue.Cancel(9999));
    gate.release.set_value();
    queue.Drain();
    EXPECT_EQ(ran, std::vector<int>{3});
}

TEST(SerialQueue, CancelAllDropsTheWaitingAndKeepsTheQueueUsable)
{
    SerialQueue queue("all");
    Gate gate;
    queue.Async(gate.Work());
    gate.entered.get_future().wait();
    std::atomic<int> ran{0};
    for (int i = 0; i < 10; ++i)
        queue.Async([&] { ++ran; });
    EXPECT_EQ(queue.CancelAll(), 10u);
    gate.release.set_value();
    queue.Async([&] { ran += 100; });
    queue.Drain();
    EXPECT_EQ(ran.load(), 100);
    EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST(SerialQueue, TheEndDropsWaitingWorkAndWaitsForTheRunningItem)
{
    std::atomic<bool> finished{false}, laterRan{false};
    Gate gate;
    std::thread releaser;
    {
        SerialQueue queue("end");
        queue.Async([&] {
            gate.entered.set_value();
            gate.released.wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
        });
        queue.Async([&] { laterRan = true; });
        gate.entered.get_future().wait();
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            gate.release.set_value();
        });
    } // waits for the first item
    EXPECT_TRUE(finished.load());
    EXPECT_FALSE(laterRan.load());
    releaser.join();
}

TEST(SerialQueue, AThrowingItemEndsOnlyItselfAndWorkMayQueueMore)
{
    SerialQueue queue("throws");
    std::vector<int> ran;
    queue.Async([] { throw std::runtime_error("bad frame"); });
    queue.Async([&] {
        ran.push_back(1);
        queue.Async([&] { ran.push_back(2); }); // from the queue's own work
    });
    queue.Async(nullptr); // nothing to run
    queue.Drain();
    queue.Drain(); // the item queued from inside came after the first Drain began
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// Only the newest request is carried out when each checks a counter first, as a
// renderer keeping up with a moving slider does.
TEST(SerialQueue, InterleavedRequestsCanKeepOnlyTheNewest)
{
    SerialQueue queue("newest");
    Gate gate;
    queue.Async(gate.Work());
    gate.entered.get_future().wait();
    std::atomic<int> counter{0};
    std::vector<int> done;
    for (int i = 1; i <= 1000; ++i) {
        const int mine = ++counter;
        queue.Async([&, mine] {
            if (mine == counter.load())
                done.push_back(mine);
        });
    }
    gate.release.set_value();
    queue.Drain();
    EXPECT_EQ(done, std::vector<int>{1000});
}

// A queue living as long as the program may still run an item using the global queue
// while the program ends: the global queue is still there for it.
TEST(SerialQueueDeathTest, AnItemRunningAsTheProgramEndsCanStillUseTheGlobalQueue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process: nothing made yet
    EXPECT_EXIT(
        {
            static SerialQueue queue("lives as long as the program");
            // The global queue first used after the serial queue was made.
            QorPlatform::Foundation::DispatchApply(2, [](std::size_t) {});
            std::atomic<bool> started{false};
            queue.Async([&started] {
                started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                std::atomic<int> sum{0};
                QorPlatform::Foundation::DispatchApply(8, [&](std::size_t i) { sum += int(i); });
                if (sum != 28)
                    std::_Exit(3);
            });
            while (!started)
                std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The program's end: waiting work of every queue is dropped, the item running is waited
// for, and work queued afterwards (serial, on a queue made later, or global) is refused,
// so none runs while the statics it reads are destroyed.
TEST(SerialQueueDeathTest, TheProgramsEndDropsWaitingWorkWaitsForTheRunningAndRefusesMore)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process: the end is for good
    EXPECT_EXIT(
        {
            SerialQueue queue("ends with the program");
            std::atomic<bool> started{false};
            std::atomic<bool> ended{false};
            std::atomic<int> ranAfter{0};
            // Runs on until the end has dropped what waits behind it.
            queue.Async([&] {
                started = true;
                while (queue.PendingCount() != 0)
                    std::this_thread::yield();
                ended = true;
            });
            for (int i = 0; i < 5; ++i)
                queue.Async([&] { ++ranAfter; });
            while (!started)
                std::this_thread::yield();
            QorPlatform::Foundation::StopBackgroundWork();
            if (!ended || ranAfter != 0)
                std::_Exit(3);
            // Refused work is dropped at once: nothing holds what it captured.
            const auto held = std::make_shared<int>(0);
            queue.Async([held] {});
            SerialQueue later("made after the end");
            later.Async([held] {});
            QorPlatform::Foundation::DispatchAsyncGlobal([held] {});
            if (held.use_count() != 1)
                std::_Exit(4);
            // Parallel work still runs, on the calling thread.
            std::atomic<int> sum{0};
            QorPlatform::Foundation::DispatchApply(8, [&](std::size_t i) { sum += int(i); });
            std::_Exit(sum == 28 ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
