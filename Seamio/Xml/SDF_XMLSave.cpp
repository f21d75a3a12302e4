/*
 * Saves a pattern as XML text that is built whole in memory and then handed to the file in one
 * step. Save writes the header section first, then picks a class parser by the pattern's type and
 * lets it add its own section through the same XMLHelper. That helper is a member reused by later
 * saves, so Begin and End calls must balance. Failures go through fail, which records a code and
 * returns false.
 */
#include "Seamio/Xml/SDF_XMLSave.h"

#include <memory>
#include <mutex>

#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Xml/SDF_XMLFile.h"
#include "Seamio/Xml/SDF_XMLParser.h"
#include "Seamio/Xml/XMLHelper.h"

SDF_XMLSave::SDF_XMLSave() : m_itsXMLHelper(std::make_unique<XMLHelper>()) {}
SDF_XMLSave::~SDF_XMLSave() = default;

bool SDF_XMLSave::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".xml"}); }

bool SDF_XMLSave::writeSPxFormatCode(XMLHelper* xml)
{
    xml->WriteStr("SPX_FormatCode", "%spx%");
    return true;
}

bool SDF_XMLSave::writeProducedByStr(ifcVFile* file) { return SDF_WriteProducedByText(file); }

bool SDF_XMLSave::Save(ifcVFile* file, ifcSDPattern* pattern)
{
    if (!file) return fail(1);
    if (!pattern) return fail(4);
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    if (!SDF_SPxSetBrandSettings(SDF_SPxBrand(getItsSDF_Storage(), pattern->GetBrand()))) return fail(4);

    XMLHelper& xml = *m_itsXMLHelper;
    xml.Header();
    xml.Begin("SeamRoot");
    xml.Begin("SPXHeader");
    writeSPxFormatCode(&xml);
    xml.WriteLong("SPX_CLASS_ID_ZQV", SDF_SPX_CLASS_ID_ZQV_INSTANCE);
    xml.WriteLong("SPX_CLASS_VERSION_ZQV", SDF_SPX_VERSION_ZQV_INSTANCE);
    xml.WriteStr("ProducedBy", SD_PRODUCED_BY_STR ? SD_PRODUCED_BY_STR : "");
    xml.End("SPXHeader");

    // A pattern with a sequence is saved as SD_TYPE_SEQUENCE, whatever type its static parameters
    // hold.
    const std::uint16_t sdType =
        pattern->GetPatternSequenceIfc() ? static_cast<std::uint16_t>(SD_TYPE_SEQUENCE) : pattern->GetStaticParameters().sdType;
    std::unique_ptr<SDF_XMLParser> parser(SDF_XMLParser::CreateParser(sdType));
    if (!parser) {
        // the root is closed all the same, so the next document starts unindented
        xml.End("SeamRoot");
        return fail(3);
    }
    const bool serialized = parser->Serialize(&xml, pattern) != 0;
    parser.reset();
    xml.End("SeamRoot");

    SDF_XMLFile document;
    document.SetString(OMString(xml.xmlData()));
    if (!document.Serialize(file)) return fail(4);
    // A parser failure is returned after the closed document has gone to the file.
    if (!serialized) return fail(4);
    m_errorCode = 0;
    return true;
}
