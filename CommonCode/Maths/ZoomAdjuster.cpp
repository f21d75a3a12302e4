/*
 * Fits one line per segment between neighbouring control points, then converts either way by
 * choosing the segment, applying its line or the inverse, and clamping. Calculate sets all the
 * state that both conversions read; the constructor calls it with defaults.
 */
#include "Maths/ZoomAdjuster.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Maths {

CZoomAdjuster::CZoomAdjuster()
{
    const float s[4] = {0.0f, 450.0f, 550.0f, 1000.0f};
    const float z[4] = {10.0f, 99.99f, 100.01f, 800.0f};
    Calculate(s, z);
}

void CZoomAdjuster::Calculate(const float sliderIn[4], const float scaleIn[4])
{
    std::copy(sliderIn, sliderIn + 4, slider);
    std::copy(scaleIn, scaleIn + 4, scale);
    // The first smallest and first largest, as a plain scan finds them.
    sliderMin = *std::min_element(slider, slider + 4);
    sliderMax = *std::max_element(slider, slider + 4);
    scaleMin = *std::min_element(scale, scale + 4);
    scaleMax = *std::max_element(scale, scale + 4);
    for (int i = 0; i < 3; ++i) {
        const float low = log10f(scale[i]);
        const float high = log10f(scale[i + 1]);
        // Needs positive scales and distinct neighbouring slider values; ScaleToSlider divides by
        // this slope, so neighbouring scales must differ too.
        slope[i] = (high - low) / (slider[i + 1] - slider[i]);
        intercept[i] = low - slope[i] * slider[i];
    }
}

float CZoomAdjuster::SliderToScale(float x) const
{
    // A control point belongs to the segment it starts, and values beyond the ends follow the
    // outer lines until clamped. By default 500 is midway through the middle segment and gives
    // about 100.
    const int i = x < slider[1] ? 0 : x < slider[2] ? 1 : 2;
    const float exponent = slope[i] * x + intercept[i];
    const float s = powf(10.0f, exponent);
    return std::max(std::min(s, scaleMax), scaleMin);
}

float CZoomAdjuster::ScaleToSlider(float s) const
{
    const int i = s < scale[1] ? 0 : s < scale[2] ? 1 : 2;
    const float x = (log10f(s) - intercept[i]) / slope[i];
    return std::max(std::min(x, sliderMax), sliderMin);
}

} // namespace QorSoftware::Maths
