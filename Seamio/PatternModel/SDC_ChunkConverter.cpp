#include "Seamio/PatternModel/SDC_ChunkConverter.h"

#include <vector>

namespace {
constexpr unsigned char kEscape = 0x80;
constexpr unsigned char kCommonExtended = 0x80;
constexpr unsigned char kCommonWide = 0x40;
constexpr unsigned char kCommonSide = 0x20;
constexpr unsigned char kCommonCommand = 0x0F;
constexpr unsigned int kCommonShortLength = 6;
constexpr unsigned int kCommonWideLength = 8;
constexpr unsigned char kHeadBit = 0x20;

// The 7-bit x field of a common side-step record, sign-extended.
unsigned char sevenBits(unsigned char b) { return static_cast<unsigned char>((b & 0x40) ? (b | 0x80) : (b & 0x7F)); }

bool extended(const unsigned char* p, std::size_t left, std::vector<unsigned char>& out, std::size_t& used)
{
    unsigned char f = p[1];
    bool wide = f & kCommonWide, side = f & kCommonSide;
    used = wide ? kCommonWideLength : kCommonShortLength;
    if (left < used) return false;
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
    if (wide) g |= 0x0C;
    if (side) g |= 0x02;
    out.push_back(kEscape);
    out.push_back(g);
    if (commandByte >= 0) out.push_back(static_cast<unsigned char>(commandByte));
    if (wide) {
        out.push_back(side ? sevenBits(p[2]) : p[2]);
        out.insert(out.end(), {p[3], p[4], p[5]});
    } else {
        out.push_back(side ? sevenBits(p[2]) : p[2]);
        out.push_back(p[3]);
    }
    if (side) out.push_back((p[2] & 0x80) ? 0xFF : 0x01);
    out.push_back(kEscape);
    out.push_back(static_cast<unsigned char>(g & ~kHeadBit));
    return true;
}

bool command(unsigned char k, std::vector<unsigned char>& out)
{
    unsigned char code = 0;
    switch (k) {
    case 1: code = 0x04; break;
    case 2: code = 0x06; break;
    case 4: code = 0x08; break;
    case 8: code = 0x02; break;
    default: return false;
    }
    out.insert(out.end(), {kEscape, code});
    return true;
}
} // namespace

bool SDC_ChunkConverter::copyCommonToSDC001(SD_STITCH_DATA const& in, SD_STITCH_DATA& out) const
{
    if (in.containerType != SD_STITCH_DATA_COMMON || !in.data || in.size == 0) return false;
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(in.size) * 2);
    std::size_t at = 0;
    while (at < in.size) {
        const unsigned char* p = in.data + at;
        std::size_t left = in.size - at;
        if (left < 2) return false;
        if (p[0] != kEscape) {
            bytes.insert(bytes.end(), {p[0], p[1]});
            at += 2;
            continue;
        }
        if (p[1] & kCommonExtended) {
            std::size_t used = 0;
            if (!extended(p, left, bytes, used)) return false;
            at += used;
        } else {
            if (!command(p[1], bytes)) return false;
            at += 2;
        }
    }
    out = SD_STITCH_DATA();
    out.containerType = SD_STITCH_DATA_SDC001;
    out.version = 0;
    out.resolutionX = in.resolutionX;
    out.resolutionY = in.resolutionY;
    out.resolutionZ = in.resolutionZ;
    out.size = static_cast<unsigned int>(bytes.size());
    out.data = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    std::copy(bytes.begin(), bytes.end(), out.data);
    return true;
}
