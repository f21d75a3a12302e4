/*
 * Moves blocks of any 64-bit length between memory and the stream in pieces of at most 1 GiB. A
 * short count from the stream throws at once, and pieces already moved stay moved, so a failed
 * read may leave the start of the buffer overwritten.
 */
#include "Graphics/ValueArchiver.h"

#include <algorithm>

namespace QorSoftware::Graphics {

namespace {
// Bounded pieces keep size_t conversions safe on any platform.
constexpr uint64_t kPiece = uint64_t(1) << 30;
} // namespace

void CStreamValueArchiver::Write(uint64_t size, const void* data)
{
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const auto n = static_cast<size_t>(std::min(size, kPiece));
        if (m_stream.Write(p, n) != n)
            throw CArchiverException("archiver: write refused by the stream");
        p += n;
        size -= n;
    }
}

void CStreamValueArchiver::Read(uint64_t size, void* data)
{
    auto* p = static_cast<uint8_t*>(data);
    while (size > 0) {
        const auto n = static_cast<size_t>(std::min(size, kPiece));
        if (m_stream.Read(p, n) != n)
            throw CArchiverException("archiver: unexpected end of data");
        p += n;
        size -= n;
    }
}

} // namespace QorSoftware::Graphics
