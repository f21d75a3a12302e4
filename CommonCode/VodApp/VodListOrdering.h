#pragma once
// The order of the object list: groups kept as one run each, entries moved by the
// filmstrip's drag and drop, and the sewing direction of selected columns and outlines
// reversed.
#include "VodApp/VodList.h"

#include <cstdint>
#include <set>

namespace QorSoftware::VodApp {

namespace Ordering {

// Lone members lose their name, a second run of a name gets a new one. No checkpoint,
// no notification: the callers do both.
bool Regroup(CVodList& list);
// Moves the entries at indexes, in list order, directly after the entry at target
// (-1: to the front). Refused for a target out of range, an empty or stale index set,
// and a result that would not start with a colour change.
bool ReorderObjects(CVodList& list, const std::set<uint32_t>& indexes, int32_t target);

} // namespace Ordering

bool CanReverseColumnSideToSide(const CVodList& list);
bool CanReverseColumnEndToEnd(const CVodList& list);
bool CanReverseLine(const CVodList& list);
bool ReverseColumnSideToSide(CVodList& list);
bool ReverseColumnEndToEnd(CVodList& list);
// Outline-only areas; areas with a fill are left alone.
bool ReverseLine(CVodList& list);

} // namespace QorSoftware::VodApp
