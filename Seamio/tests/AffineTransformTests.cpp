/*
 * Pins down how AffineTransform maps points and vectors, through both its quick and its precise
 * path. The two helpers run one integer point through either path, so a test can compare the
 * results side by side. The tests cover rounding, the order of composed operations, refreshing of
 * the quick values, inverses and scales, the matrix cells and the remainder of fixed-point
 * results. Expected values are mostly small integers that can be checked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Seamio/Services/AffineTransform.h"

namespace {
Coordinate_T<int> quick(const AffineTransform& t, int x, int y)
{
    // The switch is set on a copy, so the caller's transform can still be passed to precise
    // afterwards.
    AffineTransform q = t;
    q.SetUseQuickTransform(1);
    Coordinate_T<int> out;
    q.TransformPoint(Coordinate_T<int>(x, y), out);
    return out;
}
Coordinate_T<int> precise(const AffineTransform& t, int x, int y)
{
    Coordinate_T<int> out;
    t.TransformPoint(Coordinate_T<int>(x, y), out);
    return out;
}
} // namespace

TEST(AffineTransform, QuickPathRoundsHalvesTowardZeroPreciseAwayFromZero)
{
    AffineTransform identity;
    EXPECT_EQ(quick(identity, 3, -4), Coordinate_T<int>(3, -4));

    AffineTransform half;
    half.Scale(0.5f, 0.5f);
    // 3 * 0.5 is 1.5, exactly a half: the quick path gives 1 and the precise one 2. The negative
    // cases show that the rule follows the sign and is not a plain floor or ceiling.
    EXPECT_EQ(quick(half, 3, 0), Coordinate_T<int>(1, 0));
    EXPECT_EQ(quick(half, -3, 0), Coordinate_T<int>(-1, 0));
    EXPECT_EQ(precise(half, 3, 0), Coordinate_T<int>(2, 0));
    EXPECT_EQ(precise(half, -3, 0), Coordinate_T<int>(-2, 0));

    AffineTransform shift;
    shift.Translate(0.5f, 0.0f);
    EXPECT_EQ(quick(shift, 0, 0), Coordinate_T<int>(0, 0));
    EXPECT_EQ(precise(shift, 0, 0), Coordinate_T<int>(1, 0));
    AffineTransform back;
    back.Translate(-1.5f, 0.0f);
    EXPECT_EQ(quick(back, 0, 0), Coordinate_T<int>(-1, 0));
    EXPECT_EQ(precise(back, 0, 0), Coordinate_T<int>(-2, 0));
}

TEST(AffineTransform, ComposedOperationsApplyTheNewestFirst)
{
    AffineTransform t;
    t.Scale(2.0f, 2.0f);
    t.Translate(10.0f, 0.0f);
    // The translation came last but acts first: (0 + 10) * 2 is 20. The other order would give 10.
    EXPECT_EQ(precise(t, 0, 0), Coordinate_T<int>(20, 0));
    EXPECT_EQ(quick(t, 0, 0), Coordinate_T<int>(20, 0));

    // Rotate has an integer and a floating-point overload, and both must turn (1, 0) into (0, 1).
    for (bool intForm : {false, true}) {
        AffineTransform r;
        if (intForm) {
            r.Rotate(90);
        } else {
            r.Rotate(90.0f);
        }
        EXPECT_EQ(precise(r, 1, 0), Coordinate_T<int>(0, 1));
    }
    AffineTransform minus;
    minus.Rotate(-90);
    EXPECT_EQ(precise(minus, 1, 0), Coordinate_T<int>(0, -1));
    AffineTransform about;
    about.Rotate(90, 10.0f, 10.0f);
    // The centre of the rotation must stay in place. The point (20, 10) lies 10 to its right, so a
    // quarter turn puts it at (10, 20).
    EXPECT_EQ(precise(about, 10, 10), Coordinate_T<int>(10, 10));
    EXPECT_EQ(precise(about, 20, 10), Coordinate_T<int>(10, 20));
    EXPECT_EQ(quick(about, 20, 10), Coordinate_T<int>(10, 20));

    AffineTransform a;
    a.Translate(5.0f, 0.0f);
    AffineTransform b;
    b.Scale(3.0f, 3.0f);
    a.Concatenate(b);
    // The argument's matrix acts first: (1, 1) scales to (3, 3) and then moves to (8, 3). The
    // reverse order would give (18, 3).
    EXPECT_EQ(precise(a, 1, 1), Coordinate_T<int>(8, 3));
}

TEST(AffineTransform, QuickValuesFollowChangesToTheMatrix)
{
    AffineTransform t;
    t.SetUseQuickTransform(1);
    Coordinate_T<int> p(7, 9);
    t.TransformPoint(p);
    EXPECT_EQ(p, Coordinate_T<int>(7, 9));
    // The quick path has already been used once, so values kept from the identity matrix would
    // leave the point at (7, 9).
    t.Translate(100.0f, -50.0f);
    t.TransformPoint(p);
    EXPECT_EQ(p, Coordinate_T<int>(107, -41));
    Coordinate_T<int> v(7, 9);
    t.TransformVector(v);
    // A vector ignores the translation of (100, -50) that is still in the matrix.
    EXPECT_EQ(v, Coordinate_T<int>(7, 9));
    t.SetTransform(0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f);
    Coordinate_T<VFIXED> fixed;
    t.TransformVector(Coordinate_T<int>(3, 5), fixed);
    // x is 0 * 3 - 1 * 5 and y is 1 * 3 + 0 * 5, with 4096 raw units to one whole.
    EXPECT_EQ(fixed.x.raw(), -5 * 4096);
    EXPECT_EQ(fixed.y.raw(), 3 * 4096);
    t.SetToIdentity();
    t.TransformPoint(p);
    EXPECT_EQ(p, Coordinate_T<int>(107, -41));
}

TEST(AffineTransform, InverseScalesAndIdentity)
{
    AffineTransform s;
    s.Scale(2.0f, 4.0f);
    AffineTransform inv;
    EXPECT_EQ(s.CreateInverse(inv), 1);
    EXPECT_EQ(inv.GetMatrixValue(0, 0), 0.5f);
    EXPECT_EQ(inv.GetMatrixValue(1, 1), 0.25f);
    AffineTransform singular;
    singular.Scale(0.0f, 1.0f);
    AffineTransform out;
    out.Translate(9.0f, 9.0f);
    // A zero x scale makes the determinant zero. The output is overwritten all the same, so the
    // earlier translation by 9 must be gone.
    EXPECT_EQ(singular.CreateInverse(out), 0);
    EXPECT_EQ(out.GetMatrixValue(0, 0), 0.0f);
    EXPECT_EQ(out.GetMatrixValue(2, 0), 0.0f);

    AffineTransform moved;
    moved.Translate(10.0f, 20.0f);
    moved.Rotate(30.0f);
    AffineTransform undo;
    ASSERT_EQ(moved.CreateInverse(undo), 1);
    Coordinate_T<float> p(1000.0f, -3000.0f);
    moved.TransformPoint(p);
    // Makes sure the point really moved, or the round trip below would also pass with two
    // transforms that do nothing.
    EXPECT_GT(std::fabs(p.x - 1000.0f), 1.0f);
    undo.TransformPoint(p);
    EXPECT_NEAR(p.x, 1000.0f, 0.01f);
    EXPECT_NEAR(p.y, -3000.0f, 0.01f);

    AffineTransform scaled;
    scaled.Scale(3.0f, 4.0f);
    EXPECT_EQ(scaled.GetTotalScaleX(0), 3.0f);
    // The argument 1 asks for the squared scale: 3 gives 9 here, and 4 gives 16 below.
    EXPECT_EQ(scaled.GetTotalScaleX(1), 9.0f);
    EXPECT_EQ(scaled.GetTotalScaleY(0), 4.0f);
    EXPECT_EQ(scaled.GetTotalStretchY(1), 16.0f);

    AffineTransform nearly;
    nearly.Translate(0.0000005f, 0.0f);
    // The identity test has a tolerance: an offset of 0.0000005 passes and 0.00001 does not.
    EXPECT_TRUE(nearly.IsIdentity());
    AffineTransform off;
    off.Translate(0.00001f, 0.0f);
    EXPECT_FALSE(off.IsIdentity());
}

TEST(AffineTransform, MatrixCellsOutsideTheStoredSix)
{
    ATMatrix_T<float> m(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    // Six values are stored as three rows of two. The third column reads as the constant 0, 0, 1,
    // writes to it have no effect, and a row outside the matrix reads as 0.
    EXPECT_EQ(m.GetValue(2, 2), 1.0f);
    EXPECT_EQ(m.GetValue(0, 2), 0.0f);
    EXPECT_EQ(m.GetValue(3, 0), 0.0f);
    EXPECT_EQ(m.GetValue(1, 0), 3.0f);
    EXPECT_EQ(m.GetValue(0, 1), 2.0f);
    m.SetValue(0, 2, 5.0f);
    EXPECT_EQ(m.GetValue(0, 2), 0.0f);
    m.SetValue(2, 1, 9.0f);
    EXPECT_EQ(m.GetValue(2, 1), 9.0f);
    EXPECT_EQ(m.getDeterminant(), 1.0f * 4.0f - 3.0f * 2.0f);
}

TEST(AffineTransform, PreciseVectorKeepsTheRemainderOfTheFixedValue)
{
    AffineTransform t;
    t.Scale(0.3f, 1.0f);
    Coordinate_T<VFIXED> out;
    Coordinate_T<float> rest;
    t.PreciseTransformVector(Coordinate_T<int>(1, 2), out, rest);
    // 0.3 is 1228.8 units of 1/4096, so the fixed value cannot be exact and the rest carries the
    // difference. The y value of 2 fits exactly and leaves 0.
    EXPECT_EQ(out.x.raw(), VFIXED(0.3f).raw());
    EXPECT_EQ(rest.x, 0.3f - static_cast<float>(out.x));
    EXPECT_EQ(out.y.raw(), 2 * 4096);
    EXPECT_EQ(rest.y, 0.0f);
}
