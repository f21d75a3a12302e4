/*
 * Feeds mouse strokes to AddCurveFromMousePointsWithSmoothing and checks the curve it adds to an
 * empty path, and checks the pixel runs of JoinIntoPixelLine on their own. Short strokes sit in
 * tables of StrokeCase with exact results, read back through OnlyCurve as whole points and 0 or 1
 * corner flags. Long generated strokes are checked by bounds on the number of points and, for the
 * half circle, on their distance from the stroke. Each case starts with a new path, so one result
 * cannot leak into the next.
 */
#include "Brushwise/Draw/FreehandCurves.h"

#include "Brushwise/Draw/PathBase.h"
#include "Maths/LinePrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

struct AddedCurve {
    std::vector<PointI> points;
    std::vector<int> corners;
};

// Gives back an empty result unless the path holds exactly one curve, so a wrong number of curves
// shows up as a mismatch with the expected points. The casts cut off fractions, so the comparison
// is in whole pixels.
AddedCurve OnlyCurve(const CQorCurvePath& path)
{
    AddedCurve out;
    if (path.curves.size() != 1)
        return out;
    const auto& curve = path.curves.front();
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
        out.points.push_back({static_cast<int>(curve.points[i].x), static_cast<int>(curve.points[i].y)});
        out.corners.push_back(curve.states[i] == Corner ? 1 : 0);
    }
    return out;
}

// A stroke and, when it makes a curve, the curve's points and corner flags.
struct StrokeCase {
    const char* what;
    std::vector<PointF> stroke;
    EQorCurveFit fit;
    EAddCurveStraightLineMethod method;
    // Left out by the cases that expect no curve. Otherwise there is one flag a point, 1 for a
    // corner.
    std::vector<PointI> points = {};
    std::vector<int> corners = {};
};

} // namespace

TEST(FreehandCurves, StrokesGivingNoCurveLeaveThePathUnchanged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Neighbours lie 1999998 pixels apart, so joining all 100000 points would take about 200
    // billion pixels. The stroke has to be refused before such a line is built.
    std::vector<PointF> farApart;
    for (int i = 0; i < 100000; ++i)
        farApart.push_back({i % 2 ? 999999.0f : -999999.0f, 0});
    // Fit 7 is a cast number, not a named fit, and takes the route without fitting. 3.1 and 2.9
    // both round to 3, which leaves one distinct point and so no curve. 1e30 and NaN have no int
    // value, and converting them would be undefined behaviour, so they must be turned away before
    // rounding to pixels.
    const StrokeCase cases[] = {
        {"no points", {}, EQorCurveFit::Fine, EAddCurveStraightLineMethod::Fit},
        {"one point, fitted", {{3, 4}}, EQorCurveFit::Fine, EAddCurveStraightLineMethod::Fit},
        {"one point, straight", {{3, 4}}, EQorCurveFit::Fine, EAddCurveStraightLineMethod::StraightPieces},
        {"one point, unfitted", {{3, 4}}, EQorCurveFit(7), EAddCurveStraightLineMethod::Fit},
        {"two equal rounded points", {{3.1f, 4}, {2.9f, 4}}, EQorCurveFit(7), EAddCurveStraightLineMethod::Fit},
        {"1e30", {{0, 0}, {1e30f, 5}}, EQorCurveFit::Fine, EAddCurveStraightLineMethod::Fit},
        {"-1e30 straight", {{0, 0}, {5, -1e30f}}, EQorCurveFit::Fine, EAddCurveStraightLineMethod::StraightPieces},
        {"NaN", {{0, 0}, {nan, 5}}, EQorCurveFit(7), EAddCurveStraightLineMethod::Fit},
        {"pixel line past the limit", farApart, EQorCurveFit::Fine, EAddCurveStraightLineMethod::Fit},
    };
    for (const StrokeCase& c : cases) {
        auto path = MakeQorCurvePath();
        EXPECT_FALSE(AddCurveFromMousePointsWithSmoothing(*path, c.stroke, c.fit, c.method)) << c.what;
        EXPECT_TRUE(path->curves.empty()) << c.what;
    }
}

TEST(FreehandCurves, RoundingAndStraightPiecesBetweenCorners)
{
    // Rounding is to the nearest whole number with halves away from zero, so -5.5 becomes -6. From
    // 0 to 24 is 25 pixels, cut at 8 and 16; sides of 9 get no extra points. Straight pieces flag
    // each point as a corner, while the unfitted route flags none.
    const StrokeCase cases[] = {
        {"0.4 and 0.6 round to 0 and 1", {{0.4f, 0.4f}, {0.6f, 0.6f}}, EQorCurveFit::Fine,
         EAddCurveStraightLineMethod::StraightPieces, {{0, 0}, {1, 1}}, {1, 1}},
        {"halves go away from zero", {{-0.5f, 0}, {0.5f, 0}}, EQorCurveFit(7), EAddCurveStraightLineMethod::Fit,
         {{-1, 0}, {1, 0}}, {0, 0}},
        {"fit 7 keeps the mouse points unjoined", {{0, 0}, {10.2f, 0}, {20, -5.5f}}, EQorCurveFit(7),
         EAddCurveStraightLineMethod::Fit, {{0, 0}, {10, 0}, {20, -6}}, {0, 0, 0}},
        {"a 25-pixel line is cut into thirds", {{0, 0}, {24, 0}}, EQorCurveFit::Coarse,
         EAddCurveStraightLineMethod::StraightPieces, {{0, 0}, {8, 0}, {16, 0}, {24, 0}}, {1, 1, 1, 1}},
        {"corners 9 apart keep only the corners", {{0, 0}, {9, 0}, {9, 9}}, EQorCurveFit::Fine,
         EAddCurveStraightLineMethod::StraightPieces, {{0, 0}, {9, 0}, {9, 9}}, {1, 1, 1}},
    };
    for (const StrokeCase& c : cases) {
        auto path = MakeQorCurvePath();
        ASSERT_TRUE(AddCurveFromMousePointsWithSmoothing(*path, c.stroke, c.fit, c.method)) << c.what;
        const AddedCurve curve = OnlyCurve(*path);
        EXPECT_EQ(curve.points, c.points) << c.what;
        EXPECT_EQ(curve.corners, c.corners) << c.what;
    }
}

TEST(FreehandCurves, PixelLinesAreBresenhamRunsWithoutRepeats)
{
    // One point has no segment to draw and gives nothing, while two equal points give a single
    // pixel.
    EXPECT_TRUE(JoinIntoPixelLine({{5, 5}}).empty());
    EXPECT_EQ(JoinIntoPixelLine({{0, 0}, {0, 0}}), (std::vector<PointI>{{0, 0}}));
    // From (0,0) to (4,2) y rises one for two steps of x: (1,1), (2,1), (3,2), (4,2). The repeated
    // (4,2) adds nothing, and the last segment starts at (4,3), so the shared end is not listed
    // twice.
    EXPECT_EQ(JoinIntoPixelLine({{0, 0}, {4, 2}, {4, 2}, {4, 4}}),
              (std::vector<PointI>{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {4, 3}, {4, 4}}));
    // Four points far apart would make millions of pixels: none are made.
    const std::vector<PointI> far = {{-1000000, 0}, {1000000, 0}, {-1000000, 0}, {1000000, 0}};
    // Three joins of two million pixels each come to about six million. The result is empty rather
    // than cut short.
    EXPECT_TRUE(JoinIntoPixelLine(far).empty());
}

TEST(FreehandCurves, FittedStrokesStayNearTheStrokeWithFewerPointsWhenCoarser)
{
    // A half circle of radius 200 drawn with a jittery hand.
    std::vector<PointF> stroke;
    for (int i = 0; i <= 400; ++i) {
        const double a = 3.14159265358979 * i / 400;
        // (i * 7) % 5 - 2 runs from -2 to 2, so the radius strays by at most 0.8. At i = 0 and i =
        // 400 the remainder is 0 and the radius 199.2, which is why the ends are expected at 199
        // and -199.
        const double r = 200 + ((i * 7) % 5 - 2) * 0.4;
        stroke.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
    }
    std::size_t finest = 0;
    // Fine has to come first: it sets the count that the coarser fits are compared with.
    for (const auto fit : {EQorCurveFit::Fine, EQorCurveFit::Medium, EQorCurveFit::Coarse, EQorCurveFit::Coarsest}) {
        auto path = MakeQorCurvePath();
        ASSERT_TRUE(AddCurveFromMousePointsWithSmoothing(*path, stroke, fit, EAddCurveStraightLineMethod::Fit));
        const AddedCurve curve = OnlyCurve(*path);
        ASSERT_GE(curve.points.size(), 3u);
        // The stroke has 401 points, so a result that merely kept the mouse points would fail
        // here.
        EXPECT_LT(curve.points.size(), 100u) << int(fit);
        EXPECT_EQ(curve.points.front(), (PointI{199, 0}));
        EXPECT_EQ(curve.points.back(), (PointI{-199, 0}));
        for (const PointI p : curve.points)
            EXPECT_NEAR(std::hypot(double(p.x), double(p.y)), 200.0, 16.0) << int(fit);
        if (fit == EQorCurveFit::Fine)
            finest = curve.points.size();
        else
            EXPECT_LE(curve.points.size(), finest) << int(fit);
    }
}

TEST(FreehandCurves, AHundredThousandPointStrokeMakesOneCurve)
{
    std::vector<PointF> stroke;
    // A zigzag of 100 rows of 1000 points: x runs from 0 to 999, then jumps back to 0 three pixels
    // further on. For example, i = 1000 gives (0, 3) and the last row is at y = 297.
    for (int i = 0; i < 100000; ++i)
        stroke.push_back({static_cast<float>(i % 1000), static_cast<float>(i / 1000 * 3)});
    for (const auto method : {EAddCurveStraightLineMethod::Fit, EAddCurveStraightLineMethod::StraightPieces}) {
        auto path = MakeQorCurvePath();
        ASSERT_TRUE(AddCurveFromMousePointsWithSmoothing(*path, stroke, EQorCurveFit::Coarsest, method));
        ASSERT_EQ(path->curves.size(), 1u);
        // At least about one point for each of the 100 rows, yet fewer than the mouse points.
        EXPECT_GE(path->curves.front().points.size(), 100u);
        EXPECT_LT(path->curves.front().points.size(), 100000u);
    }
}
