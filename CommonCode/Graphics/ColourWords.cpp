#include "Graphics/ColourWords.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Graphics {

namespace {

uint8_t Component(double v)
{
    if (!(v == v))
        return 0;
    return uint8_t(std::clamp(std::trunc(v * 256.0), 0.0, 255.0));
}

} // namespace

RGBA NSColorToRGBA(const NSColor* colour)
{
    if (colour == nullptr)
        return RGBA{128, 128, 128, 255};
    // Our platform colour is an RGB record, so the conversion to calibrated RGB always
    // succeeds and the bitmap fallback (NSColorToRGBAViaBitmap) is never needed here.
    return RGBA{Component(colour->red), Component(colour->green), Component(colour->blue), Component(colour->alpha)};
}

} // namespace QorSoftware::Graphics
