// The document's reading, writing, hoop, undo, change step, placement and validation,
// and the faults it mends.
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Apps/Embroidery/Panels/SharedData.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using QorSoftware::CommonTypes::RectI;
namespace fs = std::filesystem;

namespace {

// Drives an embroidery document through opening, saving, editing, undo, revert and close inside an
// application launched afresh in SetUp. Tests open a file, change its design list, then call
// updateDocumentWithOption to record the change. Running the harness until idle ends the event,
// which closes the undo group and lets waiting work happen. Answers to alerts and panels are
// registered with AnswerModal before the action that raises them. Menu tests first make the
// document's window key, so that the commands reach that document.
class EmbroideryDocumentTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override { Launch({}); }
    std::shared_ptr<EmbroideryDocument> Open(const std::string& path) { return OpenFile(path); }
    // Copies the sample only when the temporary path is still free, so repeated calls in one test
    // give the same file. Tests may overwrite that copy without touching the sample.
    std::string Flower()
    {
        const std::string path = Temp("Flower.qh4");
        if (!fs::exists(path))
            fs::copy_file(QOR_SAMPLE_DESIGN, path);
        return path;
    }
    // Offset alone only moves the element; the named change step records it for undo, and the idle
    // run closes the undo group. The cast to a reference throws std::bad_cast if the first design
    // is not movable.
    void MoveFirst(EmbroideryDocument& doc, float dx)
    {
        auto list = doc.getDesignsList();
        dynamic_cast<EmbroideryEditing::IMovableDesignElement&>(*list->CShDesignAt(0)).Offset(dx, 0, false);
        doc.updateDocumentWithOption(0, "Move");
        harness.RunUntilIdle();
    }
    std::shared_ptr<Menu> EditMenu() { return Application::Shared()->MainMenu()->ItemWithTitle("Edit")->Submenu(); }
    // Update revalidates the menu first, so the answer reflects the present state. A disabled item
    // gives an empty string, which lets callers test the title and the enabled state in one
    // comparison. Index 0 is Undo and index 1 is Redo.
    std::string Title(int index)
    {
        auto edit = EditMenu();
        edit->Update();
        return edit->Items()[index]->IsEnabled() ? edit->Items()[index]->Title() : "";
    }
};

} // namespace

// ---- reading

TEST_F(EmbroideryDocumentTest, Qh4KeepsItsFileTypeAndName)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->HasFile());
    EXPECT_EQ(doc->FileType(), kQh4DocumentType);
    EXPECT_EQ(doc->DisplayName(), "Flower.qh4");
    EXPECT_FALSE(doc->validateUndoAction()); // the opened state is the first snapshot
}

TEST_F(EmbroideryDocumentTest, MachineFilesOpenUntitledUnderTheirNames)
{
    for (const char* ending : {"pes", "dst", "vp3", "exp"}) {
        SCOPED_TRACE(ending);
        const std::string path = Temp(std::string("Block.") + ending);
        ASSERT_TRUE(Services::Testing::WriteMachineFile(path, Services::Testing::Blocks(3)));
        auto doc = Open(path);
        ASSERT_TRUE(doc);
        // Reading a machine file leaves the document without a file of its own: it takes the Qh4
        // type and the bare name, so Block.pes becomes "Block".
        EXPECT_FALSE(doc->HasFile());
        EXPECT_EQ(doc->FileType(), kQh4DocumentType);
        EXPECT_EQ(doc->DisplayName(), "Block");
        EXPECT_EQ(doc->getDesignsList()->DesignCount(), 1u);
        // Closed at the end of each turn so that the four endings do not pile up open documents.
        doc->Close();
    }
}

TEST_F(EmbroideryDocumentTest, UnreadableFilesSayWhyAndLeaveNoWindow)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool opens = false;
    };
    // Keeping the first third of a real design leaves a genuine beginning, so this case reaches
    // the reader as a file that breaks off, unlike the empty, one-byte and noise cases.
    std::vector<uint8_t> truncated = Services::Testing::ReadBytes(QOR_SAMPLE_DESIGN);
    truncated.resize(truncated.size() / 3);
    const std::string pes = Temp("real.pes");
    ASSERT_TRUE(Services::Testing::WriteMachineFile(pes, Services::Testing::Blocks(2)));
    const std::vector<Case> cases = {
        {"empty.qh4", {}},
        {"one.qh4", {0x51}},
        {"cut.qh4", truncated},
        // The reader knows a PES by its signature, whatever the name.
        {"renamed.qh4", Services::Testing::ReadBytes(pes), true},
        {"noise.pes", std::vector<uint8_t>(600, 0xA5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Temp(c.name);
        Services::Testing::WriteBytes(path, c.bytes);
        // Counted anew for each case, because the check below is that a failed opening adds no
        // document to the list.
        const size_t before = Documents().size();
        if (c.opens) {
            auto doc = Open(path);
            ASSERT_TRUE(doc);
            doc->Close();
            harness.RunUntilIdle();
            continue;
        }
        std::string message;
        // The handler must be in place before Open, which raises the alert while it runs. The
        // message starts empty, so the later check also fails if no alert came up.
        harness.AnswerModal([&](ModalRequest& r) {
            if (r.alert)
                message = r.alert->InformativeText();
            return kAlertFirstButtonReturn;
        });
        EXPECT_FALSE(Open(path));
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(Documents().size(), before);
        EXPECT_EQ(Services::Testing::ReadBytes(path), c.bytes); // nothing written
    }
}

TEST_F(EmbroideryDocumentTest, ReadErrorsKeepDomainCodeAndSuggestion)
{
    auto doc = MakeEmbroideryDocument();
    std::string error;
    EXPECT_FALSE(doc->ReadFromData(std::vector<uint8_t>(64, 0x11), "net.qorsoftware.vorn.pes", error));
    ASSERT_TRUE(doc->LastError());
    // The domain is the base name, a dot and a further part, so only its beginning is compared
    // here; the SaveQh4 case below shows a complete one.
    EXPECT_TRUE(doc->LastError()->domain.starts_with(std::string(kEmbroideryErrorDomain) + "."));
    EXPECT_NE(doc->LastError()->code, 0);
    // The out parameter and the stored error must carry the same text, so a caller may use either
    // one.
    EXPECT_EQ(doc->LastError()->recoverySuggestion, error);
    EXPECT_FALSE(error.empty());

    const auto plain = ErrorWithRecoverySuggestion("No stitch data to save.", 3, "SaveQh4");
    EXPECT_EQ(plain.domain, "com.skeinhub.dirozarida1.embroidery.error.SaveQh4");
    // A null third argument adds no suffix, not even the dot, and leaves the base domain alone.
    EXPECT_EQ(ErrorWithRecoverySuggestion("x", 1, nullptr).domain, kEmbroideryErrorDomain);
}

// ---- writing

TEST_F(EmbroideryDocumentTest, WritingRoundTripsAndRefusesEmptyOrDireve)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    std::string error;
    auto bytes = doc->DataOfType(kQh4DocumentType, error);
    ASSERT_TRUE(bytes);
    // The bytes are read into a second, fresh document, so the comparison rests on what was
    // written and not on state left in the first.
    auto back = MakeEmbroideryDocument();
    ASSERT_TRUE(back->ReadFromData(*bytes, kQh4DocumentType, error)) << error;
    EXPECT_EQ(back->getDesignsList()->DesignCount(), doc->getDesignsList()->DesignCount());
    EXPECT_EQ(back->getDesignsList()->CShDesignAt(0)->GetDisplayRectangle().left,
              doc->getDesignsList()->CShDesignAt(0)->GetDisplayRectangle().left);

    // Direve mode: nothing written, nothing shown.
    doc->setDireveMode(true);
    // The refusal comes back as no data plus the kDocumentSaveCancelled text, which is distinct
    // from the message an empty project gives further down.
    EXPECT_FALSE(doc->DataOfType(kQh4DocumentType, error));
    EXPECT_EQ(error, kDocumentSaveCancelled);
    const std::string target = Temp("direve.qh4");
    // Starts as true so that the check passes only if the completion callback really ran and
    // reported failure.
    bool saved = true;
    doc->SaveToUrl(Foundation::Url::FileUrlWithPath(target), kQh4DocumentType, SaveOperation::SaveAs,
                   [&](bool ok, const std::string&) { saved = ok; });
    harness.RunUntilIdle();
    EXPECT_FALSE(saved);
    EXPECT_FALSE(fs::exists(target));
    doc->setDireveMode(false);

    // An empty project.
    auto empty = MakeEmbroideryDocument();
    // An empty project is refused with an ordinary error, carrying text, code and domain, where
    // the mode above reports a cancelled save.
    EXPECT_FALSE(empty->DataOfType(kQh4DocumentType, error));
    EXPECT_EQ(error, "No stitch data to save.");
    ASSERT_TRUE(empty->LastError());
    EXPECT_EQ(empty->LastError()->code, 3);
    EXPECT_EQ(empty->LastError()->domain, std::string(kEmbroideryErrorDomain) + ".SaveQh4");
}

TEST_F(EmbroideryDocumentTest, SavePanelStartsInMyDesignsThenInTheLastSavesFolder)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    std::vector<std::string> folders;
    const std::string elsewhere = Temp("elsewhere");
    fs::create_directory(elsewhere);
    // Two saves in a row: the first panel shows the starting folder, the second shows whether the
    // folder chosen in the first was remembered.
    for (const std::string& target : {elsewhere + "/a.qh4", elsewhere + "/b.qh4"}) {
        harness.AnswerModal([&](ModalRequest& r) {
            // The folder is noted before SetURLs, so it is the one the panel opened with and not
            // the one belonging to the answer.
            folders.push_back(r.panel->DirectoryURL());
            r.panel->SetURLs({Foundation::Url::FileUrlWithPath(target).AbsoluteString()});
            return kModalResponseOK;
        });
        doc->RunSavePanel(SaveOperation::SaveAs);
        harness.RunUntilIdle();
        EXPECT_TRUE(fs::exists(target));
    }
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], Home("/Skeinhub/My Designs/"));
    // The folder must exist on disk as well as be named by the panel, although this test never
    // creates it.
    EXPECT_TRUE(fs::is_directory(Home("/Skeinhub/My Designs/")));
    EXPECT_EQ(folders[1], elsewhere + "/");
}

// ---- hoop, undo and the change step

TEST_F(EmbroideryDocumentTest, HoopGivesTheDocumentAreaAndBecomesTheDefault)
{
    auto doc = MakeEmbroideryDocument();
    auto hoop = doc->hoopId();
    ASSERT_TRUE(hoop);
    const auto size = hoop->hoopSize();
    // The margins add 400 to each side length whatever the hoop: a hoop of 1000 by 1800 gives an
    // area of 1400 by 2200.
    EXPECT_DOUBLE_EQ(doc->documentSize().width, size.width + 400);
    EXPECT_DOUBLE_EQ(doc->documentSize().height, size.height + 400);

    int announced = 0;
    auto token = Foundation::Observe(doc, "hoopId", 0, [&](const Foundation::ObservedChange&) { ++announced; });
    // The hoop is not replaced here, so the notice comes from the call itself. At least one notice
    // is required and more are accepted.
    doc->hoopHasBeenChanged();
    EXPECT_GE(announced, 1);
    auto stored = SharedData::Shared().configureSettings().defaultHoop();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isEqualToHoop(*hoop));
}

TEST_F(EmbroideryDocumentTest, AZeroByZeroHoopGivesTheMarginsAloneAndDividesNowhere)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    // Zero by zero still yields a hoop object and not null, so the document has to cope with a
    // real hoop that has no area.
    auto empty = QORHoopIdentifier::enterSizeHoopWithWidth(0, 0);
    ASSERT_TRUE(empty);
    doc->setHoopId(empty);
    EXPECT_DOUBLE_EQ(doc->documentSize().width, 2 * kDocumentMargin);
    EXPECT_DOUBLE_EQ(doc->documentSize().height, 2 * kDocumentMargin);
    // The in-hoop check, the change step and a full redraw with nothing to fit into.
    doc->updateInHoop();
    // Option 2 goes through the hoop check and a redraw; the idle run then lets the drawing
    // happen, so a division by the empty size would show up in these steps.
    doc->updateDocumentWithOption(2, "Hoop");
    harness.RunUntilIdle();
    EXPECT_FALSE(harness.RecordingText(*doc->WindowForSheet()).empty());
    EXPECT_EQ(doc->getDesignsList()->DesignCount(), 1u);
}

TEST_F(EmbroideryDocumentTest, ThreeStepsUndoneAndRedoneFromTheEditMenu)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    // Looks the design up again on every call, so the reading stays right even if undo or redo
    // puts a different element object in the list.
    const auto left = [&] { return doc->getDesignsList()->CShDesignAt(0)->GetDisplayRectangle().left; };
    // Entry 0 is the opened state and entry i the position after the i-th step, which is the
    // indexing both loops below depend on.
    std::vector<int32_t> lefts{left()};
    for (const char* name : {"Move", "Nudge", "Shift"}) {
        dynamic_cast<EmbroideryEditing::IMovableDesignElement&>(*doc->getDesignsList()->CShDesignAt(0)).Offset(100, 0, false);
        doc->updateDocumentWithOption(0, name);
        harness.RunUntilIdle(); // one event, one undo group
        lefts.push_back(left());
    }
    harness.RunUntilIdle();
    EXPECT_EQ(Title(0), "Undo Shift");
    // Undoing the i-th step must bring back entry i - 1: with i = 3 "Undo Shift" returns to entry
    // 2, and with i = 1 "Undo Move" returns to entry 0, the opened state.
    for (int i = 3; i > 0; --i) {
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + Title(0)));
        EXPECT_EQ(left(), lefts[i - 1]);
    }
    // The empty title means Undo is disabled: the opened state is the bottom of the history and
    // cannot itself be undone.
    EXPECT_EQ(Title(0), "");
    EXPECT_EQ(Title(1), "Redo Move");
    // Redo runs the other way: i = 1 takes "Redo Move" to entry 1, and i = 3 ends at entry 3,
    // where the edits had stopped.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + Title(1)));
        EXPECT_EQ(left(), lefts[i]);
    }
}

TEST_F(EmbroideryDocumentTest, ChangeStepOptions)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    auto wc = doc->mainWindowController();
    struct Case {
        int option;
        const char* name;
        bool checkpoint;
        std::size_t redraws;
    };
    // Option 0 redraws; 1 refreshes only the (coming) control panel; 2 rechecks the hoop,
    // which redraws; a nameless step records nothing.
    for (const Case c : {Case{0, "Zero", true, 1}, Case{1, "One", true, 0}, Case{2, "Two", true, 1}, Case{0, nullptr, false, 1}}) {
        SCOPED_TRACE(c.option);
        // Both counters are taken as differences, since earlier cases in the loop have already
        // raised them.
        const int before = doc->getCommonDocument()->History().Level();
        const std::size_t redraws = wc->UpdateCount();
        // The counters are read straight after this call without running the loop, so the
        // checkpoint and the redraw must both be done by the time it returns.
        doc->updateDocumentWithOption(c.option, c.name);
        EXPECT_EQ(doc->getCommonDocument()->History().Level(), before + (c.checkpoint ? 1 : 0));
        EXPECT_EQ(wc->UpdateCount() - redraws, c.redraws);
        // The nameless step has a null name, which cannot be compared as a string.
        if (c.name) {
            EXPECT_EQ(doc->undoString(), c.name);
        }
    }
}

TEST_F(EmbroideryDocumentTest, NextDesignPositionsGoRoundInRings)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    auto list = doc->getDesignsList();
    // Entry n - 1 is the place offered when n designs are present. Steps of 400 go once round the
    // centre in eight places, from (0, 400) to (-400, 400); the ninth starts the next ring at (0,
    // 800).
    const std::vector<CommonTypes::PointI> expected = {{0, 400},    {400, 400},   {400, 0},   {400, -400}, {0, -400},
                                                       {-400, -400}, {-400, 0}, {-400, 400}, {0, 800}};
    for (size_t n = 1; n <= expected.size(); ++n) {
        SCOPED_TRACE(n);
        // Tops the list up with clones until it holds n designs, so every turn adds to the one
        // before. With n = 1 the opened design is enough and nothing is added.
        while (list->NbOfDesigns(false) < n)
            list->Add(std::shared_ptr<EmbroideryEditing::IBaseElement>(list->CShDesignAt(0)->Clone(true)));
        // Asking twice for one count must give the same point: the position follows from the
        // number of designs and is not used up by the call.
        EXPECT_EQ(doc->getDesignScreenPosition().x, expected[n - 1].x);
        EXPECT_EQ(doc->getDesignScreenPosition().y, expected[n - 1].y);
    }
    // With no designs at all the horizontal position is the centre.
    EXPECT_EQ(MakeEmbroideryDocument()->getDesignScreenPosition().x, 0);
}

TEST_F(EmbroideryDocumentTest, ValidationRowsAndTheLogLineOfAMissingRule)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    auto file = Application::Shared()->MainMenu()->ItemWithTitle("File")->Submenu();
    // Updates the File menu on each call, so a mode switched just before is already reflected in
    // the answer.
    auto enabled = [&](const char* title) {
        file->Update();
        return file->ItemWithTitle(title)->IsEnabled();
    };
    EXPECT_TRUE(enabled("Save"));
    EXPECT_TRUE(enabled("Save As…"));
    EXPECT_TRUE(enabled("Revert to Saved"));
    doc->setDireveMode(true);
    EXPECT_FALSE(enabled("Save"));
    EXPECT_FALSE(enabled("Save As…"));
    EXPECT_FALSE(enabled("Revert to Saved"));
    doc->setDireveMode(false);

    // Without a file there is nothing to revert to.
    std::string error;
    auto untitled = std::dynamic_pointer_cast<EmbroideryDocument>(Controller()->OpenUntitledDocumentAndDisplay(true, error));
    ASSERT_TRUE(untitled);
    // Makes the untitled document the one the menu is validated against; until then the flower
    // document's window was key.
    untitled->WindowForSheet()->MakeKeyAndOrderFront();
    EXPECT_FALSE(enabled("Revert to Saved"));

    // An action the document has no validation rule for is allowed, so such an item stays enabled
    // and is not greyed out.
    auto item = Foundation::Make<MenuItem>("Mystery", Sel("mystery:"));
    EXPECT_TRUE(untitled->validateUserInterfaceItem(Foundation::Value(std::static_pointer_cast<Foundation::Object>(item))));
}

// ---- faults mended

TEST_F(EmbroideryDocumentTest, EditsBeforeStitchEditingStillAskOnClose)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    MoveFirst(*doc, 150);
    harness.RunUntilIdle();
    ASSERT_TRUE(doc->IsDocumentEdited());
    // The designs are selected before edit mode is entered on them.
    doc->getDesignsList()->SetAllDesignsSelected(true);
    doc->getCommonDocument()->InitializeEditMode();
    // Entering stitch editing must not reset the edited state, or closing would drop the earlier
    // move without a question.
    EXPECT_TRUE(doc->IsDocumentEdited());
    bool asked = false;
    // Only an alert counts as having been asked. The answer is Cancel, so the close is called off.
    harness.AnswerModal([&](ModalRequest& r) {
        asked = r.alert != nullptr;
        return kCloseReviewCancel;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Close"));
    harness.RunUntilIdle();
    EXPECT_TRUE(asked);
}

TEST_F(EmbroideryDocumentTest, AnEmptyProjectIsNotEdited)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    MoveFirst(*doc, 150);
    ASSERT_TRUE(doc->IsDocumentEdited());
    auto list = doc->getDesignsList();
    // The elements are gathered first and deleted in one call, because deleting inside the index
    // loop would shift the ones still to come. The raw pointers are borrowed from the list, which
    // owns the elements.
    std::vector<const EmbroideryEditing::IBaseElement*> all;
    for (size_t i = 0; i < list->DesignCount(); ++i)
        all.push_back(list->CShDesignAt(i).get());
    list->DeleteElementsAndEmptyGroups(all);
    // The flag is read directly after the deletion, with no change step and no idle run: an empty
    // list by itself makes the document count as unedited, despite the recorded move.
    EXPECT_FALSE(doc->IsDocumentEdited());
}

TEST_F(EmbroideryDocumentTest, AutosaveLeavesTheUsersFileAndRevertReturnsToTheSave)
{
    const std::string path = Flower();
    auto doc = Open(path);
    ASSERT_TRUE(doc);
    // Bytes and position are taken before the move: the bytes show that autosave left the file
    // alone, the position is what revert must restore.
    const auto before = Services::Testing::ReadBytes(path);
    const int32_t savedLeft = doc->getDesignsList()->CShDesignAt(0)->GetDisplayRectangle().left;
    MoveFirst(*doc, 250);
    harness.RunUntilIdle();
    // Moves the harness clock one past the autosave interval, so the autosave falls due without
    // real waiting.
    harness.Advance(AppKit::kDefaultAutosaveInterval + 1);
    harness.RunUntilIdle();
    EXPECT_EQ(Services::Testing::ReadBytes(path), before);
    // The autosaved contents have a location of their own, which is why the user's file can stay
    // as it was.
    EXPECT_FALSE(doc->AutosavedContentsUrl().path.empty());
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    ASSERT_TRUE(harness.ChooseMenuItem("File/Revert to Saved"));
    harness.RunUntilIdle();
    EXPECT_EQ(doc->getDesignsList()->CShDesignAt(0)->GetDisplayRectangle().left, savedLeft);
}

TEST_F(EmbroideryDocumentTest, AFailedRevertLeavesDesignsHoopAndHistory)
{
    const std::string path = Flower();
    auto doc = Open(path);
    ASSERT_TRUE(doc);
    MoveFirst(*doc, 250);
    const int32_t left = doc->getDesignsList()->CShDesignAt(0)->GetDisplayRectangle().left;
    const auto hoop = doc->hoopId();
    // Replaces the document's file with bytes that are no design, so the revert has to read from
    // the same path and fail. Only the temporary copy is overwritten.
    Services::Testing::WriteBytes(path, std::vector<uint8_t>(100, 0x42));
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    std::string message;
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            message = r.alert->InformativeText();
        return kAlertFirstButtonReturn;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("File/Revert to Saved"));
    harness.RunUntilIdle();
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(doc->getDesignsList()->CShDesignAt(0)->GetDisplayRectangle().left, left);
    // Both hoops are checked before they are dereferenced in the comparison below.
    ASSERT_TRUE(hoop && doc->hoopId());
    EXPECT_TRUE(doc->hoopId()->isEqualToHoop(*hoop));
    // The recorded move can still be undone, so the failed read did not clear the history; a
    // freshly opened document answers false here.
    EXPECT_TRUE(doc->validateUndoAction());
}

TEST_F(EmbroideryDocumentTest, AFontNoticeFromAWorkerWaitsForTheMainLoop)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    auto wc = doc->mainWindowController();
    harness.RunUntilIdle();
    const std::size_t before = wc->UpdateCount();
    std::thread worker([] { NtfyFontIsEdited().Notify(std::string("no-such-font")); });
    // Joining first makes sure the notice has been sent, so an unchanged count means it is waiting
    // and not merely late.
    worker.join();
    EXPECT_EQ(wc->UpdateCount(), before);
    harness.RunUntilIdle();
    // No element uses the font: nothing regenerated, nothing redrawn.
    EXPECT_EQ(wc->UpdateCount(), before);
    for (const char* id : {"", "unknown"})
        NtfyFontIsEdited().Notify(std::string(id));
    // Ten thousand different unknown names, sent from the main thread, must likewise drain without
    // a single redraw.
    for (int i = 0; i < 10000; ++i)
        NtfyFontIsEdited().Notify("font-" + std::to_string(i));
    harness.RunUntilIdle();
    EXPECT_EQ(wc->UpdateCount(), before);
}

TEST_F(EmbroideryDocumentTest, AnEditedFontRegeneratesItsLetteringOnceWhenTheMainLoopRuns)
{
    auto doc = Open(Flower());
    ASSERT_TRUE(doc);
    const Studio::Testing::KeptSettingsProviderForEditor kept;
    LetteringFonts::LetteringRoots fonts;
    std::shared_ptr<EmbroideryEditing::CLettering> lettering = EmbroideryEditing::CLettering::CreateElement();
    ASSERT_TRUE(lettering->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), EmbroideryEditing::CLettering::FontLettering));
    lettering->SetLetterEnvelope({0, false, 0});
    lettering->SetLetters(L"Abc");
    // The font, envelope and letters are set before stitches are made, since the stitches are
    // generated from them.
    ASSERT_TRUE(lettering->MakeStitches());
    // The test keeps its own pointer to the element now in the list, so the width function below
    // measures the very object the document regenerates.
    doc->getDesignsList()->AddElements({lettering});
    auto wc = doc->mainWindowController();
    // Lets redraws caused by adding the lettering finish, so that they are not counted in the
    // baseline taken below.
    harness.RunUntilIdle();
    const auto width = [&] {
        const RectI r = lettering->GetDisplayStitchesRectangle();
        return r.right - r.left;
    };
    const auto generated = width();
    const std::size_t drawn = wc->UpdateCount();

    // The font is edited: its A twice as wide.
    FontFixtures::WriteFile(fonts.m_fontPath,
                            LetteringFonts::FontBytes({{'A', {160, "1"}}, {'b', {60, "2"}}, {'c', {40, "2"}}}));
    std::thread worker([] { NtfyFontIsEdited().Notify(std::string(LetteringFonts::kFontUUID)); });
    worker.join();
    // The font file has already changed and the notice is sent, but the stitches keep their old
    // width until the main loop runs.
    EXPECT_EQ(width(), generated);
    EXPECT_EQ(wc->UpdateCount(), drawn);
    harness.RunUntilIdle();
    EXPECT_GT(width(), generated);
    // Exactly one more redraw: the regeneration and its display must not each add their own.
    EXPECT_EQ(wc->UpdateCount(), drawn + 1);
}

TEST_F(EmbroideryDocumentTest, StoredHoopsOfTheWrongKindFallBackToTheCataloguesDefault)
{
    auto* defaults = Application::Shared()->Defaults();
    // Makes a new document on every call, so each result reflects the value stored at that moment.
    const auto fresh = [] { return MakeEmbroideryDocument()->hoopId(); };
    defaults->RemoveValue(kHoopDataKey);
    // With the key removed this is the hoop used when nothing is stored, and the one each bad
    // value must lead back to.
    auto fallback = fresh();
    ASSERT_TRUE(fallback);
    std::vector<uint8_t> noise(300);
    // The noise comes from a formula, so it is the same on every run: bytes wrap at 256, giving 7,
    // 138, then 269 - 256 = 13.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 131 + 7);
    // Bytes that do not decode, a string, an integer and an empty byte array: the last has the
    // right type but no content.
    for (const Foundation::Value& stored : {Foundation::Value(noise), Foundation::Value("UniLarge3"), Foundation::Value(int64_t(5)),
                                            Foundation::Value(std::vector<uint8_t>{})}) {
        defaults->SetObject(kHoopDataKey, stored);
        auto hoop = fresh();
        ASSERT_TRUE(hoop);
        EXPECT_TRUE(hoop->isEqualToHoop(*fallback));
        EXPECT_GT(hoop->hoopSize().width, 0);
    }
}

TEST_F(EmbroideryDocumentTest, TheAttachmentWarningComesOnceAndOnlyForAnAttachmentThread)
{
    const std::string plainPath = Temp("plain.qh4");
    // The plain design comes first because the warning count only adds up; it must still be 0
    // before the ribbon file is opened.
    ASSERT_TRUE(Services::Testing::WriteQh4(plainPath, {Services::Testing::Blocks(2)}));
    ASSERT_TRUE(Open(plainPath));
    harness.RunUntilIdle();
    EXPECT_EQ(QorSoftware::ObjC::EmbellishmentWarningsShown(), 0u);

    auto ribbon = Services::Testing::Blocks(2);
    // The thread is a copy, so the changed manufacturer name takes effect only once SetColour puts
    // it back.
    auto thread = ribbon->GetColour(0);
    thread.manufacturerName = "Embellishment Attachment - Ribbon";
    ribbon->SetColour(0, thread);
    const std::string ribbonPath = Temp("ribbon.qh4");
    ASSERT_TRUE(Services::Testing::WriteQh4(ribbonPath, {ribbon}));
    std::string warned;
    harness.AnswerModal([&](ModalRequest& r) {
        if (r.alert)
            warned = r.alert->MessageText();
        return kAlertFirstButtonReturn;
    });
    ASSERT_TRUE(Open(ribbonPath));
    harness.RunUntilIdle();
    EXPECT_EQ(QorSoftware::ObjC::EmbellishmentWarningsShown(), 1u);
    EXPECT_NE(warned.find("embroidery attachment"), std::string::npos);
}
