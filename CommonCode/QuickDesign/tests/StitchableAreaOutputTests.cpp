// The stitchable area's object output, travel runs and routes through sub-regions.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "Maths/GraphAlgorithms.h"
#include "QuickDesign/OutlineToSatin/StitchableArea.h"
#include "QuickDesign/tests/OutlineShapes.h"

#include <gtest/gtest.h>

using namespace OutlineShapes;
using QorSoftware::COutlineToSatin;
using QorSoftware::CStitchableArea;
using Node = CStitchableArea::StitchRouteNode;
using ShapeListObjects::ObjectTypes;

namespace {

// The entry is reached by stepping an iterator from the front, so i must be below the number of
// entries. An assertion on the list's size belongs before the call wherever the count is in doubt.
ObjectTypes TypeAt(const ShapeListObjects::CShapeList& list, size_t i)
{
    auto it = list.entries().begin();
    std::advance(it, std::ptrdiff_t(i));
    return (*it)->object->ObjectName();
}

// Casting to a reference makes a wrong type throw std::bad_cast, so the test fails instead of
// reading another object's fields. The result refers to the object held by the list and ends with
// that entry.
template <class T>
const T& ObjectAt(const ShapeListObjects::CShapeList& list, size_t i)
{
    auto it = list.entries().begin();
    std::advance(it, std::ptrdiff_t(i));
    return dynamic_cast<const T&>(*(*it)->object);
}

// A chain of n sub-regions 0 - 1 - ... - (n - 1), each its own small square.
void MakeChain(CStitchableArea& area, int n)
{
    // Sub-region i gets one vertex at (10i + 5, 5) and no triangles, which is enough for tests on
    // routes and distances. With n = 3 the vertices are (5, 5), (15, 5) and (25, 5), and the links
    // lie between them at (10, 5) and (20, 5).
    area.m_regionGraph = std::make_unique<QorSoftware::CGraphAlgorithms>();
    area.m_regionGraph->SetNumberOfNodes(uint64_t(n));
    area.m_regionTriangles.assign(size_t(n), {});
    area.m_regionVertices.assign(size_t(n), {});
    area.m_points.clear();
    for (int i = 0; i < n; ++i) {
        area.m_points.push_back({i * 10 + 5, 5});
        area.m_regionVertices[size_t(i)] = {i};
        if (i > 0) {
            area.m_regionGraph->AddEdge(uint64_t(i - 1), uint64_t(i), 1, false);
            // Link points are looked up by an ordered pair of areas, so the same point is stored
            // for both directions of travel.
            area.m_linkPoints[{i - 1, i}] = {i * 10, 5};
            area.m_linkPoints[{i, i - 1}] = {i * 10, 5};
        }
    }
    // This comes after the loop because the edges must all be in the graph before it is prepared
    // for searching.
    area.m_regionGraph->PrepareEdgesForOptimization();
}

} // namespace

TEST(StitchableAreaOutput, JumpsFollowingJumpsAreExtended)
{
    COutlineToSatin::CParameters p;
    CStitchableArea area;
    area.m_parameters = &p;
    ShapeListObjects::CShapeList list;
    area.m_shapeList = &list;
    area.AddJump({0, 0}, {10, 0});
    // With one argument the jump starts from the current point, (10, 0). The last entry is already
    // a jump, so its end moves to (20, 5) and its start stays at (0, 0), leaving one entry.
    area.AddJump({20, 5});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(ObjectAt<ShapeListObjects::SJumpStitch>(list, 0).start, (PointI{0, 0}));
    EXPECT_EQ(ObjectAt<ShapeListObjects::SJumpStitch>(list, 0).end, (PointI{20, 5}));
    EXPECT_EQ(area.m_currentPoint, (PointI{20, 5}));
    area.AddJump({20, 5}); // to where it is: nothing
    EXPECT_EQ(list.size(), 1u);

    std::vector<PointI> line = {{20, 5}, {40, 5}, {40, 30}};
    std::vector<int> types = {1, 1, 1};
    area.AddRunningStitch(line.data(), types.data(), 3, CStitchableArea::Travel, false, true);
    // The last entry is now a running stitch, so there is no jump to extend. The earlier jump at
    // index 0 stays as it was and a new one becomes the third entry.
    area.AddJump({60, 60});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(TypeAt(list, 1), ObjectTypes::RunningStitch);
    EXPECT_EQ(TypeAt(list, 2), ObjectTypes::JumpStitch);
    // The refitted line keeps its end points and the travel length.
    const auto& run = ObjectAt<ShapeListObjects::SRunningStitch>(list, 1);
    EXPECT_EQ(run.stitchLength, 15u);
    EXPECT_EQ(run.GetPoints()[0], (PointI{20, 5}));
    EXPECT_EQ(*run.GetLastPoint(nullptr), (PointI{40, 30}));
}

TEST(StitchableAreaOutput, FillsTakeTheirSettingsHolesAndTilePoint)
{
    COutlineToSatin::CParameters p;
    p.packingFillDensity = 7;
    CStitchableArea area;
    area.m_parameters = &p;
    ShapeListObjects::CShapeList list;
    area.m_shapeList = &list;
    const std::vector<PointI> tri = {{0, 0}, {5, 0}, {5, 3}};
    const std::vector<int> corner3(3, 1);
    // The expected tile point (2, 1) agrees with the middle of the bounding box in whole numbers:
    // 5 / 2 = 2 and 3 / 2 = 1. The mean of the corners would have x = 10 / 3, which is 3. The last
    // argument, 2, comes back as the end index.
    area.AddSatinLikeFill(tri.data(), corner3.data(), 3, false, 0, 2);
    const auto& like = ObjectAt<ShapeListObjects::SFillStitch>(list, 0);
    EXPECT_EQ(like.tileBitmapPoint, (PointI{2, 1}));
    EXPECT_EQ(like.pattern, 36u);
    EXPECT_EQ(like.underlay, 0u);
    EXPECT_EQ(like.GetEndIndex(), 2);

    Outline points = Rectangle(0, 0, 10, 10);                 // 40 points
    const Outline h1 = {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {4, 5}, {3, 5}, {2, 5}, {2, 4}, {2, 3}};
    const Outline h2 = {{6, 6}, {7, 6}, {8, 6}, {8, 7}, {8, 8}, {7, 8}, {6, 8}, {6, 7}, {7, 7}};
    points.insert(points.end(), h1.begin(), h1.end());
    points.insert(points.end(), h2.begin(), h2.end());
    const std::vector<int> types(points.size(), 1);
    area.m_currentPoint = {50, 50};
    // The points lie in one array, outer outline first, and the sizes {40, 12, 9} say where to cut
    // it: the holes begin at 40 and 52. The sizes must add up to the 61 points. The current point
    // (50, 50) is away from the shape, so a jump goes in as entry 1 and the fill becomes entry 2.
    area.AddPackingFill(points.data(), types.data(), {40, 12, 9}, true, 0, 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(TypeAt(list, 1), ObjectTypes::JumpStitch);
    const auto& pack = ObjectAt<ShapeListObjects::SFillStitch>(list, 2);
    ASSERT_NE(pack.Shape(), nullptr);
    EXPECT_EQ(pack.Shape()->outline->points.size(), 40u);
    ASSERT_EQ(pack.Shape()->holes.size(), 2u);
    EXPECT_EQ(pack.Shape()->holes[0].points.size(), 12u);
    EXPECT_EQ(pack.Shape()->holes[1].points.size(), 9u);
    EXPECT_EQ(pack.pattern, 4u);
}

TEST(StitchableAreaOutput, FirstVisitOrLastVisitOfEachAreaIsMarked)
{
    std::vector<Node> route = {{1, Node::Unassigned}, {0, Node::Unassigned}, {1, Node::Unassigned},
                               {2, Node::Unassigned}, {1, Node::Unassigned}};
    // The function marks the first node it meets for each area, so reverse iterators mark the last
    // visit. Going backwards, indices 4 (area 1), 3 (area 2) and 1 (area 0) are marked, while 2
    // and 0 are repeats of area 1 and stay unassigned.
    Node::SetFirstNodeType(route.rbegin(), route.rend(), Node::Satin);
    std::vector<int> types;
    for (const auto& n : route)
        types.push_back(n.type);
    EXPECT_EQ(types, (std::vector<int>{0, 1, 0, 1, 1}));
    // Run forwards, the first visit to area 1 is index 0, so that node changes; index 2 is a later
    // visit to the same area and is left alone.
    Node::SetFirstNodeType(route.begin(), route.end(), Node::AreaPacking);
    EXPECT_EQ(route[0].type, Node::AreaPacking);
    EXPECT_EQ(route[2].type, Node::Unassigned);
}

TEST(StitchableAreaOutput, RouteVisitsEveryAreaAndEndsNearestTheExit)
{
    CStitchableArea area;
    MakeChain(area, 3);
    // (14, 6) is nearest to the vertex (15, 5) of area 1, at a squared distance of 2. A point far
    // outside the chain still gets an area, here 0.
    EXPECT_EQ(area.GetClosestArea({14, 6}), 1);
    EXPECT_EQ(area.GetClosestArea({-100, 0}), 0);
    std::vector<Node> route;
    // Start and exit are both the middle area. Areas 0 and 2 touch only area 1, so both links are
    // walked there and back: four steps, five nodes.
    area.GetRouteThruShape(1, 1, route);
    std::vector<int> areas;
    for (const auto& n : route)
        areas.push_back(n.area);
    EXPECT_EQ(areas, (std::vector<int>{1, 0, 1, 2, 1}));

    route.clear();
    // An exit of -1 leaves the end open, so the route stops at the last new area, 2, and does not
    // walk back.
    area.GetRouteThruShape(0, -1, route);
    ASSERT_EQ(route.size(), 3u);
    EXPECT_EQ(route.back().area, 2);

    // Travel lengths through the middle area are estimated straight and cached.
    EXPECT_DOUBLE_EQ(area.GetLinkDistance(0, 1, 2, true), 10.0);
    // Only areas passed through count: area 1 is crossed from its link at (10, 5) to the one at
    // (20, 5), which is 10. With {0, 1} there is no area between the ends, so the result is 0.
    EXPECT_DOUBLE_EQ(area.EstimateTravelDistance({0, 1, 2}), 10.0);
    EXPECT_DOUBLE_EQ(area.EstimateTravelDistance({0, 1}), 0.0);

    CStitchableArea empty;
    EXPECT_EQ(empty.GetClosestArea({0, 0}), -1);
}

TEST(StitchableAreaOutput, TravelStaysInsideTheSubRegion)
{
    COutlineToSatin::CParameters p;
    FixedSource source({Densify({{0, 0}, {20, 0}, {20, 80}, {60, 80}, {60, 0}, {80, 0}, {80, 100}, {0, 100}})});
    CStitchableArea area;
    ASSERT_TRUE(area.Initialize(&source, &p));
    // The order matters: triangulation needs the sampled outlines, the neighbour links need the
    // triangles, and Simplify then groups the linked triangles into the sub-regions walked below.
    ASSERT_TRUE(area.Triangulate());
    area.DivivirTriangulation();
    area.Simplify();
    ASSERT_GE(area.m_regionTriangles.size(), 1u);
    const std::vector<Outline> shape = {std::vector<PointI>(area.m_points.begin(), area.m_points.end())};
    std::vector<PointI> points;
    std::vector<int> types;
    // From the U's left foot to its right foot, round the bottom.
    for (int r = 0; r < int(area.m_regionTriangles.size()); ++r) {
        points.clear();
        types.clear();
        const auto& v = area.m_regionVertices[size_t(r)];
        const PointI from = area.m_points[size_t(v.front())], to = area.m_points[size_t(v.back())];
        ASSERT_TRUE(area.GetTravellingRoute(r, from, to, points, types));
        EXPECT_EQ(points.front(), from);
        EXPECT_EQ(points.back(), to);
        for (const auto& q : points)
            EXPECT_LE(DistanceOutside(shape, q), 1.0);
        for (size_t i = 1; i < points.size(); ++i) {
            // Two points inside the U can be joined by a line that leaves it across the gap
            // between the feet, so the middle of each leg is tested too. Whole-number halving can
            // shift that middle by half a unit on each axis, hence the wider tolerance.
            const PointI mid{(points[i - 1].x + points[i].x) / 2, (points[i - 1].y + points[i].y) / 2};
            EXPECT_LE(DistanceOutside(shape, mid), 1.5);
        }
    }
}

TEST(StitchableAreaOutput, BranchesCountOnlyWhenLargeAndReachingOut)
{
    CStitchableArea area;
    const PointI A{0, 0}, B{100, 0}, C{50, -50}, P{50, 20}, Q1{25, 15}, Q2{75, 15}, Q3{10, 10}, Q4{90, 10};
    area.m_points = {A, B, C, P, Q1, Q2, Q3, Q4};
    area.m_outlineSizes = {8};
    area.m_outlineStarts = {0};
    auto tri = [](int a, int b, int c) {
        CStitchableArea::CTriangleEx t;
        t.vertex[0] = a;
        t.vertex[1] = b;
        t.vertex[2] = c;
        return t;
    };
    // T = (A, B, C); beyond its edge (A, B) a branch of six triangles near the edge.
    area.m_triangles = {tri(0, 1, 2), tri(0, 1, 3), tri(0, 3, 4), tri(3, 1, 5), tri(0, 4, 6), tri(1, 5, 7), tri(3, 4, 5)};
    // Triangle (3, 4, 5) borders both (0, 3, 4) and (3, 1, 5), so the links of the branch form a
    // ring and a walk can reach it by two ways. The branch still has six triangles.
    area.DivivirTriangulation();
    EXPECT_FALSE(area.IsBranchSignificant(area.m_triangles[0], {0, 1}, 6)); // all within the circle
    // The edge's middle is (50, 0) and half its length is 50. Until now the farthest corners, Q3
    // and Q4, were 41.2 from that middle; (130, 20) is 82.5 away. Links go by vertex index, so
    // moving a point needs no new linking.
    area.m_points[7] = {130, 20};                                          // now one corner reaches out
    EXPECT_TRUE(area.IsBranchSignificant(area.m_triangles[0], {0, 1}, 6));
    EXPECT_FALSE(area.IsBranchSignificant(area.m_triangles[0], {0, 1}, 8)); // too few triangles
    EXPECT_FALSE(area.IsBranchSignificant(area.m_triangles[0], {0, 2}, 1)); // nothing beyond (A, C)
}

TEST(StitchableAreaOutput, OutlineWalksAndNearestPoints)
{
    CStitchableArea area;
    area.m_points = Rectangle(0, 0, 3, 3);
    area.m_outlineSizes = {12};
    area.m_outlineStarts = {0};
    std::vector<int> list{2};
    // The walk starts after the last index already in the list and includes the target, so 2 is
    // not repeated.
    area.FillInPoints(list, 5, 1);
    EXPECT_EQ(list, (std::vector<int>{2, 3, 4, 5}));
    list = {2};
    // Going backwards, index 0 is followed by 11, the last of the twelve points. With direction 0,
    // below, nothing is added, not even the target.
    area.FillInPoints(list, 10, -1);
    EXPECT_EQ(list, (std::vector<int>{2, 1, 0, 11, 10}));
    list = {2};
    area.FillInPoints(list, 10, 0);
    EXPECT_EQ(list, (std::vector<int>{2}));

    const PointI two[] = {{0, 0}, {2, 0}};
    EXPECT_EQ(CStitchableArea::GetNearestPoint({1, 0}, two, 2), 1); // ties: the higher index
    // An empty array also gives 0, so the result is a usable index only when the count is above
    // zero.
    EXPECT_EQ(CStitchableArea::GetNearestPoint({1, 0}, two, 0), 0);
}

TEST(StitchableAreaOutput, TravelInOneTriangleAndAJumpForALongFirstLeg)
{
    COutlineToSatin::CParameters p;
    CStitchableArea area;
    area.m_parameters = &p;
    area.m_points = {{0, 0}, {30, 0}, {0, 30}};
    area.m_outlineSizes = {3};
    area.m_outlineStarts = {0};
    CStitchableArea::CTriangleEx t;
    t.vertex[0] = 0;
    t.vertex[1] = 1;
    t.vertex[2] = 2;
    area.m_triangles = {t};
    // The sub-region holds pointers into m_triangles, so that vector must not grow or be replaced
    // after this.
    area.m_regionTriangles = {{&area.m_triangles[0]}};
    area.m_regionVertices = {{0, 1, 2}};
    area.m_triangleGraph = std::make_unique<QorSoftware::CGraphAlgorithms>();
    area.m_triangleGraph->SetNumberOfNodes(1);
    area.m_triangleGraph->PrepareEdgesForOptimization();
    std::vector<PointI> points;
    std::vector<int> types;
    // The route goes from the start to the triangle's centroid (10, 10), then to (30, 0), the
    // corner nearest the target, and then to the target itself.
    ASSERT_TRUE(area.GetTravellingRoute(0, {1, 1}, {28, 1}, points, types));
    EXPECT_EQ(points, (std::vector<PointI>{{1, 1}, {10, 10}, {30, 0}, {28, 1}}));

    ShapeListObjects::CShapeList list;
    area.m_shapeList = &list;
    area.m_currentPoint = {1, 1}; // 12.7 from the centroid: travelled
    area.AddTravellingObjects(0, {28, 1}, true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(TypeAt(list, 0), ObjectTypes::RunningStitch);
    list.clear();
    area.m_currentPoint = {-15, 30}; // 32 from the centroid: jumped
    // The first leg is 25 by 20, about 32 long, so a jump covers it and ends at the centroid. The
    // running stitch for the rest follows as the second entry.
    area.AddTravellingObjects(0, {28, 1}, true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(TypeAt(list, 0), ObjectTypes::JumpStitch);
    EXPECT_EQ(ObjectAt<ShapeListObjects::SJumpStitch>(list, 0).end, (PointI{10, 10}));
    list.clear();
    area.AddTravellingObjects(0, {28, 1}, false); // not connected: no travel
    EXPECT_TRUE(list.empty());
}
