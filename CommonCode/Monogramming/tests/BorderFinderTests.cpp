/*
 * Runs GetPointsAroundPolygons on small hand-made letters and checks what comes back: how far the
 * borders lie from shapely's buffer, how many there are, when there are none, and how the bitmap
 * budget coarsens them. Around sets the parameters and returns both output lists in a Found. For
 * the shape test the letters and the border go through Rings as JSON to a Python script, whose
 * printed distance is compared with a tolerance.
 */
#include "Monogramming/Transforms/BorderFinder.h"

#include "Maths/PolygonMeasures.h"

#include "Platform/Foundation/tests/PythonCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

using namespace MonoTransforms::Maths;

namespace {

constexpr int kBudget = 32768;

Polygon Square(int left, int top, int side)
{
    // The first corner is repeated as the fifth point, which closes the ring.
    return {{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}, {left, top}};
}

Polygon Ellipse(int cx, int cy, int r)
{
    Polygon p;
    // Steps of 5 degrees. k runs to 72 inclusive, so the last point rounds to the first, (cx + r,
    // cy), and closes the ring.
    for (int k = 0; k <= 72; ++k) {
        const double a = k * 3.14159265358979 / 36;
        p.push_back({cx + int(std::lround(r * std::cos(a))), cy + int(std::lround(r * std::sin(a)))});
    }
    return p;
}

// types runs parallel to borders: one list per border, with one entry per border point.
struct Found {
    PolygonList borders;
    PointTypeLists types;
};

Found Around(const PolygonList& letters, int distance, int round, int budget = kBudget)
{
    BorderingParameters bp;
    bp.distance = distance;
    bp.roundCorners = round;
    Found f;
    GetPointsAroundPolygons(letters, f.borders, f.types, budget, bp);
    return f;
}

std::string Rings(const PolygonList& list)
{
    // Written without spaces as JSON: Square(0, 0, 2) alone gives
    // [[[0,0],[2,0],[2,2],[0,2],[0,0]]].
    std::ostringstream s;
    s << "[";
    for (size_t i = 0; i < list.size(); ++i) {
        s << (i ? "," : "") << "[";
        for (size_t k = 0; k < list[i].size(); ++k)
            s << (k ? "," : "") << "[" << list[i][k].x << "," << list[i][k].y << "]";
        s << "]";
    }
    return s.str() + "]";
}

// The largest distance from a point of our border to the outline of python3-shapely's buffer,
// or from a vertex of that outline to our border
// of the filled letters (join style 1 round, 2 mitre); negative when shapely is missing.
double DistanceToShapelyBuffer(const PolygonList& letters, const Polygon& border, int distance, int join)
{
    // A distance cannot be negative, so -1 is free to mean that nothing was measured.
    if (!QorTest::Python::HaveShapely())
        return -1;
    // The script measures both ways: our points to the buffer's edge alone would miss a corner
    // that our border cuts off. ref.exterior needs the buffer to be one polygon, so the letters
    // must be close enough to merge.
    const std::string script = std::string("import json, sys\n"
                           "from shapely.geometry import Polygon, LinearRing, Point\n"
                           "from shapely.ops import unary_union\n"
                           "letters = json.loads(sys.argv[1]); ours = json.loads(sys.argv[2])[0]\n"
                           "filled = unary_union([Polygon(p) for p in letters])\n"
                           "ref = filled.buffer(") + std::to_string(distance) + ", join_style=" + std::to_string(join) +
                               ", mitre_limit=10)\n"
                               "ring, edge = LinearRing(ours), ref.exterior\n"
                               "print(max(max(Point(c).distance(edge) for c in ring.coords),\n"
                               "          max(Point(c).distance(ring) for c in edge.coords)))\n";
    const auto r = QorTest::Python::RunText(script, "'" + Rings(letters) + "' '" + Rings({border}) + "'");
    EXPECT_TRUE(r.ok()) << r.output;
    return std::atof(r.output.c_str());
}

} // namespace

TEST(BorderFinder, OutlinesMatchTheBufferOfTheLetters)
{
    struct Case {
        const char* name;
        PolygonList letters;
        PolygonList filled; // what the buffer is taken of: the letters without counters
        int round, join;
    };
    // The touching squares lie 400 apart; 300 on both sides overlaps by 200, so one border is due.
    // The O expects one too, although a 300 margin leaves part of its 700 counter open: the
    // counter gets no border of its own.
    const Case cases[] = {
        {"square, round brush", {Square(0, 0, 2000)}, {Square(0, 0, 2000)}, 1, 1},
        {"square, square brush", {Square(0, 0, 2000)}, {Square(0, 0, 2000)}, 0, 2},
        {"O", {Ellipse(0, 0, 1200), Ellipse(0, 0, 700)}, {Ellipse(0, 0, 1200)}, 1, 1},
        {"touching squares", {Square(0, 0, 1500), Square(1900, 0, 1500)}, {Square(0, 0, 1500), Square(1900, 0, 1500)}, 0, 2},
    };
    const int distance = 300;
    for (const Case& c : cases) {
        const Found f = Around(c.letters, distance, c.round);
        ASSERT_EQ(f.borders.size(), 1u) << c.name;
        ASSERT_EQ(f.types.size(), 1u) << c.name;
        EXPECT_EQ(f.types[0].size(), f.borders[0].size()) << c.name;
        const double gap = DistanceToShapelyBuffer(c.filled, f.borders[0], distance, c.join);
        // GTEST_SKIP returns from the whole test, so without shapely the later cases do not run.
        if (gap < 0)
            GTEST_SKIP() << "python3-shapely is not installed";
        // Downscaled by 2 at these sizes: within two cells.
        EXPECT_LE(gap, 2 * 2 + 1) << c.name;
    }
}

TEST(BorderFinder, SeparateLettersGetABorderEach)
{
    // The gaps are 2000, more than the two margins of 300 together, so nothing joins.
    const Found f = Around({Square(0, 0, 1000), Square(3000, 0, 1000), Square(0, 3000, 1000)}, 300, 1);
    EXPECT_EQ(f.borders.size(), 3u);
    // Here the first gap is 500, less than 600: those two squares share a border and the third
    // keeps its own.
    const Found joined = Around({Square(0, 0, 1000), Square(1500, 0, 1000), Square(0, 3000, 1000)}, 300, 1);
    EXPECT_EQ(joined.borders.size(), 2u);
}

TEST(BorderFinder, NothingToBorder)
{
    struct Case {
        const char* name;
        PolygonList letters;
        int distance, round;
    };
    // The extreme margins and corners do not fit 32-bit sums: the last case alone is 4294967295
    // wide. Those inputs must end in empty lists, as must a round flag that is neither 0 nor 1.
    const Case cases[] = {
        {"no polygons", {}, 300, 1},
        {"empty polygons", {{}, {}}, 300, 1},
        {"round flag 5", {Square(0, 0, 1000)}, 300, 5},
        {"single points", {{{10, 10}}}, 0, 1},
        {"huge margin", {Square(0, 0, 1000)}, std::numeric_limits<int32_t>::max(), 1},
        {"negative margin", {Square(0, 0, 1000)}, std::numeric_limits<int32_t>::min(), 0},
        {"far apart corners", {{{std::numeric_limits<int32_t>::min(), 0}, {std::numeric_limits<int32_t>::max(), 0}}}, 300, 1},
    };
    for (const Case& c : cases) {
        const Found f = Around(c.letters, c.distance, c.round);
        EXPECT_TRUE(f.borders.empty()) << c.name;
        EXPECT_TRUE(f.types.empty()) << c.name;
    }
}

TEST(BorderFinder, BitmapStaysWithinTheBudget)
{
    // A small budget downscales further: the border is coarser but still found.
    const Found coarse = Around({Square(0, 0, 20000)}, 1000, 1, 256);
    ASSERT_EQ(coarse.borders.size(), 1u);
    // The exact box would run from -1000 to 21000; the 200 allows for the coarser cells.
    const RectI box = QorSoftware::Maths::GetBoundingRectangle(coarse.borders[0].data(), int(coarse.borders[0].size()));
    EXPECT_NEAR(box.left, -1000, 200);
    EXPECT_NEAR(box.right, 21000, 200);
    // No budget: nothing is made.
    EXPECT_TRUE(Around({Square(0, 0, 1000)}, 300, 1, 0).borders.empty());
}
