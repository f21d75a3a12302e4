#pragma once
// The compact text form of small designs ("C,{A,F}", "X-Fo", "R*"): one type key per
// entry, braces for groups, a star for selected entries. The reader covers the types
// whose objects can be made here: keys of unregistered types give no object.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectTypes.h"
#include "CanFileManager/ShapeList.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

using ObjectMaker = std::function<std::unique_ptr<MyObject>(ObjectTypes)>;

// Throws std::runtime_error for an unknown key or a malformed area or wrapper token,
// std::out_of_range for a group or thread code beyond the vectors given.
std::unique_ptr<CShapeList> MakeDesignByStrT(const std::string& design, const std::vector<std::string>& groups,
                                             const std::vector<std::string>& codes);
// The same with the objects made by `make` in place of the object factory.
std::unique_ptr<CShapeList> MakeDesignByStrT(const std::string& design, const std::vector<std::string>& groups,
                                             const std::vector<std::string>& codes, const ObjectMaker& make);

} // namespace ShapeListObjects
