/*
 * Checks the integer box that Bounds gathers from single points, point groups, whole objects and
 * stitches, and two neighbours of it: the bounds of the drawn outline and the cubic chain of a
 * column side. Test objects emit their groups through EnumPointData into a receiver that keeps
 * copies, and Process then walks those copies and widens the box. The cases show which points
 * count for each kind of group, how margins and pads are added, and what is left out when points,
 * types or flags are absent.
 */
#include "VodApp/CanObj/Bounds.h"

#include "VodApp/tests/VodTestObjects.h"
#include "CanFileManager/DesignObjectsReverse.h"
#include "CanFileManager/VodCurves.h"
#include "Qh4/Emb/AppliqueData.h"

#include <gtest/gtest.h>

#include <climits>

using namespace QorSoftware::VodApp;
using namespace VodTest;

namespace {

using PT = ECurvePointType;
using Kind = EnumData::Type;

// Carries the four sides alone, without the margin, so boxes can be compared whole and a failed
// comparison prints its coordinates.
struct Box {
    int32_t minX, minY, maxX, maxY;
    friend bool operator==(const Box&, const Box&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Box& b)
    {
        return os << "(" << b.minX << ", " << b.minY << ")..(" << b.maxX << ", " << b.maxY << ")";
    }
};

Box BoxOf(const Bounds& b) { return {b.minX, b.minY, b.maxX, b.maxY}; }

// Takes the full route from object to box: the object emits its groups, the receiver copies them
// and Process walks the copies. Without names every group is walked.
Bounds BoundGroups(std::vector<GroupSpec> groups, int32_t margin = 0, const char* names = nullptr)
{
    GroupsObject object(std::move(groups));
    EnumPointDataHelperRO receiver;
    object.EnumPointData(receiver, nullptr, EnumPointParameters{});
    Bounds b;
    // The margin has to be set before the walk, as it widens the box while points are added.
    b.margin = margin;
    b.Process(receiver, names);
    return b;
}

void AddStitch(const MyObject& object, PointI at, QorSoftware::Qh4::EmbStitchType type)
{
    object.GetStitchBuffer()->Add(QorSoftware::Qh4::CEmbStitch(at, type, false, true));
}

} // namespace

TEST(VodBounds, PointsAtTheEdgesOfTheRangeSaturate)
{
    struct Case {
        PointI p;
        int32_t margin;
        Box box;
    };
    // The margin moves each side outwards and the sum stops at the 32-bit limits. At INT_MAX with
    // margin 10 the minimum is INT_MAX - 10 while the maximum stays; at -INT_MAX, one above
    // INT_MIN, the minimum stops at INT_MIN.
    const Case cases[] = {
        {{INT_MAX, INT_MAX}, 0, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
        {{INT_MAX, INT_MAX}, 10, {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}},
        {{-INT_MAX, -INT_MAX}, 0, {-INT_MAX, -INT_MAX, -INT_MAX, -INT_MAX}},
        {{-INT_MAX, -INT_MAX}, 10, {INT_MIN, INT_MIN, -INT_MAX + 10, -INT_MAX + 10}},
        {{INT_MAX, -INT_MAX}, 10, {INT_MAX - 10, INT_MIN, INT_MAX, -INT_MAX + 10}},
    };
    for (const Case& c : cases) {
        Bounds b;
        b.margin = c.margin;
        EXPECT_EQ(b(c.p), 0);
        EXPECT_EQ(BoxOf(b), c.box) << c.p.x << " " << c.margin;
    }
    // A rim 2^30 from a centre near the limit: the circle keeps to the 32-bit range.
    const Bounds circle = BoundGroups({{"ring", {{INT_MAX - 5, 0}, {INT_MAX - 5, 1 << 30}}, {}, Kind::LegacyRing}});
    // The half-width is the radius plus 1, here 2^30 + 1. The right side would pass INT_MAX and
    // stops there, while the other three sides fit and are exact.
    EXPECT_EQ(BoxOf(circle), (Box{INT_MAX - 5 - (1 << 30) - 1, -(1 << 30) - 1, INT_MAX, (1 << 30) + 1}));
}

TEST(VodBounds, GroupsOfEachKind)
{
    const std::vector<PointI> bend{{0, 0}, {100, 0}, {100, 100}};
    const std::vector<PT> corners(3, PT::CornerPoint);
    // Closed in the own form, the curve returns to its start; open, it does not.
    const Box closed = BoxOf(BoundGroups({{"outline", bend, corners, Kind::ClosedOutline}}));
    const Box open = BoxOf(BoundGroups({{"outline", bend, corners, Kind::OpenLine}}));
    // With corner points the outline is made of straight lines, and the closing line from (100,
    // 100) to (0, 0) stays within the box, so both forms agree.
    EXPECT_EQ(closed, (Box{0, 0, 100, 100}));
    EXPECT_EQ(open, (Box{0, 0, 100, 100}));
    const std::vector<PointI> curve{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<PT> smooth(4, PT::CurvePoint);
    const Box closedSmooth = BoxOf(BoundGroups({{"outline", curve, smooth, Kind::ClosedOutline}}));
    const Box openSmooth = BoxOf(BoundGroups({{"outline", curve, smooth, Kind::OpenLine}}));
    EXPECT_LT(closedSmooth.minX, openSmooth.minX); // the closing corner swings past x = 0
    EXPECT_EQ(openSmooth.minY, closedSmooth.minY);

    // Circle (100, 100) with the rim (109, 100): K = 10.
    EXPECT_EQ(BoxOf(BoundGroups({{"ring", {{100, 100}, {109, 100}}, {}, Kind::LegacyRing}})), (Box{90, 90, 110, 110}));
    // The margin comes on top of the circle's half-width: 100 - 10 - 2 = 88 and 100 + 10 + 2 =
    // 112.
    EXPECT_EQ(BoxOf(BoundGroups({{"ring", {{100, 100}, {109, 100}}, {}, Kind::LegacyRing}}, 2)),
              (Box{88, 88, 112, 112}));

    // Kind 4: points 0 and 2 make one curve; point 1 alone adds only itself.
    EXPECT_EQ(BoxOf(BoundGroups({{"pair", {{0, 0}, {50, 70}, {100, 20}}, {PT::CurvePoint, PT::CurvePoint, PT::CurvePoint},
                                  Kind::LegacyEightPoints}})),
              (Box{0, 0, 100, 70}));

    // A column: both rails through their curves.
    const std::vector<PointI> column{{0, 0}, {0, 40}, {100, 0}, {100, 40}};
    EXPECT_EQ(BoxOf(BoundGroups({{"outline", column, std::vector<PT>(4, PT::CornerPoint), Kind::SatinColumn}})),
              (Box{0, 0, 100, 40}));
}

TEST(VodBounds, GroupsWithoutPointsTypesOrOutlineFlagAreHandled)
{
    // The closing true makes the group report a count with a null points pointer. A walk that
    // trusted the count alone would read through null; the box has to stay empty.
    EXPECT_TRUE(BoundGroups({{"outline", {{5, 5}, {9, 9}}, {}, Kind::ClosedOutline, 1, true}}).IsEmpty());
    EXPECT_TRUE(BoundGroups({{"outline", {}, {}, Kind::OpenLine}}).IsEmpty());
    // No types: the raw points only.
    EXPECT_EQ(BoxOf(BoundGroups({{"outline", {{5, 5}, {9, 1}}, {}, Kind::SatinColumn}})), (Box{5, 1, 9, 5}));

    GroupsObject object({{"outline", {{0, 0}}, {}, Kind::SeparatePoints, EnumData::kFlagGeometry},
                         {"handle", {{500, 500}}, {}, Kind::SeparatePoints, 0}});
    // With true only groups carrying kFlagGeometry count, so the handle at (500, 500) is left out;
    // with false both groups do.
    EXPECT_EQ(BoxOf(Bounds::BoundObjPts(object, EnumPointParameters{}, true)), (Box{0, 0, 0, 0}));
    EXPECT_EQ(BoxOf(Bounds::BoundObjPts(object, EnumPointParameters{}, false)), (Box{0, 0, 500, 500}));

    // Named walks: one per prefix.
    static const char names[] = "hand\0";
    // A name matches by its beginning, so "hand" picks "handle" and the outline's (0, 0) does not
    // enter the box.
    EXPECT_EQ(BoxOf(BoundGroups({{"outline", {{0, 0}}, {}}, {"handle", {{500, 500}}, {}}}, 0, names)), (Box{500, 500, 500, 500}));

    CShapeList shapes;
    shapes.push_back(std::shared_ptr<MyObject>(new GroupsObject({{"a", {{-3, 4}}, {}}})));
    shapes.push_back(std::shared_ptr<MyObject>(new GroupsObject({{"a", {{7, -2}}, {}}})));
    // The list form joins the boxes of its objects: x from -3 to 7 and y from -2 to 4.
    EXPECT_EQ(BoxOf(Bounds::BoundObjPts(shapes, EnumPointParameters{}, false)), (Box{-3, -2, 7, 4}));
}

TEST(VodBounds, TheReceiverCopiesGroupsAndFiltersByPrefix)
{
    GroupsObject object({{"outline", {{1, 2}, {3, 4}}, {PT::CornerPoint, PT::CurvePoint}, Kind::OpenLine},
                         {"hole.1", {{5, 6}}, {}, Kind::ClosedOutline},
                         {"hole.2", {{7, 8}}, {}, Kind::ClosedOutline, 0, true}});
    struct Case {
        std::vector<std::string> include, exclude;
        std::vector<std::string> kept;
    };
    // Empty lists keep everything. A group that matches both lists is kept, so including wins over
    // excluding, and once an include list is given, groups that match nothing in it are dropped.
    for (const Case& c : {Case{{}, {}, {"outline", "hole.1", "hole.2"}}, Case{{}, {"hole"}, {"outline"}},
                          Case{{"hole"}, {"hole"}, {"hole.1", "hole.2"}}, Case{{"out"}, {"hole"}, {"outline"}}}) {
        EnumPointDataHelperRO receiver;
        // The prefixes must be in place before the enumeration, since they decide which groups are
        // held afterwards.
        receiver.includePrefixes = c.include;
        receiver.excludePrefixes = c.exclude;
        object.EnumPointData(receiver, nullptr, EnumPointParameters{});
        std::vector<std::string> kept;
        for (const auto& g : receiver.groups)
            kept.push_back(g->name);
        EXPECT_EQ(kept, c.kept);
    }
    EnumPointDataHelperRO receiver;
    object.EnumPointData(receiver, nullptr, EnumPointParameters{});
    object.groups.clear(); // the copies stay valid
    const auto& outline = *receiver.groups[0];
    ASSERT_EQ(outline.data.count, 2u);
    // The copied record points into the receiver's own vector and not at the emitter's data, which
    // is what lets it outlive the object's groups.
    EXPECT_EQ(outline.data.points, outline.points.data());
    EXPECT_EQ(outline.data.curveTypes[1], PT::CurvePoint);
    EXPECT_EQ(outline.points[1], (PointI{3, 4}));
    EXPECT_EQ(receiver.groups[1]->data.curveTypes, nullptr);
    // A null points pointer stays null in the copy although the count is still 1, so a reader must
    // test the pointer and not only the count.
    EXPECT_EQ(receiver.groups[2]->data.points, nullptr);
    EXPECT_EQ(receiver.groups[2]->data.count, 1u);
}

TEST(VodBounds, AFarHandleCountsForProcessButNotForTheOutline)
{
    // One Bézier segment from (0, 0) to (100, 0) with a handle out at (50, 1000).
    const std::vector<PointI> pts{{0, 0}, {0, 0}, {50, 1000}, {50, 0}, {100, 0}, {100, 0}};
    const std::vector<PT> types{PT::BezierHandle, PT::BezierCorner, PT::BezierHandle,
                               PT::BezierHandle, PT::BezierCorner, PT::BezierHandle};
    const GroupSpec group{"outline", pts, types, Kind::OpenLine};
    // Process takes the raw control points, so the handle itself sets the maximum.
    EXPECT_EQ(BoundGroups({group}).maxY, 1000);

    GroupsObject object({group});
    CVodList list;
    list.push_back(object);
    list.items[0].flags = SelectedBit;
    const OutlinePointBounds outline = GetOutlinePointBounds(MakeViewC(list), true);
    ASSERT_TRUE(outline.valid);
    EXPECT_EQ(outline.min, (PointI{0, 0}));
    EXPECT_EQ(outline.max.x, 100);
    EXPECT_LT(outline.max.y, 1000);
    // With controls at heights 1000 and 0 the curve's height is 3(1 - t)²t * 1000, which peaks at
    // t = 1/3 with about 444. That lies between the two limits tested.
    EXPECT_GT(outline.max.y, 100); // the drawn curve bulges towards the handle

    list.items[0].flags = 0;
    // With true only selected objects count. None is selected now, so the result is marked
    // invalid, while false still takes the object.
    EXPECT_FALSE(GetOutlinePointBounds(MakeViewC(list), true).valid);
    EXPECT_TRUE(GetOutlinePointBounds(MakeViewC(list), false).valid);
}

TEST(VodBounds, StitchesWidenByTheNeedlePadAndAppliques)
{
    CVodList list = MakeList("C");
    auto object = std::make_shared<GroupsObject>();
    list.items.push_back(VodListObj{0, object, ""});
    std::vector<std::shared_ptr<const MyObject>> all{list.items[0].object, object};

    Bounds none;
    none.BoundStitches(all, *object, 0);
    // An object without stitches leaves the box empty; the pad alone does not create one.
    EXPECT_TRUE(none.IsEmpty());

    AddStitch(*object, {0, 0}, QorSoftware::Qh4::EmbStitchType::Stitch);
    Bounds single;
    single.BoundStitches(all, *object, 0);
    EXPECT_EQ(BoxOf(single), (Box{-4, -4, 4, 4}));
    Bounds scaled;
    scaled.BoundStitches(all, *object, 0, 2.0f);
    EXPECT_EQ(BoxOf(scaled), (Box{-5, -5, 5, 5})); // pad 4 + 2/2, truncated
    Bounds zeroScale;
    zeroScale.BoundStitches(all, *object, 0, 0.0f);
    // A scale of 0 adds nothing to the pad of 4 and must not be divided by.
    EXPECT_EQ(BoxOf(zeroScale), (Box{-4, -4, 4, 4}));

    auto applique = std::make_unique<QorSoftware::Qh4::AppliqueData>();
    applique->shapes.push_back({{{10, 10}, true}, {{30, 10}, true}, {{30, 20}, true}, {{10, 10}, true}});
    // The record's own position lies far from its outline, so the box shows which of the two was
    // counted.
    QorSoftware::Qh4::CEmbStitch s({500, 500}, QorSoftware::Qh4::EmbStitchType::Applique, false, true);
    s.stitchData = std::move(applique);
    object->GetStitchBuffer()->Add(s);
    CShapeList shapes;
    shapes.push_back(list.items[0].object);
    shapes.push_back(std::shared_ptr<MyObject>(object));
    Bounds withApplique;
    withApplique.BoundStitches(shapes.entries(), *object, 0);
    // The outline reaches (30, 20), and the pad of 4 makes that (34, 24). The record's position at
    // (500, 500) is not counted, and the minimum still comes from the stitch at (0, 0).
    EXPECT_EQ(BoxOf(withApplique), (Box{-4, -4, 34, 24}));
    Bounds scaledApplique;
    scaledApplique.BoundStitches(shapes.entries(), *object, 1.0f, 0);
    // The pad is 6 here: 0 - 6 = -6 and 500 + 6 = 506.
    EXPECT_EQ(BoxOf(scaledApplique), (Box{-6, -6, 506, 506})); // the appliqué record as a position
}

TEST(VodBounds, TheColumnSideChainFollowsTheGroupsForm)
{
    std::vector<PointI> pts{{0, 0}, {0, 40}, {50, 0}, {50, 40}, {100, 0}, {100, 40}};
    std::vector<PT> types(6, PT::CurvePoint);
    EnumData group;
    // The group only holds raw pointers, so pts and types must outlive it.
    group.points = pts.data();
    group.curveTypes = types.data();
    group.count = 6;
    group.type = Kind::SatinColumn;
    // Points alternate between the sides, so the first side is (0, 0), (50, 0), (100, 0), and the
    // chain must start and end on its outer points.
    const ColumnSides sides = ExtractColumnSides(group, true);
    const auto chain = VodCurveToPolyCubicBezier(group, sides.first);
    ASSERT_TRUE(chain);
    ASSERT_GE(chain->size(), 4u);
    EXPECT_EQ(chain->front(), (QorSoftware::CommonTypes::PointF{0, 0}));
    EXPECT_EQ(chain->back(), (QorSoftware::CommonTypes::PointF{100, 0}));

    group.type = Kind::OpenLine;
    // The side is unchanged; the group's type alone makes the call refuse. A column without curve
    // types is refused in the same way.
    EXPECT_FALSE(VodCurveToPolyCubicBezier(group, sides.first));
    group.type = Kind::SatinColumn;
    group.curveTypes = nullptr;
    EXPECT_FALSE(VodCurveToPolyCubicBezier(group, sides.first));
}
