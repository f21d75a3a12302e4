/*
 * Keeps the process-wide format state that says which file class and which settings versions
 * apply, and offers the small helpers that loads and saves share. A save picks its layout through
 * SDF_SPxSetBrandSettings, usually with the brand SDF_SPxBrand returns, while a load writes the
 * same variables directly. Because the state is global, a caller has to hold SDF_LibraryMutex from
 * before it sets the state until its last record is done.
 */
#include "Seamio/Spx/SDF_SPxFormat.h"

#include "Seamio/PatternModel/StitchDataLib.h"
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Spx/SDF_AsciiText.h"
#include "Seamio/Spx/SDF_UnicodeText.h"
#include "Seamio/Storage/SDF_Storage.h"

// The start values equal what SDF_SPxSetBrandSettings sets for SL_PRODUCT_BRAND_BC.
std::uint16_t SDF_SPX_CLASS_ID_ZQV_INSTANCE = SDF_SPX_CLASS_ID_ZQV002;
std::uint8_t SDF_SPX_VERSION_ZQV_INSTANCE = 1;
std::uint8_t SDF_SPX_VERSION_OP001 = 2;
std::uint8_t SDF_SPX_VERSION_OP002 = 2;
std::uint8_t SDF_SPX_VERSION_OP003 = 2;
std::uint8_t SDF_SPX_VERSION_US001 = 2;
std::uint8_t SDF_SPX_VERSION_US002 = 2;
std::uint8_t SDF_SPX_VERSION_US003 = 2;

std::uint32_t SDF_MaxStitchDataSize()
{
    ifcStitchDataLib* lib = ifcStitchDataLib::Instance();
    // A configured 0 counts as not set, just like a missing library. Chunks at or above the limit
    // are refused, so a limit of 0 would refuse them all.
    const std::uint32_t configured = lib ? lib->GetConfiguration().maxStitchDataSize : 0;
    return configured ? configured : SDF_SPX_MAX_STITCH_DATA_SIZE;
}

bool SDF_ReadSPxFormatCode(ifcVFile* file)
{
    SDF_AsciiText code;
    if (!code.Deserialize(file, 5)) return false;
    OMString text;
    code.GetString(text);
    return text == "%spx%";
}

bool SDF_ReadProducedByText(ifcVFile* file)
{
    SDF_UnicodeText text;
    // The text itself is dropped; reading it proves the record is sound and moves the file on to
    // the next one.
    return text.DeSerialize(file);
}

bool SDF_WriteProducedByText(ifcVFile* file)
{
    if (!file) return false;
    SDF_UnicodeText text;
    text = SD_PRODUCED_BY_STR ? SD_PRODUCED_BY_STR : "";
    return text.Serialize(file);
}

int SDF_SPxBrand(const SDF_Storage* storage, int unlockedBrand)
{
    if (!storage || !storage->IsBrandLocked()) return unlockedBrand;
    const ifcHWInfo* info = theHWInfo();
    // Without hardware information the result is 0, which SDF_SPxSetBrandSettings and the loader
    // both refuse.
    return info ? static_cast<int>(info->GetProductBrand()) : 0;
}

bool SDF_SPxSetBrandSettings(int brand)
{
    if (brand == SL_PRODUCT_BRAND_BC) {
        SDF_SPX_CLASS_ID_ZQV_INSTANCE = SDF_SPX_CLASS_ID_ZQV002;
        SDF_SPX_VERSION_ZQV_INSTANCE = SDF_SPX_VERSION_ZQV002;
        SDF_SPX_VERSION_OP001 = SDF_SPX_VERSION_OP002 = SDF_SPX_VERSION_OP003 = 2;
        SDF_SPX_VERSION_US001 = SDF_SPX_VERSION_US002 = SDF_SPX_VERSION_US003 = 2;
        return true;
    }
    if (brand == SL_PRODUCT_BRAND_MOLNE) {
        SDF_SPX_CLASS_ID_ZQV_INSTANCE = SDF_SPX_CLASS_ID_ZQV001;
        SDF_SPX_VERSION_ZQV_INSTANCE = SDF_SPX_VERSION_ZQV001;
        // Only the 001 and 003 settings classes go down to version 1 here; the 002 classes are
        // written as version 2 for both brands.
        SDF_SPX_VERSION_OP001 = 1;
        SDF_SPX_VERSION_OP002 = 2;
        SDF_SPX_VERSION_OP003 = 1;
        SDF_SPX_VERSION_US001 = 1;
        SDF_SPX_VERSION_US002 = 2;
        SDF_SPX_VERSION_US003 = 1;
        return true;
    }
    return false;
}

std::recursive_mutex& SDF_LibraryMutex()
{
    // Built on the first call, which the language makes thread-safe, so it is ready even for
    // callers that run during static initialisation.
    static std::recursive_mutex mutex;
    return mutex;
}

const char* const SDF_E_5000 = "SPx: header error";
const char* const SDF_E_5001 = "SPx: illegal sewing machine brand configuration";
const char* const SDF_E_5002 = "SPx: produced by string error";
const char* const SDF_E_5003 = "SPx: chunk should not be zero";
const char* const SDF_E_5004 = "SPx: failed to deserialize SD";
const char* const SDF_E_5005 = "SPx: failed to deserialize Pattern";
const char* const SDF_E_5006 = "SPx: no pattern created";
const char* const SDF_E_5007 = "SPx: failed to deserialize OP";
const char* const SDF_E_5008 = "SPx: failed to deserialize US";
const char* const SDF_E_5009 = "SPx: failed to deserialize LUT";
const char* const SDF_E_5010 = "SPx: failed to deserialize FCP";
const char* const SDF_E_5011 = "SPx: should have no support for LUT";
const char* const SDF_E_5012 = "SPx: error reading class";
const char* const SDF_E_5013 = SDF_E_5000;
