#pragma once
// What moves when one point of a block envelope is dragged: the whole envelope scales,
// the corner's partner follows, the side spreads or shifts, or the point moves alone.
// Each works on a store the caller has made private and ends with the caller's verdict.
#include "Lettering/Trackers/LLBlockTracker.h"

#include <functional>
#include <optional>

namespace LetterLib {

using BlockValidator = std::function<bool(const BlockTrackerImpl&)>;

// The anchor is BlockPoint with the dragged point's global index; the target is in
// tracker coordinates. An unknown kind, or an index without a point, changes nothing
// and answers false without asking the validator.
bool MovePoint(EBlockConstraint kind, PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first,
               bool second, const BlockValidator& validator);
bool MovePoint_Size(PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first, bool second,
                    const BlockValidator& validator);
bool MovePoint_Pennant(PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first, bool second,
                       const BlockValidator& validator);
bool MovePoint_Perspective(PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first, bool second,
                           const BlockValidator& validator);
bool MovePoint_Italic(PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first, bool second,
                      const BlockValidator& validator);
bool MovePoint_Free(PointF target, BlockTrackerImpl& store, LLAnchor anchor, bool first, bool second,
                    const BlockValidator& validator);

// Spreads the inner points of a side (0 top, 1 bottom; both when empty) evenly in x
// between its ends; any other side value, or a side of fewer than three points, is left.
void ForceEvenDistribution(BlockTrackerImpl& store, std::optional<int32_t> side);

} // namespace LetterLib
