#include "Maths/BorderTracer.h"

#include "PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <string>

using namespace QorSoftware::Maths;
using PolygonTestShapes::BitmapFromText;
using QorSoftware::CommonTypes::PointI;

namespace {

struct Traced {
    std::vector<int32_t> cells;
    CBorderTracer tracer;

    Traced(const std::vector<const char*>& rows, bool reduce = false)
    {
        int w = 0, h = 0;
        cells = BitmapFromText(rows, w, h);
        tracer.m_image = cells.data();
        tracer.m_size = {w, h};
        tracer.m_reduceToControlPoints = reduce;
    }
    std::vector<PointI> Outer()
    {
        const auto* b = tracer.GetBorderPoints();
        return b ? std::vector<PointI>(b->points, b->points + b->numPoints) : std::vector<PointI>{};
    }
    int HoleCount()
    {
        int n = 0;
        if (tracer.GetFirstHole())
            while (tracer.GetNextHole())
                ++n;
        return n;
    }
};

// A 12 x 12 ring with a 6 x 6 hole; the hole's border is the 8 x 8 ring of shape
// pixels around it without its four corners, 24 pixels.
const std::vector<const char*> kRing = {
    "..............", ".############.", ".############.", ".############.", ".###......###.",
    ".###......###.", ".###......###.", ".###......###.", ".###......###.", ".###......###.",
    ".############.", ".############.", ".############.", "..............",
};

} // namespace

TEST(BorderTracer, SinglePixelAndPair)
{
    Traced one({"...", ".#.", "..."});
    one.tracer.m_minimumHoleLength = 1000;
    one.tracer.CreateBorderPoints();
    EXPECT_EQ(one.tracer.m_numberOfShapes, 1);
    EXPECT_EQ(one.Outer(), (std::vector<PointI>{{1, 1}}));

    Traced pair({"##"});
    pair.tracer.CreateBorderPoints();
    EXPECT_EQ(pair.Outer(), (std::vector<PointI>{{0, 0}, {1, 0}, {0, 0}}));

    Traced px({"#"});
    px.tracer.CreateBorderPoints();
    EXPECT_EQ(px.Outer(), (std::vector<PointI>{{0, 0}}));
}

TEST(BorderTracer, EmptyOrMissingBitmaps)
{
    Traced blank({"...", "..."});
    blank.tracer.CreateBorderPoints();
    EXPECT_EQ(blank.tracer.m_numberOfShapes, 0);
    EXPECT_EQ(blank.tracer.GetBorderPoints(), nullptr);
    EXPECT_FALSE(blank.tracer.GetFirstHole());
    EXPECT_EQ(blank.tracer.GetNextHole(), nullptr);

    CBorderTracer none;
    none.m_size = {4, 4}; // no image
    none.CreateBorderPoints();
    EXPECT_EQ(none.m_numberOfShapes, 0);
}

TEST(BorderTracer, FilledRectangleHasOneClosedBorder)
{
    Traced rect({"......", ".####.", ".####.", ".####.", "......"});
    rect.tracer.CreateBorderPoints();
    EXPECT_EQ(rect.tracer.m_numberOfShapes, 1);
    const auto outer = rect.Outer();
    EXPECT_EQ(outer.size(), 11u); // 10 border pixels, closed
    EXPECT_EQ(outer.front(), (PointI{1, 1}));
    EXPECT_EQ(outer.back(), outer.front());
    EXPECT_EQ(outer[1], (PointI{2, 1})); // clockwise on screen
    EXPECT_FALSE(rect.tracer.GetFirstHole());
}

TEST(BorderTracer, PixelModeFlagsTheCornersOfASquare)
{
    const auto rows = PolygonTestShapes::FilledRectRows(20, 20);
    std::vector<const char*> ptrs;
    for (const auto& r : rows)
        ptrs.push_back(r.c_str());
    Traced square(ptrs);
    square.tracer.CreateBorderPoints();
    const auto* info = square.tracer.GetBorderPoints();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->numPoints, 77);
    std::vector<int> corners;
    for (int i = 0; i < info->numPoints; ++i)
        if (info->pointTypes[i])
            corners.push_back(i);
    EXPECT_EQ(corners, (std::vector<int>{0, 19, 38, 57, 76}));
}

TEST(BorderTracer, RingKeepsItsHoleWhenLongEnough)
{
    Traced ring(kRing);
    ring.tracer.m_minimumHoleLength = 25;
    ring.tracer.CreateBorderPoints();
    EXPECT_EQ(ring.tracer.m_numberOfShapes, 1);
    EXPECT_EQ(ring.tracer.m_outLengths.size(), 2u);
    EXPECT_EQ(ring.tracer.m_outLengths[1], 25); // closed
    EXPECT_EQ(ring.HoleCount(), 1);

    Traced small(kRing);
    small.tracer.m_minimumHoleLength = 26;
    small.tracer.CreateBorderPoints();
    EXPECT_EQ(small.tracer.m_outLengths.size(), 1u);
    EXPECT_EQ(small.HoleCount(), 0);
}

TEST(BorderTracer, TwoBlobsAndSeedPoint)
{
    const std::vector<const char*> blobs = {"..........", ".###......", ".###...##.", ".......##.", ".........."};
    Traced both(blobs);
    both.tracer.CreateBorderPoints();
    EXPECT_EQ(both.tracer.m_numberOfShapes, 2);
    EXPECT_EQ(both.tracer.m_borderShapes, (std::vector<int>{1, 2}));
    both.tracer.m_currentShape = 2;
    EXPECT_EQ(both.Outer().front(), (PointI{7, 2}));

    Traced seeded(blobs);
    seeded.tracer.m_seedPoint = new PointI{7, 2};
    seeded.tracer.CreateBorderPoints();
    EXPECT_EQ(seeded.tracer.m_numberOfShapes, 2);
    EXPECT_EQ(seeded.tracer.m_currentShape, 2);
    EXPECT_EQ(seeded.tracer.m_borderShapes, (std::vector<int>{2}));

    // A seed on the right edge of the blob lies outside by the crossing rule.
    Traced onBorder(blobs);
    onBorder.tracer.m_seedPoint = new PointI{3, 1};
    onBorder.tracer.CreateBorderPoints();
    EXPECT_TRUE(onBorder.tracer.m_borderShapes.empty());
    Traced accepted(blobs);
    accepted.tracer.m_seedPoint = new PointI{3, 1};
    accepted.tracer.m_acceptSeedOnBorder = true;
    accepted.tracer.CreateBorderPoints();
    EXPECT_EQ(accepted.tracer.m_borderShapes, (std::vector<int>{1}));
}

TEST(BorderTracer, SeedKeepsOnlyTheHolesOfItsShape)
{
    std::vector<const char*> rows = kRing;
    Traced ring(rows);
    ring.tracer.m_minimumHoleLength = 5;
    ring.tracer.m_seedPoint = new PointI{2, 2};
    ring.tracer.CreateBorderPoints();
    EXPECT_EQ(ring.tracer.m_borderShapes, (std::vector<int>{1, 1}));
    Traced outside(rows);
    outside.tracer.m_minimumHoleLength = 5;
    outside.tracer.m_seedPoint = new PointI{0, 0};
    outside.tracer.CreateBorderPoints();
    EXPECT_TRUE(outside.tracer.m_borderShapes.empty());
}

TEST(BorderTracer, MarkAllPointsAsCorners)
{
    Traced l({"#....", "#....", "#....", "#####"});
    l.tracer.m_markAllPointsAsCorners = true;
    l.tracer.CreateBorderPoints();
    ASSERT_FALSE(l.tracer.m_outTypes.empty());
    for (int t : l.tracer.m_outTypes)
        EXPECT_EQ(t, 1);
    EXPECT_TRUE(l.tracer.m_tracedPoints.empty()); // working data emptied
}

TEST(BorderTracer, ControlPointsOfARectangle)
{
    const auto rows = PolygonTestShapes::FilledRectRows(60, 40);
    std::vector<const char*> ptrs;
    for (const auto& r : rows)
        ptrs.push_back(r.c_str());
    Traced rect(ptrs, true);
    rect.tracer.CreateBorderPoints();
    const auto outer = rect.Outer();
    // The four corners (the start one twice), all of them corner points.
    EXPECT_EQ(outer, (std::vector<PointI>{{1, 1}, {60, 1}, {60, 40}, {1, 40}, {1, 1}}));
    for (int t : rect.tracer.m_outTypes)
        EXPECT_EQ(t, 1);
}
