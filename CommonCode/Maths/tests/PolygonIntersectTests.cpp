/*
 * Exercises CPolygonIntersect and its free-function forms on small integer outlines whose
 * crossings can be worked out by hand. A typical test loads two outlines through Pair and then
 * puts several queries to the same const object: a yes/no crossing check, the crossing points, the
 * intersection or union outline, and the cut. Resulting shapes are compared by area and coordinate
 * limits, so a different start vertex or direction does not fail them. Output containers are often
 * filled beforehand, which shows whether a call replaces, clears or keeps old content. The last
 * test feeds random and degenerate outlines and asks for bounded, closed results instead of exact
 * ones.
 */
#include "Maths/PolygonIntersect.h"

#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>

#include <random>

using namespace QorSoftware::Maths;
using QorSoftware::CommonTypes::PointI;

namespace {

// Lists top-left, top-right, bottom-right, bottom-left, which is clockwise on screen with y
// growing downwards, and leaves the outline open.
std::vector<PointI> Square(int l, int t, int r, int b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

// Callers pass temporaries that are gone before the returned object is queried, so the tests
// depend on the setters keeping their own points.
CPolygonIntersect Pair(const std::vector<PointI>& a, const std::vector<PointI>& b)
{
    CPolygonIntersect pi;
    pi.SetPolygonData1(a.data(), int(a.size()));
    pi.SetPolygonData2(b.data(), int(b.size()));
    return pi;
}

// The true argument drops the sign, so outlines of either direction compare with a positive area.
float Area(const std::vector<PointI>& outline) { return AreaOfPolygon(outline.data(), unsigned(outline.size()), true); }

} // namespace

TEST(PolygonIntersect, NormalFormRunsCounterClockwiseOnScreen)
{
    CPolygonIntersect pi;
    // Holds a repeated vertex (10, 0) and a closing copy of (0, 0). The normal form drops both and
    // reverses the direction, while (0, 0) stays in first place.
    const std::vector<PointI> cw{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    pi.SetPolygonData1(cw.data(), int(cw.size()));
    EXPECT_EQ(pi.GetPolygon1(), (std::vector<PointI>{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    const std::vector<PointI> ccw{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    pi.SetPolygonData2(ccw.data(), 4);
    EXPECT_EQ(pi.GetPolygon2(), ccw);
    // Replaces the outline set just before, so an empty result shows that null with count 0 clears
    // it. With one polygon empty there is nothing to cross.
    pi.SetPolygonData2(nullptr, 0);
    EXPECT_TRUE(pi.GetPolygon2().empty());
    EXPECT_FALSE(pi.CheckIntersectionOnly());
}

TEST(PolygonIntersect, CornerOverlapGivesIntersectionAndUnion)
{
    const auto pi = Pair(Square(0, 0, 10, 10), Square(5, 5, 15, 15));
    EXPECT_TRUE(pi.CheckIntersectionOnly());
    std::vector<PointI> pts;
    std::vector<double> p, q;
    ASSERT_TRUE(pi.CollectNewIntersectPoints(pts, p, q));
    // The outlines cross at (10, 5) and (5, 10). p and q run parallel to pts, one entry per
    // crossing.
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(p.size(), 2u);
    EXPECT_EQ(q.size(), 2u);

    // Starts with a stray outline, so the size check below fails if old content survives the call.
    std::deque<std::vector<PointI>> outlines{{{1, 1}}};
    ASSERT_TRUE(pi.CalculateIntersectionPolygon(outlines, true));
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].front(), outlines[0].back());
    // The shared part is the square from (5, 5) to (10, 10), hence 5 * 5 = 25.
    EXPECT_EQ(Area(outlines[0]), 25.0f);
    for (const PointI& v : outlines[0])
        EXPECT_TRUE(v.x >= 5 && v.x <= 10 && v.y >= 5 && v.y <= 10);

    // Passing false asks for the union: 100 + 100 - 25 = 175. The container still holds the
    // intersection and has to be replaced.
    ASSERT_TRUE(pi.CalculateIntersectionPolygon(outlines, false));
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(Area(outlines[0]), 175.0f);
}

TEST(PolygonIntersect, CutKeepsTheLeftPart)
{
    std::vector<std::vector<PointI>> outlines;
    // Polygon 2 covers x from 5 to 10 over the full height of polygon 1, so a strip of 5 * 10 = 50
    // remains on the left.
    const auto pi = Pair(Square(0, 0, 10, 10), Square(5, -5, 15, 15));
    ASSERT_TRUE(pi.CutPolygon1WithPolygon2(outlines));
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(Area(outlines[0]), 50.0f);
    for (const PointI& v : outlines[0])
        EXPECT_LE(v.x, 5);

    // The free function has to return the same outlines as the member, down to vertex order,
    // wrapped in an optional.
    const auto cut = CutPolygonWithPolygon(Square(0, 0, 10, 10), Square(5, -5, 15, 15));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(*cut, outlines);
}

TEST(PolygonIntersect, ContainedPolygonDoesNotCross)
{
    // The areas overlap but no edges meet, and these calls report edge crossings, so each returns
    // false. On that result the point list keeps its old entry, while both outline containers come
    // back empty.
    const auto pi = Pair(Square(0, 0, 100, 100), Square(10, 10, 20, 20));
    EXPECT_FALSE(pi.CheckIntersectionOnly());
    std::vector<PointI> pts{{9, 9}};
    std::vector<double> p, q;
    EXPECT_FALSE(pi.CollectNewIntersectPoints(pts, p, q));
    EXPECT_EQ(pts.size(), 1u); // left untouched
    std::deque<std::vector<PointI>> d{{{1, 1}}};
    EXPECT_FALSE(pi.CalculateIntersectionPolygon(d, true));
    EXPECT_TRUE(d.empty());
    std::vector<std::vector<PointI>> v{{{1, 1}}};
    EXPECT_FALSE(pi.CutPolygon1WithPolygon2(v));
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(CutPolygonWithPolygon(Square(0, 0, 100, 100), Square(10, 10, 20, 20)).has_value());
}

TEST(PolygonIntersect, CrossingAtVertices)
{
    // Polygon 2's edge x = 10 passes through polygon 1's vertex (10, 0) of a triangle.
    const std::vector<PointI> tri{{0, -10}, {10, 0}, {0, 10}};
    const auto pi = Pair(tri, Square(10, -20, 30, 20));
    std::vector<PointI> pts;
    std::vector<double> p, q;
    ASSERT_TRUE(pi.CollectNewIntersectPoints(pts, p, q));
    ASSERT_FALSE(pts.empty());
    // The number of reported points is left open, because the touched vertex belongs to two edges
    // of the triangle. A whole-number p places the crossing on a vertex of polygon 1 instead of
    // inside an edge.
    for (size_t k = 0; k < pts.size(); ++k) {
        EXPECT_EQ(pts[k], (PointI{10, 0}));
        EXPECT_EQ(p[k], std::floor(p[k])); // on a vertex of polygon 1 only
    }

    // On a vertex of both: left out, yet the answer is true.
    const auto both = Pair(Square(0, 0, 10, 10), std::vector<PointI>{{10, 10}, {20, 0}, {20, 20}});
    // Removes the points of the first half, so the final check sees just what this call adds.
    pts.clear();
    EXPECT_TRUE(both.CheckIntersectionOnly());
    EXPECT_TRUE(both.CollectNewIntersectPoints(pts, p, q));
    EXPECT_TRUE(pts.empty());
}

TEST(PolygonIntersect, TouchingAtRowWhereOneEndsAndOtherBegins)
{
    // The first triangle ends at (5, 10), in the row where the second begins. Unlike the shared
    // vertex in the test above, where the row ranges overlap, this contact does not count.
    const auto pi = Pair({{0, 0}, {10, 0}, {5, 10}}, {{5, 10}, {10, 20}, {0, 20}});
    EXPECT_FALSE(pi.CheckIntersectionOnly());
}

TEST(PolygonIntersect, IsPolygonSimple)
{
    const std::vector<PointI> tri{{0, 0}, {10, 0}, {3, 8}};
    EXPECT_TRUE(CPolygonIntersect::IsPolygonSimple(tri.data(), 3));
    const auto square = Square(0, 0, 10, 10);
    EXPECT_TRUE(CPolygonIntersect::IsPolygonSimple(square.data(), 4));
    // The edges (0, 0)-(10, 10) and (10, 0)-(0, 10) cross at (5, 5).
    const std::vector<PointI> bowTie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_FALSE(CPolygonIntersect::IsPolygonSimple(bowTie.data(), 4));
    EXPECT_FALSE(CPolygonIntersect::IsPolygonSimple(tri.data(), 0));
    const std::vector<PointI> lShape{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    EXPECT_TRUE(CPolygonIntersect::IsPolygonSimple(lShape.data(), 6));
}

TEST(PolygonIntersect, UpdateTwoPolygonsInsertsCrossings)
{
    std::vector<PointI> a{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    std::vector<PointI> b{{5, 5}, {5, 15}, {15, 15}, {15, 5}};
    // Crossings go between the ends of the edge they lie on: (5, 10) and (10, 5) enter both lists.
    // In b, (10, 5) lies on the closing edge from (15, 5) back to (5, 5), so it is appended at the
    // end.
    ASSERT_TRUE(UpdateTwoPolygonWithIntersectPoints(a, b));
    EXPECT_EQ(a, (std::vector<PointI>{{0, 0}, {0, 10}, {5, 10}, {10, 10}, {10, 5}, {10, 0}}));
    EXPECT_EQ(b, (std::vector<PointI>{{5, 5}, {5, 10}, {5, 15}, {15, 15}, {15, 5}, {10, 5}}));

    std::vector<PointI> far1 = Square(0, 0, 1, 1), far2 = Square(50, 50, 60, 60);
    EXPECT_FALSE(UpdateTwoPolygonWithIntersectPoints(far1, far2));
}

TEST(PolygonIntersect, DegenerateInputStaysBounded)
{
    // Self-crossing, touching and repeated outlines: any answer, but no endless walk.
    const std::vector<PointI> bowTie{{0, 0}, {20, 20}, {20, 0}, {0, 20}};
    // A fixed seed repeats the same outlines on each run. Coordinates from -5 to 25 put vertices
    // inside, on and outside the 20-wide base shapes.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> c(-5, 25);
    for (int round = 0; round < 300; ++round) {
        std::vector<PointI> other(3 + rng() % 6);
        for (auto& p : other)
            p = {c(rng), c(rng)};
        const auto pi = Pair(round % 2 ? bowTie : Square(0, 0, 20, 20), other);
        std::deque<std::vector<PointI>> d;
        std::vector<std::vector<PointI>> v;
        // Base shape alternates by round % 2 and mode by round % 3, so both shapes meet both
        // intersection and union.
        if (pi.CalculateIntersectionPolygon(d, round % 3 == 0)) {
            for (const auto& o : d)
                EXPECT_LE(o.size(), 200u);
        }
        if (pi.CutPolygon1WithPolygon2(v)) {
            for (const auto& o : v)
                EXPECT_EQ(o.front(), o.back());
        }
    }
    // Identical outlines share each edge. The result is not checked, just that the call returns.
    const auto same = Pair(Square(0, 0, 10, 10), Square(0, 0, 10, 10));
    std::deque<std::vector<PointI>> d;
    same.CalculateIntersectionPolygon(d, true);
}
