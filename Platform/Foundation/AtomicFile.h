#pragma once
// Replacing a file so that a failure never leaves a half-written file in its place:
// the bytes go to a temporary file beside the target, every write, flush and close is
// checked, and only then is the temporary renamed over the target.
#include <string>

namespace QorPlatform::Foundation {

// True when the target now holds exactly the bytes; on failure the old file (if any)
// is unchanged and no temporary file is left behind.
bool WriteFileAtomically(const std::string& utf8Path, const std::string& bytes);

} // namespace QorPlatform::Foundation
