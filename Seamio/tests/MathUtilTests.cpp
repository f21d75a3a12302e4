/*
 * Pins the numeric helpers to exact results where integer or fixed-point arithmetic is repeatable,
 * and to tolerances where floating point or an approximation is involved. Several tests walk a
 * list of inputs with expected outputs. Fixed-point results are compared through their raw
 * integers, in which 4096 is 1.0, while integer sines use 1024 for 1.0. The interpolation tests
 * rely on an order of calls: allocate, set the points, compute the slopes for a chosen
 * extrapolation, then interpolate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Seamio/Services/MathUtil.h"

TEST(SinCos, WholeDegreesFromTheTables)
{
    // Angles outside 0 to 359 are folded back: 450 reads as 90 and -90 as 270. The cosine of 91 is
    // the negated sine of 1 degree, -18.
    struct Case {
        short degrees;
        int sine;
        int cosine;
    } cases[] = {{30, 512, 887},  {0, 0, 1024},    {180, 0, -1024}, {270, -1024, 0}, {-90, -1024, 0},
                 {450, 1024, 0},  {135, 724, -724}, {90, 1024, 0},   {225, -724, -724}, {315, -724, 724},
                 {91, 1024, -18}, {-30, -512, 887}};
    for (const Case& c : cases) {
        // Starting from 99, which no case expects, exposes an output that was left unwritten.
        int s = 99;
        int co = 99;
        SinCosCalculator::GetSinCos(c.degrees, &s, &co);
        EXPECT_EQ(s, c.sine) << c.degrees;
        EXPECT_EQ(co, c.cosine) << c.degrees;
    }
    int s = 0;
    // A null cosine pointer means that this result is not wanted; the sine is still written.
    SinCosCalculator::GetSinCos(30, &s, static_cast<int*>(nullptr));
    EXPECT_EQ(s, 512);

    float fs = 5;
    float fc = 5;
    SinCosCalculator::GetSinCos(360, &fs, &fc);
    EXPECT_EQ(fs, 0.0f);
    EXPECT_EQ(fc, 1.0f);
    SinCosCalculator::GetSinCos(30, &fs, &fc);
    EXPECT_EQ(fs, 0.5f);

    VFIXED vs;
    VFIXED vc;
    SinCosCalculator::GetSinCos(45, &vs, &vc);
    // 0.70711 * 4096 is 2896.3, hence 2896 for both.
    EXPECT_EQ(vs.raw(), 2896);
    EXPECT_EQ(vc.raw(), 2896);
    SinCosCalculator::GetSinCos(1, &vs, static_cast<VFIXED*>(nullptr));
    EXPECT_EQ(vs.raw(), 71);

    double ds = 0;
    double dc = 0;
    SinCosCalculator::GetSinCos(90, &ds, &dc);
    EXPECT_NEAR(ds, 1.0, 1e-12);
}

TEST(Atan2, TableFormWithItsThreeIndexRules)
{
    // Angles are in 1/4096 radian, so 3217 is 45 degrees, 6434 is 90 and 12868 is 180. The ratio
    // is cut to whole 1/32 steps before the lookup: 44/45 becomes 31/32, whose arctangent is 3152,
    // not the 45-degree 3217. A zero vector gives 0.
    struct Case {
        int x;
        int y;
        int angle;
    } cases[] = {{0, 0, 0},           {-5, 0, 12868},      {0, -3, -6434},     {0, 3, 6434},
                 {100, 100, 3217},    {-100, 100, 9651},   {-100, -100, -9651}, {100, -100, -3217},
                 {1, 100000, 6434},   {1000, 500, 1899},   {45, 44, 3152},      {70000, 50000, 2467},
                 {INT32_MIN, INT32_MIN, -9651}, {5, 0, 0}};
    for (const Case& c : cases) {
        int angle = 12345;
        MathUtil::atan2_approx_um(c.x, c.y, angle);
        EXPECT_EQ(angle, c.angle) << c.x << ", " << c.y;
    }
    // A product that wraps negative in the second rule reads as beyond the table.
    int angle = 0;
    MathUtil::atan2_approx_um(100, 100000000, angle);
    EXPECT_EQ(angle, 6434);
}

TEST(Atan2, FloatAndFixedForms)
{
    float angle = 0;
    MathUtil::atan2(1.0f, 1.0f, angle);
    // The true angle is 0.7854, so the narrow tolerance pins the approximation itself and not the
    // mathematical value.
    EXPECT_NEAR(angle, 0.7895f, 1e-4f);
    // The x argument comes first, the reverse of std::atan2: x = -1 and y = 1 lie in the second
    // quadrant, giving pi - 0.7895.
    MathUtil::atan2(-1.0f, 1.0f, angle);
    EXPECT_NEAR(angle, 2.3520f, 1e-4f);
    MathUtil::atan2(0.0f, 0.0f, angle);
    EXPECT_EQ(angle, 0.0f);
    // An x this close to zero is treated as zero, which gives exactly a quarter turn.
    MathUtil::atan2(0.0000005f, 1.0f, angle);
    EXPECT_EQ(angle, 1.5707964f);
    MathUtil::atan2(-1.0f, -0.5f, angle);
    EXPECT_LT(angle, -2.0f);

    VFIXED a;
    MathUtil::atan(VFIXED(10000), a);
    EXPECT_EQ(a.raw(), 6434);
    MathUtil::atan(VFIXED(-10000), a);
    EXPECT_EQ(a.raw(), -6434);
    MathUtil::atan(VFIX_0, a);
    EXPECT_EQ(a.raw(), 0);
    MathUtil::atan(VFIX_1, a);
    EXPECT_NEAR(static_cast<float>(a), 0.78125f, 1e-3f);

    MathUtil::atan2(VFIX_0, VFIXED(-2), a);
    EXPECT_EQ(a.raw(), -6434);
    MathUtil::atan2(VFIXED(2), VFIXED(1), a);
    EXPECT_NEAR(static_cast<float>(a), std::atan(0.5f), 0.01f);
    MathUtil::atan2(VFIXED(-2), VFIXED(-1), a);
    EXPECT_NEAR(static_cast<float>(a), std::atan2(-1.0f, -2.0f), 0.01f);
    // Here x is 1/4096, so y / x would be 4096000; the answer is simply the quarter turn 6434.
    MathUtil::atan2(VFIXED::fromRaw(1), VFIXED(1000), a);
    EXPECT_EQ(a.raw(), 6434);
}

TEST(SquareRoot, TableSeededRootIsExactFloor)
{
    struct Case {
        int x;
        int root;
    } cases[] = {{-1, -1}, {0, 0}, {255, 15}, {65535, 255}, {65536, 256}, {2147483647, 46340}};
    for (const Case& c : cases) EXPECT_EQ(MathUtil::fastSqrt_accurate(c.x), c.root) << c.x;
    // Across every range of the seed table, including both sides of each boundary.
    for (int64_t x = 0; x <= INT32_MAX; x += (x < 70000 ? 1 : 9973)) {
        // A double holds every 32-bit integer exactly, so the cut-off root is a sound reference.
        // The loop counter is 64 bits wide because its last step passes INT32_MAX.
        int expected = static_cast<int>(std::sqrt(static_cast<double>(x)));
        ASSERT_EQ(MathUtil::fastSqrt_accurate(static_cast<int>(x)), expected) << x;
    }
    // Each power of two from 2^8 to 2^30 is tried with both neighbours, since the bit length
    // changes there.
    for (int shift = 8; shift < 31; ++shift) {
        for (int delta : {-1, 0, 1}) {
            int x = (1 << shift) + delta;
            EXPECT_EQ(MathUtil::fastSqrt_accurate(x), static_cast<int>(std::sqrt(static_cast<double>(x)))) << x;
        }
    }
    EXPECT_EQ(MathUtil::fastSqrt_approx(100000), 314);
    // The approximate form stays low here: 46080 against an exact floor of 46340. Negative input
    // still answers -1.
    EXPECT_EQ(MathUtil::fastSqrt_approx(2147483647), 46080);
    EXPECT_EQ(MathUtil::fastSqrt_approx(-5), -1);
}

TEST(SquareRoot, SixtyFourBitAndUnrolledForms)
{
    // The root is rounded to nearest: 10.5 squared is 110.25, so 110 gives 10 and 111 gives 11.
    // `high` holds the upper 32 bits, so {0, 1} is 2^32. With all bits set the nearest root would
    // be 2^32, and the result stays at the largest 32-bit value.
    struct Case {
        unsigned low;
        unsigned high;
        unsigned root;
    } cases[] = {{110, 0, 10}, {111, 0, 11}, {6, 0, 2}, {7, 0, 3}, {12, 0, 3}, {13, 0, 4}, {4294967295u, 4294967295u, 4294967295u}, {0, 1, 65536}};
    for (const Case& c : cases) EXPECT_EQ(MathUtil::sqrt64(c.low, c.high), c.root) << c.low << " " << c.high;
    for (unsigned v = 0; v <= 12; ++v) {
        EXPECT_EQ(MathUtil::sqrt64(v, 0), static_cast<unsigned>(std::lround(std::sqrt(v) - 1e-9))) << v;
    }
    // Unlike sqrt64 this form rounds down, and it tops out at 65535: 2^32 gives that too, although
    // its root is 65536.
    EXPECT_EQ(MathUtil::WendalSqrt(2147483648ul), 46340u);
    EXPECT_EQ(MathUtil::WendalSqrt(4294967295ul), 65535u);
    EXPECT_EQ(MathUtil::WendalSqrt(4294967296ul), 65535u);
    EXPECT_EQ(MathUtil::WendalSqrt(99ul), 9u);
}

TEST(Distance, IntFixedAndFloatForms)
{
    // The squares of 40000 and 30000 add up to 2500000000, which no longer fits a signed 32-bit
    // integer, so the sum needs a wider type.
    struct Case {
        int dx;
        int dy;
        int length;
    } cases[] = {{3, 4, 5}, {0, -7, 7}, {-7, 0, 7}, {40000, 30000, 50000}, {-30000, 40000, 50000}};
    for (const Case& c : cases) {
        int length = 0;
        MathUtil::Distance(c.dx, c.dy, length);
        EXPECT_EQ(length, c.length);
        MathUtil::DistanceApprox(c.dx, c.dy, length);
        EXPECT_NEAR(length, c.length, c.length / 50 + 1);
    }
    int clamped = 0;
    // The true length is about 3.04 billion, so the result is clamped to the largest int.
    MathUtil::Distance64(2147483647, 2147483647, clamped);
    EXPECT_EQ(clamped, 2147483647);

    VFIXED length;
    MathUtil::Distance(VFIXED(3), VFIXED(4), length);
    EXPECT_EQ(length.raw(), 5 * 4096);
    // The four-argument form takes two points, (1, 1) and (4, 5), which are 3 and 4 apart.
    MathUtil::Distance(VFIXED(1), VFIXED(1), VFIXED(4), VFIXED(5), length);
    EXPECT_EQ(length.raw(), 5 * 4096);
    MathUtil::Distance(VFIX_0, VFIXED(-2), length);
    EXPECT_EQ(length.raw(), 2 * 4096);
    float f = 0;
    MathUtil::Distance(3.0f, 4.0f, f);
    EXPECT_EQ(f, 5.0f);
}

TEST(MathUtilities, ComparisonRoundingAndPowers)
{
    // Without a tolerance argument, one raw unit of difference still counts as equal. A given
    // tolerance is inclusive: 9 - 5 is 4.
    EXPECT_TRUE(MathUtil::equal(VFIXED::fromRaw(5), VFIXED::fromRaw(6)));
    EXPECT_FALSE(MathUtil::equal(VFIXED::fromRaw(5), VFIXED::fromRaw(7)));
    EXPECT_TRUE(MathUtil::equal(VFIXED::fromRaw(5), VFIXED::fromRaw(9), VFIXED::fromRaw(4)));
    EXPECT_EQ(MathUtil::ToInt32(2.5), 3);
    // Raw -2048 is -0.5; like 2.5, it goes upwards, to 0.
    EXPECT_EQ(MathUtil::ToInt32(VFIXED::fromRaw(-2048)), 0);
    // Floor goes towards minus infinity, so -0.25 becomes -1.0, raw -4096.
    EXPECT_EQ(MathUtil::Floor(VFIXED(-0.25f)).raw(), -4096);
    EXPECT_EQ(MathUtil::Floor(VFIXED(2.75f)).raw(), 8192);
    EXPECT_EQ(MathUtil::Floor(-1.5f), -2.0f);
    float p = 0;
    MathUtil::pow(2.0f, 10, p);
    EXPECT_EQ(p, 1024.0f);
    VFIXED vp;
    MathUtil::pow(VFIXED(3), 3, vp);
    EXPECT_EQ(vp.raw(), 27 * 4096);
    MathUtil::pow(VFIXED(3), 0, vp);
    EXPECT_EQ(vp.raw(), 4096);
    VFIXED angle = VFIXED(0.5f);
    MathUtil::AdjustAngle(VFIXED(-1), VFIXED(-1), angle);
    EXPECT_EQ(angle.raw(), (VFIX_PI + VFIXED(0.5f)).raw());
    double rad = 0;
    MathUtil::Deg2Rad(180.0, rad);
    // The expected value is pi in single precision, so the double form is held to that constant.
    EXPECT_NEAR(rad, 3.1415927410125732, 1e-15);
    VFIXED vrad;
    MathUtil::Deg2Rad(VFIXED(90), vrad);
    EXPECT_EQ(vrad.raw(), 6434);
}

namespace {
// ASSERT macros return from the function they stand in, so this helper must return void, and a
// failure here does not by itself stop the calling test.
void fill(Interpolation& table, const int* xs, const int* ys, int n)
{
    ASSERT_EQ(table.AllocateValues(n), 1);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(table.SetX(i, xs[i]), 1);
        ASSERT_EQ(table.SetY(i, ys[i]), 1);
    }
}
} // namespace

TEST(Interpolation, PiecewiseLinearWithFlooredSteps)
{
    const int xs[] = {0, 1500, 3000, 6500};
    const int ys[] = {500, -200, -400, -600};
    Interpolation table;
    fill(table, xs, ys, 4);
    ASSERT_EQ(table.UpdateTableK(Interpolation::EXTRAPOLATION_LAST_SLOPE), 1);
    // Slopes are scaled by 4096 and cut towards zero: -700 / 1500 * 4096 is -1911.5, stored as
    // -1911. The last point has no segment of its own and repeats the slope before it.
    const int slopes[] = {-1911, -546, -234, -234};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table.getFValuesK()[i], slopes[i]);
    // The step from a point is floored: at 1501 it is -546 / 4096, about -0.13, which becomes -1
    // and gives -201. Below the first point the first slope goes on: -1000 * -1911 / 4096 is
    // 466.6, so 500 + 466 = 966.
    struct Case {
        int x;
        int y;
    } cases[] = {{750, 150}, {1500, -200}, {1501, -201}, {6500, -600}, {-1000, 966}, {10000, -800}};
    for (const Case& c : cases) {
        int y = 0;
        table.Interpolate(c.x, y);
        EXPECT_EQ(y, c.y) << c.x;
    }
    ASSERT_EQ(table.UpdateTableK(Interpolation::EXTRAPOLATION_CONSTANT), 1);
    int y = 0;
    table.Interpolate(10000, y);
    // With constant extrapolation the curve stays at the last y beyond the last point, where the
    // last slope gave -800.
    EXPECT_EQ(y, -600);
}

TEST(Interpolation, RefusesBadPointsAndIndexes)
{
    Interpolation table;
    EXPECT_EQ(table.SetX(0, 1), 0);
    EXPECT_EQ(table.UpdateTableK(Interpolation::EXTRAPOLATION_LAST_SLOPE), 0);
    // Two points share x = 10, so the segment between them has no slope and UpdateTableK must
    // refuse the table.
    const int xs[] = {0, 10, 10};
    const int ys[] = {0, 1, 2};
    fill(table, xs, ys, 3);
    EXPECT_EQ(table.UpdateTableK(Interpolation::EXTRAPOLATION_LAST_SLOPE), 0);
    // A refused value leaves the stored one alone, hence the 0 below.
    EXPECT_EQ(table.SetY(0, 524288), 0);
    EXPECT_EQ(table.GetY(0), 0);
    EXPECT_EQ(table.SetY(0, -1000000), 1);
    // An index outside the table reads as 0, which a caller can't tell from a stored 0.
    EXPECT_EQ(table.GetX(3), 0);
    EXPECT_EQ(table.GetX(-1), 0);
    table.DeallocateValues();
    EXPECT_EQ(table.getFNbValues(), 0);
    EXPECT_EQ(table.GetX(0), 0);
}
