#pragma once
// The readers of the shape-list JSON form (CShapeList::ReadFromJson): the dispatcher
// from a type name to the object's reader, and the point steps the readers share.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/MyObjectWithHoles.h"
#include "Fundamentals/Json/JsonNode.h"

#include <memory>
#include <string>

namespace ShapeListObjects::JsonForm {

// A new object of the named type built from its settings node; null for a name the
// form does not read. A missing required member throws std::out_of_range.
std::unique_ptr<MyObject> Parse(const std::string& typeName, const QorSoftware::Json::CShNode& node);

// "pointData.outline", inserted point by point with its types.
void ReadOutline(MyObjectWithHoles& object, const QorSoftware::Json::CShNode& node);
// "startIndex" and "endIndex", accepted at any point type.
void ReadStartEnd(MyObjectWithHoles& object, const QorSoftware::Json::CShNode& node);
// "pointData.hole.0", "pointData.hole.1", ... up to the first missing one.
void ReadHoles(MyObjectWithHoles& object, const QorSoftware::Json::CShNode& node);

} // namespace ShapeListObjects::JsonForm
