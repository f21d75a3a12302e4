/*
 * Checks line geometry on cases small enough to work by hand: distances, crossings of segments,
 * polylines, rectangles and polygons, untangling, and angles. The segment distance returns the
 * caller's fallback when the foot of the perpendicular lies outside the segment, while the line
 * distance reports an unclamped position and a validity flag. The crossing tests fix how touching
 * ends, shared vertices and collinear overlaps count.
 */
#include "Maths/LinePrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace QorSoftware::Maths;

TEST(DistanceToSegment, FallbackOutsideAndForShortSegments)
{
    double t = -1;
    EXPECT_DOUBLE_EQ(GetSmallestDistanceToLine(0, 0, 10, 0, 5, 3, 99, &t), 3.0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // The foot is at x = 12, or 1.2 of the length, so the fallback 99 is returned. The position is
    // still written, which lets the caller see on which side the point lies.
    EXPECT_DOUBLE_EQ(GetSmallestDistanceToLine(0, 0, 10, 0, 12, 3, 99, &t), 99.0);
    EXPECT_DOUBLE_EQ(t, 1.2);
    t = -1;
    // A zero-length segment also gives the fallback, with the position set to 0.5; the reset to -1
    // shows that it was written.
    EXPECT_DOUBLE_EQ(GetSmallestDistanceToLine(4, 4, 4, 4, 5, 3, 99, &t), 99.0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // The foot falls exactly on the end point, and position 1 still counts as on the segment.
    EXPECT_DOUBLE_EQ(GetSmallestDistanceToLine(PointI{0, 0}, PointI{0, 10}, PointI{-4, 10}, 99), 4.0);
    EXPECT_DOUBLE_EQ(DistanceBetween2Points({0, 0}, {3, 4}), 5.0);
}

TEST(DistanceToLine, UnclampedPositionAndValidity)
{
    const auto zero = GetSmallestDistanceToLine2(PointI{3, 3}, PointI{3, 3}, PointI{9, 9});
    // A line through two equal points has no direction, so it is marked invalid with zeros instead
    // of NaN.
    EXPECT_FALSE(zero.valid);
    EXPECT_EQ(zero.distance, 0.0);
    EXPECT_EQ(zero.position, 0.0);
    // The foot at x = 20 is twice the length from the start. The distance is unsigned, although
    // the point lies at y = -4.
    const auto far = GetSmallestDistanceToLine2(PointI{0, 0}, PointI{10, 0}, PointI{20, -4});
    EXPECT_TRUE(far.valid);
    EXPECT_DOUBLE_EQ(far.distance, 4.0);
    EXPECT_DOUBLE_EQ(far.position, 2.0);
    const auto f = GetSmallestDistanceToLine(PointF{0, 0}, PointF{0, 2}, PointF{1, -1});
    EXPECT_DOUBLE_EQ(f.distance, 1.0);
    EXPECT_DOUBLE_EQ(f.position, -0.5);
}

TEST(SegmentIntersection, EndPointsMeetParallelAndCollinearDoNot)
{
    EXPECT_TRUE(LineIntersect({0, 0}, {10, 0}, {10, 0}, {10, 10}));
    EXPECT_FALSE(LineIntersect({0, 0}, {10, 0}, {0, 1}, {10, 1}));
    // These overlap from 5 to 10, but parallel segments do not count as meeting.
    EXPECT_FALSE(LineIntersect({0, 0}, {10, 0}, {5, 0}, {15, 0}));
    EXPECT_TRUE(LineIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    EXPECT_TRUE(LineIntersect({10, 10}, {0, 0}, {0, 10}, {10, 0})) << "both orientations of den";
    // The lines meet at (3, 3), within the first segment but before the start of the second.
    EXPECT_FALSE(LineIntersect({0, 0}, {4, 4}, {6, 0}, {10, -4}));

    double x = -1, y = -1;
    // The result 2 means that the lines meet outside a segment, here at (20, 0), past the first
    // one's end. A crossing within both gives 1, and 0 means no single meeting point.
    EXPECT_EQ(LineIntersectExt({0, 0}, {10, 0}, {20, -5}, {20, 5}, x, y), 2);
    EXPECT_DOUBLE_EQ(x, 20);
    EXPECT_DOUBLE_EQ(y, 0);
    EXPECT_EQ(LineIntersectExt({0, 0}, {10, 0}, {5, -5}, {5, 5}, x, y), 1);
    EXPECT_DOUBLE_EQ(x, 5);
    // Marker values show that a result of 0 leaves the outputs untouched.
    x = y = 77;
    EXPECT_EQ(LineIntersectExt({0, 0}, {10, 0}, {0, 1}, {10, 1}, x, y), 0);
    EXPECT_EQ(LineIntersectExt({0, 0}, {0, 0}, {0, 1}, {10, 1}, x, y), 0);
    EXPECT_EQ(x, 77);
}

TEST(SegmentIntersection, PolylineSkipsSharedVerticesAndFarEdges)
{
    const PointI crossed[] = {{5, 5}, {5, -5}, {20, -5}, {20, 5}};
    EXPECT_TRUE(LineIntersectWithPolyline(crossed, 4, {0, 0}, {10, 0}));
    const PointI square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_FALSE(LineIntersectWithPolyline(square, 4, {0, 0}, {5, 5})) << "leaves a vertex inwards";
    EXPECT_TRUE(LineIntersectWithPolyline(square, 4, {5, 5}, {15, 5}));
    EXPECT_FALSE(LineIntersectWithPolyline(square, 4, {5, 5}, {5, 5}));
    EXPECT_FALSE(LineIntersectWithPolyline(square, 0, {5, 5}, {15, 5}));
}

TEST(SegmentIntersection, RectangleCrossing)
{
    const RectF r{0, 0, 10, 10};
    // Both ends lie outside, so the crossing must be found from the edges.
    EXPECT_TRUE(LineCrossRectangle({-5, 5}, {15, 5}, r));
    EXPECT_FALSE(LineCrossRectangle({-5, 5}, {5, -5}, r)) << "touches only the corner";
    EXPECT_TRUE(LineCrossRectangle({-5, -5}, {0, 0}, r)) << "(0,0) is inside";
    // The left and top edges belong to the rectangle but the right one does not, so a segment that
    // starts at x = 10 and leads away does not cross.
    EXPECT_FALSE(LineCrossRectangle({10, 5}, {20, 5}, r));
    EXPECT_TRUE(LineCrossRectangle({5, 5}, {50, 50}, r));
    EXPECT_TRUE(LineCrossRectangle({5, -5}, {5, 15}, r));
    EXPECT_FALSE(LineCrossRectangle({-5, -5}, {15, -1}, r));
}

TEST(UntanglePolygon, ReversesTheRunBetweenCrossingSegments)
{
    // The edge from (0, 0) to (10, 0) crosses the edge from (5, 10) to (5, -5) at (5, 0).
    // Reversing points 1 to 3 in place removes the crossing and keeps the same set of points.
    std::vector<PointI> pts{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}, {20, -5}, {20, 5}, {25, 5}};
    EXPECT_TRUE(HandleIntersectedPolygon(pts.data(), int(pts.size())));
    EXPECT_EQ(pts, (std::vector<PointI>{{0, 0}, {5, 10}, {10, 10}, {10, 0}, {5, -5}, {20, -5}, {20, 5}, {25, 5}}));
    std::vector<PointI> five{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {5, -5}};
    const auto before = five;
    // Five points are left as they are and give false, even though two edges cross at (5, 5).
    EXPECT_FALSE(HandleIntersectedPolygon(five.data(), 5));
    EXPECT_EQ(five, before);
}

TEST(Angles, VertexAnglesAndDirections)
{
    // Repeats the conversion with pi rounded up to 3.141592654, so a straight angle comes out
    // slightly below 180. Callers should not compare it with exactly 180.
    const double straight = std::acos(-1.0) * 180 / 3.141592654;
    EXPECT_DOUBLE_EQ(GetInternalAngleAtMidPoint({0, 0}, {10, 0}, {20, 0}), straight);
    EXPECT_LT(straight, 180.0);
    EXPECT_DOUBLE_EQ(GetInternalAngleAtMidPoint({0, 0}, {10, 0}, {10, 10}), std::acos(0.0) * 180 / 3.141592654);
    EXPECT_DOUBLE_EQ(GetInternalAngleAtMidPoint({0, 0}, {10, 0}, {0, 0}), 0.0);
    // An arm of zero length gives 0 instead of NaN.
    EXPECT_DOUBLE_EQ(GetInternalAngleAtMidPoint({0, 0}, {0, 0}, {5, 5}), 0.0);

    // The direction to (10, 1) is about 5.7 degrees, within the tolerance of 10. Equal points have
    // no direction and do not match.
    EXPECT_TRUE(IsLineSameAngle(0, {0, 0}, {10, 1}, 10));
    EXPECT_FALSE(IsLineSameAngle(0, {0, 0}, {0, 10}, 10));
    EXPECT_TRUE(IsLineSameAngle(90, {0, 0}, {1, 10}, 10));
    EXPECT_FALSE(IsLineSameAngle(0, {3, 3}, {3, 3}, 10));

    // Both vectors start at the second argument. Their dot product is 100, and 100 * 100 / (100 *
    // 200) = 0.5, the squared cosine; the sign of the dot product is put back afterwards.
    EXPECT_DOUBLE_EQ(SignedDotProductSquared({10, 0}, {0, 0}, {10, 10}), 0.5);
    EXPECT_DOUBLE_EQ(SignedDotProductSquared({10, 0}, {0, 0}, {-10, 10}), -0.5);
}

TEST(PolygonCrossing, EdgesOfTwoPolygons)
{
    const PointI a[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const PointI crossing[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    const PointI inside[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    const PointI apart[] = {{20, 20}, {30, 20}, {30, 30}};
    EXPECT_TRUE(CheckPolygonIntersectsPolygon(a, 4, crossing, 4));
    // Only edges are compared, so a polygon wholly inside another does not intersect it.
    EXPECT_FALSE(CheckPolygonIntersectsPolygon(a, 4, inside, 4));
    EXPECT_FALSE(CheckPolygonIntersectsPolygon(a, 4, apart, 3));
}
