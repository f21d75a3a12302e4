/*
 * Derives a container class's current version from a table of parameter version lists indexed by
 * class id. GetCurrentVersion fetches the list through getParamVersionTab and uses only its
 * length.
 */
#include "Seamio/Qor3/SDF_QOR3Version.h"

#include <array>

namespace {
const std::uint8_t CLASSVER_PARVER_PATTERN[] = {0, 1};
const std::uint8_t CLASSVER_PARVER_DEFAULT[] = {0};

struct ParamVersions {
    const std::uint8_t* versions;
    std::uint16_t length;
};
// These lengths are written by hand and must match the arrays, since the current version is
// computed from them.
constexpr ParamVersions kPattern{CLASSVER_PARVER_PATTERN, 2};
constexpr ParamVersions kDefault{CLASSVER_PARVER_DEFAULT, 1};
constexpr ParamVersions kNone{nullptr, 0};

// Ids 0 to 32; 11 and 12 were never given a version.
constexpr std::array<ParamVersions, 33> CLASS_PARVER_TAB = {
    kDefault, kDefault, kDefault, kDefault, kDefault, kDefault, kPattern, kPattern, kPattern, kPattern, kPattern,
    kNone,    kNone,    kDefault, kDefault, kDefault, kDefault, kDefault, kPattern, kDefault, kPattern, kPattern,
    kPattern, kPattern, kPattern, kPattern, kPattern, kPattern, kDefault, kDefault, kDefault, kDefault, kPattern,
};
} // namespace

bool SDF_QOR3Version::getParamVersionTab(std::uint16_t classId, const std::uint8_t*& versions, std::uint16_t& length)
{
    // The table ends at id 32, so id 33 already takes the default list.
    const ParamVersions& entry = classId < CLASS_PARVER_TAB.size() ? CLASS_PARVER_TAB[classId] : kDefault;
    versions = entry.versions;
    length = entry.length;
    return true;
}

std::uint8_t SDF_QOR3Version::GetCurrentVersion(std::uint16_t classId)
{
    const std::uint8_t* versions = nullptr;
    std::uint16_t length = 0;
    getParamVersionTab(classId, versions, length);
    // Two entries give 1 and one entry gives 0; the empty list of ids 11 and 12 gives -1, which
    // the cast turns into 255.
    return static_cast<std::uint8_t>(length - 1);
}
