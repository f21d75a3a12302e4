// The digitizer's object commands that add objects, colour changes, edit points, reverse,
// break apart, transform and convert lines: driven as the tools and menus call them, each
// leaving one undo step when it changes the list and none otherwise.
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/CanSettings.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/ThreadColours.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/ShapeListIO.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "Databases/BorderDatabase.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Core/ConfigureSettingsBase.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "VodApp/CanObj/Bounds.h"
#include "VodApp/CanObj/HitTester.h"
#include "VodApp/VodListSelection.h"
#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
using namespace ShapeListObjects;

namespace {

// A tool that stands for one whose class comes with the tool issues.
class BoxSelectStandIn : public BaseToolWithCP {
    QOR_OBJECT(BoxSelectStandIn, BaseToolWithCP)
public:
    uint32_t implemented() const override { return 0; }
    std::string toolName() const override { return "stand-in"; }
};

using Testing::AreaOver;
using Testing::Square;

// One count is handed over for both arrays, so the types are built from points.size() and the two
// can't drift apart. Every point becomes a corner.
std::unique_ptr<SFillStitch> FillOver(const std::vector<PointI>& points)
{
    const std::vector<ECurvePointType> types(points.size(), ECurvePointType::CornerPoint);
    return std::make_unique<SFillStitch>(points.data(), types.data(), int32_t(points.size()));
}


// Fixture of the first group of tests. It counts change notices, hands out undo steps by name and
// reaches list entries by index. A typical check runs one command, compares the list, then calls
// Step() to see that exactly one step with the right name was left.
class ObjectCommandsIITest : public Testing::ObjectListTest {
protected:
    // The observer is tied to doc, which the base class must have set up by the time this
    // constructor runs. The callback captures this, so its token is kept as a member.
    ObjectCommandsIITest()
    {
        bumps = Foundation::NotificationCenter::Default().AddObserver(kDezudizovDocBumped, doc,
                                                                      [this](const Foundation::Notification&) { ++notices; });
    }
    // Lets the base class restart the count, so that notices caused by setting up a list are not
    // mistaken for those of a command.
    void ForgetNotices() override { notices = 0; }
    // The undo steps since the last call, by name.
    std::vector<std::string> Steps() { return TakeUndoSteps(); }
    // Reading the steps also uses them up: a second call straight after the first gives "(none)".
    // Comparing with a name therefore proves that there was one step and no more, because two
    // steps give "(several)" even when both have the expected name.
    std::string Step()
    {
        const auto steps = Steps();
        return steps.empty() ? "(none)" : steps.size() == 1 ? steps[0] : "(several)";
    }
    // An index past the end throws and fails the test. The reference belongs to the object now in
    // the entry. Commands that edit put a new object there, so fetch it again after each command.
    const MyObject& Object(size_t i) { return *List().items.at(i).object; }
    // A running total for the whole test. Callers take it before a command and compare the
    // difference.
    size_t Beeps() const { return harness.BeepCount(); }

    // Raised by the observer set up in the constructor.
    int notices = 0;
    Foundation::NotificationCenter::Token bumps;
};

// ---- areas, lines, columns and line groups

TEST_F(ObjectCommandsIITest, AreasTakeTheToolSettingsAndAppliqueRulesAndRefusedInputAddsNothing)
{
    // Fill puts one entry of its own at index 0, so even with no objects given the first object a
    // command adds is at index 1 and the size becomes 2.
    Fill({});
    auto& props = *doc->toolProperties();
    const auto square = Square(0, 0, 100);
    // This is the shared template itself, not a copy. Holding it lets the test see whether adding
    // an area wrongly changes the template's settings.
    const auto area30 = std::dynamic_pointer_cast<SArea>(AccessSetting(CreateCanSettings::canSettings(), ObjectTypes::Area));
    ASSERT_TRUE(area30);
    // The template must carry an appliqué, or the check for None on the new area would pass
    // without any reset having happened.
    ASSERT_NE(area30->appliqueMethod, SArea::None);

    // Appliqué off: override 0 resets the appliqué of every new area.
    props.setAreaAppliqueIsOn(0);
    props.setAreaFillIsOn(1);
    props.setAreaFillType(int32_t(ObjectTypes::FillStitch));
    props.setAreaLineIsOn(0);
    // An empty type list is accepted along with four points. A list that is present but shorter
    // than the count is refused, as the bad rows further down show.
    doc->addCanArea(square, {}, 4, "Area", "Add It", VodApp::AddCanGrouping::JoinSurrounding, {});
    ASSERT_EQ(List().items.size(), 2u);
    const auto* area = dynamic_cast<const SArea*>(&Object(1));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->appliqueMethod, SArea::None);
    EXPECT_TRUE(area->HasFill());
    EXPECT_FALSE(area->HasLine());
    EXPECT_TRUE(List().items[1].flags & VodApp::SelectedBit);
    EXPECT_EQ(Step(), "Add It");

    // Appliqué on with neither fill nor line: the piece alone, margin 0; the template keeps its own.
    props.setAreaAppliqueIsOn(1);
    // Read before the command, which uses margin 0 for the piece. The template is compared with
    // this value afterwards.
    const auto marginBefore = area30->appliquePieceMargin;
    // The two zeros are the fill and the line: neither is wanted, so the area consists of its
    // appliqué piece.
    doc->_addCanArea(square, {}, 4, 0, 0, "Piece", "Area", VodApp::AddCanGrouping::JoinSurrounding, {});
    ASSERT_EQ(List().items.size(), 3u);
    // The piece is cut on the outline itself; with appliqué off it is grown by the usual margin.
    ASSERT_TRUE(dynamic_cast<const SAppliqueDrawing*>(&Object(2)));
    // Takes an index and looks the object up at each call, so it can be used again after the list
    // has grown.
    auto outline = [&](size_t i) { return VodApp::Bounds::BoundObjPts(Object(i), {}, true); };
    EXPECT_EQ(outline(2).minX, 0);
    EXPECT_EQ(outline(2).maxX, 100);
    EXPECT_EQ(area30->appliquePieceMargin, marginBefore);
    EXPECT_EQ(Step(), "Piece");
    props.setAreaAppliqueIsOn(0);
    doc->_addCanArea(square, {}, 4, 0, 0, "Piece", "Area", VodApp::AddCanGrouping::JoinSurrounding, {});
    ASSERT_EQ(List().items.size(), 4u);
    // The square runs from 0 to 100, so growing it by the margin must reach at least -margin on
    // the left and 100 + margin on the right.
    EXPECT_LE(outline(3).minX, -SArea::kDefaultPieceMargin);
    EXPECT_GE(outline(3).maxX, 100 + SArea::kDefaultPieceMargin);
    EXPECT_EQ(Step(), "Piece");
    // Taken off the list directly rather than by a command, so no step is added and the next
    // object lands at index 3 again.
    List().items.pop_back();

    // A satin area and a line.
    doc->addSatinArea(square, {}, 4, VodApp::AddCanGrouping::JoinSurrounding);
    ASSERT_EQ(List().items.size(), 4u);
    // The cast to a reference throws when the object is no area, so a wrong type fails the test
    // rather than reading a null pointer.
    EXPECT_EQ(dynamic_cast<const SArea&>(Object(3)).GetFillObject()->ObjectName(), ObjectTypes::SatinArea);
    EXPECT_EQ(Step(), "Add Satin Area");
    props.setAreaLineType(int32_t(ObjectTypes::RunningStitch));
    // The properties still say fill on and line off at this point. The result has a line and no
    // fill all the same, so addLine takes the line type from the properties but not those two
    // switches.
    doc->addLine(square, {}, 4, "Add Line", VodApp::AddCanGrouping::JoinSurrounding, {});
    ASSERT_EQ(List().items.size(), 5u);
    EXPECT_TRUE(dynamic_cast<const SArea&>(Object(4)).HasLine());
    EXPECT_FALSE(dynamic_cast<const SArea&>(Object(4)).HasFill());
    EXPECT_EQ(Step(), "Add Line");

    // Bad input: nothing added, no step.
    const std::vector<int32_t> typeSeven(4, 7), shortTypes(2, 1);
    // All the points coincide, so whatever count is used, the outline has no extent.
    const std::vector<PointI> many(100000, PointI{5, 5});
    // The count is a field apart from the two vectors so that a row can make them disagree.
    struct Bad {
        const char* what;
        std::vector<PointI> points;
        std::vector<int32_t> types;
        uint32_t count;
        int32_t fill;
    };
    // Each row breaks one rule: 5 points claimed of 4, 4 types claimed of 2, a type value of 7,
    // and a running stitch given as the fill. The other arguments stay valid, so the refusal can
    // have no other cause.
    const Bad bad[] = {
        {"count beyond the points", square, {}, 5, int32_t(ObjectTypes::FillStitch)},
        {"count beyond the types", square, shortTypes, 4, int32_t(ObjectTypes::FillStitch)},
        {"type 7", square, typeSeven, 4, int32_t(ObjectTypes::FillStitch)},
        {"a fill the list cannot make", square, {}, 4, int32_t(ObjectTypes::RunningStitch)},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_FALSE(doc->_addCanArea(b.points, b.types, b.count, b.fill, 0, "Bad", "Area",
                                      VodApp::AddCanGrouping::JoinSurrounding, {}));
        EXPECT_EQ(List().items.size(), 5u);
    }
    // Steps pile up until they are read, so this one check covers all the rows above.
    EXPECT_EQ(Step(), "(none)");
    // Short and long lists do not crash.
    for (uint32_t n : {0u, 1u, 2u, 100000u})
        doc->_addCanArea(many, {}, n, int32_t(ObjectTypes::FillStitch), 0, "Odd", "Area",
                         VodApp::AddCanGrouping::JoinSurrounding, {});
}

TEST_F(ObjectCommandsIITest, ColumnsAreBuiltFromGroupsOfThreeOfEachSideAndOnlyOfTheFourKinds)
{
    Fill({});
    // Makes one side as n corner points 10 apart along x at height y. With n = 0 both vectors are
    // empty, which is the input of the row with no first side.
    auto side = [](size_t n, int32_t y) {
        DezudizovDocument::ColumnSide s;
        for (size_t i = 0; i < n; ++i) {
            s.first.push_back({int32_t(i) * 10, y});
            s.second.push_back(ECurvePointType::CornerPoint);
        }
        return s;
    };
    struct Case {
        size_t n1, n2;
        int32_t type;
        const char* step;
        int points; // of the column; -1: nothing added
    };
    // The shorter side decides how many full groups of three are used. For 7 and 9 points that is
    // min(7 / 3, 9 / 3) = 2 groups, so 2 * 3 * 2 = 12 points, and the left-over points are
    // dropped. With 2 points there is no full group: the column is still added, with 0 points and
    // a step. Types 0 and 36 add nothing.
    const Case cases[] = {
        {7, 9, 29, "Add Satin", 12},
        {9, 7, 31, "Add Tapered Motifs", 12},
        {6, 6, 32, "Add Richelieu Bars", 12},
        {3, 3, 35, "Add Feathered Satin", 6},
        {2, 9, 29, "Add Satin", 0},
        {0, 9, 29, "Add Satin", 0},
        {6, 6, 0, "(none)", -1},
        {6, 6, 36, "(none)", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n1) + "/" + std::to_string(c.n2) + " type " + std::to_string(c.type));
        // The size before the command is also the index at which the new column will be.
        const size_t before = List().items.size();
        doc->addContinuousColumnWithSides(side(c.n1, 0), side(c.n2, 50), c.type, VodApp::AddCanGrouping::JoinSurrounding);
        EXPECT_EQ(Step(), c.step);
        if (c.points < 0) {
            EXPECT_EQ(List().items.size(), before);
            continue;
        }
        ASSERT_EQ(List().items.size(), before + 1);
        // The column is wrapped: the list entry holds the outer object, and the points and the
        // type are read from the one inside it. Both casts must succeed before anything is
        // compared.
        const auto* like = dynamic_cast<const SContinuousSatinLike*>(&Object(before));
        ASSERT_TRUE(like);
        const auto* column = dynamic_cast<const SContinuousSatinBase*>(like->GetOneObj());
        ASSERT_TRUE(column);
        EXPECT_EQ(int(column->GetCount()), c.points);
        EXPECT_EQ(int32_t(column->ObjectName()), c.type);
        // Points are 10 apart, so index 3 is the first point of side 2, at (0, 50), and index 6 is
        // the fourth of side 1, at x = 3 * 10 = 30. A column that simply put one side after the
        // other would have (30, 0) at index 3.
        if (c.points == 12) {
            // Side 1's first three, side 2's first three, then the next three of each.
            EXPECT_EQ(column->GetPoints()[3], (PointI{0, 50}));
            EXPECT_EQ(column->GetPoints()[6], (PointI{30, 0}));
        }
    }
}

TEST_F(ObjectCommandsIITest, HolesGoOnlyOntoTheirObjectAndWithTheOutlineAsOneStep)
{
    // Index 1 is an area with its fill on and index 2 the same area with its fill off. The satin
    // area pushed below becomes index 3. The rows of the table refer to these numbers.
    Fill({AreaOver(Square(0, 0, 100)), AreaOver(Square(0, 0, 100), false)});
    {
        auto satin = new SArea(std::make_unique<SSatinArea>(), true, std::make_unique<SRunningStitch>(), false);
        List().push_back(satin);
        // Throws away whatever the set-up recorded, so that the first row starts with no steps.
        Steps();
    }
    struct Case {
        const char* what;
        size_t selected;
        std::vector<PointI> hole;
        bool added, beep;
    };
    // The area ends at x = 100. A hole that starts at 100 shares just the edge and is taken, while
    // one that starts at 150 has no contact and is refused with a beep. The satin area refuses
    // without a beep, so a beep can't be used as the sign of a refusal. The accepted holes stay on
    // object 1, so the second is added next to the first.
    const Case cases[] = {
        {"inside", 1, Square(20, 20, 30), true, false},
        {"touching an edge", 1, Square(100, 20, 30), true, false},
        {"beside", 1, Square(150, 20, 30), false, true},
        {"one point", 1, {{20, 20}}, false, true},
        {"fill off", 2, Square(20, 20, 30), true, false},
        {"satin area fill", 3, Square(20, 20, 30), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Select({c.selected});
        const size_t beeps = Beeps();
        // Holding the old object keeps it alive, so its address can't be used again for the new
        // one and the pointer comparison below is reliable.
        const auto before = List().items[c.selected].object;
        EXPECT_EQ(doc->addHole(c.hole, {}, uint32_t(c.hole.size())), c.added);
        EXPECT_EQ(Beeps() - beeps, c.beep ? 1u : 0u);
        // An added hole shows up as a different object in the entry, not as a change to the old
        // one. The undo step depends on the old object staying as it was.
        EXPECT_EQ(List().items[c.selected].object != before, c.added);
        EXPECT_EQ(Step(), c.added ? "Add Hole" : "(none)");
    }

    // An outline with holes: one step; a refused outline tries no hole.
    doc->toolProperties()->setAreaFillIsOn(1);
    doc->toolProperties()->setAreaFillType(int32_t(ObjectTypes::FillStitch));
    const DezudizovDocument::AddCanAreaPart outline{Square(200, 200, 100), {}};
    // The third hole lies far outside the outline. The first call passes 2 as the count, so it
    // must not be touched. Had it been tried, it would have beeped like the "beside" row.
    const std::vector<DezudizovDocument::AddCanAreaPart> holes{{Square(220, 220, 20), {}}, {Square(260, 260, 20), {}},
                                                               {Square(900, 900, 20), {}}};
    const size_t count = List().items.size(), beeps = Beeps();
    doc->addCanAreaWithOutline(outline, holes, 2, "Area", VodApp::AddCanGrouping::JoinSurrounding, {});
    ASSERT_EQ(List().items.size(), count + 1);
    size_t holeGroups = 0;
    // The callback returns false to keep the enumeration going. That is how the count can reach 2.
    List().items[count].object->EnumPointData(
        [&](const std::string&, EnumData&, const MyObject*) {
            ++holeGroups;
            return false;
        },
        "hole", {});
    EXPECT_EQ(holeGroups, 2u);
    EXPECT_EQ(Step(), "Add Area");
    // Four types with the value 9 make the outline itself unacceptable.
    DezudizovDocument::AddCanAreaPart refused{Square(200, 200, 100), {9, 9, 9, 9}};
    // All three holes are offered here, the far one included. The unchanged beep count afterwards
    // shows that none of them was tried once the outline had been refused.
    doc->addCanAreaWithOutline(refused, holes, 3, "Area", VodApp::AddCanGrouping::JoinSurrounding, {});
    EXPECT_EQ(List().items.size(), count + 1);
    EXPECT_EQ(Beeps(), beeps);
    EXPECT_EQ(Step(), "(none)");
}

TEST_F(ObjectCommandsIITest, GuideLinesGoOntoObjectsThatTakeThemAndTheCanAddAnswersFollowTheLastSelected)
{
    // Index 1 is a plain run, 2 an area with an ordinary fill, 3 an area whose VadadAder fill is
    // off and 4 the same with the fill on. Of these just 4 can take a VadadAder line.
    Fill({VodTest::RunAt(0, 0, 100, 0).release(), AreaOver(Square(0, 0, 100)),
          new SArea(std::make_unique<SVadadAderFill>(), false, std::make_unique<SRunningStitch>(), false),
          new SArea(std::make_unique<SVadadAderFill>(), true, std::make_unique<SRunningStitch>(), false)});
    struct Case {
        std::vector<size_t> selected;
        bool emboss, multiWave, hole;
    };
    // Rows {1, 2} and {2, 1} expect the same answers: what counts is the last selected entry in
    // list order, here 2, and not the order in which they were selected.
    const Case cases[] = {
        {{}, false, false, false},      {{1}, false, false, false}, {{2}, true, false, true},
        {{1, 2}, true, false, true},    {{2, 1}, true, false, true}, {{3}, true, false, true},
        {{4}, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selected));
        // Clears the selection, after which the flags are written straight into the entries. No
        // selection command runs, so the answers read below must come from the state of the list
        // at that moment.
        Select({});
        for (size_t i : c.selected)
            List().items[i].flags |= VodApp::SelectedBit;
        EXPECT_EQ(doc->ValueForKey("canAddEmbossLine").AsBool(), c.emboss);
        EXPECT_EQ(doc->ValueForKey("canAddVadadAderLine").AsBool(), c.multiWave);
        EXPECT_EQ(doc->ValueForKey("canAddHole").AsBool(), c.hole);
    }
    const std::vector<PointI> line{{10, 10}, {90, 90}};
    Select({1});
    // A run takes neither kind of line. The calls answer false and leave no step.
    EXPECT_FALSE(doc->addEmbossLine(line, {}, 2));
    EXPECT_FALSE(doc->addVadadaderLine(line, {}, 2));
    EXPECT_EQ(Step(), "(none)");
    Select({4});
    EXPECT_TRUE(doc->addEmbossLine(line, {}, 2));
    EXPECT_EQ(Step(), "Add Emboss Line");
    EXPECT_TRUE(doc->addVadadaderLine(line, {}, 2));
    EXPECT_EQ(Step(), "Add VadadAder Line");
    // The count is 3 but the line has 2 points, so it is refused even on an object that has just
    // taken the same line.
    EXPECT_FALSE(doc->addEmbossLine(line, {}, 3));

    // The answers are announced again on every change of the list.
    int announced = 0;
    // The callback writes to announced, which is declared before the token and so outlives it.
    // Keep that order.
    auto token = Foundation::Observe(doc, "canAddHole", 0, [&](const Foundation::ObservedChange&) { ++announced; });
    Select({2});
    // Goes through the selection function rather than the flags, because it is this path that has
    // to announce the change.
    VodApp::Selection::SelectOneByIndex(List(), 1, VodApp::Selection::SelectModeType::Replace);
    // At least one, since a single change may announce the key more than once.
    EXPECT_GE(announced, 1);
}

// ---- single-point objects, shapes and motifs

TEST_F(ObjectCommandsIITest, StopsSingleStitchesAndAlignmentStitchesFromClicks)
{
    // No stop into an empty list, none after a stop; one after the anchor even before a stop.
    List().items.clear();
    doc->clickStop();
    EXPECT_TRUE(List().items.empty());
    // The list is empty, so the stitch starts at (0, 0). Halves are rounded away from zero: 30.5
    // becomes 31 and -20.5 becomes -21.
    doc->addSingleStitchAtPoint({30.5, -20.5});
    ASSERT_EQ(List().items.size(), 1u);
    const auto& first = dynamic_cast<const SNormalStitch&>(Object(0));
    EXPECT_EQ(first.start, (PointI{0, 0}));
    EXPECT_EQ(first.end, (PointI{31, -21}));
    EXPECT_EQ(first.stitchLength, SharedData::configureSettings()->breakupLengthOrZero());
    EXPECT_EQ(Step(), "Add Single Stitch");

    // The list is now the single stitch at 0, this stop at 1 and the run at 2.
    List().push_back(new SStopStitch(PointI{5, 5}));
    List().push_back(VodTest::RunAt(40, 0, 70, 0).release());
    Select({1});
    doc->clickStop();
    EXPECT_EQ(List().items.size(), 3u);
    EXPECT_EQ(Step(), "(none)");
    // After the single stitch, directly before the other stop.
    Select({0});
    doc->clickStop();
    ASSERT_EQ(List().items.size(), 4u);
    EXPECT_EQ(Object(1).ObjectName(), ObjectTypes::StopStitch);
    EXPECT_EQ(Object(2).ObjectName(), ObjectTypes::StopStitch);
    // The stop is put where its anchor ends, which is the rounded end of the single stitch and not
    // the point that was clicked.
    EXPECT_EQ(dynamic_cast<const SStopStitch&>(Object(1)).point, (PointI{31, -21}));
    EXPECT_EQ(Step(), "Add Stop Command");

    Select({3});
    // The same rounding near zero: -0.5 goes to -1 and 0.49 to 0. The stitch is added after the
    // selected run, at the end of the list.
    doc->addAlignmentStitchAtPoint({-0.5, 0.49});
    ASSERT_EQ(List().items.size(), 5u);
    EXPECT_EQ(dynamic_cast<const SAlignment&>(Object(4)).point, (PointI{-1, 0}));
    EXPECT_EQ(Step(), "Add Alignment Stitch");

    // Clicks that are no place in any hoop.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN has no whole-number value and 1e12 is beyond a 32-bit coordinate, so the clicks have to
    // be refused before they are rounded. One bad coordinate is enough, whichever of the two it
    // is.
    for (ToolPoint p : {ToolPoint{nan, 0}, ToolPoint{0, 1e12}, ToolPoint{-1e12, 0}}) {
        doc->addAlignmentStitchAtPoint(p);
        doc->addSingleStitchAtPoint(p);
    }
    EXPECT_EQ(List().items.size(), 5u);
    EXPECT_EQ(Step(), "(none)");
}

TEST_F(ObjectCommandsIITest, BorderShapesFitAQuarterOfTheHoopAndShapesWithoutExtentBeep)
{
    Fill({});
    size_t wide = 0, flat = 0;
    {
        // The lock is held for this block alone, so it is given back before the commands look the
        // shapes up.
        Databases::CBorderDatabase::Lock lock;
        auto& db = lock.get();
        auto shape = std::make_shared<Databases::CBorderShape>();
        shape->m_points = {{0, 0}, {400, 0}, {400, 200}, {0, 200}};
        shape->m_corners = {1, 1, 1, 1};
        // The count before the shape is added is the index the shape will get. Both steps happen
        // under the one lock, so nothing can slip in between.
        wide = db.GetCount();
        db.AddShape(shape);
        auto line = std::make_shared<Databases::CBorderShape>();
        // Both points have y = 50, so the shape has no height to scale or to fill.
        line->m_points = {{0, 50}, {300, 50}};
        line->m_corners = {1, 1};
        flat = db.GetCount();
        db.AddShape(line);
    }
    auto& props = *doc->toolProperties();
    props.setAreaFillIsOn(1);
    props.setAreaFillType(int32_t(ObjectTypes::FillStitch));
    props.setSelectedShape(int32_t(wide));
    // The first argument chooses the kind: 0 makes a fill, 1 a line, and any other tried here (2)
    // is refused. The hoop is 1000 by 1000, so a quarter of it is 250.
    EXPECT_TRUE(doc->CreateShapeAsXyz(0, 1000, 1000));
    ASSERT_EQ(List().items.size(), 2u);
    const auto box = VodApp::Bounds::BoundObjPts(Object(1), {}, true);
    // 400 x 200 scaled by 250 / 400 about the centre: x to +-125, y to +-62.5 rounded away.
    EXPECT_EQ(box.minX, -125);
    EXPECT_EQ(box.maxX, 125);
    EXPECT_EQ(box.minY, -63);
    EXPECT_EQ(box.maxY, 63);
    EXPECT_EQ(Step(), "Shape As Fill");
    EXPECT_TRUE(doc->CreateShapeAsXyz(1, 1000, 1000));
    EXPECT_EQ(Step(), "Shape As Line");
    EXPECT_FALSE(doc->CreateShapeAsXyz(2, 1000, 1000));

    // A line in the library, an index past it: a beep, nothing added.
    for (int32_t index : {int32_t(flat), int32_t(flat) + 100, -1}) {
        props.setSelectedShape(index);
        const size_t beeps = Beeps(), count = List().items.size();
        // The menu item can be chosen even though the shape is unusable. The beep is the one
        // answer the user gets.
        ASSERT_TRUE(harness.ChooseMenuItem("Object/Shape As Fill"));
        EXPECT_EQ(Beeps(), beeps + 1);
        EXPECT_EQ(List().items.size(), count);
    }
    EXPECT_EQ(Step(), "(none)");
}

TEST_F(ObjectCommandsIITest, MotifsAreScaledFlippedAboutTheirFirstPointOntoTheOrigin)
{
    // The box of this motif is 20 wide and 10 high, and its first point is (10, 10).
    const std::vector<PointI> motif{{10, 10}, {30, 10}, {30, 20}};
    struct Case {
        const char* what;
        std::vector<PointI> motif;
        bool reverse, mirror;
        std::vector<PointI> placed;
    };
    // In the plain row the last point is (20, 10) away from the first. Times the scales (1, 3)
    // that is (20, 30), and from the target (100, 200) it ends at (120, 230). With both flips the
    // offset becomes (-20, -30), which gives (80, 170). Without width there is nothing to divide
    // by in x, and y is still scaled by 3. A single point simply lands on the target.
    const Case cases[] = {
        // 2 mm wide over 20 units: sx 1; 3 mm high over 10: sy 3.
        {"plain", motif, false, false, {{100, 200}, {120, 200}, {120, 230}}},
        {"reversed and mirrored", motif, true, true, {{100, 200}, {80, 200}, {80, 170}}},
        {"no width", {{5, 0}, {5, 10}}, false, false, {{100, 200}, {100, 230}}},
        {"one point", {{7, 7}}, false, false, {{100, 200}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceSingleMotif(c.motif, {100, 200}, 2, 3, c.reverse, c.mirror), c.placed);
    }
    EXPECT_TRUE(PlaceSingleMotif({}, {0, 0}, 1, 1, false, false).empty());

    // The picker as a sheet: a cancel changes nothing and lets the picker go.
    Fill({});
    ASSERT_TRUE(harness.ChooseMenuItem("Object/Insert Single Motif…"));
    // The sheet opens from the run loop, so the picker can be asked for only after this.
    harness.RunUntilIdle();
    auto picker = doc->motifPickerWC();
    ASSERT_TRUE(picker);
    auto window = doc->WindowForSheet();
    ASSERT_TRUE(window->AttachedSheet());
    // The code 0 ends the sheet as a cancel, and 1 is used for OK further down. The picker is let
    // go when the run loop handles the end of the sheet, hence the wait before the next check.
    window->EndSheet(window->AttachedSheet(), 0);
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->motifPickerWC());
    EXPECT_EQ(List().items.size(), 1u);
    EXPECT_EQ(Step(), "(none)");

    // OK stores the choice first, then places the motif when the library has it.
    ASSERT_TRUE(harness.ChooseMenuItem("Object/Insert Single Motif…"));
    harness.RunUntilIdle();
    picker = doc->motifPickerWC();
    ASSERT_TRUE(picker);
    // Set to the opposite of the stored setting, so that the comparison after OK can't pass unless
    // the choice was really stored.
    picker->setReverse(!SharedData::configureSettings()->singleMotifReverse());
    // Read while the sheet is still open, because the document gives up its picker once the sheet
    // has ended.
    const bool reverse = picker->reverse();
    std::vector<PointI> points;
    std::vector<int> corners;
    // Whether the library knows the picked motif depends on what is installed. The lookup is done
    // here too, and the expected size and step name follow from its answer.
    const bool known = MotifPickerWC::pointsForMotifID(picker->motifId(), points, corners);
    window->EndSheet(window->AttachedSheet(), 1);
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->motifPickerWC());
    EXPECT_EQ(SharedData::configureSettings()->singleMotifReverse(), reverse);
    EXPECT_EQ(List().items.size(), known ? 2u : 1u);
    EXPECT_EQ(Step(), known ? "Insert Single Motif" : "(none)");
}

// ---- colour changes

TEST_F(ObjectCommandsIITest, ColourChangesAreAddedInsertedOrEditedInOneStep)
{
    const auto red = VodTest::Thread(200), green = VodTest::Thread(20);
    // Reads the first colour of the thread at index i. The cast throws when the entry is no colour
    // change, so this also checks the kind of the entry.
    auto colourOf = [&](size_t i) { return dynamic_cast<const SColourStitch&>(Object(i)).GetEmbThread().colours[0].rgb; };
    // An anchor that is a colour change is edited, alone selected.
    Fill({VodTest::RunAt(0, 0, 10, 0).release(), VodTest::RunAt(10, 0, 20, 0).release()});
    List().push_back(new SColourStitch(PointI{20, 0}, green));
    // Two entries are selected and the later one, the colour change at 3, is the anchor.
    // Afterwards it alone remains selected.
    Select({1, 3});
    doc->addEditInsertColour(red, 0);
    ASSERT_EQ(List().items.size(), 4u);
    EXPECT_EQ(colourOf(3), red.colours[0].rgb);
    EXPECT_EQ(doc->getSelectionCount(), 1u);
    EXPECT_TRUE(List().items[3].flags & VodApp::SelectedBit);
    EXPECT_EQ(Step(), "Edit Color");

    // Mode 1 before the selected object, placed at its last point (the list then moves a
    // colour change onto the start of the object after it); after a colour change it
    // takes that one's place.
    Select({2});
    doc->addEditInsertColour(red, 1);
    ASSERT_EQ(List().items.size(), 5u);
    EXPECT_EQ(Object(2).ObjectName(), ObjectTypes::ColourStitch);
    // The first point may be missing. In that case the default point is compared instead, which
    // differs from (10, 0), so the test fails without reading through null.
    EXPECT_EQ(Object(3).GetFirstPoint(nullptr) ? *Object(3).GetFirstPoint(nullptr) : PointI{}, (PointI{10, 0}));
    EXPECT_EQ(Step(), "Insert Color");
    // Index 3 is the object directly behind the colour change just inserted at 2. The second
    // insert therefore replaces that one and the size stays 5, and the older colour change is
    // still at index 4.
    Select({3});
    doc->addEditInsertColour(green, 1);
    ASSERT_EQ(List().items.size(), 5u);
    EXPECT_EQ(colourOf(2), green.colours[0].rgb);
    EXPECT_EQ(Object(4).ObjectName(), ObjectTypes::ColourStitch);
    EXPECT_EQ(Step(), "Insert Color");
    Select({});
    // Mode 1 needs a selected object to go in front of. Without one it does nothing, whereas mode
    // 0 on an empty list below does add a colour change.
    doc->addEditInsertColour(green, 1);
    EXPECT_EQ(Step(), "(none)");
    // Other modes before the anchor.
    for (int32_t mode : {-1, 2}) {
        // Built without Fill, so there is no entry at the front: the runs are at 0 and 1, and the
        // new colour change takes index 1 and pushes the second run to 2.
        List().items.clear();
        List().push_back(VodTest::RunAt(0, 0, 10, 0).release());
        List().push_back(VodTest::RunAt(10, 0, 20, 0).release());
        Select({1});
        doc->addEditInsertColour(red, mode);
        ASSERT_EQ(List().items.size(), 3u) << mode;
        EXPECT_EQ(Object(1).ObjectName(), ObjectTypes::ColourStitch);
        EXPECT_EQ(Step(), "Add Color");
    }

    // An empty list: a colour change at (0, 0).
    List().items.clear();
    doc->addEditInsertColour(red, 0);
    ASSERT_EQ(List().items.size(), 1u);
    EXPECT_EQ(dynamic_cast<const SColourStitch&>(Object(0)).point, (PointI{0, 0}));
    EXPECT_EQ(Step(), "Add Color");
}

TEST_F(ObjectCommandsIITest, TheThreadPickerOpensWithTheDesignsLastColourAndAddsTheChosenThread)
{
    const auto red = VodTest::Thread(200), green = VodTest::Thread(20);
    Fill({new SColourStitch(PointI{0, 0}, red), VodTest::RunAt(0, 0, 10, 0).release(),
          new SColourStitch(PointI{10, 0}, green), VodTest::RunAt(10, 0, 20, 0).release()});
    // The selected run follows the red change, but the picker has to open with green, the last
    // colour change in the list. This tells "last of the design" apart from "the one in force at
    // the selection".
    Select({2});
    ASSERT_TRUE(harness.ChooseMenuItem("Colour/Add Colour…"));
    harness.RunUntilIdle();
    auto picker = doc->colourPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->withEffects());
    ASSERT_TRUE(picker->initialThread());
    EXPECT_EQ(picker->initialThread()->colours[0].rgb, green.colours[0].rgb);
    auto window = doc->WindowForSheet();
    // Ends the sheet as a cancel, so the picker goes and the list gets no step.
    window->EndSheet(window->AttachedSheet(), 0);
    harness.RunUntilIdle();
    EXPECT_FALSE(doc->colourPicker());
    EXPECT_EQ(Step(), "(none)");
}

// ---- point edits, reversing, break apart, transforms

TEST_F(ObjectCommandsIITest, InsertedPointsTakeTheTypeOfTheirRunsFamily)
{
    using T = ECurvePointType;
    // The click at (50, 1) is one unit off the line, midway between the first two nodes of both
    // this curve and the Bezier line below, so both kinds are tested with the same click.
    const std::vector<PointI> curve{{0, 0}, {100, 0}, {200, 0}};
    // Triples of a node between its two handles.
    const std::vector<PointI> bezier{{-20, 0}, {0, 0}, {20, 0}, {80, 0}, {100, 0}, {120, 0}, {180, 0}, {200, 0}, {220, 0}};
    const std::vector<T> triples{T::BezierHandle, T::BezierCorner, T::BezierHandle, T::BezierHandle, T::BezierCorner,
                                 T::BezierHandle, T::BezierHandle, T::BezierCorner, T::BezierHandle};
    struct Case {
        const char* what;
        std::vector<PointI> points;
        std::vector<T> types;
        int32_t corner;
        T inserted;
    };
    // The corner state chooses between smooth and corner, and the run into which the point goes
    // decides whether the curve or the Bezier version is used. The third row shows that the
    // neighbours' own corner types have no say: among corners, state 0 still gives a curve point.
    const Case cases[] = {
        {"curve, smooth", curve, {T::CurvePoint, T::CurvePoint, T::CurvePoint}, 0, T::CurvePoint},
        {"curve, corner", curve, {T::CornerPoint, T::CornerPoint, T::CornerPoint}, 1, T::CornerPoint},
        {"curve run of corners, smooth", curve, {T::CornerPoint, T::CornerPoint, T::CornerPoint}, 0, T::CurvePoint},
        {"Bezier, smooth", bezier, triples, 0, T::BezierSmooth},
        {"Bezier, corner", bezier, triples, 1, T::BezierCorner},
    };
    // Counts the points of one type in all groups of the object: the null filter leaves no group
    // out, and returning false goes on to the next.
    auto countOf = [&](T type) {
        int n = 0;
        List().items[0].object->EnumPointData(
            [&](const std::string&, EnumData& group, const MyObject*) {
                for (uint32_t i = 0; i < group.count; ++i)
                    n += group.Types()[i] == int32_t(type);
                return false;
            },
            nullptr, {});
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        List().items.clear();
        List().push_back(new SRunningStitch(c.points.data(), c.types.data(), int32_t(c.points.size())));
        Steps();
        // Counting before and after avoids any assumption about where the new point lands. The
        // handles that come with a new Bezier node are of another type and don't disturb the
        // count.
        const int before = countOf(c.inserted);
        // Used for the failure message alone: it names the point before which the insertion is
        // expected.
        const auto name = VodApp::NearestPointForInsertBefore({50, 1}, *List().items[0].object);
        SCOPED_TRACE(name ? *name : std::string("no name"));
        doc->insertPoint({50, 1}, c.corner, List().items.begin());
        EXPECT_EQ(Step(), "Insert Point");
        EXPECT_EQ(countOf(c.inserted), before + 1);
    }
    // Through the selector table, as the point tools call it: [point, corner, entry index].
    doc->Perform(Foundation::Sel("insertPoint:withCornerState:inObject:"),
                 Foundation::Value(Foundation::ValueArray{Foundation::Value(Foundation::Point{150, 1}), Foundation::Value(int64_t(1)),
                                                          Foundation::Value(int64_t(0))}));
    EXPECT_EQ(Step(), "Insert Point");
    // A click that is no number or a stale entry: a beep, no step.
    const size_t beeps = Beeps();
    doc->insertPoint({std::numeric_limits<double>::quiet_NaN(), 0}, 0, List().items.begin());
    doc->insertPoint({0, 0}, 0, List().items.end());
    EXPECT_EQ(Beeps(), beeps + 2);
    EXPECT_EQ(Step(), "(none)");

    // Deleting a point: refused names leave no step.
    List().items.clear();
    List().push_back(new SRunningStitch(curve.data(), cases[0].types.data(), 3));
    Steps();
    // Stays empty until the first group is met, so the callback keeps the first name and ignores
    // later ones.
    std::string group;
    List().items[0].object->EnumPointData(
        [&](const std::string& name, EnumData&, const MyObject*) {
            if (group.empty())
                group = name;
            return false;
        },
        nullptr, {});
    ASSERT_FALSE(group.empty());
    // A point is named by its group, a dot and its index. First the group is unknown, then the
    // name is right but the entry is the end of the list. Neither may leave a step.
    doc->removePointWithIndex("nothing.1", List().items.begin());
    doc->removePointWithIndex(group + ".1", List().items.end());
    EXPECT_EQ(Step(), "(none)");
    doc->removePointWithIndex(group + ".1", List().items.begin());
    EXPECT_EQ(Step(), "Delete Point");
}

TEST_F(ObjectCommandsIITest, LineGroupRemovalIsNamedByItsGroupAndOthersAreTheSameInEveryLanguage)
{
    // Owned here while the groups are added, then released to Fill, which takes raw pointers.
    auto area = std::unique_ptr<MyObject>(AreaOver(Square(0, 0, 100)));
    const auto hole = Square(20, 20, 20);
    const std::vector<int32_t> corners(4, 1);
    area->ModifyPointGroup("hole.0", hole.data(), corners.data(), 4, EModifyPointGroupOperation::Add);
    // The count of 2 uses just the first two of the four points, enough for a line.
    area->ModifyPointGroup("emboss.0", hole.data(), corners.data(), 2, EModifyPointGroupOperation::Add);
    // Cloned before the area is given away and its groups are removed. The second half of the test
    // needs an object that still has its hole.
    const std::unique_ptr<MyObject> area2 = area->Clone();
    Fill({area.release()});
    Select({1});
    // A negative index names no line, so nothing is removed, although the object does have a hole.
    doc->removeSelectedObjectLine(-1, "hole");
    EXPECT_EQ(Step(), "(none)");
    doc->removeSelectedObjectLine(0, "hole");
    EXPECT_EQ(Step(), "Remove hole");
    doc->removeSelectedObjectLine(0, "emboss");
    EXPECT_EQ(Step(), "Remove Emboss line");
    doc->removeSelectedObjectLine(0, "other");
    EXPECT_EQ(Step(), "(none)");

    // Translated names for the known groups; the others' name stays as it is.
    Localization::SetProgramStringsTable(Localization::kDefaultStringsTable,
                                         {{"Remove hole", "Loch entfernen"}, {"Remove ? Line", "Linie ? entfernen"}});
    // "emboss" and "vadadAderLine" have no entry in the table just set, so their English text
    // comes back. "Remove ? Line" does have an entry but must stay as it is for unknown groups.
    // "Hole" with a capital counts as unknown, so the group name is compared with regard to case.
    const std::pair<const char*, const char*> names[] = {
        {"hole", "Loch entfernen"}, {"emboss", "Remove Emboss line"}, {"vadadAderLine", "Remove VadadAder line"},
        {"other", "Remove ? Line"}, {"Hole", "Remove ? Line"}, {"", "Remove ? Line"}};
    for (const auto& [group, name] : names)
        EXPECT_EQ(DezudizovDocument::lineRemovalActionName(group), name) << group;
    // Just the object is exchanged. The selected flag belongs to the entry, so the entry is still
    // selected for the removal that follows.
    List().items[1].object = std::shared_ptr<MyObject>(area2->Clone());
    doc->removeSelectedObjectLine(0, "hole");
    EXPECT_EQ(Step(), "Loch entfernen");
    // The table is shared beyond this test, so it is emptied again. Between setting it and this
    // line there are no ASSERTs, which could return early and leave the German text for later
    // tests.
    Localization::SetProgramStringsTable(Localization::kDefaultStringsTable, {});
}

TEST_F(ObjectCommandsIITest, DragTransformsStartFromTheDragsListAndMoveOrDropTheBaseline)
{
    Fill({VodTest::RunAt(0, 0, 100, 0).release(), VodTest::RunAt(0, 50, 100, 50).release()});
    Select({1});
    // A copy of the list, not a reference: the state at the start of the drag has to survive the
    // transforms below.
    const auto start = List();
    int checkpoints = 0;
    const auto checkpoint = [&] { ++checkpoints; };
    using M = QorPlatform::Graphics::AffineMatrix;
    const M identity{};
    // There are two forms. Without a start list the identity changes nothing and no checkpoint is
    // taken. With a start list, as in the next call, the checkpoint is called even for the
    // identity.
    doc->applyTransformToSelected(identity, checkpoint);
    EXPECT_EQ(checkpoints, 0);
    doc->applyTransformToSelected(identity, start, checkpoint);
    EXPECT_EQ(checkpoints, 1);
    // Two steps of one drag: the second starts again from the first state.
    for (double dx : {10.0, 30.0})
        doc->applyTransformToSelected(M::Translation(dx, 0), start, checkpoint);
    // The result is 30, not 10 + 30 = 40, because each step is applied to the start list and not
    // to the outcome of the step before.
    EXPECT_EQ(dynamic_cast<const SRunningStitch&>(Object(1)).GetFirstPoint(nullptr)->x, 30);
    EXPECT_EQ(Object(2).GetFirstPoint(nullptr)->x, 0);

    // The baseline follows a translation within 0.001 and goes with anything else.
    struct Case {
        M m;
        bool kept;
    };
    // In the first matrix each of the four factors is at most 0.0009 away from the identity, so
    // the baseline moves along. 1.002 is off by 0.002 and 0.0011 is just over the limit, so the
    // baseline is dropped.
    const Case cases[] = {{{1.0009, 0.0009, -0.0009, 0.9991, 5, 7}, true}, {{1.002, 0, 0, 1, 5, 7}, false},
                          {{1, 0, 0.0011, 1, 5, 7}, false}};
    for (const auto& c : cases) {
        // Set afresh for each row, since a row that drops it would leave nothing for the next. The
        // checkpoint is an empty function in these calls, so it must be tested before it is
        // called.
        doc->setInsertCharBaseline({{0, 0}, {100, 0}});
        doc->applyTransformToSelected(c.m, start, {});
        ASSERT_EQ(doc->insertCharBaseline().has_value(), c.kept);
        if (c.kept) {
            // (0, 0) moved by 5 has x = 5, and (100, 0) moved by 7 has y = 7.
            EXPECT_EQ(doc->insertCharBaseline()->first.x, 5);
            EXPECT_EQ(doc->insertCharBaseline()->second.y, 7);
        }
    }
    // NaN and a flattening matrix change nothing.
    const auto before = List().items[1].object;
    doc->applyTransformToSelected(M{std::numeric_limits<double>::quiet_NaN(), 0, 0, 1, 0, 0}, checkpoint);
    // The determinant is 1 * 4 - 2 * 2 = 0: the matrix would press everything onto a line, from
    // which no inverse leads back.
    doc->applyTransformToSelected(M{1, 2, 2, 4, 0, 0}, checkpoint);
    EXPECT_EQ(List().items[1].object, before);
    // No matrix at all also counts as nothing to do. The total of 3 is the identity with a start
    // list plus the two drag steps.
    doc->applyTransformToSelected(std::nullopt, start, checkpoint);
    EXPECT_EQ(checkpoints, 3);
}

TEST_F(ObjectCommandsIITest, ReverseAndBreakApartFromTheObjectMenuAreOneStepEachAndOffWithoutASelection)
{
    auto column = std::make_unique<SContinuousSatin>();
    // One group of three for each side, at x = 0 and at x = 50: the smallest column that has both
    // sides.
    const std::vector<PointI> rungs{{0, 0}, {0, 10}, {0, 20}, {50, 0}, {50, 10}, {50, 20}};
    const std::vector<int32_t> corners(rungs.size(), 1);
    column->SetSatinPoints(rungs.data(), corners.data(), int32_t(rungs.size()));
    // The fill exists but is switched off and the line is on, so there is a line to reverse.
    auto outlineOnly = new SArea(FillOver(Square(0, 0, 100)), false, std::make_unique<SRunningStitch>(), true);
    Fill({new SContinuousSatinLike(std::move(column)), outlineOnly, AreaOver(Square(200, 0, 100))});
    // The state of a menu item is worked out when its menu is updated, so the menu is updated
    // first. Without that the answer could be left over from an earlier selection.
    auto enabled = [&](const std::string& path) {
        auto item = Application::Shared()->MainMenu()->ItemAtPath(path);
        item->GetMenu()->Update();
        return item->IsEnabled();
    };
    for (const char* path : {"Object/Reverse Column(s) End To End", "Object/Reverse Column(s) Side To Side",
                             "Object/Reverse Line(s)", "Object/Break Apart"})
        EXPECT_FALSE(enabled(path)) << path;
    struct Case {
        size_t selected;
        const char* path;
        const char* step;
    };
    // Break Apart comes last because it adds entries to the list, while the rows use fixed
    // indices.
    const Case cases[] = {
        {1, "Object/Reverse Column(s) End To End", "Reverse Column(s) End To End"},
        {1, "Object/Reverse Column(s) Side To Side", "Reverse Column(s) Side To Side"},
        {2, "Object/Reverse Line(s)", "Reverse Line(s)"},
        {3, "Object/Break Apart", "Break Apart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Select({c.selected});
        ASSERT_TRUE(enabled(c.path));
        const auto before = List().items[c.selected].object;
        ASSERT_TRUE(harness.ChooseMenuItem(c.path));
        EXPECT_NE(List().items[c.selected].object, before);
        EXPECT_EQ(Step(), c.step);
    }
    // The list began with 4 entries, the one from Fill and three objects. More than 4 means that
    // the area really came apart into several pieces.
    EXPECT_GT(List().items.size(), 4u);
}

TEST_F(ObjectCommandsIITest, QuickColoursBecomeTheNearestThreadOfTheChartForNewColoursElseOfTheFallbacksChart)
{
    // Gives the thread as "chart/number", or a fixed text when the list does not have exactly the
    // run and one colour change behind it, so a failure shows what was there.
    const auto addedThread = [&]() -> std::string {
        if (List().items.size() != 2)
            return "(nothing added)";
        const auto& thread = dynamic_cast<const SColourStitch&>(Object(1)).GetEmbThread();
        return thread.manufacturerName + "/" + thread.serialNumber;
    };
    // Without a thread chart: no thread, no change, no message.
    List().items.clear();
    Fill({VodTest::RunAt(0, 0, 10, 0).release()});
    // No chart has been installed at this point. White and black are both tried, so that 0 is not
    // mistaken for an absent value.
    for (int64_t word : {int64_t(0xFFFFFF), int64_t(0)})
        doc->Perform(Foundation::Sel("changeColorByCOLORREF:"), Foundation::Value(word));
    EXPECT_EQ(addedThread(), "(nothing added)");
    EXPECT_EQ(Step(), "(none)");

    // Installed here and not at the top, because the check before it needs to run without any
    // chart.
    const Testing::InstalledThreadChart chart;
    const std::string fallback = ThreadColours::fallbackColour().manufacturerName, other = chart.kOtherChart;
    struct Case {
        std::string chartForNewColours;
        int64_t word; // 0x00BBGGRR; only the low three bytes are a colour
        std::string thread, chartAfter;
    };
    // 0x0000C8 has 200 in its lowest byte, which is red. 0x1000000 has nothing in its low three
    // bytes, so it is black and gets another thread than white. -1 has all bits set, so its low
    // three bytes are white, as in the row two above.
    const Case cases[] = {
        {other, 0x0000C8, other + "/A1", other},
        {other, 0xFFFFFF, other + "/A2", other},
        // A chart without threads: white is looked up in the fallback colour's chart,
        // which then becomes the chart for new colours.
        {"No Such Chart", 0xFFFFFF, fallback + "/1001", fallback},
        {"No Such Chart", 0x1000000, fallback + "/1002", fallback},
        {"No Such Chart", -1, fallback + "/1001", fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chartForNewColours + " " + std::to_string(c.word));
        List().items.clear();
        Fill({VodTest::RunAt(0, 0, 10, 0).release()});
        // Set for each row, because the command itself may change this setting: after the rows
        // with the unknown chart it names the fallback's chart.
        ASSERT_TRUE(QORConfigureSettingsBase::SetThreadManufacturerForNewColoursFromNSString(c.chartForNewColours));
        doc->Perform(Foundation::Sel("changeColorByCOLORREF:"), Foundation::Value(c.word));
        EXPECT_EQ(addedThread(), c.thread);
        EXPECT_EQ(QORConfigureSettingsBase::ThreadManufacturerForNewColours(), c.chartAfter);
        EXPECT_EQ(Step(), "Add Color");
    }
}

// ---- line conversion

TEST_F(ObjectCommandsIITest, ConversionsMakeOneStepForEveryChangedObjectAndLeaveSatinAreas)
{
    auto satin = new SArea(std::make_unique<SSatinArea>(), true, std::make_unique<SRunningStitch>(), false);
    // Index 1 is the run, 2 the area, 3 the satin area and 4 the stop. The first two can be
    // converted.
    Fill({VodTest::RunAt(0, 0, 100, 0).release(), AreaOver(Square(0, 0, 100)), satin, new SStopStitch(PointI{1, 1})});
    // Nothing convertible selected: no step, no notice.
    Select({4});
    doc->clickConvertToBezierLine();
    // Notices may arrive through the run loop, so a count of zero means something only once the
    // loop is idle.
    harness.RunUntilIdle();
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(Step(), "(none)");

    Select({1, 2, 3, 4});
    // These keep the original objects alive, both for the pointer comparisons and for comparing
    // their contents after the undo.
    const auto run = List().items[1].object, area = List().items[2].object, satinArea = List().items[3].object;
    doc->clickConvertToBezierLine();
    harness.RunUntilIdle();
    EXPECT_NE(List().items[1].object, run);
    EXPECT_NE(List().items[2].object, area);
    EXPECT_EQ(List().items[3].object, satinArea);
    EXPECT_GT(notices, 0);
    harness.RunUntilIdle();
    ASSERT_TRUE(Undo()->CanUndo());
    EXPECT_EQ(Undo()->UndoActionName(), "Convert To Bezier Line");
    // One undo has to bring back both objects. That nothing is left to undo afterwards proves that
    // the two changes shared a step.
    Undo()->Undo();
    harness.RunUntilIdle();
    EXPECT_FALSE(Undo()->CanUndo());
    // Contents are compared rather than pointers, since an undo may put back an equal object
    // instead of the same one.
    EXPECT_EQ(Testing::JsonOf(*List().items[1].object), Testing::JsonOf(*run));
    EXPECT_EQ(Testing::JsonOf(*List().items[2].object), Testing::JsonOf(*area));
    Undo()->RemoveAllActions();

    // Bezier mode twice: the tools of before, the tool properties told each time.
    auto pointTool = Foundation::Make<BoxSelectStandIn>(), bezierTool = Foundation::Make<BoxSelectStandIn>();
    doc->allTools()->registerActionToolWithObj(pointTool, ToolPointArea, PointMode);
    doc->allTools()->registerActionToolWithObj(bezierTool, ToolPointArea, BezierMode);
    doc->setCurrentToolByTag(ToolPointArea);
    const bool mode = doc->allTools()->isBezierMode();
    const auto* before = doc->allTools()->currentActionTool();
    ASSERT_TRUE(harness.ChooseMenuItem("View/Bezier Mode"));
    EXPECT_NE(doc->allTools()->isBezierMode(), mode);
    EXPECT_NE(doc->allTools()->currentActionTool(), before);
    ASSERT_TRUE(harness.ChooseMenuItem("View/Bezier Mode"));
    EXPECT_EQ(doc->allTools()->isBezierMode(), mode);
    EXPECT_EQ(doc->allTools()->currentActionTool(), before);
}

} // namespace

namespace {

using ObjectCommandsIIScenarioTest = Testing::CreateTest;

// The sample flower: a border shape as a fill, a thread chosen in the picker sheet, the shape
// as a line reversed and converted to a Bezier line, all from the menus; every step
// undone from the Edit menu by its title, saved and read back.
TEST_F(ObjectCommandsIIScenarioTest, ShapeColourReverseAndConvertFromTheMenusUndoneAndSaved)
{
    // Declared first so that the chart is there before the design is opened and for the whole
    // test.
    const Testing::InstalledThreadChart chart;
    const std::string flower = OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    auto& list = doc->getVodList();
    // The sample's own size is the base for all later counts, so the test does not depend on how
    // many objects the sample has.
    const size_t objects = list.items.size();
    // Adding a shape switches to this tool, which is checked below by its tag, so something has to
    // be registered for it.
    doc->allTools()->registerActionToolWithObj(Foundation::Make<BoxSelectStandIn>(), ToolSelectBlock, AnyMode);
    {
        Databases::CBorderDatabase::Lock lock;
        auto shape = std::make_shared<Databases::CBorderShape>();
        shape->m_points = {{0, 0}, {300, 0}, {300, 300}, {0, 300}};
        shape->m_corners = {1, 1, 1, 1};
        // The count is read before the shape is added, so it is the index the shape gets one line
        // later.
        doc->toolProperties()->setSelectedShape(int32_t(lock.get().GetCount()));
        lock.get().AddShape(shape);
    }
    auto undoTitle = [] { return MenuItemTitle("Edit", "Undo"); };

    ASSERT_TRUE(harness.ChooseMenuItem("Object/Shape As Fill"));
    harness.RunUntilIdle();
    ASSERT_EQ(list.items.size(), objects + 1);
    const auto added = VodApp::GetOneSelectedShape(list);
    ASSERT_TRUE(added);
    EXPECT_EQ((*added)->object->ObjectName(), ObjectTypes::Area);
    EXPECT_EQ(doc->getSelectionCount(), 1u);
    EXPECT_EQ(doc->currentToolTag(), int32_t(ToolSelectBlock));
    EXPECT_EQ(undoTitle(), "Undo Shape As Fill");

    // The picker opens on the design's last colour; the user picks a range from its pop-up
    // and a thread from its list, then OK.
    const auto lastColour = [&list] {
        // Walks the list backwards, so the first colour change met is the last of the design. A
        // design without one gives a default thread.
        for (auto it = list.items.rbegin(); it != list.items.rend(); ++it)
            if (const auto* colour = dynamic_cast<const SColourStitch*>(it->object.get()))
                return colour->GetEmbThread();
        return Qh4::CEmbThread();
    }();
    ASSERT_TRUE(harness.ChooseMenuItem("Colour/Add Colour…"));
    harness.RunUntilIdle();
    auto picker = doc->colourPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->initialThread());
    EXPECT_TRUE(Qh4::Equal_Simple(*picker->initialThread(), lastColour, false));
    auto sheet = doc->WindowForSheet()->AttachedSheet();
    ASSERT_TRUE(sheet);
    const auto picked = Testing::PickThreadOfOtherChart(harness, *picker, *sheet, 1);
    ASSERT_TRUE(picked);
    const auto chosen = *picked;
    EXPECT_FALSE(doc->colourPicker());
    ASSERT_EQ(list.items.size(), objects + 2);
    // Searched for in the whole list, since its position is not the point here. Number and chart
    // must both match, because serial numbers are not unique between charts.
    const auto addedColour = std::find_if(list.items.begin(), list.items.end(), [&](const VodApp::VodListObj& e) {
        const auto* colour = dynamic_cast<const SColourStitch*>(e.object.get());
        return colour && colour->GetEmbThread().serialNumber == chosen.serialNumber &&
               colour->GetEmbThread().manufacturerName == Testing::InstalledThreadChart::kOtherChart;
    });
    EXPECT_NE(addedColour, list.items.end());
    EXPECT_EQ(QORConfigureSettingsBase::ThreadManufacturerForNewColours(), Testing::InstalledThreadChart::kOtherChart);
    EXPECT_EQ(undoTitle(), "Undo Add Color");

    ASSERT_TRUE(harness.ChooseMenuItem("Object/Shape As Line"));
    harness.RunUntilIdle();
    const auto line = *VodApp::GetOneSelectedShape(list);
    // Keeps the line as it was before the reversal. The selected entry is looked up afresh
    // afterwards and must hold another object.
    const auto before = line->object;
    ASSERT_TRUE(harness.ChooseMenuItem("Object/Reverse Line(s)"));
    harness.RunUntilIdle();
    EXPECT_NE((*VodApp::GetOneSelectedShape(list))->object, before);
    EXPECT_EQ(undoTitle(), "Undo Reverse Line(s)");
    ASSERT_TRUE(harness.ChooseMenuItem("Object/Convert To Bezier Line"));
    harness.RunUntilIdle();
    EXPECT_EQ(undoTitle(), "Undo Convert To Bezier Line");

    // Newest first, the order in which the steps can be undone.
    const std::vector<std::string> names{"Convert To Bezier Line", "Reverse Line(s)", "Shape As Line", "Add Color",
                                         "Shape As Fill"};
    for (const auto& name : names) {
        // Must hold before the menu item is chosen, since the path of the item contains the title.
        // A mismatch stops here and names the step that is out of place.
        ASSERT_EQ(undoTitle(), "Undo " + name);
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo " + name));
        harness.RunUntilIdle();
    }
    // The disabled title shows that the five commands left five steps in all, with none extra in
    // between.
    EXPECT_EQ(undoTitle(), "(disabled) Undo");
    EXPECT_EQ(doc->getVodList().items.size(), objects);
    // Saved after the undo (and one deletion, so that there is a change to save): the
    // file holds the list as the undo and the deletion left it, object for object.
    size_t deleted = 0;
    // Skips leading colour changes so that a stitched object is deleted and the list shrinks by
    // exactly one.
    while (deleted < list.items.size() && VodApp::IsColourChange(list.items[deleted]))
        ++deleted;
    ASSERT_LT(deleted, list.items.size());
    doc->selectOneObjectByIndex(int64_t(deleted), 0);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Delete"));
    harness.RunUntilIdle();
    ASSERT_EQ(doc->getVodList().items.size(), objects - 1);
    const auto read = SaveAndReadBack(flower);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->entries().size(), objects - 1);
    // Advanced in step with the loop below. Both sizes were asserted to be objects - 1, so it
    // can't run past the end.
    auto saved = read->entries().begin();
    for (const auto& e : doc->getVodList().items)
        EXPECT_EQ(Testing::JsonOf(*(*saved++)->object), Testing::JsonOf(*e.object));
}

} // namespace
