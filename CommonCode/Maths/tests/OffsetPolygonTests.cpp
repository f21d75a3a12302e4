/*
 * Checks polygon offsetting with outlines, holes and several join types, and the filter that
 * removes small contours afterwards. A shape lists its outline first and its holes after it, and
 * each resulting group keeps that order. The sign of the area tells them apart: positive for an
 * outline, negative for a hole. Results are appended to the caller's groups, so a test that runs
 * several offsets clears the vector or uses a new one.
 */
#include "Maths/OffsetPolygon.h"

#include "Maths/FastPixelLookup.h"
#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Maths;
using QorSoftware::CommonTypes::PointI;

namespace {

// Listed in this corner order the contour has a positive Area; Reversed makes it negative.
OffsetContour Square(int l, int t, int r, int b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }
OffsetContour Reversed(OffsetContour c)
{
    std::reverse(c.begin(), c.end());
    return c;
}
// Passing false keeps the sign of the area, which the orientation checks depend on.
float Area(const OffsetContour& c) { return AreaOfPolygon(c.data(), unsigned(c.size()), false); }

} // namespace

TEST(OffsetPolygon, ZeroDistanceOrientsAndClosesTheInput)
{
    // Both contours are wound the wrong way round on purpose, the outline negative and the hole
    // positive, so the call has to turn both.
    const OffsetShape shape{Reversed(Square(0, 0, 100, 100)), Square(40, 40, 60, 60)};
    ASSERT_LT(Area(shape[0]), 0);
    ASSERT_GT(Area(shape[1]), 0);
    OffsetGroups groups{{{{1, 1}}}};
    OffsetPolygon(shape, 0.0, JoinMiter, groups, false);
    ASSERT_EQ(groups.size(), 2u); // appended to what was there
    const OffsetShape& g = groups[1];
    ASSERT_EQ(g.size(), 2u);
    for (const auto& c : g) {
        // Four corners plus the first one repeated at the end.
        EXPECT_EQ(c.size(), 5u);
        EXPECT_EQ(c.front(), c.back());
    }
    EXPECT_EQ(Area(g[0]), 10000.0f);
    EXPECT_EQ(Area(g[1]), -400.0f);

    OffsetGroups pixels;
    // With the last argument true the contours are returned pixel by pixel. The hole has a
    // perimeter of 4 * 20 = 80, hence 81 points with the closing one.
    OffsetPolygon(shape, 0.0, JoinMiter, pixels, true);
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_EQ(pixels[0][0].size(), 401u); // 400 one-pixel steps, closed
    EXPECT_EQ(pixels[0][1].size(), 81u);
    EXPECT_GT(Area(pixels[0][0]), 0);
    EXPECT_LE(Area(pixels[0][1]), 0);
}

TEST(OffsetPolygon, EmptyShapeAndShrinkingAway)
{
    OffsetGroups groups;
    OffsetPolygon({}, 5.0, JoinRound, groups, false);
    EXPECT_TRUE(groups.empty());
    // Moving each side of a 100 wide square inwards by 60 leaves nothing, and no empty group may
    // be appended for it.
    OffsetPolygon({Square(0, 0, 100, 100)}, -60.0, JoinMiter, groups, false);
    EXPECT_TRUE(groups.empty());
}

TEST(OffsetPolygon, MiterGrowthOfASquare)
{
    for (bool reversed : {false, true}) {
        OffsetGroups groups;
        const auto outline = Square(0, 0, 100, 100);
        // Each side grows to 100 + 2 * 10 = 120, so the area is 14400. The reversed outline begins
        // at (0, 100), which moves the expected start to (-10, 110).
        OffsetPolygon({reversed ? Reversed(outline) : outline}, 10.0, JoinMiter, groups, false);
        ASSERT_EQ(groups.size(), 1u);
        ASSERT_EQ(groups[0].size(), 1u);
        const OffsetContour& c = groups[0][0];
        EXPECT_EQ(Area(c), 14400.0f);
        // Starts at the point nearest to the input's first point, and is closed.
        EXPECT_EQ(c.front(), reversed ? (PointI{-10, 110}) : (PointI{-10, -10}));
        EXPECT_EQ(c.front(), c.back());
    }
}

TEST(OffsetPolygon, RingKeepsItsHoleUntilItCloses)
{
    const OffsetShape ring{Square(0, 0, 100, 100), Square(45, 45, 55, 55)};
    OffsetGroups groups;
    OffsetPolygon(ring, 2.0, JoinMiter, groups, false);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 2u);
    EXPECT_GT(Area(groups[0][0]), 0);
    EXPECT_LT(Area(groups[0][1]), 0);
    EXPECT_EQ(Area(groups[0][1]), -36.0f); // 10 x 10 hole shrunk by 2 on every side
    // Every contour starts at its point nearest to the first point of contour 0.
    for (const auto& c : groups[0]) {
        // Distances are compared and not indices, because the closing point repeats the first and
        // several points can be equally near.
        CFastPixelLookup lookup;
        lookup.SetPoints(c.data(), int(c.size()));
        EXPECT_EQ(CFastPixelLookup::ApproxDistance(c[0].x, c[0].y),
                  CFastPixelLookup::ApproxDistance(c[size_t(lookup.GetNearestPoint({0, 0}))].x,
                                                   c[size_t(lookup.GetNearestPoint({0, 0}))].y));
    }

    // The groups must be emptied first, since the next call appends. A distance of 8 from both
    // sides more than fills the 10 wide hole, so only the outline is left.
    groups.clear();
    OffsetPolygon(ring, 8.0, JoinMiter, groups, false);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].size(), 1u);

    groups.clear();
    OffsetPolygon(ring, 2.0, JoinMiter, groups, true);
    ASSERT_EQ(groups[0].size(), 2u);
    // In pixel mode neighbouring points may differ by at most 1 on each axis, for the hole as well
    // as for the outline.
    for (const auto& c : groups[0])
        for (size_t i = 1; i < c.size(); ++i)
            EXPECT_LE(std::max(std::abs(c[i].x - c[i - 1].x), std::abs(c[i].y - c[i - 1].y)), 1);
}

TEST(OffsetPolygon, UnknownJoinTypeIsSquare)
{
    const OffsetShape shape{{{0, 0}, {100, 0}, {50, 80}}};
    OffsetGroups square, seven, round;
    OffsetPolygon(shape, 12.0, JoinSquare, square, false);
    OffsetPolygon(shape, 12.0, EJoinType(7), seven, false);
    OffsetPolygon(shape, 12.0, JoinRound, round, false);
    EXPECT_EQ(square, seven);
    // Shows that the join type does change this triangle's result, so the equality above is not
    // true by accident.
    EXPECT_NE(square, round);
}

TEST(OffsetPolygon, CollinearInputPointsAreMerged)
{
    // Repeated and collinear points along the edges change nothing.
    const OffsetContour dense{{0, 0}, {50, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {0, 100}, {0, 50}};
    OffsetGroups a, b;
    // Both inputs start at (0, 0), so the results can be compared point by point.
    OffsetPolygon({dense}, -10.0, JoinMiter, a, false);
    OffsetPolygon({Square(0, 0, 100, 100)}, -10.0, JoinMiter, b, false);
    EXPECT_EQ(a, b);
}

TEST(OffsetPolygon, FilterDropsTinyPieces)
{
    // The first group has an outline of area 100, a hole of area 4 and a contour that runs out and
    // back and encloses nothing. The second group is a lone outline of area 4, so it disappears as
    // a whole.
    OffsetGroups groups{{Square(0, 0, 10, 10), Square(2, 2, 4, 4), {{5, 5}, {6, 6}, {5, 5}}},
                        {Square(20, 20, 22, 22)}};
    FilterOutTinyOutlineOrHole(groups, 100.0f);
    ASSERT_EQ(groups.size(), 1u);           // area 4 outline dropped, area 100 kept
    EXPECT_EQ(groups[0].size(), 1u);        // hole of 4 and hole of 0 dropped
    // A contour of two points has no area and goes even with a limit below 1.
    OffsetGroups zero{{Square(0, 0, 10, 10), {{5, 5}, {6, 6}}}};
    FilterOutTinyOutlineOrHole(zero, 0.5f);
    EXPECT_EQ(zero[0].size(), 1u);
}
