/*
 * Checks how point lists become Bezier paths and how a grid is drawn. The path tests reduce a
 * result to one letter per element, then compare single coordinates with the spline code's own
 * output or with hand-computed points. The grid tests draw into a recording context whose origin
 * lies at the middle of the pixels, and read back the order, line widths and device bounds of the
 * strokes. Null, empty, non-finite and too dense input is covered beside the ordinary cases, and
 * has to give an empty path or no stroke.
 */
#include "GeometryDrawing/CurveToPath.h"

#include "Maths/CardinalSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace QorSoftware::ObjC {
namespace {

using CommonTypes::PointF;
using CommonTypes::PointI;
using namespace QorPlatform::Graphics;

// "M" move, "L" line, "C" curve, "Z" close, in order.
std::string Shape(const BezierPath& path)
{
    std::string s;
    // One letter per element, so the length of the string is also the element count and an empty
    // path gives an empty string.
    for (const auto& e : path.Elements())
        s += e.kind == PathElementKind::MoveTo ? 'M' : e.kind == PathElementKind::LineTo ? 'L'
                                                   : e.kind == PathElementKind::CurveTo  ? 'C'
                                                                                         : 'Z';
    return s;
}

// The two lists run in parallel: types[i] belongs to points[i], where 0 marks a smooth point and
// another value a corner.
struct CurveCase {
    const char* name;
    std::vector<PointI> points;
    std::vector<int32_t> types;
    bool closed;
    bool threePointCurves;
    const char* shape;
};

TEST(DrawCurveToPath, SplitsRunsAtCornersAndDrawsEachRunByItsLength)
{
    const std::vector<PointI> corner{{0, 0}, {100, 0}, {100, 100}};
    // Corners cut the list into runs that share their end points. In "a line, then a run of four"
    // the corners are the points 0, 1 and 4: points 0 to 1 give one L, points 1 to 4 give three C,
    // hence MLCCC.
    const std::vector<CurveCase> cases{
        {"three corners are two lines", corner, {1, 1, 1}, false, false, "MLL"},
        {"closed adds a line back and closes", corner, {1, 1, 1}, true, false, "MLLLZ"},
        {"a smooth middle point is two lines", corner, {1, 0, 1}, false, false, "MLL"},
        {"or one three-point curve", corner, {1, 0, 1}, false, true, "MCC"},
        {"closed over an equal last point adds none", {{0, 0}, {10, 0}, {0, 0}}, {1, 1, 1}, true, false, "MLLZ"},
        {"four points are a spline", {{0, 0}, {10, 10}, {20, 10}, {30, 0}}, {1, 0, 0, 1}, false, false, "MCCC"},
        {"a line, then a run of four", {{0, 0}, {10, 0}, {10, 10}, {20, 20}, {40, 0}}, {1, 1, 0, 0, 1}, false, false,
         "MLCCC"},
        {"any value but 0 is a corner", {{0, 0}, {10, 0}, {20, 0}}, {1, -5, 1}, false, true, "MLL"},
        {"a single point moves only", {{5, 5}}, {1}, true, false, "MZ"},
        {"no point is an empty path", {}, {}, true, true, ""},
    };
    for (const CurveCase& c : cases) {
        const BezierPath path = DrawCurveToPath(c.points.data(), c.types.data(), int32_t(c.points.size()), c.closed,
                                                false, c.threePointCurves);
        EXPECT_EQ(Shape(path), c.shape) << c.name;
    }
    // A null list counts as empty whatever the count says, and so does a negative count with valid
    // lists.
    EXPECT_TRUE(DrawCurveToPath(static_cast<const PointI*>(nullptr), nullptr, 3, true, false, true).IsEmpty());
    EXPECT_TRUE(DrawCurveToPath(corner.data(), std::vector<int32_t>{1, 1, 1}.data(), -2, true, false, true).IsEmpty());
}

TEST(DrawCurveToPath, ThePointsOfTheLinesAndTheSplineControlsAreTheSplinesOwn)
{
    const std::vector<PointI> corner{{0, 0}, {100, 0}, {100, 100}};
    const std::vector<int32_t> types{1, 1, 1};
    // Five elements: the move, two lines, the added line back to the start and the close, so index
    // 3 is the added one.
    const BezierPath closed = DrawCurveToPath(corner.data(), types.data(), 3, true, false, false);
    ASSERT_EQ(closed.ElementCount(), 5u);
    EXPECT_EQ(closed.Elements()[1].points[0], (PointD{100, 0}));
    EXPECT_EQ(closed.Elements()[2].points[0], (PointD{100, 100}));
    EXPECT_EQ(closed.Elements()[3].points[0], (PointD{0, 0}));

    const std::vector<PointI> run{{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    const BezierPath spline = DrawCurveToPath(run.data(), std::vector<int32_t>{1, 0, 0, 1}.data(), 4, false, false, false);
    Maths::CCardinalSpline reference;
    reference.m_count = 4;
    reference.m_points = run.data();
    // The buffer is larger than needed: four points give one start point and three points for each
    // of the three segments, which is 10.
    std::vector<PointF> chain(20);
    ASSERT_EQ(reference.GetCardinalSplinePoints(chain.data()), 10);
    ASSERT_EQ(spline.ElementCount(), 4u);
    // Segment k takes chain points 3k+1 and 3k+2 as controls and 3k+3 as its end; the last segment
    // ends at chain[9]. Element 0 is the move, hence the k + 1.
    for (size_t k = 0; k < 3; ++k) {
        const PathElement& e = spline.Elements()[k + 1];
        EXPECT_EQ(e.points[0], (PointD{chain[3 * k + 1].x, chain[3 * k + 1].y})) << k;
        EXPECT_EQ(e.points[1], (PointD{chain[3 * k + 2].x, chain[3 * k + 2].y})) << k;
        EXPECT_EQ(e.points[2], (PointD{chain[3 * k + 3].x, chain[3 * k + 3].y})) << k;
    }

    // Two curves share seven points here, so arch[6] is the end of the second curve and arch[1]
    // the first control point of the first.
    std::vector<PointF> arch;
    Maths::CCardinalSpline::GetCardinalSplinePoints3Pts(corner[0], corner[1], corner[2], arch);
    const BezierPath three = DrawCurveToPath(corner.data(), std::vector<int32_t>{1, 0, 1}.data(), 3, false, false, true);
    ASSERT_EQ(three.ElementCount(), 3u);
    EXPECT_EQ(three.Elements()[2].points[2], (PointD{arch[6].x, arch[6].y}));
    EXPECT_EQ(three.Elements()[1].points[0], (PointD{arch[1].x, arch[1].y}));
}

TEST(DrawCurveToPath, FloatingPointsRoundHalfAwayAndStopBeforeTheFirstThatIsNotFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.5 and -0.5 become 1 and -1, and 2.5 becomes 3. The third point stops the walk because its
    // y is not a number, so the finite fourth point is not reached either.
    const std::vector<PointD> points{{0.5, -0.5}, {10.4, 2.5}, {20, nan}, {30, 0}};
    const std::vector<int32_t> types{1, 1, 1, 1};
    const BezierPath path = DrawCurveToPath(points.data(), types.data(), 4, false, true, false);
    EXPECT_EQ(Shape(path), "ML");
    EXPECT_EQ(path.Elements()[0].points[0], (PointD{1, -1}));
    EXPECT_EQ(path.Elements()[1].points[0], (PointD{10, 3}));
    // With the first point not finite nothing is left to move to, so even a closed path stays
    // empty instead of becoming "MZ".
    const std::vector<PointF> floats{{std::numeric_limits<float>::infinity(), 0}, {1, 1}};
    EXPECT_TRUE(DrawCurveToPath(floats.data(), types.data(), 2, true, false, false).IsEmpty());
    EXPECT_TRUE(DrawCurveToPath(static_cast<const PointD*>(nullptr), types.data(), 0, true, false, false).IsEmpty());
}

TEST(DrawClosedCurveLgToPath, WalksOneSideForwardAndTheOtherBackAndCloses)
{
    // Side A: the even points along y = 0; side B: the odd points along y = 100.
    std::vector<PointI> points;
    // The sides are interleaved: index 0 is (0, 0), index 1 is (0, 100), index 2 is (100, 0), and
    // so on up to eight points.
    for (int i = 0; i < 4; ++i) {
        points.push_back(PointI{i * 100, 0});
        points.push_back(PointI{i * 100, 100});
    }
    const BezierPath path = DrawClosedCurveLgToPath(points.data(), int32_t(points.size()));
    const auto& e = path.Elements();
    // Guards the access to the last but one element below.
    ASSERT_GT(e.size(), 4u);
    EXPECT_EQ(e.front().kind, PathElementKind::MoveTo);
    EXPECT_EQ(e.front().points[0], (PointD{0, 0}));
    EXPECT_EQ(e.back().kind, PathElementKind::ClosePath);
    // Each side ends on its own last input point: (300, 0), then (0, 100).
    EXPECT_EQ(e[e.size() - 2].points[0], (PointD{0, 100}));
    // The whole path is searched because the position of the turn depends on how many elements
    // side A produces.
    bool reachedEndOfA = false;
    for (const PathElement& el : e)
        reachedEndOfA = reachedEndOfA || el.points[0] == PointD{300, 0};
    EXPECT_TRUE(reachedEndOfA);
    // An unpaired last point is dropped; too few points per side give an empty path.
    points.push_back(PointI{999, 999});
    // Nine points now, which must give as many elements as the eight did.
    const BezierPath odd = DrawClosedCurveLgToPath(points.data(), int32_t(points.size()));
    EXPECT_EQ(odd.ElementCount(), path.ElementCount());
    EXPECT_TRUE(DrawClosedCurveLgToPath(points.data(), 1).IsEmpty());
    // Four points are two per side, which is still too few.
    EXPECT_TRUE(DrawClosedCurveLgToPath(points.data(), 4).IsEmpty());
    EXPECT_TRUE(DrawClosedCurveLgToPath(nullptr, 8).IsEmpty());
}

// A recording context with the origin in the middle of 1200 x 800 pixels.
std::shared_ptr<GraphicsContext> CentredContext(std::vector<uint32_t>& pixels, double zoom)
{
    // The caller keeps the buffer and declares it before the context, so it is destroyed after it.
    pixels.assign(1200 * 800, 0);
    auto context = GraphicsContext::WithPixels(pixels.data(), 1200, 800, 1.0);
    // Scaling comes first, so the origin lands on (600, 400) at any zoom; in the other order a
    // zoom of 2 would move it to (1200, 800).
    context->ConcatTransform(AffineMatrix::Scaling(zoom, zoom).Then(AffineMatrix::Translation(600, 400)));
    context->SetRecording(true);
    return context;
}

TEST(DrawGrid, LinesEverySpacingInsideTheAreaCentreLinesThickAndABorder)
{
    std::vector<uint32_t> pixels;
    auto context = CentredContext(pixels, 1.0);
    DrawGrid(*context, SizeF{1000, 600}, 100, 1, Color{0, 0, 1, 1});
    const auto& ops = context->Recording();
    // Vertical lines at 0, -100, 100, ..., -400, 400; horizontal at 0, -100, 100, -200, 200.
    const double vertical[] = {0, -100, 100, -200, 200, -300, 300, -400, 400};
    const double horizontal[] = {0, -100, 100, -200, 200};
    // Half the area is 500 by 300. Lines lie strictly inside it, so x stops at 400 and y at 200,
    // and the border takes the place of the lines at the edge.
    ASSERT_EQ(ops.size(), 9u + 5u + 1u);
    for (size_t i = 0; i < 9; ++i) {
        const double width = i == 0 ? 1.75 : 0.7;
        EXPECT_EQ(ops[i].kind, DrawOperation::Kind::StrokePath);
        EXPECT_NEAR(ops[i].lineWidth, width, 1e-6) << i;
        // The middle of the bounds is compared, which doesn't depend on the line width.
        EXPECT_NEAR(ops[i].deviceBounds.x + ops[i].deviceBounds.width / 2, 600 + vertical[i], 1e-6) << i;
        EXPECT_NEAR(ops[i].deviceBounds.height, 600 + width, 1e-6) << i;
    }
    for (size_t i = 0; i < 5; ++i) {
        const DrawOperation& op = ops[9 + i];
        EXPECT_NEAR(op.lineWidth, i == 0 ? 1.75 : 0.7, 1e-6) << i;
        // Device y runs down: +100 in the grid is 100 pixels above the centre.
        EXPECT_NEAR(op.deviceBounds.y + op.deviceBounds.height / 2, 400 - horizontal[i], 1e-6) << i;
        EXPECT_NEAR(op.deviceBounds.width, 1000 + op.lineWidth, 1e-6) << i;
    }
    EXPECT_NEAR(ops.back().lineWidth, 1.4, 1e-6);
    // The left edge is 600 - 500 = 100, less half the border's width of 1.4.
    EXPECT_NEAR(ops.back().deviceBounds.x, 100 - 0.7, 1e-6);
    EXPECT_NEAR(ops.back().deviceBounds.width, 1000 + 1.4, 1e-6);
    EXPECT_DOUBLE_EQ(ops.back().colour.blue, 1);
}

TEST(DrawGrid, LineWidthsAreConstantOnScreenAtAnyZoom)
{
    std::vector<uint32_t> pixels;
    auto context = CentredContext(pixels, 2.0);
    DrawGrid(*context, SizeF{500, 300}, 100, 2, Color{});
    const auto& ops = context->Recording();
    // Half the area is 250 by 150: x is 0, ±100 and ±200, y is 0 and ±100, then the border. The
    // widths equal those at zoom 1 because the scale passed matches the zoom.
    ASSERT_EQ(ops.size(), 5u + 3u + 1u);
    EXPECT_NEAR(ops[0].lineWidth, 1.75, 1e-6);
    EXPECT_NEAR(ops[1].lineWidth, 0.7, 1e-6);
    EXPECT_NEAR(ops.back().lineWidth, 1.4, 1e-6);
}

TEST(DrawGrid, SpacingsThatCannotBeDrawnDrawNothing)
{
    // The scale goes to DrawGrid and the zoom into the context's transform, so a case can set them
    // apart.
    struct Case {
        const char* name;
        float spacing;
        float scale;
        double zoom;
        SizeF area;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both "below one pixel" cases come to half a pixel: 0.5 × 1 and 10 × 0.05.
    const Case cases[] = {
        {"zero spacing", 0, 1, 1, {1000, 600}},
        {"negative spacing", -100, 1, 1, {1000, 600}},
        {"not a number", nan, 1, 1, {1000, 600}},
        {"below one device pixel", 0.5f, 1, 1, {1000, 600}},
        {"below one pixel once zoomed out", 10, 0.05f, 0.05, {1000, 600}},
        {"zero scale", 100, 0, 1, {1000, 600}},
        {"infinite area", 100, 1, 1, {std::numeric_limits<double>::infinity(), 600}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels;
        auto context = CentredContext(pixels, c.zoom);
        DrawGrid(*context, c.area, c.spacing, c.scale, Color{});
        EXPECT_TRUE(context->Recording().empty()) << c.name;
    }
    // One pixel apart is still drawn.
    std::vector<uint32_t> pixels;
    auto context = CentredContext(pixels, 1.0);
    DrawGrid(*context, SizeF{10, 10}, 1, 1, Color{});
    // Half of 10 is 5, so lines run from -4 to 4 in each direction, nine each, and the border
    // follows.
    EXPECT_EQ(context->Recording().size(), 9u + 9u + 1u);
}

} // namespace
} // namespace QorSoftware::ObjC
