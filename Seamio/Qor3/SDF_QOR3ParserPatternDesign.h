#pragma once
// Pattern designs as container records: the design base, the thread (class 34)
// or colour effect (class 36) the pattern is sewn with, and the pattern as a
// whole pattern-file stream. Class 35 is the colour block whose thread part is a
// colour effect. Colour-effect streams have no reader or writer in the library;
// records that hold them are only made while the colour-effect switch is on.
#include "Seamio/Qor3/SDF_QOR3ParserColourBlock.h"
#include "Seamio/Qor3/SDF_QOR3ParserDesign.h"

class ifcSDPatternDesign;

class SDF_QOR3ParserPatternDesign : public SDF_QOR3ParserDesign {
public:
    explicit SDF_QOR3ParserPatternDesign(std::uint16_t classId) : SDF_QOR3ParserDesign(classId) {}

    ifcSDDesignCreate* createDesign() override;
    bool deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override;
    // False, with nothing written, for a design without pattern.
    bool serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference) override;
    virtual bool deserializeThreadOrEffect(ifcVFile* file, std::uint8_t version, ifcSDPatternDesign* design) = 0;
    virtual bool serializeThreadOrEffect(ifcVFile* file, ifcSDPatternDesign* design) = 0;
};

// With the thread the pattern is sewn with; a colour effect is written as the
// thread a registered colour-effect factory makes for it.
class SDF_QOR3ParserC034 : public SDF_QOR3ParserPatternDesign {
public:
    SDF_QOR3ParserC034() : SDF_QOR3ParserPatternDesign(SD_TYPE_PATTERN_DESIGN) {}
    bool deserializeThreadOrEffect(ifcVFile* file, std::uint8_t version, ifcSDPatternDesign* design) override;
    bool serializeThreadOrEffect(ifcVFile* file, ifcSDPatternDesign* design) override;
};

// With the colour effect the pattern is sewn with.
class SDF_QOR3ParserC036 : public SDF_QOR3ParserPatternDesign {
public:
    SDF_QOR3ParserC036() : SDF_QOR3ParserPatternDesign(SD_TYPE_PATTERN_DESIGN_W_EFFECT) {}
    bool deserializeThreadOrEffect(ifcVFile* file, std::uint8_t version, ifcSDPatternDesign* design) override;
    bool serializeThreadOrEffect(ifcVFile* file, ifcSDPatternDesign* design) override;
};

// The colour block sewn with a colour effect.
class SDF_QOR3ParserC035 : public SDF_QOR3ParserColourBlock {
public:
    SDF_QOR3ParserC035() : SDF_QOR3ParserColourBlock(SD_TYPE_COLOUR_BLOCK_W_EFFECT) {}
    bool deserializeThreadOrEffect(ifcVFile* file, std::uint8_t version, ifcSDColourBlockCreate* block) override;
    bool serializeThreadOrEffect(ifcVFile* file, ifcSDColourBlock* block) override;
};
