/*
 * Drives documents through opening, editing, saving, autosaving, closing, quitting, printing and
 * handing files to a running start, with the application headless. A small text document supplies
 * the contents, and a stub for the file calls makes a chosen call fail. The fixture registers two
 * types with the shared controller and works in a folder of its own. Answers to dialogs are queued
 * before the action that raises them; then the loop runs until idle, and files, document and
 * controller are compared. Tests that act out a restart release their controller and documents,
 * restart the harness and run SetUpController again.
 */
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/ApplicationMain.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PrintOperation.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/TestSessionBus.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Foundation/tests/FileText.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <regex>
#include <sstream>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Url;
using Foundation::Value;

namespace {

using QorTest::ReadFileText;
using QorTest::WriteFileText;

// A text document with an optional side file "<name>.side"; contents starting with
// "BAD" cannot be read.
class TextDocument : public Document {
    QOR_OBJECT(TextDocument, Document)
public:
    // Checks a local copy before touching contents, so a refused read leaves the earlier text in
    // place. The revert test depends on that order, and the error text set here is what the alert
    // for a damaged file must show.
    bool ReadFromData(const std::vector<uint8_t>& data, const std::string&, std::string& error) override
    {
        std::string text(data.begin(), data.end());
        // Searching backwards from position 0 can match at the very start alone: "BAD bytes" is
        // refused, "a BAD" is accepted.
        if (text.rfind("BAD", 0) == 0) {
            error = "The text is damaged.";
            return false;
        }
        contents = std::move(text);
        return true;
    }
    // Has no failing path of its own. Failed saves in these tests come from FailingCalls, below
    // the document.
    std::optional<std::vector<uint8_t>> DataOfType(const std::string&, std::string&) override
    {
        return std::vector<uint8_t>(contents.begin(), contents.end());
    }
    // The side file joins the transaction that carries the main file, so the two can be replaced
    // together or not at all. Without a side file the test short-circuits to true and stages
    // nothing. For case0.txt with contents "new" it stages case0.txt.side holding "side new".
    bool StageSideFiles(Foundation::SaveTransaction& t, const Url& url, const std::string&, std::string&) override
    {
        return !withSideFile || t.Stage(url.path + ".side", "side " + contents);
    }
    // Decides where an autosave goes: false leaves the document's file alone and writes a separate
    // copy, true writes the file itself.
    bool AutosavesInPlace() const override { return inPlace; }
    // Gives the document one empty window. The tests need it for WindowForSheet, for titles and
    // for the edited mark.
    void MakeWindowControllers() override
    {
        auto wc = Make<WindowController>();
        wc->SetWindow(Make<Window>());
        AddWindowController(wc);
    }
    // An edit the undo manager can take back.
    void Edit(const std::string& text)
    {
        // Copied by value, because contents is replaced next and the undo closure runs later, when
        // the old text would be gone.
        const std::string old = contents;
        contents = text;
        // Undoing calls Edit again, which registers the opposite edit. Going from "" to "one" and
        // undoing therefore leaves a redo that brings "one" back. shared_from_this needs the
        // document to be owned by a shared_ptr already, so Edit cannot be called on one built on
        // the stack.
        GetUndoManager()->RegisterUndo<TextDocument>(std::static_pointer_cast<TextDocument>(shared_from_this()),
                                                     [old](TextDocument& d) { d.Edit(old); });
    }
    std::shared_ptr<PrintOperation> PrintOperationForPrinting() override
    {
        // printPath starts empty, so a document has no print operation until a test names an
        // output file.
        if (printPath.empty())
            return nullptr;
        return PrintOperation::PdfOperationWithView(std::make_shared<View>(Foundation::MakeRect(0, 0, 100, 100)), printPath,
                                                    GetPrintInfo());
    }
    std::string contents, printPath;
    bool withSideFile = false, inPlace = false;
};

// Fails one kind of call, the n-th time it is made.
class FailingCalls : public Foundation::SaveFileCalls {
public:
    // None is not passed to Hit by any of the overrides, so a stub built with it lets the calls
    // through to the real ones.
    enum class Step { None, Write, Fsync, Rename };
    // nth counts from 1, and counts calls of the chosen step alone.
    FailingCalls(Step step, int nth) : m_step(step), m_nth(nth) {}
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        // Fails the way the system call does, with -1 and errno set, and without reaching the real
        // call, so nothing is written.
        if (Hit(Step::Write)) {
            errno = ENOSPC;
            return -1;
        }
        return SaveFileCalls::Write(fd, data, size);
    }
    int Fsync(int fd) override
    {
        if (Hit(Step::Fsync)) {
            errno = EIO;
            return -1;
        }
        return SaveFileCalls::Fsync(fd);
    }
    int Rename(const char* from, const char* to) override
    {
        if (Hit(Step::Rename)) {
            errno = EACCES;
            return -1;
        }
        return SaveFileCalls::Rename(from, to);
    }

private:
    // The counter moves only when the step matches, because && stops early. It equals m_nth once,
    // so a single call fails and later ones work again: with Rename and 2, the first rename passes
    // at 1, the second fails at 2, a third would pass at 3. Clean-up after the failure therefore
    // runs on working calls.
    bool Hit(Step s) { return s == m_step && ++m_seen == m_nth; }
    Step m_step;
    int m_nth, m_seen = 0;
};

// GoogleTest builds a fresh fixture for each test, so sideFiles and dc start anew. A test that
// restarts the application has to release dc first, since it refers to the controller from before
// the restart.
class DocumentTest : public Headless::HeadlessTest {
protected:
    DocumentTest()
    {
        // The domain is chosen before the controller is fetched, so recent documents and autosave
        // records go to the tests' own defaults.
        Application::Shared()->SetDefaultsDomain("com.skeinhub.documenttests");
        folder = harness.ConfigFolder() + "/docs";
        std::filesystem::create_directories(folder);
        SetUpController();
    }
    // The hook is static and points at a FailingCalls on a test's stack. An ASSERT that leaves a
    // test early would skip its own reset, and the next test would then save through a dead
    // object.
    ~DocumentTest() override { Document::SetSaveFileCallsForTesting(nullptr); }
    // Runs from the constructor and again after a restart, when the new controller knows none of
    // the types. Text is registered before Notes; the lookup test expects Text as the default type
    // and its extensions at the head of the list.
    void SetUpController()
    {
        dc = DocumentController::Shared();
        DocumentType text;
        text.name = "Text";
        // The capital in "Text" is deliberate: the controller is expected to list it as "text" and
        // to match b.text.
        text.extensions = {"txt", "Text"};
        text.mimeTypes = {"text/plain"};
        // Reads sideFiles when a document is made, not when the type is registered, so a test can
        // set the flag after the fixture is built but must do so before opening.
        text.make = [this] {
            auto d = Make<TextDocument>();
            d->withSideFile = sideFiles;
            return d;
        };
        DocumentType notes;
        notes.name = "Notes";
        notes.extensions = {"notes"};
        notes.role = DocumentRole::Viewer;
        notes.make = [] { return Make<TextDocument>(); };
        // The length is checked first, because a file shorter than the six bytes of the mark would
        // be read past its end. "NOTES\nsome" passes, "nothing" does not.
        notes.contentCheck = [](std::span<const uint8_t> head) {
            return head.size() >= 6 && std::string(head.begin(), head.begin() + 6) == "NOTES\n";
        };
        dc->RegisterType(text);
        dc->RegisterType(notes);
        dc->SetAutosaveFolder(harness.ConfigFolder() + "/Autosave");
    }
    // Returns what the completion delivered, or null when the open failed or made some other kind
    // of document. The callback writes to a local by reference, so this relies on the completion
    // running before the open call returns.
    std::shared_ptr<TextDocument> Open(const std::string& path)
    {
        std::shared_ptr<Document> got;
        dc->OpenDocumentWithContentsOfUrl(Url::FileUrlWithPath(path), true, [&](auto doc, bool, const std::string&) { got = doc; });
        return std::dynamic_pointer_cast<TextDocument>(got);
    }
    std::string folder;
    bool sideFiles = false;
    std::shared_ptr<DocumentController> dc;
};

// The first untitled document carries no number. Closing the middle one of three frees 2, so the
// next is "Untitled 2" again and not "Untitled 4".
TEST_F(DocumentTest, UntitledNamesTakeTheLowestFreeNumber)
{
    std::string error;
    std::vector<std::shared_ptr<Document>> docs;
    for (int i = 0; i < 3; ++i)
        docs.push_back(dc->OpenUntitledDocumentAndDisplay(true, error));
    EXPECT_EQ(docs[0]->DisplayName(), "Untitled");
    EXPECT_EQ(docs[1]->DisplayName(), "Untitled 2");
    EXPECT_EQ(docs[2]->DisplayName(), "Untitled 3");
    EXPECT_EQ(docs[1]->WindowControllers().front()->GetWindow()->Title(), "Untitled 2");
    docs[1]->Close();
    EXPECT_EQ(dc->Documents().size(), 2u);
    EXPECT_EQ(dc->OpenUntitledDocumentAndDisplay(false, error)->DisplayName(), "Untitled 2");
    // An unknown type gives null together with a reason, so a caller has something to show.
    EXPECT_EQ(dc->MakeUntitledDocumentOfType("Nothing", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(DocumentTest, ChangeCountFollowsUndoAndTheWindowShowsTheEditedMark)
{
    std::string error;
    auto doc = std::dynamic_pointer_cast<TextDocument>(dc->OpenUntitledDocumentAndDisplay(true, error));
    auto window = doc->WindowForSheet();
    ASSERT_TRUE(window);
    // Window and document must share one undo manager; otherwise an undo from the window would
    // miss the edits made through the document.
    EXPECT_EQ(window->GetUndoManager(), doc->GetUndoManager());
    // Edit does not call UpdateChangeCount. The edited state checked below can come only from the
    // document following its undo manager.
    doc->Edit("one");
    harness.RunUntilIdle(); // the pass's undo group closes
    EXPECT_TRUE(doc->IsDocumentEdited());
    EXPECT_TRUE(window->IsDocumentEdited());
    // Undo runs Edit(""), which is itself a registered edit, yet the document must come out
    // unedited: it has to count an undo as one change less, not as one more.
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(doc->contents, "");
    EXPECT_FALSE(doc->IsDocumentEdited());
    EXPECT_FALSE(window->IsDocumentEdited());
    doc->GetUndoManager()->Redo();
    EXPECT_TRUE(doc->IsDocumentEdited());

    // The rows build on each other, since the loop applies them to one document in turn. By plain
    // counting, the redo above leaves 1, Done makes 2, Autosaved keeps 2, Undone gives 1, Redone 2
    // and Cleared 0. After Redone the count is back where the copy was taken, but the changes are
    // still expected to count as unautosaved.
    struct Case {
        DocumentChange change;
        bool edited, unautosaved;
    };
    // From one change done.
    const Case cases[] = {{DocumentChange::Done, true, true},
                          {DocumentChange::Autosaved, true, false},
                          {DocumentChange::Undone, true, true}, // the copy holds the undone change
                          {DocumentChange::Redone, true, true},
                          {DocumentChange::Cleared, false, false}};
    for (const auto& c : cases) {
        doc->UpdateChangeCount(c.change);
        EXPECT_EQ(doc->IsDocumentEdited(), c.edited) << int(c.change);
        EXPECT_EQ(doc->HasUnautosavedChanges(), c.unautosaved) << int(c.change);
    }
}

TEST_F(DocumentTest, SavesUnderInjectedFailuresKeepTheOldFiles)
{
    // Must come before the first Open, because the maker copies the flag into the document as it
    // creates it.
    sideFiles = true;
    using Step = FailingCalls::Step;
    struct Case {
        const char* name;
        SaveOperation operation;
        Step step;
        int nth;
        bool saved;
    };
    // The write numbers rest on the main file being written before the side file, with one call
    // for each of these short texts. When the second rename fails, an earlier rename has already
    // succeeded, and both files must still end up with their old text.
    const Case cases[] = {
        {"save", SaveOperation::Save, Step::None, 0, true},
        {"write of the main file fails", SaveOperation::Save, Step::Write, 1, false},
        {"write of the side file fails", SaveOperation::Save, Step::Write, 2, false},
        {"sync fails", SaveOperation::Save, Step::Fsync, 1, false},
        {"second rename fails", SaveOperation::Save, Step::Rename, 2, false},
        {"autosave in place fails", SaveOperation::Autosave, Step::Rename, 1, false},
        {"autosave in place", SaveOperation::Autosave, Step::None, 0, true},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A path of its own for each case keeps leftovers of one from being counted in another.
        // From here on i is one ahead, which is why the count below uses i - 1.
        const std::string path = folder + "/case" + std::to_string(i++) + ".txt";
        WriteFileText(path, "old");
        WriteFileText(path + ".side", "side old");
        auto doc = Open(path);
        ASSERT_TRUE(doc);
        // Lets the two autosave cases write to the path itself instead of to a separate copy.
        doc->inPlace = true;
        doc->contents = "new";
        // contents was assigned directly, past the undo manager, so the change has to be reported
        // by hand.
        doc->UpdateChangeCount(DocumentChange::Done);
        // Lives on the stack of this round and must outlast the save. The hook is cleared before
        // the first ASSERT that follows, as an ASSERT leaves the function.
        FailingCalls calls(c.step, c.nth);
        Document::SetSaveFileCallsForTesting(&calls);
        // A failed save the user asked for raises an alert, a failed autosave does not. The answer
        // is queued for the first kind alone; the later check for no pending answers proves that
        // the alert really appeared.
        if (!c.saved && c.operation != SaveOperation::Autosave)
            harness.AnswerModal([](ModalRequest& r) {
                EXPECT_EQ(r.kind, ModalRequest::Kind::Alert);
                EXPECT_NE(r.alert->MessageText().find("could not be saved"), std::string::npos);
                EXPECT_FALSE(r.alert->InformativeText().empty());
                return kAlertFirstButtonReturn;
            });
        // Starts empty, so a completion that never ran can be told from one that reported failure.
        std::optional<bool> outcome;
        doc->SaveToUrl(doc->FileUrl(), doc->FileType(), c.operation, [&](bool ok, const std::string&) { outcome = ok; });
        harness.RunUntilIdle();
        Document::SetSaveFileCallsForTesting(nullptr);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(*outcome, c.saved);
        EXPECT_EQ(ReadFileText(path), c.saved ? "new" : "old");
        EXPECT_EQ(ReadFileText(path + ".side"), c.saved ? "side new" : "side old");
        EXPECT_EQ(doc->IsDocumentEdited(), !c.saved);
        EXPECT_EQ(harness.PendingAnswers(), 0u);
        // No temporary file is left beside the targets.
        std::size_t files = 0;
        // Adds 1 for each name that starts with this case's prefix. The dot in "case1." keeps it
        // from matching a case10. Two are expected: the text file and its side file.
        for (const auto& e : std::filesystem::directory_iterator(folder))
            files += e.path().filename().string().rfind("case" + std::to_string(i - 1) + ".", 0) == 0;
        EXPECT_EQ(files, 2u);
        doc->Close();
    }
}

TEST_F(DocumentTest, SaveAsAndSaveToThroughThePanel)
{
    std::string error;
    auto doc = std::dynamic_pointer_cast<TextDocument>(dc->OpenUntitledDocumentAndDisplay(true, error));
    doc->contents = "draft";
    doc->UpdateChangeCount(DocumentChange::Done);

    // Save To writes a copy: the document stays untitled and edited.
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::SavePanel);
        // The panel proposes the display name plus the first extension of the document's type.
        EXPECT_EQ(r.panel->NameFieldStringValue(), "Untitled.txt");
        EXPECT_EQ(r.panel->AllowedFileTypes(), (std::vector<std::string>{"txt", "text"}));
        // The name is given without an extension; the file is expected as copy.txt, so the save
        // adds the type's first one.
        r.panel->SetURLs({Url::FileUrlWithPath(folder + "/copy").AbsoluteString()});
        return kModalResponseOK;
    });
    doc->RunSavePanel(SaveOperation::SaveTo);
    harness.RunUntilIdle();
    EXPECT_EQ(ReadFileText(folder + "/copy.txt"), "draft");
    EXPECT_FALSE(doc->HasFile());
    EXPECT_TRUE(doc->IsDocumentEdited());

    // Save of an untitled document asks for a name, then it is the document's file.
    harness.AnswerModal([&](ModalRequest& r) {
        r.panel->SetURLs({Url::FileUrlWithPath(folder + "/kept.txt").AbsoluteString()});
        return kModalResponseOK;
    });
    // Sent as an action straight to the document, the route a menu item takes. SendAction returns
    // false when the target does not handle it.
    ASSERT_TRUE(Application::Shared()->SendAction(Sel("saveDocument:"), doc, nullptr));
    harness.RunUntilIdle();
    EXPECT_EQ(doc->DisplayName(), "kept.txt");
    EXPECT_EQ(doc->WindowForSheet()->Title(), "kept.txt");
    EXPECT_FALSE(doc->IsDocumentEdited());
    EXPECT_EQ(dc->RecentDocumentUrls().front().path, folder + "/kept.txt");

    // A cancelled panel changes nothing.
    harness.AnswerModal(kModalResponseCancel);
    std::optional<bool> outcome;
    doc->RunSavePanel(SaveOperation::SaveAs, [&](bool ok, const std::string&) { outcome = ok; });
    harness.RunUntilIdle();
    // An empty optional is not equal to false, so this also proves that the completion runs when
    // the panel is cancelled.
    EXPECT_EQ(outcome, false);
    EXPECT_EQ(doc->DisplayName(), "kept.txt");
}

TEST_F(DocumentTest, AFileChangedByAnotherProgramIsAskedAboutBeforeOverwriting)
{
    const std::string path = folder + "/shared.txt";
    WriteFileText(path, "mine");
    auto doc = Open(path);
    ASSERT_TRUE(doc);
    WriteFileText(path, "theirs");
    // The second write follows the first so closely that both could carry the same modification
    // time. Moving it ten seconds ahead makes the change visible to a check by time.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10));
    doc->contents = "edited";
    doc->UpdateChangeCount(DocumentChange::Done);

    // An autosave in place never overwrites them.
    doc->inPlace = true;
    std::optional<bool> outcome;
    doc->Autosave({}, [&](bool ok, const std::string&) { outcome = ok; });
    // Read without running the loop: the autosave must refuse before Autosave returns, and no
    // answer is queued, so it must refuse without asking.
    EXPECT_EQ(outcome, false);
    EXPECT_EQ(ReadFileText(path), "theirs");

    // Cancel first, then Save Anyway.
    for (long answer : {kAlertSecondButtonReturn, kAlertFirstButtonReturn}) {
        // The cancelled round keeps both the conflict and the edits, so the second round meets the
        // same question. The other order would settle the conflict at once and leave nothing to
        // ask about.
        harness.AnswerModal([answer](ModalRequest& r) {
            EXPECT_NE(r.alert->MessageText().find("changed by another program"), std::string::npos);
            return answer;
        });
        doc->SaveDocument();
        harness.RunUntilIdle();
        EXPECT_EQ(ReadFileText(path), answer == kAlertFirstButtonReturn ? "edited" : "theirs");
        EXPECT_EQ(doc->IsDocumentEdited(), answer != kAlertFirstButtonReturn);
    }
}

TEST_F(DocumentTest, CloseReviewAnswers)
{
    struct Case {
        long answer;
        bool failSave, closed;
        const char* onDisk;
    };
    const Case cases[] = {
        {kCloseReviewSave, false, true, "changed"},
        {kCloseReviewDontSave, false, true, "saved"},
        {kCloseReviewCancel, false, false, "saved"},
        {kCloseReviewSave, true, false, "saved"}, // a failed save keeps it open
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const std::string path = folder + "/review.txt";
        // The rounds share one path, so the text a previous round may have saved is put back
        // first.
        WriteFileText(path, "saved");
        auto doc = Open(path);
        ASSERT_TRUE(doc);
        doc->contents = "changed";
        doc->UpdateChangeCount(DocumentChange::Done);
        harness.AnswerModal([&](ModalRequest& r) {
            EXPECT_TRUE(r.asSheet);
            EXPECT_EQ(r.alert->Buttons(), (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
            return c.answer;
        });
        // Declared outside the if so that it lives until the hook is cleared after the loop has
        // run.
        FailingCalls calls(FailingCalls::Step::Rename, 1);
        if (c.failSave) {
            Document::SetSaveFileCallsForTesting(&calls);
            // Answers are used in the order they were queued: the review's answer came first, this
            // one goes to the alert raised by the failed save.
            harness.AnswerModal(kAlertFirstButtonReturn); // the failure's alert
        }
        ASSERT_TRUE(Application::Shared()->SendAction(Sel("performClose:"), doc, nullptr));
        harness.RunUntilIdle();
        Document::SetSaveFileCallsForTesting(nullptr);
        EXPECT_EQ(dc->Documents().size(), c.closed ? 0u : 1u);
        EXPECT_EQ(ReadFileText(path), c.onDisk);
        EXPECT_EQ(doc->WindowControllers().empty(), c.closed);
        // Closes directly, with no review. Left open, the document would be handed back by the
        // next round's Open of the same path, with its old edits.
        if (!c.closed)
            doc->Close();
    }
}

TEST_F(DocumentTest, TheCloseButtonOfTheLastWindowReviewsTheChanges)
{
    std::string error;
    auto doc = std::dynamic_pointer_cast<TextDocument>(dc->OpenUntitledDocumentAndDisplay(true, error));
    auto second = Make<WindowController>();
    second->SetWindow(Make<Window>());
    doc->AddWindowController(second);
    doc->UpdateChangeCount(DocumentChange::Done);
    // One of two windows closes without asking.
    EXPECT_TRUE(second->GetWindow()->PerformClose());
    // The document had the window it made itself and the second one. No answer was queued for that
    // close, so a review there would have had none to take.
    EXPECT_EQ(doc->WindowControllers().size(), 1u);
    auto window = doc->WindowForSheet();
    harness.AnswerModal(kCloseReviewCancel);
    // The close is refused for the moment because the review still has to be answered. After the
    // cancel, window and document must both be there.
    EXPECT_FALSE(window->PerformClose());
    harness.RunUntilIdle();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(dc->Documents().size(), 1u);
    harness.AnswerModal(kCloseReviewDontSave);
    // The result is not checked, since the window goes once the review is answered while the loop
    // runs.
    window->PerformClose();
    harness.RunUntilIdle();
    EXPECT_FALSE(window->IsVisible());
    EXPECT_TRUE(dc->Documents().empty());
    // A clean document closes with its window.
    auto clean = dc->OpenUntitledDocumentAndDisplay(true, error);
    // With nothing to review the window closes at once, and the document leaves the controller
    // without the loop running.
    EXPECT_TRUE(clean->WindowForSheet()->PerformClose());
    EXPECT_TRUE(dc->Documents().empty());
}

TEST_F(DocumentTest, RevertAndOpenOfUnreadableFilesLeaveTheDocumentAsItWas)
{
    const std::string path = folder + "/revert.txt";
    WriteFileText(path, "on disk");
    auto doc = Open(path);
    ASSERT_TRUE(doc);
    doc->contents = "edited";
    doc->UpdateChangeCount(DocumentChange::Done);
    std::string error;
    // A successful revert replaces the text and also clears the change count.
    EXPECT_TRUE(doc->RevertToContentsOfUrl(doc->FileUrl(), "Text", error));
    EXPECT_EQ(doc->contents, "on disk");
    EXPECT_FALSE(doc->IsDocumentEdited());

    doc->contents = "edited";
    doc->UpdateChangeCount(DocumentChange::Done);
    // Damaged contents, a folder in its place, a pipe in its place, and no file at all.
    for (const std::string& content : {std::string("BAD bytes"), std::string("folder"), std::string("pipe"), std::string()}) {
        // remove_all copes with whatever the previous round left at the path, be it a file, a
        // folder or a pipe. The empty string matches no branch below and so stands for a missing
        // file. The pipe matters because a plain blocking open for reading waits until a writer
        // appears: a reader that did not look at the kind of file first would hang here.
        std::filesystem::remove_all(path);
        if (content == "folder")
            std::filesystem::create_directory(path);
        else if (content == "pipe")
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else if (!content.empty())
            WriteFileText(path, content);
        error.clear();
        EXPECT_FALSE(doc->RevertToContentsOfUrl(doc->FileUrl(), "Text", error));
        EXPECT_FALSE(error.empty());
        // The edits survive because the text is replaced only after a read has succeeded, and the
        // change count stays with them.
        EXPECT_EQ(doc->contents, "edited");
        EXPECT_TRUE(doc->IsDocumentEdited());
    }

    // Opening a damaged file shows the reader's reason and opens nothing.
    WriteFileText(folder + "/damaged.txt", "BAD");
    harness.AnswerModal([](ModalRequest& r) {
        EXPECT_EQ(r.alert->InformativeText(), "The text is damaged.");
        return kAlertFirstButtonReturn;
    });
    std::string reason;
    // The reason reaches both the alert and the completion. The document still counted afterwards
    // is the one from the revert above.
    dc->OpenDocumentWithContentsOfUrl(Url::FileUrlWithPath(folder + "/damaged.txt"), true,
                                      [&](auto d, bool, const std::string& e) { EXPECT_FALSE(d); reason = e; });
    EXPECT_EQ(reason, "The text is damaged.");
    EXPECT_EQ(dc->Documents().size(), 1u);
}

TEST_F(DocumentTest, TypeLookupByExtensionThenContent)
{
    WriteFileText(folder + "/plain", "NOTES\nsome");
    WriteFileText(folder + "/other", "nothing");
    struct Case {
        std::string path;
        std::optional<std::string> type;
    };
    // The names with a known extension need no file on disk; a.txt is not even created. Without
    // one the first bytes decide, which makes "plain" a Notes file and leaves "other" without a
    // type. In x.dir/none the dot belongs to the folder and must not be taken for an extension.
    const Case cases[] = {{folder + "/a.txt", "Text"},      {folder + "/a.TXT", "Text"}, {folder + "/b.text", "Text"},
                          {folder + "/c.notes", "Notes"},   {folder + "/plain", "Notes"}, {folder + "/other", std::nullopt},
                          {folder + "/x.dir/none", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(dc->TypeForUrl(Url::FileUrlWithPath(c.path)), c.type) << c.path;
    EXPECT_EQ(dc->DefaultType(), "Text");
    EXPECT_EQ(dc->AllExtensions(), (std::vector<std::string>{"txt", "text", "notes"}));
}

TEST_F(DocumentTest, OpeningAnOpenFileBringsItsDocumentInstead)
{
    WriteFileText(folder + "/once.txt", "x");
    auto first = Open(folder + "/once.txt");
    bool already = false;
    std::shared_ptr<Document> second;
    // The fixture's folder ends in /docs, so going up and back into docs spells the same file
    // differently. The controller must compare resolved paths, or the file would be open twice.
    dc->OpenDocumentWithContentsOfUrl(Url::FileUrlWithPath(folder + "/../docs/once.txt"), true,
                                      [&](auto d, bool was, const std::string&) { second = d; already = was; });
    EXPECT_EQ(first, second);
    EXPECT_TRUE(already);
    EXPECT_EQ(dc->Documents().size(), 1u);
    first->WindowForSheet()->MakeKeyAndOrderFront();
    EXPECT_EQ(dc->CurrentDocument(), first);
}

TEST_F(DocumentTest, RecentDocumentRules)
{
    auto* defaults = Application::Shared()->Defaults();
    for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt"})
        WriteFileText(folder + "/" + n, n);
    dc->SetMaximumRecentDocumentCount(3);
    // With room for three, newest first: a; b a; a b, as the repeat moves up; c a b; then d c a,
    // where b falls off the end.
    for (const char* n : {"a.txt", "b.txt", "a.txt", "c.txt", "d.txt"})
        dc->NoteNewRecentDocumentUrl(Url::FileUrlWithPath(folder + "/" + n));
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& u : dc->RecentDocumentUrls())
            out.push_back(u.path.substr(folder.size() + 1));
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"d.txt", "c.txt", "a.txt"}));

    // Entries that are not URLs, repeat or point nowhere are dropped when read.
    Foundation::ValueArray stored = {Value("not a url"), Value(Url::FileUrlWithPath(folder + "/b.txt").AbsoluteString()),
                                     Value(int64_t(7)), Value(Url::FileUrlWithPath(folder + "/b.txt").AbsoluteString()),
                                     Value(Url::FileUrlWithPath(folder + "/gone.txt").AbsoluteString()),
                                     Value("http://example.invalid/x.txt"),
                                     Value(Url::FileUrlWithPath(folder + "/c.txt").AbsoluteString())};
    // Of the seven entries, the plain text, the number, the second b.txt, the missing gone.txt and
    // the web address must go. That leaves b.txt and c.txt in their stored order.
    defaults->SetObject(kRecentDocumentsKey, Value(stored));
    EXPECT_EQ(names(), (std::vector<std::string>{"b.txt", "c.txt"}));
    // Reading also writes the shortened list back, so the stored array itself has two entries now.
    EXPECT_EQ(defaults->ArrayForKey(kRecentDocumentsKey).size(), 2u);

    // The menu fills itself when it opens; a file gone since is left out.
    auto menu = dc->MakeOpenRecentMenu();
    // Removed after the menu was made but before Update, to show that the items are worked out
    // when the menu opens.
    std::filesystem::remove(folder + "/c.txt");
    menu->Update();
    ASSERT_EQ(menu->Items().size(), 3u);
    EXPECT_EQ(menu->Items()[0]->Title(), "b.txt");
    EXPECT_TRUE(menu->Items()[1]->IsSeparatorItem());
    EXPECT_EQ(menu->Items()[2]->Title(), "Clear Menu");
    ASSERT_TRUE(Application::Shared()->SendAction(menu->Items()[0]->Action(), menu->Items()[0]->Target(), menu->Items()[0]));
    EXPECT_EQ(dc->Documents().size(), 1u);
    ASSERT_TRUE(Application::Shared()->SendAction(Sel("clearRecentDocuments:"), dc, nullptr));
    EXPECT_TRUE(dc->RecentDocumentUrls().empty());
    menu->Update();
    EXPECT_EQ(menu->Items().size(), 2u);
}

TEST_F(DocumentTest, AutosaveOnTheClockAndTheOfferAtTheNextStart)
{
    // Ten seconds between autosaves. The steps below stop at 9, before the clock fires, and at
    // 10.5, after it.
    Application::Shared()->Defaults()->SetObject(kAutosaveIntervalKey, Value(10.0));
    WriteFileText(folder + "/one.txt", "one");
    auto one = Open(folder + "/one.txt");
    std::string error;
    auto untitled = std::dynamic_pointer_cast<TextDocument>(dc->OpenUntitledDocumentAndDisplay(true, error));
    // The comma operator writes the file first and then yields the path, so the file exists by the
    // time Open reads it.
    auto clean = Open((WriteFileText(folder + "/clean.txt", "c"), folder + "/clean.txt"));
    dc->StartAutosaving();
    one->contents = "one edited";
    one->UpdateChangeCount(DocumentChange::Done);
    untitled->contents = "fresh";
    untitled->UpdateChangeCount(DocumentChange::Done);
    harness.Advance(9);
    EXPECT_TRUE(one->AutosavedContentsUrl().path.empty());
    harness.Advance(1.5);
    ASSERT_FALSE(one->AutosavedContentsUrl().path.empty());
    EXPECT_EQ(ReadFileText(one->AutosavedContentsUrl().path), "one edited");
    EXPECT_EQ(ReadFileText(folder + "/one.txt"), "one"); // not in place
    EXPECT_EQ(ReadFileText(untitled->AutosavedContentsUrl().path), "fresh");
    EXPECT_TRUE(clean->AutosavedContentsUrl().path.empty());
    EXPECT_TRUE(one->IsDocumentEdited());
    // The copy settles the autosave but not the document: it stays edited until its own file is
    // saved.
    EXPECT_FALSE(one->HasUnautosavedChanges());
    // Kept as a string because the document is released before the restart, while the copy is
    // still to be checked afterwards.
    const std::string oneCopy = one->AutosavedContentsUrl().path;

    // A clean close removes the copy.
    const std::string untitledCopy = untitled->AutosavedContentsUrl().path;
    untitled->Close();
    EXPECT_FALSE(std::filesystem::exists(untitledCopy));

    // The program ends without closing "one"; a damaged copy is left beside it.
    const std::string damaged = harness.ConfigFolder() + "/Autosave/damaged.txt";
    WriteFileText(damaged, "BAD");
    // The stored list then holds four entries: the record of "one", the damaged copy, a string
    // that is no record, and "one" again. Dropping the string and the repeat leaves the two
    // expected at the next start.
    auto records = Application::Shared()->Defaults()->ArrayForKey(kAutosavedDocumentsKey);
    records.push_back(Value(Foundation::ValueDictionary{{"copy", Value(Url::FileUrlWithPath(damaged).AbsoluteString())},
                                                        {"type", Value("Text")}}));
    records.push_back(Value("junk"));
    records.push_back(records.front()); // a repeat
    Application::Shared()->Defaults()->SetObject(kAutosavedDocumentsKey, Value(records));
    // Writes the altered list out before the restart, so that the next start finds it.
    Application::Shared()->Defaults()->Synchronize();
    // Releasing the documents without Close acts out a program that just ends: their copies and
    // records stay behind.
    one.reset();
    untitled.reset();
    clean.reset();
    dc.reset();
    harness.RestartApplication();
    // The restarted application must use the same domain as before, or it would not find the
    // records.
    Application::Shared()->SetDefaultsDomain("com.skeinhub.documenttests");
    SetUpController();

    ASSERT_EQ(dc->LeftoverAutosaves().size(), 2u);
    harness.AnswerModal([](ModalRequest& r) {
        EXPECT_NE(r.alert->MessageText().find("“one.txt”"), std::string::npos);
        EXPECT_EQ(r.alert->Buttons().front(), "Reopen");
        return kAlertFirstButtonReturn;
    });
    harness.AnswerModal([](ModalRequest& r) {
        EXPECT_NE(r.alert->MessageText().find("cannot be read"), std::string::npos);
        EXPECT_EQ(r.alert->Buttons().front(), "Delete"); // never offered for opening
        return kAlertFirstButtonReturn;
    });
    dc->OfferLeftoverAutosaves();
    harness.RunUntilIdle();
    EXPECT_EQ(harness.PendingAnswers(), 0u);
    ASSERT_EQ(dc->Documents().size(), 1u);
    auto reopened = std::dynamic_pointer_cast<TextDocument>(dc->Documents().front());
    EXPECT_EQ(reopened->contents, "one edited");
    EXPECT_EQ(reopened->DisplayName(), "one.txt");
    EXPECT_TRUE(reopened->IsDocumentEdited());
    EXPECT_FALSE(std::filesystem::exists(damaged));
    // Reopening must not delete the copy. The edits are not in one.txt yet, and the copy still
    // protects them if the program ends again.
    EXPECT_TRUE(std::filesystem::exists(oneCopy));
    EXPECT_EQ(Application::Shared()->Defaults()->ArrayForKey(kAutosavedDocumentsKey).size(), 1u);
    // Saving puts the changes in the file and drops the copy.
    reopened->SaveDocument();
    harness.RunUntilIdle();
    EXPECT_EQ(ReadFileText(folder + "/one.txt"), "one edited");
    EXPECT_FALSE(std::filesystem::exists(oneCopy));
    EXPECT_TRUE(Application::Shared()->Defaults()->ArrayForKey(kAutosavedDocumentsKey).empty());
}

// Logs the launch messages in the order they arrive and answers the question about an untitled
// document from its flag. It has no method for opening files, so files given at launch are left to
// the controller.
class LaunchDelegate : public Object {
    QOR_OBJECT(LaunchDelegate, Object)
public:
    // Methods are registered under message names, so the application can find out which ones a
    // delegate has.
    static void Describe(ClassBuilder<LaunchDelegate>& c)
    {
        c.Method("applicationWillFinishLaunching:", [](LaunchDelegate& d, const Value&) { d.log.push_back("will"); })
            .Method("applicationDidFinishLaunching:", [](LaunchDelegate& d, const Value&) { d.log.push_back("did"); })
            .Method("applicationShouldOpenUntitledFile:", [](LaunchDelegate& d, const Value&) {
                d.log.push_back("untitled?");
                return d.untitled;
            });
    }
    std::vector<std::string> log;
    bool untitled = true;
};

// Adds the method that takes over the files given at launch. A delegate having it is expected to
// open them itself, and this one merely logs them, so no document appears.
class FileDelegate : public LaunchDelegate {
    QOR_OBJECT(FileDelegate, LaunchDelegate)
public:
    static void Describe(ClassBuilder<FileDelegate>& c)
    {
        c.Method("application:openFiles:", [](FileDelegate& d, const Value& files) {
            for (const auto& f : *files.Array())
                d.log.push_back("open " + f.AsString());
        });
    }
};

TEST_F(DocumentTest, StartUpOpensTheCommandLineFilesOrAnUntitledDocument)
{
    WriteFileText(folder + "/a.txt", "a");
    WriteFileText(folder + "/b.txt", "b");
    const std::string a = folder + "/a.txt", b = folder + "/b.txt";
    // "program" is skipped and the option before "--" is dropped. After "--" a leading dash is
    // part of a file name, so "-odd name" is kept and made absolute from the current folder. The
    // empty last argument is left out.
    const char* argv[] = {"program", "-NSDocumentRevisionsDebugMode", a.c_str(), "--", "-odd name", b.c_str(), ""};
    EXPECT_EQ(FileArguments(7, argv), (std::vector<std::string>{a, std::filesystem::current_path().string() + "/-odd name", b}));

    auto delegate = Make<LaunchDelegate>();
    LaunchApplication({a, b}, delegate);
    // With files to open the delegate is not asked about an untitled document.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"will", "did"}));
    ASSERT_EQ(dc->Documents().size(), 2u);
    EXPECT_EQ(dc->Documents()[1]->DisplayName(), "b.txt");

    struct Case {
        bool fileDelegate, untitledWanted;
        std::size_t documents;
        std::vector<std::string> log;
    };
    // No files and a yes gives one untitled document, a no gives none. With a delegate that opens
    // files itself, a.txt reaches its log and the controller opens nothing.
    const Case cases[] = {{false, true, 1, {"will", "did", "untitled?"}},
                          {false, false, 0, {"will", "did", "untitled?"}},
                          {true, true, 0, {"will", "did", "open " + a}}};
    for (const auto& c : cases) {
        dc.reset();
        harness.RestartApplication();
        SetUpController();
        std::shared_ptr<LaunchDelegate> d = c.fileDelegate ? Make<FileDelegate>() : Make<LaunchDelegate>();
        d->untitled = c.untitledWanted;
        LaunchApplication(c.fileDelegate ? std::vector<std::string>{a} : std::vector<std::string>{}, d);
        EXPECT_EQ(d->log, c.log);
        EXPECT_EQ(dc->Documents().size(), c.documents);
    }
    // Reopen with no window showing opens an untitled document.
    dc.reset();
    harness.RestartApplication();
    SetUpController();
    // No launch precedes this, so no window exists and one untitled document is expected.
    HandleReopen();
    EXPECT_EQ(dc->Documents().size(), 1u);
}

TEST_F(DocumentTest, QuitReviewsEditedDocuments)
{
    struct Case {
        long answer;
        bool terminated;
    };
    // Cancel keeps the program, the document and its autosaved copy. Don't Save ends the program
    // and must remove the copy, or the next start would offer changes that were given up.
    for (const Case c : {Case{kCloseReviewCancel, false}, Case{kCloseReviewDontSave, true}}) {
        dc.reset();
        harness.RestartApplication();
        Application::Shared()->SetDefaultsDomain("com.skeinhub.documenttests");
        SetUpController();
        std::string error;
        auto doc = dc->OpenUntitledDocumentAndDisplay(true, error);
        doc->UpdateChangeCount(DocumentChange::Done);
        // Writes the copy at once, without waiting for the interval.
        dc->AutosaveAll();
        const std::string copy = doc->AutosavedContentsUrl().path;
        EXPECT_TRUE(std::filesystem::exists(copy));
        harness.AnswerModal(c.answer);
        Application::Shared()->Terminate();
        harness.RunUntilIdle();
        EXPECT_EQ(harness.PendingAnswers(), 0u);
        EXPECT_EQ(Application::Shared()->IsTerminated(), c.terminated);
        EXPECT_EQ(std::filesystem::exists(copy), !c.terminated);
        // The surviving document is closed directly, so its copy and record do not reach the next
        // round.
        if (!c.terminated)
            doc->Close();
    }
}

// Three pages of 400 x 500 points, one per page.
class ThreePages : public View {
public:
    ThreePages() : View(Foundation::MakeRect(0, 0, 400, 1500)) {}
    // Pages are numbered from 1, so the range is 1 to 3 and RectForPage is written for those
    // numbers.
    bool KnowsPageRange(int64_t& first, int64_t& count) override
    {
        first = 1;
        count = 3;
        return true;
    }
    // Page 1 is the strip from y = 1000, page 2 from 500 and page 3 from 0. Together they cover
    // the height of 1500 without gap or overlap.
    Rect RectForPage(int64_t page) override { return Foundation::MakeRect(0, 1500 - 500 * double(page), 400, 500); }
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override
    {
        // Placed relative to the dirty rectangle's origin, so the square lands inside whichever
        // page is being drawn.
        ctx.FillRect(Graphics::RectF{dirty.origin.x + 10, dirty.origin.y + 10, 100, 100}, Graphics::Color{0, 0, 1, 1},
                     Graphics::CompositingOperation::SourceOver);
    }
};

TEST_F(DocumentTest, ScenarioOpenEditAutosaveFailQuitRestartAndPrint)
{
    const std::string a = folder + "/first.txt", b = folder + "/second.txt";
    WriteFileText(a, "first");
    WriteFileText(b, "second");
    Application::Shared()->Defaults()->SetObject(kAutosaveIntervalKey, Value(30.0));
    const char* argv[] = {"program", a.c_str(), b.c_str()};
    LaunchApplication(FileArguments(3, argv), nullptr);
    ASSERT_EQ(dc->Documents().size(), 2u);
    dc->StartAutosaving();
    auto first = std::dynamic_pointer_cast<TextDocument>(dc->Documents()[0]);
    // Goes through Edit, so the edited mark has to come by way of the undo manager, as it would
    // for a user's change.
    first->Edit("first, edited");
    harness.RunUntilIdle();
    EXPECT_TRUE(first->IsDocumentEdited());
    EXPECT_TRUE(first->WindowForSheet()->IsDocumentEdited());

    // The clock reaches the interval: the changes are kept beside, the file untouched.
    harness.Advance(31);
    // One second past the interval of 30 is enough for the copy to be written.
    ASSERT_FALSE(first->AutosavedContentsUrl().path.empty());
    EXPECT_EQ(ReadFileText(first->AutosavedContentsUrl().path), "first, edited");
    EXPECT_EQ(ReadFileText(a), "first");

    // A save that fails to put the file in place keeps the old one and the edits.
    FailingCalls calls(FailingCalls::Step::Rename, 1);
    Document::SetSaveFileCallsForTesting(&calls);
    harness.AnswerModal(kAlertFirstButtonReturn);
    std::optional<bool> saved;
    first->SaveDocument([&](bool ok, const std::string&) { saved = ok; });
    harness.RunUntilIdle();
    Document::SetSaveFileCallsForTesting(nullptr);
    EXPECT_EQ(saved, false);
    EXPECT_EQ(ReadFileText(a), "first");
    EXPECT_TRUE(first->IsDocumentEdited());

    // Quit: the review is cancelled, so the program keeps running...
    harness.AnswerModal(kCloseReviewCancel);
    Application::Shared()->Terminate();
    harness.RunUntilIdle();
    EXPECT_FALSE(Application::Shared()->IsTerminated());
    // ... until it ends without closing its documents; the next start offers the copy.
    first.reset();
    dc.reset();
    harness.RestartApplication();
    Application::Shared()->SetDefaultsDomain("com.skeinhub.documenttests");
    SetUpController();
    harness.AnswerModal([](ModalRequest& r) {
        EXPECT_NE(r.alert->MessageText().find("“first.txt”"), std::string::npos);
        return kAlertFirstButtonReturn;
    });
    dc->OfferLeftoverAutosaves();
    harness.RunUntilIdle();
    ASSERT_EQ(dc->Documents().size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<TextDocument>(dc->Documents()[0])->contents, "first, edited");

    // Three pages to PDF.
    const std::string pdf = folder + "/pages.pdf";
    auto info = Make<PrintInfo>();
    // Letter is 8.5 by 11 inches; at 72 points to the inch that gives the 612 x 792 looked for
    // below.
    ASSERT_TRUE(info->SetPaperName("Letter"));
    auto op = PrintOperation::PdfOperationWithView(std::make_shared<ThreePages>(), pdf, info);
    ASSERT_TRUE(op->RunOperation()) << op->Message();
    EXPECT_EQ(op->PageCount(), 3);
    // The tool is optional. With it, page count and paper size are read back; the line breaks in
    // the pattern make it match the whole line, so 30 pages would not pass for 3. Without it, the
    // file's opening bytes are checked.
    if (QorTest::HaveTool("pdfinfo")) {
        const auto result = QorTest::RunCommand("pdfinfo '" + pdf + "' 2>&1");
        // pdfinfo pads its labels to a column whose width differs between versions.
        EXPECT_TRUE(std::regex_search(result.output, std::regex("\\nPages: +3\\n"))) << result.output;
        EXPECT_NE(result.output.find("612 x 792 pts (letter)"), std::string::npos) << result.output;
    } else {
        EXPECT_EQ(ReadFileText(pdf).rfind("%PDF-", 0), 0u);
    }
}

} // namespace

namespace {

TEST_F(DocumentTest, ALaterStartHandsItsFilesToTheRunningOneOverTheSessionBus)
{
    // Skipped rather than failed where no bus can be started, since the test says nothing about
    // the code then.
    if (!Foundation::TestSessionBus::Shared().IsRunning())
        GTEST_SKIP() << "dbus-daemon could not be started";
    const std::string good = folder + "/handed.txt";
    WriteFileText(good, "handed");
    // Nobody runs yet: no answer.
    EXPECT_EQ(HandFilesToRunningStart("com.skeinhub.documenttests", {good}), HandOver::NoRunningStart);
    Foundation::BusNameClaim claim{};
    // The returned handle keeps the claim alive; this start answers later ones for as long as it
    // is held.
    auto accepting = AcceptFilesFromLaterStarts("com.skeinhub.documenttests", claim);
    ASSERT_EQ(claim, Foundation::BusNameClaim::Owned);
    // Another program's starts are not answered.
    EXPECT_EQ(HandFilesToRunningStart("com.skeinhub.other", {good}), HandOver::NoRunningStart);
    // Four entries go over, but a missing file, a relative path and a folder must not be opened.
    // The hand-over as a whole still counts as done.
    EXPECT_EQ(HandFilesToRunningStart("com.skeinhub.documenttests", {good, folder + "/missing.txt", "relative.txt", folder}),
              HandOver::Handed);
    // Opened before the answer came.
    ASSERT_EQ(dc->Documents().size(), 1u); // only the existing file
    EXPECT_EQ(dc->Documents()[0]->DisplayName(), "handed.txt");
    // This start holds the name already: a later start of this process would hand over.
    std::shared_ptr<void> again;
    EXPECT_EQ(HandOverOrAcceptLaterStarts("com.skeinhub.documenttests", {}, again, "documenttests"), 0);
    // Letting go of the handle gives up the name, so the same call that was answered before finds
    // nobody now.
    accepting.reset();
    EXPECT_EQ(HandFilesToRunningStart("com.skeinhub.documenttests", {good}), HandOver::NoRunningStart);
    // Domains whose bytes a bus name cannot hold still get a name of their own.
    auto odd = AcceptFilesFromLaterStarts("9 odd..domain.", claim);
    EXPECT_EQ(claim, Foundation::BusNameClaim::Owned);
}

} // namespace

namespace {

TEST_F(DocumentTest, OpenPanelPageLayoutAndPrinting)
{
    WriteFileText(folder + "/one.txt", "1");
    WriteFileText(folder + "/two.txt", "2");
    harness.AnswerModal([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalRequest::Kind::OpenPanel);
        EXPECT_TRUE(static_cast<OpenPanel*>(r.panel)->AllowsMultipleSelection());
        // One panel returns two files, and a document is expected for each.
        r.panel->SetURLs({Url::FileUrlWithPath(folder + "/one.txt").AbsoluteString(),
                          Url::FileUrlWithPath(folder + "/two.txt").AbsoluteString()});
        return kModalResponseOK;
    });
    ASSERT_TRUE(Application::Shared()->SendAction(Sel("openDocument:"), dc, nullptr));
    harness.RunUntilIdle();
    ASSERT_EQ(dc->Documents().size(), 2u);
    auto doc = std::dynamic_pointer_cast<TextDocument>(dc->Documents()[0]);

    // The page layout keeps the choices only when accepted.
    for (long answer : {kModalResponseCancel, kModalResponseOK}) {
        // The handler picks Legal in both rounds. After the cancel the document must still say A4,
        // so the panel has to work on print settings apart from the document's own.
        harness.AnswerModal([answer](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalRequest::Kind::PageLayout);
            r.printPanel->GetPrintInfo()->SetPaperName("Legal");
            return answer;
        });
        EXPECT_EQ(doc->RunPageLayout(), answer == kModalResponseOK);
        EXPECT_EQ(doc->GetPrintInfo()->PaperName(), answer == kModalResponseOK ? "Legal" : "A4");
    }

    // Printing through the document's operation; a failure shows its reason.
    doc->printPath = folder + "/printed.pdf";
    std::optional<bool> printed;
    doc->PrintDocument([&](bool ok) { printed = ok; });
    // Checked before the loop runs, so a successful print must report before PrintDocument
    // returns.
    EXPECT_EQ(printed, true);
    EXPECT_EQ(ReadFileText(doc->printPath).rfind("%PDF-", 0), 0u);
    // The folders do not exist, so the output file cannot be created. printed still holds true
    // from the first run, which means the check below passes only if the completion reports the
    // failure.
    doc->printPath = folder + "/no/such/folder/printed.pdf";
    harness.AnswerModal([](ModalRequest& r) {
        EXPECT_NE(r.alert->MessageText().find("could not be printed"), std::string::npos);
        return kAlertFirstButtonReturn;
    });
    doc->PrintDocument([&](bool ok) { printed = ok; });
    harness.RunUntilIdle();
    EXPECT_EQ(printed, false);
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

} // namespace
