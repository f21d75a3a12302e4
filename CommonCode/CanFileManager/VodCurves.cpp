/*
 * Turns one rail of a satin column into a chain of cubic Béziers. The group's first point type
 * picks the route: a Bézier group is converted whole, while a program-curve group uses only the
 * rail's points and corner flags.
 */
#include "CanFileManager/VodCurves.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsReverse.h"
#include "CanFileManager/MyObject.h"
#include "Maths/CurveToPolyCubicBezier.h"

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointF;

QorSoftware::optional<std::vector<PointF>> VodCurveToPolyCubicBezier(const EnumData& group,
                                                                     const std::vector<ColumnSideEntry>& side)
{
    const PointTypeView types = group.Types();
    if (group.type != EnumData::Type::SatinColumn || types.empty() || group.count == 0 || !group.points)
        return {};
    // Safe to read, as an empty type view has already returned.
    const int32_t first = types[0];
    if (IsBezierFamily(first))
        return AsPolyCubicBezierF(group);
    // A negative type is refused even when the family test accepts it.
    if (!IsProgramCurveFamily(first) || first < 0)
        return {};
    return QorSoftware::Maths::QorCurveToPolyCubicBezier(
        [&side](uint32_t i) { return PointF{float(side[i].point.x), float(side[i].point.y)}; },
        [&side](uint32_t i) { return side[i].type == ECurvePointType::CornerPoint; }, uint32_t(side.size()), 0.6f);
}

} // namespace ShapeListObjects
