#pragma once
// Whether designs sewn with an embellishment attachment (ribbon, yarn or string of
// beads) reach outside the area the attachment serves on a large hoop turned a
// quarter, so that the VP3 orientation must not turn them.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <memory>
#include <vector>

namespace QorSoftware::Export {

// Bounds and size in 0.1 mm. Only the first sub-design with an embellishment thread
// decides; hoops under 200 mm both ways are never tested.
bool DesignNeedsRotationForEmbellishmentAttachment(CommonTypes::RectI bounds, bool skip, CommonTypes::SizeI size,
                                                   const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);

} // namespace QorSoftware::Export
