#include "Qh4/IO/Qh4Stream.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

AtomicFileStream::AtomicFileStream(std::string targetPath) : m_target(std::move(targetPath))
{
    std::string pattern = m_target + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return;
    m_temp = pattern;
    // mkstemp makes the file private; the saved file keeps the target's permissions.
    struct stat st {};
    ::fchmod(fd, ::stat(m_target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    m_file = ::fdopen(fd, "w+b");
    if (!m_file) {
        ::close(fd);
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

AtomicFileStream::~AtomicFileStream() { Discard(); }

void AtomicFileStream::Discard()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

size_t AtomicFileStream::Read(void* destination, size_t count)
{
    return m_file ? std::fread(destination, 1, count, m_file) : 0;
}

size_t AtomicFileStream::Write(const void* source, size_t count)
{
    if (!m_file) {
        m_failed = true;
        return 0;
    }
    const size_t n = std::fwrite(source, 1, count, m_file);
    if (n != count)
        m_failed = true;
    return n;
}

size_t AtomicFileStream::GetPos()
{
    const long pos = m_file ? std::ftell(m_file) : -1;
    return pos < 0 ? 0 : size_t(pos);
}

void AtomicFileStream::SetPos(size_t position)
{
    if (!m_file || std::fseek(m_file, long(position), SEEK_SET) != 0)
        m_failed = true;
}

bool AtomicFileStream::Flush()
{
    if (!m_file || std::fflush(m_file) != 0)
        m_failed = true;
    return !m_failed;
}

size_t AtomicFileStream::GetSize()
{
    if (!m_file)
        return 0;
    const long here = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    const long end = std::ftell(m_file);
    std::fseek(m_file, here < 0 ? 0 : here, SEEK_SET);
    return end < 0 ? 0 : size_t(end);
}

bool AtomicFileStream::IsEOF()
{
    if (!m_file)
        return true;
    const int c = std::fgetc(m_file);
    if (c != EOF)
        std::ungetc(c, m_file);
    return std::feof(m_file) != 0;
}

bool AtomicFileStream::Commit()
{
    if (!m_file)
        return false;
    bool ok = !m_failed && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
    ok = (std::fclose(m_file) == 0) && ok;
    m_file = nullptr;
    if (ok)
        ok = std::rename(m_temp.c_str(), m_target.c_str()) == 0;
    if (ok)
        m_temp.clear();
    Discard();
    return ok;
}

} // namespace QorSoftware::libQh4
