#include "Seamio/Xml/SDF_XMLLoad.h"

#include <memory>
#include <mutex>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Xml/SDF_XMLFile.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/XMLHelper.h"

namespace {
// A header value under the name the saver writes or the one older loaders read.
bool headerValue(XMLHelper& xml, const char* written, const char* alternative, std::uint32_t& value)
{
    return xml.GetScoopeValue("SPXHeader", written, value) || xml.GetScoopeValue("SPXHeader", alternative, value);
}
} // namespace

SDF_XMLLoad::SDF_XMLLoad() : m_itsXMLHelper(std::make_unique<XMLHelper>()) {}
SDF_XMLLoad::~SDF_XMLLoad() = default;

bool SDF_XMLLoad::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".xml"}); }

bool SDF_XMLLoad::readSPxHeader(ifcVFile* file) { return SDF_ReadSPxFormatCode(file); }

bool SDF_XMLLoad::readProducedByStr(ifcVFile* file) { return SDF_ReadProducedByText(file); }

bool SDF_XMLLoad::Load(ifcVFile* file, ifcSDPattern*& pattern)
{
    if (!file) return fail(1);
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    XMLHelper& xml = *m_itsXMLHelper;
    xml.ClearRows();
    SDF_XMLFile document;
    // a read that failed, an oversized file and an empty one hold no pattern
    if (document.Deserialize(file, xml.GetXMLRows()) <= 0) return fail(4);

    OMString name;
    if (xml.DecodeRow(xml.GetXMLRow(0)) != XMLHelper::ROW_DECLARATION) return fail(4);
    if (xml.DecodeRow(xml.GetXMLRow(1), name) != XMLHelper::ROW_BEGIN || !(name == "SeamRoot")) return fail(4);
    if (!xml.SetScoope("SPXHeader", 2)) return fail(4);

    std::uint32_t fileClassId = 0;
    std::uint32_t fileVersion = 0;
    if (!headerValue(xml, "SPX_CLASS_ID_ZQV", "ClassId", fileClassId)) return fail(3);
    if (!headerValue(xml, "SPX_CLASS_VERSION_ZQV", "ClassVersion", fileVersion)) return fail(3);
    const int brand = SDF_SPxBrand(getItsSDF_Storage(), static_cast<int>(fileClassId & 0xFF));
    if (!SDF_SPxSetBrandSettings(brand)) return fail(4);
    if (static_cast<std::uint16_t>(fileClassId) != SDF_SPX_CLASS_ID_ZQV_INSTANCE ||
        static_cast<std::uint8_t>(fileVersion) > SDF_SPX_VERSION_ZQV_INSTANCE)
        return fail(3);
    OMString producedBy;
    if (!xml.GetScoopeValue("SPXHeader", "ProducedBy", producedBy)) return fail(4);

    // the class section follows the header directly; a document without one fails
    const int headerEnd = xml.GetScoopeEndIndex();
    if (headerEnd < 0) return fail(4);
    if (xml.DecodeRow(xml.GetXMLRow(headerEnd + 1)) != XMLHelper::ROW_BEGIN) return fail(4);
    const OMString classSection = xml.GetRowName(headerEnd + 1);
    if (!xml.SetScoope(classSection)) return fail(4);

    std::uint16_t classId = 0;
    std::uint8_t version = 0;
    std::uint32_t unused = 0;
    if (!SDF_XMLParser::deserializeDataHeader(&xml, classId, version, unused)) return fail(4);
    std::unique_ptr<SDF_XMLParser> parser(SDF_XMLParser::CreateParser(classId, version));
    if (!parser) return fail(3);
    ifcSDPattern* read = nullptr;
    const bool ok = parser->Deserialize(&xml, read);
    parser.reset();
    if (!ok || !read) {
        // a partly built pattern is not handed back: nobody would free it
        delete read;
        return fail(4);
    }
    // the pattern is of the brand its document was read as, so a save writes that form again
    read->SetBrand(static_cast<SL_PRODUCT_BRAND>(brand));
    pattern = read;
    m_errorCode = 0;
    return true;
}
