/*
 * Gives toolbar items a menu form wired to their own target and action, and has a view-based item
 * validated by whatever object would receive its control's action. Both setters go through
 * UseAsMenuForm, which copies target and action once, so these must be set on the item beforehand.
 */
#include "SkeinhubUI1/Pickers/Other/QorToolbarItem.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Control.h"

using namespace QorPlatform;

namespace {

void UseAsMenuForm(AppKit::ToolbarItem& toolbarItem, std::shared_ptr<AppKit::MenuItem>& stored,
                   std::shared_ptr<AppKit::MenuItem> item)
{
    stored = std::move(item);
    if (stored) {
        stored->SetTarget(toolbarItem.Target());
        stored->SetAction(toolbarItem.Action());
    }
    toolbarItem.SetMenuFormRepresentation(stored);
}

} // namespace

void QorToolbarItem::setAlternativeMenuItemOverride(std::shared_ptr<AppKit::MenuItem> item)
{
    UseAsMenuForm(*this, m_override, std::move(item));
}

void QorToolbarItem::Validate()
{
    auto control = std::dynamic_pointer_cast<AppKit::Control>(GetView());
    // Without a control or an action nobody can be asked, and the item keeps its present state;
    // the base class's validation is not called.
    if (!control || !control->Action())
        return;
    auto app = AppKit::Application::Shared();
    auto receiver = app ? app->TargetForAction(control->Action(), control->Target()) : nullptr;
    const auto rule = Foundation::Sel("validateToolbarItem:");
    if (receiver && receiver->RespondsTo(rule))
        (void)receiver->Perform(rule, Foundation::Value(shared_from_this()));
}

void QorMenuEnabledToolbarItem::setAlternativeMenuItemOverride(std::shared_ptr<AppKit::MenuItem> item)
{
    UseAsMenuForm(*this, m_override, std::move(item));
}
