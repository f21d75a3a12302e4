/*
 * Loads a ".sfx" font by giving readFont a function that creates the empty sewing font to fill.
 * The caller's slot is set after success alone, so a failed load leaves it as it was.
 */
#include "Seamio/Qor3/SDF_QORSFxLoad.h"

#include "Seamio/Interfaces/ifcSDFontCreate.h"
#include "Seamio/Interfaces/ifcSDSewFontFactory.h"
#include "Seamio/Interfaces/SDTypes.h"

bool SDF_QORSFxLoad::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".sfx"}); }

bool SDF_QORSFxLoad::Load(ifcVFile* file, ifcSDFont*& font)
{
    auto make = []() -> ifcSDFontCreate* {
        ifcSDSewFontFactory* factory = ifcSDSewFontFactory::Instance();
        return factory ? factory->Create() : nullptr;
    };
    ifcSDFontCreate* read = readFont(file, make, SD_TYPE_FONT_SEW, 0, SD_TYPE_PATTERN_DESIGN, false);
    if (!read) return false;
    font = read;
    return true;
}
