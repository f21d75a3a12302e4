/*
 * Checks the undo history through a small document whose state is one integer. Each edit hands the
 * history a step that restores the value from before it. Undo and redo also hand over a step for
 * the present value, which goes to the opposite list when the applied step succeeds. The later
 * tests use shared pointer counts to see when steps are destroyed, and cover the limit, throwing
 * steps and clearing.
 */
#include "Fundamentals/UndoRedo.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace QorSoftware;

namespace {
// A document whose whole state is one value; steps capture snapshots of it.
struct Document {
    int value = 0;
    CUndoRedo history;

    explicit Document(std::uint64_t limit = std::numeric_limits<std::uint64_t>::max()) : history(limit) {}
    CUndoRedo::Step Snapshot()
    {
        // The value is copied now, but the document is reached through its address, so it must
        // stay in place while its history holds steps.
        return [this, saved = value] { value = saved; };
    }
    void Edit(int v, const std::string& name)
    {
        // The snapshot must come before the assignment, or undo would restore the new value.
        history.AddPreUndo(Snapshot(), name);
        value = v;
    }
    // The argument is evaluated before the stored step runs, so it saves the value being left.
    // Undoing from 2 to 1 gives redo a step back to 2.
    bool Undo() { return history.ApplyUndo(Snapshot()); }
    bool Redo() { return history.ApplyRedo(Snapshot()); }
};
} // namespace

TEST(UndoRedo, UndoAndRedoMoveTheStepAndItsName)
{
    Document doc;
    doc.Edit(1, "One");
    doc.Edit(2, "Two");
    EXPECT_EQ(doc.history.UndoAvailable(), optional<std::string>("Two"));
    EXPECT_FALSE(doc.history.RedoAvailable().has_value());

    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.value, 1);
    EXPECT_EQ(doc.history.RedoAvailable(), optional<std::string>("Two"));
    EXPECT_EQ(doc.history.UndoAvailable(), optional<std::string>("One"));
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.value, 2);
    EXPECT_EQ(doc.history.UndoAvailable(), optional<std::string>("Two"));

    ASSERT_TRUE(doc.Undo());
    // The value is 1 here, so this step saves 1. The two undos below then restore 1 and 0.
    doc.Edit(5, "Five"); // a new step drops the redo list
    EXPECT_FALSE(doc.history.RedoAvailable().has_value());
    EXPECT_FALSE(doc.Redo());
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.value, 0);
}

TEST(UndoRedo, EmptyHistoryNeitherCallsNorKeepsTheGivenStep)
{
    CUndoRedo history;
    auto token = std::make_shared<int>(0);
    bool called = false;
    EXPECT_FALSE(history.ApplyUndo([token, &called] { called = true; }));
    EXPECT_FALSE(history.ApplyRedo([token, &called] { called = true; }));
    EXPECT_FALSE(called);
    // The temporary steps are gone by now, so a count above 1 would mean that the history kept a
    // copy.
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_FALSE(history.UndoAvailable().has_value());
}

TEST(UndoRedo, LimitDropsTheOldestStepsWithoutCallingThem)
{
    Document doc(3);
    auto first = std::make_shared<int>(0);
    bool firstCalled = false;
    doc.history.AddPreUndo([first, &firstCalled] { firstCalled = true; }, "First");
    // With "First" that makes four steps for a limit of 3, so the last edit pushes "First" out.
    // The steps left restore 2, 1 and 0.
    for (int i = 1; i <= 3; ++i)
        doc.Edit(i, "Step" + std::to_string(i));
    EXPECT_EQ(first.use_count(), 1); // destroyed
    EXPECT_FALSE(firstCalled);
    int undone = 0;
    while (doc.Undo())
        ++undone;
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(doc.value, 0);
}

TEST(UndoRedo, UnlimitedHistoryKeepsEveryStep)
{
    Document doc;
    for (int i = 1; i <= 1000; ++i)
        doc.Edit(i, "Edit");
    int undone = 0;
    while (doc.Undo())
        ++undone;
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(doc.value, 0);
}

TEST(UndoRedo, StepThatThrowsStaysOnItsList)
{
    CUndoRedo history;
    history.AddPreUndo([] {}, "Good");
    history.AddPreUndo([] { throw std::runtime_error("restore failed"); }, "Bad");
    // The step given for redo must not be stored when the undo fails, as the check of the redo
    // list shows.
    EXPECT_THROW(history.ApplyUndo([] {}), std::runtime_error);
    EXPECT_EQ(history.UndoAvailable(), optional<std::string>("Bad"));
    EXPECT_FALSE(history.RedoAvailable().has_value());

    // An empty step is accepted when added and only fails when it is called.
    history.AddPreUndo(CUndoRedo::Step(), "Empty");
    EXPECT_THROW(history.ApplyUndo([] {}), std::bad_function_call);
    EXPECT_EQ(history.UndoAvailable(), optional<std::string>("Empty"));
}

TEST(UndoRedo, ClearDestroysEveryStepAndKeepsTheLimit)
{
    CUndoRedo history(2);
    auto token = std::make_shared<int>(0);
    history.AddPreUndo([token] {}, "A");
    history.AddPreUndo([token] {}, "B");
    // Puts a step on the redo list while "A" stays on the undo list, so that Clear has both lists
    // to empty.
    ASSERT_TRUE(history.ApplyUndo([token] {}));
    history.Clear();
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_FALSE(history.UndoAvailable().has_value());
    EXPECT_FALSE(history.RedoAvailable().has_value());
    // The third step pushes out "1", which leaves two to undo.
    for (const char* name : {"1", "2", "3"})
        history.AddPreUndo([] {}, name);
    ASSERT_TRUE(history.ApplyUndo([] {}));
    ASSERT_TRUE(history.ApplyUndo([] {}));
    EXPECT_FALSE(history.ApplyUndo([] {})); // the limit of 2 still holds
}
