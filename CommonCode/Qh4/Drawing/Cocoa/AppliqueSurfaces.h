#pragma once
// The drawing side of appliqué pieces: fabric pictures decoded into surfaces (cached in
// the pieces), and an outline filled with a picture, repeated as a rotated and scaled
// pattern or fitted into a rectangle.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Platform/Graphics/BitmapContext.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Qh4::Graphics {

// A decoded picture, pixels 0xAABBGGRR premultiplied, rows from the top.
struct ICachedSurface {
    QorPlatform::Graphics::RgbaImage image;
};

// The key of the decoded fabric picture in a piece's surface cache.
inline constexpr const char* kCachedBitmapImageKey = "cached_cgbitmap_image";

struct DrawAppliqueInfo {
    int32_t imageType = 0;
    bool tiled = false;
    const uint8_t* bytes = nullptr;
    uint32_t byteCount = 0;
    CommonTypes::SizeF renderingSize;
    CommonTypes::PointF position;
    float rotation = 0; // radians
    std::vector<std::vector<CommonTypes::PointF>> outline;
    optional<uint32_t> colour; // 0x00BBGGRR
};

std::shared_ptr<const ICachedSurface> CreateImageSurface(uint32_t width, uint32_t height);
std::shared_ptr<const ICachedSurface> MakeCacheCGBitmapSurfaceOnColour(uint32_t colour);
// Null when the bytes cannot be decoded.
std::shared_ptr<const ICachedSurface> MakeCachedCGBitmapSurface(const uint8_t* bytes, uint32_t count);

// Block of width x height pixels at (left, top) of the target bitmap, outline clipped,
// the picture repeated from the info's position. False when no surface can be had.
bool DrawImageForApplique(std::vector<uint32_t>& pixels, int32_t left, int32_t top, int32_t width, int32_t height,
                          const DrawAppliqueInfo& info, const ICachedSurface* cached);
// The picture scaled into (x, y, w, h) of a width x height block, outline clipped.
bool DrawImageForAppliqueWithRect(std::vector<uint32_t>& pixels, uint32_t width, uint32_t height, float x, float y,
                                  float w, float h, const DrawAppliqueInfo& info, const ICachedSurface* cached);

// Attaches a decoded fabric surface to every appliqué piece of the design.
void SetupImageSurfacesInAppliqueDatas(IEmbSubDesign& design);

} // namespace QorSoftware::Qh4::Graphics
