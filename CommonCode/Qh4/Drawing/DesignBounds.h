#pragma once
// Design rectangles: the needle points of a sub-design, and what its picture must show
// around them (twin and felting needles, appliqué pieces, stops, decorations).
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbThread.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {

class IEmbSubDesign;


// The rectangle stored with the sub-design for its thumbnail. Not done yet: the design
// model keeps no such rectangle, so this always answers nothing and callers size
// thumbnails by the stitches.
optional<CommonTypes::RectI> GetBoundsForThumbnailDesign(const IEmbSubDesign& design);

struct DrawablesMargin {
    bool hasMargin = false;
    CommonTypes::PointI margin;
    void UpdateMarginForColour(const CEmbThread& thread, int angle);
};

CommonTypes::RectI GetBoundsIncludingOtherDrawables(const IEmbSubDesign& design, int angle);
CommonTypes::RectI GetBoundsIncludingOtherDrawables(const std::vector<std::shared_ptr<IEmbSubDesign>>& designs,
                                                    int angle);

} // namespace QorSoftware::Qh4
