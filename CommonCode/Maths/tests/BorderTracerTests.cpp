/*
 * Traces the borders of shapes in small bitmaps drawn as text and checks the points, lengths,
 * corner flags and shape numbers that the tracer leaves behind. The tracer is set up through its
 * public fields, then one of the two create calls runs, and the results are read from the output
 * arrays or through the getters for the current shape and its holes. A border longer than one
 * pixel is closed, so its first point appears again at its end and adds one to its length. The
 * later tests take the pixel scan as the reference for the form that starts from horizontal runs.
 */
#include "Maths/BorderTracer.h"

#include "PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace QorSoftware::Maths;
using PolygonTestShapes::BitmapFromText;
using QorSoftware::CommonTypes::PointI;

namespace {

// Keeps a bitmap and its tracer together, because m_image only points into cells. The cells must
// stay alive and in place for as long as the tracer may read them.
struct Traced {
    std::vector<int32_t> cells;
    CBorderTracer tracer;

    // Takes the bitmap's size from the text rows and turns control-point reduction off unless
    // asked for, so most tests see each border pixel.
    Traced(const std::vector<const char*>& rows, bool reduce = false)
    {
        int w = 0, h = 0;
        cells = BitmapFromText(rows, w, h);
        tracer.m_image = cells.data();
        tracer.m_size = {w, h};
        tracer.m_reduceToControlPoints = reduce;
    }
    // Returns the outer border of the tracer's current shape, or an empty vector when there is
    // none. The copy stays usable after the tracer runs again.
    std::vector<PointI> Outer()
    {
        const auto* b = tracer.GetBorderPoints();
        return b ? std::vector<PointI>(b->points, b->points + b->numPoints) : std::vector<PointI>{};
    }
    // GetFirstHole only tells whether there is a hole and rewinds; the first hole itself comes
    // from the first GetNextHole call, so counting starts at 0.
    int HoleCount()
    {
        int n = 0;
        if (tracer.GetFirstHole())
            while (tracer.GetNextHole())
                ++n;
        return n;
    }
};

// A 12 x 12 ring with a 6 x 6 hole; the hole's border is the 8 x 8 ring of shape
// pixels around it without its four corners, 24 pixels.
const std::vector<const char*> kRing = {
    "..............", ".############.", ".############.", ".############.", ".###......###.",
    ".###......###.", ".###......###.", ".###......###.", ".###......###.", ".###......###.",
    ".############.", ".############.", ".############.", "..............",
};

} // namespace

TEST(BorderTracer, SinglePixelAndPair)
{
    Traced one({"...", ".#.", "..."});
    // The minimum length applies to holes only: a single-pixel outer border survives a limit of
    // 1000.
    one.tracer.m_minimumHoleLength = 1000;
    one.tracer.CreateBorderPoints();
    EXPECT_EQ(one.tracer.m_numberOfShapes, 1);
    EXPECT_EQ(one.Outer(), (std::vector<PointI>{{1, 1}}));

    Traced pair({"##"});
    pair.tracer.CreateBorderPoints();
    // The border runs to the second pixel and back to the start, so two pixels give three points.
    // There is no empty margin here, so the trace must also cope with shapes touching the bitmap's
    // edge.
    EXPECT_EQ(pair.Outer(), (std::vector<PointI>{{0, 0}, {1, 0}, {0, 0}}));

    Traced px({"#"});
    px.tracer.CreateBorderPoints();
    // A lone pixel is listed once, without the closing repeat.
    EXPECT_EQ(px.Outer(), (std::vector<PointI>{{0, 0}}));
}

TEST(BorderTracer, EmptyOrMissingBitmaps)
{
    Traced blank({"...", "..."});
    blank.tracer.CreateBorderPoints();
    EXPECT_EQ(blank.tracer.m_numberOfShapes, 0);
    // With no shape found the getters must still be callable, giving null or false instead of
    // reading the empty arrays.
    EXPECT_EQ(blank.tracer.GetBorderPoints(), nullptr);
    EXPECT_FALSE(blank.tracer.GetFirstHole());
    EXPECT_EQ(blank.tracer.GetNextHole(), nullptr);

    CBorderTracer none;
    none.m_size = {4, 4}; // no image
    none.CreateBorderPoints();
    EXPECT_EQ(none.m_numberOfShapes, 0);
}

TEST(BorderTracer, FilledRectangleHasOneClosedBorder)
{
    Traced rect({"......", ".####.", ".####.", ".####.", "......"});
    rect.tracer.CreateBorderPoints();
    EXPECT_EQ(rect.tracer.m_numberOfShapes, 1);
    const auto outer = rect.Outer();
    // A 4 x 3 rectangle has 2 * (4 + 3) - 4 = 10 border pixels; the repeated start makes 11.
    EXPECT_EQ(outer.size(), 11u); // 10 border pixels, closed
    EXPECT_EQ(outer.front(), (PointI{1, 1}));
    EXPECT_EQ(outer.back(), outer.front());
    EXPECT_EQ(outer[1], (PointI{2, 1})); // clockwise on screen
    EXPECT_FALSE(rect.tracer.GetFirstHole());
}

TEST(BorderTracer, PixelModeFlagsTheCornersOfASquare)
{
    const auto rows = PolygonTestShapes::FilledRectRows(20, 20);
    // ptrs points into the strings of rows, so rows has to outlive it.
    std::vector<const char*> ptrs;
    for (const auto& r : rows)
        ptrs.push_back(r.c_str());
    Traced square(ptrs);
    square.tracer.CreateBorderPoints();
    const auto* info = square.tracer.GetBorderPoints();
    ASSERT_NE(info, nullptr);
    // Four sides of 19 steps give 76 pixels, plus the closing one.
    ASSERT_EQ(info->numPoints, 77);
    std::vector<int> corners;
    for (int i = 0; i < info->numPoints; ++i)
        if (info->pointTypes[i])
            corners.push_back(i);
    // Corners lie 19 steps apart. Index 76 is the start pixel again and carries the same flag as
    // index 0.
    EXPECT_EQ(corners, (std::vector<int>{0, 19, 38, 57, 76}));
}

TEST(BorderTracer, RingKeepsItsHoleWhenLongEnough)
{
    Traced ring(kRing);
    // The length compared with the limit includes the closing point: 24 + 1 = 25 is just enough
    // here, and 26 drops the hole.
    ring.tracer.m_minimumHoleLength = 25;
    ring.tracer.CreateBorderPoints();
    EXPECT_EQ(ring.tracer.m_numberOfShapes, 1);
    // The outer border comes first in the output, its hole second.
    EXPECT_EQ(ring.tracer.m_outLengths.size(), 2u);
    EXPECT_EQ(ring.tracer.m_outLengths[1], 25); // closed
    EXPECT_EQ(ring.HoleCount(), 1);

    Traced small(kRing);
    small.tracer.m_minimumHoleLength = 26;
    small.tracer.CreateBorderPoints();
    EXPECT_EQ(small.tracer.m_outLengths.size(), 1u);
    EXPECT_EQ(small.HoleCount(), 0);
}

TEST(BorderTracer, TwoBlobsAndSeedPoint)
{
    const std::vector<const char*> blobs = {"..........", ".###......", ".###...##.", ".......##.", ".........."};
    Traced both(blobs);
    both.tracer.CreateBorderPoints();
    EXPECT_EQ(both.tracer.m_numberOfShapes, 2);
    // Each border carries the number of its shape, counted from 1 in scan order.
    EXPECT_EQ(both.tracer.m_borderShapes, (std::vector<int>{1, 2}));
    // Setting m_currentShape by hand selects which shape the getters read; the second blob starts
    // at its top left pixel.
    both.tracer.m_currentShape = 2;
    EXPECT_EQ(both.Outer().front(), (PointI{7, 2}));

    Traced seeded(blobs);
    seeded.tracer.m_seedPoint = new PointI{7, 2};
    seeded.tracer.CreateBorderPoints();
    // A seed filters what is kept, not what is counted: both blobs are still numbered, but only
    // the border of shape 2 remains and it becomes the current shape.
    EXPECT_EQ(seeded.tracer.m_numberOfShapes, 2);
    EXPECT_EQ(seeded.tracer.m_currentShape, 2);
    EXPECT_EQ(seeded.tracer.m_borderShapes, (std::vector<int>{2}));

    // A seed on the right edge of the blob lies outside by the crossing rule.
    Traced onBorder(blobs);
    onBorder.tracer.m_seedPoint = new PointI{3, 1};
    onBorder.tracer.CreateBorderPoints();
    EXPECT_TRUE(onBorder.tracer.m_borderShapes.empty());
    Traced accepted(blobs);
    accepted.tracer.m_seedPoint = new PointI{3, 1};
    // With this switch a seed lying on a border pixel counts as inside, which turns the empty
    // result above into shape 1.
    accepted.tracer.m_acceptSeedOnBorder = true;
    accepted.tracer.CreateBorderPoints();
    EXPECT_EQ(accepted.tracer.m_borderShapes, (std::vector<int>{1}));
}

TEST(BorderTracer, SeedKeepsOnlyTheHolesOfItsShape)
{
    std::vector<const char*> rows = kRing;
    Traced ring(rows);
    ring.tracer.m_minimumHoleLength = 5;
    ring.tracer.m_seedPoint = new PointI{2, 2};
    ring.tracer.CreateBorderPoints();
    // The seed lies in the ring's wall. The outer border and the hole both carry shape number 1,
    // so the hole is kept along with its owner.
    EXPECT_EQ(ring.tracer.m_borderShapes, (std::vector<int>{1, 1}));
    Traced outside(rows);
    outside.tracer.m_minimumHoleLength = 5;
    // A seed on the background belongs to no shape, so neither the outer border nor the hole is
    // kept.
    outside.tracer.m_seedPoint = new PointI{0, 0};
    outside.tracer.CreateBorderPoints();
    EXPECT_TRUE(outside.tracer.m_borderShapes.empty());
}

TEST(BorderTracer, MarkAllPointsAsCorners)
{
    Traced l({"#....", "#....", "#....", "#####"});
    l.tracer.m_markAllPointsAsCorners = true;
    l.tracer.CreateBorderPoints();
    ASSERT_FALSE(l.tracer.m_outTypes.empty());
    // The switch overrides corner detection: even pixels in the middle of a straight side are
    // flagged.
    for (int t : l.tracer.m_outTypes)
        EXPECT_EQ(t, 1);
    EXPECT_TRUE(l.tracer.m_tracedPoints.empty()); // working data emptied
}

TEST(BorderTracer, ControlPointsOfARectangle)
{
    const auto rows = PolygonTestShapes::FilledRectRows(60, 40);
    std::vector<const char*> ptrs;
    for (const auto& r : rows)
        ptrs.push_back(r.c_str());
    Traced rect(ptrs, true);
    rect.tracer.CreateBorderPoints();
    const auto outer = rect.Outer();
    // The four corners (the start one twice), all of them corner points.
    EXPECT_EQ(outer, (std::vector<PointI>{{1, 1}, {60, 1}, {60, 40}, {1, 40}, {1, 1}}));
    for (int t : rect.tracer.m_outTypes)
        EXPECT_EQ(t, 1);
}

namespace {

// The runs of set pixels of a bitmap, each row's runs cut at random points (touching
// pieces), some pieces given twice (overlaps) and the whole list shuffled.
std::vector<Sline> RunsOf(const std::vector<int32_t>& cells, int w, int h, std::mt19937& random)
{
    std::vector<Sline> runs;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            if (!cells[size_t(y) * size_t(w) + size_t(x)]) {
                ++x;
                continue;
            }
            // e becomes the last pixel of the unbroken run that starts at x.
            int e = x;
            while (e + 1 < w && cells[size_t(y) * size_t(w) + size_t(e + 1)])
                ++e;
            for (int a = x; a <= e;) {
                // Pieces are 1 to 6 pixels long. A run from 2 to 9 with draws 3 and 5 becomes 2 to
                // 5 and 6 to 9, the second cut short by e.
                const int b = std::min(e, a + int(random() % 6));
                runs.push_back({a, b, y});
                // About one piece in five is repeated, one pixel longer where the run allows it.
                // The limit e keeps the repeat from covering a clear pixel, so the pieces still
                // describe the same bitmap.
                if (random() % 5 == 0)
                    runs.push_back({a, std::min(e, b + 1), y});
                a = b + 1;
            }
            x = e + 1;
        }
    // The shuffle also mixes the rows, so the tracer has to put the pieces in order by itself.
    std::shuffle(runs.begin(), runs.end(), random);
    return runs;
}

// Compares the raw output arrays element by element, so the order of shapes, the start pixel and
// the direction must agree too, not only the set of pixels. The text in what names the failing
// round.
void ExpectSameBorders(CBorderTracer& grid, CBorderTracer& runs, const std::string& what)
{
    EXPECT_EQ(grid.m_numberOfShapes, runs.m_numberOfShapes) << what;
    EXPECT_EQ(grid.m_outPoints, runs.m_outPoints) << what;
    EXPECT_EQ(grid.m_outLengths, runs.m_outLengths) << what;
    EXPECT_EQ(grid.m_outTypes, runs.m_outTypes) << what;
    EXPECT_EQ(grid.m_borderShapes, runs.m_borderShapes) << what;
    EXPECT_EQ(grid.m_currentShape, runs.m_currentShape) << what;
}

} // namespace

// The run form is the pixel scan's fast path: on random bitmaps (noise of several
// densities, so thin walls, single pixels, diagonal contacts and nested holes), with
// and without a seed point and control-point reduction, it gives the same borders,
// on a cell per pixel (small areas) and on sorted rows alike.
TEST(BorderTracer, RunsGiveTheBordersOfTheirBitmap)
{
    // The fixed seed repeats the same cases from run to run, so a round named in a failure can be
    // reached again.
    std::mt19937 random(57);
    for (int round = 0; round < 400; ++round) {
        // Sizes start at 1, which includes bitmaps of a single row or column.
        const int w = 1 + int(random() % 40), h = 1 + int(random() % 30);
        // Between 20 and 89 percent of a disc's pixels are set.
        const unsigned density = 20 + unsigned(random() % 70);
        std::vector<int32_t> cells(size_t(w) * size_t(h), 0);
        // Blobs of noise: a few filled discs with random pixels taken out.
        for (int d = 0; d < 3; ++d) {
            // The centre lies inside the bitmap, but the disc may reach past its edges, so shapes
            // often touch the border of the grid.
            const int cx = int(random() % unsigned(w)), cy = int(random() % unsigned(h)), r = 1 + int(random() % 12);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && random() % 100 < density)
                        cells[size_t(y) * size_t(w) + size_t(x)] = 1;
        }
        // Option 0 keeps the plain pixel borders, option 1 reduces them to control points, and
        // option 2 uses a seed in the middle with a low hole limit so that small holes count too.
        for (int option = 0; option < 3; ++option) {
            CBorderTracer grid, runs, rows;
            // A limit of 0 keeps this tracer off the canvas with one cell per pixel and sends it
            // through the sorted rows, while runs keeps the default limit.
            rows.m_denseRunCanvasPixels = 0;
            for (CBorderTracer* t : {&grid, &runs, &rows}) {
                t->m_size = {w, h};
                t->m_reduceToControlPoints = option == 1;
                t->m_minimumHoleLength = option == 2 ? 3 : 30;
                if (option == 2)
                    t->m_seedPoint = new PointI{w / 2, h / 2};
            }
            grid.m_image = cells.data();
            grid.CreateBorderPoints();
            // The shared generator moves on, so each option cuts the same bitmap into different
            // pieces.
            std::vector<Sline> pieces = RunsOf(cells, w, h, random);
            // Pixels outside the bitmap are dropped.
            pieces.push_back({-5, -1, 0});
            // The first two extra pieces lie left and right of row 0, the next two span the full
            // width just above and below the bitmap. A piece wrongly kept or wrapped would change
            // the borders.
            pieces.push_back({w, w + 3, 0});
            pieces.push_back({0, w - 1, -1});
            pieces.push_back({0, w - 1, h});
            runs.CreateBorderPointsFromRuns(pieces);
            rows.CreateBorderPointsFromRuns(pieces);
            const std::string what = "round " + std::to_string(round) + " option " + std::to_string(option);
            ExpectSameBorders(grid, runs, what);
            ExpectSameBorders(grid, rows, what + " rows");
        }
    }
}

TEST(BorderTracer, RunsOfTheRingAndNoRuns)
{
    Traced ring(kRing);
    ring.tracer.m_minimumHoleLength = 25;
    ring.tracer.CreateBorderPoints();
    std::mt19937 random(1);
    CBorderTracer runs;
    runs.m_size = ring.tracer.m_size;
    // This tracer is made without Traced, so the pixel mode that its constructor sets has to be
    // chosen here for the comparison to hold.
    runs.m_reduceToControlPoints = false;
    runs.m_minimumHoleLength = 25;
    runs.CreateBorderPointsFromRuns(RunsOf(ring.cells, ring.tracer.m_size.width, ring.tracer.m_size.height, random));
    ExpectSameBorders(ring.tracer, runs, "ring");
    // The 12 x 12 ring has 4 * 11 = 44 outer pixels and 24 around the hole, each border with its
    // closing point.
    EXPECT_EQ(runs.m_outLengths, (std::vector<int>{45, 25}));

    CBorderTracer none;
    none.m_size = {5, 5};
    // An empty list of runs acts like a blank bitmap.
    none.CreateBorderPointsFromRuns({});
    EXPECT_EQ(none.m_numberOfShapes, 0);
    EXPECT_EQ(none.GetBorderPoints(), nullptr);
}
