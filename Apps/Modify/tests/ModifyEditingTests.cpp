// Stitch-by-stitch editing through the document: undo checkpoints (names of nested
// scopes, undo and redo of list, active index and hoop, one step per event), the
// control strip's sliders and design switching, colour visibility, command validation,
// moving one stitch, and the stitch coordinates window's rows and rebuilds.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/Panels/StitchCoordinates.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tools/DrawTools/DrawTools.h"
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/SortDescriptor.h"
#include "Platform/Foundation/UndoManager.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/DocumentBump.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "StEdCommon/Selection/StitchSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <limits>
#include <tuple>

using namespace Modify;
using namespace QorSoftware;
using namespace QorPlatform;
using Foundation::Value;

namespace {

// Three colour blocks of 43 stitches each: a colour change, then 42 zigzag stitches.
constexpr uint32_t kBlockStitches = 43;

// Works on a clone, which can be changed freely. The origin is in tenths of a millimetre, so the
// default puts the first block 30 mm and 20 mm to the negative side of zero.
std::unique_ptr<Qh4::IEmbSubDesign> ThreeBlocks(CommonTypes::PointI origin = {-300, -200})
{
    auto design = Services::Testing::Blocks(3, origin)->Clone();
    // Nothing selected to start with.
    design->MutateStitches([](Qh4::CEmbStitch& s, unsigned, unsigned) {
        s.selected = false;
        return Qh4::MutateDidChange::Changed;
    });
    return design;
}

// The program is launched once for each test, and the tests then make the documents they need.
// Millimetres go into the document's calls and tenths of a millimetre come back from the stitches,
// which is why the expected points are ten times the values passed in.
class ModifyEditingTest : public Modify::Testing::ModifyTest {
protected:
    void SetUp() override { Launch({}); }
    // Each further design lies 50 units, or 5 mm, to the right of the one before, so equal stitch
    // indices in two designs have different positions. The last design added is the active one:
    // index 1 of two. The idle run lets deferred work finish before a test starts to count flags
    // or undo steps.
    std::shared_ptr<Document> WithDesigns(int count)
    {
        auto doc = MakeModifyDocument();
        for (int i = 0; i < count; ++i)
            doc->designList().addDesign(ThreeBlocks({-300 + 50 * i, -200}), true);
        doc->setActiveDesign(doc->designList().activeDesign, true);
        harness.RunUntilIdle();
        return doc;
    }
    // Follows the active entry without a check, so the document must have an active design.
    static StitchEditing::CZudizoRuzodeDesign& Active(const std::shared_ptr<Document>& doc)
    {
        return *doc->designList().ActiveEntry()->zudizoRuzodeDesign;
    }
    // Looks the active design up anew at every call and returns the stitch by value. A value read
    // before an edit therefore stays as it was, and a read after an undo or a design switch sees
    // the design that is active then.
    static Qh4::CEmbStitch StitchOf(const std::shared_ptr<Document>& doc, unsigned i)
    {
        return Active(doc).subDesign->GetStitchAt(i);
    }
    // The change flags this document posts while `act` runs.
    std::vector<uint32_t> FlagsPostedBy(const std::shared_ptr<Document>& doc, const std::function<void()>& act)
    {
        std::vector<uint32_t> flags;
        // Registered for this document as the sender, so changes of other documents do not get
        // into the list.
        auto token = Foundation::NotificationCenter::Default().AddObserver(
            ObjC::kDocBumpedNotification, doc, [&flags](const Foundation::Notification& note) {
                flags.push_back(ObjC::ChangedFlagsFromDocBumped(note).value_or(0));
            });
        act();
        return flags;
    }
};

} // namespace

// ---- undo

TEST_F(ModifyEditingTest, CheckpointsAreNamedByTheOutermostScopeAndLogBothForms)
{
    auto doc = WithDesigns(1);
    std::vector<std::string> log;
    // The sink writes to a local vector by reference, so it has to be taken out again before that
    // vector goes.
    Foundation::SetLogSinkForTesting([&log](const std::string& line) { log.push_back(line); });
    {
        SetUnsetNextCheckpointScope outer(doc, "A");
        SetUnsetNextCheckpointScope inner(doc, "B");
        doc->checkpointWithActionName("C");
        EXPECT_EQ(doc->GetUndoManager()->UndoActionName(), "A");
    }
    // Ends the turn. Checkpoints within one turn make a single step, so the second checkpoint
    // needs a new turn to become a step with its own name.
    harness.RunUntilIdle();
    doc->checkpointWithActionName("C");
    harness.RunUntilIdle();
    Foundation::SetLogSinkForTesting({});
    EXPECT_EQ(doc->GetUndoManager()->UndoActionName(), "C");
    EXPECT_EQ(log, (std::vector<std::string>{"checkpoint - A (C)", "checkpoint - C"}));
    // Popping an empty stack does nothing.
    doc->unsetNextCheckpointActionName();
    EXPECT_EQ(doc->getCheckpointActionNameWithFallbackName("D"), "D");
}

// The hoop and the active design are changed after the checkpoint, without an edit of their own,
// to show that an undo brings back the complete state of the document and not only the moved
// stitch.
TEST_F(ModifyEditingTest, UndoAndRedoRestoreListActiveIndexAndHoopKeepingUids)
{
    auto doc = WithDesigns(2);
    auto undo = doc->GetUndoManager();
    const auto before = StitchOf(doc, 5).pt;
    const uint32_t uid = doc->designList().ActiveEntry()->uid;
    const std::string hoopBefore = doc->hoopId()->hoopId();
    // A highlight is not part of what an undo restores: after the undo the entry's m_CachedColour
    // reads -1, while its uid is the one it had before.
    doc->designList().ActiveEntry()->DesignColourHighLightOn(1);

    doc->editStitchIndex(5, 1.0f, 2.0f, true);
    harness.RunUntilIdle();
    // Another hoop and another active design after the checkpoint.
    doc->setHoopIdEx(QORHoopIdentifier::enterSizeHoopWithWidth(1000, 1000), false);
    doc->setActiveDesign(0);
    ASSERT_TRUE(undo->CanUndo());
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Edit Stitch");

    undo->Undo();
    EXPECT_EQ(doc->designList().activeDesign, 1u);
    EXPECT_EQ(StitchOf(doc, 5).pt, before);
    EXPECT_EQ(doc->hoopId()->hoopId(), hoopBefore);
    // The default hoop in the shared settings has to follow the document's hoop back, or the two
    // would disagree after an undo.
    EXPECT_EQ(SharedData::configureSettings().defaultHoop()->hoopId(), hoopBefore);
    EXPECT_EQ(doc->designList().ActiveEntry()->uid, uid);
    EXPECT_EQ(doc->designList().ActiveEntry()->m_CachedColour, -1);
    EXPECT_EQ(undo->RedoMenuItemTitle(), "Redo Edit Stitch");

    // Redo returns to the state the undo replaced: design 0 active, design 1 edited.
    undo->Redo();
    EXPECT_EQ(doc->designList().activeDesign, 0u);
    // Design 1 is read by its index, because design 0 is active now and StitchOf would read that
    // one. The edit to 1.0 and 2.0 mm is stored as 10 and 20.
    EXPECT_EQ(doc->designList().designs[1]->zudizoRuzodeDesign->subDesign->GetStitchAt(5).pt,
              (CommonTypes::PointI{10, 20}));
    EXPECT_EQ(doc->designList().designs[1]->uid, uid);
    // Makes the edited design active before the turns start. The first undo keeps this state for
    // its redo, so after each redo StitchOf reads design 1 again.
    doc->setActiveDesign(1);
    // Ten thousand turns in a row end where they began.
    for (int i = 0; i < 10000; ++i)
        i % 2 ? undo->Redo() : undo->Undo();
    // The last turn has i = 9999, which is odd and so a redo: the edited position must be in
    // place.
    EXPECT_EQ(StitchOf(doc, 5).pt, (CommonTypes::PointI{10, 20}));
}

// A snapshot must survive being applied. Were its design shared with the document, the edit of the
// second turn would change the snapshot too, and the stitch would stay at 3 mm instead of going
// back.
TEST_F(ModifyEditingTest, ASnapshotAppliesAgainAndOneEventsCheckpointsAreOneStep)
{
    auto doc = WithDesigns(1);
    const auto original = StitchOf(doc, 7).pt;
    auto snapshot = UndoRedoHelper::makeDesignElementWithDesignList(doc->designList(), Document::otherStuffFromDoc(*doc));
    doc->editStitchIndex(7, 0.0f, 0.0f, true);
    harness.RunUntilIdle();
    for (int turn = 0; turn < 2; ++turn) {
        doc->editStitchIndex(7, 3.0f, 3.0f, true);
        doc->setToState(snapshot);
        EXPECT_EQ(StitchOf(doc, 7).pt, original);
    }
    // The pending step is closed first and the history emptied afterwards, so the undo below can
    // only meet the three checkpoints that follow.
    harness.RunUntilIdle();
    doc->GetUndoManager()->RemoveAllActions();

    // Three checkpoints while one event is handled: one step back to before the first.
    for (float x : {1.0f, 2.0f, 3.0f})
        doc->editStitchIndex(7, x, 0.0f, true);
    harness.RunUntilIdle();
    doc->GetUndoManager()->Undo();
    EXPECT_EQ(StitchOf(doc, 7).pt, original);
    // Nothing is left after a single undo, which shows that the three edits made one step and not
    // three.
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
}

// ---- moving one stitch

TEST_F(ModifyEditingTest, EditStitchMovesOneStitchOrShiftsTheRestAndRefusesUnusableValues)
{
    auto doc = WithDesigns(1);
    const auto count = Active(doc).subDesign->GetStitchCount();
    const auto s4 = StitchOf(doc, 4).pt, s6 = StitchOf(doc, 6).pt, last = StitchOf(doc, unsigned(count - 1)).pt;
    std::vector<uint32_t> flags = FlagsPostedBy(doc, [&] { doc->editStitchIndex(5, -1.25f, 0.04f, true); });
    // Half away from zero: -12.5 gives -13, 0.4 gives 0.
    EXPECT_EQ(StitchOf(doc, 5).pt, (CommonTypes::PointI{-13, 0}));
    EXPECT_EQ(StitchOf(doc, 6).pt, s6);
    // Searches the list instead of comparing it, since an edit may post other flags beside this
    // one.
    EXPECT_NE(std::find(flags.begin(), flags.end(), uint32_t(kChangedStitches)), flags.end());

    // Relative 0, 0: stitch 5 onto stitch 4, every later stitch by the same step.
    const auto s5 = StitchOf(doc, 5).pt;
    doc->editStitchIndex(5, 0.0f, 0.0f, false);
    EXPECT_EQ(StitchOf(doc, 5).pt, s4);
    const int dx = s4.x - s5.x, dy = s4.y - s5.y;
    EXPECT_EQ(StitchOf(doc, 6).pt, (CommonTypes::PointI{s6.x + dx, s6.y + dy}));
    EXPECT_EQ(StitchOf(doc, unsigned(count - 1)).pt, (CommonTypes::PointI{last.x + dx, last.y + dy}));
    // Stitch 0 in relative mode is its own previous stitch.
    doc->editStitchIndex(0, 0.5f, 0.0f, false);
    harness.RunUntilIdle();

    // Nothing moves and no step is taken for these.
    // The last stitch near the edge of the coordinate range.
    doc->editStitchIndex(unsigned(count - 1), 214748000.0f, 0.0f, true);
    harness.RunUntilIdle();
    // Empties the history after the last accepted edit has become a step, so that the closing
    // check speaks for the refused edits only.
    doc->GetUndoManager()->RemoveAllActions();
    const auto snapshot = StitchOf(doc, 5).pt;
    const float inf = std::numeric_limits<float>::infinity();
    // Not a number, both infinities, a value far too large, and one just too large: 214748365 mm
    // times ten is more than 2147483647 units. The last entry is harmless for stitch 5 and fails
    // through the final stitch.
    for (auto [x, y, absolute] : std::vector<std::tuple<float, float, bool>>{
             {std::nanf(""), 0, true}, {inf, 0, true}, {0, -inf, true}, {1e30f, 0, true}, {214748365.0f, 0, true},
             {400.0f, 0, false}}) {
        SCOPED_TRACE(x);
        doc->editStitchIndex(5, x, y, absolute);
        EXPECT_EQ(StitchOf(doc, 5).pt, snapshot);
    }
    // The first index past the end, then the largest possible one, which would wrap to 0 if one
    // were added to it.
    doc->editStitchIndex(uint32_t(count), 1, 1, true);
    doc->editStitchIndex(UINT32_MAX, 1, 1, true);
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
}

// ---- the control strip

TEST_F(ModifyEditingTest, TheLowSliderPastTheHighOneNeverInvertsTheRangeNorDropsTheSelection)
{
    auto doc = WithDesigns(1);
    auto& design = Active(doc);
    const int32_t range = doc->sliderRange();
    // Three blocks of 43 give 129 stitches and a range of 130, one more than the highest slider
    // value.
    EXPECT_EQ(range, int32_t(3 * kBlockStitches) + 1);
    doc->setSliderHi(100);
    EXPECT_EQ(design.drawRange.second, 99u);
    // Stitches near the high end selected.
    for (unsigned i = 95; i < 100; ++i) {
        // GetStitchAt hands out a copy here, so the changed stitch has to be written back.
        auto s = design.subDesign->GetStitchAt(i);
        s.selected = true;
        design.subDesign->SetStitchAt(s, i);
    }
    // Asking for 120 with the high slider at 100 gives 100, which leaves the one stitch 99 in the
    // range. It is one of the selected stitches, and it must still be selected afterwards.
    doc->setSliderLo(120);
    EXPECT_EQ(doc->sliderLo(), 100);
    EXPECT_LE(design.drawRange.first, design.drawRange.second);
    EXPECT_EQ(design.drawRange.first, 99u);
    EXPECT_TRUE(StitchEditing::HasSelection(design));
    EXPECT_TRUE(design.subDesign->GetStitchAt(99).selected);
    // The deferred call snaps the control back on the next turn.
    harness.RunUntilIdle();
    EXPECT_EQ(doc->sliderLo(), 100);
    EXPECT_EQ(design.drawRange.first, 99u);

    // Both 0 and -1 lie below the lowest slider value and mean the first stitch; neither may wrap
    // to a huge unsigned index.
    for (int32_t lo : {0, -1}) {
        doc->setSliderLo(lo);
        EXPECT_EQ(design.drawRange.first, 0u);
    }
    doc->setSliderHi(INT32_MAX);
    // The largest integer is held at the last stitch: 130 - 2 = 128.
    EXPECT_EQ(design.drawRange.second, uint32_t(range - 2));
    doc->setSliderHi(-1);
    harness.RunUntilIdle();
    EXPECT_LE(design.drawRange.first, design.drawRange.second);
}

// A slider move redraws only the area of the stitches it shows or hides (and their lines):
// every pixel that a full redraw after the move changes has been drawn again by the move
// itself (drawn as the move draws, the active design direct).
TEST_F(ModifyEditingTest, SliderMovesRedrawEveryPixelTheyChange)
{
    // The largest difference in any of the four 8-bit channels. Differences of 2 or less are not
    // counted as a change.
    const auto level = [](uint32_t a, uint32_t b) {
        int d = 0;
        for (int shift = 0; shift < 32; shift += 8)
            d = std::max(d, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
        return d;
    };
    for (int32_t mode : {kDrawModeFlat, kDrawModeFlatWithPoints}) {
        auto doc = WithDesigns(1);
        doc->MakeWindowControllers();
        auto window = doc->WindowForSheet();
        ASSERT_TRUE(window);
        window->SetFrame({{0, 0}, {400, 300}});
        doc->setDrawMode(mode);
        auto stitches = doc->drawStitchesTool();
        // Draws the whole window with range scrolling switched on for just this drawing. Both
        // pictures are then made in the same way, and a difference between them comes from the
        // area redrawn.
        const auto fullRedraw = [&] {
            stitches->setIsRangeScrolling(true);
            window->Display();
            stitches->setIsRangeScrolling(false);
        };
        fullRedraw();
        // The highest slider value, 129 here, which shows the last stitch.
        const int32_t top = doc->sliderRange() - 1;
        struct Move {
            bool low;
            int32_t value;
        };
        // The moves shrink and widen the range from both ends. One repeats a value, so nothing
        // changes, and one asks for a low of 61 while the high is 60.
        const Move moves[] = {{false, top - 10}, {false, top - 50}, {true, 20}, {false, top}, {true, 1},
                              {false, 60},       {false, 60},       {true, 61}, {true, 30}};
        for (const Move& m : moves) {
            // A copy is needed here and for the partial picture, because the next drawing writes
            // to the same backing store.
            const auto before = window->BackingStore();
            m.low ? doc->setSliderLo(m.value) : doc->setSliderHi(m.value);
            EXPECT_EQ(doc->lastSliderState(), doc->currentSliderState());
            window->DisplayIfNeeded();
            const auto partial = window->BackingStore();
            fullRedraw();
            const auto& full = window->BackingStore();
            ASSERT_EQ(full.size(), before.size());
            int missed = 0, changed = 0;
            // A pixel is missed when the full redraw changes it visibly but the partial one left
            // it exactly as before. `changed` is counted only for the failure message, where it
            // shows how much the move altered.
            for (size_t k = 0; k < full.size(); ++k)
                if (level(full[k], before[k]) > 2) {
                    ++changed;
                    missed += partial[k] == before[k];
                }
            EXPECT_EQ(missed, 0) << mode << " " << m.low << " " << m.value << " of " << changed;
        }
        doc->Close();
        harness.RunUntilIdle();
    }
}

// With designs 0 and 1, next from 1 goes to 0 and previous from 0 goes to 1. With a single design
// the wrap would land on the same one, and the commands then post no change at all, which spares
// the observers a useless update.
TEST_F(ModifyEditingTest, NextAndPreviousDesignWrapWithTwoDesignsAndDoNothingWithOne)
{
    auto doc = WithDesigns(2);
    ASSERT_EQ(doc->designList().activeDesign, 1u);
    auto flags = FlagsPostedBy(doc, [&] { doc->mdfyActnDisplayNextDesign(); });
    EXPECT_EQ(doc->designList().activeDesign, 0u);
    EXPECT_NE(std::find(flags.begin(), flags.end(), uint32_t(kChangedDesignList)), flags.end());
    doc->mdfyActnDisplayPreviousDesign();
    EXPECT_EQ(doc->designList().activeDesign, 1u);
    doc->mdfyActnDisplayPreviousDesign();
    EXPECT_EQ(doc->designList().activeDesign, 0u);

    auto single = WithDesigns(1);
    EXPECT_TRUE(FlagsPostedBy(single, [&] {
                    single->mdfyActnDisplayNextDesign();
                    single->mdfyActnDisplayPreviousDesign();
                }).empty());
    // An index past the list: no design, sliders 1, 1, 1.
    single->setActiveDesign(7);
    EXPECT_EQ(single->currentSliderState(), DocumentSliderState{});
    EXPECT_EQ(single->sliderRange(), 1);
}

// Zero or a positive number shows only the colour with that index: 2 gives hidden, hidden,
// visible. A negative number shows all but one, counted from one: -1 hides index 0. Each case sets
// the complete list, so the order of the cases does not matter.
TEST_F(ModifyEditingTest, OneThreadVisibilityShowsOrHidesOneColourWithoutOverflow)
{
    auto doc = WithDesigns(1);
    auto& design = Active(doc);
    struct Case {
        int32_t thread;
        std::deque<bool> visible;
    };
    // INT_MIN cannot be negated in an int. Its colour lies far past the list, so nothing is
    // hidden. In the same way 7 names no colour, and nothing is shown.
    for (const auto& c : std::vector<Case>{{-1, {false, true, true}}, {2, {false, false, true}}, {INT_MIN, {true, true, true}},
                                           {7, {false, false, false}}}) {
        SCOPED_TRACE(c.thread);
        doc->setColourVisibilityOneThread(c.thread);
        EXPECT_EQ(design.colourVisibility, c.visible);
        // The sliders follow the visible stitches, one higher than the zero-based draw range.
        EXPECT_EQ(doc->sliderLo(), int32_t(design.drawRange.first) + 1);
        EXPECT_EQ(doc->sliderHi(), int32_t(design.drawRange.second) + 1);
    }
    doc->setColourVisibilityOneThread(2);
    // Only the third block is visible, so the range starts after two blocks of 43, at stitch 86.
    EXPECT_EQ(design.drawRange.first, 2 * kBlockStitches);
    doc->setColourVisibilityForIndex(0, true);
    doc->setColourVisibilityForIndex(99, true);
    doc->setColourVisibilityForIndex(-5, true);
    // Index 0 is switched on beside index 2, while 99 and -5 are outside the list and change
    // nothing. The range reaches back to stitch 0 although the block in between is hidden.
    EXPECT_EQ(design.colourVisibility, (std::deque<bool>{true, false, true}));
    EXPECT_EQ(design.drawRange.first, 0u);
}

// ---- validation

TEST_F(ModifyEditingTest, TheRuleTableDecidesBeforeTheValidatorsAndHidesConvertItems)
{
    auto empty = MakeModifyDocument();
    auto doc = WithDesigns(1);
    auto beads = WithDesigns(1);
    beads->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign->SetType(Qh4::EmbSubDesignType(3));
    // Builds a menu item that carries just an action and a tag, which is what the validation reads
    // here.
    auto item = [](const char* action, int64_t tag = 0) {
        auto i = Foundation::Make<AppKit::MenuItem>("x", Foundation::Sel(action));
        i->SetTag(tag);
        return i;
    };
    struct Case {
        const char* action;
        bool empty, ordinary, beads;
    };
    // The stitch optimizer is refused for a bead design while the other design commands stay
    // available, and increasing the density is refused for all three documents.
    for (const auto& c : std::vector<Case>{{"mdfyActnStitchOptimizer:", false, true, false},
                                           {"mdfyActnColorSort:", false, true, true},
                                           {"mdfyActnDisplayNextDesign:", false, true, true},
                                           {"mdfyActnSplitter:", false, true, true},
                                           {"mdfyActnIncreaseDensity:", false, false, false}}) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(empty->validateMenuItem(item(c.action)), c.empty);
        EXPECT_EQ(doc->validateMenuItem(item(c.action)), c.ordinary);
        EXPECT_EQ(beads->validateMenuItem(item(c.action)), c.beads);
    }
    auto convert = item("mdfyActnObjectConvert:");
    EXPECT_FALSE(doc->validateMenuItem(convert));
    // A convert item is hidden as well as refused, so the validation changes the item it is given.
    EXPECT_TRUE(convert->IsHidden());
    // The tool validator answers for the generic tool command: a registered tool is checked.
    auto tool = item("mdfyActnToolGeneric:", kToolZoomDrag);
    // Makes the tool current first, because the item's check mark follows the current tool.
    doc->setCurrentToolByTag(kToolZoomDrag, false);
    EXPECT_TRUE(doc->validateMenuItem(tool));
    EXPECT_EQ(tool->State(), AppKit::kOnState);
    // The base class's answer last: revert needs a file.
    EXPECT_FALSE(doc->validateMenuItem(item("revertDocumentToSaved:")));
    // A tool-bar item is never disabled.
    auto toolbarItem = Foundation::Make<AppKit::ValidatedItem>();
    // An action that no rule names; the item is enabled all the same.
    toolbarItem->SetAction(Foundation::Sel("mdfyActnNothing:"));
    EXPECT_TRUE(doc->validateToolbarItem(toolbarItem));
}

// ---- the stitch coordinates window

class StitchCoordinatesTest : public ModifyEditingTest {
protected:
    // Asks for the window before the document is handed over. The rows are built within
    // respondToNewDocument, so a test can read them straight away without advancing the clock.
    std::shared_ptr<StitchCoordinates> Show(const std::shared_ptr<Document>& doc)
    {
        auto sc = StitchCoordinates::Make();
        sc->GetWindow();
        sc->respondToNewDocument(doc);
        return sc;
    }
};

// In relative mode a row shows the step from the stitch before it in the design, not from the row
// above it. The two differ where a block is hidden.
TEST_F(StitchCoordinatesTest, RowsListVisibleStitchesWithStepsAcrossAHiddenBlock)
{
    // Set before the rows are made, since the expected texts are formatted in millimetres.
    SharedData::configureSettings().SetIsMetric(Value(true));
    auto doc = WithDesigns(1);
    auto sc = Show(doc);
    ASSERT_EQ(sc->stitches().size(), 3 * kBlockStitches);
    const auto& first = *sc->stitches()[0];
    EXPECT_EQ(first.index(), 1u);
    EXPECT_EQ(first.colour(), 1u);
    // The first stitch of a block is the colour change, so its command names the thread by
    // manufacturer and serial number.
    EXPECT_EQ(first.command(), "Color " + Active(doc).subDesign->GetColour(0).manufacturerName + " " +
                                   Active(doc).subDesign->GetColour(0).serialNumber);
    const auto s1 = StitchOf(doc, 1).pt;
    EXPECT_EQ(sc->stitches()[1]->xCoordinate(), QorMeasurementGetValueString(float(s1.x) / 10.0f, QorMakeHiFormatter(true), false));
    ASSERT_EQ(sc->table()->NumberOfRows(), sc->stitches().size());

    // Block 2 hidden: its stitches have no rows, and the first row of block 3 steps from
    // the last stitch of block 2.
    doc->setColourVisibilityForIndex(1, false);
    // Hiding a colour rebuilds the table only after a delay, so the clock goes just past it.
    harness.Advance(kStitchCoordinatesRebuildDelay + 0.01);
    ASSERT_EQ(sc->stitches().size(), 2 * kBlockStitches);
    sc->setAbsolutePoints(false);
    // Called after the setter so that the rows take up the new mode.
    sc->changeAbsolute();
    // Block 1 fills rows 0 to 42, so row 43 is the first of block 3. Its number stays the one it
    // has in the design, 87 counted from one, and is not renumbered to 44.
    const auto& firstOfThird = *sc->stitches()[kBlockStitches];
    EXPECT_EQ(firstOfThird.index(), 2 * kBlockStitches + 1);
    EXPECT_EQ(firstOfThird.colour(), 3u);
    // Stitch 85 is the last of the hidden block and stitch 86 the first of the third. Measuring
    // from the row above would take stitch 42 instead.
    const auto a = StitchOf(doc, 2 * kBlockStitches - 1).pt, b = StitchOf(doc, 2 * kBlockStitches).pt;
    EXPECT_EQ(firstOfThird.xCoordinate(), QorMeasurementGetValueString(float(b.x - a.x) / 10.0f, QorMakeHiFormatter(true), false));
    // The very first row steps from itself.
    EXPECT_EQ(sc->stitches()[0]->xCoordinate(), QorMeasurementGetValueString(0.0f, QorMakeHiFormatter(true), false));
    EXPECT_EQ(sc->stitches()[0]->length(), QorMeasurementGetValueString(0.0f, QorMakeHiFormatter(true), false));

    // A bead design lists nothing.
    Active(doc).subDesign->SetType(Qh4::EmbSubDesignType(3));
    // Rebuilds directly, without waiting for a change notification.
    sc->setupDesigns();
    EXPECT_TRUE(sc->stitches().empty());
}

// The cells are formatted when the table asks for them, and formattedRowsPlain formats the same
// rows at once as the reference. Both must agree in all eight combinations of unit, hidden block
// and coordinate mode.
TEST_F(StitchCoordinatesTest, CellsFormattedWhenAskedShowWhatRowsFormattedAtOnceShow)
{
    auto doc = WithDesigns(1);
    auto sc = Show(doc);
    for (const bool metric : {true, false})
        for (const bool hideSecond : {false, true})
            for (const bool absolute : {true, false}) {
                SharedData::configureSettings().SetIsMetric(Value(metric));
                doc->setColourVisibilityForIndex(1, !hideSecond);
                harness.Advance(kStitchCoordinatesRebuildDelay + 0.01);
                sc->setAbsolutePoints(absolute);
                sc->changeAbsolute();
                const auto plain = sc->formattedRowsPlain();
                auto table = sc->table();
                ASSERT_EQ(table->NumberOfRows(), plain.size());
                // 2 x 43 = 86 rows with the second block hidden, otherwise 129. Going through them
                // backwards shows that a row's step does not depend on the row before having been
                // formatted first.
                ASSERT_EQ(plain.size(), (hideSecond ? 2 : 3) * kBlockStitches);
                // Every cell of every row, asked in an order the table might ask (backwards).
                for (uint64_t row = plain.size(); row-- > 0;)
                    for (uint64_t column = 0; column < table->TableColumns().size(); ++column)
                        ASSERT_EQ(table->ObjectValueAt(column, row),
                                  Foundation::ValueAtKeyPath(Value(std::static_pointer_cast<Foundation::Object>(plain[row])),
                                                             table->TableColumns()[column]->ValueKeyPath()))
                            << metric << hideSecond << absolute << " row " << row << " column " << column;
            }
    // A typed X stays as typed, the Y beside it is still formatted when asked.
    sc->setAbsolutePoints(true);
    sc->changeAbsolute();
    const auto plain = sc->formattedRowsPlain();
    auto row = sc->stitches()[3];
    // Typing into X must not mark Y as done: Y has not been asked for yet and still has to come
    // out as in the reference row.
    row->setXCoordinate("abc");
    EXPECT_EQ(row->xCoordinate(), "abc");
    EXPECT_EQ(row->yCoordinate(), plain[3]->yCoordinate());
}

// A selection change leaves the rows alone, a visibility or range change rebuilds them after the
// delay, and the flags 51 rebuild them at once.
TEST_F(StitchCoordinatesTest, ChangeFlagsRebuildAtOnceLaterOrNot)
{
    auto doc = WithDesigns(1);
    auto sc = Show(doc);
    // The rows are compared by identity, so a rebuild counts as a difference even when the texts
    // are the same. Keeping the old rows alive in this copy also keeps their addresses from being
    // used again for new ones.
    auto rowsBefore = sc->stitches();
    ObjC::BumpForDocumentChange(kChangedSelection, doc, nullptr);
    EXPECT_EQ(sc->stitches(), rowsBefore);
    ObjC::BumpForDocumentChange(kChangedColourVisibility | kChangedVisibleRange, doc, nullptr);
    ObjC::BumpForDocumentChange(kChangedColourVisibility | kChangedVisibleRange, doc, nullptr);
    // Two changes within the delay have not rebuilt anything yet; the rows are replaced once the
    // clock passes it.
    EXPECT_EQ(sc->stitches(), rowsBefore);
    harness.Advance(kStitchCoordinatesRebuildDelay + 0.01);
    EXPECT_NE(sc->stitches(), rowsBefore);
    rowsBefore = sc->stitches();
    ObjC::BumpForDocumentChange(51, doc, nullptr);
    EXPECT_NE(sc->stitches(), rowsBefore);
    // Another document's change is not this table's.
    rowsBefore = sc->stitches();
    // WithDesigns makes a second document, and the change is posted in that one's name.
    ObjC::BumpForDocumentChange(51, WithDesigns(1), nullptr);
    EXPECT_EQ(sc->stitches(), rowsBefore);
}

// A refused text stays in its cell as typed, while the stitch keeps its place.
TEST_F(StitchCoordinatesTest, TypedTextsThatAreNoPositionMoveNothingAndStay)
{
    auto doc = WithDesigns(1);
    auto sc = Show(doc);
    const auto before = StitchOf(doc, 4).pt;
    auto row = sc->stitches()[4];
    // Some of these are numbers and still no position: 1e400 is too large for a double, and
    // 300000000 mm would be 3000000000 units, above the 32-bit limit of 2147483647. Read as inches
    // it would be larger still.
    for (const std::string& text : {std::string(""), std::string("abc"), std::string("1e400"), std::string("NaN"),
                                    std::string(10000, '7'), std::string("300000000")}) {
        // Cuts the text for the failure message, as one of them has 10000 digits.
        SCOPED_TRACE(text.substr(0, 12));
        row->setXCoordinate(text);
        EXPECT_EQ(StitchOf(doc, 4).pt, before);
        EXPECT_EQ(row->xCoordinate(), text);
    }
    // "-0" is a position: the stitch moves to x 0 and the table is rebuilt.
    row->setXCoordinate("-0");
    EXPECT_EQ(StitchOf(doc, 4).pt.x, 0);
    // `row` still holds the old row, so a different object in its place proves that the table was
    // built anew.
    EXPECT_NE(sc->stitches()[4], row);
}
