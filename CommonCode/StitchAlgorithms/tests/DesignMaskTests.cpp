// Design masks and border polygons on both stitch models.
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitches.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"

#include "StitchAlgorithmsTestSupport.h"

#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace StitchAlgorithmsTest;
using namespace QorSoftware;
using MasksQh4 = StitchAlgorithmsQh4::CRemoveOverlapStitches;
using MasksLegacy = StitchAlgorithms::CRemoveOverlapStitches;
using CommonTypes::RectI;
using CommonTypes::SizeI;

namespace {

size_t SetPixels(const Graphics::BWMap& map)
{
    // The bitmap is unpacked into one int per pixel, where 1 marks a set one, so the count covers
    // the whole drawing.
    std::vector<int> mask;
    int w = 0, h = 0;
    map.ExtractBitmapData(mask, w, h);
    return size_t(std::count(mask.begin(), mask.end(), 1));
}

// Set pixels in column x of the drawing.
int ColumnHeight(const Graphics::BWMap& map, int x)
{
    // x counts pixels of the raster, not design units. With a rectangle starting at -10, design x
    // = 50 is column 60, which is why the tests add 10.
    int n = 0;
    for (int y = 0; y < map.GetSize().height; ++y)
        n += map.GetPixel(x, y) ? 1 : 0;
    return n;
}

// Horizontal rows 3 units apart filling the square (x0, y0) to (x0 + size, y0 + size).
std::vector<S> FilledSquare(int x0, int y0, int size)
{
    // The rows run in alternate directions, joined by 3 unit moves down the sides. A size that is
    // not a multiple of 3 ends short: 200 gives a last row at 198.
    std::vector<S> v{{'c', x0, y0}};
    bool right = true;
    for (int y = 0; y <= size; y += 3) {
        if (y > 0)
            v.push_back({'s', right ? x0 : x0 + size, y0 + y});
        v.push_back({'s', right ? x0 + size : x0, y0 + y});
        right = !right;
    }
    return v;
}

CEmbSubDesign SubDesignOf(const std::vector<S>& v, const CEmbThread& thread = Thread("A"))
{
    // 'c' starts a colour block with `thread`, 't' is a trim, 'h' a hidden stitch, and any other
    // kind a visible stitch.
    CEmbSubDesign d;
    for (const S& s : v) {
        if (s.kind == 'c')
            d.AddColourStitch(thread, {s.x, s.y}, true, true);
        else
            d.AddStitch(CEmbStitch({s.x, s.y}, s.kind == 't' ? EmbStitchType::Trim : EmbStitchType::Stitch, true,
                                   s.kind != 'h'));
    }
    return d;
}

RectI BoxOf(const std::vector<PointI>& points)
{
    // The box starts inverted so that the first point sets all four sides. Without points it stays
    // inverted, so callers check for points first.
    RectI r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const PointI& p : points)
        r = RectI{std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
    return r;
}

// The points of all polygons lie one after another. `sizes` holds the point count of each polygon,
// and `outlines` the indices of those that are outer borders and not holes.
struct Cutlines {
    std::vector<PointI> points;
    std::vector<int> sizes, outlines;
};

} // namespace

TEST(DesignMask, DrawsSewnThreadLinesOnly)
{
    const RectI rect{-10, -10, 110, 110};
    // Hidden stitches, the move after a trim and moves ending at a colour change draw nothing.
    const auto nothing = SubDesignOf({{'c', 0, 0}, {'h', 50, 0}, {'t', 50, 0}, {'s', 100, 50}, {'c', 0, 100}});
    auto drawing = MasksQh4::CreateDesignMonoDrawing(nothing, rect);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(SetPixels(*drawing), 0u);
    Cutlines c;
    // A drawing without a set pixel has to give empty lists, not a polygon of no size.
    StitchAlgorithmsQh4::GetDesignCutlines(nothing, c.points, c.sizes, c.outlines, 0, true);
    EXPECT_TRUE(c.points.empty());
    EXPECT_TRUE(c.sizes.empty());
    // A hidden stitch leaves a gap but does not lift the pen for the next one.
    const auto gap = SubDesignOf({{'c', 0, 50}, {'h', 50, 50}, {'s', 100, 50}});
    drawing = MasksQh4::CreateDesignMonoDrawing(gap, rect);
    // Column 35 lies under the hidden half, x = 0 to 50, and column 85 under the visible half. The
    // second stitch therefore starts at the hidden stitch's end point, not at the last visible
    // one.
    EXPECT_EQ(ColumnHeight(*drawing, 10 + 25), 0);
    EXPECT_GT(ColumnHeight(*drawing, 10 + 75), 0);
    // A sub-design without stitches gives a null pointer, so callers must test the result before
    // using it.
    EXPECT_FALSE(MasksQh4::CreateDesignMonoDrawing(CEmbSubDesign{}, rect));
}

TEST(DesignMask, LineWidthComesFromTheThreadWeight)
{
    const RectI rect{-10, -10, 110, 110};
    const auto d = SubDesignOf({{'c', 0, 50}, {'s', 100, 50}});
    // Column 60 is the middle of the line, away from its ends, so the count of set pixels is the
    // plain line width.
    EXPECT_EQ(ColumnHeight(*MasksQh4::CreateDesignMonoDrawing(d, rect), 60), 4); // weight 40
    CEmbThread fine = Thread("A");
    fine.threadWeight = 0;
    EXPECT_EQ(ColumnHeight(*MasksQh4::CreateDesignMonoDrawing(SubDesignOf({{'c', 0, 50}, {'s', 100, 50}}, fine), rect),
                           60),
              6);
    EXPECT_EQ(MasksQh4::GetThreadWidth(fine), 6);
    ColourData heavy = Colour("A");
    // The legacy model takes the width from an index in the colour data, and index 0 has to give
    // the same 6 as thread weight 0 above.
    heavy.weightIndex = 0;
    EXPECT_EQ(MasksLegacy::GetThreadWidth(heavy), 6);
    heavy.weightIndex = 9;
    EXPECT_EQ(MasksLegacy::GetThreadWidth(heavy), 4);
    CSimpleDesign legacy;
    legacy.AddColourStitch(Colour("A"), {0, 50}, false);
    CAbsStitch s;
    s.position = {100, 50};
    legacy.AddStitch(s);
    EXPECT_EQ(ColumnHeight(*MasksLegacy::CreateDesignMonoDrawing(&legacy, rect), 60), 4); // weight class 5
}

TEST(DesignMask, CutworkLeavesOutLongMovesAndSegmentsOutsideAreRejected)
{
    CEmbThread cutwork = Thread("1");
    // In the sub-design model the colour effect marks a thread as cutwork. The legacy check
    // further down gets a manufacturer name instead.
    cutwork.colourEffect = std::make_shared<Qh4::CE_CutworkNeedle>();
    const RectI rect{-10, -10, 200, 200};
    // 60 units is drawn, 61 is not.
    const auto d = SubDesignOf({{'c', 0, 0}, {'s', 60, 0}, {'s', 60, 61}}, cutwork);
    const auto drawing = MasksQh4::CreateDesignMonoDrawing(d, rect);
    EXPECT_GT(ColumnHeight(*drawing, 10 + 30), 0);
    // If the 61 unit move were drawn, this column would be filled over its whole length. At most 8
    // pixels leaves room only for the end of the horizontal line.
    EXPECT_LE(ColumnHeight(*drawing, 10 + 60), 8);
    EXPECT_TRUE(MasksLegacy::BlockIsCutwork([] {
        ColourData c = Colour("1");
        std::strncpy(c.manufacturer, "Some Cutwork Set", sizeof c.manufacturer - 1);
        return c;
    }()));

    const RectI r{0, 0, 100, 100};
    struct Case {
        PointI a, b;
        bool outside;
    };
    // The two corner cases differ in their distance from (0, 0). The first runs along x + y = -5
    // and misses the rectangle. The second runs along x + y = 20, enters at (0, 20) and meets the
    // diagonal at (10, 10).
    const Case cases[] = {
        {{50, 50}, {500, 500}, false},   // one end inside
        {{-5, 10}, {-1, 90}, true},      // both left
        {{10, -5}, {90, -1}, true},      // both above
        {{101, 10}, {150, 90}, true},    // both right
        {{10, 101}, {90, 150}, true},    // both below
        {{-10, 50}, {110, 50}, false},   // crosses the rectangle
        {{-10, 5}, {5, -10}, true},      // cuts past the corner, crosses neither diagonal
        {{-10, 30}, {30, -10}, false},   // through the corner region, crosses a diagonal
    };
    for (const Case& c : cases) {
        // Both stitch models have their own version of this test, and the two must agree on each
        // case.
        EXPECT_EQ(MasksQh4::StrictLineOutsideRect(c.a, c.b, r), c.outside) << c.a.x << "," << c.a.y;
        EXPECT_EQ(MasksLegacy::StrictLineOutsideRect(c.a, c.b, r), c.outside);
    }
    // The length is measured along the slant: 36 and 48 give exactly 60, which is still allowed.
    EXPECT_FALSE(MasksQh4::IsLongCutworkStitch({0, 0}, {36, 48}));
    EXPECT_TRUE(MasksQh4::IsLongCutworkStitch({0, 0}, {0, 61}));
}

TEST(DesignMask, CutlinesFollowTheCoveredAreaAndTheOffset)
{
    // Rows 3 apart drawn with a thread 4 wide merge into one solid area, so a single outline
    // without holes is expected.
    const auto square = SubDesignOf(FilledSquare(1000, 2000, 200));
    CSimpleDesign legacy;
    for (const S& s : FilledSquare(1000, 2000, 200)) {
        if (s.kind == 'c') {
            legacy.AddColourStitch(Colour("A"), {s.x, s.y}, false);
        } else {
            CAbsStitch a;
            a.position = {s.x, s.y};
            legacy.AddStitch(a);
        }
    }
    struct Case {
        int offset;
        int expectedGrowth; // of the covered square on each side, in units
    };
    // The thread adds half its width, 2 units, on each side, and a positive offset shrinks the
    // area: growth = 2 - offset. With offset 20 the left side moves from 1000 to about 1018, and
    // with -20 to about 978.
    for (const Case c : {Case{0, 2}, Case{20, -18}, Case{-20, 22}}) {
        // Variant 0 runs the sub-design and variant 1 the legacy design made from the same
        // stitches, with the same box expected from both.
        for (int variant = 0; variant < 2; ++variant) {
            Cutlines cl;
            if (variant == 0)
                StitchAlgorithmsQh4::GetDesignCutlines(square, cl.points, cl.sizes, cl.outlines, c.offset, true);
            else
                StitchAlgorithms::GetDesignCutlines(&legacy, cl.points, cl.sizes, cl.outlines, c.offset, true);
            ASSERT_EQ(cl.outlines, (std::vector<int>{0})) << c.offset << " " << variant;
            ASSERT_EQ(cl.sizes.size(), 1u);
            EXPECT_EQ(size_t(cl.sizes[0]), cl.points.size());
            const RectI box = BoxOf(cl.points);
            // Besides rounding in the raster, the tolerance takes up the last row, which lies at
            // 2198 and not at 2200.
            const int tolerance = 3;
            EXPECT_NEAR(box.left, 1000 - c.expectedGrowth, tolerance) << c.offset << " " << variant;
            EXPECT_NEAR(box.top, 2000 - c.expectedGrowth, tolerance) << c.offset << " " << variant;
            EXPECT_NEAR(box.right, 1200 + c.expectedGrowth, tolerance) << c.offset << " " << variant;
            EXPECT_NEAR(box.bottom, 2200 + c.expectedGrowth, tolerance) << c.offset << " " << variant;
        }
    }
}

TEST(DesignMask, HolesAndIslands)
{
    // A ring (outer 100, hole 60) with an island of 20 in its hole.
    const SizeI size{120, 120};
    std::vector<int> mask(size_t(size.width * size.height), 0);
    // The upper bounds are exclusive and a later fill overwrites an earlier one, so the ring, its
    // hole and the island have to be filled in this order.
    auto fill = [&](int x0, int y0, int x1, int y1, int v) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                mask[size_t(y * size.width + x)] = v;
    };
    fill(10, 10, 110, 110, 1);
    fill(30, 30, 90, 90, 0);
    fill(50, 50, 70, 70, 1);
    Cutlines with, without;
    MasksQh4::GetShrunkBorderPolygons(mask, size, with.points, with.sizes, with.outlines, true, 0);
    EXPECT_EQ(with.sizes.size(), 3u);
    // Polygon 0 is the ring's outer border and polygon 2 the island. Polygon 1 is the hole, which
    // appears in the sizes but not among the outlines.
    EXPECT_EQ(with.outlines, (std::vector<int>{0, 2}));
    MasksQh4::GetShrunkBorderPolygons(mask, size, without.points, without.sizes, without.outlines, false, 0);
    // Without holes only the outermost border remains, and the island inside the hole goes with
    // it.
    EXPECT_EQ(without.sizes.size(), 1u);
    EXPECT_EQ(without.outlines, (std::vector<int>{0}));
    // Growing fills the hole's rim and keeps the result inside the mask.
    std::vector<int> grown = mask;
    Cutlines g;
    // The mask itself is changed by this call, so it works on a copy. Growing by 5 moves the top
    // edge from row 10 to about row 5: row 7 becomes set and row 2 stays clear.
    MasksQh4::GetBorderPolygons(grown, size, g.points, g.sizes, g.outlines, true, -5);
    EXPECT_EQ(grown[size_t(7 * size.width + 60)], 1);
    EXPECT_EQ(grown[size_t(2 * size.width + 60)], 0);
    ASSERT_FALSE(g.points.empty());
    // The first polygon takes the first sizes[0] points, and only this outer border is measured.
    // The ring's last column, 109, grows to about 114.
    const RectI box = BoxOf(std::vector<PointI>(g.points.begin(), g.points.begin() + g.sizes[0]));
    EXPECT_NEAR(box.left, 5, 2);
    EXPECT_NEAR(box.right, 114, 2);

    // Areas below 30 are dropped by the sub-design variant only.
    std::vector<int> line(size_t(size.width * size.height), 0);
    // This sets 50 pixels in a single row. That is more than 30, yet the shape is expected to be
    // dropped, so the area meant is not the pixel count.
    for (int x = 10; x < 60; ++x)
        line[size_t(40 * size.width + x)] = 1;
    Cutlines q, l;
    MasksQh4::GetShrunkBorderPolygons(line, size, q.points, q.sizes, q.outlines, true, 0);
    EXPECT_TRUE(q.sizes.empty());
    MasksLegacy::GetBorderPolygons(line, size, l.points, l.sizes, l.outlines, true, 0);
    EXPECT_EQ(l.sizes.size(), 1u);
}

TEST(DesignMask, AStrayFarStitchGivesNoHugeRaster)
{
    // One stitch 200 m away would have made the raster 2 million units square.
    auto far = SubDesignOf(FilledSquare(0, 0, 100));
    far.AddStitch(CEmbStitch({2000000, 2000000}, EmbStitchType::Stitch, true, true));
    Cutlines c;
    StitchAlgorithmsQh4::GetDesignCutlines(far, c.points, c.sizes, c.outlines, 0, true);
    // Giving up yields empty lists here, the same result as for a design that draws nothing, so
    // callers cannot tell the two apart.
    EXPECT_TRUE(c.points.empty());
    // Width times height beyond 32 bits, and sizes at the edge of the limit.
    EXPECT_FALSE(MasksQh4::CreateDesignMonoDrawing(far, RectI{-100000, -100000, 100000, 100000}));
    // The width INT_MAX - INT_MIN does not fit an int, so the size has to be worked out in a wider
    // type before it is compared.
    EXPECT_FALSE(MasksQh4::CreateDesignMonoDrawing(far, RectI{INT_MIN, 0, INT_MAX, 10}));
    // 4097 by 4096 is 16,781,312 pixels and is refused, while 4096 by 4096, or 16,777,216, is
    // still accepted below.
    EXPECT_FALSE(MasksQh4::CreateDesignMonoDrawing(far, RectI{0, 0, 4097, 4096}));
    // Left equals right, so the rectangle has no width and no drawing is made.
    EXPECT_FALSE(MasksQh4::CreateDesignMonoDrawing(far, RectI{10, 10, 10, 20}));
    EXPECT_TRUE(MasksQh4::CreateDesignMonoDrawing(far, RectI{0, 0, 4096, 4096}));
    CSimpleDesign legacy;
    legacy.AddColourStitch(Colour("A"), {0, 0}, false);
    CAbsStitch s;
    s.position = {3000000, -3000000};
    legacy.AddStitch(s);
    StitchAlgorithms::GetDesignCutlines(&legacy, c.points, c.sizes, c.outlines, -10, true);
    EXPECT_TRUE(c.points.empty());
}
