/*
 * Checks breadth-first search on a graph of numbered nodes. A test sets the node count, adds
 * edges, may prepare them, and then searches; costs, predecessors, reached nodes and reverse
 * routes are read from that stored search. The next search replaces these results, while the
 * shortest-route query leaves them alone. The depth limit 0x40000000 is far above the size of
 * these graphs, so it does not cut a search short.
 */
#include "Maths/GraphAlgorithms.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using QorSoftware::CGraphAlgorithms;

namespace {

// 0-1-2-3-4-5
void MakeChain(CGraphAlgorithms& g, bool prepare)
{
    // The node count must be set first, since edges to nodes outside the graph are dropped.
    g.SetNumberOfNodes(6);
    // The third argument, 7, does not enter the costs: a search from node 0 gives node 3 a cost of
    // 3, one per edge.
    for (uint64_t i = 0; i + 1 < 6; ++i)
        g.AddEdge(i, i + 1, 7, false);
    if (prepare)
        g.PrepareEdgesForOptimization();
}

} // namespace

TEST(GraphAlgorithms, IsolatedStartReachesOnlyItself)
{
    CGraphAlgorithms g;
    g.SetNumberOfNodes(4);
    g.AddEdge(1, 2, 1, false);
    g.BreadthFirstSearch(0, 0x40000000);
    EXPECT_EQ(g.GetCost(0), 0);
    // The flag stays false even for the start node, although its cost is 0.
    for (uint64_t n = 0; n < 4; ++n)
        EXPECT_FALSE(g.IsNodeDivivired(n)) << n;
    EXPECT_EQ(g.GetCost(3), CGraphAlgorithms::CostUndef());
    EXPECT_EQ(g.GetPredecessor(0), CGraphAlgorithms::NodeUndef());
    // With nothing else reached, the start is its own furthest node.
    EXPECT_EQ(g.FindFurthestNode(), 0u);
}

TEST(GraphAlgorithms, DepthLimitStopsExpansion)
{
    for (bool prepare : {false, true}) {
        CGraphAlgorithms g;
        MakeChain(g, prepare);
        // The limit is inclusive: node 3 is reached at cost 3 but not expanded, so node 4 stays
        // undefined.
        g.BreadthFirstSearch(0, 3);
        EXPECT_EQ(g.GetCost(1), 1);
        EXPECT_EQ(g.GetCost(2), 2);
        EXPECT_EQ(g.GetCost(3), 3);
        EXPECT_EQ(g.GetCost(4), CGraphAlgorithms::CostUndef());
        EXPECT_EQ(g.GetCost(5), CGraphAlgorithms::CostUndef());
        EXPECT_EQ(g.FindFurthestNode(), 3u);

        g.BreadthFirstSearch(2, 1); // only direct neighbours
        EXPECT_EQ(g.GetCost(1), 1);
        EXPECT_EQ(g.GetCost(3), 1);
        // Node 0 had cost 0 in the search before, so this also shows that old costs are forgotten.
        EXPECT_EQ(g.GetCost(0), CGraphAlgorithms::CostUndef());
    }
}

TEST(GraphAlgorithms, PreparedAndUnpreparedGiveSameCosts)
{
    // A square 0-1-3, 0-2-3 with a tail 3-4, edges added out of order and doubled.
    auto build = [](CGraphAlgorithms& g) {
        g.SetNumberOfNodes(5);
        g.AddEdge(3, 4, 1, false);
        g.AddEdge(0, 2, 1, false);
        g.AddEdge(2, 3, 1, false);
        g.AddEdge(0, 1, 1, false);
        g.AddEdge(1, 3, 1, false);
        g.AddEdge(1, 3, 1, false);
        g.AddEdge(4, 4, 1, true); // self-edge is harmless
    };
    // Both graphs get the same edges and only one is prepared. Costs must agree, but among equally
    // short routes the predecessor may differ.
    CGraphAlgorithms a, b;
    build(a);
    build(b);
    b.PrepareEdgesForOptimization();
    a.BreadthFirstSearch(0, 0x40000000);
    b.BreadthFirstSearch(0, 0x40000000);
    for (uint64_t n = 0; n < 5; ++n)
        EXPECT_EQ(a.GetCost(n), b.GetCost(n)) << n;
    EXPECT_EQ(b.GetCost(4), 3);
    // Unprepared: 3 is first reached from 2 (edge 2-3 added before 1-3); prepared: from 1.
    EXPECT_EQ(a.GetPredecessor(3), 2u);
    EXPECT_EQ(b.GetPredecessor(3), 1u);
    EXPECT_EQ(a.FindFurthestNode(), 4u);
}

TEST(GraphAlgorithms, OneWayEdgeDoesNotLeadBack)
{
    CGraphAlgorithms g;
    g.SetNumberOfNodes(2);
    g.AddEdge(0, 1, 1, true);
    // The edge can be followed from 0 to 1 only, so the way back has no route.
    EXPECT_EQ(g.GetShortestRouteLength(0, 1), 1);
    EXPECT_EQ(g.GetShortestRouteLength(1, 0), CGraphAlgorithms::CostUndef());
    g.BreadthFirstSearch(1, 0x40000000);
    EXPECT_FALSE(g.IsNodeDivivired(0));
}

TEST(GraphAlgorithms, ShortestRouteLengthKeepsStoredSearch)
{
    CGraphAlgorithms g;
    MakeChain(g, true);
    // Stores a search from node 5. The queries below start elsewhere, yet cost 5 and predecessor 1
    // for node 0 must survive them.
    g.BreadthFirstSearch(5, 0x40000000);
    EXPECT_EQ(g.GetShortestRouteLength(0, 4), 4);
    EXPECT_EQ(g.GetShortestRouteLength(0, 1), 1);
    // From a node to itself the route has no edges.
    EXPECT_EQ(g.GetShortestRouteLength(2, 2), 0);
    EXPECT_EQ(g.GetCost(0), 5);
    EXPECT_EQ(g.GetPredecessor(0), 1u);
}

TEST(GraphAlgorithms, ReverseRouteRunsTargetToStart)
{
    CGraphAlgorithms g;
    MakeChain(g, false);
    g.BreadthFirstSearch(1, 0x40000000);

    std::vector<int32_t> route;
    // The route follows predecessors from the target back to the start and includes both. Node
    // numbers are written through the iterator, so the container may hold another integer type.
    g.GetReverseRoute(1, 4, std::back_inserter(route));
    EXPECT_EQ(route, (std::vector<int32_t>{4, 3, 2, 1}));

    std::vector<uint64_t> self;
    // When start and target are the same, the node is written once.
    g.GetReverseRoute(1, 1, std::back_inserter(self));
    EXPECT_EQ(self, (std::vector<uint64_t>{1}));
}

TEST(GraphAlgorithms, ReverseRouteToUnreachedNodeThrows)
{
    CGraphAlgorithms g;
    g.SetNumberOfNodes(3);
    g.AddEdge(0, 1, 1, false);
    g.BreadthFirstSearch(0, 0x40000000);
    std::vector<uint32_t> route;
    // Node 2 was never reached and has no predecessor to follow. The target is written before the
    // throw, so the caller keeps a partial route.
    EXPECT_THROW(g.GetReverseRoute(0, 2, std::back_inserter(route)), CGraphAlgorithms::RouteInfiniteLoop);
    EXPECT_EQ(route, (std::vector<uint32_t>{2}));
}

TEST(GraphAlgorithms, IndicesOutsideTheGraphAreIgnored)
{
    CGraphAlgorithms g;
    g.SetNumberOfNodes(2);
    // The edge to node 9 is dropped without disturbing the valid edge added after it.
    g.AddEdge(0, 9, 1, false);
    g.AddEdge(0, 1, 1, false);
    g.BreadthFirstSearch(0, 0x40000000);
    EXPECT_EQ(g.GetCost(1), 1);
    EXPECT_EQ(g.GetCost(9), CGraphAlgorithms::CostUndef());
    // A start outside the graph reaches nothing, but still clears the earlier costs.
    g.BreadthFirstSearch(7, 0x40000000);
    EXPECT_EQ(g.GetCost(0), CGraphAlgorithms::CostUndef());
}

TEST(GraphAlgorithms, RepeatedSearchesForgetTheLastOne)
{
    CGraphAlgorithms g;
    MakeChain(g, true);
    g.BreadthFirstSearch(0, 0x40000000);
    EXPECT_EQ(g.GetReachedNodes(), (std::vector<uint64_t>{0, 1, 2, 3, 4, 5}));
    g.BreadthFirstSearch(4, 1);
    // The start comes first, then its neighbours in ascending order; the limit of 1 keeps node 2
    // out.
    EXPECT_EQ(g.GetReachedNodes(), (std::vector<uint64_t>{4, 3, 5}));
    EXPECT_EQ(g.GetCost(0), CGraphAlgorithms::CostUndef());
    EXPECT_EQ(g.GetCost(1), CGraphAlgorithms::CostUndef());
    EXPECT_FALSE(g.IsNodeDivivired(1));
    EXPECT_EQ(g.GetCost(3), 1);
    EXPECT_EQ(g.GetPredecessor(5), 4u);
    // A graph that grew between searches.
    g.SetNumberOfNodes(8);
    // The new edge is prepared again before searching. Node 7 is then one step from 5, node 3 is
    // two steps away through 4, and node 6 has no edges.
    g.AddEdge(5, 7, 1, false);
    g.PrepareEdgesForOptimization();
    g.BreadthFirstSearch(5, 2);
    EXPECT_EQ(g.GetCost(7), 1);
    EXPECT_EQ(g.GetCost(3), 2);
    EXPECT_EQ(g.GetCost(6), CGraphAlgorithms::CostUndef());
    g.BreadthFirstSearch(9, 2);
    EXPECT_TRUE(g.GetReachedNodes().empty());
    EXPECT_EQ(g.GetCost(5), CGraphAlgorithms::CostUndef());
}
