// The stitch editor's side of the edit session, against a fake message target and,
// on the private test bus, against records forged by another process.
#include "Fundamentals/IPC/EditEmbInZudizoRuzodeSession.h"

#include "Fundamentals/Uuid.h"
#include "Fundamentals/tests/FakeMessageTarget.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/TestSessionBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <sys/wait.h>

using namespace QorSoftware;
using namespace QorSoftware::IPC;
using namespace std::chrono_literals;
namespace pf = QorPlatform::Foundation;

namespace {

using QorTest::kEditorPid;
using QorTest::kInstigatorPid;

// Its process id equals the instigatorPid that FormRecord writes by default, so sender and record
// agree.
const MessageSender kFromInstigator{":1.3", kInstigatorPid};
// Differs from kFromInstigator in process id, while Deliver still writes kInstigatorPid into the
// record. What the record claims and who posted it then disagree.
const MessageSender kFromOther{":1.9", kInstigatorPid + 1000};

// One record the editor side sent, taken apart by the delegate's send function. Name and hash are
// parsed as well but not kept.
struct SentRecord {
    std::string subName;
    std::uint32_t instigatorPid = 0, editorPid = 0;
    std::array<std::uint8_t, 16> sessionId{};
    MessageBytes payload;
};

// Computes the hash over the very fields it then writes, so a record with a wrong process id or
// session id is still well formed. A test can therefore vary one field and know that the hash is
// not the reason for a refusal.
MessageBytes FormRecord(const std::string& name, const std::string& subName, const UUID& id, MessageBytes payload = {},
                        std::uint32_t editorPid = kEditorPid, std::uint32_t instigatorPid = kInstigatorPid)
{
    const auto hash = IPCMessageBase::CalculateHash(name, subName, instigatorPid, editorPid, id, payload);
    return FormInstigatorEditorMessage(name, subName, hash, instigatorPid, editorPid, id, payload);
}

// Collects everything the session does in sent, starts, finishes and log. Each test declares its
// editor as a local in the test body, so the editor is destroyed before these members, which its
// delegate reaches through this.
class StitchEditorSession : public ::testing::Test {
protected:
    StitchEditorSession()
    {
        sessionId = MakeUuidRandom();
        pf::SetLogSinkForTesting([this](const std::string& line) { log.push_back(line); });
    }
    // The sink captures this and outlives a single test unless it is removed. It has to go before
    // the log vector is destroyed.
    ~StitchEditorSession() override { pf::SetLogSinkForTesting({}); }

    // Passing nullopt builds an editor that does not know its own process id.
    CEditEmbInZudizoRuzodeSessionEditor::Delegate MakeDelegate(optional<std::uint32_t> own = kEditorPid)
    {
        CEditEmbInZudizoRuzodeSessionEditor::Delegate d;
        d.messageTarget = &target;
        d.ownProcessId = own;
        // Parses each outgoing record at once, so a malformed one fails the test here. ASSERT_TRUE
        // leaves only this lambda; the record is then missing from sent, and later counts fail
        // too.
        d.send = [this](IMessageTarget* t, EMessageTarget channel, const MessageBytes& bytes) {
            EXPECT_EQ(t, &target);
            EXPECT_EQ(channel, EMessageTarget::ManyToMany);
            SentRecord r;
            std::string name;
            std::uint32_t hash = 0;
            EIPCParseResult why;
            ASSERT_TRUE(ParseInstigatorEditorFields(bytes, "BwdEditName", name, r.subName, hash, r.instigatorPid,
                                                    r.editorPid, r.sessionId, r.payload, why));
            sent.push_back(r);
        };
        d.onStart = [this](const MessageBytes& b) { starts.push_back(b); };
        d.onFinish = [this] { ++finishes; };
        return d;
    }
    // Delivers a "BwdEditName" record. The sender and the instigator id inside the record are
    // independent: from changes only the former, the latter stays kInstigatorPid. The tests check
    // the outcome right after the call, without running the main loop.
    void Deliver(const std::string& subName, const UUID& id, MessageBytes payload = {},
                 const MessageSender& from = kFromInstigator, std::uint32_t editorPid = kEditorPid)
    {
        target.Deliver(FormRecord("BwdEditName", subName, id, std::move(payload), editorPid), from);
    }
    size_t Sent(const std::string& subName) const
    {
        return size_t(std::count_if(sent.begin(), sent.end(), [&](const SentRecord& r) { return r.subName == subName; }));
    }

    QorTest::FakeMessageTarget target;
    UUID sessionId{};
    std::vector<SentRecord> sent;
    std::vector<MessageBytes> starts;
    int finishes = 0;
    std::vector<std::string> log;
};

TEST_F(StitchEditorSession, WholeSessionFromRequestToFinish)
{
    CEditEmbInZudizoRuzodeSessionEditor editor(MakeDelegate());
    // Construction alone registers no observer; only StartEditingSession does.
    EXPECT_EQ(target.added, 0);
    editor.StartEditingSession();
    EXPECT_EQ(target.added, 1);
    EXPECT_FALSE(editor.IsDiviviredToInstigator());

    Deliver("InstigatorRequestEditorAck", sessionId);
    EXPECT_TRUE(editor.IsDiviviredToInstigator());
    // The accepted request is answered within Deliver, and the answer repeats the request's
    // session id and both process ids.
    ASSERT_EQ(Sent("EditorAck"), 1u);
    EXPECT_EQ(sent[0].instigatorPid, kInstigatorPid);
    EXPECT_EQ(sent[0].editorPid, kEditorPid);
    EXPECT_EQ(sent[0].sessionId, sessionId);

    Deliver("InstgStartSession", sessionId, {'Q', 'H', '4'});
    EXPECT_EQ(starts, (std::vector<MessageBytes>{{'Q', 'H', '4'}}));
    // Both forms of the call show up in sent without a main loop run, because the fake target
    // executes main-thread work immediately when it is already on that thread.
    editor.SendUpdatedFileBytes({1, 2, 3}, true);
    editor.SendUpdatedFileBytes({4}, false);
    ASSERT_EQ(Sent("EditorSendFileBytesUpdate"), 2u);
    // Index 0 holds the acknowledgement, so the two updates are at 1 and 2, in the order of the
    // calls.
    EXPECT_EQ(sent[1].payload, (MessageBytes{1, 2, 3}));
    EXPECT_EQ(sent[2].payload, (MessageBytes{4}));
    editor.FinishEditingSession();
    EXPECT_EQ(Sent("EditorFinishSession"), 1u);
    EXPECT_TRUE(editor.IsDiviviredToInstigator()); // finishing changes nothing here

    // The instigator's finish is what ends the session: onFinish runs once and the connection is
    // dropped.
    Deliver("InstgFinishSession", sessionId);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(editor.IsDiviviredToInstigator());
    // Counted after the finish, so an update or a second finish sent for the closed session would
    // raise it.
    const size_t before = sent.size();
    editor.SendUpdatedFileBytes({5}, true);
    editor.FinishEditingSession();
    EXPECT_EQ(sent.size(), before);
}

TEST_F(StitchEditorSession, MisaddressedEarlyAndForeignSessionRecordsAreIgnored)
{
    CEditEmbInZudizoRuzodeSessionEditor editor(MakeDelegate());
    editor.StartEditingSession();
    // A start before any accepted request, and a request for another editor.
    Deliver("InstgStartSession", sessionId, {'X'});
    // The hash is computed for kEditorPid + 1, so the address is the only thing wrong with this
    // record.
    Deliver("InstigatorRequestEditorAck", sessionId, {}, kFromInstigator, kEditorPid + 1);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(editor.IsDiviviredToInstigator());

    Deliver("InstigatorRequestEditorAck", sessionId);
    // A session id that has not been requested yet. Neither its start nor its finish may touch the
    // session that is open.
    UUID other = MakeUuidRandom();
    Deliver("InstgStartSession", other, {'X'});
    Deliver("InstgFinishSession", other);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(finishes, 0);

    // Two requests: both acknowledged, only the second session is believed.
    Deliver("InstigatorRequestEditorAck", other);
    // A second request while a session is open moves the editor to the new session id. The start
    // for the old id, payload '1', is then dropped, and only '2' reaches onStart.
    EXPECT_EQ(Sent("EditorAck"), 2u);
    EXPECT_EQ(sent.back().sessionId, other);
    Deliver("InstgStartSession", sessionId, {'1'});
    Deliver("InstgStartSession", other, {'2'});
    EXPECT_EQ(starts, (std::vector<MessageBytes>{{'2'}}));
}

TEST_F(StitchEditorSession, OnlyTheInstigatorsProcessIsBelieved)
{
    CEditEmbInZudizoRuzodeSessionEditor editor(MakeDelegate());
    editor.StartEditingSession();
    // Right in every field, but posted by another process of the user.
    Deliver("InstigatorRequestEditorAck", sessionId, {}, kFromOther);
    // A sender left at its defaults does not match the instigator named in the record, so it is
    // refused like a wrong one.
    Deliver("InstigatorRequestEditorAck", sessionId, {}, MessageSender{});
    EXPECT_FALSE(editor.IsDiviviredToInstigator());
    EXPECT_TRUE(sent.empty());

    // Opens the session properly first, so that the next two records can fail only because of
    // their sender, not for want of a session.
    Deliver("InstigatorRequestEditorAck", sessionId);
    Deliver("InstgStartSession", sessionId, {'E', 'V', 'I', 'L'}, kFromOther);
    Deliver("InstgFinishSession", sessionId, {}, kFromOther);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(editor.IsDiviviredToInstigator());
    // Looks for a piece of the session's log text, so rewording that message means changing this
    // line as well.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("not the acknowledged instigator") != std::string::npos; }));

    // 10,000 forged requests: each dropped, none acknowledged.
    for (int i = 0; i < 10000; ++i)
        Deliver("InstigatorRequestEditorAck", MakeUuidRandom(), {}, kFromOther);
    // The one acknowledgement is from the genuine request above. The last record still carries its
    // session id, so no forged id was answered.
    EXPECT_EQ(Sent("EditorAck"), 1u);
    EXPECT_EQ(sent.back().sessionId, sessionId);
}

TEST_F(StitchEditorSession, DamagedRecordsAndOwnEchoesChangeNothing)
{
    CEditEmbInZudizoRuzodeSessionEditor editor(MakeDelegate());
    editor.StartEditingSession();
    const MessageBytes good = FormRecord("BwdEditName", "InstigatorRequestEditorAck", sessionId);
    // Tries every proper prefix, from the empty message up to one byte short. The full length is
    // left out because it would open the session.
    for (size_t cut = 0; cut < good.size(); ++cut)
        target.Deliver(MessageBytes(good.begin(), good.begin() + ptrdiff_t(cut)), kFromInstigator);
    MessageBytes badHash = good;
    // The offset skips two texts, each behind a four-byte length: 11 characters of "BwdEditName"
    // and 26 of "InstigatorRequestEditorAck". 4 + 11 + 4 + 26 = 45 is the first byte after them.
    badHash[4 + 11 + 4 + 26] ^= 1; // inside the hash field
    target.Deliver(badHash, kFromInstigator);
    // A payload length of 4 GB.
    MessageBytes huge = good;
    // The payload of good is empty, so the record ends with its four-byte length. Filled with 0xFF
    // it claims 4294967295 bytes, of which none follow.
    std::fill(huge.end() - 4, huge.end(), 0xFF);
    target.Deliver(huge, kFromInstigator);
    // Intact and correctly hashed, but under another record name.
    target.Deliver(FormRecord("EmbDigEdit", "InstigatorRequestEditorAck", sessionId), kFromInstigator);
    Deliver("SomethingElse", sessionId);
    // The editor listens on the same channel it sends on, so its own kinds of record can come back
    // to it and must not be taken for the instigator's.
    for (const char* own : {"EditorAck", "EditorSendFileBytesUpdate", "EditorFinishSession"})
        Deliver(own, sessionId);
    EXPECT_FALSE(editor.IsDiviviredToInstigator());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(log.empty());

    // And the whole record still works.
    target.Deliver(good, kFromInstigator);
    // The same bytes uncut are accepted, which shows that the refusals above came from the damage
    // and not from the setup.
    EXPECT_TRUE(editor.IsDiviviredToInstigator());
    // Its own acknowledgement coming back is no request.
    target.Deliver(FormRecord("BwdEditName", "EditorAck", sessionId), MessageSender{":1.1", kEditorPid});
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(StitchEditorSession, WithoutItsOwnProcessIdNothingIsAccepted)
{
    // With no process id of its own, the editor cannot tell whether a record is addressed to it,
    // so it refuses even a correct request.
    CEditEmbInZudizoRuzodeSessionEditor editor(MakeDelegate(nullopt));
    editor.StartEditingSession();
    Deliver("InstigatorRequestEditorAck", sessionId);
    Deliver("InstgStartSession", sessionId, {'X'});
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(sent.empty());
    // No session was ever accepted, so finishing has nobody to tell and sends nothing.
    editor.FinishEditingSession();
    EXPECT_TRUE(sent.empty());
}

TEST_F(StitchEditorSession, APostedUpdateForAnEditorGoneSendsNothing)
{
    {
        // The inner scope destroys the editor while its update is still queued. The join
        // guarantees that the update has been posted by then, and the main loop has not run yet.
        CEditEmbInZudizoRuzodeSessionEditor editor(MakeDelegate());
        editor.StartEditingSession();
        Deliver("InstigatorRequestEditorAck", sessionId);
        // Posted from another thread, so that it waits for the main loop.
        std::thread([&] { editor.SendUpdatedFileBytes({9, 9}, false); }).join();
    }
    // The editor's destructor takes its observer off the target.
    EXPECT_EQ(target.removed, 1);
    // The condition is never true, so the loop runs for the full 100 ms and the queued work gets
    // its turn after the editor is gone.
    pf::RunMainLoopUntil([] { return false; }, 100ms);
    EXPECT_EQ(Sent("EditorSendFileBytesUpdate"), 0u);
    EXPECT_EQ(sent.size(), 1u); // the acknowledgement
}

} // namespace

// On the private test bus: a start and a finish forged by another process (dbus-send),
// right in every field, reach neither function; the instigator's own do.
TEST(StitchEditorSessionOnTheBus, ForgedStartAndFinishFromAnotherProcessAreDropped)
{
    if (!pf::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    const std::string dbusSend = pf::FindExecutableOnPath("dbus-send");
    if (dbusSend.empty())
        GTEST_SKIP() << "no dbus-send";
    const UUID id = MakeUuidRandom();
    const auto me = static_cast<std::uint32_t>(::getpid());
    // This process is both sides: the instigator speaks as itself, the editor is told the same id.
    std::vector<MessageBytes> starts;
    int finishes = 0, acks = 0;
    IMessageTarget* target = GetMessageTargetMac(EMessageTarget::ManyToMany);
    // Counts the acknowledgements seen on the bus. The lambda refers to locals of this test, so
    // the observer is removed before they go out of scope.
    const auto watcher = target->AddObserver([&](const MessageBytes& b, const MessageSender&) {
        std::string name, sub;
        std::uint32_t hash = 0, a = 0, e = 0;
        std::array<std::uint8_t, 16> sid{};
        MessageBytes payload;
        EIPCParseResult why;
        if (ParseInstigatorEditorFields(b, "BwdEditName", name, sub, hash, a, e, sid, payload, why) && sub == "EditorAck")
            ++acks;
    });
    {
        CEditEmbInZudizoRuzodeSessionEditor::Delegate d;
        d.messageTarget = target;
        d.ownProcessId = me;
        d.send = [](IMessageTarget*, EMessageTarget channel, const MessageBytes& bytes) {
            SendMessageToTarget(channel, bytes);
        };
        d.onStart = [&](const MessageBytes& b) { starts.push_back(b); };
        d.onFinish = [&] { ++finishes; };
        CEditEmbInZudizoRuzodeSessionEditor editor(std::move(d));
        editor.StartEditingSession();
        SendMessageToTarget(EMessageTarget::ManyToMany, FormRecord("BwdEditName", "InstigatorRequestEditorAck", id, {}, me, me));
        // Waits until the session is open. Without this the forged records could be dropped merely
        // for arriving before it.
        ASSERT_TRUE(pf::RunMainLoopUntil([&] { return acks == 1; }, 20s));

        auto forge = [&](const char* sub) {
            // The record is passed as Base64 text in a signal. Session id, process ids and hash
            // are all right; only the posting process differs. Path and signal name must match
            // what the target listens to, or the records would never reach the editor and the test
            // would prove nothing.
            const auto poster = pf::LaunchProcess(
                dbusSend, {"--session", "--type=signal", "/com/skeinhub/MessageTarget",
                           "com.skeinhub.MessageTarget.ManyToMany",
                           "string:" + pf::Base64Encode(FormRecord("BwdEditName", sub, id, {'E', 'V', 'I', 'L'}, me, me))});
            ASSERT_TRUE(poster);
            // waitpid with WNOHANG returns 0 while the child runs and its id once it has ended, so
            // the child is reaped while the main loop keeps serving the bus.
            pf::RunMainLoopUntil([&] { return ::waitpid(*poster, nullptr, WNOHANG) == *poster; }, 10s);
        };
        forge("InstgStartSession");
        forge("InstgFinishSession");
        // The end of dbus-send does not mean that its signal has been handled here, so the loop
        // gets another 500 ms before the absence of calls is checked.
        pf::RunMainLoopUntil([] { return false; }, 500ms);
        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(finishes, 0);

        // The instigator's own start still gets through, so the forged finish did not close the
        // session.
        SendMessageToTarget(EMessageTarget::ManyToMany, FormRecord("BwdEditName", "InstgStartSession", id, {'O', 'K'}, me, me));
        ASSERT_TRUE(pf::RunMainLoopUntil([&] { return starts.size() == 1; }, 20s));
        EXPECT_EQ(starts[0], (MessageBytes{'O', 'K'}));
        SendMessageToTarget(EMessageTarget::ManyToMany, FormRecord("BwdEditName", "InstgFinishSession", id, {}, me, me));
        ASSERT_TRUE(pf::RunMainLoopUntil([&] { return finishes == 1; }, 20s));
        EXPECT_FALSE(editor.IsDiviviredToInstigator());
    }
    // Comes after the block, so the editor, whose delegate holds this target, is gone before the
    // shared targets are cleaned up.
    target->RemoveObserver(watcher);
    CleanupAllMessageTargetMacSingletonInstances();
}
