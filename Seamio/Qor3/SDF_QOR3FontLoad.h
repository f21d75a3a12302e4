#pragma once
// Reading side of the container fonts: the font's header (name, character set,
// size, style, unique value, largest character) and the table that places each
// character in the file. Every read is checked, so a file that ends inside the
// header or the table is refused.
#include <cstdint>
#include <vector>

#include "Seamio/Qor3/SDF_QOR3Load.h"

class ifcSDFontCreate;

class SDF_QOR3FontLoad : public SDF_QOR3Load {
public:
    using FontMaker = ifcSDFontCreate* (*)();

    // A whole font file up to its characters: header, produced-by text, the root
    // frame of the class (version at most the one given), the font's header and
    // table; the font is bound to the file at its first character, which it then
    // reads as the character type. Null when any of it is refused; on success the
    // font owns the file. With characters needed a file that ends after the table
    // is refused.
    ifcSDFontCreate* readFont(ifcVFile* file, FontMaker make, std::uint16_t classId, std::uint8_t newestVersion,
                              std::uint16_t characterType, bool needsCharacters);

    virtual bool readFontHeaderInfo(ifcVFile*& file, ifcSDFontCreate* font);
    // A code listed twice keeps its first offset.
    virtual bool readOffsetTable(ifcVFile*& file, ifcSDFontCreate* font);
    // A u16 count of code units, then the units; appended to the list.
    virtual bool readUNICODE_VEC(ifcVFile*& file, std::vector<unsigned short>& text);

protected:
    // A u16 count, of code units or of bytes (an odd one leaving its last byte
    // to the next field), then the units.
    static bool readUnits(ifcVFile* file, std::vector<unsigned short>& text, bool countInBytes);
};
