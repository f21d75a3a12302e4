/*
 * Checks the area, point-in-polygon, rectangle, bounding and scaling functions with values that
 * can be worked out by hand. The square constants describe one 10 x 10 square and differ in
 * direction and closing point, which separates the effects of the two. Where a faster form exists,
 * it is compared with a plain one over seeded random input: CPointInPolygonTest against
 * CheckPointInPolygon, and the cubic bounds against their Plain version. Those two tests also use
 * extreme coordinates or non-finite values, where the two forms could most easily drift apart.
 */
#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using namespace QorSoftware::Maths;

namespace {
const PointI kSquare[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const PointI kSquareReversed[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
const PointI kSquareClosed[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
} // namespace

TEST(PolygonArea, SignFollowsOrientationAndClosingPointIsIgnored)
{
    // Right along the top and then down is the positive direction, so the reversed list gives -100
    // until the last argument asks for the magnitude.
    EXPECT_FLOAT_EQ(AreaOfPolygon(kSquare, 4, false), 100.0f);
    EXPECT_FLOAT_EQ(AreaOfPolygon(kSquareReversed, 4, false), -100.0f);
    EXPECT_FLOAT_EQ(AreaOfPolygon(kSquareReversed, 4, true), 100.0f);
    EXPECT_FLOAT_EQ(AreaOfPolygon(kSquareClosed, 5, false), 100.0f);
    // Fewer than three points enclose nothing, and a null pointer gives 0 whatever count comes
    // with it.
    EXPECT_FLOAT_EQ(AreaOfPolygon(kSquare, 2, false), 0.0f);
    EXPECT_FLOAT_EQ(AreaOfPolygon(static_cast<const PointI*>(nullptr), 7, false), 0.0f);
    const PointF tri[] = {{0, 0}, {4, 0}, {0, 3}};
    EXPECT_FLOAT_EQ(AreaOfPolygon(tri, 3, false), 6.0f);
}

TEST(PointInPolygon, CrossingRuleIncludesLeftAndTopEdges)
{
    struct Case {
        PointI p;
        bool inside;
    } cases[] = {{{5, 5}, true}, {{0, 5}, true}, {{10, 5}, false}, {{5, 0}, true}, {{5, 10}, false}, {{-1, 5}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CheckPointInPolygon(kSquare, 4, c.p), c.inside) << c.p;
        EXPECT_EQ(CheckPointInPolygon(kSquareClosed, 5, c.p), c.inside) << c.p;
    }
    EXPECT_FALSE(CheckPointInPolygon(kSquare, 0, {5, 5}));
    EXPECT_FALSE(CheckPointInPolygon(kSquare, -3, {5, 5}));
}

// The prepared test answers as the plain one for every point: random polygons of every
// size, zig-zags across their whole height (each edge in many rows), horizontal runs,
// repeated points and the ends of the coordinate range.
TEST(PointInPolygonTest, AnswersAsTheOracle)
{
    std::mt19937 random(129);
    // Gives -range to range inclusive; for 100, a remainder of 0 to 200 less 100. The remainder is
    // cast to int before the subtraction, which would wrap if done unsigned.
    const auto coordinate = [&](int range) { return int(random() % uint32_t(2 * range + 1)) - range; };
    std::vector<std::vector<PointI>> polygons = {{}, {{3, 3}}, {{0, 0}, {10, 10}}, {kSquare, kSquare + 4},
                                                 {kSquareClosed, kSquareClosed + 5}};
    for (int n : {3, 4, 7, 50, 1000, 5000}) {
        std::vector<PointI> p;
        for (int i = 0; i < n; ++i)
            p.push_back({coordinate(100), coordinate(100)});
        polygons.push_back(p);
    }
    std::vector<PointI> zigzag, flat, far;
    // In flat, i / 3 repeats a point three times (i = 3, 4 and 5 give (1, 5)), which makes edges
    // of zero length. In far, neighbouring points can lie almost 2^32 apart, so a coordinate
    // difference does not fit in 32 bits.
    for (int i = 0; i < 3000; ++i) {
        zigzag.push_back({i, i % 2 ? 100 : -100});
        flat.push_back({i / 3, (i / 3) % 2 ? 5 : -5});
        far.push_back({i % 2 ? INT32_MAX : INT32_MIN + i, i % 3 ? INT32_MAX - i : INT32_MIN});
    }
    polygons.push_back(zigzag);
    polygons.push_back(flat);
    polygons.push_back(far);
    for (const auto& polygon : polygons) {
        // Built once per polygon and then asked for each probe, as a prepared test is meant to be
        // used. The first polygon is empty, so its data pointer may be null.
        const CPointInPolygonTest prepared(polygon.data(), int(polygon.size()));
        std::vector<PointI> probes;
        for (int k = 0; k < 1000; ++k)
            probes.push_back({coordinate(120), coordinate(120)});
        // On and beside some 300 of the points.
        const size_t step = polygon.size() / 300 + 1;
        // With 5000 points the step is 17, which visits 295 vertices; below 300 points the step is
        // 1 and each vertex is probed.
        for (size_t i = 0; i < polygon.size(); i += step) {
            const PointI v = polygon[i];
            probes.push_back(v);
            // The checks keep the neighbouring probe inside the int range, since far holds
            // vertices at both of its ends and signed overflow is undefined.
            probes.push_back({v.x < INT32_MAX ? v.x + 1 : v.x, v.y});
            probes.push_back({v.x, v.y > INT32_MIN ? v.y - 1 : v.y});
        }
        probes.push_back({INT32_MIN, INT32_MIN});
        probes.push_back({INT32_MAX, INT32_MAX});
        probes.push_back({0, INT32_MAX - 1});
        for (const auto& q : probes)
            ASSERT_EQ(prepared.Contains(q), CheckPointInPolygon(polygon.data(), int(polygon.size()), q))
                << polygon.size() << " points, probe " << q.x << " " << q.y;
    }
    // A null pointer with a positive count and a valid pointer with a negative count both act as
    // an empty polygon.
    const CPointInPolygonTest none(nullptr, 5);
    EXPECT_FALSE(none.Contains({0, 0}));
    const CPointInPolygonTest negative(kSquare, -1);
    EXPECT_FALSE(negative.Contains({5, 5}));
}

TEST(PointInPolygon, WindingRuleWithHoles)
{
    const PointI outer[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const PointI innerOpposite[] = {{40, 40}, {40, 60}, {60, 60}, {60, 40}};
    const PointI innerSame[] = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
    // The outer square winds once around (50, 50) and the opposite inner one takes that back, so
    // the sum is 0 and the point is outside. With innerSame the sum is 2, and a nonzero sum counts
    // as inside.
    EXPECT_FALSE(PointInPolygons_Winding({{outer, 4}, {innerOpposite, 4}}, PointI{50, 50}));
    EXPECT_TRUE(PointInPolygons_Winding({{outer, 4}, {innerOpposite, 4}}, PointI{20, 50}));
    EXPECT_TRUE(PointInPolygons_Winding({{outer, 4}, {innerSame, 4}}, PointI{50, 50}));
    EXPECT_FALSE(PointInPolygons_Winding({{outer, 4}}, PointI{150, 50}));
    EXPECT_FALSE(PointInPolygons_Winding({{outer, 2}}, PointI{50, 50})) << "two-point outlines are skipped";

    const PointF outerF[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    EXPECT_TRUE(PointInPolygons_Winding({{outerF, 5}}, PointF{50.5f, 1.5f}));
    EXPECT_FALSE(PointInPolygons_Winding({{outerF, 5}}, PointF{-0.5f, 50.0f}));
}

TEST(PointInRect, TrianglesAndRectangleCornersCount)
{
    const RectF r{0, 0, 10, 10};
    // Corners on all four sides are inside here, unlike in CheckPointInPolygon, which leaves out
    // the right and bottom edges.
    for (PointI p : {PointI{5, 5}, PointI{0, 0}, PointI{10, 0}, PointI{10, 10}, PointI{0, 10}})
        EXPECT_TRUE(IsPointInsideRect(r, p)) << p;
    EXPECT_FALSE(IsPointInsideRect(r, {11, 5}));
    // A diamond given by its corners.
    EXPECT_TRUE(IsPointInsideRect(PointF{5, 0}, PointF{10, 5}, PointF{5, 10}, PointF{0, 5}, {5, 5}));
    EXPECT_FALSE(IsPointInsideRect(PointF{5, 0}, PointF{10, 5}, PointF{5, 10}, PointF{0, 5}, {1, 1}));
    // The value is twice the signed area: this triangle covers 0.5.
    EXPECT_FLOAT_EQ(Sign3({0, 0}, {1, 0}, {0, 1}), 1.0f);
}

TEST(BoundingRectangle, EmptyAndInclusive)
{
    // With no points the lows lie above the highs, so a caller can recognise the empty result by
    // left > right.
    EXPECT_EQ(GetBoundingRectangle(kSquare, 0), (RectI{1073741823, 1073741823, -1073741823, -1073741823}));
    const PointI one[] = {{3, 4}};
    EXPECT_EQ(GetBoundingRectangle(one, 1), (RectI{3, 4, 3, 4}));
    const PointI pts[] = {{3, 4}, {-2, 9}, {7, -1}};
    EXPECT_EQ(GetBoundingRectangle(pts, 3), (RectI{-2, -1, 7, 9}));
}

TEST(CubicBezierBounds, TakesTheCurveExtremesNotTheControlPoints)
{
    // At t = 0.5 the bulge reaches (0 + 3 * 10 + 3 * 10 + 0) / 8 = 7.5, short of its control value
    // 10. The evenly spaced flat values make a straight run from 0 to 3.
    const float bulge[] = {0, 10, 10, 0}, flat[] = {0, 1, 2, 3};
    float lo = 0, hi = 0, lo2 = 0, hi2 = 0;
    UpdateBoundsWithCubicBezier(bulge, flat, lo, lo2, hi, hi2);
    EXPECT_FLOAT_EQ(hi, 7.5f);
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_FLOAT_EQ(lo2, 0.0f);
    EXPECT_FLOAT_EQ(hi2, 3.0f);

    // Integer form: an empty rectangle starts a fresh bound; extremes round outwards.
    const PointI seg[] = {{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    // Must start from the empty constant: a zeroed rectangle would already count as a bound
    // containing the origin.
    RectI r = kEmptyBoundingRectangle;
    UpdateBoundsWithCubicBezier(seg, r);
    EXPECT_EQ(r, (RectI{0, 0, 30, 8})); // y peaks at 7.5
    // Only widens.
    RectI big{-5, -5, 50, 50};
    UpdateBoundsWithCubicBezier(seg, big);
    EXPECT_EQ(big, (RectI{-5, -5, 50, 50}));
}

TEST(FitRect, KeepsAspectRatioAndCentres)
{
    // The scale is min(100 / 200, 100 / 100) = 0.5, giving 100 x 50. The spare height of 50 is
    // split evenly, so top is 25 and bottom 75.
    EXPECT_EQ(FitRectInsideRect({0, 0, 200, 100}, {0, 0, 100, 100}), (RectI{0, 25, 100, 75}));
    EXPECT_EQ(FitRectInsideRect({0, 0, 100, 200}, {0, 0, 100, 100}), (RectI{25, 0, 75, 100}));
    // Degenerate sources give a zero extent, never a division by zero.
    EXPECT_EQ(FitRectInsideRect({0, 0, 0, 50}, {0, 0, 100, 100}), (RectI{50, 0, 50, 100}));
    EXPECT_EQ(FitRectInsideRect({0, 0, 0, 0}, {0, 0, 100, 100}), (RectI{50, 0, 50, 100}));
}

TEST(ImageScale, BetweenSmallestAndLargest)
{
    // The larger side is brought down to 2000: 2000 / 4000 = 0.5.
    EXPECT_DOUBLE_EQ(GetScaleForImageMinMaxDimension(4000, 3000, 500, 2000), 0.5);
    // The smaller side is brought up to 500: 500 / 200 = 2.5.
    EXPECT_DOUBLE_EQ(GetScaleForImageMinMaxDimension(300, 200, 500, 2000), 2.5);
    EXPECT_DOUBLE_EQ(GetScaleForImageMinMaxDimension(1000, 800, 500, 2000), 1.0);
    // The limits conflict: the smaller side asks for 5, which would make the larger 5000. The
    // upper limit wins with 2000 / 1000 = 2.
    EXPECT_DOUBLE_EQ(GetScaleForImageMinMaxDimension(100, 1000, 500, 2000), 2.0);
}

TEST(CubicBezierBounds, SkippingCubicsInsideTheBoundsLeavesThePlainBoundsBitForBit)
{
    // Bounds a little outside the controls (from 2^-30 to 2^-8 of their size) reach
    // both sides of the skip's margin; random, huge, tiny and non-finite values.
    std::mt19937 random(262);
    std::uniform_real_distribution<float> unit(-1, 1);
    const float scales[] = {1.0f, 1000.0f, 3e37f, 1e-38f, 1e-44f};
    const float specials[] = {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 3.4e38f};
    int skippedAxes = 0;
    for (int round = 0; round < 200000; ++round) {
        const float scale = scales[random() % 5];
        float x[4], y[4];
        for (int k = 0; k < 4; ++k) {
            x[k] = unit(random) * scale;
            // About a third of the y values sit within a millionth of the scale from x, so the two
            // axes often carry nearly equal data.
            y[k] = random() % 3 == 0 ? x[k] + unit(random) * scale * 1e-6f : unit(random) * scale;
        }
        if (random() % 100 == 0)
            x[random() % 4] = specials[random() % 6];
        // Sets bounds around the control values. In about a quarter of the calls the low bound
        // moves inwards instead, so a control value lies outside it and the curve may really widen
        // the bounds.
        auto around = [&](const float* p, float& low, float& high) {
            low = std::min(std::min(p[0], p[1]), std::min(p[2], p[3]));
            high = std::max(std::max(p[0], p[1]), std::max(p[2], p[3]));
            const float size = std::max(std::fabs(low), std::fabs(high));
            low -= size * std::ldexp(1.0f, -int(8 + random() % 23)) * (random() % 4 == 0 ? -1.0f : 1.0f);
            high += size * std::ldexp(1.0f, -int(8 + random() % 23));
        };
        float fast[4], plain[4];
        around(x, fast[0], fast[2]);
        around(y, fast[1], fast[3]);
        std::copy(fast, fast + 4, plain);
        // Has to run before the update below, which may change the bounds in fast that decide
        // whether an axis is skipped.
        skippedAxes += CubicValuesStrictlyInside(x, fast[0], fast[2]) + CubicValuesStrictlyInside(y, fast[1], fast[3]);
        UpdateBoundsWithCubicBezier(x, y, fast[0], fast[1], fast[2], fast[3]);
        UpdateBoundsWithCubicBezierPlain(x, y, plain[0], plain[1], plain[2], plain[3]);
        // Compares bytes because == would reject equal NaN results and accept 0 against -0.
        ASSERT_EQ(std::memcmp(fast, plain, sizeof fast), 0) << round;
    }
    EXPECT_GT(skippedAxes, 20000); // the skip was taken, not only the plain path
}
