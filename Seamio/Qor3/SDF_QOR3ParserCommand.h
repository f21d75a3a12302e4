#pragma once
// The commands of a pattern sequence: records without a body. A sequence writes
// them as a bare frame; reading one reads nothing.
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"

class SDF_QOR3ParserCommand : public SDF_QOR3Parser {
public:
    explicit SDF_QOR3ParserCommand(std::uint16_t classId) : SDF_QOR3Parser(classId) {}
    using SDF_QOR3Parser::Deserialize;
    bool Deserialize(ifcVFile*, std::uint8_t, PatternList&) override { return true; }
    bool Deserialize(ifcVFile*, std::uint8_t, ifcSDDesignCreate*&, ifcSDDesign*) override { return true; }
};

class SDF_QOR3ParserC013 : public SDF_QOR3ParserCommand {
public:
    SDF_QOR3ParserC013() : SDF_QOR3ParserCommand(SD_TYPE_FIX) {}
};
class SDF_QOR3ParserC014 : public SDF_QOR3ParserCommand {
public:
    SDF_QOR3ParserC014() : SDF_QOR3ParserCommand(SD_TYPE_STOP) {}
};
class SDF_QOR3ParserC015 : public SDF_QOR3ParserCommand {
public:
    SDF_QOR3ParserC015() : SDF_QOR3ParserCommand(SD_TYPE_CUT) {}
};
