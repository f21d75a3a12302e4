#pragma once
// The edits that remove objects or points, split areas and move points: deleting the
// selection, removing one point group or point of an object, breaking areas apart and
// transforming the points of chosen entries.
#include "VodApp/VodList.h"
#include "Maths/AffineTransform.h"

#include <cstdint>
#include <functional>

namespace QorSoftware::VodApp {

namespace Selection {

// Keeps the opening colour change. With filtersOut, also the filters that keep the same
// objects visible in the shortened list (not installed).
bool DeleteSelectedObjects(CVodList& list, Filters* filtersOut);

} // namespace Selection

// The point group prefix.lineIndex of the last selected entry; false, with no undo step,
// when the object has no such group.
bool RemoveSelectedObjectLine(CVodList& list, int lineIndex, const char* prefix);
// False for an iterator of another list or at the end, and for a point the object
// refuses to give up.
bool RemovePointWithIndex(CVodList& list, VodItems::iterator entry, const char* pointName);
// The selected areas become their primitive objects, selected, in the area's group.
bool BreakApart(CVodList& list);

enum class ETransformPointsInfo : int32_t { AllGroups = 0, GeometryOnly = 1 };

// Transformed coordinates beyond this are refused: the shape-list code adds and
// subtracts coordinates in 32 bits, and names nothing narrower.
inline constexpr int32_t kTransformCoordinateLimit = int32_t(1) << 29;

using EntryFilter = std::function<bool(const VodListObj&)>;
// Every point of the chosen entries (all for an empty predicate), rounded half away
// from zero. Refused, with nothing replaced, when a coordinate is not finite or leaves
// +-kTransformCoordinateLimit.
bool TransformPoints(CVodList& list, const Maths::AffineTransform& transform, const EntryFilter& predicate,
                     ETransformPointsInfo info);

} // namespace QorSoftware::VodApp
