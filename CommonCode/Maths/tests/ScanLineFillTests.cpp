/*
 * Checks the path from pixel outlines to filled rows and bitmaps. Outlines are stored end to end
 * in one point list, with a count list that says where each ends; they become winding points
 * sorted by row and x, then spans of startX, endX and y, and finally cells of a bitmap. The tests
 * follow that order, with RectOutline supplying closed shapes and AddVerticalLine the
 * one-pixel-wide ones. Output vectors are often reused or filled beforehand, so leftovers from an
 * earlier call would show up as failures.
 */
#include "Maths/ScanLineFill.h"

#include "PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

using namespace QorSoftware::Maths;
using PolygonTestShapes::RectOutline;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::SizeI;

namespace {

// A one-pixel-wide vertical line at x from y0 to y1, traced down and back up.
void AddVerticalLine(std::vector<PointI>& pts, std::vector<int32_t>& counts, int x, int y0, int y1)
{
    const size_t before = pts.size();
    for (int y = y0; y <= y1; ++y)
        pts.push_back({x, y});
    // The way back leaves out both ends, since the outline closes by itself: rows 0 to 9 give 10
    // points down and 8 up. The count is the growth of pts, so several lines can be chained in one
    // list.
    for (int y = y1 - 1; y > y0; --y)
        pts.push_back({x, y});
    counts.push_back(int32_t(pts.size() - before));
}

// Picks out one row and keeps the order of the spans, so a comparison also checks their order in
// x.
std::vector<Sline> RowSpans(const std::vector<Sline>& spans, int y)
{
    std::vector<Sline> r;
    for (const Sline& s : spans)
        if (s.y == y)
            r.push_back(s);
    return r;
}

} // namespace

TEST(ScanLineFill, SinglePointAndNoPoints)
{
    // Starts with a stray span that must disappear. The count 99 is far beyond the one point
    // given, which still yields its own one-pixel span.
    std::vector<Sline> spans{{1, 2, 3}};
    EXPECT_TRUE(GetScanLinesToFillPolygon({{4, 5}}, {99}, spans, BridgeSinglePixelGaps, false));
    EXPECT_EQ(spans, (std::vector<Sline>{{4, 4, 5}}));
    EXPECT_FALSE(GetScanLinesToFillPolygon({}, {}, spans, BridgeSinglePixelGaps, true));
    EXPECT_TRUE(spans.empty());
}

TEST(ScanLineFill, WindingWeightsCountEachRunOnce)
{
    const auto square = RectOutline(0, 0, 3, 3); // clockwise: down on the right, up on the left
    std::vector<WindingPoint> wp;
    GetSortedWindingPoints(square, {int32_t(square.size())}, wp);
    ASSERT_EQ(wp.size(), square.size());
    // Asks that no point sorts before its predecessor, which lets equal positions stand side by
    // side.
    for (size_t i = 1; i < wp.size(); ++i)
        EXPECT_FALSE(CompareWindingPoint(wp[i], wp[i - 1]));
    // Returns 99 for a position that is not in the list, a value no expectation below uses.
    auto at = [&](int x, int y) {
        for (const auto& w : wp)
            if (w.x == x && w.y == y)
                return w.winding;
        return 99;
    };
    // In row 1 the weights are -1 at x = 0 and 1 at x = 3. They cancel over the row, so a running
    // sum is nonzero just between the two sides.
    EXPECT_EQ(at(3, 1), 1);
    EXPECT_EQ(at(0, 1), -1);
    EXPECT_EQ(at(3, 0), 1);  // the top run leaves its row at its right end
    EXPECT_EQ(at(1, 0), 0);
    EXPECT_EQ(at(0, 0), -1); // arrives from below on the upward left side
}

// The row-by-row sort against one sort of the whole, on point sets that take each of
// its roads: pixel outlines (dense rows of a few points, long top and bottom rows),
// points scattered over many rows, few points, and many repeats of one position. The
// order of positions is the same; a repeated position keeps its windings.
TEST(ScanLineFill, RowSortOrdersLikeTheWholeSort)
{
    std::mt19937 random(11);
    // Takes the points by value and copies them once more, so both sorts start from the same
    // unsorted order.
    auto check = [](std::vector<WindingPoint> points, const std::string& what) {
        std::vector<WindingPoint> plain = points;
        SortWindingPointsPlain(plain);
        SortWindingPointsByRow(points);
        ASSERT_EQ(points.size(), plain.size()) << what;
        // Neither sort has to keep repeated positions in the same order. Sorting by winding as
        // well makes the two lists comparable, so a lost or changed winding still shows.
        auto sorted = [](std::vector<WindingPoint> v) {
            std::sort(v.begin(), v.end(), [](const WindingPoint& a, const WindingPoint& b) {
                return std::tie(a.y, a.x, a.winding) < std::tie(b.y, b.x, b.winding);
            });
            return v;
        };
        for (size_t i = 0; i < points.size(); ++i)
            ASSERT_TRUE(points[i].x == plain[i].x && points[i].y == plain[i].y) << what << " at " << i;
        const auto a = sorted(points), b = sorted(plain);
        for (size_t i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i].winding, b[i].winding) << what << " at " << i;
    };
    for (int round = 0; round < 200; ++round) {
        const int w = 1 + int(random() % 120), h = 1 + int(random() % 90);
        const int x0 = int(random() % 2000) - 1000, y0 = int(random() % 2000) - 1000;
        std::vector<PointI> outline = RectOutline(x0, y0, x0 + w, y0 + h);
        std::vector<WindingPoint> wp;
        GetSortedWindingPoints(outline, {int32_t(outline.size())}, wp);
        // The points come back sorted, so they are mixed again to give the sorts some work.
        std::shuffle(wp.begin(), wp.end(), random);
        check(wp, "outline " + std::to_string(round));
        std::vector<WindingPoint> scattered(size_t(1 + random() % 200));
        // A small spread packs up to 200 points into a few rows; a large one leaves most rows
        // between them empty.
        const int spread = 1 + int(random() % 3000);
        for (WindingPoint& p : scattered)
            p = {int(random() % 50), int(random() % unsigned(spread)) - spread / 2, int(random() % 3) - 1};
        check(scattered, "scattered " + std::to_string(round));
    }
    // Makes 34 points of winding -1 and 66 of 1 at one position. The two points added after them
    // belong in front: (5, 4) by its row and (4, 5) by its x.
    std::vector<WindingPoint> repeats(100, WindingPoint{5, 5, 1});
    for (size_t i = 0; i < repeats.size(); i += 3)
        repeats[i] = {5, 5, -1};
    repeats.push_back({4, 5, 0});
    repeats.push_back({5, 4, 0});
    check(repeats, "repeats");
    check({}, "none");
}

TEST(ScanLineFill, VerticalLineFillsInnerRowsTopOnlyWithFlag)
{
    std::vector<PointI> pts;
    std::vector<int32_t> counts;
    AddVerticalLine(pts, counts, 5, 0, 9);
    std::vector<Sline> spans;
    ASSERT_TRUE(GetScanLinesToFillPolygon(pts, counts, spans, BridgeSinglePixelGaps, false));
    // Rows 1 to 9 are filled; the top row 0 is added just when the last argument is true, which
    // makes 10 spans.
    ASSERT_EQ(spans.size(), 9u);
    EXPECT_EQ(spans.front(), (Sline{5, 5, 1}));
    EXPECT_EQ(spans.back(), (Sline{5, 5, 9}));
    ASSERT_TRUE(GetScanLinesToFillPolygon(pts, counts, spans, BridgeSinglePixelGaps, true));
    ASSERT_EQ(spans.size(), 10u);
    EXPECT_EQ(spans.front(), (Sline{5, 5, 0}));
}

TEST(ScanLineFill, GapHandlingBridgesOneEmptyPixel)
{
    std::vector<PointI> pts;
    std::vector<int32_t> counts;
    // The lines stand at x = 0 and x = 2 with x = 1 empty between them. Bridging gives one span
    // from 0 to 2, and joining touching pixels alone keeps two.
    AddVerticalLine(pts, counts, 0, 0, 6);
    AddVerticalLine(pts, counts, 2, 0, 6);
    std::vector<Sline> spans;
    GetScanLinesToFillPolygon(pts, counts, spans, BridgeSinglePixelGaps, false);
    EXPECT_EQ(RowSpans(spans, 3), (std::vector<Sline>{{0, 2, 3}}));
    GetScanLinesToFillPolygon(pts, counts, spans, JoinTouchingPixelsOnly, false);
    EXPECT_EQ(RowSpans(spans, 3), (std::vector<Sline>{{0, 0, 3}, {2, 2, 3}}));
    // Any other value behaves as 0.
    GetScanLinesToFillPolygon(pts, counts, spans, EGetScanLineGapHandling(7), false);
    EXPECT_EQ(RowSpans(spans, 3), (std::vector<Sline>{{0, 2, 3}}));
}

TEST(ScanLineFill, RingHasTwoSpansBesideItsHole)
{
    // The hole has to stay empty whichever way its outline runs.
    for (bool holeReversed : {false, true}) {
        auto pts = RectOutline(0, 0, 19, 19);
        const auto hole = RectOutline(5, 5, 14, 14, holeReversed);
        std::vector<int32_t> counts{int32_t(pts.size()), int32_t(hole.size())};
        pts.insert(pts.end(), hole.begin(), hole.end());
        std::vector<Sline> spans;
        ASSERT_TRUE(GetScanLinesToFillPolygon(pts, counts, spans, BridgeSinglePixelGaps, false));
        for (int y = 0; y <= 19; ++y) {
            const auto row = RowSpans(spans, y);
            // The hole's outline is itself filled, so rows 5 and 14 are solid and the gap appears
            // in rows 6 to 13, from x = 6 to 13.
            if (y >= 6 && y <= 13)
                EXPECT_EQ(row, (std::vector<Sline>{{0, 5, y}, {14, 19, y}})) << y;
            else
                EXPECT_EQ(row, (std::vector<Sline>{{0, 19, y}})) << y;
        }
        // Spans neither overlap nor touch, in row then x order.
        for (size_t i = 1; i < spans.size(); ++i)
            EXPECT_TRUE(spans[i].y > spans[i - 1].y || spans[i].startX > spans[i - 1].endX + 1);
    }
}

TEST(ScanLineFill, OverlapOfSameDirectionSquaresStaysEmpty)
{
    auto pts = RectOutline(0, 0, 19, 19);
    const auto b = RectOutline(10, 10, 29, 29);
    std::vector<int32_t> counts{int32_t(pts.size()), int32_t(b.size())};
    pts.insert(pts.end(), b.begin(), b.end());
    std::vector<Sline> spans;
    GetScanLinesToFillPolygon(pts, counts, spans, BridgeSinglePixelGaps, false);
    // In row 15 the squares cover 0 to 19 and 10 to 29. The outline pixels at 10 and 19 are
    // filled, but 11 to 18 lie inside both squares and stay empty, although both run the same way.
    EXPECT_EQ(RowSpans(spans, 15), (std::vector<Sline>{{0, 10, 15}, {19, 29, 15}}));
}

TEST(ScanLineFill, CountsBeyondThePointsAreCut)
{
    const auto square = RectOutline(0, 0, 4, 4);
    std::vector<Sline> spans;
    // The outline has 16 points, so the first count of 66 is cut to 16 and nothing is left for the
    // second. The result has to match the overload without counts, which takes the points as one
    // outline.
    EXPECT_TRUE(GetScanLinesToFillPolygon(square, {int32_t(square.size()) + 50, 7}, spans,
                                          BridgeSinglePixelGaps, false));
    EXPECT_EQ(spans.size(), 5u);
    std::vector<Sline> single;
    GetScanLinesToFillPolygon(square, single, BridgeSinglePixelGaps, false);
    EXPECT_EQ(single, spans);
}

TEST(ScanLineFill, OffsetMovesEverySpan)
{
    std::vector<Sline> spans{{1, 3, 2}, {-4, 0, 5}};
    // Both x values move by 10 and y by -2. The spans keep their order, and negative results are
    // not clipped.
    OffsetScanLines(spans, 10, -2);
    EXPECT_EQ(spans, (std::vector<Sline>{{11, 13, 0}, {6, 10, 3}}));
}

TEST(ScanLineFill, BitmapFromSpansIsClippedAndNeverStale)
{
    std::vector<int32_t> cells(6, 1);
    // With no spans the cells still have to be written, since they held 1 before the call.
    CreateBitmapFromScanlines({}, SizeI{3, 2}, cells);
    EXPECT_EQ(cells, (std::vector<int32_t>(6, 0)));

    std::vector<uint8_t> bytes(100, 7);
    // The first span is clipped to x = 0 to 2 of row 1, rows 5 and -1 lie outside the bitmap, and
    // the span from 2 to 1 is empty. That leaves {1, 1, 0} to set a single cell in row 0. The
    // vector also has to shrink from 100 to 6 cells.
    CreateBitmapFromScanlines({{-5, 10, 1}, {0, 2, 5}, {1, 1, -1}, {2, 1, 0}, {1, 1, 0}}, SizeI{3, 2}, bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 0, 1, 1, 1}));

    CreateBitmapFromScanlines({{0, 0, 0}}, SizeI{0, 5}, cells);
    EXPECT_TRUE(cells.empty());
    // A negative width counts as an empty bitmap and must not turn into a huge size.
    CreateBitmapFromScanlines({{0, 0, 0}}, SizeI{-3, 5}, cells);
    EXPECT_TRUE(cells.empty());
}

TEST(ScanLineFill, BitmapFromPixellinesHasMargin)
{
    std::vector<int32_t> cells{5};
    SizeI size{1, 1};
    PointI origin{1, 1};
    // Without points the call leaves the cells as they were, so a caller cannot take the outputs
    // as fresh.
    CreateBitmapFromPixellines({}, {}, cells, size, origin);
    EXPECT_EQ(cells, (std::vector<int32_t>{5}));

    CreateBitmapFromPixellines({{7, 8}}, {1}, cells, size, origin);
    // The margin is 10 pixels on each side: 10 + 1 + 10 = 21, with the origin at (7 - 10, 8 - 10).
    EXPECT_EQ(size, (SizeI{21, 21}));
    EXPECT_EQ(origin, (PointI{-3, -2}));
    EXPECT_EQ(cells, std::vector<int32_t>(21 * 21, 0)); // a pixel alone on its row is not set

    auto pts = RectOutline(0, 0, 19, 19);
    const auto hole = RectOutline(5, 5, 14, 14);
    std::vector<int32_t> counts{int32_t(pts.size()), int32_t(hole.size())};
    pts.insert(pts.end(), hole.begin(), hole.end());
    std::vector<uint8_t> ring;
    CreateBitmapFromPixellines(pts, counts, ring, size, origin);
    EXPECT_EQ(size, (SizeI{40, 40}));
    // Outline coordinates become cell indices by subtracting the origin. The multiplier is the
    // width with its margins, here 40.
    auto cell = [&](int x, int y) { return ring[size_t((x - origin.x) + (y - origin.y) * size.width)]; };
    EXPECT_EQ(cell(2, 10), 1);
    EXPECT_EQ(cell(10, 10), 0);
    // This pixel lies on the hole's outline, which belongs to the filled part.
    EXPECT_EQ(cell(10, 5), 1);
    EXPECT_EQ(cell(-1, 10), 0);
    EXPECT_EQ(cell(20, 10), 0);
}

TEST(ScanLineFill, ShapePixelPointsOfCornerCurves)
{
    // A square of corners and a straight hole edge: every edge becomes a pixel run.
    const std::vector<PointI> pts{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {3, 1}};
    // Type 1 makes each point a corner, so the edges are straight. The counts 5 and 2 split the
    // points into the square and the hole edge.
    const std::vector<int32_t> types(pts.size(), 1);
    const auto [pixels, counts] = GetShapePixelPointsOnQorCurves(pts, types, {5, 2});
    // The square has 4 edges of 4 pixels plus the start point met again at the end, 17 in all. The
    // edge from x = 1 to 3 gives 3 pixels, at indices 17 to 19.
    EXPECT_EQ(counts, (std::vector<int32_t>{17, 3}));
    ASSERT_EQ(pixels.size(), 20u);
    EXPECT_EQ(pixels[1], (PointI{1, 0}));
    EXPECT_EQ(pixels[16], (PointI{0, 0}));
    EXPECT_EQ(pixels[19], (PointI{3, 1}));
    std::vector<Sline> spans;
    // The count list names just the 17 pixels of the square, which give one span for each of rows
    // 0 to 4.
    EXPECT_TRUE(GetScanLinesToFillPolygon(pixels, {17}, spans, BridgeSinglePixelGaps, false));
    EXPECT_EQ(spans.size(), 5u);

    const auto empty = GetShapePixelPointsOnQorCurves({}, {}, {});
    EXPECT_TRUE(empty.first.empty());
    EXPECT_TRUE(empty.second.empty());
}
