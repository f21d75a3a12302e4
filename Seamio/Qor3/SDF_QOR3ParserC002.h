#pragma once
// The root of a design file: the summary of the whole design (extent, stitches,
// colours), the fixed-point precision of the file and the top-level designs.
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"

class SDF_QOR3ParserC002 : public SDF_QOR3Parser {
public:
    SDF_QOR3ParserC002() : SDF_QOR3Parser(SD_TYPE_ROOT) {}

    using SDF_QOR3Parser::Serialize;
    // The summary only.
    bool Deserialize(ifcVFile* file, std::uint8_t version, SD_DESIGN_PROPERTIES& properties) override;
    // The patterns of a root that holds exactly one item.
    bool Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns) override;
    // The design tree; what was built stays in the slot also when the read fails.
    bool Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override;
    bool Serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference) override;
    virtual bool readRootInfo(ifcVFile* file, std::uint8_t version, SD_DESIGN_PROPERTIES& properties);
};
