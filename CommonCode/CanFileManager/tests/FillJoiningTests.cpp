// Fills that the stitching split, joined again: the union of two outlines (checked
// against the polygon clipping library), the two outline joins and the rejoining pass
// over conversion records.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/StitchToObject/FillAreaRejoining.h"
#include "CanFileManager/StitchToObject/FillOutlineJoining.h"
#include "CanFileManager/StitchToObject/StitchToObject.h"
#include "CanFileManager/StitchToObject/StitchToObjectGeometry.h"
#include "Qh4Values/EmbThread.h"
#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

using namespace QorSoftware::StitchToCan;
using QorSoftware::CommonTypes::PointI;
using ShapeListObjects::ObjectTypes;
using ShapeListObjects::SFillStitch;

namespace {

// The ring's corners with points every `step` units along each side, as the union
// join's resampling gives them.
std::vector<PointI> Dense(const std::vector<PointI>& corners, int step = 10)
{
    std::vector<PointI> ring;
    for (size_t k = 0; k < corners.size(); ++k) {
        // The modulo takes the last corner back to the first, so the closing side gets points too.
        // The corners are therefore given open, without a repeated first point.
        const PointI a = corners[k], b = corners[(k + 1) % corners.size()];
        // The longer of the two axis extents sets the number of parts, and the division rounds
        // down, so the spacing can exceed step: a side of 25 units at step 10 gives 2 parts of
        // about 12 units.
        const int n = int(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / step);
        // Only the start corner and the points between are added, as the end corner is the start
        // of the next side. A side shorter than step has n = 0, and the lower limit of 1 still
        // keeps its corner and avoids a division by zero.
        for (int i = 0; i < std::max(n, 1); ++i)
            ring.push_back({a.x + (b.x - a.x) * i / std::max(n, 1), a.y + (b.y - a.y) * i / std::max(n, 1)});
    }
    // The ring is closed by repeating its first point, which needs at least one corner in the
    // input.
    ring.push_back(ring.front());
    return ring;
}

// The corners come out open and in a fixed order, so index 0 is (l, t) and index 2 is (r, b).
// Tests that set start and end points by index depend on this order.
std::vector<PointI> Rect(int l, int t, int r, int b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

ClipperLib::Path ToPath(const std::vector<PointI>& ring)
{
    ClipperLib::Path path;
    for (const PointI& p : ring)
        path.push_back({p.x, p.y});
    return path;
}

// What is compared between two unions. Area and hole count do not depend on where a ring starts or
// how many points lie on its sides, so rings from different algorithms can be held against each
// other.
struct UnionMeasure {
    double area = 0; // outer minus holes
    int holes = 0;
};

UnionMeasure ClipperUnion(const std::vector<PointI>& a, const std::vector<PointI>& b)
{
    ClipperLib::Clipper clipper;
    // The last argument marks the path as closed, so the open corner lists need no repeated first
    // point.
    clipper.AddPath(ToPath(a), ClipperLib::ptSubject, true);
    clipper.AddPath(ToPath(b), ClipperLib::ptClip, true);
    // A tree instead of a flat list of paths, because only its nodes tell whether a contour is a
    // hole.
    ClipperLib::PolyTree tree;
    // With the non-zero rule a simple ring counts as filled whichever way it winds.
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    UnionMeasure m;
    for (ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
        // The library's area is signed by the winding of the contour. The sign is dropped here and
        // the hole flag alone decides between adding and subtracting.
        m.area += node->IsHole() ? -std::fabs(ClipperLib::Area(node->Contour)) : std::fabs(ClipperLib::Area(node->Contour));
        m.holes += node->IsHole() ? 1 : 0;
    }
    return m;
}

// Takes the first ring as the outer outline and each later one as a hole, which is the order
// CombineTwoPolygons has to deliver. An empty result measures as area 0 without holes.
UnionMeasure OurUnion(const std::deque<std::vector<PointI>>& rings)
{
    UnionMeasure m;
    for (size_t k = 0; k < rings.size(); ++k) {
        // The function gives twice the area, so the halving is done in double to keep half units.
        // The absolute value makes the measure independent of the winding.
        const double area = std::fabs(double(DoubleRingArea(rings[k]))) / 2;
        m.area += k == 0 ? area : -area;
        m.holes += k == 0 ? 0 : 1;
    }
    return m;
}

// The outline is handed over as given, mostly open as Rect makes it, with type 1, a corner, for
// every point. The angle is in degrees, and the default density and pattern are the values the
// tests rely on when they leave them out.
std::shared_ptr<SFillStitch> Fill(const std::vector<PointI>& outline, int angle, int density = 4,
                                  uint32_t pattern = 3)
{
    std::vector<int32_t> types(outline.size(), 1);
    auto fill = std::make_shared<SFillStitch>(outline.data(), types.data(), int32_t(outline.size()));
    fill->angle = angle;
    fill->pattern = pattern;
    fill->SetSingleDensity(density);
    return fill;
}

std::shared_ptr<ShapeListObjects::SRunningStitch> Running(std::vector<PointI> points)
{
    std::vector<int32_t> types(points.size(), 1);
    return std::make_shared<ShapeListObjects::SRunningStitch>(points.data(), types.data(), int32_t(points.size()),
                                                              30u);
}

// The object may be null, as in the trim records. A test that passes a named pointer goes on
// sharing the object with the record and can use it after the record is gone.
S2CObject Rec(std::shared_ptr<ShapeListObjects::MyObject> o, int32_t first, int32_t last,
              ES2CObjectKind kind = ES2CObjectKind::Object)
{
    return MakeRecord(kind, std::move(o), first, last);
}

// Gives a copy, so the points outlive the object. Anything that is not a fill, or a fill without a
// shape or outline, gives an empty list instead of failing.
std::vector<PointI> OutlineOf(const ShapeListObjects::MyObject& o)
{
    const auto* fill = dynamic_cast<const SFillStitch*>(&o);
    return fill && fill->Shape() && fill->Shape()->outline ? fill->Shape()->outline->points : std::vector<PointI>{};
}

} // namespace

TEST(CombineTwoPolygons, UnionAgreesWithClipper)
{
    struct Case {
        const char* name;
        std::vector<PointI> a, b;
        int holes;
    };
    // An L and a bar that closes it into a frame around a 200 x 200 hole.
    const std::vector<PointI> ell{{0, 0}, {400, 0}, {400, 100}, {100, 100}, {100, 300}, {400, 300},
                                  {400, 400}, {0, 400}};
    // The expected areas are 150000 for the squares (twice 90000 less the overlap of 150 x 200),
    // 120000 for the shared side, and 150000 for the frame: 100000 for the L and 60000 for the
    // bar, less two overlaps of 100 x 50.
    const Case cases[] = {
        {"overlapping squares", Rect(0, 0, 300, 300), Rect(150, 100, 450, 400), 0},
        {"shared side", Rect(0, 0, 300, 200), Rect(300, 0, 600, 200), 0},
        {"frame", ell, Rect(300, 50, 500, 350), 1},
    };
    for (const Case& c : cases) {
        const auto a = Dense(c.a), b = Dense(c.b);
        std::deque<std::vector<PointI>> rings;
        ASSERT_TRUE(CombineTwoPolygons(a, b, rings, 12.0)) << c.name;
        // The library gets the bare corners and our join the dense rings. The extra points lie on
        // the sides, so both describe the same areas.
        const UnionMeasure ours = OurUnion(rings), clipper = ClipperUnion(c.a, c.b);
        EXPECT_EQ(ours.holes, c.holes) << c.name;
        EXPECT_EQ(ours.holes, clipper.holes) << c.name;
        // The tolerance is one percent of the library's area, so 1500 square units for the first
        // case.
        EXPECT_NEAR(ours.area, clipper.area, 0.01 * clipper.area) << c.name;
        for (const auto& ring : rings)
            EXPECT_EQ(ring.front(), ring.back()) << c.name;
        // The outer ring winds one way, holes the other.
        EXPECT_LE(QorSoftware::Maths::AreaOfPolygon(rings[0].data(), unsigned(rings[0].size()), false), 0) << c.name;
        // Starts at 1 because ring 0 is the outer outline, whose sign is checked above with the
        // opposite sense.
        for (size_t k = 1; k < rings.size(); ++k)
            EXPECT_GT(QorSoftware::Maths::AreaOfPolygon(rings[k].data(), unsigned(rings[k].size()), false), 0)
                << c.name;
    }
}

// The squares are 6 units apart, within the tolerance of 12, while the second pair is 100 units
// apart and has to be refused.
TEST(CombineTwoPolygons, GapsAreBridgedOnlyWithinTheTolerance)
{
    const auto a = Dense(Rect(0, 0, 200, 200)), b = Dense(Rect(206, 0, 406, 200));
    std::deque<std::vector<PointI>> rings;
    ASSERT_TRUE(CombineTwoPolygons(a, b, rings, 12.0));
    ASSERT_EQ(rings.size(), 1u);
    // The bridge adds the gap's strip to the two squares.
    const double area = std::fabs(double(DoubleRingArea(rings[0]))) / 2;
    // The two squares alone make 80000. The upper limit of 81200 adds the whole strip of 6 x 200,
    // so a bridge that fills only part of the gap passes as well.
    EXPECT_GE(area, 2 * 200.0 * 200.0);
    EXPECT_LE(area, 406.0 * 200.0);

    const auto far = Dense(Rect(300, 0, 500, 200));
    EXPECT_FALSE(CombineTwoPolygons(a, far, rings, 12.0));

    // A recognisable ring of one point is put into the output first, to show that a call refused
    // for an empty input leaves the caller's rings as they were.
    std::deque<std::vector<PointI>> untouched{{{1, 2}}};
    EXPECT_FALSE(CombineTwoPolygons({}, b, untouched, 12.0));
    EXPECT_FALSE(CombineTwoPolygons(a, {}, untouched, 12.0));
    ASSERT_EQ(untouched.size(), 1u);
    EXPECT_EQ(untouched[0].size(), 1u);
}

TEST(CombineTwoPolygons, AreaProductsDoNotOverflowFarFromTheOrigin)
{
    // Past 46,340 units a 32-bit product of two coordinates overflows.
    const int o = 1000000;
    const auto a = Dense(Rect(o, o, o + 300, o + 200)), b = Dense(Rect(o + 200, o, o + 500, o + 200));
    std::deque<std::vector<PointI>> rings;
    // The products here reach about 10^12, against a 32-bit limit of about 2.1 * 10^9. The
    // rectangles overlap by 100 units, so the union is 500 x 200.
    ASSERT_TRUE(CombineTwoPolygons(a, b, rings, 12.0));
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_NEAR(std::fabs(double(DoubleRingArea(rings[0]))) / 2, 500.0 * 200.0, 1.0);
}

TEST(JoinFillAreas, RectanglesAlongTheStitchDirectionShareAnEdge)
{
    // Stitch angle 0 runs along x; the rectangles meet on the line y = 200.
    auto first = Fill(Rect(0, 0, 400, 200), 0);
    auto second = Fill(Rect(0, 200, 400, 400), 0);
    // The first fill starts at its corner 0, (0, 0), and the second ends at its corner 2, (400,
    // 400). The joined fill must take its start from the first and its end from the second, as
    // checked below.
    first->SetStartIndex(0, ShapeListObjects::ESetIndexFailure::Accept);
    second->SetEndIndex(2, ShapeListObjects::ESetIndexFailure::Accept);
    // With 0 as the last argument the pair is refused although the edges coincide exactly; with 1
    // the same pair is joined.
    EXPECT_EQ(JoinFillAreas(first.get(), second.get(), 0), nullptr);

    auto joined = JoinFillAreas(first.get(), second.get(), 1);
    ASSERT_NE(joined, nullptr);
    const std::vector<PointI> outline = OutlineOf(*joined);
    // Where the two outlines meet, a corner of one falls on a corner of the other, and the joined
    // outline must not hold it twice in a row. The closing point is not compared with the first
    // one.
    for (size_t k = 1; k < outline.size(); ++k)
        EXPECT_FALSE(outline[k] == outline[k - 1]) << k;
    const auto box = QorSoftware::Maths::GetBoundingRectangle(outline.data(), int(outline.size()));
    EXPECT_EQ(box, (QorSoftware::CommonTypes::RectI{0, 0, 400, 400}));
    EXPECT_NEAR(std::fabs(double(DoubleRingArea(outline))) / 2, 400.0 * 400.0, 1.0);
    EXPECT_EQ(*joined->GetFirstPoint(nullptr), (PointI{0, 0}));
    EXPECT_EQ(*joined->GetLastPoint(nullptr), (PointI{400, 400}));
    EXPECT_EQ(joined->angle, 0);
    EXPECT_EQ(joined->GetDensityData().baseDensity, 4);

    // Side by side along the stitch direction the shared side runs across it.
    auto right = Fill(Rect(400, 0, 800, 200), 0);
    // The shared side x = 400 is at right angles to the stitch lines, so even a larger last
    // argument does not help. The union join below has no such condition and takes the same pair.
    EXPECT_EQ(JoinFillAreas(first.get(), right.get(), 5), nullptr);
    S2CObjects records{Rec(first, 0, 10), Rec(right, 11, 20)};
    // The numbers are the positions of the two fills in the records, which lets the join look at
    // what is stitched between them. The first fill has been joined before and is used again, so a
    // join must leave its inputs unchanged.
    auto united = JoinFillAreas2(first.get(), right.get(), 0, 1, records);
    ASSERT_NE(united, nullptr);
    const std::vector<PointI> u = OutlineOf(*united);
    EXPECT_NEAR(std::fabs(double(DoubleRingArea(u))) / 2, 800.0 * 200.0, 1.0);
}

TEST(JoinFillAreas, HolesAndPatterns)
{
    auto first = Fill(Rect(0, 0, 400, 200), 0, 4, 7);
    auto second = Fill(Rect(0, 200, 400, 400), 0, 4, 7);
    auto joined = JoinFillAreas(first.get(), second.get(), 2);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->pattern, 7u);
    auto other = Fill(Rect(0, 200, 400, 400), 0, 4, 9);
    joined = JoinFillAreas(first.get(), other.get(), 2);
    ASSERT_NE(joined, nullptr);
    // Different patterns do not prevent the join: 7 and 9 give a fill with pattern 3, while two
    // fills with pattern 7 keep it.
    EXPECT_EQ(joined->pattern, 3u);

    const std::vector<PointI> hole = Rect(100, 250, 200, 350);
    std::vector<int32_t> types(hole.size(), 1);
    // The hole is added to the second fill in place. That pair was joined above with the same last
    // argument, so the hole is the only reason for the refusal that follows.
    ASSERT_TRUE(second->AddHole(hole.data(), types.data(), int32_t(hole.size()),
                                ShapeListObjects::MyObjectWithHoles::VerifyLevel::BoundingRectangle));
    EXPECT_EQ(JoinFillAreas(first.get(), second.get(), 2), nullptr);

    // The union join keeps a hole clear of the other fill.
    S2CObjects records{Rec(first, 0, 1), Rec(second, 2, 3)};
    auto united = JoinFillAreas2(first.get(), second.get(), 0, 1, records);
    ASSERT_NE(united, nullptr);
    ASSERT_NE(united->Shape(), nullptr);
    // The hole spans y from 250 to 350 and so stays 50 units clear of the shared line y = 200. It
    // must come through the union as a hole of the joined fill.
    EXPECT_EQ(united->Shape()->holes.size(), 1u);
}

TEST(JoinFillAreas2, RefusesFillsApartAndTravelOutside)
{
    // Density 1: the bounding rectangles grow by 1 each.
    auto a = Fill(Rect(0, 0, 200, 200), 0, 1);
    // After growing, the first rectangle ends at 201 and the second begins at 199 + gap. A gap of
    // 2 makes them touch at 201, while a gap of 3 leaves them apart at 201 and 202.
    for (const auto& [gap, joins] : {std::pair{3, false}, std::pair{2, true}}) {
        auto b = Fill(Rect(200 + gap, 0, 400 + gap, 200), 0, 1);
        S2CObjects records{Rec(a, 0, 1), Rec(b, 2, 3)};
        EXPECT_EQ(JoinFillAreas2(a.get(), b.get(), 0, 1, records) != nullptr, joins) << gap;
    }

    // A connecting run leaving the union: 50 units outside pass, 51 do not.
    auto b = Fill(Rect(200, 0, 400, 200), 0, 4);
    for (const auto& [outside, joins] : {std::pair{50, true}, std::pair{51, false}}) {
        // The stretch along y = -10 is as long as the value under test. The two legs across the
        // top edge of the union are 10 units outside each, the same in both cases.
        auto run = Running({{100, 100}, {100, -10}, {100 - outside, -10}, {100 - outside, 100}});
        S2CObjects records{Rec(a, 0, 1), Rec(run, 2, 4), Rec(b, 5, 6)};
        // The fills have densities 1 and 4 and still join when the travel allows it, so equal
        // density is not a condition of this function. RejoinFillAreas is where differing
        // densities keep fills apart.
        auto united = JoinFillAreas2(a.get(), b.get(), 0, 2, records);
        EXPECT_EQ(united != nullptr, joins) << outside;
    }
    // The fills touch and would join without the trim. Its record has no object, so the join has
    // to go by the kind of the record and must not read the object.
    S2CObjects withTrim{Rec(a, 0, 1), Rec(nullptr, 2, 2, ES2CObjectKind::Trim), Rec(b, 3, 4)};
    EXPECT_EQ(JoinFillAreas2(a.get(), b.get(), 0, 2, withTrim), nullptr);

    auto multi = Fill(Rect(200, 0, 400, 200), 0, 4);
    const int32_t densities[] = {3, 6};
    // Same outline and angle as the fill that was joined above, so the multiple density alone
    // causes the refusal.
    multi->SetMultiDensity(densities, 2);
    S2CObjects records{Rec(a, 0, 1), Rec(multi, 2, 3)};
    EXPECT_EQ(JoinFillAreas2(a.get(), multi.get(), 0, 1, records), nullptr);
}

TEST(RejoinFillAreas, SameSettingsAreJoined)
{
    S2CObjects empty;
    RejoinFillAreas(empty);
    EXPECT_TRUE(empty.empty());

    S2CObjects records{Rec(Fill(Rect(0, 0, 400, 200), 0), 3, 40), Rec(Running({{400, 200}, {400, 230}}), 40, 42),
                       Rec(Fill(Rect(0, 200, 400, 400), 0), 42, 90)};
    // The travel from (400, 200) to (400, 230) runs along the edge of the joined area, so it can
    // be dropped. The one record left must cover the stitches of all three, from 3 to 90, or
    // stitches would belong to no object.
    RejoinFillAreas(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].object->ObjectName(), ObjectTypes::FillStitch);
    EXPECT_EQ(records[0].firstStitch, 3);
    EXPECT_EQ(records[0].lastStitch, 90);

    // Three in a row become one, the joined fill compared with the third.
    S2CObjects three{Rec(Fill(Rect(0, 0, 400, 200), 0), 0, 10), Rec(Fill(Rect(0, 200, 400, 400), 0), 11, 20),
                     Rec(Fill(Rect(0, 400, 400, 600), 0), 21, 30)};
    RejoinFillAreas(three);
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0].lastStitch, 30);
}

TEST(RejoinFillAreas, DensityAngleAndBlockingRecords)
{
    // Outlines of more than five points, so that no fill is taken as a fragment.
    const auto pair = [](int densityA, int densityB, int angleA, int angleB) {
        // With a step of 100 a rectangle of 400 x 200 gets 4 + 2 + 4 + 2 points and the closing
        // one, 13 in all.
        S2CObjects r{Rec(Fill(Dense(Rect(0, 0, 400, 200), 100), angleA, densityA), 0, 10),
                     Rec(Fill(Dense(Rect(0, 200, 400, 400), 100), angleB, densityB), 11, 20)};
        return r;
    };
    const auto fill = [](int angle) { return Fill(Rect(0, 0, 1, 1), angle); };
    // Densities that differ by 1 count as the same, those that differ by 2 do not.
    EXPECT_TRUE(SameDensity(Fill(Rect(0, 0, 1, 1), 0, 4).get(), Fill(Rect(0, 0, 1, 1), 0, 5).get()));
    EXPECT_FALSE(SameDensity(Fill(Rect(0, 0, 1, 1), 0, 4).get(), Fill(Rect(0, 0, 1, 1), 0, 6).get()));
    // A stitch line has no direction, so angles repeat every 180 degrees: 0 and 174 are 6 apart
    // and count as the same, while 10 and 17 are 7 apart and do not.
    EXPECT_TRUE(SameAngle(fill(0).get(), fill(174).get()));
    EXPECT_FALSE(SameAngle(fill(10).get(), fill(17).get()));
    // Large negative angles have to be reduced as well: -1800003 is -3 after taking off 10000 half
    // turns, so it lies 3 degrees from 0.
    EXPECT_TRUE(SameAngle(fill(0).get(), fill(-1800003).get()));

    // The first fill has density 4 and angle 0 throughout. Each row changes one setting of the
    // second, once just inside the limit and once just beyond it.
    for (const auto& [densityB, angleB, joins] :
         {std::tuple{5, 0, true}, std::tuple{6, 0, false}, std::tuple{4, 174, true}, std::tuple{4, 7, false}}) {
        S2CObjects r = pair(4, densityB, 0, angleB);
        RejoinFillAreas(r);
        EXPECT_EQ(r.size(), joins ? 1u : 2u) << densityB << " " << angleB;
    }

    // Colour changes, columns and satins block the join, and so (unlike travel) does a
    // stop or a trim between the fills: they would be lost with the travel.
    const std::shared_ptr<ShapeListObjects::MyObject> blockers[] = {
        std::make_shared<ShapeListObjects::SColourStitch>(PointI{0, 200}),
        std::make_shared<ShapeListObjects::SStopStitch>(PointI{0, 200}),
        nullptr,
    };
    for (const auto& blocker : blockers) {
        S2CObjects b = pair(4, 4, 0, 0);
        // A null entry stands for the trim, whose record has no object. The colour change gets the
        // same record kind as the stop, so only its object tells the two apart.
        b.insert(b.begin() + 1, Rec(blocker, 11, 11, blocker ? ES2CObjectKind::Stop : ES2CObjectKind::Trim));
        RejoinFillAreas(b);
        // Without the blocker this pair would become one record. Three records mean that nothing
        // was joined and the blocker itself was kept.
        EXPECT_EQ(b.size(), 3u);
    }
}

TEST(RejoinFillAreas, SmallFillsGoButJoinedOnesStay)
{
    // Two tiny fills of four points disappear; a fill joined from two rectangles side by
    // side comes out as a closed ring of five points and stays.
    S2CObjects records{Rec(Fill(Rect(0, 0, 50, 50), 45), 0, 5), Rec(Fill(Rect(900, 900, 950, 950), 90), 6, 9),
                       Rec(std::make_shared<ShapeListObjects::SNormalStitch>(PointI{950, 950}, PointI{2000, 0}, 8), 9, 10),
                       Rec(Fill(Rect(2000, 0, 2200, 200), 0), 10, 20), Rec(Fill(Rect(2200, 0, 2400, 200), 0), 21, 30)};
    // The two rectangles at x = 2000 also start with four points each, so the joining has to come
    // before small fills are dropped, or they would be lost like the two tiny ones.
    RejoinFillAreas(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].object->ObjectName(), ObjectTypes::NormalStitch);
    EXPECT_EQ(records[1].object->ObjectName(), ObjectTypes::FillStitch);
    // The joined fill covers stitches 10 to 30. The connecting stitch before it stays, although
    // the fills it came from are gone.
    EXPECT_EQ(records[1].lastStitch, 30);
}

TEST(RejoinFillAreas, ZeroLengthStitchesAndMarkers)
{
    const auto stitch = [](PointI a, PointI b) { return std::make_shared<ShapeListObjects::SNormalStitch>(a, b, 8); };
    S2CObjects records{Rec(stitch({5, 5}, {5, 5}), 0, 1), Rec(Running({{0, 0}, {50, 0}}), 1, 3),
                       Rec(stitch({50, 0}, {50, 0}), 3, 4),
                       Rec(std::make_shared<ShapeListObjects::SStopStitch>(PointI{70, 70}), 4, 4, ES2CObjectKind::Stop)};
    // The zero-length stitch at the front has no record before it and stays. The one after the run
    // is removed and its stitch goes to the run, whose last stitch moves from 3 to 4.
    ReDivivirObjects(records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].object->ObjectName(), ObjectTypes::NormalStitch);
    EXPECT_EQ(records[1].lastStitch, 4);
    // The stop was recorded at (70, 70) and is moved to (50, 0), where the run before it ends.
    EXPECT_EQ(*records[2].object->GetFirstPoint(nullptr), (PointI{50, 0}));
}

TEST(RejoinFillAreas, TravelFollowsTheJoinedOutline)
{
    S2CObjects records{Rec(std::make_shared<ShapeListObjects::SNormalStitch>(PointI{-50, -50}, PointI{-3, -3}, 8), 0, 1),
                       Rec(Fill(Rect(0, 0, 400, 200), 0), 1, 10), Rec(Fill(Rect(0, 200, 400, 400), 0), 11, 20)};
    const auto* fill = dynamic_cast<SFillStitch*>(records[1].object.get());
    // Copied before the call, so that the expected point cannot change with the records.
    const PointI first = *fill->GetFirstPoint(nullptr);
    // The travel ended at (-3, -3), the start given as the old one, and has to be pulled to the
    // fill's present start. The old end given is the fill's own last point, so nothing has moved
    // on that side.
    CorrectLinkPositionsForFill(records, 1, PointI{-3, -3}, *fill->GetLastPoint(nullptr));
    EXPECT_EQ(*records[0].object->GetLastPoint(nullptr), first);
}

namespace {

// The objects stitched by their own generators, one after the other, as a sub-design.
QorSoftware::Qh4::CEmbSubDesign StitchObjects(const std::vector<std::shared_ptr<ShapeListObjects::MyObject>>& objects)
{
    using namespace QorSoftware;
    Qh4::CEmbSubDesign design;
    for (const auto& object : objects) {
        // Each object gets a fresh context, so no generator state passes from one object to the
        // next.
        auto ctx = ShapeListObjects::ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        object->CreateStitches(*ctx);
        // The buffer is read only after CreateStitches has filled it. A generator that makes
        // nothing adds no stitches, which the pattern fill test uses to skip itself.
        auto buffer = object->GetStitchBuffer();
        // Everything goes in as a plain stitch, with no jump or trim between objects. An object
        // that does not start where the one before ended is thus reached by one long stitch.
        for (auto it = buffer->BeginStitch(); it != buffer->EndStitch(); ++it)
            design.AddStitch(Qh4::CEmbStitch(it->pt, Qh4::EmbStitchType::Stitch, true, true));
    }
    // A single colour for the whole design, so no colour change separates the objects in the
    // conversion.
    design.SetColourCount(1);
    design.SetColour(0, Qh4::MakeSoldierBlue());
    return design;
}

} // namespace

TEST(StitchToObjectRoundTrip, LinesComeBackAsTheirKinds)
{
    // Each line begins at the point where the one before it ends, so the three are stitched
    // without connecting stitches that could blur where one kind stops.
    std::vector<PointI> runningPoints{{0, 0}, {600, 0}, {600, 400}};
    std::vector<PointI> doublePoints{{600, 400}, {1000, 400}, {1000, 700}};
    std::vector<PointI> triplePoints{{1000, 700}, {1600, 700}, {1600, 1200}};
    std::vector<int32_t> types(3, 1);
    auto running = std::make_shared<ShapeListObjects::SRunningStitch>(runningPoints.data(), types.data(), 3, 25u);
    auto twice = std::make_shared<ShapeListObjects::SDoubleStitch>(doublePoints.data(), types.data(), 3, 25u);
    auto triple = std::make_shared<ShapeListObjects::STripleStitch>(triplePoints.data(), types.data(), 3, 30u);
    const auto design = StitchObjects({running, twice, triple});
    S2CObjects records;
    ASSERT_TRUE(ConvertDesignToObjects(design, records));
    std::vector<ObjectTypes> kinds;
    // Single connecting stitches may appear between the lines and are left out here. The loop
    // below uses the same filter, so that its counter matches the order of the kinds checked.
    for (const auto& r : records)
        if (r.object && r.object->ObjectName() != ObjectTypes::NormalStitch)
            kinds.push_back(r.object->ObjectName());
    ASSERT_EQ(kinds, (std::vector<ObjectTypes>{ObjectTypes::RunningStitch, ObjectTypes::DoubleStitch,
                                               ObjectTypes::TripleStitch}));
    const auto boundsOf = [](const ShapeListObjects::MyObject& o) {
        std::vector<PointI> points;
        // The function takes a non-const pointer, while the helper is called with const records,
        // hence the cast.
        CollectObjectShapePoints(const_cast<ShapeListObjects::MyObject*>(&o), &points, nullptr, nullptr);
        return QorSoftware::Maths::GetBoundingRectangle(points.data(), int(points.size()));
    };
    size_t k = 0;
    for (const auto& r : records) {
        if (!r.object || r.object->ObjectName() == ObjectTypes::NormalStitch)
            continue;
        const std::vector<PointI>* sources[] = {&runningPoints, &doublePoints, &triplePoints};
        // The check of the kinds above has made sure of three records. The limit of 2 keeps the
        // index within the array even if the two filters were ever to differ.
        const auto& source = *sources[std::min<size_t>(k++, 2)];
        const auto expected = QorSoftware::Maths::GetBoundingRectangle(source.data(), 3);
        const auto got = boundsOf(*r.object);
        EXPECT_LE(std::abs(got.left - expected.left), 3);
        EXPECT_LE(std::abs(got.top - expected.top), 3);
        EXPECT_LE(std::abs(got.right - expected.right), 3);
        EXPECT_LE(std::abs(got.bottom - expected.bottom), 3);
    }
}

TEST(StitchToObjectRoundTrip, PatternFillComesBackAsAFill)
{
    // Without underlay, which would come back as a fill of its own.
    auto fill = Fill(Rect(0, 0, 600, 400), 0, 4);
    fill->underlay = 0;
    const auto design = StitchObjects({fill});
    if (design.GetStitchCount() == 0)
        GTEST_SKIP() << "no pattern-fill stitching installed here";
    S2CObjects records;
    ASSERT_TRUE(ConvertDesignToObjects(design, records));
    // Fills are counted and each one is measured, so a fill that comes back in two parts fails the
    // test even if one of them fits. Records of other kinds are allowed.
    int fills = 0;
    for (const auto& r : records)
        if (r.object && r.object->ObjectName() == ObjectTypes::FillStitch) {
            ++fills;
            const std::vector<PointI> outline = OutlineOf(*r.object);
            const auto box = QorSoftware::Maths::GetBoundingRectangle(outline.data(), int(outline.size()));
            // The rows run along x, so their ends mark the left and right sides closely. Top and
            // bottom are known only to about a row of stitches, hence the wider tolerance there.
            EXPECT_LE(std::abs(box.left - 0), 3);
            EXPECT_LE(std::abs(box.top - 0), 6);
            EXPECT_LE(std::abs(box.right - 600), 3);
            EXPECT_LE(std::abs(box.bottom - 400), 6);
        }
    EXPECT_EQ(fills, 1);
}

TEST(StitchToObjectRoundTrip, SatinColumnComesBackAsASatin)
{
    // Rungs across x from 0 to 40, every 100 units down.
    std::vector<PointI> rungs;
    // Seven rungs from y = 0 to 600 give 14 points, alternating between the left side at 0 and the
    // right side at 40. The count passed on below is that of points, not of rungs.
    for (int y = 0; y <= 600; y += 100) {
        rungs.push_back({0, y});
        rungs.push_back({40, y});
    }
    std::vector<int32_t> types(rungs.size(), 1);
    auto satin = std::make_shared<ShapeListObjects::SContinuousSatin>();
    satin->SetSatinPoints(rungs.data(), types.data(), int32_t(rungs.size()));
    satin->densityData = ShapeListObjects::Properties::FillDensityData2::FromSingleDensity(4);
    const auto design = StitchObjects({satin});
    // The rungs themselves have only 14 points, so more than 20 stitches show that the column was
    // filled between them.
    ASSERT_GT(design.GetStitchCount(), 20u);
    S2CObjects records;
    ASSERT_TRUE(ConvertDesignToObjects(design, records));
    std::vector<ObjectTypes> kinds;
    for (const auto& r : records)
        if (r.object && r.object->ObjectName() != ObjectTypes::NormalStitch)
            kinds.push_back(r.object->ObjectName());
    // The whole list is compared, so a column split into two satins, or one with a running stitch
    // left over, fails as well.
    ASSERT_EQ(kinds, std::vector<ObjectTypes>{ObjectTypes::ContinuousSatin});
    for (const auto& r : records)
        if (r.object && r.object->ObjectName() == ObjectTypes::ContinuousSatin) {
            std::vector<PointI> points;
            CollectObjectShapePoints(r.object.get(), &points, nullptr, nullptr, "");
            const auto box = QorSoftware::Maths::GetBoundingRectangle(points.data(), int(points.size()));
            EXPECT_LE(std::abs(box.left - 0), 4);
            EXPECT_LE(std::abs(box.right - 40), 4);
            EXPECT_LE(std::abs(box.top - 0), 8);
            EXPECT_LE(std::abs(box.bottom - 600), 8);
        }
}

TEST(JoinFillAreas2, AreasHoldFarFromTheOriginWhateverTheOutlineStart)
{
    // The stored outlines are open: their area needs the closing edge, or it depends on
    // where the outline starts (and far out it comes out larger than the union).
    const int o = 100000;
    // Without the closing edge a ring's sum can miss a term such as 100000 * 200 = 2 * 10^7, far
    // more than the 80000 of twice a square's area. Which edge is missing depends on the start, so
    // all four starts are tried.
    for (int start = 0; start < 4; ++start) {
        std::vector<PointI> left = Rect(o, o, o + 200, o + 200), right = Rect(o + 200, o, o + 400, o + 200);
        std::rotate(left.begin(), left.begin() + start, left.end());
        // The right square is rotated the opposite way, so the start pairs are 0 and 3, 1 and 2, 2
        // and 1, 3 and 0.
        std::rotate(right.begin(), right.begin() + (3 - start), right.end());
        auto a = Fill(left, 0), b = Fill(right, 0);
        S2CObjects records{Rec(a, 0, 1), Rec(b, 2, 3)};
        auto united = JoinFillAreas2(a.get(), b.get(), 0, 1, records);
        ASSERT_NE(united, nullptr) << start;
        EXPECT_NEAR(std::fabs(double(DoubleRingArea(OutlineOf(*united)))) / 2, 400.0 * 200.0, 1.0) << start;
    }
}

TEST(JoinFillAreas, OutlinesOfCorruptSizeAreNotJoined)
{
    // Edges billions of units long along the stitch direction: rasterised or resampled
    // they would take gigabytes.
    const int big = 2000000000;
    // Each coordinate fits in 32 bits, but the width of 4000000000 does not, so the size has to be
    // measured in a wider type before it can be refused. Apart from their size the rectangles meet
    // like those joined in the first test.
    auto first = Fill(Rect(-big, 0, big, 200), 0);
    auto second = Fill(Rect(-big, 200, big, 400), 0);
    EXPECT_EQ(JoinFillAreas(first.get(), second.get(), 3), nullptr);
    S2CObjects records{Rec(first, 0, 1), Rec(second, 2, 3)};
    EXPECT_EQ(JoinFillAreas2(first.get(), second.get(), 0, 1, records), nullptr);
}

TEST(CombineTwoPolygons, BandedCrossingTestAgreesWithThePlainOne)
{
    // Rings with long and short edges, horizontal runs and points on band borders;
    // queries at integer, third and random positions.
    std::vector<std::vector<PointI>> rings{Dense(Rect(0, 0, 300, 200)),
                                           {{0, 0}, {1000, 0}, {1000, 10}, {10, 10}, {10, 990}, {1000, 990},
                                            {1000, 1000}, {0, 1000}},
                                           {{5, 5}}};
    std::vector<PointI> star;
    // The points alternate between radius 400 and 120 around (500, 500), which gives many steep
    // edges. As 41 is odd, the last point and the first are both outer ones.
    for (int k = 0; k < 41; ++k) {
        const double a = 2 * 3.141592653589793 * k / 41, r = k % 2 ? 120 : 400;
        star.push_back({int(std::lround(500 + r * std::cos(a))), int(std::lround(500 + r * std::sin(a)))});
    }
    rings.push_back(star);
    // A fixed seed gives the same queries in every run, so a mismatch can be reproduced.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 16 bits are at most 65535, so the value stays positive before the remainder.
        // The results run from -100 to 1099 and so reach past the rings on all sides.
        return int(seed >> 16) % 1200 - 100;
    };
    // The first ring is closed by a repeated point and the others are open, so both tests must
    // handle either form. The ring of one point has no area, and the banded test must cope with it
    // too.
    for (const auto& ring : rings) {
        const CRingCrossings banded(ring);
        for (int q = 0; q < 3000; ++q) {
            // The remainder of q by 3 adds 0, 1/3 or 2/3 to x. For y the fraction is also dropped
            // at every fifth query, so that points exactly level with corners and horizontal edges
            // occur with fractional x as well, as at q = 5.
            const double x = next() + (q % 3) / 3.0, y = next() + (q % 5 == 0 ? 0.0 : (q % 3) / 3.0);
            ASSERT_EQ(banded.Inside(x, y), CrossingsInside(ring, x, y)) << x << " " << y;
        }
    }
}
