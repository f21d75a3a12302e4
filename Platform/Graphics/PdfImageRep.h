#pragma once
// The first page of a PDF document as a vector representation, rendered by poppler.
#include "Platform/Graphics/ImageRep.h"

#include <cstddef>
#include <memory>

namespace QorPlatform::Graphics {

class PdfImageRep final : public ImageRep {
public:
    // Null when the bytes are not a PDF document with at least one page.
    static std::shared_ptr<PdfImageRep> WithData(const uint8_t* bytes, size_t count);
    ~PdfImageRep() override;

    Kind GetKind() const override { return Kind::Pdf; }
    int32_t PixelsWide() const override;
    int32_t PixelsHigh() const override;
    ColorSpaceName GetColorSpaceName() const override { return ColorSpaceName::CalibratedRGB; }
    void Draw(cairo_t* cr, double x, double y, double width, double height, double opacity) const override;

private:
    PdfImageRep() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace QorPlatform::Graphics
