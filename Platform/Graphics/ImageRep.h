#pragma once
// One representation of an image (a bitmap or a vector page), drawable into a cairo
// context. Sizes are in points (1/72 inch).
#include "Platform/Graphics/GeometryTypes.h"

#include <cairo.h>

#include <cstdint>

namespace QorPlatform::Graphics {

// How a picture drawn at another size is sampled, by the platform's values: None takes
// the nearest pixel; the others (and Default) blend neighbours smoothly.
enum class ImageInterpolation : unsigned { Default = 0, None = 1, Low = 2, High = 3, Medium = 4 };
// The sampling that pictures drawn into cr take (kept with cr; Default until set).
void SetImageInterpolation(cairo_t* cr, ImageInterpolation interpolation);
ImageInterpolation GetImageInterpolation(cairo_t* cr);

enum class ColorSpaceName { CalibratedRGB, DeviceRGB, SRGB, DeviceWhite, CalibratedWhite, DeviceCMYK };

class ImageRep {
public:
    enum class Kind { Bitmap, Pdf, Eps, DrawingHandler };

    virtual ~ImageRep() = default;
    virtual Kind GetKind() const = 0;
    virtual int32_t PixelsWide() const = 0;
    virtual int32_t PixelsHigh() const = 0;
    virtual ColorSpaceName GetColorSpaceName() const = 0;
    // Draws the whole representation into the rectangle, in device pixels of cr with
    // the origin at the top left, with the context's operator at the given opacity.
    virtual void Draw(cairo_t* cr, double x, double y, double width, double height, double opacity) const = 0;

    SizeF Size() const { return m_size; }
    virtual void SetSize(SizeF points) { m_size = points; }

protected:
    SizeF m_size;
};

// Premultiplied native-endian ARGB32 pixels, rows from the top, drawn as ImageRep::Draw
// draws a representation, sampled by cr's image interpolation.
void DrawPremultipliedARGB32(cairo_t* cr, const uint32_t* argb, int32_t pixelsWide, int32_t pixelsHigh, double x, double y,
                             double width, double height, double opacity);
// The same with rows `bytesPerRow` apart (a multiple of 4).
void DrawPremultipliedARGB32(cairo_t* cr, const uint32_t* argb, int32_t pixelsWide, int32_t pixelsHigh,
                             int32_t bytesPerRow, double x, double y, double width, double height, double opacity);

} // namespace QorPlatform::Graphics
