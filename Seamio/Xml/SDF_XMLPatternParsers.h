#pragma once
// The class parsers of the XML form, one per pattern class. Every member shares
// one writer: the class element with its data header, then in the first
// brand's form the pattern's current records once, in the second brand's one
// numbered element per distinct set of records among the fabrics. The members
// differ in their element name, their records, the copies the records come
// from and a few extra rows.
#include <cstdint>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Xml/SDF_XMLParser.h"

class ifcSDPatternSequence;

// The maker the frame's dispatch starts with for every class that has a parser.
SDF_XMLParser* SDF_MakeXMLPatternParser(std::uint16_t classId, std::uint8_t version);

class SDF_XMLPatternParser : public SDF_XMLParser {
public:
    using SDF_XMLParser::SDF_XMLParser;
    using SDF_XMLParser::Deserialize;
    using SDF_XMLParser::Serialize;
    int Serialize(XMLHelper* xml, ifcSDPattern* pattern) override;
    // Reads the section back into a new pattern of the class's kind: in the
    // first form its one record of each kind, in the second the records of the
    // fabric-independent set (the first numbered element of each kind). False,
    // with the variable unchanged, for a class that is not read back.
    bool Deserialize(XMLHelper* xml, ifcSDPattern*& pattern) override;
    // The name of the class element.
    const char* elementName() const { return recipe().element; }

    using RecordWriter = int (SDF_XMLParser::*)(ifcSDPattern*, XMLHelper*);
    enum class Stitches { NormalSD001, FontCharacterSD001, SD002, SD003, None };
    struct Recipe {
        const char* element = "";
        // optional parameters and user settings of the first and the second brand's form
        RecordWriter op1 = nullptr, us1 = nullptr, op2 = nullptr, us2 = nullptr;
        Stitches stitches = Stitches::NormalSD001;
        // the class element opens only once the pattern passed its checks
        bool openAfterChecks = false;
        // second form: "LUT" with the number of entries instead of "NumbersOfLUT" 1
        bool lutCount = false;
        bool needsNormalPattern = false;
        // second form: each user-settings copy selects its entry's fabric
        bool userSettingsSelectFabric = true;
        // second form: stitch data from a fresh copy per entry, not the working copy
        bool stitchesFromEntryCopy = false;
    };
    // The same records in both forms.
    static Recipe plainRecipe(const char* element, RecordWriter op, RecordWriter us, Stitches stitches);

protected:
    virtual Recipe recipe() const = 0;
    // Checks of the given pattern and the working copy before the data header.
    virtual bool check(ifcSDPattern*, ifcSDPattern*) { return true; }
    // Rows after the look-up row, before the optional parameters.
    virtual bool writeBeforeRecords(XMLHelper*, ifcSDPattern*) { return true; }
    // Second form: before a user-settings record of a copy, after a stitch-data
    // selection of the working copy.
    virtual void beforeUserSettings(ifcSDPattern*) {}
    virtual void afterStitchSelection(ifcSDPattern*) {}
    // Rows after the records.
    virtual bool writeAfterRecords(XMLHelper*, ifcSDPattern*) { return true; }

    // A new, empty pattern of the class's kind; null: the class is not read back.
    virtual ifcSDPatternCreate* createPattern() const { return nullptr; }
    virtual bool readBeforeRecords(XMLHelper*, ifcSDPatternCreate*) { return true; }
    // Makes the class element current, searched from the current section's
    // opening row on.
    bool enterSection(XMLHelper* xml) const;
    // The current class section's rows and records into the pattern.
    bool readSection(XMLHelper* xml, ifcSDPatternCreate* pattern);
    enum class RecordKind { OptionalParameters, UserSettings, StitchData };
    // The record of the kind in the current section, its class from its header.
    bool readRecord(XMLHelper* xml, RecordKind kind, ifcSDPatternCreate* pattern);
    // The same inside a numbered set ("OP0", "US0", "SD0").
    bool readSet(XMLHelper* xml, const char* set, RecordKind kind, ifcSDPatternCreate* pattern);
    int readRecordBody(XMLHelper* xml, std::uint16_t recordClass, std::uint8_t version, ifcSDPatternCreate* pattern);

    bool writeFirstForm(XMLHelper* xml, ifcSDPattern* working, Recipe const& r);
    bool writeSecondForm(XMLHelper* xml, ifcSDPattern* pattern, ifcSDPattern* working, Recipe const& r);
    bool writeStitches(XMLHelper* xml, ifcSDPattern* pattern, Stitches stitches);
};

class SDF_XMLParserPT001 : public SDF_XMLPatternParser {
public:
    using SDF_XMLPatternParser::SDF_XMLPatternParser;

protected:
    Recipe recipe() const override;
    ifcSDPatternCreate* createPattern() const override;
};

class SDF_XMLParserPT002 : public SDF_XMLPatternParser {
public:
    using SDF_XMLPatternParser::SDF_XMLPatternParser;

protected:
    Recipe recipe() const override;
    ifcSDPatternCreate* createPattern() const override;
    bool check(ifcSDPattern* pattern, ifcSDPattern* working) override;
    void beforeUserSettings(ifcSDPattern* copy) override;
    void afterStitchSelection(ifcSDPattern* working) override;

private:
    unsigned int m_slitSize = 0xFFFFFFFFu;
};

class SDF_XMLParserPT003 : public SDF_XMLPatternParser {
public:
    using SDF_XMLPatternParser::SDF_XMLPatternParser;
    // The command codes of command items.
    static std::uint8_t getSPxCommand(SD_CMD_PATTERN command);
    static SD_CMD_PATTERN getCommand(std::uint8_t code);

    // The sequence's settings, then its items: each pattern from its own class
    // section, each command from its data header and code.
    using SDF_XMLPatternParser::Deserialize;
    bool Deserialize(XMLHelper* xml, ifcSDPattern*& pattern) override;

protected:
    Recipe recipe() const override;
    ifcSDPatternCreate* createPattern() const override;
    bool check(ifcSDPattern* pattern, ifcSDPattern* working) override;
    bool writeAfterRecords(XMLHelper* xml, ifcSDPattern* working) override;

private:
    bool readItems(XMLHelper* xml, int firstRow, int endRow, std::uint32_t count, ifcSDPatternSequence* sequence);
};

class SDF_XMLParserPT004 : public SDF_XMLPatternParser {
public:
    using SDF_XMLPatternParser::SDF_XMLPatternParser;
    // The seven font-character rows; always 1. The reader takes all seven or
    // changes nothing (0).
    static int serializeFCP(XMLHelper* xml, SD_FONT_CHARACTER_PARAMETERS& parameters);
    static int deserializeFCP(XMLHelper* xml, SD_FONT_CHARACTER_PARAMETERS& parameters);

protected:
    Recipe recipe() const override;
    ifcSDPatternCreate* createPattern() const override;
    bool writeBeforeRecords(XMLHelper* xml, ifcSDPattern* working) override;
    bool readBeforeRecords(XMLHelper* xml, ifcSDPatternCreate* pattern) override;
};

// The classes that differ only in their element, records and copies.
#define SDF_XML_PLAIN_PATTERN_PARSER(Name)                                                                      \
    class Name : public SDF_XMLPatternParser {                                                                  \
    public:                                                                                                     \
        using SDF_XMLPatternParser::SDF_XMLPatternParser;                                                      \
                                                                                                                \
    protected:                                                                                                  \
        Recipe recipe() const override;                                                                         \
        ifcSDPatternCreate* createPattern() const override;                                                     \
    };
SDF_XML_PLAIN_PATTERN_PARSER(SDF_XMLParserPT005)
SDF_XML_PLAIN_PATTERN_PARSER(SDF_XMLParserPT007)
SDF_XML_PLAIN_PATTERN_PARSER(SDF_XMLParserPT008to11)
SDF_XML_PLAIN_PATTERN_PARSER(SDF_XMLParserPT012)
SDF_XML_PLAIN_PATTERN_PARSER(SDF_XMLParserPT013)
SDF_XML_PLAIN_PATTERN_PARSER(SDF_XMLParserPT014)
#undef SDF_XML_PLAIN_PATTERN_PARSER
