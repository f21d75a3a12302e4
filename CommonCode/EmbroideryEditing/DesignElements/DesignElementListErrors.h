#pragma once
// The user-facing error of a failed load of the design list: a code, the message, the
// kind of failure and the error domain made from it.
#include "EmbroideryEditing/DesignElements/DesignElementListLoadResult.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <string>

namespace QorSoftware::EmbroideryEditing {

struct DesignElementListErrorValues {
    int32_t code = 0;
    // In the program's language, looked up with the English text as key.
    std::wstring message;
    // "loadNonVp3", "vp3", "vod" or "unknown".
    std::string kind;
    // The error domain followed by a dot and the kind.
    std::string domain;
};

// Empty when the result reports no failure; the stitch-file code decides when both
// are set.
optional<DesignElementListErrorValues> GetDesignElementListErrorValues(const DesignElementListLoadResult& result);

} // namespace QorSoftware::EmbroideryEditing
