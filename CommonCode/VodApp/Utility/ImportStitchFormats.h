#pragma once
// Machine stitch files inserted into a digitizer document: the importable formats with
// their type identifiers and extensions, the loader over a file's bytes, and the error
// objects with their messages for failed loads.
#include "Platform/Foundation/Error.h"
#include "StitchFormats/Format.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware {
class CSimpleDesign;

struct UtiExtensionType {
    std::string uti;
    std::string extension;
    StitchFormats::Format format;
    friend bool operator==(const UtiExtensionType&, const UtiExtensionType&) = default;
};

// The table's rows in its order, without the rows whose format is left out.
std::vector<UtiExtensionType> GetQorEmbroideryFormatsAndUTIs(const std::vector<StitchFormats::Format>& leaveOut);

// 0 success, -1 a type outside the table, 1 to 6 the reader's failures; other values
// pass through.
using ImportStitchFormatsLoadStatus = std::int32_t;
inline constexpr ImportStitchFormatsLoadStatus kImportTypeUnknown = -1;

// The type is an identifier or an extension, matched exactly (case counts). onLoaded
// runs only on success.
ImportStitchFormatsLoadStatus LoadStitchFormats(const std::vector<std::uint8_t>& data, const std::string& type,
                                                const std::function<void(const CSimpleDesign&)>& onLoaded,
                                                std::int32_t threadManufacturer);

using QorPlatform::Foundation::Error;

Error ErrorWithRecoverySuggestion(const std::string& domain, const std::optional<std::string>& suggestion,
                                  std::int32_t code, const std::optional<std::string>& detail);
// Domain "<domain>.loadNonVp3".
Error ErrorForLoadStatus(const std::string& domain, ImportStitchFormatsLoadStatus status);
// Domain "<domain>.loadVp3"; none for 0, 2 and 3, which are no failures.
std::optional<Error> ErrorForVp3LoadFailure(const std::string& domain, std::uint32_t status);

} // namespace QorSoftware
