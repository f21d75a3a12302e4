#pragma once
// Value transformers for bindings, found by name: instances registered under a name,
// else a registered class of that name made on first use; and the built-in
// negate and is-nil transformers.
#include "Platform/Foundation/Object.h"

#include <memory>
#include <string>

namespace QorPlatform::Foundation {

inline constexpr const char* kNegateBooleanTransformerName = "NegateBoolean";
inline constexpr const char* kIsNilTransformerName = "IsNil";
inline constexpr const char* kIsNotNilTransformerName = "IsNotNil";

class ValueTransformer : public Object {
    QOR_OBJECT(ValueTransformer, Object)
public:
    virtual Value Transform(const Value& value) const { return value; }
    virtual bool AllowsReverseTransformation() const { return false; }
    // ObjectError when reversing is not allowed.
    virtual Value ReverseTransform(const Value& value) const;

    // What a transformer answers for a value it does not take: the name of a class
    // (an object's own class; the platform's names for other values).
    static std::string ClassNameOf(const Value& value);

    static void SetValueTransformerForName(std::shared_ptr<ValueTransformer> transformer, const std::string& name);
    // ObjectError for a name that is neither registered nor a transformer class.
    static std::shared_ptr<ValueTransformer> ForName(const std::string& name);
};

class NegateBooleanTransformer : public ValueTransformer {
    QOR_OBJECT(NegateBooleanTransformer, ValueTransformer)
public:
    Value Transform(const Value& v) const override { return Value(!v.AsBool()); }
    bool AllowsReverseTransformation() const override { return true; }
    Value ReverseTransform(const Value& v) const override { return Value(!v.AsBool()); }
};

class IsNilTransformer : public ValueTransformer {
    QOR_OBJECT(IsNilTransformer, ValueTransformer)
public:
    explicit IsNilTransformer(bool negate = false) : m_negate(negate) {}
    Value Transform(const Value& v) const override { return Value(v.IsNil() != m_negate); }

private:
    bool m_negate;
};

} // namespace QorPlatform::Foundation
