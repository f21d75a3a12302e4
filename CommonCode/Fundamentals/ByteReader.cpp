/*
 * Carries bytes between a stream and memory in bulk, borrowing or handing over a buffer where the
 * stream allows it and copying otherwise.
 */
#include "Fundamentals/ByteReader.h"

#include "Fundamentals/ArchiverStream.h"

namespace QorSoftware {

ByteReader ByteReader::FromStream(IArchiverStream& stream)
{
    const std::uint64_t size = stream.GetSize();
    const std::uint64_t pos = stream.GetPos();
    if (const std::uint8_t* data = stream.InPlaceBytes()) {
        // Read where they are; the stream ends up where a read of them leaves it.
        if (pos >= size)
            return ByteReader(std::span<const std::uint8_t>());
        stream.SetPos(size);
        // The reader only borrows these bytes, so the stream's buffer must stay alive and in place
        // while it is used.
        return ByteReader(std::span<const std::uint8_t>(data + pos, static_cast<std::size_t>(size - pos)));
    }
    std::vector<std::uint8_t> bytes(pos < size ? static_cast<std::size_t>(size - pos) : 0);
    const std::size_t n = bytes.empty() ? 0 : stream.Read(bytes.data(), bytes.size());
    // After a short read, Size counts only the bytes received.
    bytes.resize(n);
    return ByteReader(std::move(bytes));
}

ByteReader ByteReader::WholeStream(IArchiverStream& stream)
{
    stream.SetPos(0);
    return FromStream(stream);
}

bool ByteWriter::MoveTo(IArchiverStream& stream)
{
    if (!m_bytes.empty() && stream.TakeBytes(m_bytes)) {
        m_bytes.clear();
        return true;
    }
    // On this route the bytes are written but also stay in the writer.
    return WriteTo(stream);
}

bool ByteWriter::WriteTo(IArchiverStream& stream) const
{
    if (m_bytes.empty())
        return true;
    return stream.Write(m_bytes.data(), m_bytes.size()) == m_bytes.size();
}

} // namespace QorSoftware
