/*
 * Checks how typed points become a path of move, line, curve and close elements. Corners divide
 * the points into runs, and the length of a run and the options decide whether it is drawn with
 * lines or curves. Many checks compare only the letters that Shape makes of a path; the others
 * read element coordinates and compare them with a chain computed separately by CCardinalSpline.
 * The first tests use drawCurveToPath, the later ones CurveToBezierPath with explicit options.
 */
#include "Maths/CardinalSpline.h"
#include "Maths/CurvePath.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace QorSoftware::Maths;
using QorPlatform::Graphics::PathElementKind;
using QorPlatform::Graphics::PointD;

namespace {

// One letter per element: M move, L line, C curve, Z close.
std::string Shape(const QorPlatform::Graphics::BezierPath& p)
{
    std::string s;
    // The kind's number indexes the letters, so their order must match the enumerators from 0 to
    // 3.
    for (const auto& e : p.Elements())
        s += "MLCZ"[int(e.kind)];
    return s;
}

// The flag three affects runs of exactly three points, which are drawn as lines without it and as
// curves with it. The count comes from pts, so types must be at least as long.
std::string Draw(const std::vector<PointI>& pts, const std::vector<int32_t>& types, bool closed, bool three)
{
    return Shape(drawCurveToPath(pts.data(), types.data(), int32_t(pts.size()), closed, three));
}

} // namespace

TEST(CurvePath, RunsBecomeLinesOrSplineCurves)
{
    EXPECT_EQ(Draw({}, {}, false, false), "");
    EXPECT_EQ(Draw({{1, 1}}, {0}, false, false), "M");
    EXPECT_EQ(Draw({{1, 1}}, {0}, true, false), "MZ");
    EXPECT_EQ(Draw({{0, 0}, {10, 5}, {20, 0}, {30, 5}}, {0, 0, 0, 0}, false, false), "MCCC");
    EXPECT_EQ(Draw({{0, 0}, {10, 5}, {20, 0}}, {0, 0, 0}, false, false), "MLL");
    EXPECT_EQ(Draw({{0, 0}, {10, 5}, {20, 0}}, {0, 0, 0}, false, true), "MCC");
    // The corner at index 2 ends one run and starts the next, giving two runs of three points.
    // Neither is long enough for curves unless three is set.
    const std::vector<PointI> five{{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}};
    EXPECT_EQ(Draw(five, {0, 0, 1, 0, 0}, false, false), "MLLLL");
    EXPECT_EQ(Draw(five, {0, 0, 1, 0, 0}, false, true), "MCCCC");
}

TEST(CurvePath, ClosedCurves)
{
    const std::vector<PointI> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto path = drawCurveToPath(square.data(), std::vector<int32_t>{1, 1, 1, 1}.data(), 4, true, false);
    EXPECT_EQ(Shape(path), "MLLLLZ");
    // Closing adds a line back to the first point before the close element, so four points give
    // four lines.
    EXPECT_EQ(path.Elements()[4].points[0], (PointD{0, 0}));

    // The last point already equals the first, so no extra closing line is added and three lines
    // remain.
    const std::vector<PointI> loop{{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    const auto p2 = drawCurveToPath(loop.data(), std::vector<int32_t>{1, 1, 1, 1}.data(), 4, true, false);
    EXPECT_EQ(Shape(p2), "MLLLZ");
    EXPECT_EQ(p2.Elements()[3].points[0], (PointD{0, 0}));
}

TEST(CurvePath, CurveControlPointsComeFromTheCardinalChain)
{
    const std::vector<PointI> pts{{0, 0}, {10, 20}, {30, 25}, {50, 0}};
    CCardinalSpline s;
    s.m_points = pts.data();
    s.m_count = 4;
    // Four points have three segments, and a chain needs three entries per segment plus the start:
    // 3 * 3 + 1 = 10.
    std::vector<PointF> chain(10);
    s.GetCardinalSplinePoints(chain.data());
    const auto path = drawCurveToPath(pts.data(), std::vector<int32_t>(4, 0).data(), 4, false, false);
    // Element 0 is the move to chain[0], so curve element i takes chain entries 3i - 2 to 3i; for
    // element 2 these are 4, 5 and 6.
    const auto& c = path.Elements()[2];
    EXPECT_EQ(c.points[0], (PointD{chain[4].x, chain[4].y}));
    EXPECT_EQ(c.points[1], (PointD{chain[5].x, chain[5].y}));
    EXPECT_EQ(c.points[2], (PointD{chain[6].x, chain[6].y}));

    // Platform points are rounded half away from zero first.
    const std::vector<PointD> dpts{{-0.5, 0.5}, {10.4, 2.5}};
    const auto pd = drawCurveToPath(dpts.data(), std::vector<int32_t>{0, 0}.data(), 2, false, false);
    EXPECT_EQ(pd.Elements()[0].points[0], (PointD{-1, 1}));
    EXPECT_EQ(pd.Elements()[1].points[0], (PointD{10, 3}));
    // With a count of zero the path is empty even though closing is requested, and null types are
    // accepted.
    EXPECT_TRUE(drawCurveToPath(dpts.data(), nullptr, 0, true, false).IsEmpty());
}

TEST(CurvePath, ThreePointRunsAreLinesASplineOrAnArch)
{
    const std::vector<PointI> pts{{0, 0}, {100, 0}, {100, 100}};
    const std::vector<int32_t> types{1, 0, 1};
    // Returns the first element drawn after the move. Its points[0] is the end of a line but the
    // first control point of a curve. A path without such an element yields a default one, so
    // indexing stays within range.
    auto second = [&](ThreePointRun mode) {
        const auto path = CurveToBezierPath(pts.data(), types.data(), 3, {false, mode, false, FloatPointStop::None});
        return path.Elements().size() > 1 ? path.Elements()[1] : QorPlatform::Graphics::PathElement{};
    };
    EXPECT_EQ(second(ThreePointRun::Lines).points[0], (PointD{100, 0}));

    CCardinalSpline s;
    s.m_points = pts.data();
    s.m_count = 3;
    std::vector<PointF> chain(7);
    ASSERT_EQ(s.GetCardinalSplinePoints(chain.data()), 7);
    EXPECT_EQ(second(ThreePointRun::Spline).points[0], (PointD{chain[1].x, chain[1].y}));

    std::vector<PointF> arch;
    CCardinalSpline::GetCardinalSplinePoints3Pts(pts[0], pts[1], pts[2], arch);
    EXPECT_EQ(second(ThreePointRun::Arch).points[0], (PointD{arch[1].x, arch[1].y}));
    // Ensures that the two constructions differ for these points; otherwise the checks above could
    // not tell Spline from Arch.
    EXPECT_NE(chain[1], arch[1]);
}

TEST(CurvePath, FloatStopsEndThePointsAtNaNOrAtAnyNonFiniteValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The points end just before the one that triggers the stop. NaN stops at index 3 and keeps
    // three points, NonFinite stops at the infinity at index 2 and keeps two, and None keeps all
    // five.
    const std::vector<PointD> pts{{0.5, 0}, {10, 0}, {inf, 0}, {20, nan}, {30, 0}};
    const std::vector<int32_t> types(5, 1);
    struct Case {
        FloatPointStop stop;
        const char* shape;
    };
    for (const Case& c : {Case{FloatPointStop::None, "MLLLL"}, Case{FloatPointStop::NaN, "MLL"},
                          Case{FloatPointStop::NonFinite, "ML"}}) {
        const auto path = CurveToBezierPath(pts.data(), types.data(), 5, {false, ThreePointRun::Lines, false, c.stop});
        EXPECT_EQ(Shape(path), c.shape) << int(c.stop);
        EXPECT_EQ(path.Elements()[0].points[0], (PointD{1, 0}));
    }
    const auto none = CurveToBezierPath(pts.data(), types.data(), 5, {});
    EXPECT_EQ(none.Elements()[2].points[0], (PointD{2147483647.0, 0})); // infinity saturates
    EXPECT_EQ(none.Elements()[3].points[0], (PointD{20, 0}));           // NaN rounds to 0
    // A stop at the very first point leaves nothing to draw, not even a move.
    const std::vector<PointD> nanFirst{{nan, 0}, {1, 1}};
    EXPECT_TRUE(CurveToBezierPath(nanFirst.data(), types.data(), 2, {false, ThreePointRun::Lines, false,
                                                                      FloatPointStop::NaN})
                    .IsEmpty());
}

TEST(CurvePath, BezierTripletTypesAreReadOnlyWhenAsked)
{
    // (in, anchor, out) per node.
    const std::vector<PointF> pts{{0, 0}, {10.25f, 0}, {20, 0}, {40, 10}, {50.5f, 10}, {60, 10}};
    const std::vector<int32_t> triplets{2, 3, 2, 7, 7, 7};
    const CurvePathOptions asked{true, ThreePointRun::Lines, true, FloatPointStop::NaN};
    const auto path = CurveToBezierPath(pts.data(), triplets.data(), 6, asked);
    EXPECT_EQ(Shape(path), "MCCZ");
    EXPECT_EQ(path.Elements()[0].points[0], (PointD{10.25, 0})); // floats unrounded
    EXPECT_EQ(path.Elements()[1].points[2], (PointD{50.5, 10}));
    EXPECT_EQ(path.Elements()[2].points[2], (PointD{10.25, 0})); // back to the first anchor
    // Three points make a single node, which gives no path even when closed.
    EXPECT_TRUE(CurveToBezierPath(pts.data(), triplets.data(), 3, asked).IsEmpty());
    // A first type of 6 is rejected when triplets are asked for, although there are enough points.
    const std::vector<int32_t> refused{6, 1, 1, 1, 1, 1};
    EXPECT_TRUE(CurveToBezierPath(pts.data(), refused.data(), 6, asked).IsEmpty());
    // Without the option the first type is never examined: corners, rounded.
    const auto corners = CurveToBezierPath(pts.data(), refused.data(), 6, {});
    EXPECT_EQ(Shape(corners), "MLLLLL");
    EXPECT_EQ(corners.Elements()[1].points[0], (PointD{10, 0}));
}
