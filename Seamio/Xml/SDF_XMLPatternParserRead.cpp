// Reading a class section back into a new pattern of the class's kind: the
// section is searched for from its own opening row, and each record is read
// from its element after its data header named the record's class. The first
// brand's form holds one record of each kind; of the second brand's numbered
// sets the first, the fabric-independent one, is read.
#include <cstring>
#include <initializer_list>
#include <memory>

#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternFactory.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Interfaces/ifcSDStaplingPatternFactory.h"
#include "Seamio/PatternModel/SDS_4DirPattern.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternGen.h"
#include "Seamio/PatternModel/SDS_SewButtonPattern.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Xml/SDF_XMLPatternParsers.h"
#include "Seamio/Xml/XMLHelper.h"

namespace {
template <class Factory>
ifcSDPatternCreate* made()
{
    Factory* factory = Factory::Instance();
    return factory ? factory->Create() : nullptr;
}

ifcSDButtonHolePatternCreate* buttonHoleOf(ifcSDPatternCreate* pattern)
{
    ifcSDPartPatternCreate* part = pattern->GetPartPatternCreateIfc();
    return part ? part->GetButtonHolePatternCreateIfc() : nullptr;
}
} // namespace

int SDF_XMLPatternParser::readRecordBody(XMLHelper* xml, std::uint16_t recordClass, std::uint8_t version,
                                         ifcSDPatternCreate* pattern)
{
    switch (recordClass) {
    case SDF_SPX_CLASS_ID_OP001: return deserializeOP001(xml, version, pattern);
    case SDF_SPX_CLASS_ID_OP002: {
        ifcSDButtonHolePatternCreate* buttonHole = buttonHoleOf(pattern);
        return buttonHole ? deserializeOP002(xml, version, buttonHole) : 0;
    }
    case SDF_SPX_CLASS_ID_OP003: return deserializeOP003(xml, version, pattern);
    case SDF_SPX_CLASS_ID_US001: return deserializeUS001(xml, version, pattern);
    case SDF_SPX_CLASS_ID_US002: {
        ifcSDPartPatternCreate* part = pattern->GetPartPatternCreateIfc();
        return part ? deserializeUS002(xml, version, part) : 0;
    }
    case SDF_SPX_CLASS_ID_US003: return deserializeUS003(xml, version, pattern);
    case SDF_SPX_CLASS_ID_SD001: {
        if (ifcSDNormalPatternCreate* normal = pattern->GetNormalPatternCreateIfc())
            return deserializeSD001(xml, version, normal);
        // a font character's chunk is read as a normal pattern's, then copied over
        ifcSDFontCharacterPatternCreate* character = pattern->GetFontCharacterPatternCreateIfc();
        std::unique_ptr<ifcSDPatternCreate> carrier(made<ifcSDNormalPatternFactory>());
        if (!character || !carrier || !carrier->GetNormalPatternIfc() ||
            !deserializeSD001(xml, version, carrier->GetNormalPatternCreateIfc()))
            return 0;
        SD_STITCH_DATA chunk = carrier->GetNormalPatternIfc()->GetStitchdata();
        unsigned char* bytes = chunk.size ? new unsigned char[chunk.size] : nullptr;
        if (bytes) std::memcpy(bytes, chunk.data, chunk.size);
        chunk.data = bytes;
        // the start position as the normal pattern's reader sets it, user settings kept
        const SD_SETTING user = pattern->GetUserSettings();
        SD_SETTING settings = pattern->GetSettings();
        settings.needleStartPos = carrier->GetSettings().needleStartPos;
        pattern->SetSettings(settings);
        pattern->SetUserSettings(user);
        if (!character->AddStitchdata(chunk)) {
            delete[] bytes;
            return 0;
        }
        return 1;
    }
    case SDF_SPX_CLASS_ID_SD002: {
        ifcSDPartPatternCreate* part = pattern->GetPartPatternCreateIfc();
        return part ? deserializeSD002(xml, version, part) : 0;
    }
    case SDF_SPX_CLASS_ID_SD003: {
        ifcSDOutlinePatternCreate* outline = pattern->GetOutlinePatternCreateIfc();
        return outline ? deserializeSD003(xml, version, outline) : 0;
    }
    default: return 0;
    }
}

bool SDF_XMLPatternParser::readRecord(XMLHelper* xml, RecordKind kind, ifcSDPatternCreate* pattern)
{
    struct Element {
        const char* name;
        std::uint16_t classId;
    };
    static constexpr Element kOptional[] = {
        {"OP001", SDF_SPX_CLASS_ID_OP001}, {"OP002", SDF_SPX_CLASS_ID_OP002}, {"OP003", SDF_SPX_CLASS_ID_OP003}};
    static constexpr Element kUser[] = {
        {"US001", SDF_SPX_CLASS_ID_US001}, {"US002", SDF_SPX_CLASS_ID_US002}, {"US003", SDF_SPX_CLASS_ID_US003}};
    static constexpr Element kStitches[] = {
        {"SD001", SDF_SPX_CLASS_ID_SD001}, {"SD002", SDF_SPX_CLASS_ID_SD002}, {"SD003", SDF_SPX_CLASS_ID_SD003}};
    const Element* elements = kind == RecordKind::OptionalParameters ? kOptional
                              : kind == RecordKind::UserSettings     ? kUser
                                                                     : kStitches;
    // the element of whichever record class of the kind the writer used; its
    // data header must name that class
    for (int i = 0; i < 3; ++i) {
        const Element& e = elements[i];
        if (!xml->SubScoopeBegin(e.name)) continue;
        std::uint16_t recordClass = 0;
        std::uint8_t version = 0;
        std::uint32_t unused = 0;
        const bool ok = deserializeDataHeader(xml, recordClass, version, unused) && recordClass == e.classId &&
                        readRecordBody(xml, recordClass, version, pattern) != 0;
        xml->SubScoopeEnd(e.name);
        return ok;
    }
    return false;
}

bool SDF_XMLPatternParser::readSet(XMLHelper* xml, const char* set, RecordKind kind, ifcSDPatternCreate* pattern)
{
    if (!xml->SubScoopeBegin(set)) return false;
    const bool ok = readRecord(xml, kind, pattern);
    xml->SubScoopeEnd(set);
    return ok;
}

bool SDF_XMLPatternParser::Deserialize(XMLHelper* xml, ifcSDPattern*& pattern)
{
    if (!xml) return false;
    std::unique_ptr<ifcSDPatternCreate> created(createPattern());
    if (!created || !enterSection(xml) || !readSection(xml, created.get())) return false;
    pattern = created.release();
    return true;
}

bool SDF_XMLPatternParser::enterSection(XMLHelper* xml) const
{
    // from the class section's own opening row on: the loader leaves the
    // current row on the section's "Version" row, past that opening row
    const int from = xml->GetScoopeStartIndex() >= 0 ? xml->GetScoopeStartIndex() : xml->GetRowIndex();
    return xml->SetScoope(recipe().element, from);
}

bool SDF_XMLPatternParser::readSection(XMLHelper* xml, ifcSDPatternCreate* created)
{
    const Recipe r = recipe();
    if (!readBeforeRecords(xml, created)) return false;
    const bool stitches = r.stitches != Stitches::None;
    std::uint32_t ops = 0, uss = 0, sds = 0;

    if (SDF_SPX_CLASS_ID_ZQV_INSTANCE == SDF_SPX_CLASS_ID_ZQV001) {
        std::uint32_t lut = 1;
        if (!xml->GetScoopeValue("", "NumbersOfLUT", lut) || lut != 0) return false;
        if (!xml->GetScoopeValue("", "NumbersOfOP", ops) || ops > 1) return false;
        // sections without user settings or stitch data keep the factory's
        if (xml->GetScoopeValue("", "NumbersOfUS", uss) && uss > 1) return false;
        if (stitches && xml->GetScoopeValue("", "NumbersOfSD", sds) && sds > 1) return false;
        if (ops && !readRecord(xml, RecordKind::OptionalParameters, created)) return false;
        if (uss && !readRecord(xml, RecordKind::UserSettings, created)) return false;
        if (stitches && sds && !readRecord(xml, RecordKind::StitchData, created)) return false;
    } else if (SDF_SPX_CLASS_ID_ZQV_INSTANCE == SDF_SPX_CLASS_ID_ZQV002) {
        // "LUT" (the normal pattern's writer) or "NumbersOfLUT"; a section
        // without its sets holds no pattern
        std::uint32_t lut = 0;
        if (!(xml->GetScoopeValue("", "LUT", lut) || xml->GetScoopeValue("", "NumbersOfLUT", lut)) || lut == 0)
            return false;
        if (!xml->GetScoopeValue("", "NumbersOfOP", ops) || ops == 0) return false;
        if (!xml->GetScoopeValue("", "NumbersOfUS", uss) || uss == 0) return false;
        if (stitches && (!xml->GetScoopeValue("", "NumbersOfSD", sds) || sds == 0)) return false;
        if (!readSet(xml, "OP0", RecordKind::OptionalParameters, created)) return false;
        if (!readSet(xml, "US0", RecordKind::UserSettings, created)) return false;
        if (stitches && !readSet(xml, "SD0", RecordKind::StitchData, created)) return false;
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the kinds

ifcSDPatternCreate* SDF_XMLParserPT001::createPattern() const { return made<ifcSDNormalPatternFactory>(); }
ifcSDPatternCreate* SDF_XMLParserPT002::createPattern() const { return made<ifcSDButtonHole4PatternFactory>(); }
ifcSDPatternCreate* SDF_XMLParserPT004::createPattern() const { return made<ifcSDFontCharacterPatternFactory>(); }
ifcSDPatternCreate* SDF_XMLParserPT005::createPattern() const { return made<ifcSDOutlinePatternFactory>(); }
ifcSDPatternCreate* SDF_XMLParserPT007::createPattern() const { return made<ifcSDButtonHole6PatternFactory>(); }
ifcSDPatternCreate* SDF_XMLParserPT013::createPattern() const { return made<ifcSDStaplingPatternFactory>(); }
ifcSDPatternCreate* SDF_XMLParserPT014::createPattern() const { return made<ifcSDDivivirionPatternFactory>(); }

ifcSDPatternCreate* SDF_XMLParserPT008to11::createPattern() const
{
    switch (getClassId()) {
    case 0x0708: return made<ifcSDDarningPatternFactory>();
    case 0x0709: return made<ifcSDBartackPatternFactory>();
    case 0x070A: return made<ifcSDSewButtonPatternFactory>();
    case 0x070B: return made<ifcSD4DirPatternFactory>();
    default: return nullptr;
    }
}

ifcSDPatternCreate* SDF_XMLParserPT012::createPattern() const
{
    // a normal pattern that sews as free motion
    ifcSDPatternCreate* p = made<ifcSDNormalPatternFactory>();
    if (!p) return nullptr;
    SD_PATTERN_STATIC_PARAMETERS parameters = p->GetStaticParameters();
    parameters.sdType = SD_TYPE_FREEMOTION;
    p->SetStaticParameters(parameters);
    return p;
}

bool SDF_XMLParserPT004::readBeforeRecords(XMLHelper* xml, ifcSDPatternCreate* pattern)
{
    ifcSDFontCharacterPatternCreate* character = pattern->GetFontCharacterPatternCreateIfc();
    if (!character) return false;
    SD_FONT_CHARACTER_PARAMETERS parameters;
    if (!deserializeFCP(xml, parameters)) return false;
    return character->SetFontCharParameters(parameters) != 0;
}

int SDF_XMLParserPT004::deserializeFCP(XMLHelper* xml, SD_FONT_CHARACTER_PARAMETERS& parameters)
{
    // every row or nothing: the parameters change only when all seven are there
    std::int32_t unique[4] = {};
    std::uint32_t unicode = 0;
    std::int32_t before = 0, after = 0;
    const char* names[4] = {"FCPUnique1", "FCPUnique2", "FCPUnique3", "FCPUnique4"};
    for (int i = 0; i < 4; ++i)
        if (!xml->GetScoopeValue("", names[i], unique[i])) return 0;
    if (!xml->GetScoopeValue("", "FCPUnicode", unicode) || unicode > 0xFFFF) return 0;
    if (!xml->GetScoopeValue("", "FCPKerningBefore", before) || !xml->GetScoopeValue("", "FCPKerningAfter", after))
        return 0;
    // the value is made from its parts last first
    parameters.uniqueFontId = ifcSDFontUniqueVal(static_cast<unsigned int>(unique[3]), static_cast<unsigned int>(unique[2]),
                                                 static_cast<unsigned int>(unique[1]), static_cast<unsigned int>(unique[0]));
    parameters.unicode = static_cast<unsigned short>(unicode);
    parameters.kerningBefore = before;
    parameters.kerningAfter = after;
    return 1;
}
