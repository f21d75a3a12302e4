/*
 * Builds a repeatable photo-like picture and draws a palette from a picture, in the two forms the
 * area conversion takes: colour pairs and threads. The noise comes from a fixed seed, so equal
 * sizes give equal pixels. The palette is measured on the picture, which therefore has to be
 * filled first, and its entries are appended, so callers pass empty vectors.
 */
#pragma once
// Pictures and palettes the digitizing benchmarks share.
#include "QuickDesign/ImageToStitches/PictureToAreas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace DigitizingBench {

using QorSoftware::ColourData;
using QorSoftware::Graphics::CColourMap32bit;

// Smooth colour fields with noise, like a photo.
inline std::unique_ptr<CColourMap32bit> Photo(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> px(size_t(w) * h);
    std::mt19937 random(5);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const double u = double(x) / w, v = double(y) / h;
            const auto channel = [&](double s) {
                // The sine spans 27.5 to 227.5 and the noise adds -12 to 11, so values stay within
                // 15.5 to 238.5 and the clamp is only a guard.
                const double c = 127.5 + 100.0 * std::sin(s) + double(random() % 24) - 12.0;
                return uint32_t(std::clamp(c, 0.0, 255.0));
            };
            const uint32_t r = channel(6.0 * u + 2.0 * v), g = channel(4.0 * v - 3.0 * u), b = channel(9.0 * u * v);
            px[size_t(y) * w + x] = 0xFF000000u | (b << 16) | (g << 8) | r;
        }
    auto m = std::make_unique<CColourMap32bit>();
    m->SetData(px.data(), w, h);
    return m;
}

// The picture's automatic colour range as colour pairs and threads.
inline void PhotoPalette(CColourMap32bit& picture, size_t colours, QuickDesignCreation::ColourPairs& pairs,
                         std::vector<ColourData>& threads)
{
    QorSoftware::Graphics::CICRMedianQuant quantizer(&picture, QorSoftware::Graphics::eAllPixels);
    quantizer.RunMedianQ(256);
    QorSoftware::Graphics::ColorRange range;
    quantizer.GetAutoColorRange(range, colours, false);
    for (size_t i = 0; i < range.size(); ++i) {
        const uint32_t engine = QorSoftware::Graphics::SwapRedBlue(range[i].first) | 0xFF000000u;
        // Pair numbers start at 1, so number i + 1 belongs to threads[i].
        pairs.emplace_back(engine, uint32_t(i + 1));
        ColourData c;
        c.colours[0] = engine & 0x00FFFFFFu;
        threads.push_back(c);
    }
}

} // namespace DigitizingBench
