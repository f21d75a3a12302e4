#pragma once
// Writing side of the container fonts: the whole file but for the characters'
// own records. A name longer than its u16 count or a character set longer than
// its u8 count can carry fails.
#include <cstdint>
#include <vector>

#include "Seamio/Qor3/SDF_QOR3Save.h"

class ifcSDFont;

class SDF_QOR3FontSave : public SDF_QOR3Save {
public:
    // The whole font: header, produced-by text, the root record of the class with
    // the font's header, its table and every character through writeCharacter,
    // the table filled in once the characters' places are known. A font read from
    // a file reads all its characters first, as this file may replace that one.
    // With characters needed a font without any is refused.
    bool writeFont(ifcVFile* file, ifcSDFont* font, std::uint16_t classId, bool needsCharacters);
    // One character's record at the file's position.
    virtual bool writeCharacter(ifcVFile* file, ifcSDFont* font, unsigned short code);

    virtual bool WriteFontHeaderInfo(ifcVFile* file, ifcSDFont* font);
    virtual bool WriteUNICODE_VEC(ifcVFile* file, const std::vector<unsigned short>& text);

protected:
    // A u16 count, of code units or of bytes, then the units; false for a text
    // the count cannot carry.
    static bool writeUnits(ifcVFile* file, const std::vector<unsigned short>& text, bool countInBytes);
};
