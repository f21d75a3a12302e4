/*
 * Builds one path from a move, a line, a curve and a close, and checks that the elements are kept
 * in that order and that the current point follows.
 */
#include "Platform/Graphics/BezierPath.h"

#include <gtest/gtest.h>

using namespace QorPlatform::Graphics;

TEST(BezierPath, RecordsElementsInOrder)
{
    BezierPath path = BezierPath::bezierPath();
    EXPECT_TRUE(path.IsEmpty());
    path.MoveToPoint({1, 2});
    path.LineToPoint({3, 4});
    path.CurveToPoint({9, 9}, {5, 6}, {7, 8});
    EXPECT_EQ(path.CurrentPoint(), (PointD{9, 9}));
    path.ClosePath();
    // Closing leads back to the start of the subpath, not to the end of the curve.
    EXPECT_EQ(path.CurrentPoint(), (PointD{1, 2}));
    ASSERT_EQ(path.ElementCount(), 4u);
    const auto& e = path.Elements();
    EXPECT_EQ(e[0].kind, PathElementKind::MoveTo);
    EXPECT_EQ(e[1].points[0], (PointD{3, 4}));
    EXPECT_EQ(e[2].kind, PathElementKind::CurveTo);
    // The call takes the end point first, but the element keeps the control points first and the
    // end last.
    EXPECT_EQ(e[2].points[0], (PointD{5, 6}));
    EXPECT_EQ(e[2].points[1], (PointD{7, 8}));
    EXPECT_EQ(e[2].points[2], (PointD{9, 9}));
    EXPECT_EQ(e[3].kind, PathElementKind::ClosePath);
}
