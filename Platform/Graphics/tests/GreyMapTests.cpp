/*
 * Checks the reader of binary PGM and PPM pictures against bytes built in memory and against a
 * file on disk. Bytes joins a text header to a run of equal sample bytes; the tests pass the
 * result to ReadGreyMap and look at the map, the error text or the count of surplus bytes. The
 * file test writes such bytes out first and reads them back through ReadGreyMapFile.
 */
#include "Platform/Graphics/GreyMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace QorPlatform::Graphics;

namespace {

std::vector<uint8_t> Bytes(const std::string& header, std::size_t body, uint8_t fill = 7)
{
    std::vector<uint8_t> b(header.begin(), header.end());
    b.insert(b.end(), body, fill);
    return b;
}

TEST(GreyMap, ReadsGreyAndColourPicturesWithCommentsAndWideSamples)
{
    std::string error;
    // 2 x 1 grey, a comment between the numbers.
    std::vector<uint8_t> grey = Bytes("P5\n# made by us\n2 1\n255\n", 0);
    grey.push_back(10);
    grey.push_back(250);
    auto map = ReadGreyMap(grey, &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->width, 2);
    EXPECT_EQ(map->height, 1);
    EXPECT_EQ(map->levels, (std::vector<uint8_t>{10, 250}));

    // 16-bit samples, big-endian, scaled to 0 ... 255.
    std::vector<uint8_t> wide = Bytes("P5 2 1 65535\n", 0);
    // The first sample is 0x8000, or 32768, and 32768 * 255 / 65535 is just over 127.5, so it must
    // come out as 128.
    for (uint8_t v : {0x80, 0x00, 0xFF, 0xFF})
        wide.push_back(v);
    map = ReadGreyMap(wide, &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->levels, (std::vector<uint8_t>{128, 255}));

    // A smaller maximum is scaled too.
    std::vector<uint8_t> small = Bytes("P5 1 1 15\n", 1, 15);
    EXPECT_EQ(ReadGreyMap(small)->levels, (std::vector<uint8_t>{255}));

    // Colour as grey: pure red, green and blue by their weights.
    std::vector<uint8_t> colour = Bytes("P6\n3 1\n255\n", 0);
    for (uint8_t v : {255, 0, 0, 0, 255, 0, 0, 0, 255})
        colour.push_back(v);
    map = ReadGreyMap(colour, &error);
    ASSERT_TRUE(map) << error;
    // These fit weights of 0.299, 0.587 and 0.114: 255 times each is about 76.2, 149.7 and 29.1,
    // rounded to the nearest.
    EXPECT_EQ(map->levels, (std::vector<uint8_t>{76, 150, 29}));
}

TEST(GreyMap, RefusesBadHeadersSizesAndShortBodies)
{
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
    };
    // The headers below spell the limit out as 4096 and 4097, so they have to change together with
    // this constant.
    const std::size_t side = kMaxGreyMapSide;
    const Case cases[] = {
        {Bytes("P5\n1 1\n255\n", 1), true},
        {Bytes("P5\n4096 1\n255\n", 4096), true},
        {Bytes("P5\n4097 1\n255\n", 4097), false},
        {Bytes("P5\n1 4097\n255\n", 4097), false},
        {Bytes("P5\n4096 4096\n255\n", side * side - 1), false}, // one byte short
        {Bytes("P5\n2 2\n255\n", 40), true},                   // longer: the rest is ignored
        {Bytes("P5\n1 1\n0\n", 1), false},
        {Bytes("P5\n1 1\n65536\n", 2), false},
        {Bytes("P5\n1 1\n65535\n", 1), false}, // two bytes a sample
        {Bytes("P6\n1 1\n255\n", 2), false},
        {Bytes("P2\n1 1\n255\n", 1), false},
        {Bytes("P5\n0 1\n255\n", 1), false},
        {Bytes("P5\n-1 1\n255\n", 1), false},
        {Bytes("P5\n1 1\n255", 0), false},
        {Bytes("P5\n99999999999999999999 1\n255\n", 1), false},
        {Bytes("P55\n1 1\n255\n", 1), false},
        {Bytes("", 0), false},
        {Bytes("P5", 0), false},
        {Bytes("P5 # a comment up to the end\n1 1 255\n", 1), true},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that a message left by an earlier refusal cannot satisfy the
        // check below.
        std::string error;
        const auto map = ReadGreyMap(c.bytes, &error);
        // The label is the start of the input; the minimum keeps the range inside inputs shorter
        // than 20 bytes, such as the empty one.
        EXPECT_EQ(bool(map), c.ok) << std::string(c.bytes.begin(), c.bytes.begin() + std::min<size_t>(20, c.bytes.size()));
        if (!c.ok)
            EXPECT_FALSE(error.empty());
    }
    std::size_t extra = 0;
    EXPECT_TRUE(ReadGreyMap(Bytes("P5\n2 2\n255\n", 40), nullptr, &extra));
    // A 2 x 2 grey picture takes 4 of the 40 body bytes.
    EXPECT_EQ(extra, 36u);
}

TEST(GreyMap, FilesAreReadNoFurtherThanThePicture)
{
    const std::string path = std::filesystem::temp_directory_path() / ("greymap-" + std::to_string(::getpid()) + ".pgm");
    {
        // The inner scope closes the stream, so the bytes are written out before the file is read.
        std::ofstream out(path, std::ios::binary);
        const auto b = Bytes("P5\n3 2\n255\n", 6 + 1000, 9);
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    std::size_t extra = 0;
    const auto map = ReadGreyMapFile(path, nullptr, &extra);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->levels.size(), 6u);
    EXPECT_EQ(extra, 1000u);
    // With the file gone, the same path serves as the missing file for the last check.
    std::filesystem::remove(path);
    std::string error;
    EXPECT_FALSE(ReadGreyMapFile(path, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
