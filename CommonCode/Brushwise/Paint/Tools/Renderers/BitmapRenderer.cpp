#include "Brushwise/Paint/Tools/Renderers/BitmapRenderer.h"

#include "Graphics/ColourMap32bit.h"
#include "Graphics/ImageEnhance.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <cmath>

namespace QorSoftware::Painter {

namespace {

class CResamplingBitmapRenderer final : public IBitmapRenderer {
public:
    std::unique_ptr<Graphics::CColourMap32bit> Resize(const Graphics::CColourMap32bit& picture, float factorX,
                                                     float factorY) override
    {
        const CommonTypes::SizeI from = picture.GetSize();
        if (from.width <= 0 || from.height <= 0)
            return nullptr;
        if (!std::isfinite(factorX) || !std::isfinite(factorY) || factorX <= 0 || factorY <= 0)
            return nullptr;
        // In double, so that a huge factor is refused rather than overflowing.
        const double w = std::round(double(from.width) * double(factorX));
        const double h = std::round(double(from.height) * double(factorY));
        if (w < 1 || h < 1 || w * h > double(QorPlatform::Graphics::BitmapImageRep::MaxPixels()))
            return nullptr;
        return Graphics::CImageEnhance::ResampleBitmap(&picture, {std::int32_t(w), std::int32_t(h)}, false, true);
    }
};

} // namespace

std::shared_ptr<IBitmapRenderer> MakeBitmapRendererForOS() { return std::make_shared<CResamplingBitmapRenderer>(); }

} // namespace QorSoftware::Painter
