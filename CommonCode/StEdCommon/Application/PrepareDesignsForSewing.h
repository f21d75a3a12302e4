#pragma once
// The one preparation of designs for sending, printing and export, shared by the stitch
// editor and the embroidery editor: the caller collects its designs (copies) and sets
// the hoop; here the export settings are adjusted, the designs processed for stitching,
// bead decorations turned into markers or hidden and the alignment colours counted.
#include "Fundamentals/Optional.h"
#include "StitchFormatsExport/ExportPreparation.h"
#include "StitchFormatsExport/ExportSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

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

// The export processing that preparation runs on the ordinary and the bead designs,
// and the maker of bead markers. Tests replace either.
struct SewingProcessing {
    std::function<bool(const SubDesigns& designs, SubDesigns& processed, const Export::Settings& settings)> process;
    StitchFormats::BeadMarkerMaker beadMarkers;

    // The export's own processing and bead markers.
    static SewingProcessing Default();
};

} // namespace QorSoftware::EmbroideryEditing

namespace QorSoftware::StitchEditing {

using PrepareCollect =
    std::function<EmbroideryEditing::PrepareDesignsResult(const EmbroideryEditing::PrepareDesignsForSewingParams&)>;
using PrepareApplyHoop = std::function<void(Export::Settings&)>;

// collect hands over copies of the document's designs (or a failure, passed on with the
// settings untouched); applyHoop, called for UseHoop only, sets the multipart flag and
// hoop areas. The settings stay changed for the export or sending that follows. Any
// failed processing fails with NothingToSew: a machine file without the embroidery
// must not pass for a sent design.
EmbroideryEditing::PrepareDesignsResult PrepareDesignsForSewing(
    const EmbroideryEditing::PrepareDesignsForSewingParams& params, Export::Settings& settings,
    const PrepareCollect& collect, const PrepareApplyHoop& applyHoop,
    const EmbroideryEditing::SewingProcessing& processing = EmbroideryEditing::SewingProcessing::Default());

} // namespace QorSoftware::StitchEditing
