// Read-back conversion: the sRGB table, premultiplication and the row flip.
#include "Platform/AppKit/OpenGL/FramePixels.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorPlatform::AppKit;

TEST(FramePixels, SRGBTableStartsAndEndsAsTheLifeViewExpects)
{
    const auto& t = SRGBEncodingTable();
    const std::vector<int> start{0, 13, 22, 28, 34, 38, 42, 46};
    for (std::size_t i = 0; i < start.size(); ++i)
        EXPECT_EQ(t[i], start[i]) << i;
    const std::vector<int> end{254, 254, 255, 255};
    for (std::size_t i = 0; i < end.size(); ++i)
        EXPECT_EQ(t[252 + i], end[i]) << 252 + i;
    for (std::size_t i = 1; i < t.size(); ++i)
        EXPECT_GE(t[i], t[i - 1]) << i;
    EXPECT_EQ(t[128], 188);
}

TEST(FramePixels, EncodedWordsArePremultipliedAfterTheTableAndFlipped)
{
    struct Case {
        uint8_t in[4];
        uint8_t out[4];
    };
    const std::vector<Case> cases = {
        {{255, 0, 128, 255}, {255, 0, 188, 255}}, // opaque: the table only
        {{200, 100, 50, 0}, {0, 0, 0, 0}},        // fully transparent: all zero
        {{255, 0, 0, 128}, {128, 0, 0, 128}},     // 255 x 128 / 255
        {{128, 1, 255, 64}, {47, 3, 64, 64}},     // 188 x 64 / 255 = 47, 13 x 64 / 255 = 3
    };
    // One column, each case a row; GL's rows come bottom first.
    std::vector<uint8_t> rows;
    for (auto it = cases.rbegin(); it != cases.rend(); ++it)
        rows.insert(rows.end(), it->in, it->in + 4);
    std::vector<uint32_t> words(cases.size());
    GLRowsToEncodedRGBAWords(rows.data(), 1, int32_t(cases.size()), words.data());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto* b = reinterpret_cast<const uint8_t*>(&words[i]);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(b[k], cases[i].out[k]) << "row " << i << " byte " << k;
    }
}

TEST(FramePixels, BackingStoreWordsArePremultipliedARGBWithoutEncoding)
{
    // Two by two, bottom row first: red, half-transparent green / blue, transparent.
    const std::vector<uint8_t> rows{0, 0, 255, 255, 9, 9, 9, 0, 255, 0, 0, 255, 0, 255, 0, 128};
    std::vector<uint32_t> argb(4);
    GLRowsToPremultipliedARGB32(rows.data(), 2, 2, argb.data());
    EXPECT_EQ(argb[0], 0xFFFF0000u);
    EXPECT_EQ(argb[1], 0x80008000u);
    EXPECT_EQ(argb[2], 0xFF0000FFu);
    EXPECT_EQ(argb[3], 0u);
}
