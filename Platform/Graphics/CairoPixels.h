#pragma once
// Our pixel words 0xAABBGGRR and cairo's native-endian ARGB32 words 0xAARRGGBB differ
// by red and blue; a picture is shown to cairo through a converted copy.
#include "Platform/Graphics/BitmapContext.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace QorPlatform::Graphics {

inline uint32_t SwapRedBlue(uint32_t w) { return (w & 0xFF00FF00u) | (w & 0xFFu) << 16 | (w >> 16 & 0xFFu); }

// A width x height picture whose pixel list holds all its pixels.
inline bool Usable(const RgbaImage& picture)
{
    return picture.width > 0 && picture.height > 0 &&
           picture.pixels.size() >= size_t(picture.width) * size_t(picture.height);
}

// A cairo surface over a converted copy of the picture; check ok() before use.
struct PictureSurface {
    explicit PictureSurface(const RgbaImage& picture)
    {
        if (!Usable(picture))
            return;
        argb.resize(size_t(picture.width) * size_t(picture.height));
        for (size_t i = 0; i < argb.size(); ++i)
            argb[i] = SwapRedBlue(picture.pixels[i]);
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(argb.data()),
                                                      CAIRO_FORMAT_ARGB32, picture.width, picture.height,
                                                      picture.width * 4);
    }
    ~PictureSurface()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
    PictureSurface(const PictureSurface&) = delete;
    PictureSurface& operator=(const PictureSurface&) = delete;
    bool ok() const { return surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    std::vector<uint32_t> argb;
    cairo_surface_t* surface = nullptr;
};

} // namespace QorPlatform::Graphics
