#pragma once
// One character of an embroidery font: baseline and font parameters.

#include "Seamio/Interfaces/SDTypes.h"

class ifcSDCharacterDesign {
public:
    virtual ~ifcSDCharacterDesign() = default;
    virtual void GetBaseLine(SD_FONT_CHARACTER_BASELINE& baseline) const = 0;
    virtual SD_FONT_CHARACTER_PARAMETERS GetFontCharParameters() = 0;
};
