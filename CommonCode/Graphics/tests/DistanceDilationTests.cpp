/*
 * Checks how a grid of set cells grows by a distance and how pixel outlines move outwards or
 * inwards. The distance passes are compared with a slow cell-by-cell reference, and growth by N
 * with a threshold on that reference's distances; small hand-counted shapes cover the rest. A grid
 * is a row-major vector in which 1 marks a set cell. The functions under test work in place, so a
 * test copies any input it needs again.
 */
#include "Graphics/ImageEnhance.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace QorSoftware::Graphics;
using QorSoftware::CommonTypes::PointI;
using Mask = std::vector<CImageEnhance::DilateDiff>;

namespace {

std::vector<int32_t> Dot(int w, int h, int x, int y)
{
    std::vector<int32_t> g(w * h, 0);
    g[y * w + x] = 1;
    return g;
}

// The four passes cell by cell, as a reference for the row-wise implementation.
void NaiveFourPass(std::vector<int32_t>& g, int W, int H, const Mask& mask, int scale)
{
    auto at = [&](int x, int y) -> int32_t& { return g[y * W + x]; };
    // Lowers a cell to the cheapest way in from one quadrant; sx and sy mirror the mask's offsets
    // into that quadrant. Each pass below runs away from the quadrant it reads, so the cells it
    // reads already hold this pass's result. A loop direction and its signs must change together.
    auto relax = [&](int x, int y, int sx, int sy) {
        for (const auto& s : mask) {
            const int px = x + sx * s.dx, py = y + sy * s.dy;
            if (px >= 0 && py >= 0 && px < W && py < H)
                at(x, y) = std::min(at(x, y), at(px, py) + s.cost);
        }
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The raw input is tested on a cell's first visit, before anything is written there,
            // so a computed distance of 1 is not taken for a set cell.
            if (at(x, y) == 1) {
                at(x, y) = 0;
                continue;
            }
            // More than any path of straight steps inside the grid costs: with scale 100 and 3 x 2
            // cells it is 500, while the far corner is 300 away. A grid without a set cell keeps
            // this value throughout.
            at(x, y) = scale * (W + H);
            relax(x, y, -1, -1);
        }
    for (int y = H - 1; y >= 0; --y)
        for (int x = W - 1; x >= 0; --x)
            relax(x, y, 1, 1);
    for (int y = H - 1; y >= 0; --y)
        for (int x = 0; x < W; ++x)
            relax(x, y, -1, 1);
    for (int y = 0; y < H; ++y)
        for (int x = W - 1; x >= 0; --x)
            relax(x, y, 1, -1);
}

// Closed 4-connected outline of the rectangle, clockwise from the top-left corner.
std::vector<PointI> RectOutline(int l, int t, int r, int b)
{
    std::vector<PointI> p;
    // Each side stops one short of its far corner, which the next side adds, so no corner comes
    // twice: (10, 10, 20, 16) gives 10 + 6 + 10 + 6 = 32 points.
    for (int x = l; x < r; ++x)
        p.push_back({x, t});
    for (int y = t; y < b; ++y)
        p.push_back({r, y});
    for (int x = r; x > l; --x)
        p.push_back({x, b});
    for (int y = b; y > t; --y)
        p.push_back({l, y});
    return p;
}

// Compared as sets, two outlines are equal whatever their start point, direction or repeated
// points.
std::set<std::pair<int, int>> AsSet(const std::vector<PointI>& p)
{
    std::set<std::pair<int, int>> s;
    for (const PointI& q : p)
        s.insert({q.x, q.y});
    return s;
}

} // namespace

TEST(DistanceDilation, RoundMaskCosts)
{
    const Mask& m = CImageEnhance::RoundDilateMask();
    ASSERT_EQ(m.size(), 23u);
    EXPECT_EQ(m[0].dx, 0);
    EXPECT_EQ(m[0].cost, 100);
    EXPECT_EQ(m[2].cost, 141);  // (1, 1)
    // 100 times the square root of 26 is 509.9, so this entry shows that costs are rounded to
    // nearest, not cut off.
    EXPECT_EQ(m[6].cost, 510);  // (1, 5)
    EXPECT_EQ(m[22].cost, 640); // (5, 4)
}

TEST(DistanceDilation, GrowByNPerStyle)
{
    struct Case {
        CImageEnhance::DilateStyle style;
        uint32_t n;
        // Counts the dot itself too: round N = 2 is 1 + 4 + 4 + 4 = 13, square N = 2 is 5 x 5 =
        // 25.
        int cells;
    };
    // N = 1: round and diamond take the four edge neighbours, square all eight;
    // round N = 2 adds the diagonals (141) and two steps straight (200), not 224.
    const Case cases[] = {{CImageEnhance::DilateRound, 1, 5},
                          {CImageEnhance::DilateSquare, 1, 9},
                          {CImageEnhance::DilateDiamond, 1, 5},
                          {CImageEnhance::DilateRound, 2, 13},
                          {CImageEnhance::DilateSquare, 2, 25},
                          {CImageEnhance::DilateDiamond, 2, 13}};
    for (const Case& c : cases) {
        // The dot has four free cells on every side, so growth by 1 or 2 is never cut by the
        // border.
        auto g = Dot(9, 9, 4, 4);
        CImageEnhance::DilateBWBitmapByN(g, 9, 9, c.n, c.style);
        int set = 0;
        for (int v : g) {
            // The sum is a cell count only while every value is 0 or 1; a distance left in the
            // grid would spoil it.
            ASSERT_TRUE(v == 0 || v == 1);
            set += v;
        }
        EXPECT_EQ(set, c.cells) << c.style << " " << c.n;
    }
    auto round2 = Dot(9, 9, 4, 4);
    CImageEnhance::DilateBWBitmapByN(round2, 9, 9, 2, CImageEnhance::DilateRound);
    EXPECT_EQ(round2[3 * 9 + 3], 1); // diagonal
    EXPECT_EQ(round2[4 * 9 + 6], 1); // two to the right
    EXPECT_EQ(round2[3 * 9 + 6], 0); // knight's move

    std::vector<int32_t> none(12, 0);
    CImageEnhance::DilateBWBitmapByN(none, 4, 3, 3, CImageEnhance::DilateRound);
    EXPECT_EQ(none, std::vector<int32_t>(12, 0));
    // Eleven cells do not fill 4 x 3, and a grid of the wrong size must come back untouched.
    std::vector<int32_t> wrong(11, 1);
    CImageEnhance::DilateBWBitmapByN(wrong, 4, 3, 1, CImageEnhance::DilateRound);
    EXPECT_EQ(wrong, std::vector<int32_t>(11, 1));
}

TEST(DistanceDilation, RowWiseTransformMatchesCellByCell)
{
    // A fixed seed gives the same grids on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 12; ++round) {
        const int W = 1 + rng() % 40, H = 1 + rng() % 30;
        std::vector<int32_t> g(W * H);
        // Values 0 to 4 appear on purpose: only 1 means set, so 2, 3 and 4 must be overwritten
        // just as 0 is.
        for (auto& v : g)
            v = rng() % 23 == 0 ? 1 : static_cast<int32_t>(rng() % 5);
        auto expected = g;
        const bool roundStyle = round % 2 == 0;
        const Mask& mask = roundStyle ? CImageEnhance::RoundDilateMask() : CImageEnhance::SquareDilateMask();
        NaiveFourPass(expected, W, H, mask, roundStyle ? 100 : 1);
        CImageEnhance::FourPassDilateDistanceMarking(g, W, H, mask, roundStyle ? 100 : 1);
        ASSERT_EQ(g, expected) << W << "x" << H;
    }
    // With one set cell in the corner of a 3 x 2 grid each distance is x + y, so the far corner
    // holds 2 + 1 = 3.
    std::vector<int32_t> g{1, 0, 0, 0, 0, 0};
    CImageEnhance::TwoPassDilateDistanceMarking(g, 3, 2);
    EXPECT_EQ(g, (std::vector<int32_t>{0, 1, 2, 1, 2, 3}));
}

TEST(DistanceDilation, GrowByNMatchesTheFullTransform)
{
    // Small limits take the capped short-cell path, N = 400 the full one.
    struct Case {
        CImageEnhance::DilateStyle style;
        uint32_t n;
    };
    const Case cases[] = {{CImageEnhance::DilateRound, 15}, {CImageEnhance::DilateRound, 4},
                          {CImageEnhance::DilateRound, 400}, {CImageEnhance::DilateSquare, 3}};
    std::mt19937 rng(5);
    const int W = 141, H = 97;
    std::vector<int32_t> source(W * H);
    for (auto& v : source)
        v = rng() % 211 == 0 ? 1 : 0;
    // Replaces row 40 with runs of 30 set cells and gaps of 20, so long solid runs are tested
    // beside the scattered dots.
    for (int x = 0; x < W; ++x)
        source[40 * W + x] = x % 50 < 30 ? 1 : 0;
    for (const Case& c : cases) {
        const bool round = c.style == CImageEnhance::DilateRound;
        auto expected = source;
        NaiveFourPass(expected, W, H, round ? CImageEnhance::RoundDilateMask() : CImageEnhance::SquareDilateMask(),
                      round ? 100 : 1);
        // The limit is in the mask's units: round N = 15 becomes 1500. At N = 400 it is 40000,
        // above the starting value 100 x (141 + 97) = 23800, so every cell ends up set.
        const int64_t limit = int64_t(c.n) * (round ? 100 : 1);
        for (auto& v : expected)
            v = limit >= v ? 1 : 0;
        auto g = source;
        CImageEnhance::DilateBWBitmapByN(g, W, H, c.n, c.style);
        EXPECT_EQ(g, expected) << c.style << " " << c.n;
    }
}

TEST(DistanceDilation, OffsetOutlinesOutAndIn)
{
    const auto outline = RectOutline(10, 10, 20, 16);
    std::vector<PointI> lines = outline;
    // All lines share one point vector, and lengths holds the number of points of each line in
    // turn. The two must be reset together, since each call rewrites both.
    std::vector<int32_t> lengths{static_cast<int32_t>(outline.size())};
    CImageEnhance::OffsetShapePixelLinesZorv(lines, lengths, 2, CImageEnhance::DilateSquare);
    ASSERT_EQ(lengths.size(), 1u);
    // Growing by 2 puts the outline one pixel further out, while shrinking by 2 below puts it two
    // pixels further in.
    EXPECT_EQ(AsSet(lines), AsSet(RectOutline(9, 9, 21, 17)));

    lines = outline;
    lengths = {static_cast<int32_t>(outline.size())};
    CImageEnhance::OffsetShapePixelLinesZorv(lines, lengths, -2, CImageEnhance::DilateSquare);
    ASSERT_EQ(lengths.size(), 1u);
    EXPECT_EQ(AsSet(lines), AsSet(RectOutline(12, 12, 18, 14)));

    lines = outline;
    lengths = {static_cast<int32_t>(outline.size())};
    // The shape is only 7 rows high, so taking 5 from each side leaves nothing, and both vectors
    // must be emptied.
    CImageEnhance::OffsetShapePixelLinesZorv(lines, lengths, -5, CImageEnhance::DilateSquare);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(lengths.empty());

    // A ring: the outer line, then its hole.
    auto ring = RectOutline(0, 0, 30, 30);
    const auto hole = RectOutline(10, 10, 20, 20);
    std::vector<PointI> ringLines = ring;
    ringLines.insert(ringLines.end(), hole.begin(), hole.end());
    std::vector<int32_t> ringLengths{static_cast<int32_t>(ring.size()), static_cast<int32_t>(hole.size())};
    CImageEnhance::OffsetShapePixelLinesZorv(ringLines, ringLengths, -2, CImageEnhance::DilateSquare);
    ASSERT_EQ(ringLengths.size(), 2u);
    // Shrinking the ring shortens its outer line and widens the hole, yet the outer line stays the
    // longer one and must still come first.
    EXPECT_GT(ringLengths[0], ringLengths[1]);

    std::vector<PointI> same = outline;
    std::vector<int32_t> sameLengths{static_cast<int32_t>(outline.size())};
    CImageEnhance::OffsetShapePixelLinesZorv(same, sameLengths, 0, CImageEnhance::DilateRound);
    EXPECT_EQ(AsSet(same), AsSet(outline));
}
