#pragma once
// What the VP3 reader and writer do to legacy designs around the record tree: an
// offset, the first stitch moved off the origin on writing and rebuilt on reading,
// and colour blocks without a real stitch removed.
#include "StitchList/SimpleDesign.h"

#include <memory>
#include <vector>

namespace QorSoftware::Vp3Lib {

void OffsetDesign(IDesign& design, PointI offset);
void Nudge00SubDesignForWrite(const IDesign& source, IDesign& target);
void Cleanup00SubDesignFromRead(const IDesign& source, IDesign& target, PointI offset);

} // namespace QorSoftware::Vp3Lib

namespace QorSoftware::StitchAlgorithms {

// True when a block was removed; a design left without stitches is released.
bool Sanitize(std::shared_ptr<IDesign>& design);
// True when any design changed; released designs leave the list.
bool Sanitize(std::vector<std::shared_ptr<IDesign>>& designs);

} // namespace QorSoftware::StitchAlgorithms
