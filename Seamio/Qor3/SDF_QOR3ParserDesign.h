#pragma once
// Common base of the design classes: the BASE record of placement, windows,
// scales and texts in front of every design body, the design's record frame,
// and the fitting of a freshly read design into the tree being built.
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"

class SDF_QOR3ParserDesign : public SDF_QOR3Parser {
public:
    explicit SDF_QOR3ParserDesign(std::uint16_t classId) : SDF_QOR3Parser(classId) {}
    ~SDF_QOR3ParserDesign() override = default;

    using SDF_QOR3Parser::Deserialize;
    using SDF_QOR3Parser::Serialize;
    bool Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override;
    bool Serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference) override;

    // The design in the slot is the new design of the class.
    virtual bool deserializeBase(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference);
    virtual bool serializeBase(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference);
    virtual ifcSDDesignCreate* createDesign() = 0;
    // The body after the frame, BASE record included.
    virtual bool deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) = 0;
    virtual bool serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference) = 0;
    // An empty slot takes the new design, a composite takes it as its last child;
    // otherwise the new design is destroyed.
    virtual bool singleOrMultipleDesignHandling(ifcSDDesignCreate* design, ifcSDDesignCreate*& slot);

    // Reads past a BASE record field by field, for the readers that collect only patterns.
    static bool skipBase(ifcVFile* file, bool withProducedBy);

private:
    bool hasProducedBy() const { return getClassId() != SD_TYPE_SEQUENCE; }
};
