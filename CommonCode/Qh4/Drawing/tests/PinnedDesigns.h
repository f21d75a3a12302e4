#pragma once
// Designs whose pictures are pinned or compared: built here, shared by the renderer's
// tests and the previews' tests.
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace QorTest {

inline QorSoftware::Qh4::CEmbThread PlainThread(uint32_t colour, uint8_t weight = 40)
{
    QorSoftware::Qh4::CEmbThread t;
    t.colours = {{colour, 1}};
    t.threadWeight = weight;
    return t;
}

// A seeded design of mixed stitch lengths, directions, weights and materials, with a
// two-colour variegated thread, so that checksums pin every pixel path of the renderers.
inline std::shared_ptr<QorSoftware::Qh4::CEmbSubDesign> SeededDesign()
{
    using namespace QorSoftware::Qh4;
    auto d = std::make_shared<CEmbSubDesign>();
    uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(range));
    };
    const uint8_t weights[4] = {20, 30, 40, 60};
    QorSoftware::CommonTypes::PointI p{0, 0};
    for (int block = 0; block < 8; ++block) {
        CEmbThread t = PlainThread(0x102030u * uint32_t(block + 1) ^ 0x00C0A0u, weights[block % 4]);
        t.materialType = MaterialType(block % 6);
        if (block == 3)
            t.colours = {{0x2040C0, 40}, {0xE0E020, 60}};
        d->AddColourStitch(t, p, true, true);
        for (int i = 0; i < 60; ++i) {
            p = {std::clamp(p.x + next(121) - 60, -400, 400), std::clamp(p.y + next(121) - 60, -300, 300)};
            d->AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
        }
    }
    return d;
}

// Zigzag rows of 3 mm stitches over 100 x 100 mm, sewn back and forth, the field sewn
// again in a new colour every layer until the count is reached (the large design of the
// thumbnail benchmark).
inline std::shared_ptr<QorSoftware::Qh4::CEmbSubDesign> ZigzagDesign(int stitches)
{
    using namespace QorSoftware::Qh4;
    constexpr int kField = 1000, kStitchLength = 30, kRows = kField / kStitchLength;
    constexpr int kPerLayer = kField * kRows;
    auto d = std::make_shared<CEmbSubDesign>();
    for (int i = 0; i < stitches; ++i) {
        const int layer = i / kPerLayer, row = i % kPerLayer / kField, along = i % kField;
        const int x = row % 2 ? kField - 1 - along : along;
        const QorSoftware::CommonTypes::PointI p{x, row * kStitchLength + (along % 2 ? kStitchLength : 0)};
        if (i % kPerLayer == 0) {
            CEmbThread t;
            t.colours = {{uint32_t(0x204080u + 0x3010u * unsigned(layer)) & 0xFFFFFFu, 1}};
            d->AddColourStitch(t, p, true, true);
        } else {
            d->AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
        }
    }
    return d;
}

} // namespace QorTest
