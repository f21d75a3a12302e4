/*
 * Exercises the triangulation through CTriangulate and directly on CTriangulate_Impl, where
 * internals can be damaged or the plain insertion chosen. The order of calls is InitializePoints,
 * Triangulate, an optional filter that keeps what lies inside the contours, then the consistency
 * check and the reading of triangles. Contours are flattened into one point array, so vertex
 * indices run on from one contour to the next. Results are compared as sets of sorted index
 * triples, and summed areas, set against the area of the shape or its convex hull, reveal gaps and
 * overlaps.
 */
#include "Maths/Triangulate.h"
#include "Maths/TriangulateImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using QorSoftware::CommonTypes::PointI;
using QorSoftware::Maths::CTriangulate;

namespace {

using Tri = std::array<int, 3>;

// Sorting the three indices and collecting them in a set makes results comparable whatever the
// triangle order or winding. Identical triangles collapse into one entry, so a copy would show in
// GetNumberOfTriangles but not here.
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
    // The last argument makes duplicate points an error, so callers must pass distinct points.
    EXPECT_TRUE(t.InitializePoints(int(counts.size()), counts.data(), all.data(), true));
    EXPECT_TRUE(t.Triangulate());
    if (filter)
        t.FilterTriangulation();
    // Mode 2 repairs faults and then returns 2, so a result of 1 means the triangulation was
    // already consistent.
    EXPECT_EQ(t.CheckAndFixTriangulation(2), 1);
    return Triangles(t);
}

double Area(const std::vector<PointI>& pts, const Tri& t)
{
    const PointI a = pts[t[0]], b = pts[t[1]], c = pts[t[2]];
    // Half the absolute cross product, so the winding does not matter. Areas are multiples of 0.5,
    // which a double holds exactly at these sizes, so tests can sum them and compare without a
    // tolerance.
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
    // The same object is initialised again after the refusal. With the flag off the second (0, 0)
    // is accepted, and the three distinct points give one triangle.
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
        // A simple polygon of n corners splits into n - 2 triangles, here 4. The area is 20 * 20
        // less the 10 * 10 notch.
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
    // Bit 0 of variant reverses the outline and bit 1 the hole, so the four combinations of
    // direction are covered.
    for (int variant = 0; variant < 4; ++variant) {
        auto o = outer, h = hole;
        if (variant & 1)
            std::reverse(o.begin(), o.end());
        if (variant & 2)
            std::reverse(h.begin(), h.end());
        const auto tris = TriangulateContours({o, h}, true);
        // Eight corners and one hole give 8 + 2 - 2 = 8 triangles, with an area of 30 * 30 - 10 *
        // 10 = 800.
        EXPECT_EQ(tris.size(), 8u) << variant;
        // Built from the possibly reversed contours, because the triangle indices refer to the
        // order that was passed in.
        std::vector<PointI> all = o;
        all.insert(all.end(), h.begin(), h.end());
        double area = 0;
        for (const Tri& t : tris)
            area += Area(all, t);
        EXPECT_EQ(area, 800.0) << variant;
    }
}

TEST(Triangulate, ReadsAfterTheFilterSeeTheFilteredResult)
{
    // An L: its hull has a triangle in the notch that the filter takes out.
    const std::vector<PointI> l{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    const int count = 6;
    CTriangulate t;
    ASSERT_TRUE(t.InitializePoints(1, &count, l.data(), true));
    ASSERT_TRUE(t.Triangulate());
    // This read has to come before the filter: it shows that a result already handed out is not
    // returned again afterwards. The filter then drops the triangle (20, 10), (10, 10), (10, 20)
    // with its area of 50.
    const std::set<Tri> unfiltered = Triangles(t);
    t.FilterTriangulation();
    const std::set<Tri> filtered = Triangles(t);
    EXPECT_LT(filtered.size(), unfiltered.size());
    EXPECT_EQ(filtered, TriangulateContours({l}, true));
    double area = 0;
    for (const Tri& tri : filtered)
        area += Area(l, tri);
    EXPECT_EQ(area, 300.0);
    EXPECT_EQ(t.CheckAndFixTriangulation(2), 1);
    EXPECT_EQ(Triangles(t), filtered);
}

TEST(Triangulate, GridOfPointsIsAValidTriangulation)
{
    std::vector<PointI> pts;
    // The shifts, 0 to 2 in x by row and 0 or 1 in y by column, disturb the regular grid without
    // making two points coincide, which the duplicate check would reject.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            pts.push_back({x * 7 + (y % 3), y * 5 + (x % 2)});
    const int count = int(pts.size());
    CTriangulate t;
    ASSERT_TRUE(t.InitializePoints(1, &count, pts.data(), true));
    ASSERT_TRUE(t.Triangulate());
    // Both 1 and 2 pass, so a repair is tolerated here; only a triangulation that stays faulty
    // fails.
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
    // Mode 0 only reports: it returns 0 and leaves the copy in place, so the mode 2 call after it
    // still has something to remove and returns 2.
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

namespace {

// Points of a band with square holes, sampled as a traced outline is: the covering
// triangle is about thirty times the band, and the points on its long straight sides
// used to count as inside the huge circles of flat triangles.
std::vector<std::vector<PointI>> BandWithHoles()
{
    // Each side leaves out its end corner, which the next side adds as its first point, so no
    // corner appears twice. The step has to divide the side lengths for even spacing: the top of
    // the band has 1936 / 4 = 484 points.
    auto square = [](int l, int t, int r, int b, int step) {
        std::vector<PointI> c;
        for (int x = l; x < r; x += step)
            c.push_back({x, t});
        for (int y = t; y < b; y += step)
            c.push_back({r, y});
        for (int x = r; x > l; x -= step)
            c.push_back({x, b});
        for (int y = b; y > t; y -= step)
            c.push_back({l, y});
        return c;
    };
    // The outline has 1000 points and each of the ten holes 32, so 1320 in all.
    std::vector<std::vector<PointI>> contours{square(0, 0, 1936, 64, 4)};
    for (int h = 0; h < 10; ++h)
        contours.push_back(square(80 + 190 * h, 24, 96 + 190 * h, 40, 2));
    return contours;
}

// Runs the plain or the walking insertion with duplicates allowed. If ok is given, it receives the
// outcome of a check that repairs nothing, so the returned set is what the insertion itself
// produced.
std::set<Tri> TriangulatedBy(const std::vector<std::vector<PointI>>& contours, bool plain, bool* ok = nullptr)
{
    std::vector<PointI> all;
    std::vector<int> counts;
    for (const auto& c : contours) {
        all.insert(all.end(), c.begin(), c.end());
        counts.push_back(int(c.size()));
    }
    QorSoftware::CTriangulate_Impl impl;
    EXPECT_TRUE(impl.InitializePoints(int(counts.size()), counts.data(), all.data(), false));
    EXPECT_TRUE(plain ? impl.TriangulatePlain() : impl.Triangulate());
    if (ok)
        *ok = impl.CheckAndFixTriangulation(0) == 1;
    std::set<Tri> r;
    for (const auto& t : impl.GeneratedUnsortedTriangles()) {
        Tri v{t.v[0], t.v[1], t.v[2]};
        std::sort(v.begin(), v.end());
        r.insert(v);
    }
    return r;
}

double HullArea(std::vector<PointI> pts)
{
    // Monotone chain: the triangles of a triangulation cover the convex hull exactly.
    std::sort(pts.begin(), pts.end(), [](PointI a, PointI b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // std::unique removes only equal neighbours, so the sort has to come first.
    pts.erase(std::unique(pts.begin(), pts.end(), [](PointI a, PointI b) { return a.x == b.x && a.y == b.y; }),
              pts.end());
    if (pts.size() < 3)
        return 0;
    auto cross = [](PointI o, PointI a, PointI b) {
        return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
    };
    std::vector<PointI> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // A cross product of 0 or less means no left turn, so collinear points are popped too and
        // only true corners stay.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The second pass runs back over the points for the upper side. The bound t keeps it from
    // popping the finished lower side, and it ends by adding the first point again.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    double a = 0;
    // Shoelace sum. The first point is repeated at the end, so the closing edge is included.
    for (size_t i = 0; i + 1 < k; ++i)
        a += double(hull[i].x) * hull[i + 1].y - double(hull[i + 1].x) * hull[i].y;
    return std::abs(a) / 2;
}

} // namespace

TEST(Triangulate, LongBandWithSampledHolesHasNoEdgeOfThreeTriangles)
{
    const auto contours = BandWithHoles();
    std::vector<PointI> all;
    std::vector<int> counts;
    for (const auto& c : contours) {
        all.insert(all.end(), c.begin(), c.end());
        counts.push_back(int(c.size()));
    }
    for (bool filter : {false, true}) {
        CTriangulate t;
        ASSERT_TRUE(t.InitializePoints(int(counts.size()), counts.data(), all.data(), false));
        ASSERT_TRUE(t.Triangulate());
        if (filter)
            t.FilterTriangulation();
        EXPECT_EQ(t.CheckAndFixTriangulation(0), 1) << filter;
        // Flat triangles would leave part of the band uncovered or covered twice.
        double area = 0;
        for (const Tri& tri : Triangles(t))
            area += Area(all, tri);
        // The whole band is 1936 * 64 = 123904; taking out ten holes of 256 leaves 121344.
        EXPECT_EQ(area, 1936.0 * 64.0 - (filter ? 10 * 16.0 * 16.0 : 0.0)) << filter;
    }
}

TEST(Triangulate, WalkingInsertionMakesTheTrianglesOfThePlainOne)
{
    std::vector<std::pair<const char*, std::vector<std::vector<PointI>>>> cases;
    cases.push_back({"band with holes", BandWithHoles()});
    {
        std::vector<PointI> grid; // cocircular everywhere, with duplicates
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x)
                grid.push_back({x * 3, y * 3});
        grid.push_back({0, 0});
        grid.push_back({21, 21});
        cases.push_back({"grid", {grid}});
    }
    // Collinear or all equal points have a hull of area 0, so the checks below admit no triangle
    // for them.
    cases.push_back({"collinear", {{{0, 0}, {5, 1}, {10, 2}, {15, 3}, {20, 4}, {-5, -1}}}});
    cases.push_back({"collinear and one more", {{{0, 0}, {5, 1}, {10, 2}, {15, 3}, {20, 4}, {7, 9}}}});
    cases.push_back({"all equal", {{{4, 4}, {4, 4}, {4, 4}}}});
    cases.push_back({"circle", {{{10, 0}, {6, 8}, {0, 10}, {-6, 8}, {-10, 0}, {-6, -8}, {0, -10}, {6, -8}, {8, 6}}}});
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // Unsigned arithmetic wraps, so the fixed seed gives the same points on every run. The
        // shift drops the low bits, which repeat soonest in a generator of this kind.
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(range));
    };
    for (int r = 0; r < 6; ++r) {
        std::vector<PointI> pts;
        const int range = r < 3 ? 40 : 100000; // small ranges repeat and line up points
        for (int i = 0; i < 300; ++i)
            pts.push_back({next(range) - range / 2, next(range / (r % 3 + 1))});
        cases.push_back({"random", {pts}});
    }
    for (const auto& [name, contours] : cases) {
        bool fastOk = false, plainOk = false;
        const auto fast = TriangulatedBy(contours, false, &fastOk);
        const auto plain = TriangulatedBy(contours, true, &plainOk);
        EXPECT_EQ(fast, plain) << name;
        EXPECT_TRUE(fastOk) << name;
        EXPECT_TRUE(plainOk) << name;
        std::vector<PointI> all;
        for (const auto& c : contours)
            all.insert(all.end(), c.begin(), c.end());
        double area = 0;
        for (const Tri& tri : fast) {
            EXPECT_GT(Area(all, tri), 0.0) << name;
            area += Area(all, tri);
        }
        // Flat hull triangles whose circle reaches a covering corner are lost, never more.
        EXPECT_LE(area, HullArea(all)) << name;
        // Random sets may lose flat hull triangles, so for them only the upper bound holds; the
        // other cases must fill the hull exactly.
        if (std::string(name) != "random") {
            EXPECT_EQ(area, HullArea(all)) << name;
        }
    }
}

TEST(Triangulate, DuplicatePointsOnTwoContoursGiveOneVertex)
{
    // A hole whose border shares a pixel with the outline, as traced pictures give.
    const std::vector<PointI> pts{{0, 0}, {20, 0}, {20, 20}, {0, 20}, {20, 10}, {10, 6}, {10, 14}};
    const int counts[2] = {4, 3};
    CTriangulate t;
    ASSERT_TRUE(t.InitializePoints(2, counts, pts.data(), false));
    ASSERT_TRUE(t.Triangulate());
    EXPECT_EQ(t.CheckAndFixTriangulation(0), 1);
    double area = 0;
    for (const Tri& tri : Triangles(t)) {
        EXPECT_GT(Area(pts, tri), 0.0);
        area += Area(pts, tri);
    }
    // No filter ran, so the inner contour is covered too and the area is the full 20 * 20.
    EXPECT_EQ(area, 400.0);
}
