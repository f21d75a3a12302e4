#pragma once
// Bead pictures for tests, put straight into the process-wide bead picture cache so
// that no bead resources are needed, and bead settings to go with them.
#include "Qh4/Drawing/BeadRendering.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QorTest {

// The bead type that TestBeadPicture installs.
inline const std::string kTestBeadType = "9a1c0b7e-0000-4000-8000-000000000001";

// A picture of 4 x 4 pixels drawn 20 x 20 units large, anchored at pixel (2, 2), for
// the bead type at that size and colour.
inline void InstallTestBeadPicture(uint16_t size, QorSoftware::libQh4::Qh4Rgb colour,
                                   const std::string& type = kTestBeadType)
{
    using namespace QorSoftware;
    auto picture = std::make_shared<QorResources::CBead2D>();
    picture->renderingSizeX = 20.0f;
    picture->renderingSizeY = 20.0f;
    picture->imgCentreX = 2;
    picture->imgCentreY = 2;
    const std::vector<uint32_t> pixels(16, 0xFF336699u);
    picture->image.SetData(pixels.data(), 4, 4);
    const uint32_t packed = uint32_t(colour.r) | uint32_t(colour.g) << 8 | uint32_t(colour.b) << 16;
    auto& cache = Qh4::BeadImageCache();
    std::lock_guard lock(cache.Mutex());
    if (!cache.Find({type, size, packed}))
        cache.Insert({type, size, packed}, picture);
}

// Settings of a test bead: size 20, spacing 30, the test colour.
inline QorSoftware::Qh4::RecreationParams::BeadsElement TestBeadSettings(uint16_t spacing = 30)
{
    QorSoftware::Qh4::RecreationParams::BeadsElement s;
    s.BeadType = kTestBeadType;
    s.Size = 20;
    s.Spacing = spacing;
    s.Colour = {10, 20, 30};
    InstallTestBeadPicture(s.Size, s.Colour);
    return s;
}

} // namespace QorTest
