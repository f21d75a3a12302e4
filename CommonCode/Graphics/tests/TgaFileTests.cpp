/*
 * Checks the TGA writer and reader at the level of bytes. The writer tests compare whole streams
 * with an 18-byte header followed by hand-made pixel bytes; the reader tests patch that header at
 * fixed offsets and feed the bytes back in. Memory streams show the exact output, a stream with a
 * byte limit shows how short writes are reported, and one round trip goes through a real file.
 * Failed calls are also checked for what they leave behind.
 */
#include "Graphics/TgaFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace QorSoftware;
using namespace QorSoftware::Graphics;

namespace {

// Accepts at most `limit` bytes, like a full disk.
class ShortStream final : public IArchiverStream {
public:
    explicit ShortStream(size_t limit) : m_limit(limit) {}
    size_t Read(void*, size_t) override { return 0; }
    size_t Write(const void*, size_t count) override
    {
        // The limit is shared by all writes: each takes from what is left, and after that the
        // stream accepts 0 bytes. The lower count returned is the only sign of failure a caller
        // gets, since Flush still reports success.
        const size_t n = std::min(count, m_limit);
        m_limit -= n;
        return n;
    }
    uint64_t GetPos() override { return 0; }
    void SetPos(uint64_t) override {}
    bool Flush() override { return true; }
    uint64_t GetSize() override { return 0; }
    bool IsEOF() override { return true; }

private:
    size_t m_limit;
};

// The tests patch this by index: 0 is the ID length, 2 the picture type, 5 the colour map length,
// 7 its entry size, 12 to 15 width and height with the low byte first, 16 the depth and 17 the
// origin and alpha bits.
const std::vector<uint8_t> kHeader1x1 = {
    0x00,                         // ID length
    0x00,                         // no colour map
    0x02,                         // uncompressed true-colour
    0x00, 0x00, 0x00, 0x00, 0x00, // colour map: first entry, length, entry size
    0x00, 0x00, 0x00, 0x00,       // x and y origin
    0x01, 0x00, 0x01, 0x00,       // width 1, height 1
    0x20,                         // 32 bits per pixel
    0x28,                         // top-left origin, 8 alpha bits
};

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    // The first vector is taken by value, so the shared header stays unchanged.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(TgaFile, WritesHeaderAndBlueGreenRedAlphaPixels)
{
    CColourMap32bit image(1, 1);
    // Alpha 0x80, blue 0x40, green 0x20, red 0x10: the file wants blue first, so red and blue
    // change places on the way out.
    image.GetData()[0] = 0x80402010u;
    Archivers::MemoryStreamRW out;
    ASSERT_TRUE(SaveAsTga(image, out, eTGAVersion0));
    EXPECT_EQ(out.GetBytes(), Concat(kHeader1x1, {0x40, 0x20, 0x10, 0x80}));

    // Premultiplied colour is unpremultiplied with truncation: 63, 31, 15.
    image.GetData()[0] = 0x80201008u;
    // Now blue 0x20 is 32 * 255 / 128 = 63.75, written as 63 (0x3F); rounding to nearest would
    // give 64 and fail the comparison.
    image.premultiplied = true;
    Archivers::MemoryStreamRW pm;
    ASSERT_TRUE(SaveAsTga(image, pm, eTGAVersion0));
    EXPECT_EQ(pm.GetBytes(), Concat(kHeader1x1, {0x3F, 0x1F, 0x0F, 0x80}));

    // Raw words go out exactly as they lie in memory.
    Archivers::MemoryStreamRW raw;
    ASSERT_TRUE(SaveAsTga(std::vector<uint32_t>{0x80102040u}, 1, 1, raw, eTGAVersion0));
    EXPECT_EQ(raw.GetBytes(), Concat(kHeader1x1, {0x40, 0x20, 0x10, 0x80}));
}

TEST(TgaFile, VersionOneAppendsTheFooter)
{
    Archivers::MemoryStreamRW v0, v1;
    ASSERT_TRUE(SaveAsTga(CColourMap32bit(), v0, eTGAVersion0));
    // An empty picture is written as a bare header, without an error.
    EXPECT_EQ(v0.GetBytes().size(), 18u);
    ASSERT_TRUE(SaveAsTga(CColourMap32bit(), v1, eTGAVersion1));
    const std::vector<uint8_t>& b = v1.GetBytes();
    ASSERT_EQ(b.size(), 18u + 26u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 18, b.begin() + 26), std::vector<uint8_t>(8, 0)); // two offsets
    // The explicit length 18 keeps the closing zero byte, which is part of the signature and would
    // be lost if the string were measured by its terminator.
    EXPECT_EQ(std::string(b.begin() + 26, b.end()), std::string("TRUEVISION-XFILE.\0", 18));
}

TEST(TgaFile, WritersReportShortWritesAndOversizedPictures)
{
    CColourMap32bit image(4, 4);
    // Room for the 18 header bytes and 12 of the 64 pixel bytes, so the failure comes in the
    // middle of the pixels.
    ShortStream full(30);
    EXPECT_FALSE(SaveAsTga(image, full, eTGAVersion0));
    // Width is a 16-bit field, so 65536 cannot be stored. The refusal has to come before the
    // header is written, as the empty stream shows.
    CColourMap32bit wide(65536, 1);
    Archivers::MemoryStreamRW out;
    EXPECT_FALSE(SaveAsTga(wide, out, eTGAVersion0));
    EXPECT_TRUE(out.GetBytes().empty());
    // Three words cannot fill a 2 x 2 picture.
    EXPECT_FALSE(SaveAsTga(std::vector<uint32_t>(3), 2, 2, out, eTGAVersion0));
}

TEST(TgaFile, ReadsBackWhatItWroteThroughAFile)
{
    CColourMap32bit image(3, 2);
    // Multiples up to 6 stay within 32 bits and give six different words with alphas from 0x10 to
    // 0x60, so swapped channels, lost alpha or exchanged rows would show.
    for (uint32_t i = 0; i < 6; ++i)
        image.GetData()[i] = 0x10203040u * (i + 1);
    const std::string path = (std::filesystem::temp_directory_path() / "qor_tga_roundtrip.tga").string();
    ASSERT_TRUE(SaveAsTga(image, path, eTGAVersion1));
    CColourMap32bit back;
    ASSERT_TRUE(LoadFromTgaARGB32(back, path));
    EXPECT_EQ(back.GetSize(), (SizeI{3, 2}));
    EXPECT_TRUE(std::equal(back.GetData(), back.GetData() + 6, image.GetData()));
    // Removed before the next load, which therefore meets a missing file.
    std::filesystem::remove(path);
    EXPECT_FALSE(LoadFromTgaARGB32(back, path));
    EXPECT_FALSE(SaveAsTga(image, "/nonexistent-dir/x.tga", eTGAVersion0));
}

TEST(TgaFile, ReaderHonoursIdFieldColourMapAndBottomLeftOrigin)
{
    // The reader has to step over 3 ID bytes and 2 * 3 colour map bytes before the pixels;
    // starting anywhere else would give wrong words.
    std::vector<uint8_t> file = kHeader1x1;
    file[0] = 3;          // three ID bytes
    file[1] = 1;          // colour map present
    file[5] = 2;          // two entries
    file[7] = 24;         // of 24 bits
    file[14] = 2;         // height 2
    file[17] = 0x08;      // bottom-left origin
    file.insert(file.end(), {'a', 'b', 'c'});                // ID
    file.insert(file.end(), {1, 2, 3, 4, 5, 6});             // colour map
    file.insert(file.end(), {0x01, 0x02, 0x03, 0xFF});       // bottom row
    file.insert(file.end(), {0x0A, 0x0B, 0x0C, 0xFF});       // top row
    CColourMap32bit image;
    ASSERT_TRUE(LoadFromTgaARGB32(image, file.data(), file.size()));
    // The file stores the bottom row first, but the picture in memory starts at the top, so the
    // second stored pixel becomes index 0.
    EXPECT_EQ(image.GetData()[0], 0xFF0A0B0Cu);
    EXPECT_EQ(image.GetData()[1], 0xFF010203u);
}

TEST(TgaFile, ReaderRefusesOtherKindsAndShortData)
{
    const std::vector<uint8_t> good = Concat(kHeader1x1, {1, 2, 3, 4});
    std::vector<uint8_t> rgb24 = good;
    rgb24[16] = 24;
    std::vector<uint8_t> rle = good;
    rle[2] = 10;
    std::vector<uint8_t> huge = good;
    huge[12] = huge[13] = huge[14] = huge[15] = 0xFF; // 65535 x 65535 promised
    // One byte short of the single pixel; the next one ends inside the header.
    const std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    const std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 10);
    for (const auto& bytes : {rgb24, rle, huge, truncated, headerOnly}) {
        CColourMap32bit image(1, 1);
        // A marker that must survive: a refused file leaves the destination picture as it was.
        image.GetData()[0] = 0x12345678u;
        EXPECT_FALSE(LoadFromTgaARGB32(image, bytes.data(), bytes.size()));
        EXPECT_EQ(image.GetData()[0], 0x12345678u);
    }
}
