/*
 * Checks the conversion of cubic Bezier chains to polylines, pixel lines, points with directions,
 * and evenly spaced samples. The chains are small enough to work out by hand, with neighbouring
 * segments sharing their joint point. Much of the checking concerns the joints: how often one
 * appears in the output, which index is reported for it and which direction it gets.
 */
#include "Maths/BezierChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace QorSoftware::Maths;
using Points = std::vector<PointI>;

namespace {

const Points kStraight{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
const Points kTwoSegments{{0, 0}, {0, 20}, {20, 20}, {20, 0}, {20, -20}, {40, -20}, {40, 0}};

// Hands over addresses, so both vectors have to outlive the conversion that uses them.
InputOutputCornerIndices Track(const std::vector<uint64_t>& in, std::vector<uint64_t>& out)
{
    return InputOutputCornerIndices{&in, &out};
}

} // namespace

TEST(PolyBezierToPolyline, StraightChainAsPolylineAndPixelLine)
{
    const Points poly = PolyBezierToPolyline(kStraight, false, false);
    EXPECT_EQ(poly.front(), (PointI{0, 0}));
    EXPECT_EQ(poly.back(), (PointI{30, 0}));
    for (size_t i = 1; i < poly.size(); ++i)
        EXPECT_GT(poly[i].x, poly[i - 1].x);

    const Points pixels = PolyBezierToPolyline(kStraight, true, false);
    // Both ends are included: x from 0 to 30 makes 31 pixels.
    ASSERT_EQ(pixels.size(), 31u);
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ(pixels[size_t(i)], (PointI{i, 0}));

    // Three points are one short of a segment, so the result is empty, even when closing is asked
    // for.
    EXPECT_TRUE(PolyBezierToPolyline(Points{{0, 0}, {1, 1}, {2, 2}}, true, true).empty());
    const std::vector<PointF> f{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
    EXPECT_EQ(PolyBezierToPolyline(f, true, false), pixels);
}

TEST(PolyBezierToPolyline, JointNodesAndTracking)
{
    // Indices into the control points: 0 is the start and 3 the joint (20,0) shared by both
    // segments.
    const std::vector<uint64_t> nodes{0, 3};
    // The stale 99 shows that earlier contents are replaced, not appended to.
    std::vector<uint64_t> out{99};
    const Points poly = PolyBezierToPolyline(kTwoSegments, false, false, {}, Track(nodes, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], 0u);
    // The joint occurs twice in a row; its index is that of the first copy.
    EXPECT_EQ(poly[size_t(out[1])], (PointI{20, 0}));
    EXPECT_EQ(poly[size_t(out[1]) + 1], (PointI{20, 0}));

    std::vector<uint64_t> pix;
    const Points line = PolyBezierToPolyline(kTwoSegments, true, false, {}, Track(nodes, pix));
    // Consecutive pixels touch, at most diagonally, and never repeat, so the doubled joint of the
    // polyline has to collapse to one pixel here.
    for (size_t i = 1; i < line.size(); ++i) {
        EXPECT_LE(std::abs(line[i].x - line[i - 1].x), 1);
        EXPECT_LE(std::abs(line[i].y - line[i - 1].y), 1);
        EXPECT_FALSE(line[i] == line[i - 1]);
    }
    ASSERT_EQ(pix.size(), 2u);
    EXPECT_EQ(pix[0], 0u);
    EXPECT_EQ(line[size_t(pix[1])], (PointI{20, 0}));
}

TEST(PolyBezierToPolyline, ClosingAddsTheStartOnlyWhenNeeded)
{
    const std::vector<uint64_t> start{0};
    std::vector<uint64_t> out;
    // The chain ends at (40,0), so closing appends (0,0). The tracked start then has two output
    // indices, 0 and the last.
    const Points open = PolyBezierToPolyline(kTwoSegments, false, true, {}, Track(start, out));
    EXPECT_EQ(open.back(), (PointI{0, 0}));
    EXPECT_EQ(out, (std::vector<uint64_t>{0, open.size() - 1}));

    // This chain already ends on its start: closing adds no point and the start is reported once.
    const Points loop{{0, 0}, {0, 20}, {20, 20}, {20, 0}, {20, -20}, {0, -20}, {0, 0}};
    const Points closed = PolyBezierToPolyline(loop, false, true, {}, Track(start, out));
    EXPECT_EQ(closed, PolyBezierToPolyline(loop, false, false));
    EXPECT_EQ(out, (std::vector<uint64_t>{0}));

    // A coarser flatness gives fewer points.
    EXPECT_LT(PolyBezierToPolyline(loop, false, false, 50.0).size(), closed.size());
}

TEST(PolyBezierToPolylineAndVectors, JointsOnceWithMeanDirection)
{
    const std::vector<PointF> corner{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    const auto [pts, dirs] = PolyBezierToPolylineAndVectors(corner);
    ASSERT_EQ(pts.size(), dirs.size());
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts[2], (PointF{3, 0}));
    // The joint's direction is the plain mean of (1,0) and (0,1); it isn't scaled to unit length.
    EXPECT_FLOAT_EQ(dirs[2].x, 0.5f);
    EXPECT_FLOAT_EQ(dirs[2].y, 0.5f);
    EXPECT_TRUE(PolyBezierToPolylineAndVectors({{0, 0}, {1, 1}, {2, 2}}).first.empty());
}

TEST(ApproxLength, StraightEvenlySpacedSegment)
{
    const PointF s[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_NEAR(ApproxLengthOfCubicBezier(s), 3.0f, 1e-5f);
    // The exact length is 100 * pi / 2 = 157.08; the handles are 55.228 long, the usual factor
    // 0.55228 times the radius.
    const PointF arc[4] = {{0, 0}, {0, 55.228f}, {44.772f, 100}, {100, 100}}; // quarter circle, r = 100
    EXPECT_NEAR(ApproxLengthOfCubicBezier(arc), 157.08f, 0.5f);
}

TEST(EqualStepSamples, SamplesJointsAndDegenerateSteps)
{
    const PointF s[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const auto three = SubdividePolyCubicBezier(s, 4, 2.0f);
    // Length 3 with step 2 is split into two equal steps of 1.5, so the last sample lands on the
    // end.
    ASSERT_EQ(three.size(), 3u);
    EXPECT_FLOAT_EQ(three[1].point.x, 1.5f);
    EXPECT_FLOAT_EQ(three[2].point.x, 3.0f);
    for (const auto& p : three)
        EXPECT_EQ(p.direction, (PointF{1, 0}));

    // A segment of zero length still gives one sample, with (1,0) standing in for the direction it
    // lacks.
    const PointF dot[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    const auto one = SubdividePolyCubicBezier(dot, 4, 2.0f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].point, (PointF{5, 5}));
    EXPECT_EQ(one[0].direction, (PointF{1, 0}));

    const PointF right[7] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    const auto joint = SubdividePolyCubicBezier(right, 7, 1.0f);
    ASSERT_EQ(joint.size(), 7u);
    // Here the joint's direction has unit length: between (1,0) and (0,1) it is 45 degrees, about
    // 0.707 in each part, where the polyline's mean has 0.5.
    EXPECT_NEAR(joint[3].direction.x, std::cos(3.14159265f / 4), 1e-6f);
    EXPECT_NEAR(joint[3].direction.y, std::sin(3.14159265f / 4), 1e-6f);

    const PointF back[7] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}};
    const auto reverse = SubdividePolyCubicBezier(back, 7, 1.0f);
    // At a full reversal (1,0) and (-1,0) cancel out, so a unit vector across the path is expected
    // instead of a zero one.
    EXPECT_NEAR(reverse[3].direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(reverse[3].direction.y, -1.0f, 1e-6f);

    EXPECT_TRUE(SubdividePolyCubicBezier(s, 4, -1.0f).empty());
    EXPECT_TRUE(SubdividePolyCubicBezier(s, 4, 0.0f).empty());
    // NaN makes every ordered comparison false, so it needs covering apart from the zero and
    // negative steps.
    EXPECT_TRUE(SubdividePolyCubicBezier(s, 4, std::nanf("")).empty());
}
