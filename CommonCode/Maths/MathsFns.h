#pragma once
// Small point functions of the outline-to-satin code and the appliqué code: integer
// point scaling, the cosine at a vertex, the squared distance, and whether a closed
// polygon crosses itself (a sweep over the edges sorted by their smallest x, testing
// only edges whose x ranges overlap).
#include "Fundamentals/CommonTypes.h"

#include <cstdint>

namespace QorSoftware::CommonTypes {

inline PointI operator*(PointI point, int factor) { return PointI{point.x * factor, point.y * factor}; }
// Integer division of both coordinates, truncating towards zero.
inline PointI operator/(const PointI& point, int divisor) { return PointI{point.x / divisor, point.y / divisor}; }

} // namespace QorSoftware::CommonTypes

namespace MathsFns {

struct PolygonTestLines {
    int32_t minX = 0, maxX = 0;
    int32_t startIndex = 0, endIndex = 0;
};

// Cosine of the angle at c between a and b; 0 when either arm has no length.
double GetCosAngle(const QorSoftware::CommonTypes::PointI& a, const QorSoftware::CommonTypes::PointI& c,
                   const QorSoftware::CommonTypes::PointI& b);
int GetDistanceSquared(const QorSoftware::CommonTypes::PointI& a, const QorSoftware::CommonTypes::PointI& b);

// Edges i to i + 1 and the closing edge n - 1 to 0; neighbouring edges are never
// tested. Touching counts as crossing. False for n of -1 or at most 2.
bool IsPolygonSelfIntersecting(const QorSoftware::CommonTypes::PointI* points, int n);

} // namespace MathsFns
