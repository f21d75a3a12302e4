#include "CanFileManager/DesignObjects.h"

#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/MyObjectRW.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/Json/JsonWriter.h"
#include "Qh4/IO/BaseArchiver.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <cstdio>
#include <stdexcept>
#include <typeinfo>

namespace ShapeListObjects {

void StringKeyValueTreeWriter::OpenScope(std::string name)
{
    WriteKeyValue(std::move(name), std::string());
    indent += 2;
}

void StringKeyValueTreeWriter::CloseScope(std::string) { indent -= 2; }

void StringKeyValueTreeWriter::WriteKeyValue(std::string key, std::string value)
{
    text.append(size_t(std::max(indent, 0)), ' ');
    text += key;
    text += ": ";
    text += value;
    text += '\n';
}

JSONKeyValueTreeWriter::JSONKeyValueTreeWriter() = default;
JSONKeyValueTreeWriter::~JSONKeyValueTreeWriter() = default;

void JSONKeyValueTreeWriter::InitWriter(uint32_t indentWidth, std::string lineEnd)
{
    m_writer = std::make_unique<QorSoftware::Json::Writer>(indentWidth, std::move(lineEnd));
}

namespace {
QorSoftware::Json::Writer& Need(const std::unique_ptr<QorSoftware::Json::Writer>& w)
{
    if (!w)
        throw std::logic_error("JSONKeyValueTreeWriter used before InitWriter");
    return *w;
}
} // namespace

// The JSON writer leaves escaping to its callers; texts such as stop messages and
// thread names come from files and may hold quotes or control bytes.
void JSONKeyValueTreeWriter::OpenScope(std::string name)
{
    Need(m_writer).OpenScope(QorSoftware::Json::EscapizeForJson(name));
}

void JSONKeyValueTreeWriter::CloseScope(std::string name)
{
    Need(m_writer).CloseScope(QorSoftware::Json::EscapizeForJson(name));
}

void JSONKeyValueTreeWriter::WriteKeyValue(std::string key, std::string value)
{
    Need(m_writer).WriteKeyValue(QorSoftware::Json::EscapizeForJson(key), QorSoftware::Json::EscapizeForJson(value));
}

std::string JSONKeyValueTreeWriter::buffer() const { return m_writer ? m_writer->text() : std::string(); }

void Dump(const MyObject& object, bool silent, std::function<bool(const std::string&)> filter)
{
    if (silent)
        return;
    char line[512];
    std::string text;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status),
                                                     std::free);
    const char* className = status == 0 && demangled ? demangled.get() : typeid(object).name();
    const int n = std::snprintf(line, sizeof line, "MyObject (%s): %p\n", className, static_cast<const void*>(&object));
    if (n >= 0 && size_t(n) < sizeof line)
        text = line;
    StringKeyValueTreeWriter writer;
    object.WriteKeyValue(writer);
    text += writer.text;
    if (!filter)
        filter = [](const std::string&) { return true; };
    size_t from = 0;
    while (from <= text.size()) {
        size_t to = text.find('\n', from);
        if (to == std::string::npos)
            to = text.size();
        const std::string piece = text.substr(from, to - from);
        if (filter(piece)) {
            std::snprintf(line, sizeof line, "%s\n", piece.c_str());
            if (line[0] != '\0')
                QorSoftware::Debugging::TraceAlways0(line);
        }
        from = to + 1;
    }
}

namespace Private {

std::vector<uint8_t> PropertyBytes(const MyObject& object)
{
    const ObjectTypes subType = ObjectType(object, EObjectType::SubType);
    auto copy = Factory::FactorySingleton::instance().Create(uint32_t(subType));
    if (!copy)
        return {};
    copy->CopyProperties(&object);
    QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> ar;
    WriteObject(ar, copy.get(), SchemaTriple{});
    return ar.GetBytes();
}

} // namespace Private

namespace {

class PropertyComparer final : public IPropertyComparer {
public:
    explicit PropertyComparer(Factory::FactorySingleton& factory) : m_factory(&factory) {}

    bool LessThan(const MyObject* a, const MyObject* b) override
    {
        const auto& x = BytesOf(a);
        const auto& y = BytesOf(b);
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    }

private:
    // Keyed by the object's serial number, not its address: a new object made where
    // a compared one was freed must not find the old bytes.
    const std::vector<uint8_t>& BytesOf(const MyObject* object)
    {
        static const std::vector<uint8_t> empty;
        if (!object)
            return empty;
        auto it = m_cache.find(object->ObjectSerial());
        if (it == m_cache.end())
            it = m_cache
                     .emplace(object->ObjectSerial(),
                              std::make_shared<std::vector<uint8_t>>(Private::PropertyBytes(*object)))
                     .first;
        return *it->second;
    }

    Factory::FactorySingleton* m_factory;
    std::map<uint64_t, std::shared_ptr<std::vector<uint8_t>>> m_cache;
};

} // namespace

std::unique_ptr<IPropertyComparer> MakePropertyComparer()
{
    Factory::FactorySingleton* factory = nullptr;
    try {
        factory = &Factory::FactorySingleton::instance();
    } catch (...) {
        factory = nullptr;
    }
    if (!factory)
        throw std::runtime_error("Couldn't create IPropertyComparer because of problem with Factory instance.");
    return std::make_unique<PropertyComparer>(*factory);
}

} // namespace ShapeListObjects
