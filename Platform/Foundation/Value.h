#pragma once
// One value of the object model: nil, a number (bool, integer, float and double kept
// apart), UTF-8 text, bytes, an array, a dictionary, a date, a point, size, rectangle or
// range, a colour, or an object. Containers are shared and never changed in place.
// Without objects a value is a property list.
#include "Platform/Foundation/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace QorPlatform::Foundation {

class Object;
class Value;

using ValueArray = std::vector<Value>;
using ValueDictionary = std::map<std::string, Value>;

struct Date {
    double secondsSince1970 = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

struct Colour {
    double red = 0, green = 0, blue = 0, alpha = 1;
    friend bool operator==(const Colour&, const Colour&) = default;
};

class Value {
public:
    enum class Kind { Nil, Bool, Integer, Float, Double, String, Bytes, Array, Dictionary, Date, Point, Size, Rect, Range, Colour, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_v(b) {}
    Value(int i) : m_v(int64_t(i)) {}
    Value(long i) : m_v(int64_t(i)) {}
    Value(long long i) : m_v(int64_t(i)) {}
    Value(unsigned i) : m_v(int64_t(i)) {}
    Value(float f) : m_v(f) {}
    Value(double d) : m_v(d) {}
    Value(const char* s) : m_v(std::string(s)) {}
    Value(std::string s) : m_v(std::move(s)) {}
    Value(std::vector<uint8_t> bytes) : m_v(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))) {}
    Value(ValueArray a) : m_v(std::make_shared<const ValueArray>(std::move(a))) {}
    Value(ValueDictionary d) : m_v(std::make_shared<const ValueDictionary>(std::move(d))) {}
    Value(Date d) : m_v(d) {}
    Value(Point p) : m_v(p) {}
    Value(Size s) : m_v(s) {}
    Value(Rect r) : m_v(r) {}
    Value(Range r) : m_v(r) {}
    Value(Colour c) : m_v(c) {}
    Value(std::shared_ptr<Object> o);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> o) : Value(std::shared_ptr<Object>(std::move(o)))
    {
    }

    Kind GetKind() const { return static_cast<Kind>(m_v.index()); }
    bool IsNil() const { return GetKind() == Kind::Nil; }
    bool IsNumber() const;
    // Nil, numbers, text, bytes, dates and containers of those.
    bool IsPropertyList() const;

    // The platform's coercions: numbers convert between kinds, text is read as a number
    // (0 when it is not one), "YES"/"true" and non-zero numbers are true; others give 0.
    double AsDouble() const;
    int64_t AsInteger() const;
    bool AsBool() const;
    // Text as it is, numbers in their shortest form, others empty.
    std::string AsString() const;

    const std::string* String() const { return std::get_if<std::string>(&m_v); }
    const std::vector<uint8_t>* Bytes() const;
    const ValueArray* Array() const;
    const ValueDictionary* Dictionary() const;
    std::shared_ptr<Object> AsObject() const;
    template <class T> std::shared_ptr<T> As() const { return std::dynamic_pointer_cast<T>(AsObject()); }
    template <class T> const T* Get() const { return std::get_if<T>(&m_v); }

    // Deep for containers, identity for objects; numbers of different kinds compare by value.
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, bool, int64_t, float, double, std::string, std::shared_ptr<const std::vector<uint8_t>>,
                 std::shared_ptr<const ValueArray>, std::shared_ptr<const ValueDictionary>, Date, Point, Size, Rect, Range,
                 Colour, std::shared_ptr<Object>>
        m_v;
};

} // namespace QorPlatform::Foundation
