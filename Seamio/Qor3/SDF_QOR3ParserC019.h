#pragma once
// A text design: the BASE record, the composite's shape gap, the font it was
// made with, the text and its child designs, one letter per character. The
// composite's parts section is not part of this record.
#include "Seamio/Qor3/SDF_QOR3ParserC004.h"

class SDF_QOR3ParserC019 : public SDF_QOR3ParserC004 {
public:
    SDF_QOR3ParserC019() : SDF_QOR3ParserC004(SD_TYPE_EMBTEXT) {}

    using SDF_QOR3ParserC004::Deserialize;
    ifcSDDesignCreate* createDesign() override;
    bool deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override;
    bool serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference) override;
    virtual bool serializeFontAndTextInformation(ifcVFile* file, ifcSDDesign* design);
    virtual bool deserializeFontAndTextInformation(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design);
};
