#include "Qh4/IO/ValueArchiverAdapter.h"

namespace QorSoftware {

void CValueArchiverAdapter::Write(uint64_t size, const void* data)
{
    if (size > SIZE_MAX || m_archiver.Write(static_cast<size_t>(size), data) != size)
        throw Graphics::CArchiverException("archiver: write refused by the archive");
}

void CValueArchiverAdapter::Read(uint64_t size, void* data)
{
    if (size > m_archiver.BytesRemaining() || m_archiver.Read(static_cast<size_t>(size), data) != size)
        throw Graphics::CArchiverException("archiver: unexpected end of data");
}

} // namespace QorSoftware
