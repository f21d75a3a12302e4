#pragma once
// The stitches that sew on the beads of a bead record, for the parts of a split bead
// design. They are made by the bead subsystem above this one, which installs its
// maker here when the program starts; without one, bead parts carry their beads but
// no stitches.
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <memory>

namespace QorSoftware::StitchAlgorithmsQh4 {

class IStitchesForBeads {
public:
    virtual ~IStitchesForBeads() = default;
    // along: placement stitches along each bead's direction, else at its centre; the
    // splitter passes true and no option.
    virtual std::unique_ptr<Qh4::IEmbSubDesign> StitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam& beads,
                                                                 bool along, optional<unsigned> option) const = 0;
};

// Installed once while the program starts, before any split runs; null removes it.
void SetStitchesForBeadsMaker(std::shared_ptr<const IStitchesForBeads> maker);

// The installed maker's stitches, or nothing when none is installed.
std::unique_ptr<Qh4::IEmbSubDesign> InstalledStitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam& beads,
                                                              bool along, optional<unsigned> option);

} // namespace QorSoftware::StitchAlgorithmsQh4
