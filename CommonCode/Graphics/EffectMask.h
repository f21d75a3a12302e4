#pragma once
// The machinery shared by every picture effect: the effect runs on a straight-alpha copy
// and is then limited to the selection mask.
#include "Fundamentals/Optional.h"
#include "Graphics/ColourMap32bit.h"

#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::Graphics {

using PixelMaskType = uint8_t;

struct EffectMask {
    std::vector<PixelMaskType> mask; // one entry per pixel; 0 = not selected
    uint8_t opacity = 255;
};

using EffectOperation = std::function<void(CColourMap32bit&)>;

// Returns a new picture; the source is unchanged. An empty operation throws
// std::bad_function_call.
std::unique_ptr<CColourMap32bit> CreateImageWithEffectApplied(const CColourMap32bit& source,
                                                              optional<EffectMask> mask,
                                                              const EffectOperation& operation);
// Blends the result back towards the source outside the selection; alpha is the result's.
void ApplyMask(const CColourMap32bit& source, CColourMap32bit& result, const optional<EffectMask>& mask);

} // namespace QorSoftware::Graphics
