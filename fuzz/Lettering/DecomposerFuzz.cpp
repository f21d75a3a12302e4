// Builds a pixel map from the bytes (two size bytes, a switch byte, then one bit per
// pixel) and decomposes it the way glyph outlines are rebuilt.
#include "Lettering/GlyphonCreation/TTFProcessing/BitmapFontCharDecomposer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
constexpr size_t kHeader = 3;
constexpr uint32_t kMaxSide = 96;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeader)
        return 0;
    const uint32_t w = data[0] % (kMaxSide + 1), h = data[1] % (kMaxSide + 1);
    const uint8_t switches = data[2];
    std::vector<uint8_t> pixels(size_t(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const size_t byte = kHeader + i / 8;
        pixels[i] = byte < size ? (data[byte] >> (i % 8)) & 1 : 0;
    }
    BaseMathFns::CBitmapFontCharDecomposer decomposer(
        switches & 1 ? BaseMathFns::CBitmapFontCharDecomposer::kProcessLoose
                     : BaseMathFns::CBitmapFontCharDecomposer::kProcessGlyph);
    decomposer.Copy(pixels.data(), w, h);
    if (switches & 2)
        decomposer.ThickenPixelThinLines(1);
    if (switches & 4)
        decomposer.ThickenPixelThinLines(0);
    decomposer.Process();
    BaseMathFns::CBaseMathPoint min, max;
    decomposer.GetBoundsOfContours(min, max);
    decomposer.OffsetAllBeziers(0.5, -0.5);
    return 0;
}
