/*
 * Checks the splitting of cubic Bezier curves and their replacement, in place within a point list,
 * by a chain of quadratics. CubicAt gives the reference points on the cubic, and CheckConverted
 * verifies the list layout and counts the quadratics. The cases go from curves that one quadratic
 * can match, through one that needs a single halving, to strong curves where the count is capped,
 * and end with input that has to be left alone.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/CubicToQuadratic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace QorSoftware::Lettering {
namespace {

using Points = std::vector<PointF>;

// Evaluates the Bernstein form in double and rounds only the result to float, so the reference
// loses little precision of its own.
PointF CubicAt(const Points& c, double t)
{
    const double u = 1 - t;
    auto f = [&](float a, float b, float cc, float d) {
        return float(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * cc + t * t * t * d);
    };
    return PointF{f(c[0].x, c[1].x, c[2].x, c[3].x), f(c[0].y, c[1].y, c[2].y, c[3].y)};
}

// Checks the layout of a converted cubic and returns its number of quadratics.
int CheckConverted(const Points& cubic, const Points& out)
{
    // A quadratic is stored as start, control, control again and end, and neighbours share their
    // joint. A chain of k quadratics thus has 3k + 1 points: one gives 4 and two give 7, with the
    // doubled controls at indices 1 and 4.
    EXPECT_EQ((out.size() - 1) % 3, 0u);
    EXPECT_EQ(out.front(), cubic[0]);
    EXPECT_EQ(out.back(), cubic[3]);
    for (size_t g = 1; g + 2 < out.size(); g += 3)
        EXPECT_EQ(out[g], out[g + 1]) << g;
    return int((out.size() - 1) / 3);
}

TEST(CubicToQuadratic, SplitFollowsDeCasteljauAndRefusesBadInput)
{
    const Points cubic{{0, 0}, {0, 30}, {60, 30}, {60, 0}};
    Points first{{7, 7}};
    Points second{{8, 8}};
    // The three refused calls cover a parameter above 1, one below 0 and a cubic with only three
    // points. The marker points (7, 7) and (8, 8) show that neither output is touched.
    SplitCubicBezierCurve(cubic, 1.5, first, second);
    SplitCubicBezierCurve(cubic, -0.1, first, second);
    SplitCubicBezierCurve(Points(cubic.begin(), cubic.begin() + 3), 0.5, first, second);
    EXPECT_EQ(first, (Points{{7, 7}}));
    EXPECT_EQ(second, (Points{{8, 8}}));

    // A valid split replaces the markers rather than appending to them. The shared joint is the
    // cubic's point at 0.25, here (9.375, 16.875).
    SplitCubicBezierCurve(cubic, 0.25, first, second);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(first[0], cubic[0]);
    EXPECT_EQ(second[3], cubic[3]);
    EXPECT_EQ(first[3], second[0]);
    const PointF mid = CubicAt(cubic, 0.25);
    EXPECT_FLOAT_EQ(first[3].x, mid.x);
    EXPECT_FLOAT_EQ(first[3].y, mid.y);
}

TEST(CubicToQuadratic, NearQuadraticCubicsBecomeOneQuadratic)
{
    struct Case {
        const char* name;
        Points cubic;
        PointF control;
    };
    const Case cases[] = {
        // P1 = P0 + 2/3 (C - P0), P2 = P3 + 2/3 (C - P3) with C = (30, 60).
        {"quadratic in disguise", {{0, 0}, {20, 40}, {50, 40}, {90, 0}}, {30, 60}},
        {"straight at the thirds", {{0, 0}, {30, 0}, {60, 0}, {90, 0}}, {45, 0}},
        {"a point", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Points list = c.cubic;
        ConvertCubicBezierToQuadraticBezierAdaptive(list, 0, 1);
        ASSERT_EQ(CheckConverted(c.cubic, list), 1);
        // The control comes from (3 P1 - P0) / 2, which agrees with (3 P2 - P3) / 2 for these
        // curves. In the straight case both give (90 - 0) / 2 = 45 and (180 - 90) / 2 = 45.
        EXPECT_NEAR(list[1].x, c.control.x, 1e-4);
        EXPECT_NEAR(list[1].y, c.control.y, 1e-4);
    }
}

TEST(CubicToQuadratic, ModerateCurvesAreHalved)
{
    // Qs = (0, 30), Qe = (20, 30): d = 20 lies between 10.39 and 83.14.
    const Points cubic{{0, 0}, {0, 20}, {20, 20}, {20, 0}};
    // Qs is (3 P1 - P0) / 2 and Qe is (3 P2 - P3) / 2, the controls that the start and the end of
    // the cubic would each ask for. The further they lie apart, the worse a single quadratic fits.
    Points list = cubic;
    ConvertCubicBezierToQuadraticBezierAdaptive(list, 0, 1);
    ASSERT_EQ(CheckConverted(cubic, list), 2);
    // Index 3 is the joint of the two quadratics and must be the cubic's midpoint, here (10, 15).
    const PointF half = CubicAt(cubic, 0.5);
    EXPECT_FLOAT_EQ(list[3].x, half.x);
    EXPECT_FLOAT_EQ(list[3].y, half.y);
}

TEST(CubicToQuadratic, StrongCurvesStayCloseWithAtMostElevenQuadratics)
{
    const Points cubics[] = {
        {{0, 0}, {2000, 3000}, {-2000, 3000}, {0, 0}},   // a loop
        {{0, 0}, {0, 700}, {700, 700}, {700, 0}},        // a deep arch
        {{0, 0}, {5000, 0}, {0, 5000}, {5000, 5000}},    // an S
        {{0, 0}, {1e6f, 1e6f}, {-1e6f, 1e6f}, {1, 0}},   // far beyond the depth limit
    };
    for (const Points& cubic : cubics) {
        Points list = cubic;
        // Points around the cubic move along untouched.
        list.insert(list.begin(), PointF{-1, -1});
        // With a marker on either side the cubic starts at index 1, so the conversion must replace
        // just its four points and shift the trailing marker along.
        list.push_back(PointF{-2, -2});
        ConvertCubicBezierToQuadraticBezierAdaptive(list, 1, 1);
        EXPECT_EQ(list.front(), (PointF{-1, -1}));
        EXPECT_EQ(list.back(), (PointF{-2, -2}));
        const Points out(list.begin() + 1, list.end() - 1);
        const int count = CheckConverted(cubic, out);
        EXPECT_GE(count, 2);
        EXPECT_LE(count, 11);
    }
    // The arch's quadratics follow it: each joint lies on the cubic.
    const Points arch{{0, 0}, {0, 700}, {700, 700}, {700, 0}};
    Points list = arch;
    ConvertCubicBezierToQuadraticBezierAdaptive(list, 0, 1);
    // Starts at the first joint and stops before the final end point. The distance is to the
    // nearest of 1001 samples rather than to the curve itself, which the limit of 1.0 has to allow
    // for.
    for (size_t g = 3; g + 1 < list.size(); g += 3) {
        double best = 1e9;
        for (int k = 0; k <= 1000; ++k) {
            const PointF p = CubicAt(arch, k / 1000.0);
            best = std::min(best, std::hypot(double(p.x - list[g].x), double(p.y - list[g].y)));
        }
        EXPECT_LT(best, 1.0) << g;
    }
}

TEST(CubicToQuadratic, OutOfRangeIndexLeavesTheListAlone)
{
    // Index 0 is refused because a cubic needs four points and the list has three; index -1 is
    // refused as negative.
    Points list{{0, 0}, {1, 1}, {2, 2}};
    ConvertCubicBezierToQuadraticBezierAdaptive(list, 0, 1);
    ConvertCubicBezierToQuadraticBezierAdaptive(list, -1, 1);
    EXPECT_EQ(list.size(), 3u);
}

} // namespace
} // namespace QorSoftware::Lettering
