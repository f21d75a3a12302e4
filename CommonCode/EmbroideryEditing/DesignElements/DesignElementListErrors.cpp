#include "EmbroideryEditing/DesignElements/DesignElementListErrors.h"

#include "StitchFormats/LoadSave.h"

namespace QorSoftware::EmbroideryEditing {

namespace {

constexpr char kErrorDomain[] = "com.skeinhub.dirozarida1.embroidery.error";
constexpr int32_t kVodCodeBase = 1000;
constexpr int32_t kUnknownCode = 2000;

DesignElementListErrorValues Values(int32_t code, const wchar_t* message, const char* kind)
{
    return DesignElementListErrorValues{code, message, kind, std::string(kErrorDomain) + "." + kind};
}

DesignElementListErrorValues Unknown() { return Values(kUnknownCode, L"Cannot open file.", "unknown"); }

DesignElementListErrorValues StitchFileValues(int32_t code)
{
    using namespace StitchFormats;
    switch (code) {
    case ErrLoadOutOfMemory:
        return Values(code, L"Not enough memory available to perform function.", "loadNonVp3");
    case ErrLoadCannotOpen:
        return Values(code, L"Cannot open stitch file.", "loadNonVp3");
    case ErrLoadUnrecognizedExtension:
    case ErrVp3NotVp3:
        return Values(code, L"Unrecognized file format.", "vp3");
    case ErrLoadCorrupt:
    case ErrVp3Corrupt:
    case ErrVp3NoStitches:
        return Values(code, L"Embroidery is corrupt.", "vp3");
    case ErrLoadBadCoordinates:
        return Values(code, L"Stitch file XY coordinates incorrect.", "loadNonVp3");
    default:
        return Unknown();
    }
}

DesignElementListErrorValues VodValues(int32_t status)
{
    switch (status) {
    case VodUnrecognizedFormat:
        return Values(kVodCodeBase + status, L"Unrecognized file format.", "vod");
    case VodCorrupt:
        return Values(kVodCodeBase + status, L"Embroidery is corrupt.", "vod");
    case VodCannotOpen:
        return Values(kVodCodeBase + status, L"Cannot open file.", "vod");
    default:
        return Unknown();
    }
}

} // namespace

optional<DesignElementListErrorValues> GetDesignElementListErrorValues(const DesignElementListLoadResult& result)
{
    if (result.stitchFileError)
        return StitchFileValues(*result.stitchFileError);
    if (result.vodError)
        return VodValues(int32_t(*result.vodError));
    return {};
}

} // namespace QorSoftware::EmbroideryEditing
