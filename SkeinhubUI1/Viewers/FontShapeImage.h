#pragma once
// A glyph's stored preview picture as an image of its size in points.
#include <cstdint>
#include <memory>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware {

class CFontDatabase;

// Null when the database is not open or holds no picture for the glyph.
std::shared_ptr<QorPlatform::Graphics::Image> CreateNSImageFromFontShape(CFontDatabase& database, uint32_t code);

} // namespace QorSoftware
