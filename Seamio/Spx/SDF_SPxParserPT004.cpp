// Font characters in pattern files: the plain pattern's record with the
// character's font, code and kerning in a fixed block before the settings.
#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternFactory.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxPatternParsers.h"

ifcSDPatternCreate* SDF_SPxParserPT004::createPattern() const
{
    ifcSDFontCharacterPatternFactory* factory = ifcSDFontCharacterPatternFactory::Instance();
    return factory ? factory->Create() : nullptr;
}

SDF_SPxPatternParser::Recipe SDF_SPxParserPT004::recipe() const
{
    // Has the record ids of the plain pattern; the stitch data, however, is fetched through the
    // font character interface.
    return {SDF_SPX_CLASS_ID_OP001, SDF_SPX_CLASS_ID_US001, SDF_SPX_CLASS_ID_SD001, StitchSource::FontCharacter, true,
            false, false};
}

// The order and widths must match deserializeFCP: four id parts of 4 bytes, a 2-byte code and two
// 4-byte kernings, 16 + 2 + 8 = 26. Adding up the results lets one comparison catch any short
// write.
bool SDF_SPxParserPT004::serializeFCP(ifcVFile* file, SD_FONT_CHARACTER_PARAMETERS& p)
{
    if (!file) return false;
    const ifcSDFontUniqueVal& id = p.uniqueFontId;
    unsigned int written = 0;
    for (unsigned int v : {id.getUnique1(), id.getUnique2(), id.getUnique3(), id.getUnique4()}) written += file->Write(v);
    written += file->Write(static_cast<unsigned short>(p.unicode));
    written += file->Write(p.kerningBefore);
    written += file->Write(p.kerningAfter);
    return written == SDF_SPX_FCP_SIZE;
}

bool SDF_SPxParserPT004::deserializeFCP(ifcVFile* file, SD_FONT_CHARACTER_PARAMETERS& p)
{
    if (!file) return false;
    unsigned int id[4] = {};
    unsigned short code = 0;
    int before = 0, after = 0;
    // If the file ends after the code, this reaches 18 and not 26, and the caller's parameters
    // stay unchanged.
    unsigned int got = 0;
    for (unsigned int& v : id) got += file->Read(v);
    got += file->Read(code);
    got += file->Read(before);
    got += file->Read(after);
    // a short block is refused before anything of it is taken
    if (got != SDF_SPX_FCP_SIZE) return false;
    p.uniqueFontId.setUnique1(id[0]);
    p.uniqueFontId.setUnique2(id[1]);
    p.uniqueFontId.setUnique3(id[2]);
    p.uniqueFontId.setUnique4(id[3]);
    p.unicode = code;
    p.kerningBefore = before;
    p.kerningAfter = after;
    return true;
}

bool SDF_SPxParserPT004::writeBeforeSettings(ifcVFile* file, ifcSDPattern* copy)
{
    ifcSDFontCharacterPattern* character = copy->GetFontCharacterPatternIfc();
    if (!character) return false;
    // A local copy, because serializeFCP takes a non-const reference.
    SD_FONT_CHARACTER_PARAMETERS parameters = character->GetFontCharParameters();
    return serializeFCP(file, parameters);
}

// Tests the interface before touching the file, then keeps the values in m_read. A parser reused
// for the next character overwrites them with that record's block.
bool SDF_SPxParserPT004::readBeforeSettings(ifcVFile* file, ifcSDPatternCreate* pattern)
{
    return pattern->GetFontCharacterPatternCreateIfc() && deserializeFCP(file, m_read);
}

// Deserialize calls this after readGroups has succeeded, so the pattern gets its font parameters
// once its settings and stitch data are in place.
bool SDF_SPxParserPT004::finishRead(ifcSDPatternCreate* pattern)
{
    ifcSDFontCharacterPatternCreate* character = pattern->GetFontCharacterPatternCreateIfc();
    if (!character) return false;
    character->SetFontCharParameters(m_read);
    return true;
}
