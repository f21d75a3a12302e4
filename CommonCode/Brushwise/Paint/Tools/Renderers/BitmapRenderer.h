#pragma once
// The paint side's picture renderer, as far as the drawing's previews use it: resized
// copies of pictures.
#include <memory>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Painter {

class IBitmapRenderer {
public:
    virtual ~IBitmapRenderer() = default;
    // A copy scaled by the two factors, rounded to whole pixels; none for a factor that is
    // not finite and positive, or a size under one pixel or over the picture limit.
    virtual std::unique_ptr<Graphics::CColourMap32bit> Resize(const Graphics::CColourMap32bit& picture, float factorX,
                                                             float factorY) = 0;
};

std::shared_ptr<IBitmapRenderer> MakeBitmapRendererForOS();

} // namespace QorSoftware::Painter
