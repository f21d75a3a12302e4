#include "Platform/Foundation/KeyedArchive.h"

#include "Platform/Foundation/PropertyList.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace QorPlatform::Foundation {

namespace {

constexpr const char kArchiver[] = "NSKeyedArchiver";
constexpr int64_t kArchiveVersion = 100000;
constexpr const char kUidKey[] = "CF$UID";
constexpr const char kNull[] = "$null";

Value Uid(size_t index) { return ValueDictionary{{kUidKey, Value(int64_t(index))}}; }

class Writer {
public:
    Writer() { m_objects.push_back(kNull); }

    std::optional<size_t> Add(const Value& v, int depth)
    {
        if (depth > kMaxPropertyListNesting)
            return std::nullopt;
        switch (v.GetKind()) {
        case Value::Kind::Nil: return 0;
        case Value::Kind::Bool:
        case Value::Kind::Integer:
        case Value::Kind::Float:
        case Value::Kind::Double:
        case Value::Kind::String:
        case Value::Kind::Bytes: return Push(v);
        case Value::Kind::Point: {
            const Point p = *v.Get<Point>();
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return std::nullopt;
            return Push(ValueDictionary{{"NS.special", Value(int64_t(1))},
                                        {"NS.pointval", Value(PointText(p))},
                                        {"$class", Uid(Class("NSValue"))}});
        }
        case Value::Kind::Array: {
            ValueArray refs;
            for (const Value& item : *v.Array()) {
                const auto r = Add(item, depth + 1);
                if (!r)
                    return std::nullopt;
                refs.push_back(Uid(*r));
            }
            return Push(ValueDictionary{{"NS.objects", Value(std::move(refs))}, {"$class", Uid(Class("NSArray"))}});
        }
        case Value::Kind::Dictionary: {
            ValueArray keys, objects;
            for (const auto& [key, item] : *v.Dictionary()) {
                const auto r = Add(item, depth + 1);
                if (!r)
                    return std::nullopt;
                keys.push_back(Uid(Push(Value(key))));
                objects.push_back(Uid(*r));
            }
            return Push(ValueDictionary{{"NS.keys", Value(std::move(keys))},
                                        {"NS.objects", Value(std::move(objects))},
                                        {"$class", Uid(Class("NSDictionary"))}});
        }
        default: return std::nullopt;
        }
    }

    ValueArray Objects() && { return std::move(m_objects); }

    static std::string PointText(Point p)
    {
        const auto number = [](double d) {
            char buffer[32];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
            return std::string(buffer, r.ptr);
        };
        return "{" + number(p.x) + ", " + number(p.y) + "}";
    }

private:
    size_t Push(Value v)
    {
        m_objects.push_back(std::move(v));
        return m_objects.size() - 1;
    }
    size_t Class(const std::string& name)
    {
        const auto it = m_classes.find(name);
        if (it != m_classes.end())
            return it->second;
        const size_t index = Push(ValueDictionary{{"$classname", Value(name)},
                                                  {"$classes", Value(ValueArray{Value(name), Value("NSObject")})}});
        m_classes[name] = index;
        return index;
    }

    ValueArray m_objects;
    std::map<std::string, size_t> m_classes;
};

class Reader {
public:
    Reader(const ValueArray& objects, size_t budget)
        : m_objects(objects), m_visiting(objects.size(), false), m_budget(budget)
    {
    }

    std::optional<Value> Decode(const Value& reference, int depth)
    {
        const auto index = UidOf(reference);
        if (!index)
            return Fail("an object reference is malformed or out of range");
        if (depth > kMaxPropertyListNesting)
            return Fail("the archive nests too deeply");
        if (m_visiting[*index])
            return Fail("the archive refers to itself");
        // Shared objects are decoded once per reference: the budget stops a small
        // archive that refers to the same objects over and over from growing huge.
        if (m_budget == 0)
            return Fail("the archive refers to its objects too often");
        --m_budget;
        m_visiting[*index] = true;
        auto v = DecodeObject(m_objects[*index], depth);
        m_visiting[*index] = false;
        return v;
    }

    std::string error;

private:
    std::optional<Value> Fail(const char* why)
    {
        if (error.empty())
            error = why;
        return std::nullopt;
    }

    std::optional<size_t> UidOf(const Value& v) const
    {
        const ValueDictionary* d = v.Dictionary();
        if (!d || d->size() != 1)
            return std::nullopt;
        const auto it = d->find(kUidKey);
        if (it == d->end() || it->second.GetKind() != Value::Kind::Integer)
            return std::nullopt;
        const int64_t i = it->second.AsInteger();
        if (i < 0 || uint64_t(i) >= m_objects.size())
            return std::nullopt;
        return size_t(i);
    }

    std::optional<std::string> ClassName(const ValueDictionary& object) const
    {
        const auto it = object.find("$class");
        if (it == object.end())
            return std::nullopt;
        const auto index = UidOf(it->second);
        if (!index)
            return std::nullopt;
        const ValueDictionary* c = m_objects[*index].Dictionary();
        if (!c)
            return std::nullopt;
        const auto name = c->find("$classname");
        if (name == c->end() || !name->second.String())
            return std::nullopt;
        return *name->second.String();
    }

    const ValueArray* References(const ValueDictionary& object, const char* key) const
    {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : it->second.Array();
    }

    std::optional<Value> DecodeObject(const Value& object, int depth)
    {
        switch (object.GetKind()) {
        case Value::Kind::String:
            if (*object.String() == kNull)
                return Value();
            return object;
        case Value::Kind::Bool:
        case Value::Kind::Integer:
        case Value::Kind::Float:
        case Value::Kind::Double:
        case Value::Kind::Bytes: return object;
        case Value::Kind::Dictionary: break;
        default: return Fail("the archive holds a value of an unknown kind");
        }
        const ValueDictionary& d = *object.Dictionary();
        const auto name = ClassName(d);
        if (!name)
            return Fail("an archived object names no class");
        if (*name == "NSDictionary" || *name == "NSMutableDictionary") {
            const ValueArray* keys = References(d, "NS.keys");
            const ValueArray* objects = References(d, "NS.objects");
            if (!keys || !objects || keys->size() != objects->size())
                return Fail("a dictionary's keys and objects do not pair up");
            ValueDictionary out;
            for (size_t i = 0; i < keys->size(); ++i) {
                auto key = Decode((*keys)[i], depth + 1);
                if (!key)
                    return std::nullopt;
                if (!key->String())
                    return Fail("a dictionary key is not text");
                auto item = Decode((*objects)[i], depth + 1);
                if (!item)
                    return std::nullopt;
                out[*key->String()] = std::move(*item);
            }
            return Value(std::move(out));
        }
        if (*name == "NSArray" || *name == "NSMutableArray") {
            const ValueArray* objects = References(d, "NS.objects");
            if (!objects)
                return Fail("an array has no objects");
            ValueArray out;
            out.reserve(objects->size());
            for (const Value& r : *objects) {
                auto item = Decode(r, depth + 1);
                if (!item)
                    return std::nullopt;
                out.push_back(std::move(*item));
            }
            return Value(std::move(out));
        }
        if (*name == "NSString" || *name == "NSMutableString") {
            const auto it = d.find("NS.string");
            if (it == d.end() || !it->second.String())
                return Fail("a string object holds no text");
            return it->second;
        }
        if (*name == "NSData" || *name == "NSMutableData") {
            const auto it = d.find("NS.data");
            if (it == d.end() || !it->second.Bytes())
                return Fail("a data object holds no bytes");
            return it->second;
        }
        if (*name == "NSValue") {
            const auto special = d.find("NS.special");
            const auto text = d.find("NS.pointval");
            if (special == d.end() || special->second.AsInteger() != 1 || text == d.end() || !text->second.String())
                return Fail("only point values are read");
            const auto p = ParsePoint(*text->second.String());
            if (!p)
                return Fail("a point value is malformed");
            return Value(*p);
        }
        return Fail("the archive holds an object of a class that is not read");
    }

    static std::optional<Point> ParsePoint(std::string_view s)
    {
        const auto skip = [&] {
            while (!s.empty() && s.front() == ' ')
                s.remove_prefix(1);
        };
        const auto number = [&](double& out) {
            skip();
            const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
            if (r.ec != std::errc() || !std::isfinite(out))
                return false;
            s.remove_prefix(size_t(r.ptr - s.data()));
            skip();
            return true;
        };
        Point p;
        if (s.empty() || s.front() != '{')
            return std::nullopt;
        s.remove_prefix(1);
        if (!number(p.x) || s.empty() || s.front() != ',')
            return std::nullopt;
        s.remove_prefix(1);
        if (!number(p.y) || s != "}")
            return std::nullopt;
        return p;
    }

    const ValueArray& m_objects;
    std::vector<bool> m_visiting;
    size_t m_budget;
};

// Every reference takes at least this many bytes of text ({"CF$UID" = 0;}).
constexpr size_t kBytesPerReference = 8;
constexpr size_t kReferenceAllowance = 64;

} // namespace

std::optional<std::vector<uint8_t>> ArchivedDataWithRootObject(const Value& root)
{
    Writer writer;
    const auto top = writer.Add(root, 0);
    if (!top)
        return std::nullopt;
    const Value archive = ValueDictionary{{"$archiver", Value(kArchiver)},
                                          {"$version", Value(kArchiveVersion)},
                                          {"$top", Value(ValueDictionary{{"root", Uid(*top)}})},
                                          {"$objects", Value(std::move(writer).Objects())}};
    const auto text = WritePropertyList(archive);
    if (!text)
        return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<Value> UnarchivedRootObject(std::span<const uint8_t> bytes, std::string* error)
{
    const auto fail = [&](const std::string& why) -> std::optional<Value> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() > kMaxKeyedArchiveBytes)
        return fail("the archive is too large");
    std::string why;
    const auto list =
        ReadPropertyList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why);
    if (!list)
        return fail("not a keyed archive: " + why);
    const ValueDictionary* d = list->Dictionary();
    if (!d)
        return fail("not a keyed archive");
    const auto field = [&](const char* key) -> const Value* {
        const auto it = d->find(key);
        return it == d->end() ? nullptr : &it->second;
    };
    const Value* archiver = field("$archiver");
    const Value* objects = field("$objects");
    const Value* top = field("$top");
    if (!archiver || !archiver->String() || *archiver->String() != kArchiver || !objects || !objects->Array() ||
        !top || !top->Dictionary())
        return fail("not a keyed archive");
    const auto root = top->Dictionary()->find("root");
    if (root == top->Dictionary()->end())
        return fail("the archive has no root object");
    Reader reader(*objects->Array(), bytes.size() / kBytesPerReference + kReferenceAllowance);
    auto v = reader.Decode(root->second, 0);
    if (!v)
        return fail(reader.error);
    return v;
}

} // namespace QorPlatform::Foundation
