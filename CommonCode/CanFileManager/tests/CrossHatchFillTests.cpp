/*
 * These tests follow a crosshatch fill through its stages and then check the finished stitch path.
 * Contours become closed lines of pixels, hatch lines are laid over the bounding box for each
 * angle, and their crossings with the contours are collected, sorted and numbered. The crossings
 * are then paired across the shape into segments and along the contours into travel partners, in
 * that order, because each stage stores positions into the sorted list. The helpers rebuild these
 * stages outside the generator, so the path from MakeCrosshatchFill can be compared with the
 * segments it ought to sew.
 */
#include "CanFileManager/CrossHatchFill.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/SpecialityFills.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

using QorSoftware::CCrossHatchFill;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using Info = CCrossHatchFill::IntersectionInfo;

namespace {

// Closed polygons of corner points, outline first.
CCrossHatchFill Fill(const std::vector<std::vector<PointI>>& contours, int32_t start = 0, int32_t end = 0)
{
    // Each contour gets its first corner again at the end, so a rectangle is passed as five points
    // and its count says 5. The start and end indices refer to this closed list.
    std::vector<PointI> points;
    std::vector<int32_t> types, counts;
    for (const auto& c : contours) {
        points.insert(points.end(), c.begin(), c.end());
        points.push_back(c.front());
        types.insert(types.end(), c.size() + 1, 1);
        counts.push_back(int32_t(c.size() + 1));
    }
    CCrossHatchFill g;
    g.SetShapeInfo(points, types, counts, start, end);
    return g;
}

// A rectangle of 200 by 120 and a hole centred in it. Most expected numbers below, such as
// crossings at x 60 and 140, come from these corners.
const std::vector<PointI> kRect{{0, 0}, {200, 0}, {200, 120}, {0, 120}};
const std::vector<PointI> kHole{{60, 40}, {140, 40}, {140, 80}, {60, 80}};

// Builds one set for each angle from the shape's box and gap, so angles and gap must be set before
// the call. An angle that yields no lines is skipped, which means a set's index can differ from
// its angle's index.
CCrossHatchFill::HatchSets Sets(const CCrossHatchFill& g)
{
    CCrossHatchFill::HatchSets sets;
    for (int32_t a : g.angles) {
        std::vector<PointF> lines;
        if (CCrossHatchFill::MakeHatchLines(lines, g.boundingRect, a, g.gap) != 0)
            sets.push_back(lines);
    }
    return sets;
}

// Collects and sorts the crossings, then numbers them. The numbering has to come last because
// partners are stored as positions in this sorted list; sorting again after pairing would make
// them point at the wrong entries.
std::vector<Info> Crossings(const CCrossHatchFill& g, const CCrossHatchFill::HatchSets& sets)
{
    std::vector<Info> c;
    CCrossHatchFill::CollectIntersectInfo(c, g.shapeLines, sets);
    std::stable_sort(c.begin(), c.end(), CCrossHatchFill::CompareIntersectionPoint);
    for (size_t i = 0; i < c.size(); ++i)
        c[i].index = int32_t(i);
    return c;
}

PointI Round(const PointF& p) { return {int32_t(std::lround(p.x)), int32_t(std::lround(p.y))}; }

// The hatch segments as their two rounded ends.
std::vector<std::pair<PointI, PointI>> Segments(const std::vector<Info>& c)
{
    // Needs the crossings to be paired already. The two ends of a segment name each other, so
    // taking just the end whose partner comes later lists the segment once and passes over entries
    // without a partner.
    std::vector<std::pair<PointI, PointI>> out;
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].inShapePartner > int32_t(i))
            out.push_back({Round(c[i].point), Round(c[size_t(c[i].inShapePartner)].point)});
    return out;
}

// Counts how often two neighbouring path points are exactly a and b, in either direction. A
// segment broken up by a point in between is not counted.
size_t CountStep(const std::vector<PointI>& path, PointI a, PointI b)
{
    size_t n = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        if ((path[i] == a && path[i + 1] == b) || (path[i] == b && path[i + 1] == a))
            ++n;
    return n;
}

// Neighbouring points lie one pixel apart, so an index in this line is also its x coordinate and
// its distance from the start.
std::vector<PointF> Straight(int n)
{
    std::vector<PointF> p;
    for (int i = 0; i < n; ++i)
        p.push_back({float(i), 0});
    return p;
}

} // namespace

TEST(CrossHatchLines, HorizontalAndVerticalSetsCrossTheRectangle)
{
    std::vector<PointF> lines;
    // The lines are centred on the box and reach past it: five at gap 20 lie around the middle
    // height 30, from 70 to -10, and run from x -50 to 150, twice the width of the box.
    ASSERT_EQ(CCrossHatchFill::MakeHatchLines(lines, RectI{0, 0, 100, 60}, 0, 20), 5);
    const float ys[5] = {70, 50, 30, 10, -10};
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(lines[size_t(k)].y, ys[k]);
        EXPECT_FLOAT_EQ(lines[size_t(k)].x, -50);
        // All the start points come first and the end points after them, so line k of five runs
        // from entry k to entry 5 + k.
        EXPECT_FLOAT_EQ(lines[size_t(5 + k)].x, 150);
    }
    lines.clear();
    ASSERT_EQ(CCrossHatchFill::MakeHatchLines(lines, RectI{0, 0, 100, 60}, 90, 20), 7);
    for (int k = 0; k < 7; ++k) {
        EXPECT_NEAR(lines[size_t(k)].x, -10 + 20 * k, 1e-3);
        EXPECT_NEAR(lines[size_t(k)].y, -30, 1e-3);
        EXPECT_NEAR(lines[size_t(7 + k)].y, 90, 1e-3);
    }
    // A gap below 1 counts as 1; a set of more lines than the limit is not made.
    lines.clear();
    EXPECT_EQ(CCrossHatchFill::MakeHatchLines(lines, RectI{0, 0, 100, 60}, 0, 0), 63);
    lines.clear();
    // This box is 4000000000 wide, more than a signed 32-bit number can hold, so its size cannot
    // be worked out in one.
    EXPECT_EQ(CCrossHatchFill::MakeHatchLines(lines, RectI{-2000000000, 0, 2000000000, 2000000000}, 45, 1), 0);
    EXPECT_TRUE(lines.empty());
}

TEST(CrossHatchShape, StartAndEndIndicesAreNormalisedToTheRotatedOutline)
{
    const std::vector<PointI> octagon{{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}, {50, 100}, {0, 100}, {0, 50}};
    // Index 8 is the repeated closing point, the same place as index 0, and both indices are
    // brought back to 0.
    CCrossHatchFill closing = Fill({octagon}, 8, 8);
    EXPECT_EQ(closing.startIndex, 0);
    EXPECT_EQ(closing.endIndex, 0);
    EXPECT_EQ(closing.shapeLines[0].front(), (PointF{0, 0}));

    CCrossHatchFill rotated = Fill({octagon}, 3, 1);
    EXPECT_EQ(rotated.startIndex, 0);
    // The outline is turned so that old point 3 comes first. Old point 1 is then six steps on: (1
    // - 3 + 8) % 8 = 6.
    EXPECT_EQ(rotated.endIndex, 6);
    EXPECT_EQ(rotated.shapeLines[0].front(), (PointF{100, 50}));
    EXPECT_EQ(rotated.shapeLines[0].back(), (PointF{100, 50}));
    EXPECT_EQ(rotated.boundingRect, (RectI{0, 0, 100, 100}));

    // Counts past the points end the shape; a single point gives no fill.
    CCrossHatchFill g;
    // The second contour claims five points, but the first has used up both, so nothing is left
    // for it and one contour remains.
    g.SetShapeInfo({{0, 0}, {10, 0}}, {1, 1}, {2, 5}, 0, 0);
    EXPECT_EQ(g.shapeLines.size(), 1u);
    g.SetShapeInfo({{4, 4}}, {1}, {1}, 0, 0);
    EXPECT_EQ(g.shapeLines.size(), 1u);
    std::vector<PointI> pts;
    std::vector<int32_t> types;
    EXPECT_FALSE(g.MakeCrosshatchFill(pts, types, {4, 4}, {4, 4}));
}

TEST(CrossHatchIntersections, SquareSidesCrossEveryInteriorLineOnce)
{
    CCrossHatchFill g = Fill({kRect});
    g.angles = {0};
    g.gap = 20;
    const auto sets = Sets(g);
    std::vector<Info> c;
    CCrossHatchFill::CollectIntersectInfo(c, g.shapeLines, sets);
    std::map<int, std::vector<int>> byLine;
    for (const Info& e : c)
        byLine[e.hatchLine].push_back(int(e.point.x));
    // Lines at y 120, 100, ... 0: the top and bottom run along edges, every other line
    // crosses the two vertical sides.
    for (const auto& [line, xs] : byLine) {
        // This also holds for the lines at y 0 and 120, which run along an edge: they give two
        // entries, not one for every pixel of the edge.
        ASSERT_EQ(xs.size(), 2u) << line;
        EXPECT_EQ(std::min(xs[0], xs[1]), 0);
        EXPECT_EQ(std::max(xs[0], xs[1]), 200);
    }
    EXPECT_EQ(byLine.size(), 7u);
}

namespace {

// The closed pixel line through the corners in unit steps (diagonal where both change),
// ending on its first pixel.
std::vector<PointF> PixelRing(const std::vector<PointI>& corners)
{
    std::vector<PointF> line{PointF{float(corners[0].x), float(corners[0].y)}};
    PointI at = corners[0];
    for (size_t i = 1; i <= corners.size(); ++i) {
        // The modulo leads the last side back to the first corner, so the ring ends on the pixel
        // it began with.
        const PointI to = corners[i % corners.size()];
        while (!(at == to)) {
            // Each difference of comparisons is 1, 0 or -1, so both coordinates move together
            // until one arrives. From (10, 5) to (20, 15) that takes 10 steps, not 20.
            at.x += (to.x > at.x) - (to.x < at.x);
            at.y += (to.y > at.y) - (to.y < at.y);
            line.push_back(PointF{float(at.x), float(at.y)});
        }
    }
    return line;
}

// One set of horizontal hatch lines at the given heights.
CCrossHatchFill::HatchSets Horizontal(const std::vector<float>& ys)
{
    // Same layout as MakeHatchLines gives: all left ends first, then all right ends in the same
    // order.
    std::vector<PointF> set;
    for (float y : ys)
        set.push_back(PointF{-100.0f, y});
    for (float y : ys)
        set.push_back(PointF{100.0f, y});
    return {set};
}

} // namespace

TEST(CrossHatchIntersections, StartOnALineAndTiesAtAStep)
{
    struct Case {
        const char* name;
        std::vector<PointI> corners;
        std::vector<float> lines;
        std::vector<std::pair<int32_t, PointF>> expected; // line 1: vertex and pixel
    } cases[] = {
        // The first pixel lies on line 1: one entry at vertex 0, none at the closing pixel.
        {"start on a line", {{0, 10}, {0, 15}, {5, 15}, {5, 5}, {0, 5}}, {0, 10, 30}, {{0, {0, 10}}, {15, {5, 10}}}},
        // Line 1 at 10.5: the diagonal step (15, 10) to (16, 11) and the upward step
        // (5, 11) to (5, 10) have both pixels half a unit away; the earlier one is taken.
        {"ties at steps", {{10, 5}, {20, 15}, {20, 20}, {5, 20}, {5, 5}}, {0, 10.5f, 30}, {{5, {15, 10}}, {39, {5, 11}}}},
    };
    for (const Case& c : cases) {
        // The expected vertices are step counts along this ring. In the second case the sides take
        // 10, 5 and 15 steps, which puts corner (5, 20) at vertex 30 and the pixel (5, 11) at 39.
        const CCrossHatchFill::ShapeLines shape{PixelRing(c.corners)};
        std::vector<Info> found;
        CCrossHatchFill::CollectIntersectInfo(found, shape, Horizontal(c.lines));
        std::vector<std::pair<int32_t, PointF>> onLine1;
        for (const Info& e : found) {
            EXPECT_EQ(e.hatchLine, 1) << c.name; // lines 0 and 2 lie outside the shape
            onLine1.emplace_back(e.vertex, e.point);
        }
        ASSERT_EQ(onLine1.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < onLine1.size(); ++i) {
            EXPECT_EQ(onLine1[i].first, c.expected[i].first) << c.name << ' ' << i;
            EXPECT_EQ(onLine1[i].second.x, c.expected[i].second.x) << c.name << ' ' << i;
            EXPECT_EQ(onLine1[i].second.y, c.expected[i].second.y) << c.name << ' ' << i;
            // A crossing is reported at a pixel of the contour, not at the exact height of the
            // hatch line, so vertex and point must agree even for the line at 10.5.
            EXPECT_EQ(shape[0][size_t(onLine1[i].first)].x, onLine1[i].second.x) << c.name;
        }
    }
}

TEST(CrossHatchIntersections, AHoleOutsideTheOutlinesBoxKeepsOnlyItsCrossingsInside)
{
    // A damaged file: the hole pokes far out of the outline.
    CCrossHatchFill g = Fill({kRect, {{150, 50}, {900, 50}, {900, 70}, {150, 70}}});
    g.angles = {90};
    g.gap = 20;
    const auto sets = Sets(g);
    std::vector<Info> c;
    CCrossHatchFill::CollectIntersectInfo(c, g.shapeLines, sets);
    for (const Info& e : c) {
        EXPECT_GE(e.point.x, 0);
        EXPECT_LE(e.point.x, 200);
        EXPECT_GE(e.hatchLine, 0);
    }
    std::vector<PointI> pts;
    std::vector<int32_t> types;
    g.MakeCrosshatchFill(pts, types, {0, 0}, {0, 0}); // no fault, whatever it answers
    EXPECT_EQ(pts.size(), types.size());
}

TEST(CrossHatchPairing, PointInPolygonIsHalfOpenOnHorizontalEdges)
{
    const PointF square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(CCrossHatchFill::CheckPointInPolygon(square, 4, {5, 5}));
    EXPECT_TRUE(CCrossHatchFill::CheckPointInPolygon(square, 4, {5, 0}));
    // The edge at y 0 counts as inside and the one at y 10 as outside, so two shapes that share a
    // horizontal edge do not both claim its points.
    EXPECT_FALSE(CCrossHatchFill::CheckPointInPolygon(square, 4, {5, 10}));
    EXPECT_FALSE(CCrossHatchFill::CheckPointInPolygon(square, 0, {5, 5}));
    // A hole takes its inside out of the shape.
    CCrossHatchFill g = Fill({kRect, kHole});
    EXPECT_TRUE(CCrossHatchFill::CheckPointInShape({20, 20}, g.shapeLines));
    EXPECT_FALSE(CCrossHatchFill::CheckPointInShape({100, 60}, g.shapeLines));
    EXPECT_TRUE(CCrossHatchFill::IsPixelOnShapes({60, 50}, g.shapeLines));
    // The test is exact: one pixel beside the hole's left side is already off the contour.
    EXPECT_FALSE(CCrossHatchFill::IsPixelOnShapes({61, 50}, g.shapeLines));
}

TEST(CrossHatchPairing, LinesThroughAHoleGiveTwoSegmentsAndPartnersAlternate)
{
    CCrossHatchFill g = Fill({kRect, kHole});
    g.angles = {0};
    g.gap = 20;
    const auto sets = Sets(g);
    std::vector<Info> c = Crossings(g, sets);
    ASSERT_TRUE(CCrossHatchFill::MakeInShapePairs(c, g.shapeLines, sets));
    // Runs after MakeInShapePairs on the same list. Both calls write partner positions into it, so
    // it must not be reordered between them or afterwards.
    ASSERT_TRUE(CCrossHatchFill::MarkOnShapePartners(c));
    // y = 60 passes the hole: 0-60 and 140-200.
    std::vector<std::pair<int, int>> at60;
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].point.y == 60 && c[i].inShapePartner > int32_t(i))
            at60.push_back({int(c[i].point.x), int(c[size_t(c[i].inShapePartner)].point.x)});
    // A pair may be stored with its right end first, so the two segments are ordered by their
    // smaller x before they are compared.
    std::sort(at60.begin(), at60.end(), [](auto a, auto b) { return std::min(a.first, a.second) < std::min(b.first, b.second); });
    ASSERT_EQ(at60.size(), 2u);
    EXPECT_EQ(std::minmax(at60[0].first, at60[0].second), std::minmax(0, 60));
    EXPECT_EQ(std::minmax(at60[1].first, at60[1].second), std::minmax(140, 200));
    for (size_t i = 0; i < c.size(); ++i) {
        if (c[i].state == 2)
            continue;
        const int32_t p = c[i].onShapePartner;
        ASSERT_GE(p, 0) << i;
        // Partners must name each other and lie on one contour, since the travel between them runs
        // along that contour.
        EXPECT_EQ(c[size_t(p)].onShapePartner, int32_t(i));
        EXPECT_EQ(c[size_t(p)].contour, c[i].contour);
    }
}

TEST(CrossHatchPoints, StitchPointsAlongPixelLines)
{
    std::vector<PointI> pts;
    std::vector<int32_t> types;
    const auto line = Straight(101);
    CCrossHatchFill::AddStitchPointAlongPixelLine(pts, types, line.data(), 101, 20);
    // The last pixel appears twice: once as the regular stitch at distance 100 and once as the end
    // corner, which has type 1 like the start.
    EXPECT_EQ(pts, (std::vector<PointI>{{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}, {100, 0}}));
    EXPECT_EQ(types, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 1}));

    pts.clear();
    types.clear();
    CCrossHatchFill::AddStitchPointAlongPixelLine(pts, types, line.data(), 5, 20);
    // A line shorter than one stitch gives just its last pixel, as a corner.
    EXPECT_EQ(pts, (std::vector<PointI>{{4, 0}}));
    EXPECT_EQ(types, (std::vector<int32_t>{1}));

    // An L: the corner is written although the next candidate lies past the end.
    std::vector<PointF> ell = Straight(51);
    for (int i = 1; i <= 8; ++i)
        ell.push_back({50, float(i)});
    pts.clear();
    types.clear();
    // The line has 59 pixels. After 0, 20 and 40 the next stitch would fall at 60, past the last
    // index 58, yet the corner at index 50 must still be written with type 1.
    CCrossHatchFill::AddStitchPointAlongPixelLine(pts, types, ell.data(), int32_t(ell.size()), 20);
    EXPECT_EQ(pts, (std::vector<PointI>{{0, 0}, {20, 0}, {40, 0}, {50, 0}, {50, 8}}));
    EXPECT_EQ(types, (std::vector<int32_t>{1, 0, 0, 1, 1}));

    // A stitch length of 0 counts as 1.
    pts.clear();
    types.clear();
    CCrossHatchFill::AddStitchPointAlongPixelLine(pts, types, line.data(), 12, 0);
    // Twelve pixels at a length of 1 give twelve points, and the end corner repeats the last one.
    EXPECT_EQ(pts.size(), 13u);
}

TEST(CrossHatchPoints, CornersOfAClosedSquareAndTravelAcrossTheSeam)
{
    std::vector<PointF> square;
    for (int i = 0; i < 20; ++i)
        square.push_back({float(i), 0});
    for (int i = 0; i < 20; ++i)
        square.push_back({20, float(i)});
    for (int i = 0; i < 20; ++i)
        square.push_back({float(20 - i), 20});
    // The last side runs one pixel further than the others, so the line holds 81 pixels and entry
    // 80 repeats entry 0.
    for (int i = 0; i <= 20; ++i)
        square.push_back({0, float(20 - i)});
    QorSoftware::CArray_MFC<int> corners;
    CCrossHatchFill::FindCorners(square.data(), int32_t(square.size()), corners);
    std::vector<int> got(corners.begin(), corners.end());
    // The seam is listed at both ends, as 0 and as 80, although it is one corner of the square.
    EXPECT_EQ(got, (std::vector<int>{0, 20, 40, 60, 80}));
    EXPECT_NEAR(CCrossHatchFill::GetInsideAngleOnContour(20, square.data(), int32_t(square.size()), 4), 90, 1e-9);
    EXPECT_NEAR(CCrossHatchFill::GetInsideAngleOnContour(10, square.data(), int32_t(square.size()), 4), 180, 1e-9);

    // On a closed line of 101 pixels, 10 to 60 goes back through the seam, 10 to 59 directly.
    CCrossHatchFill g;
    // With a travel stitch on every pixel, the second point written shows which way round the path
    // went.
    g.travelStitchLength = 1;
    CCrossHatchFill::ShapeLines lines{Straight(101)};
    lines[0].back() = lines[0].front();
    std::vector<PointI> pts;
    std::vector<int32_t> types;
    g.AddOnShapeTravelPath(pts, types, lines, 0, 10, 60);
    // The closed line is 100 steps round. From 10 to 60 is 50 steps either way and the tie goes
    // back through the seam; 10 to 59 is 49 steps forward, so that one goes directly.
    EXPECT_EQ(pts[1], (PointI{9, 0}));
    EXPECT_EQ(pts.back(), (PointI{60, 0}));
    pts.clear();
    types.clear();
    g.AddOnShapeTravelPath(pts, types, lines, 0, 10, 59);
    EXPECT_EQ(pts[1], (PointI{11, 0}));
    // Vertices outside the line write nothing.
    pts.clear();
    g.AddOnShapeTravelPath(pts, types, lines, 0, 10, 500);
    g.AddOnShapeTravelPath(pts, types, lines, 3, 10, 20);
    EXPECT_TRUE(pts.empty());
}

TEST(CrossHatchFill, SinglePassSewsEverySegmentOnceAndDoublePassThereAndBack)
{
    for (auto angles : {std::vector<int32_t>{45}, std::vector<int32_t>{45, 135}, std::vector<int32_t>{0, 90}}) {
        CCrossHatchFill g = Fill({kRect, kHole}, 0, 0);
        // Angles and gap are set before Sets reads them, and they stay the same for all three
        // fills below, so the one list of segments serves them all.
        g.angles = angles;
        g.gap = 20;
        const auto sets = Sets(g);
        std::vector<Info> c = Crossings(g, sets);
        ASSERT_TRUE(CCrossHatchFill::MakeInShapePairs(c, g.shapeLines, sets));
        const auto segments = Segments(c);
        // Guards the loops below, which would pass without checking anything if the list were
        // empty.
        ASSERT_GT(segments.size(), 10u);

        std::vector<PointI> single;
        std::vector<int32_t> singleTypes;
        ASSERT_TRUE(g.MakeCrosshatchFill(single, singleTypes, {0, 0}, {0, 0})) << angles.size();
        ASSERT_EQ(single.size(), singleTypes.size());
        for (const auto& [a, b] : segments)
            EXPECT_EQ(CountStep(single, a, b), 1u) << a << " " << b;
        EXPECT_EQ(single.back(), (PointI{0, 0})); // back along the outline to the end point

        // Two passes may sew a segment in both directions, so from here on a segment has to be
        // found at least once, not exactly once.
        g.singlePass = false;
        g.zigzagWidth = 0;
        std::vector<PointI> dbl;
        std::vector<int32_t> dblTypes;
        ASSERT_TRUE(g.MakeCrosshatchFill(dbl, dblTypes, {0, 0}, {0, 0}));
        EXPECT_EQ(dbl.front(), (PointI{0, 0}));
        EXPECT_EQ(dblTypes.front(), 1);
        size_t sewn = 0;
        for (const auto& [a, b] : segments)
            sewn += CountStep(dbl, a, b) >= 1 ? 1 : 0;
        // Segments whose crossings never touch a used neighbour stay unsewn.
        EXPECT_GE(sewn, segments.size() * 3 / 4);

        // With a zigzag return the far end turns in a bar across the segment.
        g.zigzagWidth = 6;
        std::vector<PointI> zig;
        std::vector<int32_t> zigTypes;
        ASSERT_TRUE(g.MakeCrosshatchFill(zig, zigTypes, {0, 0}, {0, 0}));
        EXPECT_GT(zig.size(), dbl.size());
    }
}

TEST(CrossHatchFill, ShapesTheLinesMissOrThatAreFlatFail)
{
    // The outputs start with one known point, so the check below can tell that a failed fill has
    // not cleared or added to the path.
    std::vector<PointI> pts{{1, 1}};
    std::vector<int32_t> types{1};
    // Two corners on one horizontal line enclose no area, so there is nothing to fill.
    CCrossHatchFill flat = Fill({{{0, 0}, {100, 0}}});
    EXPECT_FALSE(flat.MakeCrosshatchFill(pts, types, {0, 0}, {0, 0}));
    CCrossHatchFill none = Fill({kRect});
    none.angles.clear();
    EXPECT_FALSE(none.MakeCrosshatchFill(pts, types, {0, 0}, {0, 0}));
    EXPECT_EQ(pts, (std::vector<PointI>{{1, 1}})); // untouched on failure

    // Many angles, a gap of 0 and a travel length of 0 still end.
    CCrossHatchFill many = Fill({kRect, kHole});
    many.angles.clear();
    // The angles run well past a full turn. The answer is not checked here; the call just has to
    // come back, and the lengths are compared at the end.
    for (int a = 0; a < 1000; ++a)
        many.angles.push_back(a);
    many.gap = 40;
    many.MakeCrosshatchFill(pts, types, {0, 0}, {0, 0});
    CCrossHatchFill tight = Fill({{{0, 0}, {30, 0}, {30, 20}, {0, 20}}});
    tight.gap = 0;
    tight.travelStitchLength = 0;
    tight.MakeCrosshatchFill(pts, types, {0, 0}, {0, 0});
    EXPECT_EQ(pts.size(), types.size());
}

TEST(CrossHatchFill, DefaultGeneratorsAnswerTheRealPath)
{
    CCrossHatchFill g = Fill({kRect});
    g.gap = 30;
    std::vector<int32_t> types;
    // This overload returns the path and fills the types. It must give the same result as the one
    // that reports success, so callers can use either.
    const std::vector<PointI> path = g.MakeCrosshatchFill(types, {0, 0}, {0, 0});
    std::vector<PointI> direct;
    std::vector<int32_t> directTypes;
    ASSERT_TRUE(g.MakeCrosshatchFill(direct, directTypes, {0, 0}, {0, 0}));
    EXPECT_EQ(path, direct);
    EXPECT_EQ(types, directTypes);
}

// Segments against an independent geometry library's intersection of each hatch line
// with the same shape.
TEST(CrossHatchFill, SegmentsMatchAnIndependentIntersection)
{
    // The comparison needs an outside Python library, so a machine without it reports a skip and
    // not a failure.
    if (!QorTest::Python::HaveShapely())
        GTEST_SKIP() << "python3-shapely is not installed";
    // Sloping sides make the hatch lines meet the contours between whole pixels, which the
    // rectangles with horizontal or vertical lines do not test.
    const std::vector<PointI> pentagon{{0, 0}, {240, 20}, {260, 160}, {120, 230}, {10, 150}};
    const std::vector<PointI> hole{{80, 60}, {170, 70}, {150, 140}};
    struct Case {
        std::vector<std::vector<PointI>> shape;
        std::vector<int32_t> angles;
        int32_t gap;
    } cases[] = {
        {{kRect, kHole}, {45, 135}, 20},
        {{pentagon, hole}, {90}, 15},
        {{pentagon}, {0}, 25},
    };
    const QorTest::TempFolder folder("crosshatch");
    const std::string path = folder.file("crosshatch.txt").string();
    for (const Case& k : cases) {
        CCrossHatchFill g = Fill(k.shape);
        g.angles = k.angles;
        g.gap = k.gap;
        const auto sets = Sets(g);
        std::vector<Info> c = Crossings(g, sets);
        ASSERT_TRUE(CCrossHatchFill::MakeInShapePairs(c, g.shapeLines, sets));
        {
            // The inner block closes the stream, and so writes out its buffer, before the script
            // opens the same file.
            std::ofstream f(path);
            for (size_t i = 0; i < g.shapeLines.size(); ++i) {
                // Each row of the file starts with a word that tells its kind. The contours come
                // first; after them every hatch line is followed directly by the segments found on
                // it, so the script can match the two.
                f << (i == 0 ? "outline" : "hole");
                for (const PointF& p : g.shapeLines[i])
                    f << ' ' << p.x << ' ' << p.y;
                f << '\n';
            }
            for (size_t s = 0; s < sets.size(); ++s) {
                const size_t N = sets[s].size() / 2;
                for (size_t line = 0; line < N; ++line) {
                    // The second half of a set holds the end points, so line number line ends at
                    // entry N + line.
                    const PointF a = sets[s][line], b = sets[s][N + line];
                    f << "line " << a.x << ' ' << a.y << ' ' << b.x << ' ' << b.y << '\n';
                    // Every crossing is scanned for each line because a line through a hole has
                    // more than one segment. A line with none still gets its own row, so a missed
                    // segment can be noticed.
                    for (size_t i = 0; i < c.size(); ++i)
                        if (c[i].hatchSet == int32_t(s) && c[i].hatchLine == int32_t(line) &&
                            c[i].inShapePartner > int32_t(i)) {
                            const PointF q = c[size_t(c[i].inShapePartner)].point;
                            f << "seg " << c[i].point.x << ' ' << c[i].point.y << ' ' << q.x << ' ' << q.y << '\n';
                        }
                }
            }
        }
        // An empty answer from the script means that it found no difference.
        EXPECT_EQ(QorTest::Python::Check(QOR_TEST_DATA_DIR, "crosshatch_segments.py", "'" + path + "' 1"), "");
    }
}

TEST(CrossHatchFill, HolePathsAreSplicedIntoTheOutlinePath)
{
    CCrossHatchFill g = Fill({{{0, 0}, {600, 0}, {600, 400}, {0, 400}},
                              {{100, 100}, {250, 100}, {250, 250}, {100, 250}},
                              {{350, 150}, {500, 150}, {500, 300}, {350, 300}}});
    g.angles = {0};
    g.gap = 25;
    const auto sets = Sets(g);
    std::vector<Info> c = Crossings(g, sets);
    ASSERT_TRUE(CCrossHatchFill::MakeInShapePairs(c, g.shapeLines, sets));
    ASSERT_TRUE(CCrossHatchFill::MarkOnShapePartners(c));
    const auto segments = Segments(c);
    CCrossHatchFill::Paths paths;
    CCrossHatchFill::PathTypes types;
    CCrossHatchFill::PathNodes nodes;
    ASSERT_TRUE(g.MakeTravelPaths(paths, types, nodes, c, 0));
    // There are three contours but two paths, so the number of paths must not be taken for the
    // number of contours.
    ASSERT_EQ(paths.size(), 2u); // the outline's and a hole's
    std::vector<PointI> combined;
    std::vector<int32_t> combinedTypes;
    g.MakeCombinedPath(combined, combinedTypes, paths, types, nodes, c);
    ASSERT_EQ(combined.size(), combinedTypes.size());
    // Joining the hole's path to the outline's needs points of its own, so the result is longer
    // than the two together.
    EXPECT_GT(combined.size(), paths[0].size() + paths[1].size());
    for (const auto& [a, b] : segments)
        EXPECT_EQ(CountStep(combined, a, b), 1u) << a << " " << b;
    // The hole's own path is in it, from its junction on.
    const auto at = std::search(combined.begin(), combined.end(), paths[1].begin() + 1, paths[1].end() - 1);
    // The search leaves out the first and last point of the hole's path, where it is joined to the
    // other; all between them must appear unbroken and in order.
    EXPECT_NE(at, combined.end());
}

TEST(CrossHatchFill, TheFillObjectSewsTheRealPathForEveryStitchType)
{
    const PointI box[5] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}, {0, 0}};
    const ShapeListObjects::ECurvePointType corner[5] = {
        ShapeListObjects::ECurvePointType::CornerPoint, ShapeListObjects::ECurvePointType::CornerPoint,
        ShapeListObjects::ECurvePointType::CornerPoint, ShapeListObjects::ECurvePointType::CornerPoint,
        ShapeListObjects::ECurvePointType::CornerPoint};
    size_t previous = 0;
    for (uint32_t type : {0u, 1u, 2u, 3u}) {
        // Object and context are new for each type, so the counts do not add up from one round to
        // the next.
        ShapeListObjects::SCrosshatchFill o(box, corner, 5);
        o.stitchType = type;
        auto ctx = ShapeListObjects::ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
        o.CreateStitches(*ctx);
        EXPECT_GT(ctx->GetStitchesCount(), 50u) << type;
        // Each count is compared just with that of the type before it. It shows that the stitch
        // type reaches the generator, not that all four counts differ.
        EXPECT_NE(ctx->GetStitchesCount(), previous) << type;
        previous = ctx->GetStitchesCount();
    }
}
