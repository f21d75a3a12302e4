#include "Brushwise/Draw/IO/Chunks.h"

#include "Brushwise/Draw/Node.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/ByteReader.h"

#include <vector>

namespace QorSoftware::Brushwise::Chunks {

namespace {

void WriteChunkBytes(IArchiverStream& out, const void* data, std::size_t n)
{
    if (out.Write(data, n) != n)
        throw ChunkWriteError();
}

// Patches the size of the chunk begun at start; also runs when the body throws.
class ChunkCloser {
public:
    ChunkCloser(IArchiverStream& out, std::uint16_t type, std::uint16_t version) : m_out(out), m_start(out.GetPos())
    {
        std::uint8_t header[kChunkHeaderSize] = {};
        ByteOrder::StoreLE(header, type);
        ByteOrder::StoreLE(header + 2, version);
        WriteChunkBytes(out, header, sizeof header);
    }
    ~ChunkCloser() noexcept(false)
    {
        m_out.Flush();
        const std::uint64_t end = m_out.GetPos();
        std::uint8_t size[4];
        ByteOrder::StoreLE(size, static_cast<std::uint32_t>(end - m_start));
        m_out.SetPos(m_start + 4);
        const bool written = m_out.Write(size, 4) == 4;
        m_out.SetPos(end);
        if (!written && std::uncaught_exceptions() == 0)
            throw ChunkWriteError();
    }
    ChunkCloser(const ChunkCloser&) = delete;
    ChunkCloser& operator=(const ChunkCloser&) = delete;

private:
    IArchiverStream& m_out;
    std::uint64_t m_start;
};

bool IsNodeKindWithReader(std::uint16_t type)
{
    return type == kTypeGroup || (type >= kTypeCardinalPath && type <= kTypeQorCurvePath);
}

} // namespace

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

void WritePackedUInteger(IArchiverStream& out, std::uint64_t value)
{
    std::uint8_t bytes[10];
    std::size_t n = 0;
    do {
        std::uint8_t b = value & 0x7F;
        value >>= 7;
        if (value != 0)
            b |= 0x80;
        bytes[n++] = b;
    } while (value != 0);
    WriteChunkBytes(out, bytes, n);
}

std::uint64_t ReadPackedUInteger(IArchiverStream& in)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 5; ++i) {
        std::uint8_t b = 0;
        if (in.Read(&b, 1) != 1)
            return value;
        value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80))
            return value;
    }
    return 0;
}

void WriteKidsChunk(const CNode& parent, IArchiverStream& out)
{
    WritePackedUInteger(out, parent.ChildCount());
    for (const auto& child : parent.Children())
        child->WriteChunk(out);
}

std::uint32_t ReadKidsChunk(CNode& parent, IArchiverStream& in)
{
    const std::uint64_t count = ReadPackedUInteger(in);
    std::uint32_t flags = 0;
    // Every turn consumes at least a header or ends the list, so a huge count is harmless.
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t start = in.GetPos();
        ChunkHeader header;
        if (!ReadChunkHeader(in, header) || header.size < kChunkHeaderSize)
            return kReadWarningTruncated;
        in.SetPos(start);
        const std::uint64_t size = in.GetSize();
        if (IsNodeKindWithReader(header.type)) {
            if (start > size || size - start < header.size)
                return kReadWarningTruncated;
            std::vector<std::uint8_t> chunk(header.size);
            if (in.Read(chunk.data(), chunk.size()) != chunk.size())
                return kReadWarningTruncated;
            parent.ChildAppend(std::make_unique<CCarriedNode>(std::move(chunk)));
        } else {
            in.SetPos(start + header.size);
            flags |= kReadWarningSkipped;
        }
    }
    return flags;
}

void WriteRootChunkV0(const CRoot& root, IArchiverStream& out)
{
    ChunkCloser chunk(out, kTypeRoot, 0);
    WriteKidsChunk(root, out);
}

ReadRootResult ReadRootChunkV0(CRoot& root, IArchiverStream& in)
{
    ReadRootResult result;
    ChunkHeader header;
    if (!ReadChunkHeader(in, header) || header.type != kTypeRoot || header.version != 0) {
        result.error = kReadErrorUnreadable;
        return result;
    }
    const std::uint32_t r = ReadKidsChunk(root, in);
    if (r & 0xFFFF)
        result.error = r;
    else if (r != 0)
        result.warnings = r;
    return result;
}

} // namespace QorSoftware::Brushwise::Chunks
