#pragma once
// The first stitch of a sub-design and travel runs from its end.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"

namespace QorSoftware::Qh4::StitchAlgorithms {

// The very first stitch, whatever its type; empty without stitches.
optional<CEmbStitch> FirstStitch(const IEmbSubDesign& design);

// Travel from the last stitch to the target in normal stitches of at most maxLength,
// each with the given visible and selected flags; AddNeedlePoint when the last stitch
// is already there, nothing on an empty design.
void AddNeedlePointLine(const CommonTypes::PointI& target, IEmbSubDesign& design, double maxLength, bool needleFlag,
                        bool visible, bool flag);

} // namespace QorSoftware::Qh4::StitchAlgorithms
