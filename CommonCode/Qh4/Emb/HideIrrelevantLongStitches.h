#pragma once
// Marks as hidden the long connecting stitches that need not be shown. The
// jump-stitch remover that decides which ones belongs to stitch optimisation, which
// installs it here; until then the flags stay as they are. Positions and the number
// of stitches never change.
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/LongStitchPass.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

// Gives every stitch the visible flag the installed remover decides: the flags that
// `passes` calls in a row would leave (a pass takes the flags before it as input).
void HideIrrelevantLongStitches(Qh4::IEmbSubDesign& design, int passes = 1);

// The remover: for a sub-design, one flag per stitch (1 drawn, 0 hidden) after that
// many passes. An answer of another length changes nothing.
using LongStitchFinder = std::function<std::vector<uint8_t>(const Qh4::IEmbSubDesign&, int passes)>;
void SetIrrelevantLongStitchFinder(LongStitchFinder finder);
bool HasIrrelevantLongStitchFinder();

} // namespace QorSoftware::StitchAlgorithms
