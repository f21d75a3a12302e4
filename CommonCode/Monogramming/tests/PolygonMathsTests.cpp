/*
 * Checks the integer geometry helpers: a distance estimate, Bézier flattening, polygon
 * simplification, bounding boxes and packed point indices. Flattening appends to the caller's list
 * and simplification edits its list in place, so those tests compare whole lists or their ends. A
 * bounding box starts inverted and grows as points and rectangles are fed in, which makes the
 * order of the calls in that test matter.
 */
#include "Monogramming/Transforms/PolygonMaths.h"

#include <gtest/gtest.h>

using namespace MonoTransforms::Maths;
using Points = std::vector<PointI>;

TEST(PolygonMaths, QuickDistIsTheOctagonalEstimate)
{
    struct Case {
        PointI a, b;
        int dist;
    };
    // The distances fit the larger difference plus half the smaller, rounded down: 4 + 3/2 gives
    // 5, and 10 + 10/2 gives 15.
    const Case cases[] = {{{0, 0}, {3, 4}, 5}, {{0, 0}, {4, 4}, 6}, {{0, 0}, {10, 0}, 10}, {{5, -5}, {-5, 5}, 15},
                          {{0, 0}, {0, 0}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(QuickDist(c.a, c.b), c.dist) << c.b.x << "," << c.b.y;
}

TEST(PolygonMaths, FlatteningBezierChains)
{
    struct Case {
        Points control;
        // Contents of the output list before the call. A list that already holds the chain's start
        // must not receive it twice.
        Points before;
        Points expected;
    };
    const Case cases[] = {
        // Collinear control points are flat at once: they are the polyline.
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {}, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {{0, 0}}, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}}, // P0 only into an empty list
        {{{5, 5}, {9, 0}, {0, 9}, {5, 5}}, {}, {{5, 5}, {9, 0}, {0, 9}, {5, 5}}}, // closed: flat at once
        {{{0, 0}, {1, 1}, {2, 2}}, {}, {}},                                      // fewer than four: nothing
        // Seven points give two segments; a sixth point alone is ignored.
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}, {}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}, {}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    };
    for (const Case& c : cases) {
        Points out = c.before;
        FlattenPolyBezier(c.control.data(), int(c.control.size()), out, 4);
        EXPECT_EQ(out, c.expected);
    }
    // A bent segment is split until every piece lies within the tolerance.
    const Points arch{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    Points out;
    FlattenPolyBezier(arch.data(), 4, out, 4);
    // One flat piece gives four points and a further one adds three, so two pieces would make only
    // seven. More than eight means that at least one half was split again.
    EXPECT_GT(out.size(), 8u);
    EXPECT_EQ(out.front(), (PointI{0, 0}));
    EXPECT_EQ(out.back(), (PointI{100, 0}));
    // A Bézier curve stays within the hull of its control points, so splitting must not produce a
    // y above 100.
    for (const PointI& p : out)
        EXPECT_LE(p.y, 100);
    // A tolerance of 0 still ends.
    Points zero;
    FlattenPolyBezier(arch.data(), 4, zero, 0);
    EXPECT_FALSE(zero.empty());
}

TEST(PolygonMaths, SimplifyKeepsTurnsAndTheFirstPoint)
{
    // (1, 0) lies on the straight run to (2, 0) and is dropped; the corner at (2, 0) stays.
    Points v{{0, 0}, {1, 0}, {2, 0}, {2, 5}};
    SimplifyPolygon(v);
    EXPECT_EQ(v, (Points{{0, 0}, {2, 0}, {2, 5}}));
    // These points share one line too, but the path turns back at (2, 0), so the middle point
    // marks the far end and has to stay.
    Points back{{0, 0}, {2, 0}, {1, 0}};
    SimplifyPolygon(back);
    EXPECT_EQ(back.size(), 3u);
    Points two{{0, 0}, {1, 1}};
    SimplifyPolygon(two);
    EXPECT_EQ(two.size(), 2u);
}

TEST(PolygonMaths, BoxesAndIndices)
{
    // The sides start at 2^29 - 1 and -2^29, the wrong way round, so the first point sets all four
    // of them.
    RectI r = InitBBox();
    EXPECT_EQ(r, (RectI{536870911, 536870911, -536870912, -536870912}));
    UpdateBBox(r, PointI{3, -4});
    EXPECT_EQ(r, (RectI{3, -4, 3, -4}));
    // Taking plain minima and maxima here would pull the bottom from -4 down to 0, so an inverted
    // rectangle has to be skipped as a whole.
    UpdateBBox(r, RectI{10, 10, 0, 0}); // inverted: nothing
    EXPECT_EQ(r, (RectI{3, -4, 3, -4}));
    UpdateBBox(r, RectI{-1, 0, 8, 2});
    EXPECT_EQ(r, (RectI{-1, -4, 8, 2}));
    // Edges are inclusive: sharing the corner (10, 10) counts as overlap, a gap of one unit does
    // not.
    EXPECT_TRUE(PolyOverlap(RectI{0, 0, 10, 10}, RectI{10, 10, 20, 20}));
    EXPECT_FALSE(PolyOverlap(RectI{0, 0, 10, 10}, RectI{11, 0, 20, 20}));
    // The first number fills the low 16 bits, the second the bits above them.
    EXPECT_EQ(MakePolyIndex(3, 2), 3u + 2u * 65536u);
    EXPECT_TRUE(PolyUnion_t{5} == PolyUnion_t{5});
    // The order is unsigned; as a signed value 0x80000000 would be negative and sort before 5.
    EXPECT_TRUE(PolyUnion_t{5} < PolyUnion_t{0x80000000u});
}
