#pragma once
// Building side of a font-character pattern.

#include "Seamio/Interfaces/ifcSDPatternCreate.h"

class ifcSDFontCharacterPatternCreate : public ifcSDPatternCreate {
public:
    virtual int AddStitchdata(SD_STITCH_DATA data) = 0;
    virtual int SetFontCharParameters(SD_FONT_CHARACTER_PARAMETERS parameters) = 0;
};
