#pragma once
// Thinning of a corner-flag line before a satin border is sewn along it: of two
// neighbouring control points closer than a quarter of the tolerance one goes, so the
// border's stitches do not pile up.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::CanFileManager {

// Thins in place: walking from the end, of each close pair the point with the sharper
// bend stays; the last point always stays. count, points and types change together.
void SimplifyCurveOld(int32_t& count, std::vector<CommonTypes::PointI>& points, std::vector<int32_t>& types,
                      const int32_t& tolerance);

// The same pass on a copy, committed only when the thinned curve's pixel line still
// follows the input's closely; otherwise all three are left as they were.
void SimplifyCurveNew(int32_t& count, std::vector<CommonTypes::PointI>& points, std::vector<int32_t>& types,
                      const int32_t& tolerance);

} // namespace QorSoftware::CanFileManager
