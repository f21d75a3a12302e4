#pragma once
// A typed point line of a VOD object as its drawn curve: pixels, polyline or Bézier chain.
#include "CanFileManager/PointTypes.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;
struct EnumData;
struct ColumnSideEntry;

// 0 closes a corner-flag outline back to its first point; 1 closes nothing; 2 closes
// a Bézier outline and leaves a corner-flag one open.
enum class EVodCurveCloseBehaviour : int32_t { CloseQorCurve = 0, NoClosing = 1, CloseBezier = 2 };
enum class EVodCurvePixelsOrPolyline : int32_t { Pixels = 0, Polyline = 1 };

// The outline's connected pixel line (or flattened polyline); none without points or
// types, or for an unsupported first type.
QorSoftware::optional<std::vector<PointI>> VodCurveToPixels(const PointI* points, PointTypeView types, int32_t count,
                                                            EVodCurveCloseBehaviour close,
                                                            EVodCurvePixelsOrPolyline output);
// The outline as a poly-cubic Bézier (3k + 1 points).
QorSoftware::optional<std::vector<QorSoftware::CommonTypes::PointF>>
VodCurveToPolyCubicBezier(const PointI* points, PointTypeView types, int32_t count, EVodCurveCloseBehaviour close);

// One rail of a satin column group (ExtractColumnSides) as a chain: a Bézier column
// gives the chain of the whole group, a program-curve one the rail's own curve; none
// for another kind of group, a group without types or points, or another first type.
QorSoftware::optional<std::vector<QorSoftware::CommonTypes::PointF>>
VodCurveToPolyCubicBezier(const EnumData& group, const std::vector<ColumnSideEntry>& side);

} // namespace ShapeListObjects
