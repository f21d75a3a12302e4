// The Embellish tab driven as a user drives it: a yarn line drawn point by point, its
// properties applied and cancelled from the selection's context menu, a string-of-beads
// shape and a freehand ribbon, saved and read back through the engine.
#include "Apps/Embroidery/ControlPanels/ControlPanelController.h"
#include "Apps/Embroidery/ControlPanels/DecorationPanelController.h"
#include "Apps/Embroidery/DialogTypeWindow/RibbonProperties.h"
#include "Apps/Embroidery/Windows/EmbroideryView.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Databases/BorderDatabase.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/EmbroiderySettings.h"
#include "EmbroideryEditing/Window/EditingView.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using QorSoftware::CommonTypes::RectI;

namespace {

namespace fs = std::filesystem;

// The helpers lean on two members that the test body fills in after launch: `window`, where
// controls and sheets are looked up, and `work`, the view that is drawn on. Until both are set,
// only `Yarns` can be called.
class EmbellishScenarioTest : public Studio::Testing::EditorTest {
protected:
    // Line properties are remembered beyond a single sheet, so they are cleared on both sides of
    // the test. Without the reset here the first sheet might not offer 3 mm; without the one in
    // the destructor the 4 mm chosen below could reach a later test.
    EmbellishScenarioTest() { ResetRememberedLineProperties(); }
    ~EmbellishScenarioTest() override { ResetRememberedLineProperties(); }

    void Click(const std::string& identifier)
    {
        harness.Click(harness.ViewWithIdentifier(*window, identifier));
        harness.RunUntilIdle();
    }
    std::shared_ptr<Window> Sheet() { return window->AttachedSheet(); }
    // The width chosen from the sheet's pop-up, as a user picks it.
    void ChooseWidth(int64_t tag)
    {
        auto sizes = harness.ViewWithIdentifier(*Sheet(), "sizesPopUpButton");
        harness.AnswerMenuWithTag(tag);
        harness.Click(sizes);
        harness.RunUntilIdle();
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the button name is
    // added to the message to show which press found no sheet.
    void Press(const std::string& button)
    {
        ASSERT_NE(Sheet(), nullptr) << button;
        harness.Click(harness.ViewWithIdentifier(*Sheet(), button));
        harness.RunUntilIdle();
    }
    // Needs an attached sheet run by a `RibbonProperties` controller, since neither the sheet nor
    // the cast is checked here.
    int SheetWidth() { return std::dynamic_pointer_cast<RibbonProperties>(Sheet()->GetWindowController())->ribbonWidthInMm(); }
    Point At(double x, double y) { return work->ViewPointForDesign({x, y}); }
    // Each point is approached by a mouse move and then clicked; a second click on the last point,
    // with click count 2, ends the line. `points` must not be empty, because `back()` is read.
    void PointLine(const std::vector<Point>& points)
    {
        for (const Point& p : points) {
            harness.MoveMouseTo(work, p);
            harness.ClickAt(work, p);
        }
        harness.ClickAt(work, points.back(), 2);
        harness.RunUntilIdle();
    }
    // Keeps the list's order and passes over other kinds of element, for which the cast gives
    // null. The sample design's own elements therefore don't disturb the counts.
    std::vector<std::shared_ptr<EmbroideryEditing::CYarnElement>> Yarns(EmbroideryEditing::CDesignElementList& list)
    {
        std::vector<std::shared_ptr<EmbroideryEditing::CYarnElement>> found;
        for (std::size_t i = 0; i < list.DesignCount(); ++i)
            if (auto yarn = std::dynamic_pointer_cast<EmbroideryEditing::CYarnElement>(list.CShDesignAt(i)))
                found.push_back(yarn);
        return found;
    }

    std::shared_ptr<EmbroideryEditing::CEmbroideryView> tabView()
    {
        return std::dynamic_pointer_cast<EmbroideryEditing::CEmbroideryView>(Document()->getCommonDocument()->GetCurrentView());
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<EmbroideryView> work;
};

TEST_F(EmbellishScenarioTest, DrawEditPlaceSaveAndReadBackEmbellishmentLines)
{
    // The inner block limits the lock's life, so the border database is released before the
    // application is launched.
    uint32_t shape = 0;
    {
        Databases::CBorderDatabase::Lock lock;
        auto square = std::make_shared<Databases::CBorderShape>();
        // The outline is closed by repeating its first point, which makes five points for four
        // sides, with one corner entry for each point.
        square->m_points = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
        square->m_corners = {1, 1, 1, 1, 1};
        // The count is read before the shape is added, so it is the index the new shape will get:
        // with 12 shapes present, the new one is number 12.
        shape = uint32_t(lock.get().GetCount());
        lock.get().AddShape(square);
    }
    auto wc = LaunchWithCopyOf(QOR_SAMPLE_DESIGN);
    const std::string flower = Temp("Flower.qh4");
    ASSERT_NE(wc, nullptr);
    window = wc->GetWindow();
    work = wc->EditingView();
    auto doc = Document();
    auto core = doc->getCommonDocument();

    // The Embellish segment of the control panel.
    auto panel = wc->controlPanelController();
    auto segments = panel->ctrlButtons();
    // The segment is found by its tooltip rather than a fixed position; -1 remains if none
    // matches, and the ASSERT then stops the test before the value is used as an index.
    long embellish = -1;
    for (std::size_t i = 0; i < segments->SegmentCount(); ++i)
        if (segments->ToolTipForSegment(i) == "Embellish")
            embellish = long(i);
    ASSERT_GE(embellish, 0);
    const auto segment = segments->SegmentRect(std::size_t(embellish));
    harness.ClickAt(segments, {segment.origin.x + 4, segment.origin.y + 4});
    harness.RunUntilIdle();
    ASSERT_EQ(panel->ctrlLabel()->StringValue(), "Embellish");

    // Yarn, point by point, 4 mm.
    const RectI flowerRect = core->GetDesignList()->CShDesignAt(0)->GetDisplayRectangle();
    // Across the middle of the design, where the work area surely shows.
    const double x0 = (flowerRect.left + flowerRect.right) / 2.0 - 150, y = (flowerRect.top + flowerRect.bottom) / 2.0;
    Click("clickAddYarn");
    Click("embellishmentDrawPoint");
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(SheetWidth(), 3);
    ChooseWidth(4);
    Press("OK");
    EXPECT_EQ(tabView()->GetCurrentToolID(), EmbroideryEditing::CEmbroideryView::kEmbellishmentToolId);
    PointLine({At(x0, y), At(x0 + 300, y), At(x0 + 300, y + 250)});
    EXPECT_EQ(UndoTitle(), "Undo Add Yarn design");
    ASSERT_EQ(Yarns(*core->GetDesignList()).size(), 1u);

    // Select it, Properties from the context menu, apply 5 mm twice, cancel.
    Click("selectDecorations");
    // Half way along the first stretch, clear of its end points.
    harness.ClickAt(work, At(x0 + 150, y));
    harness.RunUntilIdle();
    ASSERT_EQ(core->GetDesignList()->GetCountOfSelectedYarnLines(), 1u);
    harness.AnswerContextMenu("Properties");
    harness.RightClick(work, At(x0 + 150, y));
    harness.RunUntilIdle();
    ASSERT_NE(Sheet(), nullptr) << "the yarn sheet";
    EXPECT_EQ(SheetWidth(), 4);
    ChooseWidth(5);
    Press("Apply");
    // The element stores tenths of a millimetre while the sheet shows whole ones, so 5 mm reads as
    // 50 here and 4 mm as 40 below.
    EXPECT_EQ(core->GetDesignList()->GetFirstSelectedYarnLineProperty()->width, 50) << "Apply changes the line at once";
    Press("Apply");
    Press("Cancel");
    EXPECT_EQ(Sheet(), nullptr);
    auto yarns = Yarns(*core->GetDesignList());
    ASSERT_EQ(yarns.size(), 1u);
    // Cancel goes back to the width the sheet opened with, even after two Applies, and the undo
    // title shows that no property change was left on top of the drawing step.
    EXPECT_EQ(yarns[0]->GetLines().at(0).size, 40);
    ASSERT_EQ(UndoTitle(), "Undo Add Yarn design");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Add Yarn design"));
    harness.RunUntilIdle();
    EXPECT_TRUE(Yarns(*core->GetDesignList()).empty());

    // Drawn again (4 mm offered), a string-of-beads shape, a freehand ribbon.
    Click("clickAddYarn");
    Click("embellishmentDrawPoint");
    // The 4 mm confirmed with OK is what is remembered, not the 5 mm that was applied and then
    // cancelled.
    EXPECT_EQ(SheetWidth(), 4) << "remembered";
    Press("OK");
    PointLine({At(x0, y), At(x0 + 300, y), At(x0 + 300, y + 250)});
    Click("clickAddPearls");
    // The segment's index also picks its entry in `availablePanels`, so the two must stay in the
    // same order.
    auto tab = std::dynamic_pointer_cast<DecorationPanelController>(panel->availablePanels()[std::size_t(embellish)].controller);
    ASSERT_NE(tab, nullptr);
    tab->ribbonShapePopover->setSelectedShape(int(shape));
    // The button counts from one, the database from zero: index 12 shows as "13".
    EXPECT_EQ(tab->btnRibbonShapePopover.lock()->Title(), std::to_string(shape + 1));
    Click("embellishmentPlaceShape");
    Press("OK");
    EXPECT_EQ(UndoTitle(), "Undo Add String of Beads design");
    Click("clickAddRibbon");
    Click("embellishmentDrawFreehand");
    Press("OK");
    const Point from = At(x0, y - 300);
    harness.MouseDownAt(work, from);
    // Forty steps of 8 carry the pointer 320 to the right, where the button is released. The
    // sine's argument reaches 6, just short of a full wave, so the stroke bends both ways.
    for (int i = 1; i <= 40; ++i)
        harness.MouseDragTo(work, At(x0 + i * 8, y - 300 - 60 * std::sin(i * 0.15)));
    harness.MouseUpAt(work, At(x0 + 320, y - 300));
    harness.RunUntilIdle();
    EXPECT_EQ(UndoTitle(), "Undo Add ribbon design");

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    // A fresh document opened from the file, so the checks below see what was written and not what
    // the editor still holds in memory.
    auto check = std::make_shared<EmbroideryEditing::CEditingWindowDocument>();
    check->SetEmbroiderySettings(
        std::make_shared<EmbroideryEditing::CEmbroiderySettings>(EmbroideryEditing::CEmbroiderySettings{0}));
    ASSERT_TRUE(check->Open(fs::path(flower).wstring()).Succeeded());
    auto read = check->GetDesignList();
    auto saved = Yarns(*read);
    // Only the second yarn line is expected, as the first was undone before saving.
    ASSERT_EQ(saved.size(), 1u);
    const auto& line = saved[0]->GetLines().at(0);
    EXPECT_EQ(line.size, 40);
    // No colour is picked anywhere in the test, so this is the one a line gets when the sheet is
    // simply confirmed.
    EXPECT_EQ((std::array<int, 3>{line.red, line.green, line.blue}), (std::array<int, 3>{206, 155, 29}));
    bool pearls = false, ribbon = false;
    for (std::size_t i = 0; i < read->DesignCount(); ++i) {
        pearls |= std::dynamic_pointer_cast<EmbroideryEditing::CPearlElement>(read->CShDesignAt(i)) != nullptr;
        ribbon |= std::dynamic_pointer_cast<EmbroideryEditing::CRibbonElement>(read->CShDesignAt(i)) != nullptr;
    }
    EXPECT_TRUE(pearls);
    EXPECT_TRUE(ribbon);
    EXPECT_TRUE(harness.Failures().empty());
}

} // namespace
