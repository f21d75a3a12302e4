/*
 * Adds a direct append path to memory streams, both for ordinary writes and for writers that reach
 * the vector itself, and hands a collected file over on Commit().
 */
#include "Qh4/IO/Qh4Stream.h"

#include "Platform/Foundation/AtomicFile.h"

#include <algorithm>
#include <cstring>

namespace QorSoftware::libQh4 {

std::size_t VectorStream::Write(const void* buffer, std::size_t count)
{
    // Inserting is right only when the position is the vector's end; other writes go to the base
    // class.
    if (count == 0 || m_pos != m_bytes->size())
        return MemoryStreamWrapper::Write(buffer, count);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    m_bytes->insert(m_bytes->end(), bytes, bytes + count);
    m_pos += count;
    return count;
}

std::vector<std::uint8_t>* AppendableBytes(IStream& stream)
{
    std::vector<std::uint8_t>* bytes = nullptr;
    if (auto* v = dynamic_cast<VectorStream*>(&stream))
        bytes = &v->Bytes();
    else if (auto* m = dynamic_cast<MemoryStream*>(&stream))
        bytes = &m->Bytes();
    // Away from the end, bytes appended directly would miss the stream's position.
    return bytes != nullptr && stream.GetPos() == bytes->size() ? bytes : nullptr;
}

// ---- AtomicFileStream ---------------------------------------------------------------

bool AtomicFileStream::Commit()
{
    const auto& bytes = Bytes();
    return QorPlatform::Foundation::WriteFileAtomically(m_target, bytes);
}

} // namespace QorSoftware::libQh4
