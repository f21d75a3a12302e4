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

// ---- filling and travel runs ----------------------------------------------------

std::vector<uint32_t> Kinds(const CSimpleObjArray& out)
{
    std::vector<uint32_t> k;
    for (int i = 0; i < out.GetCount(); ++i)
        k.push_back(out[i].kind);
    return k;
}

void ExpectPoint(const CBaseMathPoint& p, double x, double y, double tolerance = 1e-6)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

// The flags of the column pieces in order (runs left out).
std::vector<uint32_t> PieceFlags(const CSimpleObjArray& out)
{
    std::vector<uint32_t> f;
    for (int i = 0; i < out.GetCount(); ++i)
        if (out[i].kind != Obj::kRunningLine)
            f.push_back(out[i].columnFlags);
    return f;
}

TEST(FillWithStitchShapes, BarCasesByEntryAndExit)
{
    CContourPairing bar = Bar();
    ASSERT_TRUE(Prepare(bar));
    struct Case {
        const char* name;
        CBaseMathPoint entry;
        CPositionDef exit;
        std::vector<uint32_t> kinds;
        std::vector<uint32_t> flags;
        CBaseMathPoint exitPoint;
    };
    const uint32_t R = Obj::kRunningLine, P = Obj::kColumnPiece;
    const Case cases[] = {
        // C: start edge to finish edge, the long sides split at their middle joints.
        {"C", {0, 10}, CPositionDef(0, 2.5), {R, P, P}, {1, 2}, {100, 10}},
        // A: start edge to the middle of side one.
        {"A", {0, 10}, CPositionDef(0, 1.5), {R, P, P, R, P}, {1, 0, 2}, {75, 0}},
        // B: side one to the finish edge, from the far corner of the start edge.
        {"B", {25, 0}, CPositionDef(0, 2.5), {R, P, P}, {0, 2}, {100, 10}},
        // B from the finish edge itself.
        {"B2", {100, 10}, CPositionDef(0, 2.5), {R, P, P}, {0, 2}, {100, 10}},
        // D: side one to side two, from each edge up to the exit.
        {"D", {25, 0}, CPositionDef(0, 3.5), {R, P, P, R, P}, {0, 0, 2}, {75, 20}},
    };
    for (const Case& c : cases) {
        CSimpleObjArray out;
        CBaseMathPoint at = c.entry;
        bar.FillWithStitchShapes(at, &out, c.exit, false, false);
        EXPECT_EQ(Kinds(out), c.kinds) << c.name;
        EXPECT_EQ(PieceFlags(out), c.flags) << c.name;
        ExpectPoint(at, c.exitPoint.x, c.exitPoint.y);
        ASSERT_GT(out.GetCount(), 0);
        ExpectPoint(out[0].points.data[0], c.entry.x, c.entry.y);
        // The last piece ends on the exit cut, its end point remembered.
        const Obj& last = out[out.lastIndex];
        ExpectPoint(last.columnEndPoint, last.points.data[3].x, last.points.data[3].y);
        for (int i = 0; i < out.GetCount(); ++i)
            if (out[i].kind == P) {
                EXPECT_TRUE(out[i].sideStraight[0] && out[i].sideStraight[1]) << c.name;
                EXPECT_FALSE(out[i].IsNullObject()) << c.name;
            }
    }

    // C in detail: the straight run to the exit, then corner [0] onwards.
    CSimpleObjArray out;
    CBaseMathPoint at{0, 10};
    bar.FillWithStitchShapes(at, &out, CPositionDef(0, 2.5), false, false);
    ASSERT_EQ(out.GetCount(), 3);
    ASSERT_EQ(out[0].GetCount(), 2);
    ExpectPoint(out[0].points.data[1], 100, 10);
    ExpectPoint(out[1].points.data[0], 0, 0);
    ExpectPoint(out[1].points.data[1], 0, 20);
    ExpectPoint(out[1].points.data[2], 50, 0, 0.5);
    ExpectPoint(out[1].points.data[3], 50, 20, 0.5);
    ExpectPoint(out[2].points.data[2], 100, 0);
    ExpectPoint(out[2].points.data[3], 100, 20);
    EXPECT_EQ(out[1].sideStart[0], 0);
    EXPECT_EQ(out[1].sideStart[1], 5);
    EXPECT_GT(out[1].sideSpan[0], 0);
    EXPECT_LT(out[1].sideSpan[1], 0);
    ExpectPoint(out[1].columnEndPoint, 0, 0);

    // A in detail: the travel to corner [2], then back to the exit cut from there.
    CSimpleObjArray a;
    at = {0, 10};
    bar.FillWithStitchShapes(at, &a, CPositionDef(0, 1.5), false, false);
    ASSERT_EQ(a.GetCount(), 5);
    ExpectPoint(a[3].points.data[0], 75, 0);
    ExpectPoint(a[3].points.data[a[3].GetCount() - 1], 100, 0);
    ExpectPoint(a[4].points.data[0], 100, 20);
    ExpectPoint(a[4].points.data[1], 100, 0);
    ExpectPoint(a[4].points.data[3], 75, 0, 0.01);
}

TEST(FillWithStitchShapes, TravelOnlyVisitsAddOneRunAtMost)
{
    CContourPairing bar = Bar();
    ASSERT_TRUE(Prepare(bar));
    CSimpleObjArray out;
    CBaseMathPoint at{25, 0};
    bar.FillWithStitchShapes(at, &out, CPositionDef(0, 3.5), true, false);
    EXPECT_EQ(Kinds(out), (std::vector<uint32_t>{Obj::kRunningLine}));
    ExpectPoint(at, 75, 20);
    bar.FillWithStitchShapes(at, &out, CPositionDef(0, 3.5), true, false);
    EXPECT_EQ(out.GetCount(), 1);
    // The same position in and out: nothing to fill.
    EXPECT_FALSE(bar.AddFillShapes(&out, CPositionDef(0, 1), CPositionDef(0, 1), false, 1, 2));
    EXPECT_EQ(out.GetCount(), 1);
    // A piece left without cross points fills nothing and travels straight.
    CContourPairing bare = Bar();
    CSimpleObjArray none;
    at = {25, 0};
    bare.FillWithStitchShapes(at, &none, CPositionDef(0, 2.5), false, true);
    for (int i = 0; i < none.GetCount(); ++i)
        EXPECT_EQ(none[i].kind, Obj::kRunningLine);
}

// A bar whose bottom is a straight half and a curve bulging out below: sections 0 top,
// 1 right, 2 bottom right, 3 the curve, 4 left.
CContourPairing CurvedBottomBar()
{
    std::vector<CContourSection> s{MakeLine({0, 0}, {100, 0}), MakeLine({100, 0}, {100, 20}),
                                   MakeLine({100, 20}, {50, 20}), MakeCurve({50, 20}, {25, 28}, {0, 20}),
                                   MakeLine({0, 20}, {0, 0})};
    CContourPairing p;
    p.AllocateChildren(0);
    p.GetParent() = MakeContour(s);
    p.medianWidth = 20;
    SetLineSkeleton(p, 10, 90, 10);
    return p;
}

TEST(FillWithStitchShapes, PiecesMeetAtASharpJointAndCurveWithTheOutline)
{
    CContourPairing p = CurvedBottomBar();
    ASSERT_TRUE(Prepare(p));
    EXPECT_EQ(Ends(p), (std::vector<double>{0, 4, 1, 2}));
    CSimpleObjArray out;
    CBaseMathPoint at{0, 10};
    p.FillWithStitchShapes(at, &out, CPositionDef(0, 1.5), false, false);
    ASSERT_EQ(Kinds(out), (std::vector<uint32_t>{Obj::kRunningLine, Obj::kCurvedColumnPiece, Obj::kColumnPiece}));
    const Obj& curved = out[1];
    EXPECT_TRUE(curved.sideStraight[0]);
    EXPECT_FALSE(curved.sideStraight[1]);
    // Side 1 follows the curve from the left corner to the joint, below the chord.
    ExpectPoint(curved.points.data[1], 0, 20);
    ExpectPoint(curved.points.data[7], 50, 20);
    EXPECT_GT(curved.points.data[3].y, 21);
    EXPECT_GT(curved.points.data[5].y, 21);
    // Side 0 runs along the top at equal thirds, ending opposite the joint.
    EXPECT_NEAR(curved.points.data[6].x, 50, 1);
    EXPECT_NEAR(curved.points.data[2].x, curved.points.data[6].x / 3, 1e-6);
    // The straight piece starts where the curved one ends.
    ExpectPoint(out[2].points.data[0], curved.points.data[6].x, curved.points.data[6].y);
    ExpectPoint(out[2].points.data[1], 50, 20);
    ExpectPoint(out[2].points.data[3], 100, 20);
}

TEST(FillSides, ThinningKeepsTheFinalPair)
{
    CContourPairing bar = Bar();
    COptimizedArray<double> a, b;
    for (const double t : {0.0, 0.05, 0.5, 0.55, 0.58})
        a.Add(t);
    for (const double t : {5.0, 4.95, 4.5, 4.45, 4.43})
        b.Add(t);
    bar.OptimizeFillSides(&a, &b, true);
    ASSERT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.data[1], 0.58);
    EXPECT_EQ(b.data[1], 4.43);
    // Backward lists: steps measured the other way round, across the wrap.
    COptimizedArray<double> c, d;
    for (const double t : {0.2, 5.9, 5.85})
        c.Add(t);
    for (const double t : {4.8, 5.1, 5.12})
        d.Add(t);
    bar.OptimizeFillSides(&c, &d, false);
    ASSERT_EQ(c.GetCount(), 2);
    EXPECT_EQ(c.data[1], 5.85);
}

TEST(FillSides, SmoothGroupLookupsAndJoints)
{
    CContourPairing bar = Bar();
    const double v[] = {0, 1, 2, 3, 4, 5, 0};
    const struct {
        double t;
        bool towardsEnd;
        double expected;
    } lookups[] = {{0.5, true, 1}, {1, true, 2}, {0.5, false, 0}, {1, false, 0}, {5.5, true, 0}, {5.5, false, 5}};
    for (const auto& c : lookups)
        EXPECT_EQ(bar.LookupNextSmoothSectionValue(c.t, c.towardsEnd, v, 7), c.expected) << c.t;
    EXPECT_EQ(bar.LookupNextSmoothSectionValue(0.5, true, v, 1), -1);
    const struct {
        double from, to;
        int direction;
        bool smooth;
    } joints[] = {{0.5, 1.5, 1, true}, {1.5, 2.5, 1, false}, {4.5, 3.5, -1, true}, {3.5, 2.5, -1, false},
                  {0.2, 0.8, 1, true}};
    for (const auto& c : joints)
        EXPECT_EQ(bar.CheckSmoothDivivirion(c.from, c.to, c.direction), c.smooth) << c.from << " " << c.to;
}

TEST(FillSides, ShortPiecesMergeOnlyOverSmoothJoints)
{
    CContourPairing bar = Bar();
    const auto piece = [](double s0, double s1, double d0, double d1) {
        Obj o;
        o.kind = Obj::kColumnPiece;
        o.sideStart[0] = s0;
        o.sideStart[1] = s1;
        o.sideSpan[0] = d0;
        o.sideSpan[1] = d1;
        return o;
    };
    CSimpleObjArray smooth;
    // Parameters exact in binary, so the short piece ends exactly on the joints 1 and 4.
    smooth.Add(piece(0.25, 4.75, 0.625, -0.625));
    smooth.Add(piece(0.875, 4.125, 0.125, -0.125));
    smooth.Add(piece(1, 4, 0.5, -0.5));
    bar.OptimizeShortObjects(smooth);
    ASSERT_EQ(smooth.GetCount(), 2);
    EXPECT_EQ(smooth[0].sideSpan[0], 0.75);
    EXPECT_EQ(smooth[0].sideSpan[1], -0.75);
    EXPECT_EQ(smooth[1].sideStart[0], 1);
    // The previous piece runs over the corner at 2.
    CSimpleObjArray corner;
    corner.Add(piece(1.8, 3.5, 0.4, -0.4));
    corner.Add(piece(2.7, 3.1, 0.3, -0.1));
    bar.OptimizeShortObjects(corner);
    EXPECT_EQ(corner.GetCount(), 2);
    // Too long to merge.
    CSimpleObjArray longer;
    longer.Add(piece(0.2, 4.8, 0.3, -0.3));
    longer.Add(piece(0.5, 4.5, 0.5, -0.5));
    bar.OptimizeShortObjects(longer);
    EXPECT_EQ(longer.GetCount(), 2);
}

TEST(TravelRun, WayPointsFollowTheMiddleAboutEveryTenUnits)
{
    CContourPairing bar = Bar(200);
    ASSERT_TRUE(Prepare(bar));
    CSimpleObjArray out;
    EXPECT_TRUE(bar.DoRunFromPointToPoint(&out, {0, 10}, {200, 10}, false));
    ASSERT_EQ(out.GetCount(), 1);
    const Obj& run = out[0];
    EXPECT_EQ(run.kind, Obj::kRunningLine);
    EXPECT_EQ(run.cornerMode, 0);
    ASSERT_GT(run.GetCount(), 15);
    ExpectPoint(run.points.data[0], 0, 10);
    ExpectPoint(run.points.data[run.GetCount() - 1], 200, 10);
    for (int i = 1; i < run.GetCount() - 1; ++i) {
        const CBaseMathPoint& p = run.points.data[i];
        const CBaseMathPoint& q = run.points.data[i - 1];
        EXPECT_EQ(p.y, 10) << i;
        EXPECT_GT(p.x - q.x, 10) << i;
        EXPECT_LE(p.x - q.x, 12) << i;
    }
    // Backwards along the same cuts.
    CSimpleObjArray back;
    bar.DoRunFromPointToPoint(&back, {200, 10}, {0, 10}, false);
    EXPECT_GT(back[0].GetCount(), 15);
    EXPECT_LT(back[0].points.data[1].x, 200);
    // Over stitching already made: only the end points.
    CSimpleObjArray covered;
    Obj cover;
    cover.kind = Obj::kColumnPiece;
    for (const CBaseMathPoint& p : {CBaseMathPoint{-1, -1}, CBaseMathPoint{-1, 21}, CBaseMathPoint{201, -1},
                                    CBaseMathPoint{201, 21}})
        cover.AddPoint(p);
    covered.Add(cover);
    bar.RunFromPointToPoint(&covered, {0, 10}, {200, 10}, true, true);
    ASSERT_EQ(covered.GetCount(), 2);
    EXPECT_EQ(covered[1].GetCount(), 2);
    // A zig-zag of two points changes nothing.
    CSimpleObjArray two;
    bar.DoRunFromPointToPoint(&two, {100, 10}, {101, 10}, true);
    ASSERT_EQ(two[0].GetCount(), 2);
    ExpectPoint(two[0].points.data[1], 101, 10);
}

TEST(TravelRun, PointInsideBySideSearch)
{
    CContourPairing bar = Bar();
    CBaseMathPoint r;
    bar.BinaryGetPointInsidePolygon({50, 10}, {0, 0}, 30, 8, &r);
    ExpectPoint(r, 50, 10);
    bar.BinaryGetPointInsidePolygon({50, 10}, {0, 1}, 30, 0, &r);
    ExpectPoint(r, 50, 10);
    bar.BinaryGetPointInsidePolygon({50, 10}, {0, 1}, 5, 8, &r);
    ExpectPoint(r, 50, 15);
    bar.BinaryGetPointInsidePolygon({50, 10}, {0, 1}, 30, 8, &r);
    EXPECT_NEAR(r.x, 50, 1e-12);
    EXPECT_GT(r.y, 19.8);
    EXPECT_LT(r.y, 20);
}

TEST(TravelRun, HoleSideEndsWalkFromTheNearestCut)
{
    // A run end nearest a hole: the walk starts at the nearest cut.
    CContourPairing bar = Bar(200);
    ASSERT_TRUE(Prepare(bar));
    CContour outline = bar.GetParent();
    bar.AllocateChildren(1);
    bar.GetParent() = outline;
    bar.GetChild(0) = MakePolygon({{98, 9}, {98, 11}, {102, 11}, {102, 9}});
    CSimpleObjArray out;
    bar.DoRunFromPointToPoint(&out, {100, 10}, {200, 10}, false);
    ASSERT_EQ(out.GetCount(), 1);
    ASSERT_GT(out[0].GetCount(), 3);
    EXPECT_GT(out[0].points.data[1].x, 110);
    EXPECT_LT(out[0].points.data[1].x, 113);
}

// A quarter ring stroke between radii 70 and 100 about (0, 0), y down, as quadratic
// arcs with straight ends, clockwise on the screen.
CContour QuarterRing()
{
    const int arcs = 4;
    const double step = M_PI / 2 / arcs;
    std::vector<CContourSection> s;
    const auto arc = [&](double r, int i, bool outward) {
        const double a0 = outward ? i * step : (arcs - i) * step, a1 = outward ? a0 + step : a0 - step;
        const double rc = r / std::cos(step / 2), am = (a0 + a1) / 2;
        return MakeCurve({r * std::cos(a0), r * std::sin(a0)}, {rc * std::cos(am), rc * std::sin(am)},
                         {r * std::cos(a1), r * std::sin(a1)});
    };
    for (int i = 0; i < arcs; ++i)
        s.push_back(arc(100, i, true));
    s.push_back(MakeLine({0, 100}, {0, 70}));
    for (int i = 0; i < arcs; ++i)
        s.push_back(arc(70, i, false));
    s.push_back(MakeLine({70, 0}, {100, 0}));
    CContour c = MakeContour(s);
    if (!c.IsDirectionClockwise())
        c.Reverse();
    return c;
}

TEST(SatinColumn, SkeletonisedStrokesFillEdgeToEdge)
{
    struct Case {
        const char* name;
        CContour outline;
    };
    const Case cases[] = {
        {"bar", MakePolygon({{0, 0}, {60, 0}, {120, 0}, {120, 16}, {60, 16}, {0, 16}})},
        {"slanted bar", MakePolygon({{0, 0}, {100, 50}, {92, 66}, {-8, 16}})},
        {"quarter ring", QuarterRing()},
    };
    for (const Case& c : cases) {
        CContourPairing p;
        p.AllocateChildren(0);
        p.GetParent() = c.outline;
        ASSERT_TRUE(p.SetupSkeletonData(nullptr)) << c.name;
        p.CalculateMedianWidth();
        p.SetupSkeletonForObjCreation(nullptr);
        ASSERT_TRUE(Prepare(p)) << c.name;
        const int n = p.GetParent().sectionCount;
        const CPositionDef* e = p.stitchingEnds;
        EXPECT_LT(Ahead(e[0].t, e[2].t, n), Ahead(e[0].t, e[1].t, n)) << c.name;
        // From the middle of the start edge to the middle of the finish edge.
        CBaseMathPoint at = p.GetPoint(e[1].GetMidPoint(e[0], n), false);
        const CPositionDef exit = e[2].GetMidPoint(e[3], n);
        CSimpleObjArray out;
        p.FillWithStitchShapes(at, &out, exit, false, true);
        ASSERT_GE(out.GetCount(), 2) << c.name;
        EXPECT_EQ(out[0].kind, Obj::kRunningLine) << c.name;
        double area = 0;
        for (int i = 1; i < out.GetCount(); ++i) {
            EXPECT_TRUE(out[i].kind == Obj::kColumnPiece || out[i].kind == Obj::kCurvedColumnPiece) << c.name;
            area += out[i].GetApproxArea();
        }
        EXPECT_EQ(out[1].columnFlags & Obj::kFirstOfColumn, Obj::kFirstOfColumn) << c.name;
        EXPECT_EQ(out[out.lastIndex].columnFlags & Obj::kLastOfColumn, Obj::kLastOfColumn) << c.name;
        // The pieces cover the stroke; their polygons run through four points a side,
        // so the chords of a quarter circle in one piece miss about 4.5 %.
        EXPECT_NEAR(area / p.GetArea(), 1, 0.05) << c.name;
    }
}

} // namespace
} // namespace BaseMathFns
