/*
 * Gives a picture the size in points that matches a wanted resolution, then encodes its last
 * bitmap representation and writes the bytes to a file.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/NSImageDPI.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Graphics/Image.h"

#include <cmath>
#include <memory>

using namespace QorPlatform;

bool saveAsImageType(Graphics::Image& image, Graphics::BitmapFileType type, float dpi, const std::string& path)
{
    return saveAsImageType(image, type, dpi, path, {});
}

bool saveAsImageType(Graphics::Image& image, Graphics::BitmapFileType type, float dpi, const std::string& path,
                     const Graphics::BitmapEncodeProperties& imageProperties)
{
    std::shared_ptr<Graphics::BitmapImageRep> bitmap;
    for (const auto& rep : image.Representations())
        if (auto b = std::dynamic_pointer_cast<Graphics::BitmapImageRep>(rep))
            bitmap = std::move(b);
    // A resolution of 0 (or none) would give the picture no size and the file no resolution.
    if (!bitmap || !(dpi > 0) || !std::isfinite(dpi))
        return false;
    // A point is 1/72 inch: 1000 pixels at 300 dpi give 240 points, while 1001 give 240.24,
    // rounded up to 241.
    const Graphics::SizeF points{std::ceil(float(float(bitmap->PixelsWide()) * 72.0f / dpi)),
                                 std::ceil(float(float(bitmap->PixelsHigh()) * 72.0f / dpi))};
    // The caller's picture keeps the new size even when encoding or writing then fails.
    bitmap->SetSize(points);
    image.SetSize(points);
    const auto bytes = bitmap->RepresentationUsingType(type, imageProperties);
    // An empty encoding ends here, before the file is touched.
    return !bytes.empty() && Foundation::WriteFileAtomically(path, std::span<const uint8_t>(bytes.data(), bytes.size()));
}
