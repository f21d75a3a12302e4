/*
 * Tests the linear photo stitch stage by stage and then as a whole. A picture gets more contrast,
 * is diffused to black and white and read into a grid of ink flags; a line then snakes through the
 * grid in bands and is clipped to the design area. The stage tests use grids small enough to trace
 * by hand. The tests of ZizidUzavevMonoLinear compare hashes, check position and stitch length,
 * and pin down what happens to the design and the progress receiver on a stop or a failure.
 */
#include "StitchCreation/MonoStitchLinear.h"
#include "StitchCreation/ZizidUzavev.h"

#include "Maths/LinePrimitives.h"
#include "StitchListHash.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QorSoftware::StitchCreation {
namespace {

using Testing::Stitches;

// Opaque pixels with red in the lowest byte and blue above green. The literals with a leading 00
// in the tests have an alpha of zero, which this cannot make.
uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r); }

// The curve works on each channel by itself and changes the image in place. It is nearly neutral
// around the middle, where the cosine is close to zero, and strongest towards both ends.
TEST(LinearPhotoStitch, SineCurveDarkensDarkAndLightensLightOpaquePixels)
{
    auto image = Testing::MakePicture(4, 1, [](int x, int) {
        static const uint32_t px[4] = {Rgb(0, 64, 128), Rgb(255, 200, 30), 0x00204080u, Rgb(127, 128, 191)};
        return px[x];
    });
    CMonoStitchLinear::EnhancedBmpSineCurve(image.get());
    const uint32_t* px = image->GetData();
    // c - 100 cos(pi c / 255): 64 -> -6.5 -> 0, 128 -> 128.6 -> 129, 200 -> 294 -> 255, 30 -> -63 -> 0.
    EXPECT_EQ(px[0], Rgb(0, 0, 129));
    EXPECT_EQ(px[1], Rgb(255, 255, 0));
    // Zero alpha leaves the pixel alone; otherwise its green of 64 would have dropped to 0 as in
    // the first pixel.
    EXPECT_EQ(px[2], 0x00204080u);
    // 127 -> 126.4 -> 126, 128 -> 128.6 -> 129, 191 -> 261.5 -> 255.
    EXPECT_EQ(px[3], Rgb(126, 129, 255));
}

// Right to left, the right pixel's 100 turns black and its leftover brightness lifts the middle
// 100 to white. Left to right, 200 turns white and leaves -55, so the middle stays black and in
// turn lifts the right pixel to white. The same row thus tells the two directions apart.
TEST(LinearPhotoStitch, DiffusionAlternatesRowDirectionsUnlessAskedNotTo)
{
    // Row 0 white (no error); row 1 = 200, 100, 100 grey. Right to left the error of
    // the right pixel reaches the middle; left to right the left pixel's error does.
    auto make = [] {
        return Testing::MakePicture(3, 2, [](int x, int y) {
            if (y == 0)
                return Testing::Grey(255);
            return Testing::Grey(x == 0 ? 200 : 100);
        });
    };
    const uint32_t W = Testing::Grey(255), B = Testing::Grey(0);
    auto serpentine = make();
    ASSERT_TRUE(CMonoStitchLinear::ErrorDiffusionBW(serpentine.get(), 0, false));
    // Row 1 starts at index 3, as the picture is 3 pixels wide.
    EXPECT_EQ(std::vector<uint32_t>(serpentine->GetData() + 3, serpentine->GetData() + 6),
              (std::vector<uint32_t>{W, W, B}));
    auto forward = make();
    ASSERT_TRUE(CMonoStitchLinear::ErrorDiffusionBW(forward.get(), 0, true));
    EXPECT_EQ(std::vector<uint32_t>(forward->GetData() + 3, forward->GetData() + 6), (std::vector<uint32_t>{W, B, W}));

    // For the other diffusion types only the form of the result is checked: no grey may be left,
    // because the next stage knows just ink and no ink.
    for (int type = 1; type <= 4; ++type) {
        auto image = Testing::GradientPicture(16, 16);
        EXPECT_TRUE(CMonoStitchLinear::ErrorDiffusionBW(image.get(), type, false)) << type;
        for (size_t i = 0; i < 256; ++i)
            EXPECT_TRUE(image->GetData()[i] == W || image->GetData()[i] == B) << type;
    }
    auto untouched = make();
    // An unknown type has to be refused before any pixel is written, so the 200 is still there.
    EXPECT_FALSE(CMonoStitchLinear::ErrorDiffusionBW(untouched.get(), 5, false));
    EXPECT_EQ(untouched->GetData()[3], Testing::Grey(200));
    CColourMap32bit empty;
    EXPECT_FALSE(CMonoStitchLinear::ErrorDiffusionBW(&empty, 0, false));
}

// A red byte of 255 is read as white whatever green and blue hold, so opaque (255, 0, 0) gives 0
// and (254, 255, 255) gives 1. For diffused pictures this is enough, as their pixels are pure
// black or pure white.
TEST(LinearPhotoStitch, InkIsOpaqueAndNotWhite)
{
    auto image = Testing::MakePicture(4, 1, [](int x, int) {
        static const uint32_t px[4] = {Rgb(0, 0, 0), Rgb(255, 0, 0), 0x00000000u, Rgb(254, 255, 255)};
        return px[x];
    });
    std::vector<int> ink;
    CMonoStitchLinear::ReadBWBitmapToIntArray(image.get(), ink);
    EXPECT_EQ(ink, (std::vector<int>{1, 0, 0, 1}));
}

TEST(LinearPhotoStitch, BandsSnakeThroughTheInk)
{
    const SizeI grid{9, 6};
    std::vector<PointI> points;
    // Blank: the midline of each band, every b columns and at the last column.
    CMonoStitchLinear::LineDither(std::vector<int>(54, 0), grid, points, 3);
    const std::vector<PointI> blank{{8, 0}, {8, 2}, {6, 2}, {3, 2}, {0, 2}, {0, 5}, {3, 5}, {6, 5}, {8, 5}};
    EXPECT_EQ(points, blank);
    // All ink: each column of a band from its top edge to its bottom edge.
    CMonoStitchLinear::LineDither(std::vector<int>(54, 1), grid, points, 3);
    // One starting point, then two points for each of 9 columns in 2 bands: 37. The count also
    // shows that the call empties points first, since they still held the blank line.
    ASSERT_EQ(points.size(), 1u + 2 * 9 * 2);
    EXPECT_EQ(points[1], (PointI{8, 0}));
    EXPECT_EQ(points[2], (PointI{8, 3}));
    EXPECT_EQ(points[19], (PointI{0, 3}));
    // The bottom edge is one past the band's last row, so y can equal the grid height of 6. Code
    // that looks up a grid cell from such a point has to allow for it.
    EXPECT_EQ(points[20], (PointI{0, 6}));
    // A single ink pixel in the lower half of a band is reached at its lower edge.
    std::vector<int> ink(54, 0);
    ink[2 * 9 + 4] = 1; // (4, 2), band 0
    CMonoStitchLinear::LineDither(ink, grid, points, 3);
    EXPECT_NE(std::find(points.begin(), points.end(), PointI{4, 3}), points.end());
}

// The search goes from the first point towards the second and looks only at the pixels between
// them. If none is inside, the second point is returned unchecked: (5, 0) comes back although it
// is outside the square, and (0, 0) to (1, 1) has no pixel between at all.
TEST(LinearPhotoStitch, EdgePointIsTheFirstInnerPixelInside)
{
    Graphics::CRgn region;
    const PointI square[5] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
    region.CreatePolygonRgnWinding(square, 5);
    EXPECT_EQ(CMonoStitchLinear::FindEdgePoint(PointI{0, 15}, PointI{15, 15}, &region), (PointI{10, 15}));
    EXPECT_EQ(CMonoStitchLinear::FindEdgePoint(PointI{0, 0}, PointI{1, 1}, &region), (PointI{1, 1}));
    EXPECT_EQ(CMonoStitchLinear::FindEdgePoint(PointI{0, 0}, PointI{5, 0}, &region), (PointI{5, 0}));
}

TEST(LinearPhotoStitch, ClippingRunsFromExitToEntryAndKeepsOnlyNearEntries)
{
    // The right and bottom edges are outside: the last column is 19, so at 4 units a pixel no
    // stitch may reach x = 80.
    const RectI area{0, 0, 20, 10};
    ColourData thread;
    // Along y = 5, out past the right edge and back in at x = 15.
    const std::vector<PointI> points{{2, 5}, {10, 5}, {30, 5}, {15, 4}, {16, 5}};
    auto d = CMonoStitchLinear::CreateClippedDesign(points, 0, area, false, thread, 4);
    ASSERT_TRUE(d);
    std::vector<PointI> positions;
    for (const CAbsStitch& s : Stitches(*d))
        positions.push_back(s.position);
    // Colour stitch (8, 20), (40, 20), the exit (19, 5) -> (76, 20), the re-entry on the
    // way back to (15, 4), then (15, 4) and (16, 5) at 4 units a pixel.
    ASSERT_GE(positions.size(), 4u);
    EXPECT_EQ(positions[0], (PointI{8, 20}));
    EXPECT_EQ(positions[1], (PointI{40, 20}));
    EXPECT_EQ(positions[2], (PointI{76, 20}));
    EXPECT_EQ(positions.back(), (PointI{64, 20}));
    for (const PointI& p : positions)
        EXPECT_LT(p.x, 80);
    // A re-entry less than 1 mm before the next point keeps only the entry point.
    const std::vector<PointI> near{{2, 5}, {10, 5}, {30, 5}, {19, 5}};
    auto e = CMonoStitchLinear::CreateClippedDesign(near, 0, area, false, thread, 4);
    ASSERT_TRUE(e);
    const auto s = Stitches(*e);
    EXPECT_EQ(s.back().position, (PointI{76, 20}));
    // With no point inside, or no points at all, the result is nullptr and not an empty design.
    EXPECT_EQ(CMonoStitchLinear::CreateClippedDesign({{50, 50}}, 0, area, false, thread, 4), nullptr);
    EXPECT_EQ(CMonoStitchLinear::CreateClippedDesign({}, 0, area, false, thread, 4), nullptr);
}

TEST(LinearPhotoStitch, EllipseDropsTheCorners)
{
    const RectI area{0, 0, 40, 40};
    ColourData thread;
    std::vector<PointI> points;
    for (int y = 0; y < 40; y += 2)
        for (int x = 0; x < 40; x += 2)
            points.push_back(PointI{(y / 2) % 2 ? 39 - x : x, y});
    auto d = CMonoStitchLinear::CreateClippedDesign(points, 0, area, true, thread, 1);
    ASSERT_TRUE(d);
    for (const CAbsStitch& s : Stitches(*d)) {
        // The ellipse in a 40 x 40 area is a circle of radius 20 about (20, 20). The limit of 21
        // allows for whole pixels, while a corner is about 28 away.
        const double dx = s.position.x - 20, dy = s.position.y - 20;
        EXPECT_LE(dx * dx + dy * dy, 21.0 * 21.0) << s.position.x << "," << s.position.y;
    }
}

// Runs the whole pipeline with settings that suit most tests. The progress receiver is optional,
// and leaving it out passes null.
bool Linear(IDesign& d, const CColourMap32bit* picture, float angle, ISubThreadProgress* progress = nullptr,
            SizeI size = SizeI{300, 300}, int band = 4)
{
    ColourData thread;
    thread.colours[0] = 0x102030;
    return ZizidUzavevMonoLinear(&d, picture, angle, size, false, &thread, 3, band, false, progress);
}

TEST(LinearPhotoStitch, SyntheticPicturesGiveTheSameCentredLineEveryRun)
{
    struct Case {
        const char* name;
        std::unique_ptr<CColourMap32bit> picture;
        float angle;
        uint64_t pin;
    };
    // Trip-wires of the whole pipeline.
    Case cases[] = {{"gradient", Testing::GradientPicture(), 0, 0x8fe12bd96f84504full},
                    {"checkerboard", Testing::CheckerboardPicture(), 30, 0xa8a29cfd086cdc6eull}};
    // Equal runs with a failing pin mean that the stitches have changed; unequal runs mean that
    // the result is not repeatable.
    for (Case& c : cases) {
        CSimpleDesign a, b;
        ASSERT_TRUE(Linear(a, c.picture.get(), c.angle)) << c.name;
        ASSERT_TRUE(Linear(b, c.picture.get(), c.angle)) << c.name;
        EXPECT_EQ(Testing::HashStitches(a), Testing::HashStitches(b)) << c.name;
        EXPECT_EQ(Testing::HashStitches(a), c.pin) << c.name << " " << std::hex << Testing::HashStitches(a);
        const auto s = Stitches(a);
        EXPECT_EQ(s.front().command, 2);
        // After the colour stitch there are only plain stitches, at most 8 mm long in units of a
        // tenth of a millimetre.
        for (size_t i = 1; i < s.size(); ++i) {
            EXPECT_EQ(s[i].command, 0);
            EXPECT_LE(Maths::DistanceBetween2Points(s[i - 1].position, s[i].position), 80.0);
        }
        const RectI r = a.GetDesignRectangle();
        // This design is centred on (0, 0), so opposite edges cancel out; a sum of 1 is allowed
        // for an odd width after rounding.
        EXPECT_LE(std::abs(r.left + r.right), 1) << c.name;
        EXPECT_LE(std::abs(r.top + r.bottom), 1) << c.name;
        EXPECT_LE(r.right - r.left, 300);
    }
}

// -270 + 360 is 90, and 720 is two full turns. The hashes only agree if the angle is reduced
// before it is used, with no rounding left from the longer way round.
TEST(LinearPhotoStitch, AnglesAreNormalised)
{
    auto picture = Testing::GradientPicture();
    CSimpleDesign a, b, c, d;
    ASSERT_TRUE(Linear(a, picture.get(), 90));
    ASSERT_TRUE(Linear(b, picture.get(), -270));
    EXPECT_EQ(Testing::HashStitches(a), Testing::HashStitches(b));
    ASSERT_TRUE(Linear(c, picture.get(), 0));
    ASSERT_TRUE(Linear(d, picture.get(), 720));
    EXPECT_EQ(Testing::HashStitches(c), Testing::HashStitches(d));
}

TEST(LinearPhotoStitch, DarkPicturesZigzagDenserThanLightOnes)
{
    auto dark = Testing::MakePicture(32, 32, [](int, int) { return Testing::Grey(10); });
    auto light = Testing::MakePicture(32, 32, [](int, int) { return Testing::Grey(250); });
    CSimpleDesign a, b;
    ASSERT_TRUE(Linear(a, dark.get(), 0));
    ASSERT_TRUE(Linear(b, light.get(), 0));
    // Every inked column takes two points, while blank ground takes one for each band height. With
    // bands of 4, that is 8 points against 1 over 4 columns, so a factor of 3 leaves ample room
    // for scattered dots.
    EXPECT_GT(a.GetStitchCount(), 3 * b.GetStitchCount());
}

TEST(LinearPhotoStitch, StopsFailuresAndAwkwardInputLeaveTheDesign)
{
    // Asks for a stop once a given number of reports has arrived, which lets a test stop the run
    // between any two stages. With 0 the stop is there before the first report.
    struct Receiver : ISubThreadProgress {
        std::vector<int> seen;
        size_t stopAfter = 1000;
        void SetProgress(int p) override { seen.push_back(p); }
        bool IsStopRequested() override { return seen.size() >= stopAfter; }
    };
    auto picture = Testing::GradientPicture();
    CSimpleDesign d;
    // A marker stitch; the calls below that have to fail are all made on d, so its position at the
    // end shows that none of them touched the design.
    d.AddColourStitch(ColourData{}, PointI{1, 2}, false);
    for (size_t stopAfter : {0u, 1u, 3u, 6u, 7u}) {
        Receiver r;
        r.stopAfter = stopAfter;
        EXPECT_FALSE(Linear(d, picture.get(), 10, &r)) << stopAfter;
        // A stopped run still ends with a report of 100, so a progress display can close. A value
        // of 100 therefore does not mean success; m_state does, as it becomes 2 only when a design
        // was made.
        EXPECT_EQ(r.seen.back(), 100);
        EXPECT_NE(r.m_state, 2);
    }
    Receiver done;
    CSimpleDesign e;
    ASSERT_TRUE(Linear(e, picture.get(), 10, &done));
    // The first 7 reports end at 90, so the largest stop value above comes after the last of them
    // and before the first 100.
    EXPECT_EQ(done.seen, (std::vector<int>{10, 20, 30, 40, 50, 70, 90, 100, 100}));
    EXPECT_EQ(done.m_state, 2);

    // A clip region that holds no line point: no design, and not marked finished.
    Receiver empty;
    ColourData thread;
    EXPECT_FALSE(ZizidUzavevMonoLinear(&d, picture.get(), 0, SizeI{3, 3}, true, &thread, 3, 4, false, &empty));
    // The same reports as for a successful run: the failure shows only in the return value and in
    // m_state.
    EXPECT_EQ(empty.seen, (std::vector<int>{10, 20, 30, 40, 50, 70, 90, 100, 100}));
    EXPECT_NE(empty.m_state, 2);

    auto wide = Testing::MakePicture(16385, 1, [](int, int) { return Testing::Grey(0); });
    auto clear = Testing::MakePicture(8, 8, [](int, int) { return 0u; });
    auto one = Testing::MakePicture(1, 1, [](int, int) { return Testing::Grey(0); });
    EXPECT_FALSE(Linear(d, wide.get(), 45));
    EXPECT_FALSE(Linear(d, nullptr, 0));
    EXPECT_FALSE(Linear(d, picture.get(), 0, nullptr, SizeI{2, 2}));
    EXPECT_FALSE(Linear(d, picture.get(), 0, nullptr, SizeI{300, 300}, 0));
    EXPECT_EQ(Stitches(d).front().position, (PointI{1, 2}));
    // Either answer is fine here; they must return.
    Linear(d, clear.get(), 0);
    Linear(d, one.get(), 33);
}

} // namespace
} // namespace QorSoftware::StitchCreation
