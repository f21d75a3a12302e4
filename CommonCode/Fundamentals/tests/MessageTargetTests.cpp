/*
 * Checks message passing between senders and observers on named channels. The first tests drive
 * the observer list alone: ids, order, changes during a call, threads and exceptions. The fixture
 * tests then send bytes over a session bus, where they travel as base64 text and reach the
 * observers while the test runs the main loop. Targets are shared per channel across the process,
 * so each of those tests ends by cleaning them up.
 */
#include "Fundamentals/IPC/MessageTarget.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/TestSessionBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace QorSoftware::IPC;
using namespace std::chrono_literals;
namespace pf = QorPlatform::Foundation;

TEST(MessageTargetObservers, IdsStartAtOneAndAreNeverReused)
{
    MessageTargetObservers observers;
    std::vector<int> calls;
    const auto a = observers.AddObserver([&](const MessageBytes&, const MessageSender&) { calls.push_back(1); });
    const auto b = observers.AddObserver([&](const MessageBytes&, const MessageSender&) { calls.push_back(2); });
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    observers.RemoveObserver(a);
    observers.RemoveObserver(77); // never issued: nothing changes
    // Id 1 is free by now, yet the new observer gets 3, so a stale id cannot remove somebody
    // else's observer.
    const auto c = observers.AddObserver([&](const MessageBytes&, const MessageSender&) { calls.push_back(3); });
    EXPECT_EQ(c, 3u);
    observers.FireObservers({});
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

TEST(MessageTargetObservers, ObserverMayChangeTheListFromInsideItsCall)
{
    MessageTargetObservers observers;
    std::vector<int> calls;
    std::uint32_t second = 0;
    std::uint32_t self = 0;
    // self and second are captured by reference because AddObserver returns an id only after the
    // callable has been built.
    self = observers.AddObserver([&](const MessageBytes&, const MessageSender&) {
        calls.push_back(1);
        // Removing itself must not wait for its own call to end. The lines below still use the
        // captures, so the callable has to stay alive until it returns.
        observers.RemoveObserver(self);
        observers.RemoveObserver(second);
        // Added during a round, this observer is first called in the next one. It refers to the
        // test's own vector, so it outlives the callable that adds it.
        observers.AddObserver([&](const MessageBytes&, const MessageSender&) { calls.push_back(4); });
    });
    second = observers.AddObserver([&](const MessageBytes&, const MessageSender&) { calls.push_back(2); });
    observers.AddObserver([&](const MessageBytes&, const MessageSender&) { calls.push_back(3); });
    observers.FireObservers({});
    // The second observer was removed before its turn and is skipped in the same round; the third
    // still runs.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    observers.FireObservers({});
    // The second round appends 3 and 4: the first two observers are gone and the new one comes
    // last.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3, 4}));
}

TEST(MessageTargetObservers, RemovalFromAnotherThreadWaitsForTheRunningCall)
{
    MessageTargetObservers observers;
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    const auto id = observers.AddObserver([&](const MessageBytes&, const MessageSender&) {
        inside = true;
        std::this_thread::sleep_for(200ms);
        finished = true;
    });
    std::thread firing([&] { observers.FireObservers({}); });
    // Removal must start while the callback is running; any earlier and the observer might never
    // run, leaving finished false.
    while (!inside)
        std::this_thread::yield();
    // Returns only once the running callback has ended, so a caller may then destroy whatever the
    // callback captured.
    observers.RemoveObserver(id);
    EXPECT_TRUE(finished);
    firing.join();
}

TEST(MessageTargetObservers, ExceptionOfAnObserverPropagatesAndReleasesTheList)
{
    MessageTargetObservers observers;
    int later = 0;
    const auto id = observers.AddObserver([](const MessageBytes&, const MessageSender&) { throw std::runtime_error("observer"); });
    observers.AddObserver([&](const MessageBytes&, const MessageSender&) { ++later; });
    EXPECT_THROW(observers.FireObservers({}), std::runtime_error);
    // The throwing observer was added first, so a count of 0 shows that the rest of the round is
    // skipped.
    EXPECT_EQ(later, 0);
    observers.RemoveObserver(id); // the list is usable again
    observers.FireObservers({});
    EXPECT_EQ(later, 1);
}

TEST(MessageTarget, NotificationNamesOfTheChannels)
{
    EXPECT_EQ(MessageTargetNotificationName(EMessageTarget::Server), "com.skeinhub.message-target.server");
    EXPECT_EQ(MessageTargetNotificationName(EMessageTarget::ManyToMany), "com.skeinhub.message-target.many-to-many");
    // A value without a channel gives an empty name instead of an error; the last test checks that
    // such a channel stays silent.
    EXPECT_EQ(MessageTargetNotificationName(static_cast<EMessageTarget>(2)), "");
}

class MessageTargetOnBus : public ::testing::Test {
protected:
    // A skip here bypasses the test body, but TearDown still runs, so the cleanup has to cope with
    // no target having been created.
    void SetUp() override
    {
        if (!pf::TestSessionBus::Shared().IsRunning())
            GTEST_SKIP() << "dbus-daemon could not be started";
    }
    // Observers hold references to locals of the finished test; they must be gone before the next
    // test runs the main loop.
    void TearDown() override { CleanupAllMessageTargetMacSingletonInstances(); }
};

TEST_F(MessageTargetOnBus, OneTargetPerChannel)
{
    IMessageTarget* many = GetMessageTargetMac(EMessageTarget::ManyToMany);
    EXPECT_EQ(GetMessageTargetMac(EMessageTarget::ManyToMany), many);
    IMessageTarget* server = GetMessageTargetMac(EMessageTarget::Server);
    EXPECT_NE(server, many);
    EXPECT_EQ(server->GetTargetType(), EMessageTarget::Server);
    EXPECT_EQ(many->GetTargetType(), EMessageTarget::ManyToMany);
}

TEST_F(MessageTargetOnBus, SentBytesReachOwnObserversOfThatChannelInOrder)
{
    IMessageTarget* many = GetMessageTargetMac(EMessageTarget::ManyToMany);
    IMessageTarget* server = GetMessageTargetMac(EMessageTarget::Server);
    std::vector<std::pair<int, MessageBytes>> received;
    many->AddObserver([&](const MessageBytes& b, const MessageSender&) { received.emplace_back(1, b); });
    many->AddObserver([&](const MessageBytes& b, const MessageSender&) { received.emplace_back(2, b); });
    server->AddObserver([&](const MessageBytes& b, const MessageSender&) { received.emplace_back(9, b); });

    // Zeros at both ends would be lost in a C string, and 0xFF is never valid UTF-8, so the bytes
    // cannot travel as plain text.
    const MessageBytes message{0x00, 0xFF, 0x10, 0x00};
    // Sending works off the main thread; the observers are still called from the main loop below,
    // so received needs no lock.
    std::thread sender([&] { SendMessageToTarget(EMessageTarget::ManyToMany, message); });
    sender.join();
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return received.size() >= 2; }, 5s));
    // Gives a surplus delivery, such as a duplicate or the server observer's 9, time to show up
    // before the exact count is checked.
    pf::RunMainLoopOnce(100ms);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], std::make_pair(1, message));
    EXPECT_EQ(received[1], std::make_pair(2, message));
}

TEST_F(MessageTargetOnBus, TextThatIsNotBase64GivesAnEmptyMessage)
{
    IMessageTarget* many = GetMessageTargetMac(EMessageTarget::ManyToMany);
    std::vector<MessageBytes> received;
    many->AddObserver([&](const MessageBytes& b, const MessageSender&) { received.push_back(b); });
    // The wire form: one text argument of a member of the suite's interface.
    ASSERT_TRUE(pf::PostDistributedNotification(
        {"/com/skeinhub/MessageTarget", "com.skeinhub.MessageTarget", "ManyToMany"}, "not*base64"));
    // A valid text follows the broken one: the broken one is delivered as an empty message, not
    // dropped, and the channel keeps working.
    ASSERT_TRUE(pf::PostDistributedNotification(
        {"/com/skeinhub/MessageTarget", "com.skeinhub.MessageTarget", "ManyToMany"}, "AQI="));
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return received.size() == 2; }, 5s));
    EXPECT_EQ(received[0], MessageBytes{});
    EXPECT_EQ(received[1], (MessageBytes{0x01, 0x02}));
}

TEST_F(MessageTargetOnBus, CallAsyncOnMainThreadRunsAtOnceOnlyThere)
{
    IMessageTarget* many = GetMessageTargetMac(EMessageTarget::ManyToMany);
    bool ranAtOnce = false;
    // On the main thread the callable has finished when the call returns, so no loop run is needed
    // before the check.
    many->CallAsyncOnMainThread([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);

    std::atomic<bool> ranFromWorker{false};
    bool onMain = false;
    std::thread worker([&] {
        many->CallAsyncOnMainThread([&] {
            // Written before the atomic flag that the waiting side reads first, so the plain bool
            // is visible once the flag is seen.
            onMain = pf::IsMainThread();
            ranFromWorker = true;
        });
    });
    worker.join();
    // Reliable without a wait: the main thread has only been blocked in join and has not run its
    // loop yet.
    EXPECT_FALSE(ranFromWorker);
    EXPECT_TRUE(pf::RunMainLoopUntil([&] { return ranFromWorker.load(); }, 2s));
    EXPECT_TRUE(onMain);
}

TEST_F(MessageTargetOnBus, CleanupUnregistersAndAFreshTargetListensAgain)
{
    int oldCalls = 0;
    GetMessageTargetMac(EMessageTarget::ManyToMany)->AddObserver([&](const MessageBytes&, const MessageSender&) { ++oldCalls; });
    // Ends the old target together with its observer; the next request for the same channel
    // creates a new one.
    CleanupAllMessageTargetMacSingletonInstances();
    int newCalls = 0;
    IMessageTarget* fresh = GetMessageTargetMac(EMessageTarget::ManyToMany);
    fresh->AddObserver([&](const MessageBytes&, const MessageSender&) { ++newCalls; });
    SendMessageToTarget(EMessageTarget::ManyToMany, {0x01});
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return newCalls == 1; }, 5s));
    EXPECT_EQ(oldCalls, 0);
}

TEST_F(MessageTargetOnBus, ChannelWithoutANameSendsAndHearsNothing)
{
    IMessageTarget* other = GetMessageTargetMac(static_cast<EMessageTarget>(5));
    int calls = 0;
    other->AddObserver([&](const MessageBytes&, const MessageSender&) { ++calls; });
    SendMessageToTarget(static_cast<EMessageTarget>(5), {0x01});
    // Real traffic on a named channel, to show that the unnamed one does not pick up messages
    // meant for others.
    SendMessageToTarget(EMessageTarget::Server, {0x01});
    // There is no event to wait for when nothing should arrive, so the loop runs for a fixed time.
    pf::RunMainLoopOnce(200ms);
    EXPECT_EQ(calls, 0);
}
