#pragma once
// The transform arithmetic that embroidery, object and group elements share. Each
// keeps a pure scale, a pure rotation about the origin and a pure translation, applied
// in that order.
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing::ElementGeometry {

// Rotations closer to zero than this, in radians, are refused.
inline constexpr double kSmallestAngle = 1e-8;
// An element's angle in degrees is atan2 divided by this.
inline constexpr double kDegreesPerRadianDivisor = 0.017453292;
// The largest scale factor an element takes: a regenerated design grows with the
// square of it.
inline constexpr float kMaxScaleFactor = 100.0f;

inline Maths::AffineTransform RotationBy(double radians)
{
    const double c = std::cos(radians), s = std::sin(radians);
    return Maths::AffineTransform{float(c), float(s), float(-s), float(c), 0.0f, 0.0f};
}

inline Maths::AffineTransform ScaleBy(float sx, float sy) { return Maths::AffineTransform{sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }

// Integer sums, halved as floats.
inline CommonTypes::PointF CentreOf(const CommonTypes::RectI& r)
{
    return CommonTypes::PointF{float(r.left + r.right) * 0.5f, float(r.top + r.bottom) * 0.5f};
}

// Both rectangles' extremes, with no test of either.
inline CommonTypes::RectI Merged(const CommonTypes::RectI& a, const CommonTypes::RectI& b)
{
    return CommonTypes::RectI{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                              std::max(a.bottom, b.bottom)};
}

inline bool UsableScaleFactor(float f) { return std::isfinite(f) && f > 0.0f && f <= kMaxScaleFactor; }

inline bool RefusedAngle(float angle)
{
    return !std::isfinite(angle) || (double(angle) >= -kSmallestAngle && double(angle) <= kSmallestAngle);
}

// The angle in degrees as elements record it: [0, 359], above 359 counting as 0.
inline float RecordedDegrees(const Maths::AffineTransform& rotation)
{
    float angle = float(std::atan2(rotation.m1, rotation.m0) / kDegreesPerRadianDivisor);
    if (angle < 0.0f)
        angle += 360.0f;
    return angle > 359.0f ? 0.0f : angle;
}

// Turns the position about the pivot by the angle and adds the angle to the rotation;
// false, with nothing changed, for a refused angle.
inline bool RotateAbout(float angle, CommonTypes::PointF pivot, Maths::AffineTransform& translation,
                        Maths::AffineTransform& rotation)
{
    if (RefusedAngle(angle))
        return false;
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    const float x = translation.m4 - pivot.x, y = translation.m5 - pivot.y;
    translation.m4 = c * x - s * y + pivot.x;
    translation.m5 = s * x + c * y + pivot.y;
    const float current = std::atan2(rotation.m1, rotation.m0);
    rotation = RotationBy(double(current + angle));
    return true;
}

// Scales along the hoop axes about a hoop point; the scale stays diagonal, so a
// turned element keeps only the axis part. False, with nothing changed, when a
// resulting factor would be unusable.
inline bool ScaleAlongHoopAxes(CommonTypes::PointF q, float fx, float fy, Maths::AffineTransform& translation,
                               Maths::AffineTransform& scale, const Maths::AffineTransform& rotation)
{
    const double theta = std::atan2(rotation.m1, rotation.m0);
    const float c2 = float(std::cos(theta) * std::cos(theta));
    const float s2 = float(std::sin(theta) * std::sin(theta));
    const float sx = scale.m0 * (fx * c2 + fy * s2);
    const float sy = scale.m3 * (fx * s2 + fy * c2);
    if (!UsableScaleFactor(sx) || !UsableScaleFactor(sy) || !std::isfinite(fx) || !std::isfinite(fy))
        return false;
    translation.m4 = q.x + fx * (translation.m4 - q.x);
    translation.m5 = q.y + fy * (translation.m5 - q.y);
    scale = ScaleBy(sx, sy);
    return true;
}

} // namespace QorSoftware::EmbroideryEditing::ElementGeometry
