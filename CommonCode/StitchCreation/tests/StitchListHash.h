#pragma once
// Helpers of the generator tests: a hash of a whole stitch list and small pictures.
#include "Graphics/ColourMap32bit.h"
#include "StitchList/SimpleDesign.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::StitchCreation::Testing {

// FNV-1a over position, colour index and command of every stitch, in order.
inline uint64_t HashStitches(const IDesign& design)
{
    std::vector<CAbsStitch> stitches;
    ReadAllStitches(design, stitches);
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (const CAbsStitch& s : stitches) {
        mix(uint32_t(s.position.x));
        mix(uint32_t(s.position.y));
        mix(s.colourIndex);
        mix(s.command);
    }
    return h;
}

// Words 0xAABBGGRR.
inline std::unique_ptr<Graphics::CColourMap32bit> MakePicture(int w, int h,
                                                              const std::function<uint32_t(int, int)>& pixel)
{
    auto image = std::make_unique<Graphics::CColourMap32bit>(uint32_t(w), uint32_t(h));
    uint32_t* px = image->GetData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y);
    return image;
}

inline uint32_t Grey(int v) { return 0xFF000000u | uint32_t(v) * 0x010101u; }

// Dark at the left, light at the right.
inline std::unique_ptr<Graphics::CColourMap32bit> GradientPicture(int w = 64, int h = 64)
{
    return MakePicture(w, h, [w](int x, int) { return Grey(x * 255 / (w - 1)); });
}

inline std::unique_ptr<Graphics::CColourMap32bit> CheckerboardPicture(int w = 64, int h = 64, int square = 8)
{
    return MakePicture(w, h, [square](int x, int y) { return ((x / square + y / square) % 2) ? Grey(255) : Grey(0); });
}

inline std::vector<CAbsStitch> Stitches(const IDesign& design)
{
    std::vector<CAbsStitch> s;
    ReadAllStitches(design, s);
    return s;
}

} // namespace QorSoftware::StitchCreation::Testing
