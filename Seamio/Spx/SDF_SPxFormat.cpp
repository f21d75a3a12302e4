#include "Seamio/Spx/SDF_SPxFormat.h"

#include "Seamio/Config/StitchDataLib.h"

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
    const std::uint32_t configured = lib ? lib->GetConfiguration().maxStitchDataSize : 0;
    return configured ? configured : SDF_SPX_MAX_STITCH_DATA_SIZE;
}

std::recursive_mutex& SDF_LibraryMutex()
{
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
