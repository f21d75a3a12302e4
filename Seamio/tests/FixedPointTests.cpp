/*
 * Pins down the exact rounding of the fixed-point type and the number helpers around it, comparing
 * raw integers instead of approximate values. One unit is 4096 raw steps, so 0.5 is stored as
 * 2048. The rounding rule differs per operation: conversion from float rounds halves away from
 * zero, conversion to int rounds halves upwards, products are floored and quotients go to the
 * nearest step. The later tests cover rectangles and coordinates, fractions, float comparison,
 * angles and stitch lengths, where one raw step of difference already fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Seamio/Services/Coordinate.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/Fraction.h"
#include "Seamio/Services/VFIXED.h"

namespace {
// Takes the stored integer as it is, with no scaling: raw(3) is 3/4096, while VFIXED(3) is 12288
// raw.
VFIXED raw(int32_t r) { return VFIXED::fromRaw(r); }
} // namespace

TEST(FixedPoint, FloatConstructionRoundsHalvesAwayFromZero)
{
    struct Case {
        float value;
        int32_t raw;
    } cases[] = {{0.5f, 2048}, {-0.5f, -2048}, {0.28f, 1147}, {3.1415927f, 12868}, {1.0f / 8192, 1},
                 {-1.0f / 8192, -1}, {0.0f, 0}, {1.5707964f, 6434}, {6.2831855f, 25736}};
    for (const Case& c : cases) {
        EXPECT_EQ(VFIXED(c.value).raw(), c.raw) << c.value;
        EXPECT_EQ(floatToFix12(c.value), c.raw) << c.value;
    }
    EXPECT_EQ(VFIXED(2.5 / 4096.0).raw(), 3);
    EXPECT_EQ(VFIXED(-2.5 / 4096.0).raw(), -3);
    // Not a number converts like the processor does, without undefined behaviour.
    EXPECT_EQ(VFIXED(std::numeric_limits<float>::quiet_NaN()).raw(), INT32_MIN);
}

TEST(FixedPoint, IntConversionRoundsHalvesTowardPlusInfinity)
{
    struct Case {
        int32_t raw;
        int value;
    } cases[] = {{6144, 2}, {-6144, -1}, {-2048, 0}, {2047, 0}, {2048, 1}, {-2049, -1}, {4096, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(raw(c.raw)), c.value) << c.raw;
        EXPECT_EQ(fix12ToInt(c.raw), c.value) << c.raw;
    }
    // 70000 fits the fixed-point range but not a short, so the low 16 bits remain: 4464.
    EXPECT_EQ(static_cast<short>(VFIXED(70000)), static_cast<short>(70000 - 65536));
    EXPECT_FLOAT_EQ(static_cast<float>(raw(6144)), 1.5f);
}

TEST(FixedPoint, ProductsAreFlooredAndQuotientsRounded)
{
    EXPECT_EQ((raw(3) * raw(2048)).raw(), 1);
    // -3 * 2048 is -6144, and flooring -6144 / 4096 = -1.5 gives -2. Truncation would give -1, so
    // a product and its negated counterpart can differ in size.
    EXPECT_EQ((raw(-3) * raw(2048)).raw(), -2);
    EXPECT_EQ((raw(1) * raw(1)).raw(), 0);
    EXPECT_EQ((raw(-1) * raw(1)).raw(), -1);
    // 8192 * 4096 / 12288 is 2730.67, rounded to 2731; the negative quotient mirrors it.
    EXPECT_EQ((VFIXED(2) / VFIXED(3)).raw(), 2731);
    EXPECT_EQ((VFIXED(-2) / VFIXED(3)).raw(), -2731);
    EXPECT_EQ((VFIXED(7) / 2).raw(), 14336);
    EXPECT_EQ((raw(3) / 2).raw(), 2);
    EXPECT_EQ((raw(-3) / 2).raw(), -2);
    EXPECT_EQ((raw(0) / 5).raw(), 0);
    for (VFIXED dividend : {VFIXED(5), VFIXED(-5), VFIXED(0)}) {
        // Division by zero gives 524287 whole units (524287 * 4096) whatever the sign of the
        // dividend, even for 0. A caller can't read the sign of the dividend from this result.
        EXPECT_EQ((dividend / 0).raw(), 2147479552);
        EXPECT_EQ((dividend / VFIX_0).raw(), 2147479552);
    }
    // Sums keep their low 32 bits.
    EXPECT_EQ((raw(INT32_MAX) + raw(1)).raw(), INT32_MIN);
    EXPECT_EQ((VFIXED(1) + 2).raw(), 12288);
    // An int factor multiplies the raw value directly. Had 3 been turned into a fixed-point value
    // first the result would be the same 15, since its 4096 cancels against the shift.
    EXPECT_EQ((raw(5) * 3).raw(), 15);
    EXPECT_EQ((3 * raw(5)).raw(), 15);
    EXPECT_EQ((VFIXED(3) * 0.5f).raw(), 6144);
}

TEST(FixedPoint, RoundingShiftIsSymmetricAroundZero)
{
    struct Case {
        int32_t raw;
        unsigned n;
        int32_t result;
    } cases[] = {{3, 1, 2}, {-3, 1, -2}, {1, 1, 1}, {-1, 1, -1}, {2, 2, 1}, {-2, 2, -1}, {5, 2, 1}};
    for (const Case& c : cases) {
        VFIXED v = raw(c.raw);
        v >>= c.n;
        EXPECT_EQ(v.raw(), c.result) << c.raw << " >> " << c.n;
    }
    VFIXED v = raw(3);
    v <<= 4;
    EXPECT_EQ(v.raw(), 48);
}

TEST(FixedPoint, Fix12FunctionsDifferFromVFIXEDWhereStated)
{
    // The free function answers a zero divisor with the largest int32, 4095 raw steps above what
    // the operator of VFIXED returns.
    EXPECT_EQ(fix12Div(1, 0), 2147483647);
    // The same quotient of 2730.67 loses its fraction here and is rounded up by the operator
    // below, so swapping one for the other shifts results by a step.
    EXPECT_EQ(fix12Div(8192, 12288), 2730);
    EXPECT_EQ((raw(8192) / raw(12288)).raw(), 2731);
    EXPECT_EQ(fix12Mul(-1, 1), -1);
    EXPECT_EQ(intToFix12(3), 12288);
    EXPECT_FLOAT_EQ(fix12ToFloat(2048), 0.5f);
}

TEST(FixedPoint, NamedConstants)
{
    struct Case {
        const VFIXED* constant;
        int32_t raw;
    } cases[] = {{&VFIX_0, 0},        {&VFIX_0_28, 1147},     {&VFIX_1, 4096},         {&VFIX_2, 8192},
                 {&VFIX_3, 12288},    {&VFIX_10, 40960},      {&VFIX_45, 184320},      {&VFIX_180, 737280},
                 {&VFIX_1000, 4096000}, {&VFIX_HALF_PI, 6434}, {&VFIX_PI, 12868},      {&VFIX_DOUBLE_PI, 25736},
                 {&VFIX_PI_DEGREE, 737280}, {&VFIX_DOUBLE_PI_DEGREE, 1474560}, {&VFIX_MAX_SQUARED, 2965504}};
    for (const Case& c : cases) EXPECT_EQ(c.constant->raw(), c.raw);
}

TEST(FixedPoint, RectangleIsBuiltCornerByCornerAndCoordinatesCompareAllFields)
{
    Rect_T<int> r(1, 2, 3, 4);
    EXPECT_EQ(r.getX1(), 1);
    EXPECT_EQ(r.getY1(), 2);
    EXPECT_EQ(r.getX2(), 3);
    EXPECT_EQ(r.getY2(), 4);
    // The arguments are two corners in the order x1, y1, x2, y2, not a position with a width and a
    // height.
    r.SetBounds(5, 6, 7, 8);
    EXPECT_EQ(r.getX2(), 7);
    EXPECT_EQ(r.getY1(), 6);

    Coordinate3D_T<VFIXED> a;
    Coordinate3D_T<VFIXED> b;
    a.set(VFIXED(1), VFIXED(2), VFIXED(3));
    b.set(VFIXED(1), VFIXED(2), VFIXED(4));
    EXPECT_FALSE(a == b);
    b.setZ(VFIXED(3));
    EXPECT_TRUE(a == b);

    Coordinate_T<int> p(3, 4);
    Coordinate_T<int> q(1, 1);
    EXPECT_EQ((p - q).getX(), 2);
    EXPECT_TRUE(p != q);
    p += q;
    EXPECT_EQ(p.getY(), 5);
}

TEST(Fraction, SetKeepsDenominatorPositiveAndNeverReduces)
{
    // The sign moves to the numerator, so 3/-4 is held as -3/4.
    Fraction f(3, -4);
    EXPECT_EQ(f.getM_num(), -3);
    EXPECT_EQ(f.getM_den(), 4);
    // A zero denominator replaces the whole fraction by 1/1; the 5 is lost.
    Fraction zeroDen(5, 0);
    EXPECT_EQ(zeroDen.getM_num(), 1);
    EXPECT_EQ(zeroDen.getM_den(), 1);
    Fraction zeroNum(0, 7);
    EXPECT_EQ(zeroNum.getM_num(), 0);
    // Inverting 0/7 would put the zero below the line, and the result is 1/1 as for a zero
    // denominator.
    Fraction inv = zeroNum.Inv();
    EXPECT_EQ(inv.getM_num(), 1);
    EXPECT_EQ(inv.getM_den(), 1);
    Fraction half(2, 4);
    EXPECT_EQ(half.getM_num(), 2);
    // Equality goes by value, although 2/4 keeps its own numerator and denominator.
    EXPECT_TRUE(half == Fraction(1, 2));
    EXPECT_TRUE(Fraction(-1, 2) < Fraction(1, 3));
    // A default fraction has the value -1000000 and equals the undefined marker, so it must not be
    // taken for 0 or 1.
    EXPECT_TRUE(Fraction() == Fraction(-2000000, 2));
    EXPECT_TRUE(SDS_SCALE_FACTOR_UNDEFINED == Fraction());
    EXPECT_FLOAT_EQ(Fraction().GetFloat(), -1000000.0f);
}

TEST(Fraction, ProductsRoundToNearest)
{
    EXPECT_EQ(Fraction(1, 3) * 10, 3);
    EXPECT_EQ(Fraction(1, 2) * 3, 2);
    EXPECT_EQ(Fraction(1, 2) * -3, -2);
    EXPECT_EQ(Fraction(2, 3) * -1, -1);
    // The exact answer is 8192. The extra step comes from rounding 2/3 to 2731 raw first: 2731 *
    // 12288 / 4096 = 8193.
    EXPECT_EQ((Fraction(2, 3) * VFIXED::fromRaw(12288)).raw(), 8193);
    // A numerator beyond the VFIXED range goes through the float.
    EXPECT_EQ((Fraction(1000000, 3) * VFIX_1).raw(), 1365333376);
}

TEST(FloatUtilities, EqualityAndRounding)
{
    EXPECT_TRUE(FloatingPointUtility::Equal(1.0f, 1.0000005f));
    EXPECT_FALSE(FloatingPointUtility::Equal(1.0f, 1.00001f));
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(FloatingPointUtility::Equal(nan, nan));
    // Even a tolerance of 10 doesn't make a NaN equal to anything.
    EXPECT_FALSE(FloatingPointUtility::Equal(1.0f, nan, 10.0f));
    struct Case {
        float value;
        int result;
    } cases[] = {{2.5f, 3}, {-2.5f, -3}, {0.49f, 0}, {-0.5f, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(FloatingPointUtility::ToInt32(c.value), c.result);
        EXPECT_EQ(FloatToInt32(c.value), c.result);
    }
    // 524288 is half of 2^20, the scale of this format. Halves go away from zero, and one step
    // less in either direction gives 0.
    EXPECT_EQ(ATFixed64ToInt32(524288), 1);
    EXPECT_EQ(ATFixed64ToInt32(524287), 0);
    EXPECT_EQ(ATFixed64ToInt32(-524288), -1);
    EXPECT_EQ(ATFixed64ToInt32(-524287), 0);
    EXPECT_FLOAT_EQ(ToMilliMeter(1234), 1.234f);
}

TEST(FloatUtilities, AngleConversions)
{
    struct Case {
        float degrees;
        int radians;
    } cases[] = {{15, 1072}, {20, 1430}, {35, 2502}, {38, 2717}, {40, 2860}, {45, 3217},
                 {90, 6434}, {110, 7864}, {180, 12868}, {360, 25736}, {-90, -6434}};
    for (const Case& c : cases) EXPECT_EQ(ToRadians(c.degrees), c.radians) << c.degrees;
    EXPECT_EQ(ToDegrees(6434), 90.0f);
    EXPECT_EQ(ToDegrees(12868), 180.0f);
    // The way back doesn't restore 15 because the fraction was dropped on the way in. The result
    // is itself a multiple of 1/4096, namely 61420/4096.
    EXPECT_EQ(ToDegrees(1072), 14.9951171875f);
}

TEST(FloatUtilities, StitchLengthEstimate)
{
    unsigned int length = 0;
    GetStitchLength(3, -4, length);
    EXPECT_EQ(length, 5u);
    GetStitchLength(-5, 0, length);
    EXPECT_EQ(length, 5u);
    GetStitchLength(3, 4, length);
    EXPECT_EQ(length, 5u);
    // The magnitude of INT32_MIN doesn't fit an int, which is why the length is unsigned.
    GetStitchLength(INT32_MIN, 0, length);
    EXPECT_EQ(length, 2147483648u);
    VFIXED fixedLength;
    GetStitchLength(VFIXED::fromRaw(3), VFIXED::fromRaw(4), fixedLength);
    // The true length is 5, so the fixed-point overload is an estimate and may differ from the
    // integer one for the same numbers.
    EXPECT_EQ(fixedLength.raw(), 6);
}

TEST(FixedPoint, QuotientsAndShortsOfTheGeometryValues)
{
    struct Quotient {
        int32_t a, d, raw;
    } quotients[] = {{4096, 12288, 1365}, {-4096, 12288, -1365}, {0, -12288, 0},
                     {4096, 0, 524287 * 4096}, {-4096, 0, 524287 * 4096}};
    for (const Quotient& q : quotients) EXPECT_EQ((raw(q.a) / raw(q.d)).raw(), q.raw) << q.a << " / " << q.d;
    // halves round up, towards +infinity
    const int32_t shorts[][2] = {{0x2800, 3}, {-0x2800, -2}, {0x27FF, 2}, {-0x2801, -3}};
    for (const auto& s : shorts) EXPECT_EQ(static_cast<short>(raw(s[0])), s[1]) << s[0];

    Coordinate3D_T<float> c(1.5f, -2.0f, 7.0f);
    Coordinate3D_T<float>& same = c;
    // Both names refer to one object, so this is a self-assignment and the three fields must
    // survive it.
    c = same;
    EXPECT_EQ(c, (Coordinate3D_T<float>(1.5f, -2.0f, 7.0f)));
    EXPECT_EQ(Coordinate_T<float>().getX(), 0.0f);
}
