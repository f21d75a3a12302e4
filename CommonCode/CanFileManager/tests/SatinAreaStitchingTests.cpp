/*
 * Checks the way from direction lines to satin stitches. The lines become a ladder of rungs across
 * the outline, the rungs cut it into a start cap, middle sections and an end cap, and these are
 * sewn as underlay and satin or crossed by travel stitches. CSatinArea needs its calls in order:
 * Initialize with the outline and lines, SetPixelLine, then SetupDirectionLineExtraData for the
 * sections. The sewing methods start at currentPoint and leave it where they stop. Lengths are in
 * tenths of a millimetre.
 */
#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "Maths/CurveToPixels.h"
#include "PointTypeNames.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SatinAreaShapes.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using QorSoftware::Qh4::CEmbStitch;

namespace {

using SatinAreaShapes::LShape;
using SatinAreaShapes::RingBand;

// 4 mm wide along a sine wave: an S lying on its side.
std::vector<PointI> SShape() { return SatinAreaShapes::Wave(600, 150, 20, 17); }

// An area of corners without direction lines; each test adds its own through State().Lines().
std::unique_ptr<SSatinArea> Area(const std::vector<PointI>& pts)
{
    const std::vector<ECurvePointType> types(pts.size(), K);
    return std::make_unique<SSatinArea>(pts.data(), types.data(), int32_t(pts.size()));
}

// Runs the whole stitching on the area's own outline and lines and returns the runs it adds to an
// empty list. Each point is passed as a corner.
std::vector<std::vector<PointI>> Stitch(const SSatinArea& area)
{
    const auto& pts = area.GetOutline()->points;
    const std::vector<int32_t> types(pts.size(), 1);
    std::vector<std::vector<PointI>> runs;
    CSatinArea_StitchShape(runs, pts.data(), types.data(), int32_t(pts.size()), area, area.State().Lines(), {},
                           false);
    return runs;
}

// Builds a line from two positions whose whole part is the side and whose rest is the fraction.
// Line(0.25, 2.75) on the rectangle below goes from (150, 0) to (150, 50), because side 2 runs
// from right to left. Flooring keeps the fraction in 0 to 1.
SatinAreaDirectionLine Line(double from, double to)
{
    SatinAreaDirectionLine l;
    l.index1 = int32_t(std::floor(from));
    l.fraction1 = from - l.index1;
    l.index2 = int32_t(std::floor(to));
    l.fraction2 = to - l.index2;
    return l;
}

// Passed as the type array for differing point counts, so an outline used with it may have at most
// eight points, a repeated closing point included.
const std::vector<int32_t> kCorners(8, 1);
const std::vector<PointI> kRectangle{{0, 0}, {600, 0}, {600, 50}, {0, 50}};

// The closed pixel line of a polygon, without the repeated first pixel.
std::vector<PointI> ClosedPixelLine(std::vector<PointI> polygon)
{
    // The repeated point makes the curve draw the side back to the start; the pixel it adds there
    // is then removed, so that stepping round the line meets each place once. The 600 x 50
    // rectangle gives 2 * (600 + 50) = 1300 pixels.
    polygon.push_back(polygon[0]);
    auto pixels = QorSoftware::Maths::QorCurveToPixels(polygon.data(), kCorners.data(), int(polygon.size()));
    RemoveEndPointsEqualToFirst(pixels);
    return pixels;
}

double Length(PointI a, PointI b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

std::string RunPython(const std::string& script, const std::string& args)
{
    // The script's report comes back as text, and an empty text means it had nothing to object to.
    return QorTest::Python::Check(QOR_TEST_DATA_DIR, script, args);
}

} // namespace

TEST(SatinAreaLadder, LinesAreCheckedOrientedAndSorted)
{
    const std::vector<PointI>& r = kRectangle;
    CSatinArea a;
    // Given out of order and one of them reversed.
    ASSERT_TRUE(a.Initialize(r.data(), kCorners.data(), 4, {Line(0.5, 2.5), Line(2.2, 0.8), Line(0.2, 2.8)}));
    ASSERT_EQ(a.Rungs().size(), 3u);
    // Going forward from the tip meets 2.2, 2.5 and 2.8; going backward meets 0.8, 0.5 and 0.2.
    // The line given as 0.5 to 2.5 therefore comes out with its ends exchanged.
    std::vector<double> first, second;
    for (const auto& rung : a.Rungs()) {
        first.push_back(rung.Position1());
        second.push_back(rung.Position2());
    }
    // Split in the middle of the innermost line (its ends hold no other end): the
    // ladder starts at the tip there, every rung's first end on the side walked first.
    EXPECT_EQ(first, (std::vector<double>{2.2, 2.5, 2.8}));
    EXPECT_EQ(second, (std::vector<double>{0.8, 0.5, 0.2}));

    // One line always makes a ladder; crossing lines never do.
    EXPECT_TRUE(CSatinArea_Initialize(r.data(), kCorners.data(), 4, {Line(0.5, 2.5)}));
    // Round the outline the ends come in the order 0.2, 0.8, 2.2, 2.8, so the two lines take
    // turns. That is a crossing: (120, 0) to (480, 50) against (480, 0) to (120, 50).
    EXPECT_FALSE(CSatinArea_Initialize(r.data(), kCorners.data(), 4, {Line(0.2, 2.2), Line(0.8, 2.8)}));
    EXPECT_FALSE(CSatinArea_Initialize(r.data(), kCorners.data(), 4, {}));
    // A repeated closing point is not part of the outline.
    const std::vector<PointI> closed{r[0], r[1], r[2], r[3], r[0], r[0]};
    CSatinArea c;
    ASSERT_TRUE(c.Initialize(closed.data(), kCorners.data(), 6, {Line(0.5, 2.5)}));
    EXPECT_EQ(c.PointCount(), 4);
}

// Line(1.5, 1.5) has both ends at (600, 25). Together with a line or point elsewhere it makes no
// ladder, while points that all lie at one place do, so a caller has to expect a ladder without
// any width.
TEST(SatinAreaLadder, ALineOfZeroLengthBoundsNoSection)
{
    const std::vector<PointI>& r = kRectangle;
    struct Case {
        const char* name;
        std::vector<SatinAreaDirectionLine> lines;
        bool ladder;
    };
    const Case cases[] = {
        {"point, then line", {Line(1.5, 1.5), Line(0.5, 2.5)}, false},
        {"line, then point", {Line(0.5, 2.5), Line(1.5, 1.5)}, false},
        {"a point alone", {Line(1.5, 1.5)}, true},
        {"two points at one place", {Line(1.5, 1.5), Line(1.5, 1.5)}, true},
        {"two points apart", {Line(1.5, 1.5), Line(3.5, 3.5)}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSatinArea_Initialize(r.data(), kCorners.data(), 4, c.lines), c.ladder) << c.name;
}

TEST(SatinAreaLadder, LinesOffTheOutlineTakeNoPart)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each bad line starts from a good one and has a single field spoiled, so every check on index
    // and fraction is needed to refuse it.
    SatinAreaDirectionLine huge = Line(0.5, 2.5);
    huge.index2 = std::numeric_limits<int32_t>::max();
    SatinAreaDirectionLine negative = Line(0.5, 2.5);
    negative.index1 = std::numeric_limits<int32_t>::min();
    SatinAreaDirectionLine infinite = Line(0.5, 2.5);
    infinite.fraction1 = inf;
    SatinAreaDirectionLine notANumber = Line(0.5, 2.5);
    notANumber.fraction2 = nan;
    SatinAreaDirectionLine past = Line(0.5, 2.5);
    // With four points the sides are numbered 0 to 3, so 4 is the first index that is too large.
    past.index2 = 4;
    const std::vector<SatinAreaDirectionLine> bad{huge, negative, infinite, notANumber, past};
    const std::vector<PointI>& r = kRectangle;
    EXPECT_FALSE(CSatinArea_Initialize(r.data(), kCorners.data(), 4, bad));
    auto withGood = bad;
    withGood.push_back(Line(0.3, 2.7));
    CSatinArea a;
    ASSERT_TRUE(a.Initialize(r.data(), kCorners.data(), 4, withGood));
    // The bad lines are dropped one by one and do not spoil the good line beside them.
    EXPECT_EQ(a.Rungs().size(), 1u);

    // Stitching them gives the plain connection; a line on one pixel still stitches.
    auto area = Area(r);
    area->State().Lines() = bad;
    const auto runs = Stitch(*area);
    ASSERT_EQ(runs.size(), 1u);
    // No start or end point was chosen, and both come out as the first corner, so the connection
    // is a stitch from (0, 0) to itself.
    EXPECT_EQ(runs[0], (std::vector<PointI>{{0, 0}, {0, 0}}));
    area->State().Lines() = {Line(1.5, 1.5)};
    EXPECT_FALSE(Stitch(*area).empty());
}

TEST(SatinAreaLadder, SectionsAndTheRungAtTheEndPoint)
{
    const std::vector<PointI>& r = kRectangle;
    CSatinArea a;
    // The rungs stand at x = 150 and x = 450. Their ends are pixels 150 and 450 on the upper side,
    // and 650 + 150 = 800 and 650 + 450 = 1100 on the lower side, which starts at pixel 650.
    ASSERT_TRUE(a.Initialize(r.data(), kCorners.data(), 4, {Line(0.25, 2.75), Line(0.75, 2.25)}));
    a.SetPixelLine(ClosedPixelLine(r));
    const int32_t p = int32_t(a.PixelLine().size());
    ASSERT_EQ(p, 1300);
    a.SetupDirectionLineExtraData(nullptr);
    ASSERT_EQ(a.Sections().size(), 3u);
    const auto& s = a.Sections();
    // Start cap at the tip (600, 25) between the inner line's ends (pixels 450 and 800),
    // end cap at (0, 25).
    EXPECT_EQ(s[0].side1End, 800);
    EXPECT_EQ(s[0].side2End, 450);
    EXPECT_EQ(s[0].side1Start, s[0].side2Start);
    EXPECT_EQ(a.PixelLine()[size_t(s[0].side1Start)], (PointI{600, 25}));
    EXPECT_EQ(s[1].side1Start, 800);
    EXPECT_EQ(s[1].side1End, 1100);
    EXPECT_EQ(s[1].side2End, 150);
    EXPECT_EQ(s[2].side1End, s[2].side2End);
    EXPECT_EQ(a.PixelLine()[size_t(s[2].side1End)], (PointI{0, 25}));
    for (const auto& section : s)
        EXPECT_EQ(section.pixelCount, p);

    // An end point between the rungs adds a rung there, one near a tip none.
    const PointI middle{300, 0};
    // Sections are built afresh on each call: the rung put in for this end point is gone when the
    // next end point gives three sections again.
    a.SetupDirectionLineExtraData(&middle);
    ASSERT_EQ(a.Sections().size(), 4u);
    EXPECT_EQ(a.Sections()[1].side2End, 300);
    EXPECT_EQ(a.PixelLine()[size_t(a.Sections()[1].side1End)], (PointI{300, 50}));
    // This is pixel 620, five from the tip at 625, and gets no rung. The point (600, 5) below is
    // pixel 605, twenty away, and does.
    const PointI nearTip{600, 20};
    a.SetupDirectionLineExtraData(&nearTip);
    EXPECT_EQ(a.Sections().size(), 3u);
    const PointI inCap{600, 5};
    a.SetupDirectionLineExtraData(&inCap);
    EXPECT_EQ(a.Sections().size(), 4u);
    const PointI offLine{300, 20};
    int32_t p1 = -1, p2 = -1;
    // A point that is not on the pixel line has no place for a rung, which is reported as -1.
    EXPECT_EQ(a.InsertDirectionLineAtEndPoint(offLine, p1, p2), -1);
}

TEST(SatinAreaLadder, PixelLineHelpers)
{
    CSatinArea a;
    // A straight row of ten pixels in spite of its name, but the helpers treat it as a closed ring
    // in which pixel 0 follows pixel 9.
    std::vector<PointI> square;
    for (int i = 0; i < 10; ++i)
        square.push_back({i, 0});
    a.SetPixelLine(square);
    EXPECT_EQ(a.GetPointMidIndex(2, 6), 4);
    // From 8 the way to 2 goes 8, 9, 0, 1, 2, and its middle is 0. A plain average would give 5,
    // on the wrong part of the ring.
    EXPECT_EQ(a.GetPointMidIndex(8, 2), 0);
    // Both ends are counted: 2, 3, 4, 5 is four pixels, and backward 2, 1, 0, 9, 8, 7, 6, 5 is
    // eight. Direction 0 takes the shorter way.
    EXPECT_EQ(a.MeasureEdgeDistance(2, 5, 1), 4);
    EXPECT_EQ(a.MeasureEdgeDistance(2, 5, -1), 8);
    EXPECT_EQ(a.MeasureEdgeDistance(2, 5, 0), 4);
    EXPECT_EQ(a.IsPointInPixelSection({1, 0}, 8, 2), 1);
    EXPECT_EQ(a.IsPointInPixelSection({5, 0}, 8, 2), -1);
    // Pixel 3 is halfway from 2 to 4, so its partner is halfway from 9 to 7. The two sides run in
    // opposite directions.
    EXPECT_EQ(a.GetOtherSidePixel(3, 2, 4, 9, 7), 8);
    // The sine comes before the cosine: 1 and 0 make a quarter turn, whereas the other order would
    // leave the point where it is.
    EXPECT_EQ(CSatinArea::RotatePoint({10, 0}, 1, 0, {0, 0}), (PointI{0, 10}));

    std::vector<PointI> v{{1, 1}, {2, 2}, {1, 1}, {1, 1}};
    RemoveEndPointsEqualToFirst(v);
    EXPECT_EQ(v, (std::vector<PointI>{{1, 1}, {2, 2}}));
    v = {{1, 1}, {1, 1}, {1, 1}};
    RemoveEndPointsEqualToFirst(v);
    // Trimming stops at two points even if they are equal, so a run of equal points does not
    // shrink to one or none.
    EXPECT_EQ(v.size(), 2u);
}

TEST(SatinAreaStitching, UnderlayFirstThenSatinEndingAtTheEndPoint)
{
    auto area = Area(kRectangle);
    area->State().Lines() = {Line(0.25, 2.75), Line(0.75, 2.25)};
    // Sewing starts at the corner (600, 0) and ends at (0, 50).
    area->Shape()->startIndex = 1;
    area->Shape()->endIndex = 3;
    auto runs = Stitch(*area);
    ASSERT_EQ(runs.size(), 2u);
    // The zig-zag underlay comes back to the start; the satin ends at the end point.
    EXPECT_EQ(runs[0].back(), (PointI{600, 0}));
    EXPECT_EQ(runs[1].back(), (PointI{0, 50}));
    for (size_t i = 1; i < runs[0].size(); ++i)
        EXPECT_LE(Length(runs[0][i - 1], runs[0][i]), 25.0);
    // Satin at 0.4 mm spacing across 5 mm: about two needle points per 0.4 mm.
    EXPECT_GT(runs[1].size(), 2 * 600 / 4);

    area->edgeWalkUnderlay = true;
    area->zigZagUnderlay = false;
    runs = Stitch(*area);
    ASSERT_EQ(runs.size(), 2u);
    for (const PointI& q : runs[0]) {
        // The edge walk has to stay at least 3 units inside each side. In the sliver below, 6
        // units high, such an inset leaves no area, so only the satin run remains.
        EXPECT_GE(q.x, 3);
        EXPECT_LE(q.x, 597);
        EXPECT_GE(q.y, 3);
        EXPECT_LE(q.y, 47);
    }
    // A sliver whose inset vanishes gets no edge walk.
    auto sliver = Area({{0, 0}, {600, 0}, {600, 6}, {0, 6}});
    sliver->State().Lines() = {Line(0.5, 2.5)};
    sliver->edgeWalkUnderlay = true;
    sliver->zigZagUnderlay = false;
    EXPECT_EQ(Stitch(*sliver).size(), 1u);

    // Crossing lines: only the connection, joined to a run that already ends at the start.
    area->State().Lines() = {Line(0.2, 2.2), Line(0.8, 2.8)};
    // The list already ends at the start point (600, 0). The connection is added to that run and
    // the shared point is not written twice.
    std::vector<std::vector<PointI>> joined{{{5, 5}, {600, 0}}};
    const auto& pts = area->GetOutline()->points;
    CSatinArea_StitchShape(joined, pts.data(), kCorners.data(), 4, *area, area->State().Lines(), {}, false);
    EXPECT_EQ(joined, (std::vector<std::vector<PointI>>{{{5, 5}, {600, 0}, {0, 50}}}));
}

TEST(SatinAreaStitching, CompensationAndWideningMoveTheSides)
{
    // Measures the height of the stitches between the two rungs, where caps and their narrower
    // ends have no influence. The run must have needle points in that stretch.
    auto spread = [](const std::vector<PointI>& run) {
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        for (const PointI& q : run)
            if (q.x > 150 && q.x < 450) {
                lo = std::min(lo, q.y);
                hi = std::max(hi, q.y);
            }
        return hi - lo;
    };
    auto area = Area(kRectangle);
    area->zigZagUnderlay = false;
    area->State().Lines() = {Line(0.25, 2.75), Line(0.75, 2.25)};
    EXPECT_EQ(spread(Stitch(*area).back()), 50);
    // Each side moves out by the percentage of the width.
    area->compensation = 20;
    // 20 percent of the width 50 is 10 for each side, so 50 grows to 70; with -20 it shrinks to
    // 30.
    EXPECT_EQ(spread(Stitch(*area).back()), 70);
    // The field is unsigned, so a negative percentage is stored wrapped round and has to be read
    // back as a signed number.
    area->compensation = uint32_t(-20);
    EXPECT_EQ(spread(Stitch(*area).back()), 30);

    // A 0.6 mm sliver becomes 1 mm wide away from the caps.
    auto sliver = Area({{0, 0}, {600, 0}, {600, 6}, {0, 6}});
    sliver->zigZagUnderlay = false;
    sliver->State().Lines() = {Line(0.25, 2.75), Line(0.75, 2.25)};
    EXPECT_EQ(spread(Stitch(*sliver).back()), 10);
}

TEST(SatinAreaTravel, ChosenTypes)
{
    const std::vector<PointI>& r = kRectangle;
    CSatinArea a;
    ASSERT_TRUE(a.Initialize(r.data(), kCorners.data(), 4, {Line(0.25, 2.75), Line(0.75, 2.25)}));
    a.SetPixelLine(ClosedPixelLine(r));
    a.SetupDirectionLineExtraData(nullptr);

    // Hidden travel runs along the middle of the sections.
    std::vector<PointI> out;
    a.currentPoint = {0, 0};
    // Pixel 625 is the tip (600, 25), so the travel crosses the whole shape from the corner (0,
    // 0).
    a.StitchChosenType(600 + 25, out);
    ASSERT_GE(out.size(), 2u);
    // The first two points and the last are left out, since the way begins at a corner, away from
    // the middle line.
    for (size_t i = 2; i + 1 < out.size(); ++i)
        EXPECT_NEAR(out[i].y, 25, 1) << i;
    EXPECT_EQ(a.currentPoint, out.back());

    // Along the edge, the shorter way round.
    out.clear();
    a.travelType = 1;
    a.currentPoint = {100, 0};
    // From pixel 100 down through 0 to 1200 is 200 steps, against 1100 the other way. The short
    // way passes the side x = 0, and a point partway along x = 600 would fail the check below.
    a.StitchChosenType(1300 - 100, out);
    EXPECT_EQ(a.currentPoint, (PointI{50, 50}));
    for (const PointI& q : out)
        EXPECT_TRUE(q.x == 0 || q.y == 0 || q.y == 50) << q.x << ' ' << q.y;

    // Any other type: one straight stitch.
    out = {{7, 7}};
    a.travelType = 4;
    a.currentPoint = {7, 7};
    a.StitchChosenType(600, out);
    // The list already ends at currentPoint, so only the target is added.
    EXPECT_EQ(out, (std::vector<PointI>{{7, 7}, {600, 0}}));
}

// Needle points against an independent geometry library: within buffer(1) of the
// outline, no stitch longer than 8 mm, the satin covering the area.
TEST(SatinAreaStitching, NeedlePointsStayInsideByAnIndependentGeometry)
{
    if (!QorTest::Python::HaveShapely())
        GTEST_SKIP() << "python3-shapely is not installed";
    const QorTest::TempFolder folder("satin_area");
    const std::string path = folder.file("satin_area.txt").string();
    struct Case {
        const char* name;
        std::vector<PointI> outline;
    } cases[] = {{"s", SShape()}, {"ring", RingBand()}, {"l", LShape()}};
    {
        // The inner block closes the stream before the script runs; otherwise the last part of the
        // text could still be in the buffer when the file is read.
        std::ofstream f(path);
        for (const Case& c : cases) {
            auto area = Area(c.outline);
            area->GenerateDirectionLinesOnControlPairs();
            // Half the point count is the first point of the second side, which lies at the far
            // end of the band from point 0, so the satin has to run the full length.
            area->Shape()->endIndex = int32_t(c.outline.size() / 2);
            const auto runs = Stitch(*area);
            // The arrays part and radius below are indexed by run, so exactly two runs are
            // required before they are read.
            ASSERT_EQ(runs.size(), 2u) << c.name;
            EXPECT_EQ(runs.back().back(), c.outline[c.outline.size() / 2]) << c.name;
            EXPECT_EQ(runs.front().back(), c.outline[0]) << c.name;
            const char* part[] = {"underlay", "satin"};
            const double radius[] = {25, 3};
            for (size_t k = 0; k < 2; ++k) {
                // One record for each run: a line with name and radius, then the outline, an empty
                // list of holes and the needle points, the coordinates written as x y pairs.
                f << "case " << c.name << '-' << part[k] << ' ' << radius[k] << "\noutline";
                for (const PointI& p : c.outline)
                    f << ' ' << p.x << ' ' << p.y;
                f << "\nholes\nline";
                for (const PointI& p : runs[k])
                    f << ' ' << p.x << ' ' << p.y;
                f << '\n';
            }
        }
    }
    EXPECT_EQ(RunPython("fill_cover.py", "'" + path + "' 0.9"), "");
}

namespace {

// The rectangle's ladder: start cap round (600, 25), a middle section, end cap round (0, 25).
struct SectionFixture {
    explicit SectionFixture(int32_t height = 50)
    {
        outline = {{0, 0}, {600, 0}, {600, height}, {0, height}};
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is recorded and the test goes on.
        EXPECT_TRUE(area.Initialize(outline.data(), kCorners.data(), 4, {Line(0.25, 2.75), Line(0.75, 2.25)}));
        area.SetPixelLine(ClosedPixelLine(outline));
        area.SetupDirectionLineExtraData(nullptr);
        EXPECT_EQ(area.Sections().size(), 3u);
    }
    // True if every point is in the rectangle, its border included. It depends on the height the
    // fixture was built with.
    bool Inside(const std::vector<PointI>& points) const
    {
        return std::all_of(points.begin(), points.end(), [&](const PointI& q) {
            return q.x >= 0 && q.x <= 600 && q.y >= 0 && q.y <= outline[2].y;
        });
    }
    std::vector<PointI> outline;
    CSatinArea area;
};

TEST(SatinAreaSections, CapLinesRunParallelToTheRungOneUnitApart)
{
    SectionFixture f;
    // The cap lines have to be worked out before the lists are read.
    f.area.CalculateStitchEndData();
    const auto& start = f.area.startCapEndData;
    // Both lists begin at the rung and go outward to the tip. The first end is on the upper side
    // in the start cap but on the lower side in the end cap.
    ASSERT_EQ(start.size(), 151u); // columns x = 450 ... 600 of the start cap
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(start[i].first, (PointI{int32_t(450 + i), 0})) << i;
        EXPECT_EQ(start[i].second, (PointI{int32_t(450 + i), 50})) << i;
    }
    const auto& end = f.area.endCapEndData;
    ASSERT_EQ(end.size(), 151u); // from the rung at x = 150 to the tip at x = 0
    EXPECT_EQ(end.front().first, (PointI{150, 50}));
    EXPECT_EQ(end.front().second, (PointI{150, 0}));
    EXPECT_EQ(end.back().first, (PointI{0, 50}));
    EXPECT_EQ(end.back().second, (PointI{0, 0}));
}

TEST(SatinAreaSections, CapsFanOutAndBackwardsEndsWhereEvaluated)
{
    SectionFixture f;
    f.area.CalculateStitchEndData();
    // 151 lines at density 4: 76 stitches' worth, 75 sewn, alternating sides, ending on the rung.
    std::vector<PointI> out;
    f.area.currentPoint = {600, 0};
    // A stitch takes half the density, here 2 lines: ceil(151 / 2) = 76, less one is 75. The list
    // is used from the tip back to the rung, so stitch i lies at x = 600 - 2i and the last one at
    // 600 - 150 = 450.
    f.area.StitchSectionForwards(out, 0, false, nullptr);
    ASSERT_EQ(out.size(), 76u); // the current point, then the stitches
    EXPECT_EQ(out.back().x, 450);
    for (size_t i = 1; i < out.size(); ++i) {
        EXPECT_EQ(out[i].x, int32_t(600 - 2 * i)) << i;
        EXPECT_EQ(out[i].y, i % 2 ? 50 : 0) << i; // side 1 first without parity
    }
    for (int32_t section : {0, 2})
        for (bool parity : {false, true}) {
            f.area.currentPoint = {300, 25};
            std::vector<PointI> back;
            f.area.StitchSectionBackwards(back, section, parity, nullptr);
            // The evaluation must name the very point where the real sewing stops, for both caps
            // and both parities, or a plan based on it would continue from the wrong place.
            EXPECT_EQ(f.area.currentPoint, f.area.StitchSectionBackwardsEvaluation(section, parity))
                << section << parity;
        }
    // Middle sections end on their start rung: side 1 with parity, else side 2.
    const auto& s = f.area.Sections()[1];
    EXPECT_EQ(f.area.StitchSectionBackwardsEvaluation(1, true), f.area.PixelLine()[size_t(s.side1Start)]);
    EXPECT_EQ(f.area.StitchSectionBackwardsEvaluation(1, false), f.area.PixelLine()[size_t(s.side2Start)]);

    // Fewer lines than half the density: no forward stitch, one backward stitch.
    f.area.density = 400;
    out.clear();
    f.area.StitchSectionForwards(out, 0, false, nullptr);
    EXPECT_TRUE(out.empty());
    f.area.StitchSectionBackwards(out, 0, false, nullptr);
    EXPECT_EQ(out.size(), 2u);
    // A density of 0 from a file is taken as 1; numbers outside the sections do nothing.
    f.area.density = 0;
    out.clear();
    f.area.StitchSectionForwards(out, 0, false, nullptr);
    EXPECT_EQ(out.size(), 1u + 301u); // ceil(151 / 0.5) - 1 stitches
    // One below, one above and one far beyond the valid section numbers 0 to 2.
    for (int32_t bad : {-1, 3, 1 << 30}) {
        std::vector<PointI> none;
        f.area.StitchSectionForwards(none, bad, false, nullptr);
        f.area.StitchSectionBackwards(none, bad, false, nullptr);
        EXPECT_TRUE(none.empty());
    }
}

TEST(SatinAreaSections, NarrowMiddleSectionsAreSewnNoDenserThanOneMillimetre)
{
    auto middle = [](int32_t height, int32_t density) {
        SectionFixture f(height);
        f.area.density = density;
        // Sewing section 1 starts from the lower end of its first rung, at x = 450.
        f.area.currentPoint = f.area.PixelLine()[size_t(f.area.Sections()[1].side1Start)];
        std::vector<PointI> out;
        f.area.StitchSectionForwards(out, 1, false, nullptr);
        EXPECT_TRUE(f.Inside(out));
        EXPECT_EQ(f.area.currentPoint, out.back());
        return out;
    };
    EXPECT_EQ(middle(15, 4), middle(15, 10));  // 1.5 mm wide: spacing 10
    EXPECT_NE(middle(50, 4), middle(50, 10));  // 5 mm wide: the density holds
    EXPECT_GT(middle(50, 4).size(), middle(50, 10).size());
}

TEST(SatinAreaSections, WidthsShortStitchesAndReversedSections)
{
    struct Case {
        std::vector<PointI> a, b;
        int32_t minimum, maximum, mean, median;
    } cases[] = {
        {{{0, 0}, {10, 0}, {20, 0}}, {{0, 10}, {20, 10}}, 10, 10, 10, 10},
        {{{0, 0}, {0, 0}}, {{3, 4}, {6, 8}}, 5, 10, 8, 8},
        {{{0, 0}}, {{0, 7}, {9, 9}}, 7, 7, 7, 7},
        {{}, {{1, 1}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t mn = -1, mx = -1, mean = -1, median = -1;
        CSatinArea::EstimateSatinWidths(c.a, c.b, mn, mx, mean, median);
        EXPECT_EQ(std::make_tuple(mn, mx, mean, median), std::make_tuple(c.minimum, c.maximum, c.mean, c.median));
    }

    // Puts count stitches in a row, which makes count - 1 gaps of the given step.
    auto run = [](int count, int step) {
        std::vector<QorSoftware::CAbsStitch> stitches;
        for (int i = 0; i < count; ++i) {
            QorSoftware::CAbsStitch st;
            st.position = {i * step, 0};
            stitches.push_back(st);
        }
        return stitches;
    };
    // 11 units is 1.1 mm; 12 units times 0.1 is a hair above 1.2 in doubles and so not short.
    EXPECT_TRUE(CSatinArea::StitchesAreTooShort(run(7, 11), 0, 7));   // six short stitches
    EXPECT_FALSE(CSatinArea::StitchesAreTooShort(run(6, 11), 0, 6));  // five
    EXPECT_FALSE(CSatinArea::StitchesAreTooShort(run(7, 12), 0, 7));
    EXPECT_TRUE(CSatinArea::StitchesAreTooShort(run(7, 11), -4, 99)); // the range held to the stitches
    // An empty range holds no stitches and so is not too short.
    EXPECT_FALSE(CSatinArea::StitchesAreTooShort(run(7, 11), 3, 3));
    auto jumpy = run(7, 11);
    QorSoftware::CAbsStitch jump;
    jump.position = {500, 500};
    jump.command = 1; // a jump far away neither counts nor breaks the run
    jumpy.insert(jumpy.begin() + 3, jump);
    EXPECT_TRUE(CSatinArea::StitchesAreTooShort(jumpy, 0, 8));
    // Two short stitches remain before the far point and three after it, and neither group reaches
    // six.
    jumpy[3].command = 0; // an ordinary stitch there breaks it
    EXPECT_FALSE(CSatinArea::StitchesAreTooShort(jumpy, 0, 8));

    SectionFixture f;
    const auto before = f.area.Sections();
    int32_t a = 0, b = 2;
    f.area.ReverseStitchingSectionData(a, b);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(2, 0));
    const auto& after = f.area.Sections();
    ASSERT_EQ(after.size(), 3u);
    // Reversing turns the list round and exchanges the two sides as well as start and end. The old
    // end cap comes first, with side 1 now going from the tip 1275 to 150 through the wrap, so
    // side 1 still runs up the pixel line.
    EXPECT_EQ(std::make_tuple(after[0].side1Start, after[0].side1End, after[0].side2Start, after[0].side2End),
              std::make_tuple(before[2].side2End, before[2].side2Start, before[2].side1End, before[2].side1Start));
    // The first call exchanged a and b, so passing them on as they are undoes the reversal.
    f.area.ReverseStitchingSectionData(a, b);
    EXPECT_EQ(f.area.Sections()[1].side1Start, before[1].side1Start);
}

TEST(SatinAreaSections, CasesSewFromTheStartCapAndEndOnTheEndPixel)
{
    const int32_t endPixel = 300; // (300, 0)
    for (int which : {1, 2, 4}) {
        // The sections are given in order, in reverse and with numbers far outside 0 to 2, and the
        // outcome must be the same kind of sewing for all three.
        for (auto [first, last] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-5, 99}}) {
            SectionFixture f;
            f.area.travelType = 1;
            f.area.currentPoint = {600, 25};
            std::vector<PointI> out;
            if (which == 1)
                EXPECT_EQ(f.area.StitchCase1(out, first, last, endPixel, nullptr).first, (PointI{300, 0}));
            else if (which == 4)
                EXPECT_EQ(f.area.StitchCase4(out, first, last, endPixel, nullptr).first, (PointI{300, 0}));
            else
                f.area.StitchCase2(out, first, last, endPixel, nullptr, false);
            EXPECT_EQ(f.area.currentPoint, (PointI{300, 0})) << which << ' ' << first;
            // Travel alone from the tip to the end pixel would need far fewer points, so this
            // shows that satin was sewn as well.
            EXPECT_GT(out.size(), 100u) << which << ' ' << first;
            EXPECT_TRUE(f.Inside(out)) << which << ' ' << first;
        }
    }
    // An end pixel beyond the pixel line is held to it.
    SectionFixture f;
    std::vector<PointI> out;
    // The last pixel is number 1299, at (0, 1), next to the corner where the line closes.
    EXPECT_EQ(f.area.StitchCase1(out, 0, 2, 1 << 30, nullptr).first, f.area.PixelLine().back());
}

} // namespace
