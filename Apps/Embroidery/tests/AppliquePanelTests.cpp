// The Appliqué tab: its flags and actions without a document or design view, its title
// under the decomposed key, and the tab chosen in the sample's window, where pieces are
// stepped through, one is deleted from its button and the deletion undone from the Edit
// menu, then saved and read back.
#include "Apps/Embroidery/ControlPanels/AppliquePanelController.h"
#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/EmbroideryView.h"
#include "EmbroideryEditing/Window/EditingView.h"
#include "EmbroideryEditing/tests/support/TestApplique.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace QorPlatform;
using namespace QorSoftware;
using namespace QorSoftware::Studio;

namespace {

// These tests take the tab from having nothing to work on to a full edit in a real window. The
// fixture reads the tab's six flags as one value, sends its actions by name and counts the pieces
// in a design list, so each test can compare whole states. The last test depends on its order: the
// tab is chosen, three pieces are added with an undo checkpoint, then one is deleted, brought back
// and saved. After a change made behind the panel's back the panel has to be updated before its
// flags and buttons are read.
class AppliquePanelTest : public Testing::EditorTest {
protected:
    using Flags = std::array<bool, 6>;
    static Flags FlagsOf(const AppliquePanelController& tab)
    {
        // The order is: can add, has a piece, piece selected, then the select, insert and delete
        // modes. A value-initialised Flags is all false, so one comparison covers all six.
        return {tab.canAddApplique(),      tab.hasApplique(),           tab.appliqueSelected(),
                tab.selectionModeActive(), tab.insertPointsModeActive(), tab.deletePointsModeActive()};
    }
    // Every action of the tab, as its buttons send them.
    static void RunEveryAction(AppliquePanelController& tab)
    {
        // Sent by selector name with an empty argument, so nothing here depends on which button
        // sends what. An action added to the tab has to be added to this list too.
        for (const char* action : {"appliqueSelectNext:", "appliqueSelectPrevious:", "appliqueOutlineTablet:",
                                   "appliqueOutlinePoints:", "appliqueHoleTablet:", "appliqueHolePoints:",
                                   "selectPiece:", "createQuickApplique:", "insertPoints:", "deletePoints:",
                                   "deletePiece:", "selectFabric:"})
            tab.Perform(Foundation::Sel(action), Foundation::Value());
    }
    // The title of the item at index in the Edit menu, or an empty string when it is disabled. The
    // index must be within the menu.
    std::string EditTitle(int index)
    {
        auto edit = AppKit::Application::Shared()->MainMenu()->ItemWithTitle("Edit")->Submenu();
        // Brings the titles and enabled states up to date first; the undo item's title depends on
        // the last change.
        edit->Update();
        return edit->Items()[size_t(index)]->IsEnabled() ? edit->Items()[size_t(index)]->Title() : "";
    }
    // Counts the stitches at which a piece is found, looking at the first 16 of each design. That
    // equals the number of pieces only for test designs whose pieces are each found at one stitch
    // within that range.
    static int PieceCount(const EmbroideryEditing::CDesignElementList& list)
    {
        int count = 0;
        // The test pieces lie among the first few stitches.
        for (size_t i = 0; i < list.DesignCount(); ++i)
            for (int stitch = 0; stitch < 16; ++stitch)
                if (list.GetApplique(int(i), stitch))
                    ++count;
        return count;
    }
};

TEST_F(AppliquePanelTest, WithoutADocumentOrADesignViewTheFlagsAreNoAndTheActionsDoNothing)
{
    auto tab = Foundation::Make<AppliquePanelController>();
    EXPECT_EQ(FlagsOf(*tab), Flags{});
    tab->updateUI();
    EXPECT_EQ(FlagsOf(*tab), Flags{});
    EXPECT_EQ(tab->getEmbroideryView(), nullptr);
    RunEveryAction(*tab);
    // A document with no window has no current view: the view actions do nothing either.
    auto doc = Foundation::Make<EmbroideryDocument>();
    // Init gives the document its design list but no window, so the tab has a document while its
    // view is still missing.
    doc->Init();
    tab->setDocument(doc);
    tab->updateUI();
    EXPECT_EQ(FlagsOf(*tab), Flags{});
    RunEveryAction(*tab);
    // Creating a piece is among the actions just sent, so the empty list shows that it was refused
    // too.
    EXPECT_EQ(doc->getDesignsList()->DesignCount(), 0u);
}

TEST_F(AppliquePanelTest, TheTitleIsFoundUnderTheDecomposedKeyOnly)
{
    auto tab = Foundation::Make<AppliquePanelController>();
    const struct {
        const char* key;
        // Both spellings look alike on screen but differ in bytes: the first ends in a plain e and
        // a combining accent, the second in one accented letter. The lookup compares them as they
        // are, so a translation stored under the second is not found.
        bool found;
    } cases[] = {{"Applique\u0301", true}, {"Appliqu\u00e9", false}};
    for (const auto& c : cases) {
        Localization::SetProgramStringsTable(Localization::kDefaultStringsTable, {{c.key, "Aufnäher"}});
        EXPECT_EQ(tab->panelTitle() == "Aufnäher", c.found) << c.key;
    }
    // With no entry in the table the title is the key itself. Emptying the table also removes the
    // test's translation, which would otherwise stay for later tests.
    Localization::SetProgramStringsTable(Localization::kDefaultStringsTable, {});
    EXPECT_EQ(tab->panelTitle(), kAppliquePanelTitleKey);
    Launch({});
    ASSERT_TRUE(tab->panelIcon());
}

TEST_F(AppliquePanelTest, PiecesAreSteppedThroughDeletedAndTheDeletionUndoneThenSaved)
{
    const std::string file = Temp("Flower.qh4");
    // The test saves at the end, so it works on a copy and leaves the sample as it is.
    std::filesystem::copy_file(QOR_SAMPLE_DESIGN, file);
    Launch({file});
    harness.RunUntilIdle();
    auto doc = Document();
    ASSERT_TRUE(doc);
    auto wc = doc->mainWindowController();
    // Menu commands and the tab's view actions go to the active window, so this one is brought to
    // the front first.
    doc->WindowForSheet()->MakeKeyAndOrderFront();
    auto panel = wc->controlPanelController();
    auto buttons = panel->ctrlButtons();
    ASSERT_EQ(buttons->SegmentCount(), 3u); // Create, Appliqué and Embellish
    // Position 1 must match the segment clicked below. Should the order of the tabs change, the
    // cast gives null and the test stops here.
    auto tab = std::dynamic_pointer_cast<AppliquePanelController>(panel->availablePanels()[1].controller);
    ASSERT_TRUE(tab);

    // The tab chosen as a user does: a click on its segment.
    const auto segment = buttons->SegmentRect(1);
    harness.ClickAt(buttons, {segment.origin.x + 4, segment.origin.y + 4});
    harness.RunUntilIdle();
    ASSERT_EQ(panel->selectedPanel(), 1);
    EXPECT_EQ(panel->ctrlLabel()->StringValue(), kAppliquePanelTitleKey);
    ASSERT_TRUE(tab->getEmbroideryView());
    EXPECT_TRUE(tab->canAddApplique());
    // The sample has a design but no pieces, so a piece could be added while the stepping buttons
    // stay disabled.
    EXPECT_FALSE(tab->hasApplique());
    auto window = doc->WindowForSheet();
    auto button = [&](const char* title) { return harness.ControlWithTitle(*window, title); };
    EXPECT_FALSE(button("Next Piece")->IsEnabled());

    // No piece to step to: the window is not redrawn.
    const auto drawn = wc->UpdateCount();
    tab->appliqueSelectNext(nullptr);
    EXPECT_EQ(wc->UpdateCount(), drawn);

    auto list = doc->getDesignsList();
    list->Add(QorTest::ThreePieces());
    // The list was changed directly, without the program's own commands. The checkpoint records
    // the three pieces, so that undoing the deletion returns to them and not to the sample without
    // any.
    doc->undoCheckpoint("Add appliqué");
    panel->updateControlPanel();
    EXPECT_TRUE(tab->hasApplique());
    ASSERT_TRUE(button("Select Piece")->IsEnabled());
    harness.Click(button("Select Piece"));
    harness.RunUntilIdle();
    // The flags are read after an update, as in the program, where the tab follows the view's
    // current tool.
    tab->updateUI();
    EXPECT_TRUE(tab->selectionModeActive());
    EXPECT_FALSE(tab->insertPointsModeActive());

    const auto designPanelUpdates = wc->ControlPanelUpdateCount();
    harness.Click(button("Next Piece"));
    harness.RunUntilIdle();
    EXPECT_GT(wc->UpdateCount(), drawn);
    EXPECT_GT(wc->ControlPanelUpdateCount(), designPanelUpdates) << "the design panel follows a step";
    EXPECT_TRUE(tab->appliqueSelected());
    harness.Click(button("Next Piece"));
    harness.Click(button("Previous Piece"));
    harness.RunUntilIdle();
    EXPECT_TRUE(tab->appliqueSelected());

    // The point modes switch the piece tool and say so.
    harness.Click(button("Insert Points"));
    harness.RunUntilIdle();
    tab->updateUI();
    EXPECT_TRUE(tab->insertPointsModeActive());
    harness.Click(button("Delete Points"));
    harness.RunUntilIdle();
    tab->updateUI();
    EXPECT_TRUE(tab->deletePointsModeActive());
    EXPECT_FALSE(tab->insertPointsModeActive());

    ASSERT_EQ(PieceCount(*list), 3);
    ASSERT_TRUE(button("Delete Piece")->IsEnabled());
    harness.Click(button("Delete Piece"));
    harness.RunUntilIdle();
    // The list is asked of the document again instead of using the one held since before, so the
    // count holds even if a deletion or an undo puts another list in place.
    EXPECT_EQ(PieceCount(*doc->getDesignsList()), 2);
    // The undo item is named after the change it takes back, so its title is read from the menu
    // and not written out here. An empty title would mean that there is nothing to undo.
    const std::string undo = EditTitle(0);
    ASSERT_FALSE(undo.empty());
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + undo));
    harness.RunUntilIdle();
    EXPECT_EQ(PieceCount(*doc->getDesignsList()), 3);

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    // Read from the file and not from the open document, which shows that the pieces brought back
    // by the undo were really written.
    auto saved = Testing::ReadBackThroughTheEngine(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(PieceCount(*saved->GetDesignList()), 3);
}

} // namespace
