#pragma once
// The pattern-class records of pattern files, one parser class per kind of
// pattern. Every member shares one algorithm: a fabric look-up table in the
// second brand's layout, then the optional-parameter, user-settings and
// stitch-data records of each fabric; the members differ in the records they
// use, the copies of the pattern the records come from, and a few extra steps.
#include <cstdint>
#include <vector>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Spx/SDF_SPxParser.h"


class SDF_SPxPatternParser : public SDF_SPxParser {
public:
    using SDF_SPxParser::SDF_SPxParser;
    using SDF_SPxParser::Deserialize;
    using SDF_SPxParser::Serialize;
    bool Deserialize(ifcVFile* file, ifcSDPattern*& pattern) override;
    bool Serialize(ifcVFile* file, ifcSDPattern* pattern) override;
    // A new, empty pattern of the member's kind; null when its factory is missing.
    virtual ifcSDPatternCreate* createPattern() const = 0;

protected:
    enum class StitchSource { Normal, FontCharacter, Pattern, None };
    struct Recipe {
        std::uint16_t op = 0;
        std::uint16_t us = 0;
        std::uint16_t sd = 0;
        StitchSource stitches = StitchSource::Normal;
        // Reading the second layout: fabrics without stitch data of their own
        // take the needle start position of the default fabric's.
        bool spreadNeedleStart = true;
        // Writing the second layout: user settings from the main copy, stitch
        // data from a fresh copy each (the other way round otherwise).
        bool settingsFromMainCopy = false;
        // Writing: the slit size of a four-part button hole goes into the copy.
        bool slitSize = false;
    };
    virtual Recipe recipe() const = 0;
    // Steps around the settings records: after the look-up table (or its count
    // in the first layout) and after a successful read.
    virtual bool writeBeforeSettings(ifcVFile*, ifcSDPattern*) { return true; }
    virtual bool readBeforeSettings(ifcVFile*, ifcSDPatternCreate*) { return true; }
    virtual bool finishRead(ifcSDPatternCreate*) { return true; }

    // The layout of the file being written or read: 1 for the first brand's,
    // 2 for the second's, 0 for neither.
    static int layout();
    // The body up to the end of the stitch-data group, in the file's layout;
    // the settings come from copies of the caller's pattern, never from it.
    bool writeGroups(ifcVFile* file, ifcSDPattern* pattern, ifcSDPattern* copy, Recipe const& r, int slitSize);
    bool readGroups(ifcVFile* file, ifcSDPatternCreate* pattern, Recipe const& r);
    bool writeStitchData(ifcVFile* file, ifcSDPattern* pattern, Recipe const& r);
    bool writeSubRecord(std::uint16_t classId, ifcSDPattern* pattern, ifcVFile* file);
};

class SDF_SPxParserPT001 : public SDF_SPxPatternParser {
public:
    using SDF_SPxPatternParser::SDF_SPxPatternParser;
    ifcSDPatternCreate* createPattern() const override;

protected:
    Recipe recipe() const override;
};

class SDF_SPxParserPT002 : public SDF_SPxPatternParser {
public:
    using SDF_SPxPatternParser::SDF_SPxPatternParser;
    ifcSDPatternCreate* createPattern() const override;

protected:
    Recipe recipe() const override;
};

class SDF_SPxParserPT005 : public SDF_SPxPatternParser {
public:
    using SDF_SPxPatternParser::SDF_SPxPatternParser;
    ifcSDPatternCreate* createPattern() const override;

protected:
    Recipe recipe() const override;
};

// Six- and seven-part button holes, by the class id.
class SDF_SPxParserPT007 : public SDF_SPxPatternParser {
public:
    using SDF_SPxPatternParser::SDF_SPxPatternParser;
    ifcSDPatternCreate* createPattern() const override;

protected:
    Recipe recipe() const override;
};

// Darning, bartack, sew-button and four-direction patterns, by the class id.
class SDF_SPxParserPT008to11 : public SDF_SPxPatternParser {
public:
    using SDF_SPxPatternParser::SDF_SPxPatternParser;
    ifcSDPatternCreate* createPattern() const override;

protected:
    Recipe recipe() const override;
};

// Free motion.
class SDF_SPxParserPT012 : public SDF_SPxPatternParser {
public:
    using SDF_SPxPatternParser::SDF_SPxPatternParser;
    ifcSDPatternCreate* createPattern() const override;

protected:
    Recipe recipe() const override;
};

// Stapling.
class SDF_SPxParserPT013 : public SDF_SPxPatternParser {
public:
    using SDF_SPxPatternParser::SDF_SPxPatternParser;
    ifcSDPatternCreate* createPattern() const override;

protected:
    Recipe recipe() const override;
};

// Connection patterns.
class SDF_SPxParserPT014 : public SDF_SPxPatternParser {
public:
    using SDF_SPxPatternParser::SDF_SPxPatternParser;
    ifcSDPatternCreate* createPattern() const override;

protected:
    Recipe recipe() const override;
};

// Font characters: the plain record with the character's font, code and
// kerning before the settings.
class SDF_SPxParserPT004 : public SDF_SPxPatternParser {
public:
    using SDF_SPxPatternParser::SDF_SPxPatternParser;
    ifcSDPatternCreate* createPattern() const override;
    static bool serializeFCP(ifcVFile* file, SD_FONT_CHARACTER_PARAMETERS& parameters);
    // False when the file ends inside the block.
    static bool deserializeFCP(ifcVFile* file, SD_FONT_CHARACTER_PARAMETERS& parameters);

protected:
    Recipe recipe() const override;
    bool writeBeforeSettings(ifcVFile* file, ifcSDPattern* copy) override;
    bool readBeforeSettings(ifcVFile* file, ifcSDPatternCreate* pattern) override;
    bool finishRead(ifcSDPatternCreate* pattern) override;

private:
    SD_FONT_CHARACTER_PARAMETERS m_read; // handed over once the whole record is read
};

// Pattern sequences: the settings records, then the items, each a pattern
// record of its own class or a command record.
class SDF_SPxParserPT003 : public SDF_SPxPatternParser {
public:
    using SDF_SPxPatternParser::SDF_SPxPatternParser;
    using SDF_SPxParser::Deserialize;
    using SDF_SPxParser::Serialize;
    bool Deserialize(ifcVFile* file, ifcSDPattern*& pattern) override;
    bool Serialize(ifcVFile* file, ifcSDPattern* pattern) override;
    ifcSDPatternCreate* createPattern() const override;
    static SD_CMD_PATTERN getCommand(std::uint8_t code);
    static std::uint8_t getSPxCommand(SD_CMD_PATTERN command);

protected:
    Recipe recipe() const override;
};

// The item count of a sequence record is one byte.
inline constexpr unsigned int SDF_SPX_MAX_SEQUENCE_ITEMS = 255;
// Sequences nested deeper than this are neither written nor read.
inline constexpr int SDF_SPX_MAX_SEQUENCE_NESTING = 16;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_PT003 = 0x0703;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_PT004 = 0x0704;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_PT006 = 0x0706;
inline constexpr std::uint8_t SDF_SPX_VERSION_PT006 = 1;
inline constexpr std::size_t SDF_SPX_FCP_SIZE = 26;

// The parser of a pattern class (0x0701 to 0x070F), or null.
SDF_SPxParser* SDF_MakePatternParser(std::uint16_t classId, std::uint8_t version);
