// Direve in an editing window: the panel's preview makes the Direve view current, the
// mouse drags its handles, and the finished copies are undone in one step.
#include "EmbroideryEditing/Window/EditingView.h"
#include "EmbroideryEditing/tests/support/FakeDireveView.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware::EmbroideryEditing;

namespace {

class DireveWindowTest : public Headless::HeadlessTest {};

TEST_F(DireveWindowTest, PreviewDragSwitchFinishAndUndoOnce)
{
    auto document = std::make_shared<CEditingWindowDocument>();
    document->SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0}));
    document->SetHoop(QorSoftware::Hoops::HoopRef::MakeEnterSizeHoop(1000, 1000, "", nullptr));
    auto list = document->GetDesignList();
    // Two selected squares of 100 units centred at x = -200 and x = 200. The undo at the end must
    // bring back these centres and the selection.
    for (float x : {-200.0f, 200.0f}) {
        auto e = QorTest::SizedEmbroidery(100, 100, x, 0);
        e->SetSelected(true);
        list->Add(e);
    }
    // Taken with both squares in the list and selected, as this is the state that undoing the
    // finished copies returns to.
    document->AddUndo(L"Open", true);
    auto w = MakeEditingWindow(document, Foundation::MakeRect(0, 0, 900, 900));
    w.window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    auto view = w.view;
    view->ShowDesignRectangle({-500, -500, 500, 500});

    DireveProperties p;
    p.repeats = 6;
    ASSERT_TRUE(view->DirevePreview(p));
    auto direve = view->Direve();
    ASSERT_TRUE(direve);
    EXPECT_EQ(document->GetCurrentView(), direve);
    EXPECT_EQ(direve->GetEmbroiderySettings(), view->DesignView()->GetEmbroiderySettings());

    // The band outwards by 10.
    const double middle = direve->MiddleRadius();
    // Starts on the middle circle straight above the centre and moves 10 units away from it, so
    // the radius should grow by the same 10. The tolerance allows for pixel rounding.
    harness.Drag(view, {0, -middle}, {0, -middle - 10}, 2);
    EXPECT_NEAR(direve->MiddleRadius(), middle + 10, 0.5);
    // The horizontal radius handle outwards by 60.
    const double r2 = *direve->HorizontalOuterRadius();
    harness.Drag(view, {r2, 0}, {r2 + 60, 0}, 3);
    EXPECT_NEAR(*direve->HorizontalOuterRadius(), r2 + 60, 1.5);

    p.layout = CDireveView::eLine;
    p.lineType = 1;
    ASSERT_TRUE(view->DirevePreview(p));
    EXPECT_EQ(direve->ResultList()->GetCount(), 6u);
    // A closed square of 600 units a side that starts halfway along one side, so the first point
    // is repeated at the end. Every point is marked as a corner.
    direve->ShapeDatabase().AddShape([] {
        auto shape = std::make_shared<QorSoftware::Databases::CBorderShape>();
        shape->m_points = {{0, 300}, {-300, 300}, {-300, -300}, {300, -300}, {300, 300}, {0, 300}};
        shape->m_corners.assign(shape->m_points.size(), 1);
        return shape;
    }());
    p.layout = CDireveView::eShape;
    // The shape just added is the last one, whatever the database held before.
    p.shapeIndex = int(direve->ShapeDatabase().GetCount() - 1);
    ASSERT_TRUE(view->DirevePreview(p));
    const size_t copies = direve->ResultList()->GetCount();
    ASSERT_GT(copies, 4u);

    ASSERT_TRUE(view->DireveFinish(p));
    EXPECT_FALSE(view->Direve());
    // Lets go of the test's own reference, so that the finished view is not kept alive through the
    // undo.
    direve.reset();
    EXPECT_EQ(document->GetCurrentView(), view->DesignView());
    EXPECT_EQ(document->GetDesignList()->GetCount(), 1u); // the copies, grouped
    EXPECT_EQ(document->UndoString(), L"Create Direve");

    document->UndoAction();
    // Asked for again, so the checks look at the list the document holds after the undo.
    auto restored = document->GetDesignList();
    ASSERT_EQ(restored->GetCount(), 2u);
    for (unsigned long i = 0; i < 2; ++i) {
        EXPECT_TRUE(restored->GetAt(i)->IsSelected(AnySelected));
        const auto r = restored->GetAt(i)->GetDisplayRectangle();
        // The centre is checked, not the edges, and the order shows that the squares came back in
        // their old places.
        EXPECT_EQ((r.left + r.right) / 2, i == 0 ? -200 : 200);
    }
}

} // namespace
