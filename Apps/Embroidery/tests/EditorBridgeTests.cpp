// The editor's bridges between the engine and its windows: the document's undo manager,
// the bead decorations and express appliqué sheets the design view asks for, and the
// notices the filmstrip hears.
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Apps/Embroidery/Documents/DocUndoManager.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/EmbroideryViewOSX.h"
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/tests/support/LetteringFonts.h"
#include "Fundamentals/TextEncodings.h"
#include "EmbroideryEditing/Filmstrip/FilmstripNotifications.h"
#include "EmbroideryEditing/Window/StitchEditWindow.h"
#include "EmbroideryEditing/tests/support/TestApplique.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "Platform/AppKit/Event.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/ObjectViews/Decorations/QorDecorationsWC.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"
#include "CanFileManager/MyObject.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionModel.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
namespace fs = std::filesystem;

namespace {

// Runs the editor on a scratch copy of the sample design and drives it from both sides. A test
// changes the engine's document or calls a bridge method of the design view directly, lets the
// harness run until idle, and then reads the attached sheet, the Edit menu and the engine's
// history level. SetUp leaves the open document in doc, and the helpers for the view, the beads
// and the sheet all start from it. A history level noted before a sheet opens is the usual measure
// of how many undo steps the sheet made.
class EditorBridgeTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override
    {
        // Only the copy is opened, so whatever a test does to the document cannot reach the sample
        // that other tests start from.
        const std::string flower = Temp("Flower.qh4");
        fs::copy_file(QOR_SAMPLE_DESIGN, flower);
        Launch({flower});
        // Opening may leave work in the queue; it has to be done before the document and its
        // window are asked for.
        harness.RunUntilIdle();
        doc = Document();
        // A fatal failure here leaves SetUp, and gtest then skips the test body, so tests can use
        // doc without checking it.
        ASSERT_TRUE(doc);
        // AppKit routes menu commands without a fixed target through the key window, so the
        // document's window has to be key before a test chooses Undo or Redo.
        doc->WindowForSheet()->MakeKeyAndOrderFront();
    }
    // Looks the view up at each call instead of storing it. The cast gives null if the editing
    // view holds a design view of another class.
    std::shared_ptr<CEmbroideryViewOSX> Bridge()
    {
        return std::dynamic_pointer_cast<CEmbroideryViewOSX>(doc->mainWindowController()->EditingView()->DesignView());
    }
    // Answers the title of the Edit menu item at this index, or an empty string if the item is
    // disabled, so one comparison checks both name and enabling. Index 0 is Undo and index 1 is
    // Redo.
    std::string EditTitle(int index)
    {
        auto edit = Application::Shared()->MainMenu()->ItemWithTitle("Edit")->Submenu();
        // The menu has to be updated first, or the titles and enabling read below would be those
        // of an earlier state.
        edit->Update();
        return edit->Items()[size_t(index)]->IsEnabled() ? edit->Items()[size_t(index)]->Title() : "";
    }
    // A selected bead line of the test bead, spaced 3 mm.
    std::shared_ptr<EmbroideryEditing::CBeads> AddBeadLine()
    {
        std::shared_ptr<EmbroideryEditing::CBeads> beads(EmbroideryEditing::CBeads::CreateElement());
        beads->AddBeadsLine(QorTest::TestBeadSettings(), {{0, 0}, {300, 0}}, {1, 1});
        doc->getDesignsList()->Add(beads);
        // Everything else is deselected first, so that the bead line is the one selected design.
        // The element and its single beads are selected separately, and the tests need both.
        doc->getDesignsList()->SetAllDesignsSelected(false);
        beads->SetSelected(true);
        beads->SetAllBeadsSelected(true);
        // Recording the bead line as a step of its own keeps it apart from what a sheet does next:
        // undoing the sheet's step then goes back to these beads instead of removing them. The
        // name matters, as a nameless checkpoint records nothing.
        doc->undoCheckpoint("Add beads");
        harness.RunUntilIdle();
        return beads;
    }

    // The controller of the sheet on the document's window.
    template <class Controller> std::shared_ptr<Controller> SheetController()
    {
        // The result is null both when no sheet is attached and when the sheet belongs to another
        // kind of controller, so a single ASSERT_TRUE on it checks that the right sheet opened.
        auto sheet = doc->WindowForSheet()->AttachedSheet();
        return sheet ? std::dynamic_pointer_cast<Controller>(sheet->GetWindowController()) : nullptr;
    }
    // Asks the document's list again at each call, so a test reads the beads the document holds
    // now and not a pointer it took before an Apply or an Undo. Null if the list has no beads.
    std::shared_ptr<EmbroideryEditing::CBeads> CurrentBeads()
    {
        std::shared_ptr<EmbroideryEditing::CBeads> found;
        doc->getDesignsList()->EnumerateElements<EmbroideryEditing::CBeads>(
            true, [&](const std::shared_ptr<EmbroideryEditing::CBeads>& b) {
                found = b;
                return false;
            });
        return found;
    }

    std::shared_ptr<EmbroideryDocument> doc;
};

// The test bead kind as a bead folder describes it, its menu entry "Stone tip…".
void InstallStoneTipBeads(QorTest::ScratchFolder& folder)
{
    // The tooltip supplies the words the tests look for at the start of a menu title; the rest of
    // the title is left open.
    folder.write("beads/b.qorres",
                 QorTest::Descriptor("bead", QorTest::kTestBeadType, "Crystal", {},
                                     ",\"tooltip\":{\"en\":\"Stone tip\"}\n,\"beadType\":\"stone\"\n"
                                     ",\"defaultRGB\":\"FF8000\"\n,\"defaultSize\":\"20\"\n"
                                     ",\"displayOrder\":\"1\"\n,\"materialParameters\":{\"surfaceImage\":\"s\","
                                     "\"blendMultiplyOverlay\":\"1\",\"blendSolid\":\"1\"}\n"));
    // Just the path goes into the setting. The folder stays the caller's, who keeps it in scope
    // for as long as the bead kind is needed.
    QorTest::InstallSettings({{"BeadsSystemRootFolder", folder.wpath("beads")}});
}

uint16_t BeadSize(const EmbroideryEditing::CBeads& beads) { return beads.Records().elements.at(0).Size; }

} // namespace

// ---- the undo manager

TEST_F(EditorBridgeTest, UndoManagerTakesNamesAndEnablingFromTheEngine)
{
    // The document hands out its undo manager as the platform's type; the cast proves that it is
    // the engine-backed one.
    auto manager = std::dynamic_pointer_cast<DocUndoManager>(doc->GetUndoManager());
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->document(), doc);
    EXPECT_FALSE(manager->CanUndo()); // the opened state

    // This one named checkpoint feeds the whole round trip: its name has to appear behind "Undo",
    // move to "Redo" once it is undone, and come back after the redo.
    doc->undoCheckpoint("Properties");
    harness.RunUntilIdle();
    EXPECT_EQ(EditTitle(0), "Undo Properties");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Properties"));
    // Empty means disabled: the only step has been undone, so nothing is left to undo.
    EXPECT_EQ(EditTitle(0), "");
    EXPECT_EQ(EditTitle(1), "Redo Properties");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Redo Properties"));
    EXPECT_EQ(EditTitle(0), "Undo Properties");

    // A nameless checkpoint records nothing, on the engine nor on the platform stack.
    const int level = doc->getCommonDocument()->History().Level();
    // The level was read just before, so any step recorded here would show as a difference; the
    // undo name must still be that of the last named checkpoint.
    doc->undoCheckpoint("");
    EXPECT_EQ(doc->getCommonDocument()->History().Level(), level);
    EXPECT_EQ(manager->UndoActionName(), "Properties");

    // A step the platform stack never heard of still enables Undo.
    manager->RemoveAllActions();
    // The qualified call goes past the override and asks the platform stack alone, which has just
    // been emptied. The unqualified call on the next line still answers yes, because the engine's
    // history holds the "Properties" step.
    EXPECT_FALSE(manager->UndoManager::CanUndo());
    EXPECT_TRUE(manager->CanUndo());
}

TEST_F(EditorBridgeTest, UndoManagerWithoutADocumentAnswersNoAndDoesNothing)
{
    // Made on its own and never given a document, so each question has to be answered without an
    // engine to ask.
    auto manager = Foundation::Make<DocUndoManager>();
    EXPECT_FALSE(manager->CanUndo());
    EXPECT_FALSE(manager->CanRedo());
    EXPECT_EQ(manager->UndoActionName(), "");
    EXPECT_EQ(manager->RedoActionName(), "");
    // There is nothing to check afterwards; the point is that both calls return without a document
    // behind them.
    manager->Undo();
    manager->Redo();
    // A document that went: the same answers.
    {
        // The test's own reference ends with this block. The manager has to cope with the document
        // going away under it, so the checks after the block repeat some of those made without a
        // document.
        auto gone = MakeEmbroideryDocument();
        manager->setDocument(gone);
    }
    EXPECT_FALSE(manager->CanUndo());
    manager->Undo();
}

// In stitch editing Undo and Redo step the engine; the platform stack keeps its steps.
TEST_F(EditorBridgeTest, StitchEditingUndoLeavesThePlatformStackAlone)
{
    // Puts one known step on the platform stack, so that the test has a name to compare once
    // stitch editing has begun.
    doc->undoCheckpoint("Before");
    harness.RunUntilIdle();
    auto manager = std::dynamic_pointer_cast<DocUndoManager>(doc->GetUndoManager());
    // Stitch editing works on chosen designs, so all are selected before the mode is entered.
    doc->getDesignsList()->SetAllDesignsSelected(true);
    auto stitchEdit = std::make_shared<EmbroideryEditing::CEmbroideryStEditViewOSX>(
        doc->getCommonDocument(), doc->mainWindowController()->EditingView());
    ASSERT_TRUE(EmbroideryEditing::EnterStitchEditMode(*doc->getCommonDocument(), stitchEdit));
    ASSERT_TRUE(doc->editMode());
    // Read through the base class, as are the checks after Undo and Redo: the override would
    // answer for the engine, while this test is about what the platform stack still holds.
    const std::string platformName = manager->UndoManager::UndoActionName();
    EXPECT_EQ(platformName, "Before");
    manager->Undo();
    manager->Redo();
    EXPECT_EQ(manager->UndoManager::UndoActionName(), platformName);
    EXPECT_TRUE(manager->UndoManager::CanUndo());
    // A step undone on the platform stack and not redone would be waiting here as a redo.
    EXPECT_FALSE(manager->UndoManager::CanRedo());
    // Leaves the mode so that the fixture is not taken down in the middle of stitch editing.
    EXPECT_TRUE(EmbroideryEditing::LeaveStitchEditMode(*doc->getCommonDocument()));
}

// ---- the bead decorations sheet

TEST_F(EditorBridgeTest, BeadSheetAppliesFromTheLastAppliedAndOneUndoStepsBack)
{
    auto beads = AddBeadLine();
    // The starting size has to differ from both sizes applied below, or an Apply that did nothing
    // could pass.
    ASSERT_EQ(BeadSize(*beads), 20);
    // The false comes back as enabledRotation() on the sheet; the cancel test passes true and
    // expects the opposite. The bead handed over is the line's first, whose properties the sheet
    // is opened for.
    Bridge()->UI_EditDecorationProperties(beads->Records().elements.at(0), false, nullptr);
    harness.RunUntilIdle();
    auto sheet = SheetController<QorDecorationsWC>();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->enabledRotation());
    EXPECT_FALSE(sheet->enabledLineOfDeco());
    // Collects the size after each Apply, so that one comparison shows both results. If the second
    // Apply still looked for beads of the original size 20, it would find none and the list would
    // read 30, 30.
    std::vector<uint16_t> seen;
    for (int size : {30, 40}) {
        sheet->beadInfoUI()->setSelectedSize(BeadInfoUI::SizeEntry("size", size));
        harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "Apply"));
        harness.RunUntilIdle();
        seen.push_back(BeadSize(*CurrentBeads()));
    }
    // The second Apply found the beads the first had changed.
    EXPECT_EQ(seen, (std::vector<uint16_t>{30, 40}));
    // The 40 is already applied, so OK has nothing new to store; it has to close the sheet and
    // leave the size alone.
    harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "OK"));
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    EXPECT_EQ(BeadSize(*CurrentBeads()), 40);
    EXPECT_EQ(EditTitle(0), "Undo Modify decoration properties");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Modify decoration properties"));
    // The size went 20, 30, 40, with one step for each Apply. One undo therefore gives 30. It
    // would give 20 if the sheet had recorded a single step for both, and 40 if OK had added a
    // step of its own.
    EXPECT_EQ(BeadSize(*CurrentBeads()), 30);
}

// The user's road: a right click on the beads offers the bead kind with its picture;
// choosing it opens the bead sheet on the document's window.
TEST_F(EditorBridgeTest, RightClickOnBeadsOpensTheBeadSheet)
{
    QorTest::ScratchFolder folder;
    InstallStoneTipBeads(folder);
    AddBeadLine();
    auto view = doc->mainWindowController()->EditingView();
    Event right;
    right.type = EventType::RightMouseDown;
    // {150, 0} is the middle of the line from {0, 0} to {300, 0}. The point goes from design to
    // view coordinates and then, with a null target view, to the window coordinates an event
    // carries.
    right.locationInWindow = view->ConvertPointToView(view->ViewPointForDesign({150, 0}), nullptr);
    // Builds the menu without showing it, to learn the full title of the bead entry and check its
    // picture. The same click is then made for real through the harness, which is told that title
    // as its answer.
    auto menu = view->MenuForEvent(right);
    ASSERT_TRUE(menu);
    std::string bead;
    for (const auto& item : menu->Items())
        if (item->Title().rfind("Stone tip", 0) == 0) {
            bead = item->Title();
            EXPECT_TRUE(item->IsEnabled());
            EXPECT_TRUE(item->Image());
        }
    ASSERT_FALSE(bead.empty());
    // The answer has to be queued before the click, because the menu pops up and waits for a
    // choice while the click is being handled.
    harness.AnswerContextMenu(bead);
    harness.RightClick(view, view->ViewPointForDesign({150, 0}));
    harness.RunUntilIdle();
    auto sheet = SheetController<QorDecorationsWC>();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->enabledRotation());
    // Closes the sheet again, so that the test does not end with it still attached to the window.
    harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "Cancel"));
    harness.RunUntilIdle();
}

TEST_F(EditorBridgeTest, CancelledBeadSheetChangesNothing)
{
    auto beads = AddBeadLine();
    // Read after AddBeadLine has made its checkpoint, so the level must be exactly the same once
    // the sheet is cancelled.
    const int level = doc->getCommonDocument()->History().Level();
    Bridge()->UI_EditDecorationProperties(beads->Records().elements.at(0), true, nullptr);
    harness.RunUntilIdle();
    auto sheet = SheetController<QorDecorationsWC>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->enabledRotation());
    // A size far from the line's 20: if Cancel let the choice through, the check below would read
    // 90.
    sheet->beadInfoUI()->setSelectedSize(BeadInfoUI::SizeEntry("size", 90));
    harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "Cancel"));
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    EXPECT_EQ(BeadSize(*CurrentBeads()), 20);
    EXPECT_EQ(doc->getCommonDocument()->History().Level(), level);
}

// ---- the lettering's handles menu

TEST_F(EditorBridgeTest, LetteringHandlesMenuPopsUpForTheView)
{
    // Sets up the test fonts. It comes before the lettering is given its font and stays in scope
    // to the end, because kFontUUID names one of these fonts.
    LetteringFonts::LetteringRoots fonts;
    std::shared_ptr<EmbroideryEditing::CLettering> lettering = EmbroideryEditing::CLettering::CreateElement();
    ASSERT_TRUE(lettering->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), EmbroideryEditing::CLettering::FontLettering));
    lettering->SetLetters(L"Abc");
    ASSERT_TRUE(lettering->MakeStitches());
    doc->getDesignsList()->AddElements({lettering});
    // An empty title chooses no entry, which dismisses the menu.
    harness.AnswerContextMenu("");
    Bridge()->showLetteringHandlesMenu(*lettering);
    // The queued answer is used up only by a menu that really appears. Had the bridge shown none,
    // one answer would still be pending.
    EXPECT_EQ(harness.PendingAnswers(), 0u); // popped up and dismissed
}

// ---- express appliqué

TEST_F(EditorBridgeTest, ExpressAppliqueTellsWhatItFoundBeforeAskingForFabric)
{
    // One round of the test: how many pieces the bridge is handed, the text the alert must show,
    // and whether the fabric sheet follows.
    struct Case {
        size_t pieces;
        std::string told;
        bool sheet;
    };
    // With no pieces the user is told so and nothing opens. With two, the count appears in the
    // message and the sheet opens next.
    const Case cases[] = {
        {0, "No appliqué stitches have been found", false},
        {2, "Found and added 2 potential appliqué piece(s). Review and remove any unwanted pieces.", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> told;
        // Takes the place of the user at modal alerts: it notes the text of each alert and answers
        // with the first button, so the run does not wait.
        harness.AnswerModal([&](ModalRequest& request) {
            if (request.alert) {
                EXPECT_EQ(request.alert->MessageText(), "Express Appliqué");
                EXPECT_EQ(request.alert->Style(), AlertStyle::Informational);
                told.push_back(request.alert->InformativeText());
            }
            return long(kAlertFirstButtonReturn);
        });
        // The parentheses choose the count-and-value constructor: c.pieces copies of the pair {0,
        // 0}. For the second case that is two equal pairs, as just the number of pieces matters
        // here.
        const std::vector<std::pair<unsigned long, unsigned long>> pieces(c.pieces, {0, 0});
        const int level = doc->getCommonDocument()->History().Level();
        Bridge()->UI_CreateQuickApplique(pieces, {}, {}, {}, nullptr);
        harness.RunUntilIdle();
        // Comparing the whole list also proves that exactly one alert came up, neither none nor a
        // second.
        EXPECT_EQ(told, std::vector<std::string>{c.told}) << c.pieces;
        auto sheet = SheetController<AppliqueSelectionWC>();
        ASSERT_EQ(bool(sheet), c.sheet) << c.pieces;
        if (sheet) {
            // Here the sheet offers margins for the pieces. The sheet opened for a single existing
            // piece, in the fabric test further down, has no such controls.
            EXPECT_TRUE(sheet->HasAppliquePieceMarginControls());
            EXPECT_FALSE(sheet->HasAppliqueMatchPlacementLineControl());
            harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "Cancel"));
            harness.RunUntilIdle();
            EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
        }
        // Although the message speaks of pieces added, cancelling the sheet leaves the history as
        // it was, and so does finding none.
        EXPECT_EQ(doc->getCommonDocument()->History().Level(), level); // nothing added
    }
}

TEST(QuickAppliqueMargin, TenthsOfAMillimetreRoundedHalfAwayAndBadMarginsRefused)
{
    // A margin in millimetres becomes whole tenths: 1.25 mm is 12.5 and rounds to 13, 1.24 mm is
    // 12.4 and rounds to 12, and 0.05 mm is 0.5 and rounds up to 1. Not-a-number, negative and
    // infinite margins give no value, and nor does 1e9 mm, whose 1e10 tenths exceed the largest
    // int32_t, 2147483647.
    const std::pair<double, optional<int32_t>> cases[] = {
        {1.25, 13}, {1.24, 12}, {0.0, 0}, {10.0, 100}, {0.05, 1},
        {std::numeric_limits<double>::quiet_NaN(), {}}, {-5.0, {}}, {1e9, {}},
        {std::numeric_limits<double>::infinity(), {}},
    };
    // The optionals are compared whole, so a margin of zero, which holds the value 0, is not
    // confused with a refused one, which holds nothing.
    for (const auto& [mm, units] : cases)
        EXPECT_EQ(QuickAppliqueMarginUnits(mm), units) << mm;
}

// ---- the filmstrip's notices

TEST_F(EditorBridgeTest, FilmstripHearsDocumentChangesAndSelectionChanges)
{
    // The observer writes into this list by reference, so it has to be removed before the list
    // goes out of scope.
    std::vector<EmbroideryEditing::AppToFSMsg> heard;
    EmbroideryEditing::AppToFSChannel::Token token = 0;
    // The channel is reached only inside the callback; the token is carried out of it because
    // removing the observer later needs it.
    EmbroideryEditing::AccessAppToFSNtfy([&](EmbroideryEditing::AppToFSChannel& channel) {
        token = channel.AddObserver([&](const EmbroideryEditing::AppToFSMsg& m) { heard.push_back(m); });
    });
    // A named checkpoint is what makes the document count as changed. The harness is not run
    // before the observer is removed, so both notices must arrive during the calls themselves.
    doc->undoCheckpoint("Changed");
    Bridge()->OnSelectionChanged();
    EmbroideryEditing::AccessAppToFSNtfy([&](EmbroideryEditing::AppToFSChannel& channel) { channel.RemoveObserver(token); });
    // Exactly two notices, in the order of the calls: a repeated or an extra one fails the test
    // here, before the entries are read.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].document, doc.get());
    EXPECT_EQ(heard[0].kind, EmbroideryEditing::AppToFSMsg::DocumentChanged);
    EXPECT_EQ(heard[1].document, doc.get());
    EXPECT_EQ(heard[1].kind, EmbroideryEditing::AppToFSMsg::SelectionChanged);
}

TEST_F(EditorBridgeTest, EditingIndividuallyShowsGroupContentsInTheFilmstrip)
{
    auto wc = doc->mainWindowController();
    // The starting state is not assumed. The first call must flip the filmstrip's setting in step
    // with the engine's mode, and the second must bring it back.
    const bool before = wc->filmstripDisplayGroupContents();
    doc->getCommonDocument()->DesignEditIndividually();
    EXPECT_EQ(wc->filmstripDisplayGroupContents(), doc->getCommonDocument()->IsIndividualEditMode());
    EXPECT_NE(wc->filmstripDisplayGroupContents(), before);
    doc->getCommonDocument()->DesignEditIndividually();
    EXPECT_EQ(wc->filmstripDisplayGroupContents(), before);
}

// ---- the appliqué fabric sheet of a piece

namespace {

// The appliqué design of three pieces added to the flower, its first piece chosen with
// the piece tool (as the appliqué panel starts it). Answers the design's index.
int AddAppliqueDesignAndChooseItsFirstPiece(EmbroideryDocument& doc, CEmbroideryViewOSX& view)
{
    // The pointer is kept because the loop below finds the design's index by identity.
    auto design = QorTest::ThreePieces();
    auto list = doc.getDesignsList();
    list->Add(design);
    // Makes adding the design a step of its own, so the levels the tests read afterwards already
    // include it.
    doc.undoCheckpoint("Add appliqué");
    view.SetAppliqueTool(EmbroideryEditing::CEmbroideryView::eAppliqueEditPiece);
    // A non-fatal check, because gtest's ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(view.AppliqueSelectNext());
    // Stays -1 if the list does not hold the design; the caller that asserts an index of at least
    // 0 stops there.
    int index = -1;
    for (int i = 0; i < int(list->DesignCount()); ++i)
        if (list->CShDesignAt(size_t(i)) == design)
            index = i;
    return index;
}

// The fabric sheet of a fabric piece without a known fabric asks once whether to keep
// the tile among the user's fabrics: no.
void DeclineAddingTheFabric(Headless::Harness& harness)
{
    // Has to be called before the action that raises the question, since the modal request waits
    // for an answer as soon as it comes up.
    harness.AnswerModal([](ModalRequest&) { return long(kAlertSecondButtonReturn); });
}

// Green and blue are the same for every colour made here, so the tests can tell their choices
// apart by red alone.
Qh4::AppliqueData QuickColour(uint8_t red)
{
    Qh4::AppliqueData d;
    d.type = Qh4::AppliqueType::QuickApplique;
    d.quickAppliqueColor = {red, 20, 30};
    return d;
}

} // namespace

TEST_F(EditorBridgeTest, AppliqueFabricSheetAppliesAndConfirmsIntoThePiece)
{
    const int design = AddAppliqueDesignAndChooseItsFirstPiece(*doc, *Bridge());
    ASSERT_GE(design, 0);
    auto list = doc->getDesignsList();
    // The 2 is the stitch at which the design's first piece sits; the same number goes to the
    // bridge below, so the sheet writes back to the piece that is read here.
    const auto piece = list->GetApplique(design, 2);
    ASSERT_TRUE(piece);
    const auto element = std::dynamic_pointer_cast<EmbroideryEditing::CEmbroidery>(list->CShDesignAt(size_t(design)));
    // Kept from before the sheet opens, to show later that changing the fabric left the outline
    // with as many shapes as it had.
    const auto shapes = piece->shapes;
    const int level = doc->getCommonDocument()->History().Level();

    DeclineAddingTheFabric(harness);
    // The sheet gets a copy of the piece's data, so whatever it does to that copy cannot pass for
    // a change stored in the design.
    Bridge()->UI_EditApplique(std::make_shared<Qh4::AppliqueData>(*piece), element, 2, nullptr);
    harness.RunUntilIdle();
    auto sheet = SheetController<AppliqueSelectionWC>();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->HasAppliquePieceMarginControls());
    // Two different reds in turn, each read back from the list, prove that the second Apply
    // reaches the piece the first had already changed.
    for (uint8_t red : {200, 100}) {
        sheet->Model()->SetSelectedAppliqueType(AppliqueSelectionModel::kQuickColor);
        sheet->Model()->SetSelectedQuickColor(QuickColour(red).quickAppliqueColor);
        harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "Apply"));
        harness.RunUntilIdle();
        EXPECT_EQ(list->GetApplique(design, 2)->quickAppliqueColor.red, red);
    }
    // OK waits for the preview of the choice.
    harness.Advance(AppliqueSelectionModel::kPreviewDelay + 0.1);
    harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "OK"));
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
    // Fetched again after OK, since the piece read at the start shows the state before the edits.
    // The last applied red, 100, is the one that has to remain.
    const auto stored = list->GetApplique(design, 2);
    EXPECT_EQ(stored->type, Qh4::AppliqueType::QuickApplique);
    EXPECT_EQ(stored->quickAppliqueColor.red, 100);
    EXPECT_EQ(stored->shapes.size(), shapes.size()); // the outline stays
    // Two Applies made two steps; OK with nothing new none.
    EXPECT_EQ(doc->getCommonDocument()->History().Level(), level + 2);
    EXPECT_EQ(EditTitle(0), "Undo Modify Appliqué");

    // No piece or no design: nothing opens.
    Bridge()->UI_EditApplique(nullptr, element, 2, nullptr);
    Bridge()->UI_EditApplique(std::make_shared<Qh4::AppliqueData>(*stored), nullptr, 2, nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
}

TEST_F(EditorBridgeTest, CancelledAppliqueFabricSheetChangesNothing)
{
    const int design = AddAppliqueDesignAndChooseItsFirstPiece(*doc, *Bridge());
    auto list = doc->getDesignsList();
    // A copy of the data and not the pointer, so that it keeps the original values even if the
    // stored piece were changed in place.
    const auto before = *list->GetApplique(design, 2);
    const int level = doc->getCommonDocument()->History().Level();
    DeclineAddingTheFabric(harness);
    Bridge()->UI_EditApplique(std::make_shared<Qh4::AppliqueData>(before),
                              std::dynamic_pointer_cast<EmbroideryEditing::CEmbroidery>(list->CShDesignAt(size_t(design))),
                              2, nullptr);
    harness.RunUntilIdle();
    auto sheet = SheetController<AppliqueSelectionWC>();
    ASSERT_TRUE(sheet);
    sheet->Model()->SetSelectedAppliqueType(AppliqueSelectionModel::kQuickColor);
    // Chosen but never confirmed; had Cancel stored it, the piece would read back red 7.
    sheet->Model()->SetSelectedQuickColor(QuickColour(7).quickAppliqueColor);
    harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "Cancel"));
    harness.RunUntilIdle();
    EXPECT_EQ(list->GetApplique(design, 2)->quickAppliqueColor.red, before.quickAppliqueColor.red);
    EXPECT_EQ(doc->getCommonDocument()->History().Level(), level);
}

// ---- a lettering's stitch objects

namespace {

// Makes a lettering with one stitch object, adds it to the document and records the step. The
// caller has to hold a LetteringRoots while using it, because the font it names is one of the test
// fonts.
std::shared_ptr<EmbroideryEditing::CLettering> AddLettering(EmbroideryDocument& doc)
{
    std::shared_ptr<EmbroideryEditing::CLettering> lettering = EmbroideryEditing::CLettering::CreateElement();
    EXPECT_TRUE(lettering->SetUUID(Utf8ToUtf16(LetteringFonts::kFontUUID), EmbroideryEditing::CLettering::FontLettering));
    lettering->SetLetters(L"Abc");
    EXPECT_TRUE(lettering->MakeStitches());
    // A stitch object for its letters, as a font's properties give one.
    ShapeListObjects::CShapeList properties;
    // The list owns its objects through unique_ptr, so the new box is wrapped at once. The list
    // itself is local and gone when this function returns.
    properties.push_back(std::unique_ptr<ShapeListObjects::MyObject>(LetteringFonts::Box(0, 0, 5, 5)));
    lettering->SetShapeListProperties(&properties);
    doc.getDesignsList()->AddElements({lettering});
    doc.undoCheckpoint("Add lettering");
    return lettering;
}

// Entries may be null or hold no object, so both are skipped. Null if the lettering has no stitch
// object at all, which the callers of the sheet test assert against.
std::shared_ptr<ShapeListObjects::MyObject> FirstStitchObject(const EmbroideryEditing::CLettering& lettering)
{
    for (const auto& entry : lettering.GetStitchProperties().entries())
        if (entry && entry->object)
            return entry->object;
    return nullptr;
}

} // namespace

TEST_F(EditorBridgeTest, LetteringStitchObjectSheetRecordsOneStepOnOkAndNoneOnCancel)
{
    LetteringFonts::LetteringRoots fonts;
    auto lettering = AddLettering(*doc);
    auto object = FirstStitchObject(*lettering);
    ASSERT_TRUE(object);
    // Cancel goes first, so that the step made by OK is the latest one and its name can be read
    // from the Edit menu after the loop.
    for (const long answer : {kQorCanObjectEditCancel, kQorCanObjectEditOK}) {
        // Read anew in each round, as the expected change is counted from just before the sheet
        // opens.
        const int level = doc->getCommonDocument()->History().Level();
        Bridge()->UI_EditLetteringStitchProperties(lettering.get(), object, nullptr);
        harness.RunUntilIdle();
        auto sheet = SheetController<QorCanObjectEditController>();
        ASSERT_TRUE(sheet) << answer;
        EXPECT_EQ(sheet->Realsize(), QORConfigureSettingsBase::kDefaultRealSize);
        // The window's work area answers the sheet's help: the page of its identifier.
        ASSERT_EQ(sheet->Delegate(), std::dynamic_pointer_cast<QorCanObjectEditControllerDelegate>(
                                         doc->mainWindowController()->EditingView()));
        std::vector<std::string> opened;
        // Help pages are noted in opened instead of being shown. The list belongs to this round,
        // so each round installs its own recorder.
        delegate->SetHelpEnvironment(RecordingHelpEnvironment(opened, nullptr, false));
        // Sent through the sheet's delegate, as its help button would be: the identifier has to
        // come out as the numbered page address checked next.
        sheet->Delegate()->QorCOEControllerShowHelpWithIdentifier(*sheet, "KeyboardShortcuts");
        EXPECT_EQ(opened, std::vector<std::string>{
                              Services::BuiltInHelpBaseUrl(Services::ELaunchSkeinhubHelpApplication::Embroidery) +
                              "index.html#rhmapid=77"});
        harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), answer == kQorCanObjectEditOK ? "OK" : "Cancel"));
        harness.RunUntilIdle();
        EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
        // OK counts as one step even though nothing was changed in the sheet, unlike the appliqué
        // fabric sheet, where OK with nothing new adds none.
        EXPECT_EQ(doc->getCommonDocument()->History().Level(), level + (answer == kQorCanObjectEditOK ? 1 : 0));
    }
    EXPECT_EQ(EditTitle(0), "Undo Modify SuperDesign stitch properties");
    // Nothing to edit: nothing opens.
    Bridge()->UI_EditLetteringStitchProperties(nullptr, object, nullptr);
    Bridge()->UI_EditLetteringStitchProperties(lettering.get(), nullptr, nullptr);
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->WindowForSheet()->AttachedSheet());
}

// The user's road: a right click on the lettering offers its stitch objects by name.
TEST_F(EditorBridgeTest, RightClickOnALetteringsStitchObjectOpensItsSheet)
{
    LetteringFonts::LetteringRoots fonts;
    auto lettering = AddLettering(*doc);
    // Leaves the lettering as the only selected design, so that the context menu is about it and
    // not about the flower.
    doc->getDesignsList()->SetAllDesignsSelected(false);
    lettering->SetSelected(true);
    harness.RunUntilIdle();
    auto view = doc->mainWindowController()->EditingView();
    const auto r = lettering->GetDisplayRectangle();
    // The middle of the lettering's rectangle, halved with 2.0 so that an odd sum keeps its half.
    const Point at{(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0};
    Event right;
    right.type = EventType::RightMouseDown;
    right.locationInWindow = view->ConvertPointToView(view->ViewPointForDesign(at), nullptr);
    auto menu = view->MenuForEvent(right);
    ASSERT_TRUE(menu);
    // The menu lists a stitch object under the name of its sub-type, so the expected name is
    // derived from the object and not written out here.
    const std::string name = *NameOfCanObjectByType(unsigned(ShapeListObjects::ObjectType(
                                                        *FirstStitchObject(*lettering), ShapeListObjects::EObjectType::SubType)),
                                                    true);
    std::string entry;
    // Matches titles that begin with the name and passes over those that open a submenu, since the
    // answer has to be an entry that can be chosen itself.
    for (const auto& item : menu->Items())
        if (item->Title().rfind(name, 0) == 0 && !item->Submenu())
            entry = item->Title();
    ASSERT_FALSE(entry.empty()) << name;
    // Queued ahead of the click, which pops the menu up and takes this title as the choice.
    harness.AnswerContextMenu(entry);
    harness.RightClick(view, view->ViewPointForDesign(at));
    harness.RunUntilIdle();
    auto sheet = SheetController<QorCanObjectEditController>();
    ASSERT_TRUE(sheet);
    harness.Click(harness.ControlWithTitle(*sheet->GetWindow(), "Cancel"));
    harness.RunUntilIdle();
}

// ---- the whole road through the program's menus

namespace {

// Unlike EditorBridgeTest it launches nothing in SetUp, because the file to open must first be
// written by WriteFixture. The test then launches the editor on that file, works through its
// menus, saves, and uses ReadBack to look at the result with a separate engine document.
class EditorMenuScenarioTest : public Studio::Testing::EditorTest {
protected:
    // The flower with a bead line and a design of three appliqué pieces, made and saved
    // through the engine.
    std::string WriteFixture()
    {
        // An engine document without any editor window; it exists just to compose the file.
        auto build = std::make_shared<EmbroideryEditing::CEditingWindowDocument>();
        build->SetEmbroiderySettings(
            std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0}));
        EXPECT_TRUE(build->Open(fs::path(QOR_SAMPLE_DESIGN).wstring()).Succeeded());
        std::shared_ptr<EmbroideryEditing::CBeads> beads(EmbroideryEditing::CBeads::CreateElement());
        // Above the flower, so that a click finds them alone.
        beads->AddBeadsLine(QorTest::TestBeadSettings(), {{0, -600}, {300, -600}}, {1, 1});
        build->GetDesignList()->Add(beads);
        build->GetDesignList()->Add(QorTest::ThreePieces());
        std::vector<unsigned char> bytes;
        // Save hands the file's content back in bytes and answers with an error, if any, so an
        // empty answer is the good one.
        EXPECT_FALSE(build->Save(bytes)); // empty: saved
        const std::string path = Temp("Decorated.qh4");
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    // Opens the file in a fresh engine document, so the checks see what was written to disk and
    // not what the editor still has in memory. Null if the file does not open.
    static std::shared_ptr<EmbroideryEditing::CEditingWindowDocument> ReadBack(const std::string& path)
    {
        auto check = std::make_shared<EmbroideryEditing::CEditingWindowDocument>();
        check->SetEmbroiderySettings(
            std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0}));
        return check->Open(fs::path(path).wstring()).Succeeded() ? check : nullptr;
    }
    // Null if the list holds no beads. It takes the list as a parameter because it serves both the
    // open document and the one read back.
    static std::shared_ptr<EmbroideryEditing::CBeads> BeadsOf(EmbroideryEditing::CDesignElementList& list)
    {
        std::shared_ptr<EmbroideryEditing::CBeads> found;
        list.EnumerateElements<EmbroideryEditing::CBeads>(true, [&](const std::shared_ptr<EmbroideryEditing::CBeads>& b) {
            found = b;
            return false;
        });
        return found;
    }
    // The first piece (stitch 2) of the appliqué design, wherever the list holds it.
    static std::shared_ptr<Qh4::AppliqueData> PieceOf(EmbroideryEditing::CDesignElementList& list)
    {
        // Asks each design in turn for a piece at stitch 2 and takes the first answer, so the
        // caller need not know the design's index.
        for (int i = 0; i < int(list.DesignCount()); ++i)
            if (auto piece = list.GetApplique(i, 2))
                return piece;
        return nullptr;
    }
    std::string EditTitle(int index)
    {
        auto edit = Application::Shared()->MainMenu()->ItemWithTitle("Edit")->Submenu();
        edit->Update();
        return edit->Items()[size_t(index)]->IsEnabled() ? edit->Items()[size_t(index)]->Title() : "";
    }
    // Takes the document as a parameter, since this fixture keeps none of its own.
    template <class Controller> std::shared_ptr<Controller> SheetController(EmbroideryDocument& doc)
    {
        auto sheet = doc.WindowForSheet()->AttachedSheet();
        return sheet ? std::dynamic_pointer_cast<Controller>(sheet->GetWindowController()) : nullptr;
    }
};

} // namespace

// Beads resized from their context menu twice with Apply, confirmed and undone once from
// the Edit menu; a piece given a fabric from the piece tool's context menu; saved from
// the File menu and read back through the engine.
TEST_F(EditorMenuScenarioTest, BeadsAndAppliqueEditedThroughMenusSaveAndReadBack)
{
    QorTest::ScratchFolder folder;
    // The bead kind is installed before the launch, so it is already there when the editor starts.
    InstallStoneTipBeads(folder);
    const std::string file = WriteFixture();
    Launch({file});
    auto doc = Document();
    ASSERT_TRUE(doc);
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    auto view = doc->mainWindowController()->EditingView();
    auto list = doc->getDesignsList();
    ASSERT_TRUE(BeadsOf(*list));
    ASSERT_TRUE(PieceOf(*list));

    // The beads: chosen, then their kind from the context menu.
    harness.ClickAt(view, view->ViewPointForDesign({-900, -650})); // nothing there: nothing chosen
    // The middle of the bead line, which runs from {0, -600} to {300, -600}.
    harness.ClickAt(view, view->ViewPointForDesign({150, -600}));
    // Its beads as the Embellish tab's selection tool chooses them.
    BeadsOf(*list)->SetAllBeadsSelected(true);
    harness.RunUntilIdle();
    Event right;
    right.type = EventType::RightMouseDown;
    right.locationInWindow = view->ConvertPointToView(view->ViewPointForDesign({150, -600}), nullptr);
    std::string bead;
    if (auto menu = view->MenuForEvent(right))
        for (const auto& item : menu->Items())
            if (item->Title().rfind("Stone tip", 0) == 0)
                bead = item->Title();
    ASSERT_FALSE(bead.empty());
    harness.AnswerContextMenu(bead);
    harness.RightClick(view, view->ViewPointForDesign({150, -600}));
    harness.RunUntilIdle();
    auto beadSheet = SheetController<QorDecorationsWC>(*doc);
    ASSERT_TRUE(beadSheet);
    // Two Applies make two steps, which is what lets the single undo below land on 30 and not on
    // 20.
    for (int size : {30, 40}) {
        beadSheet->beadInfoUI()->setSelectedSize(BeadInfoUI::SizeEntry("size", size));
        harness.Click(harness.ControlWithTitle(*beadSheet->GetWindow(), "Apply"));
        harness.RunUntilIdle();
    }
    harness.Click(harness.ControlWithTitle(*beadSheet->GetWindow(), "OK"));
    harness.RunUntilIdle();
    EXPECT_EQ(BeadSize(*BeadsOf(*list)), 40);
    EXPECT_EQ(EditTitle(0), "Undo Modify decoration properties");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Modify decoration properties"));
    // The list is fetched again after the undo, so that the check reads the document's present
    // state.
    list = doc->getDesignsList();
    EXPECT_EQ(BeadSize(*BeadsOf(*list)), 30);

    // The piece: the piece tool as the appliqué panel starts it, then Select Fabric.
    auto design = std::dynamic_pointer_cast<CEmbroideryViewOSX>(view->DesignView());
    design->SetAppliqueTool(EmbroideryEditing::CEmbroideryView::eAppliqueEditPiece);
    // The fabric entry is about the chosen piece, so a piece has to be selected before the context
    // menu is opened.
    ASSERT_TRUE(design->AppliqueSelectNext());
    DeclineAddingTheFabric(harness);
    // Two answers are now waiting for different questions: this one for the context menu, the one
    // before it for the modal question about keeping the fabric.
    harness.AnswerContextMenu("Select Fabric");
    harness.RightClick(view, view->ViewPointForDesign({-50, 0}));
    harness.RunUntilIdle();
    auto fabricSheet = SheetController<AppliqueSelectionWC>(*doc);
    ASSERT_TRUE(fabricSheet);
    fabricSheet->Model()->SetSelectedAppliqueType(AppliqueSelectionModel::kQuickColor);
    fabricSheet->Model()->SetSelectedQuickColor(QuickColour(120).quickAppliqueColor);
    // Lets the preview delay run out, with a tenth to spare, because OK cannot be used before the
    // preview of the choice is there.
    harness.Advance(AppliqueSelectionModel::kPreviewDelay + 0.1);
    harness.Click(harness.ControlWithTitle(*fabricSheet->GetWindow(), "OK"));
    harness.RunUntilIdle();
    EXPECT_EQ(PieceOf(*doc->getDesignsList())->quickAppliqueColor.red, 120);
    EXPECT_EQ(EditTitle(0), "Undo Modify Appliqué");

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    // Saving has to clear the window's edited mark as well as write the file.
    EXPECT_FALSE(doc->WindowForSheet()->IsDocumentEdited());
    auto saved = ReadBack(file);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(BeadsOf(*saved->GetDesignList()));
    // The file must hold 30, the size after the undo, and not the 40 that was confirmed with OK.
    EXPECT_EQ(BeadSize(*BeadsOf(*saved->GetDesignList())), 30);
    ASSERT_TRUE(PieceOf(*saved->GetDesignList()));
    // Both type and colour are checked, since the quick colour means something only on a piece of
    // the quick appliqué type.
    EXPECT_EQ(PieceOf(*saved->GetDesignList())->type, Qh4::AppliqueType::QuickApplique);
    EXPECT_EQ(PieceOf(*saved->GetDesignList())->quickAppliqueColor.red, 120);
}
