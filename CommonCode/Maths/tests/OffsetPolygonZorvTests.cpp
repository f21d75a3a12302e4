/*
 * Checks an offset that rewrites a single polygon in place, inwards when the last argument is true
 * and outwards when it is false. A polygon that was changed comes back closed, with its first
 * point repeated at the end, whether or not the input was closed. Input with fewer than three
 * distinct points, or a distance of 0, comes back exactly as it was.
 */
#include "Maths/OffsetPolygonZorv.h"

#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Maths;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

namespace {

// Returns a new open ring each time, because the function under test overwrites its argument.
std::vector<PointI> Square() { return {{0, 0}, {100, 0}, {100, 100}, {0, 100}}; }

} // namespace

TEST(OffsetPolygonZorv, SquareInwards)
{
    const std::vector<PointI> expected{{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}};
    auto square = Square();
    OffsetPolygonZorv(square, 10, true);
    EXPECT_EQ(square, expected);
    auto closed = Square();
    // The closing point must not count as a fifth corner, so the result is the same as for the
    // open ring.
    closed.push_back({0, 0});
    OffsetPolygonZorv(closed, 10, true);
    EXPECT_EQ(closed, expected);
}

TEST(OffsetPolygonZorv, SquareOutwardsCutsEachCorner)
{
    auto square = Square();
    OffsetPolygonZorv(square, 10, false);
    // Three points for each of the four corners plus the closing point.
    ASSERT_EQ(square.size(), 13u);
    EXPECT_EQ(square[0], (PointI{-10, 0}));
    EXPECT_EQ(square[1], (PointI{-7, -7})); // round(-7.07, -7.07): distance 10 on the diagonal
    EXPECT_EQ(square[2], (PointI{0, -10}));
    // Corner k takes up elements 3k to 3k + 2, so element 4 is the diagonal point of the corner at
    // (100, 0).
    EXPECT_EQ(square[4], (PointI{107, -7}));
    EXPECT_EQ(square.back(), square.front());
}

TEST(OffsetPolygonZorv, DegenerateInputIsLeftAlone)
{
    // No points, two points, five points with only two distinct ones, and one point three times.
    const std::vector<std::vector<PointI>> cases = {
        {}, {{0, 0}, {5, 5}}, {{3, 3}, {3, 3}, {9, 1}, {3, 3}, {3, 3}}, {{1, 1}, {1, 1}, {1, 1}}};
    for (const auto& c : cases) {
        auto copy = c;
        OffsetPolygonZorv(copy, 10, true);
        EXPECT_EQ(copy, c);
    }
    auto square = Square();
    OffsetPolygonZorv(square, 0, false);
    // A distance of 0 does not even close the ring.
    EXPECT_EQ(square, Square());
}

TEST(OffsetPolygonZorv, LaterCornersKeepTheFullDistance)
{
    // The reflex vertex of this L comes first; the convex corners after it still get
    // edges at the full distance (a flag kept from the first vertex made them 0.71 d).
    std::vector<PointI> l{{50, 50}, {50, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 50}};
    OffsetPolygonZorv(l, 10, false);
    const RectI box = GetBoundingRectangle(l.data(), int(l.size()));
    // An edge at only 0.71 of the distance would put this box near -7 and 107.
    EXPECT_EQ(box, (RectI{-10, -10, 110, 110}));
    EXPECT_NE(std::find(l.begin(), l.end(), PointI{60, 60}), l.end()); // the reflex corner
    // Five convex corners with three points each, one point for the reflex corner and the closing
    // point: 17.
    EXPECT_EQ(l.size(), 5u * 3u + 1u + 1u);
}

TEST(OffsetPolygonZorv, ThinPartDoesNotCrossToTheOtherSide)
{
    // The strip is 10 high and the distance is 20, so plainly shifting the edge at y = 0 would put
    // it at y = 20, beyond the far side.
    const std::vector<PointI> input{{0, 0}, {200, 0}, {200, 10}, {0, 10}};
    auto thin = input;
    OffsetPolygonZorv(thin, 20, true);
    ASSERT_GE(thin.size(), 2u);
    // The input is closed here so that the edge from its last point to its first is tested too.
    auto closedInput = input;
    closedInput.push_back(input.front());
    const int count = int(closedInput.size());
    for (size_t i = 0; i + 1 < thin.size(); ++i)
        EXPECT_FALSE(LineIntersectWithPolyline(closedInput.data(), count, thin[i], thin[i + 1])) << i;
    for (const PointI& p : thin)
        EXPECT_TRUE(p.y >= 0 && p.y <= 10) << p;
}

TEST(OffsetPolygonZorv, OrientationDoesNotMatter)
{
    auto cw = Square();
    std::vector<PointI> ccw{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    OffsetPolygonZorv(cw, 5, true);
    OffsetPolygonZorv(ccw, 5, true);
    // 100 - 2 * 5 = 90 on each side, and 90 * 90 = 8100 for either direction.
    EXPECT_EQ(AreaOfPolygon(cw.data(), unsigned(cw.size()), true), 8100.0f);
    EXPECT_EQ(AreaOfPolygon(ccw.data(), unsigned(ccw.size()), true), 8100.0f);
}

TEST(OffsetPolygonZorv, SpikeThatTurnsBack)
{
    // A needle out of a square: its tip turns back by 180 degrees.
    std::vector<PointI> needle{{0, 0}, {50, 0}, {50, -60}, {50, 0}, {100, 0}, {100, 100}, {0, 100}};
    OffsetPolygonZorv(needle, 5, false);
    // At least the seven input points and the closing one.
    EXPECT_GE(needle.size(), 8u);
    EXPECT_EQ(needle.front(), needle.back());
}
