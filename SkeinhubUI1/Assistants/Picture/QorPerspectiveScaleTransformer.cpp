/*
 * Maps numbers through three support points, straight between neighbours and flat beyond the ends.
 * The two value conversions swap the same pair of tables, so within the range each undoes the
 * other. The image scale uses two more tables, in which one factor stays 1 while the other grows
 * to 2.
 */
#include "SkeinhubUI1/Assistants/Picture/QorPerspectiveScaleTransformer.h"

#include <cmath>

using QorPlatform::Foundation::Value;

namespace {
constexpr double kPercent[3] = {50, 100, 200};
constexpr double kSlider[3] = {-100, 0, 100};
constexpr double kWidthFactor[3] = {1, 1, 2};
constexpr double kHeightFactor[3] = {2, 1, 1};
// Scales closer than this to 100 % leave the picture as it is.
constexpr float kUnchangedTolerance = 0.01f;
} // namespace

float QorPerspectiveScaleTransformer::PiecewiseLinear(double v, const double x[3], const double y[3])
{
    if (v < x[0])
        return float(y[0]);
    if (v > x[2])
        return float(y[2]);
    // Percent 75 to slider gives -100 + 25 * 100 / 50 = -50.
    if (v <= x[1])
        return float(y[0] + (v - x[0]) * (y[1] - y[0]) / (x[1] - x[0]));
    return float(y[1] + (v - x[1]) * (y[2] - y[1]) / (x[2] - x[1]));
}

Value QorPerspectiveScaleTransformer::Transform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(ClassNameOf(v));
    return Value(PiecewiseLinear(v.AsDouble(), kPercent, kSlider));
}

Value QorPerspectiveScaleTransformer::ReverseTransform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(ClassNameOf(v));
    return Value(PiecewiseLinear(v.AsDouble(), kSlider, kPercent));
}

QorSoftware::optional<std::pair<float, float>> QorPerspectiveScaleTransformer::forwardTransformAsImageScale(float s)
{
    // The negated test also sends NaN to nullopt.
    if (!(std::fabs(s - 100.0f) >= kUnchangedTolerance))
        return QorSoftware::nullopt;
    // 150 gives (1.5, 1) and 75 gives (1, 1.5), so at most one side stretches.
    const float width = s > 100 ? PiecewiseLinear(s, kPercent, kWidthFactor) : 1.0f;
    const float height = s < 100 ? PiecewiseLinear(s, kPercent, kHeightFactor) : 1.0f;
    return std::pair<float, float>(width, height);
}
