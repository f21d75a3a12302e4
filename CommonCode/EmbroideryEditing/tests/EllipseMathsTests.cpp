// Arc length, equal-arc split, tangent and inside test of the Direve ellipse, with the
// lengths and split angles checked against scipy's own quadrature and elliptic integral.
#include "EmbroideryEditing/InterfaceTools/EllipseMaths.h"
#include "Platform/Foundation/tests/PythonCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using QorSoftware::CommonTypes::PointF;
using QorSoftware::EmbroideryEditing::EllipseMaths;

constexpr float kPi = EllipseMaths::kPi;

EllipseMaths Ellipse(float a, float b, float cx = 0, float cy = 0) { return EllipseMaths{a, b, cx, cy}; }

// On [0, 2] the midpoint and the half width are both 1, so the sample points are 1 plus or minus
// the standard Gauss-Legendre nodes. The integral of 3t² there is 2³ = 8.
TEST(EllipseMaths, IntegralCallsTheFunctionFourTimesOuterPairFirst)
{
    std::vector<float> at;
    const float r = EllipseMaths::CalculateIntegral(
        [&](float t) {
            at.push_back(t);
            return 3.0f * t * t;
        },
        0.0f, 2.0f);
    ASSERT_EQ(at.size(), 4u);
    EXPECT_NEAR(at[0], 1.0f - 0.8611363f, 1e-6);
    EXPECT_NEAR(at[1], 1.0f + 0.8611363f, 1e-6);
    EXPECT_NEAR(at[2], 1.0f - 0.33998105f, 1e-6);
    EXPECT_NEAR(r, 8.0f, 1e-4); // exact for polynomials of degree up to 7
}

TEST(EllipseMaths, CirclePerimeterAndSwappedOrClampedAngles)
{
    const auto c = Ellipse(100, 100);
    EXPECT_NEAR(c.GetArcLength(0, EllipseMaths::kTwoPi), 2 * kPi * 100, 1e-3);
    const auto e = Ellipse(200, 100);
    // Exact equality is intended: limits are put in order and clamped to 0..2π before the
    // integral, so both calls work on the same range.
    EXPECT_EQ(e.GetArcLength(0.3f, 2.5f), e.GetArcLength(2.5f, 0.3f));
    EXPECT_EQ(e.GetArcLength(-1.0f, 1.0f), e.GetArcLength(0.0f, 1.0f));
    EXPECT_EQ(e.GetArcLength(5.0f, 9.0f), e.GetArcLength(5.0f, EllipseMaths::kTwoPi));
    EXPECT_EQ(e.GetArcLength(1.0f, 1.0f), 0.0f);
}

TEST(EllipseMaths, CircleSplitsWithoutRootFinding)
{
    // For a circle the angles are exactly i * 2π / n, so they are compared without a tolerance. A
    // count of zero or less gives an empty list.
    const auto angles = Ellipse(100, 100).SplitEllipse(4, 10);
    ASSERT_EQ(angles.size(), 4u);
    EXPECT_EQ(angles[0], 0.0f);
    EXPECT_EQ(angles[1], EllipseMaths::kTwoPi / 4);
    EXPECT_EQ(angles[2], 2 * EllipseMaths::kTwoPi / 4);
    EXPECT_EQ(angles[3], 3 * EllipseMaths::kTwoPi / 4);
    EXPECT_TRUE(Ellipse(100, 100).SplitEllipse(0, 10).empty());
    EXPECT_TRUE(Ellipse(200, 100).SplitEllipse(-3, 10).empty());
}

TEST(EllipseMaths, StretchedSplitPutsQuartersAtTheEndsAndCrowdsTheFlatSides)
{
    const auto e = Ellipse(200, 100);
    const auto four = e.SplitEllipse(4, 10);
    ASSERT_EQ(four.size(), 4u);
    // Each quarter of an ellipse has the same length, so a split into four lands on multiples of
    // π/2 whatever the radii are.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(four[size_t(i)], i * kPi / 2, 1e-4) << i;
    const auto eight = e.SplitEllipse(8, 10);
    ASSERT_EQ(eight.size(), 8u);
    // The speed is 200 at top and bottom, 100 at the ends: equal lengths take less angle there.
    EXPECT_LT(eight[1], kPi / 4);
    EXPECT_GT(eight[3], 3 * kPi / 4);
}

TEST(EllipseMaths, TangentFollowsTheEllipseClockwise)
{
    const auto e = Ellipse(200, 100);
    struct Case {
        float t, expected;
    } cases[] = {{0, 0}, {kPi / 2, kPi / 2}, {kPi, kPi}, {3 * kPi / 2, 3 * kPi / 2}};
    for (const auto& c : cases) {
        const float angle = e.GetPerpendicularAngle(c.t);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, EllipseMaths::kTwoPi + 1e-6f);
        // The tangent at angle 0 may come out as 0 or just under 2π, which are the same direction.
        // Adding 1e-4 before the remainder carries both to about 1e-4, so neither fails the
        // comparison.
        EXPECT_NEAR(std::fmod(angle + 1e-4f, EllipseMaths::kTwoPi), c.expected + 1e-4f, 1e-3) << c.t;
    }
    // The right end of a 200 x 100 ellipse centred at (10, 20).
    const PointF p = Ellipse(200, 100, 10, 20).PointAt(kPi / 2);
    EXPECT_NEAR(p.x, 210, 1e-3);
    EXPECT_NEAR(p.y, 20, 1e-3);
}

// Points on the curve count as inside: (210, 20) is the right end and (10, -80) lies 100 from the
// centre, while one unit further is outside. An ellipse with a zero radius contains nothing, not
// even its centre, and a NaN coordinate gives false.
TEST(EllipseMaths, InsideTestOnTheCurveAtTheCentreAndWithZeroRadius)
{
    const auto e = Ellipse(200, 100, 10, 20);
    struct Case {
        EllipseMaths ellipse;
        PointF p;
        bool inside;
    } cases[] = {
        {e, {10, 20}, true},   {e, {210, 20}, true},  {e, {10, -80}, true}, {e, {211, 20}, false},
        {e, {10, 121}, false}, {Ellipse(0, 100), {0, 0}, false},            {Ellipse(100, 0), {0, 0}, false},
        {e, {std::numeric_limits<float>::quiet_NaN(), 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.ellipse.PointInEllipse(c.p), c.inside) << c.p.x << "," << c.p.y;
}

// Reads cases of the form "arc:a:b:lo:hi" or "split:a:b:n" and prints one line for each, in the
// order given. An arc prints its length by numerical quadrature and the whole perimeter from the
// elliptic integral, where ellipe takes the squared modulus: 1 - (100 / 200)² = 0.75 for radii 200
// and 100. A split prints n angles, the first 0 and the others found by solving arc(0, t) = i *
// perimeter / n between 0 and 2π.
constexpr char kScipyScript[] = R"(
import sys, math
from scipy.integrate import quad
from scipy.special import ellipe
from scipy.optimize import brentq
for case in sys.argv[1:]:
    kind, *v = case.split(':')
    a, b = float(v[0]), float(v[1])
    speed = lambda t: math.sqrt((a * math.cos(t)) ** 2 + (b * math.sin(t)) ** 2)
    arc = lambda lo, hi: quad(speed, lo, hi, limit=200)[0]
    big, small = max(a, b), min(a, b)
    perimeter = 4 * big * ellipe(1 - (small / big) ** 2)
    if kind == 'arc':
        print('%.9g %.9g' % (arc(float(v[2]), float(v[3])), perimeter))
    else:
        n = int(v[2])
        print(' '.join('%.9g' % (0.0 if i == 0 else brentq(lambda t: arc(0, t) - i * perimeter / n, 0, 2 * math.pi, xtol=1e-12))
                       for i in range(n)))
)";

TEST(EllipseMaths, ArcLengthsAndSplitAnglesMatchScipy)
{
    // Without scipy there is nothing to compare against, so the test is skipped rather than
    // failed.
    if (!QorTest::Python::HaveModules({"scipy"}))
        GTEST_SKIP() << "python3-scipy is not installed";
    struct Arc {
        float a, b, lo, hi;
        double tolerance; // relative; four Gauss-Legendre points per quarter lose most on flat ellipses
    } arcs[] = {{200, 100, 0, EllipseMaths::kTwoPi, 1e-4}, {200, 100, 0.3f, 1.2f, 1e-4}, {100, 250, 1.0f, 4.0f, 1e-4},
                {300, 40, 0.0f, 2.0f, 1e-3},               {57, 58, 2.0f, 6.0f, 1e-6}};
    // The second case is taller than it is wide, so the longer radius is tried on both axes.
    struct Split {
        float a, b;
        int n;
    } splits[] = {{200, 100, 8}, {100, 250, 6}, {300, 120, 12}};
    // Arcs are added before splits, and the loops below must read the output in that same order
    // because the results carry no labels.
    std::string arguments;
    for (const auto& c : arcs)
        arguments += " arc:" + std::to_string(c.a) + ":" + std::to_string(c.b) + ":" + std::to_string(c.lo) + ":" +
                     std::to_string(c.hi);
    for (const auto& c : splits)
        arguments += " split:" + std::to_string(c.a) + ":" + std::to_string(c.b) + ":" + std::to_string(c.n);
    const auto result = QorTest::Python::RunText(kScipyScript, arguments, QorTest::Python::Errors::Shown);
    ASSERT_TRUE(result.ok()) << result.output;
    // Extraction skips spaces and line ends alike, so the numbers form one stream. Each read is
    // asserted, since a short output would otherwise leave zeros to compare with.
    std::istringstream in(result.output);
    for (const auto& c : arcs) {
        double length = 0, perimeter = 0;
        ASSERT_TRUE(in >> length >> perimeter);
        const auto e = Ellipse(c.a, c.b);
        // The tolerance is relative, so it is multiplied by the expected length; the perimeter
        // check uses the same factor.
        EXPECT_NEAR(e.GetArcLength(c.lo, c.hi), length, c.tolerance * length) << c.a << " " << c.b;
        EXPECT_NEAR(e.GetArcLength(0, EllipseMaths::kTwoPi), perimeter, c.tolerance * perimeter);
    }
    for (const auto& c : splits) {
        const auto angles = Ellipse(c.a, c.b).SplitEllipse(c.n, 10);
        ASSERT_EQ(angles.size(), size_t(c.n));
        for (int i = 0; i < c.n; ++i) {
            double expected = 0;
            ASSERT_TRUE(in >> expected);
            // Angles are compared in radians with a fixed tolerance, because the first one is 0
            // and a relative bound would leave it no room.
            EXPECT_NEAR(angles[size_t(i)], expected, 2e-3) << c.a << " " << c.b << " #" << i;
        }
    }
}

} // namespace
