/*
 * Checks how a list of points, each marked as corner or smooth, is turned into a Bezier path.
 * Shape reduces a path to one letter for each element, so a table of cases can state the expected
 * result as a short string. A second test then looks at the coordinates themselves, for the spline
 * and for its mirrored form.
 */
#include "EmbroideryEditing/Window/CurveToPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {
namespace {

using CommonTypes::PointF;
using QorPlatform::Graphics::BezierPath;
using QorPlatform::Graphics::PathElementKind;

// "M" move, "L" line, "C" curve, "Z" close, in order.
std::string Shape(const BezierPath& path)
{
    std::string s;
    for (const auto& e : path.Elements())
        s += e.kind == PathElementKind::MoveTo ? 'M' : e.kind == PathElementKind::LineTo ? 'L'
                                                   : e.kind == PathElementKind::CurveTo  ? 'C'
                                                                                         : 'Z';
    return s;
}

// A kind of 1 marks a corner, where one run ends and the next begins; 0 marks a smooth point
// within a run. Both lists must be equally long, as only the length of points is passed.
struct CurveCase {
    const char* name;
    std::vector<PointF> points;
    std::vector<int32_t> kinds;
    bool closed;
    bool threePointCurves;
    const char* shape;
};

TEST(DrawCurveToPath, SplitsRunsAtCornersAndDrawsEachRunByItsLength)
{
    // In the case with the corner in the middle, corners at 0, 1 and 5 give a run of two points,
    // drawn as L, and a run of five, drawn as four curves: MLCCCC.
    const std::vector<CurveCase> cases{
        {"two corners are a line", {{0, 0}, {10, 0}}, {1, 1}, false, false, "ML"},
        {"three points are two lines", {{0, 0}, {10, 10}, {20, 0}}, {1, 0, 1}, false, false, "MLL"},
        {"three points may be a curve", {{0, 0}, {10, 10}, {20, 0}}, {1, 0, 1}, false, true, "MCC"},
        {"four points are a spline", {{0, 0}, {10, 10}, {20, 10}, {30, 0}}, {1, 0, 0, 1}, false, false, "MCCC"},
        {"a corner in the middle splits", {{0, 0}, {10, 0}, {10, 10}, {20, 20}, {30, 20}, {40, 0}},
         {1, 1, 0, 0, 0, 1}, false, false, "MLCCCC"},
        {"closed adds the first point again", {{0, 0}, {10, 0}, {10, 10}}, {1, 1, 1}, true, false, "MLLLZ"},
        {"closed over an equal last point adds none", {{0, 0}, {10, 0}, {0, 0}}, {1, 1, 1}, true, false, "MLLZ"},
        {"a single point moves only", {{5, 5}}, {1}, false, false, "M"},
    };
    for (const CurveCase& c : cases) {
        const BezierPath path =
            ObjC::DrawCurveToPath(c.points.data(), c.kinds.data(), c.points.size(), c.closed, false, c.threePointCurves);
        EXPECT_EQ(Shape(path), c.shape) << c.name;
    }
    // Null arrays give an empty path even with a count of 3.
    EXPECT_TRUE(ObjC::DrawCurveToPath(nullptr, nullptr, 3, true, false, true).IsEmpty());
}

TEST(DrawCurveToPath, SplinePassesThroughItsPointsAndFlippedNegatesY)
{
    const std::vector<PointF> points{{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    const std::vector<int32_t> kinds{1, 0, 0, 1};
    const BezierPath path = ObjC::DrawCurveToPath(points.data(), kinds.data(), 4, false, false, false);
    ASSERT_EQ(path.ElementCount(), 4u);
    // Element 0 is the move, so curve i ends at point i. The end point of a curve is the last of
    // its three, at index 2.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(path.Elements()[i].points[2].x, points[i].x);
        EXPECT_DOUBLE_EQ(path.Elements()[i].points[2].y, points[i].y);
    }
    // Catmull-Rom: the first control point leaves along (p2 - p0) / 6 with p0 = p1 at the end.
    EXPECT_DOUBLE_EQ(path.Elements()[1].points[0].x, 10.0 / 6.0);
    EXPECT_DOUBLE_EQ(path.Elements()[1].points[0].y, 10.0 / 6.0);
    const BezierPath flipped = ObjC::DrawCurveToPath(points.data(), kinds.data(), 4, false, true, false);
    // Element 2 ends at (20, 10), so its y becomes -10.
    EXPECT_DOUBLE_EQ(flipped.Elements()[2].points[2].y, -10.0);
}

} // namespace
} // namespace QorSoftware::EmbroideryEditing
