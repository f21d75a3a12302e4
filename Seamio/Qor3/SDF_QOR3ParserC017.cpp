/*
 * Reads and writes a font letter design as four 32-bit baseline values followed by the body that
 * SDF_QOR3ParserC003 handles. Both directions take the baseline first and stop at the first
 * failure, so the two orders must change together. A reader needs the design object to exist
 * already, because the baseline, code and font id are stored on it before the body is read.
 */
#include "Seamio/Qor3/SDF_QOR3ParserC017.h"

#include "Seamio/Interfaces/ifcSDCharacterDesign.h"
#include "Seamio/Interfaces/ifcSDCharacterDesignCreate.h"
#include "Seamio/Interfaces/ifcSDCharacterDesignFactory.h"
#include "Seamio/Interfaces/ifcSDDesignCreate.h"
#include "Seamio/Interfaces/ifcSDNormalDesign.h"
#include "Seamio/Interfaces/ifcSDNormalDesignCreate.h"
#include "Seamio/Qor3/SDF_QOR3Format.h"
#include "Seamio/Services/ifcVFile.h"

ifcSDDesignCreate* SDF_QOR3ParserC017::createDesign()
{
    ifcSDCharacterDesignFactory* factory = ifcSDCharacterDesignFactory::Instance();
    return factory ? factory->Create() : nullptr;
}

bool SDF_QOR3ParserC017::serialize(ifcVFile* file, ifcSDDesign* design, ifcSDDesign* reference)
{
    // A design that is no letter fails here before a single byte is written, since the base class
    // runs only after the baseline has succeeded.
    return serializeFontCharParams(file, design) && SDF_QOR3ParserC003::serialize(file, design, reference);
}

bool SDF_QOR3ParserC017::deserialize(ifcVFile* file, std::uint8_t version, ifcSDDesignCreate*& design, ifcSDDesign* reference)
{
    return deserializeFontCharParams(file, design) && SDF_QOR3ParserC003::deserialize(file, version, design, reference);
}

bool SDF_QOR3ParserC017::serializeFontCharParams(ifcVFile* file, ifcSDDesign* design)
{
    ifcSDNormalDesign* normal = file && design ? design->GetNormalDesignIfc() : nullptr;
    ifcSDCharacterDesign* character = normal ? normal->GetCharacterDesignIfc() : nullptr;
    if (!character) return false;
    SD_FONT_CHARACTER_BASELINE baseline;
    character->GetBaseLine(baseline);
    // Start x, start y, end x, end y: 16 bytes, in the order in which deserializeFontCharParams
    // fills v[0] to v[3].
    for (int v : {baseline.start.x, baseline.start.y, baseline.end.x, baseline.end.y})
        if (file->Write(static_cast<int>(v)) != 4) return false;
    return true;
}

bool SDF_QOR3ParserC017::deserializeFontCharParams(ifcVFile* file, ifcSDDesignCreate* design)
{
    ifcSDNormalDesignCreate* normal = file && design ? design->GetNormalDesignCreateIfc() : nullptr;
    ifcSDCharacterDesignCreate* character = normal ? normal->GetCharacterDesignCreateIfc() : nullptr;
    if (!character) return false;
    // The present parameters are the starting point, because SetFontCharParameters takes the whole
    // struct: a fresh one would replace what the record does not hold.
    SD_FONT_CHARACTER_PARAMETERS parameters = character->GetFontCharParameters();
    std::int32_t v[4] = {};
    if (!QOR3Read_i32(file, v[0], "C017:  1: Base line start X") || !QOR3Read_i32(file, v[1], "C017:  5: Base line start Y") ||
        !QOR3Read_i32(file, v[2], "C017:  9: Base line end X") || !QOR3Read_i32(file, v[3], "C017: 13: Base line end Y"))
        return false;
    SD_FONT_CHARACTER_BASELINE baseline;
    baseline.start = Coordinate_T<int>(v[0], v[1]);
    baseline.end = Coordinate_T<int>(v[2], v[3]);
    character->SetBaseLine(baseline);
    parameters.unicode = m_code;
    parameters.uniqueFontId = m_uniqueFontValue;
    return character->SetFontCharParameters(parameters) != 0;
}
