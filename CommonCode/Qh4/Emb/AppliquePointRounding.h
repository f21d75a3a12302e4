#pragma once
// Appliqué outline points are floats read from files: NaN or 1e30 must not reach an
// unchecked conversion to design units.
#include "Fundamentals/CommonTypes.h"

namespace QorSoftware::Qh4 {

// Beyond this (design units, 16-bit in the machine formats) points are clamped before
// they are rounded.
inline constexpr double kAppliqueCoordinateLimit = 32767.0;

// Rounded half away from zero after clamping; false for a point that is not finite.
bool RoundAppliquePoint(const CommonTypes::PointF& p, CommonTypes::PointI& out);

} // namespace QorSoftware::Qh4
