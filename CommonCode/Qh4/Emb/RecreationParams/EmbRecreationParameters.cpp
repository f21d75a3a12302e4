/*
 * Carries a record's anchor point and stored rotation through an affine transform, taking the
 * angle from two matrix entries alone.
 */
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"

#include "Maths/Rounding.h"

#include <cmath>

namespace QorSoftware::Qh4::RecreationParams {

CommonTypes::PointF TransformAnchor(const Maths::AffineTransform& t, CommonTypes::PointF p) { return t.Apply(p); }

float RotationOfTransform(const Maths::AffineTransform& t)
{
    return float(std::atan2(double(t.m1), double(t.m0)) * (180.0 / 3.141592654));
}

uint16_t TransformRotation(uint16_t rotation, const Maths::AffineTransform& t)
{
    double d = double(RotationOfTransform(t)) + double(rotation) / 10.0;
    // One 360 is enough, as atan2 gives no less than -180 and the stored value is not negative:
    // rotation 0 turned by -30 degrees becomes 3300.
    if (d < 0)
        d += 360.0;
    return uint16_t(Maths::RoundHalfAwayFromZero(d * 10.0));
}

} // namespace QorSoftware::Qh4::RecreationParams
