/*
 * Checks a bitmap that stores one bit per pixel: its packing into bytes, its clipping, and the
 * shapes drawn on it. Most tests draw on a small map, then compare it with a picture built by
 * Rows, a count from CountSet, or a formula evaluated at each pixel. Both helpers read through
 * GetPixel, so the byte layout is pinned separately through GetBits. The fast run writers are also
 * held against the slower _Old writers over many start and end positions, which covers the partial
 * bytes at either end of a run.
 */
#include "Graphics/BWMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

using QorSoftware::CommonTypes::PointI;
using QorSoftware::Graphics::BWMap;
using QorSoftware::Graphics::EDrawFilledPolygonGapHandling;

namespace {

// Rows as strings of '#' (set) and '.' (unset).
std::string Rows(const BWMap& map)
{
    std::string s;
    for (int y = 0; y < map.GetSize().height; ++y) {
        for (int x = 0; x < map.GetSize().width; ++x)
            s += map.GetPixel(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

int CountSet(const BWMap& map)
{
    int n = 0;
    for (int y = 0; y < map.GetSize().height; ++y)
        for (int x = 0; x < map.GetSize().width; ++x)
            n += map.GetPixel(x, y);
    return n;
}

} // namespace

TEST(BWMap, PixelsPackMostSignificantBitFirstAndOutsideReadsClear)
{
    // Ten pixels need ten bits, rounded up to 2 bytes per row, so three rows take 6 bytes.
    BWMap map(10, 3);
    EXPECT_EQ(map.GetBytesPerRow(), 2);
    ASSERT_EQ(map.GetBits().size(), 6u);
    map.SetPixel(0, 0);
    map.SetPixel(9, 2);
    EXPECT_EQ(map.GetBits()[0], 0x80);
    // Pixel (9, 2) lies in byte 2 * 2 + 9 / 8 = 5, at the second bit from the top, hence 0x40.
    EXPECT_EQ(map.GetBits()[5], 0x40);
    // Outside is clear; the solid-border reader sees it set.
    for (const auto [x, y] : {std::pair{-1, 0}, {10, 0}, {0, 3}, {0, -1}, {INT32_MIN, INT32_MAX}}) {
        EXPECT_FALSE(map.GetPixel(x, y)) << x << ',' << y;
        EXPECT_TRUE(map.GetPixelSolidBorder(x, y)) << x << ',' << y;
    }
    EXPECT_TRUE(map.GetPixelSolidBorder(9, 2));
    EXPECT_FALSE(map.GetPixelSolidBorder(8, 2));
    EXPECT_FALSE(BWMap().GetPixel(0, 0));
    const auto before = map.GetBits();
    // Column 10 would land in the unused bits of the row's second byte, where GetPixel cannot show
    // it, so the raw bytes are compared.
    map.SetPixel(10, 0);
    map.SetPixel(-1, 1);
    EXPECT_EQ(map.GetBits(), before);
    map.ResetPixel(0, 0);
    EXPECT_EQ(map.GetBits()[0], 0x00);
    EXPECT_TRUE(map.GetPixelUnchecked(9, 2));
    // The getter is bound to one row and yields 0 or 1. A row outside the map gives an empty
    // getter, so test it before calling.
    auto getter = map.MakePixelGetter(2);
    ASSERT_TRUE(getter);
    EXPECT_EQ(getter(9), 1u);
    EXPECT_EQ(getter(8), 0u);
    EXPECT_FALSE(map.MakePixelGetter(3));

    std::vector<int> cells;
    int w = 0, h = 0;
    map.ExtractBitmapData(cells, w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 3);
    ASSERT_EQ(cells.size(), 30u);
    // Cells run row by row, one int per pixel: index 29 is 2 * 10 + 9, the pixel (9, 2).
    EXPECT_EQ(cells[29], 1);
    EXPECT_EQ(cells[0], 0);
}

TEST(BWMap, LineRunsClipAndKeepUnusedBitsClear)
{
    BWMap map(10, 3);
    // Both run ends are inclusive and clip to columns 0 to 9. Row 1 starts at byte 2, and its
    // second byte must be 0xC0, not 0xFF, because only two of its bits are pixels.
    map.SetLinePixels(-5, 20, 1, true);
    EXPECT_EQ(map.GetBits()[2], 0xFF);
    EXPECT_EQ(map.GetBits()[3], 0xC0);
    map.SetLinePixels(2, 4, 1, false);
    EXPECT_EQ(Rows(map), "..........\n##...#####\n..........\n");
    map.SetLinePixels(0, 9, 5, true); // row outside: nothing
    EXPECT_EQ(CountSet(map), 7);

    // Every start and end of a wide row agrees with pixel-by-pixel writing, setting on
    // a clear row and clearing on a set one.
    for (const bool set : {true, false})
        for (int x0 = -3; x0 < 30; x0 += 1)
            for (int x1 = x0 - 2; x1 < 40; x1 += 1) {
                // 37 pixels make four whole bytes and five bits, so runs end in full and partial
                // bytes. x1 starts at x0 - 2, so reversed runs are tried too and must change
                // nothing.
                BWMap a(37, 1), b(37, 1);
                if (!set) {
                    a.SetLinePixels_Old(0, 36, 0, true);
                    b.SetLinePixels_Old(0, 36, 0, true);
                }
                a.SetLinePixels(x0, x1, 0, set);
                b.SetLinePixels_Old(x0, x1, 0, set);
                ASSERT_EQ(a.GetBits(), b.GetBits()) << x0 << " " << x1 << " " << set;
                // Checked against the definition as well, since two writers that agree could share
                // a mistake. When clearing, the pixels outside the run must still be set.
                for (int x = 0; x < 37; ++x)
                    ASSERT_EQ(a.GetPixel(x, 0), (x >= x0 && x <= x1) == set) << x0 << " " << x1 << " " << x;
            }
}

TEST(BWMap, DataRunsTakeBitsFromTheRunStart)
{
    BWMap map(10, 1);
    map.SetPixel(4, 0);
    map.SetPixel(9, 0);
    // 0xA5 is 10100101, so columns 3, 5 and 8 are set. The zero bits clear columns 4 and 9, set
    // just before, and the eighth bit falls on column 10 and is dropped.
    map.SetLinePixelsFromData(3, 10, 0, {0xA5, 0x80});
    EXPECT_EQ(Rows(map), "...#.#..#.\n");
    EXPECT_THROW(
        {
            try {
                map.SetLinePixelsFromData(3, 10, 0, {});
            } catch (const std::runtime_error& e) {
                // The inner catch checks the message, then rethrows so that EXPECT_THROW still
                // sees the exception type.
                EXPECT_STREQ(e.what(), "lineData is too small.");
                throw;
            }
        },
        std::runtime_error);
    // Ten pixels need two bytes. The row must be unchanged after the throw, so the length has to
    // be checked before any pixel is written.
    EXPECT_THROW(map.SetLinePixelsFromData(0, 9, 0, {0xFF}), std::runtime_error);
    EXPECT_EQ(Rows(map), "...#.#..#.\n");

    // Unaligned starts, left clipping, and the old per-pixel writer agree.
    const std::vector<uint8_t> data{0x5A, 0xC3, 0x96, 0x0F, 0xF1};
    for (int x0 = -9; x0 < 12; ++x0) {
        BWMap a(29, 1), b(29, 1);
        // The run is 40 pixels, exactly the 5 bytes of data. With x0 = -9, column 0 takes bit 9,
        // the second bit of the second byte.
        a.SetLinePixelsFromData(x0, x0 + 39, 0, data);
        b.SetLinePixelsFromData_Old(x0, x0 + 39, 0, data);
        ASSERT_EQ(a.GetBits(), b.GetBits()) << x0;
        for (int x = std::max(x0, 0); x < 29; ++x) {
            const int k = x - x0;
            ASSERT_EQ(a.GetPixel(x, 0), ((data[k / 8] >> (7 - k % 8)) & 1) != 0) << x0 << " " << x;
        }
    }
    // The old writer only needs data for pixels inside the map.
    BWMap c(4, 1);
    EXPECT_NO_THROW(c.SetLinePixelsFromData_Old(0, 100, 0, {0xF0}));
    EXPECT_EQ(Rows(c), "####\n");
    // The newer writer wants data for the whole run, here 101 pixels or 13 bytes, even though only
    // four are visible.
    EXPECT_THROW(c.SetLinePixelsFromData(0, 100, 0, {0xF0}), std::runtime_error);
}

TEST(BWMap, RowsFromZeroOneData)
{
    BWMap map(5, 2);
    const int values[] = {1, 0, 7, 0};
    // Any nonzero value sets its pixel, as the 7 shows. The end pointer is one past the last
    // value, and the fifth pixel, which has no value, stays clear.
    map.SetLinePixelsFrom01Data(values, values + 4, 1);
    EXPECT_EQ(Rows(map), ".....\n#.#..\n");
}

TEST(BWMap, OnePixelLineKeepsItsEndWhenAsked)
{
    BWMap map(5, 3);
    // With the fifth argument true the end pixel (3, 1) is left off; with false, below, it is
    // drawn.
    map.DrawOnePixelLine(0, 0, 3, 1, true, true);
    EXPECT_EQ(Rows(map), "##...\n..#..\n.....\n");
    map.DrawOnePixelLine(0, 0, 3, 1, false, true);
    EXPECT_TRUE(map.GetPixel(3, 1));
    // A line whose start is its end still draws its one pixel, even with the end left off.
    map.DrawOnePixelLine(4, 2, 4, 2, true, true);
    EXPECT_TRUE(map.GetPixel(4, 2));

    BWMap poly(6, 6);
    const PointI pts[] = {{0, 0}, {5, 0}, {5, 5}};
    poly.DrawPolyline(pts, 3, true);
    // Six pixels across and six down share the corner (5, 0), which makes 11.
    EXPECT_EQ(CountSet(poly), 11);
    // Passing false clears pixels, so if a single point drew anything the count would fall to 10.
    poly.DrawPolyline(pts, 1, false);
    EXPECT_EQ(CountSet(poly), 11);
}

TEST(BWMap, NoGapPolylineCoversBothWalkDirections)
{
    const PointI pts[] = {{0, 0}, {7, 3}};
    BWMap one(8, 4), both(8, 4);
    one.DrawPolyline(pts, 2, true);
    both.DrawPolylineNoGap(pts, 2, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // Only a superset is required: the second map may hold extra pixels, but must not lose
            // one that the single walk draws.
            if (one.GetPixel(x, y)) {
                EXPECT_TRUE(both.GetPixel(x, y));
            }
        }
    EXPECT_GE(CountSet(both), CountSet(one));
}

TEST(BWMap, ThickenedLineFillsABandAroundTheSegment)
{
    BWMap map(20, 20);
    // Unlike DrawOnePixelLine, a segment of zero length draws nothing here, whatever its
    // thickness.
    map.DrawThickenedLine(5, 5, 5, 5, 4.0, true);
    EXPECT_EQ(CountSet(map), 0);

    map.DrawThickenedLine(2, 10, 17, 10, 5.0, true);
    // A horizontal band 5 pixels high, centred on row 10.
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(map.GetPixel(10, y), y >= 8 && y <= 12) << y;
    for (int x = 2; x <= 17; ++x)
        EXPECT_TRUE(map.GetPixel(x, 10));

    BWMap diag(30, 30);
    diag.DrawThickenedLine(5, 5, 24, 20, 3.0, true);
    // The band ends square to the segment, so away from the ends every pixel of the
    // centre line lies inside it with a neighbour across it.
    BWMap centre(30, 30);
    centre.DrawOnePixelLine(5, 5, 24, 20, false, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 7; x < 23; ++x)
            if (centre.GetPixel(x, y)) {
                EXPECT_TRUE(diag.GetPixel(x, y)) << x << "," << y;
                EXPECT_TRUE(diag.GetPixel(x, y - 1) || diag.GetPixel(x, y + 1));
            }
}

TEST(BWMap, RectanglesAndEllipses)
{
    BWMap map(8, 8);
    // The corners come in reverse order and must be sorted; both are inclusive.
    map.DrawFilledRectangle(5, 5, 2, 3);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(map.GetPixel(x, y), x >= 2 && x <= 5 && y >= 3 && y <= 5);
    }

    BWMap frame(6, 5);
    frame.DrawRectangle(1, 1, 4, 3, 1.0);
    EXPECT_EQ(Rows(frame), "......\n.####.\n.#..#.\n.####.\n......\n");

    BWMap column(4, 7);
    // A box from column 0 to 1 narrows to the single column 0, while rows 0 to 5 are all kept.
    column.DrawEllipse(0, 0, 1, 5);
    EXPECT_EQ(Rows(column), "#...\n#...\n#...\n#...\n#...\n#...\n....\n");
    BWMap dot(4, 4);
    dot.DrawEllipse(2, 2, 2, 2);
    EXPECT_EQ(Rows(dot), "....\n....\n..#.\n....\n");
    dot.DrawFilledEllipse(0, 0, 0, 0);
    EXPECT_TRUE(dot.GetPixel(0, 0));

    BWMap ring(11, 11);
    ring.DrawEllipse(0, 0, 10, 10);
    EXPECT_TRUE(ring.GetPixel(5, 0));
    EXPECT_TRUE(ring.GetPixel(0, 5));
    EXPECT_FALSE(ring.GetPixel(5, 5));

    BWMap disc(11, 11);
    disc.DrawFilledEllipse(0, 0, 10, 10);
    // A circle of diameter 10 has an area of about 78.5, so 60 leaves room for rounding at the
    // edge yet rejects a bare outline.
    EXPECT_EQ(CountSet(disc) > 60, true);
    for (int y = 0; y <= 10; ++y)
        EXPECT_TRUE(disc.GetPixel(5, y)) << y;
    EXPECT_FALSE(disc.GetPixel(0, 0));
}

TEST(BWMap, FilledEllipseOfHeightZeroIsOneRow)
{
    // The row-width formula divides by the half height, which is 0 here.
    BWMap map(8, 3);
    map.DrawFilledEllipse(1, 1, 6, 1);
    EXPECT_EQ(Rows(map), "........\n.######.\n........\n");
}

TEST(BWMap, FilledPolygonFillsTheInside)
{
    BWMap map(10, 10);
    // Two points enclose no area, so not even the line between them is drawn.
    const PointI two[] = {{0, 0}, {9, 9}};
    map.DrawFilledPolygon(two, 2, EDrawFilledPolygonGapHandling(0), true, true);
    EXPECT_EQ(CountSet(map), 0);

    const PointI square[] = {{2, 2}, {7, 2}, {7, 7}, {2, 7}};
    map.DrawFilledPolygon(square, 4, EDrawFilledPolygonGapHandling(0), true, true);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(map.GetPixel(x, y), x >= 2 && x <= 7 && y >= 2 && y <= 7) << x << "," << y;
    // Drawing with false under the other gap setting must erase all 36 pixels of the square, so it
    // has to reach the same border pixels.
    map.DrawFilledPolygon(square, 4, EDrawFilledPolygonGapHandling(1), false, true);
    EXPECT_EQ(CountSet(map), 0);
}
