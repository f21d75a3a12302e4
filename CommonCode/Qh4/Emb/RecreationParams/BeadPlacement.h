#pragma once
// Where the beads of a bead element go: one placement for a single bead, and beads
// one size plus spacing apart along the curve of a line.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <functional>

namespace QorSoftware::Qh4::RecreationParams {
struct BeadsElement;
}

namespace QorSoftware::StitchCreation::Beads {

struct PlacementAndAngle {
    CommonTypes::PointF position;
    int32_t angle = 0; // whole degrees, 0 ... 359
    uint16_t size = 0;
};

// fn(placement, index of the bead in the element, number of beads of the element).
using BeadFn = std::function<void(const PlacementAndAngle&, unsigned, unsigned)>;

void PerformOpForEachBead(const Qh4::RecreationParams::BeadsElement& element, const BeadFn& fn);

} // namespace QorSoftware::StitchCreation::Beads
