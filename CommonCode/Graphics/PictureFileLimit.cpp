/*
 * Computes a byte limit from the bitmap class's pixel limit; 1000 pixels would give 16000 +
 * 16777216 = 16793216 bytes.
 */
#include "Graphics/PictureFileLimit.h"

#include "Platform/Graphics/BitmapImageRep.h"

namespace QorSoftware::Graphics {

std::uint64_t MaxPictureFileBytes()
{
    constexpr std::uint64_t kWidestPixelBytes = 16;
    constexpr std::uint64_t kHeaderRoom = std::uint64_t(16) << 20;
    return QorPlatform::Graphics::BitmapImageRep::MaxPixels() * kWidestPixelBytes + kHeaderRoom;
}

} // namespace QorSoftware::Graphics
