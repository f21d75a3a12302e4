#pragma once
// The file URL of a path, as SQLite reads a URI file name back.
#include "Fundamentals/Optional.h"

#include <string>

namespace QorSoftware {

// The absolute file URL of the UTF-8 path (relative to the current folder when
// relative); no value when the path is not valid UTF-8 or the URL text is empty.
optional<std::string> UriEncodePath(const char* path);

} // namespace QorSoftware
