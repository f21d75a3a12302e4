#include "Graphics/ValueArchiver.h"

#include <algorithm>

namespace QorSoftware::Graphics {

namespace {
// Bounded pieces keep size_t conversions safe on any platform.
constexpr uint64_t kPiece = uint64_t(1) << 30;
} // namespace

void CStreamValueArchiver::Write(uint64_t size, const void* data)
{
    if (CBaseArchiver::Write(count, source) != count)
        throw CArchiverException("archiver: write refused by the stream");
    return count;
}

void CStreamValueArchiver::Read(uint64_t size, void* data)
{
    if (CBaseArchiver::Read(count, destination) != count)
        throw CArchiverException("archiver: unexpected end of data");
    return count;
}

} // namespace QorSoftware::Graphics
