/*
 * Checks how a curve given as two parallel lists, points and point types, turns into other forms:
 * sampled nodes, a line of pixels, a program curve and a closed chain of cubic Béziers. The curve
 * tests build a CCurveRep through Rep, ask it for one form and compare it with values worked out
 * by hand. The last tests give point columns and EnumData groups to free functions that make
 * similar conversions.
 */
#include "CanFileManager/CreateStitches/CurveRep.h"

#include "PointTypeNames.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ShapeListObjects;
using namespace PointTypeNames;

namespace {


// One count goes to the constructor for both arrays, so types needs at least as many entries as
// pts. Callers pass temporaries that die with the declaration and use the result after it.
CCurveRep Rep(const std::vector<PointI>& pts, const std::vector<ECurvePointType>& types, bool closed)
{
    return CCurveRep(pts.data(), types.data(), pts.size(), closed);
}

// A straight Bézier line from (0,0) to (len,0), handles on the line, corner nodes.
std::pair<std::vector<PointI>, std::vector<ECurvePointType>> StraightBezier(int len)
{
    // With len 60 the nodes sit at 0 and 60 and the handles at -5, 5, 55 and 65. The outermost
    // handles belong to no segment of an open curve.
    return {{{-5, 0}, {0, 0}, {5, 0}, {len - 5, 0}, {len, 0}, {len + 5, 0}}, {H, BC, H, H, BC, H}};
}

} // namespace

TEST(CurveRep, PolylineNKeepsNodesAndSamplesRuns)
{
    auto two = Rep({{0, 0}, {100, 0}}, {K, K}, false);
    const auto r = two.PolylineN(15);
    EXPECT_EQ(r.first, (std::vector<PointI>{{0, 0}, {100, 0}}));
    // The second list holds the positions of the corner points in the first, so a run of smooth
    // points leaves it empty.
    EXPECT_EQ(r.second, (std::vector<int32_t>{0, 1}));

    // Two smooth points: one run of 31 pixels.
    auto run = Rep({{0, 0}, {30, 0}}, {C, C}, false);
    EXPECT_EQ(run.PolylineN(15).first, (std::vector<PointI>{{0, 0}, {15, 0}, {30, 0}}));
    // The step is an upper limit: 30 units at 14 need three steps, evened out to 10 each. A limit
    // longer than the run leaves its two ends.
    EXPECT_EQ(run.PolylineN(14).first, (std::vector<PointI>{{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
    EXPECT_EQ(run.PolylineN(100).first, (std::vector<PointI>{{0, 0}, {30, 0}}));
    EXPECT_TRUE(run.PolylineN(15).second.empty());
}

TEST(CurveRep, PixelLineBoundHoldsEveryPixelWithoutDrawing)
{
    struct Case {
        const char* name;
        std::vector<PointI> points;
        std::vector<ECurvePointType> types;
        bool closed;
    };
    const auto [bezier, bezierTypes] = StraightBezier(300);
    const std::vector<Case> cases = {
        {"corners", {{0, 0}, {100, 0}, {100, 100}}, {K, K, K}, true},
        {"smooth program curve", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {C, C, C, C}, true},
        {"open zigzag", {{0, 0}, {3, 40}, {6, 0}, {9, 40}, {12, 0}}, {C, K, C, K, C}, false},
        {"bulging bezier", {{-40, 60}, {0, 0}, {40, -60}, {60, 140}, {100, 100}, {140, 60}}, {H, BS, H, H, BS, H},
         true},
        {"straight bezier", bezier, bezierTypes, false},
        {"one point", {{7, 7}}, {K}, true},
    };
    for (const Case& c : cases) {
        auto rep = Rep(c.points, c.types, c.closed);
        // The bound is taken before Polyline draws the pixels, so it cannot come from a finished
        // line.
        const uint64_t bound = rep.PixelLineBound();
        const size_t drawn = rep.Polyline(true).first.size();
        EXPECT_GE(bound, drawn) << c.name;
        EXPECT_LE(bound, 8 * drawn + 8) << c.name; // still of the curve's size
    }
    // Far points give a bound as large as the line would be, from the points alone.
    auto far = Rep({{0, 0}, {100, 0}, {0, 134217691}}, {C, C, C}, true);
    // The curve runs to the far point and back, so its length passes twice the distance. Drawing
    // it here would mean more than 268 million pixels.
    EXPECT_GT(far.PixelLineBound(), uint64_t(2) * 134217691);
    EXPECT_EQ(Rep({}, {}, true).PixelLineBound(), 0u);
}

TEST(CurveRep, ClosedProgramCurveGainsAClosingNode)
{
    auto closed = Rep({{0, 0}, {100, 0}, {100, 100}}, {C, K, K}, true);
    const auto& line = closed.Polyline(false);
    ASSERT_FALSE(line.first.empty());
    EXPECT_EQ(line.first.back(), (PointI{0, 0}));
    const auto n = closed.PolylineN(15);
    EXPECT_EQ(n.first.back(), (PointI{0, 0}));
    ASSERT_FALSE(n.second.empty());
    EXPECT_EQ(n.second.back(), int32_t(n.first.size() - 1));
    // The cache answers the same object again.
    EXPECT_EQ(&closed.Polyline(false), &line);

    const auto& pixels = closed.Polyline(true);
    for (size_t i = 1; i < pixels.first.size(); ++i) {
        EXPECT_LE(std::abs(pixels.first[i].x - pixels.first[i - 1].x), 1);
        EXPECT_LE(std::abs(pixels.first[i].y - pixels.first[i - 1].y), 1);
    }
}

TEST(CurveRep, BezierToProgramCurveSamplesEachPiece)
{
    // Both ends are among the samples, so 60 units give 4 intervals and 120 units give 9. The end
    // nodes are corners and get type 1, a sample inside the piece type 0.
    for (const auto& [len, samples] : {std::pair{60, 5u}, std::pair{120, 10u}}) {
        const auto [pts, types] = StraightBezier(len);
        auto rep = Rep(pts, types, false);
        const auto& q = rep.AsQorCurve();
        EXPECT_EQ(q.first.size(), samples) << len;
        EXPECT_EQ(q.first.front(), (PointI{0, 0}));
        EXPECT_EQ(q.first.back(), (PointI{len, 0}));
        EXPECT_EQ(q.second.front(), 1);
        EXPECT_EQ(q.second.back(), 1);
        EXPECT_EQ(q.second[1], 0);
        EXPECT_EQ(rep.GetTruePoint0(), (PointI{0, 0})); // the first node, not its handle
    }
    auto program = Rep({{3, 4}, {5, 6}}, {K, C}, false);
    EXPECT_EQ(program.AsQorCurve().second, (std::vector<int32_t>{1, 0}));
    EXPECT_FALSE(program.AsClosedPolyCubicBezier());
    EXPECT_EQ(program.GetTruePoint0(), (PointI{3, 4}));

    // A type value that names no kind of point gives empty lines instead of a failure, and the
    // first point falls back to (0,0) although (1,1) went in.
    auto nothing = Rep({{1, 1}}, {ECurvePointType(7)}, false);
    EXPECT_TRUE(nothing.Polyline(true).first.empty());
    EXPECT_TRUE(nothing.PolylineN(15).first.empty());
    EXPECT_EQ(nothing.GetTruePoint0(), (PointI{0, 0}));
    CCurveRep pixels({{4, 4}, {5, 5}}, false, {0});
    EXPECT_EQ(pixels.GetTruePoint0(), (PointI{4, 4}));
    EXPECT_TRUE(pixels.PolylineN(5).first.empty());
}

TEST(CurveRep, ClosedBezierNodeKinds)
{
    // Node 1's handles are 170 or 175 degrees apart.
    for (const auto& [degrees, corner] : {std::pair{170.0, true}, std::pair{175.0, false}}) {
        // The incoming handle lies straight to the right of the node, so a is the angle between
        // the two handles: 170 degrees puts the outgoing one at (102,17), 175 at (100,9). The node
        // is stored as smooth but comes out as a corner when its handles bend too far from a
        // straight line.
        const double a = degrees * M_PI / 180.0;
        const PointI node{200, 0};
        const PointI out{node.x + int(std::lround(100 * std::cos(a))), node.y + int(std::lround(100 * std::sin(a)))};
        const std::vector<PointI> pts = {{0, -10}, {0, 0}, {0, 10},  {300, 0}, node, out,
                                         {100, 90}, {100, 100}, {100, 110}};
        auto rep = Rep(pts, {H, BC, H, H, BS, H, H, BS, H}, true);
        const auto closed = rep.AsClosedPolyCubicBezier();
        ASSERT_TRUE(closed);
        // Nine points become ten: the leading handle moves behind the last one and the first node
        // is repeated. Nodes then sit at 0, 3, 6 and 9, so index 3 is node 1.
        ASSERT_EQ(closed->first.size(), 10u); // rotated and closed through the first node
        EXPECT_EQ(closed->first.front(), (PointI{0, 0}));
        EXPECT_EQ(closed->first.back(), (PointI{0, 0}));
        EXPECT_EQ(closed->second[0], BC);
        EXPECT_EQ(closed->second[3] == BC, corner) << degrees;
        EXPECT_EQ(closed->second[9], BC);
    }
}

TEST(CurveRep, BezierColumnToProgramCurveColumn)
{
    // Two straight rails of one segment each, 120 units long.
    const std::vector<PointI> pts = {{-5, 0}, {0, 0}, {5, 0},  {-5, 50}, {0, 50}, {5, 50},
                                     {115, 0}, {120, 0}, {125, 0}, {115, 50}, {120, 50}, {125, 50}};
    // Types 2, 3 and 4 are handle, corner node and smooth node. Triples alternate between the
    // rails, so the third one, with the 4, ends the first rail.
    const std::vector<int32_t> types = {2, 3, 2, 2, 3, 2, 2, 4, 2, 2, 3, 2};
    const auto column = QorBezierColumnPtsToQorCurveColumnPts(pts.data(), types.data(), pts.size());
    ASSERT_TRUE(column);
    ASSERT_EQ(column->first.size(), 20u); // 10 samples per rail, interleaved
    EXPECT_EQ(column->first[0], (PointI{0, 0}));
    EXPECT_EQ(column->first[1], (PointI{0, 50}));
    EXPECT_EQ(column->first[18], (PointI{120, 0}));
    EXPECT_EQ(column->first[19], (PointI{120, 50}));
    EXPECT_EQ(column->second[0], 1);
    EXPECT_EQ(column->second[18], 0); // that rail's end node is smooth
    EXPECT_EQ(column->second[19], 1);
    const std::vector<int32_t> program = {1, 1};
    EXPECT_FALSE(QorBezierColumnPtsToQorCurveColumnPts(pts.data(), program.data(), 2));
}

TEST(PolyCubicBezier, GroupsOfEveryKind)
{
    std::vector<PointI> pts = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}};
    std::vector<int32_t> bez = {2, 3, 2, 2, 3, 2, 2};
    EnumData d;
    d.points = pts.data();
    d.intTypes = bez.data();
    d.count = 7;
    d.type = EnumData::Type::OpenLine;
    // Seven points are not a whole number of handle, node, handle triples. The result exists but
    // is empty, unlike the missing result for separate points or a count of 0.
    const auto notWhole = AsPolyCubicBezierF(d);
    ASSERT_TRUE(notWhole);
    EXPECT_TRUE(notWhole->empty());
    d.type = EnumData::Type::SeparatePoints;
    EXPECT_FALSE(AsPolyCubicBezierF(d));
    d.count = 0;
    d.type = EnumData::Type::OpenLine;
    EXPECT_FALSE(AsPolyCubicBezier(d));

    // A Bézier column whose rails hold one segment each: 13 points.
    std::vector<PointI> col = {{-5, 0}, {0, 0}, {5, 0},  {-5, 50}, {0, 50}, {5, 50},
                               {95, 0}, {100, 0}, {105, 0}, {95, 50}, {100, 50}, {105, 50}};
    std::vector<int32_t> colTypes = {2, 3, 2, 2, 3, 2, 2, 3, 2, 2, 3, 2};
    EnumData c;
    c.points = col.data();
    c.intTypes = colTypes.data();
    c.count = 12;
    c.type = EnumData::Type::SatinColumn;
    // Rail, end edge, second rail backwards and closing edge make four segments, 3 * 4 + 1 = 13
    // points. The edges are straight with handles on their own ends, hence (100,0) and (100,50) at
    // 4 and 5 and (0,0) twice at the end.
    const auto chain = AsPolyCubicBezier(c);
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->size(), 13u);
    EXPECT_EQ((*chain)[0], (PointI{0, 0}));
    EXPECT_EQ((*chain)[4], (PointI{100, 0}));
    EXPECT_EQ((*chain)[5], (PointI{100, 50}));
    EXPECT_EQ((*chain)[11], (PointI{0, 0}));
    EXPECT_EQ((*chain)[12], (PointI{0, 0}));

    // A program-curve line is its curve's chain: 3(n - 1) + 1 points.
    std::vector<int32_t> corners = {1, 1, 1};
    EnumData line;
    line.points = pts.data();
    line.intTypes = corners.data();
    line.count = 3;
    line.type = EnumData::Type::ClosedOutline;
    EXPECT_EQ(AsPolyCubicBezierF(line)->size(), 7u);
}
