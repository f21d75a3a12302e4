/*
 * Checks the block envelope, a top and a bottom row of points between which lettering is bent,
 * along with the drag constraints and preset styles that shape it. The tests lay a tracker out
 * over a box or write points straight into its store, change it, and compare points, side types or
 * the address of the store. One global index runs through the top row first and then the bottom
 * row, and y grows downwards, so a raised point has the smaller y. Layout happens once: a chosen
 * style waits for the first bounds, and later bounds leave the points alone. The closing tests
 * cover the stored bytes and the text dump.
 */
#include "Lettering/Trackers/BlockConstraints.h"
#include "Lettering/Trackers/BlockTrackerPresets.h"
#include "Lettering/Trackers/LLBlockTracker.h"

#include "Fundamentals/BaseArchiver.h"
#include "TrackerBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace LetterLib;
using TrackerTest::Bytes;
using Side = LLBlockTracker::ESide;
using Type = EBlockTrackerType;

namespace {

// Returns the side by value. A change to the tracker installs another store, so a reference into
// the old one could dangle, while this copy can still be compared afterwards.
std::vector<PointF> Points(const LLBlockTracker& t, Side side)
{
    return t.Impl().points[std::size_t(side)];
}

// A tracker laid out over (0, 0, 100, 50) as the plain rectangle.
LLBlockTracker Rectangle(RectI bounds = RectI{0, 0, 100, 50})
{
    // With no style chosen, the first bounds give two line sides, the size constraint, even
    // distribution and reflection. Tests that want to change one side alone must therefore switch
    // reflection off first.
    LLBlockTracker t;
    t.InitializeTrackerBounds(bounds);
    return t;
}

// A store of the given sides, constraint and distribution.
BlockTrackerImpl Store(std::vector<PointF> top, std::vector<PointF> bottom, EBlockConstraint kind, bool even = false)
{
    // Fills in points and constraints and leaves the side types at their defaults. The caller
    // passes the constraint to MovePoint again as its own argument.
    BlockTrackerImpl s;
    s.points = {std::move(top), std::move(bottom)};
    s.constraints = {kind, even};
    return s;
}

const BlockValidator kAccept = [](const BlockTrackerImpl&) { return true; };

// Serialize serves both directions, and the archiver type makes this a read. A refused record
// answers false, while bytes that end after the head throw ReadRanOutOfBytes, so callers have to
// expect both outcomes.
bool Load(LLBlockTracker& t, const Bytes& bytes)
{
    QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver> r(bytes);
    return t.Serialize(r);
}

// Copies the float's bytes through memcpy, which avoids reading it through an unrelated pointer
// type. The bytes come out in the machine's own order, so the expected records hold where that
// order is also the stored one.
void PutFloat(Bytes& out, float v)
{
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

} // namespace

TEST(BlockTracker, NewTrackerBecomesThePlainRectangleOverItsBounds)
{
    LLBlockTracker fresh;
    EXPECT_EQ(fresh.Impl().PointCount(), 0u);
    EXPECT_EQ(fresh.GetConstraints().kind, EBlockConstraint::free);
    EXPECT_TRUE(fresh.GetConstraints().evenDistribution);
    EXPECT_EQ(fresh.GetSideInfo(Side::top).type, Type::simpleQorCurve);
    EXPECT_FALSE(fresh.IsReflectTopBottom());
    // An empty envelope answers empty results and no hit.
    EXPECT_EQ(fresh.GetTrackerRect(), RectF{});
    // With no points there is neither a handle to find nor an inside, so the hit test answers
    // Outside even at the origin. The drag of point 0 below must likewise cope with an index that
    // has no point.
    EXPECT_EQ(fresh.GetTrackerControlPoint(PointI{0, 0}, 1, true), LLAnchor(Outside));
    EXPECT_EQ(fresh.GetTrackerRotateHandle(), PointI{});
    fresh.MoveHandle(5, 5, LLAnchor(BlockPoint, 0), false, false);
    EXPECT_TRUE(fresh.GetPolyBezierF().empty());
    EXPECT_FALSE(fresh.IsSimpleRect());

    LLBlockTracker t = Rectangle(RectI{10, 20, 110, 70});
    EXPECT_EQ(Points(t, Side::top), (std::vector<PointF>{{10, 20}, {110, 20}}));
    EXPECT_EQ(Points(t, Side::bottom), (std::vector<PointF>{{10, 70}, {110, 70}}));
    EXPECT_EQ(t.GetSideInfo(Side::top).type, Type::line);
    EXPECT_EQ(t.GetSideInfo(Side::bottom).type, Type::line);
    EXPECT_EQ(t.GetConstraints().kind, EBlockConstraint::size);
    EXPECT_TRUE(t.GetConstraints().evenDistribution);
    EXPECT_TRUE(t.IsReflectTopBottom());
    EXPECT_TRUE(t.IsSimpleRect());
    // RectI holds left, top, right and bottom, but RectF holds left, top, width and height: bounds
    // of 10 to 110 and 20 to 70 become a size of 100 by 50. The rotation point is the middle of
    // that box, (60, 45).
    EXPECT_EQ(t.GetTrackerRect(), (RectF{10, 20, 100, 50}));
    EXPECT_EQ(t.GetRotatePoint(), (PointF{60, 45}));
    EXPECT_FALSE(t.IsTrackerDeprecatedForLp2());
}

TEST(BlockTracker, SideLayoutsFollowTheirType)
{
    // Each case starts from raw points and sets one side type. A diamond's apex stands out from
    // the side by a quarter of its width: 100 wide gives 25, upwards for the top and downwards for
    // the bottom. A double diamond 90 wide puts its points at thirds, 30 and 60, raised by 22.5.
    // Ends that coincide are first opened to a width of 100, so (5, 5) gets its apex at (55, -20).
    // The line case asks for 7 points and still gets 2.
    struct Case {
        const char* what;
        Side side;
        std::vector<PointF> before;
        Type type;
        uint32_t count;
        std::vector<PointF> after;
    } cases[] = {
        {"line keeps its ends", Side::top, {{0, 0}, {30, 5}, {60, 9}, {100, 0}}, Type::line, 7, {{0, 0}, {100, 0}}},
        {"top diamond", Side::top, {{0, 0}, {100, 0}}, Type::diamond, 3, {{0, 0}, {50, -25}, {100, 0}}},
        {"bottom diamond", Side::bottom, {{0, 80}, {100, 80}}, Type::diamond, 3, {{0, 80}, {50, 105}, {100, 80}}},
        {"closed diamond opens", Side::top, {{5, 5}, {5, 5}}, Type::diamond, 3, {{5, 5}, {55, -20}, {105, 5}}},
        {"double diamond", Side::top, {{0, 0}, {90, 0}}, Type::doubleDiamond, 4,
         {{0, 0}, {30, -22.5f}, {60, -22.5f}, {90, 0}}},
        {"empty side grows", Side::top, {}, Type::line, 2, {{0, 0}, {25, 0}}},
        {"curve keeps a longer side", Side::top, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}},
         Type::simpleQorCurve, 4, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}}},
        {"unknown type keeps its points", Side::top, {{0, 0}, {7, 7}}, Type(9), 5, {{0, 0}, {7, 7}}},
    };
    for (const Case& c : cases) {
        LLBlockTracker t;
        BlockTrackerImpl& s = t.MakeImplForUpdating();
        s.points[std::size_t(c.side)] = c.before;
        // Turned off so that inner points keep the x the side type gave them and are not spread
        // again afterwards.
        s.constraints.evenDistribution = false;
        t.SetSideInfo(c.side, c.type, c.count);
        EXPECT_EQ(Points(t, c.side), c.after) << c.what;
        EXPECT_EQ(t.GetSideInfo(c.side).type, c.type) << c.what;
        // A new tracker has reflection off, so setting one side must leave the other without
        // points.
        EXPECT_TRUE(Points(t, c.side == Side::top ? Side::bottom : Side::top).empty()) << c.what;
    }
    // A curve side that grows takes its points from its own outline, ends kept.
    LLBlockTracker t = Rectangle(RectI{0, 0, 300, 100});
    // With reflection left on, the bottom would also become a four-point curve, and the last check
    // of this test expects it to stay a two-point line.
    t.SetIsReflectTopBottom(false);
    t.SetSideInfo(Side::top, Type::simpleQorCurve, 4);
    const auto top = Points(t, Side::top);
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top.front(), (PointF{0, 0}));
    EXPECT_EQ(top.back(), (PointF{300, 0}));
    // Four points over a width of 300 leave three equal gaps, hence x at 100 and 200.
    EXPECT_EQ(top[1].x, 100);
    EXPECT_EQ(top[2].x, 200);
    EXPECT_EQ(Points(t, Side::bottom).size(), 2u);
}

// Reflection works at two moments: when a side is set, in either direction, and when the flag is
// switched on, which brings the bottom to the top's type and count.
TEST(BlockTracker, ReflectionGivesTheOtherSideTheSameTypeAndCount)
{
    for (Side side : {Side::top, Side::bottom}) {
        LLBlockTracker t = Rectangle();
        t.SetSideInfo(side, Type::simpleQorCurve, 5);
        for (Side s : {Side::top, Side::bottom}) {
            EXPECT_EQ(t.GetSideInfo(s).type, Type::simpleQorCurve);
            EXPECT_EQ(t.GetSideInfo(s).count, 5u);
        }
    }
    LLBlockTracker t = Rectangle();
    t.SetIsReflectTopBottom(false);
    t.SetSideInfo(Side::top, Type::arch, 3);
    EXPECT_EQ(t.GetSideInfo(Side::bottom).type, Type::line);
    // The bottom was still a line because reflection was off while the top became an arch. Turning
    // the flag on is enough to carry the arch and its count of 3 across, without another
    // SetSideInfo.
    t.SetIsReflectTopBottom(true);
    EXPECT_EQ(t.GetSideInfo(Side::bottom).type, Type::arch);
    EXPECT_EQ(t.GetSideInfo(Side::bottom).count, 3u);
}

TEST(BlockTracker, CurvePointsAreAddedToTheLastSegmentAndRemovedBeforeTheEnd)
{
    LLBlockTracker t;
    BlockTrackerImpl& s = t.MakeImplForUpdating();
    // The sides of a new tracker are curves by default, so points written here can be added to
    // without setting a type. The last segment runs from (20, 0) to (60, 40); three new points cut
    // it into four equal steps of (10, 10), giving (30, 10), (40, 20) and (50, 30).
    s.points[0] = {{0, 0}, {10, 5}, {20, 0}, {60, 40}};
    s.constraints.evenDistribution = false;
    EXPECT_TRUE(t.AddPoints(Side::top, 3));
    EXPECT_EQ(Points(t, Side::top),
              (std::vector<PointF>{{0, 0}, {10, 5}, {20, 0}, {30, 10}, {40, 20}, {50, 30}, {60, 40}}));
    BlockConstraints even = t.GetConstraints();
    even.evenDistribution = true;
    t.SetConstraints(even);
    // Seven points from x 0 to 60 leave six gaps of 10. The spread works on x alone, so the second
    // point keeps its y of 5.
    const auto spread = Points(t, Side::top);
    for (std::size_t i = 0; i < spread.size(); ++i)
        EXPECT_FLOAT_EQ(spread[i].x, 10.0f * float(i));
    EXPECT_EQ(spread[1].y, 5);

    // Too short, or not a curve: no change.
    LLBlockTracker shortCurve;
    // A curve needs four points before it can grow, and four is also the least that RemovePoint
    // leaves behind. The plain rectangle below is refused for another reason: its sides are lines.
    shortCurve.MakeImplForUpdating().points[0] = {{0, 0}, {10, 0}, {20, 0}};
    EXPECT_FALSE(shortCurve.AddPoints(Side::top, 1));
    LLBlockTracker four;
    four.MakeImplForUpdating().points[0] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    EXPECT_FALSE(four.RemovePoint(Side::top));
    EXPECT_FALSE(Rectangle().AddPoints(Side::top, 1));
    LLBlockTracker five;
    // Removal takes the point before the end, here (30, 9), so that both ends of the side stay
    // where they are. That leaves four points, and adding the full limit on top of them must fail,
    // since the sum would pass it.
    five.MakeImplForUpdating().points[0] = {{0, 0}, {10, 0}, {20, 0}, {30, 9}, {40, 0}};
    five.MakeImplForUpdating().constraints.evenDistribution = false;
    EXPECT_TRUE(five.RemovePoint(Side::top));
    EXPECT_EQ(Points(five, Side::top), (std::vector<PointF>{{0, 0}, {10, 0}, {20, 0}, {40, 0}}));
    EXPECT_FALSE(five.AddPoints(Side::top, uint32_t(kMaxBlockSidePoints)));
}

TEST(BlockTracker, CopiesShareTheStoreUntilOneChanges)
{
    LLBlockTracker a = Rectangle();
    LLBlockTracker b = a;
    EXPECT_EQ(&a.Impl(), &b.Impl());
    // The address stands for the identity of the store. Tracker a still holds this one while b
    // changes, so the address cannot be reused and the comparisons below are reliable.
    const BlockTrackerImpl* before = &a.Impl();
    b.SetPoint(Side::top, 0, PointF{-5, -5});
    EXPECT_NE(&b.Impl(), before);
    EXPECT_EQ(&a.Impl(), before);
    EXPECT_EQ(a.GetPoint(Side::top, 0), (PointF{0, 0}));
    EXPECT_EQ(b.GetPoint(Side::top, 0), (PointF{-5, -5}));
    // Every change installs a fresh store, even on a store nobody shares.
    const BlockTrackerImpl* own = &b.Impl();
    b.ScaleOperation(2.0f);
    EXPECT_NE(&b.Impl(), own);
}

TEST(BlockTracker, OutlinesRunAroundTheEnvelopeInDesignCoordinates)
{
    LLBlockTracker t = Rectangle();
    // The position goes into the tracker's transform and leaves the stored points untouched. The
    // outline applies it, so the corner (0, 0) is reported at (1000, 500).
    t.SetPosition(1000, 500);
    const auto whole = t.GetPolyBezierF();
    // Top to the right, down, bottom to the left, up: closed.
    ASSERT_GE(whole.size(), 4u);
    EXPECT_EQ(whole.front(), (PointF{1000, 500}));
    EXPECT_EQ(whole.back(), (PointF{1000, 500}));
    const auto top = t.GetPolyBezierF(0);
    EXPECT_EQ(top.back(), (PointF{1100, 500}));
    const auto bottom = t.GetPolyBezier(1);
    EXPECT_EQ(bottom.front(), (PointI{1000, 550}));
    EXPECT_EQ(bottom.back(), (PointI{1100, 550}));
    // Indexes 0 and 1 pick the top and the bottom; a number that names no side gives an empty
    // outline.
    EXPECT_TRUE(t.GetPolyBezierF(7).empty());

    // The lettering's outlines ignore the transform and are divided by the scale.
    t.SetSideInfo(Side::top, Type::arch, 3);
    // The position set above must not appear here. A scale of 2 halves the coordinates, so the
    // right end at x 100 becomes 50 and the bottom at y 50 becomes 25. Reflection is still on, so
    // the bottom is an arch too, but its ends have not moved.
    const auto [upper, lower] = t.GetTopBottomPolyline(2.0f);
    ASSERT_FALSE(upper.empty());
    ASSERT_FALSE(lower.empty());
    EXPECT_EQ(upper.front(), (PointI{0, 0}));
    EXPECT_EQ(upper.back(), (PointI{50, 0}));
    EXPECT_EQ(lower.front(), (PointI{0, 25}));
    // Up is negative y, so the minimum finds the top of the arch. It starts at 0, the height of
    // the ends, and therefore stays there if nothing rises.
    int32_t highest = 0;
    for (const PointI& p : upper)
        highest = std::min(highest, p.y);
    EXPECT_LT(highest, -5);
    EXPECT_TRUE(t.GetTopBottomPolyline(0.0f).first.empty());
    // A scale that spreads the envelope beyond the span limit gives none either.
    EXPECT_TRUE(t.GetTopBottomPolyline(1e-6f).first.empty());
    // Dividing a width of 100 by 1e-3 gives a span of 1e5, which is still accepted, whereas 1e-6
    // would ask for 1e8.
    EXPECT_FALSE(t.GetTopBottomPolyline(1e-3f).first.empty());
}

TEST(BlockTrackerPresets, TablesHoldTheStylesInOrder)
{
    // id | name | earlier name | kind | style | top | bottom | reflect | constraint | even
    const char* rows[] = {
        "1|Horizontal Block|Horizontal Line (1)|0|0|0|0|1|0|1",
        "2|Vertical Block|Vertical Line (2)|1|-|-|-|-|-|-",
        "3|Circle Clockwise|Circle Clockwise (3)|2|-|-|-|-|-|-",
        "4|Circle Counter-Clockwise|Circle Counter-Clockwise (4)|3|-|-|-|-|-|-",
        "5|Full Circle|Full Circle (5)|4|-|-|-|-|-|-",
        "6|Fit to Straight Line|Fit to Straight Line (13)|5|-|-|-|-|-|-",
        "7|Fit to Wavy Line|Fit to Wavy Line (14)|6|-|-|-|-|-|-",
        "8|Rounded||0|1|3|3|1|0|1",
        "9|Double Arch|Double Arch (6)|0|2|3|3|1|0|1",
        "10|Diamond|Diamond (7)|0|3|1|1|1|2|1",
        "11|Italic|Italic (12)|0|4|0|0|1|3|1",
        "12|Freeform ||0|5|0|0|0|4|0",
        "13|Flag||0|6|4|4|1|2|1",
        "14|Free Sculpt||0|7|4|4|0|4|0",
        "15|Arch Over|Arch Over (19)|0|8|3|3|1|0|1",
        "16|Arch Under|Arch Under (20)|0|9|3|3|1|0|1",
        "17|Fan||0|10|3|3|1|2|1",
        "18|Bowl||0|11|3|3|1|2|1",
        "19|Pennant Right|Pennant Right (8)|0|12|0|0|1|4|1",
        "20|Pennant Left|Pennant Left (9)|0|13|0|0|1|4|1",
        "21|Perspective|Perspective (11)|0|14|0|0|1|2|1",
        "22|Bridge Convex Down|* Bridge Convex Down (15)|0|15|0|3|0|2|1",
        "23|Bridge Concave Down|* Bridge Concave Down (16)|0|16|0|3|0|2|1",
        "24|Bridge Convex Up|* Bridge Convex Up (17)|0|17|3|0|0|2|1",
        "25|Bridge Concave Up|* Bridge Concave Up (18)|0|18|3|0|0|2|1",
        "26|Octagon||0|19|2|2|1|0|1",
        "27|Zigzag||0|20|2|2|1|3|0",
        "28|Chevron||0|21|1|1|1|2|1",
        "29|Slope||0|22|4|4|1|3|0",
        "30|Butte||0|23|2|2|1|2|0",
        "31|Gem||0|24|2|1|0|2|1",
        "32|Slide||0|25|1|1|1|3|0",
        "33|Pentagon||0|26|1|0|0|0|1",
        "34|Ramp||0|27|4|0|0|3|0",
        "35|Rocket||0|28|1|3|0|2|1",
    };
    const auto table = BlockTrackerPresets::MakeTrackers();
    // Stops the test on a different count, because the loop indexes rows by the table's position
    // and would otherwise run past the array.
    ASSERT_EQ(table.entries.size(), std::size(rows));
    // Writes an absent value as a dash, so that a setting with no value cannot pass for one whose
    // value is 0. Rows with an envelope kind other than 0 carry dashes in all six optional
    // columns.
    auto opt = [](const auto& v) { return v ? std::to_string(int(*v)) : std::string("-"); };
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        const auto& e = table.entries[i];
        const std::string row = std::to_string(e.id) + "|" + e.name + "|" + e.legacyName + "|" +
                                std::to_string(e.envelopeKind) + "|" + opt(e.style) + "|" + opt(e.topType) + "|" +
                                opt(e.bottomType) + "|" + opt(e.reflectTopBottom) + "|" + opt(e.constraint) + "|" +
                                opt(e.evenDistribution);
        EXPECT_EQ(row, rows[i]);
    }

    // style: top points; bottom points; reference rectangle
    const char* shapes[] = {
        "0:0,0 1,0;0,1 1,1;0,0,1,1",
        "1:3,11 14,3 25,11;3,17 14,25 25,17;3,9,25,19",
        "2:4,5 14,10 24,5;4,22 14,18 24,22;4,10,24,18",
        "3:3,8 14,2 25,8;3,20 14,26 25,20;3,8,25,20",
        "4:6,8 26,8;2,20 22,20;4,8,24,20",
        "5:6,10 21,5;3,18 25,23;5,8,23,20",
        "6:1,10 10,8 18,11 27,9;2,20 10,18 18,20 26,19;2,9,26,19",
        "7:2,8 6,8 10,8 14,8 18,8 22,8 26,8;2,20 6,20 10,20 14,20 18,20 22,20 26,20;2,8,26,20",
        "8:2,12 14,6 26,12;2,24 14,18 26,24;2,8,26,20",
        "9:2,5 14,10 26,5;2,17 14,23 26,17;2,8,26,20",
        "10:1,17 14,4 27,17;8,24 14,21 20,24;4,7,24,21",
        "11:8,4 14,7 20,4;1,11 14,24 27,11;4,7,24,21",
        "12:3,10 25,6;3,18 25,22;3,8,25,20",
        "13:3,6 25,10;3,22 25,18;3,8,25,20",
        "14:7,8 21,8;2,20 26,20;5,8,23,20",
        "15:8,5 20,5;2,14 14,23 26,14;5,7,23,21",
        "16:2,7 26,7;8,21 14,17 20,21;5,7,23,21",
        "17:2,14 14,5 26,14;8,23 20,23;5,7,23,21",
        "18:8,7 14,11 20,7;2,21 26,21;5,7,23,21",
        "19:1,9 9,1 19,1 27,9;1,19 9,27 19,27 27,19;1,9,27,19",
        "20:1,10 10,5 18,10 27,5;1,23 10,18 18,23 27,18;1,7,27,20",
        "21:1,12 14,5 27,12;1,23 14,16 27,23;1,8,27,20",
        "22:1,11 13,11 21,10 27,8;1,20 7,18 15,17 27,17;1,11,27,17",
        "23:1,13 8,7 20,7 27,13;2,22 10,19 18,19 25,22;1,9,27,19",
        "24:2,6 8,2 20,2 26,6;1,13 14,26 27,13;2,6,26,22",
        "25:1,4 6,2 27,13;1,15 22,26 27,24;1,8,27,20",
        "26:3,11 14,3 25,11;7,25 20,25;5,8,23,20",
        "27:1,15 9,16 18,14 27,8;3,20 26,20;1,8,27,20",
        "28:1,14 14,6 27,14;1,22 14,17 27,22;1,10,27,18",
    };
    const auto info = BlockTrackerPresets::MakeBlockTrackerInfo();
    ASSERT_EQ(info.size(), std::size(shapes));
    // Joins points as "x,y" with one space between them, matching the shape strings above, so that
    // a failure prints the whole row instead of a single coordinate.
    auto list = [](const std::vector<PointI>& points) {
        std::string s;
        for (const PointI& p : points)
            s += (s.empty() ? "" : " ") + std::to_string(p.x) + "," + std::to_string(p.y);
        return s;
    };
    for (std::size_t i = 0; i < info.size(); ++i) {
        const auto& r = info[i].referenceRect;
        const std::string shape = std::to_string(int(info[i].style)) + ":" + list(info[i].top) + ";" +
                                  list(info[i].bottom) + ";" + std::to_string(r.left) + "," + std::to_string(r.top) +
                                  "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
        EXPECT_EQ(shape, shapes[i]);
        // Each block style's side types take as many points as its shape gives.
        const auto entry = table.Lookup(info[i].style);
        // The loop below dereferences the entry and its two side types, so a failed lookup has to
        // end the test here.
        ASSERT_TRUE(entry);
        // Indexed by the number of the side type: a line takes 2 points, a diamond 3, a double
        // diamond 4 and an arch 3. Curves are type 4 and can have various counts, so the loop
        // skips them; looking them up would also read past the end of the array.
        const std::size_t fixed[] = {2, 3, 4, 3};
        for (const auto& [type, points] : {std::pair{*entry->topType, info[i].top}, std::pair{*entry->bottomType, info[i].bottom}})
            if (type != Type::simpleQorCurve) {
                EXPECT_EQ(points.size(), fixed[std::size_t(type)]) << i;
            }
    }
    // Rows served by other trackers are never looked up.
    for (int32_t style = -1; style <= 29; ++style) {
        const auto e = table.Lookup(EBlockTrackerStyle(style));
        EXPECT_EQ(bool(e), style >= 0 && style <= 28);
        if (e) {
            EXPECT_EQ(e->envelopeKind, 0);
        }
    }
}

TEST(BlockTrackerPresets, StylesAreLaidOutOverTheBounds)
{
    // Style 3 shows the stretch. Its reference rectangle (3, 8, 25, 20) is 22 by 12, and bounds of
    // 220 by 120 scale it by 10 both ways. The apex (14, 2) lies 11 right of and 6 above the
    // rectangle's corner, so it lands at (110, -60), outside the bounds. Styles 29 and -1 have no
    // shape and fall back to the plain rectangle with the size constraint.
    struct Case {
        int32_t style;
        RectI bounds;
        std::vector<PointF> top, bottom;
        Type topType, bottomType;
        EBlockConstraint kind;
        bool even, reflect;
    } cases[] = {
        {0, {5, 6, 105, 56}, {{5, 6}, {105, 6}}, {{5, 56}, {105, 56}}, Type::line, Type::line, EBlockConstraint::size, true, true},
        {3, {0, 0, 220, 120}, {{0, 0}, {110, -60}, {220, 0}}, {{0, 120}, {110, 180}, {220, 120}}, Type::diamond,
         Type::diamond, EBlockConstraint::perspective, true, true},
        {29, {0, 0, 40, 20}, {{0, 0}, {40, 0}}, {{0, 20}, {40, 20}}, Type::line, Type::line, EBlockConstraint::size, true, true},
        {-1, {0, 0, 40, 20}, {{0, 0}, {40, 0}}, {{0, 20}, {40, 20}}, Type::line, Type::line, EBlockConstraint::size, true, true},
    };
    for (const Case& c : cases) {
        LLBlockTracker t;
        t.SetBlockTrackerStyle(EBlockTrackerStyle(c.style));
        t.SetConstraintsByStyle(EBlockTrackerStyle(c.style));
        // Choosing a style only notes it, since there are no bounds to stretch it over yet. The
        // first layout uses the note up and clears it.
        ASSERT_TRUE(t.Impl().pendingStyle);
        t.InitializeTrackerBounds(c.bounds);
        EXPECT_FALSE(t.Impl().pendingStyle);
        EXPECT_EQ(Points(t, Side::top), c.top) << c.style;
        EXPECT_EQ(Points(t, Side::bottom), c.bottom) << c.style;
        EXPECT_EQ(t.GetSideInfo(Side::top).type, c.topType) << c.style;
        EXPECT_EQ(t.GetSideInfo(Side::bottom).type, c.bottomType) << c.style;
        EXPECT_EQ(t.GetConstraints().kind, c.kind) << c.style;
        EXPECT_EQ(t.GetConstraints().evenDistribution, c.even) << c.style;
        EXPECT_EQ(t.IsReflectTopBottom(), c.reflect) << c.style;
        // A second layout keeps the points.
        t.InitializeTrackerBounds(RectI{0, 0, 5000, 5000});
        EXPECT_EQ(Points(t, Side::top), c.top) << c.style;
    }
    // Slope: four-point curves under the italic constraint without even distribution,
    // stretched so the reference rectangle (1, 11, 27, 17) covers the bounds.
    LLBlockTracker slope;
    slope.SetBlockTrackerStyle(EBlockTrackerStyle(22));
    slope.SetConstraintsByStyle(EBlockTrackerStyle(22));
    // The count is known as soon as the style is set, before a layout has given the points their
    // places.
    EXPECT_EQ(slope.GetSideInfo(Side::top).count, 4u);
    slope.InitializeTrackerBounds(RectI{0, 0, 260, 60});
    EXPECT_EQ(slope.GetSideInfo(Side::top).type, Type::simpleQorCurve);
    EXPECT_EQ(slope.GetSideInfo(Side::bottom).count, 4u);
    EXPECT_EQ(slope.GetConstraints().kind, EBlockConstraint::italic);
    EXPECT_FALSE(slope.GetConstraints().evenDistribution);
    EXPECT_EQ(slope.GetPoint(Side::top, 0), (PointF{0, 0}));
    // The reference rectangle is 26 by 6, so the bounds scale it by 10 in both directions. The
    // shape's last top point (27, 8) is 26 right of and 3 above the corner (1, 11), giving (260,
    // -30); its first bottom point (1, 20) is 9 below, giving (0, 90).
    EXPECT_EQ(slope.GetPoint(Side::top, 3), (PointF{260, -30}));
    EXPECT_EQ(slope.GetPoint(Side::bottom, 0), (PointF{0, 90}));
}

TEST(BlockConstraints, CornerDragsMoveTheirCompanions)
{
    // Both rows are 100 wide and 50 apart. Points 0 and 1 are the top corners of the rectangle and
    // 2 and 3 the bottom ones; with lineTop the middle point takes index 1 and the later indexes
    // move up by one.
    const std::vector<PointF> rectTop{{0, 0}, {100, 0}}, rectBottom{{0, 50}, {100, 50}};
    const std::vector<PointF> lineTop{{0, 0}, {50, 0}, {100, 0}};
    // The two flags change what a drag does. Under size, the second scales about the middle: the
    // right edge going from 100 to 200 sends the left to -100. The first keeps the aspect by
    // taking the smaller factor: the target (200, -25) asks for 2 across and 1.5 up, so the width
    // becomes 150. Under pennant, the opposite corner mirrors a move of 10 to y 40, or follows it
    // to 60 with the first flag. An envelope only 0.005 high is scaled in x alone.
    struct Case {
        const char* what;
        EBlockConstraint kind;
        std::vector<PointF> top, bottom;
        uint32_t index;
        PointF target;
        bool first, second;
        std::vector<PointF> wantTop, wantBottom;
    } cases[] = {
        {"size", EBlockConstraint::size, rectTop, rectBottom, 1, {200, 0}, false, false, {{0, 0}, {200, 0}}, {{0, 50}, {200, 50}}},
        {"size about the middle", EBlockConstraint::size, rectTop, rectBottom, 1, {200, 0}, false, true,
         {{-100, 0}, {200, 0}}, {{-100, 50}, {200, 50}}},
        {"size keeping aspect", EBlockConstraint::size, rectTop, rectBottom, 1, {200, -25}, true, false,
         {{0, -25}, {150, -25}}, {{0, 50}, {150, 50}}},
        {"size on a flat envelope", EBlockConstraint::size, rectTop, {{0, 0.005f}, {100, 0.005f}}, 1, {200, 30}, false,
         false, {{0, 0}, {200, 0}}, {{0, 0.005f}, {200, 0.005f}}},
        {"pennant", EBlockConstraint::pennant, rectTop, rectBottom, 1, {100, 10}, false, false, {{0, 0}, {100, 10}},
         {{0, 50}, {100, 40}}},
        {"pennant in parallel", EBlockConstraint::pennant, rectTop, rectBottom, 1, {100, 10}, true, false,
         {{0, 0}, {100, 10}}, {{0, 50}, {100, 60}}},
        {"perspective", EBlockConstraint::perspective, lineTop, rectBottom, 0, {-10, -5}, false, false,
         {{-10, -5}, {50, -5}, {110, -5}}, rectBottom},
        {"perspective shifted", EBlockConstraint::perspective, lineTop, rectBottom, 0, {-10, -5}, true, false,
         {{-10, -5}, {40, -5}, {90, -5}}, rectBottom},
        {"italic", EBlockConstraint::italic, lineTop, rectBottom, 0, {-10, -5}, false, false,
         {{-10, -5}, {40, -5}, {90, -5}}, rectBottom},
        {"free corner", EBlockConstraint::free, rectTop, rectBottom, 1, {120, 7}, false, false, {{0, 0}, {120, 7}}, rectBottom},
        {"free with a flag scales", EBlockConstraint::free, rectTop, rectBottom, 1, {200, 0}, false, true,
         {{-100, 0}, {200, 0}}, {{-100, 50}, {200, 50}}},
        {"inner point alone", EBlockConstraint::size, lineTop, rectBottom, 1, {50, -30}, false, false,
         {{0, 0}, {50, -30}, {100, 0}}, rectBottom},
    };
    for (const Case& c : cases) {
        BlockTrackerImpl s = Store(c.top, c.bottom, c.kind);
        int asked = 0;
        // The validator counts its calls and, through the comma operator, accepts the move. One
        // call per drag shows that the companions are moved together and judged as one result, not
        // point by point.
        EXPECT_TRUE(MovePoint(c.kind, c.target, s, LLAnchor(BlockPoint, c.index), c.first, c.second,
                              [&](const BlockTrackerImpl&) { return ++asked, true; }))
            << c.what;
        EXPECT_EQ(asked, 1) << c.what;
        EXPECT_EQ(s.points[0], c.wantTop) << c.what;
        EXPECT_EQ(s.points[1], c.wantBottom) << c.what;
    }
    // An unknown kind and an index without a point change nothing and ask nobody.
    BlockTrackerImpl s = Store(rectTop, rectBottom, EBlockConstraint::size);
    bool asked = false;
    // The assignment is also the return value, so this validator accepts whatever it is asked and
    // leaves a mark. The mark must stay unset, because a move with an unknown kind or without a
    // point is turned down before validation.
    const BlockValidator spy = [&](const BlockTrackerImpl&) { return asked = true; };
    EXPECT_FALSE(MovePoint(EBlockConstraint(5), PointF{9, 9}, s, LLAnchor(BlockPoint, 0), false, false, spy));
    // The two rows have four points, so index 4 is the first one past the end.
    EXPECT_FALSE(MovePoint(EBlockConstraint::size, PointF{9, 9}, s, LLAnchor(BlockPoint, 4), false, false, spy));
    EXPECT_FALSE(asked);
    EXPECT_EQ(s.points[0], rectTop);
    // The validator's verdict is the answer.
    EXPECT_FALSE(MovePoint(EBlockConstraint::free, PointF{9, 9}, s, LLAnchor(BlockPoint, 0), false, false,
                           [](const BlockTrackerImpl&) { return false; }));
}

TEST(BlockConstraints, EvenDistributionSpreadsInnerPointsInX)
{
    // The top spans 0 to 100 with two inner points, which go to the thirds 33.33 and 66.67 and
    // keep their y. The bottom's inner point starts at x 7 to show which calls reach it: side 0
    // and the nonexistent side 2 leave it alone, and nullopt, meaning both sides, moves it to 50.
    BlockTrackerImpl s = Store({{0, 1}, {10, 2}, {90, 3}, {100, 4}}, {{0, 50}, {7, 51}, {100, 50}}, EBlockConstraint::size);
    ForceEvenDistribution(s, 0);
    EXPECT_EQ(s.points[0], (std::vector<PointF>{{0, 1}, {33.333336f, 2}, {66.66667f, 3}, {100, 4}}));
    EXPECT_EQ(s.points[1][1].x, 7);
    ForceEvenDistribution(s, 2);
    EXPECT_EQ(s.points[1][1].x, 7);
    ForceEvenDistribution(s, std::nullopt);
    EXPECT_EQ(s.points[1][1], (PointF{50, 51}));
    // Sides too short to have inner points are left.
    BlockTrackerImpl empty;
    ForceEvenDistribution(empty, std::nullopt);
    EXPECT_TRUE(empty.points[0].empty());
}

TEST(BlockTrackerHandles, HitTestFindsPointsHandlesAndTheInside)
{
    LLBlockTracker t = Rectangle(RectI{0, 0, 300, 100});
    // Reach is limited: 7 units from a corner still hits it and 9 does not, and the hit then falls
    // through to the inside. With the last argument false, the same spot at 7 also answers Inside,
    // as point handles are not offered.
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{7, 0}, 1, true), LLAnchor(BlockPoint, 0));
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{9, 0}, 1, true), LLAnchor(Inside));
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{300, 95}, 1, true), LLAnchor(BlockPoint, 3));
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{7, 0}, 1, false), LLAnchor(Inside));
    // The rotate handle sits halfway down the right edge and the rotation point in the centre of
    // the box. Both are found ahead of Inside, which covers the same positions.
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{300, 50}, 1, true), LLAnchor(RotateHandle));
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{150, 50}, 1, true), LLAnchor(RotationPoint));
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{100, 30}, 1, true), LLAnchor(Inside));
    EXPECT_EQ(t.GetTrackerControlPoint(PointI{-40, 30}, 1, true), LLAnchor(Outside));
    // Overlapping handles: the earlier in global order.
    LLBlockTracker tight = Rectangle(RectI{0, 0, 10, 10});
    // In a box of 10 by 10 the middle is within reach of all four corners and is the rotation
    // point as well. Point handles win over the rotation point, and index 0 wins among them.
    EXPECT_EQ(tight.GetTrackerControlPoint(PointI{5, 5}, 1, true), LLAnchor(BlockPoint, 0));
    // Handle positions follow the transform; the hit point does not.
    t.SetPosition(1000, 0);
    EXPECT_EQ(t.GetTrackerPoints(), (std::vector<PointI>{{1000, 0}, {1300, 0}, {1000, 100}, {1300, 100}}));
    EXPECT_EQ(t.GetTrackerRotateHandle(), (PointI{1300, 50}));
    EXPECT_EQ(t.GetHitPoint(LLAnchor(BlockPoint, 3)), (PointI{300, 100}));
    // Four points end at index 3. An index beyond them and an anchor that is not a block point
    // both answer the default point, which a caller cannot tell from a real hit point at the
    // origin.
    EXPECT_EQ(t.GetHitPoint(LLAnchor(BlockPoint, 4)), PointI{});
    EXPECT_EQ(t.GetHitPoint(LLAnchor(TopLeft)), PointI{});
    EXPECT_FALSE(t.GetFontMenuHandle(1));
}

TEST(BlockTrackerHandles, CursorsFollowTheConstraint)
{
    struct Case {
        EBlockConstraint kind;
        bool even, first;
        std::array<uint32_t, 5> anchors; // points 0 to 4: corners TL, TR, BL, BR of a 3-point top
    } cases[] = {
        {EBlockConstraint::size, false, false, {TopLeft, Inside, TopRight, BottomLeft, BottomRight}},
        {EBlockConstraint::pennant, true, false, {TopEdge, TopEdge, TopEdge, TopEdge, TopEdge}},
        {EBlockConstraint::perspective, false, false, {LeftEdge, Inside, LeftEdge, LeftEdge, LeftEdge}},
        {EBlockConstraint::italic, false, false, {LeftEdge, Inside, LeftEdge, LeftEdge, LeftEdge}},
        {EBlockConstraint::free, false, false, {Inside, Inside, Inside, Inside, Inside}},
        {EBlockConstraint::free, false, true, {TopLeft, Inside, TopRight, BottomLeft, BottomRight}},
        {EBlockConstraint(7), true, false, {TopEdge, TopEdge, TopEdge, TopEdge, TopEdge}},
    };
    for (const Case& c : cases) {
        LLBlockTracker t;
        t.MakeImplForUpdating() = Store({{0, 0}, {50, 0}, {100, 0}}, {{0, 50}, {100, 50}}, c.kind, c.even);
        // Covers the whole envelope: points 0 to 2 are the top row and 3 and 4 the bottom one, so
        // index 1 is the one point that is not a corner.
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(t.AdjustTrackerForCursorDisplay(LLAnchor(BlockPoint, i), c.first, false), LLAnchor(c.anchors[i]))
                << int(c.kind) << " point " << i;
        // An index past the points gets the answer of an inner point. Even distribution fixes the
        // x of inner points and leaves them y alone to move in, hence TopEdge; without it the
        // answer is Inside.
        EXPECT_EQ(t.AdjustTrackerForCursorDisplay(LLAnchor(BlockPoint, 9), false, false),
                  LLAnchor(c.even ? TopEdge : Inside));
        EXPECT_EQ(t.AdjustTrackerForCursorDisplay(LLAnchor(RotateHandle, 3), false, false), LLAnchor(RotateHandle, 3));
    }
    LLBlockTracker t;
    t.MakeImplForUpdating() = Store({{0, 0}, {50, 0}, {100, 0}}, {{0, 50}, {100, 50}}, EBlockConstraint::size);
    // Corners are numbered by place, from top left, top right and bottom left to bottom right, not
    // by point index. With three top points, point 2 is corner 1 and point 4 is corner 3, while
    // the inner point 1 and the missing point 5 are no corner.
    EXPECT_EQ(t.PointIndexAsCorner(0), 0);
    EXPECT_EQ(t.PointIndexAsCorner(1), std::nullopt);
    EXPECT_EQ(t.PointIndexAsCorner(2), 1);
    EXPECT_EQ(t.PointIndexAsCorner(4), 3);
    EXPECT_EQ(t.PointIndexAsCorner(5), std::nullopt);
}

TEST(BlockTrackerHandles, DragsKeepHandlesApart)
{
    // A drag is refused when it ends too near another handle, unless it leads away from one that
    // was already close. Coming from 50 units away, x 85 is too near the neighbour at 100. A point
    // that starts 10 away may go to (85, -10), which is farther off, but not to 95, which halves
    // the gap.
    struct Case {
        const char* what;
        std::vector<PointF> top;
        uint32_t index;
        PointI mouse;
        bool accepted;
    } cases[] = {
        {"free drag", {{0, 0}, {50, 0}, {100, 0}}, 1, {60, -30}, true},
        {"onto a neighbour", {{0, 0}, {50, 0}, {100, 0}}, 1, {85, 0}, false},
        {"away from a close one", {{0, 0}, {90, 0}, {100, 0}}, 1, {85, -10}, true},
        {"closer to a close one", {{0, 0}, {90, 0}, {100, 0}}, 1, {95, 0}, false},
        {"not a point", {{0, 0}, {50, 0}, {100, 0}}, 7, {60, -30}, false},
    };
    for (const Case& c : cases) {
        LLBlockTracker t;
        // The bottom row lies 200 below, so its handles do not interfere, and the free constraint
        // moves the dragged point without companions.
        t.MakeImplForUpdating() = Store(c.top, {{0, 200}, {100, 200}}, EBlockConstraint::free);
        // A refused drag must leave the very same store in place, so comparing addresses detects
        // even a change that would end in equal points.
        const BlockTrackerImpl* before = &t.Impl();
        t.MoveHandle(c.mouse.x, c.mouse.y, LLAnchor(BlockPoint, c.index), false, false);
        EXPECT_EQ(&t.Impl() != before, c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(t.GetPoint(Side::top, c.index), (PointF{float(c.mouse.x), float(c.mouse.y)})) << c.what;
        }
    }
    // The mouse is taken back through the transform; another anchor and a singular
    // transform change nothing.
    LLBlockTracker t = Rectangle(RectI{0, 0, 300, 100});
    t.SetPosition(1000, 0);
    // Less the translation of 1000, the mouse lies at design x 600. The plain rectangle has the
    // size constraint, so the bottom right corner follows to 600 as well.
    t.MoveHandle(1600, 0, LLAnchor(BlockPoint, 1), false, false);
    EXPECT_EQ(t.GetPoint(Side::top, 1), (PointF{600, 0}));
    EXPECT_EQ(t.GetPoint(Side::bottom, 1), (PointF{600, 100}));
    const BlockTrackerImpl* before = &t.Impl();
    t.MoveHandle(5, 5, LLAnchor(TopLeft), false, false);
    EXPECT_EQ(&t.Impl(), before);
}

TEST(BlockTrackerHandles, ScalingRectangleAndFlipHandles)
{
    LLBlockTracker t = Rectangle(RectI{0, 0, 100, 50});
    // Without a fixed point, the scale works about the centre (50, 25). The half sizes 50 and 25
    // double, so the box runs from -50 to 150 and from -25 to 75.
    t.ScaleOperation(2.0f);
    EXPECT_EQ(t.GetTrackerRect(), (RectF{-50, -25, 200, 100}));
    float sx = 0, sy = 0;
    t.GetScale(&sx, &sy);
    EXPECT_EQ(sx, 2.0f);
    EXPECT_EQ(sy, 2.0f);

    // Scaling by axis about a fixed design point keeps it in place.
    LLBlockTracker a = Rectangle(RectI{0, 0, 100, 50});
    a.ScaleOperation(PointF{0, 0}, 2.0f, 3.0f);
    EXPECT_EQ(a.GetTrackerRect(), (RectF{0, 0, 200, 150}));
    // Ending the drag moves the centre into the translation.
    a.ScaleOperationEnd();
    // The scaled box had its centre at (100, 75). The points move back by that amount and the
    // translation takes it on, so the envelope is centred on the design origin and yet stays where
    // it was on screen: (-100, -75) plus (100, 75) is (0, 0).
    EXPECT_EQ(a.GetTrackerRect(), (RectF{-100, -75, 200, 150}));
    EXPECT_EQ(a.GetPosition(), (PointF{100, 75}));
    EXPECT_EQ(a.GetTrackerPoints().front(), (PointI{0, 0}));
    const BlockTrackerImpl* centred = &a.Impl();
    // The centre is at the origin by now, so there is nothing to move and the store must stay the
    // same one.
    a.ScaleOperationEnd();
    EXPECT_EQ(&a.Impl(), centred);

    LLBlockTracker flat;
    flat.MakeImplForUpdating() = Store({{0, 5}, {100, 5}}, {{0, 5}, {100, 5}}, EBlockConstraint::size);
    // A width of 100 does not count without any height: the rectangle of a flat envelope is the
    // empty one.
    EXPECT_EQ(flat.GetTrackerRect(), RectF{});

    LLBlockTracker small = Rectangle(RectI{0, 0, 30, 10});
    // The box is 30 by 10. At a factor of 1 the first handle is withheld, and at 2 both are given:
    // h in the middle of the left edge and v in the middle of the top edge.
    EXPECT_EQ(small.GetHVFlipHandles(1).first, std::nullopt);
    const auto [h, v] = small.GetHVFlipHandles(2);
    EXPECT_EQ(h, (PointF{0, 5}));
    EXPECT_EQ(v, (PointF{15, 0}));
    small.SetSideInfo(Side::top, Type::simpleQorCurve, 5);
    // The top now has five points over a width of 30, and the third lies at x 15, right where v
    // would be. The handle is therefore left out even at 4, twice the factor that gave it before.
    EXPECT_EQ(small.GetHVFlipHandles(4).second, std::nullopt);
}

TEST(BlockTrackerStorage, StoredFormIsHexAndReadsBack)
{
    LLBlockTracker t = Rectangle();
    t.SetIsReflectTopBottom(false);
    t.SetSideInfo(Side::top, Type::diamond, 3);
    const Bytes bytes = TrackerTest::Store(t);
    // Built by hand from the shared base part, so that a change in the format shows even if
    // writing and reading still agree with each other. Each side is a type byte, a 16-bit point
    // count with its low byte first, and then x and y of each point as floats.
    Bytes expected = TrackerTest::kBasePart;
    expected.insert(expected.end(), {'%', 'V', 'E', 'R', '%', 0x00, 0x00}); // version block, version 0
    expected.insert(expected.end(), {0x00, 0x01, 0x00});                     // size, even, no reflection
    expected.insert(expected.end(), {0x01, 0x03, 0x00});                     // diamond top, 3 points
    for (float v : {0.0f, 0.0f, 50.0f, -25.0f, 100.0f, 0.0f})
        PutFloat(expected, v);
    expected.insert(expected.end(), {0x00, 0x02, 0x00}); // line bottom, 2 points
    for (float v : {0.0f, 50.0f, 100.0f, 50.0f})
        PutFloat(expected, v);
    EXPECT_EQ(bytes, expected);

    LLBlockTracker back;
    ASSERT_TRUE(Load(back, bytes));
    EXPECT_EQ(Points(back, Side::top), Points(t, Side::top));
    EXPECT_EQ(Points(back, Side::bottom), Points(t, Side::bottom));
    EXPECT_EQ(back.GetSideInfo(Side::top).type, Type::diamond);
    EXPECT_FALSE(back.IsReflectTopBottom());
    EXPECT_EQ(back.GetConstraints().kind, EBlockConstraint::size);
    // Writing the tracker that was read must give the same bytes again, which also covers settings
    // not compared one by one above.
    EXPECT_EQ(TrackerTest::Store(back), bytes);
    // A read tracker keeps its points through the next layout.
    back.InitializeTrackerBounds(RectI{0, 0, 999, 999});
    EXPECT_EQ(Points(back, Side::top), Points(t, Side::top));

    // Cut anywhere: false inside the head, ReadRanOutOfBytes after it; the tracker is
    // left as it was.
    const std::size_t head = TrackerTest::kBasePart.size() + 7;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        // Laid out over a box unlike the stored one, so that points taken over from a half-read
        // record would differ from those saved here.
        LLBlockTracker cut = Rectangle(RectI{0, 0, 10, 10});
        const auto points = Points(cut, Side::top);
        const Bytes part(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
        if (n < head)
            EXPECT_FALSE(Load(cut, part)) << n;
        else
            EXPECT_THROW(Load(cut, part), QorSoftware::Archivers::ReadRanOutOfBytes) << n;
        EXPECT_EQ(Points(cut, Side::top), points) << n;
    }
}

TEST(BlockTrackerStorage, RecordsThatCannotBeDrawnAreRefused)
{
    // Builds a record with constraint 4, no even distribution and no reflection. Coordinates come
    // in x, y pairs, so the count is half their number; its high byte is fixed at 0, which limits
    // a side to 255 points here.
    auto record = [](uint16_t version, uint8_t topType, std::vector<float> top, uint8_t bottomType,
                     std::vector<float> bottom) {
        Bytes b = TrackerTest::kBasePart;
        b.insert(b.end(), {'%', 'V', 'E', 'R', '%', uint8_t(version), uint8_t(version >> 8), 0x04, 0x00, 0x00});
        for (auto [type, coords] : {std::pair{topType, top}, std::pair{bottomType, bottom}}) {
            b.insert(b.end(), {type, uint8_t(coords.size() / 2), 0x00});
            for (float v : coords)
                PutFloat(b, v);
        }
        return b;
    };
    const std::vector<float> line{0, 0, 100, 0}, low{0, 50, 100, 50};
    const float huge = 1e9f;
    // The sound record has the unknown type 9 at the bottom: an unknown type is accepted as long
    // as its points can be drawn. The short arch fails since type 3 needs three points and gets
    // two, and the far point fails on its coordinate of 1e9.
    const struct {
        const char* what;
        Bytes bytes;
        bool read;
    } cases[] = {
        {"sound", record(0, 0, line, 9, low), true},
        {"later version", record(1, 0, line, 0, low), false},
        {"empty side", record(0, 0, line, 4, {}), false},
        {"one point", record(0, 0, {0, 0}, 0, low), false},
        {"short arch", record(0, 3, line, 0, low), false},
        {"far point", record(0, 0, {0, 0, huge, 0}, 0, low), false},
    };
    for (const auto& c : cases) {
        LLBlockTracker t;
        EXPECT_EQ(Load(t, c.bytes), c.read) << c.what;
        // A sound record gives two points on each side. A refused one must leave the new tracker
        // empty, even where the top side had been read before the bottom proved bad.
        EXPECT_EQ(t.Impl().PointCount(), c.read ? 4u : 0u) << c.what;
    }
    // A side beyond the stored count's range is not written.
    LLBlockTracker big;
    big.MakeImplForUpdating().points[0].assign(kMaxBlockSidePoints + 1, PointF{});
    QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> w;
    EXPECT_FALSE(big.Serialize(w));
    // The refusal has to come before the first byte. If the base part were written first, the
    // archive would be left holding a record without an end.
    EXPECT_TRUE(w.GetBytes().empty());
}

TEST(BlockTrackerStorage, TextDumpNamesSidesAndPoints)
{
    LLBlockTracker t = Rectangle();
    t.MakeImplForUpdating().sideTypes[1] = Type(8);
    std::ostringstream out;
    out << t;
    std::ostringstream points;
    // Uses the points' own stream operator for the expected text, so this test fixes the order and
    // the separators but not how a coordinate is printed. A separator follows the last point too.
    points << PointF{0, 0} << ", " << PointF{100, 0} << ", ";
    // The first 42 characters are the two opening lines, 15 and 24 long with their line ends, and
    // the word Top. The type 8 set above has no name and must appear as question marks.
    EXPECT_EQ(out.str().substr(0, 42), "LLBlockTracker\nReflectTopBottom = true\nTop");
    EXPECT_NE(out.str().find("Top Side = line; pts = " + points.str() + "\n"), std::string::npos);
    EXPECT_NE(out.str().find("Bottom Side = ???; pts = "), std::string::npos);
}

// QOR_LETTERING_SEED_DIR=<folder> writes stored block trackers there as fuzz seeds.
TEST(BlockTrackerStorage, WritesFuzzSeedsWhenAsked)
{
    const char* dir = std::getenv("QOR_LETTERING_SEED_DIR");
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_LETTERING_SEED_DIR is not set";
    // These four styles give seeds with line, diamond, curve and arch sides; style 28 has a
    // different type on each side.
    for (int32_t style : {0, 3, 22, 28}) {
        LLBlockTracker t;
        t.SetBlockTrackerStyle(EBlockTrackerStyle(style));
        t.SetConstraintsByStyle(EBlockTrackerStyle(style));
        t.InitializeTrackerBounds(RectI{0, 0, 1000, 400});
        const Bytes bytes = TrackerTest::Store(t);
        // Binary mode keeps bytes that look like line ends from being translated. The folder has
        // to exist already, since opening a stream creates no directories, and a seed with the
        // same name is overwritten.
        std::ofstream(std::filesystem::path(dir) / ("block_style" + std::to_string(style) + ".bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
}
