#pragma once
// The frame of the class parsers that write the pattern classes into an XML
// document and read them back: the class dispatch, the data header that opens
// every class and record element, the conversions the records share and the
// look-up table of a pattern's fabrics. The binary-file operations of the
// pattern-file parser's shape do nothing here or are served by that parser.
#include <cstdint>
#include <vector>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Spx/SDF_SPxParser.h"

class XMLHelper;
class ifcVFile;
class ifcSDPattern;
class ifcSDDesign;
class ifcSDStitchIterator;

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

private:
    std::uint16_t m_classId = 0;
    std::uint8_t m_version = 0;
};
