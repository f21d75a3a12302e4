#pragma once
// Outline patterns as container records: the pattern settings, then object sets
// of outline objects (lines of points) and stitch objects (placed chunks), of
// which the set fabric 1 selects goes into the pattern. Positions and points are
// stored doubled.
#include "Seamio/Qor3/SDF_QOR3ParserPattern.h"

struct SD_OUTLINE_OBJECT_DATA;

class SDF_QOR3ParserC032 : public SDF_QOR3ParserPattern {
public:
    SDF_QOR3ParserC032() : SDF_QOR3ParserPattern(SD_TYPE_OUTLINE) {}

    using SDF_QOR3ParserPattern::Deserialize;
    // The new pattern joins the list before its record is read: the list owns it also when the read fails.
    bool Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns) override;
    // A stitch object's chunk header, three bytes shorter than the pattern's.
    bool deserializeStitchData(ifcVFile* file, std::uint8_t version, SD_STITCH_DATA& data) override;
    // One object set holding every object; false, with nothing written, for an
    // object the set cannot carry.
    bool serializeStitchData(ifcVFile* file, ifcSDPattern* pattern) override;
    // The set's units: those of the first stitch object, 100 micrometres without one.
    void getStitchData(ifcSDPattern* pattern, SD_STITCH_DATA& data) override;
    // Sides and lines of an outline object after its kind and position.
    virtual bool deserializeOutlineObject(ifcVFile* file, std::uint8_t version, SD_OUTLINE_OBJECT_DATA& object);
};
