/*
 * Compares the byte count the base class reports with the one asked for and throws when they
 * differ, so callers need not check the result.
 */
#include "Graphics/BaseArchiver.h"

namespace QorSoftware {

size_t CStreamBaseArchiver::Write(size_t count, const void* source)
{
    if (CBaseArchiver::Write(count, source) != count)
        throw CArchiverException("archiver: write refused by the stream");
    return count;
}

size_t CStreamBaseArchiver::Read(size_t count, void* destination)
{
    if (CBaseArchiver::Read(count, destination) != count)
        throw CArchiverException("archiver: unexpected end of data");
    return count;
}

} // namespace QorSoftware
