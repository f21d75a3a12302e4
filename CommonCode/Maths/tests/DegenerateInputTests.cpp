// Empty, one-point and degenerate curves: coincident points, zero-length segments and
// NaN coordinates give the documented empty or bounded results, never a crash or a hang.
#include "Maths/BezierChain.h"
#include "Maths/BezierCurve.h"
#include "Maths/BezierSubdivision.h"
#include "Maths/CurveHitTest.h"
#include "Maths/CurveModel.h"
#include "Maths/CurveToPixels.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/PolygonMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace QorSoftware::Maths;

namespace {
// A quiet NaN spreads through arithmetic, and ordered comparisons with it are false, so a loop
// waiting for a distance to shrink might not end.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(DegenerateInput, NaNPointsGiveBoundedPixelLines)
{
    // The NaN values sit in the two middle points, one in x and one in y, so the ends stay finite.
    const std::vector<PointF> pts{{0, 0}, {kNaN, 5}, {10, kNaN}, {20, 20}};
    const std::vector<int32_t> types{0, 0, 0, 0};
    CQorCurve2 curve;
    curve.floatPoints = pts.data();
    curve.pointTypes = types.data();
    curve.pointCount = 4;
    for (uint32_t closing : {uint32_t(Open), uint32_t(Closed)}) {
        curve.closing = closing;
        const CurveSections s = curve.ToCurveSections();
        const auto line = ToPixelline(s);
        EXPECT_FALSE(line.empty());
        // The limit only catches runaway output; which pixels come out is left open.
        EXPECT_LT(line.size(), 100000u);
        EXPECT_LT(ToPolygon(s, {}).size(), 100000u);
    }
    const RectF r = BoundsOfPolyCubicBezier(pts.data(), 4);
    (void)r; // any values, no crash

    auto point = [&](uint32_t i) { return pts[i]; };
    auto corner = [](uint32_t) { return false; };
    // Three segments give 3 * 3 + 1 = 10 chain points. NaN may spoil coordinates but must not
    // change the count, and wrapping adds no closing segment.
    EXPECT_EQ(QorCurveToPolyCubicBezier(point, corner, 4, 0.6f).size(), 10u);
    EXPECT_EQ(QorCurveToPolyCubicBezier2(point, corner, 4, WrapAround).size(), 10u);
    // A hit result must exist even though some distances cannot be ordered.
    EXPECT_TRUE(QorCurveHitTest(point, corner, 4, PointF{1, 1}).has_value());
    EXPECT_TRUE(QorPolyCubicBezierHitTest(point, 4, PointF{kNaN, 1}).has_value());
    EXPECT_EQ(CQorBezierCurve::MakeFromQorCurve(pts.data(), types.data(), 4).size(), 4u);
}

TEST(DegenerateInput, CoincidentPointsAndZeroLengthSegments)
{
    const std::vector<PointI> same(6, PointI{7, -3});
    const std::vector<int32_t> smooth(6, 0);
    std::vector<int32_t> idx;
    // Six equal points collapse to one pixel, and to one point when flattened.
    EXPECT_EQ(QorCurveToPixels(same.data(), smooth.data(), 6, &idx), (std::vector<PointI>{{7, -3}}));
    EXPECT_EQ(FlattenCurve(same.data(), smooth.data(), 6, 0.25f), (std::vector<PointI>{{7, -3}}));

    // This curve supplies integer points, where the NaN test supplies float points.
    CQorCurve2 curve;
    curve.integerPoints = same.data();
    curve.pointTypes = smooth.data();
    curve.pointCount = 6;
    curve.closing = Closed;
    EXPECT_EQ(ToPixelline(curve.ToCurveSections()), (std::vector<PointI>{{7, -3}}));

    const std::vector<PointI> chain(7, PointI{1, 1});
    EXPECT_EQ(PolyBezierToPolyline(chain, true, true), (std::vector<PointI>{{1, 1}}));
    const std::vector<PointF> fchain(7, PointF{1, 1});
    // Points and directions are parallel vectors. A zero-length segment has no direction, and
    // normalising it would divide zero by zero, so the loop looks for NaN.
    const auto [pts, dirs] = PolyBezierToPolylineAndVectors(fchain);
    EXPECT_EQ(pts.size(), dirs.size());
    for (const PointF& d : dirs)
        EXPECT_FALSE(std::isnan(d.x) || std::isnan(d.y));
    // Seven chain points are two segments, yet only one point may remain.
    EXPECT_EQ(SubdividePolyCubicBezier(fchain.data(), 7, 1.0f).size(), 1u);

    CQorBezierCurve b = CQorBezierCurve::MakeFromQorCurve(same.data(), smooth.data(), 6);
    // Inserting on an existing point is refused, while one unit to the side is accepted even on a
    // curve without length.
    EXPECT_FALSE(b.InsertPoint({7, -3}, EPointTripleType::Smooth));
    EXPECT_TRUE(b.InsertPoint({8, -3}, EPointTripleType::Smooth));
    EXPECT_EQ(AreaOfPolygon(same.data(), 6, false), 0.0f);
}
