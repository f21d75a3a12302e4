/*
 * Picks the class parser for a class id or SD type from a table of maker functions, and supplies
 * the pieces that those parsers share: the data header, the look-up table and the stitch rows. The
 * table is built on first use and lives for the whole program, so a maker put in by
 * InstallParserMaker serves every later CreateParser call.
 */
#include "Seamio/Xml/SDF_XMLParser.h"

#include <array>
#include <cmath>
#include <string>

#include "Seamio/Interfaces/ifcSDStitchIterator.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Xml/SDF_XMLPatternParsers.h"
#include "Seamio/Xml/XMLHelper.h"

namespace {
constexpr std::uint16_t kCommandItemClass = 0x0706;
constexpr std::uint16_t kSevenPartButtonHoleClass = 0x070F;
constexpr std::uint16_t kPartPatternClassFirst = 0x0708;
constexpr std::uint16_t kPartPatternClassLast = 0x070B;

// CreateParser and InstallParserMaker both ask this first, so a class refused here can neither be
// made nor installed. The upper bound is exclusive.
bool hasXmlParser(std::uint16_t classId)
{
    return classId >= SDF_SPX_CLASS_ID_PT001 && classId < SDF_SPX_CLASS_ID_PT015 && classId != kCommandItemClass;
}

// Indexed by the class id's low byte; the four part-pattern classes share the
// slot of the first. The class parsers join on first use.
std::array<SDF_XMLParser::Maker, 16>& makers()
{
    static std::array<SDF_XMLParser::Maker, 16> table = [] {
        std::array<SDF_XMLParser::Maker, 16> t{};
        // Slots 0, 6, 9, 10, 11 and 15 are not listed and stay null.
        for (std::uint16_t id : {0x0701, 0x0702, 0x0703, 0x0704, 0x0705, 0x0707, 0x0708, 0x070C, 0x070D, 0x070E})
            t[id & 0x0F] = SDF_MakeXMLPatternParser;
        return t;
    }();
    return table;
}

// 0x070A is first mapped to 0x0708 and lands in slot 8, while 0x070D goes straight to slot 13.
// Installing a maker for 0x070A therefore replaces the one for 0x0708 to 0x070B.
std::size_t slotOf(std::uint16_t classId)
{
    const std::uint16_t served =
        classId >= kPartPatternClassFirst && classId <= kPartPatternClassLast ? kPartPatternClassFirst : classId;
    return served & 0x0F;
}

// A float coordinate cut toward zero, held to the range of the 64-bit field.
std::int64_t truncated(float value)
{
    // Converting a NaN or an out-of-range value to an integer is undefined, so both are caught
    // before the cast; the limit lies just under 2^63, about 9.22e18. In range, 2.9 gives 2 and
    // -2.9 gives -2.
    constexpr double kLimit = 9.2e18;
    if (std::isnan(value)) return 0;
    const double v = value;
    if (v >= kLimit) return static_cast<std::int64_t>(kLimit);
    if (v <= -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(v);
}
} // namespace

int SDF_XMLParser::Deserialize(ifcVFile*, ifcSDPattern*&) { return 0; }
int SDF_XMLParser::Deserialize(ifcVFile*, ifcSDDesign*&) { return 0; }
int SDF_XMLParser::Serialize(XMLHelper*, ifcSDPattern*) { return 0; }
// A class parser that does not override this reports failure and leaves pattern as it was, which
// SDF_XMLLoad turns into error 4.
bool SDF_XMLParser::Deserialize(XMLHelper*, ifcSDPattern*&) { return false; }

SDF_XMLParser* SDF_XMLParser::CreateParser(std::uint16_t classId, std::uint8_t version)
{
    if (!hasXmlParser(classId)) return nullptr;
    Maker maker = makers()[slotOf(classId)];
    // The maker gets the original class id, not the slot's first, so a shared maker can still tell
    // 0x0709 from 0x0708. An empty slot gives null, just like a refused class.
    return maker ? maker(classId, version) : nullptr;
}

SDF_XMLParser* SDF_XMLParser::CreateParser(std::uint16_t sdType)
{
    // the same classes as the pattern files, except the seven-part button hole
    const std::uint16_t classId = SDF_SPxParser::ClassIdForSDType(sdType);
    if (classId == 0 || classId == kSevenPartButtonHoleClass) return nullptr;
    return CreateParser(classId, SDF_SPX_VERSION_PT);
}

SDF_XMLParser::Maker SDF_XMLParser::InstallParserMaker(std::uint16_t classId, Maker maker)
{
    if (!hasXmlParser(classId)) return nullptr;
    Maker& slot = makers()[slotOf(classId)];
    const Maker previous = slot;
    // A null maker is stored as well and makes CreateParser return null for the slot. Installing
    // the returned maker again restores the earlier state.
    slot = maker;
    return previous;
}

int SDF_XMLParser::serializeDataHeader(XMLHelper* xml, std::uint16_t classId, std::uint8_t version)
{
    if (!xml) return 0;
    xml->WriteInt("ClassId", classId);
    xml->WriteInt("Version", version);
    return 0;
}

int SDF_XMLParser::deserializeDataHeader(XMLHelper* xml, std::uint16_t& classId, std::uint8_t& version,
                                         std::uint32_t&)
{
    if (!xml) return 0;
    std::uint32_t value = 0;
    if (!xml->GetScoopeValue("", "ClassId", value)) return 0;
    classId = static_cast<std::uint16_t>(value);
    if (!xml->GetScoopeValue("", "Version", value)) return 0;
    version = static_cast<std::uint8_t>(value);
    return 1;
}

SDF_SPxParser::SDF_SPX_LUT_DATA SDF_XMLParser::createLUT(ifcSDPattern* pattern,
                                                         std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA>& table)
{
    // Gathered in a list of its own and then appended, so entries already in the table stay ahead
    // of the new ones.
    std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> entries;
    const SDF_SPxParser::SDF_SPX_LUT_DATA summary = SDF_SPxParser::createLUT(pattern, entries);
    table.insert(table.end(), entries.begin(), entries.end());
    return summary;
}

int SDF_XMLParser::serializeLUT001(std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> const&, ifcVFile*) { return 0; }
int SDF_XMLParser::serializeLUT001v01(std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> const&, ifcVFile*) { return 1; }

int SDF_XMLParser::deserializeLUT001(ifcVFile* file, std::uint8_t, std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA>& table)
{
    return deserializeLUT001v01(file, table) == 1 ? 1 : 0;
}

int SDF_XMLParser::deserializeLUT001v01(ifcVFile* file, std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA>& table)
{
    // Clearing comes before the checks, so old entries are gone even when the file is null or the
    // count cannot be read. After a short read the complete entries read so far remain.
    table.clear();
    if (!file) return 0;
    unsigned int count = 0;
    if (file->Read(count) != 4) return 0;
    // entries join one by one, so a count beyond the file allocates nothing
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int fields[4] = {};
        for (unsigned int& field : fields)
            if (file->Read(field) != 4) return 0;
        // The second and third numbers change places between file and entry: 1, 2, 3, 4 in the
        // file becomes {1, 3, 2, 4}.
        table.push_back({fields[0], fields[2], fields[1], fields[3]});
    }
    return 1;
}

int SDF_XMLParser::deserializePARTINFOPARAMETERS(XMLHelper*, SDF_SPxParser::SDF_SPX_PARTINFO_PARAMETERS&) { return 1; }

int SDF_XMLParser::updateSerializedDataHeader(ifcVFile* file, std::uint32_t position)
{
    return SDF_SPxParser::updateSerializedDataHeader(file, position) ? 1 : 0;
}

void SDF_XMLParser::serializePattern(ifcSDStitchIterator* iterator, XMLHelper* xml)
{
    if (!xml) return;
    xml->Comment("==== Stitches ====");
    xml->Begin("Stitches");
    // Without an iterator the section is still written, only empty.
    if (iterator) {
        int n = 0;
        // The walk starts from the first stitch wherever the iterator stood, and leaves it at the
        // end, so a caller that needs its position must set it again.
        for (iterator->First(SD_DIRECTION_FORWARD); !iterator->IsDone(SD_DIRECTION_FORWARD);
             iterator->NextStitch(SD_DIRECTION_FORWARD)) {
            const OMString name("Stitch_" + std::to_string(++n));
            xml->Begin(name);
            ifcSDStitchXyz stitch;
            iterator->GetCurrentStitch(stitch);
            xml->WriteLong("X", truncated(stitch.GetX()));
            xml->WriteLong("Y", truncated(stitch.GetY()));
            xml->WriteLong("Z", truncated(stitch.GetZ()));
            xml->End(name);
        }
    }
    xml->End("Stitches");
}
