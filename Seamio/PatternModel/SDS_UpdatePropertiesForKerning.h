#pragma once
// Kerning moves the end of a font character: a closing stitch (command 7) becomes
// a feed of the kerning, or the character's end moves by it when it has no room.
#include "Seamio/Containers/SDC_StitchDataContainer.h"

constexpr SD_COMMAND SDS_KERNING_STITCH_COMMAND = 7;
constexpr int SDS_KERNING_SHORT_CHARACTER = 2;

void SDS_UpdatePropertiesForKerning(int kerning, RCPtr<SDC_StitchDataContainer>* data, SD_GEOMETRIC_PROPERTIES& g,
    SD_DYNAMIC_PROPERTIES& d);
