/*
 * Translates stitch chunks between two byte encodings and makes edits to design-encoded chunks.
 * copyChunk drives the translation both ways: it looks at the first two bytes of a record, hands
 * it to the short, extended or command converter, and moves on by the byte counts that converter
 * reports. The converters share no state, and just the extended ones are told how many bytes are
 * left, so the two-byte ones rely on their caller for that check. autoTrim and extract1stVector
 * read the design encoding themselves, with complete deciding whether a long record is whole.
 */
#include "Seamio/PatternModel/SDC_ChunkConverter.h"

#include <cstring>

namespace {
// Marks a record that is not a plain two-byte move. A plain move therefore cannot have an x byte
// of 0x80, which would be -128.
constexpr unsigned char kEscape = 0x80;
// common flag byte
constexpr unsigned char kCommonExtended = 0x80;
// Widens both axes at once to two bytes each, high byte first, which makes the record 8 bytes
// instead of 6.
constexpr unsigned char kCommonWide = 0x40;
// The side step has no byte of its own here: bit 7 of the first x byte is its sign, so x has one
// bit less.
constexpr unsigned char kCommonSide = 0x20;
// Set in the opening pair and cleared in the closing one: a record opened by 0x95 is closed by
// 0x85.
constexpr unsigned char kCommonHead = 0x10;
constexpr unsigned char kCommonCommand = 0x0F;
constexpr unsigned kCommonShortLength = 6;
constexpr unsigned kCommonWideLength = 8;
// SDC001 flag byte
constexpr unsigned char kSdcExtended = 0x01;
constexpr unsigned char kSdcHead = 0x20;
constexpr unsigned char kSdcCommandByte = 0x10;
// X and Y widen independently in this encoding, unlike the single wide bit of the common one.
constexpr unsigned char kSdcWideX = 0x08;
constexpr unsigned char kSdcWideY = 0x04;
constexpr unsigned char kSdcSide = 0x02;
// x range of the 7-bit and 15-bit fields a common side-step record holds
constexpr int kSideShortMin = -64, kSideShortMax = 63;
constexpr int kSideWideMin = -16384, kSideWideMax = 16383;
// design encoding
constexpr unsigned char kDesignLong = 0x01;
constexpr unsigned char kDesignLongTrailer = 0x02;
constexpr unsigned char kDesignTrim = 0x03;
constexpr unsigned kDesignLongLength = 8;

// The 7-bit x field of a common side-step record, sign-extended.
unsigned char sevenBits(unsigned char b) { return static_cast<unsigned char>((b & 0x40) ? (b | 0x80) : (b & 0x7F)); }

using RecordFn = bool (*)(const unsigned char*, unsigned, unsigned char*, unsigned&, unsigned&);

// One pass over the chunk into a work buffer of twice its size, then an exact copy.
template <bool FromCommon>
bool copyChunk(SD_STITCH_DATA const& in, unsigned inType, unsigned outType, SD_STITCH_DATA& out)
{
    if (in.containerType != inType || !in.data || in.size == 0) return false;
    // Twice the input is enough because a record grows by two bytes at most and the records that
    // grow have at least six: 6 bytes become up to 8, and 8 up to 10. A converter that writes more
    // needs a larger factor here.
    std::unique_ptr<unsigned char[]> work(new unsigned char[static_cast<std::size_t>(in.size) * 2]);
    unsigned at = 0, made = 0;
    while (at < in.size) {
        const unsigned char* p = in.data + at;
        const unsigned left = in.size - at;
        // Each converter reads two bytes without a check of its own, so a lone last byte has to be
        // refused here.
        if (left < 2) return false;
        unsigned used = 0, produced = 0;
        bool ok;
        // The extended test comes before the command case because both begin with the escape byte;
        // the flag in the second byte tells them apart.
        if (p[0] != kEscape) {
            ok = FromCommon ? SDC_ChunkConverter::convertCommonToSDC001_ShortStitch(p, work.get() + made, used, produced)
                            : SDC_ChunkConverter::convertSDC001ToCommon_ShortStitch(p, work.get() + made, used, produced);
        } else if (FromCommon ? (p[1] & kCommonExtended) != 0 : (p[1] & kSdcExtended) != 0) {
            ok = FromCommon
                     ? SDC_ChunkConverter::convertCommonToSDC001_ExtendedStitch(p, left, work.get() + made, used, produced)
                     : SDC_ChunkConverter::convertSDC001ToCommon_ExtendedStitch(p, left, work.get() + made, used, produced);
        } else {
            ok = FromCommon ? SDC_ChunkConverter::convertCommonToSDC001_Command(p, work.get() + made, used, produced)
                            : SDC_ChunkConverter::convertSDC001ToCommon_Command(p, work.get() + made, used, produced);
        }
        // One record that cannot be translated rejects the whole chunk. Nothing has been written
        // to out at this point.
        if (!ok) return false;
        at += used;
        made += produced;
    }
    // The resolutions are read from in after this reset, so in and out must be different objects.
    out = SD_STITCH_DATA();
    out.containerType = outType;
    out.version = 0;
    out.resolutionX = in.resolutionX;
    out.resolutionY = in.resolutionY;
    out.resolutionZ = in.resolutionZ;
    out.size = made;
    out.data = new unsigned char[made];
    std::memcpy(out.data, work.get(), made);
    return true;
}

bool complete(const unsigned char* p, unsigned left)
{
    // The length test has to come first, since p[6] and p[7] may lie beyond the end of the chunk.
    return left >= kDesignLongLength && p[6] == kEscape && p[7] == kDesignLongTrailer;
}
} // namespace

bool SDC_ChunkConverter::convertCommonToSDC001_ShortStitch(const unsigned char* in, unsigned char* out, unsigned& used,
                                                           unsigned& made)
{
    out[0] = in[0];
    out[1] = in[1];
    used = made = 2;
    return true;
}

bool SDC_ChunkConverter::convertSDC001ToCommon_ShortStitch(const unsigned char* in, unsigned char* out, unsigned& used,
                                                           unsigned& made)
{
    return convertCommonToSDC001_ShortStitch(in, out, used, made);
}

// Reads the flags of the common record, then rebuilds it with SDC001 flags. The output is 6 to 10
// bytes: the optional command byte and side-step byte each add one, and wide coordinates add two.
bool SDC_ChunkConverter::convertCommonToSDC001_ExtendedStitch(const unsigned char* p, unsigned left, unsigned char* out,
                                                              unsigned& used, unsigned& made)
{
    const unsigned char f = p[1];
    const bool wide = f & kCommonWide, side = f & kCommonSide;
    used = wide ? kCommonWideLength : kCommonShortLength;
    if (left < used) return false;
    // 0x21 is the extended flag plus the head flag; 0x31 adds the flag for a command byte. The
    // command numbers 5, 7, 9 and 10 become single bits in that byte.
    unsigned char g = 0x21;
    int commandByte = -1;
    switch (f & kCommonCommand) {
    case 0: break;
    case 5: commandByte = 0x01; break;
    case 7: commandByte = 0x02; break;
    case 9: commandByte = 0x04; break;
    case 10: commandByte = 0x08; break;
    default: return false;
    }
    if (commandByte >= 0) g = 0x31;
    if (wide) g |= kSdcWideX | kSdcWideY;
    if (side) g |= kSdcSide;
    unsigned n = 0;
    out[n++] = kEscape;
    out[n++] = g;
    if (commandByte >= 0) out[n++] = static_cast<unsigned char>(commandByte);
    // With a side step, bit 7 is the side sign and must not leak into x. A byte of 0x85 gives x =
    // 5 and 0x7F gives x = -1. In the wide form this is the high byte, and the same extension
    // turns 15 bits into 16.
    out[n++] = side ? sevenBits(p[2]) : p[2];
    out[n++] = p[3];
    if (wide) {
        out[n++] = p[4];
        out[n++] = p[5];
    }
    // The sign bit becomes a full signed byte of -1 or +1, so 0x85 above yields a side step of -1.
    if (side) out[n++] = (p[2] & 0x80) ? 0xFF : 0x01;
    out[n++] = kEscape;
    // The closing pair repeats the flags without the head bit, which lets a reader going backwards
    // work out the record's length.
    out[n++] = static_cast<unsigned char>(g & ~kSdcHead);
    made = n;
    return true;
}

bool SDC_ChunkConverter::convertSDC001ToCommon_ExtendedStitch(const unsigned char* p, unsigned left, unsigned char* out,
                                                              unsigned& used, unsigned& made)
{
    const unsigned char g = p[1];
    // A closing pair carries the same flags without the head bit, so this refuses to start in the
    // middle of a record.
    if (!(g & kSdcHead)) return false;
    unsigned at = 2;
    unsigned char h = 0x90;
    if (g & kSdcCommandByte) {
        if (left < 3) return false;
        switch (p[at++]) {
        case 0x01: h = 0x95; break;
        case 0x02: h = 0x97; break;
        case 0x04: h = 0x99; break;
        case 0x08: h = 0x9A; break;
        default: return false;
        }
    }
    // The full length is known from the flags alone and is checked before a coordinate is read.
    // With a command byte, both axes wide and a side step it is 3 + 2 + 2 + 1 + 2 = 10.
    const unsigned length = at + ((g & kSdcWideX) ? 2 : 1) + ((g & kSdcWideY) ? 2 : 1) + ((g & kSdcSide) ? 1 : 0) + 2;
    if (left < length) return false;
    int x, y, z = 0;
    if (g & kSdcWideX) {
        x = static_cast<short>((p[at] << 8) | p[at + 1]);
        at += 2;
    } else {
        x = static_cast<signed char>(p[at++]);
    }
    if (g & kSdcWideY) {
        y = static_cast<short>((p[at] << 8) | p[at + 1]);
        at += 2;
    } else {
        y = static_cast<signed char>(p[at++]);
    }
    if (g & kSdcSide) z = static_cast<signed char>(p[at++]);
    used = length;
    // A side step of 0 is no side step; an x the 7-bit field cannot hold takes
    // the 16-bit form, whose 15-bit field holds every byte value.
    const bool side = z != 0;
    // The common form has one width for both axes, so one wide axis widens the other too. For
    // example x = 100 with a side step of 1 exceeds 63 and goes wide: 0x80 0xF0, then 0x00 0x64
    // for x.
    const bool wide = (g & (kSdcWideX | kSdcWideY)) || (side && (x < kSideShortMin || x > kSideShortMax));
    if (side && (x < kSideWideMin || x > kSideWideMax)) return false;
    if (side) h |= kCommonSide;
    const unsigned char sign = z < 0 ? 0x80 : 0x00;
    unsigned n = 0;
    out[n++] = kEscape;
    if (wide) {
        h |= kCommonWide;
        out[n++] = h;
        const unsigned char high = static_cast<unsigned char>((x >> 8) & 0xFF);
        // The side sign takes the place of bit 7. The range tests above ensure that this bit was
        // just a copy of the x sign, so x can be restored from bit 6.
        out[n++] = side ? static_cast<unsigned char>((high & 0x7F) | sign) : high;
        out[n++] = static_cast<unsigned char>(x & 0xFF);
        out[n++] = static_cast<unsigned char>((y >> 8) & 0xFF);
        out[n++] = static_cast<unsigned char>(y & 0xFF);
    } else {
        out[n++] = h;
        const unsigned char b = static_cast<unsigned char>(x & 0xFF);
        out[n++] = side ? static_cast<unsigned char>((b & 0x7F) | sign) : b;
        out[n++] = static_cast<unsigned char>(y & 0xFF);
    }
    out[n++] = kEscape;
    out[n++] = static_cast<unsigned char>(h & ~kCommonHead);
    made = n;
    return true;
}

bool SDC_ChunkConverter::convertCommonToSDC001_Command(const unsigned char* in, unsigned char* out, unsigned& used,
                                                       unsigned& made)
{
    unsigned char code = 0;
    switch (in[1]) {
    case 1: code = 0x04; break;
    case 2: code = 0x06; break;
    case 4: code = 0x08; break;
    case 8: code = 0x02; break;
    default: return false;
    }
    out[0] = kEscape;
    out[1] = code;
    used = made = 2;
    return true;
}

bool SDC_ChunkConverter::convertSDC001ToCommon_Command(const unsigned char* in, unsigned char* out, unsigned& used,
                                                       unsigned& made)
{
    unsigned char command = 0;
    // The code sits above bit 0, which copyChunk has already found clear. The mapping inverts
    // convertCommonToSDC001_Command: 0x06 is code 3 and becomes command 2.
    switch (in[1] >> 1) {
    case 1: command = 8; break;
    case 2: command = 1; break;
    case 3: command = 2; break;
    case 4: command = 4; break;
    default: return false;
    }
    out[0] = kEscape;
    out[1] = command;
    used = made = 2;
    return true;
}

bool SDC_ChunkConverter::copyCommonToSDC001(SD_STITCH_DATA const& in, SD_STITCH_DATA& out) const
{
    return copyChunk<true>(in, SD_STITCH_DATA_COMMON, SD_STITCH_DATA_SDC001, out);
}

bool SDC_ChunkConverter::copySDC001ToCommon(SD_STITCH_DATA const& in, SD_STITCH_DATA& out) const
{
    return copyChunk<false>(in, SD_STITCH_DATA_SDC001, SD_STITCH_DATA_COMMON, out);
}

// The result points at in or at converted, so that object must outlive its use, and owned must too
// when a conversion took place.
const SD_STITCH_DATA* SDC_ChunkConverter::asSDC001(SD_STITCH_DATA const& in, SD_STITCH_DATA& converted,
                                                   std::unique_ptr<unsigned char[]>& owned) const
{
    if (in.containerType == SD_STITCH_DATA_SDC001) return &in;
    if (in.containerType != SD_STITCH_DATA_COMMON || !copyCommonToSDC001(in, converted)) return nullptr;
    owned.reset(converted.data);
    return &converted;
}

bool SDC_ChunkConverter::autoTrim(SD_STITCH_DATA const& in, SD_STITCH_DATA& out) const
{
    if (in.containerType != SD_STITCH_DATA_DESIGN || !in.data || in.size == 0) return false;
    // Records and whether each starts a run, found once and used by both passes.
    auto walk = [&](auto&& visit) {
        bool inRun = false;
        for (unsigned at = 0; at < in.size;) {
            const unsigned char* p = in.data + at;
            const unsigned left = in.size - at;
            if (left >= 2 && p[0] == kEscape && p[1] == kDesignLong) {
                const unsigned n = left < kDesignLongLength ? left : kDesignLongLength;
                // A long record without its closing pair is passed through as it is. It neither
                // starts a run nor ends one.
                const bool whole = complete(p, left);
                visit(p, n, whole && !inRun);
                if (whole) inRun = true;
                at += n;
            } else {
                const unsigned n = left < 2 ? left : 2;
                visit(p, n, false);
                inRun = false;
                at += n;
            }
        }
    };
    unsigned runs = 0;
    walk([&](const unsigned char*, unsigned, bool starts) { runs += starts ? 1 : 0; });
    out = SD_STITCH_DATA();
    out.containerType = SD_STITCH_DATA_DESIGN;
    out.resolutionX = in.resolutionX;
    out.resolutionY = in.resolutionY;
    out.resolutionZ = in.resolutionZ;
    // Each run costs one extra two-byte command. A short stitch, two long ones, a short one and a
    // long one take 28 bytes, hold two runs and become 32. Both passes must use the same walk, or
    // the buffer would not fit.
    out.size = in.size + 2 * runs;
    out.data = new unsigned char[out.size];
    unsigned char* w = out.data;
    walk([&](const unsigned char* p, unsigned n, bool starts) {
        if (starts) {
            *w++ = kEscape;
            *w++ = kDesignTrim;
        }
        std::memcpy(w, p, n);
        w += n;
    });
    return true;
}

// Zeroes the move in the caller's buffer after scaling it by the resolution. When the chunk has a
// single byte or its first long record is not whole, the result is true and vector keeps its
// earlier value.
bool SDC_ChunkConverter::extract1stVector(SD_STITCH_DATA& data, Coordinate_T<int>& vector) const
{
    if (data.containerType != SD_STITCH_DATA_DESIGN || !data.data || data.size == 0) return false;
    unsigned char* p = data.data;
    if (data.size < 2) return true;
    if (p[0] != kEscape) {
        vector.set(static_cast<signed char>(p[0]) * data.resolutionX, static_cast<signed char>(p[1]) * data.resolutionY);
        p[0] = p[1] = 0;
    } else if (p[1] != kDesignLong) {
        vector.set(0, 0);
    } else if (complete(p, data.size)) {
        vector.set(static_cast<short>((p[2] << 8) | p[3]) * data.resolutionX,
                   static_cast<short>((p[4] << 8) | p[5]) * data.resolutionY);
        // Just the four coordinate bytes are cleared; the opening and closing pairs stay, so the
        // record is still read as a long stitch.
        std::memset(p + 2, 0, 4);
    }
    return true;
}
