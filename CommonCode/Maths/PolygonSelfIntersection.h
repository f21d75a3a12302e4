#pragma once
// Whether a closed polygon crosses itself: a sweep over the edges sorted by their
// smallest x, testing only edges whose x ranges overlap.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>

namespace MathsFns {

struct PolygonTestLines {
    int32_t minX = 0, maxX = 0;
    int32_t startIndex = 0, endIndex = 0;
};

// Edges i to i + 1 and the closing edge n - 1 to 0; neighbouring edges are never
// tested. Touching counts as crossing. False for n of -1 or at most 2.
bool IsPolygonSelfIntersecting(const QorSoftware::CommonTypes::PointI* points, int n);

} // namespace MathsFns
