#pragma once
// Corner-flag curves as drawing paths: straight lines where corners are close together,
// cardinal-spline curves through runs of smooth points.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/BezierPath.h"

#include <cstdint>

namespace QorSoftware::Maths {

using CommonTypes::PointI;

// types: 0 smooth, other values corners. A closed curve whose last point differs from
// its first gets the first point once more. threePointRun draws runs of three points
// as splines too.
QorPlatform::Graphics::BezierPath drawCurveToPath(const PointI* points, const int32_t* types, int32_t count,
                                                  bool closed, bool threePointRun);
// The points are rounded half away from zero first.
QorPlatform::Graphics::BezierPath drawCurveToPath(const QorPlatform::Graphics::PointD* points, const int32_t* types,
                                                  int32_t count, bool closed, bool threePointRun);

} // namespace QorSoftware::Maths
