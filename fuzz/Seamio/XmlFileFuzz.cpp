// Fuzzed bytes as an ".xml" pattern document: loaded through the file manager
// with the brand lock on and off (the header checks and the class parsers),
// and taken apart by the line reader directly, every section entered and
// every kind of value looked up. A pattern that loads is saved again. Every
// step ends with a result, never beyond the rows there are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Storage/ifcSDFileManager.h"
#include "Seamio/Xml/SDF_XMLFile.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/XMLHelper.h"
#include "Seamio/tests/MemoryFile.h"

namespace {
void readRows(const std::vector<unsigned char>& bytes)
{
    MemoryFile file(bytes);
    XMLHelper xml;
    SDF_XMLFile document;
    const int count = document.Deserialize(&file, xml.GetXMLRows());
    if (count != static_cast<int>(xml.GetXMLRows().size())) std::abort();
    for (int r = 0; r < count; ++r) {
        OMString name;
        if (xml.DecodeRow(xml.GetXMLRow(r), name) != XMLHelper::ROW_BEGIN || name.IsEmpty()) continue;
        if (!xml.SetScoope(name, r)) std::abort();
        const int end = xml.GetScoopeEndIndex();
        if (end >= count) std::abort();
        std::uint16_t classId = 0;
        std::uint8_t version = 0;
        std::uint32_t unused = 0;
        SDF_XMLParser::deserializeDataHeader(&xml, classId, version, unused);
        OMString text;
        std::int32_t i32 = 0;
        std::uint32_t u32 = 0;
        std::int8_t i8 = 0;
        float f = 0.0f;
        bool b = false;
        xml.GetScoopeValue("", "ClassId", text);
        xml.GetScoopeValue("", "Version", i32, true);
        xml.GetScoopeValue("", "X", u32);
        xml.GetScoopeValue("", "Y", i8);
        xml.GetScoopeValue("", "Z", f);
        xml.GetScoopeValue("", "Mirror", b);
        // the next begin row below is entered and left in a pair
        if (r + 1 < count) {
            OMString inner;
            if (xml.DecodeRow(xml.GetXMLRow(r + 1), inner) == XMLHelper::ROW_BEGIN && xml.SubScoopeBegin(inner)) {
                if (xml.GetScoopeStartIndex() < r) std::abort();
                if (!xml.SubScoopeEnd(inner)) std::abort();
            }
        }
    }
    while (xml.PopScoope()) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = InitializeSDLibrary() == 0;
    if (!started) std::abort();
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    const std::vector<unsigned char> bytes(data, data + size);
    for (bool locked : {true, false}) {
        manager->SetBrandLock(locked);
        MemoryFile file(bytes);
        std::unique_ptr<ifcSDPattern> pattern(manager->LoadPattern(&file, ".xml"));
        if (!pattern && manager->GetErrorCode() == 0) std::abort();
        if (file.Tell() > size) std::abort();
        if (pattern) {
            MemoryFile again;
            manager->SavePattern(&again, ".xml", pattern.get());
        }
    }
    manager->SetBrandLock(true);
    readRows(bytes);
    return 0;
}
