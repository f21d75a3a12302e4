#pragma once
// Removing colour blocks that hold no stitch but their colour change.
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <deque>
#include <utility>

namespace QorSoftware::StEdAlgorithms {

// The draw range follows the removed colour changes and the visibility list loses
// their entries. The number of blocks removed.
unsigned DeleteUnusedColourLayers(Qh4::IEmbSubDesign& design, std::pair<uint32_t, uint32_t>* drawRange,
                                  std::deque<bool>* colourVisibility);

} // namespace QorSoftware::StEdAlgorithms
