/*
 * Decodes the bytes of a machine stitch file into a design and turns numeric load results into
 * error objects. The import table is built from a fixed order and the format table; loading looks
 * up the caller's type there, decodes with the format found and hands the design to a callback.
 * The load itself reports only a number, which the caller can turn into an error with a localized
 * suggestion. A second mapping serves a separate set of status values, and both build their result
 * through the same helper. No state is kept between calls.
 */
#include "VodApp/Utility/ImportStitchFormats.h"

#include "Fundamentals/ArchiverStream.h"
#include "Localization/ProgramStrings.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/HusVipCompressor/HusVipCodec.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/ReadWriteContracts.h"
#include "StitchList/SimpleDesign.h"

#include <algorithm>
#include <array>

namespace QorSoftware {

namespace {

using StitchFormats::Format;

// The digitizer's import order; identifiers and extensions come from the format table.
constexpr std::array<Format, 16> kImportOrder = {
    Format::Qh4, Format::Vp3, Format::Vip, Format::Toyota, Format::Art, Format::Tajima, Format::Melco, Format::Hus,
    Format::Jef, Format::Molne, Format::Pec, Format::Pes, Format::Sew, Format::Xxx, Format::Shv, Format::Dxw,
};

std::string LocalizedImportText(const char* english)
{
    return Localization::ProgramLocalizedString(english);
}

} // namespace

std::vector<UtiExtensionType> GetQorEmbroideryFormatsAndUTIs(const std::vector<Format>& leaveOut)
{
    std::vector<UtiExtensionType> rows;
    for (Format format : kImportOrder) {
        if (std::find(leaveOut.begin(), leaveOut.end(), format) != leaveOut.end())
            continue;
        // A format without a row in the table is passed over, so the result can be shorter than
        // the import order.
        const StitchFormats::FormatRow* row = StitchFormats::FindFormatRow(format);
        if (!row)
            continue;
        // Only a format's first ending is listed, and since LoadStitchFormats searches these rows,
        // its other endings are not matched.
        rows.push_back({row->endings[0].typeIdentifier, row->endings[0].ending, format});
    }
    return rows;
}

ImportStitchFormatsLoadStatus LoadStitchFormats(const std::vector<std::uint8_t>& data, const std::string& type,
                                                const std::function<void(const CSimpleDesign&)>& onLoaded,
                                                std::int32_t threadManufacturer)
{
    // Nothing is left out here, so a format that a caller hid from its own list can still be
    // loaded.
    const std::vector<UtiExtensionType> rows = GetQorEmbroideryFormatsAndUTIs({});
    // The first match wins, so the import order decides if two rows share an identifier or
    // extension.
    const auto match =
        std::find_if(rows.begin(), rows.end(), [&](const UtiExtensionType& r) { return r.uti == type || r.extension == type; });
    if (match == rows.end())
        return kImportTypeUnknown;
    const auto encoding = StitchFormats::MakeWin1252Encoding();
    const auto codec = StitchFormats::MakeHusVipCodec();
    const auto zlib = StitchFormats::MakeCustomZLib();
    // The support structure gets plain pointers, so the three owners above must live until Load
    // has returned.
    const StitchFormats::DesignDecodingSupport support{encoding.get(), codec.get(), zlib.get()};
    Archivers::MemoryStreamRW stream(data);
    CSimpleDesign design;
    StitchFormats::DesignInfo info;
    const int status = StitchFormats::Load(design, stream, threadManufacturer, match->format, support, info);
    // The design is a local: the callback must copy what it wants to keep. An empty callback is
    // allowed and leaves just the status.
    if (status == 0 && onLoaded)
        onLoaded(design);
    return status;
}

Error ErrorWithRecoverySuggestion(const std::string& domain, const std::optional<std::string>& suggestion,
                                  std::int32_t code, const std::optional<std::string>& detail)
{
    // Domain "app" with detail "loadVp3" becomes "app.loadVp3"; without a detail the domain stays
    // as it is.
    return Error{detail ? domain + "." + *detail : domain, code, suggestion};
}

Error ErrorForLoadStatus(const std::string& domain, ImportStitchFormatsLoadStatus status)
{
    static constexpr std::array<const char*, 6> kMessages = {
        "Not enough memory available to perform function.",
        "Unrecognized file format.",
        "Cannot open stitch file.",
        "Unrecognized file extension.",
        "Stitch file is corrupt.",
        "Stitch file XY coordinates incorrect.",
    };
    std::optional<std::string> suggestion;
    // Status 5 picks entry 4, "Stitch file is corrupt." Values outside 1 to 6, 0 included, still
    // give an error object, only without a suggestion, so the caller has to test for success
    // first.
    if (status >= 1 && status <= 6)
        suggestion = LocalizedImportText(kMessages[status - 1]);
    return ErrorWithRecoverySuggestion(domain, suggestion, status, std::string("loadNonVp3"));
}

std::optional<Error> ErrorForVp3LoadFailure(const std::string& domain, std::uint32_t status)
{
    const char* message = nullptr;
    switch (status) {
    case 0:
    case 2:
    case 3: return std::nullopt;
    case 4:
    case 5: message = "Embroidery is corrupt."; break;
    case 6: message = "Unrecognized file format."; break;
    default: message = "Unknown error."; break;
    }
    // Each case that gets here has set a message. The code is stored signed, so 4294967295 appears
    // as -1.
    return ErrorWithRecoverySuggestion(domain, LocalizedImportText(message), static_cast<std::int32_t>(status),
                                       std::string("loadVp3"));
}

} // namespace QorSoftware
