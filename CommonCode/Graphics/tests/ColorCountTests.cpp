#include "Graphics/ColorCount.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Graphics;

TEST(ColorCount, CountsExactColoursInInterleavedBitOrder)
{
    CColorCount empty;
    ColorRange none;
    empty.FillColorRange(none);
    EXPECT_TRUE(none.empty());

    CColorCount count;
    for (int i = 0; i < 3; ++i)
        count.InsertColor(0xFF102030u, false);
    count.InsertColor(0x80102030u, false); // same leaf, keeps the first word
    count.InsertColor(0xFF000001u, false); // blue 1
    count.InsertColor(0xFF010000u, false); // red 1
    count.InsertColor(0xFF102030u, false); // after other colours: found again by the walk
    ColorRange range;
    count.FillColorRange(range);
    ASSERT_EQ(range.size(), 3u);
    EXPECT_EQ(range[0], (ColorRangeEntry{0xFF010000u, 1})); // red holds the lowest place of each bit triple
    EXPECT_EQ(range[1], (ColorRangeEntry{0xFF000001u, 1}));
    EXPECT_EQ(range[2], (ColorRangeEntry{0xFF102030u, 5}));
}

TEST(ColorCount, SkipTransparentIgnoresNonOpaqueColours)
{
    CColorCount count;
    count.InsertColor(0x80102030u, true);
    count.InsertColor(0xFF102030u, true);
    ColorRange range;
    count.FillColorRange(range);
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(range[0], (ColorRangeEntry{0xFF102030u, 1}));
}
