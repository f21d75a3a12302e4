/*
 * Turns a pattern file into a pattern ready for use. Load reads the format code, the file class
 * header, the produced-by text and the header of the pattern class in that order, then lets the
 * parser for that class read the rest. The brand settled from the file class decides which file
 * class is accepted and must be known before any record parser runs, since it goes into the shared
 * format state. Fabrics, selection and brand are set on the finished pattern last.
 */
#include "Seamio/Spx/SDF_SPxLoad.h"

#include <memory>

#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Interfaces/ifcSDPatternCreate.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/PatternModel/SDPatternRecords.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/Services/ifcVFile.h"
#include "Seamio/Spx/SDF_AsciiText.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxParser.h"
#include "Seamio/Spx/SDF_UnicodeText.h"
#include "Seamio/Storage/SDF_Storage.h"

bool SDF_SPxLoad::Handles(const OMString& extension) { return SDF_ExtensionIsOneOf(extension, {".spx", ".sh7"}); }

bool SDF_SPxLoad::readSPxHeader(ifcVFile* file) { return SDF_ReadSPxFormatCode(file); }

bool SDF_SPxLoad::readProducedByStr(ifcVFile* file) { return SDF_ReadProducedByText(file); }

// While no brand lock is on, the low byte of the file class id is the brand: 0x0101 gives 1 and
// 0x0102 gives 2.
int SDF_SPxLoad::brandOf(unsigned short fileClassId) const { return SDF_SPxBrand(getItsSDF_Storage(), fileClassId & 0xFF); }

bool SDF_SPxLoad::Load(ifcVFile* file, ifcSDPattern*& pattern)
{
    // Error 1 stands for no file, 3 for a class or version that is not served, 4 for a failed read
    // or a brand that is neither of the two. On each of them the caller's pattern pointer stays as
    // it was.
    if (!file) return fail(1);
    std::lock_guard<std::recursive_mutex> lock(SDF_LibraryMutex());
    if (!readSPxHeader(file)) return fail(4);
    std::uint16_t fileClassId = 0;
    std::uint8_t fileVersion = 0;
    std::uint32_t size = 0;
    std::uint32_t consumed = 0;
    if (!SDF_SPxParser::deserializeDataHeader(file, fileClassId, fileVersion, size, consumed)) return fail(4);
    const int brand = brandOf(fileClassId);
    if (brand != SL_PRODUCT_BRAND_MOLNE && brand != SL_PRODUCT_BRAND_BC) return fail(4);

    SDF_SPX_CLASS_ID_ZQV_INSTANCE = brand == SL_PRODUCT_BRAND_BC ? SDF_SPX_CLASS_ID_ZQV002 : SDF_SPX_CLASS_ID_ZQV001;
    SDF_SPX_VERSION_ZQV_INSTANCE = 1;
    // These are not the versions a save writes (1 or 2), so a save after a load has to set its
    // brand's versions again.
    SDF_SPX_VERSION_OP001 = SDF_SPX_VERSION_OP002 = SDF_SPX_VERSION_OP003 = 3;
    SDF_SPX_VERSION_US001 = SDF_SPX_VERSION_US002 = SDF_SPX_VERSION_US003 = 3;
    // With the brand lock on, this is where a file of the other brand ends: a BC machine expects
    // 0x0102 and refuses 0x0101.
    if (fileClassId != SDF_SPX_CLASS_ID_ZQV_INSTANCE || fileVersion > SDF_SPX_VERSION_ZQV_INSTANCE) return fail(3);

    if (!readProducedByStr(file)) return fail(4);
    std::uint16_t classId = 0;
    std::uint8_t version = 0;
    if (!SDF_SPxParser::deserializeDataHeader(file, classId, version, size, consumed)) return fail(4);
    std::unique_ptr<SDF_SPxParser> parser(SDF_SPxParser::CreateParser(classId, version));
    if (!parser) return fail(3);
    ifcSDPattern* read = nullptr;
    const bool ok = parser->Deserialize(file, read);
    parser.reset();
    if (!ok || !read) {
        // a partly built pattern is not handed back: nobody would free it
        delete read;
        return fail(4);
    }

    m_errorCode = 0;
    if (brand == SL_PRODUCT_BRAND_BC)
        if (auto* create = dynamic_cast<ifcSDPatternCreate*>(read))
            for (SD_FABRIC fabric = 0; fabric < 8; ++fabric) create->CreateFabric(fabric);
    // The slit size is set while the default selection (-1) is current; fabric 1 is selected only
    // after that.
    read->SelectFabric(-1, 1);
    if (ifcSDProgrammablePattern* programmable = read->GetProgrammablePatternIfc())
        if (ifcSDButtonHolePattern* buttonHole = programmable->GetButtonHolePatternIfc()) {
            const unsigned int length = read->GetScaleSettings().lengthDefault;
            if (length != 0xFFFFFFFFu) buttonHole->SlitSizeSet(length - 499, 1);
        }
    read->SelectFabric(1, 0);
    read->SetBrand(static_cast<SL_PRODUCT_BRAND>(brand));
    pattern = read;
    return true;
}
