#pragma once
// What the export does to prepared sub-designs for the machine, and the list the
// export dialog draws as its preview: bead decorations as markers or hidden, a quarter
// turn for a turned hoop, a mirror for felting.
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "StitchFormatsExport/ExportSettings.h"

#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::StitchFormats {

using SubDesignList = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;

// The marker stitches of a bead record (centre or line markers). The bead generators
// live above the formats and hand theirs in; without one no marker design is made.
using BeadMarkerMaker =
    std::function<std::unique_ptr<Qh4::IEmbSubDesign>(const Qh4::RecreationParams::CEmbBeadParam&, bool lineMarkers)>;

// Null for anything but a bead decoration with its bead record, or without a maker.
std::unique_ptr<Qh4::IEmbSubDesign> CreatePlacementStitchesForDecorations(const Qh4::IEmbSubDesign& decoration,
                                                                          bool lineMarkers,
                                                                          const BeadMarkerMaker& maker = {});
void RotateDesignBy90ForExport(Qh4::IEmbSubDesign& design);
void FlipDesignForExport(Qh4::IEmbSubDesign& design);
void HideAllStitchesInDesign(Qh4::IEmbSubDesign& design);
// The export's decoration step over a prepared list (nothing for mode 2).
void ApplyDecorationMode(SubDesignList& designs, Export::ProcessingSettings::Decoration mode,
                         const BeadMarkerMaker& maker = {});
void PrepareDesignForDrawingPreview(const SubDesignList& designs, SubDesignList& preview,
                                    Export::ProcessingSettings::Decoration mode, bool quarterTurn, bool mirror,
                                    const BeadMarkerMaker& maker = {});
bool ContainBeadsDesign(const SubDesignList& designs);
bool ContainFeltingNeedleColourEffect(const Qh4::IEmbSubDesign& design);

} // namespace QorSoftware::StitchFormats
