#pragma once
// Setting a tool's cursor by name through its connection point, which knows the
// program's cursor catalogue; shared by the editors' tool bases.
#include "Platform/AppKit/Cursor.h"

#include <functional>
#include <memory>
#include <string>

namespace QorSoftware::ObjC {

using NamedCursorLookup = std::function<std::shared_ptr<QorPlatform::AppKit::Cursor>(const std::string& name)>;

// The named cursor becomes current unless it already is; a name without a cursor, or no
// lookup, changes nothing.
void SafeSetCursorCP(const std::string& name, const NamedCursorLookup& namedCursor);

} // namespace QorSoftware::ObjC
