// Stitch group analysis: turn angles, turn points, satin and fill sections and the runs
// between them, on both stitch records.
#include "StitchAlgorithms/Resize/StitchGroups.h"
#include "StitchAlgorithms/Resize/StitchGroupsQh4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace QorSoftware;
using CommonTypes::PointI;

namespace {

std::vector<t_stitchQh4> Block(const std::vector<PointI>& points)
{
    std::vector<t_stitchQh4> v;
    for (const PointI& p : points)
        v.push_back(t_stitchQh4{p.x, p.y, 0, 1});
    return v;
}

// A satin column along x: stitch k at (step * k, 0 or width).
std::vector<PointI> SatinPoints(int stitches, int step, int width)
{
    std::vector<PointI> v;
    for (int k = 0; k < stitches; ++k)
        v.push_back({step * k, (k % 2) * width});
    return v;
}

// Fill rows of the given width, rowSpacing apart, needle points every 30 units, each
// row end a pair of corners.
std::vector<PointI> FillPoints(int rows, int width, int rowSpacing)
{
    std::vector<PointI> v;
    for (int r = 0; r < rows; ++r) {
        const int y = r * rowSpacing;
        for (int x = 0; x <= width; x += 30)
            v.push_back({r % 2 == 0 ? x : width - x, y});
    }
    return v;
}

struct Groups {
    std::vector<t_stitchQh4> stitches;
    std::unique_ptr<CStitchGroupsQh4> analysis;
};

Groups Analyse(const std::vector<PointI>& points)
{
    Groups g;
    g.stitches = Block(points);
    g.analysis = std::make_unique<CStitchGroupsQh4>(g.stitches.data(), int(g.stitches.size()));
    g.analysis->MakeGroups(1.0, 1.0, {0, 0});
    return g;
}

std::vector<std::pair<int, int>> Runs(const CStitchGroupsQh4& a)
{
    std::vector<std::pair<int, int>> v;
    for (const auto& g : a.m_groups)
        if (g.kind == 0)
            v.push_back({g.Run()->start, g.Run()->end});
    return v;
}

std::vector<const t_olGroup*> Sections(const CStitchGroupsQh4& a)
{
    std::vector<const t_olGroup*> v;
    for (const auto& g : a.m_groups)
        if (g.kind == 1)
            v.push_back(g.Section());
    return v;
}

} // namespace

TEST(StitchGroupMeasures, LinesAnglesAndRoots)
{
    PointI line[6];
    ASSERT_EQ(CStitchGroupsQh4::GetPointsInLine(0, 0, 5, 2, line), 5);
    const PointI expected[6] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(line[k], expected[k]) << k;
    EXPECT_EQ(CStitchGroupsQh4::GetPointsInLine(7, 7, 7, 7, line), 0);

    EXPECT_DOUBLE_EQ(CStitchGroupsQh4::isqrt(2), std::sqrt(2.0));
    std::vector<t_stitchQh4> none;
    CStitchGroupsQh4 a(none.data(), 0);
    // Directions of 1 and 359 degrees are not wrapped: 358 apart.
    EXPECT_EQ(a.AngleDifference(0, 0, 17, 1000, 0, 0, -17, 1000), 358);
    // Straight on is +-180, straight back 0.
    const PointI p0{0, 0}, p1{10, 0}, p2{20, 0};
    EXPECT_EQ(std::abs(a.GetAngle(&p0, &p1, &p2)), 180);
    EXPECT_EQ(a.GetAngle(&p0, &p1, &p0), 0);
}

// Squares of differences beyond 46,341 units overflow 32 bits.
TEST(StitchGroupMeasures, LengthsOfFarApartPointsDoNotWrap)
{
    const PointI a{0, 0}, b{60000, 80000};
    EXPECT_DOUBLE_EQ(CStitchGroupsQh4::LineLength(&a, &b), 100000.0);
    const t_stitch s{-50000, 0, 0, 0, 0, 1}, t{50000, 0, 0, 0, 0, 1};
    EXPECT_DOUBLE_EQ(CStitchGroups::LineLength(&s, &t), 100000.0);
}

TEST(StitchGroupTurnPoints, EndsRepeatsAndShortBlocksNeverTurn)
{
    // A sharp turn at the last stitch is discarded; the first stitch never turns.
    auto g = Analyse({{0, 0}, {100, 0}, {0, 5}});
    EXPECT_EQ(g.analysis->m_olCount, 1);
    g = Analyse({{0, 0}, {100, 0}});
    EXPECT_EQ(g.analysis->m_olCount, 0);
    EXPECT_EQ(Runs(*g.analysis), (std::vector<std::pair<int, int>>{{0, 1}}));
    // A triple run sews each leg three times; only its first turn is a turn point.
    g = Analyse({{0, 0}, {50, 0}, {100, 0}, {50, 0}, {100, 0}, {50, 0}, {100, 0}, {150, 0}});
    EXPECT_LE(g.analysis->m_olCount, 2);
    // Running stitches without a turn: one run over the block.
    g = Analyse({{0, 0}, {20, 1}, {40, 0}, {60, 2}, {80, 0}});
    EXPECT_EQ(g.analysis->m_olCount, 0);
    EXPECT_EQ(Runs(*g.analysis), (std::vector<std::pair<int, int>>{{0, 4}}));
    std::vector<t_stitchQh4> none;
    CStitchGroupsQh4 empty(none.data(), 0);
    empty.MakeGroups(1, 1, {0, 0});
    EXPECT_EQ(Runs(empty), (std::vector<std::pair<int, int>>{{0, -1}}));
}

TEST(StitchGroupTurnPoints, OneTurnSplitsTheBlockIntoTwoRuns)
{
    auto g = Analyse({{0, 0}, {50, 0}, {100, 0}, {60, 10}, {20, 20}});
    ASSERT_EQ(g.analysis->m_olCount, 1);
    EXPECT_EQ(g.analysis->OlPoints()[0].stitchIndex, 2);
    EXPECT_EQ(Runs(*g.analysis), (std::vector<std::pair<int, int>>{{0, 2}, {2, 4}}));
}

TEST(StitchGroupSections, SatinColumnBecomesOneSatinSection)
{
    const auto g = Analyse(SatinPoints(40, 3, 40));
    const auto sections = Sections(*g.analysis);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->isFill, 0);
    EXPECT_GE(sections[0]->count, 30);
    // The runs and the section cover the block in order.
    const auto runs = Runs(*g.analysis);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front().first, 0);
    EXPECT_EQ(runs.back().second, 39);
}

TEST(StitchGroupSections, WideSpacedZigzagIsNoSection)
{
    // 1.2 mm from one row to the next is no satin.
    const auto g = Analyse(SatinPoints(40, 26, 40));
    EXPECT_TRUE(Sections(*g.analysis).empty());
}

TEST(StitchGroupSections, FillRowsBecomeAFillSection)
{
    const auto g = Analyse(FillPoints(30, 300, 4));
    const auto sections = Sections(*g.analysis);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->isFill, 1);
    EXPECT_GE(sections[0]->count, 25);
}

TEST(StitchGroupSections, ALongLegEndsTheSection)
{
    // Twelve satin turns, then a leg more than three times as long as the one before.
    auto points = SatinPoints(14, 3, 40);
    points.push_back({points.back().x + 3, 200});
    for (int k = 0; k < 4; ++k)
        points.push_back({points.back().x + 3, k % 2 ? 0 : 40});
    points.push_back({points.back().x + 30, 20});
    const auto g = Analyse(points);
    const auto sections = Sections(*g.analysis);
    ASSERT_GE(sections.size(), 1u);
    for (const t_olPoint& p : sections[0]->points)
        if (p.turnType != 0) {
            EXPECT_LT(p.stitchIndex, 14);
        }
}

TEST(StitchGroupSections, SmoothingLeavesShortSectionsAndTheirEndsAlone)
{
    // Seven turn points with one short leg in the middle: only that one may move.
    std::vector<t_stitchQh4> s = Block(SatinPoints(12, 3, 40));
    s[6].x += 1;
    const std::vector<t_stitchQh4> before = s;
    CStitchGroupsQh4 a(s.data(), int(s.size()));
    a.SetStitchAngles();
    a.FindOlPoints();
    t_olGroup g;
    for (int i = 0; i < a.m_olCount && i < 6; ++i)
        g.points.push_back(a.OlPoints()[i]);
    g.count = int(g.points.size());
    a.SmoothSatin(&g);
    for (size_t k = 0; k < s.size(); ++k)
        EXPECT_EQ(s[k].x, before[k].x) << k;
}

TEST(StitchGroupTurnPoints, LegacyJumpsAndTrimsNeverTurn)
{
    std::vector<t_stitch> s;
    for (const PointI& p : SatinPoints(20, 3, 40))
        s.push_back(t_stitch{p.x, p.y, 0, 0, 0, 1});
    std::vector<t_stitch> jumps = s;
    for (size_t k = 1; k + 1 < jumps.size(); ++k)
        jumps[k].command = (k % 2) ? 1 : 4;
    CStitchGroups plain(s.data(), int(s.size()));
    plain.MakeGroups(1, 1, {0, 0});
    CStitchGroups commanded(jumps.data(), int(jumps.size()));
    commanded.MakeGroups(1, 1, {0, 0});
    EXPECT_GT(plain.m_olCount, 10);
    EXPECT_EQ(commanded.m_olCount, 0);
    ASSERT_EQ(commanded.m_groups.size(), 1u);
    EXPECT_EQ(commanded.m_groups[0].kind, 0);
}
