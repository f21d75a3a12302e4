/*
 * Checks the mapping between a 0 to 1000 slider and a min, mid, max range in both directions, and
 * that a scale matrix leaves its centre fixed.
 */
#include "Maths/Matrix3x3.h"
#include "Maths/SliderMapping.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Maths;
using QorSoftware::CommonTypes::PointF;

TEST(SliderMapping, PositionToValueAroundTheMiddle)
{
    const auto f = MakeFn_0_1000_to_MinMidMax(0.1f, 1.0f, 8.0f);
    EXPECT_FLOAT_EQ(f(0), 0.1f);
    EXPECT_FLOAT_EQ(f(450), 0.999f);
    EXPECT_FLOAT_EQ(f(500), 1.0f);
    EXPECT_FLOAT_EQ(f(550), 1.001f);
    EXPECT_FLOAT_EQ(f(1000), 8.0f);
    EXPECT_EQ(f(-10), f(0));
    EXPECT_EQ(f(2000), f(1000));
}

TEST(SliderMapping, ValueToPositionByBisection)
{
    const auto f = MakeFn_0_1000_to_MinMidMax(0.1f, 1.0f, 8.0f);
    for (float value : {0.3f, 1.0f, 2.0f, 7.5f}) {
        const float pos = Convert_MinMidMax_to_0_1000(0.1f, 1.0f, 8.0f, value);
        EXPECT_GE(pos, 0.0f);
        EXPECT_LE(pos, 1000.0f);
        // The inverse is approximate, so the tolerance grows with the value: 0.008 at 0.3 and
        // 0.152 at 7.5.
        EXPECT_NEAR(f(pos), value, 0.02f * value + 0.002f) << value;
    }
    // Out of range values end at the nearest end of the slider.
    EXPECT_GT(Convert_MinMidMax_to_0_1000(0.1f, 1.0f, 8.0f, 50.0f), 995.0f);
}

TEST(ScaleMatrix, KeepsTheCentreInPlace)
{
    const CMatrix3x3 m = CMatrix3x3::MakeScale(2, 3, 10, 20);
    EXPECT_EQ(m.Transform({10, 20}), (PointF{10, 20}));
    EXPECT_EQ(m.Transform({11, 20}), (PointF{12, 20}));
    EXPECT_EQ(m.Transform({10, 21}), (PointF{10, 23}));
    // The translation is centre minus factor times centre, -10 in x and -40 in y, so x = 11 gives
    // 22 - 10 = 12.
    EXPECT_FLOAT_EQ(m.m[0][2], 10 - 2 * 10);
    EXPECT_FLOAT_EQ(m.m[1][2], 20 - 3 * 20);
    EXPECT_FLOAT_EQ(m.m[2][2], 1);
    EXPECT_FLOAT_EQ(m.m[2][0], 0);
}
