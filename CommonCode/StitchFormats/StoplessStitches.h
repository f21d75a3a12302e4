#pragma once
// Stops as colour changes, for the formats whose machines have no stop of their own
// (PEC, SEW): every stop starts a colour block of the colour it interrupts.
#include "StitchFormats/Stitches.h"

namespace QorSoftware::StitchFormats {

int CountStops(CStitches& design);
// The source's records with each stop a colour change into target, its colour table
// extended to match, its notes and extents.
void MakeStopless(CStitches& source, CStitches& target, int stops);

} // namespace QorSoftware::StitchFormats
