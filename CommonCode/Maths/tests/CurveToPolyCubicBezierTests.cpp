/*
 * Checks the conversion of curves with smooth and corner points into chains of cubic Bezier
 * points. A chain has one start point, then two handles and an end point for each segment, so k
 * segments take 3k + 1 points. The curve helper feeds points and flags through callbacks to the
 * older open conversion, with tension 0.6, or to the newer one, with a chosen end behaviour.
 * Expected values come from the cardinal spline conversion or small hand-worked cases, and a
 * random test then compares the appending forms with the callback forms.
 */
#include "Maths/CardinalSpline.h"
#include "Maths/CurveToPolyCubicBezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace QorSoftware::Maths;
using Chain = std::vector<PointF>;

namespace {

// Keeps points and corner flags in parallel vectors, which must have the same length. The
// callbacks hold a pointer to this object and read it when called, so they must not outlive it; a
// copied curve makes callbacks to its own data.
struct Curve {
    std::vector<PointF> pts;
    std::vector<bool> corners;
    QorCurvePointFn point() const
    {
        // The checked access throws on an index outside the curve, so a conversion that reads past
        // either end fails the test instead of using stray memory.
        return [this](uint32_t i) { return pts.at(i); };
    }
    QorCurveCornerFn corner() const
    {
        return [this](uint32_t i) { return bool(corners.at(i)); };
    }
    uint32_t n() const { return uint32_t(pts.size()); }
    Chain Old() const { return QorCurveToPolyCubicBezier(point(), corner(), n(), 0.6f); }
    Chain New(EQorCurveToPolyCubicBezierBehaviour b) const { return QorCurveToPolyCubicBezier2(point(), corner(), n(), b); }
};

Curve Smooth(std::vector<PointF> pts)
{
    // The size is read before the move, because braced initialisers run left to right and the
    // points would already be gone when the flags are built.
    const size_t n = pts.size();
    return Curve{std::move(pts), std::vector<bool>(n, false)};
}

void ExpectNear(const Chain& a, const Chain& b, float eps = 1e-4f)
{
    // A size mismatch leaves this helper at once, before the loop could index past the shorter
    // chain.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, eps) << i;
        EXPECT_NEAR(a[i].y, b[i].y, eps) << i;
    }
}

const std::vector<PointF> kFour{{0, 0}, {10, 20}, {30, 25}, {50, 0}};

} // namespace

TEST(CurveToBezierChain, FourSmoothPointsAreOneCardinalSpline)
{
    const Curve c = Smooth(kFour);
    const Chain expected = CardinalSplineToCubicBezier(kFour.data(), 4, false, 0.6f);
    EXPECT_EQ(c.Old(), expected);
    // The newer conversion may differ in rounding, so it is compared within a tolerance while the
    // older one must match exactly.
    ExpectNear(c.New(OpenEnds), expected, 1e-5f);
}

TEST(CurveToBezierChain, ShortRunsAreStraight)
{
    // Three points are too few for a spline run, so both segments are straight and take 7 points.
    // The older form puts handles at 0.33 and 0.66 of each segment: 33 and 66 along x, then 16.5
    // along y. The newer form puts each handle on the nearer end point.
    const Curve c = Smooth({{0, 0}, {100, 0}, {100, 50}});
    const Chain old = c.Old();
    ASSERT_EQ(old.size(), 7u);
    EXPECT_EQ(old[1], (PointF{33, 0}));
    EXPECT_EQ(old[2], (PointF{66, 0}));
    EXPECT_EQ(old[4], (PointF{100, 16.5f}));
    EXPECT_EQ(c.New(OpenEnds), (Chain{{0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 50}, {100, 50}}));

    // Corner at point 2 of five: two runs of three points, four straight segments.
    Curve five = Smooth({{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}});
    five.corners[2] = true;
    EXPECT_EQ(five.Old().size(), 13u);
    const Chain n = five.New(OpenEnds);
    ASSERT_EQ(n.size(), 13u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(n[3 * k + 1], n[3 * k]);
        EXPECT_EQ(n[3 * k + 2], n[3 * k + 3]);
    }
}

TEST(CurveToBezierChain, CornerSplitsIntoTwoSplineRuns)
{
    // The corner at point 3 belongs to both runs, points 0 to 3 and 3 to 6. Each has four points,
    // enough for its own spline.
    Curve c = Smooth({{0, 0}, {10, 10}, {20, 5}, {30, 30}, {40, 5}, {50, 10}, {60, 0}});
    c.corners[3] = true;
    const Chain first = CardinalSplineToCubicBezier(c.pts.data(), 4, false, 0.6f);
    const Chain second = CardinalSplineToCubicBezier(c.pts.data() + 3, 4, false, 0.6f);
    Chain expected = first;
    // Skips the first point of the second chain, since the first chain already ends there: 10 + 9
    // = 19 points.
    expected.insert(expected.end(), second.begin() + 1, second.end());
    EXPECT_EQ(c.Old(), expected);
    ExpectNear(c.New(OpenEnds), expected, 1e-5f);
    // Flags of the ends never matter to the open conversions.
    Curve ends = c;
    ends.corners.front() = ends.corners.back() = true;
    EXPECT_EQ(ends.Old(), expected);
    ExpectNear(ends.New(OpenEnds), expected, 1e-5f);
}

TEST(CurveToBezierChain, WrapAroundClosesSmoothlyWhenEndsMeet)
{
    // A square-ish loop whose last point repeats the first (within 0.009).
    Curve loop = Smooth({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0.009f, 0}});
    const Chain closed = loop.New(WrapAroundIfEndsMeet);
    ASSERT_EQ(closed.size(), 13u); // four segments around the loop
    EXPECT_EQ(closed.front(), (PointF{0, 0}));
    // Smooth across the seam: the handles at point 0 are collinear with it.
    const PointF in = closed[11], out = closed[1];
    // The entries at 1 and 11 are the handles just after and just before the seam. Their cross
    // product is zero when they lie on one line through point 0.
    const float cross = (out.x - closed[0].x) * (closed[0].y - in.y) - (out.y - closed[0].y) * (closed[0].x - in.x);
    // The incoming handle needs no subtraction for its length because the seam point is the
    // origin.
    const float lengths = std::hypot(out.x - closed[0].x, out.y - closed[0].y) * std::hypot(in.x, in.y);
    EXPECT_NEAR(cross / lengths, 0.0f, 1e-3f); // sine of the angle between the handles
    EXPECT_EQ(closed, loop.New(WrapAround));

    Curve apart = loop;
    // The gap of 0.01 already counts as apart, while 0.009 counted as meeting, so the result falls
    // back to open ends.
    apart.pts.back() = {0.01f, 0};
    EXPECT_EQ(apart.New(WrapAroundIfEndsMeet), apart.New(OpenEnds));

    // OpenEnds with a repeated point: an ordinary point, not smoothed across the seam.
    EXPECT_NE(loop.New(OpenEnds), closed);
}

TEST(CurveToBezierChain, WrapAroundWithDistinctEndsHasNoClosingSegment)
{
    const Curve c = Smooth({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {-20, 50}});
    // Wrapping changes only the tangents here. Five points still give four segments, 3 * 4 + 1 =
    // 13 chain points, and the chain stops at the last point.
    const Chain w = c.New(WrapAround);
    ASSERT_EQ(w.size(), 13u); // n - 1 segments
    EXPECT_EQ(w.front(), (PointF{0, 0}));
    EXPECT_EQ(w.back(), (PointF{-20, 50}));
    // Wrapped tangent at the start comes from the last point, not an extrapolation.
    EXPECT_NE(w[1], c.New(OpenEnds)[1]);

    const Curve two = Smooth({{0, 0}, {10, 0}});
    // Two points make one segment of 4 chain points, even when wrapped.
    EXPECT_EQ(two.New(WrapAround).size(), 4u);
}

TEST(CurveToBezierChain, EmptyAndOnePointCurves)
{
    const Curve none = Smooth({});
    const Curve one = Smooth({{3, 3}});
    // The value 9 matches none of the behaviours beside it. With fewer than two points there is no
    // segment, so the chain must be empty whichever value is passed.
    for (auto b : {OpenEnds, WrapAround, WrapAroundIfEndsMeet, EQorCurveToPolyCubicBezierBehaviour(9)}) {
        EXPECT_TRUE(none.New(b).empty());
        EXPECT_TRUE(one.New(b).empty());
    }
    EXPECT_TRUE(none.Old().empty());
    EXPECT_TRUE(one.Old().empty());
}

TEST(CurveToBezierChain, InlinedFormsAppendTheSameFloatsAsTheCallbackForms)
{
    // Random curves of 0 to 40 points with random corners, half of them closed (ends
    // within 0.01), some points NaN or huge; every behaviour, appended after a prefix.
    std::mt19937 random(262);
    // The generator's fixed seed lets a failing round be repeated with the same standard library.
    std::uniform_real_distribution<float> coordinate(-500, 500);
    const float specials[] = {NAN, 3.4e38f, -3.4e38f, 0.0f, -0.0f};
    const PointF prefix{7, 7};
    auto same = [](const Chain& a, const Chain& b) {
        // Compares bytes because NaN never equals itself and 0.0 equals -0.0, so == would reject
        // equal chains and miss a changed sign. The empty check comes first to keep null pointers
        // away from memcmp.
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PointF)) == 0);
    };
    for (int round = 0; round < 20000; ++round) {
        Curve c;
        const uint32_t n = random() % 41;
        for (uint32_t i = 0; i < n; ++i) {
            c.pts.push_back({coordinate(random), coordinate(random)});
            if (random() % 200 == 0)
                c.pts.back().x = specials[random() % 5];
            c.corners.push_back(random() % 3 == 0);
        }
        // Moves the last point to within 0.004 of the first, so the ends-meet path is taken in
        // about half of the larger rounds.
        if (n >= 3 && random() % 2 == 0)
            c.pts.back() = {c.pts.front().x + 0.004f, c.pts.front().y};
        const auto point = [&c](uint32_t i) { return c.pts[i]; };
        // Indexing a vector of bool gives a proxy object; the cast makes the lambda return a plain
        // bool.
        const auto corner = [&c](uint32_t i) { return bool(c.corners[i]); };
        for (auto b : {OpenEnds, WrapAround, WrapAroundIfEndsMeet}) {
            // The prefix would be lost or overwritten if the appending form cleared the vector or
            // wrote from index 0.
            Chain fast{prefix};
            AppendQorCurveToPolyCubicBezier2(point, corner, n, b, fast);
            Chain plain{prefix};
            const Chain chain = c.New(b);
            plain.insert(plain.end(), chain.begin(), chain.end());
            ASSERT_TRUE(same(fast, plain)) << round << " behaviour " << b;
        }
        // Half of the rounds use 0.6, the rest a tension between about -1 and 1, including
        // negative values.
        const float tension = random() % 2 ? 0.6f : coordinate(random) / 500;
        Chain fast{prefix};
        AppendQorCurveToPolyCubicBezier(point, corner, n, tension, fast);
        Chain plain{prefix};
        const Chain chain = QorCurveToPolyCubicBezier(c.point(), c.corner(), n, tension);
        plain.insert(plain.end(), chain.begin(), chain.end());
        ASSERT_TRUE(same(fast, plain)) << round << " open, tension " << tension;
    }
}
