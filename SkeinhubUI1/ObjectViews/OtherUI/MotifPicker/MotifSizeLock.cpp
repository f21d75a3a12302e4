#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifSizeLock.h"

namespace {
// Up to the minimum first, then down to the maximum, as a minimum above the maximum gives.
float Clamp(float v, float lo, float hi)
{
    if (v < lo)
        v = lo;
    if (v > hi)
        v = hi;
    return v;
}
} // namespace

void MotifSizeLock::SetRatioFrom(float w, float h)
{
    ratio = w > kMinRatioForWidth ? h / w : -1.0f;
}

void MotifSizeLock::SetDimension(float value, bool isWidth)
{
    if (m_recursion > 1)
        return;
    (isWidth ? width : height) = value;
    if (!locked) {
        SetRatioFrom(width, height);
        return;
    }
    if (!ratio)
        ratio = -1.0f;
    const float r = *ratio;
    ++m_recursion;
    if (isWidth && r > 0)
        SetHeight(Clamp(value * r, heightMin, heightMax));
    else if (!isWidth && r > kMinRatioForWidth)
        SetWidth(Clamp(value / r, widthMin, widthMax));
    --m_recursion;
}
