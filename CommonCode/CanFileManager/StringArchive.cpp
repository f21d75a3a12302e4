/*
 * Reads and writes strings as a 16- or 32-bit byte count followed by the raw bytes, through two
 * templates whose parameter sets the count's width.
 */
#include "CanFileManager/StringArchive.h"

#include <algorithm>
#include <cstdint>

namespace QorSoftware {

namespace {

template <class Count>
std::string ReadCounted(CBaseArchiver& ar, bool checked)
{
    Count n = 0;
    ar.ReadT(n, checked);
    if (n == 0)
        return {};
    if (checked && n > ar.BytesRemaining())
        throw Archivers::ReadRanOutOfBytes{};
    std::string text(size_t(n), '\0');
    // A cut-off text also ends here when unchecked: a short read throws instead of returning a
    // string padded with zero bytes.
    if (ar.Read(n, text.data()) != n)
        throw Archivers::ReadRanOutOfBytes{};
    return text;
}

template <class Count>
void WriteCounted(CBaseArchiver& ar, const std::string& text)
{
    // The cap is the count type's largest value: with 16 bits a text of 70000 bytes is written as
    // 65535 and its first 65535 bytes.
    const Count n = Count(std::min<uint64_t>(text.size(), Count(~Count(0))));
    ar << n;
    ar.Write(n, text.data());
}

} // namespace

std::string ReadStdStringAsCountAndBytes32(CBaseArchiver& ar, bool checked)
{
    return ReadCounted<uint32_t>(ar, checked);
}

std::string ReadStdStringAsCountAndBytes16(CBaseArchiver& ar, bool checked)
{
    return ReadCounted<uint16_t>(ar, checked);
}

void WriteStdStringAsCountAndBytes32(CBaseArchiver& ar, const std::string& text) { WriteCounted<uint32_t>(ar, text); }

void WriteStdStringAsCountAndBytes16(CBaseArchiver& ar, const std::string& text) { WriteCounted<uint16_t>(ar, text); }

} // namespace QorSoftware
