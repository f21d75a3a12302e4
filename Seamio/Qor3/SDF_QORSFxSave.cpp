#include "Seamio/Qor3/SDF_QORSFxSave.h"

#include <limits>
#include <memory>
#include <vector>

#include "Seamio/Interfaces/ifcSDFont.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Qor3/SDF_QORFont.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Storage/ifcSDFileManager.h"

namespace {
bool writeTable(ifcVFile* file, const std::vector<unsigned short>& codes, const std::vector<unsigned int>& offsets)
{
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (file->Write(codes[i]) != 2 || file->Write(i < offsets.size() ? offsets[i] : 0u) != 4) return false;
    return true;
}
} // namespace

bool SDF_QORSFxSave::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".sfx"}); }

bool SDF_QORSFxSave::Save(ifcVFile*, ifcSDPattern*) { return false; }
bool SDF_QORSFxSave::Save(ifcVFile*, ifcSDDesign*) { return false; }

bool SDF_QORSFxSave::Save(ifcVFile* file, ifcSDFont* font)
{
    ifcSDFileManager* manager = ifcSDFileManager::Instance();
    if (!file || !font || !manager) return false;
    // A font read from a file still reads its characters from there, and that
    // file may be the one this save replaces: take them all into memory first.
    if (auto* stored = dynamic_cast<SDF_QORFont*>(font))
        if (!stored->readAllCharacters()) return false;
    std::vector<unsigned short> codes;
    if (!font->GetAllCharactersInFont(codes) || codes.size() > std::numeric_limits<std::uint16_t>::max()) return false;

    if (!writeQORHeader(file) || !writeProducedByStr(file)) return false;
    const std::uint32_t lengthAt = SDF_QOR3Parser::serializeDataHeader(file, SD_TYPE_FONT_SEW, 0);
    if (lengthAt == 0 || !WriteFontHeaderInfo(file, font)) return false;
    if (file->Write(static_cast<unsigned short>(codes.size())) != 2) return false;
    const unsigned int tableAt = file->Tell();
    if (!writeTable(file, codes, {})) return false;

    const unsigned int dataAt = file->Tell();
    std::vector<unsigned int> offsets;
    offsets.reserve(codes.size());
    for (unsigned short code : codes) {
        offsets.push_back(file->Tell() - dataAt);
        ifcSDPattern* copy = nullptr;
        if (!font->GetFontChar(code, copy) || !copy) return false;
        const std::unique_ptr<ifcSDPattern> character(copy);
        if (manager->SavePattern(file, ".spx", character.get()) != SD_STATUS_NOERR) return false;
    }

    if (!SDF_QOR3Parser::updateSerializedDataHeader(file, lengthAt)) return false;
    file->Flush();
    if (file->Seek(static_cast<int>(tableAt), 1) != 0 || !writeTable(file, codes, offsets)) return false;
    file->Flush();
    return file->Seek(0, 2) == 0;
}
