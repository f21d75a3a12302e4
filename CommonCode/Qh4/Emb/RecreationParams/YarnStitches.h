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

// Needle points about `length` apart along a connected pixel line, appended to `out`;
// every anchor index (ascending, into the line) is taken when the walk reaches it.
void CollectRunningStitchNeedlePointsImpl(const CommonTypes::PointI* line, int n, const int32_t* anchors, int m,
                                          int length, std::vector<CommonTypes::PointI>& out);

} // namespace QorSoftware::Qh4::RecreationParams
