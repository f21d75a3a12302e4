#include "SkeinhubUI1/Assistants/DesignPreview/QorFillAngle_0p1_Transformer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueTransformer;

TEST(FillAngleTransformer, IsFoundByItsClassNameOnceMade)
{
    ASSERT_TRUE(Make_QorFillAngle_0p1_Transformer());
    auto t = ValueTransformer::ForName("QorFillAngle_0p1_Transformer");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->AllowsReverseTransformation());
    EXPECT_FLOAT_EQ(float(t->Transform(Value(450)).AsDouble()), 45.0f);
}

TEST(FillAngleTransformer, TenthsShowAsDegrees)
{
    const QorFillAngle_0p1_Transformer t;
    const struct {
        Value tenths;
        float degrees;
    } cases[] = {{Value(450), 45.0f}, {Value(455), 45.5f}, {Value(0), 0.0f}, {Value(-900), -90.0f},
                 {Value(3600), 360.0f}, {Value(12.5), 1.25f}};
    for (const auto& c : cases) {
        const Value shown = t.Transform(c.tenths);
        EXPECT_EQ(shown.GetKind(), Value::Kind::Float);
        EXPECT_EQ(float(shown.AsDouble()), float(c.tenths.AsDouble()) * 0.1f) << c.degrees;
        EXPECT_FLOAT_EQ(float(shown.AsDouble()), c.degrees);
    }
}

TEST(FillAngleTransformer, EditedDegreesStoreWholeTenthsRoundedAwayFromZero)
{
    const QorFillAngle_0p1_Transformer t;
    const struct {
        double degrees;
        int64_t tenths;
    } cases[] = {
        {45.5, 455}, {45.0, 450}, {12.34, 123}, {2.25, 23}, {-2.25, -23}, {0.04, 0}, {-0.04, 0},
        {0.05, 1}, {-0.05, -1}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        const Value stored = t.ReverseTransform(Value(c.degrees));
        EXPECT_EQ(stored.GetKind(), Value::Kind::Integer) << c.degrees;
        EXPECT_EQ(stored.AsInteger(), c.tenths) << c.degrees;
    }
}

TEST(FillAngleTransformer, NilStaysNilAndOtherValuesGiveTheirClassName)
{
    const QorFillAngle_0p1_Transformer t;
    EXPECT_TRUE(t.Transform(Value()).IsNil());
    EXPECT_TRUE(t.ReverseTransform(Value()).IsNil());
    const Value text("45");
    EXPECT_EQ(t.Transform(text).AsString(), ValueTransformer::ClassNameOf(text));
    EXPECT_EQ(t.ReverseTransform(text).AsString(), ValueTransformer::ClassNameOf(text));
}

} // namespace
