#pragma once
// The paint layers as far as the drawing side reads and writes them: four optional
// layers by kind, each with its pixel rectangle and a shared transform stack. The paint
// engine grows these records; their fields here keep their stored order.
#include "Fundamentals/Optional.h"
#include "Localization/LocalizableString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Painter {

enum class ELayerType : std::uint32_t { Background = 0, Paint = 1, FloatingSelection = 2, Mask = 3 };

struct TransformStack {
    float leading[3] = {0, 0, 0};
    float pivotX = 0, pivotY = 0;
    std::uint8_t flipHorizontal = 0, flipVertical = 0;
    float scaleX = 1, scaleY = 1;
    float further = 0;
    float shearX = 0, shearY = 0;
    float rotation = 0; // radians
    float translationX = 0, translationY = 0;
};

struct Layer {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    std::shared_ptr<const TransformStack> transform;
};

struct Layers {
    std::array<optional<Layer>, 4> layers;

    optional<Layer>& operator[](ELayerType type) { return layers[std::size_t(type)]; }
    const optional<Layer>& operator[](ELayerType type) const { return layers[std::size_t(type)]; }
};

struct LayersResult {
    optional<Layers> layers;
    std::uint32_t changed = 0;
    Localization::LocalizableString undoName;
};

} // namespace QorSoftware::Painter
