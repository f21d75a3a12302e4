/*
 * The tests look up built-in thread charts in three ways: by nearest colour, by manufacturer text
 * and by code number. The last test joins the lookups, going from number to colour to record, and
 * then checks each chart row against a second nearest-colour function. Colours are packed with red
 * in the lowest byte, then green, then blue.
 */
#include "StitchFormats/ThreadChartColours.h"

#include "Qh4ThreadCharts/GetNearestOldColour.h"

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
    // 42 falls back to chart 1, and the colour stored is the row's FEFEFE, not the FDFDFD asked
    // for.
    EXPECT_STREQ(c.manufacturer, "Sulky Rayon 40");
    EXPECT_EQ(c.colours[0], 0x00FEFEFEu);
}

TEST(ThreadChartColours, ManufacturerTextSelectsTheChart)
{
    ColourData c;
    unsigned colour = 0;
    // The colour stays white through all the calls, so only the manufacturer text can change the
    // chart returned. A name that matches no chart gives 1.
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
    // The code is matched as a number, so 15 finds "0015" despite its leading zeros.
    EXPECT_EQ(GetOldColourRGB(7, 15), 0x00FFFFFFu);  // "0015"
    EXPECT_EQ(GetOldColourRGB(8, 761), 0x0000FFFFu); // "761"
    EXPECT_EQ(GetOldColourRGB(8, 5), 0x00FF0000u);   // no such code: blue
}

TEST(ThreadChartColours, LegacyRecordsComeFromTheBuiltInCharts)
{
    struct Case {
        int chart;
        int number;
        unsigned colour;
        const char* code;
        const char* name;
    } const cases[] = {
        {0, 1022, 0x0089F9FF, "1022", "Lemonade"},
        {0, 1023, 0x0044F5FF, "1023", "Daylily"},
        {1, 1001, 0x00FEFEFE, "1001", "Bright White"},
        {8, 488, 0x009EFDFA, "488", "Buttermilk"},
        {3, 2527, 0x00B14300, "2527", "Soldier Blue"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetOldColourRGB(c.chart, c.number), c.colour) << c.code;
        ColourData record;
        GetNearestColourData(record, c.colour, c.chart);
        EXPECT_STREQ(record.code, c.code);
        EXPECT_STREQ(record.name, c.name);
        EXPECT_EQ(record.weightIndex, 5u);
    }
    // Every row of every chart names the same thread both ways.
    for (unsigned chart = 0; chart < 9; ++chart) {
        const auto& [rows, manufacturer, material, weight] = ThreadTables[chart];
        for (const SThreadDbRGB& row : rows) {
            // For example, Lemonade above has red FF, green F9 and blue 89, which pack to
            // 0x0089F9FF.
            const unsigned colour = row.r | (row.g << 8) | (row.b << 16);
            const Qh4::CEmbThread thread = GetNearestOldColour(colour, static_cast<OldManufacturers>(chart));
            ColourData record;
            GetNearestColourData(record, colour, static_cast<int>(chart));
            // The two lookups are compared with each other, not with the row. Rows that share a
            // colour may therefore both resolve to one thread, as long as the lookups agree on
            // which.
            EXPECT_EQ(record.code, thread.serialNumber);
            EXPECT_EQ(record.name, thread.nickName);
            EXPECT_EQ(record.manufacturer, manufacturer);
            EXPECT_EQ(record.materialType, static_cast<unsigned>(material));
            EXPECT_EQ(record.colours[0], colour);
        }
    }
}
