#pragma once
// The chunk frame of the drawing's node tree, the packed counts, the children list
// and the root chunk that holds a whole drawing.
//
// Frame, little-endian: type (u16), version (u16), size (u32, the whole chunk with
// these 8 bytes), body. Children list: count as unsigned LEB128, then one chunk each.
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <stdexcept>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::Brushwise {
class CNode;
class CRoot;
}

namespace QorSoftware::Brushwise::Chunks {

inline constexpr std::uint16_t kTypeRoot = 0x0101;
inline constexpr std::uint16_t kTypeGroup = 0x0102;
inline constexpr std::uint16_t kTypeCardinalPath = 0x0110;
inline constexpr std::uint16_t kTypeBezierPath = 0x0111;
inline constexpr std::uint16_t kTypeQorBezierPath = 0x0112;
inline constexpr std::uint16_t kTypeQorCurvePath = 0x0113;
inline constexpr std::uint32_t kChunkHeaderSize = 8;

// Read results: bits 0-15 an error, bits 16-31 warnings that accumulate upward.
inline constexpr std::uint32_t kReadErrorUnreadable = 2;
inline constexpr std::uint32_t kReadWarningSkipped = 0x10000;
inline constexpr std::uint32_t kReadWarningTruncated = 0x20000;

struct ChunkHeader {
    std::uint16_t type = 0;
    std::uint16_t version = 0;
    std::uint32_t size = 0;
};

// A short write while storing a chunk.
class ChunkWriteError : public std::runtime_error {
public:
    ChunkWriteError() : std::runtime_error("chunk write failed") {}
};

// Type in bits 0-15, version in bits 16-31.
constexpr std::uint32_t ChunkTypeVersion(std::uint16_t type, std::uint16_t version)
{
    return static_cast<std::uint32_t>(type) | (static_cast<std::uint32_t>(version) << 16);
}

bool ReadChunkHeader(IArchiverStream& in, ChunkHeader& header);
void WritePackedUInteger(IArchiverStream& out, std::uint64_t value);
// At most five bytes; a fifth byte that still says "more" gives 0. Bytes missing at
// the end of the data end the value with what was read.
std::uint64_t ReadPackedUInteger(IArchiverStream& in);

// The children list of a group or root: count, then each child's chunk.
void WriteKidsChunk(const CNode& parent, IArchiverStream& out);
// Appends the children read; the kinds this build does not parse are carried as
// their chunk bytes, other types are skipped by their size with the warning 0x10000.
std::uint32_t ReadKidsChunk(CNode& parent, IArchiverStream& in);

void WriteRootChunkV0(const CRoot& root, IArchiverStream& out);

struct ReadRootResult {
    optional<unsigned int> error;
    optional<unsigned int> warnings;
};
ReadRootResult ReadRootChunkV0(CRoot& root, IArchiverStream& in);

} // namespace QorSoftware::Brushwise::Chunks
