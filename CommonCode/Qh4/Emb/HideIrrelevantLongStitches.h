#pragma once
// Marks as hidden the long connecting stitches that need not be shown. The
// jump-stitch remover that decides which ones belongs to stitch optimisation, which
// installs it here; until then no stitch is hidden. Positions and the number of
// stitches never change.
#include "Qh4/Emb/EmbSubDesign.h"

#include <functional>

namespace QorSoftware::StitchAlgorithms {

void HideIrrelevantLongStitches(Qh4::IEmbSubDesign& design);

// The remover: for a sub-design, the indices of the stitches to hide.
using LongStitchFinder = std::function<std::vector<unsigned>(const Qh4::IEmbSubDesign&)>;
void SetIrrelevantLongStitchFinder(LongStitchFinder finder);

} // namespace QorSoftware::StitchAlgorithms
