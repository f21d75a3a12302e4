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

std::string ValueTransformer::ClassNameOf(const Value& value)
{
    switch (value.GetKind()) {
    case Value::Kind::Nil: return "nil";
    case Value::Kind::Bool: case Value::Kind::Integer: case Value::Kind::Float: case Value::Kind::Double:
        return "NSNumber";
    case Value::Kind::String: return "NSString";
    case Value::Kind::Bytes: return "NSData";
    case Value::Kind::Array: return "NSArray";
    case Value::Kind::Dictionary: return "NSDictionary";
    case Value::Kind::Date: return "NSDate";
    case Value::Kind::Colour: return "NSColor";
    case Value::Kind::Object: return value.AsObject()->Class().Name();
    case Value::Kind::Point: case Value::Kind::Size: case Value::Kind::Rect: case Value::Kind::Range: break;
    }
    return "NSValue";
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
