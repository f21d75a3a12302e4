#include "Platform/Foundation/ValueTransformer.h"

#include <map>

namespace QorPlatform::Foundation {

namespace {
std::map<std::string, std::shared_ptr<ValueTransformer>>& Registry()
{
    static auto* registry = [] {
        auto* r = new std::map<std::string, std::shared_ptr<ValueTransformer>>;
        (*r)[kNegateBooleanTransformerName] = std::make_shared<NegateBooleanTransformer>();
        (*r)[kIsNilTransformerName] = std::make_shared<IsNilTransformer>(false);
        (*r)[kIsNotNilTransformerName] = std::make_shared<IsNilTransformer>(true);
        return r;
    }();
    return *registry;
}
} // namespace

Value ValueTransformer::ReverseTransform(const Value&) const
{
    throw ObjectError("transformer " + Class().Name() + " does not reverse");
}

void ValueTransformer::SetValueTransformerForName(std::shared_ptr<ValueTransformer> transformer, const std::string& name)
{
    if (transformer)
        Registry()[name] = std::move(transformer);
    else
        Registry().erase(name);
}

std::shared_ptr<ValueTransformer> ValueTransformer::ForName(const std::string& name)
{
    auto& registry = Registry();
    if (const auto it = registry.find(name); it != registry.end())
        return it->second;
    const ClassInfo* c = ClassInfo::Named(name);
    if (!c || !c->IsSubclassOf(ValueTransformer::StaticClass()))
        throw ObjectError("no value transformer named '" + name + "'");
    auto t = std::dynamic_pointer_cast<ValueTransformer>(c->MakeInstance());
    if (!t)
        throw ObjectError("no value transformer named '" + name + "'");
    registry[name] = t;
    return t;
}

} // namespace QorPlatform::Foundation
