/*
 * Stores a drawing's node tree as nested, size-prefixed chunks and rebuilds it from them. On
 * writing, BeginChunk puts down a header with size 0 and returns a SizePatch, whose destructor
 * fills in the size once the body and its nested chunks are out. On reading, ReadKidsChunk peeks
 * at each child's header, rewinds, and lets a new node of the matching kind read its own chunk;
 * the returned flags are merged on the way up. The small readers report short data and impossible
 * counts by throwing, and ReadKidsChunk turns those raised by its count into flags.
 */
#include "Brushwise/Draw/IO/Chunks.h"

#include "Brushwise/Draw/Node.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/ByteReader.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace QorSoftware::Brushwise::Chunks {

namespace {

// Open kids lists on this thread: the readers recurse once per group level.
thread_local unsigned tKidsListDepth = 0;

// Holds one level for as long as a list is open, so that any way out of the reader, a throw
// included, gives it back. The root's list is depth 1, so a group nested 1000 deep is depth 1001
// and still read; one level more is refused.
class KidsListDepthGuard {
public:
    KidsListDepthGuard() { ++tKidsListDepth; }
    ~KidsListDepthGuard() { --tKidsListDepth; }
    KidsListDepthGuard(const KidsListDepthGuard&) = delete;
    KidsListDepthGuard& operator=(const KidsListDepthGuard&) = delete;
    // The root's list and one per nested group.
    bool TooDeep() const { return tKidsListDepth > kMaxNodeNesting + 1; }
};

// Null for an unknown type tells ReadKidsChunk to skip the chunk by its size.
std::shared_ptr<CNode> MakePathOfKind(std::uint16_t type)
{
    if (type == kTypeCardinalPath)
        return MakeCardinalPath();
    if (type == kTypeBezierPath)
        return MakeBezierPath();
    if (type == kTypeQorBezierPath)
        return MakeQorBezierPath();
    if (type == kTypeQorCurvePath)
        return MakeQorCurvePath();
    return nullptr;
}

} // namespace

void WriteExact(IArchiverStream& out, const void* data, std::size_t n)
{
    if (out.Write(data, n) != n)
        throw ChunkWriteError();
}

void ReadExact(IArchiverStream& in, void* buffer, std::size_t n)
{
    if (in.Read(buffer, n) != n)
        throw ChunkDataEnded();
}

std::uint8_t ReadU8(IArchiverStream& in)
{
    std::uint8_t v = 0;
    ReadExact(in, &v, 1);
    return v;
}

std::uint16_t ReadU16(IArchiverStream& in)
{
    // Assembled from single bytes, so the value does not depend on the host's byte order.
    std::uint8_t b[2];
    ReadExact(in, b, 2);
    return ByteOrder::LoadLE<std::uint16_t>(b);
}

std::uint32_t ReadU32(IArchiverStream& in)
{
    std::uint8_t b[4];
    ReadExact(in, b, 4);
    return ByteOrder::LoadLE<std::uint32_t>(b);
}

float ReadF32(IArchiverStream& in)
{
    return std::bit_cast<float>(ReadU32(in));
}

void WriteU8(IArchiverStream& out, std::uint8_t v)
{
    WriteExact(out, &v, 1);
}

void WriteU16(IArchiverStream& out, std::uint16_t v)
{
    std::uint8_t b[2];
    ByteOrder::StoreLE(b, v);
    WriteExact(out, b, 2);
}

void WriteU32(IArchiverStream& out, std::uint32_t v)
{
    std::uint8_t b[4];
    ByteOrder::StoreLE(b, v);
    WriteExact(out, b, 4);
}

void WriteF32(IArchiverStream& out, float v)
{
    WriteU32(out, std::bit_cast<std::uint32_t>(v));
}

std::uint64_t BytesLeft(IArchiverStream& in)
{
    const std::uint64_t pos = in.GetPos(), size = in.GetSize();
    // Without the comparison the unsigned subtraction would wrap to a huge number past the end.
    return pos < size ? size - pos : 0;
}

// Destructors are noexcept by default; without noexcept(false) the throw below would end the
// program.
SizePatch::~SizePatch() noexcept(false)
{
    m_out.Flush();
    const std::uint64_t end = m_out.GetPos();
    std::uint8_t size[4];
    ByteOrder::StoreLE(size, static_cast<std::uint32_t>(end - m_base));
    m_out.SetPos(m_at);
    const bool written = m_out.Write(size, 4) == 4;
    // Back to the end, so that what follows is appended and an enclosing SizePatch measures the
    // whole of this chunk.
    m_out.SetPos(end);
    // A second exception during unwinding would terminate the program, so the one under way is
    // left to report the failure.
    if (!written && std::uncaught_exceptions() == 0)
        throw ChunkWriteError();
}

// Keep the result in a named variable until the body is written: a temporary would patch the size
// at once. A 10-byte body gives a stored size of 18.
SizePatch BeginChunk(IArchiverStream& out, std::uint16_t type, std::uint16_t version)
{
    const std::uint64_t start = out.GetPos();
    std::uint8_t header[kChunkHeaderSize] = {};
    ByteOrder::StoreLE(header, type);
    ByteOrder::StoreLE(header + 2, version);
    WriteExact(out, header, sizeof header);
    return SizePatch(out, start, start + 4);
}

SizePatch BeginBlock(IArchiverStream& out, std::uint8_t version)
{
    WriteU8(out, version);
    // Base and patch position coincide, which leaves the version byte out of the size: a 10-byte
    // body stores 14.
    const std::uint64_t at = out.GetPos();
    WriteU32(out, 0);
    return SizePatch(out, at, at);
}

bool ReadChunkHeader(IArchiverStream& in, ChunkHeader& header)
{
    std::uint8_t bytes[kChunkHeaderSize];
    if (in.Read(bytes, sizeof bytes) != sizeof bytes)
        return false;
    header.type = ByteOrder::LoadLE<std::uint16_t>(bytes);
    header.version = ByteOrder::LoadLE<std::uint16_t>(bytes + 2);
    header.size = ByteOrder::LoadLE<std::uint32_t>(bytes + 4);
    return true;
}

bool ReadNodeChunkHeader(IArchiverStream& in, INodeReadInspector* inspector, std::uint64_t& start,
                         ChunkHeader& header)
{
    start = in.GetPos();
    if (!ReadChunkHeader(in, header))
        return false;
    if (inspector)
        inspector->OnChunkHeader(header.type, header.version);
    return true;
}

std::uint64_t ChunkLimit(std::uint64_t start, const ChunkHeader& header)
{
    // Added in 64 bits, so it cannot wrap at 4 GiB. The size is taken as stored and may point past
    // the end of the data.
    return start + header.size;
}

void WritePackedUInteger(IArchiverStream& out, std::uint64_t value)
{
    // 64 bits at seven a byte need at most ten bytes.
    std::uint8_t bytes[10];
    std::size_t n = 0;
    // Low seven bits go first, the top bit saying that more follow: 300 becomes 0xAC 0x02. Testing
    // at the end makes 0 still write one byte.
    do {
        std::uint8_t b = value & 0x7F;
        value >>= 7;
        if (value != 0)
            b |= 0x80;
        bytes[n++] = b;
    } while (value != 0);
    WriteExact(out, bytes, n);
}

namespace {

// The value, and whether the data ended inside it.
std::uint64_t ReadPackedUIntegerChecked(IArchiverStream& in, bool& ended)
{
    ended = false;
    std::uint64_t value = 0;
    for (int i = 0; i < 5; ++i) {
        std::uint8_t b = 0;
        if (in.Read(&b, 1) != 1) {
            ended = true;
            return value;
        }
        // Widened before the shift, as the fifth group moves up by 28 bits and would not fit in
        // 32.
        value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80))
            return value;
    }
    return 0;
}

} // namespace

std::uint64_t ReadPackedUInteger(IArchiverStream& in)
{
    bool ended = false;
    return ReadPackedUIntegerChecked(in, ended);
}

std::uint64_t ReadPackedCount(IArchiverStream& in, std::uint64_t chunkEnd, std::uint64_t minEntryBytes,
                              bool dataMustHoldAll)
{
    bool ended = false;
    const std::uint64_t count = ReadPackedUIntegerChecked(in, ended);
    if (ended)
        throw ChunkDataEnded();
    // No entry size means no check, and no division by zero below.
    if (minEntryBytes == 0)
        return count;
    // The room is measured behind the count's own bytes. Dividing it, rather than multiplying the
    // count, cannot overflow: with 20 bytes left and 8 an entry, 2 passes and 3 is refused.
    const std::uint64_t pos = in.GetPos();
    const auto room = [pos](std::uint64_t end) { return pos < end ? end - pos : 0; };
    // More than the chunk can hold is damage; more than the data holds is a cut file.
    if (count > room(chunkEnd) / minEntryBytes)
        throw ChunkUnreadable();
    if (dataMustHoldAll && count > room(in.GetSize()) / minEntryBytes)
        throw ChunkDataEnded();
    return count;
}

void WriteKidsChunk(const CNode& parent, IArchiverStream& out)
{
    WritePackedUInteger(out, parent.ChildCount());
    for (const auto& child : parent.Children())
        child->WriteChunk(out);
}

// Children added before an error or a cut stay in parent; nothing is rolled back.
std::uint32_t ReadKidsChunk(CGroupBase& parent, IArchiverStream& in, INodeReadInspector* inspector,
                            std::uint64_t limit)
{
    KidsListDepthGuard depth;
    if (depth.TooDeep())
        return kReadErrorUnreadable;
    std::uint64_t count = 0;
    try {
        // Children are added one by one, so a cut list keeps those read before the cut.
        count = ReadPackedCount(in, limit, kMinChildChunkBytes, false);
    } catch (const ChunkDataEnded&) {
        return kReadWarningTruncated;
    } catch (const ChunkUnreadable&) {
        return kReadErrorUnreadable;
    }
    std::uint32_t flags = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t start = in.GetPos();
        ChunkHeader header;
        // A size below the header would skip back into the chunk itself.
        if (!ReadChunkHeader(in, header) || header.size < kChunkHeaderSize)
            return kReadWarningTruncated;
        // The header was only peeked at: a node's reader starts at its own header (see
        // ReadNodeChunkHeader).
        in.SetPos(start);
        if (header.type == kTypeGroup) {
            auto group = std::make_shared<CGroup>();
            const std::uint32_t r = group->ReadChunk(in, inspector);
            if (r & 0xFFFF)
                return r;
            flags |= r;
            // A group left without children is not attached, so an empty group that was written is
            // gone after reading.
            if (group->ChildCount() != 0)
                parent.ChildAdd(std::move(group));
        } else if (std::shared_ptr<CNode> path = MakePathOfKind(header.type)) {
            const std::uint32_t r = path->ReadChunk(in, inspector);
            if (r & 0xFFFF)
                return r;
            flags |= r;
            // A path not read (skipped, or its body cut short) is dropped.
            if (!(r & kReadWarningSkipped))
                parent.ChildAdd(std::move(path));
        } else {
            // The size was checked to be at least 8, so a skip moves forward.
            in.SetPos(start + header.size);
            flags |= kReadWarningSkipped;
        }
    }
    return flags;
}

void WriteRootChunkV0(const CRoot& root, IArchiverStream& out)
{
    // The named patch outlives the call below, so its destructor sees the finished list.
    const SizePatch chunk = BeginChunk(out, kTypeRoot, 0);
    WriteKidsChunk(root, out);
}

ReadRootResult ReadRootChunkV0(CRoot& root, IArchiverStream& in)
{
    ReadRootResult result;
    const std::uint64_t start = in.GetPos();
    ChunkHeader header;
    if (!ReadChunkHeader(in, header) || header.type != kTypeRoot || header.version != 0) {
        result.error = kReadErrorUnreadable;
        return result;
    }
    const std::uint32_t r = ReadKidsChunk(root, in, nullptr, ChunkLimit(start, header));
    // Only one of the two is set; both stay empty when the list was read without any flag.
    if (r & 0xFFFF)
        result.error = r;
    else if (r != 0)
        result.warnings = r;
    return result;
}

} // namespace QorSoftware::Brushwise::Chunks
