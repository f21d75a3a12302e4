#pragma once
// A 2D affine transform of six single-precision coefficients m0 to m5: a point
// (x, y) maps to (m0*x + m2*y + m4, m1*x + m3*y + m5).
#include "Fundamentals/CommonTypes.h"

namespace QorSoftware::Maths {

struct AffineTransform {
    float m0 = 1.0f;
    float m1 = 0.0f;
    float m2 = 0.0f;
    float m3 = 1.0f;
    float m4 = 0.0f;
    float m5 = 0.0f;

    CommonTypes::PointF Apply(CommonTypes::PointF p) const
    {
        return CommonTypes::PointF{m0 * p.x + m2 * p.y + m4, m1 * p.x + m3 * p.y + m5};
    }
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace QorSoftware::Maths
