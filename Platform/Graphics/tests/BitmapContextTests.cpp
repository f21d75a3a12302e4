/*
 * Draws through BitmapContext into pixel arrays owned by the tests and compares single words, then
 * checks that an archived colour can be read back. The contexts live in inner blocks, so they are
 * gone before the pixels are looked at. The words carry alpha in the top byte and red in the
 * lowest.
 */
#include "Platform/Graphics/BitmapContext.h"
#include "Platform/Graphics/ColorArchive.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Graphics;

TEST(BitmapContext, ClipsPatternFillsToThePathUnderNonZero)
{
    std::vector<uint32_t> px(8 * 8, 0x11223344u);
    {
        auto ctx = BitmapContext::Create(px.data(), 8, 8);
        ASSERT_TRUE(ctx);
        BezierPath path;
        // Two overlapping squares run the same way: the overlap stays filled.
        for (double o : {1.0, 3.0}) {
            // The squares cover 1 to 5 and 3 to 7. Pixel (4, 4) lies in both, with winding 2, and
            // would be a hole by even-odd.
            path.MoveToPoint({o, o});
            path.LineToPoint({o + 4, o});
            path.LineToPoint({o + 4, o + 4});
            path.LineToPoint({o, o + 4});
            path.ClosePath();
        }
        ctx->ClipToPath(path);
        const RgbaImage red{1, 1, {0xFF0000FFu}};
        ctx->FillClipWithPattern(red, AffineMatrix(), Sampling::Nearest);
    }
    EXPECT_EQ(px[4 * 8 + 4], 0xFF0000FFu);
    EXPECT_EQ(px[2 * 8 + 2], 0xFF0000FFu);
    // Outside both squares, so the background must survive the pattern fill.
    EXPECT_EQ(px[0], 0x11223344u);
    EXPECT_EQ(px[7 * 8 + 0], 0x11223344u);
}

TEST(BitmapContext, DrawsPicturesUnderAMatrixSourceOver)
{
    std::vector<uint32_t> px(4 * 4, 0xFF000000u);
    {
        auto ctx = BitmapContext::Create(px.data(), 4, 4);
        ASSERT_TRUE(ctx);
        const RgbaImage picture{2, 1, {0xFF00FF00u, 0x80000080u}};
        ctx->DrawImage(picture, AffineMatrix::Translation(1, 2), Sampling::Nearest);
    }
    EXPECT_EQ(px[2 * 4 + 1], 0xFF00FF00u);
    // The colour is premultiplied: red 0x80 is added to black as it is, and alpha 0x80 is filled
    // up to 0xFF by the opaque ground.
    EXPECT_EQ(px[2 * 4 + 2], 0xFF000080u); // half-transparent red over black
    EXPECT_EQ(px[0], 0xFF000000u);
    EXPECT_FALSE(BitmapContext::Create(px.data(), 0, 4));
}

TEST(ColorArchive, RoundTripsAndRefusesOtherBytes)
{
    const Color c{1.0, 0.5, 0.25, 0.75};
    const auto back = UnarchiveColor(ArchiveColor(c));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->green, 0.5);
    EXPECT_EQ(back->alpha, 0.75);
    // No text, numbers above 1, too few numbers and a foreign text must be refused rather than
    // give some colour.
    for (const std::string text : {"", "QorColor rgba 1 2 3 4", "QorColor rgba 0.1 0.2", "something else"})
        EXPECT_FALSE(UnarchiveColor(std::vector<uint8_t>(text.begin(), text.end()))) << text;
}
