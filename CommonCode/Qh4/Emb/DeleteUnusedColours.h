#pragma once
// Tidying the colour list of a sub-design: empty colour blocks go, and a block that
// uses the same thread as the block before it joins that block.
#include "Qh4/Emb/EmbSubDesign.h"

#include <vector>

namespace QorSoftware::Qh4::StitchAlgorithms {

// The number of colours removed; removed, when given, receives their indexes in the
// input's numbering, in the order they went.
unsigned DeleteUnusedColours(IEmbSubDesign& design, std::vector<unsigned>* removed);

} // namespace QorSoftware::Qh4::StitchAlgorithms
