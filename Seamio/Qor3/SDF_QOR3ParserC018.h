#pragma once
// A character of a sewing font: its kerning in front of a pattern record's body.
// The record holds neither the character's code nor its font: the reader gives
// the pattern those it was made with. Unlike a plain pattern the record may hold
// no stitch data, but it must hold the settings of fabric 1 and the records they
// name.
#include "Seamio/Qor3/SDF_QOR3ParserPattern.h"

class ifcSDFontCharacterPatternCreate;

class SDF_QOR3ParserC018 : public SDF_QOR3ParserPattern {
public:
    SDF_QOR3ParserC018(std::uint16_t code = 0, const ifcSDFontUniqueVal& fontId = ifcSDFontUniqueVal())
        : SDF_QOR3ParserPattern(SD_TYPE_FONTCHAR_SEW), m_code(code), m_uniqueFontValue(fontId)
    {
    }

    using SDF_QOR3ParserPattern::Deserialize;
    // A new font-character pattern joins the list before its record is read: the
    // list owns it also when the read fails.
    bool Deserialize(ifcVFile* file, std::uint8_t version, PatternList& patterns) override;
    // Four values no reader uses, then kerning before and after.
    virtual bool deserializeFontCharParams(ifcVFile* file, ifcSDFontCharacterPatternCreate* pattern);

    void setM_uniqueFontValue(const ifcSDFontUniqueVal& value) { m_uniqueFontValue = value; }

protected:
    // The block the reader takes first; false for a pattern that is no font character.
    bool serializeClassFields(ifcVFile* file, ifcSDPattern* pattern) override;
    // A character without stitches is written with no stitch-data set, which
    // this class reads back.
    bool serializeStitchData(ifcVFile* file, ifcSDPattern* pattern) override;

private:
    std::uint16_t m_code = 0;
    ifcSDFontUniqueVal m_uniqueFontValue;
};
