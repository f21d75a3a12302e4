/*
 * Exercises the filter that turns a black and white drawing into a fill pattern, in which the set
 * pixels of a row are needle points. The filter works through a bitmap that shares the pixels of
 * the map it was made from, so tests run a step on the filter and then read the result from the
 * map. Single steps are checked first on rows with a few known pixels, then the whole conversion
 * from a colour picture to run-length bytes and back.
 */
#include "Databases/UserFillBitmap/FillBitmapFilter.h"

#include "Graphics/BWMapStorage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QorSoftware::Graphics {
namespace {

// Lists the set columns in rising order, so a whole row can be compared with one expected vector.
std::vector<int> SetPixels(const BWMap& map, int row)
{
    std::vector<int> out;
    for (int x = 0; x < map.GetSize().width; ++x)
        if (map.GetPixel(x, row))
            out.push_back(x);
    return out;
}

// Both ends of a run are included, so {100, 119} sets 20 pixels, and the same runs are drawn in
// each row.
BWMap Row(int width, std::initializer_list<std::pair<int, int>> runs, int rows = 1)
{
    BWMap map(width, rows);
    for (int y = 0; y < rows; ++y)
        for (auto [from, to] : runs)
            for (int x = from; x <= to; ++x)
                map.SetPixel(x, y);
    return map;
}

TEST(FillBitmapFilter, RowOffsetsFollowTheStaggers)
{
    BWMap map(700, 8);
    MonoBitmap bitmap(map);
    CFillBitmapFilter satin(bitmap, 2, 6, 120);
    // The table positions are laid out for a length of 120, so at that length they are taken
    // unchanged.
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(satin.RowOffsets()[std::size_t(r)], FillPositions[std::size_t(r)] * 120 / 120);
    CFillBitmapFilter regular(bitmap, 2, 6, 30);
    // Rows go in pairs, and each second pair is shifted by half of the length 30.
    EXPECT_EQ(regular.RowOffsets(), (std::vector<int>{0, 0, 15, 15, 0, 0, 15, 15}));
    // A pattern number it does not know returns false and leaves the offsets as they were.
    EXPECT_FALSE(regular.GetFillPatternPositions(5));
    EXPECT_EQ(regular.RowOffsets()[2], 15);
    ASSERT_TRUE(regular.GetFillPatternPositions(2));
    // Each pair of rows moves on by 13, and the pattern starts again after three pairs.
    EXPECT_EQ(regular.RowOffsets(), (std::vector<int>{0, 0, 13, 13, 26, 26, 0, 0}));
    regular.GetCheckerPatternPositions(10, 40, 0);
    EXPECT_EQ(regular.RowOffsets(), std::vector<int>(8, 0));
    CFillBitmapFilter half(bitmap, 2, 6, 60);
    half.GetSatinFillPositions();
    // The table value 102 of row 1 is scaled to the shorter length: 102 * 60 / 120 gives 51.
    EXPECT_EQ(half.RowOffsets()[1], 102 * 60 / 120);
}

TEST(FillBitmapFilter, RowsGetNeedlePointsAndKeepTheirGaps)
{
    // An empty row: needle points every 120 pixels from its offset, none in the last column.
    {
        BWMap map(700, 1);
        MonoBitmap bitmap(map);
        CFillBitmapFilter f(bitmap, 2, 6, 120);
        f.ProcessRow(0);
        std::vector<int> want;
        for (int x = FillPositions[0]; x < 699; x += 120)
            want.push_back(x);
        EXPECT_EQ(SetPixels(map, 0), want);
    }
    // Bars: 20 wide keeps its ends, 4 wide its middle, one pixel stays.
    {
        BWMap map = Row(700, {{100, 119}, {300, 303}, {500, 500}});
        MonoBitmap bitmap(map);
        CFillBitmapFilter f(bitmap, 2, 6, 120);
        // The middle of the short bar is rounded down: 300 to 303 gives 301.
        f.RemoveSolidWhiteness(0);
        EXPECT_EQ(SetPixels(map, 0), (std::vector<int>{100, 119, 301, 500}));
    }
    // Two points 3 apart merge between them.
    {
        BWMap map = Row(40, {{10, 10}, {13, 13}});
        MonoBitmap bitmap(map);
        CFillBitmapFilter f(bitmap, 2, 6, 120);
        // Called before the gaps are enforced in each case here; the regular positions used
        // further down are read after both steps.
        f.PrepareRandomRow(0);
        // The merged point is the middle rounded down, (10 + 13) / 2 = 11.
        f.EnforceMinMaxGap(0);
        EXPECT_EQ(SetPixels(map, 0), (std::vector<int>{11}));
    }
    // A gap of 300 takes the regular positions at least 6 after its start and 7 before
    // its end.
    {
        BWMap map = Row(700, {{100, 100}, {400, 400}});
        MonoBitmap bitmap(map);
        CFillBitmapFilter f(bitmap, 2, 6, 120);
        f.PrepareRandomRow(0);
        f.EnforceMinMaxGap(0);
        // The limits follow from the two points: 100 + 6 = 106 and 400 - 7 = 393 inside the gap,
        // and 93 and 406 for the stretches towards the row's ends.
        std::vector<int> want{100, 400};
        for (int p : f.RegularPositions())
            if ((p >= 106 && p <= 393) || p >= 406 || p <= 100 - 7)
                want.push_back(p);
        std::sort(want.begin(), want.end());
        EXPECT_EQ(SetPixels(map, 0), want);
    }
    // Both ends set: the first row loses its first pixel, the next its last.
    {
        BWMap map = Row(700, {{0, 0}, {350, 350}, {699, 699}}, 2);
        MonoBitmap bitmap(map);
        CFillBitmapFilter f(bitmap, 2, 6, 120);
        f.RemoveSolidWhiteness(0);
        f.RemoveSolidWhiteness(1);
        EXPECT_EQ(SetPixels(map, 0), (std::vector<int>{350, 699}));
        EXPECT_EQ(SetPixels(map, 1), (std::vector<int>{0, 350}));
    }
    // A full row is opened 20 right of row 0's offset.
    {
        BWMap map = Row(700, {{0, 699}});
        MonoBitmap bitmap(map);
        CFillBitmapFilter f(bitmap, 2, 6, 120);
        f.PrepareRandomRow(0);
        // False reports that the row was all one colour and had to be changed. Exactly one pixel
        // is cleared, which leaves 699 of 700.
        EXPECT_FALSE(f.EnsurePixelsAreaNotAllSameColour(0));
        EXPECT_FALSE(map.GetPixel(FillPositions[0] + 20, 0));
        EXPECT_EQ(SetPixels(map, 0).size(), 699u);
    }
}

TEST(FillBitmapFilter, PicturesAreInvertedToTheirDrawing)
{
    // A dark square on a light picture, and the same light on dark.
    for (bool darkOnLight : {true, false}) {
        CColourMap32bit picture(200, 150);
        picture.Fill(darkOnLight ? 0xFFFFFFFFu : 0xFF000000u);
        // The square covers columns 60 to 139 and rows 50 to 99, so row 75 below crosses it and
        // row 10 does not.
        for (int y = 50; y < 100; ++y)
            for (int x = 60; x < 140; ++x)
                picture.GetData()[std::size_t(y) * 200 + std::size_t(x)] = darkOnLight ? 0xFF000000u : 0xFFFFFFFFu;
        const std::vector<uint8_t> bytes = FillPatternDB::PrepareImageForUserFillDB(picture);
        ASSERT_FALSE(bytes.empty());
        BWMap map;
        // The size is passed in separately and must match the picture that was compressed.
        DecompressRLE(map, 200, 150, bytes);
        // Inside the square only its two edges; outside the sparse needle points.
        const auto row = SetPixels(map, 75);
        EXPECT_TRUE(std::count(row.begin(), row.end(), 60) && std::count(row.begin(), row.end(), 139)) << darkOnLight;
        EXPECT_EQ(std::count_if(row.begin(), row.end(), [](int x) { return x > 60 && x < 139; }), 0) << darkOnLight;
        EXPECT_LE(SetPixels(map, 10).size(), 2u) << darkOnLight;
        MonoBitmap mono(map);
        EXPECT_FALSE(FillPatternDB::IsBlackOnWhite(mono));
    }
    // A map one pixel wide yields no bytes and does not count as black on white.
    BWMap thin(1, 5);
    EXPECT_TRUE(FillPatternDB::PrepareImageForUserFillDB(thin).empty());
    MonoBitmap narrow(thin);
    EXPECT_FALSE(FillPatternDB::IsBlackOnWhite(narrow));
    BWMap one(2, 1);
    one.SetPixel(0, 0);
    one.SetPixel(1, 0);
    MonoBitmap pair(one);
    // Two set pixels are enough to count as black on white. Inverting works in place, so the map
    // itself changes and still gives bytes afterwards with no pixel set.
    EXPECT_TRUE(FillPatternDB::IsBlackOnWhite(pair));
    FillPatternDB::Invert(pair);
    EXPECT_FALSE(one.GetPixel(0, 0));
    EXPECT_FALSE(FillPatternDB::PrepareImageForUserFillDB(one).empty());
}

} // namespace
} // namespace QorSoftware::Graphics
