/*
 * Checks the conversion of points into a smooth chain of cubic Bezier segments, and the pixel
 * lines drawn from it. A spline through n points gives 3n - 2 control points, and the handle
 * factor is a third of the tension, so 0.6 gives 0.2. Calls that fill a buffer are first made with
 * a null pointer to learn the size needed. The float, integer, callback and vector forms are held
 * against each other, and three points can also be drawn as an arch with a shape of its own.
 */
#include "Maths/CardinalSpline.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Maths;
using QorSoftware::optional;
using QorSoftware::CommonTypes::PointI;

namespace {

// The spline stores only a pointer to the points, so pts must outlive it. A temporary list works
// only when the spline is used within the same expression.
CCardinalSpline Spline(const std::vector<PointI>& pts, double tension = 0.6)
{
    CCardinalSpline s;
    s.m_count = int32_t(pts.size());
    s.m_points = pts.data();
    s.m_tension = tension;
    return s;
}

// Asks for the count, then fills a buffer of just that size; the second call has to return the
// same count.
std::vector<PointF> FloatChain(const CCardinalSpline& s)
{
    std::vector<PointF> out(size_t(s.GetCardinalSplinePoints(nullptr)));
    EXPECT_EQ(s.GetCardinalSplinePoints(out.data()), int(out.size()));
    return out;
}

// The size check leaves the helper early on a mismatch, which keeps the loop from reading past the
// shorter vector.
void ExpectNear(const std::vector<PointF>& got, const std::vector<PointF>& want, float eps = 1e-5f)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, eps) << i;
        EXPECT_NEAR(got[i].y, want[i].y, eps) << i;
    }
}

} // namespace

TEST(CardinalSpline, TwoPointsGiveHandlesAtAFifthOfTheChord)
{
    const std::vector<PointI> pts{{0, 0}, {10, 0}};
    // The handles lie 10 * 0.2 = 2 in from each end.
    EXPECT_EQ(FloatChain(Spline(pts)), (std::vector<PointF>{{0, 0}, {2, 0}, {8, 0}, {10, 0}}));
    std::vector<PointI> ints(4);
    EXPECT_EQ(Spline(pts).GetCardinalSplinePoints(ints.data()), 4);
    EXPECT_EQ(ints, (std::vector<PointI>{{0, 0}, {2, 0}, {8, 0}, {10, 0}}));
    // One point has no segment, so the count is 0 rather than 1.
    EXPECT_EQ(Spline({{1, 1}}).GetCardinalSplinePoints(nullptr), 0);
}

TEST(CardinalSpline, CollinearPointsUseExtrapolatedNeighbours)
{
    // Virtual neighbours half a spacing beyond each end: -5 and 25.
    const std::vector<PointI> pts{{0, 0}, {10, 0}, {20, 0}};
    // A handle is its point plus or minus a fifth of the distance between the neighbours: 0 + (10
    // + 5) * 0.2 = 3, 10 - (20 - 0) * 0.2 = 6 and 20 - (25 - 10) * 0.2 = 17.
    ExpectNear(FloatChain(Spline(pts)), {{0, 0}, {3, 0}, {6, 0}, {10, 0}, {14, 0}, {17, 0}, {20, 0}});
    // The extrapolated point continues the last step by half: 20 + 10 / 2 = 25.
    EXPECT_EQ(CCardinalSpline::ExtrapolatePoint(pts.data()), (PointI{25, 0}));
}

TEST(CardinalSpline, GivenNeighboursShapeOnlyTheEndHandlesOfLongSplines)
{
    const std::vector<PointI> three{{0, 0}, {10, 0}, {20, 0}};
    const CCardinalSpline s3 = Spline(three);
    std::vector<PointF> ex(7);
    // With three points the given neighbours have no effect, and the result equals the one with
    // extrapolated ends.
    s3.GetCardinalSplinePointsEx(ex.data(), PointF{0, 100}, PointF{0, 100});
    EXPECT_EQ(ex, FloatChain(s3));

    const std::vector<PointI> four{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    const CCardinalSpline s4 = Spline(four);
    const auto plain = FloatChain(s4);
    std::vector<PointF> given(10);
    // An empty optional leaves that end with its extrapolated neighbour. The given one changes
    // only the first handle: x = (10 - 0) * 0.2 = 2 and y = (0 + 50) * 0.2 = 10.
    s4.GetCardinalSplinePointsEx(given.data(), PointF{0, -50}, optional<PointF>());
    EXPECT_NEAR(given[1].x, 2.0f, 1e-5f); // P0 + (P1 - before) * 0.2
    EXPECT_NEAR(given[1].y, 10.0f, 1e-5f);
    for (size_t i = 2; i < 10; ++i)
        EXPECT_EQ(given[i], plain[i]) << i;
    // At the other end x = 30 - (50 - 20) * 0.2 = 24 and y = 0 - (50 - 0) * 0.2 = -10.
    s4.GetCardinalSplinePointsEx(given.data(), optional<PointF>(), PointF{50, 50});
    EXPECT_NEAR(given[8].x, 24.0f, 1e-5f); // P3 - (after - P2) * 0.2
    EXPECT_NEAR(given[8].y, -10.0f, 1e-5f);
}

TEST(CardinalSpline, IntegerHandlesRoundHalfAwayFromZero)
{
    // Tension 1.5 makes the handle factor exactly 0.5.
    const std::vector<PointI> right{{0, 0}, {5, 0}}, left{{0, 0}, {-5, 0}};
    std::vector<PointI> out(4);
    Spline(right, 1.5).GetCardinalSplinePoints(out.data());
    // 5 * 0.5 = 2.5 rounds to 3, and the mirrored -2.5 below rounds to -3, so a mirrored curve
    // stays mirrored in pixels.
    EXPECT_EQ(out[1], (PointI{3, 0}));
    EXPECT_EQ(out[2], (PointI{3, 0})); // 5 - 2.5
    Spline(left, 1.5).GetCardinalSplinePoints(out.data());
    EXPECT_EQ(out[1], (PointI{-3, 0}));
}

TEST(CardinalSpline, CallbackFormMatchesMemberForm)
{
    const std::vector<PointI> pts{{0, 0}, {10, 30}, {40, 35}, {60, -5}, {90, 0}, {95, 40}};
    std::vector<PointF> viaCallback;
    // This form reads the points through one callback by index and emits the chain through
    // another, so it needs no point array. Exact equality means both forms compute alike.
    CCardinalSpline::GetCardinalSplinePoints(
        0.6, uint32_t(pts.size()), [&](uint32_t i) { return PointF{float(pts[i].x), float(pts[i].y)}; },
        [&](float x, float y) { viaCallback.push_back({x, y}); });
    EXPECT_EQ(viaCallback, FloatChain(Spline(pts)));

    // Long splines (16 points and more) keep their handles on the heap; same shape rule.
    std::vector<PointI> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({i * 10, (i % 3) * 7});
    std::vector<PointF> fl(many.size());
    for (size_t i = 0; i < many.size(); ++i)
        fl[i] = {float(many[i].x), float(many[i].y)};
    // The reference takes the tension as double(0.6f), not 0.6. The two differ slightly, and the
    // exact comparison could fail on the last bits.
    EXPECT_EQ(CardinalSplineToCubicBezier(fl.data(), int(fl.size()), false, 0.6f), FloatChain(Spline(many, double(0.6f))));
}

TEST(CardinalSpline, ArchThroughThreePoints)
{
    // The vector starts too long and with odd values, so the comparison below also shows that the
    // call cuts it to the seven points it returns.
    std::vector<PointF> out(12, PointF{9, 9});
    EXPECT_EQ(CCardinalSpline::GetCardinalSplinePoints3Pts(PointF{10, 0}, PointF{0, 10}, PointF{-10, 0}, out), 7u);
    // The handles lie halfway along the sides of the box around the arch: (10, 5) is half the
    // height above the start, and (5, 10) is halfway from the box corner to the top.
    EXPECT_EQ(out, (std::vector<PointF>{{10, 0}, {10, 5}, {5, 10}, {0, 10}, {-5, 10}, {-10, 5}, {-10, 0}}));

    // A rotated chord gives the same arch turned with it.
    CCardinalSpline::GetCardinalSplinePoints3Pts(PointF{0, 10}, PointF{-10, 0}, PointF{0, -10}, out);
    ExpectNear(out, {{0, 10}, {-5, 10}, {-10, 5}, {-10, 0}, {-10, -5}, {-5, -10}, {0, -10}}, 1e-4f);

    const PointF three[] = {{0, 0}, {10, 10}, {20, 0}};
    // The third argument selects the arch, which applies to three points. Without it the same
    // points give a plain spline, also with 3 * 3 - 2 = 7 points.
    EXPECT_EQ(CardinalSplineToCubicBezier(three, 3, true, 0.6f),
              (std::vector<PointF>{{0, 0}, {0, 5}, {5, 10}, {10, 10}, {15, 10}, {20, 5}, {20, 0}}));
    EXPECT_EQ(CardinalSplineToCubicBezier(three, 3, false, 0.6f).size(), 7u);
    EXPECT_TRUE(CardinalSplineToCubicBezier(three, 1, false, 0.6f).empty());
}

TEST(CardinalSpline, DrawCurveToBufferJoinsSegmentsAndTruncatesArches)
{
    const std::vector<PointI> pts{{10, 0}, {1, 5}, {-10, 0}};
    const CCardinalSpline s = Spline(pts);
    // With a null buffer the result is an upper bound; the second call returns the number really
    // written, to which out is then cut.
    const int bound = s.DrawCurveToBuffer(nullptr, -1.0f, true);
    std::vector<PointI> out(size_t(bound), PointI{777, 777});
    const int n = s.DrawCurveToBuffer(out.data(), -1.0f, true);
    ASSERT_LE(n, bound);
    out.resize(size_t(n));

    // Arch points 2.5 and 5.5 and -4.5 truncate toward zero.
    const PointI chain[7] = {{10, 0}, {10, 2}, {5, 5}, {1, 5}, {-4, 5}, {-10, 2}, {-10, 0}};
    std::vector<PointI> expected(64);
    int k = CCardinalSpline::SplitBez4(chain, expected.data(), 0.25f);
    // The second segment starts on the pixel where the first ended. Writing from k - 1 overwrites
    // that pixel with itself, and the - 1 keeps it from being counted twice.
    k += CCardinalSpline::SplitBez4(chain + 3, expected.data() + k - 1, 0.25f) - 1;
    expected.resize(size_t(k));
    EXPECT_EQ(out, expected);

    // One point is written as it is; no points give 0.
    PointI single;
    EXPECT_EQ(Spline({{4, 2}}).DrawCurveToBuffer(&single, 0.25f, false), 1);
    EXPECT_EQ(single, (PointI{4, 2}));
    EXPECT_EQ(Spline({}).DrawCurveToBuffer(nullptr, 0.25f, false), 0);
    CCardinalSpline negative;
    // A negative count is treated like no points, so the missing point pointer is not read.
    negative.m_count = -4;
    EXPECT_EQ(negative.DrawCurveToBuffer(nullptr, 0.25f, false), 0);
}

TEST(CardinalSpline, LagrangeAndParametricPoints)
{
    // The first three values are the nodes and the fourth is the position to evaluate. For node 0
    // the weight is (0.5 - 1)(0.5 - 2) / ((0 - 1)(0 - 2)) = 0.75 / 2 = 0.375, and the three
    // weights add up to 1.
    const double nodes[4] = {0, 1, 2, 0.5};
    EXPECT_DOUBLE_EQ(CCardinalSpline::GetLgMultiplx(0, nodes), 0.375);
    EXPECT_DOUBLE_EQ(CCardinalSpline::GetLgMultiplx(1, nodes), 0.75);
    EXPECT_DOUBLE_EQ(CCardinalSpline::GetLgMultiplx(2, nodes), -0.125);

    const PointI p[4] = {{0, 0}, {10, 5}, {30, 25}, {35, 0}};
    for (double tension : {0.0, 0.25, 0.5, 0.6}) {
        // The curve runs between the two middle points; the outer two only shape it, so the ends
        // hold for each tension tried.
        EXPECT_EQ(GetParametricPoint(p, tension, 0.0), (PointF{10, 5}));
        EXPECT_EQ(GetParametricPoint(p, tension, 1.0), (PointF{30, 25}));
    }
    // Tension 0 gives the same curve as 0.5 instead of a straight line.
    for (double t : {0.1, 0.37, 0.8})
        EXPECT_EQ(GetParametricPoint(p, 0.0, t), GetParametricPoint(p, 0.5, t));
    // Catmull-Rom (tension 0.25) at t = 1/2 of a straight, even run stays on the line.
    const PointI line[4] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    EXPECT_EQ(GetParametricPoint(line, 0.25, 0.5), (PointF{15, 0}));
}
