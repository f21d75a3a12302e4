/*
 * Saves sewing fonts through writeFont and refuses designs and patterns. writeCharacter fetches a
 * character from the font and has the file manager write it in ".spx" form into the same open
 * file.
 */
#include "Seamio/Qor3/SDF_QORSFxSave.h"

#include <memory>

#include "Seamio/Interfaces/ifcSDFont.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Storage/ifcSDFileManager.h"

bool SDF_QORSFxSave::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".sfx"}); }

bool SDF_QORSFxSave::Save(ifcVFile*, ifcSDPattern*) { return false; }
bool SDF_QORSFxSave::Save(ifcVFile*, ifcSDDesign*) { return false; }

bool SDF_QORSFxSave::Save(ifcVFile* file, ifcSDFont* font) { return writeFont(file, font, SD_TYPE_FONT_SEW, false); }

bool SDF_QORSFxSave::writeCharacter(ifcVFile* file, ifcSDFont* font, unsigned short code)
{
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    ifcSDPattern* copy = nullptr;
    if (!manager || !font->GetFontChar(code, copy) || !copy) return false;
    // The pattern from GetFontChar is a copy that belongs to this method, so it is deleted whether
    // or not the save succeeds.
    const std::unique_ptr<ifcSDPattern> character(copy);
    return manager->SavePattern(file, ".spx", character.get()) == SD_STATUS_NOERR;
}
