/*
 * Assembles little-endian TIFF files in memory from page descriptions, so a test can also ask for
 * fields that contradict the pixel data. A caller fills a Page directly or through Bilevel or
 * Indexed, then passes a list of pages to Build. Build appends a page's data first and its
 * directory last, because the directory holds offsets known only once the data is in place.
 * Directories are chained by offsets that Set32 patches into slots written earlier, and
 * FirstDirectory reads where the chain starts.
 */
#pragma once
// Multi-page TIFF files written byte by byte, sound or damaged, for the system
// fill-pattern database's tests and fuzz seeds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace TiffFixture {

using Bytes = std::vector<uint8_t>;

struct Page {
    uint16_t bits = 1;
    uint16_t samples = 1;
    uint32_t width = 0;
    uint32_t height = 0;
    Bytes pixels; // rows one after another, uncompressed
    std::vector<uint16_t> colourMap; // all reds, all greens, all blues
    std::string description;
    uint32_t rowsPerStrip = 0;        // 0: one strip
    bool zeroRowsPerStrip = false;    // writes 0, which no file may hold
    // Strips beyond the last row get a byte count of 0; too few strips leave the remaining rows
    // uncovered.
    uint32_t stripCount = 0;          // 0: as many as the rows need
    // Changes the tag alone: Build copies the pixels as they are.
    uint16_t compression = 1;
};

inline void Put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Overwrites bytes already present, so at + 4 must not exceed b.size().
inline void Set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

inline uint32_t RowBytes(const Page& p)
{
    // One-bit rows round up to whole bytes: width 10 gives (10 + 7) / 8 = 2.
    return p.bits == 1 ? (p.width + 7) / 8 : p.width * p.samples;
}

// A bilevel page whose pixel (x, y) is set where on(x, y) holds.
template <class F>
Page Bilevel(uint32_t width, uint32_t height, F on)
{
    Page p;
    p.width = width;
    p.height = height;
    p.pixels.assign(size_t(RowBytes(p)) * height, 0);
    // The leftmost pixel is the top bit: x = 10 lands in byte 1 with mask 0x80 >> 2 = 0x20.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            if (on(x, y))
                p.pixels[y * RowBytes(p) + x / 8] |= uint8_t(0x80u >> (x % 8));
    return p;
}

// An 8-bit indexed page of one colour index.
inline Page Indexed(uint32_t width, uint32_t height, uint8_t index = 0)
{
    Page p;
    p.bits = 8;
    p.width = width;
    p.height = height;
    p.pixels.assign(size_t(width) * height, index);
    p.colourMap.assign(3 * 256, 0);
    // The three planes share one ramp, so index 5 gives 5 << 8 = 1280 in each, a grey.
    for (size_t i = 0; i < 3 * 256; ++i)
        p.colourMap[i] = uint16_t((i % 256) << 8);
    return p;
}

// nextLink, when not 0, replaces the last page's next-directory offset (0 ends the chain).
inline Bytes Build(const std::vector<Page>& pages, uint32_t lastLink = 0)
{
    Bytes b = {0x49, 0x49, 0x2A, 0x00, 0, 0, 0, 0};
    // Position of the offset slot awaiting the next directory, at first the one in the header.
    size_t link = 4;
    for (const Page& p : pages) {
        const uint32_t rowBytes = RowBytes(p);
        const uint32_t rps = p.rowsPerStrip ? p.rowsPerStrip : std::max<uint32_t>(p.height, 1);
        // Rounds up: 10 rows at 4 per strip make 3 strips, of 4, 4 and 2 rows.
        const uint32_t strips = p.stripCount ? p.stripCount : std::max<uint32_t>((p.height + rps - 1) / rps, 1);
        const uint32_t pixelsAt = uint32_t(b.size());
        b.insert(b.end(), p.pixels.begin(), p.pixels.end());
        const uint32_t stripsAt = uint32_t(b.size());
        for (uint32_t s = 0; s < strips; ++s)
            Put32(b, pixelsAt + s * rps * rowBytes);
        const uint32_t countsAt = uint32_t(b.size());
        for (uint32_t s = 0; s < strips; ++s)
            Put32(b, rowBytes * std::min(rps, p.height > s * rps ? p.height - s * rps : 0));
        const uint32_t mapAt = uint32_t(b.size());
        for (uint16_t v : p.colourMap)
            Put16(b, v);
        const uint32_t textAt = uint32_t(b.size());
        b.insert(b.end(), p.description.begin(), p.description.end());
        b.push_back(0);
        const uint32_t bitsAt = uint32_t(b.size());
        for (int i = 0; i < p.samples; ++i)
            Put16(b, p.bits);
        // TIFF directories start on an even offset; the 16 resolution bytes added later keep the
        // parity.
        if (b.size() % 2)
            b.push_back(0);
        struct Entry {
            uint16_t tag, type;
            uint32_t count, value;
        };
        // TIFF wants entries in ascending tag order, so the pushes below must keep it.
        std::vector<Entry> entries = {
            {256, 4, 1, p.width},
            {257, 4, 1, p.height},
            {258, 3, p.samples, p.samples <= 2 ? uint32_t(p.bits) | (p.samples == 2 ? uint32_t(p.bits) << 16 : 0) : bitsAt},
            {259, 3, 1, p.compression},
            {262, 3, 1, p.colourMap.empty() ? (p.samples == 3 ? 2u : 1u) : 3u},
        };
        if (!p.description.empty())
            entries.push_back({270, 2, uint32_t(p.description.size() + 1), textAt});
        // A value that fits in four bytes sits in the entry itself, so a single strip needs no
        // array.
        entries.push_back({273, 4, strips, strips == 1 ? pixelsAt : stripsAt});
        entries.push_back({277, 3, 1, p.samples});
        entries.push_back({278, 4, 1, p.zeroRowsPerStrip ? 0 : rps});
        entries.push_back({279, 4, strips, strips == 1 ? rowBytes * std::min(rps, p.height) : countsAt});
        entries.push_back({282, 5, 1, uint32_t(b.size())}); // resolutions: taken from any bytes
        entries.push_back({283, 5, 1, uint32_t(b.size())});
        if (!p.colourMap.empty())
            entries.push_back({320, 3, uint32_t(p.colourMap.size()), mapAt});
        // Resolutions need eight bytes each.
        const uint32_t resolutionAt = uint32_t(b.size());
        for (int i = 0; i < 2; ++i) {
            Put32(b, 72);
            Put32(b, 1);
        }
        for (Entry& e : entries)
            if (e.tag == 282 || e.tag == 283)
                e.value = resolutionAt + (e.tag == 283 ? 8 : 0);
        // Must run before the entry count is appended, while b.size() is still the directory's
        // start.
        Set32(b, link, uint32_t(b.size()));
        Put16(b, uint32_t(entries.size()));
        for (const Entry& e : entries) {
            Put16(b, e.tag);
            Put16(b, e.type);
            Put32(b, e.count);
            Put32(b, e.value);
        }
        link = b.size();
        Put32(b, 0);
    }
    // Only four bytes change, so passing an earlier build's FirstDirectory result here makes the
    // same pages loop.
    if (lastLink != 0)
        Set32(b, link, lastLink);
    return b;
}

// The offset of the first directory.
inline uint32_t FirstDirectory(const Bytes& b) { return uint32_t(b[4] | (b[5] << 8) | (b[6] << 16) | (b[7] << 24)); }

} // namespace TiffFixture
