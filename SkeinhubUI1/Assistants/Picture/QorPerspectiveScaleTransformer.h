#pragma once
// Between the picture model's perspective scale (percent, 50 ... 200, 100 unchanged) and
// the slider that edits it (-100 ... 100), and from a scale to the stretch of a picture.
// Layouts name it by its class name.
#include "Fundamentals/Optional.h"
#include "Platform/Foundation/ValueTransformer.h"

#include <utility>

class QorPerspectiveScaleTransformer : public QorPlatform::Foundation::ValueTransformer {
    QOR_OBJECT(QorPerspectiveScaleTransformer, QorPlatform::Foundation::ValueTransformer)
public:
    // Percent to slider: 50, 100, 200 to -100, 0, 100. Nil gives nil; anything that is
    // not a number the name of its class.
    QorPlatform::Foundation::Value Transform(const QorPlatform::Foundation::Value& v) const override;
    bool AllowsReverseTransformation() const override { return true; }
    // Slider to percent: -100, 0, 100 to 50, 100, 200.
    QorPlatform::Foundation::Value ReverseTransform(const QorPlatform::Foundation::Value& v) const override;

    // (width factor, height factor); nothing within 0.01 of 100 %. 200 % doubles the
    // width, 50 % the height.
    static QorSoftware::optional<std::pair<float, float>> forwardTransformAsImageScale(float percent);

    // Piecewise linear through (x0, y0), (x1, y1), (x2, y2), flat outside.
    static float PiecewiseLinear(double v, const double x[3], const double y[3]);
};
