// The curve: Bezier chains and B-splines with their jumps, lengths and runs,
// the edits of the control points and the point queries.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "CurveTestSupport.h"

using curvetest::Cp;
using curvetest::CP;
using curvetest::Line;
using curvetest::Runs;
using C = Curve<float>;

namespace {

// Each test sets control points on a Curve<float>, computes the line and then compares its
// coordinates, jumps, segments or queries with values worked out separately in the test. The order
// matters: ComputeCurve takes the number of points and answers 0 when it accepts the input, and
// until it has done so GetCurveCoordinates answers 1 and gives nothing. Expected values come from
// Bernstein sums, a recursive Cox-de Boor basis or straight lines whose lengths can be read off.
// Straight curves come from Line and Runs; tests that need bends or special flags build their
// points with Cp.
constexpr float kPi = 3.1415927f;

// Coordinates are checked against a double-precision evaluation; the float
// sums may differ from it by a few units in the last place of the largest term.
void ExpectNear(C::Coordinate const& c, double x, double y)
{
    EXPECT_NEAR(c.x, x, 1e-4) << "x";
    EXPECT_NEAR(c.y, y, 1e-4) << "y";
}

// Multiplies before it divides, so every intermediate value is a whole number and the double stays
// exact for small n. Binomial(3, 2) goes 1 * 2 / 1 = 2, then 2 * 3 / 2 = 3; k = 0 skips the loop
// and gives 1.
double Binomial(int n, int k)
{
    double r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// Only the two end points are sharp, so the four points form one cubic piece. The piece is drawn
// in ten samples, t running from 0 to 1 in steps of one ninth.
TEST(Curve, CubicBezierPieceMatchesBernsteinSumsAndMeasuresItsShare)
{
    C c;
    std::vector<CP> cps = {Cp(0, 0, 1), Cp(10, 40, 0), Cp(60, 40, 0), Cp(80, 0, 1)};
    c.SetControlPointVector(cps, C::CURVE_CALCULATION_BEZIER);
    ASSERT_EQ(c.ComputeCurve(10), 0);
    C::Coordinates coords;
    EXPECT_EQ(c.GetCurveCoordinates(coords), 0);
    ASSERT_EQ(coords.size(), 10u);
    float t = 0.0f;
    for (int i = 0; i < 10; ++i) {
        double x = 0, y = 0;
        for (int j = 0; j < 4; ++j) {
            // At t = 0 this relies on pow(0, 0) being 1: only the j = 0 term is left and the sum
            // is the first control point.
            const double b = Binomial(3, j) * std::pow(double(t), j) * std::pow(1.0 - t, 3 - j);
            x += b * cps[j].x;
            y += b * cps[j].y;
        }
        ExpectNear(coords[i], x, y);
        // Nine float additions of 1/9 need not land exactly on 1, so 1.0 - t may end slightly off
        // zero. The whole exponents above accept that even if it is negative.
        t += 1.0f / 9.0f;
    }
    EXPECT_EQ(coords.front().x, 0.0f);
    EXPECT_EQ(coords.front().z, 0.0f);
    // The z of a coordinate holds the drawn length up to it, so the last z has to agree with the
    // length of the whole curve.
    EXPECT_NEAR(coords.back().z, c.GetCurveLength(), 1e-4);
    // The only piece is the whole length; the last point starts no piece.
    C::ControlPoints after;
    c.GetControlPointVector(after);
    EXPECT_FLOAT_EQ(after[0].weight, 1.0f);
    EXPECT_EQ(after[3].weight, 0.0f);
    // A weight of 1 is not a proportional share: 10 points again.
    ASSERT_EQ(c.ComputeCurve(10), 0);
    c.GetCurveCoordinates(coords);
    EXPECT_EQ(coords.size(), 10u);
    EXPECT_FALSE(c.isClosed());
}

// Runs degrees 1, 4, 7 and so on up to the limit, each as a single piece of 17 samples, and allows
// an error that follows the size of the summed terms.
TEST(Curve, BezierPiecesOfEveryDegreeMatchThePlainBernsteinForm)
{
    // The plain form: every power through pow in double, as float.
    for (int degree = 1; degree <= C::kMaxBezierDegree; degree += 3) {
        std::vector<CP> cps;
        for (int i = 0; i <= degree; ++i) {
            // The remainders scatter the points without any random source, so a failure repeats: i
            // = 0 gives (-50, 0), i = 1 gives (-13, 106), i = 3 gives (-40, 140). Just the ends
            // are sharp, which keeps all the points in one piece whatever the degree.
            cps.push_back(Cp(float(i * 37 % 101) - 50.0f, float(i * 53 % 89) * 2.0f, i == 0 || i == degree));
        }
        C c;
        c.SetControlPointVector(cps, C::CURVE_CALCULATION_BEZIER);
        ASSERT_EQ(c.ComputeCurve(17), 0);
        ASSERT_EQ(c.Coords().size(), 17u);
        // Factorials are kept as float, whose range ends after 34!, about 3e38. A higher degree
        // limit would turn the table entries, and the coefficients made from them, into infinity.
        float fact[C::kMaxBezierDegree + 1] = {1.0f};
        for (int k = 1; k <= C::kMaxBezierDegree; ++k) fact[k] = fact[k - 1] * float(k);
        // A step of 1/16 is exact in binary, so t reaches exactly 1 at the last sample and the
        // comparison with 1.0f below holds there.
        float t = 0.0f;
        for (int p = 0; p < 17; ++p) {
            float x = 0.0f, y = 0.0f, scale = 0.0f;
            for (int k = 0; k <= degree; ++k) {
                // The zero-to-the-zero cases, k = 0 at t = 0 here and k = degree at t = 1 on the
                // next line, are written out as 1, so that the end samples give the end points.
                const float tk = t == 0.0f && k == 0 ? 1.0f : float(std::pow(double(t), double(k)));
                const float rest = degree == k && t == 1.0f ? 1.0f : float(std::pow(double(1.0f - t), double(degree - k)));
                // The binomial coefficient comes from the factorials: degree 4 with k = 2 gives 24
                // / (2 * 2) = 6.
                const float b = fact[degree] / (fact[k] * fact[degree - k]) * tk * rest;
                x += b * cps[k].x;
                y += b * cps[k].y;
                // Terms of opposite sign cancel in x but their rounding errors do not, so the
                // tolerance is built from absolute values. A first sample at (-50, 0) gives a
                // scale of 50 and a tolerance of about 2e-5.
                scale += std::fabs(b * cps[k].x) + std::fabs(b * cps[k].y);
            }
            // A last-place difference of a term, summed over the terms.
            const float tolerance = scale * 4e-7f + 1e-30f;
            EXPECT_NEAR(c.Coords()[p].x, x, tolerance) << degree << " " << p;
            EXPECT_NEAR(c.Coords()[p].y, y, tolerance) << degree << " " << p;
            t += 1.0f / 16.0f;
        }
    }
}

// Sharp points at 0, 3, 6 and 9 make three cubic pieces. Point 3 is not connected, so the piece
// from 3 to 6 is left out and the two drawn pieces give 2 * 10 = 20 coordinates.
TEST(Curve, UndrawnPieceBecomesAJumpBetweenTwoSegments)
{
    std::vector<CP> cps;
    for (int i = 0; i < 10; ++i) cps.push_back(Cp(float(i * 10), float(i % 2) * 5.0f, i % 3 == 0, i == 3 ? 0 : 1));
    C c;
    c.SetControlPointVector(cps, C::CURVE_CALCULATION_BEZIER);
    ASSERT_EQ(c.ComputeCurve(10), 0);
    C::Coordinates coords;
    c.GetCurveCoordinates(coords);
    ASSERT_EQ(coords.size(), 20u);
    C::Jumps jumps;
    c.GetJumpContainer(jumps);
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps.front().cpIndex, 3);
    // The jump is recorded at the last coordinate before the gap, index 9; the line goes on at
    // index 10.
    EXPECT_EQ(jumps.front().coordIndex, 9);
    // The running length stands still across the jump, so z counts drawn line only.
    EXPECT_EQ(coords[10].z, coords[9].z);
    EXPECT_NEAR(jumps.front().length, coords[9].z, 1e-4);
    ASSERT_EQ(c.GetSegments().size(), 2u);
    auto const& s0 = c.GetSegments()[0];
    auto const& s1 = c.GetSegments()[1];
    EXPECT_EQ(s0.cpStart, 0);
    EXPECT_EQ(s0.cpEnd, 3);
    EXPECT_EQ(s0.coordStart, 0);
    EXPECT_EQ(s0.coordEnd, 9);
    // The second segment starts at the near side of the jump, control point 3 and coordinate 9,
    // not at control point 6 and coordinate 10 where drawing resumes. Code that walks a segment
    // has to expect the gap as its first step.
    EXPECT_EQ(s1.cpStart, 3);
    EXPECT_EQ(s1.cpEnd, 9);
    EXPECT_EQ(s1.coordStart, 9);
    EXPECT_EQ(s1.coordEnd, 19);
    EXPECT_NEAR(s0.share + s1.share, 1.0f, 1e-6);
    EXPECT_FALSE(c.isSymmetrical());
}

// Here the undrawn piece is the last one, from point 3 to point 6. There are still two segments,
// but the 30 units of drawn line are reported on the second, while the first keeps length and
// share 0.
TEST(Curve, JumpWithNothingAfterItIsNeverMeasured)
{
    std::vector<CP> cps;
    for (int i = 0; i < 7; ++i) cps.push_back(Cp(float(i * 10), 0, i % 3 == 0, i == 3 ? 0 : 1));
    C c;
    c.SetControlPointVector(cps, C::CURVE_CALCULATION_BEZIER);
    ASSERT_EQ(c.ComputeCurve(10), 0);
    ASSERT_EQ(c.GetSegments().size(), 2u);
    EXPECT_EQ(c.GetSegments()[0].share, 0.0f);
    EXPECT_EQ(c.GetSegments()[0].length, 0.0f);
    EXPECT_EQ(c.GetSegments()[1].share, 1.0f);
    EXPECT_NEAR(c.GetSegments()[1].length, 30.0f, 1e-4);
    EXPECT_EQ(c.GetSegments()[1].coordStart, 9);
}

// Three points computed with n = 5 put the end knots at 2n = 10, so sample l lies at t = 10 * l /
// 4. For l = 2, s is 0.5 and the expected point is (50, 50).
TEST(Curve, QuadraticBSplineSamplesTheKnotRangeAndEndsOnTheLastPoint)
{
    C c;
    std::vector<CP> cps = {Cp(0, 0, 0, 1, 1), Cp(50, 100, 0, 1, 1), Cp(100, 0, 0, 1, 1)};
    c.SetControlPointVector(cps, C::CURVE_CALCULATION_BSPLINE);
    ASSERT_EQ(c.ComputeCurve(5), 0);
    C::Coordinates coords;
    c.GetCurveCoordinates(coords);
    ASSERT_EQ(coords.size(), 5u);
    // Knots 0, 0, 0, 10, 10, 10: one quadratic Bezier piece over t / 10.
    for (int l = 0; l < 4; ++l) {
        const double s = l / 4.0;
        ExpectNear(coords[l], 2 * s * (1 - s) * 50 + s * s * 100, 2 * s * (1 - s) * 100);
    }
    EXPECT_EQ(coords.front().x, 0.0f);
    EXPECT_EQ(coords.back().x, 100.0f);
    EXPECT_TRUE(c.isSymmetrical());
}

// Checks a B-spline with uneven weights and a sharp point in the middle against a direct recursive
// evaluation. With n = 8 the knots are 0, 0, 0, 16, 16, 32, 32, 32.
TEST(Curve, RationalBSplineFollowsTheWeightedCoxDeBoorBasis)
{
    // Knots of five points, control point 2 sharp: 0, 0, 0, 2n, 2n, 4n, 4n, 4n.
    const int n = 8;
    std::vector<CP> cps = {Cp(0, 0, 0, 1, 1), Cp(20, 40, 0, 1, 2), Cp(40, 0, 1, 1, 1), Cp(60, 40, 0, 1, 0.5f),
                           Cp(80, 0, 0, 1, 1)};
    C c;
    c.SetControlPointVector(cps, C::CURVE_CALCULATION_BSPLINE);
    ASSERT_EQ(c.ComputeCurve(n), 0);
    C::Coordinates coords;
    c.GetCurveCoordinates(coords);
    const std::vector<double> u = {0, 0, 0, 2.0 * n, 2.0 * n, 4.0 * n, 4.0 * n, 4.0 * n};
    // The lambda calls itself through N, which needs a type that can be named before the
    // initializer ends; auto would not compile here.
    std::function<double(int, int, double)> N = [&](int i, int k, double t) -> double {
        // The knot spans are half open, so at t = 32 every basis function is 0 and the weight sum
        // would be 0 too. That is why the sampling loop below stops one short of the end.
        if (k == 1) return u[i] <= t && t < u[i + 1] ? 1 : 0;
        double r = 0;
        // Repeated knots make this denominator zero. Such a term counts as 0 and has to be
        // skipped, or 0 / 0 would spread NaN through the recursion.
        if (u[i + k - 1] != u[i]) r += N(i, k - 1, t) * (t - u[i]) / (u[i + k - 1] - u[i]);
        if (u[i + k] != u[i + 1]) r += N(i + 1, k - 1, t) * (u[i + k] - t) / (u[i + k] - u[i + 1]);
        return r;
    };
    std::vector<std::pair<double, double>> expected;
    for (int l = 0; l < n - 1; ++l) {
        const double t = double(float(l) / float(n - 1) * float(4 * n));
        double sx = 0, sy = 0, sw = 0;
        for (int i = 0; i < 5; ++i) {
            const double w = N(i, 3, t) * cps[i].weight;
            sx += w * cps[i].x;
            sy += w * cps[i].y;
            sw += w;
        }
        // Dividing by the summed weights makes the curve rational: a control point of weight 2
        // pulls the line twice as hard as one of weight 1.
        expected.emplace_back(sx / sw, sy / sw);
    }
    // The sharp point itself lies on the line, between the samples around it.
    bool sharpFound = false;
    std::size_t e = 0;
    for (C::Coordinate const& p : coords) {
        // The first exact hit on (40, 0) is taken as the inserted sharp point and does not advance
        // e, so the remaining coordinates stay in step with the expected ones. It belongs at t =
        // 16, between sample 3 at about 13.7 and sample 4 at about 18.3.
        if (p.x == 40.0f && p.y == 0.0f && !sharpFound) {
            sharpFound = true;
            continue;
        }
        if (e < expected.size()) ExpectNear(p, expected[e].first, expected[e].second);
        ++e;
    }
    EXPECT_TRUE(sharpFound);
    // Seven expected samples, the sharp point and the end point make nine coordinates. The end
    // point has no entry in expected, so the loop above leaves it uncompared.
    EXPECT_EQ(coords.size(), expected.size() + 2);
}

// With all weights zero a rational sum would divide 0 by 0. The curve has to stay finite and match
// the one whose weights are all 1.
TEST(Curve, BSplineOfZeroWeightsFallsBackToThePlainBasis)
{
    C weighted;
    C zero;
    std::vector<CP> ones = {Cp(0, 0, 0, 1, 1), Cp(30, 60, 0, 1, 1), Cp(90, 30, 0, 1, 1), Cp(120, 0, 0, 1, 1)};
    std::vector<CP> zeros = ones;
    for (CP& cp : zeros) cp.weight = 0.0f;
    weighted.SetControlPointVector(ones, C::CURVE_CALCULATION_BSPLINE);
    zero.SetControlPointVector(zeros, C::CURVE_CALCULATION_BSPLINE);
    ASSERT_EQ(weighted.ComputeCurve(20), 0);
    ASSERT_EQ(zero.ComputeCurve(20), 0);
    C::Coordinates a, b;
    weighted.GetCurveCoordinates(a);
    zero.GetCurveCoordinates(b);
    // Has to stop the test on a mismatch, because the loop indexes b by the size of a.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(std::isfinite(b[i].x) && std::isfinite(b[i].y));
        EXPECT_FLOAT_EQ(a[i].x, b[i].x);
        EXPECT_FLOAT_EQ(a[i].y, b[i].y);
    }
}

// Refused input makes ComputeCurve answer 1: a single point, zero samples, an unknown calculation
// or a piece of too high a degree. The same object is reused, so a refusal must not keep the next
// valid input from being computed.
TEST(Curve, RefusesWhatItCannotCompute)
{
    C c;
    c.SetControlPointVector({Cp(0, 0, 1)}, C::CURVE_CALCULATION_BEZIER);
    EXPECT_EQ(c.ComputeCurve(10), 1);
    c.SetControlPointVector({Cp(0, 0, 1), Cp(10, 0, 1)}, C::CURVE_CALCULATION_BEZIER);
    EXPECT_EQ(c.ComputeCurve(0), 1);
    EXPECT_EQ(c.ComputeCurve(10, static_cast<C::CURVE_CALCULATION>(7)), 1);
    EXPECT_FALSE(c.IsValid());
    C::Coordinates coords;
    EXPECT_EQ(c.GetCurveCoordinates(coords), 1);
    EXPECT_TRUE(coords.empty());
    // A Bezier piece above degree 32 has no coefficients: refused, not drawn wrong.
    std::vector<CP> many;
    // 34 points with sharp ends only make one piece of degree 33, one more than is accepted.
    for (int i = 0; i <= 33; ++i) many.push_back(Cp(float(i), float(i % 2), i == 0 || i == 33));
    c.SetControlPointVector(many, C::CURVE_CALCULATION_BEZIER);
    EXPECT_EQ(c.ComputeCurve(10), 1);
    many.pop_back();
    // After the pop the last point is an inner one and not sharp. Without this the piece would
    // have no end, and a result of 0 would say nothing about degree 32.
    many.back().sharp = 1;
    c.SetControlPointVector(many, C::CURVE_CALCULATION_BEZIER);
    EXPECT_EQ(c.ComputeCurve(10), 0);
    // No sharp point after the first: valid, but nothing to draw.
    c.SetControlPointVector({Cp(0, 0, 1), Cp(10, 0, 0), Cp(20, 0, 0)}, C::CURVE_CALCULATION_BEZIER);
    EXPECT_EQ(c.ComputeCurve(10), 0);
    EXPECT_TRUE(c.IsValid());
    EXPECT_EQ(c.GetCurveLength(), 0.0f);
}

// All cases begin and end at (0, 0), so the flags alone decide. The curve is closed when the first
// point has its closed flag and the second point is connected; the first two rows differ only in
// the last point's connected flag and are both closed.
TEST(Curve, ClosednessTakesTheFlagsOfTheControlPoints)
{
    struct Case {
        int secondConnected;
        int lastConnected;
        int firstClosed;
        bool closed;
    };
    const Case cases[] = {{1, 0, 1, true}, {1, 1, 1, true}, {0, 0, 1, false}, {1, 0, 0, false}, {0, 1, 1, false}};
    for (Case const& k : cases) {
        C c;
        c.SetControlPointVector({Cp(0, 0, 1, 1, 1, k.firstClosed), Cp(50, 50, 0, k.secondConnected, 1),
                                 Cp(100, 0, 0, 1, 1), Cp(0, 0, 1, k.lastConnected, 1)},
                                C::CURVE_CALCULATION_BSPLINE);
        ASSERT_EQ(c.ComputeCurve(10), 0);
        // The message prints the three flags side by side, so 101 names the first row.
        EXPECT_EQ(c.isClosed(), k.closed) << k.secondConnected << k.lastConnected << k.firstClosed;
        // The end points carry the sharp flag in every case, yet they are listed as sharps only
        // when the curve is closed.
        EXPECT_EQ(c.GetSharps().size(), k.closed ? 2u : 0u);
    }
}

// Runs puts the pieces at x 0 to 10, 20 to 30 and 40 to 60. The leader of a group has identicalTo
// -1 and a count that includes itself; a follower holds the index of its leader.
TEST(Curve, EqualRunsAreGroupedBehindTheFirst)
{
    C c = Runs({10, 10, 20}, 11);
    auto const& s = c.GetSegments();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].count, 2);
    EXPECT_EQ(s[0].identicalTo, -1);
    EXPECT_EQ(s[1].identicalTo, 0);
    EXPECT_EQ(s[1].share, s[0].share);
    EXPECT_EQ(s[2].count, 1);
    EXPECT_EQ(s[2].identicalTo, -1);
    // The drawn length is 10 + 10 + 20 = 40 without the jumps, so the last run has 20 / 40 of it.
    EXPECT_NEAR(s[2].share, 0.5f, 1e-6);
    EXPECT_NEAR(c.GetCurveLength(), 40.0f, 1e-4);
}

// An edit that really moves points makes the computed line invalid until the next ComputeCurve;
// one that amounts to nothing has to leave it valid.
TEST(Curve, EditsMoveTheControlPointsAndMakeTheCurveDirty)
{
    C c = Line(100, 11);
    ASSERT_TRUE(c.IsValid());
    // Trivial edits change nothing.
    c.Scale(1.0f, 1.0000005f, 0, 0);
    c.Rotate(720, 0, 0);
    c.Mirror(0, 0, 0, 0);
    EXPECT_TRUE(c.IsValid());

    c.Rotate(-90, 0, 0);
    EXPECT_FALSE(c.IsValid());
    C::ControlPoints cps;
    c.GetControlPointVector(cps);
    C d = Line(100, 11);
    // 270 degrees is the same turn as -90, so both curves must end up with the same points.
    d.Rotate(270, 0, 0);
    C::ControlPoints other;
    d.GetControlPointVector(other);
    EXPECT_FLOAT_EQ(cps[1].x, other[1].x);
    EXPECT_FLOAT_EQ(cps[1].y, other[1].y);
    // The absolute value leaves the sense of rotation open: the end point may lie at y = 100 or y
    // = -100.
    EXPECT_NEAR(std::fabs(cps[1].y), 100.0f, 1e-3);

    C m = Line(100, 11);
    // Mirrors x about 50, so x becomes 100 - x and the two ends change places. This is the flag
    // that GetMirrorX reports.
    m.Mirror(0, 1, 50, 0);
    m.GetControlPointVector(cps);
    EXPECT_FLOAT_EQ(cps[0].x, 100.0f);
    EXPECT_FLOAT_EQ(cps[1].x, 0.0f);
    EXPECT_EQ(m.GetMirrorX(), 1);
    EXPECT_EQ(m.GetMirrorY(), 0);

    C t = Line(100, 11);
    t.Translate(5, -5);
    t.GetControlPointVector(cps);
    EXPECT_FLOAT_EQ(cps[1].x, 105.0f);
    EXPECT_FLOAT_EQ(cps[1].y, -5.0f);
    C::Coordinate centre(1, 2, 3);
    // The centre of a line from (5, -5) to (105, -5) is (55, -5). The caller's z of 3 is not
    // written.
    t.GetCurveCentre(centre);
    EXPECT_FLOAT_EQ(centre.x, 55.0f);
    EXPECT_FLOAT_EQ(centre.y, -5.0f);
    EXPECT_EQ(centre.z, 3.0f);
    C empty;
    // A curve without points leaves the caller's centre as it was.
    empty.GetCurveCentre(centre);
    EXPECT_FLOAT_EQ(centre.x, 55.0f);

    // A copy keeps the computed line.
    C line = Line(100, 11);
    C copy(line);
    C assigned;
    assigned = line;
    C::Coordinates a, b;
    EXPECT_EQ(copy.GetCurveCoordinates(a), 0);
    EXPECT_EQ(assigned.GetCurveCoordinates(b), 0);
    EXPECT_EQ(a.size(), 11u);
    EXPECT_EQ(b.size(), 11u);
}

// Angles run from just above 0 up to and including 2 pi, so the positive x axis reads 2 pi rather
// than 0. A zero vector has no direction and gives pi.
TEST(CurvePointQueries, DirectionsOfTheAxes)
{
    struct Case {
        float dx, dy, angle;
    };
    const Case cases[] = {{1, 0, 2 * kPi}, {0, 1, kPi / 2}, {-1, 0, kPi}, {0, -1, 3 * kPi / 2}, {0, 0, kPi}};
    for (Case const& k : cases) {
        float a = -1;
        C::getAdjustedAngle(k.dx, k.dy, a);
        EXPECT_NEAR(a, k.angle, 1e-6) << k.dx << "," << k.dy;
    }
}

// The line has a coordinate every 10 units. The query answers false when it finds the point and
// true when it does not, the reverse of what a reader may expect.
TEST(CurvePointQueries, PointByArcLengthOnAStraightLine)
{
    C c = Line(100, 11);
    struct Case {
        float distance;
        float x;
        int index;
    };
    // The index names the first coordinate beyond the distance: 25 lies before coordinate 3, while
    // 30 falls exactly on coordinate 3 and already gives 4.
    const Case cases[] = {{0, 0, 1}, {25, 25, 3}, {30, 30, 4}};
    for (Case const& k : cases) {
        int index = -1;
        C::Jumps::const_iterator jump;
        float length = -1;
        C::Coordinate p;
        float angle = -1;
        EXPECT_FALSE(c.getCurvePoint(false, c.Coords(), k.distance, index, jump, length, p, angle));
        EXPECT_NEAR(p.x, k.x, 1e-4);
        EXPECT_NEAR(p.y, 0, 1e-6);
        EXPECT_NEAR(angle, 2 * kPi, 1e-6);
        EXPECT_EQ(index, k.index) << k.distance;
    }
    int index = 0;
    C::Jumps::const_iterator jump;
    float length = 0;
    // These start values show that a failed query leaves the point and the angle alone.
    C::Coordinate p(7, 7, 7);
    float angle = 9;
    EXPECT_TRUE(c.getCurvePoint(false, c.Coords(), 101, index, jump, length, p, angle));
    EXPECT_TRUE(c.getCurvePoint(false, {}, 1, index, jump, length, p, angle));
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(angle, 9.0f);
    // Walking from coordinate 2.
    EXPECT_FALSE(c.getCurvePoint(c.Coords().begin() + 2, 15, p, angle));
    EXPECT_NEAR(p.x, 35, 1e-4);
    EXPECT_TRUE(c.getCurvePoint(c.Coords().begin() + 2, 81, p, angle));
}

// The first argument is a distance along the line, the second the straight distance from that
// point to the end point. The returned length is measured from the start of the curve, 10 + 20 =
// 30.
TEST(CurvePointQueries, ChordDistanceFromAPointOnTheLine)
{
    C c = Line(100, 11);
    float length = 0;
    C::Coordinate s, e;
    EXPECT_EQ(c.getCurvePointRadius(10, 20, length, s, e), 0);
    EXPECT_NEAR(s.x, 10, 1e-4);
    EXPECT_NEAR(e.x, 30, 0.0005 * 10);
    EXPECT_NEAR(length, 30, 0.01);
    // Ahead on the start point's own step.
    EXPECT_EQ(c.getCurvePointRadius(12, 3, length, s, e), 0);
    EXPECT_NEAR(s.x, 12, 1e-4);
    EXPECT_NEAR(e.x, 15, 0.01);
    C empty;
    EXPECT_EQ(empty.getCurvePointRadius(0, 1, length, s, e), 1);
}

// Two straight pieces meet at a right angle. The direction at the corner has to halve the turn
// from +x to +y, which makes it pi / 4.
TEST(CurvePointQueries, BisectorAtACorner)
{
    C c;
    c.SetControlPointVector({Cp(0, 0, 1), Cp(10, 0, 1), Cp(10, 10, 1)}, C::CURVE_CALCULATION_BEZIER);
    ASSERT_EQ(c.ComputeCurve(3), 0);
    // Pieces repeat the corner: coordinates 0 (0,0), 1 (5,0), 2 (10,0), 3 (10,0), 4 (10,5), 5 (10,10).
    ASSERT_EQ(c.Coords().size(), 6u);
    C::Coordinate p;
    float angle = 0;
    c.getCurvePointSharp(c.Coords().begin() + 3, p, angle);
    EXPECT_FLOAT_EQ(p.x, 10);
    float out = 0, in = 0;
    C::getAdjustedAngle(0, 1, out);
    C::getAdjustedAngle(1, 0, in);
    EXPECT_NEAR(std::fabs(angle - out), kPi / 4, 1e-5);
    // The first check alone would also accept 3 pi / 4; the two together leave only pi / 4. The
    // added 4 pi keeps the argument positive, because fmod takes the sign of its first argument.
    EXPECT_NEAR(std::fmod(angle - in + 4 * kPi, 2 * kPi), kPi / 4, 1e-5);
    // At the second coordinate there is nothing two back: the first serves.
    angle = -1;
    c.getCurvePointSharp(c.Coords().begin() + 1, p, angle);
    EXPECT_NEAR(angle, 2 * kPi, 1e-5);
    EXPECT_FLOAT_EQ(p.x, 5);
    // The length up to the corner stops on its first copy.
    C::CoordinateIterator to;
    C::ControlPoints cps;
    c.GetControlPointVector(cps);
    EXPECT_NEAR(c.getLengthSegment(cps.cbegin() + 1, c.Coords().begin(), to), 10, 1e-5);
    EXPECT_EQ(to - c.Coords().begin(), 2);
}

} // namespace
