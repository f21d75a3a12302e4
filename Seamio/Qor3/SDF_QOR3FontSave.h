#pragma once
// Writing side of the container fonts: the font's header. A name longer than
// its u16 count or a character set longer than its u8 count can carry fails.
#include <vector>

#include "Seamio/Qor3/SDF_QOR3Save.h"

class ifcSDFont;

class SDF_QOR3FontSave : public SDF_QOR3Save {
public:
    virtual bool WriteFontHeaderInfo(ifcVFile* file, ifcSDFont* font);
    virtual bool WriteUNICODE_VEC(ifcVFile* file, const std::vector<unsigned short>& text);
};
