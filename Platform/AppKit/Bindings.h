#pragma once
// Bindings between a view's key and a model's key path: model to view through
// observation (transformed, nil shown as the placeholder), view to model through the
// reverse transformation and key-value coding. A binding holds its observed object
// until it is unbound.
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/ValueTransformer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

struct BindingOptions {
    std::string transformerName; // or
    std::shared_ptr<Foundation::ValueTransformer> transformer;
    bool continuouslyUpdatesValue = false;
    Foundation::Value nullPlaceholder;
    // Shown for a controller's selection markers.
    Foundation::Value multipleValuesPlaceholder{}, noSelectionPlaceholder{}, notApplicablePlaceholder{};
};

// What a controller's selection answers for several different values, for no selected
// object and for a key the selected objects do not have. Never transformed.
const Foundation::Value& MultipleValuesMarker();
const Foundation::Value& NoSelectionMarker();
const Foundation::Value& NotApplicableMarker();
bool IsSelectionMarker(const Foundation::Value& v);

struct BindingInfo {
    std::shared_ptr<Foundation::Object> observedObject;
    std::string keyPath;
    BindingOptions options;
};

// ObjectError for a binding the object does not expose, an unknown key path or
// transformer name.
void Bind(const std::shared_ptr<Foundation::Object>& object, const std::string& binding,
          const std::shared_ptr<Foundation::Object>& observable, const std::string& keyPath, const BindingOptions& options = {});
// A layout's controls bound to the layout's owner hold it weakly: the owner holds its
// view and so its controls, and a strong hold back would keep all of them forever.
enum class ObservedHold { Strong, Weak };
void Bind(const std::shared_ptr<Foundation::Object>& object, const std::string& binding,
          const std::shared_ptr<Foundation::Object>& observable, const std::string& keyPath, const BindingOptions& options,
          ObservedHold hold);
void Unbind(const std::shared_ptr<Foundation::Object>& object, const std::string& binding);
std::optional<BindingInfo> InfoForBinding(const std::shared_ptr<Foundation::Object>& object, const std::string& binding);
std::vector<std::string> ExposedBindings(const Foundation::Object& object);
// A user's edit of the bound key: sent to the model. False when not bound.
bool PushBindingValue(Foundation::Object& object, const std::string& binding, const Foundation::Value& value);

} // namespace QorPlatform::AppKit
