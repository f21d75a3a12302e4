#pragma once
// Fits the two four-point Lagrange sides of a legacy curved column with cardinal
// splines of 4 to 6 control points each, by a deterministic random search scored by
// the deviation of the new curves from the old ones.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;

// Both outputs get the same number of points, the first and last of each being its
// side's first and fourth point; the Lagrange points themselves when nothing fits better.
void Lagrange4ToCardinal(const PointI sideA[4], const PointI sideB[4], std::vector<PointI>& outA,
                         std::vector<PointI>& outB);

namespace Private {
// {mean, maximum} of half the deviation |dx| + |dy| + max(|dx|, |dy|) of every pixel
// from the nearest pixel of the cardinal curve through the control points.
std::pair<double, double> CalculateError(const PointI* pixels, int32_t count, const std::vector<PointI>& controls);
} // namespace Private

} // namespace ShapeListObjects
