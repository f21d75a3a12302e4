#pragma once
// A letter of an embroidery font: its baseline in front of a normal design's
// body. The record holds neither the letter's code nor its font: the reader
// gives the design those it was made with.
#include "Seamio/Qor3/SDF_QOR3ParserC003.h"

class SDF_QOR3ParserC017 : public SDF_QOR3ParserC003 {
public:
    SDF_QOR3ParserC017(std::uint16_t code = 0, const ifcSDFontUniqueVal& fontId = ifcSDFontUniqueVal())
        : SDF_QOR3ParserC003(SD_TYPE_FONTCHAR_EMB), m_code(code), m_uniqueFontValue(fontId)
    {
    }

    using SDF_QOR3ParserC003::Deserialize;
    ifcSDDesignCreate* createDesign() override;
    bool deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference) override;
    bool serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference) override;
    // The baseline; false for a design that is no letter.
    virtual bool serializeFontCharParams(ifcVFile* file, ifcSDDesign* design);
    // The baseline, then the parser's code and font id on the design; its kerning stays.
    virtual bool deserializeFontCharParams(ifcVFile* file, ifcSDDesignCreate* design);

    void setM_uniqueFontValue(const ifcSDFontUniqueVal& value) { m_uniqueFontValue = value; }
    std::uint16_t getM_code() const { return m_code; }

private:
    std::uint16_t m_code = 0;
    ifcSDFontUniqueVal m_uniqueFontValue;
};
