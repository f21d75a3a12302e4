#pragma once
// The logarithmic mapping behind the zoom sliders: four control points, piecewise
// linear in log10 of the scale, all in single precision.
namespace QorSoftware::Maths {

class CZoomAdjuster {
public:
    // Slider {0, 450, 550, 1000} over scales {10, 99.99, 100.01, 800}.
    CZoomAdjuster();

    // Both arrays ascending; the segments are fitted in float arithmetic.
    void Calculate(const float slider[4], const float scale[4]);
    // Clamped into the scale range (max first, then min).
    float SliderToScale(float slider) const;
    // Clamped into the slider range.
    float ScaleToSlider(float scale) const;

    float slope[3] = {};
    float intercept[3] = {};
    float slider[4] = {};
    float scale[4] = {};
    float sliderMin = 0, sliderMax = 0;
    float scaleMin = 0, scaleMax = 0;
};

} // namespace QorSoftware::Maths
