/*
 * Checks how corners are found on a line of pixels: the angle at one pixel, the search over a
 * whole line and the thinning of corners on neighbouring pixels. The angle is measured between two
 * arms that reach a given number of pixels to either side. Corners are returned as ascending
 * indices into the line, with the ends of a long enough line included, so a closed outline reports
 * its start twice.
 */
#include "Maths/BorderTracer.h"

#include "PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <vector>

using QorSoftware::CommonTypes::PointI;
using QorSoftware::Maths::CBorderTracer;

namespace {

// Outline of a side x side pixel square, clockwise from its top-left pixel, closed.
std::vector<PointI> SquareOutline(int side)
{
    std::vector<PointI> pts;
    // Each side stops one pixel before its corner and leaves that pixel to the next side, so no
    // corner is doubled. Four sides of side - 1 pixels and the closing one give 4 * 19 + 1 = 77
    // for side 20.
    for (int x = 0; x < side - 1; ++x)
        pts.push_back({x, 0});
    for (int y = 0; y < side - 1; ++y)
        pts.push_back({side - 1, y});
    for (int x = side - 1; x > 0; --x)
        pts.push_back({x, side - 1});
    for (int y = side - 1; y > 0; --y)
        pts.push_back({0, y});
    pts.push_back({0, 0});
    return pts;
}

} // namespace

TEST(ContourCorners, InsideAngleOfStraightHairpinAndDegenerate)
{
    const PointI line[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // The arms run from index 2 to indices 0 and 4. A straight line gives 180 degrees, and smaller
    // angles mean sharper bends.
    EXPECT_DOUBLE_EQ(CBorderTracer::GetInsideAngleOnContour(2, line, 5, 2), 180.0);
    const PointI hairpin[] = {{2, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}};
    EXPECT_NEAR(CBorderTracer::GetInsideAngleOnContour(2, hairpin, 5, 2), 0.0, 1e-9);
    const PointI right[] = {{0, 2}, {0, 1}, {0, 0}, {1, 0}, {2, 0}};
    EXPECT_NEAR(CBorderTracer::GetInsideAngleOnContour(2, right, 5, 2), 90.0, 1e-9);
    const PointI same[] = {{3, 3}, {3, 3}, {3, 3}, {4, 3}};
    // The arm back to index 0 has no length and so no direction; the result is 180, which does not
    // look like a corner.
    EXPECT_EQ(CBorderTracer::GetInsideAngleOnContour(2, same, 4, 2), 180.0);
}

TEST(ContourCorners, OpenChainsGetTheirEndsOnlyWhenLongEnough)
{
    std::vector<PointI> line;
    for (int x = 0; x < 20; ++x)
        line.push_back({x, 7});
    // The old value 99 must be gone afterwards: the search replaces the vector's contents and does
    // not append.
    std::vector<int> corners{99};
    CBorderTracer::FindCorners(line.data(), 20, corners);
    EXPECT_EQ(corners, (std::vector<int>{0, 19}));

    CBorderTracer::FindCorners(line.data(), 9, corners); // n - 1 = 8 = 2w
    EXPECT_TRUE(corners.empty());
    CBorderTracer::FindCorners(line.data(), 1, corners);
    EXPECT_TRUE(corners.empty());
}

TEST(ContourCorners, ClosedSquareHasItsFourCorners)
{
    const auto square = SquareOutline(20);
    ASSERT_EQ(square.size(), 77u);
    std::vector<int> corners;
    CBorderTracer::FindCorners(square.data(), int(square.size()), corners);
    EXPECT_EQ(corners, (std::vector<int>{0, 19, 38, 57, 76}));
}

TEST(ContourCorners, OpenLShapeFindsTheBend)
{
    const auto l = PolygonTestShapes::OpenLPixelLine();
    std::vector<int> corners;
    CBorderTracer::FindCorners(l.data(), int(l.size()), corners, 8, 90.0, 135.0);
    // Both ends and the bend at pixel 20 are reported, each once, although pixels next to the bend
    // have sharp angles too.
    EXPECT_EQ(corners, (std::vector<int>{0, 20, 40}));
}

TEST(ContourCorners, RemoveAdjacentCornersKeepsFinalIndex)
{
    std::vector<int> c{3, 4, 10, 11};
    CBorderTracer::RemoveAdjacentCorners(c);
    // Of two neighbouring indices the lower one stays, so 4 goes. The last index is the exception:
    // it can be the end of the line, so 10 gives way to 11.
    EXPECT_EQ(c, (std::vector<int>{3, 11}));
    std::vector<int> run{5, 6, 7};
    CBorderTracer::RemoveAdjacentCorners(run);
    // 6 falls to 5, while 7 stays as the last index.
    EXPECT_EQ(run, (std::vector<int>{5, 7}));
    std::vector<int> none;
    CBorderTracer::RemoveAdjacentCorners(none);
    EXPECT_TRUE(none.empty());
}
