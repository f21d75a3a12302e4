#pragma once
// The point paths of a multi-line store (emboss lines, guide lines): each line is
// base "." n, each point base "." n "." i, numbers decimal from 0.
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObject.h"
#include "CanFileManager/MyObjectWithHoles.h"
#include "CanFileManager/PointEditing.h"

#include <cstdint>
#include <string>

namespace ShapeListObjects {

// Hands every line with points to the callback, or only the line whose path equals a
// non-empty search path; true when a call answered true. The data points into the store.
bool EnumDataFnWithExactSearch(const MyObject::EnumCallback& callback, Private::MyObjMultiLines* store,
                               const char* base, const std::string& search, EnumData::Type type, uint32_t flags,
                               const MyObject* owner, ECornerizeLastPoints cornerize);

// Add appends a line (whatever follows the base name); Replace replaces the line whose
// number ends the path.
EPointHelperResult ModifyPointGroup_MultiLine(const std::string& path, const std::string& base,
                                              Private::MyObjMultiLines* store, const PointI* points,
                                              const ECurvePointType* types, int32_t count,
                                              EModifyPointGroupOperation operation, EIsQorBezierCurveAllowed allowed);
EPointHelperResult ModifyPointGroup_MultiLine(const std::string& path, const std::string& base,
                                              Private::MyObjMultiLines* store, const PointI* points,
                                              PointTypeView types, int32_t count, EModifyPointGroupOperation operation,
                                              EIsQorBezierCurveAllowed allowed);

// prefix n "." i: deletes point i of line n by the rules of DeletePoint_Impl.
EPointHelperResult DeletePoint_MultiLine(const std::string& path, const std::string& prefix,
                                         Private::MyObjMultiLines* store, PtsRequiredOnLine required, bool strict);

// The single-point and whole-line edits of a store whose paths begin with a base name
// of `from` characters: any dots behind it, then the line number n.

// Moves or retypes the point the rest behind n names (SetPointFn_Outline); true when
// something changed. No digits or no line n: nothing.
bool SetPoint_MultiLine(const std::string& path, size_t from, Private::MyObjMultiLines* store, const PointI* point,
                        const CurvePointType& type);
// Removes line n; the later lines move down.
bool DeletePointGroup_MultiLine(const std::string& path, size_t from, Private::MyObjMultiLines* store);
// Inserts into line n before the index one character behind n (at the end without one).
bool InsertPoint_MultiLine(const std::string& path, size_t from, Private::MyObjMultiLines* store, const PointI& point,
                           const CurvePointType& type, EInsertPointMode mode);

} // namespace ShapeListObjects
