#pragma once
// Inserting and deleting points of typed point lines and replacing whole point
// groups, for every object that keeps a line in a MyObjPtsWithCorners. A program
// curve line changes point by point; a Bézier line by whole triples (handle, node,
// handle), so that it stays a sequence of triples.
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObject.h"
#include "CanFileManager/StrPointIx.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ShapeListObjects {

// The points a line must keep after a deletion: program curve form, Bézier form.
struct PtsRequiredOnLine {
    int32_t plain = 2;
    int32_t bezier = 6;
};

struct DeletePointResult {
    bool done = false;
    std::vector<uint32_t> deleted;
};

enum class EInsertPointResult : int32_t { Inserted = 1, Refused = 2 };
enum class EFirstLastIndexType : int32_t { First = 0, Last = 1 };

struct FirstLastPointIndexPath {
    StrPointIx path;
    uint32_t index = 0;
    const PointI* point = nullptr;
};

// The index in the rest of a path (".3"): leading dots skipped, then decimal digits
// up to the first other character; absent without digits. Saturates at INT32_MAX.
QorSoftware::optional<int32_t> PointIndexFromRest(const std::string& rest);
// The same index read at `from` of a whole path, -1 without digits; `end` is set
// behind its digits.
int32_t PointIndexAt(const std::string& path, size_t from, size_t& end);

DeletePointResult DeletePoint_Impl(const std::string& rest, MyObjPtsWithCorners* store, PtsRequiredOnLine required,
                                   bool keepEnds);
// No index appends. Refused: a type outside 0 to 5 where one is checked, a plain
// insertion without a type inside a Bézier line, a checked insertion that is not
// between whole triples.
EInsertPointResult InsertPoint_Impl(const std::string& rest, MyObjPtsWithCorners* store, const PointI& point,
                                    const CurvePointType& type, EInsertPointMode mode, bool closed);
// Replaces the group "outline" (exactly) with operation Replace; false otherwise.
bool ModifyPointGroup_LineType(MyObjPtsWithCorners* store, const std::string& name, const PointI* points,
                               PointTypeView types, int32_t count, EModifyPointGroupOperation operation);
// Empties the group "outline" (exactly) when it has points.
bool DeleteOutlineImpl(MyObjPtsWithCorners* store, const std::string& name);
// The first or last point of the stitching path: a program curve point or a Bézier
// node among the two end points; absent for lines of fewer than two points.
QorSoftware::optional<FirstLastPointIndexPath> MakeFirstLastPointIndexPath(const MyObjPtsWithCorners& store,
                                                                           EFirstLastIndexType kind,
                                                                           const StrPointIx& base);
const PointI* GetFirstLastPointIndexPath(const MyObjPtsWithCorners* store, std::string* pathOut,
                                         EFirstLastIndexType kind, const StrPointIx& base);
// Results of the closed-shape and column helpers below.
enum class EPointHelperResult : int32_t { NotMine = 0, Done = 1, Refused = 2 };

// The index run at the end of a path ("hole.1.15" gives 15); absent when the path
// does not end with a digit. A run beyond 32 bits throws std::out_of_range.
QorSoftware::optional<int32_t> ExtractLastIndex(std::string path);

// Whole outline (name exactly) added or replaced.
EPointHelperResult ModifyPointGroup_NoSub(const std::string& path, const std::string& name, MyObjShapeWithHoles* shape,
                                          const PointI* points, PointTypeView types, int32_t count,
                                          EModifyPointGroupOperation operation, EIsQorBezierCurveAllowed allowed);
// A hole appended (add) or replaced (the hole index at the path's end).
EPointHelperResult ModifyPointGroup_Hole(const std::string& path, const std::string& name, MyObjShapeWithHoles* shape,
                                         const PointI* points, PointTypeView types, int32_t count,
                                         EModifyPointGroupOperation operation, EIsQorBezierCurveAllowed allowed);
// "hole." h "." index.
EPointHelperResult DeletePoint_Hole(const std::string& path, const std::string& prefix, MyObjShapeWithHoles* shape,
                                    PtsRequiredOnLine required, bool strict);
// Deletes from the outline and renumbers the start and end indices.
EPointHelperResult DeletePoint_Outline(const std::string& path, const std::string& prefix, MyObjShapeWithHoles* shape,
                                       PtsRequiredOnLine required, bool strict);
// Inserts into the outline (made empty when absent) and moves the start and end
// indices that lie at or behind the insertion.
EPointHelperResult InsertPoint_Outline(const std::string& path, const std::string& prefix, MyObjShapeWithHoles* shape,
                                       const PointI& point, const CurvePointType& type, EInsertPointMode mode,
                                       bool closed);
// Removes a whole rung of a satin column (two points, or two triples of a Bézier
// column); a refused call leaves the column unchanged.
EPointHelperResult DeletePoint_Column(const std::string& path, const std::string& prefix, MyObjPtsWithCorners* column,
                                      PtsRequiredOnLine required, bool strict);

// Appends the points one by one through the object's InsertPoint ("outline.-1",
// plain, the point's type as override); stops at the first refused point.
void SetLinePointsImpl(MyObject& object, const PointI* points, PointTypeView types, int32_t count);

} // namespace ShapeListObjects
