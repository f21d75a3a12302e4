// The design view over a document without a window, and the menu commands the
// document carries out for it.
#include "EmbroideryEditing/EmbroideryView.h"

#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <gtest/gtest.h>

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
    std::shared_ptr<TestDesignView> view;
};

// A design view at zoom 1 over the document.
class TestDesignView : public CEmbroideryView {
public:
    explicit TestDesignView(ViewDocument* doc) : doc(doc) {}
    std::shared_ptr<CEmbroideryDocument> GetDocument() override
    {
        return doc ? std::shared_ptr<CEmbroideryDocument>(std::shared_ptr<void>(), doc) : nullptr;
    }
    float GetCurrentZoom() override { return 1.0f; }
    void OnSelectionChanged() override { ++selectionChanges; }
    ViewDocument* doc;
    int selectionChanges = 0;
};

std::shared_ptr<IBaseElement> ViewDocument::GetCurrentSelection() { return view ? view->GetCurrentSelection() : nullptr; }
std::shared_ptr<CEmbroideryViewBase> ViewDocument::GetCurrentView() { return view; }

class EmbroideryViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.view = std::make_shared<TestDesignView>(&doc);
        left = QorTest::TestEmbroidery({0, 0});
        right = QorTest::TestEmbroidery({1000, 0});
        doc.GetDesignList()->Add(left);
        doc.GetDesignList()->Add(right);
        doc.GetDesignList()->SetAllDesignsSelected(false);
        doc.AddUndo(L"Open", false);
    }
    ViewDocument doc;
    std::shared_ptr<CEmbroidery> left, right;
};

} // namespace

TEST_F(EmbroideryViewTest, ThePressOnADesignSelectsItAndOnEmptySpaceDeselects)
{
    auto& view = *doc.view;
    EXPECT_EQ(view.DefaultToolIdentifier(), 0);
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
    view.SelectWithRectangle(RectI{1200, 100, -200, -100}); // right to left
    EXPECT_TRUE(left->IsSelected(AnySelected));
    EXPECT_TRUE(right->IsSelected(AnySelected));
    EXPECT_EQ(view.selectionChanges, 1);

    const PointI around[] = {{-150, -80}, {150, -80}, {150, 80}, {-150, 80}};
    view.SelectWithPolygon(around, 4);
    EXPECT_TRUE(left->IsSelected(AnySelected));
    EXPECT_FALSE(right->IsSelected(AnySelected));
    for (int count : {0, 1, 2})
        view.SelectWithPolygon(around, count);
    EXPECT_FALSE(left->IsSelected(AnySelected));
}

TEST_F(EmbroideryViewTest, OffsetSelectionMovesOnlyTheSelectedAndStoresNoStep)
{
    auto& view = *doc.view;
    EXPECT_FALSE(view.OffsetSelection(5, 5));
    right->SetSelected(true);
    EXPECT_TRUE(view.OffsetSelection(3, -4));
    EXPECT_EQ(right->GetPosition().x, 1003.0f);
    EXPECT_EQ(right->GetPosition().y, -4.0f);
    EXPECT_EQ(left->GetPosition().x, 0.0f);
    EXPECT_EQ(doc.History().Level(), 0);
}

TEST_F(EmbroideryViewTest, WithoutADocumentNothingHappens)
{
    TestDesignView lone(nullptr);
    EXPECT_EQ(lone.GetDesignList(), nullptr);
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
    for (auto command : {ContextMenuCommand::FinishToolAction, ContextMenuCommand::ShowProperties,
                         ContextMenuCommand::EditInOtherProgram, ContextMenuCommand::FinishDrawingLine,
                         ContextMenuCommand(999)})
        EXPECT_FALSE(doc.HandleMenuCommand(command));
    EXPECT_EQ(doc.History().Level(), 0);

    doc.GetDesignList()->SetAllDesignsSelected(true);
    EXPECT_TRUE(doc.HandleMenuCommand(ContextMenuCommand::GroupDesigns));
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 1u);
    EXPECT_TRUE(dynamic_cast<CGroupElement*>(doc.GetDesignList()->CShDesignAt(0).get()));
    EXPECT_EQ(doc.UndoString(), L"Group Designs");

    EXPECT_TRUE(doc.HandleMenuCommand(ContextMenuCommand::UngroupDesigns));
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 2u);
    EXPECT_EQ(doc.UndoString(), L"Ungroup Designs");
    doc.UndoAction();
    doc.UndoAction();
    EXPECT_EQ(doc.History().Level(), 0);
    EXPECT_EQ(doc.GetDesignList()->DesignCount(), 2u);
}
