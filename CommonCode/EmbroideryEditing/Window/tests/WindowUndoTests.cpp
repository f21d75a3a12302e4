// The document's history through an editing window's undo manager and the Edit menu.
#include "EmbroideryEditing/Window/WindowUndo.h"

#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/Window/tests/support/EditMenu.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware::EmbroideryEditing;

namespace {

// Runs a document's snapshot history and a window's undo manager side by side and checks that both
// stay in step. A command changes the design list and then calls AddUndo, which stores a snapshot
// and, from the second one on, registers an action with the manager of the window given to
// SetUndoWindow. The tests then undo and redo through the Edit menu or the manager and compare the
// history level, the list's contents and the menu titles. The document must have its window before
// its first command, and the event loop must run between steps that are to be undone separately.
class EditingDocument : public CWindowEmbroideryDocument {
public:
    EditingDocument() { SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0})); }
    std::shared_ptr<IBaseElement> GetCurrentSelection() override { return nullptr; }
    std::shared_ptr<CEmbroideryViewBase> GetCurrentView() override { return nullptr; }

    // One command: a design added, then its step recorded.
    int AddDesignStep(const std::wstring& text, bool clearHistory = false)
    {
        // Two stitches are enough, since the tests tell snapshots apart by the number of designs.
        auto design = QorTest::TestDesign({{0, 0}, {10, 10}});
        GetDesignList()->Add(design->Clone().release(), {0, 0});
        // Recorded after the list has changed, so the snapshot holds the new design: "Open" gives
        // level 0 with one design, the next step level 1 with two.
        return AddUndo(text, clearHistory);
    }
    size_t Designs() { return GetDesignList()->DesignCount(); }
    // One command: the first design moved across, then its step recorded.
    int MoveStep(const std::wstring& text, float x)
    {
        // The position is absolute, so a state can be recognised by its x alone. The cast throws
        // if the first design is not a CEmbroidery.
        dynamic_cast<CEmbroidery&>(*GetDesignList()->GetAt(0)).SetPosition(x, 0);
        return AddUndo(text, false);
    }
    float FirstX() { return dynamic_cast<CEmbroidery&>(*GetDesignList()->GetAt(0)).GetPosition().x; }
};

// A window delegate that keeps the undo manager, as the editor shell's document will.
class ManagerKeeper : public Foundation::Object {
    QOR_OBJECT(ManagerKeeper, Foundation::Object)
public:
    static void Describe(ClassBuilder<ManagerKeeper>& c)
    {
        // The window asks its delegate for a manager by this selector name, so the string must
        // match exactly. The cast to Object lets the Value carry the manager.
        c.Method("windowWillReturnUndoManager:", [](ManagerKeeper& k, const Foundation::Value&) {
            return Foundation::Value(std::static_pointer_cast<Foundation::Object>(k.manager));
        });
    }
    std::shared_ptr<Foundation::UndoManager> manager = Make<Foundation::UndoManager>();
};

class WindowUndoTest : public Headless::HeadlessTest {
protected:
    void SetUp() override
    {
        auto main = Make<Menu>("Main");
        edit = Make<Menu>("Edit");
        // Undo must stay the first item and Redo the second, because Titles and the shared title
        // helpers read them by index.
        edit->AddItem("Undo", Sel("undo:"), "z");
        edit->AddItem("Redo", Sel("redo:"), "Z");
        main->AddItem("Edit", Selector())->SetSubmenu(edit);
        Application::Shared()->SetMainMenu(main);
        window = Make<Window>(Foundation::MakeRect(0, 0, 400, 300));
        window->MakeKeyAndOrderFront();
        doc.SetUndoWindow(window);
        harness.RunUntilIdle();
    }
    // Each command is its own event, so its step is its own undo group.
    void Command(const std::wstring& text, bool clearHistory = false)
    {
        doc.AddDesignStep(text, clearHistory);
        harness.RunUntilIdle();
    }
    // The titles are those of the menu's last update, as when it opens.
    bool Choose(const std::string& path)
    {
        // The item is looked up by its title, so a path such as "Edit/Undo A" matches just while A
        // is the next step to undo.
        edit->Update();
        return harness.ChooseMenuItem(path);
    }
    std::pair<std::string, std::string> Titles()
    {
        edit->Update();
        // Titles come back even for disabled items: a bare "Undo" or "Redo" means there is no step
        // in that direction.
        return {edit->Items()[0]->Title(), edit->Items()[1]->Title()};
    }

    std::shared_ptr<Menu> edit;
    std::shared_ptr<Window> window;
    // Declared after the window, so it is destroyed first, while the fixture still holds the
    // window.
    EditingDocument doc;
};

} // namespace

TEST_F(WindowUndoTest, EditMenuWalksTheDocumentsSnapshots)
{
    Command(L"Open");
    EXPECT_FALSE(window->GetUndoManager()->CanUndo()); // the base snapshot is not a step
    Command(L"Add Design");
    Command(L"Combine Selected");
    // Three commands give level 2, because the base snapshot is level 0.
    ASSERT_EQ(doc.History().Level(), 2);
    EXPECT_EQ(Titles(), std::make_pair(std::string("Undo Combine Selected"), std::string("Redo")));
    EXPECT_TRUE(edit->Items()[0]->IsEnabled());
    EXPECT_FALSE(edit->Items()[1]->IsEnabled());

    EXPECT_TRUE(Choose("Edit/Undo Combine Selected"));
    EXPECT_EQ(doc.History().Level(), 1);
    EXPECT_EQ(doc.Designs(), 2u);
    EXPECT_EQ(Titles(), std::make_pair(std::string("Undo Add Design"), std::string("Redo Combine Selected")));

    EXPECT_TRUE(Choose("Edit/Undo Add Design"));
    EXPECT_EQ(doc.History().Level(), 0);
    EXPECT_EQ(doc.Designs(), 1u);
    EXPECT_EQ(Titles(), std::make_pair(std::string("Undo"), std::string("Redo Add Design")));
    EXPECT_FALSE(edit->Items()[0]->IsEnabled());

    EXPECT_TRUE(Choose("Edit/Redo Add Design"));
    EXPECT_EQ(doc.History().Level(), 1);
    EXPECT_EQ(doc.Designs(), 2u);
    EXPECT_TRUE(Choose("Edit/Redo Combine Selected"));
    EXPECT_EQ(doc.History().Level(), 2);
    EXPECT_EQ(doc.Designs(), 3u);
    EXPECT_EQ(Titles(), std::make_pair(std::string("Undo Combine Selected"), std::string("Redo")));

    // Undo, redo and undo again through the manager keep the levels in step.
    auto manager = window->GetUndoManager();
    // From level 2 this goes to 1, back to 2 and to 1 again, which leaves two designs.
    manager->Undo();
    manager->Redo();
    manager->Undo();
    EXPECT_EQ(doc.History().Level(), 1);
    EXPECT_EQ(doc.Designs(), 2u);
}

TEST_F(WindowUndoTest, StepAfterUndoDropsTheRedoOnBothSides)
{
    Command(L"Open");
    Command(L"A");
    Command(L"B");
    window->GetUndoManager()->Undo();
    Command(L"C");
    // C takes the place of B at level 2, so the states are Open, A and C.
    EXPECT_EQ(doc.History().Count(), 3u);
    EXPECT_FALSE(doc.IsRedoValid());
    EXPECT_EQ(Titles(), std::make_pair(std::string("Undo C"), std::string("Redo")));
    window->GetUndoManager()->Undo();
    EXPECT_EQ(doc.UndoString(), L"A");
    EXPECT_EQ(Titles(), std::make_pair(std::string("Undo A"), std::string("Redo C")));
}

TEST_F(WindowUndoTest, ClearedHistoryClearsOnlyThisDocumentsActions)
{
    // Both documents register with the same window, so their actions lie in one manager's stack.
    EditingDocument other;
    other.SetUndoWindow(window);
    Command(L"Open");
    Command(L"A");
    other.AddDesignStep(L"Open");
    other.AddDesignStep(L"Other");
    harness.RunUntilIdle();
    Command(L"B");
    // Clearing makes this snapshot the new base and removes the actions of A and B, although B was
    // registered after the other document's step.
    Command(L"Reset", true);
    EXPECT_EQ(doc.History().Count(), 1u);
    // Only the other document's step is left.
    EXPECT_EQ(Titles(), std::make_pair(std::string("Undo Other"), std::string("Redo")));
    EXPECT_TRUE(Choose("Edit/Undo Other"));
    EXPECT_EQ(other.History().Level(), 0);
    EXPECT_EQ(doc.History().Level(), 0);
    EXPECT_FALSE(window->GetUndoManager()->CanUndo());
}

TEST_F(WindowUndoTest, StepsNotRecordedRegisterNothing)
{
    Command(L"Open");
    // An empty text records no snapshot, though the design is still added to the list.
    Command(L"");
    Command(L"", true); // nothing recorded, so nothing cleared either
    EXPECT_EQ(doc.History().Count(), 1u);
    Command(L"A");
    Command(L"", true);
    EXPECT_EQ(Titles(), std::make_pair(std::string("Undo A"), std::string("Redo")));
}

TEST_F(WindowUndoTest, DelegatesManagerIsTheOneUsed)
{
    auto keeper = Make<ManagerKeeper>();
    // The delegate is set after SetUp gave the document its window, so the steps must reach the
    // manager the window returns now, not one remembered from then.
    window->SetDelegate(keeper);
    Command(L"Open");
    Command(L"A");
    EXPECT_TRUE(keeper->manager->CanUndo());
    EXPECT_EQ(keeper->manager->UndoMenuItemTitle(), "Undo A");
    EXPECT_TRUE(Choose("Edit/Undo A"));
    EXPECT_EQ(doc.History().Level(), 0);
    EXPECT_EQ(keeper->manager->RedoMenuItemTitle(), "Redo A");
}

TEST_F(WindowUndoTest, GoneDocumentLeavesNoActionBehind)
{
    // Fetched before the inner block, so the same manager can be asked again once the document is
    // destroyed.
    auto manager = window->GetUndoManager();
    {
        EditingDocument gone;
        gone.SetUndoWindow(window);
        gone.AddDesignStep(L"Open");
        harness.RunUntilIdle();
        gone.AddDesignStep(L"A");
        harness.RunUntilIdle();
        EXPECT_TRUE(manager->CanUndo());
    }
    EXPECT_FALSE(manager->CanUndo());
}

// Uses no fixture, so AddUndo has no window to register with and must still return the right
// levels.
TEST(WindowUndoWithoutWindow, RecordsInTheCoreOnly)
{
    EditingDocument doc;
    EXPECT_EQ(doc.AddDesignStep(L"Open"), 0);
    EXPECT_EQ(doc.AddDesignStep(L"A"), 1);
    EXPECT_EQ(doc.UndoString(), L"A");
}

TEST_F(WindowUndoTest, OpeningAFileDropsTheStepsOfTheOldHistory)
{
    Command(L"Open");
    Command(L"A");
    std::vector<unsigned char> bytes;
    // Save returns a value that tests false on success.
    ASSERT_FALSE(doc.Save(bytes));
    Command(L"B");
    ASSERT_TRUE(doc.Open(bytes, L"saved.qh4").Succeeded());
    // The opened file starts an empty history, so this command becomes its base at level 0 and C
    // gets level 1.
    Command(L"Open");
    Command(L"C");
    EXPECT_EQ(Titles(), std::make_pair(std::string("Undo C"), std::string("Redo")));
    EXPECT_TRUE(Choose("Edit/Undo C"));
    EXPECT_EQ(doc.History().Level(), 0);
    // "Undo B" of the old history would step the new one.
    EXPECT_FALSE(window->GetUndoManager()->CanUndo());
    EXPECT_EQ(Titles(), std::make_pair(std::string("Undo"), std::string("Redo C")));
}

// Six steps through a history that keeps four states: every Undo from the menu undoes
// one step until the oldest kept state, and Redo walks up again.
TEST_F(WindowUndoTest, MenuUndoesStepByStepWhileTheBudgetDropsOldStates)
{
    // Added before "Open", so it is the design at index 0 that MoveStep moves and is part of the
    // base snapshot.
    doc.GetDesignList()->Add(QorTest::TestEmbroidery());
    Command(L"Open");
    // One state is stored here, so the budget is four times its size. The later steps just move a
    // design, which keeps their states about as large.
    doc.SetHistoryBudget(doc.History().StoredBytes() * 4);
    std::vector<int> levels;
    for (int i = 1; i <= 6; ++i) {
        levels.push_back(doc.MoveStep(L"Step " + std::to_wstring(i), 100.0f * float(i)));
        harness.RunUntilIdle();
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Seven states were recorded, levels 0 to 6; the oldest three are dropped and levels 3 to 6
    // stay. Levels are not renumbered when that happens.
    ASSERT_EQ(doc.History().Count(), 4u);
    for (const QorTest::MenuStep& step : QorTest::kUndoThreeRedoThree) {
        SCOPED_TRACE(step.item);
        ASSERT_TRUE(Choose(step.item));
        harness.RunUntilIdle();
        EXPECT_EQ(doc.History().Level(), step.level);
        // Step i moved the design to 100 * i, so x proves which snapshot was restored: undoing
        // Step 6 gives level 5 and x 500.
        EXPECT_EQ(doc.FirstX(), 100.0f * float(step.level));
        // This helper returns an empty title for a disabled item, as the table expects at level 3,
        // where the history has nothing older.
        EXPECT_EQ(QorTest::UndoTitle(*edit), step.undoTitle);
        EXPECT_EQ(QorTest::RedoTitle(*edit), step.redoTitle);
    }
}
