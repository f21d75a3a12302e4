#pragma once
// A design file, as a path or as bytes with its extension, opened into the sub-designs
// the stitch editor edits, with the file's hoop, background and splitting records.
// Qh4 containers go to the container reader, every other format to the machine-file
// loader.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchFormats/LoadSave.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {
struct Hoop;
struct Background;
struct Splitting;
}

namespace QorSoftware::StitchEditing {

// The largest design file or byte block opened for stitch editing.
inline constexpr std::uint64_t kMaxStitchEditDesignBytes = StitchFormats::kMaxStitchFileBytes;

struct OpenParams {
    // Asked once when a container holds a sub-design that needs fixing; false declines.
    std::function<bool()> askToOpenDesignsNeedingFixing;
    bool addTrimsAutomatically = false;
    int32_t threadManufacturerForImport = 0; // for formats without thread data
};

struct OpenResultSubdesign {
    std::shared_ptr<Qh4::IEmbSubDesign> design;
};

struct OpenResult {
    // 2 the file could not be opened or read, or opening was declined; 4 no bytes.
    enum : int32_t { kNone = 0, kCannotOpen = 2, kNoBytes = 4 };

    std::vector<OpenResultSubdesign> designs;
    bool failed = false;
    int32_t errorCode = kNone;
    std::shared_ptr<libQh4::Hoop> hoop;
    std::shared_ptr<libQh4::Background> background;
    std::shared_ptr<libQh4::Splitting> splitting;
};

// Only a regular file of at most kMaxStitchEditDesignBytes is read. The extension (after
// the file name's last ".") is lowered.
OpenResult OpenZudizoRuzodeDesignFromFile(const std::wstring& path, const OpenParams& params);
// The extension as given: only exactly "qh4" is read as a container. A file the reader
// cannot read fails with code 2.
OpenResult OpenZudizoRuzodeDesignFromBytes(const std::uint8_t* bytes, std::size_t count, const std::string& extension,
                                           const OpenParams& params);

// An embroidery sub-design carrying a recreation record other than a transformation.
bool DesignNeedsFixing(const Qh4::IEmbSubDesign& design);
bool DesignsNeedFixing(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);
// A deep copy of the loaded sub-design.
OpenResultSubdesign CreateOpenResultSubdesign(const Qh4::IEmbSubDesign& design);

} // namespace QorSoftware::StitchEditing
