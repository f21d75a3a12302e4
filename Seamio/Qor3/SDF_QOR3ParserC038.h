#pragma once
// The shape a composite design lays its children along, as a record after the
// composite's children: the shape stream of the file manager's ".ves" handler
// and the shape's alignment.
#include "Seamio/Qor3/SDF_QOR3Parser.h"

class SDF_QOR3ParserC038 : public SDF_QOR3Parser {
public:
    SDF_QOR3ParserC038() : SDF_QOR3Parser(SD_TYPE_SHAPE) {}

    using SDF_QOR3Parser::Deserialize;
    using SDF_QOR3Parser::Serialize;
    // Sets the shape on the composite design in the slot.
    bool Deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override;
    // The whole record, frame included.
    bool Serialize(ifcVFile* file, ifcSDEmbroideryShape* shape) override;
};
