#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Framework/OMReactive.h"
#include "Seamio/Framework/OMString.h"

namespace {
class Counter : public OMReactive {
public:
    explicit Counter(OMThread* thread) : OMReactive(thread) {}
    ~Counter() override { cancelEvents(); }
    std::atomic<int> consumed {0};
    std::vector<short> ids;

protected:
    int rootState_dispatchEvent(short id) override
    {
        if (!isBehaviorStarted()) return 0;
        ids.push_back(id);
        ++consumed;
        return 1;
    }
};
} // namespace

TEST(Framework, StartUpAndTearDownCanRunAgain)
{
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(OXF::initialize());
        EXPECT_FALSE(OXF::initialize());
        EXPECT_TRUE(OXF::isInitialized());
        OMThread* main = OXF::getMainThread();
        ASSERT_NE(main, nullptr);
        {
            Counter reactive(nullptr); // served by the main thread
            EXPECT_EQ(reactive.getThread(), main);
            reactive.startBehavior();
            OXF::start(true);
            EXPECT_TRUE(main->isRunning());
            for (int i = 0; i < 10; ++i) reactive.gen(new OMEvent(static_cast<short>(i)));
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
        EXPECT_EQ(thread.dispatchPending(), 1u);
        EXPECT_EQ(reactive.consumed, 0); // not started: nothing consumed
        reactive.startBehavior();
        reactive.gen(new OMEvent(2));
        reactive.gen(new OMEvent(3));
        EXPECT_EQ(thread.pendingCount(), 2u);
        EXPECT_EQ(thread.dispatchPending(), 2u);
        EXPECT_EQ(reactive.ids, (std::vector<short> {2, 3}));
        reactive.gen(new OMEvent(4));
    }
    EXPECT_EQ(thread.pendingCount(), 0u); // the destroyed object's event went with it
    Counter orphan(nullptr);
    EXPECT_FALSE(orphan.gen(new OMEvent(5))); // no thread: discarded
}

TEST(Framework, MutexesAreRecursiveAndStrings)
{
    OMOSMutex* mutex = OMOSFactory::instance()->createOMOSMutex(7);
    EXPECT_EQ(mutex->getPriority(), 7);
    mutex->lock();
    mutex->lock();
    mutex->unlock();
    mutex->unlock();
    delete mutex;
    OMOSMutex* plain = OMOSFactory::instance()->createOMOSMutex();
    EXPECT_EQ(plain->getPriority(), -1);
    delete plain;

    OMString text("Spx");
    EXPECT_EQ(text.CompareNoCase(".SPX" + 1), 0);
    EXPECT_NE(text.CompareNoCase("spy"), 0);
    OMString joined = text + "/" + OMString("x");
    EXPECT_EQ(joined.str(), "Spx/x");
    EXPECT_EQ(OMString(static_cast<const char*>(nullptr)).GetLength(), 0);
}
