#include "Seamio/Qor3/SDF_QORSFxLoad.h"

#include <memory>

#include "Seamio/Interfaces/ifcSDFontCreate.h"
#include "Seamio/Interfaces/ifcSDSewFontFactory.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Qor3/SDF_QOR3Parser.h"
#include "Seamio/Services/ifcVFile.h"

bool SDF_QORSFxLoad::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".sfx"}); }

bool SDF_QORSFxLoad::Load(ifcVFile* file, ifcSDFont*& font)
{
    ifcSDSewFontFactory* factory = ifcSDSewFontFactory::Instance();
    if (!file || !readQORHeader(file) || !readProducedByStr(file)) return false;
    std::uint16_t classId = 0;
    std::uint8_t version = 0xFF;
    std::uint32_t length = 0;
    if (!SDF_QOR3Parser::deserializeDataHeader(file, classId, version, length)) return false;
    if (classId != SD_TYPE_FONT_SEW || version != 0 || !factory) return false;
    // the root record runs to the end of the file: a longer one means the file
    // was cut short, and its characters would fail one by one later
    if (length > QOR3BytesLeft(file)) return false;
    std::unique_ptr<ifcSDFontCreate> created(factory->Create());
    if (!created) return false;
    if (!readFontHeaderInfo(file, created.get()) || !readOffsetTable(file, created.get())) return false;
    const unsigned int dataStart = file->Tell();
    if (dataStart == 0xFFFFFFFFu || !created->Initialize(file, dataStart, SD_TYPE_PATTERN_DESIGN)) return false;
    font = created.release();
    return true;
}
