#pragma once
// A satin column's two rails split out of its one typed line and written back, and the
// reversing of columns and outlines on any object through its point enumeration.
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <vector>

namespace ShapeListObjects {

struct ColumnSideEntry {
    PointI point;
    ECurvePointType type = ECurvePointType::CurvePoint;
    bool operator==(const ColumnSideEntry&) const = default;
};
using ColumnSide = std::vector<ColumnSideEntry>;

struct ColumnSides {
    ColumnSide first;
    ColumnSide second;
    ECurveType curveType = ECurveType::ProgramCurve;
};

struct SideAssignment {
    uint64_t index;
    int side;
    uint64_t position;
};
// Points in runs of `group` (1 or 3), alternately to side 0 and side 1.
std::vector<SideAssignment> AssignColumnSides(uint64_t count, uint64_t group);

// Program curve points alternate between the rails, Bézier triples alternate. With
// trim the outer handles of each Bézier rail are dropped.
ColumnSides ExtractColumnSides(const PointI* points, PointTypeView types, uint64_t count, bool trim);
ColumnSides ExtractColumnSides(const MyObjPtsWithCorners& store, bool trim);
ColumnSides ExtractColumnSides(const EnumData& group, bool trim);
// Writes untrimmed sides of a column of the same count and form back into the group.
void UnextractColumnSides(EnumData& group, const ColumnSides& sides);

bool ReverseColumnEndToEnd(MyObject& object);
// Refused (false) for a column whose rails differ in length.
bool ReverseColumnSideToSide(MyObject& object);
bool ReverseOutline(MyObject& object);

} // namespace ShapeListObjects
