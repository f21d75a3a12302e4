// What a program's document can change of the model's document: whether it counts as
// edited, the save panel's folder, an outcome before the panel, a step before every
// save, a refusal that shows nothing, the steps after it was opened and reverted; and
// the window's zoom, the About panel, the raw arguments and the program's information.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/ApplicationMain.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/tests/FileText.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <array>
#include <filesystem>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using Foundation::Url;

namespace {

// Overrides the document's hooks so that each one records its call or gives an answer set
// beforehand. With the fields untouched it reads and writes its contents as plain bytes and lets
// the save panel run.
class HookedDocument : public Document {
    QOR_OBJECT(HookedDocument, Document)
public:
    bool ReadFromData(const std::vector<uint8_t>& data, const std::string&, std::string&) override
    {
        contents.assign(data.begin(), data.end());
        return true;
    }
    std::optional<std::vector<uint8_t>> DataOfType(const std::string&, std::string& error) override
    {
        // Refuses with the error that marks a cancelled save, so the caller can tell it from a
        // real failure and show no alert.
        if (refuse) {
            error = kDocumentSaveCancelled;
            return std::nullopt;
        }
        return std::vector<uint8_t>(contents.begin(), contents.end());
    }
    void MakeWindowControllers() override
    {
        auto wc = Make<WindowController>();
        wc->SetWindow(Make<Window>());
        AddWindowController(wc);
    }
    // Adds to the model's own answer and does not replace it: with the force off, ordinary changes
    // still count.
    bool IsDocumentEdited() const override { return forcedEdited || Document::IsDocumentEdited(); }
    bool PrepareSavePanel(SavePanel& panel) override
    {
        panel.SetDirectoryURL(startFolder);
        return true;
    }
    void WillSaveToUrl(const Url& url, SaveOperation operation) override { saves.emplace_back(url.path, operation); }
    // Compares at the moment of the call, so it is true just when the document already had its
    // file URL by then.
    void DidReadFromUrl(const Url& url, const std::string&) override { openedWithFile = FileUrl() == url; }
    // Copies the contents as they are now; if this ran before reading, it would keep the old text.
    void DidRevertToContentsOfUrl(const Url&, const std::string&) override { revertedTo = contents; }
    std::optional<bool> SaveOutcomeWithoutPanel(SaveOperation operation) override
    {
        // The review is checked first, so its outcome applies whatever the operation. Outside it
        // just SaveAs has a preset answer. No value means that the save goes on to the panel.
        if (IsInCloseReview())
            return outcomeInReview;
        return operation == SaveOperation::SaveAs ? outcomeWithoutPanel : std::nullopt;
    }
    // Stores the edited state as it was before the change counts, which is what the order of the
    // calls is checked by.
    void WillUpdateChangeCount(DocumentChange change) override { changes.emplace_back(change, IsDocumentEdited()); }
    void ForceEdited(bool on)
    {
        forcedEdited = on;
        // The forced flag changes the answer of IsDocumentEdited without any change being counted,
        // so the window's mark would stay stale without this call.
        EditedStateMayHaveChanged();
    }

    std::string contents, startFolder, revertedTo;
    std::optional<bool> outcomeWithoutPanel, outcomeInReview;
    std::vector<std::pair<DocumentChange, bool>> changes; // and whether edited before it
    bool refuse = false, forcedEdited = false, openedWithFile = false;
    std::vector<std::pair<std::string, SaveOperation>> saves;
};

class DocumentHookTest : public Headless::HeadlessTest {
protected:
    // Gives an untitled document with a window, added to the shared controller so that questions
    // about all open documents include it.
    std::shared_ptr<HookedDocument> Opened()
    {
        auto doc = Make<HookedDocument>();
        doc->MakeWindowControllers();
        doc->ShowWindows();
        DocumentController::Shared()->AddDocument(doc);
        return doc;
    }
    QorTest::TempFolder folder{"qor-document-hooks"};
};

} // namespace

TEST_F(DocumentHookTest, AnOverriddenEditedStateDrivesTheReviewTheMarkAndRevert)
{
    auto doc = Opened();
    auto window = doc->WindowForSheet();
    EXPECT_FALSE(window->IsDocumentEdited());
    doc->ForceEdited(true);
    EXPECT_TRUE(window->IsDocumentEdited());
    EXPECT_TRUE(DocumentController::Shared()->HasEditedDocuments());

    // Both start with the opposite of what is expected, so a callback that never runs fails the
    // test.
    bool asked = false, mayClose = true;
    // The answer is set up before the review starts; the review then takes it while the loop runs.
    harness.AnswerModal([&](ModalRequest& r) {
        asked = r.alert != nullptr;
        return kCloseReviewCancel;
    });
    doc->CanClose([&](bool ok) { mayClose = ok; });
    harness.RunUntilIdle();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(mayClose);

    // Revert needs a file to go back to as well as an edited state. With the URL set, the edited
    // flag alone decides the two validations.
    doc->SetFileUrl(Url::FileUrlWithPath((folder.path() / "a.txt").string()));
    EXPECT_TRUE(doc->Perform(Sel("validate_revertDocumentToSaved:"), {}).AsBool());
    doc->ForceEdited(false);
    EXPECT_FALSE(window->IsDocumentEdited());
    EXPECT_FALSE(doc->Perform(Sel("validate_revertDocumentToSaved:"), {}).AsBool());
}

TEST_F(DocumentHookTest, SavePanelFolderAndAStepBeforeEverySave)
{
    auto doc = Opened();
    doc->contents = "text";
    doc->startFolder = folder.path().string() + "/";
    const std::string path = (folder.path() / "b.txt").string();
    std::string shownFolder;
    // Runs in place of the user: it notes the folder the document gave the panel, then picks a
    // file and confirms.
    harness.AnswerModal([&](ModalRequest& r) {
        shownFolder = r.panel->DirectoryURL();
        r.panel->SetURLs({Url::FileUrlWithPath(path).AbsoluteString()});
        return kModalResponseOK;
    });
    doc->RunSavePanel(SaveOperation::SaveAs);
    harness.RunUntilIdle();
    EXPECT_EQ(shownFolder, doc->startFolder);
    EXPECT_EQ(QorTest::ReadFileText(path), "text");
    // Saves directly, without a panel, to show that the step before a save also runs for an
    // autosave.
    doc->SaveToUrl(Url::FileUrlWithPath(path + ".auto"), "", SaveOperation::Autosave, {});
    // Stops here if the number is wrong, because the next lines index into the list.
    ASSERT_EQ(doc->saves.size(), 2u);
    EXPECT_EQ(doc->saves[0], std::make_pair(path, SaveOperation::SaveAs));
    EXPECT_EQ(doc->saves[1].second, SaveOperation::Autosave);
}

TEST_F(DocumentHookTest, AnOutcomeBeforeThePanelEndsTheSaveAndARevertIsAnnouncedAfterReading)
{
    auto doc = Opened();
    for (const bool outcome : {true, false}) {
        doc->outcomeWithoutPanel = outcome;
        // Empty until the callback runs, which keeps a save that never ended apart from one that
        // ended with false.
        std::optional<bool> saved;
        doc->RunSavePanel(SaveOperation::SaveAs, [&](bool ok, const std::string&) { saved = ok; });
        harness.RunUntilIdle(); // a panel would be an unanswered request, failing the test
        EXPECT_EQ(saved, outcome);
        // Whatever the outcome says, nothing is written, so the step before a save is not reached.
        EXPECT_TRUE(doc->saves.empty());
    }

    const std::string path = (folder.path() / "r.txt").string();
    QorTest::WriteFileText(path, "saved");
    doc->contents = "edited";
    std::string error;
    ASSERT_TRUE(doc->RevertToContentsOfUrl(Url::FileUrlWithPath(path), "", error));
    // "saved" and not "edited" shows that the file was read before the hook was called.
    EXPECT_EQ(doc->revertedTo, "saved");
    // Cleared so that a hook called after the failed revert would be noticed.
    doc->revertedTo.clear();
    EXPECT_FALSE(doc->RevertToContentsOfUrl(Url::FileUrlWithPath(path + ".missing"), "", error));
    EXPECT_TRUE(doc->revertedTo.empty());
}

TEST_F(DocumentHookTest, ChangesAreSeenBeforeTheyCountAndOtherContentsCountAsEdited)
{
    auto doc = Opened();
    doc->UpdateChangeCount(DocumentChange::ReadOtherContents);
    EXPECT_TRUE(doc->IsDocumentEdited());
    EXPECT_TRUE(doc->WindowForSheet()->IsDocumentEdited());
    doc->UpdateChangeCount(DocumentChange::Cleared);
    using Seen = std::pair<DocumentChange, bool>;
    // Each entry holds the state before its change: not edited when the other contents arrive,
    // edited when the change is cleared.
    EXPECT_EQ(doc->changes, (std::vector<Seen>{{DocumentChange::ReadOtherContents, false}, {DocumentChange::Cleared, true}}));
    EXPECT_FALSE(doc->IsInCloseReview());
}

TEST_F(DocumentHookTest, TheCloseReviewsSaveMayAnswerSavedWithoutAPanel)
{
    // An untitled edited document: Save in the review would run the save panel.
    struct Case {
        std::optional<bool> outcome;
        bool mayClose;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        auto doc = Opened();
        doc->outcomeInReview = c.outcome;
        // Counts one change, without which the document would be unedited and there would be
        // nothing to review.
        doc->UpdateChangeCount(DocumentChange::Done);
        harness.AnswerModal([&](ModalRequest& r) {
            EXPECT_TRUE(r.alert != nullptr); // the review only, never a panel
            // The flag must be up while the alert is showing, since the document picks its answer
            // to the save by it, and down again once the review has ended.
            EXPECT_TRUE(doc->IsInCloseReview());
            return kCloseReviewSave;
        });
        std::optional<bool> mayClose;
        doc->CanClose([&](bool ok) { mayClose = ok; });
        harness.RunUntilIdle();
        // The save's outcome decides the closing: a document reported as saved may close, one
        // reported as not saved stays open.
        EXPECT_EQ(mayClose, c.mayClose);
        EXPECT_FALSE(doc->IsInCloseReview());
        EXPECT_TRUE(doc->saves.empty());
    }
}

TEST_F(DocumentHookTest, ARefusedSaveShowsNothingAndWritesNothing)
{
    auto doc = Opened();
    doc->refuse = true;
    const std::string path = (folder.path() / "c.txt").string();
    std::optional<bool> saved;
    std::string error;
    doc->SaveToUrl(Url::FileUrlWithPath(path), "", SaveOperation::SaveAs, [&](bool ok, const std::string& e) {
        saved = ok;
        error = e;
    });
    harness.RunUntilIdle(); // an alert would be an unanswered request, failing the test
    EXPECT_EQ(saved, false);
    // The reason reaches the caller unchanged, so silence towards the user does not mean silence
    // towards the code.
    EXPECT_EQ(error, kDocumentSaveCancelled);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DocumentHookTest, TheOpenedStepSeesTheFilesUrl)
{
    const std::string path = (folder.path() / "d.hook").string();
    QorTest::WriteFileText(path, "x");
    auto dc = DocumentController::Shared();
    // Registered before opening, so that the controller can find the class for a ".hook" file by
    // its extension.
    DocumentType type;
    type.name = "Hooked";
    type.extensions = {"hook"};
    type.make = [] { return Make<HookedDocument>(); };
    dc->RegisterType(type);
    std::shared_ptr<HookedDocument> opened;
    dc->OpenDocumentWithContentsOfUrl(Url::FileUrlWithPath(path), false,
                                      [&](std::shared_ptr<Document> d, bool, const std::string&) {
                                          opened = std::dynamic_pointer_cast<HookedDocument>(d);
                                      });
    // The callback has already run when the call returns; there is no loop to wait for.
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->openedWithFile);
}

TEST_F(DocumentHookTest, ZoomFillsTheVisibleScreenAndReturns)
{
    auto window = Make<Window>(Foundation::MakeRect(100, 100, 300, 200));
    window->MakeKeyAndOrderFront();
    const auto screen = Application::Shared()->Screens().front().visibleFrame;
    EXPECT_FALSE(window->IsZoomed());
    // The first zoom fills the screen's visible part and the second goes back, so the window must
    // remember the frame it had before.
    window->PerformZoom();
    EXPECT_TRUE(window->IsZoomed());
    EXPECT_EQ(window->Frame(), screen);
    window->PerformZoom();
    EXPECT_FALSE(window->IsZoomed());
    EXPECT_EQ(window->Frame(), Foundation::MakeRect(100, 100, 300, 200));
}

TEST_F(DocumentHookTest, AboutPanelShowsNameVersionAndBuild)
{
    // This information is shared by the whole process, not held by the fixture, hence the clearing
    // at the end.
    Foundation::SetProgramInformation(Foundation::kProgramNameKey, "Demo");
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, "1.2");
    Foundation::SetProgramInformation(Foundation::kProgramBuildKey, "34");
    auto app = Application::Shared();
    app->OrderFrontStandardAboutPanel({});
    ASSERT_TRUE(app->LastAboutPanel());
    EXPECT_EQ(app->LastAboutPanel()->version, "Version 1.2 (34)");
    EXPECT_TRUE(app->AboutPanel()->IsVisible());
    auto shown = app->AboutPanel();
    // The option replaces the build in the brackets; the short version still comes from the
    // program's information.
    app->OrderFrontStandardAboutPanel({{kAboutPanelVersionKey, "long build text"}});
    EXPECT_EQ(app->LastAboutPanel()->version, "Version 1.2 (long build text)");
    // The second call fills the panel that is already there and does not open another beside it.
    EXPECT_EQ(app->AboutPanel(), shown); // one panel
    auto name = std::dynamic_pointer_cast<Control>(harness.ViewWithIdentifier(*shown, "about-name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->StringValue(), "Demo");
    // Keeps the name and version from leaking into tests that run later in the same process.
    Foundation::ClearProgramInformation();
    EXPECT_FALSE(Foundation::ProgramInformation(Foundation::kProgramNameKey));
}

TEST(RawArguments, KeepOptionsThatFileArgumentsDrop)
{
    // The program's own name and the empty argument are left out of the raw list, and the rest
    // keep their order. Of the three that remain, two begin with a dash, and the file list has a
    // single entry.
    const std::array<const char*, 5> argv{"prog", "-QorEmbroideryOpenNewDocFromPasteboard", "", "--x", "file"};
    EXPECT_EQ(RawArguments(int(argv.size()), argv.data()),
              (std::vector<std::string>{"-QorEmbroideryOpenNewDocFromPasteboard", "--x", "file"}));
    EXPECT_EQ(FileArguments(int(argv.size()), argv.data()).size(), 1u);
}
