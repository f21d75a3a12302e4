/*
 * Checks the picking and editing of points on shown objects: which point lies nearest a click, how
 * a click changes the type of a node, and before which point a new one goes in. The helpers build
 * groups of points with fixed coordinates, a GroupsObject offers them to a tester or an editing
 * function, and the expected answer is a path of the form name.index. A tester has to be aimed
 * with ResetTarget before EnumPointData feeds it points, since distances are measured from that
 * target.
 */
#include "VodApp/CanObj/HitTester.h"

#include "VodApp/tests/VodTestObjects.h"
#include "CanFileManager/DesignObjectsSatinType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware::VodApp;
using namespace VodTest;
using QorSoftware::CommonTypes::PointF;
using T = ECurvePointType;

namespace {

// Keeps no object for a hit: HitObjectPtr answers null and ClearDerived only resets an int, so the
// tests see the path and distance held by the base alone.
class NamedHitTester : public HitTesterT<int> {
public:
    void ClearDerived() override { best = 0; }
    const MyObject* HitObjectPtr() const override { return nullptr; }
};

// An empty types list makes an untyped group, which a tester still accepts as long as it has no
// pointFilter.
GroupSpec Group(const std::string& name, std::vector<PointI> points, std::vector<T> types,
                EnumData::Type kind = EnumData::Type::OpenLine, uint32_t flags = EnumData::kFlagGeometry)
{
    GroupSpec g;
    g.name = name;
    g.points = std::move(points);
    g.types = std::move(types);
    g.kind = kind;
    g.flags = flags;
    return g;
}

// A corner node at (0, 0) with its handles on it, and a smooth node at (100, 0).
GroupSpec TwoNodeOutline()
{
    return Group("outline", {{0, 0}, {0, 0}, {0, 0}, {90, 0}, {100, 0}, {110, 0}},
                 {T::BezierHandle, T::BezierCorner, T::BezierHandle, T::BezierHandle, T::BezierSmooth, T::BezierHandle});
}

// Rails from (0, 0) to (100, 0) and from (0, 50) to (100, 50), point by point or as
// Bezier triples, alternating between the rails.
GroupSpec Column(bool bezier)
{
    // Even indices are the first rail and odd ones the second, so index 2 is (100, 0) and index 3
    // is (100, 50).
    if (!bezier)
        return Group("column", {{0, 0}, {0, 50}, {100, 0}, {100, 50}}, std::vector<T>(4, T::CornerPoint),
                     EnumData::Type::SatinColumn);
    // The y loop runs inside the x loop, so whole triples alternate: indices 0 to 2 are the first
    // rail at x = 0, 3 to 5 the second rail there, and the nodes at x = 100 end up at 7 and 10.
    std::vector<PointI> points;
    std::vector<T> types;
    for (int32_t x : {0, 100})
        for (int32_t y : {0, 50})
            for (int32_t dx : {-10, 0, 10}) {
                points.push_back({x + dx, y});
                types.push_back(dx == 0 ? T::BezierSmooth : T::BezierHandle);
            }
    return Group("column", points, types, EnumData::Type::SatinColumn);
}

struct ChangeRun {
    bool result = false;
    int invalidations = 0;
    int changes = 0;
    // Stays null unless the change calls commitObject, so it also tells whether anything was
    // stored.
    std::unique_ptr<MyObject> committed;
};

ChangeRun ChangeNode(const MyObject& object, PointF click, float scale, T wanted)
{
    ChangeRun run;
    PerformPointChangeVBCObj target;
    // The return type is spelled out because a lambda without it returns by value, which would
    // mean a copy instead of the caller's object.
    target.getObject = [&object]() -> const MyObject& { return object; };
    target.commitObject = [&run](std::unique_ptr<MyObject> o) { run.committed = std::move(o); };
    run.result = PerformPointChangeVBC(click, target, scale, EnumPointParameters{}, wanted, [&run] { ++run.invalidations; },
                                       [&run] { ++run.changes; });
    return run;
}

} // namespace

TEST(HitTester, NodesComeBeforeHandlesAndHandlesOnTheirNodeAreDropped)
{
    GroupsObject object({Group("ignored", {{5, 5}}, {}, EnumData::Type::SeparatePoints, 4),
                         Group("nothing", {{5, 5}}, {}, EnumData::Type::SeparatePoints),
                         TwoNodeOutline()});
    object.groups[1].nullPoints = true;
    NamedHitTester tester;
    tester.ResetTarget(0, 0);
    object.EnumPointData(tester, "", EnumPointParameters{});
    EXPECT_EQ(tester.IndexPath(), "outline.1"); // not the handles 0 and 2 lying on it
    EXPECT_EQ(tester.hitDistanceSquared, 0);

    // A handle off its node is a candidate; a filter keeps to the node types.
    tester.ResetTarget(111, 0);
    // Handle 5 at (110, 0) has a squared distance of 1 and node 4 at (100, 0) one of 121, so the
    // handle wins until a filter removes it.
    object.EnumPointData(tester, "", EnumPointParameters{});
    EXPECT_EQ(tester.IndexPath(), "outline.5");
    // Aiming again also forgets the last hit; if its squared distance of 1 were kept, node 4 at
    // 121 could not replace it.
    tester.ResetTarget(111, 0);
    tester.pointFilter = [](T t) { return ShapeListObjects::IsBezierNode(int32_t(t)); };
    object.EnumPointData(tester, "", EnumPointParameters{});
    EXPECT_EQ(tester.IndexPath(), "outline.4");

    // Untyped groups offer nothing to a filter.
    GroupsObject untyped({Group("single", {{0, 0}}, {}, EnumData::Type::SeparatePoints)});
    // The filter set above stays in force across ResetTarget, which is why a point lying right on
    // the target is no hit here.
    tester.ResetTarget(0, 0);
    untyped.EnumPointData(tester, "", EnumPointParameters{});
    EXPECT_EQ(tester.hitDistanceSquared, HitTesterBase::kNoHitDistanceSquared);
    EXPECT_EQ(tester.hitName, "");
}

// The lead of "b" is (1 + x)^2 - (1 - x)^2 = 4x, so the switch from "a" to "b" falls at x =
// 0.0025. The cases lie on both sides of it.
TEST(HitTester, AnEarlierPointKeepsTiesWithinOneHundredth)
{
    struct Case {
        float x;
        const char* path;
    };
    // "a" at (-1, 0) is offered first, "b" at (1, 0) second, (1 - x)^2 against (1 + x)^2.
    const Case cases[] = {
        {0.0f, "a.0"},      // equal
        {0.00125f, "a.0"},  // b closer by 0.005
        {0.01f, "b.0"},     // b closer by 0.04
        {-0.01f, "a.0"},
    };
    GroupsObject object({Group("a", {{-1, 0}}, {}, EnumData::Type::SeparatePoints),
                         Group("b", {{1, 0}}, {}, EnumData::Type::SeparatePoints)});
    for (const Case& c : cases) {
        HitTester2 tester;
        tester.ResetTarget(c.x, 0);
        // A hit puts current into best, so the wrapper must be in place before the enumeration.
        // The check below compares the two pointers, not what they wrap.
        tester.current = std::make_shared<MyObjectWrapper>(nullptr);
        object.EnumPointData(tester, "", EnumPointParameters{});
        EXPECT_EQ(tester.IndexPath(), c.path) << c.x;
        EXPECT_EQ(tester.best, tester.current);
        tester.ClearDerived();
        EXPECT_EQ(tester.HitObjectPtr(), nullptr);
    }
}

TEST(HitTester, NodeTypeChangeWithinSixPixels)
{
    const GroupsObject object({TwoNodeOutline()});
    struct Case {
        const char* what;
        PointF click;
        float scale;
        T wanted;
        bool result;
        int invalidations;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The reach counts in pixels, units times scale: from x = 160 to node 4 at x = 100 is 60 x 0.1
    // = 6, which still hits, while 161 gives 6.1. The handle at (110, 0) is nearer but does not
    // take the click. A miss or an unusable scale invalidates nothing, a node that is found but
    // left as it is invalidates once, and a change twice.
    const Case cases[] = {
        {"smooth to corner", {100, 0}, 1, T::BezierCorner, true, 2},
        {"six pixels", {160, 0}, 0.1f, T::BezierCorner, true, 2},
        {"6.1 pixels", {161, 0}, 0.1f, T::BezierCorner, false, 0},
        {"the same type", {0, 0}, 1, T::BezierCorner, false, 1},
        {"a type the object does not set", {100, 0}, 1, T::CornerPoint, false, 1},
        {"scale 0", {100, 0}, 0, T::BezierCorner, false, 0},
        {"negative scale", {100, 0}, -1, T::BezierCorner, false, 0},
        {"no scale", {100, 0}, nan, T::BezierCorner, false, 0},
    };
    for (const Case& c : cases) {
        ChangeRun run = ChangeNode(object, c.click, c.scale, c.wanted);
        EXPECT_EQ(run.result, c.result) << c.what;
        EXPECT_EQ(run.invalidations, c.invalidations) << c.what;
        EXPECT_EQ(run.changes, c.result ? 1 : 0) << c.what;
        EXPECT_EQ(run.committed != nullptr, c.result) << c.what;
        // The dry run answers alike and stores nothing.
        EXPECT_EQ(PerformPointChangeVBC_DryRun(c.click, object, c.scale, EnumPointParameters{}, c.wanted), c.result)
            << c.what;
        if (run.committed) {
            // A cast to a reference throws if the commit delivers another class, so no null check
            // is needed.
            const auto& changed = dynamic_cast<const GroupsObject&>(*run.committed).groups[0];
            EXPECT_EQ(changed.types[4], T::BezierCorner) << c.what;
            // Turning the smooth node into a corner pulls its handle-in from (90, 0) onto the
            // node.
            EXPECT_EQ(changed.points[3], (PointI{100, 0})) << c.what;
        }
    }
    EXPECT_EQ(object.groups[0].types[4], T::BezierSmooth); // the shown object is never changed
}

TEST(HitTester, ConvertibleToBezierCurves)
{
    EXPECT_TRUE(VBC_IsObjectConvertibleToQorBezierCurves(*SquareAreaWithHoles(0, 10, 0, true)));
    const SArea satin(std::make_unique<SSatinArea>(), true, std::make_unique<SRunningStitch>(), true);
    EXPECT_FALSE(VBC_IsObjectConvertibleToQorBezierCurves(satin));
    EXPECT_FALSE(VBC_IsObjectConvertibleToQorBezierCurves(*RunAt(0, 0, 1, 1)));
}

TEST(HitTester, InsertPositionOnTheNearestCurve)
{
    struct Case {
        const char* what;
        std::vector<GroupSpec> groups;
        PointI click;
        QorSoftware::optional<std::string> path;
    };
    const auto line = [](const std::string& name, PointI a, PointI b, uint32_t flags = EnumData::kFlagGeometry) {
        return Group(name, {a, b}, {T::CornerPoint, T::CornerPoint}, EnumData::Type::OpenLine, flags);
    };
    // The answer names the point that ends the nearest segment, because a new point goes in before
    // it: a click on the line a.0 to a.1 gives a.1. At (50, 15) line "a" is 15 away and "b" only
    // 5, so "b" wins; at equal distance the first group does. In the outline, index 3 starts the
    // second triple, so inserting there splits no triple, whereas a Bezier column answers with the
    // node itself, 7 or 10.
    const Case cases[] = {
        {"every group flagged 8", {line("a", {0, 0}, {100, 0}, 8 | 1)}, {50, 0}, {}},
        {"the first group through the click", {line("a", {0, 0}, {100, 0}), line("b", {50, -50}, {50, 50})}, {50, 0},
         std::string("a.1")},
        {"the nearer group", {line("a", {0, 0}, {100, 0}), line("b", {0, 20}, {100, 20})}, {50, 15}, std::string("b.1")},
        {"a Bezier group ends its segment at the handle-in", {TwoNodeOutline()}, {50, 0}, std::string("outline.3")},
        {"points and legacy kinds are passed over",
         {Group("p", {{50, 0}}, {T::CornerPoint}, EnumData::Type::SeparatePoints),
          Group("l", {{50, 0}, {60, 0}}, {T::CornerPoint, T::CornerPoint}, EnumData::Type::LegacyRing)},
         {50, 0},
         {}},
        {"no types", {Group("u", {{0, 0}, {100, 0}}, {}, EnumData::Type::OpenLine)}, {50, 0}, {}},
        {"the first rail of a column", {Column(false)}, {50, 0}, std::string("column.2")},
        {"the second rail of a column", {Column(false)}, {50, 50}, std::string("column.3")},
        {"the first rail of a Bezier column", {Column(true)}, {50, 0}, std::string("column.7")},
        {"the second rail of a Bezier column", {Column(true)}, {50, 50}, std::string("column.10")},
    };
    for (const Case& c : cases) {
        const GroupsObject object(c.groups);
        EXPECT_EQ(NearestPointForInsertBefore(c.click, object), c.path) << c.what;
    }
}
