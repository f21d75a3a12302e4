/*
 * Exercises the contour fill at two levels: single stages called on their own (disc rim, raster,
 * section order, picking of needle points) and whole runs through MakeStitches. Contour builds a
 * configured fill and Lines runs a copy of it, so the caller's fill stays unchanged. Whole runs
 * are judged mainly by geometry: how far points lie outside the shape, how long the gaps are and
 * how much of the area is covered. The last test writes needle lines of the contour and vermicelli
 * fills to a text file, which a Python script then measures.
 */
#include "CanFileManager/ContourSpiralFill.h"
#include "CanFileManager/SpecialityFills.h"
#include "CanFileManager/tests/PythonCheck.h"
#include "FillGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <unistd.h>

using QorSoftware::CContourSpiralFill;
using QorSoftware::CommonTypes::PointI;
using Section = CContourSpiralFill::Section;

namespace {

// The defaults give the one-line fill: stitchType 1 yields a single needle line, 0 yields separate
// stretches and 2 the same stretches with each stitch sewn three times.
CContourSpiralFill Contour(int32_t density, int32_t stitchType = 1, int32_t stitchLength = 15)
{
    CContourSpiralFill g;
    g.density = density;
    g.stitchType = stitchType;
    g.stitchLength = stitchLength;
    return g;
}

// Takes the fill by value, so whatever MakeStitches leaves in its members stays in the copy and
// the caller can go on using its own object.
std::deque<std::vector<PointI>> Lines(CContourSpiralFill g, const FillGeometry::Shape& s)
{
    std::deque<std::vector<PointI>> out;
    g.MakeStitches(s.points, s.types, s.counts, out);
    return out;
}

// Widening to double before subtracting keeps far-apart coordinates from overflowing.
double Distance(PointI a, PointI b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

} // namespace

// The disc's radius is half the density, 10 for 20. Its rim is cut into eight arcs of 45 degrees,
// stored as pixel offsets from the centre; 10 times the cosine of 45 degrees is 7.07, which gives
// the joint at (7, 7).
TEST(ContourFill, DiscRimInEightSubsections)
{
    CContourSpiralFill g = Contour(20);
    g.CreateSubsectionPixels();
    // Radius 10: from (10, 0) to the 45 degree point (7, 7).
    ASSERT_FALSE(g.subsectionPixels[0].empty());
    EXPECT_EQ(g.subsectionPixels[0].front(), (PointI{10, 0}));
    EXPECT_EQ(g.subsectionPixels[0].back(), (PointI{7, 7}));
    // Neighbouring arcs repeat their shared end pixel, so a walk from one arc into the next has no
    // gap.
    EXPECT_EQ(g.subsectionPixels[1].front(), (PointI{7, 7}));
    EXPECT_EQ(g.subsectionPixels[1].back(), (PointI{0, 10}));
    // The sizes must agree before the loop, which indexes both arcs with the same i. Arc 2 is arc
    // 0 turned by 90 degrees, so (10, 0) becomes (0, 10).
    ASSERT_EQ(g.subsectionPixels[2].size(), g.subsectionPixels[0].size());
    for (size_t i = 0; i < g.subsectionPixels[0].size(); ++i) {
        const PointI p = g.subsectionPixels[0][i];
        EXPECT_EQ(g.subsectionPixels[2][i], (PointI{-p.y, p.x}));
    }
    EXPECT_EQ(g.subsectionPixels[7].back(), (PointI{10, 0}));
    // Densities 0 and 1 leave the single offset of the route pixel itself.
    for (int32_t d : {0, 1}) {
        CContourSpiralFill small = Contour(d);
        small.CreateSubsectionPixels();
        for (const auto& sub : small.subsectionPixels)
            EXPECT_EQ(sub, (std::vector<PointI>{{0, 0}})) << d;
    }
}

TEST(ContourFill, RasterHasAMarginAndStartsAtTheStartPoint)
{
    const auto s = FillGeometry::Square(100, 200, 300);
    CContourSpiralFill g = Contour(20);
    ASSERT_TRUE(g.GetScanLines(s.points, s.types, s.counts));
    // The margin equals the density on each side: the origin is (100 - 20, 200 - 20) and the side
    // is 300 + 2 * 20 + 1 = 341, as both edge pixels count. Pixels are relative to that origin, so
    // the corner (100, 200) becomes (20, 20).
    EXPECT_EQ(g.origin, (PointI{80, 180}));
    EXPECT_EQ(std::make_pair(g.bitmapSize.width, g.bitmapSize.height), std::make_pair(341, 341));
    EXPECT_EQ(g.pixels.front(), (PointI{20, 20}));
    // pixelCounts[0] is the length of the first traced line in pixels. That line is closed by
    // repeating its first pixel as its last.
    const size_t n = size_t(g.pixelCounts[0]);
    EXPECT_EQ(g.pixels[n - 1], g.pixels[0]);
    // Another start index moves the line's start to the pixel nearest that point.
    CContourSpiralFill h = Contour(20);
    h.startIndex = 2;
    ASSERT_TRUE(h.GetScanLines(s.points, s.types, s.counts));
    // The far corner (400, 500) less the origin is (320, 320). The same n still fits, because
    // another start only rotates the ring.
    EXPECT_EQ(h.pixels.front(), (PointI{320, 320}));
    EXPECT_EQ(h.pixels[n - 1], h.pixels[0]);
}

TEST(ContourFill, OneSectionClosedAtItsOwnDeadEndIsEnteredAndComeBackOver)
{
    CContourSpiralFill g;
    // The first two numbers bound the way out and the next two the way back. Both meet at 40 with
    // no branch between them, so section 0 is listed once for each way.
    g.sections = {Section{0, 40, 40, 80, 0}};
    g.SetupSectionOrder();
    EXPECT_EQ(g.sectionOrder, (std::vector<int32_t>{0, 0}));
    // A branch from the trunk: out along it, back over it, then back over the trunk.
    g.sections = {Section{0, 20, 60, 90, 0}, Section{20, 40, 40, 60, 0}};
    // The branch fills the trunk's gap: the trunk stops at 20, the branch runs 20 to 40 and 40 to
    // 60, and the trunk resumes at 60. The order is rebuilt by the call, so nothing of the earlier
    // result remains.
    g.SetupSectionOrder();
    EXPECT_EQ(g.sectionOrder, (std::vector<int32_t>{0, 1, -1, 0}));
    // An order that cannot go on ends instead of looping.
    g.sections = {Section{0, 20, 60, 90, 0}, Section{25, 40, 40, 60, 0}};
    // The branch now starts at 25 while the trunk stops at 20, so nothing continues from there.
    // The bound is two entries for each of the two sections.
    g.SetupSectionOrder();
    EXPECT_LE(g.sectionOrder.size(), 4u);
}

TEST(ContourFill, NeedlePointsAtTheStepAndOnCorners)
{
    std::vector<PointI> line;
    for (int x = 0; x <= 100; ++x)
        line.push_back({x, 0});
    std::vector<int32_t> flags(line.size(), 0);
    std::vector<PointI> out;
    std::vector<int32_t> idx;
    CContourSpiralFill::CollectPointsOnFixedStep(line.data(), int32_t(line.size()), flags.data(), out, 15, &idx);
    // The first pixel is not emitted. Steps of 15 give 15 to 90, six points, and the last pixel,
    // 100, is added although it is only 10 further on. idx receives each point's position in the
    // line.
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0], (PointI{15, 0}));
    EXPECT_EQ(out.back(), (PointI{100, 0}));
    EXPECT_EQ(idx.back(), 100);
    // Corners are always taken; two equal corner points once.
    flags[20] = 1;
    // Pixel 21 becomes a copy of pixel 20 and both are flagged, so taking each flagged pixel
    // blindly would give (20, 0) twice, a stitch of no length.
    line[21] = line[20];
    flags[21] = 1;
    CContourSpiralFill::CollectPointsOnFixedStep(line.data(), int32_t(line.size()), flags.data(), out, 15, nullptr);
    EXPECT_NE(std::find(out.begin(), out.end(), PointI{20, 0}), out.end());
    EXPECT_EQ(std::count(out.begin(), out.end(), PointI{20, 0}), 1);
    // One pixel gives nothing, a stretch shorter than the step only its last pixel.
    CContourSpiralFill::CollectPointsOnFixedStep(line.data(), 1, flags.data(), out, 15, nullptr);
    EXPECT_TRUE(out.empty());
    CContourSpiralFill::CollectPointsOnFixedStep(line.data(), 10, flags.data(), out, 15, nullptr);
    EXPECT_EQ(out, (std::vector<PointI>{{9, 0}}));
    // A step below one is one.
    CContourSpiralFill::CollectPointsOnFixedStep(line.data(), 5, flags.data(), out, 0, nullptr);
    // Five pixels at a step of one give x = 1 to 4, the first pixel again being left out.
    EXPECT_EQ(out.size(), 4u);
}

TEST(ContourFill, OneLineCoversTheShapeWithinItsBounds)
{
    struct Case {
        const char* name;
        FillGeometry::Shape shape;
        int32_t density, start, end;
    } cases[] = {
        {"square", FillGeometry::Square(0, 0, 500), 20, 0, 0},
        {"square ending elsewhere", FillGeometry::Square(0, 0, 500), 20, 0, 2},
        {"square with a hole", FillGeometry::WithHole(FillGeometry::Square(0, 0, 600), 200, 150, 200), 25, 1, 3},
        {"triangle", FillGeometry::Triangle(-300, 50, 600), 30, 0, 1},
    };
    for (const auto& c : cases) {
        CContourSpiralFill g = Contour(c.density);
        g.startIndex = c.start;
        g.endIndex = c.end;
        const auto lines = Lines(g, c.shape);
        ASSERT_EQ(lines.size(), 1u) << c.name;
        const auto& line = lines[0];
        ASSERT_GT(line.size(), 20u) << c.name;
        EXPECT_EQ(line.front(), c.shape.points[size_t(c.start)]) << c.name;
        for (const PointI& p : line)
            EXPECT_LE(FillGeometry::DistanceOutside(c.shape, p), 1.0) << c.name << ' ' << p;
        double longest = 0;
        // Adding to i instead of subtracting from the unsigned size keeps the bound from wrapping
        // on an empty line.
        for (size_t i = 0; i + 1 < line.size(); ++i)
            longest = std::max(longest, Distance(line[i], line[i + 1]));
        // The limit is well above the stitch length of 15, so it tolerates links between rings but
        // not a jump across a shape 500 wide.
        EXPECT_LE(longest, 80.0) << c.name;
        // The reach is half the ring spacing plus one, 11 for density 20, so neighbouring rings
        // just meet.
        EXPECT_GE(FillGeometry::CoveredShare(c.shape, line, c.density / 2.0 + 1, 0), 0.95) << c.name;
        // The line must start exactly on its start point, but a separate end point only has to be
        // approached to within three ring spacings, 60 for density 20.
        if (c.end != c.start) {
            EXPECT_LE(Distance(line.back(), c.shape.points[size_t(c.end)]), 3.0 * c.density) << c.name;
        }
    }
}

TEST(ContourFill, SeparateStretchesForTheSingleAndTripleTypes)
{
    const auto s = FillGeometry::Square(0, 0, 400);
    const auto single = Lines(Contour(20, 0), s);
    ASSERT_GE(single.size(), 2u);
    // The first stretch is a stub of two equal points at the start, so the loops below begin at 1;
    // its zero length would fail the distance check.
    EXPECT_EQ(single[0], (std::vector<PointI>{{0, 0}, {0, 0}}));
    for (size_t i = 1; i < single.size(); ++i)
        for (size_t k = 0; k + 1 < single[i].size(); ++k)
            EXPECT_GT(Distance(single[i][k], single[i][k + 1]), 10.0);
    const auto triple = Lines(Contour(20, 2), s);
    ASSERT_EQ(triple.size(), single.size());
    for (size_t i = 1; i < triple.size(); ++i) {
        // n points make n - 1 stitches; sewing each forward, back and forward again gives 3 * (n -
        // 1) + 1 points, so 5 become 13.
        ASSERT_EQ(triple[i].size(), 3 * single[i].size() - 2) << i;
        // For a stitch from A to B, k stands on the first B: k - 1 and k + 1 are A, and k + 2 is B
        // again.
        for (size_t k = 1; k + 2 < triple[i].size(); k += 3) {
            EXPECT_EQ(triple[i][k + 1], triple[i][k - 1]);
            EXPECT_EQ(triple[i][k + 2], triple[i][k]);
        }
    }
}

TEST(ContourFill, DegenerateShapesAndSettingsMakeNoHugeRasterAndNoLoop)
{
    struct Case {
        const char* name;
        FillGeometry::Shape shape;
        int32_t density, stitchLength;
    } cases[] = {
        {"no points", FillGeometry::Shape{}, 20, 15},
        {"one point", FillGeometry::Shape{{{5, 5}}, {1}, {1}}, 20, 15},
        {"two points", FillGeometry::Shape{{{5, 5}, {80, 5}}, {1, 1}, {2}}, 20, 15},
        {"zero-length segments", FillGeometry::Shape{{{5, 5}, {5, 5}, {5, 5}}, {1, 1, 1}, {3}}, 20, 15},
        {"density 0", FillGeometry::Square(0, 0, 60), 0, 15},
        {"negative density", FillGeometry::Square(0, 0, 60), -40, 15},
        {"huge density", FillGeometry::Square(0, 0, 60), 2000000000, 15},
        {"stitch length 0", FillGeometry::Square(0, 0, 200), 20, 0},
        {"beyond the raster", FillGeometry::Square(0, 0, 100000), 20, 15},
    };
    // An empty result passes this loop; it only demands that any points produced stay within one
    // unit of the shape. Cases with a fixed outcome are checked after it.
    for (const auto& c : cases) {
        const auto lines = Lines(Contour(c.density, 1, c.stitchLength), c.shape);
        for (const auto& line : lines)
            for (const PointI& p : line)
                EXPECT_LE(FillGeometry::DistanceOutside(c.shape, p), 1.0) << c.name << ' ' << p;
    }
    EXPECT_TRUE(Lines(Contour(2000000000), FillGeometry::Square(0, 0, 60)).empty());
    EXPECT_TRUE(Lines(Contour(20), FillGeometry::Square(0, 0, 100000)).empty());
    EXPECT_FALSE(Lines(Contour(-40), FillGeometry::Square(0, 0, 60)).empty());
    // A ring spacing of one over a large shape would walk every pixel of it: refused.
    EXPECT_TRUE(Lines(Contour(1), FillGeometry::Square(0, 0, 4000)).empty());
}

// The needle lines of both fills against an independent geometry library.
TEST(ContourFill, LinesCoverTheShapeByAnIndependentGeometry)
{
    if (!PythonCheck::HaveShapely())
        GTEST_SKIP() << "python3-shapely is not installed";
    // The process id keeps test processes running at the same time from writing to the same file.
    const std::string path = ::testing::TempDir() + "fill_cover-" + std::to_string(getpid()) + ".txt";
    {
        // The stream lives only in this block, so the file is flushed and closed before the script
        // opens it.
        std::ofstream f(path);
        auto write = [&](const char* name, double radius, const FillGeometry::Shape& s, const std::vector<PointI>& line) {
            f << "case " << name << ' ' << radius << "\noutline";
            for (int32_t i = 0; i + 1 < s.counts[0]; ++i)
                f << ' ' << s.points[size_t(i)].x << ' ' << s.points[size_t(i)].y;
            f << "\nholes";
            // Running offset of the current hole in the flat point list. It advances by the full
            // count, including the last point of each contour, which is not written.
            size_t at = size_t(s.counts[0]);
            for (size_t h = 1; h < s.counts.size(); ++h) {
                for (int32_t i = 0; i + 1 < s.counts[h]; ++i)
                    f << ' ' << s.points[at + size_t(i)].x << ' ' << s.points[at + size_t(i)].y;
                f << " ;";
                at += size_t(s.counts[h]);
            }
            f << "\nline";
            for (const PointI& p : line)
                f << ' ' << p.x << ' ' << p.y;
            f << '\n';
        };
        const auto square = FillGeometry::Square(0, 0, 600);
        const auto holed = FillGeometry::WithHole(FillGeometry::Square(0, 0, 700), 250, 200, 200);
        const auto triangle = FillGeometry::Triangle(0, 0, 800);
        for (const auto* s : {&square, &holed, &triangle}) {
            CContourSpiralFill g = Contour(20);
            g.endIndex = 2;
            // The radius 10 is half the density. back() needs at least one line, so the fill must
            // not refuse these shapes.
            write("contour", 10, *s, Lines(g, *s).back());
            QorSoftware::CVermicelliFill v;
            v.cellWidth = 50;
            v.rowHeight = 43;
            v.oddRowShift = 25;
            v.fullCellValue = 2100;
            v.curveLine = true;
            v.stitchLength = 15;
            std::vector<PointI> needles;
            v.MakeStitches(s->points, s->types, s->counts, needles);
            // The stipple line wanders a cell apart: a spacing covers the shape.
            write("stipple", 50, *s, needles);
        }
    }
    // EXPECT rather than ASSERT, so a failed comparison still reaches the removal of the file.
    EXPECT_EQ(PythonCheck::Run(QOR_TEST_DATA_DIR, "fill_cover.py", "'" + path + "' 0.95"), "");
    std::remove(path.c_str());
}
