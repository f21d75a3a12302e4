// Point functions and self-crossing polygons.
#include "Maths/MathsFns.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>


using QorSoftware::CommonTypes::PointI;

TEST(PolygonSelfIntersection, CrossingsTouchesAndSimpleShapes)
{
    // One row of the table: an open ring, whose last point joins back to its first without being
    // repeated, and the expected answer. The name is only printed when the row fails.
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
    // Taken with count 4 this ring is a bow-tie whose diagonals cross at (5, 5), so a false answer
    // below can only come from the count or the null pointer.
    const PointI p[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(p, 2));
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(p, 0));
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(p, -1));
    // The null pointer comes with a count that would otherwise be valid, so it has to be refused
    // before a point is read.
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(nullptr, 4));
}

TEST(PolygonSelfIntersection, ManySidedCircleIsSimpleAndOneMovedPointMakesItCross)
{
    std::vector<PointI> circle;
    // The angle step is a 400th of a full turn. At radius 1000 neighbouring points are about 15.7
    // units apart, so rounding to integers neither merges them nor makes the ring cross.
    for (int i = 0; i < 400; ++i)
        circle.push_back({int(std::lround(1000 * std::cos(i * 0.0157079632679))),
                          int(std::lround(1000 * std::sin(i * 0.0157079632679)))});
    EXPECT_FALSE(MathsFns::IsPolygonSelfIntersecting(circle.data(), int(circle.size())));
    // Index 100 is a quarter turn and sat at (0, 1000). Its two edges now run from y = 1000 down
    // to y = -2000 and cut through the circle near y = -1000.
    circle[100] = {0, -2000}; // pulled across the opposite side
    EXPECT_TRUE(MathsFns::IsPolygonSelfIntersecting(circle.data(), int(circle.size())));
}

TEST(MathsFns, PointScalingDividesTowardsZero)
{
    using QorSoftware::CommonTypes::operator*;
    using QorSoftware::CommonTypes::operator/;
    EXPECT_EQ((PointI{3, -4} * 5), (PointI{15, -20}));
    // -12 / 5 is -2.4 and becomes -2; rounding down would give -3.
    EXPECT_EQ((PointI{12, -12} / 5), (PointI{2, -2}));
    EXPECT_EQ((PointI{3, 7} / 5), (PointI{0, 1}));
}

TEST(MathsFns, CosineAtVertexAndSquaredDistance)
{
    // The second argument is the vertex. Here the first arm has no length, so there is no angle to
    // measure and the result is exactly 0 instead of a division by zero.
    EXPECT_EQ(MathsFns::GetCosAngle({5, 5}, {5, 5}, {9, 1}), 0.0); // no arm
    EXPECT_NEAR(MathsFns::GetCosAngle({10, 0}, {0, 0}, {0, 7}), 0.0, 1e-12);
    EXPECT_NEAR(MathsFns::GetCosAngle({10, 0}, {0, 0}, {-3, 0}), -1.0, 1e-12);
    // The arms enclose 45 degrees: 40 / (10 * sqrt(32)) = 0.7071.
    EXPECT_NEAR(MathsFns::GetCosAngle({10, 0}, {0, 0}, {4, 4}), std::sqrt(0.5), 1e-12);
    EXPECT_EQ(MathsFns::GetDistanceSquared({1, 2}, {4, -2}), 25);
}

// Our crossing test against an independent geometry library's simplicity test on
// rings that do not touch themselves at a vertex (where the two definitions agree).
TEST(MathsFns, SelfCrossingAgreesWithIndependentSimplicityTest)
{
    if (!QorTest::Python::HaveShapely())
        GTEST_SKIP() << "python3-shapely is not installed";
    // The first four rings repeat shapes from the table test. The fifth has a notch that reaches y
    // = -5 and so cuts the bottom edge, while the sixth stops at y = 5 and stays clear of it. The
    // last pushes a bar through the right side at x = 40.
    std::vector<std::vector<PointI>> rings = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{0, 0}, {10, 10}, {10, 0}, {0, 10}},
        {{0, 0}, {20, 0}, {20, 20}, {10, 0}, {0, 20}},
        {{0, 0}, {20, 10}, {0, 20}, {8, 10}},
        {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, -5}, {10, -5}, {10, 30}, {0, 30}},
        {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 5}, {10, 5}, {10, 30}, {0, 30}},
        {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 20}, {45, 20}, {45, 25}, {0, 25}},
    };
    // Random rings: many of them cross.
    unsigned seed = 12345;
    // A small generator with a fixed start gives the same rings on every run. It relies on
    // unsigned wrap-around and takes the upper bits, giving values from 0 to 99.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % 100u);
    };
    for (int r = 0; r < 60; ++r) {
        std::vector<PointI> ring;
        // Between 4 and 10 points.
        const int n = 4 + r % 7;
        for (int i = 0; i < n; ++i)
            ring.push_back({next(), next()});
        rings.push_back(ring);
    }
    for (int r = 0; r < 20; ++r) { // star-shaped rings never cross
        std::vector<PointI> ring;
        const int n = 5 + r;
        for (int i = 0; i < n; ++i) {
            // The angle only increases and the radius stays between 40 and 89, so each edge keeps
            // to its own sector around the origin and cannot meet an edge from another one.
            const double a = 6.283185307179586 * i / n;
            const double radius = 40 + next() % 50;
            ring.push_back({int(std::lround(radius * std::cos(a))), int(std::lround(radius * std::sin(a)))});
        }
        rings.push_back(ring);
    }
    const QorTest::TempFolder folder("rings");
    const std::string path = folder.file("rings.txt").string();
    {
        // The inner scope closes the stream, so the whole file is on disk before Python opens it.
        std::ofstream f(path);
        // One ring per line, in order, which lets answer i be matched with ring i later.
        for (const auto& ring : rings) {
            for (const auto& p : ring)
                f << p.x << ' ' << p.y << ' ';
            f << '\n';
        }
    }
    // Prints one character per ring: x for a ring with a repeated vertex, 1 for a simple ring and
    // 0 for one that is not simple.
    const std::string script =
        "import sys\n"
        "from shapely.geometry import LinearRing\n"
        "for line in open(sys.argv[1]):\n"
        "    v = list(map(int, line.split()))\n"
        "    pts = list(zip(v[0::2], v[1::2]))\n"
        "    r = LinearRing(pts)\n"
        "    # repeated vertices are touches that shapely counts as simple\n"
        "    dup = len(set(pts)) != len(pts)\n"
        "    print('x' if dup else ('1' if r.is_simple else '0'))\n";
    std::string answers;
    for (char c : QorTest::Python::RunText(script, "'" + path + "'", QorTest::Python::Errors::Shown).output)
        if (c != '\n')
            answers.push_back(c);
    // The loop below indexes answers by ring number, so a failed script or extra output has to
    // stop the test here.
    ASSERT_EQ(answers.size(), rings.size());
    int compared = 0;
    for (size_t i = 0; i < rings.size(); ++i) {
        if (answers[i] == 'x')
            continue;
        ++compared;
        // The script reports simplicity and our function reports crossing, so a 0 from the script
        // means true is expected.
        EXPECT_EQ(MathsFns::IsPolygonSelfIntersecting(rings[i].data(), int(rings[i].size())), answers[i] == '0')
            << "ring " << i;
    }
    // There are 7 + 60 + 20 = 87 rings. This makes sure that skipping rings with repeated vertices
    // does not leave the comparison nearly empty.
    EXPECT_GT(compared, 60);
}
