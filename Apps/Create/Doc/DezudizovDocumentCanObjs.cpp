// The document's object commands: the undo protocol every command follows, their menu
// validation, the redraw of changed objects, the selection queries and commands, Delete,
// the property edits of the object sheets, and Group and Ungroup.
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/ObjectActionNames.h"
#include "Apps/Create/View/DezudizovView.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/ObjectTypes.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "VodApp/CanObj/Bounds.h"
#include "VodApp/VodListGroups.h"
#include "VodApp/VodListObjectEdits.h"
#include "VodApp/VodListOrdering.h"
#include "VodApp/VodListPropertyEdits.h"
#include "VodApp/VodListSelection.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;
using ShapeListObjects::ObjectTypes;

// Changed objects are redrawn with this margin round them, in view points.
inline constexpr double kInvalidateShapeMargin = 15;

namespace {
std::string LocalizedActionName(const char* name) { return Localization::ProgramLocalizedString(name, {}); }

bool IsMenuAction(const AppKit::MenuItem& item, const char* selector) { return item.Action() == Foundation::Sel(selector); }

// Converts a sheet's integer to an edit mode, or to nothing when it is negative or above
// AllOfSameKind. The edit commands return on nothing before they arm the undo callback or touch
// the list.
std::optional<VodApp::EditMode> EditModeOf(int32_t opMode)
{
    if (opMode < 0 || opMode > int32_t(VodApp::EditMode::AllOfSameKind))
        return std::nullopt;
    return VodApp::EditMode(opMode);
}
} // namespace

// Hands the list a callback that records the undo checkpoint; no checkpoint is taken here.
// Commands call this just before the list edit, so the callback is in place under the right name
// when the edit starts. With lookUpLate the name is translated when the callback runs, otherwise
// at once.
void DezudizovDocument::armCheckpointer(const char* actionName, bool lookUpLate)
{
    // The callback goes to a list that the document itself holds, so a strong pointer would make
    // the document keep itself alive. A callback that runs after the document has gone does
    // nothing.
    std::weak_ptr<DezudizovDocument> weak = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    if (lookUpLate) {
        // Copied into a string because the callback can run after the caller's pointer has stopped
        // being valid.
        const std::string key = actionName;
        m_vodList.SetCheckpointer([weak, key] {
            if (auto d = weak.lock())
                d->checkpointWithActionName(LocalizedActionName(key.c_str()));
        });
    } else {
        m_vodList.SetCheckpointer([weak, name = LocalizedActionName(actionName)] {
            if (auto d = weak.lock())
                d->checkpointWithActionName(name);
        });
    }
}

void DezudizovDocument::initialize_CanObjs() { registerValidateMenuItemSelector(&DezudizovDocument::validateMenuItem_CanObjs); }

// Answers yes or no for the four selectors tested here and returns ODVSNotHandled for the rest, so
// an unknown item is left undecided rather than disabled.
ODValidateState DezudizovDocument::validateMenuItem_CanObjs(DezudizovDocument& doc, const AppKit::MenuItem& item)
{
    const auto& list = doc.m_vodList;
    // A count of 1 is enough here: the item only needs to know whether anything is selected.
    if (IsMenuAction(item, "clickBreakApart:"))
        return VodApp::Selection::GetSelectionCount(list, 1) > 0 ? ODVSYes : ODVSNo;
    if (IsMenuAction(item, "clickReverseColumnEndToEnd:"))
        return VodApp::CanReverseColumnEndToEnd(list) ? ODVSYes : ODVSNo;
    if (IsMenuAction(item, "clickReverseColumnSideToSide:"))
        return VodApp::CanReverseColumnSideToSide(list) ? ODVSYes : ODVSNo;
    if (IsMenuAction(item, "clickReverseLine:"))
        return VodApp::CanReverseLine(list) ? ODVSYes : ODVSNo;
    return ODVSNotHandled;
}

void DezudizovDocument::invalidateAll()
{
    if (auto view = dezudizovView())
        view->setNeedsDisplay(true);
}

// Redraws only the part of the view the object covers. It joins the bounds of the object's points
// and of its stitches in design coordinates, widens them by the margin, converts the result to
// view coordinates and marks that rectangle.
void DezudizovDocument::invalidateShape2(const std::shared_ptr<const ShapeListObjects::MyObject>& object)
{
    auto view = dezudizovView();
    const float scale = cpViewScale();
    // The scale is a divisor twice below. Writing the test as !(scale > 0) also rejects a NaN,
    // which a plain scale <= 0 would let through.
    if (!object || !view || !(scale > 0) || !std::isfinite(scale))
        return;
    // The parameter is the design length of one view point: at scale 2 it is 0.5.
    auto bounds = VodApp::Bounds::BoundObjPts(*object, ShapeListObjects::EnumPointParameters(1 / scale), false);
    // The stitches in the colours in force before the object.
    std::vector<std::shared_ptr<const ShapeListObjects::MyObject>> before;
    // Collects the colour changes that come before the object in list order. An object that is not
    // in the list never ends the loop, so every colour change is collected.
    for (const auto& entry : m_vodList.items) {
        if (entry.object == object)
            break;
        if (VodApp::IsColourChange(entry))
            before.push_back(entry.object);
    }
    // The object itself goes last. The loop stops before adding it, so an object that is a colour
    // change is not entered twice.
    before.push_back(object);
    bounds.BoundStitches(before, *object, 0);
    if (bounds.IsEmpty())
        return;
    // Dividing by the scale keeps the margin constant on screen: at scale 0.5 it is 30 design
    // units, which the conversion turns back into 15 view points.
    const double margin = kInvalidateShapeMargin / scale;
    // The origin moves back by one margin, so the size grows by two. With x from 10 to 50 and a
    // margin of 30, the rectangle starts at -20 and is 100 wide, ending at 80.
    const ToolRect design{{bounds.minX - margin, bounds.minY - margin},
                          {double(bounds.maxX) - bounds.minX + 2 * margin, double(bounds.maxY) - bounds.minY + 2 * margin}};
    ToolRect r = rectFromDocToViewCoordinates(design);
    // The view may be flipped: a rectangle of positive size either way.
    if (r.size.width < 0) {
        // The origin must move while the width is still negative: x 100 with width -40 becomes x
        // 60 with width 40. Changing the sign first would move it the wrong way.
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    view->SetNeedsDisplayInRect(r);
}

uint32_t DezudizovDocument::getSelectionCount() const
{
    // The highest limit gives the full count, unlike the calls that pass 1 or 2 to ask about a
    // threshold.
    return VodApp::Selection::GetSelectionCount(m_vodList, UINT32_MAX);
}

void DezudizovDocument::selectOneObjectByIndex(int64_t index, int32_t selectMode)
{
    // The list reads an index past the end as "none": with Replace that would clear the
    // selection, and any mode but Add and Remove as Replace. Neither is a selection.
    if (index < 0 || uint64_t(index) >= m_vodList.items.size() || selectMode < 0 ||
        selectMode > int32_t(VodApp::Selection::SelectModeType::Remove))
        return;
    // The narrowing casts rely on the range checks above: the index is known to lie inside the
    // list and the mode to be one of the accepted values.
    VodApp::Selection::SelectOneByIndex(m_vodList, uint32_t(index), VodApp::Selection::SelectModeType(selectMode));
}

void DezudizovDocument::advanceSelection(int32_t direction)
{
    VodApp::Selection::AdvanceSelection(m_vodList, VodApp::Selection::EAdvanceSelection(direction), false);
}

void DezudizovDocument::setSelectionForFilmstripChangeWithPreItems(
    const std::vector<VodApp::Selection::FilmstripItem>& preItems,
    const std::vector<VodApp::Selection::FilmstripItem>& postItems, void* sender)
{
    // Declared outside the if so that it lasts to the end of the method. Inside the block it would
    // end before the selection changes, and the sender would no longer apply to them. It stays
    // empty when the list has no notifiers.
    VodApp::ScopeGuard context;
    if (m_vodList.notifiers)
        context = m_vodList.notifiers->EnqueueNotifierContext(sender);
    // The multi-select tool is engaged only when the selection really changed and at least two
    // objects are now selected. The redraw below happens either way.
    if (VodApp::Selection::ChangeSelectionAfterFilmstripChange(m_vodList, preItems, postItems) &&
        VodApp::Selection::GetSelectionCount(m_vodList, 2) == 2)
        engageMultiSelectTool();
    invalidateAll();
}

// Returns the single selected entry when its object suits the requested kind, and nothing when
// there is no such entry, it has no object, or the kind is unknown.
std::optional<VodApp::VodItems::iterator> DezudizovDocument::objectFor(int32_t kind)
{
    const auto entry = VodApp::GetOneSelectedShape(m_vodList);
    if (!entry || !(*entry)->object)
        return std::nullopt;
    const auto& object = *(*entry)->object;
    const auto type = object.ObjectName();
    // Stays null for every type but Area, so the tests on it below are simply false for other
    // objects.
    const auto* area = type == ObjectTypes::Area ? dynamic_cast<const ShapeListObjects::SArea*>(&object) : nullptr;
    // The fill object is checked for null before its type is read. An area without a fill gives
    // false for every fill type.
    auto fillIs = [area](ObjectTypes fill) {
        return area && area->HasFill() && area->GetFillObject() && area->GetFillObject()->ObjectName() == fill;
    };
    bool takes = false;
    switch (kind) {
    case 0:
        takes = area || type == ObjectTypes::ContinuousSatinLike;
        break;
    case 1:
        takes = fillIs(ObjectTypes::VadadAderFill);
        break;
    case 2:
        // Since fillIs is false for an unfilled area, such an area is accepted here, though kind 1
        // refuses it.
        takes = (area && !fillIs(ObjectTypes::SatinArea)) || type == ObjectTypes::AppliqueDrawing;
        break;
    default:
        break;
    }
    return takes ? std::optional(*entry) : std::nullopt;
}

// Gives the last point of the entry at the insertion anchor. The origin stands in when the list is
// empty, the anchor is the end, or the entry has no object or no last point.
ShapeListObjects::PointI DezudizovDocument::lastPointForInsertOrAdd()
{
    if (m_vodList.items.empty())
        return {0, 0};
    const auto at = VodApp::GetInsertOrAddPoint(m_vodList, VodApp::IteratorPos::Before, false);
    if (at == m_vodList.items.end() || !at->object)
        return {0, 0};
    const auto* last = at->object->GetLastPoint(nullptr);
    return last ? *last : ShapeListObjects::PointI{0, 0};
}

void DezudizovDocument::deleteSelected()
{
    // The index range of filters that showed everything still names the old last index;
    // resetting it is no visibility change to announce.
    const auto& before = m_vodList.GetFilters();
    // Worked out before the deletion, because it compares the filters with the old item count.
    // With 10 items a last index of 9 shows everything, while 6 counts as filtered. The signed
    // casts make an empty list give -1 instead of a huge unsigned number.
    const bool filtered = before.firstIndex > 0 || int64_t(before.lastIndex) < int64_t(m_vodList.items.size()) - 1 ||
                          !before.hiddenColours.empty() || before.hiddenCategories != 0;
    armCheckpointer(ActionNames::kDeleteSelectedObjects, true);
    // When nothing was deleted the filters stay as they were.
    if (!VodApp::Selection::DeleteSelectedObjects(m_vodList, nullptr))
        return;
    // SetAllVisible stands first so that it runs after every successful deletion, even when no
    // notice follows.
    if (m_vodList.SetAllVisible(true) && filtered && m_vodList.notifiers && m_vodList.notifiers->changed)
        m_vodList.notifiers->changed({this}, VodApp::VisibilityChanged);
}

// ---- property edits

void DezudizovDocument::convertContinuousSatinToSatinAreaWithOpMode(
    int32_t opMode, const std::shared_ptr<const ShapeListObjects::MyObject>& area)
{
    const auto mode = EditModeOf(opMode);
    if (!area || !mode)
        return;
    // Armed only once the arguments are accepted, so a refused call leaves the list's current
    // callback in place.
    armCheckpointer(ActionNames::kConvertToSatinAreas, true);
    VodApp::ConvertContinuousSatinToSatinArea(m_vodList, *mode, *area);
}

void DezudizovDocument::adjustSatinLikeObjectsToProperty(const std::shared_ptr<const ShapeListObjects::MyObject>& settings,
                                                         uint32_t originalSubType, int32_t opMode)
{
    const auto mode = EditModeOf(opMode);
    if (!settings || !mode)
        return;
    armCheckpointer(ActionNames::kEditSatinProperties, true);
    // The view is redrawn only when the list reports that the edit changed something.
    if (VodApp::AdjustSatinLikeObjectsToProperty(m_vodList, *settings, originalSubType, *mode))
        invalidateAll();
}

void DezudizovDocument::adjustAreasToProperty(const std::shared_ptr<const ShapeListObjects::MyObject>& settings,
                                              uint32_t originalSubType, int32_t opMode)
{
    const auto mode = EditModeOf(opMode);
    if (!settings || !mode)
        return;
    armCheckpointer(ActionNames::kEditAreaProperties, true);
    if (VodApp::AdjustAreasToProperty(m_vodList, *settings, originalSubType, *mode))
        invalidateAll();
}

void DezudizovDocument::adjustVodObjectsToProperties(const std::shared_ptr<const ShapeListObjects::MyObject>& settings,
                                                     uint32_t expectedType, int32_t opMode)
{
    const auto mode = EditModeOf(opMode);
    // The settings must be of the type the caller names, because that type also chooses the undo
    // name below. The null test comes first, as the type is read through the pointer.
    if (!settings || !mode || uint32_t(settings->ObjectName()) != expectedType)
        return;
    const char* name = "";
    switch (ObjectTypes(expectedType)) {
    case ObjectTypes::NormalStitch: name = ActionNames::kChangeStitches; break;
    case ObjectTypes::StopStitch: name = ActionNames::kChangeStopStitches; break;
    case ObjectTypes::Alignment: name = ActionNames::kChangeAlignmentStitches; break;
    case ObjectTypes::AppliqueDrawing: name = ActionNames::kChangeAppliques; break;
    default: break;
    }
    armCheckpointer(name, false);
    if (VodApp::AdjustObjectToProperty(m_vodList, *settings, *mode))
        invalidateAll();
}

void DezudizovDocument::adjustSelectedColours(const Qh4::CEmbThread& thread, int32_t opMode)
{
    const auto mode = EditModeOf(opMode);
    if (!mode)
        return;
    armCheckpointer(ActionNames::kChangeColors, true);
    VodApp::AdjustSelectedColours(m_vodList, thread, *mode);
}

// ---- groups

void DezudizovDocument::initialize_Groups() { registerValidateMenuItemSelector(&DezudizovDocument::validateMenuItem_Groups); }

// Runs the real grouping code as a dry run, so the menu state follows the same rules as the
// command and the list is not grouped by validation.
ODValidateState DezudizovDocument::validateMenuItem_Groups(DezudizovDocument& doc, const AppKit::MenuItem& item)
{
    if (IsMenuAction(item, "group:"))
        return VodApp::Groups::GroupSelecteds(doc.m_vodList, VodApp::EDryRun::TestOnly) ? ODVSYes : ODVSNo;
    if (IsMenuAction(item, "ungroup:"))
        return VodApp::Groups::UngroupSelecteds(doc.m_vodList, VodApp::EDryRun::TestOnly) ? ODVSYes : ODVSNo;
    return ODVSNotHandled;
}

void DezudizovDocument::group()
{
    armCheckpointer(ActionNames::kGroup, true);
    VodApp::Groups::GroupSelecteds(m_vodList, VodApp::EDryRun::Perform);
}

void DezudizovDocument::ungroup()
{
    armCheckpointer(ActionNames::kUngroup, true);
    VodApp::Groups::UngroupSelecteds(m_vodList, VodApp::EDryRun::Perform);
}

// Segment 0 groups and segment 1 ungroups; any other value does nothing. A sender that is null or
// not a segmented control fails the cast and is ignored.
void DezudizovDocument::clickToolbarGroupItem(const ObjectPtr& sender)
{
    auto control = std::dynamic_pointer_cast<AppKit::SegmentedControl>(sender);
    if (!control)
        return;
    switch (control->SelectedSegment()) {
    case 0: group(); break;
    case 1: ungroup(); break;
    default: break;
    }
}

} // namespace QorSoftware::Create
