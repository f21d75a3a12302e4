#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include "ContourBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace BaseMathFns {
namespace {

using Obj = CSimpleStitchObject;

// A horizontal skeleton line at height y from x0 to x1, one path.
void SetLineSkeleton(CContourPairing& p, int x0, int x1, int y)
{
    std::vector<PointI> pts;
    for (int x = x0; x <= x1; ++x)
        pts.push_back({x, y});
    p.skeleton.SetupPoints(pts.data(), int(pts.size()), int(pts.size()));
    ASSERT_TRUE(p.skeleton.CalculatePaths());
    ASSERT_EQ(p.skeleton.pathCount, 1);
}

// A bar 20 high, clockwise on the screen. Its long sides are split in the middle:
// sections 0, 1 top, 2 right, 3, 4 bottom, 5 left; unsplit: top, right, bottom, left.
CContourPairing Bar(double length = 100, bool split = true)
{
    CContourPairing p;
    p.AllocateChildren(0);
    const double h = length / 2;
    p.GetParent() = split ? MakePolygon({{0, 0}, {h, 0}, {length, 0}, {length, 20}, {h, 20}, {0, 20}})
                          : MakePolygon({{0, 0}, {length, 0}, {length, 20}, {0, 20}});
    p.medianWidth = 20;
    SetLineSkeleton(p, 10, int(length) - 10, 10);
    return p;
}

bool Prepare(CContourPairing& p)
{
    CPositionDef* e = p.stitchingEnds;
    return p.DetermineStitchingEnds(e[0], e[1], e[2], e[3]) &&
           p.SetupCrossPointsFromSkeleton(&p.crossPointsA, &p.crossPointsB);
}

std::vector<double> Ends(const CContourPairing& p)
{
    std::vector<double> t;
    for (const CPositionDef& e : p.stitchingEnds)
        t.push_back(e.t);
    return t;
}

double Ahead(double from, double to, int n) { return to - from < 0 ? to - from + n : to - from; }

TEST(StitchingEnds, BarTakesItsShortSectionsInConventionOrder)
{
    CContourPairing bar = Bar();
    CPositionDef* e = bar.stitchingEnds;
    ASSERT_TRUE(bar.DetermineStitchingEnds(e[0], e[1], e[2], e[3]));
    // Start edge: the left section from [1] = 5 round to [0] = 0, next to the path's
    // first point; finish edge: the right section from [2] = 2 to [3] = 3.
    EXPECT_EQ(Ends(bar), (std::vector<double>{0, 5, 2, 3}));
    for (const CPositionDef& end : bar.stitchingEnds)
        EXPECT_EQ(end.contourIndex, 0);
    // The simple case found the right end first; the convention turned it round.
    CPositionDef s[4];
    ASSERT_TRUE(bar.GetStitchingEndForSimpleCase(s[0], s[1], s[2], s[3]));
    EXPECT_EQ((std::vector<double>{s[0].t, s[1].t, s[2].t, s[3].t}), (std::vector<double>{2, 3, 5, 0}));

    // Unsplit long sides: the end ranges reach round every corner, so the simple case
    // is refused and the extension takes the whole short straight sections.
    CContourPairing plain = Bar(100, false);
    e = plain.stitchingEnds;
    ASSERT_TRUE(plain.DetermineStitchingEnds(e[0], e[1], e[2], e[3]));
    EXPECT_FALSE(plain.GetStitchingEndForSimpleCase(s[0], s[1], s[2], s[3]));
    EXPECT_EQ(Ends(plain), (std::vector<double>{0, 3, 1, 2}));
}

TEST(StitchingEnds, ConventionOrdersAnyStartPairAndFollowsTheSkeleton)
{
    CContourPairing bar = Bar();
    const int n = 6;
    struct Case {
        double t[4];
        std::vector<double> expected;
    };
    // Start edge next to the path's first point (left, section 5) or its last (right).
    const Case cases[] = {
        {{0, 5, 2, 3}, {0, 5, 2, 3}},
        {{5, 0, 2, 3}, {0, 5, 2, 3}},
        {{2, 3, 5, 0}, {0, 5, 2, 3}},
        {{3, 2, 5, 0}, {0, 5, 2, 3}},
        {{0.5, 4.5, 2, 3}, {0.5, 4.5, 2, 3}},
    };
    for (const Case& c : cases) {
        CPositionDef e[4];
        for (int i = 0; i < 4; ++i)
            e[i] = CPositionDef(0, c.t[i]);
        bar.AdjustStitchingEndsForConvention(e[0], e[1], e[2], e[3]);
        EXPECT_EQ((std::vector<double>{e[0].t, e[1].t, e[2].t, e[3].t}), c.expected) << c.t[0] << " " << c.t[1];
        EXPECT_LT(Ahead(e[0].t, e[2].t, n), Ahead(e[0].t, e[1].t, n));
    }
}

TEST(StitchingEnds, CurvedBarFallsBackToTheExtension)
{
    // Curved ends on four sections: the end ranges refuse the simple case, and the
    // extended skeleton crosses the middle of each end curve.
    std::vector<CContourSection> s{MakeLine({20, 0}, {80, 0}), MakeCurve({80, 0}, {100, 10}, {80, 20}),
                                   MakeLine({80, 20}, {20, 20}), MakeCurve({20, 20}, {0, 10}, {20, 0})};
    CContourPairing p;
    p.AllocateChildren(0);
    p.GetParent() = MakeContour(s);
    p.medianWidth = 20;
    SetLineSkeleton(p, 15, 85, 10);
    CPositionDef* e = p.stitchingEnds;
    EXPECT_FALSE(p.GetStitchingEndForSimpleCase(e[0], e[1], e[2], e[3]));
    ASSERT_TRUE(p.DetermineStitchingEnds(e[0], e[1], e[2], e[3]));
    // Each end is a stretch of 0.2 of the crossed end curve around its middle; the
    // start edge is the left curve (section 3), next to the path's first point.
    EXPECT_NEAR(e[1].t, 2.9 + 0.5, 1e-6);
    EXPECT_NEAR(e[0].t, 3.6, 1e-6);
    EXPECT_NEAR(e[2].t, 1.4, 1e-6);
    EXPECT_NEAR(e[3].t, 1.6, 1e-6);
}

TEST(StitchingEnds, PoorSkeletonsAreRefused)
{
    CContourPairing none = Bar();
    none.skeleton.CleanUp();
    none.skeleton.CleanUpPaths();
    CPositionDef e[4] = {CPositionDef(0, 7), CPositionDef(0, 7), CPositionDef(0, 7), CPositionDef(0, 7)};
    EXPECT_FALSE(none.DetermineStitchingEnds(e[0], e[1], e[2], e[3]));
    EXPECT_EQ(e[0].t, 7);
    // One point per path.
    CContourPairing lone = Bar();
    const PointI dots[] = {{10, 5}, {50, 5}, {90, 15}};
    lone.skeleton.SetupPoints(dots, 3, 3);
    lone.skeleton.CleanUpPaths();
    for (int i = 0; i < 3; ++i) {
        CSkeletonPaths path;
        path.pointIndices.push_back(i);
        lone.skeleton.paths.push_back(path);
    }
    lone.skeleton.pathCount = 3;
    EXPECT_FALSE(lone.DetermineStitchingEnds(e[0], e[1], e[2], e[3]));
    EXPECT_EQ(e[0].t, 7);
    EXPECT_TRUE(CContourPairing::NonSmoothCornerCriteria(169));
    EXPECT_FALSE(CContourPairing::NonSmoothCornerCriteria(170));
    EXPECT_FALSE(CContourPairing::NonSmoothCornerCriteria(190));
    EXPECT_TRUE(CContourPairing::NonSmoothCornerCriteria(191));
}

TEST(CrossPoints, SplineTakesEveryThirdNodeAndTheLast)
{
    struct Case {
        int nodes;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {12, {0, 3, 6, 9, 11}},
        {2, {0, 1, 1, 1}},
        {8, {0, 2, 4, 6, 7}},
        {5, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        CContourPairing p = Bar();
        SetLineSkeleton(p, 0, c.nodes - 1, 10);
        CPiecewiseBSpline spline;
        p.GetSkeletonSpline(spline);
        std::vector<double> xs(spline.xs, spline.xs + spline.count);
        EXPECT_EQ(xs, c.xs) << c.nodes;
    }
}

TEST(CrossPoints, BarCutsJoinTopAndBottomInSixEqualParts)
{
    CContourPairing bar = Bar();
    ASSERT_TRUE(Prepare(bar));
    const CCrossPointArray& a = bar.crossPointsA;
    const CCrossPointArray& b = bar.crossPointsB;
    const int count = a.positions.GetCount();
    ASSERT_EQ(b.positions.GetCount(), count);
    ASSERT_EQ((count - 1) % CContourPairing::kCrossPointDivisions, 0);
    EXPECT_GT(count, 2 * CContourPairing::kCrossPointDivisions);
    EXPECT_TRUE(a.ascending);
    EXPECT_FALSE(b.ascending);
    EXPECT_EQ(a.startT, 0);
    EXPECT_EQ(a.endT, 2);
    EXPECT_EQ(b.startT, 5);
    EXPECT_EQ(b.endT, 3);
    for (int i = 0; i < count; ++i) {
        const CBaseMathPoint p = bar.GetPoint(a.positions.data[i], false);
        const CBaseMathPoint q = bar.GetPoint(b.positions.data[i], false);
        EXPECT_NEAR(p.y, 0, 1e-9);
        EXPECT_NEAR(q.y, 20, 1e-9);
        EXPECT_NEAR(p.x, q.x, 0.05) << i; // cuts straight across
        if (i > 0) {
            EXPECT_GT(a.positions.data[i].t, a.positions.data[i - 1].t);
        }
    }
}

TEST(CrossPoints, ResolutionGivesSixPartsPerInterval)
{
    CContourPairing bar = Bar();
    std::vector<double> lengths{100, 20, 100, 20};
    for (CCrossPointArray* side : {&bar.crossPointsA, &bar.crossPointsB}) {
        side->SetupSectionLengths(4, lengths.data());
        side->positions.lastIndex = -1;
    }
    bar.crossPointsB.ascending = false;
    for (const double t : {0.0, 0.3, 0.5, 1.0})
        bar.crossPointsA.positions.Add(CPositionDef(0, t));
    for (const double t : {3.0, 2.7, 2.5, 2.0})
        bar.crossPointsB.positions.Add(CPositionDef(0, t));
    CContourPairing::IncreaseCrossPointResolution(&bar.crossPointsA, &bar.crossPointsB, 6);
    ASSERT_EQ(bar.crossPointsA.positions.GetCount(), 6 * 3 + 1);
    ASSERT_EQ(bar.crossPointsB.positions.GetCount(), 6 * 3 + 1);
    EXPECT_NEAR(bar.crossPointsA.positions.data[3].t, 0.15, 1e-3);
    EXPECT_NEAR(bar.crossPointsB.positions.data[3].t, 2.85, 1e-3);
    EXPECT_EQ(bar.crossPointsA.positions.data[18].t, 1.0);
    // One entry only: both sides end up empty.
    bar.crossPointsA.positions.lastIndex = 0;
    CContourPairing::IncreaseCrossPointResolution(&bar.crossPointsA, &bar.crossPointsB, 6);
    EXPECT_EQ(bar.crossPointsA.positions.GetCount(), 0);
    EXPECT_EQ(bar.crossPointsB.positions.GetCount(), 0);
}

TEST(CrossPoints, FilterDropsWideCutsAndSideStepsBackward)
{
    CContourPairing bar = Bar(200, false);
    const auto load = [&](const std::vector<double>& one, const std::vector<double>& two) {
        bar.crossPointsA.positions.lastIndex = -1;
        bar.crossPointsB.positions.lastIndex = -1;
        for (const double t : one)
            bar.crossPointsA.positions.Add(CPositionDef(0, t));
        for (const double t : two)
            bar.crossPointsB.positions.Add(CPositionDef(0, t));
    };
    const auto ones = [&] {
        std::vector<double> t;
        for (int i = 0; i <= bar.crossPointsA.positions.lastIndex; ++i)
            t.push_back(bar.crossPointsA.positions.data[i].t);
        return t;
    };
    // A skewed cut (top at x = 60, bottom at x = 140) is far wider than the others.
    load({0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1},
         {3, 2.9, 2.8, 2.7, 2.3, 2.5, 2.4, 2.3, 2.2, 2.1, 2});
    bar.FilterCrossPoints(&bar.crossPointsA, &bar.crossPointsB, 4);
    EXPECT_EQ(ones(), (std::vector<double>{0, 0.1, 0.2, 0.3, 0.5, 0.6, 0.7, 0.8, 0.9, 1}));
    // Side one stepping back or by less than 0.01: the later cut goes, or the earlier
    // one before the last cut.
    load({0, 0.2, 0.205, 0.5, 0.4, 0.7, 1, 0.995}, {3, 2.8, 2.795, 2.5, 2.6, 2.3, 2, 2.0});
    bar.FilterCrossPoints(&bar.crossPointsA, &bar.crossPointsB, 4);
    EXPECT_EQ(ones(), (std::vector<double>{0, 0.2, 0.5, 0.7, 0.995}));
    EXPECT_EQ(bar.crossPointsB.positions.GetCount(), 5);
}

TEST(CrossPoints, ReversedSkeletonStillRunsSideOneFromStartToFinish)
{
    CContourPairing bar = Bar();
    ASSERT_TRUE(Prepare(bar));
    const int forwardCount = bar.crossPointsA.positions.GetCount();
    // The same ends over a path traced from the finish edge to the start edge.
    bar.skeleton.paths[0].pointIndices.reverse();
    ASSERT_TRUE(bar.SetupCrossPointsFromSkeleton(&bar.crossPointsA, &bar.crossPointsB));
    const CCrossPointArray& a = bar.crossPointsA;
    EXPECT_EQ(a.positions.GetCount(), forwardCount);
    EXPECT_EQ(a.positions.data[0].t, 0);
    EXPECT_EQ(a.positions.data[a.positions.lastIndex].t, 2);
    for (int i = 1; i < a.positions.GetCount(); ++i)
        EXPECT_GT(a.positions.data[i].t, a.positions.data[i - 1].t);
}

TEST(CrossPoints, PositionClassesAndTheOtherSide)
{
    CContourPairing bar = Bar();
    ASSERT_TRUE(Prepare(bar));
    const struct {
        double t;
        int expected;
    } cases[] = {{5.5, -2}, {2.5, -1}, {1, 0}, {4, 1}, {0, 0}, {6.5, 0}, {-0.5, -2}, {3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(bar.GetPositionOnCrossPoints(CPositionDef(0, c.t), &bar.crossPointsA, &bar.crossPointsB),
                  c.expected)
            << c.t;
    EXPECT_EQ(bar.GetPositionOnCrossPoints(CPositionDef(0, NAN), &bar.crossPointsA, &bar.crossPointsB), -1);
    // x = 25 on the top is x = 25 on the bottom, and x = 40 back.
    EXPECT_NEAR(bar.FindTPosOnOtherSide(&bar.crossPointsA, &bar.crossPointsB, 0.5), 4.5, 0.01);
    EXPECT_NEAR(bar.FindTPosOnOtherSide(&bar.crossPointsA, &bar.crossPointsB, 4.2), 0.8, 0.01);
    EXPECT_EQ(bar.FindTPosOnOtherSide(&bar.crossPointsA, &bar.crossPointsB, 2.5), 2.5);
}

TEST(CrossPoints, CollapsedSidesAreRefused)
{
    CContourPairing bar = Bar();
    for (CPositionDef& e : bar.stitchingEnds)
        e = CPositionDef(0, 1.5);
    EXPECT_FALSE(bar.SetupCrossPointsFromSkeleton(&bar.crossPointsA, &bar.crossPointsB));
    // No skeleton at all: the ends alone, no crash.
    CContourPairing empty = Bar();
    empty.skeleton.CleanUp();
    empty.skeleton.CleanUpPaths();
    empty.stitchingEnds[0] = CPositionDef(0, 0);
    empty.stitchingEnds[1] = CPositionDef(0, 5);
    empty.stitchingEnds[2] = CPositionDef(0, 2);
    empty.stitchingEnds[3] = CPositionDef(0, 3);
    EXPECT_TRUE(empty.SetupCrossPointsFromSkeleton(&empty.crossPointsA, &empty.crossPointsB));
    EXPECT_EQ(empty.crossPointsA.positions.GetCount(), CContourPairing::kCrossPointDivisions + 1);
}

} // namespace
} // namespace BaseMathFns
