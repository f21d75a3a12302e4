/*
 * Checks a curve that passes through its integer control points, with a fixed number of samples
 * per segment. Callers first ask for the room needed, by a null output or a count call, then
 * allocate and fill the buffer. The same points also go to the length and bounds functions, whose
 * results are compared with straight-line values and with a much denser sampling.
 */
#include "Maths/InterpolatedCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace QorSoftware::Maths;

namespace {
const std::vector<PointI> kLine{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
const std::vector<PointI> kWave{{0, 0}, {40, 30}, {80, -10}, {120, 40}, {160, 0}, {170, 60}};
} // namespace

TEST(InterpolatedCurve, FloatSamplesHitEveryControlPoint)
{
    auto curve = MakeInterpolatedCurve(20);
    std::vector<PointF> f(200);
    // A null output only counts: three segments of 20 samples make 60.
    EXPECT_EQ(curve->GetPointsF(kLine.data(), 4, nullptr), 60);
    ASSERT_EQ(curve->GetPointsF(kLine.data(), 4, f.data()), 60);
    EXPECT_EQ(f[0], (PointF{0, 0}));
    EXPECT_EQ(f[20], (PointF{10, 0}));
    EXPECT_EQ(f[40], (PointF{20, 0}));
    // The last control point is not sampled. Sample 59 lies 19/20 of the way from 20 to 30, at
    // 29.5.
    EXPECT_FLOAT_EQ(f[59].x, 29.5f);

    ASSERT_EQ(curve->GetPointsF(kWave.data(), 6, f.data()), 100);
    // Leaves out the final point for the same reason; each other control point starts a block of
    // 20 samples.
    for (size_t k = 0; k + 1 < kWave.size(); ++k)
        EXPECT_EQ(f[20 * k], (PointF{float(kWave[k].x), float(kWave[k].y)})) << k;
    // Three points are too few for this curve, so nothing is produced.
    EXPECT_EQ(curve->GetPointsF(kLine.data(), 3, f.data()), 0);
}

TEST(InterpolatedCurve, PixelLineStartsTwiceAndEndsAtTheLastPoint)
{
    auto curve = MakeInterpolatedCurve(20);
    for (const auto& pts : {kLine, kWave}) {
        const int32_t room = curve->GetPointCount(pts.data(), int32_t(pts.size()));
        std::vector<PointI> out(size_t(room) + 1, PointI{-99, -99});
        // The return value is the index of the last pixel, not a count, so it must stay below the
        // room reported.
        const int32_t last = curve->GetPoints(pts.data(), int32_t(pts.size()), out.data());
        ASSERT_LT(last, room);
        EXPECT_EQ(out[0], pts.front());
        EXPECT_EQ(out[1], pts.front());
        EXPECT_EQ(out[size_t(last)], pts.back());
        // Starts at 2 because the first pixel is stored twice. The limits allow equal neighbours.
        for (int32_t i = 2; i <= last; ++i) {
            EXPECT_LE(std::abs(out[size_t(i)].x - out[size_t(i) - 1].x), 1);
            EXPECT_LE(std::abs(out[size_t(i)].y - out[size_t(i) - 1].y), 1);
        }
    }
    std::vector<PointI> out(size_t(curve->GetPointCount(kLine.data(), 4)));
    ASSERT_EQ(curve->GetPoints(kLine.data(), 4, out.data()), 31); // P0, then the 31 pixels 0 ... 30
    for (int x = 0; x <= 30; ++x)
        EXPECT_EQ(out[size_t(x) + 1], (PointI{x, 0}));
}

TEST(InterpolatedCurve, LengthAndBounds)
{
    EXPECT_NEAR(ApproximateInterpolatedCurveLength(kLine.data(), 4), 30.0, 1e-9);
    EXPECT_EQ(ApproximateInterpolatedCurveLength(nullptr, 4), 0.0);
    EXPECT_EQ(ApproximateInterpolatedCurveLength(kLine.data(), 1), 0.0);
    // The ends are 170 apart in x alone, so the curve must be longer than that.
    EXPECT_GT(ApproximateInterpolatedCurveLength(kWave.data(), 6), 170.0);

    // A single point is not taken in: the rectangle stays inverted, with left greater than right.
    EXPECT_EQ(GetInterpolatedCurveBound(kLine.data(), 1), (RectI{536870911, 536870911, -536870912, -536870912}));
    EXPECT_EQ(GetInterpolatedCurveBound(kLine.data(), 4), (RectI{0, 0, 30, 0}));
    // The exact extremes: every dense sample lies inside, and the bound is tight to them.
    const RectI wave = GetInterpolatedCurveBound(kWave.data(), 6);
    auto dense = MakeInterpolatedCurve(2000);
    std::vector<PointF> f(size_t(dense->GetPointsF(kWave.data(), 6, nullptr)));
    dense->GetPointsF(kWave.data(), 6, f.data());
    float minY = 1e9f, maxY = -1e9f, maxX = -1e9f;
    for (const PointF& p : f) {
        EXPECT_GE(p.x, float(wave.left));
        EXPECT_LE(p.x, float(wave.right));
        EXPECT_GE(p.y, float(wave.top));
        EXPECT_LE(p.y, float(wave.bottom));
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        maxX = std::max(maxX, p.x);
    }
    // Integer bounds round outwards, down for the top and up for the bottom, so fractional samples
    // stay inside.
    EXPECT_EQ(wave.top, int(std::floor(minY)));
    EXPECT_EQ(wave.bottom, int(std::ceil(maxY)));
    // The samples stop just short of the last point, so its x of 170 is added to the comparison.
    EXPECT_EQ(wave.right, int(std::ceil(std::max(maxX, 170.0f)))); // overshoots the last point
    EXPECT_EQ(wave.left, 0);
}
