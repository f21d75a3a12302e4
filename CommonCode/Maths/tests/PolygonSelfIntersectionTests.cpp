// Self-crossing polygons.
#include "Maths/PolygonSelfIntersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using QorSoftware::CommonTypes::PointI;

// Contact counts as crossing when the edges are not neighbours: (10, 0) lies on the edge (0,
// 0)-(20, 0), so that case is true. Neighbouring edges share an end by nature, which is why the
// square stays false.
TEST(PolygonSelfIntersection, CrossingsTouchesAndSimpleShapes)
{
    struct Case {
        const char* name;
        std::vector<PointI> points;
        bool crosses;
    } cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
        {"bow-tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true},
        {"vertex touches a far edge", {{0, 0}, {20, 0}, {20, 20}, {10, 0}, {0, 20}}, true},
        {"concave arrow", {{0, 0}, {20, 10}, {0, 20}, {8, 10}}, false},
        {"triangle", {{0, 0}, {5, 9}, {9, 1}}, false},
        {"figure eight", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MathsFns::IsPolygonSelfIntersecting(c.points.data(), int(c.points.size())), c.crosses) << c.name;
}

TEST(PolygonSelfIntersection, TooFewPointsNeverCross)
{
    // These four points do cross when taken together, so the false answers come from the count or
    // the null pointer, not from the shape.
    const PointI p[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(p, 2));
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(p, 0));
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(p, -1));
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(nullptr, 4));
}

TEST(PolygonSelfIntersection, ManySidedCircleIsSimpleAndOneMovedPointMakesItCross)
{
    std::vector<PointI> circle;
    // The angle step is 2 * pi / 400, so the points make one full turn without repeating the
    // first.
    for (int i = 0; i < 400; ++i)
        circle.push_back({int(std::lround(1000 * std::cos(i * 0.0157079632679))),
                          int(std::lround(1000 * std::sin(i * 0.0157079632679)))});
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(circle.data(), int(circle.size())));
    // Index 100 is a quarter turn, at (0, 1000). Moved to (0, -2000), its two edges pass through
    // the far side near (0, -1000).
    circle[100] = {0, -2000}; // pulled across the opposite side
    EXPECT_TRUE(MathsFns::IsPolygonSelfIntersecting(circle.data(), int(circle.size())));
}
