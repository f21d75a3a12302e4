#pragma once
// The running stitch that holds a couched yarn down: needle points 2.5 mm apart along
// the pixel line of the yarn's curve, one on every curve piece end, cleaned up and
// tied at both ends. The first stitch is the colour change to the yarn thread.
#include "Fundamentals/CommonTypes.h"
#include "Qh4Values/EmbStitch.h"
#include "Qh4/Emb/RecreationParams/YarnOrPearlObject.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Qh4::RecreationParams {

std::vector<CEmbStitch> YarnStitches(const YarnOrPearlObject& object);

// Appends the yarn's stitches (not emptied first).
void ReplaceEmbSubDesignStitchesFromYarn(const YarnOrPearlObject& object, IEmbSubDesign& sub);

// The running-stitch needle-point rule along a connected pixel line, appended to `out`:
// from each needle point the walk looks `length` pixels on and moves one pixel at a
// time until the straight distance is exactly `length` (after 30 moves it takes what
// it has); every anchor index (ascending, into the line) is taken when the walk
// reaches it, ending the stitch before it there. The first pixel leads when addFirst
// is set; the last pixel always ends the points. A length below 1 counts as 1.
void CollectRunningStitchNeedlePointsImpl(const CommonTypes::PointI* line, int n, const int32_t* anchors, int m,
                                          int length, std::vector<CommonTypes::PointI>& out, bool addFirst = true);

// The rule on a corner list that always ends on the last pixel (appended when the
// list is empty or ends elsewhere).
void CollectRunningStitchNeedlePoints(const CommonTypes::PointI* pixels, int n, const int32_t* corners,
                                      int cornerCount, int length, bool addFirst,
                                      std::vector<CommonTypes::PointI>& out);

} // namespace QorSoftware::Qh4::RecreationParams
