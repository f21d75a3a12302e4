#pragma once
// Small pictures the tests build.
#include "Graphics/ColourMap32bit.h"

#include <cstddef>
#include <memory>

namespace QorSoftware::Graphics::Testing {

inline std::unique_ptr<CColourMap32bit> Uniform(uint32_t width, uint32_t height, uint32_t word)
{
    auto p = std::make_unique<CColourMap32bit>(width, height);
    p->Fill(word);
    return p;
}

// Gradients with a little seeded noise and some half-transparent pixels, so that
// golden checksums see every channel vary.
inline std::unique_ptr<CColourMap32bit> SeededPhoto(uint32_t width, uint32_t height, uint32_t seed)
{
    auto p = std::make_unique<CColourMap32bit>(width, height);
    uint32_t* px = p->GetData();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t noise = seed >> 27;
            const uint32_t r = (x * 255 / width + noise) & 0xFF, g = (y * 255 / height + noise) & 0xFF;
            const uint32_t b = ((x + y) * 127 / (width + height) + 64 + noise) & 0xFF;
            const uint32_t a = (seed >> 20 & 31) == 3 ? 0x80u : 0xFFu;
            px[size_t(y) * width + x] = a << 24 | r | g << 8 | b << 16;
        }
    return p;
}

// FNV-1a over 32-bit values, low byte first (independent of the machine's byte order).
template <class Word>
inline uint64_t WordsChecksum(const Word* words, size_t count)
{
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < count; ++i)
        for (int s = 0; s < 32; s += 8) {
            h ^= (uint32_t(words[i]) >> s) & 0xFF;
            h *= 1099511628211ull;
        }
    return h;
}

inline uint64_t PictureChecksum(const CColourMap32bit& p)
{
    return WordsChecksum(p.GetData(), size_t(uint32_t(p.GetSize().width)) * uint32_t(p.GetSize().height));
}

} // namespace QorSoftware::Graphics::Testing
