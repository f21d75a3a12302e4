#include "Platform/Graphics/Image.h"

#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/PdfImageRep.h"

namespace QorPlatform::Graphics {

std::shared_ptr<Image> Image::WithData(const uint8_t* bytes, size_t count)
{
    std::shared_ptr<ImageRep> rep = BitmapImageRep::ImageRepWithData(bytes, count);
    if (!rep)
        rep = PdfImageRep::WithData(bytes, count);
    if (!rep)
        return nullptr;
    auto image = std::make_shared<Image>(rep->Size());
    image->AddRepresentation(std::move(rep));
    return image;
}

void Image::AddRepresentation(std::shared_ptr<ImageRep> rep)
{
    if (rep)
        m_reps.push_back(std::move(rep));
}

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

} // namespace QorPlatform::Graphics
