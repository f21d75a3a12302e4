/*
 * Turns the failure codes of a load result into the values shown to the user. Stitch-file codes
 * and VOD statuses go through separate switches, which choose an English message and a kind; one
 * shared helper then translates the message and builds the domain. Codes that neither switch knows
 * end in a common fallback with its own code.
 */
#include "EmbroideryEditing/DesignElements/DesignElementListErrors.h"

#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"
#include "StitchFormats/LoadSave.h"

namespace QorSoftware::EmbroideryEditing {

namespace {

constexpr char kErrorDomain[] = "com.skeinhub.dirozarida1.embroidery.error";
// Added to VOD statuses to keep them apart from stitch-file codes, which are passed on unchanged:
// a status of 3 would be reported as 1003.
constexpr int32_t kVodCodeBase = 1000;
constexpr int32_t kUnknownCode = 2000;

// The message in the program's language, its English text being the key.
DesignElementListErrorValues Values(int32_t code, const char* message, const char* kind)
{
    return DesignElementListErrorValues{code, Utf8ToUtf16(Localization::ProgramLocalizedString(message)), kind,
                                        std::string(kErrorDomain) + "." + kind};
}

// The incoming code is not kept here; the caller sees 2000 instead.
DesignElementListErrorValues Unknown() { return Values(kUnknownCode, "Cannot open file.", "unknown"); }

DesignElementListErrorValues StitchFileValues(int32_t code)
{
    using namespace StitchFormats;
    switch (code) {
    case ErrLoadOutOfMemory:
        return Values(code, "Not enough memory available to perform function.", "loadNonVp3");
    case ErrLoadCannotOpen:
        return Values(code, "Cannot open stitch file.", "loadNonVp3");
    case ErrLoadUnrecognizedExtension:
    // Codes that share a message also share a kind, but the original code is passed on and still
    // tells them apart.
    case ErrVp3NotVp3:
        return Values(code, "Unrecognized file format.", "vp3");
    case ErrLoadCorrupt:
    case ErrVp3Corrupt:
    case ErrVp3NoStitches:
        return Values(code, "Embroidery is corrupt.", "vp3");
    case ErrLoadBadCoordinates:
        return Values(code, "Stitch file XY coordinates incorrect.", "loadNonVp3");
    default:
        return Unknown();
    }
}

DesignElementListErrorValues VodValues(int32_t status)
{
    switch (status) {
    case VodUnrecognizedFormat:
        return Values(kVodCodeBase + status, "Unrecognized file format.", "vod");
    case VodCorrupt:
        return Values(kVodCodeBase + status, "Embroidery is corrupt.", "vod");
    case VodCannotOpen:
        return Values(kVodCodeBase + status, "Cannot open file.", "vod");
    default:
        return Unknown();
    }
}

} // namespace

optional<DesignElementListErrorValues> GetDesignElementListErrorValues(const DesignElementListLoadResult& result)
{
    // The test is whether a code is present, not what its value is, so an unfamiliar code still
    // yields an error.
    if (result.stitchFileError)
        return StitchFileValues(*result.stitchFileError);
    if (result.vodError)
        return VodValues(int32_t(*result.vodError));
    return {};
}

} // namespace QorSoftware::EmbroideryEditing
