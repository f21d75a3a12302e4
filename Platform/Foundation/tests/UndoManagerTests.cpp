/*
 * Drives the undo manager with a small object whose setter registers its own inverse. Undoing
 * calls the setter again, and what that registers becomes the redo step. By default the changes of
 * one run loop pass form one group, so the tests end a pass between steps; with that turned off,
 * they open and close groups themselves.
 */
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UndoManager.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Foundation;

namespace {

class Counter : public Object {
    QOR_OBJECT(Counter, Object)
public:
    void Set(int v, UndoManager& undo)
    {
        const int old = value;
        // Registered before the value changes, so when registration throws the value stays as it
        // was. The manager is captured by reference because the undo step has to register again
        // with it.
        undo.RegisterUndo<Counter>(std::static_pointer_cast<Counter>(shared_from_this()),
                                   [old, &undo](Counter& c) { c.Set(old, undo); });
        value = v;
    }
    int value = 0;
};

// One turn of the main run loop, at whose end the manager closes the group it opened by itself.
void EndPass() { RunLoop::Main().RunOnce(RunLoopMode::Default); }

} // namespace

TEST(UndoManager, GroupsByPassAndMovesBetweenStacks)
{
    auto undo = Make<UndoManager>();
    auto c = Make<Counter>();
    c->Set(1, *undo);
    c->Set(2, *undo); // same pass: one group
    undo->SetActionName("Typing");
    EndPass();
    c->Set(3, *undo);
    EndPass();
    // The newest group, 2 to 3, was never named, so the title is plain; "Typing" belongs to the
    // group below it.
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo");
    undo->Undo();
    EXPECT_EQ(c->value, 2);
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Typing");
    undo->Undo();
    EXPECT_EQ(c->value, 0);
    EXPECT_FALSE(undo->CanUndo());
    EXPECT_EQ(undo->RedoMenuItemTitle(), "Redo Typing");
    undo->Redo();
    // Undoing ran Set(1) then Set(0), registering 2 and then 1 as the values to return to. Redo
    // takes them newest first: Set(1), then Set(2).
    EXPECT_EQ(c->value, 2);
    EXPECT_TRUE(undo->CanRedo());
    c->Set(5, *undo); // a new registration clears redo
    EndPass();
    EXPECT_FALSE(undo->CanRedo());
}

TEST(UndoManager, NestingLevelsDisablingAndRemoval)
{
    auto undo = Make<UndoManager>();
    undo->SetGroupsByEvent(false);
    auto c = Make<Counter>(), other = Make<Counter>();
    // With automatic groups off and none open, there is nowhere to put the step.
    EXPECT_THROW(c->Set(1, *undo), ObjectError);
    undo->BeginUndoGrouping();
    c->Set(1, *undo);
    undo->BeginUndoGrouping();
    c->Set(2, *undo);
    undo->EndUndoGrouping();
    EXPECT_EQ(undo->GroupingLevel(), 1);
    undo->EndUndoGrouping();
    undo->Undo();
    EXPECT_EQ(c->value, 0); // the nested group undoes with its parent
    EXPECT_THROW(undo->EndUndoGrouping(), ObjectError);

    undo->SetLevelsOfUndo(2);
    // Values go 11, 12, 13, 14, but only the last two groups are kept. Undoing gives 13, then 12,
    // and the way back to 11 is gone.
    for (int i = 1; i <= 4; ++i) {
        undo->BeginUndoGrouping();
        c->Set(10 + i, *undo);
        undo->EndUndoGrouping();
    }
    undo->Undo();
    undo->Undo();
    EXPECT_FALSE(undo->CanUndo());
    EXPECT_EQ(c->value, 12);

    undo->DisableUndoRegistration();
    undo->BeginUndoGrouping();
    c->Set(99, *undo);
    undo->EndUndoGrouping();
    undo->EnableUndoRegistration();
    // Each enable must match an earlier disable; one too many throws.
    EXPECT_THROW(undo->EnableUndoRegistration(), ObjectError);
    undo->RemoveAllActions();
    undo->BeginUndoGrouping();
    c->Set(1, *undo);
    other->Set(1, *undo);
    undo->EndUndoGrouping();
    // Removes only this target's steps from the shared group, so the undo below takes other back
    // to 0 and leaves c at 1.
    undo->RemoveAllActionsWithTarget(c);
    undo->Undo();
    EXPECT_EQ(c->value, 1);
    EXPECT_EQ(other->value, 0);
}

TEST(UndoManager, PostsItsNotices)
{
    auto undo = Make<UndoManager>();
    auto c = Make<Counter>();
    std::vector<std::string> seen;
    auto t = NotificationCenter::Default().AddObserver("", undo, [&](const Notification& n) { seen.push_back(n.name); });
    c->Set(1, *undo);
    EndPass();
    undo->Undo();
    // Registering gives the first two notices, the end of the pass closes the group, and Undo
    // gives the last two. The redo step registered during the undo adds none.
    EXPECT_EQ(seen, (std::vector<std::string>{kUndoManagerCheckpointNotification, kUndoManagerDidOpenUndoGroupNotification,
                                              kUndoManagerWillCloseUndoGroupNotification, kUndoManagerWillUndoChangeNotification,
                                              kUndoManagerDidUndoChangeNotification}));
}
