/*
 * Recolours the visible pixels of a picture, either along fixed tone ramps or with a chosen hue.
 * The ramp effects and the colourising first pass the picture through MakeGrayscaleBitmap and use
 * the lowest byte as the tone. The two hue filters instead combine each pixel's own channels with
 * the hue colour, one by multiplying and one by screening. Words hold red in the lowest byte. The
 * alpha that a pixel rule returns is dropped, since ForVisiblePixels puts back the pixel's own.
 */
#include "Graphics/ColourFilters.h"

#include "Graphics/ImageEnhance.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <initializer_list>

namespace QorSoftware::Graphics {

namespace {

struct Stop {
    int v, r, g, b;
};

// Interpolates linearly between the two stops around v. It needs at least two stops with strictly
// rising v, since a segment's width is the divisor. Integer division truncates: sepia at v = 20
// lies halfway between the stops 0 and 40 and gives red 59, green 38, blue 22.
Private::RGBA Ramp(std::initializer_list<Stop> stops, int v)
{
    const Stop* s = stops.begin();
    size_t k = 0;
    while (k + 2 < stops.size() && v > s[k + 1].v)
        ++k;
    // v equal to an inner stop belongs to the segment that starts there.
    if (k + 2 < stops.size() && v == s[k + 1].v)
        ++k;
    const Stop& a = s[k];
    const Stop& b = s[k + 1];
    auto channel = [&](int ca, int cb) { return static_cast<uint8_t>(ca + (v - a.v) * (cb - ca) / (b.v - a.v)); };
    return Private::RGBA{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 0};
}

Private::RGBA GetPixelValueForSepiaEffect(uint8_t v)
{
    return Ramp({{0, 39, 32, 30}, {40, 79, 44, 14}, {140, 218, 169, 134}, {255, 254, 250, 245}}, v);
}
// The first colour is reached at 128; without further arguments the ramp starts at black and ends
// at white. The red effect gives (127, 0, 0) for 64 and (255, 144, 144) for 200.
Private::RGBA TwoSegment(uint8_t v, int r1, int g1, int b1, int r0 = 0, int g0 = 0, int b0 = 0, int r2 = 255,
                         int g2 = 255, int b2 = 255)
{
    return Ramp({{0, r0, g0, b0}, {128, r1, g1, b1}, {255, r2, g2, b2}}, v);
}
Private::RGBA GetPixelValueForRedEffect(uint8_t v) { return TwoSegment(v, 255, 0, 0); }
Private::RGBA GetPixelValueForYellowEffect(uint8_t v) { return TwoSegment(v, 255, 255, 0); }
Private::RGBA GetPixelValueForGreenEffect(uint8_t v) { return TwoSegment(v, 0, 255, 0); }
Private::RGBA GetPixelValueForCyanEffect(uint8_t v) { return TwoSegment(v, 0, 255, 255); }
Private::RGBA GetPixelValueForBlueEffect(uint8_t v) { return TwoSegment(v, 0, 0, 255); }
Private::RGBA GetPixelValueForMagentaEffect(uint8_t v) { return TwoSegment(v, 255, 0, 255); }
Private::RGBA GetPixelValueForSpringEffect(uint8_t v) { return TwoSegment(v, 125, 222, 0, 0, 80, 0, 255, 255, 114); }
Private::RGBA GetPixelValueForSummerEffect(uint8_t v) { return TwoSegment(v, 255, 64, 13, 80, 0, 0, 255, 206, 166); }
Private::RGBA GetPixelValueForFallEffect(uint8_t v) { return TwoSegment(v, 214, 146, 0, 80, 45, 0, 255, 234, 153); }
Private::RGBA GetPixelValueForWinterEffect(uint8_t v) { return TwoSegment(v, 43, 182, 255, 0, 0, 72); }

uint32_t Word(int r, int g, int b, uint32_t alpha)
{
    return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16 | alpha << 24;
}

template <class PerPixel>
void ForVisiblePixels(CColourMap32bit& image, PerPixel perPixel)
{
    const SizeI s = image.GetSize();
    uint32_t* px = image.GetData();
    // A picture without pixel data is left alone.
    if (px == nullptr)
        return;
    for (size_t i = 0, n = size_t(s.width) * s.height; i < n; ++i)
        if ((px[i] >> 24) != 0)
            px[i] = (perPixel(px[i]) & 0x00FFFFFFu) | (px[i] & 0xFF000000u);
}

} // namespace

std::function<Private::RGBA(const uint8_t&)> GetPixelValueForColourEffectFunction(ColourFilterType type)
{
    using Rule = Private::RGBA (*)(uint8_t);
    // The numeric value of the type is the index, so the order here must follow the enumeration.
    static const Rule rules[11] = {GetPixelValueForSepiaEffect,  GetPixelValueForRedEffect,
                                   GetPixelValueForYellowEffect, GetPixelValueForGreenEffect,
                                   GetPixelValueForCyanEffect,   GetPixelValueForBlueEffect,
                                   GetPixelValueForMagentaEffect, GetPixelValueForSpringEffect,
                                   GetPixelValueForSummerEffect, GetPixelValueForFallEffect,
                                   GetPixelValueForWinterEffect};
    const auto index = static_cast<uint8_t>(type);
    // The empty function marks an unknown type. Callers must test for it, because calling an empty
    // std::function throws.
    if (index > 10)
        return {};
    const Rule rule = rules[index];
    return [rule](const uint8_t& v) { return rule(v); };
}

void GetColourOfSelectedHueAsRGB(double hue, int32_t& red, int32_t& green, int32_t& blue)
{
    const float x = static_cast<float>(hue / 360.0) * 6.0f;
    const int i = static_cast<int>(x);
    // t falls from 1 to 0 across each sixth of the circle, so D is the falling channel and U the
    // rising one. Hue 90 gives x = 1.5 and t = 0.5, hence (128, 255, 0). Hue 360 gives i = 6,
    // which wraps to sector 0 and yields red like hue 0.
    const float t = static_cast<float>(i) - x + 1.0f;
    const int D = Maths::RoundHalfAwayFromZero(static_cast<double>(t) * 255.0);
    const int U = Maths::RoundHalfAwayFromZero((1.0 - static_cast<double>(t)) * 255.0);
    int r = 0, g = 0, b = 0;
    switch (((i % 6) + 6) % 6) {
    case 0: r = 255, g = U, b = 0; break;
    case 1: r = D, g = 255, b = 0; break;
    case 2: r = 0, g = 255, b = U; break;
    case 3: r = 0, g = D, b = 255; break;
    case 4: r = U, g = 0, b = 255; break;
    default: r = 255, g = 0, b = D; break;
    }
    red = r & 0xFF;
    green = g & 0xFF;
    blue = b & 0xFF;
}

uint32_t GetColourFilterOfSelectedHue(double hue)
{
    int32_t r, g, b;
    // Hues outside the circle are clamped, not wrapped: 400 becomes 360 and -20 becomes 0, and
    // both give red.
    GetColourOfSelectedHueAsRGB(std::clamp(hue, 0.0, 360.0), r, g, b);
    return Word(r, g, b, 255);
}

uint32_t hsvToRgb(float h, float s, float v)
{
    // h is a fraction of the full circle, not degrees: h = 0.5 with s = v = 1 gives i = 3 and f =
    // 0, hence cyan. s and v must lie within 0 to 1, because Word keeps only the low eight bits of
    // each channel.
    const float x = 6.0f * h;
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    const float p = v * (1.0f - s), q = v * (1.0f - f * s), t = v * (1.0f - (1.0f - f) * s);
    float r, g, b;
    switch (((i % 6) + 6) % 6) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    auto byte = [](float c) { return Maths::RoundHalfAwayFromZero(static_cast<double>(c) * 255.0); };
    return Word(byte(r), byte(g), byte(b), 255);
}

uint32_t GetPixelValueForColorizeEffect(uint8_t grey, const uint8_t& red, const uint8_t& green, const uint8_t& blue)
{
    const int g = grey;
    // Grey 128 gives the colour itself, darker tones run to black and lighter ones to white. The
    // divisors 128 and 127 match the lengths of the two halves, so both ends are exact. A channel
    // of 200 becomes 100 at grey 64 and 227 at grey 192.
    auto channel = [g](int c) { return g >= 128 ? c + (255 - c) * (g - 128) / 127 : c * g / 128; };
    return Word(channel(red), channel(green), channel(blue), 0);
}

uint32_t GetPixelValueForColorFilter1(uint32_t filter, const uint8_t& red, const uint8_t& green, const uint8_t& blue)
{
    // Multiplying never brightens: a filter channel of 255 keeps the pixel's value, 0 gives 0, and
    // 200 under 128 becomes 100.
    return Word(red * int(filter & 0xFF) / 255, green * int((filter >> 8) & 0xFF) / 255,
                blue * int((filter >> 16) & 0xFF) / 255, 255);
}

uint32_t GetPixelValueForColorFilter2(uint32_t filter, const uint8_t& red, const uint8_t& green, const uint8_t& blue)
{
    // Screening multiplies the distances from white, so it never darkens: c = 0 keeps x, c = 255
    // gives 255, and 200 with 128 becomes 228.
    auto screen = [](int x, int c) { return 255 - (255 - x) * (255 - c) / 255; };
    return Word(screen(red, filter & 0xFF), screen(green, (filter >> 8) & 0xFF), screen(blue, (filter >> 16) & 0xFF),
                0);
}

void ApplyColourFilterOperation(CColourMap32bit& image, ColourFilterType type)
{
    const auto rule = GetPixelValueForColourEffectFunction(type);
    // Tested before the grey step, so an unknown type leaves the picture unchanged.
    if (!rule)
        return;
    CImageEnhance::MakeGrayscaleBitmap(&image);
    ForVisiblePixels(image, [&rule](uint32_t p) {
        const uint8_t v = p & 0xFF;
        const Private::RGBA c = rule(v);
        return Word(c.red, c.green, c.blue, 0);
    });
}

void ApplyColorizeOperation(CColourMap32bit& image, double hue)
{
    const uint32_t C = GetColourFilterOfSelectedHue(hue);
    const uint8_t r = C & 0xFF, g = (C >> 8) & 0xFF, b = (C >> 16) & 0xFF;
    CImageEnhance::MakeGrayscaleBitmap(&image);
    ForVisiblePixels(image, [&](uint32_t p) { return GetPixelValueForColorizeEffect(p & 0xFF, r, g, b); });
}

void ApplyColorFilter1Operation(CColourMap32bit& image, double hue)
{
    // There is no grey step here, so the pixel's own colours still count. Hue 0 keeps red and sets
    // green and blue to 0.
    const uint32_t C = GetColourFilterOfSelectedHue(hue);
    ForVisiblePixels(image, [C](uint32_t p) {
        const uint8_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        return GetPixelValueForColorFilter1(C, r, g, b);
    });
}

void ApplyColorFilter2Operation(CColourMap32bit& image, double hue)
{
    // With hue 0, red becomes 255 while green and blue keep their values.
    const uint32_t C = GetColourFilterOfSelectedHue(hue);
    ForVisiblePixels(image, [C](uint32_t p) {
        const uint8_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        return GetPixelValueForColorFilter2(C, r, g, b);
    });
}

} // namespace QorSoftware::Graphics
