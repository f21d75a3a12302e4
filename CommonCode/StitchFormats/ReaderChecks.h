#pragma once
// The checks every stitch-file reader shares: files it must refuse, and the limits on
// what a file may ask to be allocated.
#include <cstddef>
#include <cstdint>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::StitchFormats {

constexpr int kMaxColours = 2000;
constexpr int kMaxStitchRecords = 5000000;

// An object file of the digitizer carries "SColourStitch" near its start; no stitch
// reader accepts one.
bool IsCanFileData(const std::uint8_t* bytes, std::size_t length);
// The same for the first 1024 bytes of the stream; its position is kept.
bool IsCanFileData(IArchiverStream& stream);

// No machine field reaches this far from a design's origin (0.1 mm): a position beyond
// it is corrupt data, not a design.
constexpr int kMaxCoordinate = 15000;
constexpr bool IsPlausibleCoordinate(long long v)
{
    return v >= -kMaxCoordinate && v <= kMaxCoordinate;
}

bool ValidateStitchCount(int n);
bool ValidateNumCols(int n);

} // namespace QorSoftware::StitchFormats
