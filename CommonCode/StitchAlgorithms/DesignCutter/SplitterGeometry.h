#pragma once
// Projection of a point onto a line, shared by both design splitters.
#include "Fundamentals/CommonTypes.h"

namespace QorSoftware::StitchAlgorithms {

// The parameter t of the point's projection onto the line from l0 to l1 (0.5, with
// the projection at l1, when the two coincide); distance receives the point's
// distance to the projection.
double GetDistancePointToLine(const CommonTypes::PointI& l0, const CommonTypes::PointI& l1,
                              const CommonTypes::PointI& point, double& distance);

} // namespace QorSoftware::StitchAlgorithms
