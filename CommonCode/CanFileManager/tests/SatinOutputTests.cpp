#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/StitchManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ShapeListObjects;
using Sides = CStitchManager::TwoSidePixels;

namespace {

std::vector<PointI> Row(int last, int y, int dx = 1)
{
    std::vector<PointI> row;
    for (int i = 0; i <= last; ++i)
        row.push_back({i * dx, y});
    return row;
}

// A pattern record that is not the context's.
struct Pattern {
    CStitchManagerContext record;
    CStitchManager::PatternInfo info;
    explicit Pattern(int32_t pattern) : info{pattern, &record, &record.shortLengthIndex} {}
};

std::vector<int32_t> Xs(const std::vector<PointI>& points)
{
    std::vector<int32_t> xs;
    for (const PointI& p : points)
        xs.push_back(p.x);
    return xs;
}

std::vector<PointI> Stitch(Pattern& p, PointI from, PointI to, bool reuse)
{
    std::vector<PointI> out;
    CStitchManager::PatternStitchOutPut(out, from, to, reuse, &p.info);
    return out;
}

} // namespace

TEST(SatinPatterns, PositionsAlternateByKind)
{
    struct Case {
        int32_t pattern;
        std::vector<std::vector<int32_t>> stitches; // xs of four full stitches from 0 to 100
    } cases[] = {
        {1, {{10, 30, 50, 70, 90, 100}, {20, 40, 60, 80, 100}, {10, 30, 50, 70, 90, 100}, {20, 40, 60, 80, 100}}},
        {5, {{10, 30, 50, 70, 90, 100}, {10, 30, 50, 70, 90, 100}, {20, 40, 60, 80, 100}, {20, 40, 60, 80, 100}}},
        {9, {{10, 30, 50, 70, 90, 100}, {10, 30, 50, 70, 90, 100}, {10, 30, 50, 70, 90, 100}, {10, 30, 50, 70, 90, 100}}},
    };
    for (const auto& c : cases) {
        Pattern p(c.pattern);
        for (const auto& expected : c.stitches)
            EXPECT_EQ(Xs(Stitch(p, {0, 0}, {100, 0}, false)), expected) << "pattern " << c.pattern;
    }
}

TEST(SatinPatterns, ShortStitchesReadTheStoredPositions)
{
    Pattern one(1);
    Stitch(one, {0, 0}, {100, 0}, false); // stores 10, 30, 50, 70, 90
    // Shifted by half a repeat and cut to the short stitch's own line; stored ones kept.
    EXPECT_EQ(Xs(Stitch(one, {0, 5}, {50, 5}, true)), (std::vector<int32_t>{20, 40, 50}));
    EXPECT_EQ(Xs(Stitch(one, {0, 5}, {50, 5}, true)), (std::vector<int32_t>{20, 40, 50}));
    EXPECT_EQ(one.record.patternPhase, 1);
    Pattern nine(9);
    Stitch(nine, {0, 0}, {100, 0}, false);
    EXPECT_EQ(Xs(Stitch(nine, {0, 5}, {50, 5}, true)), (std::vector<int32_t>{10, 30, 50, 50}));
    // Before any full stitch a short one is only its end.
    Pattern fresh(1);
    EXPECT_EQ(Xs(Stitch(fresh, {0, 0}, {50, 0}, true)), (std::vector<int32_t>{50}));
}

TEST(SatinPatterns, EdgeStitches)
{
    // mid 10 is at most half the repeat: the second stitch starts on the start point.
    Pattern one(1);
    EXPECT_EQ(Xs(Stitch(one, {0, 0}, {20, 0}, false)), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(Xs(Stitch(one, {0, 0}, {20, 0}, false)), (std::vector<int32_t>{0, 20}));
    // Kind 2 on one or two pixels: only the end.
    Pattern nine(9);
    EXPECT_EQ(Xs(Stitch(nine, {0, 0}, {1, 0}, false)), (std::vector<int32_t>{1}));
    EXPECT_EQ(Xs(Stitch(nine, {4, 0}, {4, 0}, false)), (std::vector<int32_t>{4}));
    // Pattern numbers outside the table (from a file) are plain satin.
    for (int32_t bad : {13, -1, 2147483647}) {
        Pattern p(bad);
        std::vector<PointI> out{{0, 0}};
        CStitchManager::CreateSatinStitch(out, {0, 0}, {100, 0}, false, &p.info);
        CStitchManager::PatternStitchOutPut(out, {100, 0}, {0, 0}, false, &p.info);
        EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {100, 0}, {0, 0}})) << bad;
        EXPECT_EQ(p.record.patternPositionCount, 0);
    }
}

TEST(SatinPatterns, ALongStitchStoresWhatTheArrayHolds)
{
    // 2,500 below the start at repeats of 20 would be 125 positions: 50 fit below.
    Pattern one(1);
    const auto out = Stitch(one, {0, 0}, {5000, 0}, false);
    EXPECT_EQ(one.record.patternPositionCount, 50 + 125);
    EXPECT_EQ(out.size(), 176u);
    EXPECT_EQ(out.front(), (PointI{1500, 0}));
    EXPECT_EQ(out.back(), (PointI{5000, 0}));
    EXPECT_TRUE(std::is_sorted(out.begin(), out.end(), [](const PointI& a, const PointI& b) { return a.x < b.x; }));
}

TEST(SatinOutput, ShortenLineCyclesItsFractions)
{
    int32_t index = 0;
    std::vector<int32_t> xs;
    for (int i = 0; i < 5; ++i)
        xs.push_back(CStitchManager::ShortenLine({0, 0}, {100, 0}, index, false).x);
    EXPECT_EQ(xs, (std::vector<int32_t>{65, 90, 75, 85, 65}));
    EXPECT_EQ(CStitchManager::ShortenLine({0, 0}, {100, 0}, index, true).x, 65); // reset
    EXPECT_EQ(CStitchManager::ShortenLine({3, 3}, {3, 3}, index, false), (PointI{3, 3}));
    EXPECT_EQ(index, 1); // coinciding points do not advance
    EXPECT_EQ(CStitchManager::ShortenLine({0, 0}, {-10, 1}, index, false), (PointI{-9, 1}));
}

TEST(SatinOutput, CreateSatinStitchDoesNotRepeatItsStart)
{
    CStitchManager::PatternInfo plain;
    std::vector<PointI> out;
    CStitchManager::CreateSatinStitch(out, {0, 0}, {5, 0}, false, &plain);
    CStitchManager::CreateSatinStitch(out, {5, 0}, {5, 0}, false, &plain);
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {5, 0}, {5, 0}}));
}

TEST(SatinOutput, ParallelSidesGiveAPlainZigzag)
{
    const auto a = Row(100, 0), b = Row(100, 40);
    const Sides sides{a.data(), 100, b.data(), 100};
    std::vector<PointI> expected;
    for (int i = 0; i <= 100; i += 5) {
        expected.push_back(a[size_t(i)]);
        expected.push_back(b[size_t(i)]);
    }
    CStitchManager::PatternInfo plain;
    using Output = bool (*)(std::vector<PointI>&, const Sides&, int32_t, CStitchManager::PatternInfo*, bool);
    for (Output output : {Output(&CStitchManager::SatinCurvedStitchOutput), Output(&CStitchManager::SatinStitchOutput),
                          Output(&CStitchManager::SatinBadCurveStitchOutput)}) {
        std::vector<PointI> out;
        EXPECT_TRUE(output(out, sides, 5, &plain, false));
        EXPECT_EQ(out, expected);
        // skipFirst leaves out only the opening stitch.
        out.clear();
        EXPECT_TRUE(output(out, sides, 5, &plain, true));
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(std::vector<PointI>(out.begin(), out.begin() + 2), (std::vector<PointI>{b[0], a[5]}));
        // A side of one point, or a spacing that would never move: false, nothing appended.
        out.clear();
        EXPECT_FALSE(output(out, Sides{a.data(), 0, b.data(), 100}, 5, &plain, false));
        for (int32_t spacing : {0, -3})
            EXPECT_FALSE(output(out, sides, spacing, &plain, false)) << spacing;
        EXPECT_TRUE(out.empty());
    }
}

TEST(SatinOutput, ShortStitchesWhereOneSideRunsAhead)
{
    // Side 1 over three times as long as side 2: the curved walk cannot finish it.
    const auto a = Row(200, 0), narrow = Row(60, 60);
    const Sides fan{a.data(), 200, narrow.data(), 60};
    CStitchManager::PatternInfo plain;
    int32_t index = 0;
    plain.shortLengthIndex = &index;
    std::vector<PointI> out;
    EXPECT_FALSE(CStitchManager::SatinCurvedStitchOutput(out, fan, 4, &plain, false));
    out.clear();
    EXPECT_TRUE(CStitchManager::SatinStitchOutput(out, fan, 4, &plain, false));
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out.front(), a[0]);
    EXPECT_EQ(out.back(), narrow.back());
    // Short stitches end between the sides, and the short-stitch index moved on.
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const PointI& p) { return p.y > 0 && p.y < 60; }));
    EXPECT_NE(index, 0);
}

TEST(SatinOutput, BadCurvesPairStepsAndPutTheSurplusIntoShortStitches)
{
    const auto a = Row(40, 0), b = Row(20, 30);
    const Sides sides{a.data(), 40, b.data(), 20};
    CStitchManager::PatternInfo plain;
    int32_t index = 0;
    plain.shortLengthIndex = &index;
    std::vector<PointI> out;
    ASSERT_TRUE(CStitchManager::SatinBadCurveStitchOutput(out, sides, 5, &plain, false));
    // Side 1 every 5 (8 steps), side 2 every 3 (0, 3, ..., 18, 20: 7 steps); the first
    // side-2 step carries one short stitch from p1[5] towards p2[0], back to p1[10].
    const PointI s = CStitchManager::ShortenLine(a[5], b[0], index = 0, false);
    const std::vector<PointI> head{a[0], b[0], a[5], s, a[10], b[3], a[15], b[6]};
    ASSERT_GE(out.size(), head.size());
    EXPECT_EQ(std::vector<PointI>(out.begin(), out.begin() + std::ptrdiff_t(head.size())), head);
    EXPECT_EQ(std::vector<PointI>(out.end() - 2, out.end()), (std::vector<PointI>{a[40], b[20]}));
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const PointI& p) { return p.y != 0 && p.y != 30; }), 1);
    // The mirror: side 2 the longer one.
    out.clear();
    ASSERT_TRUE(CStitchManager::SatinBadCurveStitchOutput(out, Sides{b.data(), 20, a.data(), 40}, 5, &plain, false));
    EXPECT_EQ(std::vector<PointI>(out.end() - 2, out.end()), (std::vector<PointI>{b[20], a[40]}));
}

TEST(SatinOutput, PatternPhaseCarriesOverInTheContext)
{
    auto ctx = ICreateStitchesContext::MakeDefault(1, 1, {});
    const auto a = Row(20, 0), b = Row(20, 100);
    const Sides sides{a.data(), 20, b.data(), 20};
    auto info = CStitchManager::MakePatternInfo(*ctx, 1);
    ASSERT_EQ(info.context, ctx->GetStitchManagerContext());
    std::vector<PointI> first, second;
    // Five stitches across: an odd count, so the second section starts on the other phase.
    ASSERT_TRUE(CStitchManager::SatinCurvedStitchOutput(first, sides, 5, &info, false));
    ASSERT_TRUE(CStitchManager::SatinCurvedStitchOutput(second, sides, 5, &info, false));
    EXPECT_NE(first, second);
    ctx->ResetStitchManagerContext();
    std::vector<PointI> again;
    ASSERT_TRUE(CStitchManager::SatinCurvedStitchOutput(again, sides, 5, &info, false));
    EXPECT_EQ(again, first);
}
