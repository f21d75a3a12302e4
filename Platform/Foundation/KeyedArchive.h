#pragma once
// The platform's keyed archive of a value graph: a dictionary of "$archiver"
// ("NSKeyedArchiver"), "$version", "$top" (the root under "root") and "$objects", the
// flat object table in which objects refer to one another by {"CF$UID" = n;} and name
// their class through a "$class" reference; kept in the property-list text form.
// The reader is typed: it knows dictionaries, arrays, strings, data, numbers and point
// values and nothing else, so no archive can make it build an object of its choosing;
// references out of range, cycles, deep nesting and oversized input are refused.
//
// Objects of the class table that know how to code themselves (Coding) are written with
// KeyedArchiver and read back with KeyedUnarchiver only as the classes the reader
// allows: the archive's class names pick nothing the reader did not ask for.
#include "Platform/Foundation/Value.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {

// Larger archives are refused before they are read.
constexpr std::size_t kMaxKeyedArchiveBytes = 512u << 20;

// Nil, numbers, text, bytes, points and containers of those; anything else (objects,
// colours, dates, ...) gives nothing.
std::optional<std::vector<uint8_t>> ArchivedDataWithRootObject(const Value& root);

// The root value, or nothing with a short reason in *error.
std::optional<Value> UnarchivedRootObject(std::span<const uint8_t> bytes, std::string* error = nullptr);

class ClassInfo;
class KeyedArchiver;
class KeyedUnarchiver;
class Object;

// An object that writes itself into a keyed archive; its class is made again from one
// by a constructor taking a KeyedUnarchiver&, which the class table finds.
class Coding {
public:
    virtual ~Coding() = default;
    virtual void EncodeWithCoder(KeyedArchiver& coder) const = 0;
};

// The class names plain values archive under, for the allowed sets of readers.
inline constexpr const char* kDictionaryClassName = "NSDictionary";
inline constexpr const char* kArrayClassName = "NSArray";
inline constexpr const char* kStringClassName = "NSString";
inline constexpr const char* kDataClassName = "NSData";
inline constexpr const char* kNumberClassName = "NSNumber";
inline constexpr const char* kValueClassName = "NSValue";
inline constexpr const char* kColourClassName = "NSColor";

// What a reader accepts: class names of the class table (a subclass of one counts) and
// the plain value classes above. Containers' contents are checked against it too.
using AllowedClasses = std::vector<std::string>;
// Dictionaries, arrays, text, data and numbers.
AllowedClasses PropertyListClasses();

class KeyedArchiver {
public:
    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

    // Into the object being encoded (at the top: the archive's "$top").
    void EncodeBool(bool value, const std::string& key);
    void EncodeInt32(int32_t value, const std::string& key);
    void EncodeInt64(int64_t value, const std::string& key);
    void EncodeFloat(float value, const std::string& key);
    void EncodeDouble(double value, const std::string& key);
    void EncodeBytes(std::span<const uint8_t> bytes, const std::string& key);
    void EncodeString(const std::string& utf8, const std::string& key);
    void EncodePoint(Point p, const std::string& key);
    void EncodeSize(Size s, const std::string& key);
    void EncodeRect(Rect r, const std::string& key);
    void EncodeColour(Colour c, const std::string& key);
    // Any value: property lists, points, colours and coded objects, containers of them.
    void EncodeValue(const Value& value, const std::string& key);
    // The same object encoded twice is one entry of the archive.
    void EncodeObject(const std::shared_ptr<Object>& object, const std::string& key);
    // The whole archive fails with this reason (an encoder that cannot write itself).
    void FailWithError(std::string reason);
    bool Failed() const;

    // The archive's bytes; nothing with the reason when an encoder failed or a value
    // cannot be archived. The archiver takes no more values afterwards.
    std::optional<std::vector<uint8_t>> FinishEncoding(std::string* error = nullptr);

    // One value (objects included) under "root".
    static std::optional<std::vector<uint8_t>> ArchivedData(const Value& root, std::string* error = nullptr);

private:
    friend std::optional<std::vector<uint8_t>> ArchivedDataWithRootObject(const Value& root);
    struct State;
    std::unique_ptr<State> m_state;
};

class KeyedUnarchiver {
public:
    // Failed() with the reason when the bytes are no keyed archive.
    explicit KeyedUnarchiver(std::span<const uint8_t> bytes);
    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

    // Of the object being decoded (at the top: the archive's "$top"). A missing key
    // reads as the type's default; a key of another kind fails the whole decode.
    bool ContainsValueForKey(const std::string& key) const;
    bool DecodeBool(const std::string& key);
    int32_t DecodeInt32(const std::string& key);
    int64_t DecodeInt64(const std::string& key);
    float DecodeFloat(const std::string& key);
    double DecodeDouble(const std::string& key);
    std::vector<uint8_t> DecodeBytes(const std::string& key);
    std::string DecodeString(const std::string& key);
    Point DecodePoint(const std::string& key);
    Size DecodeSize(const std::string& key);
    Rect DecodeRect(const std::string& key);
    Colour DecodeColour(const std::string& key);
    // A value or object whose class (and whose contents' classes) are allowed; nil when
    // the key is missing or holds nil, nil and failure when anything else is refused.
    Value DecodeObjectOfClasses(const AllowedClasses& allowed, const std::string& key);
    template <class T> std::shared_ptr<T> DecodeObjectOfClass(const std::string& key)
    {
        return std::dynamic_pointer_cast<T>(DecodeObjectOfClasses({T::StaticClass().Name()}, key).AsObject());
    }

    // The whole decode answers nothing with this reason; the first reason is kept.
    void FailWithError(std::string reason);
    bool Failed() const;
    const std::string& Error() const;

private:
    friend std::optional<Value> UnarchivedRootObject(std::span<const uint8_t> bytes, std::string* error);
    struct State;
    std::unique_ptr<State> m_state;
};

// The root object of an archive when it and its contents are of allowed classes;
// nothing with the reason otherwise.
std::optional<Value> UnarchivedObjectOfClasses(const AllowedClasses& allowed, std::span<const uint8_t> bytes,
                                               std::string* error = nullptr);
template <class T> std::shared_ptr<T> UnarchivedObjectOfClass(std::span<const uint8_t> bytes, std::string* error = nullptr)
{
    const auto v = UnarchivedObjectOfClasses({T::StaticClass().Name()}, bytes, error);
    return v ? v->template As<T>() : nullptr;
}

} // namespace QorPlatform::Foundation
