#pragma once
// The path of a curve of the editing model: points with a kind each (1 a corner, 0 a
// curve point), split into runs at the corners.
#include "Fundamentals/CommonTypes.h"
#include "Platform/Graphics/BezierPath.h"

#include <cstddef>
#include <cstdint>

namespace QorSoftware::EmbroideryEditing::ObjC {

// A run of two points is a line, a longer one a cardinal spline through its points; a
// run of exactly three points is two lines unless threePointCurves is set. closed adds
// the first point again as a corner (when the last differs) and closes the path.
// flipped negates y, for a space whose y runs the other way.
QorPlatform::Graphics::BezierPath DrawCurveToPath(const CommonTypes::PointF* points, const int32_t* kinds, size_t count,
                                                  bool closed, bool flipped, bool threePointCurves);

} // namespace QorSoftware::EmbroideryEditing::ObjC
