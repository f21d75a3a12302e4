// Thread colour distances and the nearest colour of a list.
#include "Databases/NearestColour.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Data;

// Distances run from 0 for equal colours to 1 for black against white. The low byte of a colour is
// red, so the first line measures red against black.
TEST(NearestColour, DistanceRunsFromEqualToBlackAgainstWhite)
{
    EXPECT_NEAR(CdbCompareColours(0x0000FF, 0x000000), 0.5262, 5e-5);
    EXPECT_NEAR(CdbCompareColours(0x000000, 0xFFFFFF), 1.0, 1e-6);
    EXPECT_EQ(CdbCompareColours(0x123456, 0x123456), 0.0);
    EXPECT_EQ(CdbCompareColours(0xAB123456, 0x00123456), 0.0); // the top byte is ignored
    EXPECT_EQ(CdbCompareColours(0x00102030, 0xFF405060), CdbCompareColours(0x102030, 0x405060));
}

TEST(NearestColour, VariegatedComparisonPacksFourEntryDistances)
{
    const std::uint32_t a[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x111111, 0x222222};
    const std::uint32_t b[] = {0x000000, 0x000000, 0x000000, 0x111111, 0x999999};
    // The first entry's distance sits in the highest byte. A position missing from either list
    // counts as 0xFF, so two equal pairs and two absent ones give 00 00 FF FF.
    EXPECT_EQ(CompareVariegatedColours(a, 2, a, 2), 0x0000FFFFu);
    EXPECT_EQ(CompareVariegatedColours(a, 0, b, 5), 0xFFFFFFFFu);
    // 0, 255 (black against white), 0.5262 * 255 + 0.5 = 134, 0; the fifth entry is ignored.
    EXPECT_EQ(CompareVariegatedColours(a, 5, b, 5), 0x00FF8600u);
    // The second list has three entries, so the fourth byte becomes FF instead of 00.
    EXPECT_EQ(CompareVariegatedColours(a, 5, b, 3), 0x00FF86FFu);
}

TEST(NearestColour, SearchAsksEverySourceOnceAndPrefersTheFirstOfEquals)
{
    const std::vector<std::uint32_t> palette = {0x0000FF, 0x00FF00, 0x00FF00, 0xFF0000, 0x808080};
    std::vector<unsigned> asked;
    const ColourSource source = [&](unsigned i, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
        asked.push_back(i);
        r = palette[i] & 0xFF;
        g = (palette[i] >> 8) & 0xFF;
        b = (palette[i] >> 16) & 0xFF;
    };
    EXPECT_EQ(CdbGetNearestColour2(0, 0, 0, source, 0), -1);
    EXPECT_TRUE(asked.empty());
    // Entries 1 and 2 are the same green and equally near; the lower index wins.
    EXPECT_EQ(CdbGetNearestColour2(10, 250, 10, source, 5), 1);
    // The empty search above did not call the source, so these five calls all belong to one
    // search.
    EXPECT_EQ(asked, (std::vector<unsigned>{0, 1, 2, 3, 4}));
    EXPECT_EQ(CdbGetNearestColour2(250, 0, 0, source, 1), 0);
    EXPECT_EQ(CdbGetNearestColour2(0, 0, 250, source, 5), 3);
    EXPECT_EQ(CdbGetNearestColour2(130, 130, 130, source, 5), 4);

    std::vector<ColourData> table(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i)
        table[i].colours[0] = palette[i];
    ColourData target;
    // Blue is in the third byte, so the nearest entry is 0xFF0000 at index 3.
    target.colours[0] = 0xF00000;
    EXPECT_EQ(CdbGetNearestColour(&target, table.data(), unsigned(table.size())), 3);
    EXPECT_EQ(CdbGetNearestColour(&target, table.data(), 0), -1);
}
