/*
 * Converts between a shape list and a compact text such as "C,{A,F*}", in which letters name
 * object types, braces a group and '*' a selected entry. MakeDesignByStrT splits the text at
 * commas, strips the markers from each token, reads its key and builds the object through an
 * ObjectMaker; group names and colour codes come from separate lists, used up in order. Stringize
 * goes the other way and writes the design, the group names and the colour serial numbers as three
 * lines. Both directions share the table in Lookup::lu, so a type without an entry there can be
 * neither read nor written.
 */
#include "CanFileManager/ShapeListTextForm.h"

#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/MyObjectWrapper.h"
#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/OneObjComposite.h"

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace ShapeListObjects {

namespace Lookup {
// Keys have one or two letters. Reading stops at the first match, so a one-letter key must not
// also begin a two-letter one: adding "t" would make "tS", "tF", "tR" and "tM" unreadable. Each
// type appears once, which lets KeyOf go back from type to key.
const std::vector<Key>& lu()
{
    using T = ObjectTypes;
    static const std::vector<Key> table = {
        {"C", T::ColourStitch},    {"R", T::RunningStitch},      {"M", T::MotifLine},       {"D", T::DoubleStitch},
        {"F", T::FillStitch},      {"A", T::Alignment},          {"S", T::StopStitch},      {"N", T::NormalStitch},
        {"X", T::Area},            {"o", T::NoObject},           {"Y", T::ContinuousSatinLike},
        {"tS", T::ContinuousSatin}, {"tF", T::FeatheredSatin},   {"tR", T::RichelieuBars},  {"tM", T::TaperedMotifs},
        {"T", T::TripleStitch},    {"Q", T::AppliqueDrawing},    {"st", T::SpecialityFill0}, {"sr", T::SpecialityFill1},
        {"sc", T::SpecialityFill2}, {"ss", T::SpecialityFill3},
    };
    return table;
}
} // namespace Lookup

namespace {

// The bit of the wrapper's flags that '*' stands for. Stringize tests just this bit, so other
// flags do not show in the text.
constexpr uint32_t kSelected = 0x80;

[[noreturn]] void UnknownType() { throw std::runtime_error("Unknown Type!"); }

const Lookup::Key* Find(const std::string& key)
{
    for (const auto& e : Lookup::lu())
        if (key == e.key)
            return &e;
    return nullptr;
}

const char* KeyOf(ObjectTypes type)
{
    for (const auto& e : Lookup::lu())
        if (e.type == type)
            return e.key;
    UnknownType();
}

// Z and z are outside the range and end a key, as do digits and signs. A new key must keep to
// these letters.
bool IsKeyLetter(char c) { return (c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y'); }

// Takes the key off the front of the token.
ObjectTypes ReadKey(std::string& token)
{
    std::string key;
    size_t taken = 0;
    // The key grows until the table knows it. In "tSF" the 't' has no entry, "tS" has, and "F"
    // stays in the token as the next key. Two letters without a match, or no letter at all, end in
    // UnknownType.
    while (key.size() < 2 && taken < token.size() && IsKeyLetter(token[taken])) {
        key += token[taken++];
        if (Find(key))
            break;
    }
    token.erase(0, taken);
    const Lookup::Key* found = Find(key);
    if (!found)
        UnknownType();
    return found->type;
}

// A fixed 64-bit hash (FNV-1a) of the code: the same code always gives the same colour.
uint64_t Hash(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    // Going through unsigned char keeps bytes above 127 from being sign-extended into the high
    // bits, which would make the result depend on the platform's char.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::unique_ptr<MyObject> FromFactory(ObjectTypes type)
{
    // No object is asked for here, so null is the proper answer; MakeOrThrow accepts null for this
    // type alone.
    if (type == ObjectTypes::NoObject)
        return nullptr;
    return Factory::FactorySingleton::instance().Create(uint32_t(type));
}

// A key whose class is not registered is as unknown as one without an entry: the
// design would silently lose that entry.
std::unique_ptr<MyObject> MakeOrThrow(const ObjectMaker& make, ObjectTypes type)
{
    auto object = make(type);
    if (!object && type != ObjectTypes::NoObject)
        UnknownType();
    return object;
}

struct AreaPartsSeen {
    bool hasFill;
    const MyObject* fill;
    bool hasLine;
    const MyObject* line;
};

// Empty for an object without the parts view. The pointers still belong to the object and last no
// longer than it does.
QorSoftware::optional<AreaPartsSeen> AreaParts(const MyObject& object)
{
    if (const auto* view = dynamic_cast<const IAreaPartsView*>(&object))
        return AreaPartsSeen{view->HasFill(), view->GetFillObject(), view->HasLine(), view->GetLineObject()};
    return {};
}

// Composites do not nest: a part is a plain object, which also bounds the depth.
bool IsComposite(ObjectTypes type) { return type == ObjectTypes::Area || type == ObjectTypes::ContinuousSatinLike; }

ObjectTypes ReadPartKey(std::string& token, const char* formatError)
{
    const ObjectTypes type = ReadKey(token);
    if (IsComposite(type))
        throw std::runtime_error(formatError);
    return type;
}

constexpr const char* kAreaFormat = "Bad format in Area - should be like X-AB";
constexpr const char* kSatinLikeFormat = "Bad format in ContinuousSatinLike - should be like Y-t?";

// Reads the fill key, then the line key, from what follows the X: "-FR" gives a fill stitch area
// with a running stitch line, and "-oR" gives a line without a fill. An X with nothing after it
// makes at() throw std::out_of_range.
std::shared_ptr<MyObject> ReadArea(std::string& token, const ObjectMaker& make)
{
    if (token.at(0) != '-')
        throw std::runtime_error(kAreaFormat);
    token.erase(0, 1);
    const ObjectTypes fillType = ReadPartKey(token, kAreaFormat);
    auto fill = MakeOrThrow(make, fillType);
    // Has to follow the fill key, since each read takes its own letters off the front of the
    // token.
    const ObjectTypes lineType = ReadPartKey(token, kAreaFormat);
    auto line = MakeOrThrow(make, lineType);
    IAreaObjectsFactory* areas = GetAreaObjectsFactory();
    if (!areas)
        UnknownType();
    // Stitching lines closed, as in the factory's default area.
    std::shared_ptr<MyObject> area = areas->MakeArea(std::move(fill), fillType != ObjectTypes::NoObject,
                                                     std::move(line), lineType != ObjectTypes::NoObject, true);
    // The finished area is asked which parts it really holds, because a part can be turned down
    // without an error from MakeArea.
    const auto parts = area ? AreaParts(*area) : QorSoftware::optional<AreaPartsSeen>();
    if (!parts)
        UnknownType();
    // An area takes only closed shapes as its fill part.
    if ((fillType != ObjectTypes::NoObject && !parts->fill) || (lineType != ObjectTypes::NoObject && !parts->line))
        throw std::runtime_error(kAreaFormat);
    return area;
}

std::shared_ptr<MyObject> ReadSatinLike(std::string& token, const ObjectMaker& make)
{
    if (token.at(0) != '-')
        throw std::runtime_error(kSatinLikeFormat);
    token.erase(0, 1);
    // For "Y-o" the wrapper is given a null part, and TokenOf writes a wrapper without an inner
    // object as "Y-o" again.
    return std::make_shared<SContinuousSatinLike>(MakeOrThrow(make, ReadPartKey(token, kSatinLikeFormat)));
}

// Spaces, tabs and newlines are dropped even inside a token, and empty fields are skipped: "C,,
// A," gives "C" and "A". No token is therefore empty, which the caller relies on when it looks at
// front().
std::vector<std::string> Tokens(const std::string& design)
{
    std::string line;
    for (char c : design)
        if (c != ' ' && c != '\t' && c != '\n')
            line += c;
    std::vector<std::string> tokens;
    for (size_t start = 0; start <= line.size();) {
        // Without a further comma, find gives npos and the minimum turns that into the end of the
        // line. The next start is then past the end and the loop stops.
        const size_t comma = std::min(line.find(',', start), line.size());
        if (comma > start)
            tokens.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    return tokens;
}

// Needs both the flag and the pointer, so a part that is switched off is written as "o" even when
// its object is still there.
std::string PartKey(bool has, const MyObject* part)
{
    return has && part ? KeyOf(ObjectType(*part, EObjectType::SubType)) : "o";
}

std::string TokenOf(const MyObject* object)
{
    if (!object)
        return KeyOf(ObjectTypes::NoObject);
    // The composites are told apart by ObjectName, while the key of a plain object comes from its
    // subtype.
    switch (object->ObjectName()) {
    case ObjectTypes::Area: {
        const auto parts = AreaParts(*object);
        if (!parts)
            UnknownType();
        return std::string("X-") + PartKey(parts->hasFill, parts->fill) + PartKey(parts->hasLine, parts->line);
    }
    case ObjectTypes::ContinuousSatinLike: {
        const auto* wrapper = dynamic_cast<const SOneObjComposite*>(object);
        const MyObject* inner = wrapper ? wrapper->GetOneObj() : nullptr;
        return std::string("Y-") + PartKey(inner != nullptr, inner);
    }
    default:
        return KeyOf(ObjectType(*object, EObjectType::SubType));
    }
}

} // namespace

std::unique_ptr<CShapeList> MakeDesignByStrT(const std::string& design, const std::vector<std::string>& groups,
                                             const std::vector<std::string>& codes)
{
    Factory::FactorySingleton::instance();
    return MakeDesignByStrT(design, groups, codes, FromFactory);
}

// Each token is peeled from the outside in: a leading '{', a trailing '}', then '*'. The star
// therefore stands before the brace, as in "{A,F*}". A missing group name or colour code throws
// std::out_of_range from at(); surplus ones are ignored.
std::unique_ptr<CShapeList> MakeDesignByStrT(const std::string& design, const std::vector<std::string>& groups,
                                             const std::vector<std::string>& codes, const ObjectMaker& make)
{
    auto list = std::make_unique<CShapeList>();
    std::string group;
    bool open = false;
    size_t groupCounter = 0, colourCounter = 0;
    for (std::string token : Tokens(design)) {
        if (token.front() == '{') {
            if (open)
                throw std::runtime_error("Unbalanced braces: groups do not nest");
            // Taken when the group opens, so the names are used up in the order of the opening
            // braces.
            group = groups.at(groupCounter++);
            open = true;
            token.erase(0, 1);
        }
        bool closes = false, selected = false;
        if (!token.empty() && token.back() == '}') {
            if (!open)
                throw std::runtime_error("Unbalanced braces: no group to close");
            token.pop_back();
            closes = true;
        }
        if (!token.empty() && token.back() == '*') {
            token.pop_back();
            selected = true;
        }
        const ObjectTypes type = ReadKey(token);
        std::shared_ptr<MyObject> object;
        if (type == ObjectTypes::Area)
            object = ReadArea(token, make);
        else if (type == ObjectTypes::ContinuousSatinLike)
            object = ReadSatinLike(token, make);
        else
            object = MakeOrThrow(make, type);
        if (type == ObjectTypes::ColourStitch) {
            auto* colour = dynamic_cast<SColourStitch*>(object.get());
            // Without codes the factory's serial number is cleared, so Stringize leaves an empty
            // field for that colour.
            if (codes.empty()) {
                if (colour) {
                    QorSoftware::Qh4::CEmbThread thread = colour->GetEmbThread();
                    thread.serialNumber.clear();
                    colour->SetEmbThread(thread);
                }
            } else {
                // The code is used up even if the maker returned another class for the colour,
                // which keeps later codes in step with their colours.
                const std::string& code = codes.at(colourCounter++);
                const uint64_t h = Hash(code);
                // The lowest three bytes of the hash become the three colour components.
                if (colour)
                    colour->SetEmbThread(QorSoftware::Qh4::MakeEmbThread(uint8_t(h), uint8_t(h >> 8),
                                                                         uint8_t(h >> 16), 40,
                                                                         QorSoftware::Qh4::MaterialType(8), "", code,
                                                                         ""));
            }
        }
        // An 'o' is stored too, as a wrapper around a null object, so list positions match the
        // tokens. The group is cleared only afterwards, because the token with the closing brace
        // still belongs to it.
        list->push_back(std::make_shared<MyObjectWrapper>(std::move(object), selected ? kSelected : 0u, group));
        if (closes) {
            group.clear();
            open = false;
        }
    }
    if (open)
        throw std::runtime_error("Unbalanced braces: a group is not closed");
    return list;
}

// A list made from "C,{A,F}" with the group "g" and no codes gives "C,{A,F}", "g" and an empty
// third line. Groups are found by a change of name between neighbours, so two adjacent groups of
// the same name are written as one. A null entry counts as ungrouped and is written as 'o'.
std::string Stringize(const CShapeList& list)
{
    std::string design, groupLine, colourLine;
    std::string previous;
    bool open = false;
    bool firstColour = true;
    for (const auto& entry : list.entries()) {
        const std::string group = entry ? entry->group : std::string();
        if (group != previous) {
            if (!previous.empty()) {
                // The entry before this one left a comma at the end. It is taken off so that
                // "{A,F," becomes "{A,F}," and not "{A,F,},".
                design.pop_back();
                design += "},";
                open = false;
            }
            if (!group.empty()) {
                groupLine += group + ",";
                design += "{";
                open = true;
            }
        }
        const MyObject* object = entry ? entry->object.get() : nullptr;
        design += TokenOf(object);
        if (entry && (entry->flags & kSelected))
            design += "*";
        if (object && object->ObjectName() == ObjectTypes::ColourStitch) {
            // A flag rather than a test for an empty line: if the first serial number is empty and
            // the second is "7", the line must read ",7".
            if (!firstColour)
                colourLine += ",";
            firstColour = false;
            if (const auto* colour = dynamic_cast<const IColourChangeView*>(object))
                colourLine += colour->GetEmbThread().serialNumber;
        }
        design += ",";
        previous = group;
    }
    // The last comma has to go before the closing brace of a group that runs to the end of the
    // list.
    while (!design.empty() && design.back() == ',')
        design.pop_back();
    while (!groupLine.empty() && groupLine.back() == ',')
        groupLine.pop_back();
    if (open)
        design += "}";
    return design + "\n" + groupLine + "\n" + colourLine;
}

// Drops the lines with the given zero-based numbers: from "a", "b" and "c", {1, 2} leaves "a" and
// {0, 2} leaves "b". An empty text counts as one empty line, and so does the rest after a final
// newline.
std::string _TrashLines(const std::string& text, const std::set<size_t>& lines)
{
    std::string out;
    bool first = true;
    size_t number = 0;
    for (size_t start = 0;; ++number) {
        const size_t end = std::min(text.find('\n', start), text.size());
        // The newline goes in front of each kept line but the first, so dropping lines at the end
        // leaves no trailing break. The flag also covers a first kept line that is empty.
        if (!lines.count(number)) {
            if (!first)
                out += "\n";
            out.append(text, start, end - start);
            first = false;
        }
        if (end == text.size())
            break;
        start = end + 1;
    }
    return out;
}

void MakeDesignByStrT_CompileTester()
{
    const std::string design = "C,{A,F}";
    const std::vector<std::string> groups{"g"};
    const auto list = MakeDesignByStrT(design, groups, {});
    if (_TrashLines(Stringize(*list), {1, 2}) != design || _TrashLines(Stringize(*list), {0, 2}) != groups.front())
        throw std::runtime_error("MakeDesignByStr didn't work as expected.");
}

} // namespace ShapeListObjects
