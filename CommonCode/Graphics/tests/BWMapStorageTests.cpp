/*
 * Checks black-and-white maps against exact results: run-length codes, archived bytes, thresholded
 * pixels and exported pictures. Expected bytes are spelled out where the layout matters, and a
 * seeded random round trip covers sizes and densities that the tables do not. Damaged archives are
 * tried as well, with the rule that a failed load leaves the target map as it was.
 */
#include "Graphics/BWMapStorage.h"

#include "Graphics/ValueArchiver.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

using namespace QorSoftware;
using namespace QorSoftware::Graphics;
using Archivers::MemoryStreamRW;

namespace {

BWMap MapWith(int w, int h, std::initializer_list<std::pair<int, int>> set)
{
    BWMap m(w, h);
    for (auto [x, y] : set)
        m.SetPixel(x, y);
    return m;
}

// The stray byte put in first shows that CompressRLE replaces the vector's content instead of
// appending to it.
std::vector<uint8_t> Rle(const BWMap& m)
{
    std::vector<uint8_t> out{0x77};
    CompressRLE(m, out);
    return out;
}

} // namespace

TEST(BWMapRunLength, CodesCountUnsetPixelsBeforeEachSetPixel)
{
    struct Case {
        BWMap map;
        std::vector<uint8_t> codes;
    };
    // A 255 is a run with no set pixel after it, so 300 unset pixels give 255 and 45, while a set
    // pixel at 255 gives 255, 0 and then 44 for the rest. Rows are coded separately: the 2 by 2
    // map yields 2 for row 0 and 1 for row 1, not a joint 3. No closing 0 follows a row that ends
    // with a set pixel or a full 255.
    const Case cases[] = {
        {MapWith(3, 1, {{2, 0}}), {2}},
        {MapWith(3, 1, {{0, 0}}), {0, 2}},
        {MapWith(3, 1, {}), {3}},
        {MapWith(3, 1, {{0, 0}, {1, 0}, {2, 0}}), {0, 0, 0}},
        {MapWith(300, 1, {}), {255, 45}},
        {MapWith(300, 1, {{255, 0}}), {255, 0, 44}},
        {MapWith(510, 1, {}), {255, 255}},
        {MapWith(2, 2, {{1, 1}}), {2, 1}},
        {MapWith(0, 5, {}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rle(c.map), c.codes);
}

TEST(BWMapRunLength, DecompressReproducesAnyMap)
{
    // The fixed seed repeats the same maps on every run. Widths up to 700 cross the 255 and 510
    // limits; density 1 sets every pixel, and high values leave long runs.
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const int w = 1 + static_cast<int>(rng() % 700), h = 1 + static_cast<int>(rng() % 5);
        const unsigned density = 1 + rng() % 300;
        BWMap m(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rng() % density == 0)
                    m.SetPixel(x, y);
        std::vector<uint8_t> codes;
        CompressRLE(m, codes);
        // Starting from 3 by 3 shows that decompressing replaces the old size as well.
        BWMap back(3, 3);
        DecompressRLE(back, w, h, codes);
        ASSERT_EQ(back, m) << w << "x" << h;
        // What the compressor writes fills the size exactly, and nothing else does.
        EXPECT_TRUE(RLEFillsExactly(unsigned(w), unsigned(h), codes));
        // One row more, one code fewer or one code extra each breaks the exact fill. The extra 0
        // would stand for a set pixel after the last row.
        EXPECT_FALSE(RLEFillsExactly(unsigned(w), unsigned(h) + 1, codes));
        EXPECT_FALSE(RLEFillsExactly(unsigned(w), unsigned(h), std::vector<uint8_t>(codes.begin(), codes.end() - 1)));
        std::vector<uint8_t> longer = codes;
        longer.push_back(0);
        EXPECT_FALSE(RLEFillsExactly(unsigned(w), unsigned(h), longer));
    }
    EXPECT_FALSE(RLEFillsExactly(4, 1, {9}));   // a run past the row's end
    EXPECT_TRUE(RLEFillsExactly(4, 1, {1, 2})); // unset, set, unset, unset
    EXPECT_TRUE(RLEFillsExactly(0, 3, {}));
    BWMap empty;
    // With zero width there is no pixel to place, so the codes have no effect, but the height is
    // still taken over.
    DecompressRLE(empty, 0, 5, {1, 2, 3});
    EXPECT_EQ(empty.GetSize().width, 0);
    EXPECT_EQ(empty.GetSize().height, 5);
}

TEST(BWMapRunLength, ShortDataLeavesTheRestUnset)
{
    BWMap m;
    // Code 1 passes over pixel 0 and sets pixel 1 of row 0. The data ends there, leaving the other
    // 11 pixels unset.
    DecompressRLE(m, 4, 3, {1});
    EXPECT_TRUE(m.GetPixel(1, 0));
    int set = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            set += m.GetPixel(x, y);
    EXPECT_EQ(set, 1);
}

TEST(BWMapArchive, StoredFormIsSizeCountAndBits)
{
    BWMap m = MapWith(10, 3, {{0, 0}, {9, 2}});
    MemoryStreamRW stream;
    CStreamValueArchiver out(stream, true);
    m.Serialize(out);
    // Ten pixels take two bytes per row, hence 6 for three rows. The leftmost pixel is the highest
    // bit, so pixel 9 is 0x40 in its row's second byte. Integers are stored low byte first.
    const std::vector<uint8_t> expected{
        0x0A, 0x00, 0x00, 0x00, // width 10
        0x03, 0x00, 0x00, 0x00, // height 3
        0x06, 0x00, 0x00, 0x00, // 6 bit bytes follow
        0x80, 0x00,             // row 0: pixel 0
        0x00, 0x00,             // row 1
        0x00, 0x40,             // row 2: pixel 9
    };
    EXPECT_EQ(stream.GetBytes(), expected);

    stream.SetPos(0);
    CStreamValueArchiver in(stream, false);
    BWMap back;
    back.Serialize(in);
    EXPECT_EQ(back, m);
    EXPECT_TRUE(back.GetPixelUnchecked(9, 2));

    // An empty map still stores its width, height and count, 12 zero bytes in all.
    MemoryStreamRW emptyStream;
    CStreamValueArchiver emptyOut(emptyStream, true);
    BWMap().Serialize(emptyOut);
    EXPECT_EQ(emptyStream.GetBytes(), std::vector<uint8_t>(12, 0));
}

TEST(BWMapArchive, LoadingRefusesCountsThatDoNotMatchTheSize)
{
    const BWMap original = MapWith(3, 2, {{1, 1}});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // 10 by 3 needs 6 bytes, so a count of 1 is refused. The huge size agrees with its count,
    // 268435456 bytes a row times 8 being 0x80000000, yet no bits follow.
    const Case cases[] = {
        {"count short of the rows", {0x0A, 0, 0, 0, 0x03, 0, 0, 0, 0x01, 0, 0, 0, 0xFF}},
        {"count of 4 GiB", {0x0A, 0, 0, 0, 0x03, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge size matching count", {0xFF, 0xFF, 0xFF, 0x7F, 0x08, 0, 0, 0, 0x00, 0x00, 0x00, 0x80}},
        {"width beyond int", {0x00, 0, 0, 0x80, 0x00, 0, 0, 0, 0x00, 0, 0, 0}},
        {"truncated bits", {0x0A, 0, 0, 0, 0x03, 0, 0, 0, 0x06, 0, 0, 0, 0x80, 0x00}},
        {"truncated header", {0x0A, 0, 0}},
    };
    for (const Case& c : cases) {
        MemoryStreamRW stream(c.bytes);
        CStreamValueArchiver in(stream, false);
        BWMap m = original;
        EXPECT_ANY_THROW(m.Serialize(in)) << c.what;
        EXPECT_EQ(m, original) << c.what;
    }
}

TEST(BWMapConversion, ThresholdingSetsLightPixels)
{
    CColourMap32bit picture;
    const uint32_t words[] = {0xFF808080u, 0xFF646464u, 0x00FFFFFFu, 0xFF000000u};
    picture.SetData(words, 4, 1);
    const BWMap half = MakeBWMapByThresholding(picture, 0.5f);
    EXPECT_TRUE(half.GetPixel(0, 0));  // brightness about 0.518
    EXPECT_FALSE(half.GetPixel(1, 0)); // about 0.404
    EXPECT_TRUE(half.GetPixel(2, 0));  // white, alpha ignored
    EXPECT_FALSE(half.GetPixel(3, 0));
    // Blue weighs 0.144: white reaches 1.03.
    EXPECT_TRUE(MakeBWMapByThresholding(picture, 1.02f).GetPixel(2, 0));
    // Threshold 0 sets even black, so a brightness equal to the threshold counts as light.
    const BWMap all = MakeBWMapByThresholding(picture, 0.0f);
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(all.GetPixel(x, 0));
}

TEST(BWMapConversion, PicturesAndTgaAreBlackAndWhite)
{
    const BWMap m = MapWith(2, 1, {{0, 0}});
    CColourMap32bit picture;
    ConvertToCm32(m, picture);
    ASSERT_EQ(picture.GetSize().width, 2);
    ASSERT_EQ(picture.GetSize().height, 1);
    EXPECT_EQ(picture.GetData()[0], 0xFFFFFFFFu);
    EXPECT_EQ(picture.GetData()[1], 0xFF000000u);

    MemoryStreamRW stream;
    ASSERT_TRUE(SaveAsTga(m, stream));
    const std::vector<uint8_t> expected{
        0x00, 0x00, 0x02,                                     // no id, no colour map, true colour
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // colour map fields, origin
        0x02, 0x00,                                           // width 2
        0x01, 0x00,                                           // height 1
        0x20,                                                 // 32 bits per pixel
        0x28,                                                 // top-left origin, 8 alpha bits
        0xFF, 0xFF, 0xFF, 0xFF,                               // set: white (B, G, R, A)
        0x00, 0x00, 0x00, 0xFF,                               // unset: black
    };
    EXPECT_EQ(stream.GetBytes(), expected);

    const QorTest::TempFolder folder("bwmap_tga");
    const auto& dir = folder.path();
    const auto path = (dir / "m.tga").string();
    EXPECT_TRUE(SaveAsTga(m, path));
    // 18 header bytes plus two pixels of 4 bytes each.
    EXPECT_EQ(std::filesystem::file_size(path), 26u);
    // A missing folder is reported by the return value, not by an exception.
    EXPECT_FALSE(SaveAsTga(m, (dir / "missing" / "m.tga").string()));
}
