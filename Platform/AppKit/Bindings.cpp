/*
 * Ties one exposed key of an object to a key path of a model, in both directions. Bind stores a
 * record in the object's attachment slot for that binding, and the observation it starts writes
 * model values to the object once placeholders and transformer are applied. PushBindingValue finds
 * the same record and sends an edit back through the reverse transformation. Both directions share
 * the record's updating flag, so a write in one does not come back as a write in the other. Unbind
 * empties the slot, and binding again replaces the record.
 */
#include "Platform/AppKit/Bindings.h"

#include "Platform/Foundation/Log.h"

#include <algorithm>

namespace QorPlatform::AppKit {

using Foundation::Object;
using Foundation::ObjectError;
using Foundation::Value;

namespace {

// Owned by the bound object through its attachment slot. The observation callback keeps a plain
// pointer to it, so the record must live as long as the token can still deliver changes.
struct BindingRecord {
    BindingInfo info;
    // Set instead of info.observedObject when the binding holds its model weakly.
    std::weak_ptr<Object> weakObserved;
    std::shared_ptr<Foundation::ValueTransformer> transformer;
    Foundation::ObservationToken token;
    bool updating = false;
};

std::string SlotName(const std::string& binding) { return "binding:" + binding; }

// The slot is untyped, so the cast is right only while nothing but Bind stores under the prefixed
// name. Null when the binding is not set.
BindingRecord* Find(Object& object, const std::string& binding)
{
    auto& slot = object.Attachment(SlotName(binding));
    return static_cast<BindingRecord*>(slot.get());
}

} // namespace

namespace {
class SelectionMarker : public Object {
    QOR_OBJECT(SelectionMarker, Object)
};
Value MakeMarker() { return Value(std::make_shared<SelectionMarker>()); }

// The placeholder a binding shows for a marker; false when the value is none.
bool MarkerPlaceholder(const Value& v, const BindingOptions& options, Value& out)
{
    if (v == MultipleValuesMarker())
        out = options.multipleValuesPlaceholder;
    else if (v == NoSelectionMarker())
        out = options.noSelectionPlaceholder;
    else if (v == NotApplicableMarker())
        out = options.notApplicablePlaceholder;
    else
        return false;
    // True even when the chosen placeholder is nil, so the marker itself does not reach the view
    // and the caller's nil check can still put nullPlaceholder in.
    return true;
}
} // namespace

const Value& MultipleValuesMarker()
{
    static const Value marker = MakeMarker();
    return marker;
}
const Value& NoSelectionMarker()
{
    static const Value marker = MakeMarker();
    return marker;
}
const Value& NotApplicableMarker()
{
    static const Value marker = MakeMarker();
    return marker;
}
bool IsSelectionMarker(const Value& v)
{
    return v.AsObject() && (v == MultipleValuesMarker() || v == NoSelectionMarker() || v == NotApplicableMarker());
}

std::vector<std::string> ExposedBindings(const Object& object) { return object.Class().ExposedBindings(); }

void Bind(const std::shared_ptr<Object>& object, const std::string& binding, const std::shared_ptr<Object>& observable,
          const std::string& keyPath, const BindingOptions& options)
{
    Bind(object, binding, observable, keyPath, options, ObservedHold::Strong);
}

void Bind(const std::shared_ptr<Object>& object, const std::string& binding, const std::shared_ptr<Object>& observable,
          const std::string& keyPath, const BindingOptions& options, ObservedHold hold)
{
    if (!object || !observable)
        throw ObjectError("binding '" + binding + "' needs an object and an observed object");
    const auto exposed = ExposedBindings(*object);
    if (std::find(exposed.begin(), exposed.end(), binding) == exposed.end())
        throw ObjectError("class " + object->Class().Name() + " exposes no binding '" + binding + "'");
    // The old binding goes before the new one is observed. If a later step throws, the object is
    // left unbound.
    Unbind(object, binding);
    auto record = std::make_shared<BindingRecord>();
    record->info = BindingInfo{hold == ObservedHold::Strong ? observable : nullptr, keyPath, options};
    if (hold == ObservedHold::Weak)
        record->weakObserved = observable;
    record->transformer = options.transformer;
    if (!record->transformer && !options.transformerName.empty())
        record->transformer = Foundation::ValueTransformer::ForName(options.transformerName);
    std::weak_ptr<Object> weakObject = object;
    BindingRecord* raw = record.get();
    auto apply = [weakObject, raw, binding](const Value& modelValue) {
        auto target = weakObject.lock();
        // While a push runs, the model's own change notice arrives here and is dropped.
        if (!target || raw->updating)
            return;
        Value v;
        if (!MarkerPlaceholder(modelValue, raw->info.options, v))
            v = raw->transformer ? raw->transformer->Transform(modelValue) : modelValue;
        // Tested after the transformation, so a transformer that turns 0 into nil also shows the
        // placeholder.
        if (v.IsNil() && !raw->info.options.nullPlaceholder.IsNil())
            v = raw->info.options.nullPlaceholder;
        raw->updating = true;
        try {
            target->SetValueForKey(v, binding);
        } catch (...) {
            // Left set, the flag would block this binding in both directions from then on.
            raw->updating = false;
            throw;
        }
        raw->updating = false;
    };
    // Unknown key paths raise here.
    record->token = Foundation::Observe(observable, keyPath, Foundation::kObserveNew | Foundation::kObserveInitial,
                                        [apply](const Foundation::ObservedChange& c) { apply(c.newValue); });
    // Stored last: when Observe throws, the slot stays empty.
    object->Attachment(SlotName(binding)) = record;
}

void Unbind(const std::shared_ptr<Object>& object, const std::string& binding)
{
    if (!object)
        return;
    object->Attachment(SlotName(binding)).reset();
}

std::optional<BindingInfo> InfoForBinding(const std::shared_ptr<Object>& object, const std::string& binding)
{
    if (!object)
        return std::nullopt;
    if (const BindingRecord* r = Find(*object, binding)) {
        BindingInfo info = r->info;
        // A weakly held model is filled in on the copy only, and is null once the model is gone.
        if (!info.observedObject)
            info.observedObject = r->weakObserved.lock();
        return info;
    }
    return std::nullopt;
}

bool PushBindingValue(Object& object, const std::string& binding, const Value& value)
{
    BindingRecord* r = Find(object, binding);
    if (!r || r->updating)
        return false;
    Value v = value;
    if (r->transformer) {
        if (!r->transformer->AllowsReverseTransformation()) {
            Foundation::Log("binding '%s': transformer %s does not reverse; model unchanged\n", binding.c_str(),
                            r->transformer->Class().Name().c_str());
            return false;
        }
        v = r->transformer->ReverseTransform(v);
    }
    // Locking gives a strong reference for the whole write, even when the binding holds the model
    // weakly.
    const std::shared_ptr<Object> model = r->info.observedObject ? r->info.observedObject : r->weakObserved.lock();
    if (!model)
        return false;
    r->updating = true;
    try {
        // Nil into a number goes through the model's SetNilValueForKey.
        model->SetValueForKeyPath(v, r->info.keyPath);
    } catch (...) {
        r->updating = false;
        throw;
    }
    r->updating = false;
    return true;
}

} // namespace QorPlatform::AppKit
