#include "CanFileManager/SpecialityFills.h"
#include "CanFileManager/VermicelliFill.h"
#include "FillGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

using QorSoftware::CVermicelliFill;
using QorSoftware::CommonTypes::PointI;

namespace {

// The generator as the speciality fill sets it up for a spacing.
CVermicelliFill Stipple(int32_t spacing, bool curveLine = true, int32_t stitchLength = 15)
{
    CVermicelliFill g;
    g.cellWidth = spacing;
    g.rowHeight = int32_t(spacing * 1.7320508075688772 * 0.5 + 0.5);
    g.oddRowShift = spacing / 2;
    g.fullCellValue = 4 * int64_t(g.rowHeight / 2) * (spacing / 2);
    g.curveLine = curveLine;
    g.stitchLength = stitchLength;
    return g;
}

// The first steps of the fill: the shape rasterised and the grid laid over it.
bool Grid(CVermicelliFill& g, const FillGeometry::Shape& s)
{
    if (!g.GetScanLines(s.points, s.types, s.counts))
        return false;
    QorSoftware::Maths::CreateBitmapFromScanlines(g.scanLines, g.bitmapSize, g.shapeBitmap);
    return g.SetCellValuesInGrid();
}

std::vector<PointI> Needles(CVermicelliFill g, const FillGeometry::Shape& s)
{
    std::vector<PointI> out;
    g.MakeStitches(s.points, s.types, s.counts, out);
    return out;
}

} // namespace

TEST(StippleFill, DrawsFollowTheSequenceAndNeverRepeat)
{
    CVermicelliFill g;
    g.randomState = 1000;
    int64_t memory = 8;
    std::vector<int32_t> draws;
    for (int i = 0; i < 12; ++i)
        draws.push_back(g.DrawValue(memory));
    EXPECT_EQ(draws, (std::vector<int32_t>{9, 15, 8, 10, 13, 5, 6, 12, 3, 0, 8, 13}));
    // A value equal to the last draw is moved on by 5.
    g.randomState = 1000;
    memory = 9;
    EXPECT_EQ(g.DrawValue(memory), 14);
}

TEST(StippleFill, GridOfASquare)
{
    CVermicelliFill g = Stipple(50);
    const auto s = FillGeometry::Square(0, 0, 200);
    ASSERT_TRUE(Grid(g, s));
    EXPECT_EQ(g.fullCellValue, 2100);
    EXPECT_EQ(std::make_pair(g.bitmapSize.width, g.bitmapSize.height), std::make_pair(201, 201));
    EXPECT_EQ(std::make_pair(g.columnCount, g.rowCount), std::make_pair(6, 6));
    // Inner cells are wholly inside: 50 x 42 pixels.
    EXPECT_EQ(g.cells[size_t(2 * 6 + 2)].value, 2100);
    EXPECT_EQ(g.cells[size_t(1 * 6 + 1)].value, 2100);
    // Neighbours of an odd and of an even row.
    EXPECT_EQ(std::vector<int32_t>(g.oddRowNeighbours, g.oddRowNeighbours + 6),
              (std::vector<int32_t>{-6, -1, 6, 7, 1, -5}));
    EXPECT_EQ(std::vector<int32_t>(g.evenRowNeighbours, g.evenRowNeighbours + 6),
              (std::vector<int32_t>{-7, -1, 5, 6, 1, -6}));
    // A pixel on the right edge of a cell's box stays in that cell.
    std::vector<int32_t> route;
    g.FindCellPathAlongPixelRoute({{50, 86}, {75, 86}, {75, 100}}, route);
    EXPECT_EQ(route, (std::vector<int32_t>{13}));
}

TEST(StippleFill, SkippedCellsJoinTheRouteBesideTheirNeighbours)
{
    // The 6 x 6 grid of a 200 square at spacing 50. Cell 14 (row 2, even) has the
    // neighbours 7, 13, 19, 20, 15 and 8 in directions 0 to 5.
    CVermicelliFill g = Stipple(50);
    const auto s = FillGeometry::Square(0, 0, 200);
    ASSERT_TRUE(Grid(g, s));
    struct Case {
        const char* name;
        int method;
        std::vector<int32_t> route, expected; // expected empty: not joined, route unchanged
    } cases[] = {
        {"1: directions 0 and 1", 1, {7, 13}, {7, 14, 13}},
        {"1: directions 1 and 0, then on", 1, {13, 7, 8}, {13, 14, 7, 8}},
        {"1: directions 2 and 3", 1, {19, 20}, {19, 14, 20}},
        {"1: directions 5 and 0", 1, {8, 7}, {8, 14, 7}},
        {"1: neighbours not consecutive in turn", 1, {7, 19}, {}},
        {"1: neighbours not consecutive in the route", 1, {7, 1, 13}, {}},
        // Neighbour 7 leaves the route (1 and 2 join directly) to pass with 14 beside 8.
        {"2: before the flanking neighbour", 2, {1, 7, 2, 8}, {1, 2, 7, 14, 8}},
        {"2: neighbour at the route's end", 2, {1, 7}, {}},
        {"2: its two sides not adjacent", 2, {0, 7, 2}, {}},
    };
    for (const Case& c : cases) {
        for (auto& cell : g.cells)
            cell.used = false;
        for (int32_t cell : c.route)
            g.cells[size_t(cell)].used = true;
        int32_t neighbours[6];
        int64_t positions[6];
        g.LocateSurroundingCells(14, c.route, neighbours, positions);
        EXPECT_EQ(std::vector<int32_t>(neighbours, neighbours + 6), (std::vector<int32_t>{7, 13, 19, 20, 15, 8}));
        std::vector<int32_t> route = c.route;
        const bool joined = c.method == 1 ? g.JoinCellIntoRouteMethod1(14, route, positions)
                                          : g.JoinCellIntoRouteMethod2(14, route, neighbours, positions);
        EXPECT_EQ(joined, !c.expected.empty()) << c.name;
        EXPECT_EQ(route, c.expected.empty() ? c.route : c.expected) << c.name;
    }
}

TEST(StippleFill, AKeyCellsRingIsTakenInWhereItMeetsTheRoute)
{
    // A 600 square at spacing 50: 14 columns. The route runs along row 1; a second route
    // that crossed it leaves it at cell 15 and snakes through the free cells of rows 2
    // to 7, columns 1 to 12. The ring round key cell 61 (row 4) joins the route at 15,
    // the used end of the first best pair (15, 29), and comes back to it.
    CVermicelliFill g = Stipple(50);
    ASSERT_TRUE(Grid(g, FillGeometry::Square(0, 0, 600)));
    ASSERT_EQ(g.columnCount, 14);
    std::vector<int32_t> main;
    for (int32_t c = 0; c < 14; ++c)
        main.push_back(14 + c);
    std::vector<int32_t> second{15};
    for (int32_t r = 2; r <= 7; ++r)
        for (int32_t k = 0; k < 12; ++k)
            second.push_back(r * 14 + (r % 2 == 0 ? 1 + k : 12 - k));
    struct Case {
        const char* name;
        std::vector<int32_t> second, crossings;
        bool takenIn;
    } cases[] = {
        {"a flagged second route", second, {1}, true},
        {"the second route not flagged", second, {0}, false},
        {"no second route and no rings", {}, {1}, false},
    };
    for (const Case& c : cases) {
        for (auto& cell : g.cells)
            cell.used = false;
        for (int32_t cell : main)
            g.cells[size_t(cell)].used = true;
        std::vector<int32_t> route = main;
        EXPECT_EQ(g.TakeInUnusedKeyCellToPath(route, c.second, {}, {}, c.crossings, 61), c.takenIn) << c.name;
        if (!c.takenIn) {
            EXPECT_EQ(route, main) << c.name;
            continue;
        }
        ASSERT_GT(route.size(), main.size() + 20);
        EXPECT_EQ(std::vector<int32_t>(route.begin(), route.begin() + 3), (std::vector<int32_t>{14, 15, 29}));
        std::vector<int32_t> back{29};
        back.insert(back.end(), main.begin() + 1, main.end());
        EXPECT_EQ(std::vector<int32_t>(route.end() - int64_t(back.size()), route.end()), back);
        // The ring round the region: cells of its top, bottom and left side, never the
        // key cell inside.
        for (int32_t cell : {34, 104, 57}) {
            EXPECT_NE(std::find(route.begin(), route.end(), cell), route.end()) << cell;
            EXPECT_TRUE(g.cells[size_t(cell)].used) << cell;
        }
        EXPECT_EQ(std::find(route.begin(), route.end(), 61), route.end());
    }
}

TEST(StippleFill, OutlineRoutesRunBothWaysFromStartToEnd)
{
    CVermicelliFill g = Stipple(50);
    auto s = FillGeometry::Square(0, 0, 200);
    g.startIndex = 0;
    g.endIndex = 1;
    ASSERT_TRUE(g.GetScanLines(s.points, s.types, s.counts));
    std::vector<PointI> longRoute, shortRoute;
    g.CreateOutlineRoute(longRoute, shortRoute);
    ASSERT_FALSE(longRoute.empty());
    EXPECT_EQ(longRoute.front(), (PointI{0, 0}));
    EXPECT_EQ(longRoute.back(), (PointI{200, 0}));
    EXPECT_EQ(shortRoute.front(), (PointI{0, 0}));
    EXPECT_EQ(shortRoute.back(), (PointI{200, 0}));
    EXPECT_GT(longRoute.size(), shortRoute.size());
    EXPECT_EQ(shortRoute.size(), 201u);
    // The same start and end: once round, closed, and a single-pixel other way.
    g.endPoint = g.startPoint;
    g.CreateOutlineRoute(longRoute, shortRoute);
    EXPECT_EQ(longRoute.size(), size_t(g.contourPixelCounts[0]) + 1);
    EXPECT_EQ(shortRoute.size(), 1u);
    // A start point off the line starts at the nearest pixel.
    g.startPoint = {100, -30};
    g.endPoint = {-40, 100};
    g.CreateOutlineRoute(longRoute, shortRoute);
    ASSERT_FALSE(shortRoute.empty());
    EXPECT_EQ(shortRoute.front(), (PointI{100, 0}));
    EXPECT_EQ(shortRoute.back(), (PointI{0, 100}));
}

TEST(StippleFill, EdgeReductionDropsSpikesAndDetoursGoRoundLowCells)
{
    CVermicelliFill g = Stipple(50);
    const auto s = FillGeometry::Square(0, 0, 400);
    ASSERT_TRUE(Grid(g, s));
    const int32_t n = g.columnCount;
    const int32_t a = 3 * n + 3, b = a + 1, c = a + 2;
    // A low cell between two visits of the same cell is a spike.
    g.cells[size_t(b)].value = 0;
    std::vector<int32_t> route{a, b, a, c};
    g.ReduceEdgeCellsFromPath(route);
    EXPECT_EQ(route, (std::vector<int32_t>{a, c}));
    // A low cell between two full ones in a line: the arc round it through full cells.
    route = {a, b, c};
    g.GetInShapeAlternativeRoute(route, true);
    ASSERT_EQ(route.size(), 4u);
    EXPECT_EQ(route.front(), a);
    EXPECT_EQ(route.back(), c);
    for (size_t i = 0; i + 1 < route.size(); ++i)
        EXPECT_TRUE(g.TwoCellCanBeDivivired(route[i], route[i + 1]).first) << i;
    // Temporary marks are cleared again.
    EXPECT_FALSE(g.cells[size_t(route[1])].used);
    EXPECT_FALSE(g.cells[size_t(route[2])].used);
}

TEST(StippleFill, NeedlePointsCoverTheShapeInsideItsBounds)
{
    struct Case {
        const char* name;
        FillGeometry::Shape shape;
        int32_t spacing, start, end;
        bool curve;
    } cases[] = {
        {"square, curved", FillGeometry::Square(0, 0, 600), 50, 0, 2, true},
        {"square, straight", FillGeometry::Square(0, 0, 600), 50, 0, 2, false},
        {"square with a hole", FillGeometry::WithHole(FillGeometry::Square(0, 0, 800), 300, 300, 200), 40, 0, 0, true},
        {"offset triangle", FillGeometry::Triangle(1000, -500, 700), 30, 1, 2, true},
    };
    for (const auto& c : cases) {
        CVermicelliFill g = Stipple(c.spacing, c.curve);
        g.startIndex = c.start;
        g.endIndex = c.end;
        const auto needles = Needles(g, c.shape);
        ASSERT_GT(needles.size(), 10u) << c.name;
        for (const PointI& p : needles)
            EXPECT_LE(FillGeometry::DistanceOutside(c.shape, p), 1.0) << c.name << ' ' << p;
        for (size_t i = 0; i + 1 < needles.size(); ++i)
            EXPECT_LE(std::hypot(needles[i + 1].x - needles[i].x, needles[i + 1].y - needles[i].y), 80.0) << c.name;
        // Every full cell's centre lies within a spacing of the line.
        EXPECT_GE(FillGeometry::CoveredShare(c.shape, needles, c.spacing), 0.95) << c.name;
    }
}

TEST(StippleFill, SameShapeGivesTheSamePointsTwiceAndOnOtherThreads)
{
    const auto s = FillGeometry::WithHole(FillGeometry::Square(0, 0, 700), 200, 250, 150);
    CVermicelliFill g = Stipple(45);
    const auto first = Needles(g, s);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Needles(g, s), first);
    std::vector<PointI> a, b;
    std::thread t1([&] { a = Needles(g, s); });
    std::thread t2([&] { b = Needles(g, s); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, first);
    EXPECT_EQ(b, first);
}

TEST(StippleFill, DegenerateShapesAndSettingsGiveFewOrNoPoints)
{
    const std::vector<PointI> untouched{{7, 7}};
    struct Case {
        const char* name;
        FillGeometry::Shape shape;
        int32_t spacing;
    } cases[] = {
        {"no points", FillGeometry::Shape{}, 50},
        {"one point", FillGeometry::Shape{{{5, 5}}, {1}, {1}}, 50},
        {"zero-length segments", FillGeometry::Shape{{{5, 5}, {5, 5}, {5, 5}}, {1, 1, 1}, {3}}, 50},
        {"cell width 0", FillGeometry::Square(0, 0, 100), 0},
        {"negative cell width", FillGeometry::Square(0, 0, 100), -5},
        {"beyond the raster", FillGeometry::Square(0, 0, 100000), 50},
        {"counts past the points", FillGeometry::Shape{{{0, 0}, {100, 0}, {100, 100}, {0, 0}}, {1, 1, 1, 1}, {9, 4}}, 20},
    };
    for (const auto& c : cases) {
        CVermicelliFill g = Stipple(std::max(c.spacing, 1));
        g.cellWidth = c.spacing;
        g.startIndex = 5; // past the points: the first point
        g.endIndex = -1;
        std::vector<PointI> out = untouched;
        g.MakeStitches(c.shape.points, c.shape.types, c.shape.counts, out);
        if (out == untouched)
            continue;
        for (const PointI& p : out)
            EXPECT_LE(FillGeometry::DistanceOutside(c.shape, p), 1.0) << c.name << ' ' << p;
    }
}

TEST(StippleFill, PointsThatTheRouteLeavesOutsideAreBroughtIn)
{
    // The smooth line through the cell centres swings past the inner corners of a
    // star, so the plain steps put needle points outside it; the fill moves them onto
    // the nearest outline pixel.
    FillGeometry::Shape star;
    FillGeometry::AddContour(star, {{0, 0}, {400, 100}, {800, 0}, {500, 300}, {800, 700}, {400, 450}, {0, 700}, {300, 300}});
    CVermicelliFill g = Stipple(30);
    g.endIndex = 2;
    ASSERT_TRUE(Grid(g, star));
    std::vector<int32_t> route;
    g.MakePath(route);
    std::vector<PointI> plain;
    g.MakeStitchPoints(route, false, plain);
    ASSERT_FALSE(plain.empty());
    double worst = 0;
    for (const PointI& p : plain)
        worst = std::max(worst, FillGeometry::DistanceOutside(star, p));
    EXPECT_GT(worst, 2.0);

    CVermicelliFill fill = Stipple(30);
    fill.endIndex = 2;
    const auto needles = Needles(fill, star);
    ASSERT_EQ(needles.size(), plain.size());
    for (const PointI& p : needles)
        EXPECT_LE(FillGeometry::DistanceOutside(star, p), 1.0) << p;
}

TEST(StippleFill, LargeShapesAtFineSpacingsAreCovered)
{
    struct Case {
        const char* name;
        int32_t side, spacing;
        int32_t cellWidth; // the spacing the grid gets
    } cases[] = {
        // 200 x 200 mm at 1 mm: about 45,000 cells, within the limit.
        {"200 mm at 1 mm", 2000, 10, 10},
        // 120 x 120 mm at 0.4 mm would be 120,000 cells: the grid is coarsened twice.
        {"120 mm at 0.4 mm", 1200, 4, 8},
    };
    for (const auto& c : cases) {
        const auto square = FillGeometry::Square(0, 0, c.side);
        CVermicelliFill g = Stipple(c.spacing);
        g.endIndex = 2;
        std::vector<PointI> needles;
        g.MakeStitches(square.points, square.types, square.counts, needles);
        ASSERT_GT(needles.size(), 1000u) << c.name;
        for (const PointI& p : needles)
            ASSERT_LE(FillGeometry::DistanceOutside(square, p), 1.0) << c.name << ' ' << p;
        EXPECT_EQ(g.cellWidth, c.cellWidth) << c.name;
        EXPECT_GE(FillGeometry::CoveredShare(square, needles, g.cellWidth), 0.95) << c.name;
        EXPECT_LE(int64_t(g.columnCount) * g.rowCount, QorSoftware::kMaxStippleCells) << c.name;
    }
}

TEST(StipplePixelLine, CollinearPointsGiveStraightSections)
{
    std::vector<PointI> pixels;
    ASSERT_TRUE(CVermicelliFill::CreateSmoothPixelLine({{0, 0}, {100, 0}, {200, 0}}, pixels));
    // 110 samples a section; each starts by repeating its first point.
    ASSERT_GT(pixels.size(), 2u * 80u);
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_EQ(pixels[i].y, 0);
        if (i > 0) {
            EXPECT_GE(pixels[i].x, pixels[i - 1].x);
        }
    }
    EXPECT_EQ(pixels.back(), (PointI{200, 0}));
    std::vector<double> q;
    CVermicelliFill::GetPHCubicControlPoints(1.5, 0, 1.5, 0, q);
    EXPECT_EQ(q, (std::vector<double>{0, 0, 0.5, 0, 0.5, 0, 1, 0}));
    EXPECT_FALSE(CVermicelliFill::CreateSmoothPixelLine({{0, 0}, {9, 9}}, pixels));
    EXPECT_TRUE(pixels.empty());
    // A tangent turned a right angle or more from the chord: a straight section.
    std::vector<PointI> section;
    EXPECT_FALSE(CVermicelliFill::MakePHCurveSection({0, 0}, 0.0, {100, 0}, M_PI / 2, section));
    // Sections stay connected.
    ASSERT_TRUE(CVermicelliFill::CreateSmoothPixelLine({{0, 0}, {100, 40}, {30, 120}, {0, 0}}, pixels));
    for (size_t i = 0; i + 1 < pixels.size(); ++i)
        EXPECT_LE(std::max(std::abs(pixels[i + 1].x - pixels[i].x), std::abs(pixels[i + 1].y - pixels[i].y)), 1) << i;
    EXPECT_EQ(pixels.back(), (PointI{0, 0}));
}

TEST(StipplePixelLine, NeedlePointsAtTheStepShortenAfterTurnsAndAtTheEnd)
{
    std::vector<PointI> line, out;
    for (int x = 0; x <= 150; ++x)
        line.push_back({x, 0});
    CVermicelliFill::CollectPointsOnFixedStep(line, out, 15);
    ASSERT_EQ(out.size(), 11u);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], (PointI{int32_t(15 * i), 0}));
    // Ending 3 past the last needle point: the final pixel replaces it.
    for (int x = 151; x <= 153; ++x)
        line.push_back({x, 0});
    CVermicelliFill::CollectPointsOnFixedStep(line, out, 15);
    EXPECT_EQ(out.back(), (PointI{153, 0}));
    EXPECT_EQ(out[out.size() - 2], (PointI{135, 0}));
    // A right-angle turn: the needle point after it is 10 from the one before.
    line.clear();
    for (int x = 0; x <= 100; ++x)
        line.push_back({x, 0});
    for (int y = 1; y <= 100; ++y)
        line.push_back({100, y});
    CVermicelliFill::CollectPointsOnFixedStep(line, out, 15);
    bool shortened = false;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const double d = std::hypot(out[i + 1].x - out[i].x, out[i + 1].y - out[i].y);
        shortened |= out[i].y > 0 && std::fabs(d - 10) < 0.5;
    }
    EXPECT_TRUE(shortened);
    // Tangents of very short lines: two pixels and three pixels.
    std::vector<double> angles;
    EXPECT_FALSE(CVermicelliFill::GetCurveTangentAngles(line.data(), 1, angles));
    EXPECT_TRUE(CVermicelliFill::GetCurveTangentAngles(line.data(), 3, angles));
    EXPECT_EQ(angles.size(), 3u);
}

TEST(StipplePixelLine, StraightRunsZigzagInsideTheShape)
{
    CVermicelliFill g = Stipple(50);
    const auto s = FillGeometry::Square(0, 0, 1000);
    ASSERT_TRUE(g.GetScanLines(s.points, s.types, s.counts));
    QorSoftware::Maths::CreateBitmapFromScanlines(g.scanLines, g.bitmapSize, g.shapeBitmap);
    g.randomState = 1000;
    std::vector<PointI> row;
    for (int x = 100; x <= 600; x += 50)
        row.push_back({x, 500});
    std::vector<PointI> p = row;
    g.RandomrizeStraightSections(p);
    // Points 1 and 2 move 12 to opposite sides, then 3 and 4, and so on.
    for (size_t i = 1; i + 2 < p.size(); i += 2) {
        EXPECT_EQ(std::abs(p[i].y - 500), 12) << i;
        EXPECT_EQ(p[i].y - 500, -(p[i + 1].y - 500)) << i;
        EXPECT_EQ(p[i].x, row[i].x);
    }
    EXPECT_EQ(p.front(), row.front());
}
