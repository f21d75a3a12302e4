#pragma once
// The pattern classes of the part patterns, with the reader of one part-data
// record that the buttonhole classes use; their records are the pattern record.
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"
#include "Seamio/Qor3/SDF_QOR3ParserPattern.h"

class SDF_QOR3ParserPartPattern : public SDF_QOR3ParserPattern {
public:
    SDF_QOR3ParserPartPattern() = default;
    explicit SDF_QOR3ParserPartPattern(std::uint16_t classId) : SDF_QOR3ParserPattern(classId) {}
    // False when the record names both repetition forms; the fields before the flags are filled then.
    virtual bool deserializePartData(ifcVFile* file, std::uint8_t version, SD_PART_DATA& part);
};

class SDF_QOR3ParserC010 : public SDF_QOR3ParserPartPattern {
public:
    SDF_QOR3ParserC010() : SDF_QOR3ParserPartPattern(SD_TYPE_DARNING) {}
};
class SDF_QOR3ParserC020 : public SDF_QOR3ParserPartPattern {
public:
    SDF_QOR3ParserC020() : SDF_QOR3ParserPartPattern(SD_TYPE_BARTACK) {}
};
class SDF_QOR3ParserC022 : public SDF_QOR3ParserPartPattern {
public:
    SDF_QOR3ParserC022() : SDF_QOR3ParserPartPattern(SD_TYPE_4DIR) {}
};
class SDF_QOR3ParserC023 : public SDF_QOR3ParserPartPattern {
public:
    SDF_QOR3ParserC023() : SDF_QOR3ParserPartPattern(SD_TYPE_APPLIQUE) {}
};
