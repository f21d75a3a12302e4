#pragma once
// A click on the canvas selects the topmost object under it: first by the stitches the
// user sees, then by its outlines and holes.
#include "VodApp/VodList.h"
#include "VodApp/VodListSelection.h"

#include <cstdint>
#include <functional>
#include <string>

namespace QorSoftware::VodApp {

struct ActionOnSelectingObjectData {
    VodListObj* entry = nullptr;
    int32_t index = 0;
    int32_t groupIndex = 0;       // among the groups collected for nameListEntry
    std::string nameListEntry;    // the name of the list being tested
    std::string groupName;        // the hit group's full name, e.g. hole.1
};

// 0 widens the selection to the clicked object's whole group; any other value does not.
enum ETrySelectingGroupMode : int32_t { SelectWholeGroup = 0, SelectClickedOnly = 1 };

// Positions in design units, viewScale in view pixels per unit. True when an object was hit.
bool TrySelectingObjectByClickWithEvent(float x, float y, CVodList& list, float viewScale,
                                        Selection::SelectModeType mode, bool testStitches,
                                        ETrySelectingGroupMode groupMode);

// nameList: NUL-terminated names ended by an empty one. True when the action accepted a hit.
bool TestHitUsingOutline(CVodList& list, float viewScale, float x, float y,
                         const std::function<bool(const ActionOnSelectingObjectData&)>& action,
                         const char* nameList);

// The outline test's distance of the click to one polyline segment: the segment is
// lengthened by the tolerance at both ends (unless shorter than 0.001), its ends rounded;
// 1e20 when the click does not project onto it.
double OutlineSegmentDistance(CommonTypes::PointF from, CommonTypes::PointF to, CommonTypes::PointI click, float tolerance);

// The names TrySelectingObjectByClickWithEvent tests, in the name-list form.
extern const char kClickSelectionOutlineNames[];

} // namespace QorSoftware::VodApp
