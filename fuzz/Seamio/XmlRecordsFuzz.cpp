// Fuzzed text as the rows of an XML pattern document read by every record
// reader of the XML form (user settings, optional parameters, stitch data) into
// a pattern of the kind the first byte picks, with the version the second byte
// gives. Every reader ends with a result and leaves the caller's section current.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/XMLHelper.h"

namespace {
ifcSDPatternCreate* make(std::uint8_t kind)
{
    switch (kind % 3) {
    case 0: return ifcSDNormalPatternFactory::Instance()->Create();
    case 1: return ifcSDButtonHole4PatternFactory::Instance()->Create();
    default: return ifcSDOutlinePatternFactory::Instance()->Create();
    }
}

void check(bool pairedSections)
{
    if (!pairedSections) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = InitializeSDLibrary() == 0;
    if (!started) std::abort();
    if (size < 2) return 0;
    std::unique_ptr<ifcSDPatternCreate> pattern(make(data[0]));
    if (!pattern) std::abort();
    const unsigned char version = data[1];
    XMLHelper xml;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        xml.AddRow(OMString(text.substr(start, nl - start)));
        start = nl + 1;
    }
    // the first begin row is the caller's section, as a class parser's class element
    for (int r = 0; r < static_cast<int>(xml.GetXMLRows().size()); ++r) {
        OMString name;
        if (xml.DecodeRow(xml.GetXMLRow(r), name) == XMLHelper::ROW_BEGIN && xml.SetScoope(name, r)) break;
    }
    const int section = xml.GetScoopeStartIndex();
    SDF_XMLParser parser;
    ifcSDPatternCreate* p = pattern.get();
    ifcSDPartPatternCreate* part = p->GetPartPatternCreateIfc();
    ifcSDButtonHolePatternCreate* buttonHole = part ? part->GetButtonHolePatternCreateIfc() : nullptr;
    parser.deserializeUS001(&xml, version, p);
    check(xml.GetScoopeStartIndex() == section);
    parser.deserializeUS003(&xml, version, p);
    check(xml.GetScoopeStartIndex() == section);
    parser.deserializeOP001(&xml, version, p);
    check(xml.GetScoopeStartIndex() == section);
    parser.deserializeOP003(&xml, version, p);
    check(xml.GetScoopeStartIndex() == section);
    if (part) {
        parser.deserializeUS002(&xml, version, part);
        check(xml.GetScoopeStartIndex() == section);
        parser.deserializeSD002(&xml, version, part);
        check(xml.GetScoopeStartIndex() == section);
    }
    if (buttonHole) {
        parser.deserializeOP002(&xml, version, buttonHole);
        check(xml.GetScoopeStartIndex() == section);
    }
    if (ifcSDNormalPatternCreate* normal = p->GetNormalPatternCreateIfc()) {
        parser.deserializeSD001(&xml, version, normal);
        check(xml.GetScoopeStartIndex() == section);
    }
    if (ifcSDOutlinePatternCreate* outline = p->GetOutlinePatternCreateIfc()) {
        parser.deserializeSD003(&xml, version, outline);
        check(xml.GetScoopeStartIndex() == section);
    }
    // what was read is a pattern the writers take again
    XMLHelper out;
    parser.serializeUS001(p, &out);
    parser.serializeOP001(p, &out);
    parser.serializeSD002(p, &out);
    parser.serializeSD003(p, &out);
    return 0;
}
