#include "Platform/Foundation/Value.h"

#include "Platform/Foundation/Object.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace QorPlatform::Foundation {

Value::Value(std::shared_ptr<Object> o)
{
    if (o)
        m_v = std::move(o);
}

bool Value::IsNumber() const
{
    const Kind k = GetKind();
    return k == Kind::Bool || k == Kind::Integer || k == Kind::Float || k == Kind::Double;
}

bool Value::IsPropertyList() const
{
    switch (GetKind()) {
    case Kind::Array:
        for (const Value& v : *Array())
            if (!v.IsPropertyList())
                return false;
        return true;
    case Kind::Dictionary:
        for (const auto& [k, v] : *Dictionary())
            if (!v.IsPropertyList())
                return false;
        return true;
    case Kind::Nil: case Kind::Bool: case Kind::Integer: case Kind::Float: case Kind::Double:
    case Kind::String: case Kind::Bytes: case Kind::Date:
        return true;
    default:
        return false;
    }
}

namespace {

double ParseLeadingNumber(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n'))
        ++i;
    if (i < s.size() && s[i] == '+')
        ++i;
    double d = 0;
    const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), d);
    if (ec != std::errc() || !std::isfinite(d))
        return 0;
    (void)end;
    return d;
}

} // namespace

double Value::AsDouble() const
{
    switch (GetKind()) {
    case Kind::Bool: return std::get<bool>(m_v) ? 1 : 0;
    case Kind::Integer: return double(std::get<int64_t>(m_v));
    case Kind::Float: return std::get<float>(m_v);
    case Kind::Double: return std::get<double>(m_v);
    case Kind::String: return ParseLeadingNumber(std::get<std::string>(m_v));
    default: return 0;
    }
}

int64_t Value::AsInteger() const
{
    if (GetKind() == Kind::Integer)
        return std::get<int64_t>(m_v);
    const double d = AsDouble();
    // Out of range and NaN read as 0 rather than undefined conversions.
    if (!(d > -9.2e18 && d < 9.2e18))
        return 0;
    return int64_t(d);
}

bool Value::AsBool() const
{
    if (const std::string* s = String()) {
        if (*s == "YES" || *s == "yes" || *s == "true" || *s == "TRUE" || *s == "Y" || *s == "y")
            return true;
        return AsInteger() != 0;
    }
    if (GetKind() == Kind::Object)
        return true;
    return AsDouble() != 0;
}

std::string Value::AsString() const
{
    char buffer[64];
    switch (GetKind()) {
    case Kind::String: return std::get<std::string>(m_v);
    case Kind::Bool: return std::get<bool>(m_v) ? "1" : "0";
    case Kind::Integer: {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::get<int64_t>(m_v));
        return std::string(buffer, r.ptr);
    }
    case Kind::Float: {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(m_v));
        return std::string(buffer, r.ptr);
    }
    case Kind::Double: {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(m_v));
        return std::string(buffer, r.ptr);
    }
    default: return {};
    }
}

const std::vector<uint8_t>* Value::Bytes() const
{
    const auto* p = std::get_if<std::shared_ptr<const std::vector<uint8_t>>>(&m_v);
    return p ? p->get() : nullptr;
}

const ValueArray* Value::Array() const
{
    const auto* p = std::get_if<std::shared_ptr<const ValueArray>>(&m_v);
    return p ? p->get() : nullptr;
}

const ValueDictionary* Value::Dictionary() const
{
    const auto* p = std::get_if<std::shared_ptr<const ValueDictionary>>(&m_v);
    return p ? p->get() : nullptr;
}

std::shared_ptr<Object> Value::AsObject() const
{
    const auto* p = std::get_if<std::shared_ptr<Object>>(&m_v);
    return p ? *p : nullptr;
}

bool operator==(const Value& a, const Value& b)
{
    if (a.IsNumber() && b.IsNumber()) {
        if (a.GetKind() == Value::Kind::Integer && b.GetKind() == Value::Kind::Integer)
            return a.AsInteger() == b.AsInteger();
        return a.AsDouble() == b.AsDouble();
    }
    if (a.GetKind() != b.GetKind())
        return false;
    switch (a.GetKind()) {
    case Value::Kind::Bytes: return *a.Bytes() == *b.Bytes();
    case Value::Kind::Array: return *a.Array() == *b.Array();
    case Value::Kind::Dictionary: return *a.Dictionary() == *b.Dictionary();
    default: return a.m_v == b.m_v;
    }
}

} // namespace QorPlatform::Foundation
