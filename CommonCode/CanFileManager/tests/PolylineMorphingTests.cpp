#include "CanFileManager/VadadAderFill/PolylineMorphing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using QorSoftware::CPolylineMorphing;
using QorSoftware::CommonTypes::PointI;

std::vector<PointI> Row(int32_t y, int32_t from, int32_t to, int32_t step)
{
    std::vector<PointI> out;
    for (int32_t x = from; step > 0 ? x <= to : x >= to; x += step)
        out.push_back({x, y});
    return out;
}

CPolylineMorphing Corridor(const std::vector<PointI>& a, const std::vector<PointI>& b, bool boundary)
{
    CPolylineMorphing m;
    m.resample = false;
    m.stitchBoundaryLines = boundary;
    const std::vector<int32_t> ta(a.size(), 1), tb(b.size(), 1);
    m.SetPolyline0(a.data(), ta.data(), int32_t(a.size()));
    m.SetPolyline1(b.data(), tb.data(), int32_t(b.size()));
    return m;
}

TEST(PolylineMorphing, UnusableInputLeavesTheOutputAlone)
{
    const std::vector<PointI> keep{{7, 7}};
    struct Case {
        std::vector<PointI> a, b;
    };
    const Case cases[] = {
        {{{0, 0}, {100, 0}}, {{100, 0}, {0, 50}}},          // the two touch in one point
        {{{0, 0}, {50, 0}, {50, 0}, {100, 0}}, {{0, 50}, {100, 50}}}, // a repeated point
        {{{0, 0}}, {{0, 50}, {100, 50}}},                     // too short
    };
    for (const Case& c : cases) {
        auto m = Corridor(c.a, c.b, false);
        std::vector<PointI> out = keep;
        EXPECT_FALSE(m.Process(out));
        EXPECT_EQ(out, keep);
    }
    // A count of 0 keeps the polyline set before.
    auto m = Corridor({{0, 0}, {100, 0}}, {{0, 50}, {100, 50}}, false);
    m.SetPolyline0(nullptr, nullptr, 0);
    EXPECT_EQ(m.polyline0.size(), 2u);
}

TEST(PolylineMorphing, ResamplingKeepsEndsAndCorners)
{
    const PointI line[2] = {{0, 0}, {100, 0}};
    const int32_t types[2] = {1, 1};
    std::vector<PointI> pts;
    std::vector<int32_t> ts;
    CPolylineMorphing::ResampleCurve(line, types, 2, 10, pts, ts);
    ASSERT_GE(pts.size(), 10u);
    EXPECT_EQ(pts.front(), line[0]);
    EXPECT_EQ(pts.back(), line[1]);
    EXPECT_TRUE(std::all_of(ts.begin(), ts.end(), [](int32_t t) { return t == 1; }));
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_NEAR(pts[i].x - pts[i - 1].x, 10, 1) << i;
    // A smooth section of four points: smooth new points, a corner at its end.
    const PointI curve[4] = {{0, 0}, {40, 30}, {80, 30}, {120, 0}};
    const int32_t smooth[4] = {1, 0, 0, 1};
    CPolylineMorphing::ResampleCurve(curve, smooth, 4, 10, pts, ts);
    ASSERT_GT(pts.size(), 4u);
    EXPECT_EQ(ts.back(), 1);
    EXPECT_EQ(ts[1], 0);
}

TEST(PolylineMorphing, TransitionPathsRunFromPolylineZeroAndIncludeTheEnds)
{
    auto m = Corridor(Row(0, 0, 200, 20), Row(100, 0, 200, 25), false);
    std::vector<PointI> out;
    ASSERT_TRUE(m.Process(out));
    ASSERT_GE(m.transitionPaths.size(), 2u);
    for (const auto& path : m.transitionPaths)
        EXPECT_EQ(path.front().side, 0);
    EXPECT_EQ(m.transitionPaths[0].back().side, 1);
    EXPECT_EQ(m.transitionPaths[0].front().position, 0);
    EXPECT_EQ(m.transitionPaths[1].front().position, double(m.polyline0.size() - 1));
    EXPECT_TRUE(std::is_sorted(m.pathOrder.begin(), m.pathOrder.end(), CPolylineMorphing::ComparePath));
    // Lines from polyline 0 to polyline 1, all inside the corridor, about a spacing apart.
    EXPECT_EQ(out.front(), (PointI{0, 0}));
    for (const PointI& p : out) {
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 100);
        EXPECT_GE(p.x, -1);
        EXPECT_LE(p.x, 201);
    }
    const double width = m.GetAverageCrossTriangleWidth();
    EXPECT_GT(width, 0);
    std::vector<PointI> again;
    auto m2 = Corridor(Row(0, 0, 200, 20), Row(100, 0, 200, 25), false);
    ASSERT_TRUE(m2.Process(again));
    EXPECT_EQ(again, out);
}

TEST(PolylineMorphing, BoundaryLinesAndNarrowCorridors)
{
    // The width is the mid-range of the cross triangles' edges, here (100 + 5) / 2:
    // not above one spacing gives just the two first points.
    auto narrow = Corridor({{0, 0}, {100, 0}}, {{0, 5}, {100, 5}}, false);
    narrow.spacing = 60;
    std::vector<PointI> out;
    ASSERT_TRUE(narrow.Process(out));
    EXPECT_EQ(out, (std::vector<PointI>{{0, 0}, {0, 5}}));
    // Two spacings: one line forwards, then polyline 1's last point.
    auto one = Corridor({{0, 0}, {100, 0}}, {{0, 5}, {100, 5}}, false);
    one.spacing = 50;
    ASSERT_TRUE(one.Process(out));
    EXPECT_EQ(out.front(), (PointI{0, 0}));
    EXPECT_EQ(out.back(), (PointI{100, 5}));
    EXPECT_TRUE(std::is_sorted(out.begin() + 1, out.end() - 1, [](PointI a, PointI b) { return a.x < b.x; }));
    // With the boundary lines sewn, polyline 0 runs forwards first.
    auto wide = Corridor({{0, 0}, {100, 0}}, {{0, 60}, {100, 60}}, true);
    wide.randomize = false;
    wide.spacing = 20;
    ASSERT_TRUE(wide.Process(out));
    ASSERT_GT(out.size(), 6u);
    EXPECT_EQ(out.front(), (PointI{0, 0}));
    EXPECT_EQ(out[1].y, 0);
    EXPECT_EQ(out.back().y, 60);
}

TEST(PolylineMorphing, RandomizedRunningStitch)
{
    const PointI line[2] = {{0, 0}, {200, 0}};
    const int32_t types[2] = {1, 1};
    std::vector<PointI> a, b;
    CPolylineMorphing::RunningStitchRandomized(line, types, 2, 20, 40, a, true, 1000);
    CPolylineMorphing::RunningStitchRandomized(line, types, 2, 20, 40, b, true, 1000);
    EXPECT_EQ(a, b);
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(a[0], line[0]);
    EXPECT_EQ(a[1], (PointI{32, 0})); // the first target step
    EXPECT_EQ(a.back(), line[1]);
    for (size_t i = 1; i + 1 < a.size(); ++i) {
        EXPECT_GE(a[i].x - a[i - 1].x, 20);
        EXPECT_LT(a[i].x - a[i - 1].x, 40);
    }
    // A single pixel gives nothing, not even the first point.
    std::vector<PointI> none;
    CPolylineMorphing::RunningStitchRandomized(line, types, 1, 20, 40, none, true, 1000);
    EXPECT_TRUE(none.empty());
    // A step range below 1 still ends.
    CPolylineMorphing::RunningStitchRandomized(line, types, 2, 10, 0, none, false, 1000);
    EXPECT_EQ(none.back(), line[1]);
}

TEST(PolylineMorphing, SmootherPolyline)
{
    std::vector<PointI> p{{0, 0}, {10, 10}, {20, 0}};
    CPolylineMorphing::SmootherPolyline(p.data(), 3);
    EXPECT_EQ(p, (std::vector<PointI>{{0, 0}, {10, 0}, {20, 0}}));
    std::vector<PointI> two{{0, 0}, {10, 10}};
    CPolylineMorphing::SmootherPolyline(two.data(), 2);
    EXPECT_EQ(two, (std::vector<PointI>{{0, 0}, {10, 10}}));
}

} // namespace
