#pragma once
// Whole objects switched between the program curve and the Bézier form of their
// lines, keeping start and end points and a satin area's direction lines, and one
// Bézier node changed to another kind.
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <vector>

namespace ShapeListObjects {

enum class EConvertLinesFlags : int32_t { None = 0, NoSatinArea = 1 };

// Program curve lines to the Bézier form; NoSatinArea leaves satin areas alone.
bool VBC_ConvertLinesToQorBezierCurve(MyObject& object, const std::vector<EConvertLinesFlags>& flags);
// Bézier lines to the program curve form.
bool VBC_ConvertLinesToQorCurve(MyObject& object);
// True when at least one group was replaced.
bool VBC_ConvertLinesToImpl(MyObject& object, ECurveType from, const std::vector<EConvertLinesFlags>& flags);

// Makes the node of the triple holding index a corner (handles on the node) or a
// smooth or symmetric node with handles fitted between its neighbours.
bool VBC_ConvertPointsTo(PointI* points, ECurvePointType* types, uint32_t count, bool closed, uint32_t index,
                         ECurvePointType newType);

} // namespace ShapeListObjects
