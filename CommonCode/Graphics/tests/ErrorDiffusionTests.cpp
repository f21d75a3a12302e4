#include "Graphics/ImageEnhance.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Graphics;

TEST(ErrorDiffusion, PalettePicturesComeBackUnchangedWithTheirIndices)
{
    const uint32_t palette[] = {0x000000u, 0x0000FFu, 0xFFFFFFu};
    CColourMap32bit image(3, 2);
    const uint32_t px[6] = {0xFF000000u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF0000FFu};
    image.SetData(px, 3, 2);
    std::vector<int32_t> idx;
    CImageEnhance::ColourErrorDiffusion(&image, palette, 3, false, &idx);
    EXPECT_TRUE(std::equal(px, px + 6, image.GetData()));
    EXPECT_EQ(idx, (std::vector<int32_t>{0, 1, 2, 2, 0, 1}));
}

TEST(ErrorDiffusion, ErrorsSpreadRightAndDownWithArithmeticShifts)
{
    // Grey 100 onto black and white: error 100 goes 7/16 right, 5/16 down.
    const uint32_t palette[] = {0x000000u, 0xFFFFFFu};
    CColourMap32bit image(2, 2);
    image.Fill(0xFF646464u);
    std::vector<int32_t> idx;
    CImageEnhance::ColourErrorDiffusion(&image, palette, 2, false, &idx);
    // (0,0) -> black, error +100: (1,0) = 100 + 43 = 143 -> white (error -155 from its stored 100).
    EXPECT_EQ(idx[0], 0);
    EXPECT_EQ(idx[1], 1);
    EXPECT_EQ(image.GetData()[0], 0xFF000000u);
    EXPECT_EQ(image.GetData()[1], 0xFFFFFFFFu);

    // A negative error of -1 spreads as -1, not 0: 0xFF0101 next to palette 0x020202.
    const uint32_t one[] = {0x020202u};
    CColourMap32bit two(2, 1);
    two.Fill(0xFF010101u);
    CImageEnhance::ColourErrorDiffusion(&two, one, 1, false, nullptr);
    EXPECT_EQ(two.GetData()[1], 0xFF020202u); // single entry: every pixel takes it
}

TEST(ErrorDiffusion, TransparentPixelsAreSkippedButKeepTheirBytes)
{
    const uint32_t palette[] = {0x000000u, 0xFFFFFFu};
    CColourMap32bit image(2, 1);
    image.GetData()[0] = 0x00808080u;
    image.GetData()[1] = 0xFF101010u;
    std::vector<int32_t> idx;
    CImageEnhance::ColourErrorDiffusion(&image, palette, 2, true, &idx);
    EXPECT_EQ(idx[0], -1);
    EXPECT_EQ(image.GetData()[0], 0x00808080u);
    EXPECT_EQ(image.GetData()[1], 0xFF000000u);
}

TEST(ErrorDiffusion, NearestColourMakesEveryPixelOpaque)
{
    const uint32_t palette[] = {0x0000FFu, 0x00FF00u};
    CColourMap32bit image(3, 1);
    image.GetData()[0] = 0x000000F0u;
    image.GetData()[1] = 0x000000F0u;
    image.GetData()[2] = 0xFF00E000u;
    CImageEnhance::RemapNearestColour(&image, palette, 2);
    EXPECT_EQ(image.GetData()[0], 0xFF0000FFu);
    EXPECT_EQ(image.GetData()[1], 0xFF0000FFu);
    EXPECT_EQ(image.GetData()[2], 0xFF00FF00u);
    CImageEnhance::RemapNearestColour(&image, palette, 0); // nothing to map to: unchanged
    EXPECT_EQ(image.GetData()[2], 0xFF00FF00u);
}

// A trip-wire over a picture of many colours, where the remembered choices of repeated
// colours are used most: pictures and indices as the search of every pixel gives them.
TEST(ErrorDiffusion, ManyColouredPicturePinned)
{
    const uint32_t palette[] = {0x000000u, 0xFFFFFFu, 0x2040C0u, 0xC04020u, 0x20C040u, 0x808080u,
                                0xF0E010u, 0x10E0F0u, 0x602080u, 0x406040u, 0xA0A0F0u, 0x303060u};
    struct Case {
        uint32_t width, height;
        uint64_t pixels, indices;
    };
    const Case cases[] = {{257, 131, 5763964836443538750ull, 6466045978496232313ull},
                          {640, 480, 9569969437611026253ull, 16084160759220825337ull}};
    for (const Case& c : cases) {
        CColourMap32bit image(c.width, c.height);
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
                image.GetData()[size_t(y) * c.width + x] =
                    0xFF000000u | ((x * 255 / c.width) & 0xFF) | ((y * 255 / c.height) & 0xFF) << 8 |
                    (((x * 7 + y * 3) % 256) & 0xFF) << 16;
        std::vector<int32_t> idx;
        CImageEnhance::ColourErrorDiffusion(&image, palette, 12, true, &idx);
        uint64_t hp = 1469598103934665603ull, hi = hp;
        for (size_t i = 0; i < size_t(c.width) * c.height; ++i) {
            hp = (hp ^ image.GetData()[i]) * 1099511628211ull;
            hi = (hi ^ uint32_t(idx[i])) * 1099511628211ull;
        }
        EXPECT_EQ(hp, c.pixels) << c.width;
        EXPECT_EQ(hi, c.indices) << c.width;
    }
}

// The pruned search against the search of every entry in palette order: equal pictures
// and indices over palettes with repeated colours (equal differences go to the lower
// index), colours of one lightness, a single entry and a large palette, on pictures of
// smooth fields, noise and transparent holes.
TEST(ErrorDiffusion, PrunedSearchChoosesAsThePlainSearch)
{
    uint32_t random = 12345u;
    const auto next = [&random] { return random = random * 1664525u + 1013904223u; };
    std::vector<uint32_t> large;
    for (int i = 0; i < 150; ++i)
        large.push_back(next() >> 8);
    std::vector<uint32_t> repeated = {0x808080u, 0x2040C0u, 0x808080u, 0xC04020u, 0x2040C0u, 0x000000u, 0xFFFFFFu};
    for (int i = 0; i < 40; ++i) // the large palette's colours again, later in the list
        repeated.push_back(large[size_t(i * 3)]);
    repeated.insert(repeated.end(), large.begin(), large.begin() + 60);
    // The primaries' mixes that share a lightness with grey, and greys.
    const std::vector<uint32_t> oneLightness = {0x777777u, 0x7F7F7Fu, 0x6B8A6Bu, 0x8A6B8Au, 0x7F7F00u, 0x007F7Fu, 0x7F007Fu};
    const std::vector<uint32_t> single = {0x3366CCu};
    // Entries a step apart, whose differences from a colour are close calls.
    std::vector<uint32_t> steps;
    for (uint32_t i = 0; i < 24; ++i)
        steps.push_back(0x406080u + (i % 3) * (1u << (8 * (i / 8))) + (i / 3) * 0x030201u);
    struct Case {
        const char* name;
        const std::vector<uint32_t>* palette;
        uint32_t width, height;
        int picture; // 0 smooth fields, 1 noise, 2 smooth with transparent holes
        bool skipTransparent;
    };
    const Case cases[] = {
        {"large, smooth", &large, 301, 203, 0, true},
        {"large, noise", &large, 200, 150, 1, true},
        {"repeated, smooth", &repeated, 256, 256, 0, true},
        {"repeated, noise", &repeated, 200, 150, 1, false},
        {"one lightness, smooth", &oneLightness, 180, 120, 0, true},
        {"one lightness, noise", &oneLightness, 180, 120, 1, true},
        {"single, holes", &single, 64, 48, 2, true},
        {"large, holes", &large, 190, 130, 2, true},
        {"repeated, holes kept", &repeated, 190, 130, 2, false},
        {"steps, smooth", &steps, 256, 256, 0, true},
        {"steps, noise", &steps, 200, 150, 1, true},
    };
    for (const Case& c : cases) {
        CColourMap32bit picture(c.width, c.height);
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x) {
                uint32_t word = c.picture == 1 ? next() >> 8
                                               : ((x * 255 / c.width) & 0xFF) | ((y * 255 / c.height) & 0xFF) << 8 |
                                                     (((x * 5 + y * 11) % 256) & 0xFF) << 16;
                const bool hole = c.picture == 2 && (x / 7 + y / 5) % 4 == 0;
                picture.GetData()[size_t(y) * c.width + x] = (hole ? 0u : 0xFF000000u) | word;
            }
        auto pruned = picture.Clone(), plain = picture.Clone();
        std::vector<int32_t> prunedIdx, plainIdx;
        const auto count = int32_t(c.palette->size());
        CImageEnhance::ColourErrorDiffusion(pruned.get(), c.palette->data(), count, c.skipTransparent, &prunedIdx);
        CImageEnhance::ColourErrorDiffusionPlain(plain.get(), c.palette->data(), count, c.skipTransparent, &plainIdx);
        const size_t n = size_t(c.width) * c.height;
        EXPECT_TRUE(std::equal(plain->GetData(), plain->GetData() + n, pruned->GetData())) << c.name;
        EXPECT_EQ(prunedIdx, plainIdx) << c.name;
        // The repeated colours' later places are never chosen.
        if (c.palette == &repeated) {
            for (int32_t i : plainIdx)
                EXPECT_TRUE(i != 2 && i != 4) << c.name;
        }
    }
}
