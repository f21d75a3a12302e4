/*
 * Runs an undo history of whole designs through its operations, using stitch counts to tell one
 * stored state from another. A table of steps checks the full visible state after each operation.
 * A second test changes designs outside the history to show that stored states do not follow, and
 * a third sets a byte budget and watches the oldest states leave. Undo and redo hand back a
 * design, or null when there is no state to move to.
 */
#include "EmbroideryEditing/EditUndoRedoStack.h"

#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using StitchEditing::CZudizoRuzodeDesign;

namespace {

// A design whose stitch count tells the states apart.
std::unique_ptr<CZudizoRuzodeDesign> Design(int stitches)
{
    std::vector<CommonTypes::PointI> points;
    for (int i = 0; i < stitches; ++i)
        points.push_back({i, 0});
    return std::make_unique<CZudizoRuzodeDesign>(std::unique_ptr<Qh4::IEmbSubDesign>(QorTest::TestDesign(points)->Clone()));
}

// Null counts as 0, so the table's designs have at least one stitch; an empty design would look
// the same as none.
size_t Count(const std::unique_ptr<CZudizoRuzodeDesign>& d) { return d ? d->subDesign->GetStitchCount() : 0; }

struct Step {
    const char* op;   // "add N name", "undo", "redo", "clear"
    int index;
    bool canUndo, canRedo;
    const wchar_t* undoText;
    const wchar_t* redoText;
    size_t returned; // stitches of the design handed back by undo or redo; 0 for none
};

} // namespace

TEST(EditUndoRedoStack, StepsMoveTheIndexAndNameTheNeighbouringStates)
{
    const Step steps[] = {
        {"add 1 Initial", 0, false, false, L"", L"", 0},
        {"add 2 A", 1, true, false, L"A", L"", 0},
        {"add 3 B", 2, true, false, L"B", L"", 0},
        {"undo", 1, true, true, L"A", L"B", 2},
        {"undo", 0, false, true, L"", L"A", 1},
        {"undo", 0, false, true, L"", L"A", 0},
        {"redo", 1, true, true, L"A", L"B", 2},
        {"undo", 0, false, true, L"", L"A", 1},
        {"add 4 C", 1, true, false, L"C", L"", 0},
        {"redo", 1, true, false, L"C", L"", 0},
        {"clear", -1, false, false, L"", L"", 0},
        {"undo", -1, false, false, L"", L"", 0},
    };
    EditUndoRedoStack history;
    EXPECT_EQ(history.CurrentIndex(), -1);
    // One history runs through all rows, so a row depends on those before it. "add 4 C" arrives at
    // index 0 and takes index 1, which discards A and B, so the redo after it returns nothing.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.op);
        const std::string op = s.op;
        size_t returned = 0;
        if (op.rfind("add ", 0) == 0) {
            // The count is a single digit at position 4 and the name begins at position 6; a
            // two-digit count would be misread.
            const int n = op[4] - '0';
            const std::wstring name(op.begin() + 6, op.end());
            EXPECT_EQ(history.AddUndo(Design(n), name), s.index);
        } else if (op == "undo") {
            returned = Count(history.GetUndo());
        } else if (op == "redo") {
            returned = Count(history.GetRedo());
        } else {
            history.ClearUndos();
        }
        EXPECT_EQ(history.CurrentIndex(), s.index);
        EXPECT_EQ(history.isUndo(), s.canUndo);
        EXPECT_EQ(history.isRedo(), s.canRedo);
        EXPECT_EQ(history.undoString(), s.undoText);
        EXPECT_EQ(history.redoString(), s.redoText);
        EXPECT_EQ(returned, s.returned);
    }
    EXPECT_EQ(history.Count(), 0u);
}

TEST(EditUndoRedoStack, CopiesStayIndependentOfTheCallersDesign)
{
    EditUndoRedoStack history;
    auto d = Design(2);
    history.AddUndo(d, L"Initial");
    d->subDesign->PopLastStitch();
    history.AddUndo(d, L"Shorter");
    // Steps back to "Initial", which must still have 2 stitches although the caller's design was
    // cut to 1 after it was stored.
    auto back = history.GetUndo();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->subDesign->GetStitchCount(), 2u);
    // Changes the design that was handed back; the redo and undo below must still give 1 and 2
    // stitches.
    back->subDesign->PopLastStitch();
    EXPECT_EQ(Count(history.GetRedo()), 1u);
    EXPECT_EQ(Count(history.GetUndo()), 2u);
    // An empty design records nothing.
    EXPECT_EQ(history.AddUndo(nullptr, L"none"), 0);
    EXPECT_EQ(history.Count(), 2u);
}

TEST(EditUndoRedoStack, TheOldestStepsGoBeyondTheBudgetAndTheOldestKeptIsTheBase)
{
    // Measures one stored state instead of assuming its size, so that the budget below holds
    // exactly three of them.
    const size_t oneState = [] {
        EditUndoRedoStack probe;
        probe.AddUndo(Design(100), L"x");
        return probe.StoredBytes();
    }();
    EditUndoRedoStack history(oneState * 3);
    history.AddUndo(Design(100), L"Initial");
    // Six states take levels 0 to 5, with "step i" at level i + 1. Three fit, so levels 0 to 2 are
    // dropped and "step 2" at level 3 becomes the base.
    for (int i = 0; i < 5; ++i)
        history.AddUndo(Design(100), L"step " + std::to_wstring(i));
    EXPECT_EQ(history.Count(), 3u);
    EXPECT_EQ(history.DroppedSteps(), 3u);
    EXPECT_LE(history.StoredBytes(), oneState * 3);
    // Levels go on counting, so that a level handed out once names one state.
    EXPECT_EQ(history.CurrentIndex(), 5);
    EXPECT_EQ(history.BaseLevel(), 3);
    EXPECT_EQ(history.undoString(), L"step 4");
    history.GetUndo();
    history.GetUndo();
    EXPECT_FALSE(history.isUndo());
    EXPECT_EQ(history.CurrentIndex(), 3);
    EXPECT_EQ(history.redoString(), L"step 3");
    // Added at level 3, this replaces levels 4 and 5, leaving the base and the new state.
    EXPECT_EQ(history.AddUndo(Design(100), L"after"), 4);
    EXPECT_EQ(history.Count(), 2u);
    history.ClearUndos();
    EXPECT_EQ(history.AddUndo(Design(100), L"Initial"), 0); // a clear starts the count again
    EXPECT_EQ(history.DroppedSteps(), 0u);
    // The newest step stays even when it alone is over the budget.
    EditUndoRedoStack tiny(1);
    tiny.AddUndo(Design(100), L"Initial");
    tiny.AddUndo(Design(100), L"big");
    EXPECT_EQ(tiny.Count(), 1u);
    EXPECT_EQ(tiny.CurrentIndex(), 1);
    EXPECT_FALSE(tiny.isUndo());
    EXPECT_EQ(Count(tiny.GetRedo()), 0u);
}
