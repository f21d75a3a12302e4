#pragma once
// The compact text form of small designs ("C,{A,F}", "X-Fo", "R*"): one type key per
// entry, braces for groups, a star for selected entries, then a line of the group
// identifiers and a line of the colour changes' thread codes.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ObjectTypes.h"
#include "CanFileManager/ShapeList.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ShapeListObjects {

namespace Lookup {
struct Key {
    const char* key;
    ObjectTypes type;
};
// Every type with a key, built once; a lookup takes the first entry that matches.
const std::vector<Key>& lu();
} // namespace Lookup

using ObjectMaker = std::function<std::unique_ptr<MyObject>(ObjectTypes)>;

// Throws std::runtime_error for an unknown key, a key whose object cannot be made,
// a malformed area or wrapper token, or braces that do not pair up (groups do not
// nest); std::out_of_range for a group or thread code beyond the vectors given.
std::unique_ptr<CShapeList> MakeDesignByStrT(const std::string& design, const std::vector<std::string>& groups,
                                             const std::vector<std::string>& codes);
// The same with the objects made by `make` in place of the object factory; areas and
// satin-like wrappers are always this module's, around the objects `make` gives.
std::unique_ptr<CShapeList> MakeDesignByStrT(const std::string& design, const std::vector<std::string>& groups,
                                             const std::vector<std::string>& codes, const ObjectMaker& make);

// Design line, group line and colour line, joined by line feeds. Throws
// std::runtime_error "Unknown Type!" for an object whose type has no key.
std::string Stringize(const CShapeList& list);

// The text without the lines of those numbers (from 0); empty lines count.
std::string _TrashLines(const std::string& text, const std::set<size_t>& lines);

// Reads "C,{A,F}" and writes it back; throws std::runtime_error when that differs.
void MakeDesignByStrT_CompileTester();

} // namespace ShapeListObjects
