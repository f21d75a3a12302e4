/*
 * Checks the Bezier curve built from nodes with a before handle, a point and an after handle. The
 * tests cover building it from typed points, flattening it into one chain of control points,
 * editing nodes and converting back. Node types decide how one handle follows the other, so most
 * expected values are handle positions. Several editing tests apply a series of changes to one
 * curve, and later expectations depend on the earlier steps.
 */
#include "Maths/BezierCurve.h"
#include "Maths/CurveToPolyCubicBezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

using namespace QorSoftware::Maths;
using T = EPointTripleType;
using I = EPointTripleIndex;

namespace {

// Only the point count is passed on, so types needs at least as many entries as pts.
CQorBezierCurve Make(const std::vector<PointF>& pts, const std::vector<int32_t>& types)
{
    return CQorBezierCurve::MakeFromQorCurve(pts.data(), types.data(), pts.size());
}

void ExpectNear(PointF a, PointF b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

} // namespace

TEST(BezierCurveFromQorCurve, TwoCornerAndTwoSmoothPoints)
{
    // Fewer than two points make no segment, and the curve comes out empty rather than holding a
    // lone node.
    EXPECT_EQ(Make({}, {}).size(), 0u);
    EXPECT_EQ(Make({{1, 1}}, {0}).size(), 0u);

    const auto corners = Make({{0, 0}, {100, 0}}, {1, 1}).Triples();
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_EQ(corners[0].type, T::Corner);
    // A corner at an end keeps its outer handle on the node. The inner ones lie at 0.33 and 0.66
    // of the chord: 33 and 66 out of 100.
    EXPECT_EQ(corners[0].before, (PointF{0, 0}));
    EXPECT_EQ(corners[0].after, (PointF{33, 0}));
    EXPECT_EQ(corners[1].before, (PointF{66, 0}));
    EXPECT_EQ(corners[1].after, (PointF{100, 0}));

    const auto smooth = Make({{0, 0}, {100, 0}}, {0, 0}).Triples();
    EXPECT_EQ(smooth[0].type, T::Smooth);
    // Smooth ends mirror the inner handle through the node: 0 - 33 = -33 here, and 2 * 100 - 66 =
    // 134 at the other end.
    EXPECT_EQ(smooth[0].before, (PointF{-33, 0}));
    EXPECT_EQ(smooth[1].type, T::Smooth);
    EXPECT_EQ(smooth[1].after, (PointF{134, 0}));
}

TEST(BezierCurveFromQorCurve, InteriorNodeTypes)
{
    // Evenly spaced collinear points: mirrored handles make the middle nodes symmetric.
    const auto even = Make({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {0, 0, 0, 0}).Triples();
    ASSERT_EQ(even.size(), 4u);
    EXPECT_EQ(even[1].type, T::Symmetric);
    EXPECT_EQ(even[2].type, T::Symmetric);
    // A three-point run is straight: handles at 0.66 and 0.33 of the chords, not mirrored.
    const auto three = Make({{0, 0}, {10, 5}, {40, 0}}, {0, 0, 0}).Triples();
    // Node (10,5) gets the handles (6.6,3.3) and (19.9,3.35). Mirroring the first would give
    // (13.4,6.7), so the node can't be symmetric.
    EXPECT_EQ(three[1].type, T::Smooth);
    // A zero-length segment puts a handle on its node: a corner.
    const auto repeated = Make({{0, 0}, {10, 5}, {10, 5}}, {0, 0, 0}).Triples();
    EXPECT_EQ(repeated[1].type, T::Corner);
    // Non-zero input types are corners.
    const auto typed = Make({{0, 0}, {10, 5}, {40, 0}, {45, 30}}, {0, 7, 0, 0}).Triples();
    EXPECT_EQ(typed[1].type, T::Corner);
}

TEST(BezierCurveChain, OpenClosedAndCornerIndices)
{
    const CQorBezierCurve c(
        {{T::Corner, {0, 0}, {0, 0}, {10, 0}}, {T::Smooth, {20, 10}, {30, 10}, {40, 10}}, {T::Corner, {50, 0}, {60, 0}, {60, 0}}});
    std::vector<uint64_t> idx{42};
    const auto open = c.GetPolyCubicBezierPointsF(false, &idx);
    // An open chain of n nodes has 3n - 2 points, 7 for three nodes, because the first before and
    // last after handles belong to no segment.
    EXPECT_EQ(open, (std::vector<PointF>{{0, 0}, {10, 0}, {20, 10}, {30, 10}, {40, 10}, {50, 0}, {60, 0}}));
    // Corner indices count chain points, so node k is at 3k: the corners 0 and 2 give 0 and 6, and
    // the smooth node at 3 is left out. The stale 42 is replaced.
    EXPECT_EQ(idx, (std::vector<uint64_t>{0, 6}));
    const auto closed = c.GetPolyCubicBezierPointsF(true, &idx);
    // Closing adds the last after handle, the first before handle and the first point again, 3n +
    // 1 = 10 in total. The repeated start at 9 isn't listed among the corners.
    EXPECT_EQ(closed.size(), 10u);
    EXPECT_EQ(closed[7], (PointF{60, 0}));
    EXPECT_EQ(closed[8], (PointF{0, 0}));
    EXPECT_EQ(closed[9], (PointF{0, 0}));
    EXPECT_EQ(idx, (std::vector<uint64_t>{0, 6}));

    const CQorBezierCurve one({{T::Corner, {0, 0}, {0, 0}, {0, 0}}});
    idx = {5};
    // A single node has no segment even when closed, and this early exit must not touch the index
    // output.
    EXPECT_TRUE(one.GetPolyCubicBezierPointsF(true, &idx).empty());
    EXPECT_EQ(idx, (std::vector<uint64_t>{5})) << "left unchanged";
    const CQorBezierCurve two({{T::Corner, {0, 0}, {0, 0}, {2.5f, -2.5f}}, {T::Corner, {5, 0}, {10, 0}, {10, 0}}});
    EXPECT_EQ(two.GetPolyCubicBezierPointsF(false).size(), 4u);
    EXPECT_EQ(two.GetPolyCubicBezierPointsF(true).size(), 7u);
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3, where rounding to even would
    // give 2 and -2.
    EXPECT_EQ(two.GetPolyCubicBezierPointsI(false)[1], (PointI{3, -3}));
}

TEST(BezierCurveEquality, ToleranceAndTypes)
{
    const CQorBezierCurve a({{T::Smooth, {0, 0}, {1, 1}, {2, 2}}});
    // Coordinates are compared with a tolerance: a difference of 0.000009 passes and 0.00002
    // doesn't. Type and node count must match exactly.
    EXPECT_TRUE(a == CQorBezierCurve({{T::Smooth, {0.000009f, 0}, {1, 1}, {2, 2}}}));
    EXPECT_FALSE(a == CQorBezierCurve({{T::Smooth, {0.00002f, 0}, {1, 1}, {2, 2}}}));
    EXPECT_FALSE(a == CQorBezierCurve({{T::Corner, {0, 0}, {1, 1}, {2, 2}}}));
    EXPECT_FALSE(a == CQorBezierCurve());
}

TEST(BezierNodeEditing, HandleRules)
{
    CQorBezierCurve c({{T::Symmetric, {-10, 0}, {0, 0}, {10, 0}}, {T::Smooth, {90, 0}, {100, 0}, {120, 0}},
                       {T::Corner, {190, 0}, {200, 0}, {210, 0}}});
    c.MovePoint(0, I::Before, {0, -5});
    // A symmetric node mirrors the moved handle, direction and length: (0,-5) about (0,0) gives
    // (0,5).
    EXPECT_EQ(c.Triples()[0].after, (PointF{0, 5}));
    c.MovePoint(1, I::Before, {100, 10});
    ExpectNear(c.Triples()[1].after, {100, -20}); // opposite direction, own length 20 kept
    c.MovePoint(2, I::Before, {0, 0});
    // The handles of a corner are independent, so the after handle stays where it was.
    EXPECT_EQ(c.Triples()[2].after, (PointF{210, 0}));

    // A smooth handle moved onto its node leaves the other alone.
    c.MovePoint(1, I::Before, {100, 0});
    ExpectNear(c.Triples()[1].after, {100, -20});

    // Moving a node carries both handles; to its own place changes nothing.
    c.MovePoint(2, I::Point, {205, 5});
    // The node moves by (5,5). Its before handle was left at (0,0) by the earlier step, so it ends
    // at (5,5).
    EXPECT_EQ(c.Triples()[2].before, (PointF{5, 5}));
    EXPECT_EQ(c.Triples()[2].after, (PointF{215, 5}));

    // The given type rules the other handle; the stored type stays.
    c.MovePointWithGivenType(2, I::After, {215, 15}, T::Symmetric);
    // Mirrored about the node (205,5): 2 * 205 - 215 = 195 and 2 * 5 - 15 = -5, although the node
    // is stored as a corner.
    EXPECT_EQ(c.Triples()[2].before, (PointF{195, -5}));
    EXPECT_EQ(c.Triples()[2].type, T::Corner);

    // Index 3 equals the node count, the first one out of range.
    EXPECT_THROW(c.MovePoint(3, I::Point, {0, 0}), std::out_of_range);
    CQorBezierCurve empty;
    // On an empty curve the same kind of move is expected to return without throwing.
    empty.MovePoint(3, I::Point, {0, 0});
    try {
        c.MovePoint(7, I::Before, {0, 0});
    } catch (const std::out_of_range& e) {
        // The message is compared letter by letter, so rewording it in the curve code breaks this
        // test.
        EXPECT_STREQ(e.what(), "attempt to update a not-exist bezier curve node");
    }
}

TEST(BezierNodeEditing, InsertOnTheNearestSegment)
{
    CQorBezierCurve c;
    EXPECT_TRUE(c.InsertPoint({0, 0}, T::Smooth));
    // A second node at the same place is refused, even with another type, and the size stays at
    // one.
    EXPECT_FALSE(c.InsertPoint({0, 0}, T::Corner));
    EXPECT_TRUE(c.InsertPoint({100, 0}, T::Corner));
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c.Triples()[1].before, (PointF{100, 0}));
    EXPECT_TRUE(c.InsertPoint({200, 0}, T::Corner));
    // Straight segments 0-100 and 100-200: a point near the first goes between nodes 0 and 1.
    EXPECT_TRUE(c.InsertPoint({40, 3}, T::Smooth));
    ASSERT_EQ(c.size(), 4u);
    const PointTriple& inserted = c.Triples()[1];
    EXPECT_EQ(inserted.point, (PointF{40, 3}));
    ExpectNear(inserted.before, {35, 3});
    ExpectNear(inserted.after, {45, 3});
    EXPECT_TRUE(c.InsertPoint({160, -1}, T::Corner));
    // The nodes are now at 0, 40, 100 and 200, so a point at 160 goes in at index 3. As a corner
    // it has both handles on itself.
    EXPECT_EQ(c.Triples()[3].point, (PointF{160, -1}));
    EXPECT_EQ(c.Triples()[3].before, (PointF{160, -1}));
}

TEST(BezierNodeEditing, ChangeTypeRebuildsHandles)
{
    CQorBezierCurve lone({{T::Corner, {5, 5}, {5, 5}, {5, 5}}});
    lone.ChangeType(0, T::Smooth);
    // With no neighbours to take a direction from, the handles go 10 to either side horizontally:
    // 5 - 10 = -5 and 5 + 10 = 15.
    EXPECT_EQ(lone.Triples()[0].before, (PointF{-5, 5}));
    EXPECT_EQ(lone.Triples()[0].after, (PointF{15, 5}));

    CQorBezierCurve c({{T::Corner, {0, 0}, {0, 0}, {0, 0}}, {T::Corner, {50, 50}, {50, 50}, {50, 50}},
                       {T::Corner, {100, 0}, {100, 0}, {100, 0}}});
    const auto before = c.Triples();
    // Changing to the type a node already has leaves its handle alone.
    c.ChangeType(1, T::Corner);
    EXPECT_EQ(c.Triples()[1].after, before[1].after);
    c.ChangeType(1, T::Symmetric);
    // prev = next after falling back to the neighbours' nodes: chord (0,0)-(100,0), h = 25.
    ExpectNear(c.Triples()[1].before, {25, 50});
    ExpectNear(c.Triples()[1].after, {75, 50});
    // This relies on the step above: node 1's before handle is now (25,50), so half the way from
    // (0,0) is (12.5,25), and the outer handle is its mirror image.
    c.ChangeType(0, T::Smooth);
    ExpectNear(c.Triples()[0].after, {12.5f, 25}); // midway to the next node's before handle
    ExpectNear(c.Triples()[0].before, {-12.5f, -25});
    EXPECT_EQ(c.Triples()[0].type, T::Smooth);

    EXPECT_THROW(c.ChangeType(3, T::Corner), std::out_of_range);
    // Unlike moving a point, changing a type on an empty curve does throw.
    EXPECT_THROW(CQorBezierCurve().ChangeType(0, T::Corner), std::out_of_range);
}

TEST(BezierNodeEditing, InsertPositionsBetweenNodes)
{
    const PointTriple a{T::Corner, {0, 0}, {0, 0}, {0, 0}}, b{T::Corner, {180, 0}, {180, 0}, {180, 0}};
    auto [before, after] = DetermineQorBezierCurveInsertPositions({90, 0}, a, b, T::Smooth);
    // The new point is 90 from both neighbours and its handles are a third of that, 30, to either
    // side.
    ExpectNear(before, {60, 0});
    ExpectNear(after, {120, 0});
    // Passing the same node twice leaves no chord to follow, so the handles are horizontal. The
    // distance is sqrt(10 * 10 + 50 * 50), about 51, and a third of it is 17.
    std::tie(before, after) = DetermineQorBezierCurveInsertPositions({10, 50}, a, a, T::Symmetric);
    ExpectNear(before, {10 - 51.0f / 3, 50}, 1e-2f);
    EXPECT_EQ(before.y, 50.0f);
    EXPECT_GT(after.x, 10.0f);
    // A corner gets both handles on the new point, whatever its neighbours are.
    std::tie(before, after) = DetermineQorBezierCurveInsertPositions({1, 1}, a, b, T::Corner);
    EXPECT_EQ(before, (PointF{1, 1}));
    EXPECT_EQ(after, (PointF{1, 1}));
}

TEST(BezierCurveToQorCurve, RoundTripKeepsCornersAndShape)
{
    // A square of corners comes back as its four corners.
    const std::vector<PointF> square{{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    const auto c = Make(square, {1, 1, 1, 1});
    const auto [pts, types] = c.ConvertToQorCurve(true);
    ASSERT_EQ(pts.size(), types.size());
    ASSERT_GE(pts.size(), 4u);
    for (const PointF& corner : square) {
        bool found = false;
        // The four corners may come back in any order and among extra points, but each has to be
        // present with type 1.
        for (size_t i = 0; i < pts.size(); ++i)
            found = found || (pts[i] == PointI{int(corner.x), int(corner.y)} && types[i] == 1);
        EXPECT_TRUE(found) << corner;
    }
    EXPECT_TRUE(CQorBezierCurve().ConvertToQorCurve(false).first.empty());
}

TEST(BezierCurveFromQorCurve, TriplesTakeTheCallbackChainsPointsInOrder)
{
    // The chain is streamed into the triples; the std::function chain is the oracle of
    // every triple's three points (the ends' outer handles are made, not taken).
    std::mt19937 random(262);
    std::uniform_real_distribution<float> coordinate(-400, 400);
    for (int round = 0; round < 5000; ++round) {
        // Gives 2 to 31 points, never fewer than the two a segment needs.
        const uint32_t n = 2 + random() % 30;
        std::vector<PointF> points(n);
        std::vector<int32_t> types(n);
        for (uint32_t i = 0; i < n; ++i) {
            points[i] = {coordinate(random), coordinate(random)};
            types[i] = random() % 3 == 0;
        }
        // Built from the same points and types. The comparisons below are exact, without
        // tolerance, so both paths have to do the same float arithmetic.
        const std::vector<PointF> chain = QorCurveToPolyCubicBezier(
            [&](uint32_t i) { return points[i]; }, [&](uint32_t i) { return types[i] != 0; }, n, 0.6f);
        const CQorBezierCurve curve = CQorBezierCurve::MakeFromQorCurve(points.data(), types.data(), n);
        ASSERT_EQ(curve.size(), n);
        ASSERT_EQ(chain.size(), 3 * size_t(n) - 2);
        for (uint32_t k = 0; k < n; ++k) {
            const PointTriple& t = curve.Triples()[k];
            // Node k is at 3k with its handles on either side: node 1 takes the chain points 2, 3
            // and 4. The guards skip the handle before the first node and the one after the last,
            // which the chain doesn't contain.
            EXPECT_EQ(t.point, chain[3 * k]) << round << " " << k;
            if (k > 0)
                EXPECT_EQ(t.before, chain[3 * k - 1]) << round << " " << k;
            if (k + 1 < n)
                EXPECT_EQ(t.after, chain[3 * k + 1]) << round << " " << k;
        }
    }
}
