#pragma once
// A platform colour: red, green, blue and alpha from 0 to 1, in device RGB.
namespace QorPlatform::Graphics {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // From sRGB components; device RGB is sRGB on this platform.
    static constexpr Color FromSRGB(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    constexpr Color WithAlpha(double a) const { return {red, green, blue, a}; }
};

} // namespace QorPlatform::Graphics
