/*
 * Places and reads back the rotation handle of an appliqué tile, and proposes a first tile point
 * from an object's outline. The angle runs both ways: one function turns degrees into a handle
 * position, the other takes a dragged handle and recovers the degrees with atan2.
 */
#include "CanFileManager/AppliqueTilePoint.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

PointI CalculateVirtualRotationPoint(PointI origin, int32_t degrees, float length)
{
    const double a = double(degrees) * 3.141592653589793 / 180.0;
    return {origin.x + RoundHalfAwayFromZero(std::cos(a) * double(length)),
            origin.y + RoundHalfAwayFromZero(std::sin(a) * double(length))};
}

void ApplyPointUpdateLogic(PointI oldTile, PointI oldHandle, PointI newTile, PointI newHandle, bool rotationAllowed,
                           PointI& tileOut, int32_t& rotationOut)
{
    if (newTile != oldTile) {
        tileOut = newTile;
        return;
    }
    // A handle lying on the tile point gives no direction, so the rotation keeps its value.
    if (!rotationAllowed || newHandle == oldHandle || newHandle == newTile)
        return;
    int32_t r = RoundHalfAwayFromZero(std::atan2(double(newHandle.y - newTile.y), double(newHandle.x - newTile.x)) *
                                      57.29577951308232);
    if (r > 360)
        r -= 360;
    // atan2 gives -180 to 180 degrees; a handle at (0, -10) from the tile gives -90, stored as
    // 270.
    if (r < 0)
        r += 360;
    rotationOut = r;
}

std::unique_ptr<PointI> SuggestAppliqueOriginFromObjectOutline(const MyObject& object)
{
    std::unique_ptr<PointI> result;
    object.EnumPointDataRO(
        [&](const std::string&, const EnumData& data, const MyObject*) {
            if (result || data.count == 0)
                return;
            int32_t minX = 0x1FFFFFFF, minY = 0x1FFFFFFF, maxX = -0x20000000, maxY = -0x20000000;
            for (uint32_t i = 0; i < data.count; ++i) {
                minX = std::min(minX, data.points[i].x);
                maxX = std::max(maxX, data.points[i].x);
                minY = std::min(minY, data.points[i].y);
                maxY = std::max(maxY, data.points[i].y);
            }
            // The sum is taken in 64 bits so that it cannot overflow. An outline from (0, 0) to
            // (200, 100) gives (200, 150).
            result = std::make_unique<PointI>(PointI{int32_t((int64_t(minX) + maxX) / 2 + 100),
                                                     int32_t((int64_t(minY) + maxY) / 2 + 100)});
        },
        "outline", EnumPointParameters());
    return result;
}

} // namespace ShapeListObjects
