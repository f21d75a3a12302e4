/*
 * Covers the operations that depend on pixel positions: cropping, auto-cropping, flipping,
 * nearest-neighbour resizing, clipped copying and thick lines. Numbered gives each pixel its own
 * index as its colour, so a value read through At tells which source pixel landed there.
 * Rectangles are written left, top, right, bottom, with right and bottom exclusive.
 */
#include "Graphics/ColourMap32bit.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Graphics;

namespace {

std::unique_ptr<CColourMap32bit> Numbered(uint32_t w, uint32_t h)
{
    auto image = std::make_unique<CColourMap32bit>(w, h);
    for (uint32_t i = 0; i < w * h; ++i)
        image->GetData()[i] = 0xFF000000u | i;
    return image;
}

// Does no bounds check, so callers must stay inside the picture.
uint32_t At(const CColourMap32bit& image, int x, int y) { return image.GetData()[y * image.GetSize().width + x]; }

} // namespace

TEST(ColourMapGeometry, CropClampsAndRefusesRectanglesOutside)
{
    auto image = Numbered(10, 10);
    auto corner = image->CropBitmap({-5, -5, 3, 3});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->GetSize(), (SizeI{3, 3}));
    // The negative edges clamp to 0, so (2, 2) is still source pixel 2 * 10 + 2 = 22.
    EXPECT_EQ(At(*corner, 2, 2), 0xFF000000u | 22);
    EXPECT_EQ(image->CropBitmap({11, 0, 20, 5}), nullptr);
    // A left edge equal to the width is still accepted and gives a picture of width 0; only an
    // edge beyond it, as with 11 above, returns null.
    auto sliver = image->CropBitmap({10, 0, 20, 5});
    ASSERT_TRUE(sliver);
    EXPECT_EQ(sliver->GetSize(), (SizeI{0, 5}));
}

TEST(ColourMapGeometry, AutoCropFindsTheNonBackgroundBox)
{
    CColourMap32bit image(10, 10);
    CColourMap32bit out;
    // With nothing but background there is no box to find, so the whole picture is kept.
    EXPECT_EQ(image.MakeAutoCroppingForTransparent(&out), (RectI{0, 0, 10, 10}));
    EXPECT_EQ(out.GetSize(), (SizeI{10, 10}));

    image.GetData()[7 * 10 + 3] = 0xFF0000FFu;
    EXPECT_EQ(image.MakeAutoCroppingForTransparent(&out), (RectI{3, 7, 4, 8}));
    EXPECT_EQ(out.GetSize(), (SizeI{1, 1}));
    EXPECT_EQ(out.GetData()[0], 0xFF0000FFu);

    CColourMap32bit white(4, 4);
    white.Fill(0xFFFFFFFFu);
    white.GetData()[5] = 0xFEFFFFFFu; // alpha 254 is not background
    EXPECT_EQ(white.MakeAutoCropping(0x00FFFFFFu, nullptr), (RectI{1, 1, 2, 2}));
    // The criteria function says which words are background; if none are, the box is the whole
    // picture.
    EXPECT_EQ(MakeAutoCroppedWithBackgroundCriteria(white, [](uint32_t) { return false; }, nullptr),
              (RectI{0, 0, 4, 4}));
}

TEST(ColourMapGeometry, FlipsAndNearestResize)
{
    auto image = Numbered(3, 2);
    image->FlipX();
    // The top row 0 1 2 now reads 2 1 0 and the lower one 5 4 3, so the vertical flip then brings
    // 5 to the corner.
    EXPECT_EQ(At(*image, 0, 0), 0xFF000002u);
    image->FlipY();
    EXPECT_EQ(At(*image, 0, 0), 0xFF000005u);

    auto small = Numbered(2, 2);
    ASSERT_TRUE(small->ResizeNearestColour({4, 4}));
    EXPECT_EQ(At(*small, 1, 1), 0xFF000000u);
    EXPECT_EQ(At(*small, 2, 1), 0xFF000001u);
    EXPECT_EQ(At(*small, 3, 3), 0xFF000003u);

    auto row = Numbered(4, 1);
    ASSERT_TRUE(row->ResizeNearestColour({2, 1}));
    EXPECT_EQ(At(*row, 0, 0), 0xFF000000u);
    // Halving samples source column 1 * 4 / 2 = 2 and does not average.
    EXPECT_EQ(At(*row, 1, 0), 0xFF000002u);
    // A zero side is refused, and the picture keeps its size.
    EXPECT_FALSE(row->ResizeNearestColour({0, 3}));
    EXPECT_EQ(row->GetSize(), (SizeI{2, 1}));
}

TEST(ColourMapGeometry, CopyRectangleClipsAndSkipsTransparentSource)
{
    auto source = Numbered(4, 4);
    source->GetData()[5] = 0x00ABCDEFu; // (1, 1) transparent
    CColourMap32bit dest(3, 3);
    dest.Fill(0xFFEEEEEEu);
    // The corners are given in reverse order and still mean the full source. The target position
    // (-1, -1) shifts source (x, y) to (x - 1, y - 1) and clips the first row and column.
    source->CopyRectangleAreaTo(dest, {4, 4, 0, 0}, {-1, -1});
    EXPECT_EQ(At(dest, 0, 0), 0xFFEEEEEEu); // source (1, 1) was transparent
    EXPECT_EQ(At(dest, 1, 0), 0xFF000006u);
    EXPECT_EQ(At(dest, 2, 2), 0xFF00000Fu);
    // A rectangle beyond the source is not read past its store.
    source->CopyRectangleAreaTo(dest, {0, 0, 100, 100}, {0, 0});
    // Now unshifted, so target (2, 2) receives source pixel 2 * 4 + 2 = 10.
    EXPECT_EQ(At(dest, 2, 2), 0xFF00000Au);
}

TEST(ColourMapGeometry, ThickLineCoversItsBandAndNothingForDegenerateInput)
{
    CColourMap32bit image(12, 12);
    // Thickness 3 centred on row 5 covers rows 4 to 6; the end column 10 is included, and column
    // 11 shows that the line does not run past it.
    image.DrawThickenedLine(0xFF0000FFu, 0, 5, 10, 5, 3.0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(At(image, x, y) != 0, y >= 4 && y <= 6 && x <= 10) << x << "," << y;

    CColourMap32bit blank(8, 8);
    // Zero thickness, and below it zero length, draw nothing.
    blank.DrawThickenedLine(0xFFFFFFFFu, 1, 1, 6, 6, 0.0);
    blank.DrawThickenedLine(0xFFFFFFFFu, 3, 3, 3, 3, 4.0);
    EXPECT_TRUE(blank.IsFullyTransparent());
    // Lines partly outside are clipped silently.
    blank.DrawThickenedLine(0xFFFFFFFFu, -20, -3, 30, 14, 5.0);
    EXPECT_FALSE(blank.IsFullyTransparent());
}
