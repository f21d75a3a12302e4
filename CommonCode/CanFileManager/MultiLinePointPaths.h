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

// prefix n "." i: deletes point i of line n by the rules of DeletePoint_Impl.
EPointHelperResult DeletePoint_MultiLine(const std::string& path, const std::string& prefix,
                                         Private::MyObjMultiLines* store, PtsRequiredOnLine required, bool strict);

} // namespace ShapeListObjects
