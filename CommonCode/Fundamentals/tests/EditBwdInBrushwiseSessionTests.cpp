#include "Fundamentals/IPC/EditBwdInBrushwiseSession.h"

#include "Fundamentals/Uuid.h"
#include "Fundamentals/tests/FakeMessageTarget.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/TestSessionBus.h"

#include <gtest/gtest.h>

#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::IPC;
using namespace std::chrono_literals;
namespace pf = QorPlatform::Foundation;
using Session = CEditBwdInBrushwiseSession;
using State = Session::EDialogState;

namespace {

using Message = GenericIPCMessage<BwdEditName>;

using FakeTarget = QorTest::FakeMessageTarget;

using QorTest::kEditorPid;
using QorTest::kFromEditor;
using QorTest::kInstigatorPid;

class SessionFixture : public ::testing::Test {
protected:
    SessionFixture()
    {
        sessionId = MakeUuidRandom();
        delegate.messageTarget = static_cast<IMessageTarget*>(&target);
        delegate.instigatorPid = kInstigatorPid;
        delegate.sessionId = sessionId;
        delegate.fileBytes = MessageBytes{'B', 'W', 'D', 0x00, 0xFF};
        delegate.launchEditor = [this]() -> optional<std::uint32_t> {
            ++launches;
            return launchResult;
        };
        delegate.sendMessage = [this](IMessageTarget* t, EMessageTarget channel, const MessageBytes& bytes) {
            EXPECT_EQ(t, &target);
            EXPECT_EQ(channel, EMessageTarget::ManyToMany);
            std::lock_guard<std::mutex> guard(sentMutex);
            sent.push_back(*ParseInstigatorEditorMessage<BwdEditName>(bytes));
        };
        delegate.onFileBytesUpdated = [this](const MessageBytes& b) { updates.push_back(b); };
        delegate.onEditorFinished = [this] { ++finished; };
        delegate.onDialogState = [this](State s) {
            EXPECT_TRUE(pf::IsMainThread());
            states.push_back(s);
        };
    }

    MessageBytes FromEditor(const std::string& subName, MessageBytes payload = {}, std::uint32_t editorPid = kEditorPid,
                            std::uint32_t instigatorPid = kInstigatorPid)
    {
        return FromEditorWithId(subName, sessionId, std::move(payload), editorPid, instigatorPid);
    }
    MessageBytes FromEditorWithId(const std::string& subName, const UUID& id, MessageBytes payload = {},
                                  std::uint32_t editorPid = kEditorPid, std::uint32_t instigatorPid = kInstigatorPid)
    {
        Message m;
        m.name = "BwdEditName";
        m.subName = subName;
        m.instigatorPid = instigatorPid;
        m.editorPid = editorPid;
        m.sessionId = id;
        m.payload = std::move(payload);
        m.hash = m.CalculateHash();
        return FormInstigatorEditorMessage(m);
    }
    // As the bus hands it on, by default from the editor's own process.
    void Deliver(const MessageBytes& bytes, const MessageSender& sender = kFromEditor)
    {
        target.Deliver(bytes, sender);
    }
    std::vector<Message> Sent()
    {
        std::lock_guard<std::mutex> guard(sentMutex);
        return sent;
    }
    size_t CountSent(const std::string& subName)
    {
        size_t n = 0;
        for (const auto& m : Sent())
            n += m.subName == subName ? 1 : 0;
        return n;
    }

    FakeTarget target;
    UUID sessionId{};
    Session::Delegate delegate;
    optional<std::uint32_t> launchResult = kEditorPid;
    int launches = 0;
    std::mutex sentMutex;
    std::vector<Message> sent;
    std::vector<MessageBytes> updates;
    int finished = 0;
    std::vector<State> states;
};

} // namespace

TEST_F(SessionFixture, EditorThatCannotStartLeavesNoTrace)
{
    launchResult = nullopt;
    Session session(delegate);
    EXPECT_FALSE(session.StartEditingSession());
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(target.added, 0);

    launchResult = kEditorPid; // a later call may succeed, once
    EXPECT_TRUE(session.StartEditingSession());
    EXPECT_FALSE(session.StartEditingSession());
    EXPECT_EQ(launches, 2);
}

TEST_F(SessionFixture, StartRequestsAnAcknowledgementAndReportsOpeningAtOnce)
{
    Session session(delegate);
    ASSERT_TRUE(session.StartEditingSession());
    const auto messages = Sent();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].subName, "InstigatorRequestEditorAck");
    EXPECT_EQ(messages[0].instigatorPid, kInstigatorPid);
    EXPECT_EQ(messages[0].editorPid, kEditorPid);
    EXPECT_EQ(messages[0].sessionId, sessionId);
    EXPECT_TRUE(messages[0].payload.empty());
    EXPECT_EQ(states, std::vector<State>{State::Opening});
}

TEST_F(SessionFixture, RequestsRepeatUntilAnAcknowledgementOfThisSession)
{
    Session session(delegate);
    ASSERT_TRUE(session.StartEditingSession());
    pf::RunMainLoopUntil([&] { return CountSent("InstigatorRequestEditorAck") >= 2; }, 3s);
    EXPECT_EQ(CountSent("InstigatorRequestEditorAck"), 2u);
    // The listener thread queues its report just after sending.
    pf::RunMainLoopUntil([&] { return states.size() == 2; }, 1s);
    EXPECT_EQ(states, (std::vector<State>{State::Opening, State::Opening}));

    UUID otherId = sessionId;
    otherId[0] ^= 1;
    Deliver(FromEditorWithId("EditorAck", otherId));
    Deliver(FromEditor("EditorAck", {}, kEditorPid, kInstigatorPid + 1));
    Deliver(FromEditor("EditorAck", {}, kEditorPid + 1));
    EXPECT_EQ(CountSent("InstgStartSession"), 0u);

    Deliver(FromEditor("EditorAck"));
    const auto messages = Sent();
    ASSERT_EQ(messages.back().subName, "InstgStartSession");
    EXPECT_EQ(messages.back().payload, *delegate.fileBytes);
    EXPECT_EQ(states.back(), State::Editing);

    // Acknowledged: no further requests.
    const size_t requests = CountSent("InstigatorRequestEditorAck");
    pf::RunMainLoopUntil([] { return false; }, 2300ms);
    EXPECT_EQ(CountSent("InstigatorRequestEditorAck"), requests);

    // A repeated acknowledgement sends the picture again.
    Deliver(FromEditor("EditorAck"));
    EXPECT_EQ(CountSent("InstgStartSession"), 2u);
    EXPECT_EQ(std::count(states.begin(), states.end(), State::Editing), 2);
}

TEST_F(SessionFixture, UpdatesArePassedOnBeforeAndAfterTheAcknowledgement)
{
    Session session(delegate);
    ASSERT_TRUE(session.StartEditingSession());
    Deliver(FromEditor("EditorSendFileBytesUpdate", {4}));
    EXPECT_EQ(updates, std::vector<MessageBytes>{{4}});
    Deliver(FromEditor("EditorAck"));
    Deliver(FromEditor("EditorSendFileBytesUpdate", {1, 2, 3}));
    EXPECT_EQ(updates, (std::vector<MessageBytes>{{4}, {1, 2, 3}}));
    Deliver(FromEditor("EditorFinishSession"));
    EXPECT_EQ(finished, 1);

    // The instigator's own records, echoed by the channel, cause nothing.
    const size_t before = Sent().size();
    for (const char* own : {"InstigatorRequestEditorAck", "InstgStartSession", "InstgFinishSession", "Other"})
        Deliver(FromEditor(own, {9}));
    EXPECT_EQ(Sent().size(), before);
    EXPECT_EQ(updates.size(), 2u);
    EXPECT_EQ(finished, 1);
}

TEST_F(SessionFixture, MalformedRecordsAreDroppedWithALogLine)
{
    std::vector<std::string> log;
    pf::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    Session session(delegate);
    ASSERT_TRUE(session.StartEditingSession());
    MessageBytes tampered = FromEditor("EditorSendFileBytesUpdate", {1, 2, 3});
    tampered.back() ^= 0x40;
    MessageBytes truncated = FromEditor("EditorFinishSession");
    truncated.resize(truncated.size() - 1);
    Deliver(tampered);
    Deliver(truncated);
    Deliver({});
    Deliver(MessageBytes(3, 0xFF));
    pf::SetLogSinkForTesting({});
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SessionFixture, FinishSendsTheRecordEvenBeforeAStart)
{
    {
        Session session(delegate);
        session.FinishEditingSession();
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0].subName, "InstgFinishSession");
        EXPECT_EQ(Sent()[0].editorPid, 0u);
    }
    EXPECT_EQ(target.added, 0);
    EXPECT_EQ(target.removed, 0); // never started: nothing to remove or join

    Session started(delegate);
    ASSERT_TRUE(started.StartEditingSession());
    started.FinishEditingSession();
    EXPECT_EQ(Sent().back().subName, "InstgFinishSession");
    EXPECT_EQ(Sent().back().editorPid, kEditorPid);
}

TEST_F(SessionFixture, DestroyingAWaitingSessionStopsItAndDropsQueuedReports)
{
    auto session = std::make_unique<Session>(delegate);
    ASSERT_TRUE(session->StartEditingSession());
    // Let the listener queue a second Opening report, but do not pump it.
    while (CountSent("InstigatorRequestEditorAck") < 2)
        std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(50ms); // its report is queued just after the send
    const auto start = std::chrono::steady_clock::now();
    session.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_EQ(target.removed, 1);
    pf::RunMainLoopOnce(50ms);
    EXPECT_EQ(states, std::vector<State>{State::Opening});
    const size_t requests = CountSent("InstigatorRequestEditorAck");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(CountSent("InstigatorRequestEditorAck"), requests);
}

TEST_F(SessionFixture, CallbackMayEndTheSessionFromInsideTheMessage)
{
    std::unique_ptr<Session> session;
    delegate.onEditorFinished = [&] { session.reset(); };
    session = std::make_unique<Session>(delegate);
    ASSERT_TRUE(session->StartEditingSession());
    Deliver(FromEditor("EditorFinishSession"));
    EXPECT_EQ(session, nullptr);
    EXPECT_EQ(target.removed, 1);
}

// ---- against a real bus and a fake editor program ----

class SessionWithEditor : public SessionFixture {
protected:
    void SetUp() override
    {
        if (!pf::TestSessionBus::Shared().IsRunning())
            GTEST_SKIP() << "dbus-daemon could not be started";
        delegate.messageTarget = GetMessageTargetMac(EMessageTarget::ManyToMany);
        delegate.sendMessage = [](IMessageTarget*, EMessageTarget channel, const MessageBytes& bytes) {
            SendMessageToTarget(channel, bytes);
        };
    }
    void Launch(const std::string& mode)
    {
        delegate.launchEditor = [this, mode]() -> optional<std::uint32_t> {
            const auto pid = pf::LaunchProcess(QOR_FAKE_BWD_EDITOR, {kEditBwdInBrushwiseLaunchOption, "--mode=" + mode});
            if (!pid)
                return nullopt;
            editorPid = *pid;
            return static_cast<std::uint32_t>(*pid);
        };
    }
    int WaitForEditor()
    {
        int status = -1;
        bool exited = false;
        // A generous bound: a sanitized editor's exit (leak check) is slow on a busy machine.
        // The main loop runs meanwhile, as in a program: what is still queued to send, such
        // as the finishing message, goes out.
        pf::RunMainLoopUntil(
            [&] {
                exited = exited || ::waitpid(editorPid, &status, WNOHANG) == editorPid;
                return exited;
            },
            30s);
        if (exited)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::kill(editorPid, SIGKILL);
        ::waitpid(editorPid, &status, 0);
        return -1;
    }
    void TearDown() override { CleanupAllMessageTargetMacSingletonInstances(); }

    pid_t editorPid = -1;
};

TEST_F(SessionWithEditor, PictureTravelsToTheEditorAndBack)
{
    Launch("answer");
    Session session(delegate);
    ASSERT_TRUE(session.StartEditingSession());
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return finished == 1; }, 20s));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0], (MessageBytes{0xFF, 0x00, 'D', 'W', 'B'}));
    EXPECT_EQ(states.front(), State::Opening);
    // A repeated request may have been under way when the acknowledgement came.
    EXPECT_EQ(std::count(states.begin(), states.end(), State::Editing), 1);
    session.FinishEditingSession();
    EXPECT_EQ(WaitForEditor(), 0);
    // The editor's normal exit after finishing is not reported a second time.
    pf::RunMainLoopUntil([] { return false; }, 800ms);
    EXPECT_EQ(finished, 1);
}

TEST_F(SessionWithEditor, EditorThatDiesEndsTheSessionInsteadOfAskingForever)
{
    Launch("exit");
    Session session(delegate);
    ASSERT_TRUE(session.StartEditingSession());
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return finished == 1; }, 5s));
    EXPECT_TRUE(updates.empty());
    pf::RunMainLoopUntil([] { return false; }, 2300ms);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), State::Opening), 1); // no further requests
    EXPECT_NE(::kill(editorPid, 0), 0); // reaped
}
