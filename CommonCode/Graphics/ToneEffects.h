#pragma once
// The operations behind the tone effects (each changes the effect's straight-alpha
// working copy in place), the box blur, and the colour-count functions of the
// colour-reduction effect.
#include "Graphics/ColourMap32bit.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace QorSoftware::Graphics {

// Parameters are clamped to their ranges; the neutral value leaves the copy untouched.
void ApplyBrightnessOperation(CColourMap32bit& image, double brightness); // -255..255
void ApplyContrastOperation(CColourMap32bit& image, double contrast);     // -100..100
void ApplyGammaOperation(CColourMap32bit& image, double power);           // 0.2..4
void ApplyNegativeOperation(CColourMap32bit& image);
void ApplyGrayscaleOperation(CColourMap32bit& image);
void ApplySaturationOperation(CColourMap32bit& image, double saturation); // 0..3
void ApplyHueOperation(CColourMap32bit& image, double degrees);           // -180..180
void ApplyBlurOldOperation(CColourMap32bit& image, double strength);      // at most 100
void ApplyBlurOperation(CColourMap32bit& image);
void ApplySharpenOperation(CColourMap32bit& image, double strength); // at most 100
void ApplyMonochromeOperation(CColourMap32bit& image, int threshold);

// 3 x 3 mean in premultiplied space; keepAlpha keeps every pixel's own alpha.
std::unique_ptr<CColourMap32bit> BoxBlur(std::unique_ptr<CColourMap32bit> picture, bool keepAlpha);
// Alpha becomes 0 or 255 (from 128 up).
void AdjustSemiTransparentPixels(CColourMap32bit& picture);
// (recommended, total) colour counts for the slider; (255, 255) when the quantizer fails.
std::pair<uint64_t, uint64_t> GetRecommendedAndTotalColourCount(const CColourMap32bit& picture);
std::unique_ptr<CColourMap32bit> GetImageOfReducedColourCount(const CColourMap32bit& picture, uint64_t count);

} // namespace QorSoftware::Graphics
