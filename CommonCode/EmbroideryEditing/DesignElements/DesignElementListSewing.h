#pragma once
// What the design list hands to sending, printing, the player, splitting and export:
// the parameters and result of preparing designs for sewing, the summed-up in-hoop
// warning, and the export processing that preparation runs.
#include "Fundamentals/Optional.h"
#include "StitchFormatsExport/ExportPreparation.h"
#include "StitchFormatsExport/ExportSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

// The user's message for the whole list's position in the hoop.
enum class HoopAreaWarning : int32_t {
    EmbellishmentDesignCannotBeSplit = 0,
    RibbonOutsideAttachmentArea = 1,
    YarnOutsideAttachmentArea = 2,
    PearlsOutsideAttachmentArea = 3,
    EmbellishmentOutsideAttachmentArea = 4,
    DesignIsTooLarge = 5,
};

enum class HoopHandling : int32_t {
    UseHoop = 0,
    // Any value but UseHoop behaves like this one.
    IgnoreHoop = 1,
};

struct PrepareDesignsForSewingParams {
    // Bead designs keep their place with every stitch hidden.
    bool hideDecorationStitches = false;
    HoopHandling hoopHandling = HoopHandling::UseHoop;
    bool separateRibbonsYarnsPearls = false;
    bool separateDecorations = false;
    // Applied by the document before it calls the list; the list never reads it.
    optional<Export::ProcessingSettings> processingSettings;
};

enum class PrepareDesignsError : int32_t {
    NoDesigns = 0,
    CrossingPearlLines = 1,
    DesignOutsideHoop = 2,
    EmbellishmentOutsideAttachmentArea = 3,
    NothingToSew = 4,
};

using SubDesigns = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;

// With an error every list is empty. A warning (outside the hoop or the attachment
// area) means designs were left out but the rest was prepared; it is never folded into
// the error, so a caller can tell a partial success from a failure.
struct PrepareDesignsResult {
    optional<PrepareDesignsError> error;
    optional<PrepareDesignsError> warning;
    SubDesigns designs;
    SubDesigns decorations;
    SubDesigns ribbons;
    SubDesigns yarns;
    SubDesigns pearls;
    // Per entry of designs: leading and trailing colours that come from the alignment
    // designs at the ends.
    std::vector<std::pair<uint16_t, uint16_t>> alignmentColourCounts;

    PrepareDesignsResult() = default;
    PrepareDesignsResult(PrepareDesignsResult&&) noexcept = default;
    PrepareDesignsResult& operator=(PrepareDesignsResult&&) noexcept = default;
    PrepareDesignsResult(const PrepareDesignsResult&) = delete;
    PrepareDesignsResult& operator=(const PrepareDesignsResult&) = delete;

    static PrepareDesignsResult Failed(PrepareDesignsError code)
    {
        PrepareDesignsResult r;
        r.error = code;
        return r;
    }
};

// Thrown inside preparation when pearl lines collide; never leaves the list.
struct PrepareDesignCrossingPearlsException {};

// The export processing that preparation runs on the ordinary and the bead designs,
// and the maker of bead markers. Tests replace either.
struct SewingProcessing {
    std::function<bool(const SubDesigns& designs, SubDesigns& processed, const Export::Settings& settings)> process;
    StitchFormats::BeadMarkerMaker beadMarkers;

    // The export's own processing and bead markers.
    static SewingProcessing Default();
};

} // namespace QorSoftware::EmbroideryEditing
