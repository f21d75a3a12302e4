#pragma once
// Cutting a sub-design in two along a closed curve, and cutting away the earlier
// stitches that lie under a recognised object sewn on top of them.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <deque>
#include <utility>

namespace QorSoftware::StitchEditing {

// The curve (types: 1 corner, 0 curve point) flattened to a polygon; false, with both
// outputs untouched, when it has fewer than 4 points or the split gives nothing.
bool SeparateDesignWithPoints(const CommonTypes::PointI* points, int count, const int32_t* types,
                              const Qh4::IEmbSubDesign& source, Qh4::IEmbSubDesign& inside,
                              Qh4::IEmbSubDesign& outside);

// The visible stitches sewn before the object are cut along its outline (its column, or
// its outline groups) and only what lies outside is sewn again, from the first visible
// stitch on. True when cut; false leaves the stitches and their selection as they were.
bool RemoveUnderlyingStitches(Qh4::IEmbSubDesign& design, const CZudizoRuzodeDesign::canObject& object,
                              std::pair<uint32_t, uint32_t>& drawRange, std::deque<bool>& colourVisibility);

} // namespace QorSoftware::StitchEditing
