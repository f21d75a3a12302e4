#include "Fundamentals/ByteReader.h"

#include "Fundamentals/ArchiverStream.h"

namespace QorSoftware {

ByteReader ByteReader::FromStream(IArchiverStream& stream)
{
    const std::uint64_t size = stream.GetSize();
    const std::uint64_t pos = stream.GetPos();
    std::vector<std::uint8_t> bytes(pos < size ? static_cast<std::size_t>(size - pos) : 0);
    const std::size_t n = bytes.empty() ? 0 : stream.Read(bytes.data(), bytes.size());
    bytes.resize(n);
    return ByteReader(std::move(bytes));
}

ByteReader ByteReader::WholeStream(IArchiverStream& stream)
{
    stream.SetPos(0);
    return FromStream(stream);
}

bool ByteWriter::WriteTo(IArchiverStream& stream) const
{
    if (m_bytes.empty())
        return true;
    return stream.Write(m_bytes.data(), m_bytes.size()) == m_bytes.size();
}

} // namespace QorSoftware
