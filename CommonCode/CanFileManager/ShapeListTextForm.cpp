#include "CanFileManager/ShapeListTextForm.h"

#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/MyObjectWrapper.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace ShapeListObjects {

namespace {

struct KeyEntry {
    const char* key;
    uint32_t type;
};

const std::vector<KeyEntry>& KeyTable()
{
    static const std::vector<KeyEntry> table = {
        {"C", 9},   {"R", 3},   {"M", 6},   {"D", 4},   {"F", 18},  {"A", 38},  {"S", 8},
        {"N", 1},   {"X", 30},  {"o", 0},   {"Y", 37},  {"tS", 29}, {"tF", 35}, {"tR", 32},
        {"tM", 31}, {"T", 5},   {"Q", 43},  {"st", 21}, {"sr", 22}, {"sc", 23}, {"ss", 24},
    };
    return table;
}

const KeyEntry* Find(const std::string& key)
{
    for (const auto& e : KeyTable())
        if (key == e.key)
            return &e;
    return nullptr;
}

bool IsKeyLetter(char c) { return (c >= 'A' && c <= 'Y') || (c >= 'a' && c <= 'y'); }

// Takes the key off the front of the token.
ObjectTypes ReadKey(std::string& token)
{
    std::string key;
    const KeyEntry* found = nullptr;
    while (key.size() < 2 && !token.empty() && IsKeyLetter(token.front())) {
        key += token.front();
        token.erase(0, 1);
        if ((found = Find(key)))
            break;
    }
    if (!(found = Find(key)))
        throw std::runtime_error("Unknown Type!");
    return ObjectTypes(found->type);
}

// A fixed 64-bit hash (FNV-1a) of the code: the same code always gives the same colour.
uint64_t Hash(const std::string& text)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::unique_ptr<MyObject> FromFactory(ObjectTypes type)
{
    if (type == ObjectTypes::NoObject)
        return nullptr;
    return Factory::FactorySingleton::instance().Create(uint32_t(type));
}

} // namespace

std::unique_ptr<CShapeList> MakeDesignByStrT(const std::string& design, const std::vector<std::string>& groups,
                                             const std::vector<std::string>& codes)
{
    return MakeDesignByStrT(design, groups, codes, FromFactory);
}

std::unique_ptr<CShapeList> MakeDesignByStrT(const std::string& design, const std::vector<std::string>& groups,
                                             const std::vector<std::string>& codes, const ObjectMaker& make)
{
    auto list = std::make_unique<CShapeList>();
    std::string line;
    for (char c : design)
        if (c != ' ' && c != '\t' && c != '\n')
            line += c;
    std::vector<std::string> tokens;
    for (size_t start = 0; start <= line.size();) {
        const size_t comma = std::min(line.find(',', start), line.size());
        if (comma > start)
            tokens.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    std::string group;
    size_t groupCounter = 0, colourCounter = 0;
    for (std::string token : tokens) {
        if (token.front() == '{') {
            group = groups.at(groupCounter++);
            token.erase(0, 1);
        }
        bool closes = false, selected = false;
        if (!token.empty() && token.back() == '}') {
            token.pop_back();
            closes = true;
        }
        if (!token.empty() && token.back() == '*') {
            token.pop_back();
            selected = true;
        }
        const ObjectTypes type = ReadKey(token);
        std::shared_ptr<MyObject> object;
        if (type == ObjectTypes::Area) {
            if (token.at(0) != '-')
                throw std::runtime_error("Bad format in Area - should be like X-AB");
            token.erase(0, 1);
            const ObjectTypes fillType = ReadKey(token);
            const ObjectTypes lineType = ReadKey(token);
            IAreaObjectsFactory* areas = GetAreaObjectsFactory();
            if (areas)
                object = areas->MakeArea(make(fillType), fillType != ObjectTypes::NoObject, make(lineType),
                                         lineType != ObjectTypes::NoObject, false);
        } else if (type == ObjectTypes::ContinuousSatinLike) {
            if (token.at(0) != '-')
                throw std::runtime_error("Bad format in ContinuousSatinLike - should be like Y-t?");
            token.erase(0, 1);
            ReadKey(token);
            object = make(type); // the wrapper's own class sets up its wrapped object
        } else {
            object = make(type);
        }
        if (type == ObjectTypes::ColourStitch) {
            if (auto* colour = dynamic_cast<SColourStitch*>(object.get())) {
                QorSoftware::Qh4::CEmbThread thread = colour->GetEmbThread();
                if (codes.empty()) {
                    thread.serialNumber.clear();
                } else {
                    const std::string& code = codes.at(colourCounter++);
                    const uint64_t h = Hash(code);
                    thread = QorSoftware::Qh4::MakeEmbThread(uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), 40,
                                                             QorSoftware::Qh4::MaterialType(8), "", code, "");
                }
                colour->SetEmbThread(thread);
            } else if (!codes.empty()) {
                codes.at(colourCounter++);
            }
        }
        auto wrapper = std::make_shared<MyObjectWrapper>(std::move(object), selected ? 0x80u : 0u, group);
        list->push_back(std::move(wrapper));
        if (closes)
            group.clear();
    }
    return list;
}

} // namespace ShapeListObjects
