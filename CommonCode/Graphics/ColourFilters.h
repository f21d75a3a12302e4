#pragma once
// Tinting effects: eleven fixed ramps over the grey value, and colourize, multiply and
// screen with the colour of a hue. Operations change the effect's working copy in place.
#include "Graphics/ColourMap32bit.h"

#include <cstdint>
#include <functional>

namespace QorSoftware::Graphics {

enum class ColourFilterType : uint8_t {
    Sepia = 0,
    Red = 1,
    Yellow = 2,
    Green = 3,
    Cyan = 4,
    Blue = 5,
    Magenta = 6,
    Spring = 7,
    Summer = 8,
    Fall = 9,
    Winter = 10,
};

namespace Private {
struct RGBA {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};
} // namespace Private

// Empty for a type above 10.
std::function<Private::RGBA(const uint8_t&)> GetPixelValueForColourEffectFunction(ColourFilterType type);

// Opaque colour word (red lowest) of a hue in degrees, clamped to 0..360.
uint32_t GetColourFilterOfSelectedHue(double hue);
void GetColourOfSelectedHueAsRGB(double hue, int32_t& red, int32_t& green, int32_t& blue);
uint32_t hsvToRgb(float h, float s, float v);

uint32_t GetPixelValueForColorizeEffect(uint8_t grey, const uint8_t& red, const uint8_t& green, const uint8_t& blue);
uint32_t GetPixelValueForColorFilter1(uint32_t filter, const uint8_t& red, const uint8_t& green, const uint8_t& blue);
uint32_t GetPixelValueForColorFilter2(uint32_t filter, const uint8_t& red, const uint8_t& green, const uint8_t& blue);

void ApplyColourFilterOperation(CColourMap32bit& image, ColourFilterType type);
void ApplyColorizeOperation(CColourMap32bit& image, double hue);
void ApplyColorFilter1Operation(CColourMap32bit& image, double hue);
void ApplyColorFilter2Operation(CColourMap32bit& image, double hue);

} // namespace QorSoftware::Graphics
