// An appliqué piece made and edited in an editing window: its outline drawn by points
// after choosing a stop, the fabric sheet answered, a hole cut freehand, an outline
// point dragged, the piece deleted from the context menu, and every step undone
// through the Edit menu. The context menu greys Combine Selected when nothing can be
// combined.
#include "EmbroideryEditing/Window/EditingView.h"
#include "EmbroideryEditing/Window/tests/support/EditMenu.h"

#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "Qh4/Emb/AppliqueData.h"
#include "StitchCreation/tests/NullAppliqueDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware::EmbroideryEditing;
namespace Qh4 = QorSoftware::Qh4;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

namespace {

// The appliqué stitch maker: a cut-out piece with the outline as given.
class OutlineDrawing : public QorSoftware::StitchCreation::Testing::NullAppliqueDrawing {
public:
    // Each call starts from an empty outline, so a new drawing replaces the last one instead of
    // adding to it. A corner value other than zero counts as a corner.
    void SetOutlinePointsCorners(const PointI* p, const int32_t* corners, size_t count) override
    {
        outline.clear();
        for (size_t i = 0; i < count; ++i)
            outline.push_back({{float(p[i].x), float(p[i].y)}, corners[i] != 0});
    }
    // The arguments are ignored and the kept outline comes back as one shape, which is why the
    // test counts a single shape before the hole is cut. The stitch is placed on the first outline
    // point, so the empty outline has to be turned away before outline[0] is read.
    QorSoftware::optional<Qh4::CEmbStitch> CreateAppliqueStitch(float, float,
                                                                QorSoftware::Maths::ReduceControlPointsPrecision) override
    {
        if (outline.empty())
            return {};
        Qh4::CEmbStitch s({int(outline[0].point.x), int(outline[0].point.y)}, Qh4::EmbStitchType::Applique, true, true);
        auto data = std::make_unique<Qh4::AppliqueData>();
        data->shapes = {outline};
        data->type = Qh4::AppliqueType::CutOutApplique;
        s.stitchData = std::move(data);
        return s;
    }
    std::vector<Qh4::AppliqueData::Point_Corner> outline;
};

// The fabric picker stood in for: each sheet is a modal request the harness answers.
class TestFabricDelegate : public IAppliqueFabricDelegate {
public:
    // Each sheet is new, but the request is one member that is filled in again, and the sheet gets
    // its address. The delegate must therefore outlive its sheets, and a second sheet opened over
    // the first would overwrite the first one's request.
    std::shared_ptr<Window> MakeFabricSheet(const Qh4::AppliqueData*) override
    {
        ++sheets;
        auto sheet = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 200, 100));
        request.kind = ModalRequest::Kind::Window;
        request.window = sheet;
        request.asSheet = true;
        sheet->SetRequest(&request);
        return sheet;
    }
    std::shared_ptr<Qh4::AppliqueData> ChosenFabric(Window&) override
    {
        auto fabric = std::make_shared<Qh4::AppliqueData>();
        fabric->type = Qh4::AppliqueType::CutOutApplique;
        return fabric;
    }
    int sheets = 0;

private:
    ModalRequest request;
};

class AppliqueScenarioTest : public Headless::HeadlessTest {
protected:
    void SetUp() override
    {
        edit = QorTest::InstallEditMenu();
        // The maker is set for the whole program, not for this document, so TearDown puts an empty
        // one back. Otherwise later tests would go on drawing with OutlineDrawing.
        QorSoftware::StitchCreation::SetAppliqueDrawingMaker([] { return std::make_unique<OutlineDrawing>(); });
        document = std::make_shared<CEditingWindowDocument>();
        document->SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0}));
        // A colour block from (-400, -400) to (400, 400) with a stop at (0, -300).
        auto sewn = QorTest::TestDesign({{-400, -400}, {-200, -300}});
        sewn->AddStitch(Qh4::CEmbStitch({0, -300}, Qh4::EmbStitchType::Stop, true, true));
        sewn->AddStitch(Qh4::CEmbStitch({400, 400}, Qh4::EmbStitchType::Stitch, true, true));
        design = std::make_shared<CEmbroidery>();
        design->SetSourceDesign(sewn);
        document->GetDesignList()->Add(design);
        // Recorded once the design is in the list, so undoing every later step comes back to the
        // sewn design without a piece. This entry is not itself offered for undoing: the title is
        // then empty.
        document->AddUndo(L"Open", true);
        w = MakeEditingWindow(document, Foundation::MakeRect(0, 0, 600, 600));
        w.window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        view = w.view;
        view->DesignView()->SetAppliqueFabricDelegate(fabric);
        // The tests give mouse points in design units, so a click at (0, -300) falls on the stop.
        // The square shown reaches 100 units past the block on each side.
        view->ShowDesignRectangle(RectI{-500, -500, 500, 500});
        harness.RunUntilIdle();
    }
    void TearDown() override { QorSoftware::StitchCreation::SetAppliqueDrawingMaker({}); }
    std::string UndoTitle() { return QorTest::UndoTitle(*edit); }
    void Click(Point p)
    {
        harness.MoveMouseTo(view, p);
        harness.ClickAt(view, p);
        harness.RunUntilIdle();
    }
    // Looks forwards from -1, -1, ahead of the first element, and gives null when the design has
    // no piece. The positions are dropped afterwards.
    std::shared_ptr<Qh4::AppliqueData> Piece()
    {
        int e = -1, p = -1;
        return document->GetDesignList()->FindNextPrevApplique(true, e, p);
    }

    std::shared_ptr<Menu> edit;
    std::shared_ptr<CEditingWindowDocument> document;
    std::shared_ptr<CEmbroidery> design;
    std::shared_ptr<TestFabricDelegate> fabric = std::make_shared<TestFabricDelegate>();
    EditingWindow w;
    std::shared_ptr<EmbroideryEditingView> view;
};

} // namespace

TEST_F(AppliqueScenarioTest, MakeEditAndDeleteAPieceThenUndoEveryStep)
{
    auto designView = view->DesignView();
    // Each step adds the undo title it should leave. The list is walked backwards at the end, so
    // it needs one title for each undoable step.
    std::vector<std::string> titles;

    // The outline by points, sewn after the stop.
    designView->SetAppliqueTool(CEmbroideryView::eAppliqueOutlinePoints);
    // This click chooses the stop and is not part of the outline. The next three give the triangle
    // (-300, 0), (300, 0), (0, 300).
    Click({0, -300});
    for (Point p : {Point{-300, 0}, Point{300, 0}, Point{0, 300}})
        Click(p);
    // Both answers are queued ahead of the right click, because the menu and the fabric sheet come
    // up while that click is being handled.
    harness.AnswerModal(kModalResponseOK);
    harness.AnswerContextMenu("Finish Freehand Point Line");
    harness.RightClick(view, {0, 100});
    harness.RunUntilIdle();
    EXPECT_EQ(fabric->sheets, 1);
    titles.push_back("Undo Create Appliqué");
    ASSERT_EQ(UndoTitle(), titles.back());
    ASSERT_TRUE(Piece());
    EXPECT_EQ(Piece()->shapes.size(), 1u);

    // Picked with the piece tool, a hole cut freehand, the hole tool finished from its menu.
    designView->SetAppliqueTool(CEmbroideryView::eAppliqueEditPiece);
    Click({0, 100});
    EXPECT_TRUE(designView->IsAppliqueSelected());
    designView->SetAppliqueTool(CEmbroideryView::eAppliqueHoleTablet);
    EXPECT_TRUE(designView->IsAppliqueToolActive(CEmbroideryView::eAppliqueHoleTablet));
    harness.MouseDownAt(view, {0, 50});
    // A circle of radius 60 about (0, 110) in steps of 9 degrees: i = 10 gives (60, 110) and i =
    // 20 gives (0, 170). It stays within the triangle, and the release at (1, 50) is next to the
    // start.
    for (int i = 1; i < 40; ++i) {
        const double t = i * 6.283185307 / 40;
        harness.MouseDragTo(view, {60 * std::sin(t), 110 - 60 * std::cos(t)});
    }
    harness.MouseUpAt(view, {1, 50});
    harness.RunUntilIdle();
    titles.push_back("Undo Modify Appliqué");
    ASSERT_EQ(UndoTitle(), titles.back());
    EXPECT_EQ(Piece()->shapes.size(), 2u);
    harness.AnswerContextMenu("Finish placing line");
    harness.RightClick(view, {200, -200});
    harness.RunUntilIdle();
    ASSERT_TRUE(designView->IsAppliqueToolActive(CEmbroideryView::eAppliqueEditPiece));
    EXPECT_TRUE(designView->IsAppliqueSelected()) << "the piece tool kept its piece";

    // An outline point dragged.
    harness.MoveMouseTo(view, {300, 0});
    harness.MouseDownAt(view, {300, 0});
    harness.MouseDragTo(view, {330, -20});
    harness.MouseDragTo(view, {350, -50});
    harness.MouseUpAt(view, {350, -50});
    harness.RunUntilIdle();
    titles.push_back("Undo Modify Appliqué");
    ASSERT_EQ(UndoTitle(), titles.back());
    bool moved = false;
    // Held in a local so the piece stays alive through the loop. A temporary pointer in the range
    // expression could be released before the first pass.
    const auto dragged = Piece();
    // shapes[0] is the outline, as the hole came second. One point within a unit of (350, -50) is
    // enough, which leaves room for rounding.
    for (const auto& p : dragged->shapes[0])
        moved = moved || (std::fabs(p.point.x - 350) < 1 && std::fabs(p.point.y + 50) < 1);
    EXPECT_TRUE(moved);

    // The piece deleted from the context menu.
    harness.AnswerContextMenu("Delete Piece");
    // (0, 100) now falls inside the hole, which runs from y = 50 to y = 170, and the menu must
    // still offer to delete the piece.
    harness.RightClick(view, {0, 100});
    harness.RunUntilIdle();
    titles.push_back("Undo Delete Appliqué piece");
    ASSERT_EQ(UndoTitle(), titles.back());
    EXPECT_FALSE(Piece());

    // The index is tested before it is decremented, so four titles give 3, 2, 1, 0 without the
    // unsigned value wrapping. The title is part of the menu path, hence the check before
    // choosing.
    for (size_t i = titles.size(); i-- > 0;) {
        ASSERT_EQ(UndoTitle(), titles[i]);
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + titles[i]));
        harness.RunUntilIdle();
    }
    EXPECT_EQ(UndoTitle(), "");
    EXPECT_FALSE(Piece());
    EXPECT_EQ(harness.Failures().size(), 0u);
}

TEST_F(AppliqueScenarioTest, CombineSelectedIsGreyedWhenNothingCanBeCombined)
{
    // An embroidery selected with a ribbon cannot be combined; with another embroidery
    // it can. The entry is offered both times.
    struct Case {
        const char* what;
        std::shared_ptr<IBaseElement> other;
        bool enabled;
    };
    auto ribbon = std::shared_ptr<CRibbonElement>(CRibbonElement::CreateElement());
    ribbon->AddRibbonLine(1, 2, 3, 30, {{600, 600}, {700, 700}}, {1, 1});
    auto second = std::make_shared<CEmbroidery>();
    second->SetSourceDesign(QorTest::TestDesign({{600, 600}, {700, 700}}));
    const Case cases[] = {{"with a ribbon", ribbon, false}, {"with an embroidery", second, true}};
    for (const auto& c : cases) {
        auto list = document->GetDesignList();
        // Rebuilt for each case so that nothing from the case before is selected too. The
        // fixture's own pointer keeps the embroidery alive.
        list->DeleteAll();
        list->Add(design);
        list->Add(c.other);
        list->SetAllDesignsSelected(true);
        view->DesignView()->SetCurrentTool(0);
        // Declared outside the block because the menu is released when the block ends. It stays
        // empty without a menu or a matching title.
        std::shared_ptr<MenuItem> entry;
        if (auto menu = view->MenuForEvent(Event{}))
            for (const auto& item : menu->Items())
                if (item->Title() == "Combine Selected")
                    entry = item;
        ASSERT_TRUE(entry) << c.what;
        EXPECT_EQ(entry->IsEnabled(), c.enabled) << c.what;
        // A greyed entry does nothing when chosen anyway.
        const size_t before = list->DesignCount();
        // Called by tag, past the menu, so the grey state of the entry cannot be what stops it.
        // Two embroideries become one element.
        view->ContextMenuAction(entry->Tag());
        EXPECT_EQ(list->DesignCount(), c.enabled ? 1u : before) << c.what;
    }
}
