/*
 * Skips or counts bytes up to the stream's end, giving 0 when the position already lies past it.
 */
#include "Fundamentals/BaseArchiver.h"

namespace QorSoftware {

size_t CBaseArchiver::Read(size_t count, void* destination)
{
    if (destination)
        return m_stream->Read(destination, count);
    const uint64_t pos = m_stream->GetPos();
    const uint64_t size = m_stream->GetSize();
    if (pos >= size)
        return 0;
    // At position 90 of 100, a skip of 25 moves 10 and returns 10.
    const uint64_t skipped = std::min<uint64_t>(count, size - pos);
    m_stream->SetPos(pos + skipped);
    return size_t(skipped);
}

uint64_t CBaseArchiver::BytesRemaining()
{
    const uint64_t pos = m_stream->GetPos();
    const uint64_t size = m_stream->GetSize();
    return pos < size ? size - pos : 0;
}

} // namespace QorSoftware
