#pragma once
// Bead decorations as stitches: one colour block in the record's thread, a small
// pattern at every bead (a cross, or one stitch along the bead), lock stitches at the
// ends of every row and, when asked, trims before moves longer than a distance.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "StitchAlgorithms/DesignCutter/BeadStitches.h"

#include <memory>

namespace QorSoftware::StitchCreation::Beads {

// lineStitches: one stitch along every bead instead of the cross; trimDistance in
// 0.1 mm, absent for never trimming. An empty record gives an empty sub-design.
std::unique_ptr<Qh4::IEmbSubDesign> StitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam& beads,
                                                     bool lineStitches, optional<uint32_t> trimDistance);

// The cross (0, 0), (0, -5), (0, 5), (5, 0), (-5, 0), (0, 0) around the centre; the move
// onto the centre is invisible.
void MakeCenterPlacementStitches(Qh4::IEmbSubDesign& design, optional<uint32_t> trimDistance,
                                 CommonTypes::PointI centre);

// One stitch from end to end of the bead along its angle.
void MakeLinePlacementStitches(Qh4::IEmbSubDesign& design, optional<uint32_t> trimDistance,
                               const PlacementAndAngle& bead);

// The maker that design splitting calls for the bead stitches of split parts.
class StitchesForBeadsMaker : public StitchAlgorithmsQh4::IStitchesForBeads {
public:
    std::unique_ptr<Qh4::IEmbSubDesign> StitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam& beads,
                                                         bool along, optional<unsigned> trimDistance) const override;
};

// Programs call this once at start; design splitting sits below this library and
// cannot reach the bead stitches otherwise.
void InstallStitchesForBeadsMaker();

} // namespace QorSoftware::StitchCreation::Beads
