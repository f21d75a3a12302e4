#pragma once
// Pictures for the picture assistants' model tests and benchmarks.
#include "Graphics/ColourMap32bit.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/Image.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace PictureAssistantTest {

using Bitmap = QorSoftware::Graphics::CColourMap32bit;

inline std::unique_ptr<Bitmap> Flat(uint32_t w, uint32_t h, uint32_t word)
{
    auto b = std::make_unique<Bitmap>(w, h);
    std::fill(b->GetData(), b->GetData() + size_t(w) * h, word);
    return b;
}

inline constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// Two colours, one enclosed area: a black frame, 4 pixels wide, on white over the middle
// three fifths of each side.
inline std::unique_ptr<Bitmap> Frame(uint32_t w, uint32_t h)
{
    auto b = Flat(w, h, kWhite);
    const uint32_t x0 = w / 5, x1 = w * 4 / 5, y0 = h / 5, y1 = h * 4 / 5;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            if (x < x0 + 4 || x >= x1 - 4 || y < y0 + 4 || y >= y1 - 4)
                b->GetData()[size_t(y) * w + x] = kBlack;
    return b;
}

inline std::unique_ptr<Bitmap> PixelsOf(const QorPlatform::Graphics::Image& image)
{
    auto b = std::make_unique<Bitmap>();
    if (!QorSoftware::Graphics::NSImageToCM32LimitSize(image, *b, 0, 1 << 20))
        return nullptr;
    return b;
}

} // namespace PictureAssistantTest
