#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/types.h>

namespace QorSoftware::Archivers {

FileStreamRW::~FileStreamRW()
{
    Close();
}

bool FileStreamRW::Close()
{
    bool ok = true;
    if (m_owns && m_file != nullptr)
        ok = std::fclose(m_file) == 0;
    m_file = nullptr;
    return ok;
}

std::size_t FileStreamRW::Read(void* buffer, std::size_t count)
{
    return m_file != nullptr && count != 0 ? std::fread(buffer, 1, count, m_file) : 0;
}

std::size_t FileStreamRW::Write(const void* buffer, std::size_t count)
{
    return m_file != nullptr && count != 0 ? std::fwrite(buffer, 1, count, m_file) : 0;
}

std::uint64_t FileStreamRW::GetPos()
{
    if (m_file == nullptr)
        return 0;
    const off_t pos = ftello(m_file);
    return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

void FileStreamRW::SetPos(std::uint64_t position)
{
    if (m_file != nullptr)
        fseeko(m_file, static_cast<off_t>(position), SEEK_SET);
}

bool FileStreamRW::Flush()
{
    return m_file != nullptr && std::fflush(m_file) == 0 && !std::ferror(m_file);
}

std::uint64_t FileStreamRW::GetSize()
{
    if (m_file == nullptr)
        return 0;
    // A folder opens, reads nothing and reports an end far beyond any file: readers that
    // size their buffers by the stream would ask for exabytes.
    struct stat info {};
    if (::fstat(::fileno(m_file), &info) == 0 && S_ISDIR(info.st_mode))
        return 0;
    const off_t here = ftello(m_file);
    fseeko(m_file, 0, SEEK_END);
    const off_t end = ftello(m_file);
    fseeko(m_file, here, SEEK_SET);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}

bool FileStreamRW::IsEOF()
{
    return GetPos() >= GetSize();
}

std::size_t MemoryStreamWrapper::Read(void* buffer, std::size_t count)
{
    const std::size_t size = m_bytes->size();
    if (m_pos >= size)
        return 0;
    const std::size_t n = std::min<std::uint64_t>(count, size - m_pos);
    if (n != 0)
        std::memcpy(buffer, m_bytes->data() + m_pos, n);
    m_pos += n;
    return n;
}

std::size_t MemoryStreamWrapper::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return 0;
    const std::size_t size = m_bytes->size();
    if (m_pos <= size) {
        // Overwrite what lies inside and append the rest, without clearing it first.
        const auto* from = static_cast<const std::uint8_t*>(buffer);
        const std::size_t inside = std::min<std::uint64_t>(count, size - m_pos);
        if (inside != 0)
            std::memcpy(m_bytes->data() + m_pos, from, inside);
        m_bytes->insert(m_bytes->end(), from + inside, from + count);
    } else {
        m_bytes->resize(m_pos + count); // a position past the end leaves zeros between
        std::memcpy(m_bytes->data() + m_pos, buffer, count);
    }
    m_pos += count;
    return count;
}

std::size_t BufferStreamRO::Read(void* buffer, std::size_t count)
{
    const std::size_t n = std::min(count, Remaining());
    if (n != 0)
        std::memcpy(buffer, m_data + m_pos, n);
    m_pos += n;
    return n;
}

std::size_t BufferStreamRO::Write(const void*, std::size_t)
{
    throw std::runtime_error("Write is not implemented.");
}

std::size_t StreamWindow::Read(void* buffer, std::size_t count)
{
    if (m_pos >= m_size || count == 0)
        return 0;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - m_pos));
    m_stream.SetPos(m_start + m_pos);
    const std::size_t got = m_stream.Read(buffer, n);
    m_pos += got;
    return got;
}

} // namespace QorSoftware::Archivers
