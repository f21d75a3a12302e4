/*
 * Turns binary Netpbm bytes into one 8-bit grey level per pixel. The header is parsed and checked
 * first, and its values alone fix how many raster bytes are needed; pixels are decoded only when
 * that many are present. The file reader parses the header from the start of the file, reads again
 * as much as that header calls for, and hands those bytes to the in-memory reader. A failure gives
 * an empty result and, where the caller passed a string, a reason.
 */
#include "Platform/Graphics/GreyMap.h"

#include <algorithm>
#include <fstream>

namespace QorPlatform::Graphics {

namespace {

// A header with comments longer than this is no picture of ours.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

struct Header {
    bool colour = false;
    int32_t width = 0, height = 0;
    uint32_t maxValue = 0;
    std::size_t rasterOffset = 0;
    std::size_t SampleBytes() const { return maxValue > 255 ? 2 : 1; }
    // ParseHeader limits each side to 4096, so the largest result is 4096 * 4096 * 3 * 2 =
    // 100663296 bytes and the product cannot overflow.
    std::size_t RasterBytes() const
    {
        return std::size_t(width) * std::size_t(height) * (colour ? 3 : 1) * SampleBytes();
    }
};

bool Fail(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return false;
}

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// White space and "#" comments up to the end of their line.
void SkipSpace(std::span<const uint8_t> b, std::size_t& at)
{
    while (at < b.size()) {
        if (b[at] == '#') {
            // The line end stays unread here and is taken as white space on the next turn.
            while (at < b.size() && b[at] != '\n' && b[at] != '\r')
                ++at;
        } else if (IsSpace(b[at])) {
            ++at;
        } else {
            return;
        }
    }
}

bool ReadNumber(std::span<const uint8_t> b, std::size_t& at, uint32_t limit, uint32_t& out)
{
    SkipSpace(b, at);
    if (at >= b.size() || b[at] < '0' || b[at] > '9')
        return false;
    uint64_t v = 0;
    while (at < b.size() && b[at] >= '0' && b[at] <= '9') {
        v = v * 10 + (b[at++] - '0');
        // Tested after each digit, so v cannot overflow however many digits follow.
        if (v > limit)
            return false;
    }
    out = uint32_t(v);
    return true;
}

bool ParseHeader(std::span<const uint8_t> b, Header& h, std::string* error)
{
    if (b.size() < 2 || b[0] != 'P' || (b[1] != '5' && b[1] != '6'))
        return Fail(error, "not a binary PGM or PPM picture");
    h.colour = b[1] == '6';
    std::size_t at = 2;
    if (at < b.size() && !IsSpace(b[at]) && b[at] != '#')
        return Fail(error, "bad magic");
    uint32_t w = 0, hh = 0, maxValue = 0;
    // One more than the limit is readable so that it is refused as too large.
    if (!ReadNumber(b, at, kMaxGreyMapSide + 1u, w) || !ReadNumber(b, at, kMaxGreyMapSide + 1u, hh))
        return Fail(error, "bad size");
    if (w == 0 || hh == 0)
        return Fail(error, "empty picture");
    if (w > uint32_t(kMaxGreyMapSide) || hh > uint32_t(kMaxGreyMapSide))
        return Fail(error, "picture larger than 4096 pixels a side");
    if (!ReadNumber(b, at, 65536, maxValue) || maxValue == 0 || maxValue > 65535)
        return Fail(error, "bad maximum value");
    // Exactly one white space character ends the header.
    if (at >= b.size() || !IsSpace(b[at]))
        return Fail(error, "bad header end");
    h.width = int32_t(w);
    h.height = int32_t(hh);
    h.maxValue = maxValue;
    // Skips that one character only, since the raster's first byte may itself have the value of a
    // white space character.
    h.rasterOffset = at + 1;
    return true;
}

uint8_t Scaled(uint32_t v, uint32_t maxValue)
{
    // Samples above the maximum become 255, which also keeps the quotient below within a byte.
    if (v >= maxValue)
        return 255;
    // Adding half the divisor rounds to nearest: 1 of 2 gives (255 + 1) / 2 = 128.
    return uint8_t((uint64_t(v) * 255 + maxValue / 2) / maxValue);
}

// The raster must hold at least RasterBytes() bytes, which ReadGreyMap checks. The colour weights
// add up to 1000, so white stays 255, and pure red gives (299 * 255 + 500) / 1000 = 76.
GreyMap Decode(const Header& h, std::span<const uint8_t> raster)
{
    GreyMap map;
    map.width = h.width;
    map.height = h.height;
    const std::size_t count = std::size_t(h.width) * std::size_t(h.height);
    map.levels.resize(count);
    const std::size_t sb = h.SampleBytes();
    const auto sample = [&](std::size_t i) -> uint32_t {
        // Two-byte samples come high byte first, whatever the machine's byte order.
        const uint32_t v = sb == 2 ? uint32_t(raster[2 * i]) << 8 | raster[2 * i + 1] : raster[i];
        return h.maxValue == 255 ? v : Scaled(v, h.maxValue);
    };
    if (!h.colour) {
        if (sb == 1 && h.maxValue == 255)
            std::copy(raster.begin(), raster.begin() + count, map.levels.begin());
        else
            for (std::size_t i = 0; i < count; ++i)
                map.levels[i] = uint8_t(sample(i));
        return map;
    }
    // Colour as luma (Rec. 601 weights), rounded.
    for (std::size_t i = 0; i < count; ++i)
        map.levels[i] = uint8_t((299 * sample(3 * i) + 587 * sample(3 * i + 1) + 114 * sample(3 * i + 2) + 500) / 1000);
    return map;
}

} // namespace

std::optional<GreyMap> ReadGreyMap(std::span<const uint8_t> bytes, std::string* error, std::size_t* extraBytes)
{
    Header h;
    if (!ParseHeader(bytes.first(std::min(bytes.size(), kMaxHeaderBytes)), h, error))
        return std::nullopt;
    const std::size_t need = h.RasterBytes();
    // The header's closing white space lay inside the bytes, so rasterOffset is at most their
    // count and the subtraction cannot wrap.
    if (bytes.size() - h.rasterOffset < need) {
        Fail(error, "picture data ends early");
        return std::nullopt;
    }
    if (extraBytes)
        *extraBytes = bytes.size() - h.rasterOffset - need;
    return Decode(h, bytes.subspan(h.rasterOffset, need));
}

std::optional<GreyMap> ReadGreyMapFile(const std::string& path, std::string* error, std::size_t* extraBytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open the file");
        return std::nullopt;
    }
    std::vector<uint8_t> head(kMaxHeaderBytes);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(std::size_t(in.gcount()));
    Header h;
    if (!ParseHeader(head, h, error))
        return std::nullopt;
    // The whole raster and one byte more, to tell a longer file.
    std::vector<uint8_t> bytes(h.rasterOffset + h.RasterBytes() + 1);
    // A file shorter than the head buffer has set the stream's fail bit, and seekg would do
    // nothing until it is cleared.
    in.clear();
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    auto map = ReadGreyMap(bytes, error, extraBytes);
    // At most one byte past the raster was read, so a count above zero only tells that the file is
    // longer; the full count comes from the position of its end.
    if (map && extraBytes && *extraBytes > 0) {
        in.seekg(0, std::ios::end);
        *extraBytes = std::size_t(in.tellg()) - h.rasterOffset - h.RasterBytes();
    }
    return map;
}

} // namespace QorPlatform::Graphics
