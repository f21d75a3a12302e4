/*
 * Checks how alpha is flattened, split into on and off, and read when looking for a background or
 * a free colour. The test pictures are a few pixels with alphas placed right at the limits,
 * because the boundary cases decide the result. Failing searches must leave the caller's variable
 * alone.
 */
#include "Graphics/ColourMap32bit.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Graphics;

TEST(ColourMapTransparency, RemoveTransparencyAndMakeOpaqueFlattenOverTheColour)
{
    CColourMap32bit image(3, 1);
    image.GetData()[0] = 0x80000000u;
    image.GetData()[1] = 0x00123456u;
    image.GetData()[2] = 0xFF010203u;
    auto copy = image.Clone();
    image.RemoveTransparency(0x00FFFFFFu);
    // Black at alpha 128 over white leaves 255 * 127 / 255 = 127 (0x7F) in each channel.
    EXPECT_EQ(image.GetData()[0], 0xFF7F7F7Fu);
    EXPECT_EQ(image.GetData()[1], 0xFFFFFFFFu);
    EXPECT_EQ(image.GetData()[2], 0xFF010203u);

    MakeOpaque(*copy, 0xFFFFFFu, QorSoftware::nullopt);
    EXPECT_EQ(copy->GetData()[0], 0xFF7F7F7Fu);
    EXPECT_EQ(copy->GetData()[1], 0xFFFFFFFFu);

    CColourMap32bit limited(3, 1);
    limited.GetData()[0] = 0x00123456u;
    limited.GetData()[1] = 0x09123456u;
    limited.GetData()[2] = 0x0A000000u;
    // With a limit, pixels whose alpha is below it stay as they are: 9 is kept, while 10 is
    // already flattened to opaque.
    MakeOpaque(limited, 0xFFFFFFu, uint8_t(10));
    EXPECT_EQ(limited.GetData()[0], 0x00123456u);
    EXPECT_EQ(limited.GetData()[1], 0x09123456u);
    EXPECT_EQ(limited.GetData()[2] >> 24, 0xFFu);

    // Premultiplied half-alpha black over white.
    CColourMap32bit pm(1, 1);
    pm.premultiplied = true;
    pm.GetData()[0] = 0x80000000u;
    pm.RemoveTransparency(255, 255, 255);
    EXPECT_EQ(pm.GetData()[0], 0xFF7F7F7Fu);
}

TEST(ColourMapTransparency, BinaryAlphaSplitsAtTheThreshold)
{
    CColourMap32bit binary(2, 1);
    binary.GetData()[0] = 0xFF112233u;
    // The alphas are already just 255 and 0, so there is nothing to convert and null is returned;
    // callers must then go on with their own picture.
    EXPECT_EQ(CreateBitmapWithPixelsFullyOpaqueOrFullyTransparent(binary, 128), nullptr);

    CColourMap32bit image(2, 1);
    image.GetData()[0] = 0x80112233u;
    image.GetData()[1] = 0x81112233u;
    auto out = CreateBitmapWithPixelsFullyOpaqueOrFullyTransparent(image, 128);
    ASSERT_TRUE(out);
    // The threshold itself falls on the transparent side: alpha 128 becomes the word 0 with its
    // colour dropped, and 129 becomes opaque.
    EXPECT_EQ(out->GetData()[0], 0u);
    EXPECT_EQ(out->GetData()[1], 0xFF112233u);
}

TEST(ColourMapTransparency, BorderColourCountsWholeWordsAndSmallestWinsTies)
{
    CColourMap32bit image(3, 3);
    const uint32_t red = 0xFF0000FFu, blue = 0xFFFF0000u;
    uint32_t* p = image.GetData();
    // Red and blue each fill four of the eight border pixels and the centre does not count, so the
    // tie goes to the smaller word, 0xFF0000FF.
    p[0] = blue; p[1] = red;  p[2] = blue;
    p[3] = red;  p[4] = 0;    p[5] = red;
    p[6] = blue; p[7] = red;  p[8] = blue;
    uint32_t colour = 7;
    ASSERT_TRUE(image.FindBackgroundColor(colour));
    EXPECT_EQ(colour, red);
    CColourMap32bit empty;
    EXPECT_FALSE(empty.FindBackgroundColor(colour));
    EXPECT_EQ(colour, red);
}

TEST(ColourMapTransparency, UnusedSolidColourPrefersTheGivenWord)
{
    CColourMap32bit image(2, 1);
    image.GetData()[0] = 0xFF000000u;
    image.GetData()[1] = 0xFF000001u;
    EXPECT_EQ(image.FindOneUnusedSolidColour(QorSoftware::nullopt).value(), 0xFF000002u);
    // A preferred word not found in the picture is returned as given, even with alpha 0; one that
    // is in use gives way to the lowest free opaque word.
    EXPECT_EQ(image.FindOneUnusedSolidColour(0x00123456u).value(), 0x00123456u);
    EXPECT_EQ(image.FindOneUnusedSolidColour(0xFF000001u).value(), 0xFF000002u);
    EXPECT_EQ(CColourMap32bit().FindOneUnusedSolidColour(QorSoftware::nullopt).value(), 0xFF000000u);
}
