/*
 * Checks how a perspective scale between 50 and 200 percent becomes a slider position between -100
 * and 100 and back, and how it becomes stretch factors for an image. 100 percent is the slider's
 * zero and the two halves differ in steepness, so values from both sides and past both ends are
 * tried.
 */
#include "SkeinhubUI1/Assistants/Picture/QorPerspectiveScaleTransformer.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueTransformer;

TEST(PerspectiveScaleTransformer, IsFoundByItsClassNameOnceRegistered)
{
    RegisterQorPictureModelTransformers();
    auto t = ValueTransformer::ForName("QorPerspectiveScaleTransformer");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->AllowsReverseTransformation());
    EXPECT_FLOAT_EQ(float(t->Transform(Value(150)).AsDouble()), 50.0f);
}

TEST(PerspectiveScaleTransformer, MapsPercentToSliderAndBackPiecewise)
{
    // Above 100 percent one slider step is one percent, below it half a percent: 150 gives 50, but
    // 75 gives -50.
    const QorPerspectiveScaleTransformer t;
    const struct {
        double percent, slider;
    } cases[] = {
        {150, 50}, {75, -50}, {50, -100}, {100, 0}, {200, 100}, {125, 25},
        {10, -100}, // below the range: its end
        {400, 100}, // above the range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const Value forward = t.Transform(Value(c.percent));
        EXPECT_EQ(forward.GetKind(), Value::Kind::Float);
        EXPECT_FLOAT_EQ(float(forward.AsDouble()), float(c.slider));
    }
    const struct {
        double slider, percent;
    } back[] = {{-100, 50}, {-50, 75}, {0, 100}, {50, 150}, {100, 200}, {-300, 50}, {300, 200}};
    for (const auto& c : back) {
        SCOPED_TRACE(c.slider);
        EXPECT_FLOAT_EQ(float(t.ReverseTransform(Value(c.slider)).AsDouble()), float(c.percent));
    }
}

TEST(PerspectiveScaleTransformer, NilGivesNilAndOtherValuesTheirClassName)
{
    const QorPerspectiveScaleTransformer t;
    EXPECT_TRUE(t.Transform(Value()).IsNil());
    EXPECT_TRUE(t.ReverseTransform(Value()).IsNil());
    // Digits in a string are not read as a number here.
    const Value text("150");
    EXPECT_EQ(t.Transform(text).AsString(), ValueTransformer::ClassNameOf(text));
    EXPECT_EQ(t.ReverseTransform(text).AsString(), ValueTransformer::ClassNameOf(text));
}

// One side is stretched by 1 plus the slider's distance from zero over 100: 75 percent is slider
// -50, so the height factor is 1.5, not 1 / 0.75. A scale within 0.005 of 100 percent gives no
// factors at all, while 100.02 does.
TEST(PerspectiveScaleTransformer, ScaleAsImageStretch)
{
    const struct {
        float percent;
        bool present;
        float width, height;
    } cases[] = {
        {150, true, 1.5f, 1},
        {75, true, 1, 1.5f},
        {200, true, 2, 1},
        {50, true, 1, 2},
        {300, true, 2, 1},   // flat beyond the range
        {25, true, 1, 2},
        {100.005f, false, 0, 0},
        {99.995f, false, 0, 0},
        {100, false, 0, 0},
        {100.02f, true, 1.0002f, 1},
        {std::numeric_limits<float>::quiet_NaN(), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        const auto scale = QorPerspectiveScaleTransformer::forwardTransformAsImageScale(c.percent);
        ASSERT_EQ(scale.has_value(), c.present);
        if (!c.present)
            continue;
        EXPECT_NEAR(scale->first, c.width, 1e-6);
        EXPECT_NEAR(scale->second, c.height, 1e-6);
    }
}

} // namespace
