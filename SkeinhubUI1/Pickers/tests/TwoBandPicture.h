#pragma once
// A picture for orientation checks: the top half red, the bottom half green (rows from
// the top), opaque.
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorTest {

constexpr uint32_t kTwoBandTopABGR = 0xFF0000FFu, kTwoBandBottomABGR = 0xFF00FF00u;

inline std::shared_ptr<QorPlatform::Graphics::Image> TwoBandPicture(uint32_t width, uint32_t height)
{
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = y < height / 2 ? kTwoBandTopABGR : kTwoBandBottomABGR;
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    if (!QorSoftware::Graphics::NSImageFromABGR(*image, width, height, pixels.data(), true,
                                                QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return nullptr;
    return image;
}

} // namespace QorTest
