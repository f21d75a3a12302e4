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
class CGroupBase;
class CRoot;
class INodeReadInspector;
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
// A node whose record, count or curve the data cut short: the node was not read (so a
// kids list drops it) and the data ended.
inline constexpr std::uint32_t kReadNodeCutShort = kReadWarningSkipped | kReadWarningTruncated;

struct ChunkHeader {
    std::uint16_t type = 0;
    std::uint16_t version = 0;
    std::uint32_t size = 0;
};

// Groups nested deeper than this make a drawing unreadable (error 2): the readers
// recurse once per level.
inline constexpr unsigned kMaxNodeNesting = 1000;
// The least bytes one entry of a counted list takes, so that a count is refused
// before any list is sized for it.
inline constexpr std::uint64_t kMinChildChunkBytes = kChunkHeaderSize;

// The data ended inside a node's body; the reader of the enclosing list drops the
// node and reports 0x20000.
struct ChunkDataEnded {};
// A count or size that the chunk cannot hold; the read result is error 2.
struct ChunkUnreadable {};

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
// A node reader's first step: the header at the stream's position (start), told to
// the inspector; false on a short header.
bool ReadNodeChunkHeader(IArchiverStream& in, INodeReadInspector* inspector, std::uint64_t& start,
                         ChunkHeader& header);
// The bytes the stream still holds (0 past its end).
std::uint64_t BytesLeft(IArchiverStream& in);
// Throws ChunkDataEnded on a short read.
void ReadExact(IArchiverStream& in, void* buffer, std::size_t n);
std::uint8_t ReadU8(IArchiverStream& in);
std::uint16_t ReadU16(IArchiverStream& in);
std::uint32_t ReadU32(IArchiverStream& in);
float ReadF32(IArchiverStream& in);
void WriteU8(IArchiverStream& out, std::uint8_t v);
void WriteU16(IArchiverStream& out, std::uint16_t v);
void WriteU32(IArchiverStream& out, std::uint32_t v);
void WriteF32(IArchiverStream& out, float v);
// Throws ChunkWriteError on a short write.
void WriteExact(IArchiverStream& out, const void* data, std::size_t n);

// Patches a size field when it goes out of scope, also when the body throws: at `at`
// it writes the bytes from `base` to the stream's end position. A failed patch fails
// the stream (ChunkWriteError, unless an exception is already on its way).
class SizePatch {
public:
    SizePatch(IArchiverStream& out, std::uint64_t base, std::uint64_t at) : m_out(out), m_base(base), m_at(at) {}
    ~SizePatch() noexcept(false);
    SizePatch(const SizePatch&) = delete;
    SizePatch& operator=(const SizePatch&) = delete;

private:
    IArchiverStream& m_out;
    std::uint64_t m_base;
    std::uint64_t m_at;
};

// A chunk header with size 0, the size covering the whole chunk.
[[nodiscard]] SizePatch BeginChunk(IArchiverStream& out, std::uint16_t type, std::uint16_t version);
// A property block: the version byte and a size that counts itself and the body.
[[nodiscard]] SizePatch BeginBlock(IArchiverStream& out, std::uint8_t version);

void WritePackedUInteger(IArchiverStream& out, std::uint64_t value);
// At most five bytes; a fifth byte that still says "more" gives 0. Bytes missing at
// the end of the data end the value with what was read.
std::uint64_t ReadPackedUInteger(IArchiverStream& in);
// A count of entries of at least minEntryBytes each before chunkEnd (an absolute
// position): ChunkUnreadable when the chunk cannot hold them, ChunkDataEnded when the
// data ends inside the count or, when asked, cannot hold them; checked before any
// list is sized for it.
std::uint64_t ReadPackedCount(IArchiverStream& in, std::uint64_t chunkEnd, std::uint64_t minEntryBytes,
                              bool dataMustHoldAll = true);

// The children list of a group or root: count, then each child's chunk.
void WriteKidsChunk(const CNode& parent, IArchiverStream& out);
// Appends the children read, whose count must fit before limit (the enclosing chunk's end);
// groups and the four path kinds are read, other types are skipped by their size with
// the warning 0x10000.
std::uint32_t ReadKidsChunk(CGroupBase& parent, IArchiverStream& in, INodeReadInspector* inspector,
                            std::uint64_t limit);
// The end of the chunk begun at start, as its size says.
std::uint64_t ChunkLimit(std::uint64_t start, const ChunkHeader& header);

void WriteRootChunkV0(const CRoot& root, IArchiverStream& out);

struct ReadRootResult {
    optional<unsigned int> error;
    optional<unsigned int> warnings;
};
ReadRootResult ReadRootChunkV0(CRoot& root, IArchiverStream& in);

} // namespace QorSoftware::Brushwise::Chunks
