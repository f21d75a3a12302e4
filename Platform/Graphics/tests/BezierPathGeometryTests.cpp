/*
 * Checks the geometry of BezierPath: whether points lie inside under both winding rules, how tight
 * the bounding boxes are, and what affine transforms do to a path. Small helpers build polygons
 * and nested squares and compare boxes within a tolerance. Expected values are worked out by hand,
 * except for one curve whose box is found by dense sampling.
 */
#include "Platform/Graphics/AffineMatrix.h"
#include "Platform/Graphics/BezierPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace QorPlatform::Graphics;

namespace {

// The first point opens the subpath and the others are joined by lines. With close false the last
// edge is left out, for the test that an open subpath is filled as if closed.
BezierPath PathThrough(std::initializer_list<PointD> points, bool close = true)
{
    BezierPath path;
    bool first = true;
    for (PointD p : points) {
        if (first)
            path.MoveToPoint(p);
        else
            path.LineToPoint(p);
        first = false;
    }
    if (close)
        path.ClosePath();
    return path;
}

// Two squares, the inner one wound the same way as the outer or against it.
BezierPath SquareRing(bool innerReversed, WindingRule rule)
{
    // The outer square goes from (0, 0) to (10, 0) first. An inner one going from (3, 3) to (7, 3)
    // turns the same way, so (5, 5) has winding 2: inside by non-zero, outside by even-odd. Going
    // to (3, 7) first turns against it, and 1 - 1 = 0 makes a hole.
    BezierPath path = PathThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    if (innerReversed)
        path.MoveToPoint({3, 3}), path.LineToPoint({3, 7}), path.LineToPoint({7, 7}), path.LineToPoint({7, 3});
    else
        path.MoveToPoint({3, 3}), path.LineToPoint({7, 3}), path.LineToPoint({7, 7}), path.LineToPoint({3, 7});
    path.ClosePath();
    path.SetWindingRule(rule);
    return path;
}

void ExpectPathBox(const RectF& r, double x, double y, double w, double h, double tolerance = 1e-9)
{
    EXPECT_NEAR(r.x, x, tolerance);
    EXPECT_NEAR(r.y, y, tolerance);
    EXPECT_NEAR(r.width, w, tolerance);
    EXPECT_NEAR(r.height, h, tolerance);
}

} // namespace

TEST(BezierPathGeometry, ContainsPointByWindingRule)
{
    // Ordered comparisons with NaN are false; the table expects such a point to count as outside.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const BezierPath square = PathThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const BezierPath openSquare = PathThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    // Lobes (0..4) and (4..8) cross at (4, 2) and are wound against each other.
    const BezierPath eight = PathThrough({{0, 0}, {8, 4}, {8, 0}, {0, 4}});
    // Centre (5, 5), radius 5. The box corner case (0.7, 0.7) is 6.08 from the centre, inside the
    // box but not the circle. The diagonal case is 5.05 away, just 0.05 outside, so a coarse
    // polygon or a box test would not do.
    const BezierPath circle = BezierPath::WithOval(0, 0, 10, 10);
    struct Case {
        std::string name;
        BezierPath path;
        PointD point;
        bool inside;
    } cases[] = {
        {"square inside", square, {5, 5}, true},
        {"square left of it", square, {-0.1, 5}, false},
        {"square below it", square, {5, 10.1}, false},
        {"open subpath counts as closed", openSquare, {5, 5}, true},
        {"ring reversed inner: hole", SquareRing(true, WindingRule::NonZero), {5, 5}, false},
        {"ring reversed inner: band", SquareRing(true, WindingRule::NonZero), {1, 5}, true},
        {"ring same direction: no hole by non-zero", SquareRing(false, WindingRule::NonZero), {5, 5}, true},
        {"ring same direction: hole by even-odd", SquareRing(false, WindingRule::EvenOdd), {5, 5}, false},
        {"figure eight left lobe", eight, {1, 2}, true},
        {"figure eight right lobe", eight, {7, 2}, true},
        {"figure eight above the crossing", eight, {4, 0.5}, false},
        {"circle centre", circle, {5, 5}, true},
        {"circle near its edge", circle, {5, 0.05}, true},
        {"circle box corner", circle, {0.7, 0.7}, false},
        {"circle diagonal just outside", circle, {5 - 5.05 / std::sqrt(2.0), 5 - 5.05 / std::sqrt(2.0)}, false},
        {"NaN point", square, {nan, 5}, false},
        {"huge point", square, {1e30, 5}, false},
        {"empty path", BezierPath(), {0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path.ContainsPoint(c.point), c.inside) << c.name;
}

TEST(BezierPathGeometry, BoundsAreExactForLinesAndCurves)
{
    ExpectPathBox(BezierPath().Bounds(), 0, 0, 0, 0);
    // x runs from -1 to 7 and y from -2 to 5, hence 8 by 7.
    ExpectPathBox(PathThrough({{3, -2}, {-1, 5}, {7, 1}}).Bounds(), -1, -2, 8, 7);
    ExpectPathBox(BezierPath::WithOval(2, 3, 10, 4).Bounds(), 2, 3, 10, 4);
    // The control points reach y = 10; the curve's top is at 3/4 of that.
    BezierPath arch;
    arch.MoveToPoint({0, 0});
    // The end point comes first, then the two control points. By symmetry the top is at t = 1/2,
    // where y is 3 * 1/4 * 1/2 * 10 taken twice, or 7.5.
    arch.CurveToPoint({10, 0}, {0, 10}, {10, 10});
    ExpectPathBox(arch.Bounds(), 0, 0, 10, 7.5);
    // A curve that swings right and then left of its end points: its box is that of the curve
    // sampled densely.
    BezierPath s;
    s.MoveToPoint({0, 0});
    s.CurveToPoint({0, 9}, {12, 3}, {-12, 6});
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i <= 100000; ++i) {
        const double t = i / 100000.0, u = 1 - t;
        // The cubic Bernstein sum without its zero terms: both ends have x = 0, so the control
        // points' 12 and -12 remain.
        const double bx = 3 * u * u * t * 12 - 3 * u * t * t * 12;
        const double by = 3 * u * u * t * 3 + 3 * u * t * t * 6 + t * t * t * 9;
        x0 = std::min(x0, bx), x1 = std::max(x1, bx), y0 = std::min(y0, by), y1 = std::max(y1, by);
    }
    const RectF b = s.Bounds();
    // Both ends lie at x = 0 and the curve swings to about 3.46 on either side, so a box of the
    // end points alone fails here.
    EXPECT_GT(b.x + b.width, 1);
    EXPECT_LT(b.x, -1);
    // A curve is flat at its extremes, so samples 1e-5 apart in t miss them by far less than this
    // tolerance.
    EXPECT_NEAR(b.x, x0, 1e-6);
    EXPECT_NEAR(b.x + b.width, x1, 1e-6);
    EXPECT_NEAR(b.y, y0, 1e-6);
    EXPECT_NEAR(b.y + b.height, y1, 1e-6);
}

TEST(BezierPathGeometry, TransformMovesEveryPointBeforeBounds)
{
    BezierPath path = BezierPath::WithRect(0, 0, 4, 2);
    // Scaling acts first, then the move: the corner (4, 2) goes to (8, 6) and on to (18, 1). The
    // other order would end at (28, -9).
    path.Transform(AffineMatrix::Scaling(2, 3).Then(AffineMatrix::Translation(10, -5)));
    ExpectPathBox(path.Bounds(), 10, -5, 8, 6);
    // Just inside the moved far corner (18, 1).
    EXPECT_TRUE(path.ContainsPoint({17.9, 0.9}));
    // The image of the corner (0, 0): the current point has to move along with the elements.
    EXPECT_EQ(path.CurrentPoint(), (PointD{10, -5}));

    BezierPath circle = BezierPath::WithOval(-1, -1, 2, 2);
    circle.Transform(AffineMatrix::Rotation(0.7).Then(AffineMatrix::Translation(3, 4)));
    // A turned circle keeps its box, as far as four cubics make a circle.
    ExpectPathBox(circle.Bounds(), 2, 3, 2, 2, 1e-4);
    BezierPath square = BezierPath::WithRect(-1, -1, 2, 2);
    // The arctangent of 1 is 45 degrees, which puts the corners on the axes at a distance of the
    // square root of 2.
    square.Transform(AffineMatrix::Rotation(std::atan(1.0)));
    ExpectPathBox(square.Bounds(), -std::sqrt(2.0), -std::sqrt(2.0), 2 * std::sqrt(2.0), 2 * std::sqrt(2.0));
}
