#pragma once
// The frame of the class parsers that write the pattern classes into an XML
// document and read them back: the class dispatch, the data header that opens
// every class and record element, the conversions the records share and the
// look-up table of a pattern's fabrics. The binary-file operations of the
// pattern-file parser's shape do nothing here or are served by that parser.
#include <cstdint>
#include <vector>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Spx/SDF_SPxParser.h"

class XMLHelper;
class ifcVFile;
class ifcSDPattern;
class ifcSDDesign;
class ifcSDStitchIterator;
class ifcSDPatternCreate;
class ifcSDPartPatternCreate;
class ifcSDButtonHolePatternCreate;
class ifcSDNormalPatternCreate;
class ifcSDOutlinePatternCreate;

class SDF_XMLParser {
public:
    // Makes the class parser of one pattern class (the class id it serves and
    // the version read or written).
    using Maker = SDF_XMLParser* (*)(std::uint16_t classId, std::uint8_t version);

    SDF_XMLParser() = default;
    SDF_XMLParser(std::uint16_t classId, std::uint8_t version) : m_classId(classId), m_version(version) {}
    virtual ~SDF_XMLParser() = default;
    SDF_XMLParser(const SDF_XMLParser&) = delete;
    SDF_XMLParser& operator=(const SDF_XMLParser&) = delete;

    // The XML form reads nothing from binary files.
    virtual int Deserialize(ifcVFile* file, ifcSDPattern*& pattern);
    virtual int Deserialize(ifcVFile* file, ifcSDDesign*& design);
    // Every class parser writes its class section and reads it back.
    virtual int Serialize(XMLHelper* xml, ifcSDPattern* pattern);
    virtual bool Deserialize(XMLHelper* xml, ifcSDPattern*& pattern);

    std::uint16_t getClassId() const { return m_classId; }
    std::uint8_t getVersion() const { return m_version; }

    // The parser for a class id read from a document (the version handed on
    // unchecked), or for the SD type of a pattern to be written; null when the
    // XML form has no parser for it. The caller owns the parser.
    static SDF_XMLParser* CreateParser(std::uint16_t classId, std::uint8_t version);
    static SDF_XMLParser* CreateParser(std::uint16_t sdType);
    // Replaces the maker of a pattern class; returns the one it replaced.
    static Maker InstallParserMaker(std::uint16_t classId, Maker maker);

    // The value rows "ClassId" and "Version"; always 0.
    static int serializeDataHeader(XMLHelper* xml, std::uint16_t classId, std::uint8_t version);
    // "ClassId" and "Version" of the current section: 0 when either is missing
    // (a class id found before a missing version is stored all the same).
    static int deserializeDataHeader(XMLHelper* xml, std::uint16_t& classId, std::uint8_t& version,
                                     std::uint32_t& unused);

    static std::uint32_t fabric2Id(SD_FABRIC fabric) { return SDF_SPxParser::fabric2Id(fabric); }
    static SD_FABRIC id2Fabric(std::uint32_t id) { return SDF_SPxParser::id2Fabric(id); }
    static SDF_SPxParser::SDF_SPX_PRESSERFOOT_TYPE getSPxPresserfoot(SD_P_FOOT_TYPE foot)
    {
        return SDF_SPxParser::getSPxPresserfoot(foot);
    }
    static SD_P_FOOT_TYPE getSDPresserfoot(SDF_SPxParser::SDF_SPX_PRESSERFOOT_TYPE code)
    {
        return SDF_SPxParser::getSDPresserfoot(code);
    }

    // Appends one entry per fabric the pattern holds data for and returns the
    // counts; the list is left as it was when the pattern cannot be copied.
    static SDF_SPxParser::SDF_SPX_LUT_DATA createLUT(ifcSDPattern* pattern,
                                                     std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA>& table);
    // The binary look-up table has no XML form: nothing is written.
    static int serializeLUT001(std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> const& table, ifcVFile* file);
    static int serializeLUT001v01(std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> const& table, ifcVFile* file);
    // A binary look-up table: a count, then four numbers per entry. Reading
    // stops at the first short read (0), and no entry holds an unread value.
    static int deserializeLUT001(ifcVFile* file, std::uint8_t version,
                                 std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA>& table);
    static int deserializeLUT001v01(ifcVFile* file, std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA>& table);
    static int deserializePARTINFOPARAMETERS(XMLHelper* xml, SDF_SPxParser::SDF_SPX_PARTINFO_PARAMETERS& part);
    // Patches the 32-bit length field at the position with the length after it.
    static int updateSerializedDataHeader(ifcVFile* file, std::uint32_t position);
    // The stitches of an iterator as "Stitch_1", "Stitch_2", ... with X, Y and Z.
    static void serializePattern(ifcSDStitchIterator* iterator, XMLHelper* xml);

    // User-settings records US001 to US003 (US002 for button holes, US003 with
    // the density). The readers take the writers' spellings as well as their
    // own and change only what an element gave.
    int serializeUS001(ifcSDPattern* pattern, XMLHelper* xml);
    int serializeUS001v01(ifcSDPattern* pattern, XMLHelper* xml);
    int serializeUS002(ifcSDPattern* pattern, XMLHelper* xml);
    int serializeUS002v01(ifcSDPattern* pattern, XMLHelper* xml);
    int serializeUS003(ifcSDPattern* pattern, XMLHelper* xml);
    int serializeUS003v01(ifcSDPattern* pattern, XMLHelper* xml);
    int deserializeUS001(XMLHelper* xml, unsigned char version, ifcSDPatternCreate* pattern);
    int deserializeUS001v01(XMLHelper* xml, ifcSDPatternCreate* pattern);
    int deserializeUS002(XMLHelper* xml, unsigned char version, ifcSDPartPatternCreate* pattern);
    int deserializeUS002v01(XMLHelper* xml, ifcSDPartPatternCreate* pattern);
    int deserializeUS003(XMLHelper* xml, unsigned char version, ifcSDPatternCreate* pattern);
    int deserializeUS003v01(XMLHelper* xml, ifcSDPatternCreate* pattern);

    // Optional-parameter records OP001 to OP003 with the scale tables; a table
    // of more than 12 steps is refused.
    int serializeOP001(ifcSDPattern* pattern, XMLHelper* xml);
    int serializeOP001v01(ifcSDPattern* pattern, XMLHelper* xml);
    int serializeOP002(ifcSDPattern* pattern, XMLHelper* xml);
    int serializeOP002v01(ifcSDPattern* pattern, XMLHelper* xml);
    int serializeOP003(ifcSDPattern* pattern, XMLHelper* xml);
    int serializeOP003v01(ifcSDPattern* pattern, XMLHelper* xml);
    int deserializeOP001(XMLHelper* xml, unsigned char version, ifcSDPatternCreate* pattern);
    int deserializeOP001v01(XMLHelper* xml, ifcSDPatternCreate* pattern);
    int deserializeOP002(XMLHelper* xml, unsigned char version, ifcSDButtonHolePatternCreate* pattern);
    int deserializeOP002v01(XMLHelper* xml, ifcSDButtonHolePatternCreate* pattern);
    int deserializeOP003(XMLHelper* xml, unsigned char version, ifcSDPatternCreate* pattern);
    int deserializeOP003v01(XMLHelper* xml, ifcSDPatternCreate* pattern);
    static int setOP001(ifcSDPattern* pattern, SDF_SPxParser::SDF_SPX_OP001_V1& record);
    static int setPattern(SDF_SPxParser::SDF_SPX_OP001_V1& record, ifcSDPatternCreate* pattern);

    // Stitch rows: one section per stitch with X, Y, Z in whole micrometres and
    // the command. The reader encodes the rows of the current section at the
    // resolution the record gave (resolution X and Y at least 1; Z 0 folds side
    // motion into X); false, with the chunk as it was, without a stitch or for
    // rows no chunk can hold.
    bool WriteChunkToXML(XMLHelper* xml, SD_STITCH_DATA data);
    bool WriteXMLToChunk(XMLHelper* xml, SD_STITCH_DATA& data);
    // Stitch data of a pattern of one chunk (SD001).
    int serializeSD001(ifcSDPattern* pattern, SD_STITCH_DATA& data, XMLHelper* xml);
    int deserializeSD001(XMLHelper* xml, unsigned char version, ifcSDNormalPatternCreate* pattern);
    // Parts and chunks of a part pattern (SD002), numbers written whole.
    int serializeSD002(ifcSDPattern* pattern, XMLHelper* xml);
    int deserializeSD002(XMLHelper* xml, unsigned char version, ifcSDPartPatternCreate* pattern);
    static int setSD002(ifcSDPattern* pattern, SDF_SPxParser::SDF_SPX_SD002_V1& record);
    static int setPattern(SDF_SPxParser::SDF_SPX_SD002_V1& record, ifcSDPartPatternCreate* pattern);
    // Stitch and outline objects of an outline pattern (SD003).
    int serializeSD003(ifcSDPattern* pattern, XMLHelper* xml);
    int deserializeSD003(XMLHelper* xml, unsigned char version, ifcSDOutlinePatternCreate* pattern);
    static int setSD003(ifcSDPattern* pattern, SDF_SPxParser::SDF_SPX_SD003_V1& record);
    static int setPattern(SDF_SPxParser::SDF_SPX_SD003_V1& record, ifcSDOutlinePatternCreate* pattern);

private:
    std::uint16_t m_classId = 0;
    std::uint8_t m_version = 0;
};
