#pragma once
// The appliqué tile point and its rotation handle, shared by the objects that carry
// appliqué settings.
#include "CanFileManager/MyObject.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>

namespace ShapeListObjects {

// origin + (round(cos a * length), round(sin a * length)), a in degrees.
PointI CalculateVirtualRotationPoint(PointI origin, int32_t degrees, float length);

// A moved tile point moves the tile; otherwise, when allowed, a moved handle (not on
// the tile point) sets the rotation, 0 to 360.
void ApplyPointUpdateLogic(PointI oldTile, PointI oldHandle, PointI newTile, PointI newHandle, bool rotationAllowed,
                           PointI& tileOut, int32_t& rotationOut);

// The centre of the bounding box of the object's first non-empty "outline" group,
// moved by (100, 100); empty without one.
std::unique_ptr<PointI> SuggestAppliqueOriginFromObjectOutline(const MyObject& object);

} // namespace ShapeListObjects
