/*
 * Wraps a drawing callback as an image representation: ImageWithSize puts one into a new Image,
 * and RunHandler later calls it with the image's own rectangle.
 */
#include "Platform/Graphics/DrawingHandlerImageRep.h"

#include "Platform/Graphics/Image.h"

namespace QorPlatform::Graphics {

DrawingHandlerImageRep::DrawingHandlerImageRep(SizeF size, bool flipped, Handler handler)
    : m_flipped(flipped), m_handler(std::move(handler))
{
    m_size = size;
}

bool DrawingHandlerImageRep::RunHandler() const
{
    // An empty handler gives false, as one that drew nothing does.
    return m_handler && m_handler(RectF{0, 0, m_size.width, m_size.height});
}

std::shared_ptr<Image> DrawingHandlerImageRep::ImageWithSize(SizeF size, bool flipped, Handler handler)
{
    auto image = std::make_shared<Image>(size);
    image->AddRepresentation(std::make_shared<DrawingHandlerImageRep>(size, flipped, std::move(handler)));
    return image;
}

} // namespace QorPlatform::Graphics
