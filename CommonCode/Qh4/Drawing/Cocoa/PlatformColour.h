#pragma once
// Bridges between the renderer's colour words and pixel buffers and the platform's
// colours and images.
#include "Fundamentals/Optional.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Color.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::ObjC {

// 0x00BBGGRR; an opaque colour converts directly, any other is rendered over the
// background and averaged. Empty only when the offscreen bitmap cannot be made.
optional<uint32_t> NSColorToCOLORREF(const QorPlatform::Graphics::Color& colour, bool sRGB, uint32_t background);

} // namespace QorSoftware::ObjC

namespace QorSoftware {

// A platform image holding a copy of width x height premultiplied 0xAABBGGRR words;
// null for an empty size.
std::shared_ptr<QorPlatform::Graphics::BitmapImageRep> dataToImageABGR(const uint8_t* data, int width, int height);

} // namespace QorSoftware
