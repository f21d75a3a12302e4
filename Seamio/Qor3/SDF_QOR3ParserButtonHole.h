#pragma once
// Buttonholes as container records: the pattern record whose fabric-independent
// records carry four reserved bytes and whose stitch-data sets hold the parts
// and the numbered part chunks they refer to.
#include "Seamio/Qor3/SDF_QOR3ParserPartPattern.h"

class ifcSDButtonHolePatternCreate;

class SDF_QOR3ParserButtonHole : public SDF_QOR3ParserPartPattern {
public:
    SDF_QOR3ParserButtonHole() = default;
    explicit SDF_QOR3ParserButtonHole(std::uint16_t classId) : SDF_QOR3ParserPartPattern(classId) {}

    using SDF_QOR3ParserPattern::Deserialize;
    using SDF_QOR3ParserPattern::deserialize;
    // The new pattern joins the list before its record is read: the list owns it also when the read fails.
    bool Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns) override;
    bool deserialize(ifcVFile* file, std::uint8_t version, SDF_QOR3_FABRIC_INDEPENDENT& record) override;
    bool serializeFabricIndep(ifcVFile* file, const SDF_QOR3_FABRIC_INDEPENDENT& record, int xResolution) override;
    // False, with nothing written, for a pattern without parts interface or part chunks,
    // and for parts or chunks the set cannot carry as they are.
    bool serializeStitchData(ifcVFile* file, ifcSDPattern* pattern) override;
    // The set's header: the first part chunk's kind and resolutions, as it is written.
    void getStitchData(ifcSDPattern* pattern, SD_STITCH_DATA& data) override;

    virtual ifcSDButtonHolePatternCreate* createPattern() = 0;
    // Micrometres per X unit of the first part chunk, 1 without one.
    virtual int getUmPerXUnit(ifcSDPattern* pattern);

private:
    bool readSet(ifcVFile* file, std::uint8_t version, bool selected, bool sewScaleApplied,
                 ifcSDButtonHolePatternCreate* pattern);
};

// Four-part buttonholes.
class SDF_QOR3ParserC008 : public SDF_QOR3ParserButtonHole {
public:
    SDF_QOR3ParserC008() : SDF_QOR3ParserButtonHole(SD_TYPE_BUTTONHOLE4) {}
    ifcSDButtonHolePatternCreate* createPattern() override;
};

// Six-part buttonholes.
class SDF_QOR3ParserC009 : public SDF_QOR3ParserButtonHole {
public:
    SDF_QOR3ParserC009() : SDF_QOR3ParserButtonHole(SD_TYPE_BUTTONHOLE6) {}
    ifcSDButtonHolePatternCreate* createPattern() override;
};
