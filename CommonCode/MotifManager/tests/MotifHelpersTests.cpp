/*
 * Pins the numeric edge cases of the small geometry helpers: rounding, clamping, saturation,
 * tangents of pixel lines and the overlap test for polylines. The tests need no fixture and share
 * no state.
 */
#include "MotifManager/MotifHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace MotifRun;

TEST(MotifHelpers, ScaleRotateAndClampRoundHalfAwayFromZero)
{
    PointI p{-3, 5};
    // Halving gives -1.5 and 2.5, which round away from zero to -2 and 3.
    ScalePoint(p, 0.5, 0.5);
    EXPECT_EQ(p, (PointI{-2, 3}));
    // The computed cosine of a right angle is tiny but not 0, so rotated points land only close to
    // whole numbers and must be rounded.
    const double s = std::sin(M_PI / 2), c = std::cos(M_PI / 2);
    EXPECT_EQ(RotatePoint({10, 0}, s, c), (PointI{0, 10}));
    EXPECT_EQ(RotatePoint({3, -4}, s, c), (PointI{4, 3}));
    EXPECT_EQ(FixInRange({5, 25}, {10, 10}, {20, 20}), (SizeI{10, 20}));
    EXPECT_EQ(FixInRange({15, 15}, {10, 10}, {20, 20}), (SizeI{15, 15}));
    EXPECT_EQ(SquaredDistance({0, 0}, {3, 4}), 25);
    // The difference of 4,000,000,000 exceeds 32 bits and its square even a signed 64-bit value,
    // so the result saturates.
    EXPECT_EQ(SquaredDistance({-2000000000, 0}, {2000000000, 0}), INT32_MAX);
    DPoint v{3, 4};
    NormalizeVector(v);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    // Too short to have a reliable direction, so it is left as it is instead of being divided by
    // its length.
    DPoint tiny{1e-12, 0};
    NormalizeVector(tiny);
    EXPECT_EQ(tiny.x, 1e-12);
    EXPECT_NEAR(GetAngleDifference({0, 1}, {1, 0}), M_PI / 2, 1e-12);
}

TEST(MotifHelpers, FiniteDifferenceTangents)
{
    // Fewer than six pixels: the raw chord for each, not normalised.
    const std::vector<PointI> three{{0, 0}, {1, 1}, {2, 1}};
    // The caller provides one element per point; the function fills the array in place.
    std::vector<DPoint> g(3);
    GetFiniteDiffGradients(three.data(), 3, g.data());
    for (const DPoint& d : g) {
        EXPECT_EQ(d.x, 2);
        EXPECT_EQ(d.y, 1);
    }
    // A straight line has the unit direction everywhere, its short forms included.
    for (int n : {6, 9, 12, 30}) {
        std::vector<PointI> line;
        for (int i = 0; i < n; ++i)
            line.push_back({i, 2 * i});
        std::vector<DPoint> t(static_cast<std::size_t>(n));
        GetFiniteDiffGradients(line.data(), n, t.data());
        for (const DPoint& d : t) {
            EXPECT_NEAR(d.x, 1 / std::sqrt(5.0), 1e-12) << n;
            EXPECT_NEAR(d.y, 2 / std::sqrt(5.0), 1e-12) << n;
        }
    }
}

TEST(MotifHelpers, OverlapTestCountsTouchingEndsButNotCollinearRuns)
{
    const std::vector<PointI> a{{0, 0}, {10, 0}, {10, 10}};
    const std::vector<PointI> touching{{10, 10}, {20, 20}};
    const std::vector<PointI> crossing{{5, -5}, {5, 5}};
    const std::vector<PointI> apart{{20, 0}, {30, 0}};
    // Lies wholly on the first segment of a.
    const std::vector<PointI> collinear{{2, 0}, {8, 0}};
    auto overlap = [&](const std::vector<PointI>& b) {
        return COptimizedOverlapTest(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()).TestForOverlap();
    };
    EXPECT_TRUE(overlap(touching));
    EXPECT_TRUE(overlap(crossing));
    EXPECT_FALSE(overlap(apart));
    EXPECT_FALSE(overlap(collinear));
    const RectI r{0, 0, 10, 10};
    // Both ends are left of the rectangle, which is enough to rule it out.
    EXPECT_FALSE(COptimizedOverlapTest::QuickLineInRectTest({-5, 0}, {-1, 20}, r));
    EXPECT_TRUE(COptimizedOverlapTest::QuickLineInRectTest({-5, 0}, {20, 5}, r));
}
