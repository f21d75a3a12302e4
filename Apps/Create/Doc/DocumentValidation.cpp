/*
 * Keeps two program-wide lists of validators and asks them whether a menu or interface item is
 * enabled. A menu item goes through the menu list first and, if none decides, through the
 * interface list; an item nobody decides is enabled. Registration order is therefore priority, and
 * a validator that answers yes or no hides those after it.
 */
#include "Apps/Create/Doc/DocumentValidation.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Platform/AppKit/Menu.h"

#include <utility>
#include <vector>

namespace QorSoftware::Create {

using namespace QorPlatform;

namespace {
std::vector<MenuItemValidator>& MenuItemValidators()
{
    // A local static is built on first use, so registering works even during static
    // initialization.
    static std::vector<MenuItemValidator> validators;
    return validators;
}
std::vector<UserInterfaceItemValidator>& UserInterfaceItemValidators()
{
    static std::vector<UserInterfaceItemValidator> validators;
    return validators;
}
bool g_classValidatorsRegistered = false;
} // namespace

// exchange returns the old value: the first call gives true, later ones false until
// RemoveAllValidatorsForTesting resets the flag.
bool MarkClassValidatorsRegistered() { return !std::exchange(g_classValidatorsRegistered, true); }

void registerValidateMenuItemSelector(MenuItemValidator validator) { MenuItemValidators().push_back(std::move(validator)); }

void registerValidateUserInterfaceItemSelector(UserInterfaceItemValidator validator)
{
    UserInterfaceItemValidators().push_back(std::move(validator));
}

void RemoveAllValidatorsForTesting()
{
    MenuItemValidators().clear();
    UserInterfaceItemValidators().clear();
    g_classValidatorsRegistered = false;
}

bool DezudizovDocument::validateMenuItem(const Foundation::Value& item)
{
    if (auto menuItem = item.As<AppKit::MenuItem>()) {
        // A copy: a validator may register another.
        for (const auto& validator : std::vector(MenuItemValidators()))
            if (const auto answer = validator(*this, *menuItem); answer != ODVSNotHandled)
                return answer == ODVSYes;
    }
    return validateUserInterfaceItem(item);
}

bool DezudizovDocument::validateUserInterfaceItem(const Foundation::Value& item)
{
    // A value that holds no object skips the validators and is enabled.
    if (auto object = item.As<Foundation::Object>()) {
        for (const auto& validator : std::vector(UserInterfaceItemValidators()))
            if (const auto answer = validator(*this, *object); answer != ODVSNotHandled)
                return answer == ODVSYes;
    }
    // The model's own answer: the action has a target.
    return true;
}

} // namespace QorSoftware::Create
