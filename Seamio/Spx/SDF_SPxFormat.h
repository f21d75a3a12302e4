#pragma once
// Class ids and versions of the pattern files, and the format state a load or
// save sets for the class parsers it runs.
#include <cstdint>
#include <mutex>

inline constexpr std::uint16_t SDF_SPX_CLASS_ID_INVALID = 0x0000;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_ZQV001 = 0x0101;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_ZQV002 = 0x0102;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_SDC001 = 0x0201;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_SDC002 = 0x0202;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_SDC003 = 0x0203;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_SD001 = 0x0301;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_SD002 = 0x0302;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_SD003 = 0x0303;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_US001 = 0x0501;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_US002 = 0x0502;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_US003 = 0x0503;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_OP001 = 0x0601;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_OP002 = 0x0602;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_OP003 = 0x0603;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_PT001 = 0x0701;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_PT015 = 0x070F;
inline constexpr std::uint16_t SDF_SPX_CLASS_ID_LUT001 = 0x0801;

inline constexpr std::uint8_t SDF_SPX_VERSION_ZQV001 = 1;
inline constexpr std::uint8_t SDF_SPX_VERSION_ZQV002 = 1;
inline constexpr std::uint8_t SDF_SPX_VERSION_SDC001 = 1;
inline constexpr std::uint8_t SDF_SPX_VERSION_SDC002 = 1;
inline constexpr std::uint8_t SDF_SPX_VERSION_SDC003 = 1;
inline constexpr std::uint8_t SDF_SPX_VERSION_SD001 = 1;
inline constexpr std::uint8_t SDF_SPX_VERSION_SD002 = 1;
inline constexpr std::uint8_t SDF_SPX_VERSION_SD003 = 1;
inline constexpr std::uint8_t SDF_SPX_VERSION_PT = 1; // every pattern class PT001 .. PT015
inline constexpr std::uint8_t SDF_SPX_VERSION_LUT001 = 1;

inline constexpr std::uint32_t SDF_SPX_CLASS_HEADER_SIZE = 7;
// The stitch-data size pattern files are held to when the library is not configured.
inline constexpr std::uint32_t SDF_SPX_MAX_STITCH_DATA_SIZE = 2097152;
// The fabrics a pattern file can name, 0 to 7 (the default selection is -1).
inline constexpr int SDF_SPX_FABRIC_LAST = 7;
// Chunks of this size or more are refused: the configured maximum of the
// stitch-data library, or the default above.
std::uint32_t SDF_MaxStitchDataSize();

// The format state, rewritten by every load and save.
extern std::uint16_t SDF_SPX_CLASS_ID_ZQV_INSTANCE;
extern std::uint8_t SDF_SPX_VERSION_ZQV_INSTANCE;
extern std::uint8_t SDF_SPX_VERSION_OP001;
extern std::uint8_t SDF_SPX_VERSION_OP002;
extern std::uint8_t SDF_SPX_VERSION_OP003;
extern std::uint8_t SDF_SPX_VERSION_US001;
extern std::uint8_t SDF_SPX_VERSION_US002;
extern std::uint8_t SDF_SPX_VERSION_US003;

class SDF_Storage;
class ifcVFile;
// The binary header records of pattern files: the 5-byte format code "%spx%"
// and the produced-by text as a Unicode text record.
bool SDF_ReadSPxFormatCode(ifcVFile* file);
bool SDF_ReadProducedByText(ifcVFile* file);
bool SDF_WriteProducedByText(ifcVFile* file);
// The brand a load or save runs for: the machine's product brand while the file
// manager's brand lock is on, otherwise the given one (the pattern's or the file's).
int SDF_SPxBrand(const SDF_Storage* storage, int unlockedBrand);
// Sets the file class and the settings versions a save of that brand (1 or 2)
// writes; false, with nothing changed, for any other brand.
bool SDF_SPxSetBrandSettings(int brand);

// Held for the whole of every load and save of a pattern file (and by every
// other user of the format state), so loads on several threads cannot pick each
// other's layouts. Recursive: a container file's loader may load an embedded
// pattern while it holds it.
std::recursive_mutex& SDF_LibraryMutex();

extern const char* const SDF_E_5000;
extern const char* const SDF_E_5001;
extern const char* const SDF_E_5002;
extern const char* const SDF_E_5003;
extern const char* const SDF_E_5004;
extern const char* const SDF_E_5005;
extern const char* const SDF_E_5006;
extern const char* const SDF_E_5007;
extern const char* const SDF_E_5008;
extern const char* const SDF_E_5009;
extern const char* const SDF_E_5010;
extern const char* const SDF_E_5011;
extern const char* const SDF_E_5012;
extern const char* const SDF_E_5013;
