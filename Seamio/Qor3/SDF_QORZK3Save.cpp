/*
 * Writes embroidery fonts by giving the shared writeFont routine the font type and overriding two
 * of its steps, letters and counted text. A letter is fetched as a design, checked for its
 * character face and serialized by a parser made for it.
 */
#include "Seamio/Qor3/SDF_QORZK3Save.h"

#include <memory>

#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ifcSDCharacterDesign.h"
#include "Seamio/Interfaces/ifcSDDesign.h"
#include "Seamio/Interfaces/ifcSDFont.h"
#include "Seamio/Interfaces/ifcSDNormalDesign.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Services/ifcVFile.h"

bool SDF_QORZK3Save::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".zk3"}); }

bool SDF_QORZK3Save::Save(ifcVFile*, ifcSDPattern*) { return false; }
bool SDF_QORZK3Save::Save(ifcVFile*, ifcSDDesign*) { return false; }

bool SDF_QORZK3Save::Save(ifcVFile* file, ifcSDFont* font) { return writeFont(file, font, SD_TYPE_FONT_EMB, true); }

bool SDF_QORZK3Save::writeCharacter(ifcVFile* file, ifcSDFont* font, unsigned short code)
{
    ifcSDDesign* copy = nullptr;
    if (!font->GetFontChar(code, copy) || !copy) return false;
    // Takes ownership at once, so the letter is freed on every return below.
    const std::unique_ptr<ifcSDDesign> design(copy);
    // Only a normal design with a character design face can be written; for anything else the
    // answer is false before a parser is made.
    ifcSDNormalDesign* normal = design->GetNormalDesignIfc();
    ifcSDCharacterDesign* character = normal ? normal->GetCharacterDesignIfc() : nullptr;
    if (!character) return false;
    // The parser gets the letter's own unicode and font id, not the code it was asked for with.
    const SD_FONT_CHARACTER_PARAMETERS parameters = character->GetFontCharParameters();
    std::unique_ptr<SDF_QOR3Parser> parser(
        SDF_QOR3Parser::CreateParser(SD_TYPE_FONTCHAR_EMB, parameters.unicode, parameters.uniqueFontId));
    return parser && parser->Serialize(file, design.get(), nullptr);
}

bool SDF_QORZK3Save::WriteUNICODE_VEC(ifcVFile* file, const std::vector<unsigned short>& text)
{
    return writeUnits(file, text, true);
}
