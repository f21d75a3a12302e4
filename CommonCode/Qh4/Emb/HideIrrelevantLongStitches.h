#pragma once
// Marks as hidden the long connecting stitches that need not be shown. The
// jump-stitch remover that decides which ones belongs to stitch optimisation, which
// installs it here; until then the flags stay as they are. Positions and the number
// of stitches never change.
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

// Gives every stitch the visible flag the installed remover decides.
void HideIrrelevantLongStitches(Qh4::IEmbSubDesign& design);

// The remover: for a sub-design, one flag per stitch (1 drawn, 0 hidden). An answer
// of another length changes nothing.
using LongStitchFinder = std::function<std::vector<uint8_t>(const Qh4::IEmbSubDesign&)>;
void SetIrrelevantLongStitchFinder(LongStitchFinder finder);
bool HasIrrelevantLongStitchFinder();

} // namespace QorSoftware::StitchAlgorithms
