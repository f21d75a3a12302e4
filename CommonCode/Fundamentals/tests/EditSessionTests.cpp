// The edit sessions: one set of tests over the stitch editor and the digitizer, and
// the rules on who is believed over all three, the paint-and-draw program too.
#include "Fundamentals/IPC/EditBwdInBrushwiseSession.h"
#include "Fundamentals/IPC/EditEmbInZudizoRuzodeSession.h"
#include "Fundamentals/IPC/EmbDigEditingEmbroidery.h"
#include "Fundamentals/IPC/EditingProgramLauncher.h"

#include "Fundamentals/Uuid.h"
#include "Fundamentals/tests/FakeMessageTarget.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/TestSessionBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::IPC;
using namespace std::chrono_literals;
namespace pf = QorPlatform::Foundation;

namespace {

using QorTest::kEditorPid;
using QorTest::kFromEditor;
using QorTest::kFromStranger;
using QorTest::kInstigatorPid;

// Fills what the delegates name differently.
template <class EDialogState>
void SetDesignFields(DesignEditSessionDelegate<EDialogState>& d, MessageBytes design,
                     std::function<void(const MessageBytes&)> onUpdate, std::function<void()> onFinished)
{
    // The EditSession constructor calls SetDesignFields with whatever delegate the kind's session
    // has, and overload resolution picks the field names. A new kind whose delegate names these
    // four fields differently needs its own overload.
    d.instigatorProcessId = kInstigatorPid;
    d.designBytes = std::move(design);
    d.onFileBytesReceived = std::move(onUpdate);
    d.onFinished = std::move(onFinished);
}
void SetDesignFields(CEditBwdInBrushwiseSession::Delegate& d, MessageBytes design,
                     std::function<void(const MessageBytes&)> onUpdate, std::function<void()> onFinished)
{
    d.instigatorPid = kInstigatorPid;
    d.fileBytes = std::move(design);
    d.onFileBytesUpdated = std::move(onUpdate);
    d.onEditorFinished = std::move(onFinished);
}

// A kind is a bag of compile-time names that the typed tests read through TypeParam or Kind, so
// one test body runs against several session classes. kRequest, kStart and kInstigatorFinish are
// records the session sends; kAck, kUpdate and kFinish are those it receives.
struct StitchEditor {
    using Session = CEditEmbInZudizoRuzodeSession;
    // How many updates the fake editor program sends back in one whole session. The bus test
    // builds its expected list from this number, so it must agree with what the fake does for
    // kKind.
    static constexpr int kUpdatesBack = 2;
    static constexpr const char* kRecord = "BwdEditName";
    static constexpr const char* kOtherRecord = "EmbDigEdit";
    static constexpr const char* kRequest = "InstigatorRequestEditorAck";
    static constexpr const char* kAck = "EditorAck";
    static constexpr const char* kStart = "InstgStartSession";
    static constexpr const char* kUpdate = "EditorSendFileBytesUpdate";
    static constexpr const char* kFinish = "EditorFinishSession";
    static constexpr const char* kInstigatorFinish = "InstgFinishSession";
    static constexpr const char* kKind = "--kind=qh4";
    static constexpr const char* kLaunchOption = kEditQh4InStitchEditorLaunchOption;
};

// kRecord and kOtherRecord are the stitch editor's pair swapped: each kind uses the other's record
// name as the foreign one that its session must ignore.
struct Digitizer {
    using Session = CEmbDigEditingEmbroidery;
    static constexpr int kUpdatesBack = 2;
    static constexpr const char* kRecord = "EmbDigEdit";
    static constexpr const char* kOtherRecord = "BwdEditName";
    static constexpr const char* kRequest = "EmbRequestDigAck";
    static constexpr const char* kAck = "DigAckSessionStart";
    static constexpr const char* kStart = "EmbStartSession";
    static constexpr const char* kUpdate = "DigSendVodUpdate";
    static constexpr const char* kFinish = "DigFinishSession";
    static constexpr const char* kInstigatorFinish = "EmbFinishSession";
    static constexpr const char* kKind = "--kind=vod";
    static constexpr const char* kLaunchOption = kEditExistingVodLaunchOption;
};

// Speaks the stitch editor's records; its fake editor sends one picture back.
struct Brushwise : StitchEditor {
    using Session = CEditBwdInBrushwiseSession;
    // These redeclarations hide the inherited ones, as does the Session alias. That works because
    // the tests name members through the kind itself; code that looked at a StitchEditor would
    // still see 2 and the qh4 options.
    static constexpr int kUpdatesBack = 1;
    static constexpr const char* kKind = "--kind=bwd";
    static constexpr const char* kLaunchOption = kEditBwdInBrushwiseLaunchOption;
};

// One instigator/editor record taken apart, so that tests can compare fields instead of raw bytes.
struct Record {
    std::string name, subName;
    std::uint32_t hash = 0, instigatorPid = 0, editorPid = 0;
    std::array<std::uint8_t, 16> sessionId{};
    MessageBytes payload;
};

optional<Record> Parse(const MessageBytes& bytes, const char* name)
{
    // The name goes in as an input too, for the parser to check against the record's own. The
    // reason for a failure lands in why and is dropped, since callers only need to know whether
    // the bytes parsed.
    Record r;
    EIPCParseResult why;
    if (!ParseInstigatorEditorFields(bytes, name, r.name, r.subName, r.hash, r.instigatorPid, r.editorPid, r.sessionId,
                                     r.payload, why))
        return nullopt;
    return r;
}

template <class Kind>
class EditSession : public ::testing::Test {
protected:
    using Session = typename Kind::Session;
    using State = typename Session::EDialogState;

    // Builds a complete delegate but no session: a test first changes the fields it cares about,
    // then constructs the session from the delegate. sessionId must be set before it is stored in
    // the delegate, because FromEditor later addresses its records with the fixture's own value.
    EditSession()
    {
        sessionId = MakeUuidRandom();
        delegate.messageTarget = static_cast<IMessageTarget*>(&target);
        delegate.sessionId = sessionId;
        // The 0x00 and 0xFF in the design catch code that treats the payload as text: a C string
        // would end after "DES", and neither byte may be changed on the way.
        SetDesignFields(
            delegate, MessageBytes{'D', 'E', 'S', 0x00, 0xFF},
            [this](const MessageBytes& b) { updates.push_back(b); }, [this] { ++finished; });
        // No process starts here. The session is just told that its editor is kEditorPid, the
        // process id FromEditor writes into records; nullopt would mean that the launch failed.
        delegate.launchEditor = []() -> optional<std::uint32_t> { return kEditorPid; };
        // Nothing goes out: the record is decoded at once and kept, in sending order, so
        // sent.back() is the latest one. Parsing with kRecord also ties the session to its own
        // record name.
        delegate.sendMessage = [this](IMessageTarget*, EMessageTarget channel, const MessageBytes& bytes) {
            EXPECT_EQ(channel, EMessageTarget::ManyToMany);
            std::lock_guard<std::mutex> guard(sentMutex);
            sent.push_back(*Parse(bytes, Kind::kRecord));
        };
        delegate.onDialogState = [this](State s) {
            EXPECT_TRUE(pf::IsMainThread());
            states.push_back(s);
        };
        // The sink is global to the process and captures this fixture, so it has to be taken away
        // before the fixture's members die.
        pf::SetLogSinkForTesting([this](const std::string& line) {
            std::lock_guard<std::mutex> guard(sentMutex);
            log.push_back(line);
        });
    }
    // The destructor body runs before the members are destroyed, so no later log line can reach a
    // dead log or sentMutex.
    ~EditSession() override { pf::SetLogSinkForTesting({}); }

    // Computes the hash over the very fields it writes, so a record with a wrong id or process id
    // is still consistent in itself. A test that alters one argument therefore exercises the check
    // on that field and not the hash check.
    static MessageBytes Form(const char* name, const std::string& subName, const UUID& id, MessageBytes payload = {},
                             std::uint32_t editorPid = kEditorPid, std::uint32_t instigatorPid = kInstigatorPid)
    {
        const auto hash = IPCMessageBase::CalculateHash(name, subName, instigatorPid, editorPid, id, payload);
        return FormInstigatorEditorMessage(name, subName, hash, instigatorPid, editorPid, id, payload);
    }
    MessageBytes FromEditor(const std::string& subName, MessageBytes payload = {})
    {
        return Form(Kind::kRecord, subName, sessionId, std::move(payload));
    }
    // The sender travels beside the bytes and not in them. A record can thus name the right editor
    // in its fields and still come from another process, which is what the tests on who is
    // believed rely on.
    void Deliver(const MessageBytes& bytes, const MessageSender& sender = kFromEditor)
    {
        target.Deliver(bytes, sender);
    }
    size_t CountSent(const std::string& subName)
    {
        std::lock_guard<std::mutex> guard(sentMutex);
        return std::count_if(sent.begin(), sent.end(), [&](const Record& r) { return r.subName == subName; });
    }
    size_t LogLines()
    {
        std::lock_guard<std::mutex> guard(sentMutex);
        return log.size();
    }

    QorTest::FakeMessageTarget target;
    UUID sessionId{};
    typename Session::Delegate delegate;
    // Guards both sent and log, which are filled from callbacks.
    std::mutex sentMutex;
    std::vector<Record> sent;
    std::vector<std::string> log;
    std::vector<MessageBytes> updates;
    int finished = 0;
    std::vector<State> states;
};

// What a helper process that did not end is doing, for the failure's log: each thread's
// kernel wait, and its stacks when a debugger is at hand. (An editor once stayed alive
// long after its session on a loaded machine; the next time should show where.)
std::string DescribeLiveProcess(pid_t pid)
{
    std::string text;
    const std::filesystem::path proc = "/proc/" + std::to_string(pid);
    // With an error code the iterator does not throw when the process has already gone; it
    // compares equal to the end and the loop body is skipped.
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(proc / "task", ec)) {
        // Declared inside the loop so that a thread that ends meanwhile, or a file that may not be
        // read, leaves an empty string and not the previous thread's text.
        std::string comm, wchan, stat;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        std::getline(std::ifstream(task.path() / "wchan"), wchan);
        std::getline(std::ifstream(task.path() / "stat"), stat);
        text += "thread " + task.path().filename().string() + " " + comm + " waits in " + wchan + ": " + stat + "\n";
    }
    // The debugger is optional, and the 60 s timeout keeps a stuck one from hanging the failing
    // test. 2>&1 puts its complaints, such as a refused attach, into the same text.
    if (!pf::FindExecutableOnPath("gdb").empty()) {
        const std::string command = "timeout 60 gdb -p " + std::to_string(pid) +
                                    " -batch -nx -ex 'thread apply all bt' 2>&1";
        if (FILE* out = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            // fread does not terminate the buffer, so exactly n bytes are appended; 0 means end of
            // output or an error and ends the loop.
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
                text.append(buffer, n);
            ::pclose(out);
        }
    }
    return text;
}

using Kinds = ::testing::Types<StitchEditor, Digitizer>;
TYPED_TEST_SUITE(EditSession, Kinds);
// What holds for every edit session.
using AllKinds = ::testing::Types<StitchEditor, Digitizer, Brushwise>;
// A typed suite is registered with one list of types, so running some tests over a longer list
// takes a second fixture class, even an empty one.
template <class Kind>
class AnyEditSession : public EditSession<Kind> {};
TYPED_TEST_SUITE(AnyEditSession, AllKinds);

} // namespace

// The fixture is a base class that depends on the type parameter, so its members need this-> and
// its types need typename TestFixture::, or the compiler does not look for them there.
TYPED_TEST(EditSession, AcknowledgementFromTheEditorSendsTheDesign)
{
    using State = typename TestFixture::State;
    typename TestFixture::Session session(this->delegate);
    ASSERT_TRUE(session.StartEditingSession());
    // A running session refuses a second start, and the count of one request below shows that the
    // refusal sends nothing.
    EXPECT_FALSE(session.StartEditingSession());
    EXPECT_EQ(this->CountSent(TypeParam::kRequest), 1u);
    EXPECT_EQ(this->states, std::vector<State>{State::Opening});

    // The expectations follow with no main loop run in between, so the session has to act on the
    // record inside Deliver.
    this->Deliver(this->FromEditor(TypeParam::kAck));
    ASSERT_EQ(this->CountSent(TypeParam::kStart), 1u);
    EXPECT_EQ(this->sent.back().payload, *this->delegate.designBytes);
    EXPECT_EQ(this->sent.back().editorPid, kEditorPid);
    EXPECT_EQ(this->states.back(), State::Editing);
    // A repeated acknowledgement sends the design again.
    this->Deliver(this->FromEditor(TypeParam::kAck));
    EXPECT_EQ(this->CountSent(TypeParam::kStart), 2u);

    // Two updates must arrive as two calls in the order sent, neither merged nor reduced to the
    // latest.
    this->Deliver(this->FromEditor(TypeParam::kUpdate, {1, 2}));
    this->Deliver(this->FromEditor(TypeParam::kUpdate, {3}));
    EXPECT_EQ(this->updates, (std::vector<MessageBytes>{{1, 2}, {3}}));
    this->Deliver(this->FromEditor(TypeParam::kFinish));
    EXPECT_EQ(this->finished, 1);
    // The editor's finish does not replace the session's own: the instigator's finish record is
    // still sent when the session is closed afterwards.
    session.FinishEditingSession();
    EXPECT_EQ(this->sent.back().subName, TypeParam::kInstigatorFinish);
}

TYPED_TEST(AnyEditSession, OnlyTheEditorsProcessIsBelievedAndUpdatesPassEvenBeforeTheAcknowledgement)
{
    typename TestFixture::Session session(this->delegate);
    ASSERT_TRUE(session.StartEditingSession());
    // Starting may log lines of its own, so only those written after this point are counted.
    const size_t quiet = this->LogLines();
    // An update from the editor is taken while the session still waits for its acknowledgement.
    this->Deliver(this->FromEditor(TypeParam::kUpdate, {1}));
    EXPECT_EQ(this->updates, std::vector<MessageBytes>{{1}});
    EXPECT_EQ(this->CountSent(TypeParam::kStart), 0u);
    // The record itself is the one accepted a few lines below; only the sender differs. A
    // default-constructed sender, which names no editor, must fare no better than a stranger.
    this->Deliver(this->FromEditor(TypeParam::kAck), kFromStranger);
    this->Deliver(this->FromEditor(TypeParam::kAck), MessageSender{});
    EXPECT_EQ(this->CountSent(TypeParam::kStart), 0u);
    this->Deliver(this->FromEditor(TypeParam::kAck));
    this->Deliver(this->FromEditor(TypeParam::kUpdate, {2}), kFromStranger);
    this->Deliver(this->FromEditor(TypeParam::kFinish), kFromStranger);
    EXPECT_EQ(this->updates, std::vector<MessageBytes>{{1}});
    EXPECT_EQ(this->finished, 0);
    // Four drops: two acknowledgements, one update and one finish. The accepted records in between
    // must log nothing, or the difference would exceed 4.
    EXPECT_EQ(this->LogLines() - quiet, 4u); // each stranger's record dropped with a line
    this->Deliver(this->FromEditor(TypeParam::kUpdate, {3}));
    EXPECT_EQ(this->updates, (std::vector<MessageBytes>{{1}, {3}}));
}

TYPED_TEST(EditSession, ForeignMalformedAndMisaddressedRecordsChangeNothing)
{
    typename TestFixture::Session session(this->delegate);
    ASSERT_TRUE(session.StartEditingSession());
    this->Deliver(this->FromEditor(TypeParam::kAck));
    const size_t sentBefore = this->CountSent(TypeParam::kStart);
    UUID otherId = this->sessionId;
    // Flips a single bit in the last of the 16 bytes, so a comparison that stopped short of the
    // whole id would wrongly accept it.
    otherId[15] ^= 0x80;

    MessageBytes wrongHash = this->FromEditor(TypeParam::kUpdate, {7});
    // The hash follows two strings, each with a 4-byte length before it. For the stitch editor
    // that is 4 + 11 + 4 + 25 = 44, for the digitizer 4 + 10 + 4 + 16 = 34. A change to the
    // record's layout must be followed here, or the flipped bit would hit another field.
    const size_t hashAt = 4 + std::string(TypeParam::kRecord).size() + 4 + std::string(TypeParam::kUpdate).size();
    wrongHash[hashAt] ^= 1;
    // A length this large also catches a bounds check that adds it to an offset in 32 bits: the
    // sum would wrap round to a small number and pass.
    MessageBytes hugePayload = this->FromEditor(TypeParam::kUpdate, {});
    // The payload length, last field: 4 GiB - 1 over no bytes.
    std::fill(hugePayload.end() - 4, hugePayload.end(), 0xFF);
    // The records made by Form carry a correct hash, so each can be refused only for its one wrong
    // field. They are updates with payload 7, which would show up in updates if a check were
    // missing.
    std::vector<MessageBytes> bad = {
        TestFixture::Form(TypeParam::kOtherRecord, TypeParam::kUpdate, this->sessionId, {7}),
        TestFixture::Form(TypeParam::kRecord, TypeParam::kUpdate, otherId, {7}),
        TestFixture::Form(TypeParam::kRecord, TypeParam::kUpdate, this->sessionId, {7}, kEditorPid + 1),
        TestFixture::Form(TypeParam::kRecord, TypeParam::kUpdate, this->sessionId, {7}, kEditorPid, kInstigatorPid + 1),
        this->FromEditor("SomethingElse", {7}),
        this->FromEditor(TypeParam::kRequest, {7}), // our own records, echoed
        this->FromEditor(TypeParam::kStart, {7}),
        wrongHash,
        hugePayload,
    };
    const MessageBytes whole = this->FromEditor(TypeParam::kUpdate, {7, 7, 7});
    // Starts at 0, so an empty record is among the cuts. With three payload bytes the longest cut
    // is whole.size() - 4 bytes long, one byte short of the complete length field. Written as n +
    // 3 < size, the test needs no unsigned subtraction.
    for (size_t n = 0; n + 3 < whole.size(); ++n) // cut anywhere before the payload's end
        bad.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    // Delivered with the real editor as sender, so the sender check passes and the contents alone
    // must lead to the refusal.
    for (const auto& bytes : bad)
        this->Deliver(bytes);
    EXPECT_TRUE(this->updates.empty());
    EXPECT_EQ(this->CountSent(TypeParam::kStart), sentBefore);

    // Bytes after the payload are ignored.
    MessageBytes longer = this->FromEditor(TypeParam::kUpdate, {8});
    longer.push_back(0xEE);
    this->Deliver(longer);
    EXPECT_EQ(this->updates, std::vector<MessageBytes>{{8}});
}

TYPED_TEST(EditSession, AbsentDesignSendsAnEmptyPayloadAndAFailedLaunchNothing)
{
    // Must happen before the session is constructed from the delegate.
    this->delegate.designBytes = nullopt;
    bool launchWorks = false;
    // Captures launchWorks by reference, so setting it later changes the answer that the same
    // session gets at its second start.
    this->delegate.launchEditor = [&]() -> optional<std::uint32_t> {
        return launchWorks ? optional<std::uint32_t>(kEditorPid) : nullopt;
    };
    typename TestFixture::Session session(this->delegate);
    // A failed launch must leave the session startable: the same object succeeds below, whereas a
    // start after a successful one is refused.
    EXPECT_FALSE(session.StartEditingSession());
    EXPECT_TRUE(this->sent.empty());
    launchWorks = true;
    ASSERT_TRUE(session.StartEditingSession());
    this->Deliver(this->FromEditor(TypeParam::kAck));
    ASSERT_EQ(this->CountSent(TypeParam::kStart), 1u);
    EXPECT_TRUE(this->sent.back().payload.empty());
}

// ---- against a real bus and the fake editor program ----

template <class Kind>
class EditSessionWithEditor : public EditSession<Kind> {
protected:
    // Runs after the constructor and replaces its fake target, sender and launcher, while the
    // callbacks that fill updates, finished and states stay. Since sendMessage no longer records
    // anything, sent remains empty in these tests. After a skip the test body does not run but
    // TearDown does, which is why editorPid starts at -1.
    void SetUp() override
    {
        if (!pf::TestSessionBus::Shared().IsRunning())
            GTEST_SKIP() << "dbus-daemon could not be started";
        this->delegate.messageTarget = GetMessageTargetMac(EMessageTarget::ManyToMany);
        this->delegate.sendMessage = [](IMessageTarget*, EMessageTarget channel, const MessageBytes& bytes) {
            SendMessageToTarget(channel, bytes);
        };
        this->delegate.launchEditor = [this]() -> optional<std::uint32_t> {
            const auto pid = pf::LaunchProcess(QOR_FAKE_BWD_EDITOR, {Kind::kLaunchOption, Kind::kKind, "--delay-ms=1500"});
            if (!pid)
                return nullopt;
            // Kept so that the tests can wait for the child and TearDown can end it if a test
            // stops early.
            editorPid = *pid;
            return static_cast<std::uint32_t>(*pid);
        };
    }
    void TearDown() override
    {
        // waitpid with WNOHANG returns 0 only while the child still runs. If it has ended, this
        // very call reaps it; if something else reaped it, the result is -1. Neither case needs
        // more work.
        if (editorPid > 0 && ::waitpid(editorPid, nullptr, WNOHANG) == 0) {
            int status = 0;
            // The right side of || runs only when 30 s pass without an exit: the child is killed
            // and then waited for without a limit, so it does not outlive the test. The closing
            // true merely gives the comma expression a value that || accepts.
            pf::RunMainLoopUntil([&] { return ::waitpid(editorPid, &status, WNOHANG) == editorPid; }, 30s) ||
                (::kill(editorPid, SIGKILL), ::waitpid(editorPid, &status, 0), true);
        }
        CleanupAllMessageTargetMacSingletonInstances();
    }
    // -1 means there is no child left to wait for; a test that knows its editor was reaped sets it
    // back.
    pid_t editorPid = -1;
};
TYPED_TEST_SUITE(EditSessionWithEditor, Kinds);
template <class Kind>
class AnyEditSessionWithEditor : public EditSessionWithEditor<Kind> {};
TYPED_TEST_SUITE(AnyEditSessionWithEditor, AllKinds);

TYPED_TEST(AnyEditSessionWithEditor, WholeSessionAndAForgedUpdateFromAnotherProcessIsDropped)
{
    using State = typename TestFixture::State;
    typename TestFixture::Session session(this->delegate);
    ASSERT_TRUE(session.StartEditingSession());
    // The editor is now a real process whose records come over the bus, so the main loop must run
    // for the acknowledgement to arrive.
    ASSERT_TRUE(pf::RunMainLoopUntil(
        [&] { return std::count(this->states.begin(), this->states.end(), State::Editing) == 1; }, 20s));

    // Another process of the user posts an update that is right in every field.
    const std::string dbusSend = pf::FindExecutableOnPath("dbus-send");
    if (!dbusSend.empty()) {
        // Session id, editor process id and hash are all right, so the only thing that gives this
        // record away is the process that posts it.
        const MessageBytes forged = TestFixture::Form(TypeParam::kRecord, TypeParam::kUpdate, this->sessionId,
                                                      {'E', 'V', 'I', 'L'}, static_cast<std::uint32_t>(this->editorPid));
        // The record goes as Base64 because a D-Bus string must be valid UTF-8 without null bytes,
        // and the record is binary.
        const auto poster = pf::LaunchProcess(dbusSend, {"--session", "--type=signal", "/com/skeinhub/MessageTarget",
                                                         "com.skeinhub.MessageTarget.ManyToMany",
                                                         "string:" + pf::Base64Encode(forged)});
        ASSERT_TRUE(poster);
        pf::RunMainLoopUntil([&] { return ::waitpid(*poster, nullptr, WNOHANG) == *poster; }, 10s);
    }
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return this->finished == 1; }, 20s));
    // The fake returns the design reversed: D E S 00 FF comes back as FF 00 S E D. Where two
    // updates are due, the second is the same bytes with a '+' at the end. The comparison is
    // exact, so a forged EVIL among them would fail it.
    std::vector<MessageBytes> back{{0xFF, 0x00, 'S', 'E', 'D'}};
    if (TypeParam::kUpdatesBack == 2) {
        back.push_back(back[0]);
        back[1].push_back('+');
    }
    EXPECT_EQ(this->updates, back);
    // Without dbus-send nothing was forged, so there is no dropped record to look for.
    if (!dbusSend.empty()) {
        std::lock_guard<std::mutex> guard(this->sentMutex);
        EXPECT_TRUE(std::any_of(this->log.begin(), this->log.end(),
                                [](const std::string& l) { return l.find("not the editor") != std::string::npos; }));
    }
    session.FinishEditingSession();
    int status = -1;
    bool reapedHere = false;
    // The editor's own wait (120 s from its start) ends before this one does. The session's
    // process monitor may reap the editor first, when it looks before this loop does; then
    // its exit status is gone and this test sees ECHILD.
    ASSERT_TRUE(pf::RunMainLoopUntil(
        [&] {
            // 0 means still running, so the loop goes on. The editor's id means it was reaped here
            // and status is valid; only then is the exit code checked below.
            const pid_t r = ::waitpid(this->editorPid, &status, WNOHANG);
            reapedHere = r == this->editorPid;
            return reapedHere || (r < 0 && errno == ECHILD);
        },
        150s))
        << DescribeLiveProcess(this->editorPid);
    // Keeps TearDown from waiting for an id that no longer belongs to this child.
    this->editorPid = -1;
    if (reapedHere)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // There is no event to wait for when showing that nothing happens, so the predicate stays
    // false and the loop runs for the full 800 ms, giving a late second report time to arrive.
    pf::RunMainLoopUntil([] { return false; }, 800ms);
    EXPECT_EQ(this->finished, 1); // its normal exit is not reported again
}

TYPED_TEST(EditSessionWithEditor, EditorThatDiesBeforeAcknowledgingEndsTheSession)
{
    // Replaces the launcher from SetUp with one whose editor ends without acknowledging. The
    // launch itself works, so the start still succeeds, and the session learns of the end only
    // while the main loop runs.
    this->delegate.launchEditor = [this]() -> optional<std::uint32_t> {
        const auto pid = pf::LaunchProcess(QOR_FAKE_BWD_EDITOR, {TypeParam::kLaunchOption, TypeParam::kKind, "--mode=exit"});
        if (!pid)
            return nullopt;
        this->editorPid = *pid;
        return static_cast<std::uint32_t>(*pid);
    };
    typename TestFixture::Session session(this->delegate);
    ASSERT_TRUE(session.StartEditingSession());
    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return this->finished == 1; }, 5s));
    EXPECT_TRUE(this->updates.empty());
    this->editorPid = -1; // reaped by the session's monitor
}

TEST(EditingProgramLauncher, TheEnvironmentNamesTheProgram)
{
    std::vector<std::string> log;
    pf::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    // Works on a copy with a variable name of its own and an installed name that should not exist,
    // so neither the user's settings nor an editor installed on the machine can change the result.
    EditingProgram program = StitchEditorProgram();
    program.locationVariable = "QOR_TEST_EDITING_PROGRAM";
    program.installedName = "no-such-editing-program-qor";
    struct Case {
        const char* setting; // null: unset
        bool launches;
    };
    const Case cases[] = {
        {"nil", false},
        {"relative/editor", false},
        {"/nonexistent/editor", false},
        {nullptr, false}, // not installed
        {"<existing-instance>", false},
        {QOR_FAKE_BWD_EDITOR, true},
    };
    // A setting that is present but unusable must not fall back to anything else: the first three
    // cases and the existing-instance marker launch nothing, just as the unset variable does.
    for (const Case& c : cases) {
        if (c.setting)
            ::setenv("QOR_TEST_EDITING_PROGRAM", c.setting, 1);
        else
            ::unsetenv("QOR_TEST_EDITING_PROGRAM");
        const auto pid = LaunchEditingProgram(program);
        EXPECT_EQ(pid.has_value(), c.launches) << (c.setting ? c.setting : "unset");
        if (pid) // the fake without its mode answers nobody; end it
            ::kill(static_cast<pid_t>(*pid), SIGKILL); // reaped by the launcher's reaper
    }
    ::unsetenv("QOR_TEST_EDITING_PROGRAM");
    // The sink refers to the local log, so it must be removed before this function returns.
    pf::SetLogSinkForTesting({});
    // One line for each of the five cases that do not launch, and none for the one that does.
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(DigitizerProgram(false).arguments, std::vector<std::string>{"--editing=2"});
}

TEST(EditingProgramLauncher, EditorsThatEndLeaveNoZombieBehind)
{
    EditingProgram program = StitchEditorProgram();
    program.locationVariable = "QOR_TEST_EDITING_PROGRAM";
    // Appended, so the program's own arguments stay in front of the mode that makes the fake exit.
    program.arguments.push_back("--mode=exit");
    ::setenv("QOR_TEST_EDITING_PROGRAM", QOR_FAKE_BWD_EDITOR, 1);
    std::vector<pid_t> editors;
    for (int session = 0; session < 3; ++session) {
        const auto pid = LaunchEditingProgram(program);
        ASSERT_TRUE(pid);
        editors.push_back(static_cast<pid_t>(*pid));
    }
    ::unsetenv("QOR_TEST_EDITING_PROGRAM");
    // Looked at without reaping: an ended child nobody waits for stays a zombie.
    const auto gone = [](pid_t pid) {
        // WNOWAIT looks without collecting, so the check cannot do the reaper's work for it.
        // waitid returns 0 both for a running child, because of WNOHANG, and for a zombie; only
        // after someone has reaped the child does it fail with ECHILD.
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
    };
    // Asks about all three again on every pass, since they may end and be reaped in any order.
    EXPECT_TRUE(pf::RunMainLoopUntil([&] { return std::all_of(editors.begin(), editors.end(), gone); }, 20s));
}
