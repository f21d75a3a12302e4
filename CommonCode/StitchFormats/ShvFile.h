#pragma once
// SHV designs of the Brennmark disk machines (big-endian): a signature, the name, the
// screen picture, a short header, one record per colour block and the stitch words.
// Dxw layouts hold several SHV design images.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace QorSoftware {
struct ByteCursor;
}
namespace QorSoftware {
class IArchiverStream;
}
namespace QorSoftware::StitchFormats {
class CStitches;
struct CStitch;

// The SHV design images at the offsets (Dxw: each behind its placement record) into the
// store; the name text receives the design name.
int ReadShvImages(CStitches& store, const std::vector<std::uint8_t>& file, const std::vector<std::uint32_t>& offsets,
                  bool placed, std::wstring* name);
// A long move (y down) as 80-point jump pieces and a final normal stitch.
void ConvertToJumpStitch(int dx, int dy, std::vector<CStitch>& records);
// The store filled from a Dxw layout (before its colour table is checked against its blocks).
int DxwLoad(CStitches& store, IArchiverStream& in, std::wstring* name);
} // namespace QorSoftware::StitchFormats

namespace QorSoftware::Shv {
using namespace StitchFormats;

// The text every SHV design image starts with, padded with zeros to 86 bytes.
inline constexpr char kShvSignatureText[] = "Embroidery disk created using software licensed from Corvel Sewing Machines";
extern const char* const c_pszShvSignature;

// A design image too short for its name, picture or header.
struct BadSeekException : std::runtime_error {
    BadSeekException() : std::runtime_error("SHV design image too short") {}
};

// Card colour index of a Brennmark palette index, and back (0 for unknown card indices).
int CardCol(int brennIndex);
int CardToBrennCol(int cardIndex);
int GetCardIndexFromRGB(unsigned colour);

void NumberToBcd(unsigned number, std::uint8_t* bytes, int byteCount);
unsigned BcdToNumber(const std::uint8_t* bytes, int byteCount);

// The hoop type of the store, trying the hoops from the smallest; the name chooses the
// P1 / P2 / P3 variants of the small hoops.
int GetShvHoopType(CStitches& design, const std::string& name);

// Writes the run of jumps at index as one long jump word group and returns the number
// of words written (4, or 0 when the run adds up to nothing).
int ConvertJumpToLine(const CStitches& design, ByteCursor& out, int& index, int& sumX, int& sumY);

// Appends the points of the segment from index on, leaving index at its last point.
void GetPixelsInLine(int x0, int y0, int x1, int y1, std::vector<std::pair<int, int>>& points, int& index);

// Adds the word total + 1000 and the colour count of the design image at base.
void GetSizes(const std::vector<std::uint8_t>& file, std::size_t base, long& recordCount, int& colourCount);

// Dxw: the design offsets, and one design's placement record.
int GetDesignAddresses(const std::vector<std::uint8_t>& file, std::vector<std::uint32_t>* offsets);
void ReadDesignHeader(const std::vector<std::uint8_t>& file, std::size_t at, bool& mirror, int& sine, int& cosine,
                      int& x, int& y, double& xScale, double& yScale);

} // namespace QorSoftware::Shv
