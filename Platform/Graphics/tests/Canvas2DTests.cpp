/*
 * Tests a drawing canvas and its PNG loader by reading back single pixels. The drawing tests
 * create a canvas, paint, take a snapshot with Pixels() and look it up through At(), which counts
 * rows from the top while the painting calls count from the bottom, so expected rows are flipped.
 * The loader tests write files into a temporary folder and expect an empty result for whatever
 * must be refused.
 */
#include "Platform/Graphics/Canvas2D.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/CodecShims.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <vector>

using namespace QorPlatform::Graphics;

namespace {

// Does no bounds check: x must be below the width and yFromTop below the height.
uint32_t At(const RgbaImage& p, int x, int yFromTop) { return p.pixels[size_t(yFromTop) * size_t(p.width) + size_t(x)]; }

} // namespace

TEST(Canvas2D, OriginIsBottomLeftAndBytesAreRgba)
{
    auto c = Canvas2D::Create(8, 6);
    ASSERT_TRUE(c);
    c->FillRect({0, 0, 8, 2}, Rgba::Bytes(255, 0, 0)); // the two bottom rows
    // Covers y 4 to 6 from the bottom, so rows 0 and 1 of the snapshot, the canvas being 6 high.
    c->FillRect({6, 4, 2, 2}, Rgba::Bytes(0, 0, 255, 0.5));
    const RgbaImage p = c->Pixels();
    EXPECT_EQ(At(p, 0, 5), 0xFF0000FFu); // red, bytes R G B A
    EXPECT_EQ(At(p, 0, 4), 0xFF0000FFu);
    EXPECT_EQ(At(p, 0, 3), 0u);
    const uint32_t blue = At(p, 7, 0); // top-right, premultiplied half blue
    // Half of 255 is 127.5, so either rounding passes. Premultiplied blue equals the alpha.
    EXPECT_NEAR(int(blue >> 24), 128, 1);
    EXPECT_NEAR(int(blue >> 16 & 0xFF), 128, 1);
    EXPECT_EQ(blue & 0xFFFFu, 0u);
    EXPECT_FALSE(Canvas2D::Create(0, 5));
}

TEST(Canvas2D, ImagesPatternsAndOpacity)
{
    auto c = Canvas2D::Create(6, 6);
    ASSERT_TRUE(c);
    // An opaque green pixel beside a clear one: even columns turn green, odd ones stay clear. The
    // tile is one row high, so finding it in row 3 also shows that it repeats vertically.
    const RgbaImage tile{2, 1, {0xFF00FF00u, 0u}};
    c->FillWithPattern(tile);
    RgbaImage p = c->Pixels();
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(At(p, x, 3), x % 2 ? 0u : 0xFF00FF00u) << x;

    auto d = Canvas2D::Create(4, 4);
    d->DrawImage(RgbaImage{1, 1, {0xFFFFFFFFu}}, {2, 2, 2, 2}, 0.5); // the top-right quarter
    p = d->Pixels();
    EXPECT_NEAR(int(At(p, 3, 0) >> 24), 128, 1);
    EXPECT_EQ(At(p, 0, 3), 0u);
}

TEST(Canvas2D, TextWrapsAtTheWidthAndFontsDiffer)
{
    auto c = Canvas2D::Create(200, 200);
    ASSERT_TRUE(c);
    const TextRun regular{"Stitch the fabric down", "Helvetica", 5, false, false, 14, {}};
    TextRun bold = regular;
    bold.bold = true;
    const CanvasSize wide = c->MeasureText({regular}, 1000);
    const CanvasSize narrow = c->MeasureText({regular}, 60);
    EXPECT_GT(wide.width, 60);
    EXPECT_GT(narrow.height, wide.height * 1.5); // wrapped over several lines
    EXPECT_LE(narrow.width, 60);
    EXPECT_GT(c->MeasureText({bold}, 1000).width, wide.width);
    TextRun big = regular;
    big.size = 28;
    EXPECT_GT(c->MeasureText({big}, 1000).height, wide.height * 1.6);
    // Two runs measure as one paragraph.
    TextRun first{"Stop\n", "Helvetica", 9, true, false, 18, {}};
    EXPECT_GT(c->MeasureText({first, regular}, 1000).height, wide.height);

    c->DrawText({regular}, {10, 150, 180, 40});
    const RgbaImage p = c->Pixels();
    bool inked = false, outside = false;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (At(p, x, y) != 0) {
                // The box spans y 150 to 190 from the bottom; 200 - 190 = 10 and 200 - 150 = 50
                // give the rows from the top.
                const bool inBox = x >= 10 && x < 190 && y >= 10 && y < 50; // rows from the top
                (inBox ? inked : outside) = true;
            }
    EXPECT_TRUE(inked);
    EXPECT_FALSE(outside);
}

TEST(Canvas2D, LoadPngRefusesPicturesOverThePixelLimitBeforeDecoding)
{
    const QorTest::TempFolder folder("canvas2d");
    const std::string name = folder.file("picture.png").string();
    std::vector<uint8_t> rgba(20 * 20 * 4, 0xFF);
    qor_buffer png{};
    ASSERT_EQ(qor_png_encode(rgba.data(), 20, 20, 20 * 4, 0, &png), 1);
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(png.data), std::streamsize(png.size));
    qor_buffer_free(&png);
    // The limit outlives this test, so it is put back before the ASSERT on the loaded picture: a
    // failing ASSERT returns at once and would leave the low limit to later tests. 399 refuses and
    // 400 accepts 20 x 20 pixels, so the limit itself is allowed.
    const uint64_t limit = BitmapImageRep::MaxPixels();
    BitmapImageRep::SetMaxPixelsForTesting(20 * 20 - 1);
    EXPECT_FALSE(LoadPng(name).has_value());
    BitmapImageRep::SetMaxPixelsForTesting(20 * 20);
    const auto image = LoadPng(name);
    BitmapImageRep::SetMaxPixelsForTesting(limit);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 20);
    EXPECT_EQ(image->pixels[0], 0xFFFFFFFFu);
    // A header of 20,000 x 20,000 pixels (RGBA, 8 bits) under the ordinary limit.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 6, 0, 0, 0};
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
    EXPECT_FALSE(LoadPng(name).has_value());
}

TEST(Canvas2D, LoadPngRefusesMissingAndCorruptFiles)
{
    EXPECT_FALSE(LoadPng("/nonexistent/none.png").has_value());
    const QorTest::TempFolder folder("canvas2d");
    const std::string name = folder.file("picture.png").string();
    // The signature is right, so the refusal has to come from what follows it.
    std::ofstream(name, std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
    EXPECT_FALSE(LoadPng(name).has_value());
}
