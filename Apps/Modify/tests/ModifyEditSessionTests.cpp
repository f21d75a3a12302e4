// The stitch editor as the editor of the embroidery editor's edit session: the
// embroidery editor stands in as records delivered on a fake channel, and what the
// document sends back is recorded and read.
#include "Apps/Modify/tests/FakeInstigator.h"
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "SharedCode/tests/TestDesigns.h"
#include "StEdCommon/Application/OpenDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::IPC;
using namespace Modify;

namespace {

// Reads the stitch that Edit moves. A design with fewer than four stitches gives a far-off point
// instead of an out-of-range read, so a comparison with an expected coordinate fails cleanly.
CommonTypes::PointI StitchThree(const Qh4::IEmbSubDesign& design)
{
    const auto stitches = Modify::Testing::AllStitches(design);
    return stitches.size() > 3 ? stitches[3].pt : CommonTypes::PointI{-99999, -99999};
}

// Drives one document from both sides: Deliver plays the embroidery editor's records in, and
// `sent` keeps, in order, what the document answers. Time moves only as far as a test advances the
// harness, which lets the tests stop just short of the half-second update delay and just past it.
class ModifyEditSessionTest : public Modify::Testing::ModifyTest {
protected:
    ~ModifyEditSessionTest() override
    {
        // The sessions go before the channel they listen on: their windows close and the
        // updates still scheduled run.
        for (const auto& doc : Docs())
            doc->Close();
        harness.Advance(1.0);
    }

    // The program started for a session: its untitled window, the request acknowledged.
    std::shared_ptr<Modify::Document> StartSession()
    {
        // Set before Launch, because the launch opens the untitled window and that document must
        // already come up as one meant for an edit session.
        Modify::DocumentController::setStartedWithEditSession(true);
        Launch({});
        auto doc = Doc();
        EXPECT_TRUE(doc && doc->documentIsForEditSession());
        Deliver("InstigatorRequestEditorAck");
        harness.RunUntilIdle();
        EXPECT_EQ(Count("EditorAck"), 1u);
        return doc;
    }
    void Deliver(const std::string& subName, MessageBytes payload = {}) { instigator.Deliver(subName, std::move(payload)); }
    // The design goes through a file, and each call writes the same path again. The bytes are
    // returned by value, so a payload taken earlier is not touched by the next call.
    MessageBytes DesignBytes(int colours)
    {
        const std::string path = Temp("session.qh4");
        EXPECT_TRUE(Services::Testing::WriteQh4(path, {Services::Testing::Blocks(colours)}));
        return Services::Testing::ReadBytes(path);
    }
    size_t Count(const std::string& subName) const { return instigator.Count(subName); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& s : sent)
            names.push_back(s.subName);
        return names;
    }
    // The design of the last update, read back through the engine.
    StitchEditing::OpenResult LastUpdate() const
    {
        // Searches from the newest record backwards, since acknowledgements and finishes share the
        // list with the updates. With no update sent the result is a default one.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->subName == "EditorSendFileBytesUpdate")
                return StitchEditing::OpenZudizoRuzodeDesignFromBytes(it->payload.data(), it->payload.size(), "qh4", {});
        return {};
    }
    // Moves stitch 3 to an absolute position in millimetres. The design stores tenths of a
    // millimetre, so an x of 3.0 reads back as 30; each test picks its own x to tell which edit an
    // update carries.
    void Edit(const std::shared_ptr<Modify::Document>& doc, float x)
    {
        doc->editStitchIndex(3, x, 1.0f, true);
        harness.RunUntilIdle();
    }

    // Must stay declared before `sent`, which is a reference into it: members are initialised in
    // the order of declaration. Both outlive the destructor's body, so the documents closed there
    // still have a channel to send on.
    Modify::Testing::FakeInstigator instigator;
    std::vector<Modify::Testing::FakeInstigator::Sent>& sent = instigator.sent;
};

// Each change has to restart the delay. If the first change alone set the time, the update would
// leave before the burst ended and carry an older stitch position.
TEST_F(ModifyEditSessionTest, TheDesignArrivesAndABurstOfChangesSendsOneUpdateHalfASecondAfterTheLast)
{
    auto doc = StartSession();
    // A change before the design arrived sends nothing.
    doc->UpdateChangeCount(DocumentChange::Done);
    harness.Advance(1.0);
    EXPECT_FALSE(doc->isInEditSession());

    // The payload is the whole design file as bytes; by the time Deliver returns the session is
    // running and the design is in the list.
    Deliver("InstgStartSession", DesignBytes(3));
    ASSERT_TRUE(doc->isInEditSession());
    ASSERT_EQ(doc->designList().designs.size(), 1u);
    EXPECT_EQ(doc->designList().designs[0]->zudizoRuzodeDesign->subDesign->GetColourCount(), 3u);
    EXPECT_TRUE(doc->IsDocumentEdited());
    EXPECT_FALSE(doc->HasFile());
    harness.Advance(1.0);
    EXPECT_EQ(Count("EditorSendFileBytesUpdate"), 0u); // the design it was sent is not echoed

    // The edits fall at 0, 0.1 and 0.2 s, and the loop leaves the clock 0.1 s after the last one.
    for (int i = 0; i < 3; ++i) {
        Edit(doc, 1.0f + float(i));
        harness.Advance(0.1);
    }
    // Now 0.1 + 0.39 = 0.49 s after the third change. Measured from the first change it is already
    // 0.69 s, so an update timed from there would show up here.
    harness.Advance(0.39);
    EXPECT_EQ(Count("EditorSendFileBytesUpdate"), 0u);
    harness.Advance(0.02); // 0.5 s after the third change
    ASSERT_EQ(Count("EditorSendFileBytesUpdate"), 1u);
    // A long quiet time adds no second update: the delay runs once for a burst and does not
    // repeat.
    harness.Advance(2.0);
    EXPECT_EQ(Count("EditorSendFileBytesUpdate"), 1u);

    const auto back = LastUpdate();
    ASSERT_FALSE(back.failed);
    ASSERT_EQ(back.designs.size(), 1u);
    EXPECT_EQ(StitchThree(*back.designs[0].design), StitchThree(*doc->designList().designs[0]->zudizoRuzodeDesign->subDesign));
    EXPECT_EQ(StitchThree(*back.designs[0].design).x, 30); // 3 mm: the third change
}

// The close comes 0.2 s after the edit, while its update is still waiting for the half second to
// pass. Closing has to send that update itself, and before the finish, or the other side would end
// the session without the last edit.
TEST_F(ModifyEditSessionTest, ClosingSoonAfterAnEditSendsThatEditThenTheFinishWithoutASavePanel)
{
    auto doc = StartSession();
    Deliver("InstgStartSession", DesignBytes(2));
    ASSERT_TRUE(doc->isInEditSession());
    Edit(doc, 4.0f);
    harness.Advance(0.2);
    ASSERT_TRUE(doc->IsDocumentEdited());
    // Counting the calls shows that the alert came up exactly once; without the count, a close
    // that asked nothing would pass the check inside the handler.
    int reviews = 0;
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_TRUE(r.alert != nullptr); // the review, never a save panel
        ++reviews;
        return kCloseReviewSave;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Close"));
    harness.RunUntilIdle();
    EXPECT_EQ(reviews, 1);
    EXPECT_TRUE(Docs().empty());
    // Comparing the complete list checks the order as well as the absence of further records.
    EXPECT_EQ(Names(), (std::vector<std::string>{"EditorAck", "EditorSendFileBytesUpdate", "EditorFinishSession"}));
    const auto back = LastUpdate();
    ASSERT_EQ(back.designs.size(), 1u);
    EXPECT_EQ(StitchThree(*back.designs[0].design).x, 40);
    // The update the edit scheduled sends nothing more.
    harness.Advance(1.0);
    EXPECT_EQ(Count("EditorSendFileBytesUpdate"), 1u);
    EXPECT_EQ(Count("EditorFinishSession"), 1u);
}

// A finish from the other side takes precedence over unsent work: the edit made just before it is
// neither asked about nor sent, not even after its half second has passed.
TEST_F(ModifyEditSessionTest, TheInstigatorsFinishClosesTheDocumentWithoutFileAndTheProgramQuits)
{
    auto doc = StartSession();
    Deliver("InstgStartSession", DesignBytes(2));
    Edit(doc, 2.0f);
    Deliver("InstgFinishSession");
    harness.RunUntilIdle(); // no review: the document closes without asking
    // `doc` still holds the document after its window has gone, so its session state can be read
    // here.
    EXPECT_FALSE(doc->isInEditSession());
    EXPECT_TRUE(Docs().empty());
    EXPECT_TRUE(Application::Shared()->IsTerminated()); // with its last window
    harness.Advance(1.0);
    EXPECT_EQ(Count("EditorFinishSession"), 0u); // the instigator ended it
    EXPECT_EQ(Count("EditorSendFileBytesUpdate"), 0u);
}

// Saving gives the document a file of its own. The finish then ends the session only, and the
// document stays open as an ordinary one.
TEST_F(ModifyEditSessionTest, TheInstigatorsFinishKeepsADocumentSavedMeanwhile)
{
    auto doc = StartSession();
    Deliver("InstgStartSession", DesignBytes(2));
    // Answers the save panel with a path in the test's temporary folder.
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({Temp("kept.qh4")});
        return kModalResponseOK;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    ASSERT_TRUE(doc->HasFile());
    Deliver("InstgFinishSession");
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->isInEditSession());
    ASSERT_EQ(Docs().size(), 1u);
    doc->Close();
    harness.RunUntilIdle();
    // The session was already over when the document closed, so the close has no finish left to
    // send.
    EXPECT_EQ(Count("EditorFinishSession"), 0u);
}

// Four payloads go to the same waiting document in turn: nothing at all, the first half of a good
// file, a machine file of another format, and 5000 bytes of 0xFF. After each one the document must
// have no design and no session.
TEST_F(ModifyEditSessionTest, DesignBytesThatDoNotReadLeaveTheWindowWaitingAndNothingIsSent)
{
    const std::string pes = Temp("x.pes");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(pes, Services::Testing::Blocks(2)));
    const MessageBytes good = DesignBytes(2);
    const std::vector<MessageBytes> cases = {
        {},
        MessageBytes(good.begin(), good.begin() + good.size() / 2),
        Services::Testing::ReadBytes(pes),
        MessageBytes(5000, 0xFF),
    };
    auto doc = StartSession();
    for (const auto& bytes : cases) {
        Deliver("InstgStartSession", bytes);
        harness.RunUntilIdle();
        EXPECT_FALSE(doc->isInEditSession());
        EXPECT_TRUE(doc->designList().designs.empty());
    }
    // Without a session a change schedules no update, however long the clock runs on.
    doc->UpdateChangeCount(DocumentChange::Done);
    harness.Advance(1.0);
    // A finish closes nothing that never arrived, and closing then sends nothing.
    Deliver("InstgFinishSession");
    harness.RunUntilIdle();
    ASSERT_EQ(Docs().size(), 1u);
    doc->Close();
    harness.RunUntilIdle();
    // The acknowledgement from the start stays the only record through all deliveries, the change,
    // the finish and the close.
    EXPECT_EQ(Names(), std::vector<std::string>{"EditorAck"});
}

// The list still holds one design, with the four colours of the second delivery: the new design is
// not added beside the first.
TEST_F(ModifyEditSessionTest, ASecondDeliveryReplacesTheDesign)
{
    auto doc = StartSession();
    Deliver("InstgStartSession", DesignBytes(2));
    Deliver("InstgStartSession", DesignBytes(4));
    ASSERT_EQ(doc->designList().designs.size(), 1u);
    EXPECT_EQ(doc->designList().designs[0]->zudizoRuzodeDesign->subDesign->GetColourCount(), 4u);
}

} // namespace

// The same document on the private session bus, with the embroidery editor's side in a
// process of its own built from the embroidery editor's session class.
namespace {

// A file that cannot be opened gives an empty string, so the log can be polled before the other
// process has created it.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ModifyEditSessionOnTheBus : public Modify::Testing::ModifyTest {};

} // namespace

// Here the records cross a real bus, so waiting needs the main loop in real time, with limits of
// 30 s, while the update delay is still stepped through the harness.
TEST_F(ModifyEditSessionOnTheBus, AnEditComesBackAndACloseSoonAfterTheNextDeliversItBeforeTheFinish)
{
    namespace pf = QorPlatform::Foundation;
    using namespace std::chrono_literals;
    if (!pf::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "no dbus-daemon";
    Modify::DocumentController::setStartedWithEditSession(true);
    Launch({});
    auto doc = Doc();
    ASSERT_TRUE(doc);
    const std::string design = Temp("handed.qh4"), out = Temp("instigator");
    ASSERT_TRUE(Services::Testing::WriteQh4(design, {Services::Testing::Blocks(2)}));
    std::filesystem::create_directories(out);
    // The other process gets this process's id, the design to hand over and a folder, in which it
    // leaves log.txt and one numbered file for each update.
    const auto pid = pf::LaunchProcess(QOR_FAKE_EMBROIDERY_EDITOR, {std::to_string(::getpid()), design, out});
    ASSERT_TRUE(pid);
    int status = -1;
    // With WNOHANG, waitpid returns 0 while the child runs and its id once it has ended, filling
    // `status`. That answer comes only once: the child is then reaped and a further call gives -1.
    const auto ended = [&] { return ::waitpid(*pid, &status, WNOHANG) == *pid; };
    // The line end is part of the search, so "update 1" matches neither "update 10" nor a line
    // still being written.
    const auto waitFor = [&](const std::string& line) {
        return pf::RunMainLoopUntil([&] { return FileText(out + "/log.txt").find(line + "\n") != std::string::npos; }, 30s);
    };

    ASSERT_TRUE(pf::RunMainLoopUntil([&] { return doc->isInEditSession(); }, 30s));
    ASSERT_EQ(doc->designList().designs.size(), 1u);
    doc->editStitchIndex(3, 2.5f, 1.0f, true);
    harness.RunUntilIdle();
    // 0.6 s is past the half-second delay, so the first edit goes out as a scheduled update.
    harness.Advance(0.6);
    ASSERT_TRUE(waitFor("update 1")) << FileText(out + "/log.txt");
    auto back = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(out + "/update1.qh4").wstring(), {});
    ASSERT_EQ(back.designs.size(), 1u);
    EXPECT_EQ(StitchThree(*back.designs[0].design).x, 25);

    doc->editStitchIndex(3, 4.0f, 1.0f, true);
    harness.RunUntilIdle();
    // 0.2 s is too short for the second edit's scheduled update, which leaves it to the close to
    // send.
    harness.Advance(0.2);
    harness.AnswerModal(kCloseReviewSave);
    ASSERT_TRUE(harness.ChooseMenuItem("File/Close"));
    harness.RunUntilIdle();
    ASSERT_TRUE(pf::RunMainLoopUntil(ended, 30s));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = FileText(out + "/log.txt");
    // The two lines must follow each other directly: the second update first, then the finish with
    // nothing between them.
    EXPECT_NE(log.find("update 2\nfinish\n"), std::string::npos) << log;
    back = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(out + "/update2.qh4").wstring(), {});
    ASSERT_EQ(back.designs.size(), 1u);
    EXPECT_EQ(StitchThree(*back.designs[0].design).x, 40);
}
