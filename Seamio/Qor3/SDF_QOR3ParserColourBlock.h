#pragma once
// A colour block's record: offset, thread or colour effect (the subclass's),
// end offset, stitch data and an optional second chunk.
#include <memory>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"

class ifcSDColourBlockCreate;

class SDF_QOR3ParserColourBlock : public SDF_QOR3Parser {
public:
    SDF_QOR3ParserColourBlock() : SDF_QOR3Parser(0) {}
    explicit SDF_QOR3ParserColourBlock(std::uint16_t classId) : SDF_QOR3Parser(classId) {}

    using SDF_QOR3Parser::Deserialize;
    using SDF_QOR3Parser::Serialize;
    // Adds one block to the normal design in the slot.
    bool Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override;
    bool Serialize(ifcVFile* file, ifcSDColourBlock* block, ifcSDDesign* design) override;
    virtual bool deserializeThreadOrEffect(ifcVFile* file, std::uint8_t version, ifcSDColourBlockCreate* block) = 0;
    virtual bool serializeThreadOrEffect(ifcVFile* file, ifcSDColourBlock* block) = 0;

private:
    bool readChunk(ifcVFile* file, std::uint8_t version, SD_STITCH_DATA& data, std::unique_ptr<unsigned char[]>& bytes);
};
