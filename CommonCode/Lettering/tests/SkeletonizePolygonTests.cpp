/*
 * Checks the way from contours to skeleton points: drawing the outline into an image, closing or
 * opening small details, thinning the ink to lines and listing the remaining pixels by rows. An
 * image holds one byte per pixel, 1 for ink and 0 for background, row after row, so pixel (x, y)
 * sits at y * width + x. The contours stay with the caller and are reached through a pointer, with
 * the holes following the outline. Thinning and preprocessing each exist in a quick and a plain
 * form, and random images require the two to agree pixel for pixel. The last test measures the
 * result against scikit-image.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonizePolygon.h"

#include "ContourBuilders.h"
#include "GeometryCheck.h"
#include "Graphics/BWMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

namespace BaseMathFns {
namespace {

using Image = CSkeletonizePolygon::Image;

// Writes each pixel after allocating, so an image can be filled again without traces of its
// earlier content.
void Fill(Image& image, int w, int h, const std::function<bool(int, int)>& ink)
{
    image.Allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.pixels[size_t(y) * w + x] = ink(x, y) ? 1 : 0;
}

// Ink is stored as 1, so the sum of the bytes is the number of ink pixels.
int InkCount(const Image& image)
{
    int n = 0;
    for (int i = 0; i < image.width * image.height; ++i)
        n += image.pixels[i];
    return n;
}

int Neighbours(const Image& image, int x, int y)
{
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            // Positions beyond the image count as background, which lets the edge pixels be asked
            // about too.
            if ((dx || dy) && nx >= 0 && ny >= 0 && nx < image.width && ny < image.height)
                n += image.pixels[size_t(ny) * image.width + nx];
        }
    return n;
}

TEST(SkeletonizePolygon, DeleteTableFollowsItsRule)
{
    int entries = 0;
    for (int c = 0; c < CSkeletonizePolygon::kThinningCodes; ++c)
        entries += CSkeletonizePolygon::m_deleteData[size_t(c)];
    EXPECT_EQ(entries, 124);
    // An isolated pixel, a line's end and a line's middle stay; a corner of a block goes.
    EXPECT_EQ(CSkeletonizePolygon::m_deleteData[16], 0);
    EXPECT_EQ(CSkeletonizePolygon::m_deleteData[16 | 2], 0);
    EXPECT_EQ(CSkeletonizePolygon::m_deleteData[16 | 8 | 32], 0);
    EXPECT_EQ(CSkeletonizePolygon::m_deleteData[16 | 1 | 2 | 8], 1);
    // A pixel with ink on every side is marked as well, so the table by itself does not hold back
    // the inside of a solid area.
    EXPECT_EQ(CSkeletonizePolygon::m_deleteData[0x1FF], 1);
    EXPECT_EQ(CSkeletonizePolygon::m_masks[0], 128);
    EXPECT_EQ(CSkeletonizePolygon::m_masks[3], 8);
}

TEST(SkeletonizePolygon, ThickBarThinsToALineAndLoneInkStays)
{
    const CSkeletonizePolygon s;
    Image image;
    Fill(image, 50, 9, [](int x, int y) { return (x >= 5 && x <= 44 && y >= 3 && y <= 5) || (x == 2 && y == 7); });
    s.ThinImage(&image);
    EXPECT_EQ(image.pixels[7 * 50 + 2], 1);
    // The bar spans x = 5 to 44. Three columns at each end are left out, since thinning may
    // shorten the line there. Elsewhere one pixel must remain, in row 4, the middle of rows 3 to
    // 5.
    for (int x = 8; x <= 41; ++x) {
        int column = 0;
        for (int y = 0; y < 9; ++y)
            column += image.pixels[size_t(y) * 50 + x];
        EXPECT_EQ(column, 1) << x;
        EXPECT_EQ(image.pixels[4 * 50 + x], 1) << x;
    }
    // A line: every pixel but the two ends has exactly two neighbours.
    int ends = 0;
    // Columns start at 5 to pass over the lone pixel at x = 2, which has no neighbours and would
    // fail the lower bound.
    for (int y = 0; y < 9; ++y)
        for (int x = 5; x < 50; ++x)
            if (image.pixels[size_t(y) * 50 + x]) {
                const int n = Neighbours(image, x, y);
                EXPECT_GE(n, 1);
                EXPECT_LE(n, 2);
                ends += n == 1;
            }
    EXPECT_EQ(ends, 2);
}

TEST(SkeletonizePolygon, FrontierThinningEqualsTheRowByRowForm)
{
    std::mt19937 rng(17);
    const CSkeletonizePolygon s;
    for (int round = 0; round < 40; ++round) {
        const int w = 1 + int(rng() % 60), h = 1 + int(rng() % 60);
        // Random discs and bars, some touching the image's edge; a few pure noise.
        std::vector<std::array<int, 4>> blobs;
        // The limit is drawn anew on each pass, so the number of blobs varies; the first pass
        // always runs, and there is at least one.
        for (int k = 0; k < 1 + int(rng() % 6); ++k)
            blobs.push_back({int(rng() % 70) - 5, int(rng() % 70) - 5, 1 + int(rng() % 15), int(rng() % 3)});
        // Rounds 7, 15, 23, 31 and 39 use noise in place of shapes.
        const bool noise = round % 8 == 7;
        std::vector<uint8_t> cells(size_t(w) * h);
        for (auto& c : cells)
            c = uint8_t(rng() % 2);
        Image a, b;
        const auto ink = [&](int x, int y) {
            if (noise)
                return cells[size_t(y) * w + x] != 0;
            for (const auto& blob : blobs) {
                // The first two values are the centre. A fourth value of 0 makes a disc with the
                // third as its radius, otherwise a bar with twice the third and fourth as half
                // width and half height. {10, 10, 3, 1} covers x = 4 to 16 and y = 8 to 12.
                const int dx = x - blob[0], dy = y - blob[1];
                if (blob[3] == 0 ? dx * dx + dy * dy <= blob[2] * blob[2]
                                 : std::abs(dx) <= blob[2] * 2 && std::abs(dy) <= blob[3] * 2)
                    return true;
            }
            return false;
        };
        Fill(a, w, h, ink);
        Fill(b, w, h, ink);
        // Thinning works in place, so each form needs its own copy of the same picture.
        s.ThinImage(&a);
        s.ThinImageByRows(&b);
        ASSERT_TRUE(std::equal(a.pixels, a.pixels + w * h, b.pixels)) << round;
    }
}

TEST(SkeletonizePolygon, PreprocessingOfTouchedRowsEqualsTheSweepingForm)
{
    std::mt19937 rng(29);
    const CSkeletonizePolygon s;
    unsigned replaced = 0;
    for (int round = 0; round < 120; ++round) {
        const int w = 1 + int(rng() % 50), h = 1 + int(rng() % 50);
        // Noise of every density, and thin strokes with gaps one pixel wide.
        const int density = int(rng() % 10);
        const bool strokes = round % 3 == 2;
        std::vector<uint8_t> cells(size_t(w) * h);
        for (size_t i = 0; i < cells.size(); ++i) {
            const int x = int(i) % w, y = int(i) / w;
            // Strokes are two pixels wide with gaps of two, and in rows 3, 10, 17 and so on ink
            // and gap change places, which yields breaks one row high.
            cells[i] = strokes ? uint8_t((x % 4 < 2) != (y % 7 == 3)) : uint8_t(int(rng() % 10) < density);
        }
        const auto ink = [&](int x, int y) { return cells[size_t(y) * w + x] != 0; };
        const RectI pixel{int(rng() % 50), int(rng() % 50), 0, 0};
        // The box may stick out of the image or have its right edge left of its left one, so
        // clipping and empty regions are covered as well.
        const RectI box{int(rng() % 20) - 2, int(rng() % 20) - 2, int(rng() % 60), int(rng() % 60)};
        const RectI* regions[] = {nullptr, &box, &pixel};
        for (const RectI* region : regions) {
            // A copy, because the single-pixel region still has to be completed. Bounds are
            // inclusive: equal left and right mean one column.
            RectI one = region ? *region : RectI{};
            if (region == &pixel)
                one.right = one.left, one.bottom = one.top;
            for (const bool thicken : {false, true}) {
                // Fresh images for each mode, since preprocessing changes its input.
                Image a, b;
                Fill(a, w, h, ink);
                Fill(b, w, h, ink);
                const unsigned fast = s.PreprocessImage(&a, &s.lookupValues, thicken, region ? &one : nullptr);
                const unsigned plain = s.PreprocessImageBySweeps(&b, &s.lookupValues, thicken, region ? &one : nullptr);
                // The number of replacements has to match as well as the pixels.
                ASSERT_EQ(fast, plain) << round << " " << thicken;
                ASSERT_TRUE(std::equal(a.pixels, a.pixels + w * h, b.pixels)) << round << " " << thicken;
                replaced += plain;
            }
        }
    }
    // Guards against an empty success: two forms that never replaced anything would also agree.
    EXPECT_GT(replaced, 1000u); // the cases exercise the rule
}

TEST(SkeletonizePolygon, RenderedRectangleHasItsOffsetsSizeAndBorder)
{
    CContour outline = MakePolygon({{10, 20}, {30, 20}, {30, 40}, {10, 40}});
    CSkeletonizePolygon s;
    s.contours = &outline;
    Image image;
    int ox = 0, oy = 0;
    ASSERT_TRUE(s.GetImage(&image, true, false, true, &ox, &oy));
    // Offsets are added to outline coordinates to get image ones: 10 - 8 = 2 and 20 - 18 = 2,
    // which leaves a border of two pixels.
    EXPECT_EQ(ox, -8);
    EXPECT_EQ(oy, -18);
    // The outline covers 10 to 30, which is 21 pixels, plus two on each side: 25.
    EXPECT_EQ(image.width, 25);
    EXPECT_EQ(image.height, 25);
    const auto at = [&](int x, int y) { return image.pixels[size_t(y + oy) * image.width + size_t(x + ox)]; };
    EXPECT_EQ(at(20, 30), 1);
    EXPECT_EQ(at(10, 30), 0); // the outline's own pixels are background
    EXPECT_EQ(at(11, 30), 1);
    EXPECT_EQ(image.pixels[0], 0);
    Image kept;
    // With the second and third arguments the other way round more ink remains. The offsets are
    // optional and may be null.
    ASSERT_TRUE(s.GetImage(&kept, false, true, true, nullptr, nullptr));
    EXPECT_GT(InkCount(kept), InkCount(image));
}

TEST(SkeletonizePolygon, RectangleSkeletonIsItsMidLineSortedByRows)
{
    CContour outline = MakePolygon({{0, 0}, {80, 0}, {80, 16}, {0, 16}});
    for (const bool thin : {false, true}) {
        CSkeletonizePolygon s;
        s.contours = &outline;
        s.thinStrokes = thin;
        int maximum = -1;
        s.Skeletonize(1.0, &maximum);
        ASSERT_GT(s.skeletonPoints.GetCount(), 60) << thin;
        // The mid-line lies mostly within one row, so the largest row count comes close to its
        // whole length.
        EXPECT_GE(maximum, 60);
        for (int i = 0; i < s.skeletonPoints.GetCount(); ++i) {
            const PointI& p = s.skeletonPoints.data[i];
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, 80);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, 16);
            if (i > 0) {
                const PointI& q = s.skeletonPoints.data[i - 1];
                // Strictly increasing by row, then x, so the list also has no duplicates. The
                // skeleton handler's tests sort their points in this same order.
                EXPECT_TRUE(q.y < p.y || (q.y == p.y && q.x < p.x));
            }
            // The ends are left out because the skeleton may fork towards the corners there. In
            // between, half of the height 16 gives y = 8.
            if (p.x > 12 && p.x < 68) {
                EXPECT_NEAR(p.y, 8, 1) << p.x;
            }
        }
    }
}

TEST(SkeletonizePolygon, RingSkeletonRunsBetweenOutlineAndHole)
{
    // The outline comes first and the hole after it, and holeCount counts the hole alone. The hole
    // is reversed so that it runs the opposite way.
    CContour ring[2] = {MakeCircle({50, 50}, 40, 8), MakeCircle({50, 50}, 20, 8)};
    ring[1].Reverse();
    CSkeletonizePolygon s;
    s.contours = ring;
    s.holeCount = 1;
    int maximum = 0;
    s.Skeletonize(1.0, &maximum);
    ASSERT_GT(s.skeletonPoints.GetCount(), 100);
    for (int i = 0; i < s.skeletonPoints.GetCount(); ++i) {
        const PointI& p = s.skeletonPoints.data[i];
        // Midway between the radii 20 and 40 lies 30; the tolerance takes in the pixel grid and
        // the polygon that stands for the circle.
        EXPECT_NEAR(std::hypot(p.x - 50, p.y - 50), 30, 2.5) << p.x << "," << p.y;
    }
    s.CleanUp();
    EXPECT_EQ(s.holeCount, 0);
}

TEST(SkeletonizePolygon, PolygonPointsJoinLinesAndEmptyContours)
{
    CContour contours[3] = {MakeContour({MakeLine({0, 0}, {10, 0}), MakeCurve({10, 0}, {10, 10}, {0, 10}),
                                         MakeLine({0, 10}, {0, 0})}),
                            CContour(), MakePolygon({{2, 2}, {4, 2}, {4, 4}})};
    // Without the closing line the first polygon ends at the curve's end, (0, 10), instead of
    // returning to its start.
    contours[0].sections[2].sectionType = CContourSection::kNone; // skipped
    CSkeletonizePolygon s;
    s.contours = contours;
    s.holeCount = 2;
    std::deque<std::vector<PointI>> polygons;
    // The offsets are added before rounding: x = 0 + 0.4 becomes 0 and y = 0 + 1 becomes 1, so the
    // first point is (0, 1).
    s.CollectContourPolygonPts(polygons, 0.4, 1);
    ASSERT_EQ(polygons.size(), 3u);
    // An empty contour still gets an empty entry, which keeps polygon and contour indices in step.
    EXPECT_TRUE(polygons[1].empty());
    // Two lines alone would need fewer points; the rest are samples of the curve.
    ASSERT_GT(polygons[0].size(), 4u);
    EXPECT_EQ(polygons[0][0], (PointI{0, 1}));
    EXPECT_EQ(polygons[0][1], (PointI{10, 1}));
    EXPECT_EQ(polygons[0].back(), (PointI{0, 11}));
    EXPECT_EQ(polygons[2].size(), 4u);

    // Three join points draw one line, its diagonal steps filled to 4-connected ink.
    s.joinPoints.Add({0, 0});
    s.joinPoints.Add({3, 1});
    s.joinPoints.Add({7, 7});
    QorSoftware::Graphics::BWMap map(8, 8);
    // Join lines clear pixels, so they show only on a map that was filled beforehand.
    map.DrawFilledRectangle(0, 0, 7, 7);
    s.DrawJoinLines(map, 0, 0);
    // From (0, 0) to (3, 1) the line drops a row once. The extra pixel (1, 0) turns the diagonal
    // step into one across and one down.
    for (const PointI p : {PointI{0, 0}, PointI{1, 0}, PointI{1, 1}, PointI{2, 1}, PointI{3, 1}})
        EXPECT_FALSE(map.GetPixel(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_TRUE(map.GetPixel(2, 0));
    EXPECT_TRUE(map.GetPixel(7, 7));
    // Leaves a single point, which makes no pair and draws nothing.
    s.joinPoints.lastIndex = 0;
    QorSoftware::Graphics::BWMap untouched(8, 8);
    s.DrawJoinLines(untouched, 0, 0);
    EXPECT_EQ(untouched, QorSoftware::Graphics::BWMap(8, 8));
}

TEST(SkeletonizePolygon, PreprocessingOpensGapsThickensAndKeepsItsBounds)
{
    const CSkeletonizePolygon s;
    Image image;
    // Background above and left of a pixel: the gap rule clears it.
    Fill(image, 5, 5, [](int x, int y) { return !((x == 2 && y == 1) || (x == 1 && y == 2)); });
    // Inclusive bounds, so the region is the one pixel (2, 2), at index 2 * 5 + 2 of the image.
    const RectI centre{2, 2, 2, 2};
    EXPECT_GE(s.EnsureDefiniteGapsInImage3x3(&image, &centre), 1u);
    EXPECT_EQ(image.pixels[2 * 5 + 2], 0);
    // The same pattern in ink thickens in the whole image.
    Fill(image, 5, 5, [](int x, int y) { return (x == 2 && y == 1) || (x == 1 && y == 2); });
    const int before = InkCount(image);
    // A null region means the whole image.
    EXPECT_GE(s.ThickenLinesInImage(&image, nullptr), 1u);
    EXPECT_GT(InkCount(image), before);
    Image narrow;
    // Two columns cannot hold a 3 x 3 window, so nothing is replaced.
    Fill(narrow, 2, 9, [](int, int) { return true; });
    EXPECT_EQ(s.PreprocessImage(&narrow, &s.lookupValues, false, nullptr), 0u);
    EXPECT_EQ(s.PreprocessImage(nullptr, &s.lookupValues, false, nullptr), 0u);
}

TEST(SkeletonizePolygon, NoImageForMissingOrHugeOutlines)
{
    CSkeletonizePolygon s;
    // A marker: when no image can be made, the caller's variable must keep its value and no points
    // may appear.
    int maximum = -7;
    s.Skeletonize(1.0, &maximum);
    EXPECT_EQ(maximum, -7);
    EXPECT_EQ(s.skeletonPoints.GetCount(), 0);
    CContour empty;
    s.contours = &empty;
    Image image;
    // An empty contour may succeed or fail, but a failure must not leave pixels behind.
    EXPECT_TRUE(s.GetImage(&image, true, false, true, nullptr, nullptr) || image.pixels == nullptr);
    // Sides of 1e9 would need about 1e18 pixels, so the size has to be refused before memory is
    // requested.
    CContour huge = MakePolygon({{0, 0}, {1e9, 0}, {1e9, 1e9}});
    s.contours = &huge;
    s.Skeletonize(1.0, &maximum);
    EXPECT_EQ(maximum, -7);
}

TEST(SkeletonizePolygon, ImageSavesAsTga)
{
    Image image;
    Fill(image, 3, 2, [](int x, int y) { return x == y; });
    const auto path = std::filesystem::temp_directory_path() / "qor_skeleton_image.tga";
    ASSERT_TRUE(image.SaveAsTga(path.string().c_str()));
    // A TGA header takes 18 bytes, followed by four bytes per pixel: 18 + 24 = 42.
    EXPECT_EQ(std::filesystem::file_size(path), 18u + 3 * 2 * 4);
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes[18], 0xFF); // (0, 0) is ink: white
    // Byte 22 begins the second pixel, (1, 0), which is background and therefore black.
    EXPECT_EQ(bytes[22], 0x00);
    std::filesystem::remove(path);
    EXPECT_FALSE(image.SaveAsTga("/nonexistent-folder/x.tga"));
}

TEST(SkeletonizePolygon, SkeletonsLieCloseToScikitImageSkeletons)
{
    // The comparison needs an outside Python package, so the test is skipped, not failed, where
    // that is absent.
    if (!PythonHas("skimage"))
        GTEST_SKIP() << "python3-skimage is not installed";
    struct Shape {
        const char* name;
        std::function<bool(int, int)> ink;
    };
    const Shape shapes[] = {
        {"T", [](int x, int y) { return (y >= 5 && y <= 14 && x >= 5 && x <= 64) || (x >= 30 && x <= 39 && y <= 60 && y >= 5); }},
        {"ring", [](int x, int y) { const double r = std::hypot(x - 35, y - 35); return r >= 12 && r <= 28; }},
        {"L", [](int x, int y) { return x >= 6 && y >= 6 && ((x <= 18 && y <= 62) || (y >= 50 && y <= 62 && x <= 60)); }},
    };
    for (const Shape& shape : shapes) {
        Image image;
        Fill(image, 70, 70, shape.ink);
        // Each row becomes a quoted string of 0 and 1, which the script turns back into a grid of
        // booleans; the trailing commas are valid in a Python list.
        std::string rows;
        for (int y = 0; y < 70; ++y) {
            rows += "'";
            for (int x = 0; x < 70; ++x)
                rows += char('0' + image.pixels[size_t(y) * 70 + x]);
            rows += "',";
        }
        const CSkeletonizePolygon s;
        s.ThinImage(&image);
        // Written as (x, y) tuples, the same order as the script's zip(xs, ys), so both lists can
        // be compared directly.
        std::string ours;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x)
                if (image.pixels[size_t(y) * 70 + x])
                    ours += "(" + std::to_string(x) + "," + std::to_string(y) + "),";
        // Both skeletons within a few pixels of each other along their whole length.
        const std::string script =
            "import numpy as np\nfrom skimage.morphology import skeletonize\n"
            "img = np.array([[c == '1' for c in r] for r in [" + rows + "]])\n"
            "sk = skeletonize(img)\nys, xs = np.nonzero(sk)\ntheirs = list(zip(xs, ys))\n"
            "ours = [" + ours + "]\n"
            "def far(a, b): return max(min((p[0]-q[0])**2 + (p[1]-q[1])**2 for q in b) for p in a) ** 0.5\n"
            "print('ok' if ours and far(ours, theirs) <= 3 and far(theirs, ours) <= 4 else "
            "'far %s %s' % (far(ours, theirs), far(theirs, ours)))\n";
        // For each point of one skeleton the script takes the distance to the nearest point of the
        // other and keeps the largest. It does so both ways, since a missing branch shows only
        // from the side that has it. An empty result of ours does not count as ok.
        EXPECT_EQ(RunPython(script), "ok\n") << shape.name;
    }
}

} // namespace
} // namespace BaseMathFns
