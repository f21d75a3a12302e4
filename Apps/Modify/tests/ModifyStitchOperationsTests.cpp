// Selecting stitches and inserting and deleting stitches and commands through the
// document: the selection types, visible stitches only, no undo step for a selection;
// each insertion or deletion one named undo step; the Edit menu's selection and delete
// commands on the sample, undone, redone, saved and read back.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Bindings.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDatabases.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/ModifyStitch/StitchCommands.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

using namespace Modify;
using namespace QorSoftware;
using namespace QorPlatform;
using Foundation::Point;

namespace {

// Exercises stitch selection, insertion and deletion through the document, on generated blocks and
// on a sample file. The helpers read the active design afresh on each call, so their results
// follow edits, undo and redo. Tests built on StitchOperationsTest start with no file open and
// make their own document, while the scenario tests open the sample, work through menus and
// sheets, save, and load the file again. Edits are followed by RunUntilIdle before state that
// settles late, such as the slider or a sheet, is checked. Undo titles and stitch counts together
// show whether a step was taken.
std::unique_ptr<Qh4::IEmbSubDesign> OpsBlocks(CommonTypes::PointI origin)
{
    // A clone, so that clearing the flags below does not touch the design the generator handed
    // out.
    auto design = Services::Testing::Blocks(3, origin)->Clone();
    design->MutateStitches([](Qh4::CEmbStitch& s, unsigned, unsigned) {
        // Tests compare the full list of selected indices, so the design has to start with none.
        s.selected = false;
        return Qh4::MutateDidChange::Changed;
    });
    return design;
}

class StitchOperationsScenarioTest : public Modify::Testing::ModifyTest {
protected:
    // Adds designs side by side, each 50 units right of the last, so the first starts at x -300
    // and the second at -250. They are made active as they are added, and the final call settles
    // the document on the last one.
    std::shared_ptr<Document> WithDesigns(int count)
    {
        auto doc = MakeModifyDocument();
        for (int i = 0; i < count; ++i)
            doc->designList().addDesign(OpsBlocks({-300 + 50 * i, -200}), true);
        doc->setActiveDesign(doc->designList().activeDesign, true);
        harness.RunUntilIdle();
        return doc;
    }
    // Dereferences the active entry without a check, so it must not be called once the document
    // has no designs left. The reference belongs to the design active at that moment; callers
    // fetch it again rather than keep it across a deletion or an undo.
    static Qh4::IEmbSubDesign& Sub(const std::shared_ptr<Document>& doc)
    {
        return *doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign;
    }
    // Widens the stitch's whole-number position to the doubles the document's point functions
    // take.
    static Point At(const std::shared_ptr<Document>& doc, unsigned i)
    {
        const auto p = Sub(doc).GetStitchAt(i).pt;
        return {double(p.x), double(p.y)};
    }
    // The middle of the segment from stitch i to stitch i + 1.
    static Point Mid(const std::shared_ptr<Document>& doc, unsigned i)
    {
        // Stitch i + 1 must exist. Clicking halfway keeps the hit clear of both ends: from (0, 0)
        // to (30, 10) the click goes to (15, 5).
        const Point a = At(doc, i), b = At(doc, i + 1);
        return {(a.x + b.x) / 2, (a.y + b.y) / 2};
    }
    // The colour block a stitch sews in: one per colour change up to it.
    static unsigned BlockOf(const std::shared_ptr<Document>& doc, unsigned i)
    {
        unsigned changes = 0;
        for (unsigned k = 0; k <= i; ++k)
            changes += Sub(doc).GetStitchAt(k).stitchType == Qh4::EmbStitchType::ColourChange;
        return changes ? changes - 1 : 0;
    }
    // The indices come out in ascending order, so tests can compare them with a literal list and
    // use back() for the highest.
    static std::vector<unsigned> Selected(const std::shared_ptr<Document>& doc)
    {
        std::vector<unsigned> out;
        for (unsigned i = 0; i < Sub(doc).GetStitchCount(); ++i)
            if (Sub(doc).GetStitchAt(i).selected)
                out.push_back(i);
        return out;
    }
    // Counts this document's change notifications that carry the selection flag while act runs.
    // Posts made after act returns are missed, so an action whose effect arrives later has to run
    // the event loop inside act.
    int SelectionPostsOf(const std::shared_ptr<Document>& doc, const std::function<void()>& act)
    {
        int posts = 0;
        auto token = Foundation::NotificationCenter::Default().AddObserver(
            ObjC::kDocBumpedNotification, doc, [&posts](const Foundation::Notification& note) {
                // A mask test: a post that reports other changes along with the selection counts
                // too, and one without flags counts as no change.
                if (ObjC::ChangedFlagsFromDocBumped(note).value_or(0) & kChangedSelection)
                    ++posts;
            });
        act();
        return posts;
    }
};

class StitchOperationsTest : public StitchOperationsScenarioTest {
protected:
    // No file is opened; the tests below add their designs to a fresh document.
    void SetUp() override { Launch({}); }
};

// Comparisons with NaN are false, so a range check passes or rejects it depending on how it is
// written, and converting it to an integer is undefined. The point functions are given it to prove
// they turn it away.
constexpr double kOpsNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// ---- selection

TEST_F(StitchOperationsTest, AreaSelectionsFollowTheirTypeAndTouchOnlyVisibleStitches)
{
    auto doc = WithDesigns(1);
    // Stitch 10 alone in a small square round it; its right and bottom edges are out.
    const Point p = At(doc, 10);
    // With stitch 10 at (100, 40) this square runs from 95 up to but not including 100 in x, so
    // the stitch on its edge is missed. The next one, a unit larger, takes it in.
    doc->selectUsingRect({{p.x - 5, p.y - 5}, {5, 5}}, kSelectReplace);
    EXPECT_TRUE(Selected(doc).empty());
    doc->selectUsingRect({{p.x - 5, p.y - 5}, {6, 6}}, kSelectReplace);
    EXPECT_EQ(Selected(doc), (std::vector<unsigned>{10}));
    // Type 1 adds, type 0 replaces.
    doc->selectUsingRect({{At(doc, 12).x - 1, At(doc, 12).y - 1}, {2, 2}}, kSelectAdd);
    EXPECT_EQ(Selected(doc), (std::vector<unsigned>{10, 12}));
    // Replacing also drops stitch 12, which the add before had brought in.
    doc->selectUsingPolygon({{p.x - 1, p.y - 1}, {p.x + 1, p.y - 1}, {p.x + 1, p.y + 1}, {p.x - 1, p.y + 1}}, kSelectReplace);
    EXPECT_EQ(Selected(doc), (std::vector<unsigned>{10}));

    // Everything selected, block 1 hidden: a remove over all of it keeps block 1's flags.
    doc->selectAllVisibleStitches();
    const size_t all = Selected(doc).size();
    // With no block hidden yet, the visible stitches are the whole design.
    EXPECT_EQ(all, Sub(doc).GetStitchCount());
    doc->setColourVisibilityForIndex(1, false);
    harness.RunUntilIdle();
    // Hiding confined the selection; block 1's flags set again by hand.
    Sub(doc).MutateStitches([](Qh4::CEmbStitch& s, unsigned, unsigned) {
        // Sets the flags directly in the design, past the document's visibility rule. Without this
        // the hidden block would have nothing for the remove to spare.
        s.selected = true;
        return Qh4::MutateDidChange::Changed;
    });
    doc->selectUsingRect({{-10000, -10000}, {20000, 20000}}, kSelectRemove);
    const auto kept = Selected(doc);
    // Without this check an empty result would let the loop below pass without testing anything.
    ASSERT_FALSE(kept.empty());
    for (unsigned i : kept)
        EXPECT_EQ(BlockOf(doc, i), 1u) << i;
    // Select all leaves the hidden block deselected.
    doc->selectAllVisibleStitches();
    for (unsigned i : Selected(doc))
        EXPECT_NE(BlockOf(doc, i), 1u) << i;

    // Points that are no design position select nothing; a curve of no points posts nothing.
    doc->clearSelection();
    // 1e12 is finite but far beyond a 32-bit coordinate, so it tests the range check where NaN
    // tests the comparison.
    doc->selectUsingPolygon({{kOpsNaN, 0}, {1e12, 0}, {0, 1e12}}, kSelectAdd);
    // An infinite origin with a huge width would cover the design if it were taken at its word; it
    // must select nothing instead.
    doc->selectUsingRect({{-std::numeric_limits<double>::infinity(), -10000}, {1e300, 20000}}, kSelectAdd);
    EXPECT_TRUE(Selected(doc).empty());
    // An empty curve returns before any notification, so the views are not told of a change that
    // did not happen.
    EXPECT_EQ(SelectionPostsOf(doc, [&] { doc->selectUsingCurve({}, {}, kSelectAdd); }), 0);
    // A corner-only curve is its polygon.
    doc->selectUsingCurve({{p.x - 1, p.y - 1}, {p.x + 1, p.y - 1}, {p.x + 1, p.y + 1}, {p.x - 1, p.y + 1}}, {1, 1, 1, 1},
                          kSelectAdd);
    // The selection was empty before, so an add gives exactly the stitch inside the square.
    EXPECT_EQ(Selected(doc), (std::vector<unsigned>{10}));
    // A slider move that leaves selected stitches outside the draw range deselects them
    // and says so once.
    doc->setColourVisibilityForIndex(1, true);
    harness.RunUntilIdle();
    doc->selectAllVisibleStitches();
    EXPECT_EQ(SelectionPostsOf(doc,
                               [&] {
                                   // The upper slider value is exclusive: 21 leaves stitches 0 to
                                   // 20, which makes 21 selected with 20 as the last. The event
                                   // loop runs inside the counted action so that late posts are
                                   // included.
                                   doc->setSliderHi(21);
                                   harness.RunUntilIdle();
                               }),
              1);
    EXPECT_EQ(Selected(doc).size(), 21u);
    EXPECT_EQ(Selected(doc).back(), 20u);
    // Selections take no undo step.
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
}

TEST_F(StitchOperationsTest, ClicksSelectToggleExtendAndClearAndColourClicksTakeABlock)
{
    auto doc = WithDesigns(1);
    // Far outside the generated blocks, so a click here hits no stitch.
    const Point empty{5000, 5000};
    // Type 4 with nothing selected selects nothing.
    doc->selectStitchUsingCoordinate(At(doc, 10), kSelectExtend, 3, 3);
    EXPECT_TRUE(Selected(doc).empty());
    doc->selectStitchUsingCoordinate(At(doc, 10), kSelectReplace, 3, 3);
    EXPECT_EQ(Selected(doc), (std::vector<unsigned>{10}));
    // Extending fills the range from the existing selection to the clicked stitch, both ends
    // included.
    doc->selectStitchUsingCoordinate(At(doc, 14), kSelectExtend, 3, 3);
    EXPECT_EQ(Selected(doc), (std::vector<unsigned>{10, 11, 12, 13, 14}));
    // Stitch 12 is selected, so toggling takes it out and leaves a gap that the checks below look
    // for.
    doc->selectStitchUsingCoordinate(At(doc, 12), kSelectToggle, 3, 3);
    EXPECT_EQ(Selected(doc), (std::vector<unsigned>{10, 11, 13, 14}));
    // Tolerances of 0, negative or NaN find nothing, and type 0 has cleared already.
    for (const float bad : {0.0f, -1.0f, float(kOpsNaN)}) {
        // The two tolerances are spoiled one at a time while the other stays at 3, so each must be
        // checked by itself. Stitch 12 is unselected at this point, so a wrong hit would show up
        // in the list.
        doc->selectStitchUsingCoordinate(At(doc, 12), kSelectAdd, bad, 3);
        doc->selectStitchUsingCoordinate(At(doc, 12), kSelectAdd, 3, bad);
    }
    EXPECT_EQ(Selected(doc), (std::vector<unsigned>{10, 11, 13, 14}));
    // A click on empty space with type 0 clears, and posts the selection change.
    EXPECT_GE(SelectionPostsOf(doc, [&] { doc->selectStitchUsingCoordinate(empty, kSelectReplace, 3, 3); }), 1);
    EXPECT_TRUE(Selected(doc).empty());

    // A colour click takes the block's stitches; type 2 gives them back.
    doc->selectColourUsingCoordinate(Mid(doc, 50), kSelectReplace, 3);
    // The segment after stitch 50 lies in block 1, so a click on that one segment must bring in
    // stitches from block 1 alone.
    const auto block = Selected(doc);
    ASSERT_FALSE(block.empty());
    for (unsigned i : block)
        EXPECT_EQ(BlockOf(doc, i), 1u) << i;
    doc->selectColourUsingCoordinate(Mid(doc, 50), kSelectRemove, 3);
    EXPECT_TRUE(Selected(doc).empty());
    doc->selectColourUsingCoordinate({kOpsNaN, kOpsNaN}, kSelectAdd, 3);
    EXPECT_TRUE(Selected(doc).empty());
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
}

// ---- insertion and deletion

TEST_F(StitchOperationsTest, InsertionsAndDeletionsAreNamedUndoSteps)
{
    auto doc = WithDesigns(1);
    auto undo = doc->GetUndoManager();
    const size_t count = Sub(doc).GetStitchCount();
    // The stitch that has to move back when others are inserted before it; it is looked for at
    // index 14 below.
    const auto original = Sub(doc).GetStitchAt(11).pt;

    // The rubber band's start: the hit segment from stitch 10 to 11, with block 0's thread.
    Point from, to;
    // Along with from and to, this is filled by the call and gives the rubber band its colour.
    Qh4::CEmbThread thread;
    ASSERT_TRUE(doc->getInsertStitchesStartPoint(Mid(doc, 10), 3, from, to, thread));
    EXPECT_EQ(from, At(doc, 10));
    EXPECT_EQ(to, At(doc, 11));
    EXPECT_TRUE(Qh4::Equal_Simple(thread, doc->designList().ActiveEntry()->GetThread(0), true));
    EXPECT_FALSE(doc->getInsertStitchesStartPoint({kOpsNaN, 0}, 3, from, to, thread));

    // Three stitches after the hit go to 11, 12 and 13 in order.
    doc->insertStitchesAtPoint(Mid(doc, 10), {{1, 2}, {3, 4}, {5.5, -6.5}}, 3);
    harness.RunUntilIdle();
    ASSERT_EQ(Sub(doc).GetStitchCount(), count + 3);
    EXPECT_EQ(Sub(doc).GetStitchAt(11).pt, (CommonTypes::PointI{1, 2}));
    EXPECT_EQ(Sub(doc).GetStitchAt(12).pt, (CommonTypes::PointI{3, 4}));
    // Halves round away from zero: 5.5 becomes 6 and -6.5 becomes -7. Truncation would give 5 and
    // -6.
    EXPECT_EQ(Sub(doc).GetStitchAt(13).pt, (CommonTypes::PointI{6, -7}));
    EXPECT_EQ(Sub(doc).GetStitchAt(14).pt, original);
    // The upper end of the draw range grows with the design. Left at the old count, it would hide
    // the last three stitches.
    EXPECT_EQ(doc->sliderHi(), int32_t(count + 3));
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Insert Stitches");
    undo->Undo();
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
    undo->Redo();
    EXPECT_EQ(Sub(doc).GetStitchCount(), count + 3);
    // Ends on the undone state, so the parts below start again from the original count and
    // indices.
    undo->Undo();

    // A trim after stitch 10, deleted again by a click on it.
    doc->insertTrimAtPoint(Mid(doc, 10), 3);
    harness.RunUntilIdle();
    ASSERT_EQ(Sub(doc).GetStitchCount(), count + 1);
    EXPECT_EQ(Sub(doc).GetStitchAt(11).stitchType, Qh4::EmbStitchType::Trim);
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Insert Trim Command");
    // The segment out of the trim cannot take a tie: the alert says so and nothing changes.
    std::vector<std::string> alerts;
    // Title and explanation are joined so that a single comparison covers both texts and the
    // number of alerts.
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        if (r.alert)
            alerts.push_back(r.alert->MessageText() + "|" + r.alert->InformativeText());
        return AppKit::kAlertFirstButtonReturn;
    });
    // The false result tells the caller that no tie was placed. The count and the unchanged undo
    // title below confirm that no step was registered either.
    EXPECT_FALSE(doc->insertTieOnAtPoint(Mid(doc, 11), 3));
    harness.RunUntilIdle();
    EXPECT_EQ(alerts, (std::vector<std::string>{"Error|This stitch will not be stitched and cannot have a tie placed on it."}));
    EXPECT_EQ(Sub(doc).GetStitchCount(), count + 1);
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Insert Trim Command");

    // Clicks on the trim's own position, not on a segment: commands are found by their point.
    doc->deleteCommandAtPoint(At(doc, 11), 3);
    harness.RunUntilIdle();
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
    EXPECT_EQ(Sub(doc).GetStitchAt(11).stitchType, Qh4::EmbStitchType::Stitch);
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Delete Command");
    // The first undo brings the trim back, the second takes away its insertion, so deleting and
    // inserting are separate steps.
    undo->Undo();
    EXPECT_EQ(Sub(doc).GetStitchAt(11).stitchType, Qh4::EmbStitchType::Trim);
    undo->Undo();
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);

    // A trim after a stop adds nothing.
    StitchEditing::InsertStop(*doc->designList().ActiveEntry()->zudizoRuzodeDesign, 10, "");
    // The stop was placed straight into the design, without the comment sheet, and takes the index
    // after the one given: 10 puts it at 11.
    ASSERT_EQ(Sub(doc).GetStitchAt(11).stitchType, Qh4::EmbStitchType::Stop);
    // The segment hit here starts at the stop. The count stays at one more than the original, for
    // the stop itself, and index 12 is still a sewing stitch.
    doc->insertTrimAtPoint(Mid(doc, 11), 3);
    harness.RunUntilIdle();
    EXPECT_EQ(Sub(doc).GetStitchCount(), count + 1);
    EXPECT_EQ(Sub(doc).GetStitchAt(12).stitchType, Qh4::EmbStitchType::Stitch);
    undo->Undo();
    // Takes the stop out again, because the tie checks below compare with the original count.
    doc->deleteCommandAtPoint(At(doc, 11), 3);
    harness.RunUntilIdle();
    ASSERT_EQ(Sub(doc).GetStitchCount(), count);

    // Tie-on and tie-off: four stitches each, the step named by the scope.
    for (const auto& [tieOn, name] : {std::pair{true, "Undo Insert Tie-On Stitch"}, std::pair{false, "Undo Insert Tie-Off Stitch"}}) {
        SCOPED_TRACE(name);
        // Both kinds go on the same segment. The undo at the end of each round restores it, so the
        // second round meets the same design as the first.
        EXPECT_TRUE(tieOn ? doc->insertTieOnAtPoint(Mid(doc, 20), 3) : doc->insertTieOffAtPoint(Mid(doc, 20), 3));
        harness.RunUntilIdle();
        EXPECT_EQ(Sub(doc).GetStitchCount(), count + 4);
        EXPECT_EQ(undo->UndoMenuItemTitle(), name);
        undo->Undo();
        EXPECT_EQ(Sub(doc).GetStitchCount(), count);
    }

    // Misses, unusable points and tolerances take no step.
    undo->RemoveAllActions();
    // The undo stack has just been emptied, so a step left by one of these calls would show in
    // CanUndo. They cover a miss, a NaN point, a zero tolerance, a point out of range, a negative
    // tolerance and a NaN tolerance.
    doc->insertTrimAtPoint({5000, 5000}, 3);
    doc->insertTrimAtPoint({kOpsNaN, 0}, 3);
    doc->insertTrimAtPoint(Mid(doc, 10), 0);
    doc->deleteCommandAtPoint({1e300, 0}, 3);
    doc->deleteCommandAtPoint(At(doc, 0), -1);
    EXPECT_FALSE(doc->insertTieOnAtPoint(Mid(doc, 10), kOpsNaN));
    harness.RunUntilIdle();
    EXPECT_FALSE(undo->CanUndo());
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
}

TEST_F(StitchOperationsTest, StopsAreFoundAndNumberedAndCommandsLookedUp)
{
    auto doc = WithDesigns(1);
    auto& design = *doc->designList().ActiveEntry()->zudizoRuzodeDesign;
    StitchEditing::InsertStop(design, 10, "first");
    // Index 30 is counted with the first stop already in place, so this one lands at 31.
    StitchEditing::InsertStop(design, 30, "second");
    const auto stop2 = Sub(doc).GetStitchAt(31);
    ASSERT_EQ(stop2.stitchType, Qh4::EmbStitchType::Stop);
    std::string text;
    ASSERT_TRUE(doc->getStopAtStitchIndex(31, text));
    // The text is the stop's rank among the stops, a space and its message. The rank is worked out
    // from the design and is no part of the stored message.
    EXPECT_EQ(text, "2 second");
    // Stitch 5 is an ordinary stitch, so the call reports failure instead of a number.
    EXPECT_FALSE(doc->getStopAtStitchIndex(5, text));

    uint32_t index = 0;
    const Point atStop2{double(stop2.pt.x), double(stop2.pt.y)};
    EXPECT_TRUE(doc->findNearestStopCommand(atStop2, 1, index));
    EXPECT_EQ(index, 31u);
    EXPECT_FALSE(doc->findNearestStopCommand({5000, 5000}, 1, index));
    EXPECT_TRUE(doc->canAddApplique(atStop2, 1, index));
    // Returns the colour block's number and puts the stitch index in the last argument. Zero is a
    // valid hit, so callers have to compare with -1 for a miss and not test for true or false.
    EXPECT_EQ(doc->findNearestColourCommand(At(doc, 0), 1, index), 0);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(doc->findNearestColourCommand({5000, 5000}, 1, index), -1);
    EXPECT_EQ(doc->findNearestColourCommand({kOpsNaN, 0}, 1, index), -1);

    // The list under the pointer changes only when its stops do.
    std::vector<uint32_t> stops;
    // The result says whether the list changed, not whether a stop was found. The first call fills
    // it, the repeat returns false with the same content, and moving away returns true with an
    // empty list.
    EXPECT_TRUE(doc->findStopsNearPoint(atStop2, 1, stops));
    EXPECT_EQ(stops, (std::vector<uint32_t>{31}));
    EXPECT_FALSE(doc->findStopsNearPoint(atStop2, 1, stops));
    EXPECT_TRUE(doc->findStopsNearPoint({5000, 5000}, 1, stops));
    EXPECT_TRUE(stops.empty());
}

TEST_F(StitchOperationsScenarioTest, StopsGoInAndChangeThroughTheCommentSheetAndSaveBack)
{
    const std::string flowerPath = Flower();
    Launch({flowerPath});
    auto doc = Doc();
    ASSERT_TRUE(doc);
    auto window = doc->WindowForSheet();
    auto undo = doc->GetUndoManager();
    unsigned s = 0;
    // Looks for the first pair from index 20 on where both ends are sewn and do not coincide, so
    // that the midpoint lies on a real segment. There is no check for the end of the design; the
    // sample has to contain such a pair.
    while (Sub(doc).GetStitchAt(s).stitchType != Qh4::EmbStitchType::Stitch ||
           Sub(doc).GetStitchAt(s + 1).stitchType != Qh4::EmbStitchType::Stitch || At(doc, s) == At(doc, s + 1) || s < 20)
        ++s;
    const size_t count = Sub(doc).GetStitchCount();
    // Types into the sheet's field and ends it with the button.
    auto answerSheet = [&](const std::string& typed, const char* button) {
        // A failed assertion in here leaves this lambda only, and the test goes on with its next
        // line.
        auto sheet = window->AttachedSheet();
        ASSERT_TRUE(sheet);
        auto field = std::dynamic_pointer_cast<AppKit::TextField>(harness.ViewWithIdentifier(*sheet, "textField"));
        ASSERT_TRUE(field);
        // Keys go to the first responder, so the field must have the focus before typing.
        ASSERT_TRUE(sheet->MakeFirstResponder(field));
        harness.Type(typed);
        harness.Click(harness.ControlWithTitle(*sheet, button));
        harness.RunUntilIdle();
        EXPECT_FALSE(window->AttachedSheet());
    };

    // Cancel changes nothing and leaves no step.
    doc->insertStopAtPoint(Mid(doc, s), 2);
    // The text is typed before cancelling, so the check shows that Cancel drops it.
    answerSheet("never", "Cancel");
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
    EXPECT_FALSE(undo->CanUndo());

    doc->insertStopAtPoint(Mid(doc, s), 2);
    answerSheet("Change to gold", "OK");
    ASSERT_EQ(Sub(doc).GetStitchCount(), count + 1);
    ASSERT_EQ(Sub(doc).GetStitchAt(s + 1).stitchType, Qh4::EmbStitchType::Stop);
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Insert Stop Command");
    std::string text;
    ASSERT_TRUE(doc->getStopAtStitchIndex(s + 1, text));
    // Only the ending is compared, because the number in front depends on the stops the sample
    // already has.
    EXPECT_TRUE(text.ends_with(" Change to gold")) << text;

    // Editing: a click away from every stop does nothing; on the stop, the sheet starts
    // with its text.
    doc->editStopAtPoint({1e6, 1e6}, 2);
    EXPECT_FALSE(window->AttachedSheet());
    doc->editStopAtPoint(At(doc, s + 1), 1);
    ASSERT_TRUE(window->AttachedSheet());
    auto shown = std::dynamic_pointer_cast<AppKit::TextField>(harness.ViewWithIdentifier(*window->AttachedSheet(), "textField"));
    ASSERT_TRUE(shown);
    // The sheet shows the bare message without its number, so that OK does not store the number as
    // part of the text.
    EXPECT_EQ(shown->StringValue(), "Change to gold");
    // The typed text replaces the old one entirely; the message read below has nothing left of a
    // doubled text.
    answerSheet("Change to gold now", "OK");
    std::string message;
    ASSERT_TRUE(StitchEditing::GetStopMessage(*doc->designList().ActiveEntry()->zudizoRuzodeDesign, s + 1, message));
    EXPECT_EQ(message, "Change to gold now");
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Edit Stop Command");
    undo->Undo();
    StitchEditing::GetStopMessage(*doc->designList().ActiveEntry()->zudizoRuzodeDesign, s + 1, message);
    EXPECT_EQ(message, "Change to gold");
    // The edit is put back so that the file is saved from the edited state.
    undo->Redo();

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    // Reads the same path the sample was opened from, since Save writes over it.
    const auto saved = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(flowerPath).wstring(), {});
    ASSERT_FALSE(saved.failed);
    ASSERT_EQ(saved.designs.back().design->GetStitchCount(), count + 1);
    EXPECT_EQ(saved.designs.back().design->GetStitchAt(s + 1).stitchType, Qh4::EmbStitchType::Stop);
}

TEST_F(StitchOperationsTest, DeletingEveryVisibleStitchRemovesTheDesign)
{
    auto doc = WithDesigns(2);
    auto undo = doc->GetUndoManager();
    // Selected stitches go, the rest stays.
    const size_t count = Sub(doc).GetStitchCount();
    doc->selectStitchUsingCoordinate(At(doc, 10), kSelectReplace, 3, 3);
    // The argument names the undo step, which is how one function can serve both Cut and Delete.
    ASSERT_TRUE(doc->deleteSelectedOrVisible("Cut"));
    harness.RunUntilIdle();
    EXPECT_EQ(Sub(doc).GetStitchCount(), count - 1);
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Cut");
    // Nothing selected: every visible stitch goes, and with them the design.
    ASSERT_TRUE(doc->deleteSelectedOrVisible(kUndoDelete));
    harness.RunUntilIdle();
    EXPECT_EQ(doc->designList().designs.size(), 1u);
    undo->Undo();
    EXPECT_EQ(doc->designList().designs.size(), 2u);
    // The restored design is the one from after the cut, so the two steps stay apart on the undo
    // stack.
    EXPECT_EQ(Sub(doc).GetStitchCount(), count - 1);
    // Deleting the design: one step, also with nothing left to delete.
    doc->deleteDesignWithUndoString(kUndoDelete);
    // Three calls for two designs, so the last one finds the list empty. No event loop runs
    // between them, and the single undo below brings both designs back.
    doc->deleteDesignWithUndoString(kUndoDelete);
    doc->deleteDesignWithUndoString(kUndoDelete);
    harness.RunUntilIdle();
    EXPECT_TRUE(doc->designList().designs.empty());
    // With no design left there is nothing to delete, and the false result says so.
    EXPECT_FALSE(doc->deleteSelectedOrVisible(kUndoDelete));
    undo->Undo();
    EXPECT_EQ(doc->designList().designs.size(), 2u);
}

TEST_F(StitchOperationsScenarioTest, EditMenuSelectsDeselectsAndDeletesTheSampleUndoneAndSavedBack)
{
    const std::string flower = Flower();
    Launch({flower});
    auto doc = Doc();
    ASSERT_TRUE(doc);
    auto undo = doc->GetUndoManager();
    const size_t count = Sub(doc).GetStitchCount();

    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Select All Visible Stitches"));
    EXPECT_EQ(Selected(doc).size(), count);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Deselect All"));
    EXPECT_TRUE(Selected(doc).empty());
    EXPECT_FALSE(undo->CanUndo());

    // Ten stitches picked by clicks, then Edit > Delete.
    doc->selectStitchUsingCoordinate(At(doc, 20), kSelectReplace, 2, 2);
    // Extends from the first click's stitch, so the run between the two clicks is selected.
    doc->selectStitchUsingCoordinate(At(doc, 29), kSelectExtend, 2, 2);
    const auto picked = Selected(doc);
    ASSERT_FALSE(picked.empty());
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Delete"));
    harness.RunUntilIdle();
    const size_t left = Sub(doc).GetStitchCount();
    // Asks only for fewer stitches, not for an exact number, as the clicks are resolved by
    // position in a real design.
    EXPECT_LT(left, count);
    EXPECT_FALSE(StitchEditing::HasSelection(*doc->designList().ActiveEntry()->zudizoRuzodeDesign));
    auto edit = AppKit::Application::Shared()->MainMenu()->ItemAtPath("Edit")->Submenu();
    // The item's title contains the name of the step, and the menu path below looks it up by that
    // title. The menu has to be updated first, and again before Redo.
    edit->Update();
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Delete"));
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
    edit->Update();
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Redo Delete"));
    EXPECT_EQ(Sub(doc).GetStitchCount(), left);

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    const auto saved = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(flower).wstring(), {});
    ASSERT_FALSE(saved.failed);
    const auto& back = *saved.designs.back().design;
    ASSERT_EQ(back.GetStitchCount(), left);
    // Compares with the design still in memory, stitch by stitch, so a file with the right count
    // but shifted positions fails as well.
    for (unsigned i = 0; i < left; ++i)
        ASSERT_EQ(back.GetStitchAt(i).pt, Sub(doc).GetStitchAt(i).pt) << i;
}

TEST_F(StitchOperationsScenarioTest, AColourChangeGoesInThroughTheThreadPickerAndSavesBack)
{
    const std::string flowerPath = Flower();
    Launch({flowerPath});
    auto doc = Doc();
    ASSERT_TRUE(doc);
    // The scratch folder is a local of the test, so the thread database written into it stays
    // available while the picker is in use.
    QorTest::ScratchFolder threads;
    ASSERT_EQ(PickersTest::WriteThreadDatabases(threads, {{"Chart", false, {PickersTest::Thread("Chart", "77", PickersTest::Bgr(10, 200, 30), "Leaf")}}}),
              "");
    auto window = doc->WindowForSheet();
    auto undo = doc->GetUndoManager();
    unsigned s = 20;
    // Same search as for the stops: two sewn stitches at different points, starting at index 20.
    // It relies on the sample having such a pair.
    while (Sub(doc).GetStitchAt(s).stitchType != Qh4::EmbStitchType::Stitch ||
           Sub(doc).GetStitchAt(s + 1).stitchType != Qh4::EmbStitchType::Stitch || At(doc, s) == At(doc, s + 1))
        ++s;
    const size_t count = Sub(doc).GetStitchCount();

    // A miss opens nothing; Cancel, and OK without a chosen thread, change nothing.
    EXPECT_TRUE(doc->insertColourAtPoint({1e6, 1e6}, 2));
    // The call returns true here although no sheet opens, so its result cannot be used to tell
    // whether the picker is shown.
    EXPECT_TRUE(doc->insertColourAtPoint({std::nan(""), 0}, 2));
    EXPECT_FALSE(window->AttachedSheet());
    // Ends the sheet with 0 for Cancel and 1 for OK. In the second round no thread has been
    // chosen, so OK must leave the design as it is too.
    for (long answer : {0L, 1L}) {
        ASSERT_TRUE(doc->insertColourAtPoint(Mid(doc, s), 2));
        ASSERT_TRUE(window->AttachedSheet());
        ASSERT_TRUE(doc->colourPicker());
        // The picker opens with a starting thread, yet the OK round shows that this does not count
        // as a choice.
        EXPECT_TRUE(doc->colourPicker()->initialThread());
        window->EndSheet(window->AttachedSheet(), answer);
        harness.RunUntilIdle();
        EXPECT_EQ(Sub(doc).GetStitchCount(), count) << answer;
        EXPECT_FALSE(undo->CanUndo()) << answer;
    }

    ASSERT_TRUE(doc->insertColourAtPoint(Mid(doc, s), 2));
    auto picker = doc->colourPicker();
    ASSERT_TRUE(picker);
    // The manufacturer comes first, because the serial number is looked up within the chosen
    // chart.
    picker->setSelectedManufacturerByName(std::string("Chart"));
    picker->setThreadIndexBySerialNumber("77");
    ASSERT_TRUE(picker->selectedThread());
    window->EndSheet(window->AttachedSheet(), 1);
    harness.RunUntilIdle();
    // Drops the test's own reference, which would otherwise keep the picker alive and spoil the
    // next check.
    picker.reset();
    EXPECT_FALSE(doc->colourPicker()); // released with its sheet
    ASSERT_EQ(Sub(doc).GetStitchCount(), count + 1);
    EXPECT_EQ(Sub(doc).GetStitchAt(s + 1).stitchType, Qh4::EmbStitchType::ColourChange);
    // BlockOf counts the new colour change itself, so it names the block that change opens, and
    // that block must have the picked thread.
    EXPECT_EQ(doc->designList().ActiveEntry()->GetThread(BlockOf(doc, s + 1)).serialNumber, "77");
    // The picked thread's manufacturer is also remembered as the one for later new colours.
    EXPECT_EQ(QORConfigureSettingsBase::ThreadManufacturerForNewColours(), "Chart");
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Insert Color Change");
    undo->Undo();
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
    undo->Redo();
    // The change is redone and left in place, so that the save below has it to write.
    ASSERT_EQ(Sub(doc).GetStitchCount(), count + 1);

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    const auto saved = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(flowerPath).wstring(), {});
    ASSERT_FALSE(saved.failed);
    ASSERT_EQ(saved.designs.back().design->GetStitchCount(), count + 1);
    EXPECT_EQ(saved.designs.back().design->GetStitchAt(s + 1).stitchType, Qh4::EmbStitchType::ColourChange);
}

TEST_F(StitchOperationsScenarioTest, LongAndIllFormedStopCommentsAreKeptAsValidTextThroughASave)
{
    const std::string flowerPath = Flower();
    Launch({flowerPath});
    auto doc = Doc();
    ASSERT_TRUE(doc);
    auto window = doc->WindowForSheet();
    unsigned s = 20;
    // Finds a segment between two sewn stitches at different points. The loop below returns to
    // this same s for each case.
    while (Sub(doc).GetStitchAt(s).stitchType != Qh4::EmbStitchType::Stitch ||
           Sub(doc).GetStitchAt(s + 1).stitchType != Qh4::EmbStitchType::Stitch || At(doc, s) == At(doc, s + 1))
        ++s;
    // What goes into the field, and what must be held both in memory and in the saved file.
    struct Case {
        std::string typed, stored;
    };
    // In the second case the two-byte letter would end at byte 65,536, one too many, so it is
    // dropped whole and 65,534 bytes remain. In the third, ff and fe never occur in UTF-8 and c3
    // lacks its second byte; each becomes one replacement character of three bytes, ef bf bd.
    const Case cases[] = {
        // A file's stop record holds at most 65,535 bytes, cut before a whole character.
        {std::string(100000, 'a'), std::string(65535, 'a')},
        {std::string(65534, 'a') + "\xc3\xa9", std::string(65534, 'a')},
        {"gold \xff\xfe\xc3 end", "gold \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd end"},
    };
    for (const Case& c : cases) {
        doc->insertStopAtPoint(Mid(doc, s), 2);
        auto sheet = window->AttachedSheet();
        ASSERT_TRUE(sheet);
        auto field = std::dynamic_pointer_cast<AppKit::TextField>(harness.ViewWithIdentifier(*sheet, "textField"));
        ASSERT_TRUE(field);
        // The user's edit of the field, as its binding hands it to the sheet.
        field->SetStringValue(c.typed);
        // Setting the field's text alone does not reach the sheet's value; the push through the
        // binding does, and OK then stores it.
        ASSERT_TRUE(AppKit::PushBindingValue(*field, "value", Foundation::Value(c.typed)));
        harness.Click(harness.ControlWithTitle(*sheet, "OK"));
        harness.RunUntilIdle();
        std::string message;
        ASSERT_TRUE(StitchEditing::GetStopMessage(*doc->designList().ActiveEntry()->zudizoRuzodeDesign, s + 1, message));
        // Checked before the save, so the limit and the repair are shown to apply when the comment
        // is stored and not merely when the file is written.
        EXPECT_EQ(message, c.stored);

        ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
        harness.RunUntilIdle();
        const auto saved = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(flowerPath).wstring(), {});
        ASSERT_FALSE(saved.failed);
        const auto back = saved.designs.back().design->GetStitchAt(s + 1);
        // The data pointer has the base type; the cast gives null if the stitch read back is not a
        // stop with text.
        const auto* data = dynamic_cast<const Qh4::StopData*>(back.GetEmbStitchData());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->text, c.stored);
        // Removes this case's stop. Otherwise the next round's midpoint would be taken between
        // stitch s and the stop, not on the original segment.
        doc->GetUndoManager()->Undo();
        harness.RunUntilIdle();
    }
}
