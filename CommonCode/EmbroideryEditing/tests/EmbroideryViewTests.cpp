// The design view over a document without a window, and the menu commands the
// document carries out for it.
#include "EmbroideryEditing/EmbroideryView.h"

#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

namespace {

class TestDesignView;

class ViewDocument : public CEmbroideryDocument {
public:
    ViewDocument() { SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0})); }
    std::shared_ptr<IBaseElement> GetCurrentSelection() override;
    std::shared_ptr<CEmbroideryViewBase> GetCurrentView() override;
    // Notes the name and then stores the step for real, so a test can check the names passed in as
    // well as the level of the history.
    int AddUndo(const std::wstring& text, bool clearHistory) override
    {
        undoNames.push_back(text);
        return CEmbroideryDocument::AddUndo(text, clearHistory);
    }
    // The document owns the view, while the view points back with a plain pointer, so the two do
    // not keep each other alive.
    std::shared_ptr<TestDesignView> view;
    std::vector<std::wstring> undoNames;
};

// A design view at zoom 1 over the document.
class TestDesignView : public CEmbroideryView {
public:
    explicit TestDesignView(ViewDocument* doc) : doc(doc) {}
    std::shared_ptr<CEmbroideryDocument> GetDocument() override
    {
        // Shares ownership with an empty pointer, so the result points at the document without
        // owning it. The document is a plain member of Scene; an owning pointer would delete it
        // when the last copy goes.
        return doc ? std::shared_ptr<CEmbroideryDocument>(std::shared_ptr<void>(), doc) : nullptr;
    }
    float GetCurrentZoom() override { return 1.0f; }
    void OnSelectionChanged() override { ++selectionChanges; }
    ViewDocument* doc;
    int selectionChanges = 0;
};

// Defined down here because both need the complete view class, which itself needs ViewDocument.
std::shared_ptr<IBaseElement> ViewDocument::GetCurrentSelection() { return view ? view->GetCurrentSelection() : nullptr; }
std::shared_ptr<CEmbroideryViewBase> ViewDocument::GetCurrentView() { return view; }

// Two designs, 100 mm apart, none selected, as the start of the history.
struct Scene {
    // The view keeps the address of this scene's document, so a Scene must stay where it was built
    // and not be copied.
    Scene()
    {
        doc.view = std::make_shared<TestDesignView>(&doc);
        left = QorTest::TestEmbroidery({0, 0});
        right = QorTest::TestEmbroidery({1000, 0});
        doc.GetDesignList()->Add(left);
        doc.GetDesignList()->Add(right);
        doc.GetDesignList()->SetAllDesignsSelected(false);
        // Stored last, so that level 0 of the history holds both designs, unselected. The tests
        // read Level() == 0 as "no step was added since".
        doc.AddUndo(L"Open", false);
    }
    ViewDocument doc;
    std::shared_ptr<CEmbroidery> left, right;
};

class EmbroideryViewTest : public ::testing::Test {
protected:
    // Declared before the references below, which are bound to its parts in the order of
    // declaration.
    Scene scene;
    ViewDocument& doc = scene.doc;
    std::shared_ptr<CEmbroidery>& left = scene.left;
    std::shared_ptr<CEmbroidery>& right = scene.right;
};

} // namespace

TEST_F(EmbroideryViewTest, ThePressOnADesignSelectsItAndOnEmptySpaceDeselects)
{
    auto& view = *doc.view;
    EXPECT_EQ(view.DefaultToolIdentifier(), 0);
    // TestEmbroidery reaches 100 units to the left and right of its position and 50 up and down,
    // so {10, 10} hits the left design, and {500, 500} further down hits neither.
    view.OnLButtonDown({}, {10, 10});
    EXPECT_TRUE(left->IsSelected(AnySelected));
    EXPECT_FALSE(right->IsSelected(AnySelected));
    EXPECT_EQ(view.GetCurrentSelection(), left);
    EXPECT_GE(view.selectionChanges, 1);

    view.OnLButtonDown({}, {500, 500});
    EXPECT_FALSE(left->IsSelected(AnySelected));
    EXPECT_EQ(view.GetCurrentSelection(), nullptr);
}

TEST_F(EmbroideryViewTest, SelectingByRectangleAndPolygonGoesThroughTheList)
{
    auto& view = *doc.view;
    // The left edge, 1200, is greater than the right one, -200, as after a drag to the left. The
    // rectangle has to be put in order first; then it covers both designs, which span -100 to
    // 1100.
    view.SelectWithRectangle(RectI{1200, 100, -200, -100}); // right to left
    EXPECT_TRUE(left->IsSelected(AnySelected));
    EXPECT_TRUE(right->IsSelected(AnySelected));
    // Two designs change, but the view is told once for the whole selection.
    EXPECT_EQ(view.selectionChanges, 1);

    // Encloses the left design, -100 to 100 by -50 to 50, with some room on each side. The
    // selection is replaced and not extended, so the right design drops out.
    const PointI around[] = {{-150, -80}, {150, -80}, {150, 80}, {-150, 80}};
    view.SelectWithPolygon(around, 4);
    EXPECT_TRUE(left->IsSelected(AnySelected));
    EXPECT_FALSE(right->IsSelected(AnySelected));
    // Fewer than three points enclose nothing, and the calls leave nothing selected. The loop also
    // shows that such counts are accepted.
    for (int count : {0, 1, 2})
        view.SelectWithPolygon(around, count);
    EXPECT_FALSE(left->IsSelected(AnySelected));
}

TEST_F(EmbroideryViewTest, OffsetSelectionMovesOnlyTheSelectedAndStoresNoStep)
{
    auto& view = *doc.view;
    // With nothing selected there is nothing to move, and the result says so.
    EXPECT_FALSE(view.OffsetSelection(5, 5));
    right->SetSelected(true);
    EXPECT_TRUE(view.OffsetSelection(3, -4));
    EXPECT_EQ(right->GetPosition().x, 1003.0f);
    EXPECT_EQ(right->GetPosition().y, -4.0f);
    EXPECT_EQ(left->GetPosition().x, 0.0f);
    // Still at the "Open" step of the scene: a move by OffsetSelection is not put into the
    // history.
    EXPECT_EQ(doc.History().Level(), 0);
}

TEST_F(EmbroideryViewTest, WithoutADocumentNothingHappens)
{
    TestDesignView lone(nullptr);
    EXPECT_EQ(lone.GetDesignList(), nullptr);
    // Must return without reporting a change: the counter checked at the end stands at 1, and that
    // one belongs to the press.
    lone.SelectWithRectangle(RectI{0, 0, 10, 10});
    EXPECT_FALSE(lone.OffsetSelection(1, 1));
    EXPECT_FALSE(lone.OnLButtonDown({}, {0, 0}));
    EXPECT_EQ(lone.GetCurrentSelection(), nullptr);
    EXPECT_EQ(lone.selectionChanges, 1); // the press on nothing
}

TEST_F(EmbroideryViewTest, DialogsWithoutAWindowAnswerCancelledOnce)
{
    auto& view = *doc.view;
    int answers = 0;
    // Without a window nobody can answer, but the caller still waits for its continuation. It has
    // to be called exactly once with an empty answer, or the caller would never go on.
    view.UI_EditRibbonProperties({}, [&](optional<Qh4::RecreationParams::RibbonParameters> answer) {
        EXPECT_FALSE(answer);
        ++answers;
    });
    view.UI_CreateApplique({}, {}, nullptr, 0, [&](auto answer) {
        EXPECT_FALSE(answer);
        ++answers;
    });
    view.UI_EditSelectedYarnLinesProperties({}, nullptr); // no continuation: nothing to call
    EXPECT_EQ(answers, 2);
}

TEST_F(EmbroideryViewTest, GroupFromTheMenuIsOneStepAndOtherCommandsChangeNothing)
{
    // The document answers false for each of these, and the level shows that none of them stored a
    // step.
    for (auto command : {ContextMenuCommand::FinishToolAction, ContextMenuCommand::ShowProperties,
                         ContextMenuCommand::EditInOtherProgram, ContextMenuCommand::FinishDrawingLine,
                         ContextMenuCommand(999)})
        EXPECT_FALSE(doc.HandleMenuCommand(command));
    EXPECT_EQ(doc.History().Level(), 0);

    doc.GetDesignList()->SetAllDesignsSelected(true);
    EXPECT_TRUE(doc.HandleMenuCommand(ContextMenuCommand::GroupDesigns));
    // A group counts as one entry of the list, so two designs become one, and ungrouping brings
    // the count back to two.
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 1u);
    EXPECT_TRUE(dynamic_cast<CGroupElement*>(doc.GetDesignList()->CShDesignAt(0).get()));
    EXPECT_EQ(doc.UndoString(), L"Group Designs");

    EXPECT_TRUE(doc.HandleMenuCommand(ContextMenuCommand::UngroupDesigns));
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 2u);
    EXPECT_EQ(doc.UndoString(), L"Ungroup Designs");
    // One undo for the ungrouping and one for the grouping. Had either command stored more than
    // one step, the level would not be back at 0.
    doc.UndoAction();
    doc.UndoAction();
    EXPECT_EQ(doc.History().Level(), 0);
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 2u);
}

namespace {

// A point where the element answers the tracker code at zoom 1.
optional<PointI> HandleOf(IBaseElement& e, eEditingTools code)
{
    // Searches 40 units beyond the rectangle on each side, so that handles outside the design are
    // found too. It goes row by row and gives the first hit, which can lie at the edge of the
    // handle's area. Without a hit the result is empty, which the callers assert against.
    const RectI r = e.GetDisplayRectangle();
    for (int y = r.top - 40; y <= r.bottom + 40; ++y)
        for (int x = r.left - 40; x <= r.right + 40; ++x)
            if (e.GetTrackerPoints({x, y}, 1.0f, true).Value() == uint32_t(code))
                return PointI{x, y};
    return {};
}

} // namespace

TEST(EmbroideryView, PressesOnTrackersStartTheirToolsAndReleasesStoreTheirSteps)
{
    struct Case {
        const char* name;
        optional<eEditingTools> handle; // pressed on the left design's handle, else at `at`
        PointI at;
        PointI dragBy;
        // The stack is read after the press and the move but before the release; the undo names
        // cover the whole gesture.
        std::vector<int> stackWhileHeld;
        std::vector<std::wstring> undo;
    };
    // Moving, rotating and shifting the rotation centre push their tool over the selection tool,
    // as in {0, 1}. The scale tool replaces it, hence {28} alone. The mirrors act without a tool,
    // so the stack stays {0}. Shifting the rotation centre stores no step.
    const Case cases[] = {
        {"empty space", {}, {500, 500}, {0, 0}, {0}, {}},
        {"body", eEditingTools::TrackerBody, {}, {30, 20}, {0, 1}, {L"Move Design"}},
        {"rotate handle", eEditingTools::RotateHandle, {}, {0, 60}, {0, 4}, {L"Rotate Design"}},
        {"rotation centre", eEditingTools::RotationPoint, {}, {10, 10}, {0, 5}, {}},
        {"left-right mirror", eEditingTools::LeftEdgeHandle, {}, {0, 0}, {0}, {L"Flip Element"}},
        {"top-bottom mirror", eEditingTools::TopEdgeHandle, {}, {0, 0}, {0}, {L"Flip Element"}},
        {"scale corner", eEditingTools::TopLeftHandle, {}, {-20, -10}, {28}, {L"Scale Design"}},
    };
    for (const auto& c : cases) {
        // A scene for each case, because a design moved, turned or scaled by one case would have
        // its handles elsewhere in the next.
        Scene fresh;
        auto& doc = fresh.doc;
        auto& left = fresh.left;
        auto& view = *doc.view;
        // A first press on the body to select the design, as the cases press the handles of a
        // selected one. Its undo names are thrown away below, so the list holds only those of the
        // gesture.
        view.OnLButtonDown({}, {0, 10}); // selects the left design
        ASSERT_TRUE(left->IsSelected(AnySelected)) << c.name;
        doc.undoNames.clear();
        PointI at = c.at;
        if (c.handle) {
            auto found = HandleOf(*left, *c.handle);
            ASSERT_TRUE(found) << c.name;
            at = *found;
        }
        view.OnLButtonDown({}, at);
        const PointI to{at.x + c.dragBy.x, at.y + c.dragBy.y};
        view.OnMouseMove({}, to);
        EXPECT_EQ(view.ToolStackIds(), c.stackWhileHeld) << c.name;
        if (c.handle) {
            // Holds for the mirrors too: the identifier follows the pressed handle even where no
            // tool was put on the stack.
            EXPECT_EQ(view.CurrentToolIdentifier(), int(*c.handle)) << c.name;
        }
        view.OnLButtonUp({}, to);
        // Whichever way the tool came onto the stack, the release must leave the selection tool as
        // the only entry, also after scaling has replaced it.
        EXPECT_EQ(view.ToolStackIds(), std::vector<int>{0}) << c.name;
        EXPECT_EQ(doc.undoNames, c.undo) << c.name;
    }
}

TEST_F(EmbroideryViewTest, AMirrorHandleFlipsWithoutChangingTheTool)
{
    auto& view = *doc.view;
    view.OnLButtonDown({}, {0, 10});
    view.OnLButtonUp({}, {0, 10});
    // Held so that the comparison after the press can show that it is the very same tool, not a
    // new one with the same id.
    auto tool = view.GetCurrentTool();
    const auto handle = HandleOf(*left, eEditingTools::LeftEdgeHandle);
    ASSERT_TRUE(handle);
    const bool flipped = left->IsFlipLeftRight();
    // The flip happens on the press; no release is sent before it is checked.
    view.OnLButtonDown({}, *handle);
    EXPECT_NE(left->IsFlipLeftRight(), flipped);
    EXPECT_EQ(view.GetCurrentTool(), tool);
    EXPECT_EQ(view.GetCurrentToolID(), 0);
    EXPECT_EQ(view.CurrentToolIdentifier(), 3); // the tracker is kept as the current identifier
}

TEST_F(EmbroideryViewTest, WithTheBoxToolPressesNeverReachTheTrackersAndTheToolStays)
{
    auto& view = *doc.view;
    view.OnLButtonDown({}, {0, 10});
    view.OnLButtonUp({}, {0, 10});
    // Takes the place of the selection tool, so the stack is {11}. Unlike the tracker tools, this
    // one is still there after the release.
    view.SetCurrentTool(11);
    doc.undoNames.clear();
    view.OnLButtonDown({}, {0, 10}); // on the selected design's body
    view.OnMouseMove({}, {1200, 100});
    EXPECT_EQ(view.ToolStackIds(), std::vector<int>{11});
    EXPECT_TRUE(view.OnLButtonUp({}, {1200, 100}));
    EXPECT_EQ(view.ToolStackIds(), std::vector<int>{11});
    EXPECT_EQ(left->GetPosition().x, 0.0f); // nothing moved
    EXPECT_TRUE(doc.undoNames.empty());
    EXPECT_FALSE(view.OnRButtonUp({}, {0, 0})); // the box tool takes the click, the view does not end it
}

TEST_F(EmbroideryViewTest, ARightClickWithTheSelectionToolIsNotTaken)
{
    EXPECT_FALSE(doc.view->OnRButtonUp({}, {0, 10}));
    // No event came before this one, so the right click itself had to install the default tool,
    // and it leaves it in place.
    EXPECT_EQ(doc.view->ToolStackIds(), std::vector<int>{0});
}

TEST_F(EmbroideryViewTest, TheContextMenuIsTheSelections)
{
    auto& view = *doc.view;
    // Just collects the items the view puts in; nothing is launched here.
    struct Builder : CContextMenuBuilder {
        std::wstring GetNameForMyObjectType(unsigned) override { return {}; }
        bool LaunchCommand(CEmbroideryViewBase*, int32_t, optional<ContextMenuCommand>&) override { return false; }
    };
    Builder none;
    EXPECT_FALSE(view.BuildContextMenu(none));
    view.OnLButtonDown({}, {0, 10});
    Builder one;
    EXPECT_TRUE(view.BuildContextMenu(one));
    ASSERT_FALSE(one.TopMostItems().empty());
    EXPECT_EQ(one.TopMostItems()[0].command, ContextMenuCommand::ShowProperties);

    // The command key makes this press add to the selection, so both designs are selected. The
    // current selection must then be something other than the left design alone.
    view.OnLButtonDown(ModifiersFlag::FromKeys(false, false, true), {1000, 10});
    ASSERT_TRUE(view.GetCurrentSelection());
    EXPECT_NE(view.GetCurrentSelection(), left);
    Builder two;
    EXPECT_TRUE(view.BuildContextMenu(two));
    // Looks through all the top-most items, as the place of the group command among them does not
    // matter.
    bool group = false;
    for (const auto& item : two.TopMostItems())
        group = group || item.command == ContextMenuCommand::GroupDesigns;
    EXPECT_TRUE(group);
}
