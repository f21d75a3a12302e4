#pragma once
// Selecting entries of the object list: stepping, by index, by group, by kind, by a
// polygon, curve or rectangle, all visible or none, and the queries menus and the
// tracker ask.
#include "VodApp/VodList.h"
#include "VodApp/VodListGroups.h"
#include "VodApp/VodListObjectEdits.h"
#include "Fundamentals/CommonTypes.h"
#include "Maths/AffineTransform.h"
#include "Platform/Graphics/BezierPath.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace QorSoftware::VodApp {

namespace Selection {

enum class SelectModeType : int32_t { Replace = 0, Add = 1, Remove = 2 };
enum class SelectGroupMode : int32_t { Exclusive = 0, Toggle = 1, Invert = 2 };
// Any value other than Previous steps forward.
enum class EAdvanceSelection : int32_t { Next = 0, Previous = 1 };

// (entry index, object, select), sorted by index; only entries whose state changes.
using AreaSelectionResult = std::vector<std::tuple<uint64_t, const MyObject*, bool>>;

// Moves the selection to one neighbour that is not hidden. Without wrap it never
// crosses an end of the list: at an end, or with only hidden entries up to it, the
// selection stays. Always true.
bool AdvanceSelection(CVodList& list, EAdvanceSelection direction, bool wrap);
bool SelectOneObjectByIndex(CVodList& list, int32_t index, SelectModeType mode);
// As above, notifying SelectionChanged when anything changed.
bool SelectOneByIndex(CVodList& list, uint32_t index, SelectModeType mode);

// The reference is the given entry, else the only selected one. A dry run works on a copy.
bool SelectSimilarInVisible(CVodList& list, EDryRun dryRun, const VodListObj* reference = nullptr);
bool SelectSimilarInGroup(CVodList& list, EDryRun dryRun, const VodListObj* reference = nullptr);
// The kind name the film strip shows for the entry; empty without an object.
std::string KindNameOf(const VodListObj& entry);

bool SelectAllVisible(CVodList& list);
bool DeselectAll(CVodList& list);

// Points that are not finite or round beyond the 32-bit range make the polygon select nothing.
bool SelectUsingPolygon(CVodList& list, const QorPlatform::Graphics::PointD* polygon, uint32_t count, SelectModeType mode);
bool SelectUsingPolygon(CVodList& list, const CommonTypes::PointF* polygon, uint32_t count, SelectModeType mode);
AreaSelectionResult SelectUsingPolygon(const std::vector<IVodObject<const MyObject*>>& views,
                                       const CommonTypes::PointF* polygon, uint32_t count, SelectModeType mode);
bool SelectUsingQorCurve(CVodList& list, const CommonTypes::PointF* points, const int32_t* types, uint32_t count,
                         SelectModeType mode);
bool SelectUsingQorCurve(CVodList& list, const QorPlatform::Graphics::PointD* points, const int32_t* types,
                         uint32_t count, SelectModeType mode);
bool SelectUsingRect(CVodList& list, const CommonTypes::RectF& rect, SelectModeType mode);

bool SelectGroup(CVodList& list, const std::string& name, SelectGroupMode mode);
// Something is selected, every selected entry is grouped and no group is partly selected.
bool SelectionIsOnlyWholeGroups(const CVodList& list);
// Stops counting at limit (0 and 1 both stop at the first).
uint32_t GetSelectionCount(const CVodList& list, uint32_t limit);
void SetDirtyObjectsAfterSelecteds(CVodList& list);
bool TransformSelectedPoints(CVodList& list, const Maths::AffineTransform& transform, bool geometryOnly);

} // namespace Selection

} // namespace QorSoftware::VodApp
