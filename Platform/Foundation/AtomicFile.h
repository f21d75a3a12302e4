#pragma once
// Replacing one file so that a failure never leaves a half-written file in its place:
// a save transaction of that one file (SaveTransaction.h).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace QorPlatform::Foundation {

// True when the target now holds exactly the bytes; on failure the old file (if any)
// is unchanged and no temporary file is left behind.
bool WriteFileAtomically(const std::string& utf8Path, std::span<const std::uint8_t> bytes);
bool WriteFileAtomically(const std::string& utf8Path, std::string_view bytes);

} // namespace QorPlatform::Foundation
