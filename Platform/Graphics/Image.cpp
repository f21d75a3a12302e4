/*
 * Builds an image from encoded bytes, chooses the representation that stands for it, and renders
 * it to TIFF. Loading tries the bitmap decoder before the PDF one and takes the image's size from
 * the representation that results.
 */
#include "Platform/Graphics/Image.h"

#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/PdfImageRep.h"

#include <cmath>
#include <cstdint>

namespace QorPlatform::Graphics {

std::shared_ptr<Image> Image::WithData(const uint8_t* bytes, size_t count) { return WithData(bytes, count, 0); }

std::shared_ptr<Image> Image::WithData(const uint8_t* bytes, size_t count, uint32_t fitSide)
{
    std::shared_ptr<ImageRep> rep = BitmapImageRep::ImageRepWithData(bytes, count, fitSide);
    if (!rep)
        rep = PdfImageRep::WithData(bytes, count);
    if (!rep)
        return nullptr;
    auto image = std::make_shared<Image>(rep->Size());
    image->AddRepresentation(std::move(rep));
    return image;
}

const std::vector<std::string>& Image::ReadableFileTypes()
{
    static const std::vector<std::string> types{"png", "jpg", "jpeg", "tif", "tiff", "pdf"};
    return types;
}

void Image::AddRepresentation(std::shared_ptr<ImageRep> rep)
{
    if (rep)
        m_reps.push_back(std::move(rep));
}

// The pointer stays owned by m_reps and is null when there are none. The first representation that
// is not a bitmap wins at once; between bitmaps of equal width the earlier one stays.
const ImageRep* Image::BestRepresentation() const
{
    const ImageRep* best = nullptr;
    for (const auto& r : m_reps) {
        if (r->GetKind() != ImageRep::Kind::Bitmap)
            return r.get(); // vector pages draw sharp at any size
        if (!best || r->PixelsWide() > best->PixelsWide())
            best = r.get();
    }
    return best;
}

std::vector<uint8_t> Image::TIFFRepresentation() const
{
    const double w = std::ceil(m_size.width), h = std::ceil(m_size.height);
    // Written as a negated test so that a NaN side is refused too.
    if (!(w >= 1 && h >= 1 && w <= INT32_MAX && h <= INT32_MAX))
        return {};
    auto rep = BitmapImageRep::Create(int32_t(w), int32_t(h), 8, 4, true, false, ColorSpaceName::DeviceRGB, 0, 0, 0);
    if (!rep)
        return {};
    // Pixels are rounded up but the size in points stays exact: 10.5 points wide gets 11 pixels.
    rep->SetSize(m_size);
    {
        auto context = GraphicsContext::WithBitmapImageRep(rep);
        if (!context)
            return {};
        context->DrawImage(*this, RectF{0, 0, m_size.width, m_size.height}, CompositingOperation::SourceOver, 1.0);
        // The drawing must be back in rep before it is encoded below.
        context->Flush();
    }
    return rep->RepresentationUsingType(BitmapFileType::Tiff, {});
}

} // namespace QorPlatform::Graphics
