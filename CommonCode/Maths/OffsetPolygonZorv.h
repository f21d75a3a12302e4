#pragma once
// Moves every vertex of one closed contour a fixed distance inwards or outwards, in
// place, and repairs the places where the moved outline would cross the input: such
// vertices fall back to the input vertex or a midpoint. Holes are separate calls.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;

// The result is closed (its last point repeats its first). A distance of 0 or fewer
// than 3 distinct points leave the array unchanged.
void OffsetPolygonZorv(std::vector<PointI>& points, uint32_t distance, bool inwards);

} // namespace QorSoftware::Maths
