/*
 * Saves small designs as SHV bytes, checks those bytes against hand-worked values, and loads them
 * back, also wrapped in DXW layouts. Coordinates are tenths of a millimetre, and a picture pixel
 * covers ten of them. Records count y upwards while the file's stitch words count it downwards, so
 * signs flip on the way out and back. The picture tests compare the fast drawing with a plain
 * point-by-point rule over seeded random paths, which keeps failures repeatable. Most file tests
 * find their place through the helper that skips the name and picture, whose lengths vary.
 */
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/ShvFile.h"
#include "StitchFormats/ShvImage.h"
#include "StitchFormats/ThreadChartColours.h"

#include "StitchFormatsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace StitchFormatsTest;
namespace ShvNs = QorSoftware::Shv;

namespace {

std::vector<std::uint8_t> SaveShv(const std::vector<CStitch>& records, const std::vector<unsigned>& colours,
                                  const std::string& filename = "/home/user/Designs/rose.shv", int expected = SaveOk)
{
    // The design goes through the public save with the file name as an option. An empty name
    // leaves the option unset, a case the save refuses, and a save that opened no stream yields an
    // empty vector instead of a read from a missing one.
    CStitches store(1);
    Fill(store, records, colours);
    MemoryRetriever out;
    CustomSaveInformation options(false);
    if (!filename.empty())
        options.SetS("Filename", filename);
    EXPECT_EQ(store.Save(out, Format::Shv, &options, nullptr), expected);
    return out.streams.empty() ? std::vector<std::uint8_t>{} : out.Bytes();
}

int LoadAs(const std::vector<std::uint8_t>& bytes, Format f, CStitches& store, DesignInfo* infoOut = nullptr)
{
    Archivers::MemoryStreamRW in(bytes);
    DesignDecodingSupport support;
    DesignInfo info;
    // The result code is returned unchecked so that callers can test refusals too, and the design
    // information is copied out whatever the result.
    const int r = store.Load(in, f, support, info);
    if (infoOut)
        *infoOut = info;
    return r;
}

// Offset of the colour count: signature, name, short picture header and picture.
size_t HeaderAt(const std::vector<std::uint8_t>& b)
{
    // Byte 86 holds the name's length, so the picture header starts right after the name: for
    // "rose" at 87 + 4 = 91.
    const size_t l = b[86];
    const size_t at = 87 + l;
    // Two 0xFF bytes mark the long header of 15 bytes, with width and height as big-endian 16-bit
    // words. Otherwise each takes one byte and the header is 6 bytes long.
    if (b[at] == 0xFF && b[at + 1] == 0xFF) {
        const size_t w = (b[at + 3] << 8) | b[at + 4], h = (b[at + 5] << 8) | b[at + 6];
        return at + 15 + w * ((h + 1) / 2);
    }
    // Two rows share a byte, so an odd height rounds up. A 10 x 5 picture after the name "rose"
    // gives 91 + 6 + 10 * 3 = 127.
    return at + 6 + b[at] * ((b[at + 1] + 1) / 2);
}

std::vector<CStitch> Square(int half)
{
    return {{kStitchJump, static_cast<std::int8_t>(-half), static_cast<std::int8_t>(-half)},
            {kStitchNormal, 0, 0}, {kStitchNormal, static_cast<std::int8_t>(2 * half), 0},
            {kStitchNormal, 0, static_cast<std::int8_t>(2 * half)}, {kStitchEnd, 0, 0}};
}

// Repeats a move to cover long distances.
void Repeat(std::vector<CStitch>& r, std::uint8_t type, int dx, int dy, int n)
{
    for (int i = 0; i < n; ++i)
        r.push_back({type, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
}

} // namespace

TEST(ShvImage, SizesAndBytesPerRow)
{
    ShvNs::CShvImage image;
    // The row sizes fit one bit per pixel rounded up to 16-bit words: 20 bits need three bytes and
    // get four, 8 bits need one and get two. They are separate from the picture bytes in the file,
    // which take half a byte per pixel.
    EXPECT_EQ(image.Create(26, 10), 4);
    EXPECT_EQ(image.Create(20, 4), 4);
    EXPECT_EQ(image.Create(8, 4), 2);
    // A design 25.3 mm wide and 10 mm high: 26 x 10 pixels, 130 picture bytes.
    CStitches store(1);
    // One record holds a move of at most 127, so the width of 253 is made of 120 + 120 + 13. Sizes
    // round up: 253 becomes 26 pixels, while 100 is exactly 10. The file's picture is then 26 * 5
    // = 130 bytes.
    Fill(store, {{kStitchNormal, 0, 0}, {kStitchNormal, 120, 50}, {kStitchNormal, 120, 50},
                 {kStitchNormal, 13, 0}, {kStitchEnd, 0, 0}},
         {GetBrennRGB(12)});
    image.DrawImage(store);
    EXPECT_EQ(image.Width(), 26);
    EXPECT_EQ(image.Height(), 10);
    EXPECT_EQ(image.BytesPerRow(), 4);
    std::vector<std::uint8_t> bytes;
    image.AppendTo(bytes);
    EXPECT_EQ(bytes.size(), 130u);
    // White (Brennmark 12) draws with value 2; the first point lies at pixel (0, 0).
    EXPECT_EQ(image.GetPixel(0, 0), 2);
    EXPECT_EQ(bytes[0] >> 4, 2);
}

TEST(ShvImage, OddHeightKeepsRowHInTheLastLowNibble)
{
    ShvNs::CShvImage image;
    image.Create(2, 3);
    // The clip rectangle includes row H and column W, one beyond the nominal size. With H = 3, row
    // 3 shares a byte with row 2 and so reaches the file.
    image.SetPixel(0, 3, 9); // row H, inside the clip rectangle
    image.SetPixel(1, 4, 9); // outside
    std::vector<std::uint8_t> bytes;
    image.AppendTo(bytes);
    ASSERT_EQ(bytes.size(), 4u);
    // Bytes run column by column, two rows to a byte with the even row in the high nibble. Column
    // 0 takes bytes 0 and 1, and row 3 is the low nibble of byte 1.
    EXPECT_EQ(bytes[1], 0x09);
    EXPECT_EQ(image.GetPixel(1, 4), 0);
    // W a multiple of 16: column W still has its own room.
    image.Create(16, 2);
    // Without spare room, column 16 of row 0 would fall on the first pixel of row 1, which is why
    // (0, 1) is checked as well.
    image.SetPixel(16, 0, 5);
    EXPECT_EQ(image.GetPixel(16, 0), 5);
    EXPECT_EQ(image.GetPixel(0, 1), 0);
}

TEST(ShvImage, JumpAnglesAndLineRule)
{
    // The angle is measured at the middle point between its two neighbours: running straight on
    // gives 179 and turning back gives 0, so a small value means a sharp turn.
    EXPECT_EQ(ShvNs::CShvImage::GetJumpAngle(0, 0, 10, 0, 20, 0), 179);
    EXPECT_EQ(ShvNs::CShvImage::GetJumpAngle(0, 0, 10, 0, 0, 0), 0);
    const int right = ShvNs::CShvImage::GetJumpAngle(0, 0, 10, 0, 10, 10);
    EXPECT_TRUE(right == 90 || right == 89) << right;
    std::vector<std::pair<int, int>> points;
    // The rule steps a diagonal's y before the point is reported, so the line to (3, 3) ends at
    // (3, 4). It still reports one point more than the longer distance, and a line of no length
    // reports its single point.
    ShvNs::ForEachLinePoint(0, 0, 3, 3, [&](int x, int y) { points.emplace_back(x, y); });
    EXPECT_EQ(points, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
    points.clear();
    ShvNs::ForEachLinePoint(5, 5, 5, 5, [&](int x, int y) { points.emplace_back(x, y); });
    EXPECT_EQ(points, (std::vector<std::pair<int, int>>{{5, 5}}));
}

TEST(ShvImage, ShortStraightJumpRunsBetweenSharpTurnsAreDrawn)
{
    // A stitch path that turns back sharply, runs on straight through two jumps and
    // turns back again: the jumps are drawn like stitches.
    std::vector<ShvNs::Jump> j = {{0, 0, kStitchNormal},   {100, 0, kStitchNormal}, {0, 1, kStitchJump},
                                  {-100, 2, kStitchJump}, {-200, 3, kStitchNormal}, {0, 4, kStitchNormal},
                                  {100, 5, kStitchNormal}, {100, 5, kStitchEnd}};
    // The end record is not counted in the 7, but it must be there, because the angle at the last
    // counted record needs a point after it. Here the turn at (100, 0) is close to 0 degrees, the
    // two jumps run on at about 179, and the turn at (-200, 3) is close to 0 again.
    ShvNs::CShvImage::ProcessJumps(j.data(), 7);
    EXPECT_EQ(j[2].type, kStitchNormal);
    EXPECT_EQ(j[3].type, kStitchNormal);
    // A jump with right-angle turns around it stays a jump.
    std::vector<ShvNs::Jump> k = {{0, 0, kStitchNormal}, {10, 0, kStitchNormal}, {10, 10, kStitchJump},
                                  {20, 10, kStitchNormal}, {20, 20, kStitchNormal}, {20, 20, kStitchEnd}};
    // The angle at the jump's own point (10, 10) is about 90, too far from straight for a run to
    // start there.
    ShvNs::CShvImage::ProcessJumps(k.data(), 5);
    EXPECT_EQ(k[2].type, kStitchJump);
}

TEST(ShvImage, StitchLinesOfEveryLengthAndPlaceMatchTheLineRule)
{
    // Moves of 0 to 12 pixels in every direction, many running along or off the edges.
    std::mt19937 rng(4);
    std::vector<CStitch> records;
    for (int i = 0; i < 4000; ++i) {
        // A third of the moves reach 125, about 12 pixels, and the others 55, so that short and
        // long lines both occur often.
        const int reach = i % 3 == 0 ? 125 : 55;
        records.push_back({kStitchNormal, static_cast<std::int8_t>(static_cast<int>(rng() % (2 * reach + 1)) - reach),
                           static_cast<std::int8_t>(static_cast<int>(rng() % (2 * reach + 1)) - reach)});
    }
    records.push_back({kStitchEnd, 0, 0});
    CStitches store(1);
    Fill(store, records, {GetBrennRGB(5)});
    ShvNs::CShvImage image;
    image.DrawImage(store);
    // The same lines one by one through the clipped line rule.
    ShvNs::CShvImage expected;
    expected.Create(image.Width(), image.Height());
    const int value = ShvNs::CShvImage::GetMachineColour(GetBrennRGB(5));
    // The picture's origin is the design's lowest corner, so the path starts at the distance of
    // the origin from that corner.
    int x = std::abs(store.GetMinX()), y = std::abs(store.GetMinY());
    for (const CStitch& r : records) {
        // Points round to the nearest pixel, unlike the picture's size: 244 gives 24 and 245 gives
        // 25. Both ends are rounded from the running sum, so rounding errors do not add up along
        // the path.
        const int px = (x + 5) / 10, py = (y + 5) / 10;
        x += r.dx;
        y += r.dy;
        expected.DrawLine(px, py, (x + 5) / 10, (y + 5) / 10, value);
    }
    std::vector<std::uint8_t> got, want;
    image.AppendTo(got);
    expected.AppendTo(want);
    EXPECT_EQ(got, want);
    // Column W is not part of the bytes written, so its corner pixel has to be compared directly.
    EXPECT_EQ(image.GetPixel(image.Width(), image.Height()), expected.GetPixel(image.Width(), image.Height()));
}

// The limits matter here: a run needs at least 130 degrees to start, more than 130 to go on, and
// at most 45 at either end. Many of the generated turns are exact, where a slightly different
// comparison or rounding would show.
TEST(ShvImage, JumpRunsFollowTheAngleRuleAtAndNearItsLimits)
{
    // The rule as the angles state it, against paths full of exact 45, 90, 135 and 180
    // degree turns and collinear jump runs.
    const auto reference = [](std::vector<ShvNs::Jump> j, int n) {
        const auto angle = [&](int p, int q, int r) {
            return ShvNs::CShvImage::GetJumpAngle(j[p].x, j[p].y, j[q].x, j[q].y, j[r].x, j[r].y);
        };
        // The scan starts at 2 because the turn before a jump needs two earlier points. A run
        // begins at a jump that the path passes nearly straight and that follows a sharp turn.
        for (int a = 2; a < n;) {
            if (j[a].type != kStitchJump || angle(a - 1, a, a + 1) < 130 || angle(a - 2, a - 1, a) > 45) {
                ++a;
                continue;
            }
            int m = 0, t = 0;
            bool end = false;
            // The run grows by m while the path stays nearly straight, whatever the types of the
            // records it passes. If it comes to the end of the path without a closing turn it is
            // left as it was.
            for (;; ++m) {
                if (a + m + 1 >= n - 1) {
                    end = true;
                    break;
                }
                if ((t = angle(a + m, a + m + 1, a + m + 2)) <= 130)
                    break;
            }
            // At most three records are turned into stitches, and only if the closing turn is
            // sharp as well. With a = 2 and m = 1, records 2 and 3 are drawn.
            if (!end && m + 1 <= 3 && t < 46)
                for (int k = a; k <= a + m; ++k)
                    j[k].type = kStitchNormal;
            // The scan goes on behind the closing turn, also when the run was too long or was not
            // closed, so no second run can start inside the first. After a = 2 and m = 1 it
            // continues at 5.
            a += m + 2;
        }
        return j;
    };
    std::mt19937 rng(9);
    int drawn = 0;
    for (int t = 0; t < 20000; ++t) {
        const int n = 3 + static_cast<int>(rng() % 12);
        // A range of 3 makes points coincide and exact angles frequent, while 400 gives long moves
        // in nearly arbitrary directions.
        const int range = t % 3 == 0 ? 3 : t % 3 == 1 ? 20 : 400;
        std::vector<ShvNs::Jump> j(static_cast<size_t>(n) + 1);
        int x = 0, y = 0;
        for (int i = 0; i < n; ++i) {
            // The turns below are built from the previous move. Until two points exist, a move of
            // (1, 0) stands in for it, and the first record takes the random branch as its
            // starting point.
            const int lx = i > 1 ? j[i - 1].x - j[i - 2].x : 1, ly = i > 1 ? j[i - 1].y - j[i - 2].y : 0;
            switch (i > 0 ? rng() % 5 : 4) {
            case 0: x += lx, y += ly; break;           // straight on
            case 1: x -= ly, y += lx; break;           // a right angle
            // After (1, 0) this gives (1, -1), which leaves an angle of 135 degrees at the point
            // between them, just above the limit of 130.
            case 2: x += lx + ly, y += ly - lx; break; // 45 degrees
            case 3: x -= lx, y -= ly; break;           // straight back
            default:
                x += static_cast<int>(rng() % (2 * range + 1)) - range;
                y += static_cast<int>(rng() % (2 * range + 1)) - range;
            }
            j[i] = {x, y, static_cast<std::uint8_t>(rng() % 3 ? kStitchJump : kStitchNormal)};
        }
        // One record more than n is kept for the angle at the last one. It repeats the last point,
        // so no new direction is added.
        j[n] = {x, y, kStitchEnd};
        const std::vector<ShvNs::Jump> before = j, want = reference(j, n);
        ShvNs::CShvImage::ProcessJumps(j.data(), n);
        for (int i = 0; i <= n; ++i) {
            ASSERT_EQ(j[i].type, want[i].type) << "path " << t << " record " << i;
            drawn += before[i].type == kStitchJump && j[i].type == kStitchNormal;
        }
    }
    // Both sides would also agree if no jump were ever changed, so at least one must have been.
    EXPECT_GT(drawn, 0);
}

TEST(ShvImage, PictureOfJumpsAndColourChangesIsTheRuleDrawnPointByPoint)
{
    // Paths of stitches, jump runs and colour changes that turn straight on, back and
    // at right and 45 degree angles, drawn against ProcessJumps and the clipped line
    // rule, one point at a time; some run off the picture their sizes gave.
    std::mt19937 rng(17);
    int drawn = 0;
    for (int t = 0; t < 300; ++t) {
        const int n = 20 + static_cast<int>(rng() % 400);
        const int range = t % 3 == 0 ? 6 : t % 3 == 1 ? 40 : 127;
        std::vector<CStitch> records;
        int lx = 1, ly = 0, colours = 1;
        for (int i = 0; i < n; ++i) {
            int dx = lx, dy = ly;
            switch (rng() % 6) {
            case 0: break;                             // straight on
            case 1: dx = -ly, dy = lx; break;          // a right angle
            case 2: dx = lx + ly, dy = ly - lx; break; // 45 degrees
            case 3: dx = -lx, dy = -ly; break;         // straight back
            default:
                dx = static_cast<int>(rng() % (2 * range + 1)) - range;
                dy = static_cast<int>(rng() % (2 * range + 1)) - range;
            }
            // The 45 degree turn lengthens the move each time it is taken, so it has to be cut
            // back to what a record holds.
            dx = std::clamp(dx, -127, 127);
            dy = std::clamp(dy, -127, 127);
            const unsigned kind = rng() % 10;
            const std::uint8_t type = kind < 4 ? kStitchJump : kind == 4 ? kStitchColour : kStitchNormal;
            colours += type == kStitchColour;
            records.push_back({type, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
            // A zero move has no direction. Keeping the last real one lets the next turn still be
            // straight on, square or back.
            if (dx != 0 || dy != 0)
                lx = dx, ly = dy;
        }
        records.push_back({kStitchEnd, 0, 0});
        std::vector<unsigned> palette;
        for (int c = 0; c < colours; ++c)
            palette.push_back(GetBrennRGB(1 + static_cast<int>(rng() % (NumBrennCols - 1))));
        CStitches store(1);
        if (t % 4 == 3) {
            // Sized by the first part only: the rest runs off the picture and is clipped.
            std::vector<CStitch> part(records.begin(), records.begin() + static_cast<long>(records.size() / 3));
            part.push_back({kStitchEnd, 0, 0});
            Fill(store, part, palette);
            store.AssignRecords(records);
        } else {
            Fill(store, records, palette);
        }
        ShvNs::CShvImage image;
        image.DrawImage(store);

        const int count = static_cast<int>(records.size());
        std::vector<ShvNs::Jump> j(static_cast<size_t>(count) + 1);
        // From here the expected picture is built without DrawImage, from positions measured from
        // the same corner, with one extra record for the last angle.
        int x = std::abs(store.GetMinX()), y = std::abs(store.GetMinY());
        const int startX = x, startY = y;
        for (int i = 0; i < count; ++i) {
            x += records[i].dx;
            y += records[i].dy;
            j[i] = {x, y, records[i].type};
        }
        j[count] = {x, y, kStitchEnd};
        ShvNs::CShvImage::ProcessJumps(j.data(), count);
        for (int i = 0; i < count; ++i)
            drawn += records[i].type != j[i].type;
        ShvNs::CShvImage expected;
        expected.Create(image.Width(), image.Height());
        // The first colour is in force from the start, so u points at the second, and each colour
        // record takes the next one.
        int value = ShvNs::CShvImage::GetMachineColour(palette[0]), u = 1;
        int px = (startX + 5) / 10, py = (startY + 5) / 10;
        for (int i = 0; i < count; ++i) {
            const int qx = (j[i].x + 5) / 10, qy = (j[i].y + 5) / 10;
            // The new colour is taken before the line is drawn, so a colour record that also moves
            // draws its line in the new colour.
            if (j[i].type == kStitchColour)
                value = ShvNs::CShvImage::GetMachineColour(palette[u++]);
            // Only jumps stay undrawn; colour and end records draw their lines like stitches.
            // ProcessJumps has run by now, so jumps it changed are drawn too.
            if (j[i].type != kStitchJump)
                ShvNs::ForEachLinePoint(px, py, qx, qy, [&](int ax, int ay) { expected.SetPixel(ax, ay, value); });
            // The start of the next line moves on after an undrawn jump too; otherwise the
            // following stitch would be drawn across the gap.
            px = qx;
            py = qy;
        }
        std::vector<std::uint8_t> got, want;
        image.AppendTo(got);
        expected.AppendTo(want);
        ASSERT_EQ(got, want) << "path " << t;
        // Row H and column W lie within the clip rectangle but are not fully covered by the bytes
        // compared above, so both edges are read pixel by pixel.
        for (int ax = 0; ax <= image.Width(); ++ax)
            ASSERT_EQ(image.GetPixel(ax, image.Height()), expected.GetPixel(ax, image.Height())) << "path " << t;
        for (int ay = 0; ay <= image.Height(); ++ay)
            ASSERT_EQ(image.GetPixel(image.Width(), ay), expected.GetPixel(image.Width(), ay)) << "path " << t;
        // The end point is the path's last position, rounded like the others and not clipped, even
        // where the path has left the picture.
        EXPECT_EQ(image.EndColumn(), (x + 5) / 10);
        EXPECT_EQ(image.EndRow(), (y + 5) / 10);
    }
    EXPECT_GT(drawn, 100);
}

TEST(ShvFiles, HoopTypeFollowsSizeAndName)
{
    CStitches store(1);
    Fill(store, Square(175), {0});
    // The same design gives two different codes, so the name takes part in the choice beside the
    // size.
    EXPECT_EQ(ShvNs::GetShvHoopType(store, "p2rose"), 0x72);
    EXPECT_EQ(ShvNs::GetShvHoopType(store, "rose"), 0x10);
    std::vector<CStitch> big = {{kStitchNormal, 0, 0}};
    Repeat(big, kStitchJump, -125, 0, 5);
    Repeat(big, kStitchJump, 0, -125, 12);
    Repeat(big, kStitchNormal, 125, 0, 10);
    Repeat(big, kStitchNormal, -5, 0, 10);
    Repeat(big, kStitchNormal, 0, 125, 24);
    big.push_back({kStitchEnd, 0, 0});
    const auto bytes = SaveShv(big, {0}, "P1tall.shv");
    const size_t at = 87 + bytes[86];
    // 145 x 300 mm: the long picture header.
    EXPECT_EQ(bytes[at], 0xFF);
    EXPECT_EQ(bytes[at + 1], 0xFF);
    EXPECT_EQ(bytes[at + 2], 0x01);
    EXPECT_EQ(bytes[HeaderAt(bytes) + 4], 0xB7);
}

TEST(ShvFiles, JumpRunsBecomeOneLongJumpAndReadBackInPieces)
{
    // The three jumps of 60 and the stitch of 5 after them merge into one move of 185, or 0xB9.
    // The pair 10 and -10 adds up to nothing and leaves only the stitch (1, 1).
    const auto bytes = SaveShv({{kStitchNormal, 0, 0}, {kStitchJump, 60, 0}, {kStitchJump, 60, 0},
                                {kStitchJump, 60, 0}, {kStitchNormal, 5, 0}, {kStitchJump, 10, 0},
                                {kStitchJump, -10, 0}, {kStitchNormal, 1, 1}, {kStitchEnd, 0, 0}},
                               {0x0000FF});
    // Name: the file's name without folder or extension.
    EXPECT_EQ(bytes[86], 4);
    EXPECT_EQ(std::string(bytes.begin() + 87, bytes.begin() + 91), "rose");
    const size_t o = HeaderAt(bytes);
    // Total words: stitch, long jump (4) and the needle point it lands on, stitch (the
    // zero run adds nothing).
    EXPECT_EQ(bytes[o + 18], 7);
    // The stitch words follow the 19 header bytes and one colour record of 14 bytes.
    const size_t stitches = o + 19 + 14;
    const std::vector<std::uint8_t> expected = {0x00, 0x00,                          // stitch (0, 0)
                                                0x80, 0x01, 0x00, 0xB9, 0x00, 0x00, // long jump x 185
                                                0x80, 0x02,                          //
                                                0x00, 0x00,                          // needle point there
                                                0x01, 0xFF};                         // stitch (1, -1 down)
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(stitches), bytes.end()), expected);

    CStitches back(1);
    DesignInfo info;
    ASSERT_EQ(LoadAs(bytes, Format::Shv, back, &info), LoadOk);
    // The move of 185 comes back as 80 + 80 + 25. Its last piece is the stitch that lands, so the
    // needle point written after the jump adds no second record.
    EXPECT_EQ(Records(back),
              (std::vector<CStitch>{{kStitchNormal, 0, 0}, {kStitchJump, 80, 0}, {kStitchJump, 80, 0},
                                    {kStitchNormal, 25, 0}, {kStitchNormal, 1, 1}, {kStitchEnd, 0, 0}}));
    ExpectMeasuresOfRecords(back);
    ASSERT_TRUE(info.designName.has_value());
    EXPECT_EQ(*info.designName, L"rose");
}

TEST(ShvFiles, JumpsWithoutLandingFillTheirWholeRoom)
{
    // Single jumps between trims and colour changes, the last one ending the design:
    // ten bytes for every two records, the most the stitch words take.
    std::vector<CStitch> records{{kStitchNormal, 0, 0}};
    // Each jump takes 8 bytes: two for the opening mark, four for x and y, two for the closing
    // mark. A trim takes 2. Five of the 500 separators are colour changes, which gives six colours
    // and 495 trims.
    for (int i = 0; i < 500; ++i) {
        records.push_back({kStitchJump, static_cast<std::int8_t>(i % 2 ? 10 : -10), 3});
        records.push_back({i % 100 == 99 ? kStitchColour : kStitchTrim, 0, 0});
    }
    records.push_back({kStitchJump, 5, 5});
    records.push_back({kStitchEnd, 0, 0});
    const auto bytes = SaveShv(records, std::vector<unsigned>(6, 0x0000FF));
    const size_t o = HeaderAt(bytes);
    ASSERT_EQ(bytes[o], 6);
    const size_t words = o + 19 + 14 * 6;
    // Colour changes take no stitch words, since the block counts in the colour records already
    // divide them. The first 2 are the opening stitch and the last 8 the final jump.
    ASSERT_EQ(bytes.size(), words + 2 + 500 * 8 + 495 * 2 + 8);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 8, bytes.end()),
              (std::vector<std::uint8_t>{0x80, 0x01, 0x00, 0x05, 0xFF, 0xFB, 0x80, 0x02}));
}

TEST(ShvFiles, ColourRecordsCountTheirBlocksWords)
{
    const unsigned red = GetBrennRGB(13);
    const auto bytes = SaveShv({{kStitchNormal, 0, 0}, {kStitchNormal, 10, 0}, {kStitchColour, 0, 0},
                                {kStitchNormal, 0, 10}, {kStitchTrim, 0, 0}, {kStitchNormal, 3, 3},
                                {kStitchEnd, 0, 0}},
                               {0, red});
    // Colour records are 14 bytes each, so the second starts at o + 19 + 14 = o + 33. Its word
    // count includes the trim, and the counts 2 and 3 add up to the header's 5.
    const size_t o = HeaderAt(bytes);
    EXPECT_EQ(bytes[o], 2);                                                           // R
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + o + 1, bytes.begin() + o + 4), // fixed bytes
              (std::vector<std::uint8_t>{0xC4, 0x28, 0x00}));
    EXPECT_EQ(bytes[o + 18], 5);          // total words
    EXPECT_EQ(bytes[o + 19 + 3], 2);      // block 0: two stitches
    EXPECT_EQ(bytes[o + 33 + 3], 3);      // block 1: stitch, trim, stitch
    EXPECT_EQ(bytes[o + 33 + 4], 33);     // card index of Brennmark 13
    EXPECT_EQ(bytes[o + 33 + 11], 10);    // block 1 starts at x 10
    CStitches back(1);
    ASSERT_EQ(LoadAs(bytes, Format::Shv, back), LoadOk);
    EXPECT_EQ(back.GetNumberColours(), 2);
}

TEST(ShvFiles, ManufacturerZeroTakesTheCardColour)
{
    auto bytes = SaveShv({{kStitchNormal, 0, 0}, {kStitchNormal, 10, 0}, {kStitchEnd, 0, 0}}, {0});
    const size_t o = HeaderAt(bytes);
    // Byte 4 of a colour record is the card index and byte 5 the chart number plus one. With 0 in
    // byte 5 no chart is named, and the reader falls back on card 33, Brennmark 13.
    bytes[o + 19 + 4] = 33;
    bytes[o + 19 + 5] = 0;
    CStitches back(1);
    ASSERT_EQ(LoadAs(bytes, Format::Shv, back), LoadOk);
    EXPECT_EQ(back.GetColour(0), GetBrennRGB(13));
}

TEST(ShvFiles, RefusalsAndDamagedFiles)
{
    SaveShv({{kStitchNormal, 1, 0}, {kStitchEnd, 0, 0}}, {0}, "", SaveCannotWrite);
    std::vector<CStitch> many = {{kStitchNormal, 1, 0}};
    std::vector<unsigned> colours = {0};
    // 256 changes make 257 colours, more than the one-byte colour count can hold.
    for (int i = 0; i < 256; ++i) {
        many.push_back({kStitchColour, 0, 0});
        many.push_back({kStitchNormal, 1, 0});
        colours.push_back(0);
    }
    many.push_back({kStitchEnd, 0, 0});
    SaveShv(many, colours, "many.shv", SaveCannotWrite);

    const auto good = SaveShv({{kStitchNormal, 0, 0}, {kStitchNormal, 10, 0}, {kStitchEnd, 0, 0}}, {0});
    // The cuts fall inside the signature block, inside the name, inside the 19 header bytes, and
    // one byte into the colour record.
    for (size_t cut : {size_t(50), size_t(90), HeaderAt(good) + 10, HeaderAt(good) + 20}) {
        CStitches s(1);
        EXPECT_EQ(LoadAs(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)), Format::Shv, s),
                  LoadCorrupt)
            << cut;
    }
    // A block word count far beyond the bytes present stops at the end of the file.
    auto huge = good;
    const size_t o = HeaderAt(huge);
    // This is the top byte of the big-endian count, so it now claims 0x7F000003 words. The load
    // must still succeed with the stitches that are there and close them with an end record.
    huge[o + 19] = 0x7F;
    CStitches s(1);
    ASSERT_EQ(LoadAs(huge, Format::Shv, s), LoadOk);
    EXPECT_EQ(Records(s).back().type, kStitchEnd);
}

namespace {

// A Dxw layout of SHV images, each with its placement record.
struct Placed {
    std::vector<std::uint8_t> shv;
    std::uint8_t flags = 0;
    int x = 0, y = 0;
    // Scales are changes in percent: 0 keeps the size, -50 halves it and 100 doubles it.
    int xScale = 0, yScale = 0;
};

std::vector<std::uint8_t> MakeDxw(const std::vector<Placed>& designs)
{
    std::vector<std::uint8_t> b(86, 0);
    b.push_back(3);
    b.insert(b.end(), {'L', 'a', 'y'});
    b.insert(b.end(), 9, 0);
    b.push_back(static_cast<std::uint8_t>(designs.size()));
    // The layout starts with 86 + 1 + 3 + 9 + 1 = 100 bytes, so the address table begins at 100.
    // It is reserved first and filled in as each design's place becomes known.
    const size_t table = b.size();
    b.insert(b.end(), 4 * designs.size(), 0);
    for (size_t i = 0; i < designs.size(); ++i) {
        // The address is that of the 7-byte placement record, not of the SHV data behind it. With
        // one design the record is at 104 and the data at 111.
        const auto a = static_cast<std::uint32_t>(b.size());
        for (int k = 0; k < 4; ++k)
            b[table + 4 * i + static_cast<size_t>(k)] = static_cast<std::uint8_t>(a >> (24 - 8 * k));
        const Placed& d = designs[i];
        b.push_back(d.flags);
        b.push_back(static_cast<std::uint8_t>(d.x >> 8));
        b.push_back(static_cast<std::uint8_t>(d.x));
        b.push_back(static_cast<std::uint8_t>(d.y >> 8));
        b.push_back(static_cast<std::uint8_t>(d.y));
        b.push_back(static_cast<std::uint8_t>(d.xScale));
        b.push_back(static_cast<std::uint8_t>(d.yScale));
        b.insert(b.end(), d.shv.begin(), d.shv.end());
    }
    return b;
}

// The two moves differ in length and direction, so a mirrored, turned or wrongly scaled result
// cannot look like the original.
const std::vector<CStitch> kArrow = {{kStitchNormal, 0, 0}, {kStitchNormal, 40, 0}, {kStitchNormal, 0, 20},
                                     {kStitchEnd, 0, 0}};

} // namespace

TEST(DxwFiles, OnePlainDesignLoadsLikeItsShvFile)
{
    const auto shv = SaveShv(kArrow, {0x00FF00});
    CStitches a(1), b(1);
    ASSERT_EQ(LoadAs(shv, Format::Shv, a), LoadOk);
    ASSERT_EQ(LoadAs(MakeDxw({{shv}}), Dxw, b), LoadOk);
    EXPECT_EQ(Records(a), Records(b));
    EXPECT_EQ(a.GetColour(0), b.GetColour(0));
}

TEST(DxwFiles, PlacementTurnsMirrorsAndScales)
{
    const auto shv = SaveShv(kArrow, {0});
    struct Case {
        std::uint8_t flags;
        int xs, ys;
        std::vector<CStitch> expected;
    } cases[] = {
        // Mirrored left to right.
        {0x04, 0, 0, {{kStitchNormal, 0, 0}, {kStitchNormal, -40, 0}, {kStitchNormal, 0, 20}}},
        // Scale -50 halves x, 100 doubles y.
        {0x00, -50, 100, {{kStitchNormal, 0, 0}, {kStitchNormal, 20, 0}, {kStitchNormal, 0, 40}}},
        // A quarter turn swaps the scales: the x byte applies to the turned y.
        {0x01, -50, 0, {{kStitchNormal, 0, 0}, {kStitchNormal, 0, -20}, {kStitchNormal, 20, 0}}},
    };
    for (const Case& c : cases) {
        CStitches s(1);
        ASSERT_EQ(LoadAs(MakeDxw({{shv, c.flags, 0, 0, c.xs, c.ys}}), Dxw, s), LoadOk);
        ExpectMeasuresOfRecords(s);
        auto records = Records(s);
        // The end record is dropped because the expected lists hold only the stitches.
        records.pop_back();
        EXPECT_EQ(records, c.expected) << int(c.flags);
    }
}

TEST(DxwFiles, LaterDesignsStartFromTheEndOfThePreviousOne)
{
    const auto first = SaveShv({{kStitchNormal, 0, 0}, {kStitchNormal, 100, 0}, {kStitchNormal, 100, 0},
                                {kStitchEnd, 0, 0}},
                               {0});
    const auto second = SaveShv({{kStitchNormal, 0, 0}, {kStitchNormal, 5, 0}, {kStitchEnd, 0, 0}}, {0x0000FF});
    CStitches s(1);
    // The first design ends at x 200 and the second is placed at 500, so the move between them is
    // 300, in pieces of 80 + 80 + 80 + 60.
    ASSERT_EQ(LoadAs(MakeDxw({{first, 0, 0, 0}, {second, 0, 500, 0}}), Dxw, s), LoadOk);
    const auto r = Records(s);
    // After the first design's end record: the colour change and the move of 300 right.
    const std::vector<CStitch> tail = {{kStitchEnd, 0, 0},    {kStitchColour, 0, 0}, {kStitchJump, 80, 0},
                                       {kStitchJump, 80, 0},  {kStitchJump, 80, 0},  {kStitchNormal, 60, 0},
                                       {kStitchNormal, 0, 0}, {kStitchNormal, 5, 0}, {kStitchEnd, 0, 0}};
    // Stepping back from the end by the tail's length is only valid if that many records exist.
    ASSERT_GE(r.size(), tail.size());
    EXPECT_EQ(std::vector<CStitch>(r.end() - static_cast<long>(tail.size()), r.end()), tail);
    EXPECT_EQ(s.GetNumberColours(), 2);
    CStitches alone(1);
    ASSERT_EQ(LoadAs(second, Format::Shv, alone), LoadOk);
    // The expected colour comes from loading the same file alone, so the test does not depend on
    // which colour the SHV save picked.
    EXPECT_EQ(s.GetColour(1), alone.GetColour(0));
}

TEST(DxwFiles, EmptyAndTruncatedLayouts)
{
    CStitches empty(1);
    Archivers::MemoryStreamRW in(MakeDxw({}));
    EXPECT_EQ(DxwLoad(empty, in, nullptr), LoadOk);
    EXPECT_EQ(empty.GetCount(), 0);
    const auto layout = MakeDxw({{SaveShv(kArrow, {0})}});
    // The count byte is at 99, so 50 and 98 end before it, and 120 ends nine bytes into the SHV
    // data. The last cut removes just the 14-byte colour record and the 6 bytes of stitch words.
    for (size_t cut : {size_t(50), size_t(98), size_t(120), layout.size() - 20}) {
        CStitches s(1);
        EXPECT_EQ(LoadAs(std::vector<std::uint8_t>(layout.begin(), layout.begin() + static_cast<long>(cut)), Dxw, s),
                  LoadCorrupt)
            << cut;
    }
}

TEST(ShvFiles, FrontMatterAndColourRecordBytes)
{
    // Needle points (0, 0), (100, 0), (100, 50) in Brennmark colour 13.
    const auto bytes = SaveShv({{kStitchNormal, 0, 0}, {kStitchNormal, 100, 0}, {kStitchNormal, 0, 50},
                                {kStitchEnd, 0, 0}},
                               {GetBrennRGB(13)}, "rose.shv");
    const std::string signature = ShvNs::c_pszShvSignature;
    ASSERT_EQ(bytes.size(), 166u); // 86 + 1 + 4 + 6 + 30 + 19 + 14 + 6
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(signature.size())), signature);
    // The signature is padded with zeros up to byte 86, where the name's length stands.
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<long>(signature.size()), bytes.begin() + 86,
                            [](std::uint8_t b) { return b == 0; }));
    const std::vector<std::uint8_t> front = {4, 'r', 'o', 's', 'e', // name length, name
                                             10, 5,                 // W = 10, H = 5 pixels
                                             0, 0,                  // start column, start row
                                             10, 5};                // end column, end row
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 86, bytes.begin() + 97), front);
    const size_t o = 97 + 10 * 3; // picture: W x ceil(H / 2) bytes
    ASSERT_EQ(HeaderAt(bytes), o);
    const std::vector<std::uint8_t> header = {1,                      // R
                                              0xC4, 0x28, 0x00,       //
                                              0x10,                   // hoop type: 40 x 40 mm
                                              0x00, 0x00,             //
                                              0x00, 100, 0x00, 50,    // largest x, largest y (big-endian)
                                              0x00, 0x00, 0x00, 0x00, // smallest x, smallest y
                                              0, 0, 0, 3};            // total words
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(o), bytes.begin() + static_cast<long>(o) + 19),
              header);
    const size_t rec = o + 19;
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(rec), bytes.begin() + static_cast<long>(rec) + 5),
              (std::vector<std::uint8_t>{0, 0, 0, 3, 33})); // word count, card index of Brennmark 13
    // Bytes 5 and 7 to 9 hold the chart and thread number and are not compared here.
    EXPECT_EQ(bytes[rec + 6], 0);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(rec) + 10, bytes.begin() + static_cast<long>(rec) + 14),
              (std::vector<std::uint8_t>{0, 0, 0, 0})); // first block starts at the design's start
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(rec) + 14, bytes.end()),
              (std::vector<std::uint8_t>{0, 0, 100, 0, 0, 0xCE})); // dx, dy down: (0, 0), (100, 0), (0, -50)
}

TEST(ShvFiles, CardIndicesAndBcdThreadNumbers)
{
    // Brennmark index -> card index, and back.
    const int card[29] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 33, 34,
                          35, 19, 36, 20, 37, 21, 38, 22, 41, 25, 42, 26, 43, 27};
    for (int b = 0; b < 29; ++b) {
        EXPECT_EQ(ShvNs::CardCol(b), card[b]) << b;
        // Brennmark 0 is left out of the way back because 0 is also the answer for a card index
        // that matches nothing.
        if (b > 0) {
            EXPECT_EQ(ShvNs::CardToBrennCol(card[b]), b) << b;
        }
    }
    for (int c : {0, 13, 18, 23, 24, 28, 32, 39, 40, 44, -1})
        EXPECT_EQ(ShvNs::CardToBrennCol(c), 0) << c;
    // The last six digits, two per byte, most significant byte first, tens in the high nibble.
    std::uint8_t bcd[3];
    // Three bytes hold six digits, so the leading 1 of 1234567 is lost and reading back gives
    // 234567.
    ShvNs::NumberToBcd(1234567, bcd, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(bcd, bcd + 3), (std::vector<std::uint8_t>{0x23, 0x45, 0x67}));
    EXPECT_EQ(ShvNs::BcdToNumber(bcd, 3), 234567u);
}

TEST(ShvFile, LongMovesSplitWhereTheLineWalkPutsEvery80thPoint)
{
    // The jumps of a long move, found by walking the line as the picture does.
    auto walked = [](int dx, int dy) {
        std::vector<CStitch> out;
        const int tx = dx, ty = -dy;
        const int n = std::max(std::abs(dx), std::abs(dy));
        int lastX = 0, lastY = 0, k = 0;
        QorSoftware::Shv::ForEachLinePoint(0, 0, tx, ty, [&](int x, int y) {
            // The walk reports n + 1 points, with k = 0 at the start. Requiring k < n keeps the
            // end from being split off: a move of 160 gives one jump of 80 and a stitch of 80, not
            // two jumps and an empty stitch.
            if (k > 0 && k % 80 == 0 && k < n) {
                out.push_back(CStitch{kStitchJump, static_cast<std::int8_t>(x - lastX),
                                      static_cast<std::int8_t>(y - lastY)});
                lastX = x;
                lastY = y;
            }
            ++k;
        });
        // The last piece is measured to the target and not to the last walked point, which on a
        // diagonal can lie one beside it. The pieces therefore always add up to the full move.
        out.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(tx - lastX),
                              static_cast<std::int8_t>(ty - lastY)});
        return out;
    };
    std::vector<std::pair<int, int>> moves;
    // Lengths just below, at and above multiples of 80 are where the number of pieces changes.
    // Each pair is also taken the other way round, so that either axis can be the longer one.
    for (int dx = -250; dx <= 250; dx += 1)
        for (int dy : {-250, -161, -160, -81, -80, -79, -7, 0, 1, 79, 80, 81, 159, 160, 161, 240, 241})
            moves.push_back({dx, dy}), moves.push_back({dy, dx});
    for (auto [dx, dy] : std::vector<std::pair<int, int>>{{3000, 1}, {-2999, 2998}, {1234, -5678}, {0, -4001}})
        moves.push_back({dx, dy});
    for (auto [dx, dy] : moves) {
        std::vector<CStitch> got;
        ConvertToJumpStitch(dx, dy, got);
        ASSERT_EQ(got, walked(dx, dy)) << dx << ", " << dy;
    }
}


TEST(ShvFiles, TheCardIsTheChartColoursOfTheThreadWritten)
{
    // The save needs a file name, and one name for both saves keeps their bytes comparable.
    CustomSaveInformation options(false);
    options.SetS("Filename", "/home/user/Designs/rose.shv");
    const auto save = [&options](CStitches& store) {
        MemoryRetriever out;
        EXPECT_EQ(store.Save(out, Format::Shv, &options, nullptr), SaveOk);
        return out.Bytes();
    };
    // Colours across the cube and #ED171F, on chart 0: the card is the one of the chart
    // colour of the thread written, and the second save writes the same file.
    std::vector<unsigned> colours{0xED171F};
    for (unsigned r : {0x00u, 0x55u, 0xAAu, 0xFFu})
        for (unsigned g : {0x00u, 0x55u, 0xAAu, 0xFFu})
            for (unsigned b : {0x00u, 0x55u, 0xAAu, 0xFFu})
                colours.push_back(r << 16 | g << 8 | b);
    int cardsMended = 0;
    for (const unsigned colour : colours) {
        CStitches store(1);
        Fill(store, {{kStitchNormal, 0, 0}, {kStitchNormal, 10, 0}, {kStitchEnd, 0, 0}}, {colour});
        // Chart 0 is stored as 1 in byte 5, since 0 there means that no chart is named.
        store.SetManufacturer(0, 0);
        const auto first = save(store);
        const size_t rec = HeaderAt(first) + 19;
        // Card index, chart plus one, zero, BCD thread number.
        const std::uint8_t* r = first.data() + rec;
        EXPECT_EQ(r[5], 1) << std::hex << colour;
        const unsigned number = ShvNs::BcdToNumber(r + 7, 3);
        // The expected card is worked out from the thread number in the file. For #ED171F the
        // bytes 00 11 60 are thread 1160, and its chart colour gives card 1.
        EXPECT_EQ(r[4], ShvNs::GetCardIndexFromRGB(GetOldColourRGB(0, static_cast<int>(number)))) << std::hex << colour;
        // Counts the colours where the requested colour and the written thread lead to different
        // cards. Without such cases the check above could not tell the two rules apart.
        cardsMended += r[4] != ShvNs::GetCardIndexFromRGB(colour);
        if (colour == 0xED171F)
            EXPECT_EQ(std::vector<std::uint8_t>(r + 4, r + 10), (std::vector<std::uint8_t>{0x01, 0x01, 0x00, 0x00, 0x11, 0x60}));
        CStitches back(1);
        ASSERT_EQ(LoadAs(first, Format::Shv, back), LoadOk);
        // Loading replaces the requested colour by what the file holds, and saving that again must
        // choose the same thread and card, byte for byte.
        EXPECT_EQ(save(back), first) << std::hex << colour;
    }
    // Colours whose own card is not their thread's, as the fault had it.
    EXPECT_GT(cardsMended, 0);
}
