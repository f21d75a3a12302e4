#pragma once
// Layouts: C++ builder functions registered by name in place of interface files. A
// builder makes the objects, fills the owner's outlets by name, sets targets and actions
// (no target: the first responder), bindings, tags and identifiers; then each object
// made gets AwakeFromLayout in creation order, the owner last.
#include "Platform/AppKit/Bindings.h"
#include "Platform/Foundation/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

class LayoutContext {
public:
    explicit LayoutContext(std::shared_ptr<Foundation::Object> owner) : m_owner(std::move(owner)) {}
    const std::shared_ptr<Foundation::Object>& Owner() const { return m_owner; }

    template <class T, class... Args> std::shared_ptr<T> Make(Args&&... args)
    {
        auto o = std::make_shared<T>(std::forward<Args>(args)...);
        m_objects.push_back(o);
        return o;
    }
    // Fills an outlet of `of` (the owner when null); ObjectError for an unknown outlet.
    void Connect(const std::string& outlet, const std::shared_ptr<Foundation::Object>& value,
                 const std::shared_ptr<Foundation::Object>& of = nullptr);
    // For controls and menu items; a null target means the first responder.
    void SetAction(const std::shared_ptr<Foundation::Object>& sender, const std::string& action,
                   const std::shared_ptr<Foundation::Object>& target = nullptr);
    void Bind(const std::shared_ptr<Foundation::Object>& object, const std::string& binding,
              const std::shared_ptr<Foundation::Object>& observable, const std::string& keyPath, const BindingOptions& options = {});
    const std::vector<std::shared_ptr<Foundation::Object>>& Objects() const { return m_objects; }

private:
    std::shared_ptr<Foundation::Object> m_owner;
    std::vector<std::shared_ptr<Foundation::Object>> m_objects;
};

using LayoutBuilder = std::function<void(LayoutContext&)>;

void RegisterLayout(const std::string& name, LayoutBuilder builder);
bool HasLayout(const std::string& name);
// Builds the layout for the owner and answers the objects it made; ObjectError for an
// unknown name.
std::vector<std::shared_ptr<Foundation::Object>> LoadLayout(const std::string& name,
                                                           const std::shared_ptr<Foundation::Object>& owner);

} // namespace QorPlatform::AppKit
