#pragma once
// Per-material look of the realistic thread: height noise, the height profile along a
// stitch and the specular highlight.
#include "Qh4Values/EmbThread.h"

#include <cstdint>

namespace QorSoftware::Qh4::Drawing {

enum class MaterialType : uint8_t {
    Cotton = 0,
    CottonMercerized = 1,
    Fluorescent = 2,
    Metallic = 3,
    MetallicHolographic = 4,
    MetallicSliver = 5,
    MetallicSparkle = 6,
    Polyester = 7,
    Rayon = 8,
    Silk = 9,
    Wool = 10,
};

// 1 to 10 map to themselves; 0 and anything above 10 become cotton.
MaterialType FromQh4Material(Qh4::MaterialType material);

struct CMaterialPreset {
    float m_noise = 0;
    int32_t m_heightNearStart = 0;
    int32_t m_heightNearEnd = 0;
    int32_t m_heightMiddle = 0;
    float m_specularStrength = 0;
    int32_t m_specularPower = 0;

    static CMaterialPreset GetMaterialPreset(MaterialType material);
};

} // namespace QorSoftware::Qh4::Drawing
