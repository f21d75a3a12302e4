// Embellishment lines drawn in an editing window with the mouse: a bead line by clicks
// and a double click, a freehand ribbon, a yarn line and two crossing pearl strings;
// the collision mark and the ribbon limit show in the window's drawing, and every line
// is undone through the Edit menu.
#include "EmbroideryEditing/Window/EditingView.h"
#include "EmbroideryEditing/Window/tests/support/EditMenu.h"

#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::RectI;

namespace {

// Sets up an empty design in a shown window with a hoop and an Edit menu, so a test can draw with
// the mouse and read the result back through the menu. SetUp runs the harness until idle twice:
// once after the window is shown, and again after the view's rectangle is changed, before any
// point is clicked.
class EmbellishmentScenarioTest : public Headless::HeadlessTest {
protected:
    void SetUp() override
    {
        edit = QorTest::InstallEditMenu();

        document = std::make_shared<CEditingWindowDocument>();
        document->SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0}));
        QorSoftware::Hoops::HoopRef hoop;
        hoop.id = "TEST_HOOP";
        // 3000 on each side matches the rectangle from -1500 to 1500 shown below, so the points
        // used in the test lie inside the hoop.
        hoop.width = hoop.height = 3000;
        document->SetHoop(hoop);
        // The start of the history.
        document->AddUndo(L"Open", true);
        w = MakeEditingWindow(document, Foundation::MakeRect(0, 0, 600, 600));
        w.window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        view = w.view;
        // Points of the view are design units.
        view->ShowDesignRectangle(RectI{-1500, -1500, 1500, 1500});
        harness.RunUntilIdle();
    }
    std::string UndoTitle() { return QorTest::UndoTitle(*edit); }
    // Clicks each point once, moving the mouse there first, then sends a click with count 2 at the
    // last point to end the line. Four points thus give four single clicks and one double click.
    // The list must not be empty, because back() is read.
    void Line(std::vector<Point> points)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            harness.MoveMouseTo(view, points[i]);
            harness.ClickAt(view, points[i]);
        }
        harness.ClickAt(view, points.back(), 2);
        harness.RunUntilIdle();
    }

    std::shared_ptr<Menu> edit;
    std::shared_ptr<CEditingWindowDocument> document;
    EditingWindow w;
    std::shared_ptr<EmbroideryEditingView> view;
};

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(EmbellishmentScenarioTest, DrawLinesSeeTheMarksAndUndoThemFromTheEditMenu)
{
    auto design = view->DesignView();
    // Titles are kept in drawing order, so the undo loop at the end can walk them backwards.
    std::vector<std::string> titles;

    design->SetDecorationTool(CEmbroideryView::eDecorationDrawPoints, {}, {}, {});
    Line({{-1200, -1200}, {-1000, -1200}, {-1000, -1000}, {-1200, -1000}});
    titles.push_back("Undo Add decoration design");
    EXPECT_EQ(UndoTitle(), titles.back());

    design->SetRibbonTool(CEmbroideryView::eAddByTablet, {200, 40, 40, 30}, {}, {});
    harness.MouseDownAt(view, {-1200, 0});
    // The drag moves x from -1190 to -610 in steps of 10 while y follows a sine of height 200,
    // almost one full wave (5.9 radians), before the release at -600.
    for (int i = 1; i < 60; ++i)
        harness.MouseDragTo(view, {-1200.0 + i * 10, 200.0 * std::sin(i * 0.1)});
    harness.MouseUpAt(view, {-600, 0});
    harness.RunUntilIdle();
    titles.push_back("Undo Add ribbon design");
    EXPECT_EQ(UndoTitle(), titles.back());

    design->SetYarnOrPearlTool(CEmbroideryView::eAddByPoints, true, {10, 200, 10, 40}, {}, {});
    Line({{0, -1200}, {600, -1200}});
    titles.push_back("Undo Add Yarn design");
    EXPECT_EQ(UndoTitle(), titles.back());

    design->SetYarnOrPearlTool(CEmbroideryView::eAddByPoints, false, {200, 0, 0, 40}, {}, {});
    Line({{0, 600}, {1000, 600}});
    titles.push_back("Undo Add String of Beads design");
    // This upright string at x = 500 crosses the level one at y = 600 in the point (500, 600),
    // which gives the collision looked for below.
    Line({{500, 100}, {500, 1100}});
    titles.push_back("Undo Add String of Beads design");
    EXPECT_EQ(UndoTitle(), titles.back());
    design->SetCurrentTool(0);

    // The halo of the collision (white, half transparent) and the green ribbon limit.
    const std::string drawn = harness.RecordingText(*w.window);
    // Both searches use only the start of a colour, so further digits and the other components may
    // vary.
    EXPECT_GE(Count(drawn, "rgba(1,1,1,0.50"), 1u) << drawn;
    EXPECT_GE(Count(drawn, "rgba(0.25"), 1u) << drawn;

    // The test compares before it decrements, so i runs from 4 down to 0 for the five titles and
    // the unsigned index is never used after wrapping.
    for (size_t i = titles.size(); i-- > 0;) {
        ASSERT_EQ(UndoTitle(), titles[i]);
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + titles[i]));
        harness.RunUntilIdle();
    }
    EXPECT_EQ(UndoTitle(), "");
    EXPECT_EQ(document->GetDesignList()->DesignCount(), 0u);
    EXPECT_EQ(harness.Failures().size(), 0u);
}
