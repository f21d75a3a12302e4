/*
 * Pins the built-in thread charts and the search for the row closest to a colour. Row counts and
 * end rows guard the tables against lost or reordered entries, which matters because the search
 * result depends on the rows and their order. The lookups then go through the public function by
 * chart, and the last test runs the row search on small hand-made charts.
 */
#include "Qh4/Other/GetNearestOldColour.h"

#include <gtest/gtest.h>

using namespace QorSoftware;

TEST(ThreadCharts, RowCountsAndEndRows)
{
    struct Case {
        OldManufacturers chart;
        size_t rows;
        const char* first;
        const char* last;
    } cases[] = {
        {MadeiraRayon, 288, "1022", nullptr}, {SulkyRayon, 272, "1001", "1180"}, {IsafilRayon, 288, "270", "20"},
        {RARayon, 374, nullptr, nullptr},     {RAPoly, 232, nullptr, nullptr},   {StickmaPoly, 127, "61187", "61071"},
        {MadeiraPoly, 200, "1623", "1803"},   {IsacordPoly, 210, "0015", "0020"}, {AlcazarRayon, 117, "488", "451"},
    };
    // A null first or last code means that end is not checked; the row count is compared for each
    // chart.
    for (const auto& c : cases) {
        const auto& rows = std::get<0>(GetThreadTableEntry(c.chart));
        EXPECT_EQ(rows.size(), c.rows) << c.chart;
        if (c.first) {
            EXPECT_EQ(rows.front().code, c.first);
        }
        if (c.last) {
            EXPECT_EQ(rows.back().code, c.last);
        }
    }
    EXPECT_EQ(IsacordPolyColours.front().name, "White "); // the trailing blank is kept
}

TEST(ThreadCharts, LookupTakesTheFirstExactRowThenTheNearest)
{
    const auto white = GetNearestOldColour(0x00FFFFFF, IsacordPoly);
    EXPECT_EQ(white.serialNumber, "0015");
    EXPECT_EQ(white.manufacturerName, "Icord Poly 40");
    EXPECT_EQ(white.materialType, Qh4::MaterialType::Poly);
    EXPECT_EQ(white.threadWeight, 40);
    EXPECT_EQ(GetNearestOldColour(0x0000FFFF, AlcazarRayon).serialNumber, "761");
    EXPECT_EQ(GetNearestOldColour(0xFF00FFFF, AlcazarRayon).serialNumber, "761"); // top byte ignored
    EXPECT_EQ(GetNearestOldColour(0x0000C7FF, IsacordPoly).serialNumber, "0311");
    EXPECT_EQ(GetNearestOldColour(0x0000A0FF, IsacordPoly).serialNumber, "0811");
    EXPECT_EQ(GetNearestOldColour(0x00192428, SulkyRayon).serialNumber, "1210");
    // Mid grey, black and white in the neon chart land on its known rows.
    EXPECT_EQ(GetNearestOldColour(0x00808080, MadeiraPoly).serialNumber, "1810");
    EXPECT_EQ(GetNearestOldColour(0x00000000, MadeiraPoly).serialNumber, "1643");
    EXPECT_EQ(GetNearestOldColour(0x00FFFFFF, MadeiraPoly).serialNumber, "1802");
    // A chart value of 9 yields a thread from the Sulky rayon chart instead of failing.
    const auto fallback = GetNearestOldColour(0x00FFFFFF, static_cast<OldManufacturers>(9));
    EXPECT_EQ(fallback.manufacturerName, "Sulky Rayon 40");
}

TEST(ThreadCharts, NoRowNearerThan255GivesNoRow)
{
    const std::vector<SThreadDbRGB> chart = {{"1", 0, 0, 0, "a"}, {"2", 0, 0, 10, "b"}};
    EXPECT_EQ(FindNearestChartRow(chart, 0x00FFFFFF), -1);
    // The query is 100, 100, 100. Each row is off by 30 in one component, the first row in its
    // first and the second in its third, yet index 1 must win, so equal gaps in different
    // components are not interchangeable.
    const std::vector<SThreadDbRGB> two = {{"1", 130, 100, 100, "a"}, {"2", 100, 100, 130, "b"}};
    EXPECT_EQ(FindNearestChartRow(two, 0x00646464), 1);
}
