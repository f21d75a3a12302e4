#pragma once
// What loading a design file into the design list reports, and the object-file side of
// that loading, which the list and the documents share.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "StitchFormats/ReadWriteContracts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

enum VodLoadError : int32_t {
    // The bytes are not an object container.
    VodUnrecognizedFormat = 1,
    VodCorrupt = 2,
    // The file cannot be opened or read whole, or it holds no usable design.
    VodCannotOpen = 3,
};

// At most one of the two errors is set; neither means the load succeeded.
struct DesignElementListLoadResult {
    // The stitch-format loader's failure code.
    optional<int32_t> stitchFileError;
    optional<VodLoadError> vodError;
    // Loaded, from a stitch file that ends before its header says: what of it was read.
    optional<StitchFormats::EndsEarly> stitchFileEndsEarly;
    // The design as the stitch-format loader read it; only a load from bytes that are
    // not an object file fills it.
    Qh4::Qh4DesignData designData;

    bool Succeeded() const { return !stitchFileError.has_value() && !vodError.has_value(); }
};

// A file path, or the file's bytes with its name or extension.
struct LoadVodPathOrBytes {
    std::wstring path;
    std::vector<unsigned char> bytes;
    std::wstring name;
    bool fromBytes = false;

    static LoadVodPathOrBytes Path(std::wstring path);
    static LoadVodPathOrBytes Bytes(std::vector<unsigned char> bytes, std::wstring name);
};

struct TryLoadVodResult {
    enum Outcome : int32_t { NotVodSource = 0, VodLoaded = 1, VodFailed = 2 };
    Outcome outcome = NotVodSource;
    // Set when the outcome is VodFailed.
    optional<VodLoadError> error;
};

using AddDesignsFn = std::function<void(std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>)>;

// An object-file source becomes one finished sub-design centred at the position and is
// handed to addDesigns; any other source is left alone.
TryLoadVodResult TryLoadVod(LoadVodPathOrBytes source, CommonTypes::PointI position,
                            const AddDesignsFn& addDesigns);

// The end of the text compared with the ending after both are lower-cased; an empty
// ending always matches.
bool EndsWithLowerCase(const std::wstring& text, const std::wstring& ending);

} // namespace QorSoftware::EmbroideryEditing
