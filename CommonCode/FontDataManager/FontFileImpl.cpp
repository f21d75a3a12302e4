#include "FontDataManager/FontFileImpl.h"

#include "Fundamentals/FileSystem.h"

#include <stdexcept>
#include <sys/types.h>

namespace QorSoftware {

namespace {

const wchar_t* ModeOf(int openType)
{
    switch (openType) {
    case FontFileImpl_File::Create:
        return L"wb+";
    case FontFileImpl_File::ReadOnly:
    case FontFileImpl_File::ReadOnlyLongLived:
        return L"rb";
    case FontFileImpl_File::ReadWrite:
        return L"rb+";
    default:
        return L""; // the open fails and the storage stays closed
    }
}

std::FILE* OpenFile(const std::wstring& path, int openType)
{
    if (openType == FontFileImpl_File::ReadOnlyLongLived)
        FontFileImpl_File::CreateTemporaryFileFromSrc(path);
    const wchar_t* mode = ModeOf(openType);
    return *mode != 0 ? wfopen(path.c_str(), mode) : nullptr;
}

} // namespace

FontFileImpl_File::FontFileImpl_File() : m_stream(nullptr, true) { readOnly = true; }

FontFileImpl_File::FontFileImpl_File(const std::wstring& path, int openType)
    : m_stream(OpenFile(path, openType), true)
{
    readOnly = openType != Create && openType != ReadWrite;
    if (std::FILE* file = m_stream.GetFile()) {
        if (fseeko(file, 0, SEEK_END) == 0) {
            const off_t end = ftello(file);
            m_size = end < 0 ? 0 : std::uint64_t(end);
        }
        fseeko(file, 0, SEEK_SET);
    }
}

FontFileImpl_File::~FontFileImpl_File() { Close(); }

bool FontFileImpl_File::Close() { return m_stream.Close(); }

int FontFileImpl_File::CreateTemporaryFileFromSrc(const std::wstring&) { return 0; }

void FontFileImpl_File::CheckFile() const
{
    if (m_stream.GetFile() == nullptr)
        throw std::invalid_argument("FileStreamRW file op - m_file (FILE*) cannot be nullptr.");
}

std::size_t FontFileImpl_File::Read(void* buffer, std::size_t count)
{
    CheckFile();
    const std::size_t n = m_stream.Read(buffer, count);
    m_pos += n;
    return n;
}

std::size_t FontFileImpl_File::Write(const void* buffer, std::size_t count)
{
    CheckFile();
    const std::size_t n = m_stream.Write(buffer, count);
    m_pos += n;
    if (m_pos > m_size)
        m_size = m_pos;
    return n;
}

std::uint64_t FontFileImpl_File::GetPos()
{
    CheckFile();
    return m_pos;
}

void FontFileImpl_File::SetPos(std::uint64_t position)
{
    CheckFile();
    // Always through the C library: it needs a seek between reading and writing.
    m_stream.SetPos(position);
    m_pos = m_stream.GetPos();
}

bool FontFileImpl_File::Flush()
{
    CheckFile();
    return m_stream.Flush();
}

std::uint64_t FontFileImpl_File::GetSize()
{
    CheckFile();
    return m_size;
}

bool FontFileImpl_File::IsEOF()
{
    CheckFile();
    return m_pos >= m_size;
}

void FontFileImpl_File::SeekToEnd()
{
    if (m_stream.GetFile() == nullptr)
        return;
    m_stream.SetPos(m_size);
    m_pos = m_stream.GetPos();
}

} // namespace QorSoftware
