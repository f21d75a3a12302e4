#include "CanFileManager/ColourDataArchive.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace QorSoftware {

namespace {

constexpr size_t kColourSlots = std::size(ColourData{}.colours);
// Five groups of 7 bits carry 32; a fifth group may use only its low 4 bits.
constexpr int kMaxVarintBytes = 5;
constexpr uint8_t kLastGroupMask = 0xF0;

void WriteVarint(CBaseArchiver& ar, uint32_t value)
{
    do {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0)
            byte |= 0x80;
        ar << byte;
    } while (value != 0);
}

uint32_t ReadVarint(CBaseArchiver& ar)
{
    uint32_t value = 0;
    for (int i = 0; i < kMaxVarintBytes; ++i) {
        uint8_t byte = 0;
        ar.ReadT(byte, true);
        if (i == kMaxVarintBytes - 1 && (byte & kLastGroupMask) != 0)
            throw CorruptColourRecord{};
        value |= uint32_t(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0)
            return value;
    }
    throw CorruptColourRecord{};
}

template <size_t N>
void WriteText(CBaseArchiver& ar, const char (&field)[N])
{
    // At most one byte less than the field, so the stored text always ends.
    const size_t length = strnlen(field, N - 1);
    WriteVarint(ar, uint32_t(length));
    if (length != 0)
        ar.Write(length, field);
}

template <size_t N>
void ReadText(CBaseArchiver& ar, char (&field)[N])
{
    const uint32_t length = ReadVarint(ar);
    if (ar.BytesRemaining() < length)
        throw Archivers::ReadRanOutOfBytes{};
    std::memset(field, 0, N);
    // The last byte stays zero: readers of the record take the fields as ended texts.
    const size_t kept = std::min<size_t>(length, N - 1);
    if (kept != 0)
        ar.Read(kept, field);
    if (length > kept)
        ar.Read(length - kept, nullptr);
}

} // namespace

void Write(CBaseArchiver& ar, const ColourData& r)
{
    const uint32_t count = std::min<uint32_t>(r.colourCount, kColourSlots);
    WriteVarint(ar, count);
    for (uint32_t i = 0; i < count; ++i) {
        ar << r.colours[i];
        WriteVarint(ar, r.lengths[i]);
    }
    WriteVarint(ar, r.materialType);
    WriteVarint(ar, r.weightIndex);
    ar << uint8_t(r.blended != 0 ? 1 : 0);
    WriteText(ar, r.code);
    WriteText(ar, r.name);
    WriteText(ar, r.manufacturer);
}

void Read(CBaseArchiver& ar, ColourData& r)
{
    ColourData t;
    t.colourCount = ReadVarint(ar);
    // Each entry needs its word and at least one length byte.
    if (t.colourCount > ar.BytesRemaining() / 5)
        throw Archivers::ReadRanOutOfBytes{};
    for (uint32_t i = 0; i < t.colourCount; ++i) {
        uint32_t colour = 0;
        ar.ReadT(colour, true);
        const uint32_t length = ReadVarint(ar);
        if (i < kColourSlots) {
            t.colours[i] = colour;
            t.lengths[i] = length;
        }
    }
    if (t.colourCount > kColourSlots)
        t.colourCount = kColourSlots;
    t.materialType = ReadVarint(ar);
    t.weightIndex = ReadVarint(ar);
    uint8_t flag = 0;
    ar.ReadT(flag, true);
    t.blended = flag != 0 ? 1 : 0;
    ReadText(ar, t.code);
    ReadText(ar, t.name);
    ReadText(ar, t.manufacturer);
    r = t;
}

} // namespace QorSoftware
