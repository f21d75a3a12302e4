// Random, self-crossing and repeated input through every polygon tool: results may be
// anything the rules give, but no crash, no endless walk, and the basic shape of the
// output holds.
#include "Maths/BorderTracer.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/OffsetPolygon.h"
#include "Maths/OffsetPolygonZorv.h"
#include "Maths/ScanLineFill.h"
#include "Maths/Triangulate.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using namespace QorSoftware::Maths;
using QorSoftware::CommonTypes::PointI;

namespace {

// Both limits are included. Points may repeat, which the tests here want.
std::vector<PointI> RandomPoints(std::mt19937& rng, int n, int lo, int hi)
{
    std::uniform_int_distribution<int> c(lo, hi);
    std::vector<PointI> pts(static_cast<size_t>(n));
    for (auto& p : pts)
        p = {c(rng), c(rng)};
    return pts;
}

} // namespace

TEST(PolygonDegenerateInput, RandomOutlinesThroughFillOffsetAndTriangulation)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        // Up to 12 points on a grid of 17 by 17 make crossings, repeated points and points in a
        // line common, and with 1 or 2 points there is no area at all.
        const int n = 1 + int(rng() % 12);
        auto pts = RandomPoints(rng, n, -8, 8);

        std::vector<Sline> spans;
        GetScanLinesToFillPolygon(pts, {n}, spans, BridgeSinglePixelGaps, round % 2 == 0);
        for (const Sline& s : spans)
            EXPECT_LE(s.startX, s.endX);

        OffsetGroups groups;
        // The distance runs from -3 to 3, so outlines shrink, stay or grow. The conversion to int
        // must come before the subtraction, or the unsigned value would wrap.
        OffsetPolygon({pts}, double(int(rng() % 7) - 3), EJoinType(rng() % 4), groups, round % 3 == 0);
        for (const auto& g : groups)
            for (const auto& c : g)
                EXPECT_EQ(c.front(), c.back());

        // The offset works in place, so it gets a copy. A result equal to the input means it was
        // left alone and may still be open; only a changed one has to be closed.
        auto zorv = pts;
        OffsetPolygonZorv(zorv, 1 + rng() % 5, round % 2 == 1);
        if (zorv != pts) {
            EXPECT_EQ(zorv.front(), zorv.back());
        }

        CTriangulate t;
        // Some of these outlines may be refused, and the later steps run only after both calls
        // succeed.
        if (t.InitializePoints(1, &n, pts.data(), false) && t.Triangulate()) {
            t.FilterTriangulation();
            t.CheckAndFixTriangulation(2);
            // Read after filtering and fixing, since those steps work on the triangulation. Each
            // corner must still be an index into the n input points.
            const int count = t.GetNumberOfTriangles();
            const auto* tris = t.GetTriangles();
            for (int i = 0; i < count; ++i)
                for (int v : tris[i].v)
                    EXPECT_TRUE(v >= 0 && v < n);
        }
    }
}

TEST(PolygonDegenerateInput, ExtremeCoordinates)
{
    // Differences between these points reach almost 2^32 and do not fit an int.
    const std::vector<PointI> far{{INT32_MIN + 1, INT32_MIN + 1}, {INT32_MAX, INT32_MIN + 1}, {0, INT32_MAX}};
    const int n = 3;
    CTriangulate t;
    ASSERT_TRUE(t.InitializePoints(1, &n, far.data(), true));
    EXPECT_TRUE(t.Triangulate());
    auto zorv = far;
    // No result is expected here; the call only has to come back.
    OffsetPolygonZorv(zorv, 1000, true);
    // The box around these points is about 2^32 pixels on each side, so the bitmap must be refused
    // with an exception.
    std::vector<uint8_t> bitmap;
    QorSoftware::CommonTypes::SizeI size;
    PointI origin;
    EXPECT_THROW(CreateBitmapFromPixellines(far, {3}, bitmap, size, origin), std::length_error);
}

TEST(PolygonDegenerateInput, RandomBitmapsAndPixelLines)
{
    std::mt19937 rng(9);
    for (int round = 0; round < 60; ++round) {
        const int w = 1 + int(rng() % 30), h = 1 + int(rng() % 30);
        std::vector<int32_t> image(size_t(w) * h);
        // About a third of the pixels are set, which gives many small shapes, some with holes.
        for (auto& v : image)
            v = rng() % 3 == 0;
        CBorderTracer tracer;
        // The tracer is given the image's own buffer, so the vector has to stay alive and keep its
        // size while the tracer is in use. Image, size and options are all set before tracing
        // starts.
        tracer.m_image = image.data();
        tracer.m_size = {w, h};
        tracer.m_minimumHoleLength = int(rng() % 10);
        tracer.m_reduceToControlPoints = round % 2 == 0;
        tracer.CreateBorderPoints();
        // Points and types are stored in flat lists that the lengths divide into contours, so both
        // must hold exactly the sum of the lengths.
        size_t total = 0;
        for (int len : tracer.m_outLengths)
            total += size_t(len);
        EXPECT_EQ(total, tracer.m_outPoints.size());
        EXPECT_EQ(total, tracer.m_outTypes.size());
        // Shapes are numbered from 1, and the current shape is chosen before its border and holes
        // are requested.
        for (int shape = 1; shape <= tracer.m_numberOfShapes; ++shape) {
            tracer.m_currentShape = shape;
            tracer.GetBorderPoints();
            // The loop has no body because the point is that the walk over the holes ends.
            if (tracer.GetFirstHole())
                while (tracer.GetNextHole()) {
                }
        }
    }
    for (int round = 0; round < 60; ++round) {
        // Random walks with repeats and jumps.
        auto pts = RandomPoints(rng, 1 + int(rng() % 80), -3, 3);
        // About three in four points are replaced by a step of -1 to 1 on each axis from the point
        // before, which can also be no step at all. The others keep their random place and form
        // the jumps. Going forwards matters, as each step builds on the point already rewritten.
        for (size_t i = 1; i < pts.size(); ++i)
            if (rng() % 4)
                pts[i] = {pts[i - 1].x + int(rng() % 3) - 1, pts[i - 1].y + int(rng() % 3) - 1};
        std::vector<PointI> out;
        std::vector<int> types;
        // The round number goes through the precision values 0 to 3 in turn.
        GetControlPointsFromPixelLine(pts.data(), int(pts.size()), out, types, ReduceControlPointsPrecision(round % 4),
                                      nullptr);
        // Each control point has one type, and since the input has at least one point the output
        // is never empty.
        EXPECT_EQ(out.size(), types.size());
        EXPECT_FALSE(out.empty());
    }
}
