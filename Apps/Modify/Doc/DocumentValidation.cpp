// Command enabling: the rule table for the commands that need a design, then the
// validators each command category registered when the class was first used.
#include "Apps/Modify/Doc/Document.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Modify {

using namespace QorPlatform;
using Foundation::Sel;
using Foundation::Selector;

namespace {

// One lock guards both lists; registration and the walk in validateGeneric each take it.
struct ValidatorLists {
    std::mutex lock;
    std::vector<Selector> menu, userInterface;
};

ValidatorLists& Validators()
{
    // Built on first use, so a registration made during static initialisation still finds the
    // lists ready.
    static ValidatorLists lists;
    return lists;
}

} // namespace

bool ActionIn(Selector action, std::initializer_list<const char*> names)
{
    // An empty list of names matches nothing and gives false.
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return action == Sel(n); });
}

void Document::registerValidateMenuItemSelector(Selector validator)
{
    auto& lists = Validators();
    std::lock_guard guard(lists.lock);
    lists.menu.push_back(validator);
}

void Document::registerValidateUserInterfaceItemSelector(Selector validator)
{
    auto& lists = Validators();
    std::lock_guard guard(lists.lock);
    lists.userInterface.push_back(validator);
}

void Document::InitializeClassValidators()
{
    static std::once_flag once;
    // Without the once flag a second call would append the same selectors again, and each
    // validator would be asked twice.
    std::call_once(once, [] {
        // The categories in the order their validators are asked; a category that has
        // not been built registers nothing.
        const std::map<std::string, void (*)()> initializers = {
            {"CopyPaste", [] { registerValidateMenuItemSelector(Sel("validateMenuItem_CopyPaste:")); }},
            {"Tools", [] { registerValidateUserInterfaceItemSelector(Sel("validateUserInterfaceItem_Tool:")); }},
        };
        // This array sets the order, not the map, which sorts by key. "Actions" has no entry in
        // the map and is passed over.
        for (const char* category : {"Actions", "CopyPaste", "Tools"})
            if (const auto it = initializers.find(category); it != initializers.end())
                it->second();
    });
}

int32_t Document::validateGeneric(const std::shared_ptr<Foundation::Object>& item, bool menuList)
{
    auto& lists = Validators();
    // Held for the whole walk, so a registration never changes a list under it.
    std::lock_guard guard(lists.lock);
    // The first answer other than -1 ends the walk: 0 disables the item and any other value
    // enables it. The mutex is not recursive and is held while the validators run, so a validator
    // must neither register another one nor call back into validateGeneric, or the thread would
    // block on itself.
    for (const Selector validator : menuList ? lists.menu : lists.userInterface) {
        const int64_t answer = Perform(validator, Foundation::Value(item)).AsInteger();
        if (answer != -1)
            return int32_t(answer);
    }
    return -1;
}

int32_t Document::validateMenuItem_ObjectEditing(const std::shared_ptr<Foundation::Object>& object) const
{
    // The table answers only 0, to disable, or -1, to pass the item on; it never enables one
    // outright. The first matching rule wins, so the rules above the edit mode 2 branch hold in
    // every mode.
    auto item = std::dynamic_pointer_cast<AppKit::ValidatedItem>(object);
    if (!item)
        return -1;
    const Selector action = item->Action();
    if (action == Sel("mdfyActnSplitter:"))
        return enable_mdfyActnSplitter() ? -1 : 0;
    if (action == Sel("mdfyActnHoop:"))
        return m_editMode == 2 ? 0 : -1;
    if (ActionIn(action, {"mdfyActnRotate45:", "mdfyActnCenterInHoop:", "mdfyActnModifyBlock:", "mdfyActnColorTone:",
                          "mdfyActnCompensateStitches:", "mdfyActnBreakUpStitches:", "mdfyActnDensityAdvisor:",
                          "mdfyActnAutomaticBastingLine:", "mdfyActnAutomaticBasteAllDesigns:", "mdfyActnStitchOptimizer:",
                          "mdfyActnMonochromeDesign:", "mdfyActnAlignmentStitches:", "mdfyActnAddTrimsAutomatically:",
                          "mdfyActnRemoveAllTrims:", "mdfyActnGlobalMorphing:", "mdfyActnToolGeneric:"}))
        return EligibleActiveEntry() ? -1 : 0;
    // These need only some design in the list, not an eligible active entry as the group above
    // does.
    if (ActionIn(action, {"mdfyActnDisplayPreviousDesign:", "mdfyActnDisplayNextDesign:",
                          "mdfyActnReverseSelectedStitches:", "mdfyActnColorSort:", "mdfyActnEmbossSuperMode:"}))
        return m_designList.designs.empty() ? 0 : -1;
    if (m_editMode == 2) {
        // Stitch commands that make no sense while objects are edited.
        if (ActionIn(action, {"mdfyActnInsert:", "mdfyActnDeselectAll:", "mdfyActnSelectAllVisible:", "mdfyActnResizeMode:",
                              "delete:", "mdfyActnDuplicateSelected:", "mdfyActnPasteAsDesign:", "mdfyActnCopyAll:",
                              "paste:", "copy:", "cut:", "selectAll:"}))
            return 0;
        // Returning here keeps the object commands below from being hidden or disabled in edit
        // mode 2; the later validators decide on them.
        return -1; // the rest of the object-editing rules come with object editing
    }
    if (ActionIn(action, {"mdfyActnObjectConvert:", "mdfyActnObjectEditProperties:"})) {
        // Only real menu items can be hidden; any other validated item with these actions is just
        // disabled.
        if (auto menuItem = std::dynamic_pointer_cast<AppKit::MenuItem>(item))
            menuItem->SetHidden(true);
        return 0;
    }
    if (ActionIn(action, {"mdfyActnObjectShowOnly:", "mdfyActnObjectRemoveUnderlyingStitches:", "mdfyActnObjectAlignOrigins:",
                          "mdfyActnIncreaseDensity:", "mdfyActnDecreaseDensity:"}))
        return 0;
    return -1;
}

bool Document::validateMenuItem(const std::shared_ptr<Foundation::Object>& item)
{
    // Three stages, each asked only if the one before gave no verdict: the rule table, the
    // registered menu validators, then the user-interface path. A 0 from the table therefore
    // cannot be overturned by a registered validator.
    if (const int32_t rule = validateMenuItem_ObjectEditing(item); rule != -1)
        return rule != 0;
    if (const int32_t answer = validateGeneric(item, true); answer != -1)
        return answer != 0;
    // As the platform's menu validation does: the item meets the user-interface list.
    return validateUserInterfaceItem(item);
}

bool Document::validateUserInterfaceItem(const std::shared_ptr<Foundation::Object>& object)
{
    if (const int32_t answer = validateGeneric(object, false); answer != -1)
        return answer != 0;
    auto item = std::dynamic_pointer_cast<AppKit::ValidatedItem>(object);
    // An item that carries no action to check stays enabled.
    if (!item)
        return true;
    // With no verdict from the registered validators, the platform's Document class decides from
    // the action, as it would for a document without rules of its own.
    return AppKit::Application::ValidateItemAsClass(*this, AppKit::Document::StaticClass(), object, item->Action());
}

bool Document::validateToolbarItem(const std::shared_ptr<Foundation::Object>& object)
{
    // The hooks only adjust the item's look; the document never disables a tool-bar item.
    if (auto item = std::dynamic_pointer_cast<AppKit::ValidatedItem>(object)) {
        // The hook's name is the action's name with a prefix: "mdfyActnHoop:" leads to
        // "validate_mdfyActnHoop:". It runs only if the document responds to it, and its result is
        // ignored.
        const Selector hook = Sel("validate_" + item->Action().Name());
        if (item->Action() && RespondsTo(hook))
            Perform(hook, Foundation::Value(object));
    }
    return true;
}

} // namespace Modify
