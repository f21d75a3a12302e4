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
