#pragma once
// Reading side of the container fonts: the font's header (name, character set,
// size, style, unique value, largest character) and the table that places each
// character in the file. Every read is checked, so a file that ends inside the
// header or the table is refused.
#include <vector>

#include "Seamio/Qor3/SDF_QOR3Load.h"

class ifcSDFontCreate;

class SDF_QOR3FontLoad : public SDF_QOR3Load {
public:
    virtual bool readFontHeaderInfo(ifcVFile*& file, ifcSDFontCreate* font);
    // A code listed twice keeps its first offset.
    virtual bool readOffsetTable(ifcVFile*& file, ifcSDFontCreate* font);
    // A u16 count of code units, then the units; appended to the list.
    virtual bool readUNICODE_VEC(ifcVFile*& file, std::vector<unsigned short>& text);
};
