#include "CanFileManager/ColumnCentreLine.h"
#include "CanFileManager/RichelieuBars.h"
#include "CanFileManager/TaperedMotifs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using QorSoftware::ColumnCentreLine;
using QorSoftware::CRichelieuBars;
using QorSoftware::CommonTypes::PointI;

namespace {

bool Connected(const std::vector<PointI>& line)
{
    for (size_t i = 0; i + 1 < line.size(); ++i)
        if (std::abs(line[i + 1].x - line[i].x) > 1 || std::abs(line[i + 1].y - line[i].y) > 1)
            return false;
    return true;
}

// A straight column along x, side A at y 0 and side B at y width, a pair every step.
std::vector<PointI> Straight(int32_t length, int32_t width, int32_t step)
{
    std::vector<PointI> p;
    for (int32_t x = 0; x <= length; x += step)
        p.insert(p.end(), {{x, 0}, {x, width}});
    return p;
}

CRichelieuBars Bars(std::vector<PointI> points, std::vector<int32_t> flags = {})
{
    CRichelieuBars g;
    if (flags.empty())
        flags.assign(points.size(), 1);
    g.shapePoints = std::move(points);
    g.shapeFlags = std::move(flags);
    return g;
}

struct Result {
    std::vector<PointI> bars, travel;
    std::vector<int32_t> counts;
};

template <class Spacing>
Result Make(CRichelieuBars g, Spacing spacing)
{
    Result r;
    g.MakeRichelieuBars(spacing, r.bars, r.travel, r.counts);
    return r;
}

} // namespace

TEST(ColumnCentreLine, RunsMidwayBetweenTheSides)
{
    ColumnCentreLine line;
    // Corners everywhere: straight sides, each segment from one pair's midpoint to the next.
    std::vector<int32_t> flags(6, 1);
    QorSoftware::MakeCardinalCentreCurve({{0, 0}, {0, 20}, {100, 0}, {100, 20}, {100, 100}, {120, 100}}, flags, line);
    ASSERT_EQ(line.centreCounts.size(), 2u);
    EXPECT_EQ(line.centre.front(), (PointI{0, 10}));
    EXPECT_EQ(line.centre[size_t(line.centreCounts[0]) - 1], (PointI{100, 10}));
    EXPECT_EQ(line.centre.back(), (PointI{110, 100}));
    EXPECT_TRUE(Connected(line.centre));
    ASSERT_EQ(line.sideA.size(), line.centre.size());
    ASSERT_EQ(line.sideB.size(), line.centre.size());
    EXPECT_EQ(line.sideACounts, (std::vector<int32_t>{101, 101}));
    EXPECT_EQ(line.sideAPixels.front(), (PointI{0, 0}));
    EXPECT_EQ(line.sideBPixels.back(), (PointI{120, 100}));
    // Smooth points: curved sides, still connected, ending at the last pair's midpoint.
    std::vector<int32_t> smooth(8, 0);
    QorSoftware::MakeCardinalCentreCurve({{0, 0}, {0, 30}, {100, 20}, {100, 50}, {200, 0}, {200, 30}, {300, 20},
                                          {300, 50}},
                                         smooth, line);
    EXPECT_EQ(smooth, (std::vector<int32_t>{1, 1, 0, 0, 0, 0, 1, 1}));
    ASSERT_EQ(line.centreCounts.size(), 3u);
    EXPECT_TRUE(Connected(line.centre));
    EXPECT_EQ(line.centre.front(), (PointI{0, 15}));
    EXPECT_EQ(line.centre.back(), (PointI{300, 35}));
    // A smooth point between two corners of its side becomes a corner.
    std::vector<int32_t> f{1, 1, 0, 0, 1, 1};
    QorSoftware::MakeCardinalCentreCurve(Straight(200, 20, 100), f, line);
    EXPECT_EQ(f, (std::vector<int32_t>{1, 1, 1, 1, 1, 1}));
    // Two points or an odd count: no line.
    for (const auto& p : {std::vector<PointI>{{0, 0}, {0, 10}}, std::vector<PointI>{{0, 0}, {0, 10}, {5, 5}}}) {
        std::vector<int32_t> g(p.size(), 1);
        QorSoftware::MakeCardinalCentreCurve(p, g, line);
        EXPECT_TRUE(line.centre.empty());
    }
}

TEST(ColumnCentreLine, StairsAndLengths)
{
    std::vector<PointI> c{{0, 0}, {1, 0}, {1, 1}, {2, 1}};
    std::vector<PointI> a = c, b = c;
    QorSoftware::RemoveStairs(c, &a, &b);
    EXPECT_EQ(c, (std::vector<PointI>{{0, 0}, {1, 1}, {2, 1}}));
    EXPECT_EQ(a.size(), 3u);
    EXPECT_DOUBLE_EQ(QorSoftware::CalculateCentreLineLength(c.data(), c.size()), 1.4142135623730951 + 1);
    std::vector<double> lengths;
    const std::vector<PointI> line{{0, 0}, {1, 0}, {1, 0}, {5, 5}, {6, 6}};
    EXPECT_DOUBLE_EQ(QorSoftware::CalculateCentreLineLength(line, {3, 1, 1}, lengths), 1.0);
    EXPECT_EQ(lengths, (std::vector<double>{1.0, 0.0, 0.0}));
    // Both sides a single point: the segment holds its first midpoint only.
    ColumnCentreLine l;
    std::vector<int32_t> f(4, 1);
    QorSoftware::MakeCardinalCentreCurve({{5, 5}, {5, 5}, {5, 5}, {5, 5}}, f, l);
    EXPECT_EQ(l.centre, (std::vector<PointI>{{5, 5}}));
}

TEST(RichelieuBarsGenerator, BarsCrossAStraightColumnAtRightAnglesAndAlternate)
{
    // Length 100, gap 30: three inner bars at 25, 50 and 75 (50 on the segments' join).
    const auto r = Make(Bars(Straight(100, 40, 50)), 30.0);
    ASSERT_EQ(r.bars.size(), 2u * 5u);
    EXPECT_EQ(r.bars[0], (PointI{0, 0}));
    EXPECT_EQ(r.bars[1], (PointI{0, 40}));
    const int32_t xs[] = {25, 50, 75};
    for (int k = 0; k < 3; ++k) {
        const PointI a = r.bars[size_t(2 + 2 * k)], b = r.bars[size_t(3 + 2 * k)];
        // A bar on a join crosses the sides at their next pixel.
        EXPECT_NEAR(a.x, xs[k], 1) << k;
        EXPECT_EQ(b.x, a.x) << k;
        EXPECT_EQ(a.y, k % 2 == 0 ? 40 : 0) << k; // from B to A, then A to B
        EXPECT_EQ(b.y, k % 2 == 0 ? 0 : 40) << k;
    }
    EXPECT_EQ(r.counts.size(), 4u);
    EXPECT_EQ(r.bars[8], (PointI{100, 0})); // the needle is back on side A
    EXPECT_EQ(r.bars[9], (PointI{100, 40}));
    // Each travel runs along the side the needle is on.
    size_t at = 0;
    for (size_t t = 0; t < r.counts.size(); ++t) {
        for (int32_t j = 0; j < r.counts[t]; ++j)
            EXPECT_EQ(r.travel[at + size_t(j)].y, t % 2 == 0 ? 40 : 0) << t;
        at += size_t(r.counts[t]);
    }
    EXPECT_EQ(at, r.travel.size());
}

TEST(RichelieuBarsGenerator, CountsGapsAndEnds)
{
    // Count 0 with end bars: the two end bars and one travel along side B.
    auto r = Make(Bars(Straight(100, 40, 50)), int32_t(0));
    EXPECT_EQ(r.bars, (std::vector<PointI>{{0, 0}, {0, 40}, {100, 40}, {100, 0}}));
    ASSERT_EQ(r.counts.size(), 1u);
    EXPECT_EQ(r.travel.back(), (PointI{100, 40}));
    for (const PointI& p : r.travel)
        EXPECT_EQ(p.y, 40);
    // A gap longer than the column: no inner bar.
    r = Make(Bars(Straight(100, 40, 50)), 500.0);
    EXPECT_EQ(r.bars.size(), 4u);
    // Without end bars, starting on A: the first travel runs along A to the first bar.
    CRichelieuBars g = Bars(Straight(100, 40, 50));
    g.includeFirstLastBar = false;
    r = Make(g, int32_t(1));
    ASSERT_EQ(r.bars.size(), 2u);
    EXPECT_NEAR(r.bars[0].x, 50, 1);
    EXPECT_EQ(r.bars[0].y, 0);
    EXPECT_EQ(r.counts.size(), 2u);
    EXPECT_EQ(r.travel.front().y, 0);
    // A count from a file far beyond the line's 102 points: no more bars than points.
    r = Make(Bars(Straight(100, 40, 50)), int32_t(2147483647));
    EXPECT_LE(r.bars.size(), 2u * 104u);
    r = Make(Bars(Straight(100, 40, 50)), 1e-300);
    EXPECT_LE(r.bars.size(), 2u * 104u);
}

TEST(RichelieuBarsGenerator, TravelStopsOnCornersAndDegenerateColumnsStitch)
{
    // Side A bends at a corner: the travel has a stitch point exactly on it.
    const std::vector<PointI> pts{{0, 0}, {0, 40}, {100, 0}, {60, 40}, {100, 100}, {60, 100}};
    auto r = Make(Bars(pts), int32_t(0));
    ASSERT_FALSE(r.travel.empty());
    CRichelieuBars g = Bars(pts);
    g.startOnSideA = false;
    r = Make(g, int32_t(0));
    EXPECT_NE(std::find(r.travel.begin(), r.travel.end(), PointI{100, 0}), r.travel.end());
    EXPECT_EQ(r.travel.back(), (PointI{100, 100}));
    // Travel points about the travel length apart.
    std::vector<PointI> line, out;
    for (int x = 0; x <= 100; ++x)
        line.push_back({x, 0});
    CRichelieuBars::AddStitchPointAlongPixelLine(line, {}, out, 20, true);
    // The line's last pixel always closes the travel, also after a step that reached it.
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}, {100, 0}}));
    CRichelieuBars::AddStitchPointAlongPixelLine(line, {}, out, 0, false); // length 0: every pixel, no loop
    // Two-point and zero-length columns stitch without fault.
    for (const auto& p : {std::vector<PointI>{{0, 0}, {0, 40}, {0, 0}, {0, 40}},
                          std::vector<PointI>{{0, 0}, {0, 40}, {0, 0}, {0, 40}, {100, 0}, {100, 40}},
                          std::vector<PointI>{{7, 7}, {7, 7}, {7, 7}, {7, 7}}}) {
        r = Make(Bars(p), 10.0);
        EXPECT_GE(r.bars.size(), 4u);
        r = Make(Bars(p, std::vector<int32_t>(p.size(), 0)), int32_t(3));
        EXPECT_GE(r.bars.size(), 4u);
    }
    // A column far too long for its pixels: nothing.
    r = Make(Bars({{0, 0}, {0, 40}, {2000000000, 0}, {2000000000, 40}}), 30.0);
    EXPECT_TRUE(r.bars.empty());
}

namespace {

using QorSoftware::CTaperedMotifs;

// A zigzag motif 100 wide and 40 high with level ends, corners at its ends.
CTaperedMotifs Tapered(std::vector<PointI> column, bool proportional = true)
{
    CTaperedMotifs g;
    g.shapePoints = std::move(column);
    g.shapeFlags.assign(g.shapePoints.size(), 1);
    g.motifPoints = {{0, 20}, {25, 0}, {50, 40}, {75, 0}, {100, 20}};
    g.motifFlags = {1, 0, 1, 0, 1};
    g.proportional = proportional;
    g.stitchLength = 15;
    g.PrepareMotif();
    return g;
}

template <class Spacing>
std::vector<PointI> Motifs(CTaperedMotifs g, Spacing spacing)
{
    std::vector<PointI> out;
    g.MakeTaperedMotifs(spacing, out);
    return out;
}

// Inside the band between y 0 and y width (a unit of rounding either way).
bool InBand(const std::vector<PointI>& points, int32_t width)
{
    for (const PointI& p : points)
        if (p.y < -1 || p.y > width + 1)
            return false;
    return true;
}

} // namespace

TEST(TaperedMotifsGenerator, MotifIsReversedMirroredAndLevelled)
{
    CTaperedMotifs g;
    g.motifPoints = {{0, 0}, {10, 5}, {30, 20}};
    g.motifFlags = {1, 0, 2};
    g.motifReverse = true;
    g.motifMirror = true;
    g.PrepareMotif();
    EXPECT_EQ(g.motifPoints, (std::vector<PointI>{{0, 0}, {20, 15}, {30, 20}}));
    EXPECT_EQ(g.motifFlags, (std::vector<int32_t>{2, 0, 1})); // each flag stays with its point
    // Ends not level: turned about (0, 0) so the first-to-last direction runs along +x.
    ASSERT_TRUE(g.VerifyMotifPoints());
    EXPECT_EQ(g.motifPoints.front(), (PointI{0, 0}));
    EXPECT_EQ(g.motifPoints.back(), (PointI{36, 0}));
    EXPECT_EQ(g.motifBounds.right, 36);
    // Level ends from right to left: unchanged; equal ends or one point: refused.
    g.motifPoints = {{50, 0}, {25, 10}, {0, 0}};
    EXPECT_TRUE(g.VerifyMotifPoints());
    EXPECT_EQ(g.motifPoints.back(), (PointI{0, 0}));
    g.motifPoints = {{5, 5}, {9, 9}, {5, 5}};
    EXPECT_FALSE(g.VerifyMotifPoints());
    g.motifPoints = {{5, 5}};
    EXPECT_FALSE(g.VerifyMotifPoints());
    EXPECT_EQ(CTaperedMotifs::RotatePoint({10, 0}, 1, 0), (PointI{0, 10}));
}

TEST(TaperedMotifsGenerator, DistancesAlongTheCentreLine)
{
    const std::vector<PointI> line{{0, 0}, {1, 0}, {2, 1}, {2, 1}, {3, 1}, {4, 1}};
    EXPECT_EQ(CTaperedMotifs::LocateIndexOnCentreLine(line, 0, 2.0), 2);
    EXPECT_EQ(CTaperedMotifs::LocateIndexOnCentreLine(line, 0, 100.0), 5);
    EXPECT_EQ(CTaperedMotifs::LocateIndexOnCentreLine(line, 3, 0.0), 3);
    EXPECT_EQ(CTaperedMotifs::LocateIndexOnCentreLine(line, 5, -2.0), 3);
    EXPECT_EQ(CTaperedMotifs::LocateIndexOnCentreLine(line, 5, -50.0), 0);
    EXPECT_EQ(CTaperedMotifs::LocateIndexOnCentreLine(line, 6, 1.0), -1);
    EXPECT_EQ(CTaperedMotifs::LocateIndexOnCentreLine(line, -1, 1.0), -1);
}

TEST(TaperedMotifsGenerator, CopiesFollowTheColumnAndTaper)
{
    // Proportional by distance on a straight band 40 wide: whole copies inside it.
    const auto straight = Motifs(Tapered(Straight(600, 40, 100)), 10.0);
    ASSERT_GT(straight.size(), 20u);
    EXPECT_TRUE(InBand(straight, 40));
    EXPECT_LE(straight.back().x, 601);
    // By count: as many copies as asked, each starting on the motif's first corner
    // at mid-width.
    const auto three = Motifs(Tapered(Straight(600, 40, 100)), int32_t(3));
    EXPECT_TRUE(InBand(three, 40));
    EXPECT_EQ(std::count_if(three.begin(), three.end(), [](PointI p) { return p.y == 20; }) >= 3, true);
    // A narrowing column: the copies at the narrow end are smaller.
    const std::vector<PointI> wedge{{0, 0}, {0, 80}, {600, 30}, {600, 50}};
    const auto tapered = Motifs(Tapered(wedge), 5.0);
    ASSERT_FALSE(tapered.empty());
    int32_t spreadStart = 0, spreadEnd = 0;
    for (const PointI& p : tapered) {
        if (p.x < 100)
            spreadStart = std::max(spreadStart, std::abs(p.y - 40));
        if (p.x > 500)
            spreadEnd = std::max(spreadEnd, std::abs(p.y - 40));
    }
    EXPECT_GT(spreadStart, spreadEnd);
}

TEST(TaperedMotifsGenerator, FixedWidthCopies)
{
    // Shorter than the fixed width: one copy over the whole line.
    CTaperedMotifs g = Tapered(Straight(100, 40, 100), false);
    g.fixedWidth = 150;
    auto out = Motifs(g, 10.0);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), (PointI{0, 20}));
    EXPECT_EQ(out.back(), (PointI{100, 20}));
    // By count 1: the step is infinite, one copy at the start.
    g = Tapered(Straight(600, 40, 100), false);
    g.fixedWidth = 100;
    out = Motifs(g, int32_t(1));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), (PointI{0, 20}));
    EXPECT_LE(out.back().x, 101);
    // By distance: copies of the fixed width, the last flush with the line's end.
    out = Motifs(g, 20.0);
    EXPECT_NEAR(out.back().x, 600, 1);
    EXPECT_EQ(out.back().y, 20);
    EXPECT_TRUE(InBand(out, 40));
    // Fitted to the line: the motif's top on side A, its bottom on side B.
    g.fitToLine = true;
    out = Motifs(g, 20.0);
    EXPECT_TRUE(InBand(out, 40));
    EXPECT_NE(std::find_if(out.begin(), out.end(), [](PointI p) { return p.y == 0; }), out.end());
}

TEST(TaperedMotifsGenerator, TripleStitchGoesBackAndForth)
{
    CTaperedMotifs g = Tapered(Straight(100, 40, 100), false);
    g.fixedWidth = 150;
    const auto single = Motifs(g, 10.0);
    g.tripleStitch = true;
    const auto triple = Motifs(g, 10.0);
    ASSERT_EQ(triple.size(), 3 * single.size() - 2);
    EXPECT_EQ(triple[0], single[0]);
    for (size_t i = 0; i + 1 < single.size(); ++i) {
        EXPECT_EQ(triple[1 + 3 * i], single[i + 1]);
        EXPECT_EQ(triple[2 + 3 * i], single[i]);
        EXPECT_EQ(triple[3 + 3 * i], single[i + 1]);
    }
}

TEST(TaperedMotifsGenerator, DegenerateColumnsMotifsAndSettings)
{
    const std::vector<PointI> untouched{{7, 7}};
    // No column, an unusable motif or a count of 0: the output stays.
    std::vector<PointI> out = untouched;
    Tapered({}).MakeTaperedMotifs(10.0, out);
    EXPECT_EQ(out, untouched);
    CTaperedMotifs bad = Tapered(Straight(300, 40, 100));
    bad.motifPoints = {{3, 3}, {3, 3}};
    bad.MakeTaperedMotifs(10.0, out);
    EXPECT_EQ(out, untouched);
    Tapered(Straight(300, 40, 100)).MakeTaperedMotifs(int32_t(0), out);
    EXPECT_EQ(out, untouched);
    // A two-point column has no centre line: emptied.
    Tapered({{0, 0}, {0, 40}}).MakeTaperedMotifs(10.0, out);
    EXPECT_TRUE(out.empty());
    // Zero-length segments and repeated pairs stitch within the band.
    const std::vector<PointI> repeats{{0, 0}, {0, 40}, {0, 0}, {0, 40}, {300, 0}, {300, 40}, {300, 0}, {300, 40}};
    for (bool proportional : {true, false}) {
        EXPECT_TRUE(InBand(Motifs(Tapered(repeats, proportional), 10.0), 40));
        EXPECT_TRUE(InBand(Motifs(Tapered(repeats, proportional), int32_t(4)), 40));
        EXPECT_TRUE(InBand(Motifs(Tapered({{5, 5}, {5, 5}, {5, 5}, {5, 5}}, proportional), 10.0), 40));
    }
    // A flat motif lies on the centre line.
    CTaperedMotifs flat = Tapered(Straight(300, 40, 100));
    flat.motifPoints = {{0, 0}, {50, 0}, {100, 0}};
    flat.motifFlags = {1, 1, 1};
    flat.PrepareMotif();
    for (bool fit : {false, true})
        for (bool proportional : {true, false}) {
            flat.fitToLine = fit;
            flat.proportional = proportional;
            const auto line = Motifs(flat, 10.0);
            ASSERT_FALSE(line.empty()) << fit << proportional;
            for (const PointI& p : line)
                EXPECT_EQ(p.y, 20) << fit << proportional;
        }
    // Counts and gaps from a file far out of range end in time.
    for (bool proportional : {true, false}) {
        const auto many = Motifs(Tapered(Straight(300, 40, 100), proportional), int32_t(2147483647));
        EXPECT_TRUE(InBand(many, 40));
        for (double gap : {-2147483648.0, std::nan(""), 1e300})
            EXPECT_TRUE(InBand(Motifs(Tapered(Straight(300, 40, 100), proportional), gap), 40));
    }
}
