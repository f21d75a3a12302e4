/*
 * Keeps a table of named builder functions and runs one on request to make a set of objects. The
 * builder works through a LayoutContext, which records what it makes and wires outlets, actions
 * and bindings; problems in the wiring are thrown as ObjectError.
 */
#include "Platform/AppKit/Layout.h"

#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/ExceptionReport.h"

#include <map>

namespace QorPlatform::AppKit {

using Foundation::Object;
using Foundation::ObjectError;

namespace {
std::map<std::string, LayoutBuilder>& Registry()
{
    // Made on first use and never destroyed, so static initialisers may register layouts in
    // whatever order they run, and lookups still work during exit.
    static auto* registry = new std::map<std::string, LayoutBuilder>;
    return *registry;
}
} // namespace

void LayoutContext::Connect(const std::string& outlet, const std::shared_ptr<Object>& value, const std::shared_ptr<Object>& of)
{
    const auto& holder = of ? of : m_owner;
    if (!holder)
        throw ObjectError("outlet '" + outlet + "' without an object to fill");
    const auto* info = holder->Class().FindOutlet(outlet);
    if (!info)
        throw ObjectError("class " + holder->Class().Name() + " has no outlet '" + outlet + "'");
    info->set(*holder, value);
}

void LayoutContext::SetAction(const std::shared_ptr<Object>& sender, const std::string& action, const std::shared_ptr<Object>& target)
{
    const Foundation::Selector selector = Foundation::Sel(action);
    if (auto control = std::dynamic_pointer_cast<Control>(sender)) {
        control->SetAction(selector);
        control->SetTarget(target);
    } else if (auto item = std::dynamic_pointer_cast<MenuItem>(sender)) {
        item->SetAction(selector);
        item->SetTarget(target);
    } else {
        throw ObjectError("action '" + action + "' for an object that sends none");
    }
    // A null target cannot be checked here, as its receiver is not yet known.
    if (target && !target->RespondsTo(selector))
        throw ObjectError("class " + target->Class().Name() + " does not respond to '" + action + "'");
}

void LayoutContext::Bind(const std::shared_ptr<Object>& object, const std::string& binding, const std::shared_ptr<Object>& observable,
                         const std::string& keyPath, const BindingOptions& options)
{
    // Objects the owner holds through its outlets would form a cycle with it if their bindings
    // held the owner strongly.
    AppKit::Bind(object, binding, observable, keyPath, options,
                 observable == m_owner ? ObservedHold::Weak : ObservedHold::Strong);
}

// Registering a name again replaces its builder.
void RegisterLayout(const std::string& name, LayoutBuilder builder) { Registry()[name] = std::move(builder); }

bool HasLayout(const std::string& name) { return Registry().count(name) > 0; }

std::vector<std::shared_ptr<Object>> LoadLayout(const std::string& name, const std::shared_ptr<Object>& owner)
{
    const auto it = Registry().find(name);
    if (it == Registry().end())
        throw ObjectError("no layout named '" + name + "'");
    LayoutContext context(owner);
    it->second(context);
    // Waking waits until the builder has finished, so an object can rely on its wiring in
    // AwakeFromLayout. If the builder throws, none is woken.
    for (const auto& o : context.Objects())
        o->AwakeFromLayout();
    if (owner)
        owner->AwakeFromLayout();
    return context.Objects();
}

} // namespace QorPlatform::AppKit
