/*
 * Checks how cubic Bezier curves are cut into points: flattening through a callback or into an
 * array, flattening to whole pixels, the bounds of a chain, halving each segment of a chain and
 * inserting one point at a chosen t. Most expected values follow from repeated midpoints, so a
 * segment's middle is (P0 + 3 P1 + 3 P2 + P3) / 8. In a chain, neighbouring segments share an end
 * point, so k segments take 3k + 1 points. The exact comparisons rely on inputs whose halves and
 * quarters a float holds without rounding.
 */
#include "Maths/BezierSubdivision.h"
#include "Maths/CardinalSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware::Maths;
using QorSoftware::CommonTypes::PointI;

namespace {

// Collects the emitted points in call order; s holds the four control points as x, y pairs, P0
// first.
std::vector<PointF> Flatten(const float s[8], float tolerance)
{
    std::vector<PointF> out;
    SubdivideCubicBezier(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7],
                         [&](float x, float y) { out.push_back({x, y}); }, tolerance);
    return out;
}

} // namespace

TEST(BezierSubdivision, StraightAndClosedSegmentsAreFlatAtOnce)
{
    const float straight[8] = {0, 0, 1, 0, 2, 0, 30, 0};
    // An accepted piece gives one point, its middle, between the two ends of the curve. Here x =
    // (0 + 3 * 1 + 3 * 2 + 30) / 8 = 39 / 8 = 4.875, not the chord's middle 15.
    EXPECT_EQ(Flatten(straight, 0.25f), (std::vector<PointF>{{0, 0}, {4.875f, 0}, {30, 0}}));
    // Tolerance 0 still accepts control points exactly on the chord.
    EXPECT_EQ(Flatten(straight, 0.0f).size(), 3u);

    // End equals start: dx = dy = 0, so the whole loop is one accepted piece.
    const float loop[8] = {0, 0, 1000, 0, 1000, 1000, 0, 0};
    const auto pts = Flatten(loop, 0.25f);
    ASSERT_EQ(pts.size(), 3u);
    // x = (3 * 1000 + 3 * 1000) / 8 = 750 and y = 3 * 1000 / 8 = 375.
    EXPECT_EQ(pts[1], (PointF{750, 375}));
}

TEST(BezierSubdivision, PointsComeInCurveOrderWithinTolerance)
{
    const float s[8] = {0, 0, 0, 100, 100, 100, 100, 0};
    const auto pts = Flatten(s, 0.25f);
    ASSERT_GT(pts.size(), 10u);
    EXPECT_EQ(pts.front(), (PointF{0, 0}));
    EXPECT_EQ(pts.back(), (PointF{100, 0}));
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_GE(pts[i].x, pts[i - 1].x) << i; // this arch runs left to right
}

TEST(BezierSubdivision, LevelCapBoundsNegativeToleranceAndNaN)
{
    const float s[8] = {0, 0, 0, 100, 100, 100, 100, 0};
    // A distance cannot be below a negative tolerance, so only the level cap ends the recursion:
    // 2^11 = 2048 pieces with one point each, plus the two ends, make 2050.
    EXPECT_EQ(Flatten(s, -1.0f).size(), 2050u);
    // Comparisons with NaN are false, so a NaN tolerance or a NaN coordinate never passes as flat
    // and runs to the same cap.
    EXPECT_EQ(Flatten(s, std::numeric_limits<float>::quiet_NaN()).size(), 2050u);
    const float nanSeg[8] = {0, 0, std::nanf(""), 1, 2, 2, 3, 3};
    EXPECT_EQ(Flatten(nanSeg, 0.25f).size(), 2050u);
}

TEST(BezierSubdivision, DoubleFormsAgreeAndArrayOwnsCopy)
{
    std::unique_ptr<double[]> arr;
    // The array form returns the number of doubles, not of points: 3 points give 6. arr starts
    // empty and is filled by the call; arr[2] is the x of the middle, (3 + 6 + 3) / 8 = 1.5.
    EXPECT_EQ(SubdivideCubicBezier(0.0, 0.0, 1.0, 0.0, 2.0, 0.0, 3.0, 0.0, arr, 0.25), 6);
    EXPECT_DOUBLE_EQ(arr[2], 1.5);
    EXPECT_DOUBLE_EQ(arr[4], 3.0);

    std::vector<double> viaCallback;
    SubdivideCubicBezier(0.0, 0.0, 0.0, 50.0, 50.0, 50.0, 50.0, 0.0,
                         [&](double x, double y) { viaCallback.insert(viaCallback.end(), {x, y}); }, 0.25);
    // Passing the used arr again replaces its contents, so n has to describe the new curve and not
    // the earlier six values.
    const int n = SubdivideCubicBezier(0.0, 0.0, 0.0, 50.0, 50.0, 50.0, 50.0, 0.0, arr, 0.25);
    ASSERT_EQ(size_t(n), viaCallback.size());
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(arr[size_t(i)], viaCallback[size_t(i)]);
}

TEST(BezierSubdivision, DirectionsAccompanyEveryPoint)
{
    std::vector<PointF> pts, dirs;
    // Both vectors are cleared before each curve, as the size check in the point callback compares
    // running totals.
    auto run = [&](const float s[8]) {
        pts.clear();
        dirs.clear();
        SubdivideCubicBezier(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7],
                             [&](float x, float y) {
                                 pts.push_back({x, y});
                                 EXPECT_EQ(dirs.size(), pts.size()) << "direction comes first";
                             },
                             [&](float dx, float dy) { dirs.push_back({dx, dy}); }, 0.25f);
    };
    const float straight[8] = {0, 0, 1, 0, 2, 0, 3, 0};
    run(straight);
    ASSERT_EQ(dirs.size(), 3u);
    EXPECT_EQ(dirs[0], (PointF{1, 0}));
    EXPECT_EQ(dirs[1], (PointF{1, 0})); // P23 - P12 of the whole segment
    EXPECT_EQ(dirs[2], (PointF{1, 0}));

    // P1 = P0: the derivative just after t = 0 instead of a zero vector.
    const float cusp[8] = {0, 0, 0, 0, 100, 0, 100, 100};
    run(cusp);
    // The x derivative is about 6 t (P2 - P1) = 600 t and the y derivative 3 t^2 (P3 - P2) = 300
    // t^2. The values 0.06 and 3e-6 both belong to t = 0.0001.
    EXPECT_NEAR(dirs[0].x, 0.06f, 1e-5f);
    EXPECT_NEAR(dirs[0].y, 3e-6f, 1e-6f);

    // P2 within 0.17 of P0 as well: the chord P3 - P0.
    const float shortHandles[8] = {0, 0, 0, 0, 0.1f, 0, 40, 30};
    run(shortHandles);
    EXPECT_EQ(dirs[0], (PointF{40, 30}));
}

TEST(SplitBez4, RoundsCollapsesAndCounts)
{
    const PointI seg[4] = {{0, 0}, {0, 40}, {40, 40}, {40, 0}};
    // A null buffer asks for an upper bound on the pixel count. The bound is the same for
    // different tolerances, so one buffer size serves them.
    const int bound = CCardinalSpline::SplitBez4(seg, nullptr, -1.0f);
    EXPECT_EQ(bound, CCardinalSpline::SplitBez4(seg, nullptr, 0.25f));
    std::vector<PointI> buf(size_t(bound) + 0);
    // The real count may be lower than the bound, since neighbouring points that round to the same
    // pixel are merged; only the first n entries of buf are meaningful.
    const int n = CCardinalSpline::SplitBez4(seg, buf.data(), -1.0f);
    ASSERT_LE(n, bound);
    EXPECT_EQ(buf[0], seg[0]);
    EXPECT_EQ(buf[size_t(n) - 1], seg[3]);
    for (int i = 1; i < n; ++i)
        EXPECT_FALSE(buf[size_t(i)] == buf[size_t(i) - 1]);

    const PointI tiny[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    PointI one[3];
    // All points round to (5, 5) and merge into a single pixel, while the null-buffer bound below
    // still counts at least both ends.
    EXPECT_EQ(CCardinalSpline::SplitBez4(tiny, one, 0.25f), 1);
    EXPECT_EQ(one[0], (PointI{5, 5}));
    EXPECT_GE(CCardinalSpline::SplitBez4(tiny, nullptr, 0.25f), 2);
}

TEST(ChainBounds, IncludeTheCurveNotItsHandles)
{
    const PointF chain[] = {{0, 0}, {0, 40}, {40, 40}, {40, 0}, {99, 99}};
    // The y of the arch peaks at t = 1/2 with (3 * 40 + 3 * 40) / 8 = 30, below the handles at 40.
    // Five points hold one segment of four, and the fifth starts nothing.
    const RectF r = BoundsOfPolyCubicBezier(chain, 5); // trailing point ignored
    EXPECT_FLOAT_EQ(r.left, 0.0f);
    EXPECT_FLOAT_EQ(r.top, 0.0f);
    EXPECT_FLOAT_EQ(r.width, 40.0f);
    EXPECT_FLOAT_EQ(r.height, 30.0f);
    EXPECT_EQ(BoundsOfPolyCubicBezier(chain, 0), (RectF{0, 0, 0, 0}));
    // Three points make no segment, so the result is an empty rectangle at the first of them, (0,
    // 40).
    EXPECT_EQ(BoundsOfPolyCubicBezier(chain + 1, 3), (RectF{0, 40, 0, 0}));
}

TEST(ChainHalving, EachSegmentBecomesTwo)
{
    std::vector<PointF> chain{{0, 0}, {0, 8}, {8, 8}, {8, 0}};
    SubdividePolyCubicBezier(chain);
    // The side midpoints are (0, 4), (4, 8) and (8, 4), their midpoints (2, 6) and (6, 6), and the
    // middle of those, (4, 6), is the new shared point. The old handles are replaced, not kept.
    EXPECT_EQ(chain, (std::vector<PointF>{{0, 0}, {0, 4}, {2, 6}, {4, 6}, {6, 6}, {8, 4}, {8, 0}}));

    // One or two points beyond the last whole segment are dropped, so five and six points end up
    // like four.
    std::vector<PointF> five{{0, 0}, {0, 8}, {8, 8}, {8, 0}, {1, 1}}, six = five;
    six.push_back({2, 2});
    SubdividePolyCubicBezier(five);
    SubdividePolyCubicBezier(six);
    EXPECT_EQ(five, chain);
    EXPECT_EQ(six, chain);

    std::vector<PointF> two{{0, 0}, {1, 1}};
    SubdividePolyCubicBezier(two);
    // With fewer than four points there is no segment to halve, and the vector comes back empty
    // rather than unchanged.
    EXPECT_TRUE(two.empty());

    std::vector<PointF> seven = chain;
    SubdividePolyCubicBezier(seven);
    // Two segments become four, which need 3 * 4 + 1 = 13 points; the old shared point moves from
    // index 3 to index 6 and keeps its value.
    EXPECT_EQ(seven.size(), 13u);
    EXPECT_EQ(seven[6], (PointF{4, 6}));
}

namespace {

TEST(BezierSubdivision, InsertPointSplitsAtTAndRefusesTheEndsAndOtherSizes)
{
    using QorSoftware::Maths::InsertPointInCubicBezierSection;
    using QorSoftware::CommonTypes::PointF;
    const std::vector<PointF> segment = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    std::vector<PointF> split = segment;
    ASSERT_TRUE(InsertPointInCubicBezierSection(split, 0.5f));
    EXPECT_EQ(split, (std::vector<PointF>{{0, 0}, {0, 5}, {2.5f, 7.5f}, {5, 7.5f}, {7.5f, 7.5f}, {10, 5}, {10, 0}}));
    // Only t strictly between 0 and 1 splits the segment. A refused call must leave the points
    // untouched, and NaN has to be refused as well.
    for (float t : {0.0f, 1.0f, -0.5f, 2.0f, std::nanf("")}) {
        std::vector<PointF> same = segment;
        EXPECT_FALSE(InsertPointInCubicBezierSection(same, t)) << t;
        EXPECT_EQ(same, segment);
    }
    std::vector<PointF> five = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    EXPECT_FALSE(InsertPointInCubicBezierSection(five, 0.5f));
    EXPECT_EQ(five.size(), 5u);
}

} // namespace
