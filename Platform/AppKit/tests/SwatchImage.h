#pragma once
// A picture of one colour, for tests of drawing that look for its pixels.
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorTest {

// w x h points of one opaque colour (0xAARRGGBB, premultiplied), one pixel a point.
inline std::shared_ptr<QorPlatform::Graphics::Image> SwatchImage(int32_t w, int32_t h, uint32_t argb)
{
    namespace G = QorPlatform::Graphics;
    auto rep = G::BitmapImageRep::Create(w, h, 8, 4, true, false, G::ColorSpaceName::SRGB, 0, 0, 0);
    const std::vector<uint32_t> words(size_t(w) * size_t(h), argb);
    rep->FromPremultipliedARGB32(words.data(), w);
    auto image = std::make_shared<G::Image>(G::SizeF{double(w), double(h)});
    image->AddRepresentation(rep);
    return image;
}

} // namespace QorTest
