#pragma once
// Outline pictures of word sculpt shapes: the drawing of a shape's Bézier outline,
// centred and fitted into a rectangle, through an abstract drawer; an image that draws
// it whenever it is shown; and a contact sheet of shapes as one TIFF file.
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"
#include "WordSculpt/Shape.h"

#include <memory>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::WordSculpt {

class IWordSculptDrawer {
public:
    virtual ~IWordSculptDrawer() = default;
    virtual void SaveCTM() = 0;
    virtual void RestoreCTM() = 0;
    virtual void ConcatCTM(const Maths::AffineTransform& transform) = 0;
    virtual void MoveToPoint(float x, float y) = 0;
    virtual void CubicBezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y) = 0;
    virtual void Stroke(float lineWidth) = 0;
};

// Strokes each closed contour of the Bézier outline, 0.8 units wide in the rectangle;
// nothing for a shape with a corner-flag outline or without a Bézier one.
void DrawShape(IWordSculptDrawer& drawer, const Shape& shape, const CommonTypes::RectF& rect);

// An image of width x height points (flipped: y down) that draws its own copy of the
// shape at the resolution of each destination.
std::shared_ptr<QorPlatform::Graphics::Image> MakeImageOfShape(const Shape& shape, int width, int height);

// The shapes' pictures side by side, tile by tile, as a TIFF file written through the
// save transaction; false when nothing could be written.
bool WriteImageStripForShapes(const std::vector<Shape>& shapes, int tileWidth, int tileHeight, const char* path);

} // namespace QorSoftware::WordSculpt
