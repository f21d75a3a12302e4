#pragma once
// The colour records that stand for decorations (ribbons, yarns, strings of beads) in
// the legacy stitch list, told apart by their exact manufacturer and name texts.
#include "StitchList/ColourData.h"

namespace QorSoftware::Qh4 {

bool IsRibbon(const ColourData& colour);
bool IsYarn(const ColourData& colour);
// "Beads 2mm" or "Beads 4mm" of the embellishment attachment.
bool IsStringOfBeads(const ColourData& colour);
// A ribbon of the newer model as the older one knows it (so that IsRibbon holds);
// every other thread unchanged.
ColourData ConvertEmbellishmentThreadForLegacy(const ColourData& colour);

} // namespace QorSoftware::Qh4
