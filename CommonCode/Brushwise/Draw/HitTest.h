#pragma once
// Whether a path node lies under a point (its line within a tolerance, or inside its
// fill) and whether it lies wholly inside a polygon; both in document coordinates.
// Groups, the root and nodes without curves answer no.
#include "Brushwise/Draw/Node.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Brushwise {

using CommonTypes::PointF;

// Document or mouse coordinates past this (or not numbers) are never turned into
// pixels: the pixel runs between such points would be unbounded.
inline constexpr float kPixelCoordinateLimit = 1000000;
// Whether both coordinates lie within kPixelCoordinateLimit.
inline bool WithinPixelCoordinateLimit(PointF p)
{
    return p.x >= -kPixelCoordinateLimit && p.x <= kPixelCoordinateLimit && p.y >= -kPixelCoordinateLimit &&
           p.y <= kPixelCoordinateLimit;
}

// The curves of a path flattened into polylines in document coordinates, one a curve.
std::vector<std::vector<PointF>> PathPolylinesInDocument(const CNode& node, bool firstCurveOnly);

// The point is rounded half away from zero first. A filled path counts the polylines
// around the point (odd: under it); a drawn line within width / 2 + tolerance.
bool IsPathNodeUnderPoint(const CNode& node, const PointF& point, float tolerance);
// The same without the box rejection in front: the oracle of the form above.
bool IsPathNodeUnderPointPlain(const CNode& node, const PointF& point, float tolerance);
// The first curve's outline: its start inside the polygon and no edge crossing it.
// Fewer than three corners contain nothing.
bool IsPathNodeInPolygon(const CNode& node, const PointF* polygon, std::uint64_t count);

} // namespace QorSoftware::Brushwise
