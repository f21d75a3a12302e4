/*
 * Checks CBezierPath from three sides: building curves by hand, building them from point and type
 * arrays with the free draw functions, and asking a finished path for bounds and containment.
 * Paths are made in memory and their point vectors compared, mostly by exact float equality, so a
 * change in rounding shows at once. The containment tests flatten a curve to its polyline and hold
 * the path's answer against a simple edge-by-edge crossing count. A curve stores its start and
 * then three points per cubic, and the indices used throughout rest on that layout.
 */
#include "VodApp/Drawing/CBezierPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware::VodApp::Drawing;
using ShapeListObjects::ECurvePointType;

namespace {

// A curve holds one start point and three more per cubic, so 13 points give (13 - 1) / 3 = 4
// segments. Curves of fewer than four points are skipped, which also keeps size() - 1 from
// wrapping round on an empty curve.
size_t SegmentCount(const CBezierPath& path)
{
    size_t n = 0;
    for (const auto& c : path.Curves())
        if (c->Points().size() >= 4)
            n += (c->Points().size() - 1) / 3;
    return n;
}

// A cubic whose controls sit at the line weights is a straight segment.
bool IsStraight(const std::vector<PointF>& p, size_t k)
{
    // Segment k takes points 3k to 3k + 3 and shares its last point with the start of segment k +
    // 1. The caller must make sure that p reaches index 3k + 3, as nothing is checked here.
    const PointF s = p[3 * k], c1 = p[3 * k + 1], c2 = p[3 * k + 2], e = p[3 * k + 3];
    // The comparison is exact, so a control that is off by one rounding step counts as curved.
    return c1 == PointF{s.x * kLineControl1Start + e.x * kLineControl1End, s.y * kLineControl1Start + e.y * kLineControl1End} &&
           c2 == PointF{s.x * kLineControl2Start + e.x * kLineControl2End, s.y * kLineControl2Start + e.y * kLineControl2End};
}

// The crossing rule over every edge of a polyline, the oracle of the banded hit test.
bool PlainCrossingRule(const std::vector<PointF>& poly, float x, float y)
{
    bool inside = false;
    // j starts at the last point, so the edge from the last point back to the first is counted
    // too. The y test is strict on one side only: a vertex lying on the row is not counted twice
    // where the outline passes through it, and a horizontal edge is skipped, so the division never
    // has a zero divisor. With no points the loop does not run.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (y - poly[i].y) * (poly[j].x - poly[i].x) / (poly[j].y - poly[i].y) + poly[i].x)
            inside = !inside;
    return inside;
}

} // namespace

TEST(VodBezierPath, NewPathHasOneEmptyCurveNoBoundsAndContainsNothing)
{
    CBezierPath path;
    ASSERT_EQ(path.Curves().size(), 1u);
    EXPECT_TRUE(path.Curves()[0]->empty());
    // A path without points has no box of its own and hands back the caller's rectangle.
    const RectF fallback{1, 2, 3, 4};
    EXPECT_EQ(path.bounds(fallback), fallback);
    EXPECT_FALSE(path.containsPoint(0, 0));
    EXPECT_FALSE(path.HasExpandOrigin());
}

TEST(VodBezierPath, MovesAndLinesOnEmptyAndFilledCurves)
{
    CBezierPath path;
    // A line or a cubic needs a start point, so on an empty curve both calls leave the path as it
    // was.
    path.lineToPoint(PointF{5, 5});
    path.curveToPoint1(PointF{1, 1}, PointF{2, 2}, PointF{3, 3});
    EXPECT_TRUE(path.Curves().back()->empty());
    path.moveToPoint(PointF{1, 1}, false);
    path.moveToPoint(PointF{9, 9}, false); // a filled curve keeps its start
    ASSERT_EQ(path.Curves().back()->Points().size(), 1u);
    EXPECT_EQ(path.Curves().back()->Points()[0], (PointF{1, 1}));
    // With true a new curve begins although the current one already has a start.
    path.moveToPoint(PointF{9, 9}, true);
    ASSERT_EQ(path.Curves().size(), 2u);
    EXPECT_EQ(path.Curves().back()->Points()[0], (PointF{9, 9}));
    // The end point comes first here and the two controls follow, yet the points are stored in
    // drawing order: control, control, end.
    path.curveToPoint2(PointF{30, 30}, PointF{10, 10}, PointF{20, 20});
    const auto& p = path.Curves().back()->Points();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[1], (PointF{10, 10}));
    EXPECT_EQ(p[3], (PointF{30, 30}));
}

TEST(VodBezierPath, LineWeightsAreTheExactFloats)
{
    // The two start weights are the floats just below 0.67 and 0.34. Writing 0.67f or 0.34f for
    // them gives different floats and fails here.
    EXPECT_EQ(kLineControl1End, 0.33f);
    EXPECT_EQ(kLineControl1Start, 0.66999996f);
    EXPECT_EQ(kLineControl2End, 0.66f);
    EXPECT_EQ(kLineControl2Start, 0.33999997f);
    CBezierPath path;
    // Going from (100, 0) to (0, 100) makes one term of each sum zero, so x shows the start weight
    // alone and y the end weight alone.
    path.moveToPoint(PointF{100, 0}, false);
    path.lineToPoint(PointF{0, 100});
    const auto& p = path.Curves()[0]->Points();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[1].x, 100 * 0.66999996f);
    EXPECT_EQ(p[1].y, 100 * 0.33f);
    EXPECT_EQ(p[2].x, 100 * 0.33999997f);
    EXPECT_EQ(p[2].y, 100 * 0.66f);
    EXPECT_EQ(p[3], (PointF{0, 100}));
}

TEST(VodBezierPath, RectContainsItsInsideAndBoundsItself)
{
    CBezierPath path;
    path.rect(RectF{0, 0, 10, 10}, EBPSetExpandOrigin::Leave);
    EXPECT_TRUE(path.containsPoint(5, 5));
    EXPECT_FALSE(path.containsPoint(5, 10.5f));
    EXPECT_FALSE(path.containsPoint(-0.5f, 5));
    EXPECT_EQ(path.bounds(RectF{}), (RectF{0, 0, 10, 10}));
    EXPECT_FALSE(path.HasExpandOrigin());
    EXPECT_EQ(SegmentCount(path), 4u);
    EXPECT_EQ(path.Curves().size(), 2u); // closing starts a new subpath
}

TEST(VodBezierPath, OpenPolylineNeverContains)
{
    CBezierPath path;
    // The last line ends on the start point, but closePath is not called. Containment asks for a
    // closed curve, not for ends that meet, while the bounds count open curves as well.
    path.moveToPoint(PointF{0, 0}, false);
    for (PointF p : {PointF{10, 0}, PointF{10, 10}, PointF{0, 10}, PointF{0, 0}})
        path.lineToPoint(p);
    EXPECT_FALSE(path.containsPoint(5, 5));
    EXPECT_EQ(path.bounds(RectF{}), (RectF{0, 0, 10, 10}));
}

TEST(VodBezierPath, AppendThenCloseClosesTheAppendedCurve)
{
    auto open = std::make_shared<CBezierPath>();
    open->moveToPoint(PointF{0, 0}, false);
    open->lineToPoint(PointF{10, 0});
    open->lineToPoint(PointF{10, 10});
    CBezierPath path;
    path.appendBezierPath(open);
    // The appended curve is followed by an empty one, ready for the next start point.
    ASSERT_EQ(path.Curves().size(), 2u);
    EXPECT_TRUE(path.Curves().back()->empty());
    EXPECT_FALSE(path.containsPoint(8, 2));
    // The last curve is empty, so the close reaches back to the appended one. No further empty
    // curve is added, and the count stays at 2.
    path.closePath();
    EXPECT_EQ(path.Curves().size(), 2u);
    EXPECT_TRUE(path.Curves()[0]->IsClosed());
    EXPECT_TRUE(path.containsPoint(8, 2));
    path.appendBezierPath(std::shared_ptr<CBezierPath>(path.Clone())); // itself, by copy
    // The copy has two curves, one closed and one empty, yet the count grows by only one, from 2
    // to 3.
    EXPECT_EQ(path.Curves().size(), 3u);
}

TEST(VodBezierPath, OverlappingAndNestedCurvesDoNotCancel)
{
    CBezierPath path;
    path.rect(RectF{0, 0, 10, 10}, EBPSetExpandOrigin::Leave);
    path.rect(RectF{5, 5, 10, 10}, EBPSetExpandOrigin::Leave);
    path.rect(RectF{2, 2, 2, 2}, EBPSetExpandOrigin::Leave); // a hole inside the first
    // The squares span 0 to 10 and 5 to 15, so (7, 7) lies in both. One crossing count over the
    // whole path would give an even number and call it outside; a point counts as inside as soon
    // as one closed curve holds it. The same goes for (3, 3) in the inner square.
    EXPECT_TRUE(path.containsPoint(7, 7));
    EXPECT_TRUE(path.containsPoint(3, 3));
    EXPECT_TRUE(path.containsPoint(14, 14));
    EXPECT_FALSE(path.containsPoint(14, 1));
}

TEST(VodBezierPath, OvalRecordsItsCentreAndBoundsTheEllipse)
{
    CBezierPath path;
    // The arguments are the centre and the full size, so the box starts at 10 - 8 / 2 = 6 and 20 -
    // 4 / 2 = 18.
    path.ovalInRectWithOrigin(10, 20, 8, 4, EBPSetExpandOrigin::Set);
    ASSERT_TRUE(path.HasExpandOrigin());
    EXPECT_EQ(path.ExpandOrigin(), (PointF{10, 20}));
    EXPECT_EQ(SegmentCount(path), 4u);
    const RectF b = path.bounds(RectF{});
    EXPECT_NEAR(b.left, 6, 1e-4);
    EXPECT_NEAR(b.top, 18, 1e-4);
    EXPECT_NEAR(b.width, 8, 1e-4);
    EXPECT_NEAR(b.height, 4, 1e-4);
    EXPECT_TRUE(path.containsPoint(10, 20));
    EXPECT_FALSE(path.containsPoint(6.2f, 18.2f)); // a corner outside the ellipse
}

TEST(VodBezierPath, TranslationMovesPointsNotTheExpandOriginAndCloneIsDeep)
{
    CBezierPath path;
    path.rect(RectF{0, 0, 10, 10}, EBPSetExpandOrigin::Set);
    EXPECT_TRUE(path.containsPoint(5, 5)); // fills the cache
    auto copy = path.Clone();
    // The transform must drop what the earlier query cached, or (5, 5) would still be reported as
    // inside. The expand origin stays at (5, 5), the centre of the untransformed square.
    path.transformUsingAffineTransform(QorSoftware::Maths::AffineTransform{1, 0, 0, 1, 100, 0});
    EXPECT_EQ(path.ExpandOrigin(), (PointF{5, 5}));
    EXPECT_FALSE(path.containsPoint(5, 5));
    EXPECT_TRUE(path.containsPoint(105, 5));
    EXPECT_TRUE(copy->containsPoint(5, 5));
    EXPECT_TRUE(copy->HasExpandOrigin());
    path.removeAllPoints();
    EXPECT_EQ(path.Curves().size(), 1u);
    EXPECT_FALSE(path.HasExpandOrigin());
}

TEST(VodBezierPath, CurveToPathRunsByPointTypes)
{
    const PointI pts[5] = {{0, 0}, {100, 0}, {200, 50}, {300, 0}, {400, 100}};
    struct Case {
        std::vector<int> types;
        int count;
        size_t segments;
        std::vector<bool> straight;
    };
    // Type 1 ends a run and type 0 continues it. A run of two points is a straight line and a run
    // of four or more is a spline: 1, 0, 0, 1, 0 gives a spline over points 0 to 3 and then a line
    // from 3 to 4.
    const Case cases[] = {
        {{1, 1, 1, 1}, 4, 3, {true, true, true}},
        {{0, 0, 0, 0, 0}, 5, 4, {false, false, false, false}},
        {{1, 0, 0, 1, 0}, 5, 4, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        auto path = drawCurveToPath(pts, c.types.data(), c.count, false, false);
        ASSERT_TRUE(path);
        ASSERT_EQ(SegmentCount(*path), c.segments);
        const auto& p = path->Curves()[0]->Points();
        for (size_t k = 0; k < c.straight.size(); ++k)
            EXPECT_EQ(IsStraight(p, k), c.straight[k]) << k;
        EXPECT_EQ(p.back(), (PointF{float(pts[c.count - 1].x), float(pts[c.count - 1].y)}));
    }
    // Three points form a spline only with the second flag.
    const int three[3] = {1, 0, 1};
    EXPECT_TRUE(IsStraight(drawCurveToPath(pts, three, 3, false, false)->Curves()[0]->Points(), 0));
    EXPECT_FALSE(IsStraight(drawCurveToPath(pts, three, 3, false, true)->Curves()[0]->Points(), 0));
}

TEST(VodBezierPath, CurveToPathClosingAndRefusals)
{
    const PointI square[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const ECurvePointType corners[5] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint,
                                        ECurvePointType::CornerPoint, ECurvePointType::CornerPoint,
                                        ECurvePointType::CornerPoint};
    // The fifth point repeats the first, so closing adds no segment: five points, four segments.
    auto same = drawCurveToPath(square, corners, 5, true, false);
    EXPECT_EQ(SegmentCount(*same), 4u);
    EXPECT_TRUE(same->Curves()[0]->IsClosed());
    auto differ = drawCurveToPath(square, corners, 4, true, false);
    EXPECT_EQ(SegmentCount(*differ), 4u); // one closing segment back to the first point
    EXPECT_EQ(differ->Curves()[0]->Points().back(), (PointF{0, 0}));
    EXPECT_TRUE(differ->containsPoint(5, 5));

    // A first type of 6, null types, null points and a count of 0 each give a null result, whereas
    // a single valid point gives a path without segments.
    const int bad[1] = {6};
    EXPECT_FALSE(drawCurveToPath(square, bad, 1, false, false));
    EXPECT_FALSE(drawCurveToPath(square, static_cast<const int*>(nullptr), 4, false, false));
    EXPECT_FALSE(drawCurveToPath(static_cast<const PointI*>(nullptr), corners, 4, false, false));
    EXPECT_FALSE(drawCurveToPath(square, corners, 0, false, false));
    auto one = drawCurveToPath(square, corners, 1, false, false);
    ASSERT_TRUE(one);
    EXPECT_EQ(SegmentCount(*one), 0u);
}

TEST(VodBezierPath, CurveToPathBezierTriplets)
{
    // (in, anchor, out) per node; the first type alone decides.
    const PointI pts[6] = {{0, 0}, {10, 0}, {20, 0}, {40, 10}, {50, 10}, {60, 10}};
    // Only the leading 2 selects the triplet form; the values of 7 further on are not refused.
    const int types[6] = {2, 3, 2, 7, 7, 7};
    // Left open, the first in control and the last out control have no segment to shape, so six
    // input points give one cubic of four points.
    auto open = drawCurveToPath(pts, types, 6, false, false);
    ASSERT_TRUE(open);
    const auto& p = open->Curves()[0]->Points();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], (PointF{10, 0}));
    EXPECT_EQ(p[1], (PointF{20, 0}));
    EXPECT_EQ(p[2], (PointF{40, 10}));
    EXPECT_EQ(p[3], (PointF{50, 10}));
    auto closed = drawCurveToPath(pts, types, 6, true, false);
    const auto& q = closed->Curves()[0]->Points();
    // Closing adds a second cubic: 1 + 2 * 3 = 7 points.
    ASSERT_EQ(q.size(), 7u);
    EXPECT_EQ(q[4], (PointF{60, 10})); // last out control
    EXPECT_EQ(q[5], (PointF{0, 0}));   // first in control
    EXPECT_EQ(q[6], (PointF{10, 0}));
    EXPECT_TRUE(closed->Curves()[0]->IsClosed());
    // One node alone has nothing to join and is refused.
    EXPECT_FALSE(drawCurveToPath(pts, types, 3, false, false));
}

TEST(VodBezierPath, FloatPointsOutsideTheIntegerRangeClampAndNaNEndsThePath)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = 2147483648.0f; // 2^31
    struct Case {
        PointF point;
        PointF expected;
    };
    // Points pass through 32-bit integers and back to float. The literal 2147483647.0f is itself
    // 2^31 as a float, so the expected values match after that conversion. Halves round away from
    // zero: 2.5 becomes 3 and -2.5 becomes -3.
    const Case cases[] = {
        {{1e30f, -1e30f}, {2147483647.0f, -2147483648.0f}},
        {{big, -big}, {2147483647.0f, -2147483648.0f}},
        {{2.5f, -2.5f}, {3, -3}},
        {{std::numeric_limits<float>::infinity(), 0}, {2147483647.0f, 0}},
    };
    const int types[3] = {1, 1, 1};
    for (const Case& c : cases) {
        const PointF pts[2] = {{0, 0}, c.point};
        auto path = drawCurveToPath(pts, types, 2, false, false);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->Curves()[0]->Points().back(), c.expected);
    }
    const PointF withNaN[3] = {{0, 0}, {10, 0}, {nan, 5}};
    auto cut = drawCurveToPath(withNaN, types, 3, false, false);
    // The points before the NaN are kept, so two of the three remain and make one segment. With
    // the NaN in the first point nothing is left, and the result is null.
    ASSERT_TRUE(cut);
    EXPECT_EQ(SegmentCount(*cut), 1u);
    const PointF firstNaN[2] = {{0, nan}, {1, 1}};
    EXPECT_FALSE(drawCurveToPath(firstNaN, types, 2, true, false));
    EXPECT_EQ(RoundToPointCoordinate(-0.5f), -1);
    EXPECT_EQ(RoundToPointCoordinate(0.49f), 0);
}

TEST(VodBezierPath, ColumnOutlineOfLagrangeSides)
{
    // Points alternate between the two sides, so six points give three per side. That is too few
    // for an outline, and the result is a path without segments, not null.
    const PointI six[6] = {{0, 0}, {0, 10}, {10, 0}, {10, 10}, {20, 0}, {20, 10}};
    auto none = drawClosedCurveLgToPath(six, 6);
    ASSERT_TRUE(none);
    EXPECT_EQ(SegmentCount(*none), 0u);
    const PointI eight[9] = {{0, 0}, {0, 10}, {10, 0}, {10, 10}, {20, 0}, {20, 10}, {30, 0}, {30, 10}, {99, 99}};
    for (int count : {8, 9}) { // an odd point is dropped
        auto path = drawClosedCurveLgToPath(eight, count);
        ASSERT_EQ(path->Curves().size(), 2u);
        EXPECT_EQ(SegmentCount(*path), 121u);
        const auto& p = path->Curves()[0]->Points();
        EXPECT_TRUE(path->Curves()[0]->IsClosed());
        EXPECT_EQ(p.front(), (PointF{0, 0}));
        // The outline starts on one side at (0, 0) and ends on the other at (0, 10); the curve is
        // marked closed although these two points differ.
        EXPECT_EQ(p.back(), (PointF{0, 10}));
        for (size_t k = 0; k < 121; ++k)
            ASSERT_TRUE(IsStraight(p, k));
        EXPECT_TRUE(path->containsPoint(15, 5));
    }
}

TEST(VodBezierPath, CircleAndSquareHelpers)
{
    // The second point lies on the rim: (3, 4) is 5 away from the centre, hence a width of 10.
    auto circle = drawCircleWithRadiusPoint(PointF{0, 0}, PointF{3, 4}, EBPSetExpandOrigin::Set);
    const RectF b = circle->bounds(RectF{});
    EXPECT_NEAR(b.width, 10, 1e-3);
    EXPECT_EQ(circle->ExpandOrigin(), (PointF{0, 0}));
    auto square = drawOriginCenteredSquare(PointI{10, 10}, 4, EBPSetExpandOrigin::Leave);
    EXPECT_EQ(square->bounds(RectF{}), (RectF{8, 8, 4, 4}));
    EXPECT_FALSE(square->HasExpandOrigin());
}

TEST(VodBezierPath, LongCurvesAnswerContainmentAsThePlainCrossingRule)
{
    // A star of 400 cubic spikes, and a path of one long thin sliver: banded and plain.
    CBezierPath star;
    star.moveToPoint(PointF{1000, 0}, false);
    for (int k = 1; k <= 400; ++k) {
        const float a = float(k) * 0.015707963f, r = (k % 2) ? 400.0f : 1000.0f;
        star.curveToPoint1(PointF{r * std::cos(a - 0.005f), r * std::sin(a - 0.005f) + 30},
                           PointF{r * std::cos(a + 0.003f) - 20, r * std::sin(a)}, PointF{r * std::cos(a), r * std::sin(a)});
    }
    star.closePath();
    // The comparison runs on the curve's own flattened points, so flattening error cannot pass for
    // a difference in the search.
    const std::vector<PointF>& poly = star.Curves()[0]->GetPolylineRep();
    ASSERT_GT(poly.size(), 64u);
    auto plain = [&poly](float x, float y) { return PlainCrossingRule(poly, x, y); };
    // The grid reaches a little past the outer radius of 1000. The count of inside points proves
    // that the comparison covers the star's body as well as the empty area round it.
    int differing = 0, inside = 0;
    for (int gy = -110; gy <= 110; ++gy)
        for (int gx = -110; gx <= 110; gx += 3) {
            const float x = float(gx) * 9.5f, y = float(gy) * 9.5f;
            const bool banded = star.containsPoint(x, y);
            differing += banded != plain(x, y);
            inside += banded;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inside, 1000);
    // Rows exactly on vertices and the extremes.
    for (const PointF& p : poly)
        EXPECT_EQ(star.containsPoint(p.x - 1, p.y), plain(p.x - 1, p.y));
    // A NaN row fails every comparison and so counts as outside.
    EXPECT_FALSE(star.containsPoint(0, std::numeric_limits<float>::quiet_NaN()));
}

TEST(VodBezierPath, ContainmentOfAPolylineInThousandsOfBandsIsThePlainCrossingRule)
{
    // 10,000 small looped segments round a circle: about 56,000 polyline points in
    // some 3,500 bands.
    CBezierPath ring;
    // The start lies at the centre, not on the circle, so the first segment runs out to the rim
    // and closing leads back.
    ring.moveToPoint(PointF{0, 0}, false);
    for (int i = 0; i < 10000; ++i) {
        const float a = float(i) * 0.00062831853f;
        ring.curveToPoint1(PointF{1000 * std::cos(a) + 3, 1000 * std::sin(a)}, PointF{1000 * std::cos(a) - 3, 1000 * std::sin(a)},
                           PointF{1000 * std::cos(a + 0.0006f), 1000 * std::sin(a + 0.0006f)});
    }
    ring.closePath();
    const std::vector<PointF>& poly = ring.Curves()[0]->GetPolylineRep();
    ASSERT_GT(poly.size(), 50000u);
    auto plain = [&poly](float x, float y) { return PlainCrossingRule(poly, x, y); };
    int differing = 0;
    // The 1000 probes form 40 columns, 50 apart, and 25 rows, 80 apart: x runs from -1000 to 950
    // and y from -1000 to 920.
    for (int i = 0; i < 1000; ++i) {
        const float x = float(i % 40) * 50 - 1000, y = float(i / 40) * 80 - 1000;
        differing += ring.containsPoint(x, y) != plain(x, y);
    }
    // Rows through polyline points, where edges meet band edges.
    for (size_t k = 0; k < poly.size(); k += 97)
        differing += ring.containsPoint(poly[k].x + 0.5f, poly[k].y) != plain(poly[k].x + 0.5f, poly[k].y);
    EXPECT_EQ(differing, 0);
}
