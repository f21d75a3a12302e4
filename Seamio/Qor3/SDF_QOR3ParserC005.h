#pragma once
// The colour block with a thread. A block's cutwork-needle technique has no field
// of its own: it is written as a marker thread that stands for the needle angle,
// and recognised by that marker when read.
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Qor3/SDF_QOR3ParserColourBlock.h"

class ifcSDThread;

class SDF_QOR3ParserC005 : public SDF_QOR3ParserColourBlock {
public:
    static const char* const s_cuttingNeedleTechniqueManufacturer;
    static const char* const s_cuttingNeedleTechniqueNickname;
    static const unsigned char s_cuttingNeedleTechniqueMaterialType;
    static const unsigned char s_cuttingNeedleTechniqueWeight;

    SDF_QOR3ParserC005() : SDF_QOR3ParserColourBlock(SD_TYPE_COLOUR_BLOCK) {}
    bool deserializeThreadOrEffect(ifcVFile* file, std::uint8_t version, ifcSDColourBlockCreate* block) override;
    // False for a block without a thread.
    bool serializeThreadOrEffect(ifcVFile* file, ifcSDColourBlock* block) override;
    void serializeSpecialHandlingOfCuttingNeedleTechnique(ifcSDColourBlock* block, ifcSDThread* thread);
    void deserializeSpecialHandlingOfCuttingNeedleTechnique(ifcSDColourBlockCreate* block, ifcSDThread* thread);
};
