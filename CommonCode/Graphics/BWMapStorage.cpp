/*
 * Converts one-bit maps to and from archives, run-length codes and 32-bit pictures. Serialize
 * checks the stored byte count against the stored size, then reads into a separate buffer and
 * changes the members last. The run-length functions share one coding in which each row starts
 * anew; RLEFillsExactly walks the codes by the same rules as DecompressRLE without building a map.
 * TGA output goes through ConvertToCm32 and the writer for colour pictures.
 */
#include "Graphics/BWMapStorage.h"

#include "Graphics/ValueArchiver.h"
#include "Graphics/TgaFile.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace QorSoftware::Graphics {

namespace {

// Assembles the value from single bytes, lowest first, so the machine's byte order does not
// matter: 2C 01 00 00 gives 0x12C, or 300.
uint32_t ReadU32(IValueArchiver& archiver)
{
    uint8_t b[4];
    archiver.Read(4, b);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Bits are read in pieces, so a stored count larger than the data behind it costs at
// most one piece of memory before the archiver reports the end.
constexpr uint64_t kReadPiece = 1u << 20;

} // namespace

void BWMap::Serialize(IValueArchiver& archiver)
{
    if (archiver.IsStoring()) {
        archiver << static_cast<uint32_t>(m_width) << static_cast<uint32_t>(m_height)
                 << static_cast<uint32_t>(m_bits.size());
        if (!m_bits.empty())
            archiver.Write(m_bits.size(), m_bits.data());
        return;
    }
    const uint32_t width = ReadU32(archiver);
    const uint32_t height = ReadU32(archiver);
    const uint32_t count = ReadU32(archiver);
    // A count that does not cover every row would let the unchecked getters read
    // past the bits; maps always store exactly rows x bytes per row.
    const uint64_t expected = uint64_t(height) * ((uint64_t(width) + 7) >> 3);
    // The 64-bit product cannot wrap to a small matching count. A map 10 wide and 3 high needs (10
    // + 7) >> 3 = 2 bytes per row, so only a count of 6 passes.
    if (width > INT_MAX || height > INT_MAX || count != expected)
        throw std::runtime_error("Unable to load BWMap");
    std::vector<uint8_t> bits;
    while (bits.size() < count) {
        const size_t done = bits.size();
        const auto piece = static_cast<size_t>(std::min<uint64_t>(count - done, kReadPiece));
        bits.resize(done + piece);
        archiver.Read(piece, bits.data() + done);
    }
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_rows = m_height;
    m_bytesPerRow = static_cast<int>((uint64_t(width) + 7) >> 3);
    m_bits.swap(bits);
}

void CompressRLE(const BWMap& map, std::vector<uint8_t>& out)
{
    out.clear();
    const SizeI size = map.GetSize();
    if (size.width < 1 || size.height < 1)
        return;
    for (int y = 0; y < size.height; ++y) {
        int x = 0;
        while (x < size.width) {
            // A row 10 wide with pixels 3 and 9 set gives codes 3 and 5; with only pixel 3 set it
            // gives 3 and 6.
            unsigned c = 0;
            // Stopping at 255 before looking at the next pixel keeps that code free of a set
            // pixel: 255 unset pixels and then a set one give 255, 0.
            while (x < size.width && c < 255) {
                if (map.GetPixel(x++, y))
                    break;
                ++c;
            }
            out.push_back(static_cast<uint8_t>(c));
        }
    }
}

void DecompressRLE(BWMap& map, unsigned width, unsigned height, const std::vector<uint8_t>& data)
{
    map.Resize(static_cast<int>(std::min<unsigned>(width, INT_MAX)), static_cast<int>(std::min<unsigned>(height, INT_MAX)));
    const SizeI size = map.GetSize();
    if (size.width == 0 || size.height == 0)
        return;
    size_t pos = 0;
    for (int y = 0; y < size.height; ++y) {
        // 64 bits wide because a code can carry s past the width, beyond the int range for the
        // widest maps.
        int64_t s = 0;
        do {
            if (pos >= data.size())
                return;
            const uint8_t c = data[pos++];
            s += c;
            // A code that reaches the row's end stands for unset pixels only. In a row 10 wide,
            // codes 3 and 6 set pixel 3, move s to 4 and end the row at 10.
            if (c != 255 && s < size.width) {
                map.SetPixel(static_cast<int>(s), y);
                ++s;
            }
        } while (s < size.width);
    }
}

bool RLEFillsExactly(unsigned width, unsigned height, const std::vector<uint8_t>& data)
{
    if (width == 0 || height == 0)
        return data.empty();
    constexpr uint8_t kLongRun = 255;
    size_t pos = 0;
    for (unsigned y = 0; y < height; ++y) {
        uint64_t s = 0;
        do {
            if (pos >= data.size())
                return false;
            const uint8_t c = data[pos++];
            s += c;
            if (c != kLongRun && s < width)
                ++s;
        } while (s < width);
        // In a row 10 wide, codes 3 and 7 lead to 4 and then 11; DecompressRLE takes that as a
        // finished row, but here it is refused.
        if (s != width)
            return false;
    }
    return pos == data.size();
}

BWMap MakeBWMapByThresholding(const CColourMap32bit& picture, float threshold)
{
    const SizeI size = picture.GetSize();
    BWMap map(size.width, size.height);
    const uint32_t* px = picture.GetData();
    if (px == nullptr)
        return map;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const uint32_t word = *px++;
            const float red = static_cast<float>(word & 0xFFu);
            const float green = static_cast<float>((word >> 8) & 0xFFu);
            const float blue = static_cast<float>((word >> 16) & 0xFFu);
            // The weights are already divided by 255: full green gives 0.587, full red 0.299.
            const float brightness = red * 0.0011725490f + green * 0.0023019607f + blue * 0.00056470587f;
            // The negated comparison also sets every pixel when the threshold is NaN.
            if (!(threshold > brightness))
                map.SetPixel(x, y);
        }
    }
    return map;
}

void ConvertToCm32(const BWMap& map, CColourMap32bit& out)
{
    const SizeI size = map.GetSize();
    auto impl = out.ImplData();
    impl.width = static_cast<uint32_t>(size.width);
    impl.height = static_cast<uint32_t>(size.height);
    out.ResizeAndFill(static_cast<uint32_t>(uint64_t(size.width) * uint64_t(size.height)), 0);
    uint32_t* px = out.GetData();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            *px++ = map.GetPixel(x, y) ? 0xFFFFFFFFu : 0xFF000000u;
}

bool SaveAsTga(const BWMap& map, IArchiverStream& stream)
{
    CColourMap32bit picture;
    ConvertToCm32(map, picture);
    return SaveAsTga(picture, stream, eTGAVersion0);
}

bool SaveAsTga(const BWMap& map, const std::string& path)
{
    CColourMap32bit picture;
    ConvertToCm32(map, picture);
    return SaveAsTga(picture, path, eTGAVersion0);
}

} // namespace QorSoftware::Graphics
