// Reads the bytes as the JSON form of a shape list, as they are and behind the stream
// header; the objects read are described, cloned, written as a shape-list payload and
// read back. Any
// input must end in objects or the JSON reader's error, never a crash or an
// allocation larger than the input.
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Qh4/IO/BaseArchiver.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

using namespace ShapeListObjects;

namespace {

template <class Read>
void ReadAndWrite(Read read)
{
    CShapeList list;
    try {
        read(list);
    } catch (const QorSoftware::Json::BadParse&) {
        return;
    } catch (const std::out_of_range&) {
        return; // no "count"
    }
    for (const auto& entry : list.entries()) {
        StringKeyValueTreeWriter description;
        entry->object->WriteKeyValue(description);
        if (!entry->object->Clone())
            __builtin_trap();
    }
    QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> out;
    list.SerializeWriteV2(out, SchemaWriteVersion::Current);
    QorSoftware::MemoryReadArchiverT<QorSoftware::CBaseArchiver> in(out.GetBytes());
    CShapeList back;
    back.SerializeReadV2(in);
    if (back.size() != list.size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAndWrite([&](CShapeList& list) { list.ReadFromJson(text); });
    for (const std::string& bytes : {text, "CanJsonBytes=1\n" + text}) {
        ReadAndWrite([&](CShapeList& list) {
            QorSoftware::Archivers::BufferStreamRO stream(bytes.data(), bytes.size());
            list.ReadFromJson(stream);
        });
    }
    return 0;
}
