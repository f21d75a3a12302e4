/*
 * Drives the tool stack of CEmbroideryViewBase with tools that write each call into a log, then
 * compares the log and the stack of tool ids with the expected ones. The order of the log entries
 * is part of what is checked: the old tool is ended, the new one is activated with the old one as
 * its argument, and then the view reports the change. The recording view makes tools itself for
 * two ids; the tests hand in others under ids of their choice. Tests that care about a single step
 * clear the log after their setup. The last test stands apart and checks how ModifiersFlag is
 * built from the keys.
 */
#include "EmbroideryEditing/EmbroideryView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointI;

namespace {

using Log = std::vector<std::string>;

// Writes every call it gets into the view's log under its name.
class RecordingTool : public Tool, public IContextMenuSupport {
public:
    // The log is held by reference, so a tool that outlives its log must not write to it any more.
    // Poke keeps to this by asking for the view first.
    RecordingTool(CEmbroideryViewBase* view, std::string name, Log& log, bool offersMenu = false)
        : Tool(view), name(std::move(name)), log(log), offersMenu(offersMenu)
    {
    }
    bool Draw(IDrawContext&) override { return note("draw"); }
    bool OnLButtonDown(ModifiersFlag, PointI) override { return note("down"); }
    bool OnLButtonDblClick(ModifiersFlag, PointI) override { return note("dblclick"); }
    bool OnMouseMove(ModifiersFlag, PointI) override { return note("move"); }
    // The hook may take this very tool off the stack. It is a member of the tool, so the tool has
    // to stay alive until the hook has returned.
    bool OnLButtonUp(ModifiersFlag, PointI) override
    {
        note("up");
        if (onUp)
            onUp();
        return true;
    }
    bool OnRButtonUp(ModifiersFlag, PointI) override { return note("rup"); }
    bool OnSetCursor(ModifiersFlag, PointI) override { return note("cursor"); }
    void OnKillActive() override { note("kill"); }
    // Logs the name of the tool it takes over from, for example "D.set(C)", or "null" when there
    // was none. Returning false tells the view that this tool cannot become active; the view then
    // ends it and puts the default tool in its place.
    bool OnSetActive(Tool* previous) override
    {
        auto* p = dynamic_cast<RecordingTool*>(previous);
        note("set(" + (p ? p->name : std::string("null")) + ")");
        return resumes;
    }
    bool OnKeyDown(KeyFlag key, unsigned count, ModifiersFlag) override
    {
        return note("key" + std::to_string(int(key)) + "x" + std::to_string(count));
    }
    // The result says whether the delete finished the tool, in which case the view takes it off
    // the stack; false leaves it there.
    bool OnDeletePressed() override
    {
        note("delete");
        return finishesOnDelete;
    }
    // Passes itself as the item's support, so that a builder which finds the item again can send
    // the command back to this tool.
    bool BuildContextMenu(CContextMenuBuilder& builder, bool) override
    {
        if (!offersMenu)
            return false;
        builder.AddTopMostMenuItem(ContextMenuCommand::FinishFreehand, L"Finish", nullptr, this, nullptr);
        return true;
    }
    bool LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>) override
    {
        return note("launch");
    }
    // What a tool does first in every handler: nothing once its view has gone.
    bool Poke()
    {
        if (!GetView())
            return false;
        return note("poke");
    }

    // Gives true so that a handler can log and report "handled" in one statement.
    bool note(const std::string& what)
    {
        log.push_back(name + "." + what);
        return true;
    }

    std::string name;
    Log& log;
    bool offersMenu;
    bool resumes = true;
    bool finishesOnDelete = false;
    std::function<void()> onUp;
};

class RecordingView : public CEmbroideryViewBase {
public:
    // An id for which GetToolByToolId has no tool, such as 42, makes a view that never gets a
    // default tool.
    explicit RecordingView(int defaultId = 0) { m_defaultToolId = defaultId; }
    // Tools exist for the ids 0 and 3; any other id gives null. The counter runs across both ids,
    // so a name tells a new tool from an old one: the first default tool is "T0#1", its
    // replacement "T0#2".
    std::shared_ptr<Tool> GetToolByToolId(int id) override
    {
        if (id != 0 && id != 3)
            return nullptr;
        return std::make_shared<RecordingTool>(this, "T" + std::to_string(id) + "#" + std::to_string(++made), log);
    }
    void OnCurrentToolChanged() override { log.push_back("changed"); }
    std::shared_ptr<RecordingTool> Top() { return std::dynamic_pointer_cast<RecordingTool>(GetCurrentTool()); }
    std::shared_ptr<RecordingTool> Make(const std::string& name, bool menu = false)
    {
        return std::make_shared<RecordingTool>(this, name, log, menu);
    }
    // A member of the derived class, so it is already destroyed when the base class destructor
    // runs.
    Log log;
    int made = 0;
};

class CountingBuilder : public CContextMenuBuilder {
public:
    std::wstring GetNameForMyObjectType(unsigned) override { return {}; }
    // Counts the calls, so that a test can tell whether the view asked at all. The command is
    // handed out before the item's support is asked, so the caller gets it even when the launch
    // answers false. No view is passed on, as the recording tool ignores it.
    bool LaunchCommand(CEmbroideryViewBase*, int32_t itemId, optional<ContextMenuCommand>& command) override
    {
        ++launches;
        if (auto* item = FindItem(itemId)) {
            command = item->command;
            return item->support && item->support->LaunchCommand(nullptr, item->command, item->userData);
        }
        return false;
    }
    int launches = 0;
};

} // namespace

TEST(EmbroideryViewBase, FirstMouseMoveInstallsTheDefaultTool)
{
    RecordingView view;
    // Asking for the id installs nothing: the stack is still empty and the answer is kNoTool.
    EXPECT_EQ(view.GetCurrentToolID(), CEmbroideryViewBase::kNoTool);
    EXPECT_TRUE(view.OnMouseMove({}, {1, 2}));
    // One mouse move does it all in this order: the tool is activated, the change is reported, and
    // only then does the new tool get the cursor call and the move itself.
    EXPECT_EQ(view.log, (Log{"T0#1.set(null)", "changed", "T0#1.cursor", "T0#1.move"}));
    EXPECT_EQ(view.ToolStackIds(), (std::vector<int>{0}));
}

TEST(EmbroideryViewBase, ReplacingAndPushingChangeTheStackAsTheyShould)
{
    RecordingView view;
    // Called for its effect: on an empty stack it installs the default tool, so the two pushes
    // below end with the three entries 0, 5 and 6.
    view.GetCurrentTool();
    view.AddCurrentTool(5, view.Make("A"));
    view.AddCurrentTool(6, view.Make("B"));
    ASSERT_EQ(view.ToolStackSize(), 3u);
    view.log.clear();

    // Replaces the top entry alone: 6 becomes 7, while 0 and 5 stay and hear nothing of it.
    view.SetCurrentTool(7, view.Make("C"));
    EXPECT_EQ(view.ToolStackIds(), (std::vector<int>{0, 5, 7}));
    EXPECT_EQ(view.log, (Log{"B.kill", "C.set(B)", "changed"}));

    view.log.clear();
    // A push ends the covered tool with the same kill as a replacement, although C stays on the
    // stack below D.
    view.AddCurrentTool(8, view.Make("D"));
    EXPECT_EQ(view.ToolStackIds(), (std::vector<int>{0, 5, 7, 8}));
    EXPECT_EQ(view.log, (Log{"C.kill", "D.set(C)", "changed"}));
    EXPECT_EQ(view.GetCurrentToolID(), 8);
    EXPECT_EQ(view.CurrentToolIdentifier(), 8);
}

TEST(EmbroideryViewBase, IdentifiersWithoutToolLeaveTheStackAlone)
{
    RecordingView view;
    view.GetCurrentTool();
    view.log.clear();
    // Neither 9 nor -1 has a tool. The log must stay empty, so the current tool may not be ended
    // before it is known that there is one to follow it.
    view.SetCurrentTool(9);
    view.AddCurrentTool(-1);
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(view.ToolStackIds(), (std::vector<int>{0}));
    view.AddCurrentTool(3);
    EXPECT_EQ(view.ToolStackIds(), (std::vector<int>{0, 3}));
}

TEST(EmbroideryViewBase, ResettingASingleEntryMakesANewDefaultTool)
{
    RecordingView view;
    // Keeping the first tool alive also keeps its address in use, so the comparison below cannot
    // be misled by a new tool at the same place.
    auto first = view.Top();
    view.log.clear();
    view.ResetToolToPreviousOrSelection(false);
    EXPECT_NE(view.Top(), first);
    EXPECT_EQ(view.log, (Log{"T0#1.kill", "T0#2.set(T0#1)", "changed"}));
}

TEST(EmbroideryViewBase, ResettingToTheDefaultReplacesOnlyTheTop)
{
    RecordingView view;
    view.GetCurrentTool();
    view.AddCurrentTool(5, view.Make("A"));
    view.AddCurrentTool(6, view.Make("B"));
    // With true the tool below is not uncovered: entry 6 turns into a default tool and A stays
    // beneath it.
    view.ResetToolToPreviousOrSelection(true);
    EXPECT_EQ(view.ToolStackIds(), (std::vector<int>{0, 5, 0}));
}

TEST(EmbroideryViewBase, PoppingUncoversTheToolBelow)
{
    RecordingView view;
    view.GetCurrentTool();
    view.AddCurrentTool(5, view.Make("A"));
    view.log.clear();
    view.ResetToolToPreviousOrSelection(false);
    EXPECT_EQ(view.ToolStackIds(), (std::vector<int>{0}));
    // The tool below comes back as the same object, "T0#1", and is told which tool it follows.
    EXPECT_EQ(view.log, (Log{"A.kill", "T0#1.set(A)", "changed"}));
}

TEST(EmbroideryViewBase, AToolThatCannotResumeIsReplacedByTheDefault)
{
    RecordingView view;
    // On the empty stack this puts in the first entry, so no default tool lies beneath Stubborn.
    view.SetCurrentTool(4, view.Make("Stubborn"));
    view.Top()->resumes = false;
    view.AddCurrentTool(5, view.Make("A"));
    view.log.clear();
    view.ResetToolToPreviousOrSelection(false);
    EXPECT_EQ(view.ToolStackIds(), (std::vector<int>{0}));
    // Popping A asks Stubborn to resume; it refuses, is ended in turn and gives way to a new
    // default tool. The change is reported once, at the end, and not for the refused step in
    // between.
    EXPECT_EQ(view.log, (Log{"A.kill", "Stubborn.set(A)", "Stubborn.kill", "T0#1.set(Stubborn)", "changed"}));
}

TEST(EmbroideryViewBase, EventsGoToTheTopTool)
{
    RecordingView view;
    view.GetCurrentTool();
    view.AddCurrentTool(5, view.Make("A"));
    view.log.clear();
    EXPECT_TRUE(view.OnLButtonDown({}, {0, 0}));
    EXPECT_TRUE(view.OnLButtonDblClick({}, {0, 0}));
    EXPECT_TRUE(view.OnRButtonUp({}, {0, 0}));
    EXPECT_TRUE(view.OnKeyDown(KeyFlag::UpArrow, 1, {}));
    // The tool does get the delete, as the log shows, but does not finish on it, so the view
    // answers false.
    EXPECT_FALSE(view.OnDeletePressed());
    EXPECT_EQ(view.log, (Log{"A.down", "A.dblclick", "A.rup", "A.key2x1", "A.delete"}));
}

TEST(EmbroideryViewBase, DeleteThatFinishesTheToolEndsIt)
{
    RecordingView view;
    view.GetCurrentTool();
    view.AddCurrentTool(5, view.Make("A"));
    view.Top()->finishesOnDelete = true;
    EXPECT_TRUE(view.OnDeletePressed());
    EXPECT_EQ(view.ToolStackIds(), (std::vector<int>{0}));
}

TEST(EmbroideryViewBase, AViewWithoutToolsAnswersFalse)
{
    // With no tool for id 42 each event has to cope with a null current tool, and none may leave
    // an entry on the stack.
    RecordingView view(42);
    CountingBuilder builder;
    EXPECT_EQ(view.GetCurrentTool(), nullptr);
    EXPECT_FALSE(view.OnLButtonDown({}, {}));
    EXPECT_FALSE(view.OnLButtonUp({}, {}));
    EXPECT_FALSE(view.OnMouseMove({}, {}));
    EXPECT_FALSE(view.OnKeyUp(KeyFlag::Return, 1, {}));
    EXPECT_FALSE(view.OnDeletePressed());
    EXPECT_FALSE(view.BuildContextMenu(builder));
    EXPECT_EQ(view.GetCurrentToolID(), CEmbroideryViewBase::kNoTool);
}

TEST(EmbroideryViewBase, ContextMenuOfTheToolWithSeparators)
{
    RecordingView view;
    view.SetCurrentTool(5, view.Make("A", true));
    CountingBuilder builder;
    ASSERT_TRUE(view.BuildContextMenu(builder));
    // The tool adds one item; the view closes the top-most part with a separator and puts another
    // into the main part.
    ASSERT_EQ(builder.TopMostItems().size(), 2u);
    EXPECT_EQ(builder.TopMostItems()[0].text, L"Finish");
    EXPECT_TRUE(builder.TopMostItems()[1].IsSeparator());
    ASSERT_EQ(builder.MainItems().size(), 1u);
    EXPECT_TRUE(builder.MainItems()[0].IsSeparator());

    // This builder starts empty, so the launch can find the item only if the view builds the menu
    // into it again. The second build must therefore give the item the same id as the first.
    CountingBuilder again;
    optional<ContextMenuCommand> command;
    EXPECT_TRUE(view.LaunchCommand(again, builder.TopMostItems()[0].itemId, command));
    EXPECT_EQ(command, ContextMenuCommand::FinishFreehand);
    EXPECT_EQ(view.log.back(), "A.launch");
}

TEST(EmbroideryViewBase, LaunchWithoutToolMenuNeverAsksTheBuilder)
{
    RecordingView view;
    // The default tool offers no menu, so the view has to answer by itself and the builder's count
    // stays at 0.
    CountingBuilder builder;
    optional<ContextMenuCommand> command;
    EXPECT_FALSE(view.LaunchCommand(builder, 1, command));
    EXPECT_FALSE(view.LaunchHandlesCommand(builder, 1, command));
    EXPECT_EQ(builder.launches, 0);
}

TEST(EmbroideryViewBase, AToolThatEndsItselfInItsHandlerStaysAliveUntilItReturns)
{
    RecordingView view;
    view.GetCurrentTool();
    auto a = view.Make("A");
    // The hook is stored in the tool, so capturing a shared pointer there would make the tool own
    // itself and it would never expire.
    std::weak_ptr<RecordingTool> weak = a;
    a->onUp = [&view, weak] {
        view.ResetToolToPreviousOrSelection(false);
        EXPECT_FALSE(weak.expired());
    };
    // Moved in, so that the test keeps no owner of its own. After the pop inside the hook, only
    // the view's event handler can still be keeping the tool alive.
    view.AddCurrentTool(5, std::move(a));
    EXPECT_TRUE(view.OnLButtonUp({}, {}));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(view.ToolStackIds(), (std::vector<int>{0}));
}

TEST(EmbroideryViewBase, AToolKeptPastItsViewIsDetachedAndDoesNothing)
{
    std::shared_ptr<Tool> kept;
    std::shared_ptr<RecordingTool> neverOnStack;
    {
        RecordingView view;
        kept = view.GetCurrentTool();
        // Never put on the stack, and yet it must lose its view too: detaching has to reach tools
        // made for the view, not just those on its stack.
        neverOnStack = view.Make("Loose");
        EXPECT_EQ(kept->GetView(), &view);
        view.log.clear();
    }
    EXPECT_TRUE(kept->IsDetached());
    EXPECT_EQ(neverOnStack->GetView(), nullptr);
    EXPECT_EQ(kept->GetDesignList(), nullptr);
    // The log this tool refers to went away with the view, so Poke must stop at the null view
    // before it notes anything.
    EXPECT_FALSE(neverOnStack->Poke());
}

TEST(EmbroideryViewBase, DestroyingTheViewEndsNoTool)
{
    // Stands outside the view, because the view's own log is gone before the base destructor runs
    // and could not show a kill sent from there.
    Log log;
    {
        RecordingView view;
        view.GetCurrentTool();
        view.AddCurrentTool(5, std::make_shared<RecordingTool>(&view, "A", log));
        log.clear();
    }
    EXPECT_TRUE(log.empty());
}

TEST(ModifiersFlag, BytesAndAccessorsFollowTheKeys)
{
    struct Case {
        bool shift, option, command;
        bool corner, range, multiple;
    };
    // Shift alone drives both cornerPoint and rangeSelect, command alone drives multipleSelect,
    // and option changes none of the three.
    const Case cases[] = {
        {false, false, false, false, false, false},
        {true, false, false, true, true, false},
        {false, true, false, false, false, false},
        {false, false, true, false, false, true},
        {true, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        const auto f = ModifiersFlag::FromKeys(c.shift, c.option, c.command);
        EXPECT_EQ(f.shift, c.shift);
        // Shift and option are each kept in two flags, which must agree.
        EXPECT_EQ(f.shiftAgain, c.shift);
        EXPECT_EQ(f.option, c.option);
        EXPECT_EQ(f.optionAgain, c.option);
        EXPECT_FALSE(f.unused);
        EXPECT_EQ(f.cornerPoint(), c.corner);
        EXPECT_EQ(f.rangeSelect(), c.range);
        EXPECT_EQ(f.multipleSelect(), c.multiple);
    }
}
