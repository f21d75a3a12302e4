// The document's tool choice from menus and tool bars, the tool properties the menus
// set, the tool items' check marks and enabling, and the anchors drawing tools snap to.
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/DezudizovCursors.h"
#include "Apps/Create/Tools/MenuItemWithObType.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "VodApp/VodListLink.h"

#include <cmath>

namespace QorSoftware::Create {

using namespace QorPlatform;

// Anchors catch the pointer this far from their point, in view points.
inline constexpr float kToolAnchorRadius = 10;

namespace {
// Both ends count as tool tags. The test is made in 64 bits, so a tag too wide for int32_t is
// refused before a caller narrows it.
bool IsToolTag(int64_t tag) { return tag >= int64_t(kFirstToolTag) && tag <= int64_t(kLastToolTag); }

// An item is tried before a view. A sender that is neither, or null, gives nullopt rather than 0,
// so callers can tell a missing tag from a tag of 0.
std::optional<int64_t> TagOfSender(const DezudizovDocument::ObjectPtr& sender)
{
    if (auto item = std::dynamic_pointer_cast<AppKit::ValidatedItem>(sender))
        return item->Tag();
    if (auto view = std::dynamic_pointer_cast<AppKit::View>(sender))
        return view->Tag();
    return std::nullopt;
}

// -1 stands for a sender that is no segmented control. It matches no case in the handlers that
// switch on the result, so they do nothing.
long SegmentOf(const DezudizovDocument::ObjectPtr& sender)
{
    auto control = std::dynamic_pointer_cast<AppKit::SegmentedControl>(sender);
    return control ? control->SelectedSegment() : -1;
}

// The type item's check: off and type 0, or on and that type.
bool TypeItemIsChecked(bool on, int32_t currentType, int32_t itemType)
{
    // With the property on and current type 3, item 3 is checked and item 0 is not. With it off,
    // item 0 is checked even if type 3 is still stored.
    return on ? itemType == currentType : itemType == 0;
}

void SetCheck(const AppKit::MenuItem& item, bool on)
{
    const int state = on ? AppKit::kOnState : AppKit::kOffState;
    // Validation shows the state; the item is the model's, not the caller's to keep.
    if (item.State() != state)
        const_cast<AppKit::MenuItem&>(item).SetState(state);
}
} // namespace

void DezudizovDocument::initialize_Tools()
{
    // Both lists are shared by the whole program and only grow here, so a second call would enter
    // the same two validators again. MarkClassValidatorsRegistered tells class set-up whether it
    // has already run.
    registerValidateUserInterfaceItemSelector(&DezudizovDocument::validateUserInterfaceItem_Tool);
    registerValidateMenuItemSelector(&DezudizovDocument::validateMenuItem_Tools);
}

// The way in for tool choices that must be announced: a tag outside the tool range changes nothing
// and posts nothing. The bump follows the switch, so it is not sent ahead of the change it
// reports.
void DezudizovDocument::setCurrentToolFromMenuWithTag(int32_t tag)
{
    if (!IsToolTag(tag))
        return;
    setCurrentToolByTag(tag);
    BumpForDocumentChange(DCF_Tool, shared_from_this(), this);
}

void DezudizovDocument::clickToolGeneric(const ObjectPtr& sender)
{
    // The range is checked on the 64-bit tag before the cast. Otherwise a tag of 2^32 plus a
    // tool's tag would wrap round to that tool.
    if (const auto tag = TagOfSender(sender); tag && IsToolTag(*tag))
        setCurrentToolFromMenuWithTag(int32_t(*tag));
}

void DezudizovDocument::clickToolZoomDrag() { setCurrentToolFromMenuWithTag(int32_t(ToolZoomDrag)); }

void DezudizovDocument::engageMultiSelectTool()
{
    // A selection tool already in use is kept, whichever of the three it is, and nothing is
    // posted. From any other tool the block selection takes over.
    const auto tag = uint32_t(currentToolTag());
    if (tag == ToolSelectBlock || tag == ToolSelectFreehand || tag == ToolSelectPoint)
        return;
    setCurrentToolByTag(int32_t(ToolSelectBlock));
    BumpForDocumentChange(DCF_Tool, shared_from_this(), this);
}

void DezudizovDocument::clickSelectToolbarItem_Tools(const ObjectPtr& sender)
{
    if (SegmentOf(sender) == 0)
        setCurrentToolByTag(int32_t(kDefaultActionToolTag));
}

void DezudizovDocument::clickSelectToolbarItem(const ObjectPtr& sender)
{
    // Segments 0 to 2 choose a tool and 3 and 4 act on the selection at once, leaving the tool as
    // it is. The case numbers follow the order of the segments in the control, so reordering those
    // means renumbering here. No segment selected (-1) falls to the default.
    switch (SegmentOf(sender)) {
    case 0: setCurrentToolByTag(int32_t(ToolSelectBlock)); break;
    case 1: setCurrentToolByTag(int32_t(ToolSelectFreehand)); break;
    case 2: setCurrentToolByTag(int32_t(ToolSelectPoint)); break;
    case 3:
        // The action is sent to the document by selector name, and only if it responds to that
        // name. Otherwise the click has no effect.
        if (RespondsTo(Foundation::Sel("selectAll:")))
            Perform(Foundation::Sel("selectAll:"), Foundation::Value(sender));
        break;
    case 4:
        if (RespondsTo(Foundation::Sel("deselectAll:")))
            Perform(Foundation::Sel("deselectAll:"), Foundation::Value(sender));
        break;
    default: break;
    }
}

void DezudizovDocument::clickSelectModeToolbarItem(const ObjectPtr& sender)
{
    // The segment numbers run in the same order as the stored modes: 0 replaces, 1 adds, 2
    // removes.
    switch (SegmentOf(sender)) {
    case 0: clickSetSelectModeToReplace(); break;
    case 1: clickSetSelectModeToAddTo(); break;
    case 2: clickSetSelectModeToRemoveFrom(); break;
    default: break;
    }
}

// The values 0, 1 and 2 are compared again in validateUserInterfaceItem_Tool to place the check
// mark, so both places must change together.
void DezudizovDocument::clickSetSelectModeToReplace() { m_toolProperties->setSelectMode(0); }
void DezudizovDocument::clickSetSelectModeToAddTo() { m_toolProperties->setSelectMode(1); }
void DezudizovDocument::clickSetSelectModeToRemoveFrom() { m_toolProperties->setSelectMode(2); }
void DezudizovDocument::actnAppliqueOn() { m_toolProperties->setAreaAppliqueIsOn(1); }
void DezudizovDocument::actnAppliqueOff() { m_toolProperties->setAreaAppliqueIsOn(0); }

void DezudizovDocument::actnAreaLineTypeByTag(const ObjectPtr& sender)
{
    // The type travels in the menu item itself. Another kind of sender, or an item whose type was
    // not set, is ignored, which is different from type 0.
    auto item = std::dynamic_pointer_cast<NSMenuItemWithObType>(sender);
    if (!item || !item->objectType)
        return;
    // Type 0 means no line: it only switches the line off and leaves the stored type alone. Any
    // other value switches the line on and then stores the type.
    if (*item->objectType == 0) {
        m_toolProperties->setAreaLineIsOn(0);
    } else {
        m_toolProperties->setAreaLineIsOn(1);
        m_toolProperties->setAreaLineType(*item->objectType);
    }
}

// Works as actnAreaLineTypeByTag does, for the fill: type 0 switches it off and keeps the stored
// type, another type switches it on and replaces it.
void DezudizovDocument::actnAreaFillTypeByTag(const ObjectPtr& sender)
{
    auto item = std::dynamic_pointer_cast<NSMenuItemWithObType>(sender);
    if (!item || !item->objectType)
        return;
    if (*item->objectType == 0) {
        m_toolProperties->setAreaFillIsOn(0);
    } else {
        m_toolProperties->setAreaFillIsOn(1);
        m_toolProperties->setAreaFillType(*item->objectType);
    }
}

// Sets check marks as a side effect and answers "not handled" on every path, so the question of
// enabling goes on to the validators after it and then to the default. Returning yes or no here
// would cut those off.
ODValidateState DezudizovDocument::validateUserInterfaceItem_Tool(DezudizovDocument& doc, const Foundation::Object& object)
{
    const auto* item = dynamic_cast<const AppKit::MenuItem*>(&object);
    if (!item || !doc.m_toolProperties)
        return ODVSNotHandled;
    const auto& props = *doc.m_toolProperties;
    const auto action = item->Action();
    auto is = [&](const char* selector) { return action == Foundation::Sel(selector); };
    // The tag is tested before the action, so an item whose tag lies in the tool range gets the
    // tool's check whatever its action is. Tags of other items must stay out of that range.
    if (IsToolTag(item->Tag()))
        SetCheck(*item, item->Tag() == doc.currentToolTag());
    else if (is("clickSetSelectModeToReplace:"))
        SetCheck(*item, props.selectMode() == 0);
    else if (is("clickSetSelectModeToAddTo:"))
        SetCheck(*item, props.selectMode() == 1);
    else if (is("clickSetSelectModeToRemoveFrom:"))
        SetCheck(*item, props.selectMode() == 2);
    else if (is("actnAreaFillTypeByTag:") || is("actnAreaLineTypeByTag:")) {
        // An item without a type keeps the check state it has.
        const auto* typed = dynamic_cast<const NSMenuItemWithObType*>(item);
        if (typed && typed->objectType) {
            const bool fill = is("actnAreaFillTypeByTag:");
            SetCheck(*item, fill ? TypeItemIsChecked(props.areaFillIsOn(), props.areaFillType(), *typed->objectType)
                                 : TypeItemIsChecked(props.areaLineIsOn(), props.areaLineType(), *typed->objectType));
        }
    } else if (is("actnAppliqueOn:"))
        SetCheck(*item, props.areaAppliqueIsOn() != 0);
    else if (is("actnAppliqueOff:"))
        SetCheck(*item, props.areaAppliqueIsOn() == 0);
    return ODVSNotHandled;
}

// Decides the enabling of tool items only: no for a tag without a tool, yes or no by the object
// needed for the hole, emboss and similar tools, and "not handled" for the other tools, which
// leaves them to later validators.
ODValidateState DezudizovDocument::validateMenuItem_Tools(DezudizovDocument& doc, const AppKit::MenuItem& item)
{
    if (item.Action() != Foundation::Sel("clickToolGeneric:") || !IsToolTag(item.Tag()))
        return ODVSNotHandled;
    const auto tag = uint32_t(item.Tag());
    // Until its tool's issue lands a tag has no tool: its item is off, not an alert.
    if (!doc.m_allTools || !doc.m_allTools->hasToolForTag(tag))
        return ODVSNo;
    // The kind is the argument for objectFor: ToolPointHole asks for kind 2 and ToolFreehandEmboss
    // for kind 0, and the item is enabled only if an object comes back. Tools outside these groups
    // return before -1 could be used.
    int32_t kind = -1;
    switch (tag) {
    case ToolRurorIdarudHole:
    case ToolFreehandHole:
    case ToolPointHole: kind = 2; break;
    case ToolFreehandVadadader:
    case ToolPointVadadader: kind = 1; break;
    case ToolFreehandEmboss:
    case ToolPointEmboss: kind = 0; break;
    default: return ODVSNotHandled;
    }
    return doc.objectFor(kind) ? ODVSYes : ODVSNo;
}

void DezudizovDocument::cpZoomToDocumentRect(ToolRect rect, float dragAreaThreshold)
{
    auto view = dezudizovView();
    if (!view || !std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(rect.size.width) ||
        !std::isfinite(rect.size.height) || !std::isfinite(dragAreaThreshold))
        return;
    // Comes after the checks, so a zoom refused for want of a view or for a NaN or infinite number
    // leaves the cache untouched.
    StitchDisplayCache::invalidateCache2(m_vodList);
    view->ZoomToDocumentRect(rect, dragAreaThreshold);
}

// Appends to the caller's vector without clearing it: none, one or two anchors, the connecting one
// first. Each handle may be missing independently of the other.
void DezudizovDocument::getToolAnchors(std::vector<std::shared_ptr<ToolAnchor>>& anchors)
{
    const auto handles = VodApp::GetDivivirionHandles(m_vodList);
    if (handles.last)
        anchors.push_back(std::make_shared<ToolAnchor>(float(handles.last->x), float(handles.last->y), ToolAnchor::Connect,
                                                       kToolAnchorRadius, namedCursor("lineDivivir"), "lineDivivir"));
    if (handles.next)
        anchors.push_back(std::make_shared<ToolAnchor>(float(handles.next->x), float(handles.next->y), ToolAnchor::Close,
                                                       kToolAnchorRadius, namedCursor("close"), "close"));
}

} // namespace QorSoftware::Create
