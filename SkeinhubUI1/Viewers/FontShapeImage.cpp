/*
 * Reads a glyph's stored pixels from the font database, checks them against the stated size and
 * copies them into a bitmap wrapped in an image. A closed database, a missing picture, an
 * exception while reading or an unfit size gives null.
 */
#include "SkeinhubUI1/Viewers/FontShapeImage.h"

#include "FontDataManager/FontDatabase.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <cstring>
#include <limits>

namespace QorSoftware {

namespace G = QorPlatform::Graphics;

std::shared_ptr<G::Image> CreateNSImageFromFontShape(CFontDatabase& database, uint32_t code)
{
    if (!database.IsOpen())
        return nullptr;
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    try {
        if (!database.LoadBitmapForGlyph(code, width, height, pixels))
            return nullptr;
    } catch (...) {
        QorPlatform::Foundation::Log("fonts: the picture of glyph %u cannot be read\n", code);
        return nullptr;
    }
    // That is 536870911, the largest side for which the row length 4 * width still fits an
    // int32_t.
    constexpr uint32_t kLargest = uint32_t(std::numeric_limits<int32_t>::max() / 4);
    // Dividing avoids the overflow that width * height could have in 32 bits, and the zero test
    // has to come before it. With 16 pixels and width 5 there are 3 full rows, so height 4 is
    // refused.
    if (width == 0 || height == 0 || width > kLargest || height > kLargest || pixels.size() / width < height)
        return nullptr;
    // Red, green, blue and alpha bytes as stored, not premultiplied.
    auto rep = G::BitmapImageRep::Create(int32_t(width), int32_t(height), 8, 4, true, false, G::ColorSpaceName::CalibratedRGB,
                                         G::BitmapFormatAlphaNonpremultiplied, int32_t(4 * width), 32);
    if (!rep)
        return nullptr;
    // The cast makes the whole product std::size_t. Pixels beyond width * height are ignored.
    std::memcpy(rep->BitmapData(), pixels.data(), std::size_t(width) * height * 4);
    auto image = std::make_shared<G::Image>(G::SizeF{double(width), double(height)});
    image->AddRepresentation(rep);
    return image;
}

} // namespace QorSoftware
