/*
 * Checks how a set of one-pixel skeleton points becomes paths and junctions, and what can then be
 * asked of them. Paths store indices into the handler's point array, so the row-by-row order of
 * the points fixes where a path starts and which point an index means. The calls build on each
 * other: SetupPoints first, then CalculatePaths, then the queries, pruning and trimming that need
 * finished paths. Small shapes have results counted by hand, while random sets compare the
 * handler's quick neighbour search and re-thinning with plain scans of the same points.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace BaseMathFns {
namespace {

// Points in the skeleton's order (rows, then x) with their largest row count.
CSkeletonHandler Load(std::vector<PointI> pts)
{
    // Indices in the tests, such as 80 for the far corner of a 9 x 9 block, hold only in this
    // order.
    std::sort(pts.begin(), pts.end(), [](const PointI& a, const PointI& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::map<int, int> rows;
    // Neighbours lie in the same or adjacent rows, so in this order their indices differ by less
    // than twice the largest row count. That is what makes a limited search window possible.
    int most = 0;
    for (const PointI& p : pts)
        most = std::max(most, ++rows[p.y]);
    CSkeletonHandler h;
    h.SetupPoints(pts.data(), int(pts.size()), most);
    return h;
}

// Points come out row by row and by x within a row, so the index of a point in a full grid is y *
// w + x.
std::vector<PointI> Grid(int w, int h, const std::function<bool(int, int)>& on)
{
    std::vector<PointI> pts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (on(x, y))
                pts.push_back({x, y});
    return pts;
}

std::vector<PointI> PathPoints(const CSkeletonHandler& h, int path)
{
    std::vector<PointI> out;
    for (const int i : h.paths[size_t(path)].pointIndices)
        out.push_back(h.points[size_t(i)]);
    return out;
}

// Every step of every path is to a neighbour.
void ExpectConnected(const CSkeletonHandler& h)
{
    // Runs to pathCount, the handler's own count of its paths. A path of one point has no step and
    // passes.
    for (int p = 0; p < h.pathCount; ++p) {
        const auto pts = PathPoints(h, p);
        for (size_t i = 1; i < pts.size(); ++i)
            EXPECT_TRUE(CSkeletonHandler::AreNeighbours(pts[i - 1], pts[i])) << p << " " << i;
    }
}

TEST(SkeletonHandler, LineRingTAndYBecomePathsAndJunctions)
{
    struct Case {
        const char* name;
        std::vector<PointI> pts;
        int paths;
        int junctions;
        bool joined; // of path 0
    };
    // The ring leaves out its four corners, so the sides meet by diagonal steps and its 28 points
    // form one closed path. In the T and the Y three branches meet, giving three paths and one
    // junction each.
    const Case cases[] = {
        {"line", Grid(12, 1, [](int, int) { return true; }), 1, 0, false},
        {"ring", Grid(9, 9, [](int x, int y) { return (x == 0 || x == 8 || y == 0 || y == 8) && !((x == 0 || x == 8) && (y == 0 || y == 8)); }), 1, 0, true},
        {"T", Grid(11, 8, [](int x, int y) { return y == 0 || (x == 5 && y > 0); }), 3, 1, false},
        {"Y", Grid(11, 11, [](int x, int y) { return (y <= 5 && (x - 5 == 5 - y || 5 - x == 5 - y)) || (x == 5 && y > 5); }), 3, 1, false},
    };
    for (const Case& c : cases) {
        CSkeletonHandler h = Load(c.pts);
        // Must stop the test on failure, since paths[0] is read below.
        ASSERT_TRUE(h.CalculatePaths()) << c.name;
        EXPECT_EQ(h.pathCount, c.paths) << c.name;
        EXPECT_EQ(h.intersectionCount, c.junctions) << c.name;
        EXPECT_EQ(h.paths[0].joinedAtBothEnds, c.joined) << c.name;
        ExpectConnected(h);
        if (c.junctions == 1) {
            EXPECT_EQ(h.intersections[0].GetCount(), 3) << c.name;
            // Each junction end keeps an index and a pointer for the same path. The two must
            // agree, so the pointers have to be set again if the paths ever move in memory.
            for (int e = 0; e < 3; ++e)
                EXPECT_EQ(h.intersections[0].paths.data[e], &h.paths[size_t(h.intersections[0].pathIndices.data[e])]);
        }
    }
    // The line starts at its lower-index end; the ring closes on its first point.
    CSkeletonHandler line = Load(cases[0].pts);
    line.CalculatePaths();
    EXPECT_EQ(line.paths[0].pointIndices.front(), 0);
    EXPECT_EQ(line.paths[0].pointIndices.back(), 11);
    CSkeletonHandler ring = Load(cases[1].pts);
    ring.CalculatePaths();
    EXPECT_EQ(ring.paths[0].pointIndices.front(), ring.paths[0].pointIndices.back());
    // A closed path repeats its first point at the end: 28 points give 29 indices.
    EXPECT_EQ(ring.paths[0].pointIndices.size(), cases[1].pts.size() + 1);
}

TEST(SkeletonHandler, EmptyLoneAndDegenerateSkeletons)
{
    CSkeletonHandler none;
    // No points at all counts as success with zero paths, while a single point below returns
    // false. Callers can't take the return value alone to mean that paths exist.
    EXPECT_TRUE(none.CalculatePaths());
    EXPECT_EQ(none.pathCount, 0);
    CSkeletonHandler lone = Load({{4, 4}});
    EXPECT_FALSE(lone.CalculatePaths());
    EXPECT_EQ(lone.pathCount, 0);
    // No two of these three points touch, so there is nothing to link.
    CSkeletonHandler spread = Load({{0, 0}, {5, 5}, {9, 0}});
    EXPECT_FALSE(spread.CalculatePaths());

    // A filled square: every point a junction candidate, a blob without two nodes, so
    // no paths; a checkerboard, whose corners and edges give ends. No hang at 40,000.
    for (const int side : {6, 200}) {
        CSkeletonHandler square = Load(Grid(side, side, [](int, int) { return true; }));
        EXPECT_FALSE(square.CalculatePaths()) << side;
        EXPECT_EQ(square.pathCount, 0);
        // Pixels of a checkerboard touch only diagonally. The return value is left open here; what
        // matters is that the call ends and that steps stay between neighbours.
        CSkeletonHandler checker = Load(Grid(side, side, [](int x, int y) { return (x + y) % 2 == 0; }));
        checker.CalculatePaths();
        ExpectConnected(checker);
    }
    // 40,000 points in 13,300 two-point dashes and lone points.
    CSkeletonHandler dashes = Load(Grid(400, 200, [](int x, int y) { return y % 2 == 0 && x % 3 != 2; }));
    // Each of the 100 even rows holds 133 dashes at x = 3k and 3k + 1, plus the lone point x =
    // 399, which yields no path. The empty odd rows keep the dashes of different rows apart.
    ASSERT_TRUE(dashes.CalculatePaths());
    EXPECT_EQ(dashes.pathCount, 133 * 100);
    EXPECT_EQ(dashes.intersectionCount, 0);
}

TEST(SkeletonHandler, NodesOfEndsAndClusters)
{
    // A plus sign: four ends and one cluster of five candidates reduced to its centre.
    CSkeletonHandler plus = Load(Grid(9, 9, [](int x, int y) { return x == 4 || y == 4; }));
    // The caller supplies the node buffer; one slot for each point leaves room for the case where
    // every point is a node.
    std::vector<DeterminedNodes> nodes(size_t(plus.pointCount));
    const int n = plus.ObtainNodes(nodes.data());
    ASSERT_EQ(n, 5);
    int junctions = 0;
    for (int i = 0; i < n; ++i)
        if (nodes[size_t(i)].neighbourCount > 1) {
            // An end has one neighbour, so a larger count marks the node of a cluster. The centre
            // and the four points around it must collapse into the centre alone.
            ++junctions;
            EXPECT_EQ(plus.points[size_t(nodes[size_t(i)].pointIndex)], (PointI{4, 4}));
        }
    EXPECT_EQ(junctions, 1);
    // Two candidates give their first member.
    CSkeletonHandler pair = Load({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}});
    COptimizedArray<DeterminedNodes*> cluster;
    // The first field is the point index, the second the neighbour count. The nodes live on the
    // stack, and the cluster holds just their addresses.
    DeterminedNodes a{3, 3, true}, b{4, 4, true};
    cluster.Add(&a);
    cluster.Add(&b);
    DeterminedNodes out[2];
    int count = 0;
    pair.GetNodesFromNodeGrouping(&cluster, out, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(out[0].pointIndex, 3);
    // A cluster too large for every choice to be tried gives its first member at once.
    CSkeletonHandler big = Load(Grid(30, 30, [](int, int) { return true; }));
    // Sized in full before addresses are taken; growing the vector later would leave the cluster
    // with dangling pointers.
    std::vector<DeterminedNodes> members(900);
    COptimizedArray<DeterminedNodes*> blob;
    for (int i = 0; i < 900; ++i) {
        members[size_t(i)] = DeterminedNodes{i, 8, true};
        blob.Add(&members[size_t(i)]);
    }
    // Reset so that the assertion below sees the nodes of this call alone.
    count = 0;
    big.GetNodesFromNodeGrouping(&blob, out, count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(out[0].pointIndex, 0);
}

TEST(SkeletonHandler, BlobBetweenTwoLinesIsRoutedThrough)
{
    // Two lines joined by a 3 x 3 blob: the blob is crossed by one route.
    const auto pts = Grid(20, 3, [](int x, int y) { return y == 1 || (x >= 8 && x <= 10); });
    CSkeletonHandler h = Load(pts);
    ASSERT_TRUE(h.CalculatePaths());
    ExpectConnected(h);
    // Sums path lengths, where a point shared by several paths counts more than once. The
    // comparison is therefore a lower bound: 20 points on the line plus 6 more in the blob make
    // 26.
    int covered = 0;
    for (int p = 0; p < h.pathCount; ++p)
        covered += int(h.paths[size_t(p)].pointIndices.size());
    EXPECT_GE(covered, int(pts.size()));
}

TEST(SkeletonHandler, BlobRouteNeedsTwoNodesAndEndsWithinItsBounds)
{
    // A filled 9 x 9 blob: routes through it are legion, the search is bounded.
    CSkeletonHandler h = Load(Grid(9, 9, [](int, int) { return true; }));
    // In a 9 x 9 grid index 0 is (0, 0), 80 is (8, 8) and 8 is (8, 0).
    const DeterminedNodes corners[3] = {{0, 3, true}, {80, 3, true}, {8, 3, true}};
    COptimizedArray<int> route;
    // The bounded search may give up, so the ends are checked only when it reports a route.
    if (h.FindSpecialCasePath(route, 10, corners, 2)) {
        EXPECT_EQ(route.data[0], 0);
        EXPECT_EQ(route.data[route.lastIndex], 80);
    }
    // Empties the list. The refused calls below must add nothing to it, which the count of 0
    // confirms.
    route.lastIndex = -1;
    EXPECT_FALSE(h.FindSpecialCasePath(route, 10, corners, 3)); // three nodes
    EXPECT_FALSE(h.FindSpecialCasePath(route, 10, corners, 1)); // one node
    EXPECT_FALSE(h.FindSpecialCasePath(route, -1, corners, 2));
    EXPECT_EQ(route.GetCount(), 0);
    // A 3 x 3 blob between two nodes is crossed visiting every point.
    CSkeletonHandler small = Load(Grid(3, 3, [](int, int) { return true; }));
    ASSERT_TRUE(small.FindSpecialCasePath(route, 4, corners, 1 + 0) == false);
    // Index 8 is the far corner (2, 2) of the 3 x 3 block.
    const DeterminedNodes ends[2] = {{0, 3, true}, {8, 3, true}};
    ASSERT_TRUE(small.FindSpecialCasePath(route, 4, ends, 2));
    EXPECT_EQ(route.data[0], 0);
    EXPECT_EQ(route.data[route.lastIndex], 8);
    // The block has nine points, so a shorter route would have missed one; a longer one may step
    // on a point twice.
    EXPECT_GE(route.GetCount(), 9);
}

TEST(SkeletonHandler, WindowedNeighboursMatchTheFullScan)
{
    // A fixed seed, and a remainder instead of a library distribution, give the same points on
    // every platform.
    std::mt19937 rng(4);
    std::vector<PointI> pts;
    for (int i = 0; i < 400; ++i)
        pts.push_back({int(rng() % 30), int(rng() % 30)});
    std::sort(pts.begin(), pts.end(), [](const PointI& a, const PointI& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    // Equal points are adjacent after the sort, so unique removes the duplicates.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    CSkeletonHandler h = Load(pts);
    COptimizedArray<int> counts;
    h.GetAllPointDivivirivity(counts);
    ASSERT_EQ(counts.GetCount(), h.pointCount);
    for (int i = 0; i < h.pointCount; ++i) {
        // The cast picks the overload: a bare nullptr would fit the int pointer and the record
        // pointer alike. Without an output array the call just returns the number of neighbours.
        EXPECT_EQ(counts.data[i], h.GetDiviviredPoints(i, static_cast<int*>(nullptr)));
        CSkeletonHandler::PointDivivirion r;
        h.GetDiviviredPoints(i, &r);
        EXPECT_TRUE(h.CheckDivivirionTest(i, &r)) << i;
    }
}

TEST(SkeletonHandler, NeighbourRecordsEqualTheWindowScan)
{
    std::mt19937 rng(8);
    for (int round = 0; round < 12; ++round) {
        // Clusters with coincident points, in row order or shuffled, windows of every reach.
        std::vector<PointI> pts;
        // A side of 5 gives 25 cells for 300 points, so many coincide; a side of 44 gives 1936
        // cells and a sparse set.
        const int side = 5 + int(rng() % 40);
        for (int i = 0; i < 300; ++i)
            pts.push_back({int(rng() % side), int(rng() % side)});
        std::sort(pts.begin(), pts.end(), [](const PointI& a, const PointI& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        if (round % 3 == 1)
            std::shuffle(pts.begin(), pts.end(), rng);
        // Rounds 3, 7 and 11 pass -1 and the others 0 to 11, unrelated to the true row counts.
        // Load would work out the right value, so the handler is set up directly here.
        const int perRow = round % 4 == 3 ? -1 : int(rng() % 12);
        CSkeletonHandler h;
        h.SetupPoints(pts.data(), int(pts.size()), perRow);
        // Fills the stored neighbour records in one go; the loop then asks for each point's
        // neighbours singly.
        h.SetupDivivirionsArray();
        ASSERT_EQ(h.connections.size(), pts.size());
        for (int i = 0; i < h.pointCount; ++i) {
            CSkeletonHandler::PointDivivirion r;
            h.GetDiviviredPoints(i, &r);
            ASSERT_EQ(h.connections[size_t(i)].count, r.count) << round << " " << i;
            // The order of the neighbours must match too, not just the set.
            for (int k = 0; k < r.count; ++k)
                ASSERT_EQ(h.connections[size_t(i)].neighbours[k], r.neighbours[k]) << round << " " << i;
        }
    }
}

TEST(SkeletonHandler, PathQueries)
{
    // Twenty points on one row, so index and x are the same number in the checks below.
    CSkeletonHandler h = Load(Grid(20, 1, [](int, int) { return true; }));
    ASSERT_TRUE(h.CalculatePaths());
    EXPECT_EQ(h.GetLongestPath(), 0);
    const CBaseMathVector d = h.GetQuickDirection(0, 5, false);
    EXPECT_NEAR(d.x, 1, 1e-9);
    EXPECT_NEAR(d.y, 0, 1e-9);
    // With true the direction is turned to the normal. Its sign is left open, hence the absolute
    // value.
    const CBaseMathVector n = h.GetQuickDirection(0, 5, true);
    EXPECT_NEAR(std::fabs(n.y), 1, 1e-9);
    EXPECT_TRUE(h.LineCrossesPath(0, {4.5, -2}, {4.5, 2}));
    EXPECT_FALSE(h.LineCrossesPath(0, {19.5, -2}, {19.5, 2})); // the stretch after the last third
    // This line stops at y = 1, above the path, so lying over it is not enough to count as a
    // crossing.
    EXPECT_FALSE(h.LineCrossesPath(0, {4.5, 1}, {4.5, 2}));
    // The last argument leaves out points at both ends. With 5, indices 5 to 14 remain, and 14 is
    // nearest to 17.2. With 15 nothing remains, and the middle, 20 / 2 = 10, is returned.
    const CBaseMathPoint c = h.GetClosestPointOnPath({17.2, 3}, 0, 5);
    EXPECT_EQ(c.x, 14);
    EXPECT_EQ(h.GetClosestPointOnPath({17.2, 3}, 0, 15).x, 10);
    EXPECT_TRUE(h.IsPathDivivired(&h.paths[0], &h.paths[0]));

    // Extensions continue the path beyond the chosen end.
    PointI out[6];
    // The first two results are points of the path, the second being its end; the others continue
    // outwards, so x has to keep growing.
    ASSERT_EQ(h.GetSkeletonPathExtensions(6, 0, false, out, nullptr), 6);
    EXPECT_EQ(out[0], (PointI{16, 0})); // every third point of a long path
    EXPECT_EQ(out[1], (PointI{19, 0}));
    for (int i = 2; i < 6; ++i)
        EXPECT_GT(out[i].x, out[i - 1].x);
    // With true the extension leaves from the path's start and runs into negative x.
    ASSERT_EQ(h.GetSkeletonPathExtensions(6, 0, true, out, nullptr), 6);
    EXPECT_EQ(out[1], (PointI{0, 0}));
    EXPECT_LT(out[5].x, 0);
    // Too short to take each third point: the inner point is the direct neighbour of the end, (1,
    // 0).
    CSkeletonHandler three = Load({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_TRUE(three.CalculatePaths());
    ASSERT_EQ(three.GetSkeletonPathExtensions(4, 0, false, out, nullptr), 4);
    EXPECT_EQ(out[0], (PointI{1, 0}));
    EXPECT_EQ(out[1], (PointI{2, 0}));
    EXPECT_GT(out[2].x, 2);
    EXPECT_GE(out[3].x, out[2].x);
    CSkeletonHandler two = Load({{0, 0}, {1, 1}});
    ASSERT_TRUE(two.CalculatePaths());
    ASSERT_EQ(two.GetSkeletonPathExtensions(4, 0, false, out, nullptr), 4);
    EXPECT_EQ(out[3], (PointI{-2, -2}));
    // Path 7 does not exist, and the result is 0 points.
    EXPECT_EQ(h.GetSkeletonPathExtensions(4, 7, false, out, nullptr), 0);

    CSkeletonHandler copy = h;
    EXPECT_EQ(copy.pathCount, 1);
    EXPECT_EQ(copy.points.size(), h.points.size());
}


// ReThinPoints as first written: rescan from the first point after every deletion.
std::vector<PointI> PlainReThin(std::vector<PointI> pts)
{
    for (bool again = true; again;) {
        // Ends because each further pass follows the removal of one point, and the set is finite.
        again = false;
        for (size_t i = 0; i < pts.size() && !again; ++i) {
            // Bit (dy + 1) * 3 + dx + 1 stands for the neighbour at that offset, so bit 4 is the
            // point itself and the right-hand neighbour is bit 5, worth 32.
            int code = 1 << 4;
            for (size_t j = 0; j < pts.size(); ++j) {
                const int dx = pts[j].x - pts[i].x, dy = pts[j].y - pts[i].y;
                if (j != i && std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx || dy))
                    code |= 1 << ((dy + 1) * 3 + dx + 1);
            }
            if (CSkeletonHandler::IsRemovableCorner(code)) {
                // Removing a point shifts the indices and changes the codes of its neighbours,
                // including earlier ones, so the scan starts over. The result depends on this
                // order.
                pts.erase(pts.begin() + long(i));
                again = true;
            }
        }
    }
    return pts;
}

TEST(SkeletonHandler, ReThinningRemovesStaircaseCornersInTheirOrder)
{
    // An L: the corner goes, the runs stay joined diagonally.
    CSkeletonHandler l = Load(Grid(6, 6, [](int x, int y) { return (x == 0 && y <= 5) || (y == 5 && x <= 5); }));
    l.ReThinPoints();
    // Six points down and five more across make 11; without the corner 10 are left.
    EXPECT_EQ(l.pointCount, 10);
    for (int i = 0; i < l.pointCount; ++i)
        EXPECT_FALSE(l.points[size_t(i)] == (PointI{0, 5}));
    std::mt19937 rng(8);
    for (int round = 0; round < 30; ++round) {
        // Random walks of 4-connected steps: staircases of every kind.
        std::vector<PointI> pts{{20, 20}};
        for (int k = 0; k < 150; ++k) {
            // Each step starts from the last point added, so a step onto a visited cell is dropped
            // and the walk tries again from the same place. A walk that has shut itself in ends
            // with the loop count.
            PointI p = pts.back();
            (rng() % 2 ? p.x : p.y) += rng() % 2 ? 1 : -1;
            if (std::find(pts.begin(), pts.end(), p) == pts.end())
                pts.push_back(p);
        }
        std::sort(pts.begin(), pts.end(), [](const PointI& a, const PointI& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        CSkeletonHandler h = Load(pts);
        h.ReThinPoints();
        const std::vector<PointI> expected = PlainReThin(pts);
        ASSERT_EQ(h.pointCount, int(expected.size())) << round;
        // Compares the points in sequence, so the survivors must also keep their order.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), h.points.begin())) << round;
    }
}

TEST(SkeletonHandler, LongestContinuousRouteAndPruning)
{
    // A Y: the longer route between two ends is kept, the third branch leaves the paths.
    const auto y = Grid(15, 15, [](int x, int yy) {
        return (yy <= 7 && (x - 7 == 7 - yy || 7 - x == 7 - yy)) || (x == 7 && yy > 7);
    });
    CSkeletonHandler h = Load(y);
    ASSERT_TRUE(h.CalculatePaths());
    ASSERT_TRUE(h.MakeOneContinuousSkeleton());
    EXPECT_EQ(h.pathCount, 1);
    EXPECT_EQ(h.intersectionCount, 0);
    // The Y has 22 points: two arms of 7, the centre and a stem of 7. The dropped branch leaves
    // the paths but stays in the point array, so pointCount can exceed what the paths cover.
    EXPECT_EQ(h.pointCount, int(y.size())); // the points stay
    ExpectConnected(h);
    // Any route between two ends takes two branches and the centre: 7 + 1 + 7 = 15 points.
    EXPECT_GE(h.paths[0].pointIndices.size(), 15u);

    // A ring has no ends and no junction: kept as it is.
    CSkeletonHandler ring = Load(Grid(9, 9, [](int x, int yy) {
        return (x == 0 || x == 8 || yy == 0 || yy == 8) && !((x == 0 || x == 8) && (yy == 0 || yy == 8));
    }));
    ASSERT_TRUE(ring.CalculatePaths());
    // False here means that there was nothing to choose from; the ring's single path is kept.
    EXPECT_FALSE(ring.FindLongestContinuousRoute());
    EXPECT_FALSE(ring.MakeOneContinuousSkeleton());
    EXPECT_EQ(ring.pathCount, 1);

    // A loop with one tail: two paths at a junction, the longer stays.
    CSkeletonHandler lasso = Load(Grid(20, 9, [](int x, int yy) {
        const bool ring = x <= 8 && (x == 0 || x == 8 || yy == 0 || yy == 8) && !((x == 0 || x == 8) && (yy == 0 || yy == 8));
        return ring || (yy == 4 && x > 8);
    }));
    ASSERT_TRUE(lasso.CalculatePaths());
    ASSERT_GE(lasso.intersectionCount, 1);
    lasso.MakeOneContinuousSkeleton();
    EXPECT_EQ(lasso.pathCount, 1);
    // The tail has 11 points and the loop 28, so a path of more than 11 shows that the loop was
    // kept.
    EXPECT_GT(lasso.paths[0].pointIndices.size(), 11u);
}

TEST(SkeletonHandler, JunctionQueriesAndGroups)
{
    CSkeletonHandler t = Load(Grid(11, 8, [](int x, int y) { return y == 0 || (x == 5 && y > 0); }));
    ASSERT_TRUE(t.CalculatePaths());
    ASSERT_EQ(t.intersectionCount, 1);
    // A reference into the handler, usable only as long as its junctions are not built again.
    const CSkeletonIntersections& j = t.intersections[0];
    const CBaseMathPoint centre = j.GetIntersectionPoint();
    // The junction may settle on a pixel next to the crossing at (5, 0), so one pixel of play is
    // allowed.
    EXPECT_NEAR(centre.x, 5, 1.01);
    EXPECT_NEAR(centre.y, 0, 1.01);
    for (int e = 0; e < j.GetCount(); ++e) {
        // With true the path end at the junction is meant, with false the far one. The bar's ends
        // lie 5 away and the stem's end 7, so 4.5 separates near from far.
        const CBaseMathPoint nearEnd = j.GetPointOnLineEnds(e, true), farEnd = j.GetPointOnLineEnds(e, false);
        EXPECT_LE(std::hypot(nearEnd.x - 5, nearEnd.y), 1.5);
        EXPECT_GE(std::hypot(farEnd.x - 5, farEnd.y), 4.5);
        const int first = j.paths.data[e]->pointIndices.front();
        EXPECT_EQ(j.GetPointOnPath(0, first), t.points[size_t(first)]);
    }
    CSkeletonHandler three = Load({{0, 0}, {1, 0}, {2, 1}});
    ASSERT_TRUE(three.CalculatePaths());
    CSkeletonIntersections one;
    // A junction made by hand needs the point array set, since its paths hold indices only. The
    // handler must outlive it.
    one.points = three.points.data();
    one.Add(&three.paths[0], 0, 1);
    // From the first point to the last: (2, 1) - (0, 0). Starting at index 2, the last point,
    // leaves no stretch and gives a zero vector.
    const CBaseMathVector d = one.GetDirectionOnPath(0, 0);
    EXPECT_EQ(d.x, 2);
    EXPECT_EQ(d.y, 1);
    const CBaseMathVector none = one.GetDirectionOnPath(0, 2);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);

    // Path 0 touching another path makes one group, even with a separate third.
    CSkeletonHandler parts = Load(Grid(30, 5, [](int x, int y) { return (y == 0 && x < 10) || (y == 4 && x < 4) || (y == 2 && x > 20); }));
    ASSERT_TRUE(parts.CalculatePaths());
    // The caller owns the array that the groups are written to, so it must be sized beforehand.
    std::vector<CSkeletonPaths> groups(size_t(std::max(parts.pathCount, 2)));
    EXPECT_EQ(parts.CalculateDiviviredPaths(groups.data()), 2);
    const int before = parts.pointCount;
    // This call shortens the point array itself, unlike the pruning to one route above, which
    // changes paths only.
    parts.RemovePointsOfUnconnectedPaths();
    EXPECT_LT(parts.pointCount, before);
}

TEST(SkeletonHandler, TrimmingTheEndsOfAStitchingSkeleton)
{
    // A hook at each end of a long straight run is cut off.
    std::vector<PointI> pts;
    // Five points down the column x = 0 lead into a run of 31 points along y = 0, with a
    // right-angle turn between them.
    for (int y = 5; y >= 1; --y)
        pts.push_back({0, y});
    for (int x = 0; x <= 30; ++x)
        pts.push_back({x, 0});
    CSkeletonHandler h = Load(pts);
    ASSERT_TRUE(h.CalculatePaths());
    // Trimming works on path 0, so the skeleton is first brought down to one path.
    ASSERT_TRUE(h.MakeOneContinuousSkeleton());
    const size_t before = h.paths[0].pointIndices.size();
    ASSERT_TRUE(h.TrimEndsOfStitchingSkeleton());
    EXPECT_LT(h.paths[0].pointIndices.size(), before);
    CSkeletonHandler shortPath = Load(Grid(10, 1, [](int, int) { return true; }));
    shortPath.CalculatePaths();
    // A path of ten points is too short to trim, and the call reports that nothing was cut.
    EXPECT_FALSE(shortPath.TrimEndsOfStitchingSkeleton());
}

TEST(SkeletonHandler, JunctionEndsAreAddedOnce)
{
    CSkeletonIntersections j;
    CSkeletonPaths a, b;
    EXPECT_TRUE(j.Add(&a, 0, 1));
    EXPECT_FALSE(j.Add(&a, 0, 1));
    // Another path index does not make the entry new: the pointer and the end already match.
    EXPECT_FALSE(j.Add(&a, 5, 1)); // same path pointer and end
    EXPECT_TRUE(j.Add(&a, 0, -1));
    // A null path is accepted and can then be found by its index, here 1.
    EXPECT_TRUE(j.Add(nullptr, 1, 1));
    EXPECT_TRUE(j.Find(1, 1));
    EXPECT_FALSE(j.Find(&b, 1));
    // Three of the five calls added an entry; the rejected ones must not have grown the list.
    EXPECT_EQ(j.GetCount(), 3);
}

} // namespace
} // namespace BaseMathFns
