// The spirograph assistant window: colours added, removed and moved with the buttons'
// enabling, Random and Reset asking before losing changes, OK storing the values for the
// next use and handing over the design of those values, Cancel leaving them, and a
// scenario from opening to reopening with a snapshot.
#include "SkeinhubUI1/DesignAssistants/tests/SpiroFixture.h"

#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroStitchesOptions.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDatabases.h"
#include "SkeinhubUI1/Viewers/DesignPlayer.h"

#include <fstream>

namespace {

using namespace SpiroTest;
using QorPlatform::Foundation::Value;
namespace Qh4 = QorSoftware::Qh4;
namespace SC = QorSoftware::StitchCreation;

using SpiroAssistant = SpiroSheet;

// The defaulted comparison lets one EXPECT_EQ check four buttons at once, in the order Delete,
// Ghost, Move Up, Move Down.
struct Enabled {
    bool remove, ghost, up, down;
    friend bool operator==(const Enabled&, const Enabled&) = default;
};
// The weak pointers are locked and used without a check, so the controls must exist already: call
// this after Open, which begins the sheet and so loads the window.
Enabled EnabledOf(QORSpiroAssistant& wc)
{
    return {wc.m_deleteColourButton.lock()->IsEnabled(), wc.m_ghostButton.lock()->IsEnabled(),
            wc.m_moveUpButton.lock()->IsEnabled(), wc.m_moveDownButton.lock()->IsEnabled()};
}

TEST_F(SpiroAssistant, ColoursAreAddedRemovedAndMoved)
{
    auto wc = Open();
    auto& window = *wc->GetWindow();
    auto table = wc->m_coloursTable.lock();
    // With a single colour there is nothing to remove, no other colour to ghost and no row to
    // trade places with, so all four are off.
    EXPECT_EQ(EnabledOf(*wc), (Enabled{false, false, false, false}));
    EXPECT_FALSE(wc->changesMade());

    // Adding copies the selected colour and selects the copy, the last row.
    wc->m_curvatureSlider.lock()->SetObjectValueFromUser(Value(70));
    // The first Add copies row 0 with its curvature of 70 and selects the copy, and the second Add
    // copies that copy. All three rows then hold 70, which is why the test sets a different value
    // on the last row afterwards.
    harness.Click(Button(window, "Add"));
    harness.Click(Button(window, "Add"));
    ASSERT_EQ(wc->numColours(), 3u);
    EXPECT_EQ(table->NumberOfRows(), 3u);
    EXPECT_EQ(table->SelectedRow(), 2);
    EXPECT_EQ(*wc->parameters()->GetCurvature(), 70);
    EXPECT_EQ(Shown(wc->m_numColoursTextBox.lock()), "3");
    // Row 2 of three is the last one, so it can move up but not down.
    EXPECT_EQ(EnabledOf(*wc), (Enabled{true, true, true, false}));

    // Each row's value set is its own.
    wc->m_curvatureSlider.lock()->SetObjectValueFromUser(Value(20));
    // Selecting a row from code must also reload the controls: the box goes from the 20 just set
    // on row 2 back to row 0's 70.
    table->SelectRowIndexes(QorPlatform::AppKit::IndexSet(0), false);
    EXPECT_EQ(Shown(wc->m_curvatureTextBox.lock()), "70");
    EXPECT_EQ(EnabledOf(*wc), (Enabled{true, true, false, true}));

    // Moving the first down: it becomes row 1 and stays selected.
    harness.Click(Button(window, "Move Down"));
    EXPECT_EQ(table->SelectedRow(), 1);
    EXPECT_EQ(*wc->parameters()->GetSelectedColour(), 1u);
    // The curvatures now read 70, 70, 20. The selection has to follow the moved colour, or later
    // edits would go to its neighbour.
    EXPECT_EQ(wc->parameters()->GetColourParameters()[1].parameters.GetCurvature(), 70);
    EXPECT_EQ(EnabledOf(*wc), (Enabled{true, true, true, true}));
    table->SelectRowIndexes(QorPlatform::AppKit::IndexSet(2), false);
    harness.Click(Button(window, "Move Up"));
    EXPECT_EQ(table->SelectedRow(), 1);
    // Moving row 2 up turns 70, 70, 20 into 70, 20, 70, and the selection moves with the 20.
    EXPECT_EQ(wc->parameters()->GetColourParameters()[1].parameters.GetCurvature(), 20);
    // The last row cannot move down, nor the first up.
    table->SelectRowIndexes(QorPlatform::AppKit::IndexSet(2), false);
    // The action is called directly because the button is disabled on the last row, and a click
    // could not reach the method's own bounds check. Row 2 must still hold its 70.
    wc->moveDownColorAction(nullptr);
    EXPECT_EQ(wc->parameters()->GetColourParameters()[2].parameters.GetCurvature(), 70);

    // Removing the third selects the second; removing the first keeps the first.
    harness.Click(Button(window, "Delete"));
    // Row 2 was still selected, so it is the one removed. The selection falls back to the new last
    // row, index 1, instead of pointing past the end.
    EXPECT_EQ(wc->numColours(), 2u);
    EXPECT_EQ(table->SelectedRow(), 1);
    table->SelectRowIndexes(QorPlatform::AppKit::IndexSet(0), false);
    // With row 0 removed the remaining colour slides into its place, so the selected index stays 0
    // although it now means another colour.
    harness.Click(Button(window, "Delete"));
    EXPECT_EQ(wc->numColours(), 1u);
    EXPECT_EQ(table->SelectedRow(), 0);
    EXPECT_EQ(EnabledOf(*wc), (Enabled{false, false, false, false}));
    wc->helpAction(nullptr);
    EXPECT_EQ(wc->m_helpButton.lock()->Identifier(), "SpiroAssistant_Help");
    // Delete is disabled by now, so the direct call tests the method's own rule that at least one
    // colour remains.
    wc->removeColorAction(nullptr); // the last colour stays
    EXPECT_EQ(wc->numColours(), 1u);
    EXPECT_EQ(Shown(wc->m_numColoursTextBox.lock()), "1");
}

TEST_F(SpiroAssistant, RandomAsksOnlyAfterAChange)
{
    auto wc = Open();
    auto& window = *wc->GetWindow();
    int asked = 0;
    // The second click would ask if the first one's values counted as a change. Values drawn by
    // Random can be replaced without a question until the user alters something.
    harness.Click(Button(window, "Random"));
    harness.Click(Button(window, "Random"));
    EXPECT_EQ(asked, 0); // an unanswered alert would fail the test
    EXPECT_FALSE(wc->changesMade());
    EXPECT_EQ(wc->numColours(), 1u);

    // After a move Random asks; Cancel keeps the values, OK draws a new figure.
    wc->m_rotationSlider.lock()->SetObjectValueFromUser(Value(33));
    // The answer is queued before the click because the alert is answered while the click is being
    // handled. The counter rises only when the queued handler really runs, so it also proves that
    // an alert appeared.
    AnswerAlert(1001, &asked);
    harness.Click(Button(window, "Random"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(*wc->parameters()->GetRotation(), 33);
    // A refused Random must leave the change flag set, otherwise the next click would discard the
    // rotation of 33 without asking.
    EXPECT_TRUE(wc->changesMade());
    AnswerAlert(1000, &asked);
    harness.Click(Button(window, "Random"));
    EXPECT_EQ(asked, 2);
    // A confirmed Random replaces the user's values, so the flag is cleared and the new figure
    // becomes the one that later changes are measured against.
    EXPECT_FALSE(wc->changesMade());
    EXPECT_TRUE(wc->parameters()->ValuesSameAsLastRandom());
    EXPECT_EQ(Shown(wc->m_rotationTextBox.lock()), std::to_string(*wc->parameters()->GetRotation()));
    // No answer is queued for this click. The count stays at 2 because the values are still those
    // of the last Random.
    harness.Click(Button(window, "Random"));
    EXPECT_EQ(asked, 2);
}

TEST_F(SpiroAssistant, ResetAsksAfterChangesAndGoesBackToOneDefaultColour)
{
    auto wc = Open();
    auto& window = *wc->GetWindow();
    harness.Click(Button(window, "Add"));
    // Add left the second colour selected, so the step changes that colour's number of lines.
    // Reset then has two things to undo, the extra colour and the changed value.
    wc->m_numLinesClicker.lock()->Step(true);
    int asked = 0;
    AnswerAlert(1000, &asked);
    harness.Click(Button(window, "Reset"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(wc->numColours(), 1u);
    EXPECT_EQ(*wc->parameters()->GetNumberOfLines(), 1);
    EXPECT_EQ(Shown(wc->m_numLinesTextBox.lock()), "1");
    EXPECT_EQ(wc->parameters()->GetMaximumDiameter(), 100);
}

TEST_F(SpiroAssistant, CancelAfterConfirmedStitchOptionsAsksAndItsCancelKeepsTheWindow)
{
    auto wc = Open();
    auto& window = *wc->GetWindow();
    harness.Click(Button(window, "Stitch Options"));
    ASSERT_TRUE(wc->stitchOptions());
    harness.Click(Button(*wc->stitchOptions()->GetWindow(), "OK"));
    // Nothing was edited in the options sheet, yet confirming it with OK counts as a change. That
    // is what makes the Cancel below ask.
    EXPECT_TRUE(wc->changesMade());
    int asked = 0;
    AnswerAlert(1001, &asked);
    harness.Click(Button(window, "Cancel"));
    EXPECT_EQ(asked, 1);
    // Open sets code to -1 and only the end of the sheet overwrites it, so -1 here means that the
    // assistant is still open.
    EXPECT_EQ(code, -1);
    AnswerAlert(1000, &asked);
    harness.Click(Button(window, "Cancel"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(code, 0);
}

TEST_F(SpiroAssistant, OKRightAfterAMoveHandsOverTheDesignOfTheStoredValues)
{
    auto wc = Open();
    const auto before = wc->spiroDesigns();
    ASSERT_TRUE(before);
    // The count is taken before the move so that the design handed over by OK can be told from the
    // one drawn at opening.
    const size_t beforeCount = before->GetStitchCount();
    wc->m_numLinesSlider.lock()->SetObjectValueFromUser(Value(4));
    // The slider only schedules a redraw, and the test needs it still waiting when OK is clicked.
    // OK must then draw the new values itself, or it would hand over the old one-line design.
    ASSERT_TRUE(wc->redrawPending());
    harness.Click(Button(*wc->GetWindow(), "OK"));
    EXPECT_EQ(code, 1);
    const auto design = wc->spiroDesigns();
    ASSERT_TRUE(design);
    // Four lines in place of one need more stitches, so an outdated design would fail here.
    EXPECT_GT(design->GetStitchCount(), beforeCount);
    EXPECT_EQ(QORSpiroAssistant::StoredSettings()->colours[0].GetNumberOfLines(), 4);
    EXPECT_EQ(Shown(wc->m_stitchCountTextBox.lock()), std::to_string(design->GetStitchCount()));
}

TEST_F(SpiroAssistant, OKWithASizeTheFormatterRefusesKeepsTheWindowOpen)
{
    auto wc = Open();
    // The test does not advance the clock after typing, so OK itself has to read the box and
    // cannot rely on the timed poll to have done it.
    Enter(*wc->GetWindow(), wc->m_dimensionTextBox.lock(), "9999");
    harness.AnswerModal(1000); // the formatter's refusal
    harness.Click(Button(*wc->GetWindow(), "OK"));
    // A refused size stops OK completely: the sheet is not ended and, as the next check shows, the
    // stored maximum stays at 100.
    EXPECT_EQ(code, -1);
    EXPECT_EQ(QORSpiroAssistant::StoredSettings()->maximumDiameter, 100);
    Enter(*wc->GetWindow(), wc->m_dimensionTextBox.lock(), "120");
    harness.Click(Button(*wc->GetWindow(), "OK"));
    EXPECT_EQ(code, 1);
    // The same window accepts a valid size after the refusal, so the failed attempt must not leave
    // it unable to close.
    EXPECT_EQ(QORSpiroAssistant::StoredSettings()->maximumDiameter, 120);
}

TEST_F(SpiroAssistant, CancelLeavesTheStoredValuesAndOKKeepsThemForTheNextUse)
{
    {
        auto wc = Open();
        wc->m_curvatureSlider.lock()->SetObjectValueFromUser(Value(90));
        // The moved slider counts as a change, so Cancel asks and the first button confirms the
        // loss.
        AnswerAlert(1000);
        harness.Click(Button(*wc->GetWindow(), "Cancel"));
        EXPECT_EQ(code, 0);
    }
    {
        // A new assistant reads the stored values, so the curvature of 90 given up above would
        // show here if Cancel had saved it. Nothing is changed this time, so dismissing needs no
        // answer queued.
        auto wc = Open();
        EXPECT_EQ(Shown(wc->m_curvatureTextBox.lock()), "50");
        wc->dismissAction(nullptr);
        EXPECT_EQ(code, 0);
    }
}

TEST_F(SpiroAssistant, AThreadSelectorEndedWithoutAThreadKeepsTheColoursThread)
{
    auto wc = Open();
    const auto thread = wc->parameters()->GetColours()[0];
    wc->colourAction(nullptr);
    auto sheet = wc->GetWindow()->AttachedSheet();
    ASSERT_TRUE(sheet);
    // Code 1 is what OK would give, but no thread has been picked. The assistant must check for a
    // thread as well as the code, or the colour would lose the one it has.
    wc->GetWindow()->EndSheet(sheet, 1);
    EXPECT_TRUE(Qh4::Equal_Simple(wc->parameters()->GetColours()[0], thread, true));
    EXPECT_FALSE(wc->changesMade());
}

TEST_F(SpiroAssistant, PlayShowsThePlayerOverTheMergedDesign)
{
    auto wc = Open();
    harness.Click(Button(*wc->GetWindow(), "Add"));
    harness.Click(Button(*wc->GetWindow(), "Play"));
    auto player = wc->GetWindow()->AttachedSheet();
    ASSERT_TRUE(player);
    auto controller = std::dynamic_pointer_cast<DesignPlayerController>(player->GetWindowController());
    ASSERT_TRUE(controller);
    // Both colours (the same figure twice) less the player's count of colour changes.
    const size_t merged = wc->spiroDesigns()->GetStitchCount();
    EXPECT_LE(size_t(controller->stitchCount()), merged);
    // The subtraction is unsigned, so it relies on the merged design having at least four
    // stitches.
    EXPECT_GE(size_t(controller->stitchCount()), merged - 4);
    ASSERT_TRUE(wc->isGhostMode()); // the main result is the selected colour alone
    // Two equal figures give about twice the stitches of one, so the factor of 1.5 separates the
    // cases. With 1000 stitches per colour the player holds at least 1996, well above 1500,
    // whereas the selected colour alone would give only about 1000.
    EXPECT_GT(size_t(controller->stitchCount()), wc->spiroResult().design->GetStitchCount() * 3 / 2);
    controller->clickClose(nullptr);
    // The pending events have to run before the attached sheet is checked. The code of -1 below
    // then shows that only the player closed and not the assistant.
    harness.RunUntilIdle();
    EXPECT_FALSE(wc->GetWindow()->AttachedSheet());
    EXPECT_EQ(code, -1);
}

TEST_F(SpiroAssistant, AThreadChosenInTheSelectorReplacesTheSelectedColoursThread)
{
    QorTest::ScratchFolder folder;
    // The database has to be in place before the selector opens, since the test picks its thread
    // from there by maker and serial number.
    ASSERT_EQ(PickersTest::WriteThreadDatabases(
                  folder, {{"Chart", false, {PickersTest::Thread("Chart", "77", PickersTest::Bgr(10, 200, 30), "Leaf")}}}),
              "");
    auto wc = Open();
    // The added colour is selected, so the chosen thread must go to index 1 while index 0 keeps
    // its own.
    harness.Click(Button(*wc->GetWindow(), "Add"));
    const auto first = wc->parameters()->GetColours()[0];
    harness.Click(Button(*wc->GetWindow(), "Thread..."));
    auto selector = wc->threadSelector();
    ASSERT_TRUE(selector);
    selector->setSelectedManufacturerByName(std::string("Chart"));
    selector->setThreadIndexBySerialNumber("77");
    ASSERT_TRUE(selector->selectedThread());
    // Ending the sheet with 1 stands for the selector's OK. The completion takes over the thread
    // and lets go of the selector, which the next check confirms.
    wc->GetWindow()->EndSheet(wc->GetWindow()->AttachedSheet(), 1);
    EXPECT_FALSE(wc->threadSelector());
    const auto threads = wc->parameters()->GetColours();
    EXPECT_EQ(threads[1].serialNumber, "77");
    EXPECT_TRUE(QorSoftware::Qh4::Equal_Simple(threads[0], first, true));
    EXPECT_TRUE(wc->changesMade());
    EXPECT_EQ(wc->m_coloursTable.lock()->SelectedRow(), 1);
    // The preview's design carries the colours' threads in table order.
    EXPECT_EQ(wc->spiroDesigns()->GetColour(1).serialNumber, "77");
    const auto colour = wc->getIndexedStichColor(1);
    // Thread colours are bytes while the table's colour runs from 0 to 1, so a green of 200
    // becomes about 0.784.
    EXPECT_NEAR(colour.green, 200 / 255.0, 1e-9);
    EXPECT_EQ(wc->toolTipForRow(1).find("77") != std::string::npos, true);
    QorTest::InstallSettings({});
}

TEST_F(SpiroAssistant, ScenarioFromOpeningToReopening)
{
    auto wc = Open();
    auto& window = *wc->GetWindow();
    EXPECT_EQ(Shown(wc->m_widthTextBox.lock()).substr(Shown(wc->m_widthTextBox.lock()).size() - 3), " mm");

    harness.Click(Button(window, "Add"));
    ASSERT_EQ(wc->numColours(), 2u);
    auto slider = wc->m_percentDiameterSlider.lock();
    // The moves come 0.1 seconds apart, less than the half-second delay, so each one puts the
    // preview off again. The last value, 60, is the one expected after reopening.
    for (int v : {90, 75, 60}) {
        slider->SetObjectValueFromUser(Value(v));
        harness.Advance(0.1);
    }
    wc->m_numPetalsSlider.lock()->SetObjectValueFromUser(Value(25)); // 28 petals
    EXPECT_EQ(Shown(wc->m_numPetalsTextBox.lock()), "28");
    // Waiting 0.6 seconds outlasts the delay, so the preview has been drawn and nothing is
    // pending.
    harness.Advance(0.6);
    EXPECT_FALSE(wc->redrawPending());

    // Ghost mode is on at first, so the first click switches it off and the second restores it for
    // the snapshot.
    harness.Click(Button(window, "Ghost"));
    EXPECT_FALSE(wc->isGhostMode());
    harness.Click(Button(window, "Ghost"));
    EXPECT_TRUE(wc->isGhostMode());

    harness.Click(Button(window, "Stitch Options"));
    auto options = wc->stitchOptions();
    ASSERT_TRUE(options);
    harness.Click(options->m_doubleStitchRadio.lock());
    // The box takes millimetres and the stored option is in tenths, so this 5 comes back as 50
    // after reopening.
    Enter(*options->GetWindow(), options->m_gapToTrimTextBox.lock(), "5");
    harness.Click(Button(*options->GetWindow(), "OK"));

    const std::string folder = ::testing::TempDir();
    const std::string png = folder + "/QORSpiroAssistant.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(window, png));
    // The PNG is checked further only where the tool is installed; elsewhere the test goes on
    // without it.
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + png + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }

    harness.Click(Button(window, "OK"));
    EXPECT_EQ(code, 1);
    const auto design = wc->spiroDesigns();
    ASSERT_TRUE(design);
    EXPECT_EQ(Shown(wc->m_stitchCountTextBox.lock()), std::to_string(design->GetStitchCount()));
    EXPECT_EQ(design->GetColourCount(), 2u);
    const auto bounds = Qh4::GetBounds(*design, Qh4::EGetBounds::StitchesOnly);
    char width[32];
    // The bounds are in tenths of a millimetre, so a width of 1000 units becomes "100.0 mm", the
    // form the width box uses.
    std::snprintf(width, sizeof width, "%.1f mm", (bounds.right - bounds.left) * 0.1);
    EXPECT_EQ(Shown(wc->m_widthTextBox.lock()), width);
    // The largest size of 100 mm is 1000 units, and two units of slack are allowed.
    EXPECT_LE(bounds.right - bounds.left, 1000 + 2);

    auto again = Open();
    EXPECT_EQ(again->numColours(), 2u);
    // The selected row is not carried over: the second colour was selected at OK, but a new window
    // starts on the first. Row 1 has to be selected before its values can be checked.
    EXPECT_EQ(again->m_coloursTable.lock()->SelectedRow(), 0);
    again->m_coloursTable.lock()->SelectRowIndexes(QorPlatform::AppKit::IndexSet(1), false);
    EXPECT_EQ(Shown(again->m_percentDiameterTextBox.lock()), "60");
    EXPECT_EQ(Shown(again->m_numPetalsTextBox.lock()), "28");
    const auto stored = again->parameters()->GetStitchOptions();
    EXPECT_EQ(stored.StitchType, SC::StitchTypes::Double);
    EXPECT_EQ(stored.MaximumGapToTrim, 50u);
    // Loading stored values must not count as a change, otherwise the dismissal below would ask.
    EXPECT_FALSE(again->changesMade());
    again->dismissAction(nullptr);
}

} // namespace
