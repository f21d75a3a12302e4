/*
 * Drives the undo history with one list that grows between steps and checks it through design
 * counts, texts and levels. AddUndo returns the level of the step it stored, and Undo and Redo
 * hand out lists to work on while the history keeps its own.
 */
#include "EmbroideryEditing/UndoRedoStack.h"

#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <gtest/gtest.h>

using namespace QorSoftware::EmbroideryEditing;

namespace {

// A missing list counts as the largest size_t, so a null result can't pass for an empty list.
size_t Designs(const std::shared_ptr<CDesignElementList>& list)
{
    return list ? list->DesignCount() : size_t(-1);
}

} // namespace

TEST(UndoRedoStack, EmptyHistoryHasNothingToStepTo)
{
    UndoRedoStack stack;
    EXPECT_EQ(stack.Level(), -1);
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(stack.UndoText(), L"");
    EXPECT_EQ(stack.RedoText(), L"");
    EXPECT_EQ(stack.Undo(), nullptr);
    EXPECT_EQ(stack.Redo(), nullptr);
}

TEST(UndoRedoStack, StepsBackAndForthThroughCopies)
{
    CDesignElementList list;
    UndoRedoStack stack;
    EXPECT_EQ(stack.AddUndo(list, L"Base"), 0);
    EXPECT_FALSE(stack.CanUndo()); // the base cannot be undone
    EXPECT_EQ(stack.UndoText(), L"");
    list.Add(QorTest::TestEmbroidery());
    EXPECT_EQ(stack.AddUndo(list, L"A"), 1);
    list.Add(QorTest::TestEmbroidery({500, 0}));
    EXPECT_EQ(stack.AddUndo(list, L"B"), 2);
    EXPECT_EQ(stack.UndoText(), L"B");

    const auto afterA = stack.Undo();
    EXPECT_EQ(Designs(afterA), 1u);
    EXPECT_EQ(stack.Level(), 1);
    EXPECT_EQ(stack.UndoText(), L"A");
    EXPECT_EQ(stack.RedoText(), L"B");
    // The restored list is a copy: changing it leaves the snapshot alone.
    afterA->DeleteAll();
    EXPECT_EQ(Designs(stack.Redo()), 2u);
    EXPECT_EQ(Designs(stack.Undo()), 1u);

    // A new step discards the redo branch.
    EXPECT_EQ(stack.AddUndo(list, L"C"), 2);
    EXPECT_EQ(stack.Count(), 3u);
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(stack.UndoText(), L"C");

    stack.Clear();
    EXPECT_EQ(stack.Level(), -1);
    EXPECT_EQ(stack.Count(), 0u);
}
