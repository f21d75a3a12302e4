// Elliptical arcs: the centre form with whole-degree angles and corrected radii, the
// cardinal points fitted on whole units, and the Bézier arc cut out of the ellipse
// between the anchors nearest to its ends.
#include "Brushwise/Draw/IO/EllipticalArc.h"
#include "Brushwise/Draw/IO/ObjSVG.h"
#include "Brushwise/Draw/IO/PathObjSVG.h"
#include "Brushwise/Draw/IO/SVGPathData.h"
#include "Brushwise/Draw/IO/SVGReaderException.h"
#include "Maths/BezierSubdivision.h"
#include "Maths/CurveHitTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using namespace QorSoftware::Brushwise;

// Runs SVG arcs through CalculateArcInfo, which gives the centre form, and then through the two
// drawing routes built on it: sampled points for the cardinal form and anchors with control points
// for the Bézier form. Tables and single cases hold results worked out by hand, and degenerate
// input only has to stay finite. The last test compares MakeBezierCurvesForArc with
// PlainBezierArc, a slower construction on vectors that calls PlainAnchorNear twice, once for each
// end. Coordinates have y pointing down, so a positive sweep from left to right passes through
// smaller y.
TEST(SvgArc, EndpointsBecomeTheCentreFormWithWholeDegrees)
{
    // Angles are seen from the centre. In the small arc the half chord is 50 and the radius 100,
    // so the centre lies sqrt(100² - 50²) = 86.60254 from the chord. The start is at atan2(-86.6,
    // -50) = -120 degrees, and 60 more end at -60, which is (100, 0).
    const struct {
        const char* what;
        PointF start, end;
        double r;
        int rotation, large, sweep;
        double cx, cy, startDegrees, sweepDegrees, radius;
    } rows[] = {
        {"half circle, sweep 1", {0, 0}, {100, 0}, 50, 0, 0, 1, 50, 0, 180, 180, 50},
        {"half circle, sweep 0", {0, 0}, {100, 0}, 50, 0, 0, 0, 50, 0, 180, -180, 50},
        {"radii too small are scaled", {0, 0}, {100, 0}, 10, 0, 0, 1, 50, 0, 180, 180, 50},
        {"small arc, centre below", {0, 0}, {100, 0}, 100, 0, 0, 1, 50, 86.60254, -120, 60, 100},
        {"large arc, centre above", {0, 0}, {100, 0}, 100, 0, 1, 1, 50, -86.60254, 120, 300, 100},
        {"89.6 degrees rounds to 90", {50, 0}, {float(50 * std::cos(89.6 * M_PI / 180)), float(50 * std::sin(89.6 * M_PI / 180))}, 50, 0, 0, 1, 0, 0, 0, 90, 50},
        {"0.4 degrees rounds to 0", {50, 0}, {float(50 * std::cos(0.4 * M_PI / 180)), float(50 * std::sin(0.4 * M_PI / 180))}, 50, 0, 0, 1, 0, 0, 0, 0, 50},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const ArcInfo info = CalculateArcInfo(row.start, row.end, row.r, row.r, row.rotation, row.large, row.sweep);
        EXPECT_NEAR(info.centreX, row.cx, 1e-3);
        EXPECT_NEAR(info.centreY, row.cy, 1e-3);
        // Degrees are compared exactly because they are whole numbers by then; 89.6 has already
        // become 90.
        EXPECT_EQ(info.startDegrees, row.startDegrees);
        EXPECT_EQ(info.sweepDegrees, row.sweepDegrees);
        // The axis vector carries the radius after correction. A radius of 10 cannot span a chord
        // of 100, so that row expects 50, half the chord.
        EXPECT_NEAR(std::hypot(info.axisX, info.axisY), row.radius, 1e-6);
        EXPECT_NEAR(info.axisRatio, 1, 1e-9);
        // The sweep in radians follows the rounded degrees, not the exact angle between the end
        // points.
        EXPECT_NEAR(info.sweepAngle, row.sweepDegrees * M_PI / 180, 1e-12);
    }
    // The rotation turns the axis by whole degrees, -390 as -30.
    for (int rotation : {-390, -30}) {
        // These radii are too small for the tilted chord: (43.3/50)² + (25/25)² = 1.75, above 1.
        // They get scaled, which must leave the direction of the axis alone.
        const ArcInfo info = CalculateArcInfo({0, 0}, {100, 0}, 50, 25, rotation, 0, 1);
        EXPECT_NEAR(std::atan2(info.axisY, info.axisX) * 180 / M_PI, -30, 1e-9);
    }
    long long degrees = 0;
    // The fraction is cut off, not rounded: 30.7 gives 30, not 31.
    ASSERT_TRUE(ReadSvgInteger(L"30.7", degrees));
    EXPECT_EQ(degrees, 30);
}

TEST(SvgArc, DegenerateArcsStayFinite)
{
    // In turn: a chord of length zero, a radius of zero, and rotations far beyond a full turn in
    // both directions.
    for (const auto& [start, end, rx, ry, rotation] : {std::tuple{PointF{5, 5}, PointF{5, 5}, 10.0, 10.0, 0},
                                                       std::tuple{PointF{0, 0}, PointF{10, 0}, 0.0, 10.0, 0},
                                                       std::tuple{PointF{0, 0}, PointF{10, 0}, 10.0, 10.0, 1000000000},
                                                       std::tuple{PointF{0, 0}, PointF{10, 0}, 10.0, 10.0, -1000000000}}) {
        const ArcInfo info = CalculateArcInfo(start, end, rx, ry, rotation, 0, 1);
        for (double v : {info.centreX, info.centreY, info.axisX, info.axisY, info.axisRatio, info.startAngle,
                         info.sweepAngle})
            EXPECT_TRUE(std::isfinite(v));
        // The row with a zero radius stops at the centre form; the Bézier arc is asked for
        // positive radii only.
        if (rx > 0) {
            const auto [points, states] = MakeBezierCurvesForArc(start, end, rx, ry, rotation, 0, 1);
            EXPECT_EQ(points.size(), states.size());
            // Each anchor comes with a control point on either side, so the count is a multiple of
            // three.
            EXPECT_EQ(points.size() % 3, 0u);
            for (PointF p : points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }
}

TEST(SvgArc, CardinalHalfCircleSamplesSixtyThreeSegmentsAndFitsWholeUnits)
{
    // The half circle is 50π = 157.1 long. Steps of 2.5 need 62.8, so 63 segments, which have 64
    // end points.
    const ArcInfo info = CalculateArcInfo({0, 0}, {100, 0}, 50, 50, 0, 0, 1);
    std::vector<PointF> samples;
    MakeEllipse(info.centreX, info.centreY, info.axisX, info.axisY, info.axisRatio, info.startAngle, info.sweepAngle,
                samples, 2.5);
    EXPECT_EQ(samples.size(), 64u);
    // The odd point put in beforehand shows that MakeArcPoints replaces what the vector held.
    std::vector<PointF> out = {{7, 7}};
    PathObjSVG::MakeArcPoints({0, 0}, {100, 0}, 50, 50, 0, 0, 1, out);
    ASSERT_GE(out.size(), 3u);
    EXPECT_NE(out.front(), (PointF{7, 7}));
    EXPECT_NEAR(out.front().x, 0, 1);
    EXPECT_NEAR(out.back().x, 100, 1);
    for (PointF p : out) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_LE(p.y, 0.5f); // the side of smaller y
        // Rounding x and y to whole units moves a point by at most 0.71; the rest of the tolerance
        // is for the fit.
        EXPECT_NEAR(std::hypot(p.x - 50, p.y), 50, 2);
    }
    // A zero sweep puts its four samples on one spot.
    const ArcInfo flat = CalculateArcInfo({50, 0}, {float(50 * std::cos(0.4 * M_PI / 180)), float(50 * std::sin(0.4 * M_PI / 180))},
                                          50, 50, 0, 0, 1);
    // The 64 samples from above must go first, or the exact count below could include them.
    samples.clear();
    MakeEllipse(flat.centreX, flat.centreY, flat.axisX, flat.axisY, flat.axisRatio, flat.startAngle, flat.sweepAngle,
                samples, 2.5);
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples.front(), samples.back());
}

TEST(SvgArc, BezierArcRunsFromTheStartAnchorInTheSweepsDirection)
{
    const struct {
        int sweep;
        float middleY;
    } rows[] = {{1, -50}, {0, 50}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sweep);
        const auto [points, states] = MakeBezierCurvesForArc({0, 0}, {100, 0}, 50, 50, 0, 0, row.sweep);
        // Three anchors with two control points each: a half circle is two quarter segments.
        ASSERT_EQ(points.size(), 9u);
        EXPECT_NEAR(points[1].x, 0, 1e-3);
        EXPECT_NEAR(points[1].y, 0, 1e-3);
        EXPECT_NEAR(points[4].x, 50, 1e-3);
        EXPECT_NEAR(points[4].y, row.middleY, 1e-3);
        EXPECT_NEAR(points[7].x, 100, 1e-3);
        // Nothing continues beyond the ends, so the outer control points lie on their anchors.
        EXPECT_EQ(points[0], points[1]);
        EXPECT_EQ(points[8], points[7]);
        const std::vector<StatesBezierPoint> expected = {ControlPoint, CornerAnchor, ControlPoint, ControlPoint, SmoothAnchor,
                                                         ControlPoint, ControlPoint, CornerAnchor, ControlPoint};
        EXPECT_EQ(states, expected);
    }
    // An end inside a segment splits it there: the arc runs over the top to 45 degrees on.
    const PointF end{float(50 + 50 * std::cos(-M_PI / 4)), float(50 * std::sin(-M_PI / 4))};
    // From 180 degrees over the top to -45 makes 135: one whole quarter and half of the next, so
    // again three anchors.
    const auto [points, states] = MakeBezierCurvesForArc({0, 0}, end, 50, 50, 0, 0, 1);
    ASSERT_EQ(points.size(), 9u);
    EXPECT_NEAR(points[4].y, -50, 1e-3);
    EXPECT_NEAR(points[7].x, end.x, 0.1);
    EXPECT_NEAR(points[7].y, end.y, 0.1);
    EXPECT_EQ(states[7], CornerAnchor);
    // The split point lies on the circle, and so does the control point beside it.
    EXPECT_NEAR(std::hypot(points[7].x - 50, points[7].y), 50, 0.1);
}

// The arc as the steps say, on growing vectors: the oracle of the stack-kept chain.
std::size_t PlainAnchorNear(std::vector<PointF>& chain, PointF q)
{
    // The chain is anchor, control, control, anchor and so on, 3n + 1 points; segment i covers the
    // points 3i to 3i + 3.
    const auto hit = QorSoftware::Maths::QorPolyCubicBezierHitTest(chain.data(), std::uint32_t(chain.size()), q);
    const std::size_t i = hit->segment;
    const float t = QorSoftware::Maths::ClosestApproachToCubicBezier(&chain[3 * i], q, 0.0f, 1.0f).t;
    // Close to either end of the segment the existing anchor is taken, which avoids a split into a
    // tiny piece.
    if (t < 0.0001f)
        return 3 * i;
    if (t < 0.9999f) {
        std::vector<PointF> split(chain.begin() + std::ptrdiff_t(3 * i), chain.begin() + std::ptrdiff_t(3 * i + 4));
        // The split turns four points into seven. Two overwrite the old control points and three
        // go in before the old end anchor, so the chain grows by one segment and the new anchor
        // sits at 3i + 3.
        if (QorSoftware::Maths::InsertPointInCubicBezierSection(split, t)) {
            chain[3 * i + 1] = split[1];
            chain[3 * i + 2] = split[2];
            chain.insert(chain.begin() + std::ptrdiff_t(3 * i + 3), split.begin() + 3, split.begin() + 6);
        }
    }
    return 3 * i + 3;
}

// Takes the whole ellipse as a closed chain, moves the anchor nearest to the start to the front,
// and cuts at the anchor nearest to the end.
std::vector<PointF> PlainBezierArc(PointF start, PointF end, double rx, double ry, int rotation, int large, int sweep)
{
    const ArcInfo info = CalculateArcInfo(start, end, rx, ry, rotation, large, sweep);
    // The radii come from the centre form, since the ones passed in may have been too small.
    const double a = std::hypot(info.axisX, info.axisY), b = a * info.axisRatio;
    const PointF centre{float(info.centreX), float(info.centreY)};
    std::vector<PointF> ellipse = CreateBezierCurveOfEllipse({float(2 * a), float(2 * b)}, centre).first;
    if (rotation != 0) {
        const float angle = float(double(rotation) * 3.141592653589793 / 180.0);
        const float s = std::sin(angle), c = std::cos(angle);
        for (PointF& p : ellipse)
            p = {centre.x + c * (p.x - centre.x) - s * (p.y - centre.y),
                 centre.y + s * (p.x - centre.x) + c * (p.y - centre.y)};
    }
    // Without its outermost control points the chain begins and ends on the same anchor.
    std::vector<PointF> chain(ellipse.begin() + 1, ellipse.end() - 1);
    const std::size_t s = PlainAnchorNear(chain, start);
    // The repeated closing anchor has to go before the rotation, and a copy of the new front
    // closes the chain again. If s is the last anchor it equals the shortened size, and the chain
    // already starts there.
    if (s > 0) {
        chain.pop_back();
        if (s < chain.size())
            std::rotate(chain.begin(), chain.begin() + std::ptrdiff_t(s), chain.end());
        chain.push_back(chain.front());
    }
    // Searched only after the rotation, so that e counts from the start anchor.
    const std::size_t e = PlainAnchorNear(chain, end);
    std::vector<PointF> arc;
    // A positive sweep takes the points 0 to e. A negative one walks back from the closing anchor
    // down to e: with 13 points and e = 6 that is 12 to 6, seven points.
    if (info.sweepAngle >= 0)
        arc.assign(chain.begin(), chain.begin() + std::ptrdiff_t(e) + 1);
    else
        arc.assign(chain.rbegin(), chain.rend() - std::ptrdiff_t(e));
    arc.insert(arc.begin(), arc.front());
    arc.push_back(arc.back());
    return arc;
}

TEST(SvgArc, BezierArcAnswersAsThePlainSteps)
{
    // The fixed seed repeats the same arcs on each run, so the index in a failure message finds
    // the case again.
    std::mt19937 random(270);
    std::uniform_real_distribution<float> coordinate(-2000, 2000);
    std::uniform_real_distribution<double> radius(0.5, 1500);
    std::uniform_int_distribution<int> rotation(-400, 400), flag(0, 1);
    for (int i = 0; i < 20000; ++i) {
        const PointF a{coordinate(random), coordinate(random)};
        // Every fifth arc has its ends almost together; every seventh has equal radii, and every
        // third has no rotation.
        const PointF b = i % 5 == 0 ? PointF{a.x + 1e-3f, a.y} : PointF{coordinate(random), coordinate(random)};
        const double rx = radius(random), ry = i % 7 == 0 ? rx : radius(random);
        const int rot = i % 3 == 0 ? 0 : rotation(random), large = flag(random), sweep = flag(random);
        const auto fast = MakeBezierCurvesForArc(a, b, rx, ry, rot, large, sweep);
        const auto plain = PlainBezierArc(a, b, rx, ry, rot, large, sweep);
        // Equality is exact, so a change in the order of the float arithmetic on one side has to
        // be made on the other too.
        ASSERT_EQ(fast.first, plain) << i;
        ASSERT_EQ(fast.second.size(), plain.size());
    }
}

} // namespace
