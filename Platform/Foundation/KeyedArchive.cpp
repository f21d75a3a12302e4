/*
 * Turns a graph of values and objects into a keyed archive, a property list whose flat object
 * table is linked by index, and reads it back. On writing, simple fields go straight into the
 * dictionary on top of a stack, while strings, colours, values and objects pass through State::Add
 * into the table, and FinishEncoding wraps both up. On reading, the constructor parses the text
 * and checks its outer form, then Decode follows references into the table. Each side keeps its
 * first failure, which voids the final result, so a caller can check once at the end.
 */
#include "Platform/Foundation/KeyedArchive.h"

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>

namespace QorPlatform::Foundation {

namespace {

constexpr const char kArchiver[] = "NSKeyedArchiver";
constexpr int64_t kArchiveVersion = 100000;
constexpr const char kUidKey[] = "CF$UID";
constexpr const char kNull[] = "$null";
constexpr const char kRootKey[] = "root";

// Every reference takes at least this many bytes of text ({"CF$UID" = 0;}).
constexpr size_t kBytesPerReference = 8;
// Spare decodes on top of the share that grows with the size, so that a very short archive has
// some room.
constexpr size_t kReferenceAllowance = 64;

// A reference is a dictionary with this single key; UidOf accepts no other shape.
Value Uid(size_t index) { return ValueDictionary{{kUidKey, Value(int64_t(index))}}; }

std::string Number(double d)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
    return std::string(buffer, r.ptr);
}

std::string PairText(double a, double b) { return "{" + Number(a) + ", " + Number(b) + "}"; }

// "{a, b}" and "{{a, b}, {c, d}}" as the platform writes points, sizes and rectangles.
class GeometryText {
public:
    // Only a view is held, so the text must outlive the parser.
    explicit GeometryText(std::string_view s) : m_s(s) {}

    // Each step consumes what it matches, and the chain stops at the first mismatch. The outputs
    // may be half filled by then, so they count only when the answer is true.
    bool Pair(double& a, double& b)
    {
        return Expect('{') && NumberAt(a) && Expect(',') && NumberAt(b) && Expect('}');
    }
    // "{{1, 2}, {3, 4}}" fills a to d with 1, 2, 3 and 4.
    bool Quad(double& a, double& b, double& c, double& d)
    {
        return Expect('{') && Pair(a, b) && Expect(',') && Pair(c, d) && Expect('}');
    }
    bool AtEnd()
    {
        Skip();
        return m_s.empty();
    }

private:
    void Skip()
    {
        while (!m_s.empty() && m_s.front() == ' ')
            m_s.remove_prefix(1);
    }
    bool Expect(char c)
    {
        Skip();
        if (m_s.empty() || m_s.front() != c)
            return false;
        m_s.remove_prefix(1);
        return true;
    }
    bool NumberAt(double& out)
    {
        Skip();
        const auto r = std::from_chars(m_s.data(), m_s.data() + m_s.size(), out);
        // from_chars also reads "inf" and "nan", which are no usable coordinates.
        if (r.ec != std::errc() || !std::isfinite(out))
            return false;
        m_s.remove_prefix(size_t(r.ptr - m_s.data()));
        return true;
    }
    std::string_view m_s;
};

// The whole text has to be the point: "{1, 2} x" gives nothing.
std::optional<Point> ParsePoint(std::string_view s)
{
    GeometryText t(s);
    Point p;
    if (!t.Pair(p.x, p.y) || !t.AtEnd())
        return std::nullopt;
    return p;
}

// The components as text separated by spaces, held as bytes: opaque red becomes "1 0 0 1".
std::vector<uint8_t> ColourBytes(Colour c)
{
    const std::string text = Number(c.red) + " " + Number(c.green) + " " + Number(c.blue) + " " + Number(c.alpha);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Takes three or four components between 0 and 1. "0.5 0 0" leaves the fourth at its preset 1, so
// the colour is opaque.
std::optional<Colour> ParseColour(const std::vector<uint8_t>& bytes)
{
    std::string_view s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Zero bytes at the end would otherwise be taken for the start of another number and fail the
    // parse.
    while (!s.empty() && s.back() == '\0')
        s.remove_suffix(1);
    double v[4] = {0, 0, 0, 1};
    int n = 0;
    while (!s.empty()) {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        if (s.empty())
            break;
        // Text is left after four components; this also keeps v[n] inside the array.
        if (n == 4)
            return std::nullopt;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v[n]);
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (r.ec != std::errc() || !(v[n] >= 0 && v[n] <= 1))
            return std::nullopt;
        s.remove_prefix(size_t(r.ptr - s.data()));
        ++n;
    }
    if (n < 3)
        return std::nullopt;
    return Colour{v[0], v[1], v[2], v[3]};
}

// Runs from the class itself up to the root; ClassName insists on that first entry when it reads
// the chain back.
std::vector<std::string> ClassChain(const ClassInfo& info)
{
    std::vector<std::string> chain;
    for (const ClassInfo* c = &info; c; c = c->Parent())
        chain.push_back(c->Name());
    return chain;
}

// The plain value class an archived object names ("NSMutableArray" is an array).
std::string PlainClass(const std::string& name)
{
    // `plain + 2` skips the two-letter prefix, so "NSArray" also matches "NSMutableArray".
    for (const char* plain : {kDictionaryClassName, kArrayClassName, kStringClassName, kDataClassName})
        if (name == plain || name == std::string("NSMutable") + (plain + 2))
            return plain;
    if (name == kValueClassName || name == kColourClassName)
        return name;
    // An empty answer sends DecodeObject on to the objects that decode themselves.
    return {};
}

} // namespace

// The number class belongs here although numbers are stored bare: DecodeObject checks numbers and
// booleans against that name.
AllowedClasses PropertyListClasses()
{
    return {kDictionaryClassName, kArrayClassName, kStringClassName, kDataClassName, kNumberClassName};
}

// ---- Writing ----

struct KeyedArchiver::State {
    // EncodeWithCoder takes the public coder, so the state needs a way back to it.
    KeyedArchiver* self = nullptr;
    // Values only: the value-graph form, which refuses objects and colours.
    bool valuesOnly = false;
    // Slot 0 is taken by the null entry from the start, which lets index 0 mean nil throughout.
    ValueArray objects{Value(kNull)};
    // Class name to the slot of its record, so that a class is described once however many objects
    // use it.
    std::map<std::string, size_t> classes;
    // Finished objects by address: a second reference to the same object gets the same slot, and
    // the sharing survives.
    std::map<const Object*, size_t> coded;
    // Objects whose EncodeWithCoder is still running; meeting one of them again means a cycle.
    std::set<const Object*> encoding;
    // The bottom dictionary becomes "$top"; above it lies one for each object being encoded, and
    // the Encode methods write into the last.
    std::vector<ValueDictionary> stack{ValueDictionary{}};
    std::string error;
    bool finished = false;

    // Later failures are often consequences of the first, so the first reason is the one reported.
    void Fail(std::string why)
    {
        if (error.empty())
            error = std::move(why);
    }

    // The table grows only at its end, so an index handed out stays right.
    size_t Push(Value v)
    {
        objects.push_back(std::move(v));
        return objects.size() - 1;
    }

    size_t Class(const std::string& name, const std::vector<std::string>& chain)
    {
        const auto it = classes.find(name);
        if (it != classes.end())
            return it->second;
        ValueArray names(chain.begin(), chain.end());
        const size_t index = Push(ValueDictionary{{"$classname", Value(name)}, {"$classes", Value(std::move(names))}});
        classes[name] = index;
        return index;
    }
    size_t PlainClassIndex(const char* name) { return Class(name, {name, "NSObject"}); }

    // Writes a value and what it holds, and returns its slot. Cases that cannot be archived break
    // out of the switch to the common failure below, while a nested failure returns at once with
    // its reason already recorded.
    std::optional<size_t> Add(const Value& v, int depth)
    {
        if (depth > kMaxPropertyListNesting) {
            Fail("the archive nests too deeply");
            return std::nullopt;
        }
        switch (v.GetKind()) {
        case Value::Kind::Nil: return 0;
        case Value::Kind::Bool:
        case Value::Kind::Integer:
        case Value::Kind::Float:
        case Value::Kind::Double:
        case Value::Kind::String:
        // Simple values are stored bare, without a class record.
        case Value::Kind::Bytes: return Push(v);
        case Value::Kind::Point: {
            const Point p = *v.Get<Point>();
            // The reader refuses coordinates that are not finite, so they are stopped here.
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                break;
            return Push(ValueDictionary{{"NS.special", Value(int64_t(1))},
                                        {"NS.pointval", Value(PairText(p.x, p.y))},
                                        {"$class", Uid(PlainClassIndex(kValueClassName))}});
        }
        case Value::Kind::Colour:
            if (valuesOnly)
                break;
            return Push(ValueDictionary{{"NSColorSpace", Value(int64_t(1))},
                                        {"NSRGB", Value(ColourBytes(*v.Get<Colour>()))},
                                        {"$class", Uid(PlainClassIndex(kColourClassName))}});
        case Value::Kind::Array: {
            // Items are stored before their array. For an array of 5 and 7, the items take slots 1
            // and 2, the class record 3 and the array 4, and the reference to it is {"CF$UID" =
            // 4;}.
            ValueArray refs;
            for (const Value& item : *v.Array()) {
                const auto r = Add(item, depth + 1);
                if (!r)
                    return std::nullopt;
                refs.push_back(Uid(*r));
            }
            return Push(ValueDictionary{{"NS.objects", Value(std::move(refs))},
                                        {"$class", Uid(PlainClassIndex(kArrayClassName))}});
        }
        case Value::Kind::Dictionary: {
            ValueArray keys, items;
            for (const auto& [key, item] : *v.Dictionary()) {
                const auto r = Add(item, depth + 1);
                if (!r)
                    return std::nullopt;
                // Each key gets a string entry of its own, and keys[i] belongs to items[i]; the
                // reader relies on both lists having the same length.
                keys.push_back(Uid(Push(Value(key))));
                items.push_back(Uid(*r));
            }
            return Push(ValueDictionary{{"NS.keys", Value(std::move(keys))},
                                        {"NS.objects", Value(std::move(items))},
                                        {"$class", Uid(PlainClassIndex(kDictionaryClassName))}});
        }
        case Value::Kind::Object:
            if (valuesOnly)
                break;
            return AddObject(v.AsObject(), depth);
        default: break;
        }
        Fail("a value of this kind cannot be archived");
        return std::nullopt;
    }

    // Lets an object write its own fields through the public coder, then stores them as a
    // dictionary. Objects nested in it come back here through SetReference, so this runs
    // recursively.
    std::optional<size_t> AddObject(const std::shared_ptr<Object>& object, int depth)
    {
        if (!object)
            return 0;
        const auto known = coded.find(object.get());
        if (known != coded.end())
            return known->second;
        const auto* coding = dynamic_cast<const Coding*>(object.get());
        const ClassInfo& info = object->Class();
        if (!coding) {
            Fail("objects of the class " + info.Name() + " cannot be archived");
            return std::nullopt;
        }
        // The object was reached again from inside its own encoding; without this stop the
        // recursion would go on until the depth limit.
        if (!encoding.insert(object.get()).second) {
            Fail("an object of the class " + info.Name() + " contains itself");
            return std::nullopt;
        }
        // The slot is reserved before the fields are written, because they push entries of their
        // own; it is filled in once they are complete.
        const size_t index = Push(Value());
        stack.emplace_back();
        // EncodeWithCoder takes no depth, so the depth travels in the state and is restored for
        // the fields that follow in the enclosing object.
        const int savedDepth = currentDepth;
        currentDepth = depth + 1;
        coding->EncodeWithCoder(*self);
        currentDepth = savedDepth;
        ValueDictionary fields = std::move(stack.back());
        stack.pop_back();
        encoding.erase(object.get());
        // The reserved slot still holds nil at this point, which is harmless as a failed archive
        // is not written out.
        if (!error.empty())
            return std::nullopt;
        // Set after the object's own fields, so that a field of the same name cannot replace the
        // class reference.
        fields["$class"] = Uid(Class(info.Name(), ClassChain(info)));
        objects[index] = Value(std::move(fields));
        // Entered only now that the object is complete; until then `encoding` is what recognises
        // it.
        coded[object.get()] = index;
        return index;
    }

    // Stores a field in the dictionary of the object being encoded, or in the top one. A key used
    // twice keeps its later value.
    void Set(const std::string& key, Value v)
    {
        if (finished) {
            Fail("the archive was already finished");
            return;
        }
        stack.back()[key] = std::move(v);
    }

    // Adds the value to the table and stores just the reference under the key. After a failure it
    // does nothing, which spares the work on an archive that is already lost.
    void SetReference(const Value& v, const std::string& key)
    {
        if (!error.empty())
            return;
        const auto index = Add(v, currentDepth);
        if (index)
            Set(key, Uid(*index));
    }

    // Nesting level of the dictionary on top of the stack: 0 for the top one, and one more than
    // its own level inside an object.
    int currentDepth = 0;
};

KeyedArchiver::KeyedArchiver() : m_state(std::make_unique<State>()) { m_state->self = this; }
// Defined here because deleting the state needs its complete type.
KeyedArchiver::~KeyedArchiver() = default;

void KeyedArchiver::EncodeBool(bool value, const std::string& key) { m_state->Set(key, Value(value)); }
void KeyedArchiver::EncodeInt32(int32_t value, const std::string& key) { m_state->Set(key, Value(int64_t(value))); }
void KeyedArchiver::EncodeInt64(int64_t value, const std::string& key) { m_state->Set(key, Value(value)); }
void KeyedArchiver::EncodeFloat(float value, const std::string& key) { m_state->Set(key, Value(value)); }
void KeyedArchiver::EncodeDouble(double value, const std::string& key) { m_state->Set(key, Value(value)); }
// Copies the bytes into the field itself; like numbers and geometry they take no slot in the
// table, so DecodeBytes reads them without a reference.
void KeyedArchiver::EncodeBytes(std::span<const uint8_t> bytes, const std::string& key)
{
    m_state->Set(key, Value(std::vector<uint8_t>(bytes.begin(), bytes.end())));
}
// Text goes through the table, since DecodeString expects a reference and not a bare string.
void KeyedArchiver::EncodeString(const std::string& utf8, const std::string& key) { m_state->SetReference(Value(utf8), key); }
void KeyedArchiver::EncodePoint(Point p, const std::string& key) { m_state->Set(key, Value(PairText(p.x, p.y))); }
void KeyedArchiver::EncodeSize(Size s, const std::string& key) { m_state->Set(key, Value(PairText(s.width, s.height))); }
void KeyedArchiver::EncodeRect(Rect r, const std::string& key)
{
    // Origin first, then size: "{{1, 2}, {3, 4}}", the form GeometryText::Quad reads.
    m_state->Set(key, Value("{" + PairText(r.origin.x, r.origin.y) + ", " + PairText(r.size.width, r.size.height) + "}"));
}
void KeyedArchiver::EncodeColour(Colour c, const std::string& key) { m_state->SetReference(Value(c), key); }
void KeyedArchiver::EncodeValue(const Value& value, const std::string& key) { m_state->SetReference(value, key); }
void KeyedArchiver::EncodeObject(const std::shared_ptr<Object>& object, const std::string& key)
{
    m_state->SetReference(Value(object), key);
}
void KeyedArchiver::FailWithError(std::string reason) { m_state->Fail(std::move(reason)); }
bool KeyedArchiver::Failed() const { return !m_state->error.empty(); }

// Ends the archive. The top dictionary and the table are moved out, so an archiver gives its data
// once; a second call, or a field set afterwards, fails.
std::optional<std::vector<uint8_t>> KeyedArchiver::FinishEncoding(std::string* error)
{
    State& s = *m_state;
    // An earlier failure is left as the reason instead of being covered by this one.
    if (s.finished && s.error.empty())
        s.Fail("the archive was already finished");
    s.finished = true;
    if (s.error.empty()) {
        const Value archive = ValueDictionary{{"$archiver", Value(kArchiver)},
                                              {"$version", Value(kArchiveVersion)},
                                              {"$top", Value(std::move(s.stack.front()))},
                                              {"$objects", Value(std::move(s.objects))}};
        if (auto text = WritePropertyList(archive))
            return std::vector<uint8_t>(text->begin(), text->end());
        s.Fail("the archive holds a number that cannot be written");
    }
    if (error)
        *error = s.error;
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> KeyedArchiver::ArchivedData(const Value& root, std::string* error)
{
    KeyedArchiver archiver;
    archiver.EncodeValue(root, kRootKey);
    return archiver.FinishEncoding(error);
}

// Writes the value-graph form: objects and colours anywhere in the root make the result empty. The
// flag has to be set before the root is encoded, as Add consults it on the way.
std::optional<std::vector<uint8_t>> ArchivedDataWithRootObject(const Value& root)
{
    KeyedArchiver archiver;
    archiver.m_state->valuesOnly = true;
    archiver.EncodeValue(root, kRootKey);
    return archiver.FinishEncoding();
}

// ---- Reading ----

struct KeyedUnarchiver::State {
    // Handed to MakeDecoded, so that an object can read its fields through the public coder.
    KeyedUnarchiver* self = nullptr;
    Value archive; // keeps the object table alive
    // Points into `archive`, and stays null when the constructor refused the input; Decode must
    // not run in that state.
    const ValueArray* objects = nullptr;
    // Field dictionaries borrowed from `archive`: "$top" at the bottom, then one for each object
    // being decoded. Field looks in the last.
    std::vector<const ValueDictionary*> stack;
    // One flag per slot, set while that slot is on the path from the root to the current value.
    std::vector<bool> visiting;
    // Objects that decoded themselves, by slot, so that two references give one shared object.
    // Plain arrays, dictionaries and texts are not kept here.
    std::map<size_t, std::shared_ptr<Object>> decoded;
    // Decodes still permitted, set from the size of the archive.
    size_t budget = 0;
    int depth = 0;
    std::string error;
    // The value graph alone: no colours and no coded objects, any plain class.
    bool valuesOnly = false;

    // Returns nil so that a decoding step can record its reason and leave in one statement.
    Value Fail(std::string why)
    {
        if (error.empty())
            error = std::move(why);
        return Value();
    }
    bool Ok() const { return error.empty(); }

    // The slot a reference names, or nothing unless it is a dictionary with one integer entry
    // within the table. This check is what permits the unchecked indexing of `objects` and
    // `visiting` afterwards.
    std::optional<size_t> UidOf(const Value& v) const
    {
        const ValueDictionary* d = v.Dictionary();
        if (!d || d->size() != 1)
            return std::nullopt;
        const auto it = d->find(kUidKey);
        if (it == d->end() || it->second.GetKind() != Value::Kind::Integer)
            return std::nullopt;
        const int64_t i = it->second.AsInteger();
        if (i < 0 || uint64_t(i) >= objects->size())
            return std::nullopt;
        return size_t(i);
    }

    // Null for a missing key, which the Decode methods turn into a default instead of a failure.
    // The stack is empty after a refused archive.
    const Value* Field(const std::string& key) const
    {
        if (stack.empty())
            return nullptr;
        const auto it = stack.back()->find(key);
        return it == stack.back()->end() ? nullptr : &it->second;
    }

    // The class an archived object names, with its chain checked.
    std::optional<std::string> ClassName(const ValueDictionary& object)
    {
        const auto it = object.find("$class");
        if (it == object.end())
            return std::nullopt;
        const auto index = UidOf(it->second);
        if (!index)
            return std::nullopt;
        const ValueDictionary* c = (*objects)[*index].Dictionary();
        if (!c)
            return std::nullopt;
        const auto name = c->find("$classname");
        if (name == c->end() || !name->second.String() || name->second.String()->empty())
            return std::nullopt;
        const auto chain = c->find("$classes");
        // The chain may be absent. When present it must start with the class's own name and list
        // texts without a repeat, as a repeat would mean the chain loops.
        if (chain != c->end()) {
            const ValueArray* names = chain->second.Array();
            std::set<std::string> seen;
            bool ok = names && !names->empty() && (*names)[0] == name->second;
            for (size_t i = 0; ok && i < names->size(); ++i)
                ok = (*names)[i].String() && seen.insert(*(*names)[i].String()).second;
            if (!ok) {
                Fail("the class chain of " + *name->second.String() + " is malformed or loops");
                return std::nullopt;
            }
        }
        return *name->second.String();
    }

    // A null set lets any plain class pass; DecodeCoded treats it the other way and refuses.
    bool Allows(const AllowedClasses* allowed, const std::string& plain) const
    {
        return !allowed || std::find(allowed->begin(), allowed->end(), plain) != allowed->end();
    }

    Value Refuse(const std::string& name) { return Fail("the archive holds an object of the class " + name + ", which is not allowed here"); }

    // The object a reference names, its class and its contents' classes allowed (a null
    // set: the value graph's classes).
    Value Decode(const Value& reference, const AllowedClasses* allowed)
    {
        const auto index = UidOf(reference);
        if (!index)
            return Fail("an object reference is malformed or out of range");
        if (depth >= kMaxPropertyListNesting)
            return Fail("the archive nests too deeply");
        // An array in slot 3 that holds a reference to slot 3 ends here instead of recursing.
        if (visiting[*index])
            return Fail("the archive refers to itself");
        const auto cached = decoded.find(*index);
        // Handing out an object already made costs nothing from the budget.
        if (cached != decoded.end())
            return Value(cached->second);
        // Shared values are decoded once per reference: the budget stops a small archive
        // that refers to the same objects over and over from growing huge.
        if (budget == 0)
            return Fail("the archive refers to its objects too often");
        // The flag and the depth are undone after the decode, so that two siblings may refer to
        // the same slot; only a slot inside itself counts as a cycle.
        --budget;
        visiting[*index] = true;
        ++depth;
        Value v = DecodeObject(*index, allowed);
        --depth;
        visiting[*index] = false;
        return Ok() ? v : Value();
    }

    // Reads one slot. Bare values are checked by kind; a dictionary stands for an object, whose
    // class decides between the plain forms below and DecodeCoded.
    Value DecodeObject(size_t index, const AllowedClasses* allowed)
    {
        const Value& object = (*objects)[index];
        switch (object.GetKind()) {
        case Value::Kind::String:
            // The null entry reads as nil and needs no allowed class.
            if (*object.String() == kNull)
                return Value();
            return Allows(allowed, kStringClassName) ? object : Refuse(kStringClassName);
        case Value::Kind::Bool:
        case Value::Kind::Integer:
        case Value::Kind::Float:
        case Value::Kind::Double: return Allows(allowed, kNumberClassName) ? object : Refuse(kNumberClassName);
        case Value::Kind::Bytes: return Allows(allowed, kDataClassName) ? object : Refuse(kDataClassName);
        case Value::Kind::Dictionary: break;
        default: return Fail("the archive holds a value of an unknown kind");
        }
        const ValueDictionary& d = *object.Dictionary();
        const auto name = ClassName(d);
        // ClassName may already have recorded a more exact reason, which is then kept.
        if (!name)
            return Fail(error.empty() ? "an archived object names no class" : error);
        const std::string plain = PlainClass(*name);
        if (plain.empty())
            return DecodeCoded(index, d, *name, allowed);
        if (!Allows(allowed, plain) || (valuesOnly && plain == kColourClassName))
            return valuesOnly ? Fail("the archive holds an object of a class that is not read") : Refuse(*name);
        const auto field = [&](const char* key) -> const Value* {
            const auto it = d.find(key);
            return it == d.end() ? nullptr : &it->second;
        };
        if (plain == kDictionaryClassName) {
            const Value* keys = field("NS.keys");
            const Value* items = field("NS.objects");
            // Keys and objects are paired by position, so lists of different length have no
            // meaning.
            if (!keys || !items || !keys->Array() || !items->Array() || keys->Array()->size() != items->Array()->size())
                return Fail("a dictionary's keys and objects do not pair up");
            ValueDictionary out;
            for (size_t i = 0; i < keys->Array()->size(); ++i) {
                // Keys are read with a null set: their text needs no permission of its own, and an
                // object that decodes itself is refused as a key.
                const Value key = Decode((*keys->Array())[i], nullptr);
                if (!Ok())
                    return Value();
                if (!key.String())
                    return Fail("a dictionary key is not text");
                Value item = Decode((*items->Array())[i], allowed);
                if (!Ok())
                    return Value();
                // When two keys read as the same text, the later item stays.
                out[*key.String()] = std::move(item);
            }
            return Value(std::move(out));
        }
        if (plain == kArrayClassName) {
            const Value* items = field("NS.objects");
            if (!items || !items->Array())
                return Fail("an array has no objects");
            ValueArray out;
            out.reserve(items->Array()->size());
            for (const Value& r : *items->Array()) {
                out.push_back(Decode(r, allowed));
                if (!Ok())
                    return Value();
            }
            return Value(std::move(out));
        }
        if (plain == kStringClassName) {
            const Value* text = field("NS.string");
            if (!text || !text->String())
                return Fail("a string object holds no text");
            return *text;
        }
        if (plain == kDataClassName) {
            const Value* bytes = field("NS.data");
            if (!bytes || !bytes->Bytes())
                return Fail("a data object holds no bytes");
            return *bytes;
        }
        if (plain == kColourClassName) {
            const Value* rgb = field("NSRGB");
            const auto c = rgb && rgb->Bytes() ? ParseColour(*rgb->Bytes()) : std::nullopt;
            if (!c)
                return Fail("a colour object holds no readable components");
            return Value(*c);
        }
        // What remains is the value class, of which the form written by Add for points is read:
        // "NS.special" of 1 with the text in "NS.pointval".
        const Value* special = field("NS.special");
        const Value* text = field("NS.pointval");
        if (!special || special->AsInteger() != 1 || !text || !text->String())
            return Fail("only point values are read");
        const auto p = ParsePoint(*text->String());
        if (!p)
            return Fail("a point value is malformed");
        return Value(*p);
    }

    // Makes an object of a class that decodes itself. The name is looked up in this program's own
    // class registry, and the ancestry comes from there; the chain written in the archive has no
    // say in it.
    Value DecodeCoded(size_t index, const ValueDictionary& d, const std::string& name, const AllowedClasses* allowed)
    {
        if (valuesOnly)
            return Fail("the archive holds an object of a class that is not read");
        const ClassInfo* info = ClassInfo::Named(name);
        bool ok = false;
        if (info && allowed)
            for (const std::string& a : *allowed)
                if (const ClassInfo* c = ClassInfo::Named(a); c && info->IsSubclassOf(*c))
                    ok = true;
        if (!ok)
            return Refuse(name);
        if (!info->CanDecode())
            return Fail("objects of the class " + name + " cannot be read from an archive");
        // From here the public Decode methods read this object's fields. The pop below must follow
        // on the failing path too, or the enclosing object would read the wrong dictionary.
        stack.push_back(&d);
        std::shared_ptr<Object> object;
        try {
            object = info->MakeDecoded(*self);
        } catch (const std::exception& e) {
            Fail("decoding " + name + " failed: " + e.what());
        }
        stack.pop_back();
        // The object may have been made even though one of its fields failed; it is dropped in
        // that case.
        if (!Ok())
            return Value();
        if (!object)
            return Fail("decoding " + name + " made nothing");
        // Kept only once complete; a reference met during the decode is caught by `visiting`
        // instead.
        decoded[index] = object;
        return Value(object);
    }

    // A number of the object being decoded; 0 when missing.
    const Value* NumberField(const std::string& key)
    {
        const Value* v = Field(key);
        if (!v)
            return nullptr;
        // A missing number is tolerated, one of the wrong kind fails the whole archive.
        if (!v->IsNumber()) {
            Fail("the key \"" + key + "\" holds no number");
            return nullptr;
        }
        return v;
    }

    // `what` merely names the expected thing in the failure text. The pointer leads into the
    // archive and lives as long as it does.
    const std::string* TextField(const std::string& key, const char* what)
    {
        const Value* v = Field(key);
        if (!v)
            return nullptr;
        if (!v->String()) {
            Fail("the key \"" + key + "\" holds no " + what);
            return nullptr;
        }
        return v->String();
    }
};

// Parses the bytes and checks the outer form without decoding any object yet. It does not throw
// for a malformed archive: the failure is recorded, and the Decode methods then give defaults.
KeyedUnarchiver::KeyedUnarchiver(std::span<const uint8_t> bytes) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.self = this;
    // Checked before parsing, so that an oversized input costs no parse.
    if (bytes.size() > kMaxKeyedArchiveBytes) {
        s.Fail("the archive is too large");
        return;
    }
    std::string why;
    auto list = ReadPropertyList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why);
    if (!list) {
        s.Fail("not a keyed archive: " + why);
        return;
    }
    s.archive = std::move(*list);
    const ValueDictionary* d = s.archive.Dictionary();
    const auto field = [&](const char* key) -> const Value* {
        if (!d)
            return nullptr;
        const auto it = d->find(key);
        return it == d->end() ? nullptr : &it->second;
    };
    const Value* archiver = field("$archiver");
    const Value* objects = field("$objects");
    const Value* top = field("$top");
    if (!archiver || !archiver->String() || *archiver->String() != kArchiver || !objects || !objects->Array() || !top ||
        !top->Dictionary()) {
        s.Fail("not a keyed archive");
        return;
    }
    // Taken after the list was moved into the state, so that the pointers lead into the copy that
    // stays.
    s.objects = objects->Array();
    s.visiting.assign(s.objects->size(), false);
    s.stack.push_back(top->Dictionary());
    // 800 bytes give 800 / 8 + 64 = 164 decodes, so the work stays in proportion to the input even
    // when its references multiply.
    s.budget = bytes.size() / kBytesPerReference + kReferenceAllowance;
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

bool KeyedUnarchiver::ContainsValueForKey(const std::string& key) const { return m_state->Field(key) != nullptr; }

bool KeyedUnarchiver::DecodeBool(const std::string& key)
{
    const Value* v = m_state->NumberField(key);
    return v && v->AsBool();
}

// Reads 64 bits first and fails on a value that does not fit, rather than cutting it to 32.
int32_t KeyedUnarchiver::DecodeInt32(const std::string& key)
{
    const int64_t v = DecodeInt64(key);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        FailWithError("the key \"" + key + "\" holds a number too large for 32 bits");
        return 0;
    }
    return int32_t(v);
}

int64_t KeyedUnarchiver::DecodeInt64(const std::string& key)
{
    const Value* v = m_state->NumberField(key);
    if (!v)
        return 0;
    // Floating numbers are accepted and cut toward zero: 2.9 gives 2.
    if (v->GetKind() == Value::Kind::Float || v->GetKind() == Value::Kind::Double) {
        const double d = v->AsDouble();
        // Converting a double outside the 64-bit range is undefined, so the limits lie slightly
        // inside it; the negated test also catches NaN.
        if (!(d >= -9.2e18 && d <= 9.2e18)) {
            FailWithError("the key \"" + key + "\" holds a number out of range");
            return 0;
        }
        return int64_t(d);
    }
    return v->AsInteger();
}

float KeyedUnarchiver::DecodeFloat(const std::string& key) { return float(DecodeDouble(key)); }

double KeyedUnarchiver::DecodeDouble(const std::string& key)
{
    const Value* v = m_state->NumberField(key);
    return v ? v->AsDouble() : 0;
}

// Expects the bytes in the field itself, as EncodeBytes stores them, and returns a copy. A missing
// key gives no bytes without failing.
std::vector<uint8_t> KeyedUnarchiver::DecodeBytes(const std::string& key)
{
    const Value* v = m_state->Field(key);
    if (!v)
        return {};
    if (!v->Bytes()) {
        FailWithError("the key \"" + key + "\" holds no bytes");
        return {};
    }
    return *v->Bytes();
}

std::string KeyedUnarchiver::DecodeString(const std::string& key)
{
    // A missing key, nil and a failure all give the empty string; Failed tells the last from the
    // others.
    const Value v = DecodeObjectOfClasses({kStringClassName}, key);
    return v.String() ? *v.String() : std::string();
}

Point KeyedUnarchiver::DecodePoint(const std::string& key)
{
    const std::string* text = m_state->TextField(key, "point");
    Point p;
    if (text && !(GeometryText(*text).Pair(p.x, p.y)))
        FailWithError("the key \"" + key + "\" holds no point");
    // After any failure, even an earlier one, the default is returned, so half-read coordinates do
    // not get out.
    return m_state->Ok() ? p : Point{};
}

Size KeyedUnarchiver::DecodeSize(const std::string& key)
{
    const std::string* text = m_state->TextField(key, "size");
    Size s;
    if (text && !(GeometryText(*text).Pair(s.width, s.height)))
        FailWithError("the key \"" + key + "\" holds no size");
    return m_state->Ok() ? s : Size{};
}

Rect KeyedUnarchiver::DecodeRect(const std::string& key)
{
    const std::string* text = m_state->TextField(key, "rectangle");
    Rect r;
    if (text && !(GeometryText(*text).Quad(r.origin.x, r.origin.y, r.size.width, r.size.height)))
        FailWithError("the key \"" + key + "\" holds no rectangle");
    return m_state->Ok() ? r : Rect{};
}

Colour KeyedUnarchiver::DecodeColour(const std::string& key)
{
    const Value v = DecodeObjectOfClasses({kColourClassName}, key);
    // Without a readable colour the default one is returned.
    return v.Get<Colour>() ? *v.Get<Colour>() : Colour{};
}

// The entry point for objects with nested objects: a decoding constructor calls it for its fields,
// and the depth, budget and cycle flags carry on from the enclosing decode.
Value KeyedUnarchiver::DecodeObjectOfClasses(const AllowedClasses& allowed, const std::string& key)
{
    State& s = *m_state;
    // Must come before UidOf, which would otherwise use the null table of a refused archive.
    if (!s.Ok())
        return Value();
    const Value* v = s.Field(key);
    if (!v)
        return Value();
    if (!s.UidOf(*v))
        return s.Fail("the key \"" + key + "\" holds no object, or a reference out of range");
    return s.Decode(*v, &allowed);
}

void KeyedUnarchiver::FailWithError(std::string reason) { m_state->Fail(std::move(reason)); }
bool KeyedUnarchiver::Failed() const { return !m_state->Ok(); }
const std::string& KeyedUnarchiver::Error() const { return m_state->error; }

// Nothing means failure, with the reason in `error`; a root that is nil succeeds and comes back as
// a nil value.
std::optional<Value> UnarchivedObjectOfClasses(const AllowedClasses& allowed, std::span<const uint8_t> bytes,
                                               std::string* error)
{
    KeyedUnarchiver coder(bytes);
    // A missing key alone would decode as nil without failing, so a missing root is turned into a
    // failure here.
    if (!coder.Failed() && !coder.ContainsValueForKey(kRootKey))
        coder.FailWithError("the archive has no root object");
    Value root = coder.DecodeObjectOfClasses(allowed, kRootKey);
    if (coder.Failed()) {
        if (error)
            *error = coder.Error();
        return std::nullopt;
    }
    return root;
}

// Reads the value-graph form that ArchivedDataWithRootObject writes. With the flag set, colours
// and objects that decode themselves are refused, and the null set admits the remaining plain
// classes.
std::optional<Value> UnarchivedRootObject(std::span<const uint8_t> bytes, std::string* error)
{
    KeyedUnarchiver coder(bytes);
    coder.m_state->valuesOnly = true;
    if (!coder.Failed() && !coder.ContainsValueForKey(kRootKey))
        coder.FailWithError("the archive has no root object");
    Value root;
    if (!coder.Failed()) {
        // Not null, because a missing root has already been recorded as a failure above.
        const Value* ref = coder.m_state->Field(kRootKey);
        root = coder.m_state->Decode(*ref, nullptr);
    }
    if (coder.Failed()) {
        if (error)
            *error = coder.Error();
        return std::nullopt;
    }
    return root;
}

} // namespace QorPlatform::Foundation
