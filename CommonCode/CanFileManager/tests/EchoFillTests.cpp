/*
 * Checks the pixel rings of an echo fill for their number, order, closure and place. Each ring
 * test packs contours into an object through Fill, sets direction, count and gap on it, and reads
 * the result through Rings, often judging a ring by the left edge of its Box. Settings may change
 * between runs on one object, as the rings follow the current values. The last test writes shapes
 * and rings to a text file and lets a Python script compare them.
 */
#include "SpecialityFillFakes.h"

#include "CanFileManager/SpecialityFills.h"
#include "Maths/PolygonMeasures.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using QorSoftware::CEchoFill;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

namespace {

using Lines = std::vector<std::vector<PointI>>;

// One contour or more of corner points, outline first.
CEchoFill Fill(const std::vector<std::vector<PointI>>& contours, int32_t start = 0)
{
    // SetShapeInfo takes the contours as one run of points with a count for each, so their order
    // here decides which one is the outline. All points are given type 1.
    std::vector<PointI> points;
    std::vector<int32_t> counts;
    for (const auto& c : contours) {
        points.insert(points.end(), c.begin(), c.end());
        counts.push_back(int32_t(c.size()));
    }
    const std::vector<int32_t> types(points.size(), 1);
    CEchoFill g;
    g.SetShapeInfo(points.data(), types.data(), counts.data(), int32_t(counts.size()), start, 0);
    return g;
}

Lines Rings(const CEchoFill& g)
{
    Lines lines;
    QorSoftware::EchoFillPixelLines(g, lines);
    return lines;
}

RectI Box(const std::vector<PointI>& ring) { return QorSoftware::Maths::GetBoundingRectangle(ring.data(), int(ring.size())); }

// The shorter side is 200, so inward rings have less than 100 to move before the shape is used up:
// a gap of 30 gives rings at 30, 60 and 90 and none at 120.
const std::vector<PointI> kRect{{0, 0}, {300, 0}, {300, 200}, {0, 200}};

} // namespace

TEST(EchoFillRings, CountsByDirection)
{
    // With both directions the count holds for each side, so a count of 2 gives four rings.
    struct Case {
        const char* name;
        int32_t direction, count, gap;
        size_t rings;
    } cases[] = {
        {"unlimited: ceil(100 / 50) steps, the second finds no room", 0, 0, 50, 1},
        {"inward, stopped when the shape is used up", 1, 10, 30, 3},
        {"outward, none asked for", 2, 0, 50, 0},
        {"outward", 2, 4, 50, 4},
        {"both", 3, 2, 30, 4},
        {"another direction counts as both", 9, 1, 30, 2},
        {"no gap", 0, 5, 0, 0},
        {"negative gap", 3, 5, -20, 0},
        {"a gap past the design range", 2, 2147483647, (1 << 24) + 1, 0},
    };
    for (const auto& c : cases) {
        CEchoFill g = Fill({kRect});
        g.echoDirection = c.direction;
        g.echoCount = c.count;
        g.gap = c.gap;
        const Lines lines = Rings(g);
        EXPECT_EQ(lines.size(), c.rings) << c.name;
        for (const auto& ring : lines) {
            // A closed ring repeats its first point, so even a triangle has 4. The assertion also
            // guards front and back, which must not be called on an empty ring.
            ASSERT_GE(ring.size(), 4u) << c.name;
            EXPECT_EQ(ring.front(), ring.back()) << c.name;
        }
    }
    // Both directions: the outward rings, nearest first, come before the inward ones.
    CEchoFill both = Fill({kRect});
    both.echoDirection = 3;
    both.echoCount = 2;
    both.gap = 30;
    const Lines lines = Rings(both);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Box(lines[0]).left, -30);
    EXPECT_EQ(Box(lines[1]).left, -60);
    EXPECT_EQ(Box(lines[2]).left, 30);
    EXPECT_EQ(Box(lines[3]).left, 60);

    // A ring count and gap that would run the outward rings kilometres from a small shape
    // stop at the point limit: far fewer rings than asked, a bounded number of points.
    CEchoFill far = Fill({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
    // In full, 768 rings 7680 apart would end 5898240 units away from a square of 10. The total
    // must stay below 3 << 21, which is 6291456 points.
    far.echoDirection = 2;
    far.echoCount = 768;
    far.gap = 7680;
    const Lines farRings = Rings(far);
    size_t points = 0;
    for (const auto& ring : farRings)
        points += ring.size();
    EXPECT_GE(farRings.size(), 2u);
    EXPECT_LT(farRings.size(), 20u);
    EXPECT_LT(points, size_t(3) << 21);
}

TEST(EchoFillRings, HolesShrinkOutwardAndGrowInward)
{
    // The hole's left edge starts at x = 100. An outward step of 10 eats into the hole and moves
    // the edge to 110; an inward step widens the hole and moves it to 90.
    const std::vector<PointI> hole{{100, 60}, {200, 60}, {200, 140}, {100, 140}};
    CEchoFill g = Fill({kRect, hole});
    g.echoDirection = 2;
    g.echoCount = 1;
    g.gap = 10;
    const Lines out = Rings(g);
    ASSERT_EQ(out.size(), 2u); // the grown outline, then the shrunk hole inside it
    EXPECT_EQ(Box(out[1]).left, 110);
    g.echoDirection = 1;
    const Lines in = Rings(g);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(Box(in[1]).left, 90);
    // With the shape lines first: the outline and the hole as 4-connected polygons.
    g.includeShapeLines = true;
    // A gap of 0 gives no rings, so the two lines returned are the outline and the hole
    // themselves.
    g.gap = 0;
    const Lines shape = Rings(g);
    ASSERT_EQ(shape.size(), 2u);
    for (const auto& line : shape)
        for (size_t i = 1; i < line.size(); ++i)
            EXPECT_EQ(std::abs(line[i].x - line[i - 1].x) + std::abs(line[i].y - line[i - 1].y), 1);
    // Oriented oppositely.
    EXPECT_LT(QorSoftware::Maths::AreaOfPolygon(shape[0].data(), unsigned(shape[0].size()), false), 0);
    // Both contours were given in the same turning direction, so the opposite signs of the areas
    // come from the generated lines.
    EXPECT_GT(QorSoftware::Maths::AreaOfPolygon(shape[1].data(), unsigned(shape[1].size()), false), 0);
}

TEST(EchoFillRings, ShapeInfoClosesAndRotatesTheOutline)
{
    const CEchoFill open = Fill({kRect});
    EXPECT_EQ(open.shape.counts, (std::vector<int32_t>{5}));
    EXPECT_EQ(open.shape.points.back(), kRect[0]);
    // Index 4 is the closing point that repeats corner 0, so starting there equals starting at 0.
    // From index 2 the old closing point is dropped, the corners run 2, 3, 0, 1, and corner 2 is
    // added again to close the outline.
    const CEchoFill atClose = Fill({kRect}, 4);
    EXPECT_EQ(atClose.shape.points, open.shape.points);
    const CEchoFill rotated = Fill({kRect}, 2);
    EXPECT_EQ(rotated.shape.points, (std::vector<PointI>{kRect[2], kRect[3], kRect[0], kRect[1], kRect[2]}));
    EXPECT_EQ(rotated.shape.startIndex, 0);
    // Counts that do not add up to a shape: nothing kept, nothing made.
    CEchoFill bad;
    // The first count alone would describe a valid contour; the negative one makes the whole shape
    // fall away.
    const int32_t counts[2] = {4, -1};
    const int32_t types[4] = {1, 1, 1, 1};
    bad.SetShapeInfo(kRect.data(), types, counts, 2, 0, 0);
    EXPECT_TRUE(bad.shape.points.empty());
    EXPECT_TRUE(Rings(bad).empty());
}

TEST(EchoFillRings, TheSlotAnswersTheRealRingsUnlessAStandInIsInstalled)
{
    CEchoFill g = Fill({kRect});
    g.echoDirection = 0;
    EXPECT_EQ(g.MakeEchoFillPixelLines().size(), 1u);
    {
        FakeGenerators::SpecialityFills fake;
        EXPECT_TRUE(g.MakeEchoFillPixelLines().empty());
        EXPECT_EQ(fake.echo.size(), 1u);
    }
    EXPECT_EQ(g.MakeEchoFillPixelLines().size(), 1u);
}

// The rings against an independent geometry library's buffer of the same shape.
TEST(EchoFillRings, RingsMatchAnIndependentBuffer)
{
    if (!QorTest::Python::HaveShapely())
        GTEST_SKIP() << "python3-shapely is not installed";
    // Corners are rounded to whole pixels, so 150 + 70.71 becomes 221. The script gets these
    // rounded corners as its shape, not the ideal ones.
    std::vector<PointI> octagon;
    for (int k = 0; k < 8; ++k)
        octagon.push_back({int32_t(std::lround(150 + 100 * std::cos(k * M_PI / 4))),
                           int32_t(std::lround(150 + 100 * std::sin(k * M_PI / 4)))});
    const std::vector<PointI> ell{{0, 0}, {200, 0}, {200, 80}, {80, 80}, {80, 200}, {0, 200}};
    struct Case {
        const std::vector<PointI>* shape;
        int32_t style; // 0 round, 1 mitre, 2 bevel
        int32_t direction, gap;
    } cases[] = {
        {&kRect, 0, 1, 40}, {&kRect, 1, 1, 40}, {&kRect, 2, 1, 40}, // convex inward: joins alike
        {&kRect, 0, 2, 20}, {&kRect, 1, 2, 20},                    // outward arcs and mitres
        {&octagon, 0, 2, 25}, {&octagon, 1, 2, 25},
        {&octagon, 2, 2, 8}, // squared corners stay within a pixel of a bevel on wide angles
        {&ell, 0, 1, 20}, {&ell, 1, 1, 20}, // the inner corner of an L grows a join inward
    };
    const char* joins[] = {"round", "mitre", "bevel"};
    const QorTest::TempFolder folder("echo_rings");
    const std::string path = folder.file("echo_rings.txt").string();
    {
        // The stream must be closed before the script opens the file, which the end of this block
        // does.
        std::ofstream f(path);
        for (const auto& c : cases) {
            CEchoFill g = Fill({*c.shape});
            g.echoStyle = c.style;
            g.echoDirection = c.direction;
            g.echoCount = 1;
            g.gap = c.gap;
            const Lines lines = Rings(g);
            ASSERT_EQ(lines.size(), 1u);
            // The distance is signed, outward positive and inward negative, so direction 1 with a
            // gap of 40 is written as -40.
            f << "case " << joins[c.style] << ' ' << (c.direction == 2 ? c.gap : -c.gap) << "\nshape";
            for (const PointI& p : *c.shape)
                f << ' ' << p.x << ' ' << p.y;
            f << "\nring";
            for (const PointI& p : lines[0])
                f << ' ' << p.x << ' ' << p.y;
            f << '\n';
        }
    }
    EXPECT_EQ(QorTest::Python::Check(QOR_TEST_DATA_DIR, "echo_rings.py", "'" + path + "' 1.5"), "");
}
