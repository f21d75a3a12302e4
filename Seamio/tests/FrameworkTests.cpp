/*
 * Drives the framework layer through its public calls: start-up and teardown, event queues,
 * threads, mutexes and strings. Two reactive objects act as probes: one records the events it
 * consumes, the other deletes itself while handling one. Events go in through gen() and are
 * handled either when the test calls dispatchPending() itself or when a started thread serves the
 * queue. Where another thread does the work, the tests poll an atomic counter for a bounded time,
 * so a lost event fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Framework/OMReactive.h"
#include "Seamio/Framework/OMString.h"

namespace {
class Counter : public OMReactive {
public:
    explicit Counter(OMThread* thread) : OMReactive(thread) {}
    // Cancelling in the most derived destructor takes queued events away while the handler
    // override still exists.
    ~Counter() override { cancelEvents(); }
    // Atomic because the serving thread increments it while the test thread polls it.
    std::atomic<int> consumed {0};
    // Not synchronised, so it may be read only where the test thread does the dispatching itself.
    std::vector<short> ids;

protected:
    int rootState_dispatchEvent(short id) override
    {
        // Events that arrive before startBehavior() are refused here and leave no trace in ids or
        // consumed.
        if (!isBehaviorStarted()) return 0;
        ids.push_back(id);
        ++consumed;
        return 1;
    }
};
// Deletes itself in its own handler, both for an event of its own pool and for one
// from the heap.
class SelfDeleting : public OMReactive {
public:
    static constexpr short kPooled = 7;
    static constexpr short kHeap = 8;
    SelfDeleting(OMThread* thread, std::atomic<int>& gone) : OMReactive(thread), m_gone(gone) {}
    ~SelfDeleting() override
    {
        cancelEvents();
        ++m_gone;
    }
    // Being a member, this event dies with the object. Deleting the object in its handler
    // therefore destroys the very event being dispatched, and the dispatcher must not touch it
    // afterwards.
    OMEvent pooled {kPooled, false};

protected:
    int rootState_dispatchEvent(short) override
    {
        // After this line no member may be used; the constant return value is all that is left to
        // do.
        delete this;
        return 1;
    }

private:
    // Refers to a counter owned by the test, so it can still be read once the object is gone.
    std::atomic<int>& m_gone;
};
} // namespace

TEST(Framework, StartUpAndTearDownCanRunAgain)
{
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(OXF::initialize());
        // A second initialize() while the framework is up is refused and leaves it up.
        EXPECT_FALSE(OXF::initialize());
        EXPECT_TRUE(OXF::isInitialized());
        OMThread* main = OXF::getMainThread();
        // The inner scope destroys the reactive object before OXF::end() takes its thread away.
        ASSERT_NE(main, nullptr);
        {
            Counter reactive(nullptr); // served by the main thread
            EXPECT_EQ(reactive.getThread(), main);
            reactive.startBehavior();
            OXF::start(true);
            EXPECT_TRUE(main->isRunning());
            for (int i = 0; i < 10; ++i) reactive.gen(new OMEvent(static_cast<short>(i)));
            // Waits at most 400 x 2 ms, about 0.8 s, and leaves early once all ten events are
            // consumed.
            for (int i = 0; i < 400 && reactive.consumed < 10; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            EXPECT_EQ(reactive.consumed, 10);
        }
        OXF::end();
        EXPECT_FALSE(OXF::isInitialized());
        EXPECT_EQ(OXF::getMainThread(), nullptr);
    }
}

TEST(Framework, EventsWaitForTheirThreadAndDieWithTheirObject)
{
    OMThread thread;
    {
        Counter reactive(&thread);
        reactive.gen(new OMEvent(1));
        // The event counts as dispatched even though the handler returned 0 for it.
        EXPECT_EQ(thread.dispatchPending(), 1u);
        EXPECT_EQ(reactive.consumed, 0); // not started: nothing consumed
        reactive.startBehavior();
        reactive.gen(new OMEvent(2));
        reactive.gen(new OMEvent(3));
        EXPECT_EQ(thread.pendingCount(), 2u);
        EXPECT_EQ(thread.dispatchPending(), 2u);
        EXPECT_EQ(reactive.ids, (std::vector<short> {2, 3}));
        // Left undispatched on purpose, so that the destructor has a queued event to cancel.
        reactive.gen(new OMEvent(4));
    }
    EXPECT_EQ(thread.pendingCount(), 0u); // the destroyed object's event went with it
    Counter orphan(nullptr);
    EXPECT_FALSE(orphan.gen(new OMEvent(5))); // no thread: discarded
}

TEST(Framework, AnObjectMayDeleteItselfInItsHandler)
{
    OMThread thread;
    std::atomic<int> gone {0};
    auto* pooled = new SelfDeleting(&thread, gone);
    pooled->startBehavior();
    pooled->gen(&pooled->pooled);
    auto* heap = new SelfDeleting(&thread, gone);
    heap->startBehavior();
    heap->gen(new OMEvent(SelfDeleting::kHeap));
    // Both events are still counted, although each handler destroyed its receiver during dispatch.
    EXPECT_EQ(thread.dispatchPending(), 2u);
    EXPECT_EQ(gone, 2);

    // The same case again, now with the thread's own loop dispatching instead of the test.
    thread.start();
    auto* served = new SelfDeleting(&thread, gone);
    served->startBehavior();
    served->gen(&served->pooled);
    for (int i = 0; i < 400 && gone < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(gone, 3);
    thread.stop();
}

TEST(Framework, TwoThreadsStoppingAtOnceBothSeeItStopped)
{
    constexpr int kRounds = 200;
    OMThread thread;
    for (int round = 0; round < kRounds; ++round) {
        thread.start();
        // Releases both stoppers together, so that their stop() calls overlap as closely as
        // possible.
        std::latch go(2);
        std::atomic<int> stillRunning {0};
        auto stopper = [&] {
            go.arrive_and_wait();
            thread.stop();
            // Checked right after this caller's own stop(): neither caller may return while the
            // thread still counts as running.
            if (thread.isRunning()) ++stillRunning;
        };
        std::thread a(stopper);
        std::thread b(stopper);
        a.join();
        b.join();
        ASSERT_EQ(stillRunning, 0) << round;
    }
}

TEST(Framework, StartRacingEndDoesNotTouchTheEndedThread)
{
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(OXF::initialize());
        // Work without a destination, so the foreground start has something to do.
        for (int i = 0; i < 20; ++i) OXF::getMainThread()->queue(new OMEvent(1));
        std::latch go(2);
        std::thread starter([&] {
            go.arrive_and_wait();
            // Even rounds pass true and odd rounds false, so both ways of starting race against
            // end().
            OXF::start(round % 2 == 0);
        });
        std::thread ender([&] {
            go.arrive_and_wait();
            OXF::end();
        });
        starter.join();
        ender.join();
        // Ends once more after both threads have joined, so the round closes with the framework
        // down whichever of them came first.
        OXF::end();
        ASSERT_FALSE(OXF::isInitialized());
    }
}

TEST(Framework, MutexesAreRecursiveAndStrings)
{
    OMOSMutex* mutex = OMOSFactory::instance()->createOMOSMutex(7);
    EXPECT_EQ(mutex->getPriority(), 7);
    mutex->lock();
    // The second lock by the same thread would block for good on a mutex that is not recursive.
    mutex->lock();
    mutex->unlock();
    mutex->unlock();
    delete mutex;
    OMOSMutex* plain = OMOSFactory::instance()->createOMOSMutex();
    EXPECT_EQ(plain->getPriority(), -1);
    delete plain;

    OMString text("Spx");
    // Adding 1 to the literal skips the dot, so "SPX" is compared with "Spx".
    EXPECT_EQ(text.CompareNoCase(".SPX" + 1), 0);
    EXPECT_NE(text.CompareNoCase("spy"), 0);
    OMString joined = text + "/" + OMString("x");
    EXPECT_EQ(joined.str(), "Spx/x");
    EXPECT_EQ(OMString(static_cast<const char*>(nullptr)).GetLength(), 0);
}
