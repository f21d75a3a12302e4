// The embellishment add tools through the design view: the panels' set-up, the
// gestures of each input style with their undo steps and cursors, the elements'
// enabled state, the ribbon limit area and the pearl collision marks.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/InterfaceTools/BeadTools.h"
#include "EmbroideryEditing/InterfaceTools/RibbonLimit.h"
#include "EmbroideryEditing/InterfaceTools/RibbonTools.h"
#include "EmbroideryEditing/InterfaceTools/TransformTools.h"
#include "EmbroideryEditing/InterfaceTools/YarnPearlTools.h"
#include "EmbroideryEditing/PearlsCollisions.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::Hoops::HoopOrientation;
using QorSoftware::Hoops::HoopRef;
using QorSoftware::Qh4::RecreationParams::RibbonParameters;
using QorTest::Editing;
using View = CEmbroideryView;

namespace {

// Builds a hoop from the values the code under test reads. The id matters in the ribbon limit
// test, where the enter-size hoop is known by it and not by its dimensions.
HoopRef Hoop(uint32_t width, uint32_t height, HoopOrientation orientation = HoopOrientation::Natural)
{
    HoopRef hoop;
    hoop.id = "TEST_HOOP";
    hoop.orientation = orientation;
    hoop.width = width;
    hoop.height = height;
    return hoop;
}

// Walks the leaf nodes, so elements inside groups are found as well, and keeps those of the type
// asked for in list order. The callback returns true to go on to the next leaf.
template <class T>
std::vector<std::shared_ptr<T>> InList(const CDesignElementList& list)
{
    std::vector<std::shared_ptr<T>> found;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        if (auto typed = std::dynamic_pointer_cast<T>(e))
            found.push_back(typed);
        return true;
    });
    return found;
}

// A single bead counts as a line of one point. A missing element counts as no lines, so the
// callers need no null check.
size_t BeadLines(const std::shared_ptr<CBeads>& b) { return b ? b->Records().elements.size() : 0; }

// Clicks as the window sends them: the pointer comes to each point before the press.
std::vector<std::string> Clicks(const std::vector<PointI>& points)
{
    std::vector<std::string> events;
    for (const auto& p : points) {
        const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
        events.push_back("move " + at);
        events.push_back("down " + at);
        events.push_back("up " + at);
    }
    return events;
}

// A freehand stroke through the points: press on the first, drag, release on the last.
std::vector<std::string> Stroke(const std::vector<PointI>& points)
{
    // The first point gives the press, the last the release and those between the moves. One point
    // alone gives a press without a release, so a caller that wants a full click has to write it
    // out.
    std::vector<std::string> events;
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string at = std::to_string(points[i].x) + " " + std::to_string(points[i].y);
        events.push_back((i == 0 ? "down " : i + 1 == points.size() ? "up " : "move ") + at);
    }
    return events;
}

// A wavy stroke of n points that thins to more than three control points.
std::vector<PointI> Wave(int n)
{
    // The points are 4 units apart and the height is 100 x sin(i / 10). Sixty points make nearly
    // one full wave, 236 units wide, which is too curved to be thinned to a straight line.
    std::vector<PointI> points;
    for (int i = 0; i < n; ++i)
        points.push_back({i * 4, int(std::lround(100.0 * std::sin(i * 0.1)))});
    return points;
}

struct Embellishing : Editing {
    Embellishing()
    {
        // The picture is installed under the colour of TestBeadSettings, the settings the bead
        // tests pass to the tool when they check the beads it made.
        QorTest::InstallTestBeadPicture(20, QorTest::TestBeadSettings().Colour);
        design->SetSourceDesign(QorTest::TestDesign({{0, 0}, {100, 50}}));
        // An ordinary embroidery element is in the list from the start. It lets the tests see
        // whether a tool disables elements that are not embellishments, and that new
        // embellishments are added beside it.
        List()->Add(design);
    }
    template <class T>
    T* Current()
    {
        return dynamic_cast<T*>(view->GetCurrentTool().get());
    }
    std::shared_ptr<CEmbroidery> design = std::make_shared<CEmbroidery>();
};

// ---- Fitting a library shape to the hoop

TEST(EmbellishmentShapeFit, ScalesTheSmallerSideToAThirdOfTheHoopAndCentres)
{
    const HoopRef hoop = Hoop(1000, 1000);
    const auto fitted = View::FitShapeToHoop({{0, 0}, {100, 10}}, {1, 0}, &hoop);
    ASSERT_TRUE(fitted);
    ASSERT_EQ(fitted->points.size(), 2u);
    // 333 / 10 = 33.3: the shape becomes about 3330 wide, centred on the origin.
    EXPECT_NEAR(fitted->points[1].x - fitted->points[0].x, 3330, 1);
    // Only the smaller side is fitted, so the result may be far wider than the hoop, here 3330
    // against 1000. Both ends are rounded the same way on either side of zero, so they stay exact
    // opposites and the shape stays centred.
    EXPECT_EQ(fitted->points[0].x, -fitted->points[1].x);
    EXPECT_EQ(fitted->points[0].y, -fitted->points[1].y);
    EXPECT_EQ(fitted->kinds, (std::vector<int>{1, 0}));
}

TEST(EmbellishmentShapeFit, TakesHalvesAwayFromZero)
{
    // Hoop 15: scale 5 / 2 = 2.5; (-1, 0) minus the centre (0, 1) gives (-2.5, -2.5).
    const HoopRef hoop = Hoop(15, 15);
    const auto fitted = View::FitShapeToHoop({{-1, 0}, {1, 2}}, {1, 1}, &hoop);
    ASSERT_TRUE(fitted);
    // Rounding halves to even would give -2 and 2 here, and adding a half and rounding down would
    // give -2 and 3. Only rounding away from zero gives -3 and 3, which also keeps the shape
    // symmetrical.
    EXPECT_EQ(fitted->points[0], (PointI{-3, -3}));
    EXPECT_EQ(fitted->points[1], (PointI{3, 3}));
}

TEST(EmbellishmentShapeFit, RefusesWhatCannotBeFitted)
{
    const HoopRef hoop = Hoop(1000, 1000);
    const HoopRef none = Hoop(0, 0);
    // A third of this hoop is about 1.33 billion, and the smaller side of the shape tested with it
    // is 1, so that is the scale. Half the height of 10 becomes about 6.7 billion, beyond a 32-bit
    // coordinate, while the width would still fit.
    const HoopRef huge = Hoop(4000000000u, 4000000000u);
    struct Case {
        const char* what;
        std::vector<PointI> points;
        std::vector<int> kinds;
        // A pointer, because having no hoop is a case of its own: null gives a result with empty
        // lists, while a hoop of 0 x 0 gives no result at all.
        const HoopRef* hoop;
    } cases[] = {
        {"empty shape", {}, {}, &hoop},
        {"kinds shorter", {{0, 0}, {10, 10}}, {1}, &hoop},
        {"kinds longer", {{0, 0}, {10, 10}}, {1, 1, 1}, &hoop},
        {"one point", {{5, 5}}, {1}, &hoop},
        {"no height", {{0, 5}, {10, 5}}, {1, 1}, &hoop},
        {"no width", {{5, 0}, {5, 10}}, {1, 1}, &hoop},
        {"hoop of 0 x 0", {{0, 0}, {10, 10}}, {1, 1}, &none},
        {"beyond the coordinate range", {{0, 0}, {1, 10}}, {1, 1}, &huge},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(View::FitShapeToHoop(c.points, c.kinds, c.hoop)) << c.what;
    // Without a hoop the lists stay empty.
    const auto unfitted = View::FitShapeToHoop({{0, 0}, {10, 10}}, {1, 1}, nullptr);
    // The result exists but is empty. Set-up therefore still makes a shape tool current when there
    // is no hoop, while a refused shape leaves the current tool alone.
    ASSERT_TRUE(unfitted);
    EXPECT_TRUE(unfitted->points.empty());
    EXPECT_TRUE(unfitted->kinds.empty());
}

// ---- Set-up and the active-tool tests

TEST(EmbellishmentSetUp, EachPanelButtonMakesItsToolCurrentUnderTheEmbellishmentId)
{
    Embellishing e;
    // The shape rows need a hoop, as the outline is scaled to it during set-up.
    e.document->SetHoop(Hoop(1000, 1000));
    const auto beads = QorTest::TestBeadSettings();
    const std::vector<PointI> shape{{0, 0}, {100, 10}, {50, 50}};
    const std::vector<int> kinds{1, 1, 1};
    struct Case {
        const char* what;
        std::function<void()> start;
        // The ribbon, yarn and pearl tools share the bead tools' kinds by input style: freehand is
        // 1, points 2 and shape 3. The tests can thus tell how a line is entered but not which
        // embellishment it makes.
        std::vector<int> active; // the decoration kinds that answer true
    } cases[] = {
        {"individual beads", [&] { e.view->SetDecorationTool(View::eDecorationIndividualBead, beads, {}, {}); }, {0}},
        {"bead freehand", [&] { e.view->SetDecorationTool(View::eDecorationFreehand, beads, {}, {}); }, {1}},
        {"bead points", [&] { e.view->SetDecorationTool(View::eDecorationDrawPoints, beads, {}, {}); }, {2}},
        {"bead shape", [&] { e.view->SetDecorationTool(View::eDecorationShape, beads, shape, kinds); }, {3}},
        {"ribbon freehand", [&] { e.view->SetRibbonTool(View::eAddByTablet, {1, 2, 3, 40}, {}, {}); }, {1}},
        {"ribbon points", [&] { e.view->SetRibbonTool(View::eAddByPoints, {1, 2, 3, 40}, {}, {}); }, {2}},
        {"ribbon shape", [&] { e.view->SetRibbonTool(View::eAddByShape, {1, 2, 3, 40}, shape, kinds); }, {3}},
        {"yarn freehand", [&] { e.view->SetYarnOrPearlTool(View::eAddByTablet, true, {}, {}, {}); }, {1}},
        {"yarn points", [&] { e.view->SetYarnOrPearlTool(View::eAddByPoints, true, {}, {}, {}); }, {2}},
        {"pearl shape", [&] { e.view->SetYarnOrPearlTool(View::eAddByShape, false, {}, shape, kinds); }, {3}},
    };
    for (const auto& c : cases) {
        // Ending the previous tool first means a start that did nothing would leave id 0 and fail,
        // instead of passing on the tool of the row before.
        e.view->SetCurrentTool(0);
        c.start();
        EXPECT_EQ(e.view->GetCurrentToolID(), View::kEmbellishmentToolId) << c.what;
        // All eight kinds are asked, so a tool that also answers for a kind that is not its own
        // fails the row.
        for (int kind = 0; kind <= 7; ++kind) {
            const bool expected = std::find(c.active.begin(), c.active.end(), kind) != c.active.end();
            EXPECT_EQ(e.view->IsDecorationToolActive(View::DecorationTool(kind)), expected) << c.what << " " << kind;
        }
    }
}

TEST(EmbellishmentSetUp, ValuesOutsideTheTablesAndUnfitShapesLeaveTheCurrentTool)
{
    Embellishing e;
    e.document->SetHoop(Hoop(1000, 1000));
    e.view->SetDecorationTool(View::eDecorationDrawPoints, {}, {}, {});
    // Holding a shared pointer keeps this tool alive, so the comparison at the end cannot be
    // fooled by a new tool allocated at the same address.
    const auto before = e.view->GetCurrentTool();
    // Inserting and deleting points are modes of the selection tool and create no tool of their
    // own here, so both values are left without effect, like the numbers outside the tables that
    // follow.
    e.view->SetDecorationTool(View::eDecorationInsertPoints, {}, {}, {});
    e.view->SetDecorationTool(View::eDecorationDeletePoints, {}, {}, {});
    e.view->SetDecorationTool(View::DecorationTool(9), {}, {}, {});
    e.view->SetRibbonTool(View::EmbellishmentAddToolType(3), {}, {}, {});
    e.view->SetYarnOrPearlTool(View::EmbellishmentAddToolType(-1), true, {}, {}, {});
    e.view->SetDecorationTool(View::eDecorationShape, {}, {{1, 1}}, {1});                 // one point
    e.view->SetRibbonTool(View::eAddByShape, {}, {{0, 0}, {10, 10}}, {1});                // lists differ
    e.view->SetYarnOrPearlTool(View::eAddByShape, false, {}, {{0, 0}, {10, 0}}, {1, 1});  // no height
    // One comparison covers all the calls above, as any of them that set a tool would have
    // replaced this one.
    EXPECT_EQ(e.view->GetCurrentTool(), before);
}

TEST(EmbellishmentSetUp, NoHoopGivesAShapeToolWithAnEmptyOutline)
{
    Embellishing e;
    e.view->SetDecorationTool(View::eDecorationShape, {}, {{0, 0}, {10, 10}}, {1, 1});
    auto* shape = e.Current<CAddBeadsShapeTool>();
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->ShapePoints().empty());
    // Committing it creates nothing.
    QorSoftware::optional<ContextMenuCommand> chosen;
    // The menu item is still offered and chosen successfully; it is the empty outline that keeps
    // the commit from creating an element or an undo step.
    EXPECT_TRUE(e.ChooseMenuItem(L"Finish placing shape", chosen));
    EXPECT_TRUE(e.document->undoNames.empty());
}

// ---- Bead tools

TEST(BeadTools, ALineByThreeClicksAndADoubleClickIsOneLineOfFourPoints)
{
    Embellishing e;
    e.view->SetDecorationTool(View::eDecorationDrawPoints, QorTest::TestBeadSettings(), {}, {});
    // The double click comes on the fourth point, which its own click has already placed. It
    // finishes the line without adding a fifth point, so the line has exactly these four.
    auto events = Clicks({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    events.push_back("dbl 0 100");
    e.Run(events);
    ASSERT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Add decoration design"}));
    const auto beads = InList<CBeads>(*e.List());
    ASSERT_EQ(beads.size(), 1u);
    ASSERT_EQ(BeadLines(beads[0]), 1u);
    EXPECT_EQ(beads[0]->Records().elements[0].points.size(), 4u);
    EXPECT_TRUE(beads[0]->IsSelected(AnySelected));
    // The element is created while the tool is current, so it has to be disabled like those found
    // at activation, and enabled again when the tool goes.
    EXPECT_FALSE(beads[0]->IsEnabled());
    // The tool stays, empty, and the next line goes into the same element.
    auto* tool = e.Current<CAddBeadsPointTool>();
    ASSERT_TRUE(tool);
    EXPECT_TRUE(tool->Points().empty());
    // Return finishes a line as a double click does. The undo name changes because the element
    // exists now: the first line creates the bead element, and later ones are added to it.
    events = Clicks({{300, 0}, {300, 100}});
    events.push_back("key return");
    e.Run(events);
    EXPECT_EQ(e.document->undoNames.back(), L"Add line of decorations");
    EXPECT_EQ(BeadLines(beads[0]), 2u);
    EXPECT_EQ(InList<CBeads>(*e.List()).size(), 1u);
}

TEST(BeadTools, IndividualBeadsAreOneLineEachWithTheirOwnUndoStep)
{
    Embellishing e;
    e.view->SetDecorationTool(View::eDecorationIndividualBead, QorTest::TestBeadSettings(), {}, {});
    // The third click repeats the place of the second and still makes a bead. In the point tool a
    // press on a placed point drags it instead, so the two tools treat the same click differently.
    e.Run(Clicks({{10, 10}, {200, 10}, {200, 10}}));
    EXPECT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Add decoration design", L"Add single decoration",
                                                                L"Add single decoration"}));
    const auto beads = InList<CBeads>(*e.List());
    ASSERT_EQ(beads.size(), 1u);
    EXPECT_EQ(BeadLines(beads[0]), 3u);
    // After the last click the cursor is the insert one, so the tool is still current and ready
    // for the next bead.
    EXPECT_EQ(e.view->cursors.back(), int(View::eCursorInsert));
}

TEST(BeadTools, DraggingAPendingPointMovesItAndTheFirstIsAlwaysACorner)
{
    Embellishing e;
    e.view->SetDecorationTool(View::eDecorationDrawPoints, {}, {}, {});
    e.Run(Clicks({{0, 0}, {100, 0}}));
    // The press lands on the first pending point, so the drag moves that point and the count stays
    // at two. Nothing has been committed yet, so the move changes the tool's own points and not
    // the design.
    e.Run({"move 0 0", "down 0 0", "move 20 30", "up 20 30"});
    auto* tool = e.Current<CAddBeadsPointTool>();
    ASSERT_TRUE(tool);
    ASSERT_EQ(tool->Points().size(), 2u);
    EXPECT_EQ(tool->Points()[0], (PointI{20, 30}));
    // The value 1 is the corner kind. The first point keeps it through a drag.
    EXPECT_EQ(tool->PointTypes()[0], 1);
    // A second click on the same point drags it instead of adding one.
    e.Run(Clicks({{100, 0}}));
    EXPECT_EQ(tool->Points().size(), 2u);
}

TEST(BeadTools, MenuItemsFinishTheLineAndKeepOrLeaveTheTool)
{
    Embellishing e;
    e.view->SetDecorationTool(View::eDecorationDrawPoints, QorTest::TestBeadSettings(), {}, {});
    // With nothing pending the menu offers just the item that leaves the tool. The item that
    // places a line appears once there is a point, which is why the menu is built again below.
    QorTest::CRecordingMenu menu;
    ASSERT_TRUE(e.view->BuildContextMenu(menu));
    EXPECT_EQ(menu.TopMostTexts(), (std::vector<std::wstring>{L"Finish Freehand Point Line"}));
    e.Run(Clicks({{0, 0}}));
    QorTest::CRecordingMenu withPoint;
    e.view->BuildContextMenu(withPoint);
    EXPECT_EQ(withPoint.TopMostTexts(),
              (std::vector<std::wstring>{L"Finish Freehand Point Line", L"Finish placing line"}));
    QorSoftware::optional<ContextMenuCommand> chosen;
    // This item commits the pending point and keeps the tool, so the next click starts a new line.
    // The other item, chosen below, commits what is pending too and then leaves the tool.
    ASSERT_TRUE(e.ChooseMenuItem(L"Finish placing line", chosen));
    EXPECT_EQ(e.view->GetCurrentToolID(), View::kEmbellishmentToolId);
    e.Run(Clicks({{50, 50}}));
    ASSERT_TRUE(e.ChooseMenuItem(L"Finish Freehand Point Line", chosen));
    // A one-point line into the existing element; the tool is left.
    EXPECT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Add decoration design", L"Add single decoration"}));
    EXPECT_EQ(e.view->GetCurrentToolID(), 0);
}

TEST(BeadTools, RightClickNeverFinishesAndDeleteDropsTheLastPoint)
{
    Embellishing e;
    e.view->SetDecorationTool(View::eDecorationDrawPoints, {}, {}, {});
    // Delete with nothing pending is not the tool's.
    EXPECT_FALSE(e.Step("delete"));
    EXPECT_EQ(e.view->GetCurrentToolID(), View::kEmbellishmentToolId);
    e.Run(Clicks({{0, 0}, {100, 0}}));
    // The tool takes the right click, so Step returns true, but the two pending points stay
    // uncommitted.
    EXPECT_TRUE(e.Step("rup 100 0"));
    EXPECT_TRUE(e.document->undoNames.empty());
    // One Delete is taken by the tool although two points are pending. Afterwards no tool is
    // current and nothing has been recorded, so the pending line is given up and not saved.
    EXPECT_TRUE(e.Step("delete"));
    EXPECT_EQ(e.view->GetCurrentToolID(), 0);
    EXPECT_TRUE(e.document->undoNames.empty());
}

TEST(BeadTools, DoubleClickWithoutPendingPointsCreatesNothing)
{
    Embellishing e;
    e.view->SetDecorationTool(View::eDecorationDrawPoints, {}, {}, {});
    // The double click is sent without the press that normally comes before it, so no point is
    // pending. Both ways of finishing a line must then do nothing, and not create an empty bead
    // element.
    e.Run({"dbl 10 10", "key return"});
    EXPECT_TRUE(e.document->undoNames.empty());
    EXPECT_TRUE(InList<CBeads>(*e.List()).empty());
}

TEST(BeadTools, FreehandStrokesAreThinnedAndShortOnesCreateNothing)
{
    struct Case {
        int points;
        bool created;
    } cases[] = {{0, false}, {1, false}, {2, false}, {60, true}, {100000, true}};
    for (const auto& c : cases) {
        Embellishing e;
        e.view->SetDecorationTool(View::eDecorationFreehand, QorTest::TestBeadSettings(), {}, {});
        // This row stops early because the view ends the tool on a release it did not take, so the
        // checks at the bottom, which need the tool, do not apply.
        if (c.points == 0) {
            // A release without a stroke is not the tool's; the view then ends it.
            EXPECT_FALSE(e.Step("up 5 5"));
            EXPECT_TRUE(e.document->undoNames.empty());
            continue;
        }
        // Stroke would turn a single point into a press without a release, so the pair is written
        // out here.
        if (c.points == 1)
            e.Run({"down 5 5", "up 5 5"});
        else
            e.Run(Stroke(Wave(c.points)));
        EXPECT_EQ(!e.document->undoNames.empty(), c.created) << c.points;
        if (c.created) {
            EXPECT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Add decoration design"})) << c.points;
        }
        auto* tool = e.Current<CAddBeadsTabletTool>();
        ASSERT_TRUE(tool);
        // The points are dropped after a stroke that was too short as well as after one that made
        // a line, so nothing left over joins the next stroke.
        EXPECT_TRUE(tool->Points().empty());
    }
}

TEST(BeadTools, FreehandCursorAndMenu)
{
    Embellishing e;
    e.view->SetDecorationTool(View::eDecorationFreehand, {}, {}, {});
    e.Step("move 5 5");
    EXPECT_EQ(e.view->cursors.back(), int(View::eCursorPen));
    EXPECT_TRUE(e.Step("rup 5 5"));
    QorSoftware::optional<ContextMenuCommand> chosen;
    // In the freehand tool this item leaves the tool, while the item of the same name in the point
    // tool keeps it. With no stroke drawn there is nothing to commit.
    ASSERT_TRUE(e.ChooseMenuItem(L"Finish placing line", chosen));
    EXPECT_EQ(e.view->GetCurrentToolID(), 0);
}

// The fixture for the shape tool tests. The outline ends where it was given, so the tests can use
// plain coordinates: a third of 300 is 100, the square's side is 100, and its centre is already
// the origin.
struct ShapeTool : Embellishing {
    ShapeTool()
    {
        // The hoop must be set before the tool, as the outline is fitted once during set-up.
        // Without it the tool would start with an empty outline.
        document->SetHoop(Hoop(300, 300));
        // A 100 x 100 square: scale 1 in a hoop of 300.
        view->SetDecorationTool(View::eDecorationShape, QorTest::TestBeadSettings(),
                                {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, {1, 1, 1, 1});
        tool = Current<CAddBeadsShapeTool>();
    }
    // Borrowed from the view, which keeps the tool in its stack even while the rotate tool is
    // pushed over it. It is null if set-up failed, so each test asserts it first.
    CAddBeadsShapeTool* tool = nullptr;
};

TEST(BeadShapeTool, HandlesCursorsAndMirroring)
{
    ShapeTool e;
    ASSERT_TRUE(e.tool);
    struct Case {
        PointI at;
        int handle;
        View::cursorType cursor;
    } cases[] = {
        {{-50, -50}, 28, View::eCursorTopLeft2BottomRight},
        {{50, -50}, 29, View::eCursorTopRight2BottomLeft},
        {{50, 50}, 30, View::eCursorScaleTopLeft2BottomRight},
        {{-50, 50}, 31, View::eCursorScaleTopRight2BottomLeft},
        {{0, -50}, 2, View::eCursorTop2Bottom},
        {{-50, 0}, 3, View::eCursorLeft2Right},
        {{50, 0}, 4, View::eCursorRotate},
        {{10, 10}, 1, View::eCursorMove},
        {{200, 200}, 0, View::eCursorArrow},
    };
    // The corners are 28 to 31, the top, left and right edges 2, 3 and 4, the inside 1 and
    // everywhere else 0. The move goes 3 units off each point and must give the same area's
    // cursor, so a handle can be caught slightly beside its centre.
    for (const auto& c : cases) {
        EXPECT_EQ(e.tool->GetTrackerPoints(c.at, 1.0f), c.handle) << c.at.x << "," << c.at.y;
        e.Step("move " + std::to_string(c.at.x + 3) + " " + std::to_string(c.at.y + 3));
        EXPECT_EQ(e.view->cursors.back(), int(c.cursor)) << c.handle;
    }
    // A press and release on the top handle without a move mirrors the outline vertically: the
    // first point goes from (-50, -50) to (-50, 50). The second click undoes the first, so the
    // whole outline must equal this copy.
    const auto before = e.tool->ShapePoints();
    e.Run({"down 0 -50", "up 0 -50"});
    EXPECT_EQ(e.tool->ShapePoints()[0], (PointI{-50, 50}));
    e.Run({"down 0 -50", "up 0 -50"});
    EXPECT_EQ(e.tool->ShapePoints(), before);
}

TEST(BeadShapeTool, MoveAndCornerDragPlaceTheShapeAndTheMenuCommitsIt)
{
    ShapeTool e;
    ASSERT_TRUE(e.tool);
    // The press is inside the outline and clear of the handles, so this is a move by (100, 20).
    // The first point goes from (-50, -50) to (50, -30), and the centre from the origin to (100,
    // 20).
    e.Run({"down 10 0", "move 110 20", "up 110 20"});
    EXPECT_EQ(e.tool->PlacedPoints()[0], (PointI{50, -30}));
    // Option scales about the centre: the opposite corner moves as well.
    e.Run({"down 150 70", "move 200 120 option", "up 200 120 option"});
    const auto placed = e.tool->PlacedPoints();
    // The corner started at (150, 70), which is 50 from the centre (100, 20) on each axis, and
    // ends 100 from it. Scaled about the centre, the opposite corner is also 100 away, at (100 -
    // 100, 20 - 100) = (0, -80).
    EXPECT_EQ(placed[2], (PointI{200, 120}));
    EXPECT_EQ(placed[0], (PointI{0, -80}));
    QorSoftware::optional<ContextMenuCommand> chosen;
    ASSERT_TRUE(e.ChooseMenuItem(L"Finish placing shape", chosen));
    const auto beads = InList<CBeads>(*e.List());
    ASSERT_EQ(beads.size(), 1u);
    EXPECT_EQ(beads[0]->Records().elements[0].points.size(), 4u);
    EXPECT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Add decoration design"}));
    // Committing a shape ends the tool, unlike finishing a line in the point tool.
    EXPECT_EQ(e.view->GetCurrentToolID(), 0);
}

TEST(BeadShapeTool, TheRotateHandleHandsThePressToTheRotateTool)
{
    ShapeTool e;
    ASSERT_TRUE(e.tool);
    // The press on the rotate handle pushes the rotate tool, 4, over the shape tool, 16. The shape
    // tool stays below it and becomes current again on release, with the turned outline kept.
    e.Step("down 50 0");
    EXPECT_EQ(e.view->ToolStackIds(), (std::vector<int>{16, 4}));
    ASSERT_TRUE(e.Current<RotateTool>());
    // The rotate tool received the press: a drag turns the shape a quarter about its centre.
    e.Step("move 0 50");
    // The drag goes from (50, 0) to (0, 50), a quarter turn that takes (x, y) to (-y, x). The
    // first point (-50, -50) therefore lands on (50, -50).
    EXPECT_EQ(e.tool->PlacedPoints()[0], (PointI{50, -50}));
    e.Step("up 0 50");
    EXPECT_EQ(e.view->ToolStackIds(), (std::vector<int>{16}));
    // A turn this small is refused with false. The rotation is part of placing the outline, so no
    // undo step exists until the shape is committed.
    EXPECT_FALSE(e.tool->CalculateRotation(1e-9f, nullptr));
    EXPECT_TRUE(e.document->undoNames.empty());
}

TEST(BeadShapeTool, DrawsTheDashedOutlineAndItsHandles)
{
    ShapeTool e;
    ASSERT_TRUE(e.tool);
    e.view->zoom = 2.0f;
    QorTest::CRecordingDrawContext context;
    e.tool->Draw(context);
    std::vector<std::string> names;
    for (const auto& c : context.calls)
        names.push_back(c.name);
    // The order is part of the check: the outline, four corner squares, the two mirror triangles
    // for the top and left edges, then the rotate circle. Index 5 below is therefore the top
    // triangle, expected at (0, -50).
    EXPECT_EQ(names, (std::vector<std::string>{"DrawDashCurveShape", "DrawSquareCenteredOnPoint",
                                               "DrawSquareCenteredOnPoint", "DrawSquareCenteredOnPoint",
                                               "DrawSquareCenteredOnPoint", "DrawTriangleCenteredOnPointTop",
                                               "DrawTriangleCenteredOnPointLeft", "DrawCircleCenteredOnPoint"}));
    // The value is 1 divided by the zoom of 2, so the zoom has to be set before the tool draws.
    EXPECT_FLOAT_EQ(context.calls[0].numbers[0], 0.5f);
    EXPECT_EQ(context.calls[5].point, (PointF{0, -50}));
}

// ---- The elements' enabled state while a tool is current

TEST(EmbellishmentEnabling, ElementsAreDisabledWhileCurrentAndEnabledEveryWayOut)
{
    // The element is enabled explicitly first, so finding it disabled afterwards can be put down
    // to the tool. Each block then tries one way for the tool to stop being current.
    const auto start = [](Embellishing& e) {
        e.design->SetEnabled(true);
        e.view->SetDecorationTool(View::eDecorationDrawPoints, {}, {}, {});
        EXPECT_FALSE(e.design->IsEnabled());
    };
    {
        Embellishing e;
        start(e);
        e.view->SetCurrentTool(17);
        EXPECT_TRUE(e.design->IsEnabled()) << "replaced";
    }
    {
        Embellishing e;
        start(e);
        e.view->AddCurrentTool(17);
        EXPECT_TRUE(e.design->IsEnabled()) << "pushed over";
        // Popping the other tool activates this one again, and the elements must be disabled a
        // second time. Enabling them once and leaving it at that would let them react under the
        // tool.
        e.view->ResetToolToPreviousOrSelection(false);
        EXPECT_FALSE(e.design->IsEnabled()) << "back on top";
    }
    {
        Embellishing e;
        start(e);
        e.view.reset();
        EXPECT_TRUE(e.design->IsEnabled()) << "view closed";
    }
    {
        Embellishing e;
        start(e);
        // This step gives the undo something to return to. The line is then committed and undone,
        // which leaves the document with another list than the one the tool was activated on.
        e.document->AddUndo(L"Base", false);
        e.Run(Clicks({{0, 0}, {10, 10}}));
        e.Step("dbl 10 10");
        e.document->UndoAction();
        // Without this an empty list would pass, as the check below runs once per leaf.
        ASSERT_NE(e.List()->GetCount(), 0u);
        // The leaves now in the document's list must be enabled when the tool is covered, even
        // though they came with the undo and not with the activation.
        e.view->AddCurrentTool(17);
        e.List()->EnumerateLeafNodes([](std::shared_ptr<IBaseElement> leaf) {
            EXPECT_TRUE(leaf->IsEnabled()) << "after undo";
            return true;
        });
    }
}

// ---- Yarn and pearl tools

TEST(YarnPearlTools, EveryLineIsAnElementOfItsOwn)
{
    Embellishing e;
    const CYarnPearlProperties properties{10, 20, 30, 40};
    e.view->SetYarnOrPearlTool(View::eAddByPoints, true, properties, {}, {});
    // Both rounds double click at (100, 0), although the second line runs along y = 100. The
    // double click finishes the pending line wherever it falls.
    for (int line = 0; line < 2; ++line) {
        e.Run(Clicks({{0, line * 100}, {100, line * 100}}));
        e.Step("dbl 100 0");
    }
    EXPECT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Add Yarn design", L"Add Yarn design"}));
    const auto yarns = InList<CYarnElement>(*e.List());
    // Two lines give two elements with the same undo name. Beads and ribbons gather the lines of
    // one tool in a single element, so code that looks for an existing element to extend must
    // leave yarn out.
    ASSERT_EQ(yarns.size(), 2u);
    for (const auto& y : yarns) {
        ASSERT_EQ(y->LineCount(), 1u);
        EXPECT_EQ(y->GetLines()[0].size, 40);
        EXPECT_TRUE(y->IsSelected(AnySelected));
        EXPECT_FALSE(y->IsEnabled());
    }
}

TEST(YarnPearlTools, PearlMenusAndFreehand)
{
    Embellishing e;
    // The second argument chooses yarn when true and pearls when false; the menu texts and undo
    // names follow from it.
    e.view->SetYarnOrPearlTool(View::eAddByPoints, false, {}, {}, {});
    e.Run(Clicks({{0, 0}, {50, 50}}));
    QorTest::CRecordingMenu menu;
    e.view->BuildContextMenu(menu);
    EXPECT_EQ(menu.TopMostTexts(),
              (std::vector<std::wstring>{L"Finish Draw Point String of Beads Line", L"Finish placing line"}));
    QorSoftware::optional<ContextMenuCommand> chosen;
    ASSERT_TRUE(e.ChooseMenuItem(L"Finish placing line", chosen));
    EXPECT_EQ(e.view->GetCurrentToolID(), View::kEmbellishmentToolId);
    EXPECT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Add String of Beads design"}));
    EXPECT_EQ(InList<CPearlElement>(*e.List()).size(), 1u);

    e.view->SetYarnOrPearlTool(View::eAddByTablet, false, {}, {}, {});
    // A press and a release make a two-point stroke, too short for a line, so the undo list keeps
    // the one step from the line above.
    e.Run({"down 0 0", "up 10 10"});
    EXPECT_EQ(e.document->undoNames.size(), 1u);
    QorTest::CRecordingMenu freehand;
    e.view->BuildContextMenu(freehand);
    EXPECT_EQ(freehand.TopMostTexts(), (std::vector<std::wstring>{L"Finish Draw Freehand String of Beads Line"}));
    e.view->SetYarnOrPearlTool(View::eAddByTablet, true, {}, {}, {});
    QorTest::CRecordingMenu yarn;
    e.view->BuildContextMenu(yarn);
    EXPECT_EQ(yarn.TopMostTexts(), (std::vector<std::wstring>{L"Finish Draw Freehand Yarn Line"}));
}

TEST(YarnPearlTools, AShapeBecomesOneYarnElementWithThePlacedPoints)
{
    Embellishing e;
    e.document->SetHoop(Hoop(300, 300));
    // The box is 100 x 100 and a third of the hoop is 100, so the outline keeps its size. The drag
    // that follows starts inside it and moves it by 10 before the commit.
    e.view->SetYarnOrPearlTool(View::eAddByShape, true, {}, {{-50, -50}, {50, -50}, {50, 50}}, {1, 0, 1});
    e.Run({"down 10 -10", "move 20 -10", "up 20 -10"});
    QorSoftware::optional<ContextMenuCommand> chosen;
    ASSERT_TRUE(e.ChooseMenuItem(L"Finish placing shape", chosen));
    const auto yarns = InList<CYarnElement>(*e.List());
    ASSERT_EQ(yarns.size(), 1u);
    ASSERT_EQ(yarns[0]->LineCount(), 1u);
    EXPECT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Add Yarn design"}));
}

// ---- Ribbon tools

TEST(RibbonTools, LinesOfOneToolGoIntoOneRibbonWithTheParametersUnchanged)
{
    // The two widths are extremes that a clamp or a default for zero would change. Both must reach
    // the stored line as they were given, as must the three colour values.
    for (const uint16_t width : {uint16_t(0), uint16_t(255)}) {
        Embellishing e;
        e.view->SetRibbonTool(View::eAddByPoints, RibbonParameters{11, 22, 33, width}, {}, {});
        for (int line = 0; line < 2; ++line) {
            e.Run(Clicks({{0, line * 100}, {100, line * 100}}));
            e.Step("dbl 100 0");
        }
        // The first line creates the ribbon element and the second is added to it, so the undo
        // names differ although the gestures are alike.
        EXPECT_EQ(e.document->undoNames,
                  (std::vector<std::wstring>{L"Add ribbon design", L"Add line of decorations"}));
        const auto ribbons = InList<CRibbonElement>(*e.List());
        ASSERT_EQ(ribbons.size(), 1u);
        ASSERT_EQ(ribbons[0]->Ribbons().ribbons.size(), 2u);
        const auto& line = ribbons[0]->Ribbons().ribbons[0];
        EXPECT_EQ(line.Width, width);
        EXPECT_EQ(line.Colour.r, 11);
        EXPECT_EQ(line.Colour.g, 22);
        EXPECT_EQ(line.Colour.b, 33);
    }
}

TEST(RibbonTools, FreehandRibbonAndMenus)
{
    Embellishing e;
    e.view->SetRibbonTool(View::eAddByTablet, RibbonParameters{1, 2, 3, 50}, {}, {});
    // A stroke of two points creates no ribbon and leaves the tool current, so the longer stroke
    // after it needs no new set-up.
    e.Run(Stroke({{0, 0}, {5, 5}}));
    EXPECT_TRUE(e.document->undoNames.empty());
    e.Run(Stroke(Wave(80)));
    EXPECT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Add ribbon design"}));
    QorTest::CRecordingMenu menu;
    e.view->BuildContextMenu(menu);
    EXPECT_EQ(menu.TopMostTexts(), (std::vector<std::wstring>{L"Finish Draw Freehand Ribbon Line"}));
    e.view->SetRibbonTool(View::eAddByPoints, {}, {}, {});
    QorTest::CRecordingMenu points;
    e.view->BuildContextMenu(points);
    EXPECT_EQ(points.TopMostTexts(), (std::vector<std::wstring>{L"Finish Draw Point Ribbon Line"}));
}

// ---- The ribbon limit area

TEST(RibbonLimit, BoundariesByHoopSizeOrientationAndKind)
{
    // The size would qualify under either orientation, but the rectangles differ. Treated as
    // rotated, the left edge would be at -1000 and the top at -800; the expected result has the
    // left at -800 and the top at -1000, as for a natural hoop.
    HoopRef enter = Hoop(2000, 2000, HoopOrientation::Rotated);
    enter.id = QorSoftware::Hoops::kEnterSizeHoopId;
    struct Case {
        const char* what;
        HoopRef hoop;
        // A natural hoop needs a height of 2000 and loses 200 at the left, right and bottom: 3600
        // x 2000 gives 1800 - 200 = 1600 to each side, -1000 at the top and 800 below. A rotated
        // hoop needs a width of 2000 and loses 200 at the top, bottom and right. An odd width is
        // halved downwards, 2001 to 1000.
        QorSoftware::optional<RectI> limit;
    } cases[] = {
        {"natural 3600 x 1999", Hoop(3600, 1999), {}},
        {"natural 3600 x 2000", Hoop(3600, 2000), RectI{-1600, -1000, 1600, 800}},
        {"natural 2001 wide", Hoop(2001, 2000), RectI{-800, -1000, 800, 800}},
        {"rotated 2000 x 1500", Hoop(2000, 1500, HoopOrientation::Rotated), RectI{-1000, -550, 800, 550}},
        {"rotated 1999 x 3000", Hoop(1999, 3000, HoopOrientation::Rotated), {}},
        {"enter-size, rotated flag ignored", enter, RectI{-800, -1000, 800, 800}},
        {"0 x 0", Hoop(0, 0), {}},
    };
    // The list holds a yarn element, which is reason enough to draw the area, so in this test the
    // hoop alone decides. The current tool function can therefore be left empty.
    auto yarn = std::make_shared<CYarnElement>();
    CDesignElementList list;
    list.Add(std::shared_ptr<IBaseElement>(yarn));
    for (const auto& c : cases) {
        EXPECT_EQ(RibbonLimitOfHoop(c.hoop), c.limit) << c.what;
        const auto drawables = MaybeGetRibbonDrawables({c.hoop, &list, {}});
        // A fatal check, because the code after it reads the limit, which must exist if the
        // drawables do.
        ASSERT_EQ(bool(drawables), bool(c.limit)) << c.what;
        if (!drawables)
            continue;
        const RectI r = *c.limit;
        // The corners run from the top left through the top right and the bottom right to the
        // bottom left; the first is not repeated at the end.
        EXPECT_EQ(drawables->outline,
                  (std::vector<PointI>{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}));
        EXPECT_EQ(drawables->colour, (RibbonDrawables::RGB{64, 192, 64}));
        EXPECT_FLOAT_EQ(drawables->lineWidth, 2.0f);
        EXPECT_EQ(drawables->limit, c.limit);
    }
}

TEST(RibbonLimit, OnlyWhileTheDesignHoldsLinesOrALineToolIsCurrent)
{
    Embellishing e;
    // Large enough to have a limit area, so a refusal below comes from the elements or the tool
    // and not from the hoop.
    const HoopRef hoop = Hoop(3000, 3000);
    Tool* current = nullptr;
    const auto input = [&](const CElementsContainer* elements) {
        // The tool is read through a reference when it is needed, so changing the variable is
        // enough to change the answer of the next input. Null stands for no tool.
        return GetRibbonDrawablesInput{hoop, elements, [&] { return current; }};
    };
    EXPECT_FALSE(MaybeGetRibbonDrawables(input(e.List().get())));
    // A missing container is allowed and counts as a design without lines.
    EXPECT_FALSE(MaybeGetRibbonDrawables(input(nullptr)));
    struct Case {
        std::function<void()> start;
        bool counts;
    } tools[] = {
        {[&] { e.view->SetRibbonTool(View::eAddByPoints, {}, {}, {}); }, true},
        {[&] { e.view->SetRibbonTool(View::eAddByTablet, {}, {}, {}); }, true},
        {[&] { e.view->SetYarnOrPearlTool(View::eAddByPoints, true, {}, {}, {}); }, true},
        {[&] { e.view->SetYarnOrPearlTool(View::eAddByTablet, false, {}, {}, {}); }, true},
        {[&] { e.view->SetDecorationTool(View::eDecorationDrawPoints, {}, {}, {}); }, false},
    };
    // No line is ever drawn here, so the list stays without ribbons, yarn or pearls and the
    // current tool is the one thing that can bring out the area.
    for (const auto& t : tools) {
        t.start();
        current = e.view->GetCurrentTool().get();
        EXPECT_EQ(IsToolRibbonCreation(*current), t.counts);
        EXPECT_EQ(bool(MaybeGetRibbonDrawables(input(e.List().get()))), t.counts);
    }
    // This small hoop is there to fit the outline during set-up. The input still uses the large
    // one, so the refusal shows that a ribbon shape tool does not count as drawing a line.
    e.document->SetHoop(Hoop(300, 300));
    e.view->SetRibbonTool(View::eAddByShape, {}, {{0, 0}, {10, 10}}, {1, 1});
    current = e.view->GetCurrentTool().get();
    EXPECT_FALSE(IsToolRibbonCreation(*current));
    EXPECT_FALSE(MaybeGetRibbonDrawables(input(e.List().get())));

    // A yarn element inside a group is found.
    auto group = std::make_shared<CGroupElement>("g1", e.document->GetEmbroiderySettings());
    group->Add(std::shared_ptr<IBaseElement>(std::make_shared<CYarnElement>()));
    e.List()->Add(std::shared_ptr<IBaseElement>(group));
    // With no tool current, the yarn inside the group is the only reason left for the area, so the
    // search has to go down into groups.
    current = nullptr;
    EXPECT_TRUE(MaybeGetRibbonDrawables(input(e.List().get())));
}

// ---- Pearl collisions

std::shared_ptr<CYarnPearlElementBase> LineElement(bool yarn, PointI from, PointI to)
{
    std::shared_ptr<CYarnPearlElementBase> e;
    if (yarn)
        e = std::make_shared<CYarnElement>();
    else
        e = std::make_shared<CPearlElement>();
    e->AddLine(CYarnPearlProperties{200, 0, 0, 40}, {from, to}, {1, 1});
    return e;
}

// What one drawing call passed, without its points: they come as a pointer, and their number is
// enough for these checks.
struct DrawnLine {
    uint8_t r, g, b, a;
    float width;
    size_t count;
};

// Uses the form that takes a drawing function, so colours and widths are seen as plain numbers
// before any drawing context turns them into its own types.
std::vector<DrawnLine> Collisions(const CDesignElementList& list, float zoom)
{
    std::vector<DrawnLine> drawn;
    DrawPearlsCollisions(
        [&](const PointF*, unsigned long count, uint8_t r, uint8_t g, uint8_t b, uint8_t a, float width) {
            drawn.push_back({r, g, b, a, width, count});
        },
        list, zoom);
    return drawn;
}

TEST(PearlsCollisions, CrossingPearlLinesOfTwoElementsDrawAHaloThenTheOutline)
{
    // The two lines cross at the origin and belong to separate elements. The number of marks is
    // left open, but there must be at least one pair and no halo without its outline.
    CDesignElementList list;
    list.Add(std::shared_ptr<IBaseElement>(LineElement(false, {-500, 0}, {500, 0})));
    list.Add(std::shared_ptr<IBaseElement>(LineElement(false, {0, -500}, {0, 500})));
    const auto drawn = Collisions(list, 2.0f);
    ASSERT_GE(drawn.size(), 2u);
    ASSERT_EQ(drawn.size() % 2, 0u);
    // Each pair is drawn back to front: first a half-transparent red line of width 5.5, then the
    // opaque one of width 4.5 over it, so the wider line shows as a rim.
    for (size_t i = 0; i < drawn.size(); i += 2) {
        EXPECT_EQ(drawn[i].r, 255);
        EXPECT_EQ(drawn[i].a, 128);
        EXPECT_FLOAT_EQ(drawn[i].width, 5.5f);
        EXPECT_EQ(drawn[i + 1].a, 255);
        EXPECT_FLOAT_EQ(drawn[i + 1].width, 4.5f);
        // A start point and three points per outline point.
        EXPECT_EQ(drawn[i].count % 3, 1u);
    }
    // Through a context: an open poly cubic Bezier without fill, colour over 255.
    QorTest::CRecordingDrawContext context;
    DrawPearlsCollisions(context, list, 2.0f);
    // Both forms must make the same number of calls for the same list and zoom. This is fatal, as
    // the checks below read the first recorded call.
    ASSERT_EQ(context.calls.size(), drawn.size());
    EXPECT_EQ(context.calls[0].name, "DrawPolyCubicBezier");
    EXPECT_FLOAT_EQ(context.calls[0].colours[0].alpha, 128.0f / 255.0f);
    EXPECT_EQ(context.calls[0].flags, (std::vector<bool>{false, false}));
}

TEST(PearlsCollisions, YarnAndSingleElementsDrawNothing)
{
    // These lines cross at the same place as the pearl lines above, so the geometry cannot be the
    // reason that nothing is drawn.
    CDesignElementList yarns;
    yarns.Add(std::shared_ptr<IBaseElement>(LineElement(true, {-500, 0}, {500, 0})));
    yarns.Add(std::shared_ptr<IBaseElement>(LineElement(true, {0, -500}, {0, 500})));
    EXPECT_TRUE(Collisions(yarns, 1.0f).empty());
    // One pearl line crossed by yarn is no collision either: yarn is left out on both sides, not
    // just when it meets yarn.
    CDesignElementList mixed;
    mixed.Add(std::shared_ptr<IBaseElement>(LineElement(false, {-500, 0}, {500, 0})));
    mixed.Add(std::shared_ptr<IBaseElement>(LineElement(true, {0, -500}, {0, 500})));
    EXPECT_TRUE(Collisions(mixed, 1.0f).empty());
}

} // namespace
