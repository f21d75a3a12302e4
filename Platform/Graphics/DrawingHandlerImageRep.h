#pragma once
// A representation that is a drawing handler: whenever its image is drawn, the handler
// runs in the drawing context (made the thread's current context for the call) under a
// transform from the image's own space, so the picture is drawn at the destination's
// resolution and never kept as pixels. A flipped image's space has its origin at the
// top left with y down, as the engine's coordinates are.
#include "Platform/Graphics/ImageRep.h"

#include <functional>
#include <memory>

namespace QorPlatform::Graphics {

class Image;

class DrawingHandlerImageRep final : public ImageRep {
public:
    // Gets the image's own rectangle (0, 0, width, height); false when it drew nothing.
    using Handler = std::function<bool(RectF rect)>;

    DrawingHandlerImageRep(SizeF size, bool flipped, Handler handler);

    Kind GetKind() const override { return Kind::DrawingHandler; }
    // A handler has no pixels of its own.
    int32_t PixelsWide() const override { return 0; }
    int32_t PixelsHigh() const override { return 0; }
    ColorSpaceName GetColorSpaceName() const override { return ColorSpaceName::SRGB; }
    // The handler needs a drawing context; drawn only through GraphicsContext::DrawImage.
    void Draw(cairo_t*, double, double, double, double, double) const override {}

    bool IsFlipped() const { return m_flipped; }
    bool RunHandler() const;

    // An image of the size whose one representation is the handler.
    static std::shared_ptr<Image> ImageWithSize(SizeF size, bool flipped, Handler handler);

private:
    bool m_flipped;
    Handler m_handler;
};

} // namespace QorPlatform::Graphics
