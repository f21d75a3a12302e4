#pragma once
// The stitches that sew on the beads of a bead record. They are made by the bead
// subsystem, which installs its maker here when the program starts; without one,
// bead parts carry their beads but no stitches.
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <memory>

namespace QorSoftware::StitchCreation::Beads {

class IStitchesForBeads {
public:
    virtual ~IStitchesForBeads() = default;
    // along: placement stitches along each bead's direction, else at its centre; no
    // colour means every colour.
    virtual std::unique_ptr<Qh4::IEmbSubDesign> StitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam& beads,
                                                                 bool along, optional<unsigned> colour) const = 0;
};

// Installed once while the program starts, before any split runs; null removes it.
void SetStitchesForBeadsMaker(std::shared_ptr<const IStitchesForBeads> maker);

// The installed maker's stitches, or nothing when none is installed.
std::unique_ptr<Qh4::IEmbSubDesign> StitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam& beads, bool along,
                                                     optional<unsigned> colour);

} // namespace QorSoftware::StitchCreation::Beads
