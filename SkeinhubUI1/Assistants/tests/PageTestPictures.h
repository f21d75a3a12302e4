/*
 * Makes pictures with known pixels, carries them between bitmaps, platform images and PNG bytes,
 * and reads single pixels and channels back. A failed conversion gives null or no bytes instead of
 * throwing, so callers check the result before using it.
 */
#pragma once
// Pictures for the page tests: bitmaps made from a colour function, turned into images
// and read back at their own size.
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace PageTests {

using Bitmap = QorSoftware::Graphics::CColourMap32bit;
using NSImage = QorPlatform::Graphics::Image;

// Words are 0xAABBGGRR.
constexpr uint32_t kRed = 0xFF0000FFu, kGrey = 0xFF808080u, kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

inline std::unique_ptr<Bitmap> MakeBitmap(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& colour)
{
    // Width and height must not be negative, because they are cast to unsigned.
    auto b = std::make_unique<Bitmap>(uint32_t(w), uint32_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            b->GetData()[size_t(y) * w + x] = colour(x, y);
    return b;
}

inline std::shared_ptr<NSImage> Picture(const Bitmap& b)
{
    auto image = std::make_shared<NSImage>();
    namespace Gfx = QorSoftware::Graphics;
    if (!Gfx::NSImageFromCM32(*image, b, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped))
        return nullptr;
    return image;
}

inline std::unique_ptr<Bitmap> Pixels(const std::shared_ptr<NSImage>& image)
{
    auto b = std::make_unique<Bitmap>();
    // A missing image gives null just like a failed conversion.
    if (!image || !QorSoftware::Graphics::NSImageToCM32LimitSize(*image, *b, 0, 1 << 20))
        return nullptr;
    return b;
}

// Rows are stored one after another from the top: in a bitmap 10 wide, pixel (2, 1) is word 12.
// The coordinates are not checked against the size.
inline uint32_t At(const Bitmap& b, int32_t x, int32_t y) { return b.GetData()[size_t(y) * b.GetSize().width + x]; }
// Red is the lowest byte: 0xFF6080A0 has red 160, green 128, blue 96 and alpha 255.
inline int Red(uint32_t w) { return int(w & 0xFF); }
inline int Green(uint32_t w) { return int((w >> 8) & 0xFF); }
inline int Blue(uint32_t w) { return int((w >> 16) & 0xFF); }
inline int Alpha(uint32_t w) { return int(w >> 24); }

inline std::vector<uint8_t> PngBytes(const Bitmap& b)
{
    auto image = Picture(b);
    if (!image || image->Representations().empty())
        return {};
    // The cast gives null when the first representation is not a bitmap, and the result is then
    // empty.
    auto rep = std::dynamic_pointer_cast<QorPlatform::Graphics::BitmapImageRep>(image->Representations().front());
    return rep ? rep->RepresentationUsingType(QorPlatform::Graphics::BitmapFileType::Png, {}) : std::vector<uint8_t>{};
}

// The whole content of the target replaced by the picture's, as the assistants' models do.
inline void ReplaceContent(NSImage& target, const std::shared_ptr<NSImage>& picture)
{
    // The content is assigned into the existing object, so everyone holding that image sees the
    // new picture. A null picture leaves it as it was.
    if (picture)
        target = *picture;
}

} // namespace PageTests
