#pragma once
// One character of an embroidery font: baseline and font parameters.

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Services/Coordinate.h"

// The baseline of a character, in design units relative to the design: the
// start as an offset back from where its stitching begins, the end on from
// where it ends.
struct SD_FONT_CHARACTER_BASELINE {
    Coordinate_T<int> start;
    Coordinate_T<int> end;
};

class ifcSDCharacterDesign {
public:
    virtual ~ifcSDCharacterDesign() = default;
    virtual void GetBaseLine(SD_FONT_CHARACTER_BASELINE& baseline) const = 0;
    virtual SD_FONT_CHARACTER_PARAMETERS GetFontCharParameters() = 0;
};
