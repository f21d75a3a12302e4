#pragma once
// A picture drawn again and again under one device transform (a canvas's stitch picture
// between changes): the first draw resamples it into device pixels as DrawImage does, and
// later draws composite those pixels at whole-pixel positions. Not thread safe: the owner
// draws through it from one thread at a time and keeps the picture's pixels unchanged
// while they are cached (Clear after a change).
#include "Platform/Graphics/ImageRep.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QorPlatform::Graphics {

class DevicePictureCache {
public:
    void Clear();
    // Device pixels held (for tests).
    int32_t CachedWidth() const { return m_width; }
    int32_t CachedHeight() const { return m_height; }
    // Resamplings made since the cache was made.
    uint64_t Resamplings() const { return m_resamplings; }

    // A resampled picture covers at most the device surface, which is bounded already;
    // this bounds it again for a vector surface's notional device.
    static constexpr uint64_t kMaxCachedPixels = uint64_t(1) << 26;

private:
    friend class GraphicsContext;
    struct Key {
        const void* rep = nullptr;
        int32_t pixelsWide = 0, pixelsHigh = 0;
        std::array<double, 10> geometry{}; // the transform to device pixels, then the rectangle
        ImageInterpolation interpolation = ImageInterpolation::Default;
        int32_t deviceWidth = 0, deviceHeight = 0;
        bool operator==(const Key&) const = default;
    };
    Key m_key;
    bool m_valid = false;
    std::vector<uint32_t> m_pixels; // premultiplied ARGB32, the device box's rows
    int32_t m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    uint64_t m_resamplings = 0;
};

} // namespace QorPlatform::Graphics
