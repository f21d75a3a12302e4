#pragma once
// ART files: a compound file (MS-CFB) whose property set describes the colour blocks
// and units, an auxiliary stream that says whether the design is read, and a
// scrambled, zlib-compressed content stream of needle points packed as second-order
// differences. Read only.
#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::StitchFormats {
class CStitches;
class IZLib;

// The store filled from an ART file (before its colour table is checked against its blocks).
int BerninaLoad(CStitches& store, IArchiverStream& in, const IZLib* zlib);
}

namespace QorSoftware::StitchFormats::BerninaART {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr int kColourBlockSize = 796;
// The descrambling mask of the content stream; a fixed choice of this implementation.
constexpr std::uint8_t kDescrambleMask = 0xD2;

struct WCBFHeader {
    std::uint8_t raw[512] = {};
    std::uint16_t sectorShift = 0;
    std::uint16_t miniSectorShift = 0;
    std::uint32_t firstDirectorySector = 0;
    std::uint32_t miniStreamCutoff = 0;
    std::uint32_t firstMiniFatSector = 0;
    std::uint32_t miniFatSectorCount = 0;
    std::uint32_t firstDifatSector = 0;
    std::uint32_t difatSectorCount = 0;
    std::uint32_t difat[109] = {};
};

struct PropertiesARTFile {
    std::uint8_t formatId[16] = {};
    int numberOfColours = 0, numberOfStops = 0, numberOfTrims = 0, numberOfStitches = 0, numberOfObjects = 0;
    double threadLength = 0, bobbinLength = 0;
    int designLeft = 0, designRight = 0;
    double designUp = 0, designDown = 0;
    int endX = 0, endY = 0;
    double designHeight = 0, designWidth = 0;
    std::vector<std::uint8_t> colourBlocks; // kColourBlockSize bytes each
    int colourBlockCount = 0;
    char machineName[132] = {};
    double unitConversion[2] = {};
    int numberOfFunctions = 0, shortestStitch = 0, longestStitch = 0, jumpsPerTrim = 0, numberOfColourChanges = 0,
        fileType = 0, fabricThickness = 0;

    int BlockPointCount(int block) const;
    unsigned BlockColour(int block) const;
};

// Per-axis state of the point decoder.
struct AxisState {
    int coordinate = 0, step = 0, sign = 1, magnitude = 0;
};

bool ReadWindowsCompoundBinaryFormatHeader(IArchiverStream& stream, WCBFHeader& header);
// Sectors in the chain from first; 0 for a number outside the table or a chain as long as it.
std::uint32_t CalculateSectorSize(const std::uint32_t* table, std::uint32_t count, std::uint32_t first);
// The chain's sectors in order; empty when the chain does not hold exactly number sectors
// inside the table, or a sector cannot be read whole.
std::vector<std::uint8_t> ReadRawData(const std::uint32_t* table, std::uint32_t count, std::uint32_t first,
                                      std::uint32_t number, std::uint32_t sectorSize,
                                      const std::vector<std::uint8_t>& file);
void ARTCrypt_Decrypt(std::uint8_t* bytes, std::size_t length);
// The content behind the length word; empty when it cannot be decompressed.
std::vector<std::uint8_t> DecompressData(const std::uint8_t* bytes, std::size_t length, const IZLib* zlib);
bool VerifyContentDataHeader(const std::uint8_t* bytes, std::size_t length);
int DecodePackedByte(std::uint8_t first, const std::uint8_t* data, std::size_t& position, std::size_t length);
int DecodeToSignedValue(int code, AxisState& state);
void DecodingStitchData(const std::uint8_t* bytes, std::size_t length, std::vector<int>& x, std::vector<int>& y,
                        int numberOfPoints);
bool VerifyPropertySetStreamHeader(const std::uint8_t* bytes, std::size_t length);
bool ReadPropertySet(const std::uint8_t* section, std::size_t length, PropertiesARTFile& properties);

} // namespace QorSoftware::StitchFormats::BerninaART
