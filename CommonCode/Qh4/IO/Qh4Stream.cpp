#include "Qh4/IO/Qh4Stream.h"

#include "Platform/Foundation/AtomicFile.h"

#include <algorithm>
#include <cstring>

namespace QorSoftware::libQh4 {

// ---- FileStreamRW -------------------------------------------------------------

FileStreamRW::~FileStreamRW()
{
    if (m_owns && m_file)
        std::fclose(m_file);
}

size_t FileStreamRW::Read(void* destination, size_t count) { return std::fread(destination, 1, count, m_file); }

size_t FileStreamRW::Write(const void* source, size_t count) { return std::fwrite(source, 1, count, m_file); }

size_t FileStreamRW::GetPos()
{
    const long pos = std::ftell(m_file);
    return pos < 0 ? 0 : size_t(pos);
}

void FileStreamRW::SetPos(size_t position) { std::fseek(m_file, long(position), SEEK_SET); }

bool FileStreamRW::Flush() { return std::fflush(m_file) == 0; }

size_t FileStreamRW::GetSize()
{
    const long here = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    const long end = std::ftell(m_file);
    std::fseek(m_file, here < 0 ? 0 : here, SEEK_SET);
    return end < 0 ? 0 : size_t(end);
}

bool FileStreamRW::IsEOF()
{
    const int c = std::fgetc(m_file);
    if (c != EOF)
        std::ungetc(c, m_file);
    return std::feof(m_file) != 0;
}

// ---- memory streams -------------------------------------------------------------

size_t MemoryStreamWrapper::Read(void* destination, size_t count)
{
    const size_t size = m_bytes->size();
    if (m_pos >= size)
        return 0;
    const size_t n = std::min(count, size - m_pos);
    if (n)
        std::memcpy(destination, m_bytes->data() + m_pos, n);
    m_pos += n;
    return n;
}

size_t MemoryStreamWrapper::Write(const void* source, size_t count)
{
    if (count == 0)
        return 0;
    if (m_pos > m_bytes->size())
        m_bytes->resize(m_pos, 0);
    const auto* src = static_cast<const uint8_t*>(source);
    const size_t overlap = std::min(count, m_bytes->size() - m_pos);
    if (overlap)
        std::memcpy(m_bytes->data() + m_pos, src, overlap);
    m_bytes->insert(m_bytes->end(), src + overlap, src + count);
    m_pos += count;
    return count;
}

size_t BufferStreamRO::Read(void* destination, size_t count)
{
    const size_t n = std::min(count, Remaining());
    if (n)
        std::memcpy(destination, m_data + m_pos, n);
    m_pos += n;
    return n;
}

// ---- AtomicFileStream ---------------------------------------------------------------

bool AtomicFileStream::Commit()
{
    const auto& bytes = Bytes();
    return QorPlatform::Foundation::WriteFileAtomically(m_target, bytes);
}

} // namespace QorSoftware::libQh4
