/*
 * Writes one pattern as a format code, an outer record header, a produced-by text and a body from
 * the parser chosen by stitch-data type. The header goes out before its size is known, so Save
 * keeps the position it gets back and has the header updated once the body is complete. Brand
 * settings and record versions are shared globals, and the library mutex is held for the whole
 * save so that another save cannot change them halfway.
 */
#include "Seamio/Spx/SDF_SPxSave.h"

#include <memory>

#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_AsciiText.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxParser.h"
#include "Seamio/Spx/SDF_UnicodeText.h"
#include "Seamio/Storage/SDF_Storage.h"

bool SDF_SPxSave::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".spx", ".sh7"}); }

bool SDF_SPxSave::writeSPxFormatCode(ifcVFile* file)
{
    SDF_AsciiText code;
    code = OMString("%spx%");
    return code.Serialize(file, 0);
}

bool SDF_SPxSave::writeProducedByStr(ifcVFile* file) { return SDF_WriteProducedByText(file); }

bool SDF_SPxSave::Save(ifcVFile* file, ifcSDPattern* pattern)
{
    if (!file) return fail(1);
    if (!pattern) return fail(4);
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    if (!SDF_SPxSetBrandSettings(SDF_SPxBrand(getItsSDF_Storage(), pattern->GetBrand()))) return fail(4);
    if (ifcServiceLayerLib* layer = ifcServiceLayerLib::Instance(); layer && layer->GetConfiguration().threadPortionCalculation) {
        // The thread portion is written only from record version 3 on, so with this option lower
        // versions are raised: 2 becomes 3, 4 stays 4.
        for (std::uint8_t* v : {&SDF_SPX_VERSION_OP001, &SDF_SPX_VERSION_OP002, &SDF_SPX_VERSION_OP003,
                                &SDF_SPX_VERSION_US001, &SDF_SPX_VERSION_US002, &SDF_SPX_VERSION_US003})
            if (*v < 3) *v = 3;
    }

    if (!writeSPxFormatCode(file)) return fail(4);
    const std::uint32_t sizePosition =
        SDF_SPxParser::serializeDataHeader(file, SDF_SPX_CLASS_ID_ZQV_INSTANCE, SDF_SPX_VERSION_ZQV_INSTANCE);
    if (!sizePosition) return fail(4);
    if (!writeProducedByStr(file)) return fail(4);

    // A sequence pattern gets the sequence type here, whatever its static parameters say.
    const std::uint16_t sdType =
        pattern->GetPatternSequenceIfc() ? static_cast<std::uint16_t>(SD_TYPE_SEQUENCE) : pattern->GetStaticParameters().sdType;
    std::unique_ptr<SDF_SPxParser> parser(SDF_SPxParser::CreateParser(sdType));
    if (!parser) return fail(3);
    const bool written = parser->Serialize(file, pattern);
    parser.reset();
    if (!written) return fail(4);
    if (!SDF_SPxParser::updateSerializedDataHeader(file, sizePosition)) return fail(4);
    m_errorCode = 0;
    return true;
}
