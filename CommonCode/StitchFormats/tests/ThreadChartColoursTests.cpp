#include "StitchFormats/ThreadChartColours.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace QorSoftware;
using namespace QorSoftware::StitchFormats;

TEST(ThreadChartColours, ExactRowGivesANamedThreadOfTheChart)
{
    ColourData c;
    GetNearestColourData(c, 0x00FFFFFF, 7);
    EXPECT_STREQ(c.code, "0015");
    EXPECT_STREQ(c.name, "White ");
    EXPECT_STREQ(c.manufacturer, "Icord Poly 40");
    EXPECT_EQ(c.materialType, 7u);
    EXPECT_EQ(c.weightIndex, 5u);
    EXPECT_EQ(c.colourCount, 1u);
    EXPECT_EQ(c.lengths[0], 1u);
    // A chart outside 0 to 8 reads as chart 1; a near colour takes the row's colour.
    GetNearestColourData(c, 0x00FDFDFD, 42);
    EXPECT_STREQ(c.manufacturer, "Sulky Rayon 40");
    EXPECT_EQ(c.colours[0], 0x00FEFEFEu);
}

TEST(ThreadChartColours, ManufacturerTextSelectsTheChart)
{
    ColourData c;
    unsigned colour = 0;
    c.colours[0] = 0x00FFFFFF;
    std::strcpy(c.manufacturer, "Madeira");
    EXPECT_EQ(GetVipFormatColours(colour, c), 6);
    std::strcpy(c.manufacturer, "Sulky");
    EXPECT_EQ(GetVipFormatColours(colour, c), 5);
    std::strcpy(c.manufacturer, "");
    EXPECT_EQ(GetVipFormatColours(colour, c), 8);
    std::strcpy(c.manufacturer, "Unknown Threads");
    EXPECT_EQ(GetVipFormatColours(colour, c), 1);
}

TEST(ThreadChartColours, OldColourByCodeNumber)
{
    EXPECT_EQ(GetOldColourRGB(7, 15), 0x00FFFFFFu);  // "0015"
    EXPECT_EQ(GetOldColourRGB(8, 761), 0x0000FFFFu); // "761"
    EXPECT_EQ(GetOldColourRGB(8, 5), 0x00FF0000u);   // no such code: blue
}
