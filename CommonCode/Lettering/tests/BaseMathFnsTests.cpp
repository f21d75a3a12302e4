/*
 * Checks the geometry helpers and the growable array that glyph processing relies on: rounding,
 * pair indexing, intersections, polygons, quadratic curves and cubic interpolation. Most tests
 * compare against values worked out by hand. Two instead write their random cases and the results
 * into a Python script, let scipy or shapely recompute them, and are skipped when that package is
 * absent. Output variables often start with odd values such as -7, so that a test can tell a
 * result that was written from one left alone.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/OptimizedArray.h"

#include "GeometryCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace BaseMathFns {
namespace {

constexpr double kPi = CBaseMathClass::BASE_PI;

TEST(BaseMathFns, RoundsHalfAwayFromZero)
{
    // -0.5 separates this rule from adding a half and taking the floor, which would give 0. The
    // large value makes sure that the half is still seen near the upper end of int.
    const struct {
        double v;
        int r;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {-0.4, 0}, {0.49, 0}, {-0.5, -1}, {1e9 + 0.5, 1000000001}};
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.v), c.r) << c.v;
}

TEST(BaseMathFns, TriangularArraysPackPairsInEitherOrder)
{
    // The larger index picks the row: 5 * 6 / 2 + 2 = 17. Swapping the arguments must not matter,
    // and a table over 4 items needs 4 * 5 / 2 = 10 slots.
    EXPECT_EQ(GetTriArrayIndex(2, 5), 17);
    EXPECT_EQ(GetTriArrayIndex(5, 2), 17);
    EXPECT_EQ(GetTriArrayIndex(0, 0), 0);
    EXPECT_EQ(GetTriArraySize(4), 10);
    EXPECT_EQ(GetInvTriArraySize(10), 4);
    // Every pair of a table over n items has its own slot below the size.
    for (int n = 1; n < 30; ++n) {
        // The vector has exactly the computed size, so one hit in each slot shows both that no two
        // pairs collide and that no slot is wasted.
        std::vector<int> hits(size_t(GetTriArraySize(n)));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j)
                ++hits[size_t(GetTriArrayIndex(i, j))];
        for (int h : hits)
            ASSERT_EQ(h, 1);
        EXPECT_EQ(GetInvTriArraySize(GetTriArraySize(n)), n);
    }
}

TEST(BaseMathFns, SegmentIntersection)
{
    // The result is 1 when the crossing lies on both segments, 2 when only the extended lines
    // meet, and 0 when there is no usable crossing.
    const struct {
        CBaseMathPoint a1, a2, b1, b2;
        int result;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1},       // crossing in the middle
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, 1},       // touching at an end point
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, 0},       // collinear overlap: parallel
        {{0, 0}, {1, 0}, {3, 1}, {3, 2}, 2},       // lines cross outside
        {{0, 0}, {0.001, 0}, {0, -1}, {0, 1}, 0},  // degenerate first segment
    };
    for (const auto& c : cases) {
        // Values that no case produces, so an untouched output can be recognised.
        CBaseMathPoint crossing{-7, -7};
        double ta = -7, tb = -7;
        EXPECT_EQ(CBaseMathClass::LineIntersect(c.a1, c.a2, c.b1, c.b2, &crossing, &ta, &tb), c.result);
        // On 0 the outputs keep what the caller had in them; callers must look at the result
        // before using them.
        if (c.result == 0) {
            EXPECT_EQ(ta, -7);
            EXPECT_EQ(crossing.x, -7);
        }
    }
    // The crossing (1, 0) lies a quarter of the way along both segments: 1 of 4 in x on the first,
    // and from -1 up to 0 out of 4 in y on the second.
    CBaseMathPoint crossing;
    double ta = 0, tb = 0;
    CBaseMathClass::LineIntersect({0, 0}, {4, 0}, {1, -1}, {1, 3}, &crossing, &ta, &tb);
    EXPECT_DOUBLE_EQ(ta, 0.25);
    EXPECT_DOUBLE_EQ(tb, 0.25);
    EXPECT_DOUBLE_EQ(crossing.x, 1);
    EXPECT_DOUBLE_EQ(crossing.y, 0);
}

TEST(BaseMathFns, PointInPolygonCountsAVertexOnceAtItsHeight)
{
    // At height 1 a line to the right from (0, 1) meets the edge at x = 0.5 and the corner (2, 1).
    // Counting the corner once gives two crossings, outside; from (1, 1) it gives one, inside.
    // Counting it twice would turn both answers round.
    const CBaseMathPoint pts[] = {{1, 0}, {2, 1}, {1, 2}, {0.5, 1.5}, {0.5, 0.5}};
    const CBaseMathPolygon poly(pts, 5);
    EXPECT_FALSE(CBaseMathClass::PtInPolygon({0, 1}, poly));
    EXPECT_TRUE(CBaseMathClass::PtInPolygon({1, 1}, poly));
    // A polygon without points contains nothing.
    EXPECT_FALSE(CBaseMathClass::PtInPolygon({1, 1}, CBaseMathPolygon()));
}

TEST(BaseMathFns, VectorAnglesAndMeasures)
{
    // The measure is not the cosine: 45 degrees gives 0.5, not 0.707. The expected values equal
    // the squared cosine with the cosine's sign. The angle runs from u to v, positive
    // anticlockwise with y up, and opposite vectors give -pi, not pi.
    const struct {
        CBaseMathVector u, v;
        double measure, angle;
    } cases[] = {
        {{1, 0}, {1, 1}, 0.5, kPi / 4},
        {{1, 0}, {-1, 1}, -0.5, 3 * kPi / 4},
        {{1, 0}, {0, 1}, 0, kPi / 2},
        {{0, 1}, {1, 0}, 0, -kPi / 2},
        {{1, 0}, {-1, 0}, -1, -kPi},
        {{2, 0}, {5, 0}, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CBaseMathClass::VectorAngleMeasure(c.u, c.v), c.measure, 1e-12);
        EXPECT_NEAR(c.u.GetAngleBetweenVector(c.v), c.angle, 1e-9);
    }
    // Parallel vectors give negative zero. It compares equal to 0, so the sign bit has to be
    // tested separately.
    EXPECT_TRUE(std::signbit(CBaseMathVector{1, 0}.GetAngleBetweenVector({3, 0})));
    EXPECT_NEAR(CBaseMathVector({1, 1}).VectorCosine({2, 2}), 1.0, 1e-15);
    // Rounding must not push the cosine above 1, since acos of such a value is not a number.
    EXPECT_LE(CBaseMathVector({1e-3, 3}).VectorCosine({1e-3, 3}), 1.0);
    // RotateVector takes degrees, unlike the angles above, which are in radians.
    const CBaseMathVector up = CBaseMathVector{1, 0}.RotateVector(90);
    EXPECT_NEAR(up.x, 0, 1e-9);
    EXPECT_NEAR(up.y, 1, 1e-12);
}

TEST(BaseMathFns, MidVectorIsTheBisectorAndStaysDefined)
{
    CBaseMathVector out;
    // Lengths do not count: the unit vectors (1, 0) and (0, 1) differ by (1, -1), and the result
    // is perpendicular to that. It lies on the bisector but points away from the sum of the two
    // vectors.
    CBaseMathVector{2, 0}.GetMidVector({0, 3}, out);
    EXPECT_NEAR(out.x, -std::sqrt(0.5), 1e-12); // perpendicular to (1, -1)
    EXPECT_NEAR(out.y, -std::sqrt(0.5), 1e-12);
    // The sum of opposite vectors is zero and has no direction; the perpendicular of their
    // difference still has one.
    CBaseMathVector{1, 0}.GetMidVector({-1, 0}, out);
    EXPECT_NEAR(out.x, 0, 1e-12);
    EXPECT_NEAR(out.y, -1, 1e-12);
    // Here the difference is zero instead, so a perpendicular of the shared direction stands in.
    CBaseMathVector{0, 2}.GetMidVector({0, 5}, out);
    EXPECT_EQ(out.x, 1); // the common perpendicular, as for opposite vectors
    EXPECT_EQ(out.y, 0);
    // Normalising a zero vector leaves it zero and does not divide by its length.
    CBaseMathVector zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0);
}

TEST(BaseMathFns, BezierPointsTurnsAndLengths)
{
    const CBaseMathPoint p[] = {{0, 0}, {5, 10}, {10, 0}};
    // At 0.5 the weights are 1/4, 1/2 and 1/4, so x = 2.5 + 2.5 and y = 5. The derivative at 0 is
    // twice the step to the control point, (10, 20).
    const CBaseMathPoint mid = CBaseMathClass::GetBezier3Pt(p, 0.5);
    EXPECT_DOUBLE_EQ(mid.x, 5);
    EXPECT_DOUBLE_EQ(mid.y, 5);
    const CBaseMathVector d = CBaseMathClass::GetBezier3PtDerivative(p, 0);
    EXPECT_DOUBLE_EQ(d.x, 10);
    EXPECT_DOUBLE_EQ(d.y, 20);
    // The flags tell whether each axis has a turning point. In y the curve turns at its top, y =
    // 5; in x it runs on without turning.
    CBaseMathPoint xt{-1, -1}, yt{-1, -1};
    int fx = 7, fy = 7;
    CBaseMathClass::FindBezier3PtTurningPoints(p, xt, yt, fx, fy);
    EXPECT_EQ(fx, 0); // x runs straight through
    EXPECT_EQ(fy, 1);
    EXPECT_DOUBLE_EQ(yt.y, 5);
    // A straight curve with an evenly placed control point has its chord as length.
    const CBaseMathPoint line[] = {{0, 0}, {3, 4}, {6, 8}};
    // The chord from (0, 0) to (6, 8) is 10 long. With the control point at its middle the speed
    // is constant, so the middle half of the range measures 5.
    EXPECT_NEAR(CBaseMathClass::GetBezier3Length(line, 0, 1), 10, 1e-6);
    EXPECT_NEAR(CBaseMathClass::GetBezier3Length(line, 0.25, 0.75), 5, 1e-6);
    // Shows that the length is this quadrature applied once to the curve's speed, with the
    // calculator object passed as the function to integrate.
    CBaseMathClass::CBezierLengthCalculator speed(p);
    EXPECT_DOUBLE_EQ(CBaseMathClass::GaussianLegendreQuadrature4Pt(speed, 0, 1),
                     CBaseMathClass::GetBezier3Length(p, 0, 1));
}

TEST(BaseMathFns, BezierLengthsAgreeWithAdaptiveQuadrature)
{
    if (!PythonHas("scipy"))
        GTEST_SKIP() << "python3-scipy is not installed";
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::string script = "import math\nfrom scipy.integrate import quad\ncases = [\n";
    std::vector<double> ours;
    for (int i = 0; i < 20; ++i) {
        const CBaseMathPoint p[] = {{coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}};
        ours.push_back(CBaseMathClass::GetBezier3Length(p, 0, 1));
        // Each tuple carries the three points and, last, the length computed here, so Python needs
        // nothing else to judge the case.
        script += "  (" + Num(p[0].x) + "," + Num(p[0].y) + "," + Num(p[1].x) + "," + Num(p[1].y) + "," +
                  Num(p[2].x) + "," + Num(p[2].y) + "," + Num(ours.back()) + "),\n";
    }
    // The 4-point rule with eight-digit nodes: the same as scipy's fixed_quad of order 4
    // to 1e-5, and near the true length (sharp random curves are the rule's worst).
    script += "]\nfrom scipy.integrate import fixed_quad\nbad = 0\n"
              "for x0,y0,x1,y1,x2,y2,l in cases:\n"
              "  s = lambda t: 2*math.hypot((x1-x0)+t*(x0-2*x1+x2), (y1-y0)+t*(y0-2*y1+y2))\n"
              "  true = quad(s, 0, 1, epsabs=1e-12)[0]\n"
              "  g = fixed_quad(lambda ts: [s(t) for t in ts], 0, 1, n=4)[0]\n"
              "  if abs(l - true) > 0.1 * true or abs(l - g) > 1e-5 * true: bad += 1; print(l, true, g)\n"
              "print('bad', bad)\n";
    // Cases that disagree are printed before the count, so a failure shows their numbers in the
    // compared text.
    EXPECT_EQ(RunPython(script), "bad 0\n");
}

TEST(BaseMathFns, PolygonAreaIsCappedByTheBoundingBox)
{
    const CBaseMathPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_DOUBLE_EQ(CBaseMathClass::GetAreaOfPolygon(CBaseMathPolygon(square, 4)), 100);
    // The outline crosses itself: its two halves run in opposite directions and their signed areas
    // cancel to 0.
    const CBaseMathPoint eight[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_DOUBLE_EQ(CBaseMathClass::GetAreaOfPolygon(CBaseMathPolygon(eight, 4)), 0);
    EXPECT_EQ(CBaseMathClass::GetAreaOfPolygon(CBaseMathPolygon()), 0);
}

TEST(BaseMathFns, AreasAndContainmentAgreeWithShapely)
{
    if (!PythonHas("shapely"))
        GTEST_SKIP() << "python3-shapely is not installed";
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0, 1);
    std::string script = "from shapely.geometry import Polygon, Point\nbad = 0\n";
    for (int k = 0; k < 12; ++k) {
        // A star-shaped simple polygon around (50, 50).
        const int n = 5 + k * 3;
        std::vector<CBaseMathPoint> pts;
        for (int i = 0; i < n; ++i) {
            // The random part is below half a step, so the angles keep rising and the edges cannot
            // cross. With radii from 10 to 40, the points tested in the square from 0 to 100 fall
            // both inside and outside.
            const double a = 2 * kPi * (i + 0.5 * unit(rng)) / n;
            const double r = 10 + 30 * unit(rng);
            pts.push_back({50 + r * std::cos(a), 50 + r * std::sin(a)});
        }
        const CBaseMathPolygon poly(pts.data(), n);
        std::string ring = "[";
        for (const auto& p : pts)
            ring += "(" + Num(p.x) + "," + Num(p.y) + "),";
        script += "P = Polygon(" + ring + "])\n";
        script += "if abs(P.area - " + Num(CBaseMathClass::GetAreaOfPolygon(poly)) + ") > 1e-6: bad += 1\n";
        for (int q = 0; q < 40; ++q) {
            const CBaseMathPoint p{100 * unit(rng), 100 * unit(rng)};
            // The answer is written as a Python literal, so the script compares two truth values
            // directly.
            script += "if P.contains(Point(" + Num(p.x) + "," + Num(p.y) + ")) != " +
                      (CBaseMathClass::PtInPolygon(p, poly) ? "True" : "False") + ": bad += 1\n";
        }
    }
    script += "print('bad', bad)\n";
    EXPECT_EQ(RunPython(script), "bad 0\n");
}

TEST(BaseMathFns, PolygonInsidePolygonVotes)
{
    const CBaseMathPoint outer[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    std::vector<CBaseMathPoint> inner;
    // Points 0 to 4 lie at y = -5, outside, and the other 25 at y = 50, inside, so the majority
    // says inside.
    for (int i = 0; i < 30; ++i)
        inner.push_back({10 + i * 2.0, i < 5 ? -5.0 : 50.0}); // five of thirty outside
    const CBaseMathPolygon o(outer, 4);
    EXPECT_TRUE(CBaseMathClass::PolygonInsidePolygon(CBaseMathPolygon(inner.data(), 30), o));
    // Mirroring moves the five points inside, to y = 5, and the other 25 outside, to y = -50,
    // which turns the vote round.
    for (auto& p : inner)
        p.y = -p.y;
    EXPECT_FALSE(CBaseMathClass::PolygonInsidePolygon(CBaseMathPolygon(inner.data(), 30), o));
    const CBaseMathPoint two[] = {{10, 10}, {-10, -10}};
    EXPECT_FALSE(CBaseMathClass::PolygonInsidePolygon(CBaseMathPolygon(two, 2), o)); // a tie
    // No points means no votes, and the answer is false.
    EXPECT_FALSE(CBaseMathClass::PolygonInsidePolygon(CBaseMathPolygon(), o));
}

TEST(BaseMathFns, LineCrossesPolygonFindsTheNearestCrossing)
{
    const CBaseMathPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const CBaseMathPolygon poly(square, 4);
    CBaseMathPoint nearest{-1, -1};
    // Nearest means nearest to the first end of the line: coming from x = 20 the edge at 10 is met
    // first, and from the other side the edge at 0.
    EXPECT_TRUE(CBaseMathClass::LineCrossesPolygon({20, 5}, {-20, 5}, poly, &nearest));
    EXPECT_DOUBLE_EQ(nearest.x, 10);
    EXPECT_TRUE(CBaseMathClass::LineCrossesPolygon({-20, 5}, {20, 5}, poly, &nearest));
    EXPECT_DOUBLE_EQ(nearest.x, 0);
    // A line wholly inside crosses no edge, so the answer is false. The output pointer may be
    // null.
    EXPECT_FALSE(CBaseMathClass::LineCrossesPolygon({2, 2}, {8, 8}, poly, nullptr));
    EXPECT_FALSE(CBaseMathClass::LineCrossesPolygon({2, 2}, {8, 8}, CBaseMathPolygon(), nullptr));
}

TEST(BaseMathFns, LagrangeCubicsPassThroughTheirPoints)
{
    const CBaseMathPoint p[] = {{0, 0}, {1, 3}, {2, -1}, {3, 4}};
    for (int k = 0; k < 4; ++k) {
        CBaseMathPoint out;
        // The four points belong to the parameters 0, 1/3, 2/3 and 1, where the cubic must return
        // them exactly.
        CBaseMathClass::GetLagrange4Pt(p, k / 3.0, &out);
        EXPECT_NEAR(out.x, p[k].x, 1e-12);
        EXPECT_NEAR(out.y, p[k].y, 1e-12);
    }
    const CBaseMathPoint tri[] = {{0, 0}, {3, 0}, {0, 3}};
    // The mean of the corners: (0 + 3 + 0) / 3 = 1 on each axis.
    const CBaseMathPoint c = CBaseMathClass::GetTriangleMidPoint(tri);
    EXPECT_NEAR(c.x, 1, 1e-12);
    EXPECT_NEAR(c.y, 1, 1e-12);
    // One cubic along the line y = 0 from 0 to 2 and two halves of it: no error.
    const CBaseMathPoint first[] = {{0, 0}, {1 / 3.0, 0}, {2 / 3.0, 0}, {1, 0}};
    const CBaseMathPoint second[] = {{1, 0}, {4 / 3.0, 0}, {5 / 3.0, 0}, {2, 0}};
    const CBaseMathPoint single[] = {{0, 0}, {2 / 3.0, 0}, {4 / 3.0, 0}, {2, 0}};
    double mean = 7, max = 7;
    CBaseMathClass::GetDualLagrangeApproximationError(first, second, single, mean, max);
    EXPECT_NEAR(max, 0, 1e-9);
    EXPECT_NEAR(mean, 0, 1e-9);
    // Raising the single cubic by 1 puts each sample at distance 1. The largest error is therefore
    // 1, while the mean is 26 distances divided by 25, or 1.04; a limit on the mean has to allow
    // for that.
    const CBaseMathPoint lifted[] = {{0, 1}, {2 / 3.0, 1}, {4 / 3.0, 1}, {2, 1}};
    CBaseMathClass::GetDualLagrangeApproximationError(first, second, lifted, mean, max);
    EXPECT_NEAR(max, 1, 1e-9);
    EXPECT_NEAR(mean, 26.0 / 25.0, 1e-9); // 26 samples over 25
}

TEST(BaseMathFns, RotationAndDistanceFromLine)
{
    CBaseMathPoint p{2, 1};
    // The sine comes before the cosine: 1, 0 is a quarter turn, taking the offset (1, 0) from the
    // centre to (0, 1).
    CBaseMathClass::RotatePoint(p, {1, 1}, 1, 0);
    EXPECT_DOUBLE_EQ(p.x, 1);
    EXPECT_DOUBLE_EQ(p.y, 2);
    double along = 0, across = 0;
    CBaseMathClass::DistanceOfPointFromLine({0, 0}, {4, 0}, {1, -2}, &along, &across, false);
    EXPECT_DOUBLE_EQ(along, 1);
    EXPECT_DOUBLE_EQ(across, 2); // to the right of the direction, y up
    // With the last argument true, the distance along the line becomes a fraction of its length, 1
    // / 4. The second output may be null.
    CBaseMathClass::DistanceOfPointFromLine({0, 0}, {4, 0}, {1, -2}, &along, nullptr, true);
    EXPECT_DOUBLE_EQ(along, 0.25);
    // A line of no length has no direction, and -10000 in both outputs marks that.
    CBaseMathClass::DistanceOfPointFromLine({1, 1}, {1, 1}, {1, -2}, &along, &across, true);
    EXPECT_EQ(along, -10000);
    EXPECT_EQ(across, -10000);
}

TEST(BaseMathFns, PolygonsCopyConvertAndBound)
{
    const PointI ints[] = {{1, 2}, {3, 4}};
    CBaseMathPolygon a(ints, 2);
    CBaseMathPolygon b;
    b = a;
    // Changing the source after the assignment shows that b holds its own points.
    a.points[0].x = 99;
    EXPECT_EQ(b.points[0].x, 1);
    CBaseMathPolygon none;
    // A polygon without storage has count -1, and assignment carries that over; one built from
    // zero points has count 0. Tests for emptiness have to cover both.
    b = none;
    EXPECT_EQ(b.count, -1);
    EXPECT_EQ(CBaseMathPolygon(ints, 0).count, 0);
    const double xs[] = {0.4, 0.6, 1.4, -2.5};
    const double ys[] = {0, 0, 0.2, 7};
    const CBaseMathPolygon c(xs, ys, 4);
    CBaseMathPoint min{-1, -1}, max{-1, -1};
    c.GetBoundingBox(min, max);
    EXPECT_EQ(min.x, -2.5);
    EXPECT_EQ(max.y, 7);
    // Without points the box is not written, so min still holds the value from the call before.
    none.GetBoundingBox(min, max);
    EXPECT_EQ(min.x, -2.5);
    PointI* out = nullptr;
    // A null pointer with no capacity asks the function to allocate. The values round to x = 0, 1,
    // 1, -3; the repeated pixel is dropped, and the offset (10, 20) is added to the rest.
    ASSERT_EQ(c.ConvertToCPoints(&out, 0, 10, 20), 3); // 0.6 and 1.4 both round to 1
    EXPECT_EQ(out[0], (PointI{10, 20}));
    EXPECT_EQ(out[1], (PointI{11, 20}));
    EXPECT_EQ(out[2], (PointI{7, 27}));
    PointI room[2];
    PointI* roomPtr = room;
    // With a buffer given, at most its 2 places are filled and the pointer is left alone.
    EXPECT_EQ(c.ConvertToCPoints(&roomPtr, 2, 0, 0), 2);
    EXPECT_EQ(roomPtr, room);
    // The allocated array belongs to the caller, which has to free it with delete[].
    delete[] out;
}

TEST(OptimizedArray, GrowsAndCopiesAsCallersExpect)
{
    // An index of -1 means empty, so the count is one more than lastIndex. Storage first appears
    // on the first Add, in a block of growBy items.
    COptimizedArray<int> a;
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.lastIndex, -1);
    EXPECT_EQ(a.growBy, 100);
    a.Add(7);
    EXPECT_EQ(a.capacity, 100);
    // Ten blocks are needed here, so the first and last items also show that the contents survive
    // each growth.
    for (int i = 1; i < 1000; ++i)
        a.Add(i);
    EXPECT_EQ(a.GetCount(), 1000);
    EXPECT_EQ(a.data[0], 7);
    EXPECT_EQ(a.data[999], 999);

    COptimizedArray<int> b;
    b.GrowToNewSize(10);
    const int* storage = b.data;
    const int items[] = {1, 2, 3};
    b.Add(items, 3);
    b.Add(items, 0);
    EXPECT_EQ(b.data, storage); // room enough: no reallocation
    EXPECT_EQ(b.GetCount(), 3);
    COptimizedArray<int> empty;
    // Copying an empty array empties the target but keeps its storage for later items.
    b.Copy(empty);
    EXPECT_EQ(b.lastIndex, -1);
    EXPECT_EQ(b.data, storage);
    b.Add(items, 3);
    // Appending an array to itself: the number of items to copy must be fixed before the count
    // changes. The result is 1, 2, 3, 1, 2, 3.
    b.Add(&b);
    EXPECT_EQ(b.GetCount(), 6);
    EXPECT_EQ(b.data[5], 3);
    // Copy construction must allocate, or both objects would refer to the same storage.
    COptimizedArray<int> c = b;
    EXPECT_NE(c.data, b.data);
    EXPECT_EQ(c.data[4], 2);

    // A step of 0 or less still grows: appends never write past the storage.
    COptimizedArray<CBaseMathPoint> z;
    z.growBy = 0;
    for (int i = 0; i < 250; ++i)
        z.Add({double(i), 0});
    EXPECT_EQ(z.data[249].x, 249);
    z.growBy = -5;
    z.Add({1, 1});
    EXPECT_EQ(z.GetCount(), 251);
}

} // namespace
} // namespace BaseMathFns
