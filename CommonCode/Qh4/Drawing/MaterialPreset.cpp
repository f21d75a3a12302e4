/*
 * Turns a thread's material number into one of seven fixed looks, several materials sharing one.
 */
#include "Qh4/Drawing/MaterialPreset.h"

namespace QorSoftware::Qh4::Drawing {

MaterialType FromQh4Material(Qh4::MaterialType material)
{
    const uint8_t v = uint8_t(material);
    // The cast cuts the difference to 8 bits, so 0 wraps to 255 and fails the same test as 11,
    // which gives 10; one comparison guards both ends.
    return uint8_t(v - 1) <= 9 ? MaterialType(v) : MaterialType::Cotton;
}

CMaterialPreset CMaterialPreset::GetMaterialPreset(MaterialType material)
{
    // Values follow the field order of CMaterialPreset, so reordering its fields would silently
    // change each look. The statics are built once and returned by copy.
    static const CMaterialPreset cotton{1.0f, 7, 7, 9, 1.0f, 64};
    static const CMaterialPreset fluorescent{0.0f, 11, 7, 15, 2.5f, 8};
    static const CMaterialPreset metallicNormal{1.8f, 8, 7, 15, 7.5f, 36};
    static const CMaterialPreset metallicSliver{0.0f, 12, 12, 12, 10.0f, 64};
    static const CMaterialPreset metallicSparkle{3.0f, 15, 15, 19, 10.0f, 64};
    static const CMaterialPreset poly{0.5f, 15, 15, 20, 1.0f, 128};
    static const CMaterialPreset rayon{0.5f, 16, 15, 22, 1.0f, 100};
    switch (material) {
    case MaterialType::Cotton:
    case MaterialType::CottonMercerized:
    case MaterialType::Wool:
        return cotton;
    case MaterialType::Fluorescent:
        return fluorescent;
    case MaterialType::Metallic:
        return metallicNormal;
    case MaterialType::MetallicHolographic:
    case MaterialType::MetallicSliver:
        return metallicSliver;
    case MaterialType::MetallicSparkle:
        return metallicSparkle;
    case MaterialType::Polyester:
        return poly;
    // Rayon and Silk end here, as does a value outside the enumeration.
    default:
        return rayon;
    }
}

} // namespace QorSoftware::Qh4::Drawing
