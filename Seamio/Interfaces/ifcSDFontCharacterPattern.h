#pragma once
// A character of a sewing font: font parameters and stitches.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"

// A character's font, code point and spacing to its neighbours (micrometres).
struct SD_FONT_CHARACTER_PARAMETERS {
    ifcSDFontUniqueVal uniqueFontId;
    unsigned short unicode = 0;
    int kerningBefore = 0;
    int kerningAfter = 0;
};

class ifcSDFontCharacterPattern {
public:
    virtual ~ifcSDFontCharacterPattern() = default;
    virtual SD_FONT_CHARACTER_PARAMETERS GetFontCharParameters() const = 0;
    virtual SD_STITCH_DATA GetStitchdata() const = 0;
};
