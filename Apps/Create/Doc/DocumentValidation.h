#pragma once
// The digitizer document's menu validation: each concern registers one validator at
// class set-up; an item is asked of the validators in registration order, the first
// answer other than "not handled" decides, else the model's own rule.
#include <functional>

namespace QorPlatform::AppKit {
class MenuItem;
}
namespace QorPlatform::Foundation {
class Object;
}

namespace QorSoftware::Create {

class DezudizovDocument;

enum ODValidateState : int { ODVSNo = 0, ODVSYes = 1, ODVSNotHandled = -1 };

using MenuItemValidator = std::function<ODValidateState(DezudizovDocument&, const QorPlatform::AppKit::MenuItem&)>;
using UserInterfaceItemValidator =
    std::function<ODValidateState(DezudizovDocument&, const QorPlatform::Foundation::Object&)>;

void registerValidateMenuItemSelector(MenuItemValidator validator);
void registerValidateUserInterfaceItemSelector(UserInterfaceItemValidator validator);
// True once until the validators are removed: class set-up registers its own then.
bool MarkClassValidatorsRegistered();
// Tests: the registrations of class set-up only.
void RemoveAllValidatorsForTesting();

} // namespace QorSoftware::Create
