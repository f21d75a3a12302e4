#pragma once
// The picture effects of the paint-and-draw program: each returns a new picture made
// from the source with the effect applied inside the selection mask. A mask whose
// length does not match the picture selects nothing: the copy comes back unchanged.
#include "Fundamentals/Optional.h"
#include "Graphics/ColourFilters.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/EffectMask.h"

#include <memory>

namespace QorSoftware::Graphics {

using EffectResult = std::unique_ptr<CColourMap32bit>;

EffectResult ApplyBrightness(const CColourMap32bit& source, double brightness, optional<EffectMask> mask);
EffectResult ApplyContrast(const CColourMap32bit& source, double contrast, optional<EffectMask> mask);
EffectResult ApplyGamma(const CColourMap32bit& source, double gamma, optional<EffectMask> mask);
EffectResult ApplyAutoLevel(const CColourMap32bit& source, optional<EffectMask> mask);
EffectResult ApplyAutoContrast(const CColourMap32bit& source, optional<EffectMask> mask);
EffectResult ApplyNegative(const CColourMap32bit& source, optional<EffectMask> mask);
EffectResult ApplyGrayscale(const CColourMap32bit& source, optional<EffectMask> mask);
EffectResult ApplySaturation(const CColourMap32bit& source, double saturation, optional<EffectMask> mask);
EffectResult ApplyHue(const CColourMap32bit& source, double hue, optional<EffectMask> mask);
EffectResult ApplyColourFilter(const CColourMap32bit& source, ColourFilterType type, optional<EffectMask> mask);
EffectResult ApplyColorize(const CColourMap32bit& source, double hue, optional<EffectMask> mask);
EffectResult ApplyColorFilter1(const CColourMap32bit& source, double hue, optional<EffectMask> mask);
EffectResult ApplyColorFilter2(const CColourMap32bit& source, double hue, optional<EffectMask> mask);
EffectResult ApplyBlurOld(const CColourMap32bit& source, double strength, optional<EffectMask> mask);
EffectResult ApplyBlur(const CColourMap32bit& source, optional<EffectMask> mask);
EffectResult ApplySharpen(const CColourMap32bit& source, double strength, optional<EffectMask> mask);
EffectResult ApplyMonochrome(const CColourMap32bit& source, uint8_t threshold, optional<EffectMask> mask);

// Colour words have red in the lowest byte.
EffectResult ApplyCleaningOutlineThinner(const CColourMap32bit& source, uint32_t lineColour,
                                         optional<EffectMask> mask);
EffectResult ApplyCleaningOutlineFinder(const CColourMap32bit& source, uint32_t backgroundColour,
                                        optional<EffectMask> mask);
EffectResult ApplyCleaningOutlineExpander(const CColourMap32bit& source, int32_t passes, uint32_t objectColour,
                                          uint32_t backgroundColour, optional<EffectMask> mask);
EffectResult ApplyCleaningDespeckle(const CColourMap32bit& source, int32_t size, uint32_t objectColour,
                                    uint32_t backgroundColour, optional<EffectMask> mask);
// Transparent areas take part as a colour of their own and come back where the
// expansion does not reach them.
EffectResult ApplyCleaningForegroundExpander(const CColourMap32bit& source, int32_t passes, uint32_t objectColour,
                                             uint32_t backgroundColour, optional<EffectMask> mask);

// Red-eye correction over the whole picture.
EffectResult ApplyRedEyeRemoval(const CColourMap32bit& source, optional<EffectMask> mask);

} // namespace QorSoftware::Graphics
