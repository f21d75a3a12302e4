/*
 * Tests the curve mathematics beneath the contours: a search for crossings of two quadratic
 * curves, a piecewise spline, and the section type that holds a single line or curve. Curves are
 * chosen so that their crossings, peaks and tangents have simple closed answers, often the arch
 * (0, 0), (5, 10), (10, 0), whose height is 20t(1 - t) with a peak of 5. The two helpers build
 * sections from points, and the tests then evaluate, cut, reverse or intersect them. Much of the
 * checking concerns limits: shared end points, near-straight curves, empty sections and
 * tolerances.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/BezBezIntersect.h"
#include "Lettering/GlyphonCreation/TTFProcessing/ContourSection.h"
#include "Lettering/GlyphonCreation/TTFProcessing/PiecewiseBSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace BaseMathFns {
namespace {

// The coordinates go in as separate x and y arrays. The default tag of 4 differs from the -1 that
// simplification sets, so a test can see whether the control point was replaced.
CContourSection Curve(CBaseMathPoint a, CBaseMathPoint b, CBaseMathPoint c, bool simplify = false, int tag = 4)
{
    const double xs[] = {a.x, b.x, c.x};
    const double ys[] = {a.y, b.y, c.y};
    return CContourSection(xs, ys, CContourSection::kCurve, simplify, tag);
}

CContourSection Line(CBaseMathPoint a, CBaseMathPoint b)
{
    const double xs[] = {a.x, b.x};
    const double ys[] = {a.y, b.y};
    return CContourSection(xs, ys, CContourSection::kLine, false, -1);
}

TEST(BezBezIntersect, FindsCrossingsInsideTheRange)
{
    // Two arches crossing twice.
    const CBaseMathPoint a[] = {{0, 0}, {5, 10}, {10, 0}};
    // This curve's height is 4 - 20t(1 - t). It equals the arch's where t(1 - t) = 0.1, at t of
    // about 0.113 and 0.887, both at height 2.
    const CBaseMathPoint b[] = {{0, 4}, {5, -6}, {10, 4}};
    CBezBezIntersect search(a, b);
    search.minT = 0.001;
    search.maxT = 0.999;
    search.FindAllSolutions(3);
    ASSERT_EQ(search.solutionCount, 2);
    for (int i = 0; i < 2; ++i) {
        double x0, y0, x1, y1;
        // The second argument picks the curve, 0 for the first and 1 for the second. Both
        // parameters of a solution must lead to the same point.
        search.GetPoint(search.solutionsA[i], 0, x0, y0);
        search.GetPoint(search.solutionsB[i], 1, x1, y1);
        EXPECT_NEAR(x0, x1, 1e-6);
        EXPECT_NEAR(y0, y1, 1e-6);
        EXPECT_NEAR(y0, 2, 1e-6);
    }
    // Several starts can run to the same crossing; the two solutions must be different ones.
    EXPECT_GT(std::fabs(search.solutionsA[0] - search.solutionsA[1]), 0.1);
    // A grid of one starts once, from the middle.
    CBezBezIntersect once(a, b);
    once.FindAllSolutions(1);
    EXPECT_LE(once.solutionCount, 1);
    // Each search starts its count afresh, so a grid of 0 leaves none of the earlier result.
    once.FindAllSolutions(0);
    EXPECT_EQ(once.solutionCount, 0);
}

TEST(BezBezIntersect, SharedEndPointIsNoCrossing)
{
    const CBaseMathPoint a[] = {{0, 0}, {5, 5}, {10, 0}};
    const CBaseMathPoint b[] = {{10, 0}, {15, 5}, {20, 0}};
    CBezBezIntersect search(a, b);
    // The curves meet at t = 1 on the first and 0 on the second. Limits just inside 0 and 1 leave
    // that joint out, which neighbouring sections of a contour rely on.
    search.minT = 0.001;
    search.maxT = 0.999;
    search.FindAllSolutions(3);
    EXPECT_EQ(search.solutionCount, 0);
    double inverse[4];
    EXPECT_FALSE(search.InvJacobian(0.5, 0.5, inverse)); // B is A moved: parallel tangents
    // At 0.5 the first tangent is (10, 0) and at 0.2 the second is (10, 6); they are not parallel,
    // so the inverse exists.
    EXPECT_TRUE(search.InvJacobian(0.5, 0.2, inverse));
    double f[2];
    // The distance at the shared end really is zero, so it is the limits that keep it out of the
    // solutions.
    search.DistFn(1, 0, f);
    EXPECT_NEAR(f[0], 0, 1e-12);
    EXPECT_NEAR(f[1], 0, 1e-12);
}

TEST(PiecewiseBSpline, WeightsSumToOneAndDerivativesMatch)
{
    for (int kind = 0; kind <= 4; ++kind) {
        for (double u = 0; u <= 1.0001; u += 0.125) {
            double w[4], d[4];
            CPiecewiseBSpline::GetBlendValues(kind, u, w);
            CPiecewiseBSpline::GetDerivBValues(kind, u, d);
            // Weights that sum to 1 keep a spline of equal points on that point. Their derivatives
            // must then sum to 0.
            EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1, 1e-12) << kind << " " << u;
            EXPECT_NEAR(d[0] + d[1] + d[2] + d[3], 0, 1e-12) << kind << " " << u;
            // The derivative weights are the derivatives of the weights.
            double lo[4], hi[4];
            // A central difference over 1e-6 on each side. At u = 0 and 1 it reaches slightly
            // outside the range, so the weights have to carry on smoothly there.
            const double h = 1e-6;
            CPiecewiseBSpline::GetBlendValues(kind, u - h, lo);
            CPiecewiseBSpline::GetBlendValues(kind, u + h, hi);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR((hi[k] - lo[k]) / (2 * h), d[k], 1e-6) << kind << " " << u << " " << k;
        }
    }
    // Kinds run from 0 to 4; any other must leave the caller's array as it was.
    double untouched[4] = {7, 7, 7, 7};
    CPiecewiseBSpline::GetBlendValues(5, 0.5, untouched);
    EXPECT_EQ(untouched[0], 7);
}

TEST(PiecewiseBSpline, ClampedSplinesAreSmoothAcrossTheirSegments)
{
    // With n points there are n - 3 segments, and the parameter counts them: for n = 7 it runs
    // from 0 to 4 with joints at 1, 2 and 3. These sizes include short splines, where few segments
    // lie between the two clamped ends.
    for (int n : {7, 8, 10}) {
        CPiecewiseBSpline spline;
        spline.AllocatePoints(n);
        for (int i = 0; i < n; ++i)
            spline.AddPoint({double(i * i % 7), double(3 * i)});
        CBaseMathPoint p;
        spline.GetPoint(0, p);
        EXPECT_NEAR(p.x, 0, 1e-12); // clamped: the curve starts on the first point
        for (int seg = 1; seg < n - 3; ++seg) {
            CBaseMathPoint before, after;
            CBaseMathVector dBefore, dAfter;
            // Stepping back 1e-9 lands on the segment before the joint while moving the curve far
            // less than the tolerance.
            spline.GetPoint(seg - 1e-9, before);
            spline.GetPoint(seg, after);
            spline.GetDeriv(seg - 1e-9, dBefore);
            spline.GetDeriv(seg, dAfter);
            EXPECT_NEAR(before.x, after.x, 1e-6) << n << " " << seg;
            EXPECT_NEAR(before.y, after.y, 1e-6) << n << " " << seg;
            EXPECT_NEAR(dBefore.x, dAfter.x, 1e-6) << n << " " << seg;
            EXPECT_NEAR(dBefore.y, dAfter.y, 1e-6) << n << " " << seg;
        }
        spline.GetPointOverWhole(1, p);
        EXPECT_NEAR(p.x, spline.xs[n - 1], 1e-5);
        EXPECT_NEAR(p.y, spline.ys[n - 1], 1e-5);
    }
}

TEST(PiecewiseBSpline, FewPointsMakeOneInterpolant)
{
    // Up to six points give one polynomial through all of them. The points (i, i * i) end at (n -
    // 1, (n - 1) squared), which the curve must hit at 1.
    for (int n = 1; n <= 6; ++n) {
        CPiecewiseBSpline spline;
        spline.AllocatePoints(n);
        for (int i = 0; i < n; ++i)
            spline.AddPoint({double(i), double(i * i)});
        CBaseMathPoint first, last;
        spline.GetPointOverWhole(0, first);
        spline.GetPointOverWhole(1, last);
        EXPECT_NEAR(first.x, 0, 1e-12);
        EXPECT_NEAR(last.x, n - 1, 1e-9);
        EXPECT_NEAR(last.y, (n - 1) * (n - 1), 1e-9);
        CBaseMathVector d;
        // The result is the plain difference over a step of 0.01, not divided by it. Since x is (n
        // - 1)u here, five points give 0.04.
        spline.GetDerivOverWhole(1, d); // backward difference at the end
        if (n > 1) {
            EXPECT_NEAR(d.x, (n - 1) * 0.01, 1e-9);
        }
    }
    CPiecewiseBSpline empty;
    CBaseMathPoint p{3, 3};
    // The start value of 3 shows that an empty spline writes zero and doesn't leave the point
    // alone.
    empty.GetPointOverWhole(0.5, p);
    EXPECT_EQ(p.x, 0);
    double w[3];
    // Three nodes lie at 0, 0.5 and 1, so at 0.5 the middle one takes the whole weight.
    CPiecewiseBSpline::LagrangeBlend(w, 0.5, 3);
    EXPECT_NEAR(w[0] + w[1] + w[2], 1, 1e-12);
    EXPECT_NEAR(w[1], 1, 1e-12);
}

TEST(ContourSection, SimplificationMovesAControlPointNearAnEnd)
{
    const struct {
        CBaseMathPoint p1;
        bool simplify;
        CBaseMathPoint expected;
        int tag;
    } cases[] = {
        {{0.1, 0}, true, {5, 0}, -1},   // near the start, along the chord: chord middle
        {{0.1, 0}, false, {0.1, 0}, 4}, // not asked
        {{9.9, 0}, true, {5, 0}, -1},   // near the end
        {{5, 3}, true, {5, 3}, 4},      // a proper arch stays
        {{-0.3, 0.2}, true, {5, 0.4 * 50 / 206}, -1}, // past the start: slid along the end tangent
    };
    // In the last case the line from (-0.3, 0.2) to (10, 0) is followed to x = 5, where its height
    // is 0.2 * 5 / 10.3, the same number as 0.4 * 50 / 206. This keeps the tangent at the end
    // while the control point moves to mid chord.
    for (const auto& c : cases) {
        const CContourSection s = Curve({0, 0}, c.p1, {10, 0}, c.simplify);
        EXPECT_NEAR(s.controlPoints[1].x, c.expected.x, 1e-9) << c.p1.x;
        EXPECT_NEAR(s.controlPoints[1].y, c.expected.y, 1e-9) << c.p1.x;
        EXPECT_EQ(s.tag, c.tag) << c.p1.x;
    }
    EXPECT_EQ(CContourSection::MinRatioForColinearity(1), 4);
    EXPECT_EQ(CContourSection::MinRatioForColinearity(0), 10000);
}

TEST(ContourSection, BadControlPointsAndBoxes)
{
    // x = 12 lies past the chord's end at 10. Lines have no middle control point and are not
    // flagged, whichever way they run.
    EXPECT_TRUE(Curve({0, 0}, {12, 1}, {10, 0}).badBezControl);
    EXPECT_FALSE(Curve({0, 0}, {5, 5}, {10, 0}).badBezControl);
    EXPECT_FALSE(Line({0, 0}, {-5, 3}).badBezControl);
    const CContourSection arch = Curve({0, 0}, {5, 10}, {10, 0});
    // The stored box encloses the control points, so it reaches 10 although the curve stops at 5.
    // It can rule sections out cheaply, but GetSectionBounds is needed for the real extent.
    EXPECT_EQ(arch.sectionRect[3], 10); // the control points' box
    CBaseMathPoint min, max;
    arch.GetSectionBounds(min, max);
    EXPECT_DOUBLE_EQ(max.y, 5); // the drawn curve's box
    EXPECT_EQ(min.x, 0);
    const CContourSection none;
    EXPECT_EQ(none.sectionType, CContourSection::kNone);
    EXPECT_EQ(none.sectionRect[0], -5000);
    EXPECT_EQ(none.GetPointOnSection(0.5, false).x, 0);
}

TEST(ContourSection, EvaluatesPointsDirectionsAndLengths)
{
    CContourSection line = Line({0, 0}, {3, 4});
    EXPECT_DOUBLE_EQ(line.GetSectionLength(0, 1), 5);
    EXPECT_DOUBLE_EQ(line.GetSectionLength(0.5, 1), 2.5);
    EXPECT_DOUBLE_EQ(line.GetPointOnSection(0.5, false).y, 2);
    // Offsets count only when the last argument is true: the end x of 3 becomes 4, and stays 3
    // without them.
    line.controlOffsets[1] = {1, 0};
    EXPECT_DOUBLE_EQ(line.GetPointOnSection(1, true).x, 4);
    EXPECT_DOUBLE_EQ(line.GetPointOnSection(1, false).x, 3);
    const CContourSection arch = Curve({0, 0}, {5, 10}, {10, 0});
    EXPECT_DOUBLE_EQ(arch.GetDirectionOnSection(0.5).y, 0);
    // The direction turns from atan 2 upward to atan 2 downward. A range given backwards yields 0,
    // not a negative angle.
    EXPECT_NEAR(arch.GetAngleChange(0, 1), 2 * std::atan(2.0), 1e-12);
    EXPECT_EQ(arch.GetAngleChange(1, 0), 0);
    EXPECT_EQ(line.StraightnessMeasure(), 1);
    EXPECT_LT(arch.StraightnessMeasure(), 0.5);
    EXPECT_TRUE(line.PointLiesAlongSection({1.5, 2.0}));
    EXPECT_TRUE(line.PointLiesAlongSection({1.5, 3.0})); // 0.6 off the line
    EXPECT_FALSE(line.PointLiesAlongSection({1.5, 4.0}));
    // (6, 8) is exactly on the line's extension but beyond its end, so being in line is not
    // enough.
    EXPECT_FALSE(line.PointLiesAlongSection({6, 8}));
}

TEST(ContourSection, SubdivisionKeepsTheCurve)
{
    // End tangents 2 atan 2 apart: the piece 0..1 is the curve itself.
    const CContourSection arch = Curve({0, 0}, {5, 10}, {10, 0});
    CContourSection whole;
    arch.SubdivideSection(whole, 0, 1);
    EXPECT_TRUE(whole == arch);
    CContourSection half;
    arch.SubdivideSection(half, 0, 0.5);
    for (double t = 0; t <= 1; t += 0.25) {
        const CBaseMathPoint a = half.GetPointOnSection(t, false);
        // t on the half corresponds to t / 2 on the whole, so the piece must keep the speed of the
        // curve as well as its shape.
        const CBaseMathPoint b = arch.GetPointOnSection(t / 2, false);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
    }
    EXPECT_EQ(half.tag, arch.tag);
    // The half's own control points reach only y = 5; the copied box stays large enough but is not
    // tight.
    EXPECT_EQ(half.sectionRect[3], 10); // the box is copied
    // Tangents within about 5.7 degrees: the control point is the chord middle.
    const CContourSection flat = Curve({0, 0}, {5, 0.2}, {10, 0});
    CContourSection piece;
    flat.SubdivideSection(piece, 0, 1);
    EXPECT_DOUBLE_EQ(piece.controlPoints[1].x, 5);
    EXPECT_DOUBLE_EQ(piece.controlPoints[1].y, 0);
    CContourSection lineHalf;
    Line({0, 0}, {4, 0}).SubdivideSection(lineHalf, 0.25, 0.75);
    EXPECT_DOUBLE_EQ(lineHalf.controlPoints[0].x, 1);
    EXPECT_DOUBLE_EQ(lineHalf.controlPoints[1].x, 3);
}

TEST(ContourSection, EqualityAllowsATenMillionth)
{
    const CContourSection a = Line({0, 0}, {1, 1});
    CContourSection b = a;
    // Exactly 1e-7 still counts as equal; the slightly larger value below does not.
    b.controlPoints[0].x = 1e-7;
    b.controlPoints[2].x = 99; // unused by a line
    EXPECT_TRUE(a == b);
    b.controlPoints[0].x = 1.000001e-7;
    EXPECT_FALSE(a == b);
    CContourSection r = Curve({0, 0}, {5, 5}, {10, 0});
    r.Reverse();
    EXPECT_EQ(r.controlPoints[0].x, 10);
    // The reversed curve covers the same points, but equality compares control points in order.
    EXPECT_FALSE(r == Curve({0, 0}, {5, 5}, {10, 0}));
}

TEST(ContourSection, LinesCrossCurves)
{
    const CContourSection arch = Curve({0, 0}, {5, 10}, {10, 0});
    double t[2] = {-1, -1}, u[2] = {-1, -1};
    // t belongs to the curve and u to the line, so -1 + 12u gives the x of a crossing.
    ASSERT_EQ(arch.LineIntersectBezier3Quad({-1, 2}, {11, 2}, t, u), 2);
    EXPECT_NEAR(arch.GetPointOnSection(t[0], false).y, 2, 1e-9);
    EXPECT_NEAR(arch.GetPointOnSection(t[1], false).y, 2, 1e-9);
    // The first root is (s - qb) / 2qa; with qa < 0 here it is the larger t.
    EXPECT_GT(t[0], t[1]);
    EXPECT_NEAR(-1 + 12 * u[0], arch.GetPointOnSection(t[0], false).x, 1e-9);
    // The crossings lie at x of about 1.13 and 8.87; a line ending at 4 reaches only the first. At
    // height 7 the line passes over the peak of 5.
    EXPECT_EQ(arch.LineIntersect({-1, 2}, {4, 2}, t, u), 1);
    EXPECT_EQ(arch.LineIntersect({-1, 7}, {11, 7}, t, u), 0);
    EXPECT_EQ(arch.LineIntersectBezier3Quad({5, 5}, {5, 5}, t, u), 0);
    // A line section: parameters written even when the crossing lies outside.
    const CContourSection line = Line({0, 0}, {10, 0});
    EXPECT_EQ(line.LineIntersect({5, 1}, {5, 2}, t, u), 0);
    // The lines would meet at (5, 0): halfway along the section and one full length before the
    // other line's start, hence 0.5 and -1. Callers must go by the count, not by whether the
    // parameters changed.
    EXPECT_DOUBLE_EQ(t[0], 0.5);
    EXPECT_DOUBLE_EQ(u[0], -1);
}

TEST(ContourSection, IntersectionTestsBetweenSections)
{
    const CContourSection arch = Curve({0, 0}, {5, 10}, {10, 0});
    const CContourSection dip = Curve({0, 4}, {5, -6}, {10, 4});
    const CContourSection next = Curve({10, 0}, {15, 10}, {20, 0});
    double pa[2], pb[2];
    EXPECT_EQ(CContourSection::Bezier3IntersectsBezier3(arch, dip, pa, pb), 2);
    EXPECT_TRUE(arch.DoesIntersect(dip, 0, true));
    EXPECT_FALSE(arch.DoesIntersect(next, 0, false));
    // The two arches touch at (10, 0) only, and a shared end is no crossing.
    EXPECT_EQ(CContourSection::Bezier3IntersectsBezier3(arch, next, pa, pb), 0);
    EXPECT_TRUE(arch.DoesIntersect(Line({5, -1}, {5, 9}), 0, true));
    // A line and a curve have to give the same answer whichever of them is asked.
    EXPECT_TRUE(Line({5, -1}, {5, 9}).DoesIntersect(arch, 0, false));
    EXPECT_FALSE(Line({0, 0}, {1, 0}).DoesIntersect(Line({2, 0}, {3, 0}), 0, false));
    EXPECT_TRUE(Line({0, 0}, {2, 2}).DoesIntersect(Line({0, 2}, {2, 0}), 0, true));
    // Boxes apart: rejected before any search.
    EXPECT_FALSE(arch.DoesIntersect(Curve({30, 0}, {35, 10}, {40, 0}), 0, true));
    EXPECT_FALSE(arch.DoesIntersect(CContourSection(), 0, false));
}

TEST(ContourSection, CurveBendDirection)
{
    // With y down, running right over a raised control point turns clockwise on the screen.
    EXPECT_TRUE(Curve({0, 0}, {5, -5}, {10, 0}).IsCurveClockwise());
    EXPECT_FALSE(Curve({0, 0}, {5, 5}, {10, 0}).IsCurveClockwise());
}

} // namespace
} // namespace BaseMathFns
