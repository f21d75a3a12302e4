#pragma once
// A platform colour: red, green, blue and alpha from 0 to 1, in device RGB.
namespace QorPlatform::Graphics {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

} // namespace QorPlatform::Graphics
