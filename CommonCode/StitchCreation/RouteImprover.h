#pragma once
// The long-leg pass of the photo stitch's route improvement.
#include "Fundamentals/CommonTypes.h"

#include <vector>

namespace QorSoftware::StitchCreation {

// Walks the legs of the open path from the first; a leg A -> B longer than the
// threshold is bettered by the first pair D -> C of the path (D neither A nor B) with
// |CB| < |AB| and a gain |AB| - |CB| + |DC| - |DA| above 1, turning round the part
// between them, and the walk starts again at the first leg. Both ends stay in place.
void ImproveLongLegs(std::vector<CommonTypes::PointI>& path, double threshold);

} // namespace QorSoftware::StitchCreation
