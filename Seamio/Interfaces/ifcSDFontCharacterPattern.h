#pragma once
// A character of a sewing font: font parameters and stitches.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDFontCharacterPattern {
public:
    virtual ~ifcSDFontCharacterPattern() = default;
    virtual SD_FONT_CHARACTER_PARAMETERS GetFontCharParameters() const = 0;
    virtual SD_STITCH_DATA GetStitchdata() const = 0;
};
