#pragma once
// Replacing one file so that a failure never leaves a half-written file in its place:
// a save transaction of that one file (SaveTransaction.h).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace QorPlatform::Foundation {

enum class FileAccess { Usual, OwnerOnly };

// True when the target now holds exactly the bytes; on failure the old file (if any)
// is unchanged and no temporary file is left behind. OwnerOnly: mode 0600 from creation.
bool WriteFileAtomically(const std::string& utf8Path, std::span<const std::uint8_t> bytes,
                         FileAccess access = FileAccess::Usual);
bool WriteFileAtomically(const std::string& utf8Path, std::string_view bytes, FileAccess access = FileAccess::Usual);

} // namespace QorPlatform::Foundation
