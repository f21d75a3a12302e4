#pragma once
// The stitch block of the Brother PEC data (also embedded in PES files): compact
// command bytes for stitches, jump and trim feeds, colour changes and the end mark,
// and the small routines the PES, SEW and JEF code shares.
#include "StitchFormats/ReadWriteContracts.h"
#include "StitchFormats/StitchBuildingArray.h"
#include "StitchFormats/Stitches.h"
#include "StitchFormats/StoplessStitches.h"
#include "Fundamentals/ByteReader.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::StitchFormats {

// How design moves become block moves: 0 as is (y flipped), 1 and 2 turned for the hoop.
enum BrotherCardDataXyFlip : int { FlipNone = 0, FlipSwap = 1, FlipSwapNegate = 2 };

// What the block writer reads of a design; specialised per design type.
template <class Design>
struct PecDesignAccess;

template <>
struct PecDesignAccess<CStitches> {
    static int Count(CStitches& d) { return static_cast<int>(d.GetCount()); }
    static CStitch At(CStitches& d, int i)
    {
        return i >= 0 && i < d.GetCount() ? d.Record(i) : CStitch{0xFF, -1, -1}; // what GetStitch gives
    }
    static void Extents(CStitches& d, int& minX, int& minY, int& maxX, int& maxY)
    {
        minX = d.GetMinX();
        minY = d.GetMinY();
        maxX = d.GetMaxX();
        maxY = d.GetMaxY();
    }
    static int ColourCount(CStitches& d) { return d.GetNumberColours(); }
    static unsigned Colour(CStitches& d, int k) { return d.GetColour(k); }
};

// The records of a design for the walks below its count, read without a check.
inline const CStitch* RecordsOf(CStitches& design)
{
    return design.Records();
}
class CRelativeStitches;
const CStitch* RecordsOf(CRelativeStitches& design);

int GetSignedSeven(std::uint8_t b);
void MakeSignedSeven(int value, std::uint8_t& b);
int GetSignedTwelve(std::uint8_t first, std::uint8_t second);
void MakeSignedTwelve(int value, std::uint8_t& first, std::uint8_t& second);

void WriteStitch(int value, std::vector<std::uint8_t>& out);
void WriteFeed(int value, bool trim, std::vector<std::uint8_t>& out);
// The move as pieces of at most 12 bits: trim feeds or plain jump feeds.
void WriteFeedXY(int x, int y, BrotherCardDataXyFlip flip, std::vector<std::uint8_t>& out);
void WriteLeftOverJump(bool& pending, int x, int y, BrotherCardDataXyFlip flip, std::vector<std::uint8_t>& out);

// The stitch block for a design; colourList receives the count byte and one Brother
// palette number per colour block (room for 464 bytes). False when the design has
// more colour blocks than the one-byte count holds.
template <class Design>
bool SaveBrotherCardData(Design& design, ByteWriter& out, std::uint8_t* colourList, BrotherCardDataXyFlip flip,
                         const int* areaWidthMm, const int* areaHeightMm);

// The same for a design that may have stops, telling whether it has (writers then write
// a stopless copy instead; the bytes written are the block of this design all the same).
bool SaveBrotherCardData(CStitches& design, ByteWriter& out, std::uint8_t* colourList, BrotherCardDataXyFlip flip,
                         const int* areaWidthMm, const int* areaHeightMm, bool& hasStops);

// Reads a stitch block at the reader's position. Status 0, 4 (no data) or 5 (malformed).
// A block the stream cuts before the length in its head (and before its end byte) reads
// as far as it goes, and *endsEarly, where given, is set to the bytes it had of it.
std::pair<int, int> ReadCardData(ByteReader& in, CStitchBuildingArray& records, bool swapAxes, bool standAlone,
                                 optional<EndsEarly>* endsEarly = nullptr);
// The same into the store's record vector, with what CStitches::MeasureRecords gives for
// the records read. stops[k], where given, tells that colour change k (from 1) is a stop:
// a trim feed right after one is kept.
std::pair<int, int> ReadCardData(ByteReader& in, StitchRecords& records, CStitches::Measures& measures, bool swapAxes,
                                 bool standAlone, const std::vector<bool>* stops = nullptr,
                                 optional<EndsEarly>* endsEarly = nullptr);


// The name part of a path (after the last '/' or '\\', before the next '.'), at most
// 8 characters, copied without a terminating zero; returns the count copied.
int PutName(char* label, const std::string& path);

double AngleTri(int x1, int y1, int x2, int y2);

extern template bool SaveBrotherCardData<CStitches>(CStitches&, ByteWriter&, std::uint8_t*, BrotherCardDataXyFlip,
                                                    const int*, const int*);

} // namespace QorSoftware::StitchFormats
