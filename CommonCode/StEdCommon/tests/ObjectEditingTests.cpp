// Point editing of recognised objects, their regeneration into the stitches and the
// operations built on it: settings, density, conversion, origins.
#include "StEdCommon/Object/ObjectEditing.h"
#include "StEdCommon/Object/RecognisedObjects.h"
#include "StEdCommon/tests/StEdTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;
using ShapeListObjects::EnumData;

// A line that reports the groups it is given and records the points put into it.
class GroupsObject : public ShapeListObjects::SRunningStitch {
public:
    // One named point group as the object reports it. The name becomes the first part of a point
    // path such as "outline.4", and the kind decides how an insertion index is found.
    struct Group {
        std::string name;
        EnumData::Type kind;
        std::vector<PointI> points;
        uint32_t flags = 0;
    };
    explicit GroupsObject(std::vector<Group> groups) : m_groups(std::move(groups)) {}
    void EnumPointData(const EnumCallback& callback, const char*, const ShapeListObjects::EnumPointParameters&) override
    {
        // Each callback gets a pointer into m_groups rather than a copy, so the points must not be
        // kept beyond the life of this object.
        for (Group& g : m_groups) {
            EnumData d;
            d.points = g.points.data();
            d.count = uint32_t(g.points.size());
            d.type = g.kind;
            d.flags = g.flags;
            callback(g.name, d, this);
        }
    }
    // Only records the call and accepts it; the groups stay as they are. A refusal seen through
    // InsertObjectPoint therefore comes from its own choice of position, not from this object.
    bool InsertPoint(const ShapeListObjects::StrPointIx& path, const PointI& point,
                     const ShapeListObjects::CurvePointType& type, ShapeListObjects::EInsertPointMode mode) override
    {
        inserted = path.str();
        at = point;
        pointType = type.Effective();
        checked = mode == ShapeListObjects::EInsertPointMode::Checked;
        return true;
    }
    std::string inserted;
    PointI at{0, 0};
    // Neither 0 nor 1, the values the tests expect, so a call that never arrives can't pass for
    // one.
    int32_t pointType = -2;
    bool checked = false;

private:
    std::vector<Group> m_groups;
};

// Flattens the object's outline into a plain list that can be compared with expected points.
std::vector<PointI> OutlineOf(const MyObject& o)
{
    std::vector<PointI> points;
    CollectMyObjectOutlinePoints(o, points);
    return points;
}

// The click at (50, 0) is 3 away from a point of object 0 and 3 away from a point of object 1; on
// the tie the later object wins. A limit of exactly 3 finds nothing, because the distance must be
// below it. Zooms of 0, below 0 or NaN must not prevent a find.
TEST(ObjectEditing, PointIsPickedNearerThanTheLimitAndTheLaterObjectWins)
{
    struct Case {
        double limit;
        float zoom;
        bool found;
    };
    for (const Case& c : {Case{5, 1, true}, Case{3, 1, false}, Case{5, 0, true}, Case{5, -2, true},
                          Case{5, std::numeric_limits<float>::quiet_NaN(), true}}) {
        auto d = DesignWithObjects(100, {{0, 9}, {10, 19}, {20, 29}},
                                   {Line({{0, 0}, {47, 0}}), Line({{53, 0}, {90, 0}}), Line({{50, 1}, {60, 0}})});
        SelectObject(d, 0, true);
        SelectObject(d, 1, true);
        // Object 2 has the nearest point, only 1 away, but isn't selected. It must be passed over,
        // and its old point path cleared whether or not another point is found.
        d.canObjects[2].selectedPointPath = "outline.1";
        EXPECT_EQ(SelectObjectPoint(d, {50, 0}, c.limit, c.zoom), c.found) << c.limit;
        EXPECT_EQ(d.canObjects[1].selectedPointPath, c.found ? "outline.0" : "");
        EXPECT_TRUE(d.canObjects[0].selectedPointPath.empty());
        EXPECT_TRUE(d.canObjects[2].selectedPointPath.empty());
    }
    // No object is selected here, so even a wide limit finds nothing.
    auto none = DesignWithObjects(100, {{0, 9}});
    EXPECT_FALSE(SelectObjectPoint(none, {0, 0}, 100, 1));
}

// Editing needs a selected object with a picked point; the first call has neither and returns
// false. Moving the point changes only the object's outline: the stitches stay until they are
// created in a separate step.
TEST(ObjectEditing, EditedPointMovesInPlaceWithoutNewStitches)
{
    auto d = DesignWithObjects(100, {{0, 9}, {10, 19}}, {Line({{0, 0}, {47, 0}}), Line({{53, 0}, {90, 0}})});
    const auto before = Positions(d);
    EXPECT_FALSE(EditObject(d, {1, 1}, true, 1));
    SelectObject(d, 1, true);
    ASSERT_TRUE(SelectObjectPoint(d, {89, 2}, 5, 1));
    // Objects are shared through pointers, so the selected one gets its own copy before it is
    // changed in place.
    CloneSelectedObjects(d);
    EXPECT_TRUE(EditObject(d, {95, 20}, true, 1));
    EXPECT_EQ(OutlineOf(*d.canObjects[1].object), (std::vector<PointI>{{53, 0}, {95, 20}}));
    EXPECT_EQ(Positions(d), before);
}

// The path passed to the object holds the index that the new point will take. For a click at (2,
// 10) on the square, the closed outline offers the edge from point 3 back to point 0, 2 away,
// which gives index 4. An open line has no such edge, so the click goes to the edge from 0 to 1
// and gets index 1.
TEST(ObjectEditing, InsertionIndexFollowsTheGroupKind)
{
    using G = GroupsObject::Group;
    const std::vector<PointI> ring{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Two rows: even indices along y = 0, odd ones ending at point 7 (30, 50).
    const std::vector<PointI> rows{{0, 0}, {30, 80}, {10, 0}, {10, 50}, {20, 0}, {20, 50}, {30, -100}, {30, 50}};
    struct Case {
        std::vector<G> groups;
        PointI click;
        std::string path; // empty: refused
    };
    // In the satin column both clicks lie beside the stretch from point 5 to point 7. The one at
    // (27, 51) is inserted before point 7; the one at (29, 52), only about 2.2 from that end
    // point, is refused.
    const Case cases[] = {
        {{{"outline", EnumData::Type::ClosedOutline, ring}}, {2, 10}, "outline.4"},
        {{{"outline", EnumData::Type::ClosedOutline, ring}}, {10, 2}, "outline.1"},
        {{{"outline", EnumData::Type::OpenLine, ring}}, {2, 10}, "outline.1"},
        {{{"outline", EnumData::Type::OpenLine, ring}}, {98, 90}, "outline.2"},
        {{{"column", EnumData::Type::SatinColumn, rows}}, {29, 52}, ""},
        {{{"column", EnumData::Type::SatinColumn, rows}}, {27, 51}, "column.7"},
        {{{"legacy", EnumData::Type::LegacyEightPoints, ring}}, {99, 98}, "legacy.2"},
        // Direction lines, separate points and legacy rings are never chosen.
        {{{"directionLine.0", EnumData::Type::OpenLine, {{2, 10}, {50, 50}}},
          {"outline", EnumData::Type::OpenLine, ring}},
         {2, 10},
         "outline.1"},
        {{{"single", EnumData::Type::SeparatePoints, {{2, 10}}}, {"ring", EnumData::Type::LegacyRing, {{2, 10}}}},
         {2, 10},
         ""},
    };
    // A refused click must leave the recorded path empty. An accepted one passes the click
    // position on unchanged, with type 0 when no corner is asked for and with the checked
    // insertion mode.
    for (const Case& c : cases) {
        auto object = std::make_shared<GroupsObject>(c.groups);
        EXPECT_EQ(InsertObjectPoint(object, c.click, false, 1), !c.path.empty()) << c.path;
        EXPECT_EQ(object->inserted, c.path);
        if (!c.path.empty()) {
            EXPECT_EQ(object->at, c.click);
            EXPECT_EQ(object->pointType, 0);
            EXPECT_TRUE(object->checked);
        }
    }
    // Asking for a corner changes only the type, from 0 to 1. An object without points and a null
    // pointer are both refused.
    auto corner = std::make_shared<GroupsObject>(std::vector<G>{{"outline", EnumData::Type::OpenLine, ring}});
    EXPECT_TRUE(InsertObjectPoint(corner, {50, 1}, true, 1));
    EXPECT_EQ(corner->pointType, 1);
    EXPECT_FALSE(InsertObjectPoint(std::make_shared<ShapeListObjects::SRunningStitch>(), {0, 0}, true, 1));
    EXPECT_FALSE(InsertObjectPoint(nullptr, {0, 0}, true, 1));
}

// The click at (52, 3) is nearest to (50, 0), so the middle point goes. A line without points has
// nothing to delete and returns false.
TEST(ObjectEditing, NearestPointIsDeletedAndGuideLinesComeAndGo)
{
    const auto line = Line({{0, 0}, {50, 0}, {100, 0}});
    EXPECT_TRUE(DeleteObjectPoint(line, {52, 3}));
    EXPECT_EQ(OutlineOf(*line), (std::vector<PointI>{{0, 0}, {100, 0}}));
    EXPECT_FALSE(DeleteObjectPoint(std::make_shared<ShapeListObjects::SRunningStitch>(), {0, 0}));

    const auto fill = Vadad(SquarePoints(0, 0, 100));
    // Guide lines exist only on the kind of fill that Vadad creates, and each needs at least two
    // points and exactly one corner entry per point. The four refused calls have no line to
    // delete, too few points, a mismatched count and the wrong kind of fill.
    EXPECT_FALSE(DeleteVadadAderObjectLine(fill, {0, 0}, 1));
    EXPECT_FALSE(InsertVadadAderObjectLine(fill, {{10, 10}}, Corners(1)));
    EXPECT_FALSE(InsertVadadAderObjectLine(fill, {{10, 10}, {20, 20}}, Corners(3)));
    EXPECT_FALSE(InsertVadadAderObjectLine(Fill(SquarePoints(0, 0, 100)), {{10, 10}, {20, 20}}, Corners(2)));
    ASSERT_TRUE(InsertVadadAderObjectLine(fill, {{10, 10}, {90, 10}}, Corners(2)));
    ASSERT_TRUE(InsertVadadAderObjectLine(fill, {{10, 80}, {90, 80}}, Corners(2)));
    EXPECT_EQ(fill->GuideLines().lines.size(), 2u);
    // The click is 5 from the line at y = 80 and 65 from the one at y = 10, so the later line goes
    // and the first one stays.
    EXPECT_TRUE(DeleteVadadAderObjectLine(fill, {50, 75}, 1));
    ASSERT_EQ(fill->GuideLines().lines.size(), 1u);
    EXPECT_EQ(fill->GuideLines().lines[0].points.front(), (PointI{10, 10}));
    EXPECT_FALSE(DeleteVadadAderObjectLine(Line({{0, 0}, {1, 1}}), {0, 0}, 1));
}

// Object 3 held 50 stitches and the fake pass supplies 60. Its range grows to 100 to 159, the
// following object moves up by 10, and the earlier objects keep their stitches and ranges.
TEST(ObjectEditing, RegenerationReplacesTheRangeAndMovesLaterObjects)
{
    // The pass is never handed to the calls under test; its existence is enough for them to use
    // it. It therefore has to be declared before the first regeneration and stay in scope.
    FakeStitchPass pass(60);
    auto d = DesignWithObjects(300, {{1, 49}, {50, 79}, {80, 99}, {100, 149}, {150, 199}});
    const auto before = Positions(d);
    const size_t colours = d.subDesign->GetColourCount();
    RegenerateStitchesForModifiedObject(d, 3);
    EXPECT_EQ(ObjectRanges(d),
              (std::vector<std::pair<int32_t, int32_t>>{{1, 49}, {50, 79}, {80, 99}, {100, 159}, {160, 209}}));
    ASSERT_EQ(d.subDesign->GetStitchCount(), 310u);
    // Without their leading colour change: the block goes on.
    EXPECT_EQ(d.subDesign->GetColourCount(), colours);
    const auto after = Positions(d);
    // The fake pass lays its stitches from (7000, 7000) in steps of 1 along x, far from the
    // design's own, so new stitches can be told from old ones.
    EXPECT_EQ(after[100], (PointI{7000, 7000}));
    EXPECT_EQ(after[159], (PointI{7059, 7000}));
    EXPECT_EQ(after[160], before[150]);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 100, after.begin()));
    EXPECT_TRUE(SelectedIndices(d).empty());
    EXPECT_EQ(d.drawRange.second, 309u);
    EXPECT_TRUE(d.canObjectsOutOfDate);

    // Object 0, an index past the list, a stale record: nothing.
    const auto kept = Positions(d);
    // The design has 310 stitches, so an end at 400 no longer matches it, and replacing that range
    // would reach past the last stitch.
    d.canObjects[4].endStitch = 400;
    for (uint64_t i : {uint64_t(0), uint64_t(5), uint64_t(1) << 32, uint64_t(4)})
        RegenerateStitchesForModifiedObject(d, i);
    EXPECT_EQ(Positions(d), kept);
    // Only the first regeneration reached the stitch pass; the four refused ones stopped before
    // it.
    EXPECT_EQ(pass.calls, 1);
}

// The second argument makes the fake pass throw. The exception has to reach the caller with
// nothing changed, so the new stitches must be complete before the old range is touched.
TEST(ObjectEditing, FailingStitchPassLeavesTheDesignAsItWas)
{
    FakeStitchPass pass(10, true);
    auto d = DesignBuilder().Colour(1).Run(20, 0, 0).Colour(2).Run(20, 0, 10).Colour(3).Run(20, 0, 20).Design();
    d.canObjects.push_back({0, 20, Line({{0, 0}, {1, 0}}), Thread(1), false, ""});
    d.canObjects.push_back({21, 41, Line({{0, 0}, {1, 0}}), Thread(2), true, "outline.0"});
    // The range, the hidden block and the cleared flag differ from what a finished regeneration
    // would leave, so a partial update would show up.
    d.drawRange = {3, 50};
    d.colourVisibility = {true, false, true};
    d.canObjectsOutOfDate = false;
    const auto stitches = Positions(d);
    EXPECT_THROW(CreateEditedObjectsStitches(d, Line({{5, 5}, {9, 9}})), std::runtime_error);
    EXPECT_EQ(Positions(d), stitches);
    EXPECT_EQ(d.subDesign->GetColourCount(), 3u);
    EXPECT_EQ(ObjectRanges(d), (std::vector<std::pair<int32_t, int32_t>>{{0, 20}, {21, 41}}));
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{3, 50}));
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{true, false, true}));
    EXPECT_FALSE(d.canObjectsOutOfDate);
}

// Object 1 covers stitches 12 to 25, including the colour change at 22. Its 14 stitches are
// replaced by 5, and with that colour change go the third thread and its visibility flag, so the
// hidden flag moves from position 3 to 2.
TEST(ObjectEditing, ColourChangesInsideTheRangeGoWithTheirThreadsAndFlags)
{
    FakeStitchPass pass(5);
    // Object 1 holds the colour change of block 2 inside; block 3 is hidden.
    auto d = DesignBuilder()
                 .Colour(1)
                 .Run(10, 0, 0)
                 .Colour(2)
                 .Run(10, 0, 10)
                 .Colour(3)
                 .Run(10, 0, 20)
                 .Colour(4)
                 .Run(10, 0, 30)
                 .Design();
    d.canObjects.push_back({0, 10, Line({{0, 0}, {1, 0}}), Thread(1), false, ""});
    d.canObjects.push_back({12, 25, Line({{0, 0}, {1, 0}}), Thread(2), false, ""});
    d.canObjects.push_back({26, 32, Line({{0, 0}, {1, 0}}), Thread(3), false, ""});
    d.canObjects.push_back({33, 33, Line({{0, 0}, {1, 0}}), Thread(4), false, ""});
    d.colourVisibility = {true, true, true, false};
    RegenerateStitchesForModifiedObject(d, 1);
    ASSERT_EQ(d.subDesign->GetColourCount(), 3u);
    EXPECT_EQ(d.subDesign->GetColour(1).serialNumber, "1002");
    EXPECT_EQ(d.subDesign->GetColour(2).serialNumber, "1004");
    EXPECT_EQ(d.colourVisibility, (std::deque<bool>{true, true, false}));
    EXPECT_EQ(d.subDesign->GetStitchCount(), 44u - 14u + 5u);
    // Later ranges move back by 14 - 5 = 9: 26 to 32 becomes 17 to 23, and 33 becomes 24.
    EXPECT_EQ(ObjectRanges(d), (std::vector<std::pair<int32_t, int32_t>>{{0, 10}, {12, 16}, {17, 23}, {24, 24}}));
}

// Here the object list isn't marked out of date, as it is after a plain regeneration: the ranges
// are corrected instead, so editing can go on. Object 1 shrinks from 10 stitches to 8, and object
// 2 moves from 20 to 18.
TEST(ObjectEditing, EditedCopyIsSewnAndTheObjectListStaysInUse)
{
    FakeStitchPass pass(8);
    auto d = DesignWithObjects(100, {{1, 9}, {10, 19}, {20, 29}});
    d.canObjects[1].selected = true;
    d.canObjects[1].selectedPointPath = "outline.0";
    const auto edited = Line({{300, 300}, {310, 300}});
    CreateEditedObjectsStitches(d, edited);
    // The design stores a copy of the edited object, so later changes to the caller's object don't
    // reach it. The point path is kept, so the same point can be dragged again.
    EXPECT_NE(d.canObjects[1].object, edited);
    EXPECT_EQ(*d.canObjects[1].object->GetFirstPoint(nullptr), (PointI{300, 300}));
    EXPECT_EQ(ObjectRanges(d), (std::vector<std::pair<int32_t, int32_t>>{{1, 9}, {10, 17}, {18, 27}}));
    EXPECT_FALSE(d.canObjectsOutOfDate);
    EXPECT_EQ(d.canObjects[1].selectedPointPath, "outline.0");
    // With the list out of date before, it stays out of date.
    d.canObjectsOutOfDate = true;
    CreateEditedObjectsStitches(d, edited);
    EXPECT_TRUE(d.canObjectsOutOfDate);
}

// The density value moves by 1 within 2 to 40, and an object already at the limit is skipped. The
// result is true if at least one selected object changed: with 39 and 40 only the fill goes up,
// while with 40 and 40 nothing happens and the stitches stay.
TEST(ObjectEditing, DensityStepsSkipObjectsAtTheLimitsAndChangePrivateCopies)
{
    struct Case {
        int fill;
        int column;
        bool increase;
        bool changed;
        int fillAfter;
        int columnAfter;
    };
    for (const Case& c : {Case{40, 40, true, false, 40, 40}, Case{2, 2, false, false, 2, 2},
                          Case{39, 40, true, true, 40, 40}, Case{20, 3, false, true, 19, 2}}) {
        FakeStitchPass pass(4);
        auto d = DesignWithObjects(100, {{1, 9}, {10, 19}, {20, 29}, {30, 39}},
                                   {Line({{0, 0}, {1, 0}}), Fill(SquarePoints(0, 0, 50), c.fill),
                                    Column(0, 0, 4, 30, c.column), Line({{0, 0}, {1, 0}})});
        // Object 3 is a plain line; it is selected too, to show that an object without a density
        // doesn't disturb the others.
        for (int i : {1, 2, 3})
            SelectObject(d, i, true);
        // The clone shares its objects with the design, as an undo state would. A step that
        // changed them in place would show up in the snapshot as well.
        auto snapshot = d.Clone();
        const auto stitches = Positions(d);
        EXPECT_EQ(c.increase ? IncreaseSelectedObjectsDensity(d) : DecreaseSelectedObjectsDensity(d), c.changed);
        const auto& fill = static_cast<const ShapeListObjects::SFillStitch&>(*d.canObjects[1].object);
        const auto& column = static_cast<const ShapeListObjects::SContinuousSatin&>(*d.canObjects[2].object);
        EXPECT_EQ(fill.GetDensityData().GetOverallDensity(), c.fillAfter);
        EXPECT_EQ(column.densityData.GetOverallDensity(), c.columnAfter);
        EXPECT_FALSE(d.canObjectsOutOfDate);
        if (!c.changed) {
            EXPECT_EQ(Positions(d), stitches);
        }
        // The snapshot's shared objects and stitches are as they were.
        const auto& before = static_cast<const ShapeListObjects::SFillStitch&>(*snapshot->canObjects[1].object);
        EXPECT_EQ(before.GetDensityData().GetOverallDensity(), c.fill);
        EXPECT_EQ(Positions(*snapshot), stitches);
    }
}

// Object 6, the last one selected, supplies the origin. Objects 3 and 1 take it over and are sewn
// again in that order: new stitches move the ranges of later objects, so going downwards leaves
// those still waiting where they are.
TEST(ObjectEditing, OriginOfTheLastSelectedFillGoesToTheOthersHighestFirst)
{
    // Records the first point of each object the stitch pass sews.
    class OrderPass : public FakeStitchPass {
    public:
        // Three stitches per object instead of the previous ten, so each object sewn moves
        // everything after it.
        OrderPass() : FakeStitchPass(3) {}
        void CreateStitchesFinal(const ShapeListObjects::CShapeList& list,
                                 const ShapeListObjects::CreateStitchesParams& params,
                                 Qh4::IEmbSubDesign& design) override
        {
            order.push_back(*list.entries().back()->object->GetFirstPoint(nullptr));
            FakeStitchPass::CreateStitchesFinal(list, params, design);
        }
        std::vector<PointI> order;
    } pass;
    std::vector<SharedObject> objects;
    for (int i = 0; i < 7; ++i)
        objects.push_back(Fill(SquarePoints(100 * i, 0, 50)));
    objects[4] = Speciality(SquarePoints(400, 0, 50), 1);
    auto d = DesignWithObjects(200, {{1, 9}, {10, 19}, {20, 29}, {30, 39}, {40, 49}, {50, 59}, {60, 69}}, objects);
    const PointI reference = static_cast<ShapeListObjects::SFillStitch&>(*objects[6]).tileBitmapPoint;
    // Object 4 already has the wanted origin, held in another field because it is a different kind
    // of fill. It must be skipped, which is why only two passes are expected and its pointer stays
    // the same.
    static_cast<ShapeListObjects::SSpecialityFill&>(*objects[4]).radialPoint = reference;
    for (int i : {1, 3, 4, 6})
        SelectObject(d, i, true);
    // Taken after the selection and before the alignment, so it shares the objects whose origins
    // are about to change.
    const auto snapshot = d.Clone();
    const auto stitches = Positions(d);
    AlignSelectedObjectsOriginHandles(d);
    for (int i : {1, 3})
        EXPECT_EQ(static_cast<ShapeListObjects::SFillStitch&>(*d.canObjects[size_t(i)].object).tileBitmapPoint,
                  reference);
    ASSERT_EQ(pass.order.size(), 2u);
    EXPECT_EQ(pass.order[0], *objects[3]->GetFirstPoint(nullptr));
    EXPECT_EQ(pass.order[1], *objects[1]->GetFirstPoint(nullptr));
    EXPECT_EQ(d.canObjects[4].object, objects[4]);
    EXPECT_FALSE(d.canObjectsOutOfDate);
    // The snapshot keeps the old origins and stitches.
    EXPECT_NE(static_cast<ShapeListObjects::SFillStitch&>(*snapshot->canObjects[1].object).tileBitmapPoint, reference);
    EXPECT_EQ(Positions(*snapshot), stitches);
    EXPECT_NE(Positions(d), stitches);
}

// An object is changed only if it is both selected and of the given type. Object 2 is selected but
// a fill, and object 3 is a line but not selected, so the settings reach object 1 alone and the
// stitch pass runs once.
TEST(ObjectEditing, SettingsAndConversionsReachSelectedObjectsOfTheType)
{
    FakeStitchPass pass(4);
    auto d = DesignWithObjects(
        100, {{1, 9}, {10, 19}, {20, 29}, {30, 39}},
        {Line({{0, 0}, {1, 0}}), Line({{0, 0}, {9, 0}}), Fill(SquarePoints(0, 0, 50)), Line({{0, 0}, {9, 9}})});
    for (int i : {1, 2})
        SelectObject(d, i, true);
    CloneSelectedObjects(d);
    ShapeListObjects::SRunningStitch settings;
    settings.stitchLength = 35;
    EditSelectedObjectsOfType(d, ObjectTypes::RunningStitch, settings);
    EXPECT_EQ(static_cast<ShapeListObjects::SRunningStitch&>(*d.canObjects[1].object).stitchLength, 35u);
    EXPECT_EQ(static_cast<ShapeListObjects::SRunningStitch&>(*d.canObjects[3].object).stitchLength, 20u);
    EXPECT_EQ(pass.calls, 1);

    // The converted object takes its settings from the one passed in, hence the length of 28 and
    // not the 35 set before.
    ShapeListObjects::STripleStitch triple;
    triple.stitchLength = 28;
    ConvertSelectedObjectsOfType(d, ObjectTypes::RunningStitch, triple);
    ASSERT_EQ(d.canObjects[1].object->ObjectName(), ObjectTypes::TripleStitch);
    EXPECT_EQ(static_cast<ShapeListObjects::STripleStitch&>(*d.canObjects[1].object).stitchLength, 28u);
    EXPECT_EQ(d.canObjects[3].object->ObjectName(), ObjectTypes::RunningStitch);
    // A conversion the object does not offer leaves it and its stitches.
    const auto fill = d.canObjects[2].object;
    const auto stitches = Positions(d);
    ConvertSelectedObjectsOfType(d, ObjectTypes::FillStitch, triple);
    EXPECT_EQ(d.canObjects[2].object, fill);
    EXPECT_EQ(Positions(d), stitches);
    EXPECT_FALSE(d.canObjectsOutOfDate);
}

} // namespace
} // namespace QorSoftware::StEdTests

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

// Selected records without an object or without points must be passed over by each operation, with
// stitches and records left as they are.
TEST(ObjectEditingBadInput, MissingObjectsPointsAndSubDesignChangeNothing)
{
    FakeStitchPass pass(3);
    // Entries without stitch object or without points, all selected.
    auto d = DesignWithObjects(50, {{0, 9}, {10, 19}, {20, 29}},
                               {Line({{0, 0}, {1, 0}}), nullptr, std::make_shared<ShapeListObjects::SRunningStitch>()});
    // Makes sure the record is empty, whatever the helper put in place of the null pointer.
    d.canObjects[1].object.reset();
    for (int i : {1, 2})
        SelectObject(d, i, true);
    const auto stitches = Positions(d);
    // Object 0 has a point exactly at the click, but it isn't selected. The selected ones have no
    // points, so even a huge limit finds nothing.
    EXPECT_FALSE(SelectObjectPoint(d, {0, 0}, 1e9, 1));
    EXPECT_FALSE(EditObject(d, {0, 0}, true, 1));
    EXPECT_FALSE(IncreaseSelectedObjectsDensity(d));
    AlignSelectedObjectsOriginHandles(d);
    ConvertSelectedObjectsOfType(d, ObjectTypes::RunningStitch, ShapeListObjects::STripleStitch());
    EditSelectedObjectsOfType(d, ObjectTypes::FillStitch, ShapeListObjects::SRunningStitch());
    RemoveStitchesUnderSelectedObject(d);
    EXPECT_FALSE(GetObjectBeingEdited(d));
    EXPECT_EQ(Positions(d), stitches);
    EXPECT_EQ(d.canObjects.size(), 3u);

    // Point paths the object cannot resolve.
    auto line = DesignWithObjects(50, {{0, 9}, {10, 19}}, {Line({{0, 0}, {1, 0}}), Line({{5, 5}, {9, 9}})});
    SelectObject(line, 1, true);
    // An index past the end, a path without name or number, and an unknown group. EditObject still
    // returns true, since an object is selected and a path is set, but the outline must not
    // change.
    for (const char* path : {"outline.99", ".", "nothing.0"}) {
        line.canObjects[1].selectedPointPath = path;
        EXPECT_TRUE(EditObject(line, {100, 100}, true, 1)) << path;
        EXPECT_EQ(OutlineOf(*line.canObjects[1].object), (std::vector<PointI>{{5, 5}, {9, 9}})) << path;
    }

    // A design without sub-design or without stitches.
    CZudizoRuzodeDesign empty;
    CreateCanObjectsFromDesign(empty);
    EXPECT_TRUE(empty.canObjects.empty());
    EXPECT_FALSE(SelectObjectPoint(empty, {0, 0}, 5, 1));
    RemoveStitchesUnderSelectedObject(empty);
    auto noStitches = DesignBuilder().Design();
    CreateCanObjectsFromDesign(noStitches);
    EXPECT_TRUE(noStitches.canObjects.empty());

    // Guide lines of 0 and 1 points, groups of direction lines only.
    const auto fill = Vadad(SquarePoints(0, 0, 100));
    EXPECT_FALSE(InsertVadadAderObjectLine(fill, {}, {}));
    EXPECT_FALSE(InsertVadadAderObjectLine(fill, {{1, 1}}, Corners(1)));
    auto directions = std::make_shared<GroupsObject>(
        std::vector<GroupsObject::Group>{{"directionLine.0", EnumData::Type::OpenLine, {{0, 0}, {50, 0}}},
                                         {"directionLine.1", EnumData::Type::OpenLine, {{0, 10}, {50, 10}}}});
    EXPECT_FALSE(InsertObjectPoint(directions, {1, 1}, false, 1));
}

// Object 1 covers 999,980 stitches and is replaced by 10. Removing them one at a time, moving the
// rest each time, would take far too long here. Object 2 moves from 999990 to 20, and the draw
// range has to shrink to the 30 stitches left.
TEST(ObjectEditingBadInput, RegenerationInAMillionStitches)
{
    FakeStitchPass pass(10);
    auto d = DesignWithObjects(1000000, {{0, 9}, {10, 999989}, {999990, 999999}});
    RegenerateStitchesForModifiedObject(d, 1);
    EXPECT_EQ(d.subDesign->GetStitchCount(), 10u + 10u + 10u);
    EXPECT_EQ(d.canObjects[2].startStitch, 20);
    EXPECT_EQ(d.canObjects[2].endStitch, 29);
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, 29}));
}

} // namespace
} // namespace QorSoftware::StEdTests
