#pragma once
// The normal design: the BASE record, then its colour blocks, each a record of
// its own. The readers report to the PC-software fixer as they go.
#include "Seamio/Qor3/SDF_QOR3ParserDesign.h"

class SDF_QOR3ParserC003 : public SDF_QOR3ParserDesign {
public:
    SDF_QOR3ParserC003() : SDF_QOR3ParserDesign(SD_TYPE_NORMAL_DESIGN) {}
    explicit SDF_QOR3ParserC003(std::uint16_t classId) : SDF_QOR3ParserDesign(classId) {}

    using SDF_QOR3ParserDesign::Deserialize;
    // The patterns of the record's children; a colour block ends the walk with false.
    bool Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns) override;
    ifcSDDesignCreate* createDesign() override;
    bool deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override;
    bool serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference) override;
    virtual bool deserializeColourBlocks(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference);
    virtual bool serializeColourBlocks(ifcVFile* file, ifcSDDesign* design);
};
