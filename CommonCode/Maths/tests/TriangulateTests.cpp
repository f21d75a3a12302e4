#include "Maths/Triangulate.h"
#include "Maths/TriangulateImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

using QorSoftware::CommonTypes::PointI;
using QorSoftware::Maths::CTriangulate;

namespace {

using Tri = std::array<int, 3>;

std::set<Tri> Triangles(CTriangulate& t)
{
    std::set<Tri> r;
    const int n = t.GetNumberOfTriangles();
    const CTriangulate::CTriangle* tris = t.GetTriangles();
    for (int i = 0; i < n; ++i) {
        Tri v{tris[i].v[0], tris[i].v[1], tris[i].v[2]};
        std::sort(v.begin(), v.end());
        r.insert(v);
    }
    return r;
}

std::set<Tri> TriangulateContours(const std::vector<std::vector<PointI>>& contours, bool filter)
{
    std::vector<PointI> all;
    std::vector<int> counts;
    for (const auto& c : contours) {
        all.insert(all.end(), c.begin(), c.end());
        counts.push_back(int(c.size()));
    }
    CTriangulate t;
    EXPECT_TRUE(t.InitializePoints(int(counts.size()), counts.data(), all.data(), true));
    EXPECT_TRUE(t.Triangulate());
    if (filter)
        t.FilterTriangulation();
    EXPECT_EQ(t.CheckAndFixTriangulation(2), 1);
    return Triangles(t);
}

double Area(const std::vector<PointI>& pts, const Tri& t)
{
    const PointI a = pts[t[0]], b = pts[t[1]], c = pts[t[2]];
    return std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y)) / 2;
}

} // namespace

TEST(Triangulate, NoPointsGiveNoTriangles)
{
    CTriangulate t;
    ASSERT_TRUE(t.InitializePoints(0, nullptr, nullptr, true));
    EXPECT_TRUE(t.Triangulate());
    EXPECT_EQ(t.GetNumberOfTriangles(), 0);
    EXPECT_EQ(t.GetTriangles(), nullptr);
}

TEST(Triangulate, SmallSetsAndInputOrderIndices)
{
    EXPECT_EQ(TriangulateContours({{{0, 0}, {0, 10}, {10, 0}}}, false), (std::set<Tri>{{0, 1, 2}}));
    EXPECT_TRUE(TriangulateContours({{{0, 0}, {5, 5}, {10, 10}}}, false).empty());
    // Points on a common circle count as inside: the square's corners give two triangles.
    EXPECT_EQ(TriangulateContours({{{10, 0}, {0, 0}, {0, 10}, {10, 10}}}, false).size(), 2u);
    // Indices follow the input order, not the sorted one.
    EXPECT_EQ(TriangulateContours({{{9, 9}, {0, 0}, {9, 0}}}, false), (std::set<Tri>{{0, 1, 2}}));
}

TEST(Triangulate, FlatTriangleNearTheHullIsKept)
{
    // With a covering triangle that only hugs the points, this circumcircle reached
    // one of its corners and the triangle was lost.
    EXPECT_EQ(TriangulateContours({{{0, 0}, {100, 1}, {200, 0}}}, false), (std::set<Tri>{{0, 1, 2}}));
    EXPECT_EQ(TriangulateContours({{{0, 0}, {1000, 3}, {2000, 0}, {1000, 40}}}, false).size(), 2u);
}

TEST(Triangulate, DuplicatesRejectedOrHarmless)
{
    const std::vector<PointI> pts{{0, 0}, {10, 0}, {0, 0}, {0, 10}};
    const int count = 4;
    CTriangulate t;
    EXPECT_FALSE(t.InitializePoints(1, &count, pts.data(), true));
    ASSERT_TRUE(t.InitializePoints(1, &count, pts.data(), false));
    ASSERT_TRUE(t.Triangulate());
    for (const Tri& tri : Triangles(t))
        EXPECT_GT(Area(pts, tri), 0.0);
    EXPECT_EQ(t.GetNumberOfTriangles(), 1);
}

TEST(Triangulate, FilterKeepsTheLShape)
{
    std::vector<PointI> l{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    for (bool reversed : {false, true}) {
        auto c = l;
        if (reversed)
            std::reverse(c.begin(), c.end());
        const auto tris = TriangulateContours({c}, true);
        EXPECT_EQ(tris.size(), 4u);
        double area = 0;
        for (const Tri& t : tris)
            area += Area(c, t);
        EXPECT_EQ(area, 300.0);
    }
}

TEST(Triangulate, FilterKeepsTheRing)
{
    const std::vector<PointI> outer{{0, 0}, {30, 0}, {30, 30}, {0, 30}};
    const std::vector<PointI> hole{{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    for (int variant = 0; variant < 4; ++variant) {
        auto o = outer, h = hole;
        if (variant & 1)
            std::reverse(o.begin(), o.end());
        if (variant & 2)
            std::reverse(h.begin(), h.end());
        const auto tris = TriangulateContours({o, h}, true);
        EXPECT_EQ(tris.size(), 8u) << variant;
        std::vector<PointI> all = o;
        all.insert(all.end(), h.begin(), h.end());
        double area = 0;
        for (const Tri& t : tris)
            area += Area(all, t);
        EXPECT_EQ(area, 800.0) << variant;
    }
}

TEST(Triangulate, ResultIsBuiltOnceBeforeFiltering)
{
    const std::vector<PointI> l{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const int count = 6;
    CTriangulate t;
    ASSERT_TRUE(t.InitializePoints(1, &count, l.data(), true));
    ASSERT_TRUE(t.Triangulate());
    const int before = t.GetNumberOfTriangles();
    t.FilterTriangulation();
    EXPECT_EQ(t.GetNumberOfTriangles(), before);
}

TEST(Triangulate, GridOfPointsIsAValidTriangulation)
{
    std::vector<PointI> pts;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            pts.push_back({x * 7 + (y % 3), y * 5 + (x % 2)});
    const int count = int(pts.size());
    CTriangulate t;
    ASSERT_TRUE(t.InitializePoints(1, &count, pts.data(), true));
    ASSERT_TRUE(t.Triangulate());
    EXPECT_GE(t.CheckAndFixTriangulation(2), 1);
    EXPECT_GT(t.GetNumberOfTriangles(), 150);
}

TEST(Triangulate, RepairLeavesTheVerticesWhereTheyWere)
{
    const std::vector<PointI> l{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const int count = 6;
    QorSoftware::CTriangulate_Impl impl;
    ASSERT_TRUE(impl.InitializePoints(1, &count, l.data(), true));
    ASSERT_TRUE(impl.Triangulate());
    const auto vertices = impl.m_vertices;
    const int good = impl.m_numTriangles;
    // A copied triangle makes its edges border three triangles.
    impl.m_triangles[size_t(impl.m_numTriangles)] = impl.m_triangles[0];
    ++impl.m_numTriangles;
    EXPECT_EQ(impl.CheckAndFixTriangulation(0), 0);
    EXPECT_EQ(impl.CheckAndFixTriangulation(2), 2);
    EXPECT_EQ(impl.m_numTriangles, good);
    ASSERT_EQ(impl.m_vertices.size(), vertices.size());
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(impl.m_vertices[size_t(i)].x, vertices[size_t(i)].x);
        EXPECT_EQ(impl.m_vertices[size_t(i)].y, vertices[size_t(i)].y);
    }
    // A filter after the repair still finds the L's four triangles.
    QorSoftware::CTriangulate_Filter filter(&impl);
    filter.FilterContour(0);
    EXPECT_EQ(impl.m_numTriangles, 4);
}
