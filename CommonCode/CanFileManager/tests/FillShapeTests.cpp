/*
 * Checks the steps that turn a fill outline into needle points, on small shapes whose results can
 * be worked out by hand. Prepared takes an outline through RotateFillArea and GetScanLines, in
 * that order, since the scan lines are made from the rotated points. Grouped skips these steps and
 * feeds ready spans to GroupScanLines, with a bitmap to match. Later tests thin the grouped rows,
 * look for travel paths that stay inside the shape bitmap, and write stitches to the needle points
 * and their parallel list of maximum lengths.
 */
#include "CanFileManager/FillShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

using QorSoftware::FillShape;
using QorSoftware::Maths::Sline;
using QorSoftware::CommonTypes::PointI;

namespace {

// There is a type for each point but a count for each contour, and the closing point is included:
// a Rect adds 5 points, 5 types and a single count of 5.
struct Shape {
    std::vector<PointI> points;
    std::vector<int> types;
    std::vector<int> counts;

    // Program-curve contours are closed by repeating their first point, as the fill objects hand them over.
    Shape& Add(std::vector<PointI> contour, int type = 1)
    {
        if (type <= 1)
            contour.push_back(contour.front());
        points.insert(points.end(), contour.begin(), contour.end());
        types.insert(types.end(), contour.size(), type);
        counts.push_back(int(contour.size()));
        return *this;
    }
    Shape& Rect(int left, int top, int right, int bottom)
    {
        return Add({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
    }
};

// A router over the shape at angle 0, scan lines made.
std::unique_ptr<FillShape> Prepared(Shape shape, int compensation = 0)
{
    auto fs = std::make_unique<FillShape>();
    // A copy, because RotateFillArea rewrites the points in place. The checks are EXPECT and not
    // ASSERT, which cannot be used in a function that returns a value.
    std::vector<PointI> points = shape.points;
    EXPECT_TRUE(fs->RotateFillArea(points, shape.counts, 0));
    EXPECT_TRUE(fs->GetScanLines(points, shape.types, shape.counts, compensation, false));
    return fs;
}

std::vector<std::tuple<int, int, int>> Spans(const std::vector<Sline>& lines)
{
    std::vector<std::tuple<int, int, int>> out;
    for (const Sline& s : lines)
        out.emplace_back(s.startX, s.endX, s.y);
    return out;
}

// Spans of one row each, given as {x1, x2} pairs per row from row 0.
std::vector<Sline> Rows(const std::vector<std::vector<std::pair<int, int>>>& rows)
{
    std::vector<Sline> out;
    for (size_t y = 0; y < rows.size(); ++y)
        for (const auto& [a, b] : rows[y])
            out.push_back({a, b, int(y)});
    return out;
}

// A router whose bitmap holds the spans (all inside), grouped.
std::unique_ptr<FillShape> Grouped(std::vector<Sline> spans)
{
    auto fs = std::make_unique<FillShape>();
    fs->scanLines = std::move(spans);
    // Spans must lie within columns and rows 0 to 63. The bitmap matters later, when thinning the
    // rows asks whether a line between two groups stays inside.
    fs->shapeBitmap->Resize(64, 64);
    for (const Sline& s : fs->scanLines)
        fs->shapeBitmap->SetLinePixels(s.startX, s.endX, s.y, true);
    fs->GroupScanLines();
    return fs;
}

// Pairs of a neighbour's number and an end: 0 where the neighbour lies below, 1 where it lies
// above.
std::vector<std::pair<int, int>> Connections(const ScanLineGroup& g)
{
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < g.connectionCount; ++k)
        out.emplace_back(g.connectedGroup[k], g.connectedEnd[k]);
    return out;
}

std::vector<int> RowsOf(const ScanLineGroup& g)
{
    std::vector<int> out;
    for (int i = 0; i < g.lineCount; ++i)
        out.push_back(g.lines[size_t(i)].y);
    return out;
}

using V = std::vector<std::tuple<int, int, int>>;
using C = std::vector<std::pair<int, int>>;

} // namespace

TEST(FillShapeContours, PixelContoursLeaveOutWhatGivesNoPixels)
{
    Shape s;
    s.Rect(0, 0, 10, 10);
    s.Add({{50, 50}, {60, 50}, {60, 60}}, 9); // no known curve form
    // A contour without points. The first function drops it and the one of type 9, leaving 2 of 4,
    // while the closed variant keeps a count for each.
    s.counts.push_back(0);
    s.Rect(2, 2, 4, 4);
    const auto [pixels, counts] = QorSoftware::GetShapePixelOnQorOrBezierCurve(s.points, s.types, s.counts);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(size_t(counts[0] + counts[1]), pixels.size());
    EXPECT_EQ(pixels[0], (PointI{0, 0}));
    for (size_t i = 1; i < pixels.size(); ++i) {
        // The step from the last pixel of the first contour to the first pixel of the second joins
        // no neighbours, so it is left out.
        if (int(i) != counts[0]) {
            EXPECT_LE(std::max(std::abs(pixels[i].x - pixels[i - 1].x), std::abs(pixels[i].y - pixels[i - 1].y)), 1);
        }
    }
    const auto closed = QorSoftware::GetShapePixelPointsVC2Closed(s.points, s.types, s.counts);
    EXPECT_EQ(closed.second.size(), 4u); // every contour gets a count
    EXPECT_EQ(closed.second[2], 0);
}

TEST(FillShapeArea, RotatesAboutTheCentreAndTakesStartAndEnd)
{
    FillShape fs;
    std::vector<PointI> points{{0, 0}, {100, 0}, {100, 40}, {0, 40}};
    EXPECT_FALSE(fs.RotateFillArea(points, {}, 90));
    fs.startIndex = 1;
    fs.endIndex = 3;
    fs.tileOrigin = {50, 0};
    // The centre is the middle of the bounds, and an offset (dx, dy) from it becomes (-dy, dx):
    // corner (0, 0) is (-50, -20) from (50, 20), turns into (20, -50) and lands on (70, -30). The
    // start, end and tile origin turn along, so their fields have to be set before the call.
    ASSERT_TRUE(fs.RotateFillArea(points, {4}, 90));
    EXPECT_EQ(fs.centre, (PointI{50, 20}));
    EXPECT_EQ(points, (std::vector<PointI>{{70, -30}, {70, 70}, {30, 70}, {30, -30}}));
    EXPECT_EQ(fs.tileOrigin, (PointI{70, 20}));
    EXPECT_EQ(fs.startPoint, (PointI{70, 70}));
    EXPECT_EQ(fs.endPoint, (PointI{30, -30}));
    EXPECT_EQ(fs.boundingRect.left, 30);
    EXPECT_EQ(fs.boundingRect.bottom, 70);
}

TEST(FillShapeArea, CompensationWidensEverySpanAndMergesNeighbours)
{
    FillShape fs;
    fs.scanLines = {{0, 10, 0}, {13, 20, 0}, {30, 31, 0}, {5, 6, 1}};
    fs.boundingRect = {0, 0, 31, 1};
    // The widening is the compensation plus 1, so 0 still adds a unit on both sides: 0 to 10
    // becomes -1 to 11 and 13 to 20 becomes 12 to 21, which now adjoin and merge. The bounds grow
    // downwards too, but no row is added.
    fs.ApplyCompensation(0);
    EXPECT_EQ(Spans(fs.scanLines), (V{{-1, 21, 0}, {29, 32, 0}, {4, 7, 1}}));
    EXPECT_EQ(fs.boundingRect.left, -1);
    EXPECT_EQ(fs.boundingRect.bottom, 2);
    fs.scanLines = {{0, 10, 0}, {17, 20, 0}};
    fs.ApplyCompensation(2);
    EXPECT_EQ(Spans(fs.scanLines), (V{{-3, 23, 0}}));
}

TEST(FillShapeArea, NarrowSlitsCloseWhenCoveredBelowOrLongEnough)
{
    FillShape fs;
    // A 3-unit slit that ends two rows lower is filled.
    fs.scanLines = Rows({{{0, 10}, {14, 24}}, {{0, 10}, {14, 24}}, {{0, 24}}, {{0, 24}}});
    fs.CloseNarrowGaps();
    EXPECT_EQ(Spans(fs.scanLines), (V{{0, 24, 0}, {0, 24, 1}, {0, 24, 2}, {0, 24, 3}}));
    // One that widens to 7 units first stays open, one unit wider on its right side.
    fs.scanLines = Rows({{{0, 10}, {14, 24}}, {{0, 10}, {18, 24}}, {{0, 24}}});
    fs.CloseNarrowGaps();
    EXPECT_EQ(Spans(fs.scanLines), (V{{0, 10, 0}, {15, 24, 0}, {0, 10, 1}, {18, 24, 1}, {0, 24, 2}}));
    // A slit that stays narrow for 19 rows closes; one that opens into empty rows does not.
    std::vector<std::vector<std::pair<int, int>>> long_(20, {{0, 10}, {14, 24}});
    fs.scanLines = Rows(long_);
    fs.CloseNarrowGaps();
    EXPECT_EQ(Spans(fs.scanLines)[0], std::make_tuple(0, 24, 0));
    // Row 0 has 19 rows below it and closes; row 1 has only 18, so its slit stays open and its
    // right span starts one unit later.
    EXPECT_EQ(Spans(fs.scanLines)[1], std::make_tuple(0, 10, 1));
    EXPECT_EQ(Spans(fs.scanLines)[2], std::make_tuple(15, 24, 1));
}

TEST(FillShapeArea, ScanLinesMapTheCompensatedShapeIntoItsBitmap)
{
    // Two squares two units apart become one area.
    auto fs = Prepared(Shape().Rect(0, 0, 10, 10).Rect(13, 0, 23, 10));
    // Widened by 1, the area covers columns -1 to 24, and subtracting the origin gives 0 to 25.
    // The bitmap's size is the difference of the widened bounds: 24 + 1 = 25 and 11 + 1 = 12.
    EXPECT_EQ(fs->bitmapOrigin, (PointI{-1, -1}));
    ASSERT_EQ(fs->scanLines.size(), 11u); // rows are not added
    for (const Sline& s : fs->scanLines) {
        EXPECT_EQ(s.startX, 0);
        EXPECT_EQ(s.endX, 25);
    }
    EXPECT_EQ(fs->shapeBitmap->GetSize(), (QorSoftware::CommonTypes::SizeI{25, 12}));
    EXPECT_EQ(fs->GetPointInShape(12, 5), 1);
    EXPECT_EQ(fs->GetPointInShape(-1, 5), 1); // outside the bitmap counts as set
    EXPECT_EQ(fs->GetScanlineYRange(), 11);
    // The outline is now the border of the merged area, one contour.
    fs->TraceContours();
    EXPECT_EQ(fs->contourPointCounts.size(), 1u);
    EXPECT_GT(fs->contourPointCounts[0], 60);

    // Both rectangles run the same way round, yet the inner one still cuts a hole and gets a
    // contour of its own.
    auto ring = Prepared(Shape().Rect(0, 0, 100, 60).Rect(40, 20, 60, 40));
    ring->TraceContours();
    ASSERT_EQ(ring->contourPointCounts.size(), 2u);
    EXPECT_EQ(ring->GetPointInShape(50, 30), 0);
    EXPECT_EQ(ring->GetPointInShape(20, 30), 1);
    // The start and end points always count as inside.
    FillShape inside;
    std::vector<PointI> points{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {20, 20}, {22, 20}, {22, 22}, {20, 22}};
    std::vector<int> types(8, 1), counts{4, 4};
    inside.startIndex = 4;
    ASSERT_TRUE(inside.RotateFillArea(points, counts, 0));
    ASSERT_TRUE(inside.GetScanLines(points, types, counts, 0, false));
    EXPECT_EQ(inside.GetPointInShape(inside.startPoint.x, inside.startPoint.y), 1);
}

TEST(FillShapeArea, DamagedOutlinesAreNotFilled)
{
    FillShape fs;
    Shape huge = Shape().Rect(0, 0, 1 << 29, 40);
    EXPECT_FALSE(fs.GetScanLines(huge.points, huge.types, huge.counts, 0, false));
    // The sides are moderate here, but the area of 16000 x 16000 is 256 million units, and that is
    // refused as well.
    Shape big = Shape().Rect(0, 0, 16000, 16000);
    EXPECT_FALSE(fs.GetScanLines(big.points, big.types, big.counts, 0, false));
    Shape shape = Shape().Rect(0, 0, 10, 10);
    EXPECT_FALSE(fs.GetScanLines(shape.points, shape.types, shape.counts, 1 << 30, false));
    EXPECT_FALSE(fs.GetScanLines({}, {}, {}, 0, false));
}

TEST(FillShapeGroups, BlobsRingsAndSingleSpans)
{
    auto blob = Grouped(Rows({{{2, 8}}, {{0, 10}}, {{1, 9}}}));
    EXPECT_EQ(blob->groupCount, 1);
    EXPECT_EQ(RowsOf(blob->groups[0]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(blob->groups[0].lines[1], ScanLineCenter::Of(0, 10, 1));

    // A fork into two groups below the hole's top, a join into one below its bottom.
    auto ring = Grouped(Rows({{{0, 20}}, {{0, 20}}, {{0, 5}, {15, 20}}, {{0, 5}, {15, 20}}, {{0, 20}}}));
    // A group ends where spans fork or join: rows 0 and 1 stay together, rows 2 and 3 form a left
    // and a right branch, and row 4 starts a new group because both branches meet in it.
    ASSERT_EQ(ring->groupCount, 4);
    EXPECT_EQ(RowsOf(ring->groups[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(RowsOf(ring->groups[1]), (std::vector<int>{2, 3}));
    EXPECT_EQ(ring->groups[1].lines[0].x2, 5);
    EXPECT_EQ(RowsOf(ring->groups[2]), (std::vector<int>{2, 3}));
    EXPECT_EQ(RowsOf(ring->groups[3]), (std::vector<int>{4}));
    EXPECT_EQ(Connections(ring->groups[0]), (C{{1, 0}, {2, 0}}));
    EXPECT_EQ(Connections(ring->groups[1]), (C{{0, 1}, {3, 0}}));
    EXPECT_EQ(Connections(ring->groups[3]), (C{{1, 1}, {2, 1}}));
    // The result is the neighbour's slot in the connection list. Group 0 does not adjoin group 3
    // and still gives 0, the same as the first slot, so a 0 alone does not prove a connection.
    EXPECT_EQ(ring->groups[3].FindDiviviredPosition(2), 1);
    EXPECT_EQ(ring->groups[3].FindDiviviredPosition(0), 0);

    auto one = Grouped(Rows({{{3, 4}}}));
    EXPECT_EQ(one->groupCount, 1);
    EXPECT_EQ(one->groups[0].open, 1);
    auto none = Grouped({});
    EXPECT_EQ(none->groupCount, 0);
    // Spans that do not touch, not even diagonally, start groups of their own.
    auto apart = Grouped(Rows({{{0, 4}}, {{6, 9}}}));
    EXPECT_EQ(apart->groupCount, 2);
    auto diagonal = Grouped(Rows({{{0, 4}}, {{5, 9}}}));
    EXPECT_EQ(diagonal->groupCount, 1);
}

// Every span of a comb-like shape lies in exactly one group.
TEST(FillShapeGroups, CombGroupsCoverEverySpanOnce)
{
    std::vector<PointI> comb{{0, 0}, {400, 0}, {400, 200}};
    // The notches are listed from right to left, so the outline follows the bottom edge back
    // without crossing itself. Each ends at a height of its own, from 60 for tooth 0 to 177 for
    // tooth 9, so the groups split in different rows.
    for (int tooth = 9; tooth >= 0; --tooth) {
        const int right = tooth * 40 + 30, left = tooth * 40;
        comb.push_back({right, 200});
        comb.push_back({right, 60 + 13 * tooth});
        comb.push_back({left + 20, 60 + 13 * tooth});
        comb.push_back({left + 20, 200});
    }
    comb.push_back({0, 200});
    auto fs = Prepared(Shape().Add(comb).Rect(100, 20, 300, 40));
    fs->GroupScanLines();
    EXPECT_GT(fs->groupCount, 20);
    std::vector<std::tuple<int, int, int>> grouped;
    for (int g = 0; g < fs->groupCount; ++g)
        for (int i = 0; i < fs->groups[size_t(g)].lineCount; ++i) {
            const ScanLineCenter& c = fs->groups[size_t(g)].lines[size_t(i)];
            EXPECT_EQ(c.xCentre, c.x1 + ((c.x2 - c.x1) >> 1));
            grouped.emplace_back(c.x1, c.x2, c.y);
        }
    // The spans were collected group by group, so they are sorted by row and then left end, the
    // order of scanLines. Equality then shows that no span is lost and none lies in two groups.
    std::sort(grouped.begin(), grouped.end(), [](auto a, auto b) {
        return std::make_tuple(std::get<2>(a), std::get<0>(a)) < std::make_tuple(std::get<2>(b), std::get<0>(b));
    });
    EXPECT_EQ(grouped, Spans(fs->scanLines));
}

TEST(FillShapeRows, SpacingKeepsEveryNthRowAndRemovesOrBridgesEmptyGroups)
{
    const auto ringRows = Rows({{{0, 20}}, {{0, 5}, {15, 20}}, {{0, 5}, {15, 20}}, {{0, 5}, {15, 20}}, {{0, 20}},
                                {{0, 20}}, {{0, 20}}, {{0, 20}}, {{0, 20}}});
    // Bridged: the line between the neighbours' ends stays inside.
    auto bridged = Grouped(ringRows);
    // Spacing 4 keeps rows 0, 4 and 8, which leaves both branches in rows 1 to 3 empty. With the
    // hole filled in the bitmap they are dropped, the last group is renumbered from 3 to 1, and a
    // single connection replaces the two ways round.
    for (int y = 1; y <= 3; ++y)
        bridged->shapeBitmap->SetLinePixels(0, 20, y, true);
    bridged->RemoveUnusedLineFromGroupsNormal(4);
    // The steps expected in this test, 3, 15 and 1 for spacings of 4, 1 and 16, agree with 15
    // divided by the spacing, rounded down but at least 1.
    EXPECT_EQ(bridged->travelStep, 3);
    ASSERT_EQ(bridged->groupCount, 2);
    EXPECT_EQ(RowsOf(bridged->groups[0]), (std::vector<int>{0}));
    EXPECT_EQ(RowsOf(bridged->groups[1]), (std::vector<int>{4, 8}));
    EXPECT_EQ(Connections(bridged->groups[0]), (C{{1, 0}}));
    EXPECT_EQ(Connections(bridged->groups[1]), (C{{0, 1}}));

    // Through the hole: both branches survive as the centre points of their middle lines.
    auto kept = Grouped(ringRows);
    // The hole is still clear in the bitmap here, so a direct line between the outer groups would
    // leave the shape. Row 2 is the middle of rows 1 to 3, and 2 and 17 are the span centres,
    // rounded down.
    kept->RemoveUnusedLineFromGroupsNormal(4);
    ASSERT_EQ(kept->groupCount, 4);
    EXPECT_EQ(kept->groups[1].lineCount, 1);
    EXPECT_EQ(kept->groups[1].lines[0], ScanLineCenter::Point(2, 2));
    EXPECT_EQ(kept->groups[2].lines[0], ScanLineCenter::Point(17, 2));

    // Dead ends between kept rows disappear.
    auto teeth = Grouped(Rows({{{0, 20}}, {{0, 20}}, {{0, 5}, {15, 20}}, {{0, 5}, {15, 20}}}));
    ASSERT_EQ(teeth->groupCount, 3);
    // Only row 0 is kept. The teeth lead to no further group, so no point is left in their place
    // and the upper group loses its connections to them.
    teeth->RemoveUnusedLineFromGroupsNormal(4);
    ASSERT_EQ(teeth->groupCount, 1);
    EXPECT_EQ(teeth->groups[0].connectionCount, 0);

    // A spacing of 0 or less counts as 1; wide spacings travel one row a hop.
    auto all = Grouped(ringRows);
    all->RemoveUnusedLineFromGroupsNormal(0);
    EXPECT_EQ(all->travelStep, 15);
    EXPECT_EQ(all->groups[0].lineCount, 1);
    EXPECT_EQ(all->groups[3].lineCount, 5);
    auto wide = Grouped(ringRows);
    wide->RemoveUnusedLineFromGroupsNormal(16);
    EXPECT_EQ(wide->travelStep, 1);
}

TEST(FillShapeRows, GradientMaskKeepsMatchingRowsAndGroupsRestore)
{
    auto fs = Grouped(Rows({{{0, 20}}, {{0, 20}}, {{0, 20}}, {{0, 20}}, {{0, 20}}}));
    std::vector<ScanLineGroup> backup;
    fs->BackupScanlineGroups(backup);
    ASSERT_EQ(fs->GetScanlineYRange(), 5);
    fs->RemoveUnusedLineFromGroupsGradient2({1, 2, 1, 1, 2}, 2);
    EXPECT_EQ(fs->travelStep, 2);
    EXPECT_EQ(RowsOf(fs->groups[0]), (std::vector<int>{1, 4}));
    fs->RestoreScanlineGroups(backup);
    EXPECT_EQ(fs->groupCount, 1);
    EXPECT_EQ(RowsOf(fs->groups[0]), (std::vector<int>{0, 1, 2, 3, 4}));
    // Rows past the end of this short mask count as not matching. The group is not left empty: it
    // shrinks to the centre of its middle row.
    fs->RemoveUnusedLineFromGroupsGradient2({1}, 2); // no row matches
    EXPECT_EQ(fs->groups[0].lines[0], ScanLineCenter::Point(10, 2));
}

TEST(FillShapeRows, LineTestSkipsBothEnds)
{
    FillShape fs;
    fs.shapeBitmap->Resize(20, 3);
    fs.shapeBitmap->SetLinePixels(1, 18, 1, true);
    EXPECT_TRUE(fs.CheckLineInShape({0, 1}, {19, 1}, 1));
    EXPECT_TRUE(fs.CheckLineInShape({5, 1}, {5, 1}, 1));
    fs.shapeBitmap->ResetPixel(10, 1);
    EXPECT_FALSE(fs.CheckLineInShape({0, 1}, {19, 1}, 1));
    EXPECT_TRUE(fs.CheckLineInShape({0, 1}, {19, 1}, 2)); // odd samples only
}

namespace {

bool AllInside(const FillShape& fs, const std::vector<PointI>& path)
{
    // Only the points are tested, not the lines between them, and a point outside the bitmap
    // passes too, since GetPointInShape answers 1 there.
    for (const PointI& p : path)
        if (fs.GetPointInShape(p.x, p.y) != 1)
            return false;
    return true;
}

int LongestStep(const std::vector<PointI>& path, size_t from, size_t to)
{
    // A step is the larger of its two axis differences, and to is exclusive. Passing 1 and size -
    // 1 leaves out the first and last stitch, which join the end points to the border and may be
    // long.
    int longest = 0;
    for (size_t i = from + 1; i < to; ++i)
        longest = std::max(longest, std::max(std::abs(path[i].x - path[i - 1].x), std::abs(path[i].y - path[i - 1].y)));
    return longest;
}

} // namespace

TEST(FillShapeTravel, CrossingAHoleFollowsItsBorderTheShorterWay)
{
    auto fs = Prepared(Shape().Rect(0, 0, 200, 100).Rect(80, 30, 120, 70));
    // The bitmap is shifted by 1, so row 41 is row 40 of the shape: 10 units from the hole's top
    // edge but 30 from its bottom edge.
    const PointI p{40, 41}, q{160, 41};
    const std::vector<PointI> path = fs->GetInShapePathPoints(p.x, p.y, q.x, q.y);
    ASSERT_GT(path.size(), 6u);
    EXPECT_EQ(path.front(), p);
    EXPECT_EQ(path.back(), q);
    EXPECT_TRUE(AllInside(*fs, path));
    for (size_t i = 1; i + 1 < path.size(); ++i)
        EXPECT_LE(path[i].y, 41) << i; // over the top of the hole
    EXPECT_LE(LongestStep(path, 1, path.size() - 1), 10); // running stitches along the border
    // Inside the shape all the way: straight.
    EXPECT_EQ(fs->GetInShapePathPoints(10, 10, 190, 12), (std::vector<PointI>{{10, 10}, {190, 12}}));
    // An end outside: straight as well.
    EXPECT_EQ(fs->GetInShapePathPoints(100, 50, 10, 50), (std::vector<PointI>{{100, 50}, {10, 50}}));

    // Runs of fewer than three outside pixels are jumped.
    fs->shapeBitmap->ResetPixel(100, 10);
    fs->shapeBitmap->ResetPixel(101, 10);
    EXPECT_EQ(fs->GetRouteInsideShape({90, 10}, {110, 10}), (std::vector<PointI>{{90, 10}, {110, 10}}));
    // So are runs whose ends touch no contour.
    fs->shapeBitmap->ResetPixel(102, 10);
    EXPECT_EQ(fs->GetRouteInsideShape({90, 10}, {110, 10}), (std::vector<PointI>{{90, 10}, {110, 10}}));
}

TEST(FillShapeTravel, CheckedDetoursThatAreTooLongJumpStraight)
{
    auto fs = Prepared(Shape().Rect(0, 0, 200, 100).Rect(80, 10, 95, 90));
    // Going round this hole takes about 40 up, 15 across and 40 down, some 95 units, to pass a gap
    // of 15. With the check on, at most two points remain between the ends.
    const auto free = fs->GetInShapePathPoints(74, 51, 102, 51);
    EXPECT_GT(free.size(), 6u);
    fs->checkDetours = true;
    const auto checked = fs->GetInShapePathPoints(74, 51, 102, 51);
    ASSERT_GE(checked.size(), 2u);
    EXPECT_LE(checked.size(), 4u);
    EXPECT_EQ(checked.front(), (PointI{74, 51}));
    EXPECT_EQ(checked.back(), (PointI{102, 51}));
    // The jump is measured across the hole: a wide, low hole keeps its detour.
    auto wide = Prepared(Shape().Rect(0, 0, 200, 100).Rect(70, 45, 130, 58));
    // The hole is 60 wide, but its top edge is only about 5 units away, so a detour of some 70
    // stands against a jump of 60.
    wide->checkDetours = true;
    EXPECT_GT(wide->GetInShapePathPoints(60, 51, 140, 51).size(), 6u);
}

TEST(FillShapeTravel, ContourLookupsAndRoutes)
{
    FillShape fs;
    fs.shapeBitmap->Resize(20, 20);
    for (int y = 0; y < 20; ++y)
        fs.shapeBitmap->SetLinePixels(0, 19, y, true);
    // A square contour of 12 pixels in traced order.
    fs.shapePixelPoints = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {4, 5}, {3, 5}, {2, 5}, {2, 4}, {2, 3}};
    fs.contourPointCounts = {12};
    fs.GetSortedContourPoints();
    PointI on{};
    // The directly adjacent (3, 2) and (2, 3) lie on the contour too, but the diagonal neighbour
    // (2, 2) is returned: a contour point close by, not the nearest.
    EXPECT_EQ(fs.GetContourNumber({3, 3}, on), 0); // a neighbour lies on it
    EXPECT_EQ(on, (PointI{2, 2}));
    EXPECT_EQ(fs.GetContourNumber({9, 9}, on), -1);
    std::vector<PointI> route;
    // From index 1 to index 4 it is 3 steps forward or 9 back. A successful call replaces what the
    // route held before.
    fs.GetShortestRoute(0, {3, 2}, {5, 3}, route);
    EXPECT_EQ(route, (std::vector<PointI>{{3, 2}, {4, 2}, {5, 2}, {5, 3}}));
    fs.GetShortestRoute(0, {3, 2}, {2, 4}, route); // round the start
    EXPECT_EQ(route, (std::vector<PointI>{{3, 2}, {2, 2}, {2, 3}, {2, 4}}));
    fs.GetShortestRoute(0, {2, 4}, {3, 2}, route);
    EXPECT_EQ(route, (std::vector<PointI>{{2, 4}, {2, 3}, {2, 2}, {3, 2}}));
    // From index 7 to index 1 it is 6 steps either way, so only the ends are checked, not the side
    // taken.
    fs.GetShortestRoute(0, {4, 5}, {3, 2}, route);
    EXPECT_EQ(route.front(), (PointI{4, 5}));
    EXPECT_EQ(route.back(), (PointI{3, 2}));
    route = {{7, 7}};
    fs.GetShortestRoute(0, {3, 2}, {9, 9}, route); // not on the contour: untouched
    EXPECT_EQ(route, (std::vector<PointI>{{7, 7}}));
    int none = 0;
    EXPECT_EQ(FillShape::FindPositionOfPointOnContour(fs.shapePixelPoints.data(), none, {2, 2}), -1);
    int all = 12;
    EXPECT_EQ(FillShape::FindPositionOfPointOnContour(fs.shapePixelPoints.data(), all, {2, 4}), 10);
}

TEST(FillShapeOutput, RowsAreCutAtPenetrationsAndShortStitchesMerged)
{
    FillShape fs;
    // The area has to cover the rows sewn below, since points outside it count as penetrations.
    // The one at 80 is only 6 units before the end at 86 and is left out, as is 120 before 125
    // further down.
    fs.pattern->SetUpPattern(14, 1, {200, 10}, {0, 0}); // penetrations every 40
    fs.RotateStitchPattern(0, 5, 86, 5);
    EXPECT_EQ(fs.needlePoints, (std::vector<PointI>{{0, 5}, {40, 5}, {86, 5}}));
    EXPECT_EQ(fs.maxStitchLengths, (std::vector<double>{120, 120, 120}));
    fs.RotateStitchPattern(86, 5, 86, 5); // nothing for a point to itself
    EXPECT_EQ(fs.needlePoints.size(), 3u);
    fs.RotateStitchPattern(86, 5, 125, 5, 40.0);
    EXPECT_EQ(fs.needlePoints.back(), (PointI{125, 5}));
    EXPECT_EQ(fs.maxStitchLengths.back(), 40.0);
    EXPECT_EQ(fs.needlePoints.size(), 4u); // the start is the last needle point already

    FillShape row;
    row.pattern->SetUpPattern(14, 1, {200, 10}, {0, 0});
    row.RotateStitchPatternHorizontalLine(0, 5, 50);
    // Column 0 is both the row's start and a penetration, so it appears twice; 90 below is no
    // penetration and appears once. The last stitch of 10 units is long enough to stay.
    EXPECT_EQ(row.needlePoints, (std::vector<PointI>{{0, 5}, {0, 5}, {40, 5}, {50, 5}}));
    FillShape back;
    back.pattern->SetUpPattern(14, 1, {200, 10}, {0, 0});
    back.RotateStitchPatternHorizontalLine(90, 5, 30);
    EXPECT_EQ(back.needlePoints, (std::vector<PointI>{{90, 5}, {80, 5}, {40, 5}, {30, 5}}));
}

TEST(FillShapeOutput, StitchesTurnBackByTheStitchAngle)
{
    FillShape fs;
    fs.centre = {100, 100};
    fs.startPoint = {150, 100};
    fs.RotateStitch(150, 100, 150, 100, 120);
    EXPECT_EQ(fs.needlePoints, (std::vector<PointI>{{150, 100}, {150, 100}})); // the end always
    EXPECT_EQ(fs.RotateStartPoint(), (PointI{150, 100}));
    fs.needlePoints.clear();
    fs.maxStitchLengths.clear();
    fs.stitchAngle = 90;
    fs.RotateStitch(150, 100, 100, 150, 40);
    EXPECT_EQ(fs.needlePoints, (std::vector<PointI>{{100, 150}, {50, 100}}));
    EXPECT_EQ(fs.RotateStartPoint(), (PointI{100, 150}));
    fs.stitchAngle = 360; // a full turn, with the rounding of the degree factor
    EXPECT_EQ(fs.RotateStartPoint(), (PointI{150, 100}));
    fs.startPoint = {100 + 20000000, 100};
    // The degree factor is slightly inexact, so 360 misses a full turn by about 2e-7 radians: 4
    // units at a radius of 20 million, but nothing after rounding at a radius of 50.
    EXPECT_EQ(fs.RotateStartPoint(), (PointI{100 + 20000000, 96}));
    fs.stitchAngle = -30; // angles of 0 and below are not turned
    EXPECT_EQ(fs.RotateStartPoint(), (PointI{100 + 20000000, 100}));
}
