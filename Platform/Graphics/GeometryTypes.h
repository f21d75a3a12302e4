#pragma once
// Sizes and rectangles of the drawing types, in points or user units.
namespace QorPlatform::Graphics {

struct SizeF {
    double width = 0;
    double height = 0;
};

struct RectF {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

} // namespace QorPlatform::Graphics
