// The indexed polygon of word placement against the plain point and crossing tests it
// stands for: random outlines on coarse grids, so that shared vertices, touching and
// overlapping edges, horizontal runs and repeated points come up often.
#include "WordSculpt/IndexedPolygon.h"
#include "WordSculpt/WordSculpt.h"

#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace QorSoftware::Lettering;
using WordSculptDetail::CIndexedPolygon;

namespace {

// Describes one family of random outlines. Points fall on a lattice from 0 to grid * range on both
// axes, so a small range with many points forces coincidences: twelve points on the 6 by 6 lattice
// of "many points on a tiny grid" often repeat or line up.
struct OutlineCase {
    const char* name;
    int points;
    int32_t grid;  // coordinates are multiples of this
    int32_t range; // in grid steps
    bool closed;   // the first point repeated at the end
};

// Draws x before y for each point, since a braced list is evaluated left to right. The generator
// is shared by reference, so adding a draw or a case changes the outlines and queries that follow
// it.
Polygon RandomOutline(std::mt19937& random, const OutlineCase& c)
{
    std::uniform_int_distribution<int32_t> coordinate(0, c.range);
    Polygon p;
    for (int i = 0; i < c.points; ++i)
        p.push_back({coordinate(random) * c.grid, coordinate(random) * c.grid});
    // The repeated point makes the stored count one higher than c.points: the closed two-point
    // case becomes three points, out and back along one segment.
    if (c.closed && !p.empty())
        p.push_back(p.front());
    return p;
}

// A star-shaped outline: a smooth curve's many short segments.
Polygon Flower(int points, int32_t radius)
{
    Polygon p;
    for (int i = 0; i < points; ++i) {
        const double t = 2 * 3.141592653589793 * i / points;
        // The radius swings between 0.4 and 1.0 of the given one, five times round. For 5000 that
        // is 2000 to 5000, which gives deep notches as well as bulges.
        const double r = radius * (0.7 + 0.3 * std::cos(5 * t));
        p.push_back({int32_t(std::lround(r * std::cos(t))), int32_t(std::lround(r * std::sin(t)))});
    }
    return p;
}

} // namespace

// Each query is answered by the index and by the plain functions from Maths, which serve as the
// reference, so no expected geometry is written down here. Seven cases, 60 rounds and 40 queries
// give 16800 comparisons of each kind.
TEST(IndexedPolygon, AnswersAsThePlainTestsOnRandomOutlines)
{
    const OutlineCase cases[] = {
        {"triangle on a coarse grid", 3, 10, 4, false},
        {"square-ish, closed", 4, 10, 3, true},
        {"many points on a tiny grid", 12, 1, 5, false},
        {"long zigzag", 40, 5, 20, true},
        {"one point", 1, 10, 3, false},
        {"two points", 2, 10, 3, true},
        {"wide range", 25, 1000, 50, false},
    };
    // A fixed seed keeps a failure repeatable, and the case, round and query in the message then
    // identify it.
    std::mt19937 random(7);
    int crossings = 0, clear = 0, inside = 0;
    for (const OutlineCase& c : cases) {
        for (int round = 0; round < 60; ++round) {
            const Polygon outline = RandomOutline(random, c);
            const CIndexedPolygon indexed(outline);
            const int32_t span = c.grid * c.range;
            // Queries start up to one grid step outside the outline's range on either side, so
            // misses beyond the edges are tried too.
            std::uniform_int_distribution<int32_t> at(-c.grid, span + c.grid);
            std::uniform_int_distribution<int32_t> side(0, std::max(1, span / 2));
            std::uniform_int_distribution<int32_t> angle(-1, 179);
            for (int q = 0; q < 40; ++q) {
                const int32_t x = at(random), y = at(random);
                // On the grid half the time, so that corners land on the outline's points.
                const int32_t snap = q % 2 == 0 ? c.grid : 1;
                // Dividing and multiplying back truncates toward zero: with a snap of 10, 37
                // becomes 30 and -7 becomes 0. A side below the snap becomes 0, so boxes with no
                // width or height are among the queries.
                const RectI rect{x / snap * snap, y / snap * snap, x / snap * snap + side(random) / snap * snap,
                                 y / snap * snap + side(random) / snap * snap};
                const int32_t a = angle(random);
                // The angle becomes a multiple of 15 below 180, and -1 counts as 0. Upright boxes
                // therefore recur and can share whole edges with the outline.
                const Polygon box = WordSculptDetail::GetRectPoints(rect, a < 0 ? 0 : a * 15 % 180, 0u);
                const bool plain = QorSoftware::Maths::CheckPolygonIntersectsPolygon(
                    outline.data(), int(outline.size()), box.data(), int(box.size()));
                ASSERT_EQ(indexed.Crosses(box), plain) << c.name << " round " << round << " query " << q;
                (plain ? crossings : clear) += 1;
                const PointI p{x / snap * snap, y / snap * snap};
                const bool in = QorSoftware::Maths::CheckPointInPolygon(outline.data(), int(outline.size()), p);
                ASSERT_EQ(indexed.Contains(p), in) << c.name << " round " << round << " point " << q;
                inside += in;
            }
        }
    }
    // Both answers came up often enough for the comparison to mean something.
    EXPECT_GT(crossings, 1000);
    // Without these floors, an index that gave one constant answer could pass on outlines where
    // that answer happened to be right.
    EXPECT_GT(clear, 1000);
    EXPECT_GT(inside, 500);
}

// Complements the coarse grids with 720 short edges, one every half degree, and boxes at any whole
// angle. Here a box usually meets few of the edges.
TEST(IndexedPolygon, AnswersAsThePlainTestsOnASmoothOutline)
{
    const Polygon flower = Flower(720, 5000);
    const CIndexedPolygon indexed(flower);
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> at(-5200, 5200);
    std::uniform_int_distribution<int32_t> length(10, 2000);
    std::uniform_int_distribution<int32_t> angle(0, 179);
    for (int q = 0; q < 3000; ++q) {
        const int32_t x = at(random), y = at(random);
        // The height is a quarter of its own random length, in whole units, so it runs from 2 to
        // 500 while the width runs from 10 to 2000.
        const RectI rect{x, y, x + length(random), y + length(random) / 4};
        const Polygon box = WordSculptDetail::GetRectPoints(rect, angle(random), 10u);
        ASSERT_EQ(indexed.Crosses(box), QorSoftware::Maths::CheckPolygonIntersectsPolygon(
                                            flower.data(), int(flower.size()), box.data(), int(box.size())))
            << q;
        const PointI p{x, y};
        ASSERT_EQ(indexed.Contains(p), QorSoftware::Maths::CheckPointInPolygon(flower.data(), int(flower.size()), p))
            << q;
    }
}

// Covers emptiness on both sides: an outline without points, and a real triangle asked about a box
// without points. Both must answer false.
TEST(IndexedPolygon, EmptyOutlineMeetsNothing)
{
    const CIndexedPolygon empty({});
    EXPECT_FALSE(empty.Crosses({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_FALSE(empty.Contains({0, 0}));
    EXPECT_FALSE(CIndexedPolygon({{0, 0}, {10, 0}, {0, 10}}).Crosses({}));
}
