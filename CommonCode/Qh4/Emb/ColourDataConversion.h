#pragma once
// Threads to and from the legacy colour record of the machine formats. Only the
// felting and cutwork needles survive the trip, named in the manufacturer text.
#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

namespace QorSoftware::Qh4 {

ColourData ConvertEmbThreadToColourData(const CEmbThread& thread);

// Records from files are taken as they come: a colour count above 10 is read as 10,
// a cutwork code that is no number gives a thread without effect.
CEmbThread ConvertColourDataToEmbThread(const ColourData& record);

} // namespace QorSoftware::Qh4
