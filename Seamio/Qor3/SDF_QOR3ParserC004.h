#pragma once
// The composite design: the BASE record (without the produced-by text), then its
// parts: child designs with an optional shape, the items of a pattern sequence,
// or a single buttonhole.
#include "Seamio/Qor3/SDF_QOR3ParserDesign.h"

class SDF_QOR3ParserC004 : public SDF_QOR3ParserDesign {
public:
    SDF_QOR3ParserC004() : SDF_QOR3ParserDesign(SD_TYPE_SEQUENCE) {}
    explicit SDF_QOR3ParserC004(std::uint16_t classId) : SDF_QOR3ParserDesign(classId) {}

    using SDF_QOR3ParserDesign::Deserialize;
    // The patterns of the parts; nested composites are passed over.
    bool Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns) override;
    ifcSDDesignCreate* createDesign() override;
    bool deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override;
    bool serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference) override;
    // A composite read at the top is put inside a further composite.
    bool singleOrMultipleDesignHandling(ifcSDDesignCreate* design, ifcSDDesignCreate*& slot) override;
    virtual bool deserializeParts(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference);
    virtual bool serializeParts(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference);

    // Stop for class 14, cut for 15, fix for any other.
    static SD_CMD_PATTERN convert(std::uint16_t classId);
};
