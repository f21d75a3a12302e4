#pragma once
// Building side of a font character design.

#include "Seamio/Interfaces/ifcSDCharacterDesign.h"

class ifcSDCharacterDesignCreate : public ifcSDCharacterDesign {
public:
    virtual void SetBaseLine(SD_FONT_CHARACTER_BASELINE const& baseline) = 0;
    virtual int SetFontCharParameters(SD_FONT_CHARACTER_PARAMETERS parameters) = 0;
};
