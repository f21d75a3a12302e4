/*
 * Converts numbers between a stored value and one a tenth its size for display, passing nil
 * through and answering other non-numbers with their class name.
 */
#include "SkeinhubUI1/Assistants/DesignPreview/QorFillAngle_0p1_Transformer.h"

#include <cmath>
#include <cstdint>

using QorPlatform::Foundation::Value;

Value QorFillAngle_0p1_Transformer::Transform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(ClassNameOf(v));
    return Value(float(v.AsDouble()) * 0.1f);
}

Value QorFillAngle_0p1_Transformer::ReverseTransform(const Value& v) const
{
    if (v.IsNil())
        return {};
    if (!v.IsNumber())
        return Value(ClassNameOf(v));
    const float x = float(v.AsDouble()) * 10.0f;
    // NaN fails both range tests below, and its cast to int would be undefined.
    if (std::isnan(x))
        return Value(0);
    // 22.5 becomes 23.0 and truncates to 23; negatives mirror this.
    const double rounded = x > 0 ? std::trunc(double(x) + 0.5) : -std::trunc(0.5 - double(x));
    // Clamping comes before the cast, which is undefined out of range.
    if (rounded >= double(INT32_MAX))
        return Value(INT32_MAX);
    if (rounded <= double(INT32_MIN))
        return Value(INT32_MIN);
    return Value(int(rounded));
}

std::shared_ptr<QorFillAngle_0p1_Transformer> Make_QorFillAngle_0p1_Transformer()
{
    QorPlatform::Foundation::RegisterClass<QorFillAngle_0p1_Transformer>();
    return std::make_shared<QorFillAngle_0p1_Transformer>();
}
