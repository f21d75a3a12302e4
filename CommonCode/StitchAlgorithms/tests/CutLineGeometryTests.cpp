#include "StitchAlgorithms/DesignCutter/DesignSplitter.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitterQh4.h"
#include "SplitTestDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace QorSoftware::SplitTests {
namespace {

template <class Splitter>
void SetCutLine(Splitter& s, std::vector<PointI> line)
{
    s.m_cutLine = std::move(line);
    s.CalculateDistanceToShapeStart();
}

TEST(CutLineGeometry, DistancesRunAlongThePolygonToThePerimeter)
{
    StitchAlgorithmsQh4::CDesignSplitter s;
    SetCutLine(s, {{0, 0}, {100, 0}, {100, 50}, {0, 0}});
    // 111.8 rounds to 112.
    EXPECT_EQ(s.m_distanceToShapeStart, (std::vector<int>{0, 100, 150, 262}));
}

TEST(CutLineGeometry, CrossingsAreSortedAlongTheStitchAndBelongToTheSegmentStartingAtAVertex)
{
    StitchAlgorithmsQh4::CDesignSplitter s;
    SetCutLine(s, Square(0, 0, 100, 100));
    struct Case {
        PointI a, b;
        std::vector<std::pair<PointI, int>> expected; // crossing point, segment
    };
    const Case cases[] = {
        // Across the square: left edge (segment 3) then right edge (segment 1).
        {{-50, 50}, {150, 50}, {{{0, 50}, 3}, {{100, 50}, 1}}},
        // The other way round keeps the order along the stitch.
        {{150, 50}, {-50, 50}, {{{100, 50}, 1}, {{0, 50}, 3}}},
        // Through the vertex (100, 0): one crossing, on segment 1 that starts there.
        {{50, -50}, {150, 50}, {{{100, 0}, 1}}},
        // Through the closing point (0, 0): segment 0.
        {{-50, -50}, {50, 50}, {{{0, 0}, 0}}},
        // Touching the line with its end point only.
        {{50, 150}, {50, 100}, {{{50, 100}, 2}}},
        // Missing the polygon.
        {{200, 200}, {300, 300}, {}},
    };
    for (const Case& c : cases) {
        StitchAlgorithmsCommon::VectorOfIntersects x;
        s.FindCutPositionsOnStitch(c.a, c.b, x);
        ASSERT_EQ(x.size(), c.expected.size()) << c.a.x << "," << c.a.y;
        for (size_t i = 0; i < x.size(); ++i) {
            EXPECT_EQ(x[i].crossPoint, c.expected[i].first);
            EXPECT_EQ(x[i].segmentIndex, c.expected[i].second);
            if (i > 0) {
                EXPECT_GT(x[i].stitchFraction, x[i - 1].stitchFraction);
            }
        }
    }
}

TEST(CutLineGeometry, ACutLineOfOnePointHasNoCrossings)
{
    StitchAlgorithmsQh4::CDesignSplitter s;
    SetCutLine(s, {{0, 0}});
    StitchAlgorithmsCommon::VectorOfIntersects x;
    s.FindCutPositionsOnStitch({-10, 0}, {10, 0}, x);
    EXPECT_TRUE(x.empty());
}

TEST(CutLineGeometry, SortedPixelsAnswerWhetherAPointLiesOnTheLine)
{
    StitchAlgorithmsQh4::CDesignSplitter s;
    SetCutLine(s, Square(0, 0, 10, 10));
    std::vector<PointI> pixels;
    s.GetSortedShapePixels(pixels);
    EXPECT_TRUE(std::is_sorted(pixels.begin(), pixels.end(), CommonTypes::LessYX()));
    EXPECT_TRUE(s.CheckPointOnCutLine(pixels, {5, 0}));
    EXPECT_TRUE(s.CheckPointOnCutLine(pixels, {10, 7}));
    EXPECT_FALSE(s.CheckPointOnCutLine(pixels, {5, 5}));
    EXPECT_FALSE(s.CheckPointOnCutLine(pixels, {11, 0}));
}

TEST(CutLineGeometry, LocatingPointsAlongTheLine)
{
    StitchAlgorithmsQh4::CDesignSplitter qh4;
    StitchAlgorithms::CDesignSplitter legacy;
    SetCutLine(qh4, Square(0, 0, 1000, 1000));
    SetCutLine(legacy, Square(0, 0, 1000, 1000));
    struct Case {
        PointI p;
        int qh4, legacy;
    };
    const Case cases[] = {
        {{1000, 0}, 1000, 1000},    // on a vertex: its own entry
        {{1000, 1000}, 2000, 2000}, // on a vertex
        {{0, 0}, 0, 0},             // the closing point is vertex 0
        {{900, 0}, 900, 900},       // on the segment before vertex 1: vertex 0 plus 900
        {{1000, 300}, 1300, 1300},  // after vertex 1
        {{500, 30}, 500, 500},      // 30 off the line, within both tolerances
        {{500, 60}, -1, 503},       // 60 off: only the legacy tolerance of 80 reaches; distance from the vertex
        {{500, 500}, -1, -1},       // the middle is far from every segment
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qh4.LocatePointOnCutLine(c.p), c.qh4) << c.p.x << "," << c.p.y;
        EXPECT_EQ(legacy.LocatePointOnCutLine(c.p), c.legacy) << c.p.x << "," << c.p.y;
    }
}

TEST(CutLineGeometry, ProjectionOntoALine)
{
    double d = 0;
    EXPECT_DOUBLE_EQ(StitchAlgorithms::GetDistancePointToLine({0, 0}, {100, 0}, {25, 10}, d), 0.25);
    EXPECT_DOUBLE_EQ(d, 10.0);
    EXPECT_DOUBLE_EQ(StitchAlgorithms::GetDistancePointToLine({5, 5}, {5, 5}, {8, 9}, d), 0.5);
    EXPECT_DOUBLE_EQ(d, 5.0);
}

} // namespace
} // namespace QorSoftware::SplitTests

namespace QorSoftware::SplitTests {
namespace {

TEST(CutLineNavigation, SkirtsRunAlongTheCutTheShortWayWithoutReachingTheTarget)
{
    struct Case {
        std::vector<PointI> cut;
        int from, to;
        std::vector<PointI> expected;
    };
    const std::vector<PointI> square = Square(0, 0, 100, 100);
    const Case cases[] = {
        {square, 60, 140, {{100, 0}}},              // round one corner
        {square, 110, 190, {}},                     // along one edge: no corner to pass
        {square, 20, 30, {}},
        {square, 50, 250, {{0, 0}, {0, 100}}},      // equal ways: backwards over the closing point
        {square, 350, 50, {{0, 0}}},                // forwards over the closing point, counted once
        {square, 150, 350, {{100, 0}, {0, 0}}},     // equal ways: backwards
        {square, 150, 330, {{100, 100}, {0, 100}}}, // the direct way is shorter
        // A corner within 5 of the one before replaces it.
        {{{0, 0}, {100, 0}, {100, 3}, {100, 100}, {0, 100}, {0, 0}}, 60, 150, {{100, 3}}},
        // Corners within 10 of the last stitch are skipped.
        {{{0, 0}, {100, 0}, {100, 8}, {100, 100}, {0, 100}, {0, 0}}, 60, 250, {{100, 0}, {100, 100}}},
    };
    for (const Case& c : cases) {
        StitchAlgorithmsQh4::CDesignSplitter splitter;
        splitter.m_cutLine = c.cut;
        splitter.CalculateDistanceToShapeStart();
        StitchAlgorithmsQh4::CDesignSplitterQh4Navi navi;
        navi.cutPoints = splitter.m_cutLine.data();
        navi.cutPointCount = int(splitter.m_cutLine.size());
        navi.cutDistances = splitter.m_distanceToShapeStart.data();
        std::vector<CEmbStitch> out{CEmbStitch({-5, -5}, EmbStitchType::Stitch, false, true)};
        std::vector<int> colours{3};
        StitchAlgorithmsQh4::CBackContainer back(out);
        navi.Skirt(back, colours, c.from, c.to);
        std::vector<PointI> got;
        for (size_t i = 1; i < out.size(); ++i)
            got.push_back(out[i].pt);
        EXPECT_EQ(got, c.expected) << c.from << " -> " << c.to;
        EXPECT_EQ(colours, std::vector<int>(out.size(), 3));
    }
}

TEST(CutLineNavigation, WithoutASkirtOneHiddenStitchGoesToTheTarget)
{
    const std::vector<PointI> square = Square(0, 0, 100, 100);
    for (const bool skirtEnabled : {true, false}) {
        StitchAlgorithmsQh4::CDesignSplitterQh4Navi navi;
        navi.cutPoints = square.data();
        navi.cutPointCount = int(square.size());
        const std::vector<int> distances{0, 100, 200, 300, 400};
        navi.cutDistances = distances.data();
        navi.skirtEnabled = skirtEnabled;
        std::vector<CEmbStitch> out{CEmbStitch({60, 0}, EmbStitchType::ColourChange, false, true)};
        std::vector<int> colours{1};
        StitchAlgorithmsQh4::CBackContainer back(out);
        // A forbidden skirt always gives the hidden stitch.
        navi.AddNavigationStitches(back, colours, 60, 140, {100, 40}, true);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[1].pt, (PointI{100, 40}));
        EXPECT_EQ(out[1].stitchType, EmbStitchType::Stitch);
        EXPECT_FALSE(out[1].visible);
        navi.AddNavigationStitches(back, colours, 140, 260, {40, 100}, false);
        EXPECT_EQ(out.back().pt, (skirtEnabled ? PointI{100, 100} : PointI{40, 100}));
        // A skirt copies the flags of the stitch it starts from, here the hidden one.
        EXPECT_FALSE(out.back().visible);
        EXPECT_EQ(colours.size(), out.size());
    }
}

} // namespace
} // namespace QorSoftware::SplitTests

namespace QorSoftware::SplitTests {
namespace {

TEST(CutLineGeometry, CrossingsThroughTheSegmentIndexAreThoseOfAFullScan)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(-3000, 3000), step(-400, 400);
    size_t total = 0;
    for (int trial = 0; trial < 10; ++trial) {
        StitchAlgorithmsQh4::CDesignSplitter s;
        PointI p{coord(rng), coord(rng)};
        for (int i = 0; i < 300; ++i) {
            s.m_cutLine.push_back(p);
            p = {std::clamp(p.x + step(rng), -3000, 3000), std::clamp(p.y + step(rng), -3000, 3000)};
            if (i % 50 == 0)
                s.m_cutLine.push_back(s.m_cutLine.back()); // a repeated corner
        }
        s.m_cutLine.push_back({2147483000, -2147483000}); // a segment far across everything
        s.m_cutLine.push_back(s.m_cutLine.front());
        s.CalculateDistanceToShapeStart();
        for (int k = 0; k < 400; ++k) {
            const PointI a{coord(rng), coord(rng)};
            const PointI b = k % 5 == 0 ? PointI{coord(rng), coord(rng)} : PointI{a.x + step(rng) / 8, a.y + step(rng) / 8};
            StitchAlgorithmsCommon::VectorOfIntersects full, indexed;
            s.FindCutPositionsOnStitch(a, b, full);
            s.PrepareCutLineIndex();
            s.FindCutPositionsOnStitch(a, b, indexed);
            s.ReleaseCutLineIndex();
            ASSERT_EQ(full.size(), indexed.size());
            total += full.size();
            for (size_t i = 0; i < full.size(); ++i) {
                EXPECT_EQ(full[i].crossPoint, indexed[i].crossPoint);
                EXPECT_EQ(full[i].segmentIndex, indexed[i].segmentIndex);
                EXPECT_EQ(full[i].stitchFraction, indexed[i].stitchFraction);
            }
        }
    }
    EXPECT_GT(total, 500u);
}

} // namespace
} // namespace QorSoftware::SplitTests
