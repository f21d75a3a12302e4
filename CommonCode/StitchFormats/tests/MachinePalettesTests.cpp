/*
 * Checks the thread palettes by colour lookup: index to colour, and colour back to nearest index.
 * The expected values pin down which entry wins a tie, which entries may be chosen, and that an
 * index outside a table yields 0.
 */
#include "StitchFormats/MachinePalettes.h"

#include <gtest/gtest.h>

#include <string>

using namespace QorSoftware::StitchFormats;

TEST(MachinePalettes, BrennmarkLookupsAndOutOfRangeEntries)
{
    EXPECT_EQ(GetBrennRGB(29), 0u);
    EXPECT_EQ(GetBrennRGB(-1), 0u);
    EXPECT_EQ(GetBrennRGB(1), MakeRgb(0, 0, 255));
    // Works only while the entries are distinct: of two equal colours, the lower index would come
    // back for both.
    for (int i = 0; i < NumBrennCols; ++i)
        EXPECT_EQ(GetClosestBrennToRGB(GetBrennRGB(i)), i);
}

TEST(MachinePalettes, DistanceTiesKeepTheLowerIndex)
{
    // (10,10,10) lies exactly halfway between black and (20,20,20).
    const std::uint8_t entries[] = {0, 0, 0, 20, 20, 20};
    EXPECT_EQ(GetNearestColour(10, 10, 10, 2, entries), 0);
    const std::uint8_t reversed[] = {20, 20, 20, 0, 0, 0};
    EXPECT_EQ(GetNearestColour(10, 10, 10, 2, reversed), 0);
    // Nothing closer than 255: the first entry.
    const std::uint8_t far[] = {0, 0, 0, 0, 0, 10};
    // Entry 1 is nearer to white, its blue 245 away instead of 255, so a plain minimum search
    // would return 1.
    EXPECT_EQ(GetNearestColour(255, 255, 255, 2, far), 0);
    // The brightness term decides between two entries 30 apart in RGB.
    const std::uint8_t two[] = {130, 100, 100, 100, 100, 130};
    EXPECT_NEAR(ColourDistance(100, 100, 100, 130, 100, 100), 35.235, 1e-9);
    EXPECT_EQ(GetNearestColour(100, 100, 100, 2, two), 1);
}

TEST(MachinePalettes, BrotherNeverChoosesTheUncodedEntries)
{
    // Even an exact match on entries 61 to 64 must give way to a lower index.
    for (int i = 61; i < 65; ++i)
        EXPECT_LT(GetClosestBrotherToRGB(GetBrotherRGB(i), nullptr, nullptr, nullptr), 61);
    EXPECT_EQ(GetBrotherRGB(65), 0u);
    std::uint8_t rgb[3], code[3], label[27];
    EXPECT_EQ(GetClosestBrotherToRGB(MakeRgb(0, 0, 0), rgb, code, label), 19);
    // The digits are stored as numbers, not characters, hundreds first.
    EXPECT_EQ(code[0], 9);
    EXPECT_EQ(code[1], 0);
    EXPECT_EQ(code[2], 0);
    // Row 1 of "900": digit 9 ".###.." at pixels 1-6, digit 0 at 8-13 and 15-20.
    // Pixels 2,3,4 -> byte 0 bits 2-4; 9,10,11 -> byte 1 bits 1-3; 16,17,18 -> byte 2 bits 0-2.
    EXPECT_EQ(label[0], 0x1C);
    EXPECT_EQ(label[1], 0x0E);
    EXPECT_EQ(label[2], 0x07);
}

TEST(MachinePalettes, SewAndPcsTables)
{
    EXPECT_EQ(GetExtendedSewRGB(77), MakeRgb(223, 175, 127));
    EXPECT_EQ(GetExtendedSewRGB(78), 0u);
    EXPECT_EQ(GetClosestSewToRGB(MakeRgb(255, 255, 255)), 1);
    std::uint8_t pcs[64];
    SetToPcsCols(pcs);
    // Four bytes per entry: red, green, blue and a zero.
    EXPECT_EQ(pcs[4 * 15], 255);
    EXPECT_EQ(pcs[4 * 1 + 2], 128);
    EXPECT_EQ(pcs[4 * 1 + 3], 0);
}

TEST(MachinePalettes, DistinctColoursAndExactMatches)
{
    const rgbData colours[] = {5, 7, 5, 9, 7};
    rgbData out[5] = {};
    EXPECT_EQ(NumberDistinctRGB(colours, 5, out), 3);
    // Distinct colours keep the order of first appearance: 5, 7, 9.
    EXPECT_EQ(out[2], 9u);
    EXPECT_EQ(GetNearestColourA(9, 5, colours), 3);
}
