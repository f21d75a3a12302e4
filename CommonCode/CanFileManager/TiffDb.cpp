/*
 * Reads a TIFF file's directories into one tag map per page and serves tag values, descriptions
 * and pixels from those maps. Open takes the file, checks the header and follows the directory
 * chain through ReadIfd, so it has to run before the page methods have anything to work on. Those
 * go back to the file only for data too large for its directory entry. Reads pass through ReadAt,
 * which checks them against m_size, and ReadImage hands its pixels row by row to the caller's
 * sink.
 */
#include "CanFileManager/TiffDb.h"

#include <algorithm>

namespace QorSoftware {

namespace {

constexpr unsigned char kLittleEndianHeader[4] = {0x49, 0x49, 0x2A, 0x00};
// Two bytes of tag, two of type, four of count and four of value, as ReadIfd takes them apart.
constexpr uint64_t kEntrySize = 12;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;

uint16_t U16(const unsigned char* b) { return uint16_t(b[0] | (b[1] << 8)); }
// Each byte is widened before its shift, so a top byte of 0x80 or more never lands in the sign bit
// of an int.
uint32_t U32(const unsigned char* b) { return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24); }

} // namespace

CTiffDb::~CTiffDb() { Close(); }

// Resetting both members makes a second call harmless and lets Fits refuse everything but an empty
// range at 0.
void CTiffDb::Close()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    m_size = 0;
}

bool CTiffDb::ReadAt(uint64_t offset, void* bytes, size_t count) const
{
    // Passing Fits also means the offset is no larger than a size that came from ftell, so the
    // cast to long below loses nothing.
    if (m_file == nullptr || !Fits(offset, count))
        return false;
    if (std::fseek(m_file, long(offset), SEEK_SET) != 0)
        return false;
    return std::fread(bytes, 1, count, m_file) == count;
}

bool CTiffDb::Open(FILE* file)
{
    Close();
    m_pages.clear();
    m_seenDirectories.clear();
    if (file == nullptr)
        return false;
    // Stored before the first step that can fail, so that the file is closed by the next Open or
    // the destructor on every path.
    m_file = file;
    if (std::fseek(m_file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(m_file);
    if (size < 0)
        return false;
    // Has to be set before the header is read: ReadAt measures against it and would refuse the
    // eight bytes while it is 0.
    m_size = uint64_t(size);
    unsigned char header[8];
    if (!ReadAt(0, header, sizeof header) || !std::equal(header, header + 4, kLittleEndianHeader))
        return false;
    unsigned offset = U32(header + 4);
    do {
        if (!ReadIfd(offset))
            return false;
    } while (offset != 0);
    return true;
}

bool CTiffDb::ReadIfd(unsigned& offset)
{
    // A chain that points back, or past the end, would never end.
    if (m_pages.size() >= kMaxPages || !m_seenDirectories.insert(offset).second)
        return false;
    m_pages.emplace_back();
    TagMap& page = m_pages.back();
    unsigned char countBytes[2];
    if (!ReadAt(offset, countBytes, 2))
        return false;
    const uint64_t entries = U16(countBytes);
    // The entries and the four-byte link to the next directory are read in one go: 2 entries need
    // 28 bytes. The count has 16 bits, so this stays below 800 KB whatever the file says.
    std::vector<unsigned char> bytes(entries * kEntrySize + 4);
    if (!ReadAt(uint64_t(offset) + 2, bytes.data(), bytes.size()))
        return false;
    for (uint64_t i = 0; i < entries; ++i) {
        const unsigned char* e = bytes.data() + i * kEntrySize;
        TagAndData t{U16(e), U16(e + 2), U32(e + 4), U32(e + 8)};
        // Tags outside the enum are stored too. When a directory repeats a tag, emplace keeps the
        // first entry.
        page.emplace(Tags(t.tag), t);
    }
    offset = U32(bytes.data() + entries * kEntrySize);
    return true;
}

std::vector<unsigned> CTiffDb::Values(const TagMap& page, Tags tag) const
{
    std::vector<unsigned> values;
    const auto it = page.find(tag);
    if (it == page.end())
        return values;
    const TagAndData& t = it->second;
    // Only 16-bit and 32-bit integers are decoded; width 0 marks every other type and gives an
    // empty result.
    const uint64_t width = t.type == kTypeLong ? 4 : t.type == kTypeShort ? 2 : 0;
    if (width == 0)
        return values;
    if (t.type == kTypeLong && t.count == 1)
        return {t.value};
    // One or two shorts sit in the entry itself, the first in the low half: 0x00020001 gives 1,
    // then 2. Three shorts take six bytes, so value is then an offset.
    if (t.type == kTypeShort && (t.count == 1 || t.count == 2)) {
        values.push_back(t.value & 0xFFFF);
        if (t.count == 2)
            values.push_back(t.value >> 16);
        return values;
    }
    std::vector<unsigned char> bytes;
    // The product is formed in 64 bits and checked before the resize, so a damaged count cannot
    // ask for more memory than the file has bytes.
    if (!Fits(t.value, uint64_t(t.count) * width))
        return values;
    bytes.resize(size_t(t.count) * width);
    if (!ReadAt(t.value, bytes.data(), bytes.size()))
        return values;
    values.reserve(t.count);
    for (uint64_t i = 0; i < t.count; ++i)
        values.push_back(width == 4 ? U32(bytes.data() + 4 * i) : U16(bytes.data() + 2 * i));
    return values;
}

std::vector<unsigned> CTiffDb::GetValues(const TagMap& page, Tags tag) { return Values(page, tag); }

int CTiffDb::GetImageBpp(unsigned long page) const
{
    if (page >= m_pages.size())
        return 0;
    const TagMap& tags = m_pages[page];
    const std::vector<unsigned> compression = Values(tags, Tags::Compression);
    if (compression.empty() || compression[0] != 1)
        return 0;
    const std::vector<unsigned> bits = Values(tags, Tags::BitsPerSample);
    // This is the first sample's depth, not the sum: a page with 8, 8, 8 gives 8.
    return bits.empty() ? 0 : int(bits[0]);
}

bool CTiffDb::ReadImageDescription(unsigned long page, std::string& text)
{
    if (page >= m_pages.size())
        return false;
    const auto it = m_pages[page].find(Tags::ImageDescription);
    if (it == m_pages[page].end() || it->second.type != kTypeAscii || it->second.count == 0)
        return false;
    const TagAndData& t = it->second;
    // The limit keeps a damaged count from causing a huge allocation. It never shortens a valid
    // text, because Fits below demands a count within the file size.
    std::vector<char> bytes(std::min<uint64_t>(t.count, m_size + 4));
    if (t.count <= 4) {
        // Up to four characters are packed in the value, lowest byte first: 0x00434241 with count
        // 4 gives "ABC".
        for (uint32_t i = 0; i < t.count; ++i)
            bytes[i] = char((t.value >> (8 * i)) & 0xFF);
    } else if (!Fits(t.value, t.count) || !ReadAt(t.value, bytes.data(), bytes.size())) {
        return false;
    }
    // The text ends at the first NUL, or at the full count when there is none.
    text.assign(bytes.data(), std::find(bytes.begin(), bytes.end(), '\0') - bytes.begin());
    return true;
}

bool CTiffDb::ReadImage(unsigned long page, IReadImage& sink)
{
    if (page >= m_pages.size())
        return false;
    const TagMap& tags = m_pages[page];
    for (Tags needed : {Tags::StripOffsets, Tags::ImageWidth, Tags::ImageLength, Tags::BitsPerSample,
                        Tags::RowsPerStrip, Tags::SamplesPerPixel, Tags::Compression})
        if (tags.find(needed) == tags.end())
            return false;
    const std::vector<unsigned> compression = Values(tags, Tags::Compression);
    const std::vector<unsigned> widths = Values(tags, Tags::ImageWidth);
    const std::vector<unsigned> heights = Values(tags, Tags::ImageLength);
    const std::vector<unsigned> bits = Values(tags, Tags::BitsPerSample);
    const std::vector<unsigned> rowsPerStrips = Values(tags, Tags::RowsPerStrip);
    const std::vector<unsigned> samples = Values(tags, Tags::SamplesPerPixel);
    const std::vector<unsigned> strips = Values(tags, Tags::StripOffsets);
    // Rows per strip is a divisor in the pixel loop, so 0 is refused here.
    if (compression.empty() || compression[0] != 1 || widths.empty() || heights.empty() || bits.empty() ||
        rowsPerStrips.empty() || rowsPerStrips[0] == 0 || samples.empty() || strips.empty())
        return false;
    const uint64_t width = widths[0], height = heights[0], rowsPerStrip = rowsPerStrips[0];
    enum class Format { Bilevel, Rgb, Indexed } format;
    uint64_t rowBytes;
    if (bits[0] == 1 && samples[0] == 1) {
        format = Format::Bilevel;
        // Bilevel rows are padded to whole bytes: 10 pixels take 2 bytes.
        rowBytes = (width + 7) / 8;
    } else if (bits[0] == 8 && samples[0] == 3) {
        format = Format::Rgb;
        rowBytes = width * 3;
    } else if (bits[0] == 8 && samples[0] == 1) {
        format = Format::Indexed;
        rowBytes = width;
    } else {
        return false;
    }
    // The pixels must be in the file, which bounds what the sink allocates.
    if (rowBytes * height > m_size)
        return false;
    std::vector<unsigned char> red, green, blue;
    if (format == Format::Indexed) {
        const std::vector<unsigned> map = Values(tags, Tags::ColorMap);
        // The map holds all reds, then all greens, then all blues. With 768 values n is 256, and
        // colour 1 is made of entries 1, 257 and 513.
        const size_t n = map.size() / 3;
        if (n == 0)
            return false;
        for (size_t i = 0; i < n; ++i) {
            // Map entries have 16 bits; the high byte is kept, so 0xFFFF becomes 255.
            red.push_back((unsigned char)(map[i] >> 8));
            green.push_back((unsigned char)(map[n + i] >> 8));
            blue.push_back((unsigned char)(map[2 * n + i] >> 8));
        }
    }
    // The sink hears nothing before this point. A failure further down returns false after it has
    // its size and perhaps some of the rows.
    sink.SetSize(unsigned(width), unsigned(height));
    std::vector<unsigned char> row(static_cast<size_t>(rowBytes));
    for (uint64_t y = 0; y < height; ++y) {
        // With 8 rows per strip, row 19 is row 3 of strip 2.
        const uint64_t strip = y / rowsPerStrip;
        if (strip >= strips.size())
            return false;
        if (!ReadAt(strips[strip] + (y % rowsPerStrip) * rowBytes, row.data(), row.size()))
            return false;
        for (uint64_t x = 0; x < width; ++x) {
            const unsigned ux = unsigned(x), uy = unsigned(y);
            switch (format) {
            case Format::Bilevel: {
                // The leftmost pixel is the top bit: x = 10 tests 0x20 in byte 1.
                const unsigned char v = (row[x >> 3] & (0x80u >> (x & 7))) != 0 ? 255 : 0;
                sink.SetPixel(ux, uy, 255, v, v, v);
                break;
            }
            case Format::Rgb:
                sink.SetPixel(ux, uy, 255, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
                break;
            case Format::Indexed: {
                const unsigned char v = row[x];
                // A palette may have fewer than 256 colours, so the pixel is checked before it is
                // used as an index.
                if (v >= red.size())
                    return false;
                sink.SetPixel(ux, uy, 255, red[v], green[v], blue[v]);
                break;
            }
            }
        }
    }
    return true;
}

} // namespace QorSoftware
