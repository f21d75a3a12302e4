/*
 * Checks how a bitmap of ink and background becomes closed chains of curves. The first tests run
 * the whole path through Decomposed, which copies the image, may thicken thin strokes and then
 * processes it; they look at the outlines found and at the marks left in the pixels. The later
 * tests, after the divider, hand point lists straight to the curve fit, the line raster and the
 * curve operations. An image has to be copied before it is thickened or processed, because these
 * steps work on the decomposer's own pixels.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/BitmapFontCharDecomposer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace BaseMathFns {
namespace {

using Decomposer = CBitmapFontCharDecomposer;

// Rows follow one another without padding, one byte per pixel, 1 for ink and 0 for background.
std::vector<uint8_t> MakeImage(int w, int h, const std::function<bool(int, int)>& ink)
{
    std::vector<uint8_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * w + x] = ink(x, y) ? 1 : 0;
    return pixels;
}

// All four limits are inclusive, so 10 to 29 covers 20 pixels.
bool InRect(int x, int y, int l, int t, int r, int b) { return x >= l && x <= r && y >= t && y <= b; }

// Each curve starts where the one before it ends; the last ends where the first starts.
void ExpectClosedChain(const Decomposer::CBezierArray& a)
{
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    ASSERT_GT(a.m_Count, 0);
    ASSERT_NE(a.m_QuadCurves, nullptr);
    for (int i = 0; i < a.m_Count; ++i) {
        const auto& end = a.m_QuadCurves[i].m_End;
        // The remainder makes the last curve's successor the first one, which is what closes the
        // chain.
        const auto& next = a.m_QuadCurves[(i + 1) % a.m_Count].m_Start;
        EXPECT_EQ(end.x, next.x) << i;
        EXPECT_EQ(end.y, next.y) << i;
    }
}

// The tests pass a temporary image and read pixels after it is gone, so Copy must have taken the
// data over. Thickening runs for ink and then for background, and has to precede Process, which
// replaces the pixel values with marks.
struct Decomposed {
    Decomposer d;
    explicit Decomposed(const std::vector<uint8_t>& pixels, int w, int h, bool thicken = true)
    {
        d.Copy(pixels.data(), uint32_t(w), uint32_t(h));
        if (thicken) {
            d.ThickenPixelThinLines(1);
            d.ThickenPixelThinLines(0);
        }
        d.Process();
    }
};

TEST(BitmapDecomposer, FilledSquareGivesOneClockwiseInkOutline)
{
    Decomposed run(MakeImage(40, 40, [](int x, int y) { return InRect(x, y, 10, 10, 29, 29); }), 40, 40);
    EXPECT_EQ(run.d.m_BackgroundRegionCount, 1);
    ASSERT_EQ(run.d.m_Outlines.GetCount(), 1);
    const auto& a = *run.d.m_Outlines[0];
    EXPECT_TRUE(a.m_IsInk);
    EXPECT_TRUE(a.m_Clockwise);
    // Tracing starts at the region's first pixel in row order, its top left corner.
    EXPECT_EQ(a.m_QuadCurves[0].m_Start.x, 10);
    EXPECT_EQ(a.m_QuadCurves[0].m_Start.y, 10);
    ExpectClosedChain(a);
    CBaseMathPoint min{-1, -1}, max{-1, -1};
    // The bounds are coordinates of the outermost ink pixels, so the maximum is 29 and not the far
    // edge, 30.
    run.d.GetBoundsOfContours(min, max);
    EXPECT_EQ(min.x, 10);
    EXPECT_EQ(min.y, 10);
    EXPECT_EQ(max.x, 29);
    EXPECT_EQ(max.y, 29);
    // Asking beyond the count gives a null pointer.
    EXPECT_EQ(run.d.m_Outlines[1], nullptr);
    // After the run the pixels hold marks: the inside of a finished region and the background
    // joined to the edge can be told apart.
    EXPECT_EQ(run.d.PixelAt(15, 15), Decomposer::kProcessed + 1);
    EXPECT_EQ(run.d.PixelAt(0, 0), Decomposer::kOutside);
}

TEST(BitmapDecomposer, RingGivesInkOutlineAndReversedHole)
{
    // Ink between the radii 10 and 20 around (30, 30). The ink outline comes first and its hole
    // second, turning the opposite way.
    const auto ring = [](int x, int y) {
        const double r = std::hypot(x - 30.0, y - 30.0);
        return r <= 20 && r >= 10;
    };
    Decomposed run(MakeImage(61, 61, ring), 61, 61);
    ASSERT_EQ(run.d.m_Outlines.GetCount(), 2);
    const auto& ink = *run.d.m_Outlines[0];
    const auto& hole = *run.d.m_Outlines[1];
    EXPECT_TRUE(ink.m_IsInk);
    EXPECT_TRUE(ink.m_Clockwise);
    EXPECT_FALSE(hole.m_IsInk);
    EXPECT_FALSE(hole.m_Clockwise);
    ExpectClosedChain(ink);
    ExpectClosedChain(hole);
    // The fit stays within the tolerance of the traced boundary pixels.
    for (const auto* a : {&ink, &hole})
        for (int i = 0; i < a->m_Count; ++i) {
            const auto& p = a->m_QuadCurves[i].m_Start;
            const double r = std::hypot(p.x - 30, p.y - 30);
            // The bands lie around the two radii. Either band is accepted for either outline.
            EXPECT_TRUE((r > 18 && r < 21) || (r > 8.5 && r < 12)) << r;
        }
}

TEST(BitmapDecomposer, SmallHolesThinLinesAndTinyRegionsGiveNoOutline)
{
    struct Case {
        const char* name;
        std::function<bool(int, int)> ink;
        int outlines;
        int x, y;        // a pixel to look at afterwards
        uint8_t value;
    };
    // These cases show the size limits: a hole of 9 pixels yields no outline but one of 16 does,
    // and a region of 9 pixels is marked as processed although nothing comes out of it.
    const Case cases[] = {
        {"hole of 9 pixels", [](int x, int y) { return InRect(x, y, 5, 5, 24, 24) && !InRect(x, y, 10, 10, 12, 12); },
         1, 11, 11, Decomposer::kProcessed},
        {"hole of 16 pixels", [](int x, int y) { return InRect(x, y, 5, 5, 24, 24) && !InRect(x, y, 10, 10, 13, 13); },
         2, 11, 11, Decomposer::kProcessed},
        {"one-pixel line", [](int x, int y) { return y == 15 && x >= 3 && x <= 25; }, 0, 10, 15, Decomposer::kAwkward},
        {"nine pixels", [](int x, int y) { return InRect(x, y, 3, 3, 5, 5); }, 0, 4, 4, Decomposer::kProcessed + 1},
    };
    for (const Case& c : cases) {
        // Thickening stays off, since it would change the thin line and the small shapes being
        // tested.
        Decomposed run(MakeImage(30, 30, c.ink), 30, 30, false);
        EXPECT_EQ(run.d.m_Outlines.GetCount(), c.outlines) << c.name;
        EXPECT_EQ(run.d.PixelAt(c.x, c.y), c.value) << c.name;
    }
}

TEST(BitmapDecomposer, EdgeInkLeavesInnerBackgroundAsHoles)
{
    // The ink frame touches the whole image edge, so no background region starts there. The 10 by
    // 10 middle is found as a hole of the ink instead.
    Decomposed run(MakeImage(20, 20, [](int x, int y) { return !InRect(x, y, 5, 5, 14, 14); }), 20, 20);
    EXPECT_EQ(run.d.m_BackgroundRegionCount, 0);
    ASSERT_EQ(run.d.m_Outlines.GetCount(), 2);
    EXPECT_TRUE(run.d.m_Outlines[0]->m_IsInk);
    EXPECT_FALSE(run.d.m_Outlines[1]->m_IsInk);
}

TEST(BitmapDecomposer, PeeledTailMovesTheScanPastTheRegionsBetween)
{
    // The block's first pixel in row order is the top of a one-pixel tail, which is
    // peeled; the scan resumes after the block's own top-left pixel, so the separate
    // small region between them in row order is not visited in this run.
    const auto ink = [](int x, int y) {
        // In row 1 the tail at x = 10 comes before the separate region at x = 18, so the scan
        // meets the block first.
        return InRect(x, y, 5, 5, 15, 12) || (x == 10 && y >= 1 && y < 5) || InRect(x, y, 18, 1, 21, 3);
    };
    Decomposed run(MakeImage(24, 14, ink), 24, 14, false);
    ASSERT_EQ(run.d.m_Outlines.GetCount(), 1);
    EXPECT_EQ(run.d.m_Outlines[0]->m_QuadCurves[0].m_Start.x, 5);
    EXPECT_EQ(run.d.m_Outlines[0]->m_QuadCurves[0].m_Start.y, 5);
    EXPECT_EQ(run.d.PixelAt(10, 2), Decomposer::kAwkward);
    EXPECT_EQ(run.d.PixelAt(8, 8), Decomposer::kProcessed + 1);
    // Still plain ink, which shows that the region was passed over and not rejected for its size.
    EXPECT_EQ(run.d.PixelAt(19, 2), Decomposer::kInk);
}

TEST(BitmapDecomposer, FloodFillCountsAndRefusals)
{
    // A comb of 15,001 teeth joined below: far more pending segments than a fixed
    // stack of 10,000 held, and every pixel is still filled.
    const int w = 30001, h = 3;
    Decomposer d;
    const auto comb = MakeImage(w, h, [](int x, int y) { return y == 2 || x % 2 == 0; });
    d.Copy(comb.data(), w, h);
    // A start outside the image fills nothing; the row h is already one past the last.
    EXPECT_EQ(d.FloodFill(-1, 0, 5), 0);
    EXPECT_EQ(d.FloodFill(0, h, 5), 0);
    EXPECT_EQ(d.FloodFill(1, 0, 0), 0); // already of the new value
    // 15001 teeth of 2 pixels and a bottom row of 30001 make 60003.
    EXPECT_EQ(d.FloodFill(0, 0, 5), 15001 * 2 + w);
    EXPECT_EQ(d.PixelAt(w - 1, 0), 5);
    // The filled teeth and bottom row shut the gap in, leaving just its two pixels.
    EXPECT_EQ(d.FloodFill(1, 0, 6), 2); // one gap between two teeth
}

TEST(BitmapDecomposer, ThickeningFillsDiagonalLinksAndNeedsThreeRows)
{
    Decomposer d;
    // Eight pixels that touch only at their corners; thickening has to add ink between them.
    const auto diagonal = MakeImage(8, 8, [](int x, int y) { return x == y; });
    d.Copy(diagonal.data(), 8, 8);
    EXPECT_GT(d.ThickenPixelThinLines(1), 0);
    int ink = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ink += d.PixelAt(x, y) == 1;
    EXPECT_GT(ink, 8);
    // Every table entry only adds pixels of the value.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d.PixelAt(i, i), 1);
    // Two rows are too few for the neighbourhood the thickening looks at, so it changes nothing
    // for either value.
    const auto flat = MakeImage(8, 2, [](int x, int) { return x % 2; });
    d.Copy(flat.data(), 8, 2);
    EXPECT_EQ(d.ThickenPixelThinLines(1), 0);
    EXPECT_EQ(d.ThickenPixelThinLines(0), 0);
}

TEST(BitmapDecomposer, DegenerateAndOversizedImagesGiveNoOutline)
{
    struct Case {
        int w, h;
        bool allInk;
        int outlines;
    };
    // Images one pixel wide or high, or without ink, give no outline, and neither does a side of
    // 32768. The full 30 by 30 image shows that ink reaching the edge is still traced.
    const Case cases[] = {
        {0, 0, true, 0},   {1, 40, true, 0},  {40, 1, true, 0},  {30, 30, false, 0},
        {30, 30, true, 1}, {32768, 1, false, 0}, {1, 32768, true, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels(size_t(c.w) * c.h, c.allInk ? 1 : 0);
        Decomposed run(pixels, c.w, c.h);
        EXPECT_EQ(run.d.m_Outlines.GetCount(), c.outlines) << c.w << "x" << c.h;
    }
    Decomposer d;
    // A null image must be accepted even when a size comes with it.
    d.Copy(nullptr, 5, 5);
    d.Process();
    EXPECT_EQ(d.m_Outlines.GetCount(), 0);
}

TEST(BitmapDecomposer, LargeSolidImageTracesItsBorder)
{
    // Sixteen million pixels of ink: the fill and the trace along the image edge must cope with
    // the size and stay within 0 to 3999.
    const int side = 4000;
    std::vector<uint8_t> pixels(size_t(side) * side, 1);
    Decomposed run(pixels, side, side);
    ASSERT_EQ(run.d.m_Outlines.GetCount(), 1);
    ExpectClosedChain(*run.d.m_Outlines[0]);
    CBaseMathPoint min, max;
    run.d.GetBoundsOfContours(min, max);
    EXPECT_EQ(min.x, 0);
    EXPECT_EQ(max.y, side - 1);
}

TEST(BitmapDecomposer, ProcessTwiceFindsNothingNewAndCopyResets)
{
    const auto square = MakeImage(20, 20, [](int x, int y) { return InRect(x, y, 4, 4, 15, 15); });
    Decomposer d;
    d.Copy(square.data(), 20, 20);
    d.Process();
    EXPECT_EQ(d.m_Outlines.GetCount(), 1);
    // The ink now carries marks, so the second run finds none. The outline list describes the
    // latest run only.
    d.Process();
    EXPECT_EQ(d.m_Outlines.GetCount(), 0);
    EXPECT_EQ(d.m_BackgroundRegionCount, 1);
    d.Copy(square.data(), 20, 20);
    d.Process();
    EXPECT_EQ(d.m_Outlines.GetCount(), 1);
    // The region count carries on over Copy, while the pixels and outlines start afresh.
    EXPECT_EQ(d.m_BackgroundRegionCount, 2);
}

// ---- the fit ----------------------------------------------------------------------

std::vector<PointI> SquareOutline(int side)
{
    std::vector<PointI> p;
    for (int x = 0; x < side; ++x)
        p.push_back({x, 0});
    for (int y = 0; y < side; ++y)
        p.push_back({side, y});
    for (int x = side; x > 0; --x)
        p.push_back({x, side});
    for (int y = side; y > 0; --y)
        p.push_back({0, y});
    p.push_back({0, 0});
    return p;
}

TEST(BitmapDecomposerFit, RightAngleCornerIsThePixelBeforeTheTurn)
{
    const auto p = SquareOutline(20);
    Decomposer d;
    std::vector<PointI> corners;
    // The fit reports the corners it finds into this vector, which must outlive the call.
    d.m_CornerSink = &corners;
    Decomposer::CBezierArray a(10, false);
    // The range holds the first and last index, both inclusive, hence size() - 1.
    const int n = d.FitCurveNR(p.data(), {0, int(p.size()) - 1}, a);
    EXPECT_EQ(n, a.m_Count);
    ExpectClosedChain(a);
    const auto has = [&](int x, int y) {
        for (const PointI& c : corners)
            if (c.x == x && c.y == y)
                return true;
        return false;
    };
    // The sides meet at (20, 0), (20, 20) and (0, 20), but the corner reported is one pixel
    // earlier on the path: (19, 0), (20, 19) and (1, 20).
    EXPECT_TRUE(has(19, 0));
    EXPECT_FALSE(has(18, 0));
    EXPECT_FALSE(has(20, 0));
    EXPECT_TRUE(has(20, 19));
    EXPECT_TRUE(has(1, 20));
    EXPECT_GE(a.m_Count, 4);
    EXPECT_GT(a.m_Capacity, 10 - 1);
}

TEST(BitmapDecomposerFit, ShortStretchBecomesOneCurveThroughItsMiddlePoint)
{
    std::vector<PointI> p;
    // Nine points on a parabola. The middle one, index 4, is (4, 16).
    for (int i = 0; i < 9; ++i)
        p.push_back({i, i * i});
    Decomposer d;
    Decomposer::CBezierArray quad(1, false), cubic(1, true);
    EXPECT_EQ(d.FitCurveNR(p.data(), {0, 8}, quad), 1);
    // The middle point itself becomes the control point; a cubic takes it for both of its
    // controls.
    EXPECT_EQ(quad.m_QuadCurves[0].m_Control.x, 4);
    EXPECT_EQ(quad.m_QuadCurves[0].m_Control.y, 16);
    EXPECT_EQ(quad.m_QuadCurves[0].m_End.y, 64);
    EXPECT_EQ(d.FitCurveNR(p.data(), {0, 8}, cubic), 1);
    EXPECT_EQ(cubic.m_CubicCurves[0].m_Control1.y, 16);
    EXPECT_EQ(cubic.m_CubicCurves[0].m_Control2.y, 16);
}

TEST(BitmapDecomposerFit, ArrayGrowsPastItsCapacity)
{
    // A saw-tooth outline whose every tooth is a corner needs far more curves than
    // the one slot given.
    std::vector<PointI> p;
    // Each tooth rises by 3 per pixel to 15 and falls again. The way back at y = 40 keeps clear of
    // the teeth, and the repeated first point closes the loop.
    for (int t = 0; t < 60; ++t)
        for (int i = 0; i < 10; ++i)
            p.push_back({t * 10 + i, (i < 5 ? i : 10 - i) * 3});
    for (int x = 600; x >= 0; x -= 1)
        p.push_back({x, 40});
    p.push_back(p.front());
    Decomposer d;
    Decomposer::CBezierArray a(1, false);
    EXPECT_GT(d.FitCurveNR(p.data(), {0, int(p.size()) - 1}, a), 60);
    // The array must have grown from its single slot, with no curve stored beyond the capacity.
    EXPECT_GE(a.m_Capacity, a.m_Count);
    ExpectClosedChain(a);
}

TEST(BitmapDecomposerFit, LineRasterAndErrorOfACurve)
{
    struct Case {
        int x1, y1, x2, y2;
        std::vector<PointI> expected;
    };
    // Both ends are included, and equal ends give a single pixel. From (0, 0) to (3, 1) the
    // heights 0, 0.33, 0.67, 1 round to 0, 0, 1, 1.
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 0, 0, {{0, 0}}},
        {2, 3, 2, 0, {{2, 3}, {2, 2}, {2, 1}, {2, 0}}},
        {0, 0, -2, 2, {{0, 0}, {-1, 1}, {-2, 2}}},
    };
    for (const Case& c : cases) {
        // The list starts with a stray point to show that the raster overwrites what is there and
        // does not append to it.
        std::vector<PointI> list(1, PointI{99, 99});
        int count = 0;
        Decomposer::GemsLineDDA(c.x1, c.y1, c.x2, c.y2, list, count);
        ASSERT_EQ(count, int(c.expected.size()));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(list[i].x, c.expected[i].x);
            EXPECT_EQ(list[i].y, c.expected[i].y);
        }
    }
    // Points one pixel off a straight curve: the distances are taken to its pixels.
    const std::vector<PointI> pts = {{0, 1}, {5, 1}, {10, 0}};
    Decomposer d;
    // TestError receives only an index range, so the points have to be set here first.
    d.m_FitPoints = pts.data();
    Decomposer::CQuadBezierCurve curve;
    curve.m_Control = {5, 0};
    curve.m_End = {10, 0};
    double rms = -1, max = -1;
    // The distances are 1, 1 and 0: the largest is 1 and the mean square is 2 / 3.
    EXPECT_DOUBLE_EQ(d.TestError(curve, {0, 2}, rms, max), 1.0);
    EXPECT_DOUBLE_EQ(max, 1.0);
    EXPECT_DOUBLE_EQ(rms, std::sqrt(2.0 / 3.0));
}

TEST(BitmapDecomposerFit, CurveOperations)
{
    Decomposer::CQuadBezierCurve q;
    q.m_Control = {5, 0};
    q.m_End = {10, 0};
    EXPECT_TRUE(q.IsStraightSection());
    // Half a pixel off the chord is already too much for a straight section.
    q.m_Control = {5, 0.5};
    EXPECT_FALSE(q.IsStraightSection());
    q.m_Control = {0, 0};
    EXPECT_FALSE(q.IsStraightSection()); // control on an end point
    Decomposer::CCubicBezierCurve c;
    c.m_Control1 = {3, 0};
    c.m_Control2 = {6, 0};
    c.m_End = {9, 0};
    EXPECT_TRUE(c.IsStraightSection());
    // Reversing swaps the two control points as well as the ends; otherwise the curve would change
    // its shape.
    c.Reverse();
    EXPECT_EQ(c.m_Start.x, 9);
    EXPECT_EQ(c.m_Control1.x, 6);

    // The third curve exceeds the capacity of 2, so Append has to grow the array.
    Decomposer::CBezierArray a(2, false);
    a.Append({0, 0}, {1, 0}, {2, 0});
    a.Append({2, 0}, {2, 1}, {2, 2});
    a.Append({2, 2}, {1, 1}, {0, 0});
    a.m_Clockwise = true;
    // Reversing turns both the order of the curves and each curve itself. The old last curve, (2,
    // 2) to (0, 0), becomes the first, from (0, 0) to (2, 2), and the chain stays closed.
    a.ReverseContour();
    EXPECT_FALSE(a.m_Clockwise);
    EXPECT_EQ(a.m_QuadCurves[0].m_Start.x, 0);
    EXPECT_EQ(a.m_QuadCurves[0].m_End.x, 2);
    EXPECT_EQ(a.m_QuadCurves[0].m_End.y, 2);
    ExpectClosedChain(a);
    // A second reversal restores the direction, the flag and the first curve.
    a.ReverseContour();
    EXPECT_TRUE(a.m_Clockwise);
    EXPECT_EQ(a.m_QuadCurves[0].m_End.x, 2);
    EXPECT_EQ(a.m_QuadCurves[0].m_End.y, 0);
    Decomposer::CBezierArray empty(0, false);
    // With no curves there is nothing to turn, but the flag still flips.
    empty.ReverseContour();
    EXPECT_TRUE(empty.m_Clockwise);

    const std::vector<PointI> pts = {{0, 0}, {4, 0}, {4, 4}, {0, 0}};
    EXPECT_TRUE(Decomposer::IsPointSequenceClockwise(pts.data(), {0, 3}));
    // A single point encloses no area and does not count as clockwise.
    EXPECT_FALSE(Decomposer::IsPointSequenceClockwise(pts.data(), {3, 3}));
    Decomposer d;
    // Point 0 is repeated at the end of the loop, so its neighbours are (4, 0) and (4, 4). The
    // next minus the previous gives (0, -4).
    EXPECT_EQ(d.GetPointGradient(pts.data(), {0, 3}, 0, 1, 1), (std::vector<double>{0, -4}));
    CBaseMathPoint min{7, 7}, max{8, 8};
    // Without outlines the caller's values stay as they were.
    d.GetBoundsOfContours(min, max);
    EXPECT_EQ(min.x, 7);
    EXPECT_EQ(max.y, 8);
}

} // namespace
} // namespace BaseMathFns
