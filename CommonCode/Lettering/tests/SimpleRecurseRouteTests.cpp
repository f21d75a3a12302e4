/*
 * Tests a search for a route that visits each node of an undirected graph, passing through nodes
 * again where the links demand it, between a start and an optional end. A route search also hands
 * the graph to the object, and the path finder and the route check then work from it, so several
 * tests run a search first just for that. The remaining tests hold the search to its limits: route
 * length, number of calls, order directives and the budget for path finding. Keeping found paths
 * may save work but must not change an answer.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/SimpleRecurseRoute.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace BaseMathFns {
namespace {

using FontHelperStructures::OrderDirectives;

// A packed triangular connection table from an edge list.
struct Graph {
    int n;
    std::vector<uint8_t> storage;
    // The extra element keeps the storage non-empty even for a graph of no nodes.
    Graph(int nodes, const std::vector<std::pair<int, int>>& edges) : n(nodes), storage(size_t(GetTriArraySize(nodes)) + 1)
    {
        for (const auto& [a, b] : edges)
            storage[size_t(GetTriArrayIndex(a, b))] = 1;
    }
    // The pointer leads into storage, so it is valid only while the Graph lives.
    const bool* table() const { return reinterpret_cast<const bool*>(storage.data()); }
};

Graph Complete(int n)
{
    std::vector<std::pair<int, int>> edges;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            edges.push_back({i, j});
    return Graph(n, edges);
}

std::vector<int> Nodes(const COptimizedArray<int>& a) { return std::vector<int>(a.data, a.data + a.GetCount()); }

TEST(SimpleRecurseRoute, ChainRoutesDirectivesAndLengthLimits)
{
    const Graph chain(3, {{0, 1}, {1, 2}});
    // Node 2 has to come before node 0. A route starting at 0 can still meet this by coming back:
    // in 0, 1, 2, 1, 0 the last 0 follows the 2.
    const OrderDirectives twoBeforeZero{2, 0};
    struct Case {
        const char* name;
        int start, end;
        const OrderDirectives* directives;
        int lengthLimit;
        bool found;
        std::vector<int> route;
    };
    // An end of -1 accepts a route ending at whichever node comes last. The route 1, 0, 1, 2, 1
    // holds five nodes, so a length limit of 4 refuses it and 5 lets it through. A failed search
    // leaves just the start in the route.
    const Case cases[] = {
        {"0 to 2", 0, 2, nullptr, -1, true, {0, 1, 2}},
        {"1 back to 1", 1, 1, nullptr, -1, true, {1, 0, 1, 2, 1}},
        {"no end", 2, -1, nullptr, -1, true, {2, 1, 0}},
        {"directive against the only route", 0, 2, &twoBeforeZero, -1, false, {0}},
        {"directive met by returning", 0, 0, &twoBeforeZero, -1, true, {0, 1, 2, 1, 0}},
        {"same route again not allowed", 1, 1, nullptr, 4, false, {1}},
        {"limit above the route", 1, 1, nullptr, 5, true, {1, 0, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        CSimpleRecurseRoute search;
        COptimizedArray<int> route;
        EXPECT_EQ(search.SimpleRecurseRoute2(&route, c.start, c.end, 3, chain.table(), c.directives,
                                             c.directives ? 1 : 0, c.lengthLimit, 0),
                  c.found)
            << c.name;
        EXPECT_EQ(Nodes(route), c.route) << c.name;
        if (c.found) {
            // The route's own last node is passed, because c.end may be -1.
            EXPECT_TRUE(search.IsValidRoute(c.start, c.route.back(), route.data, route.GetCount())) << c.name;
        }
    }
}

TEST(SimpleRecurseRoute, IsolatedStartsDisconnectedGraphsAndEdgeSizes)
{
    CSimpleRecurseRoute search;
    COptimizedArray<int> route;
    const Graph lonely(3, {{1, 2}});
    EXPECT_FALSE(search.SimpleRecurseRoute2(&route, 0, -1, 3, lonely.table(), nullptr, 0, -1, 0));
    EXPECT_EQ(Nodes(route), (std::vector<int>{0}));
    // Setting lastIndex to -1 empties the array, so the zero-node answer is not read off the
    // previous route.
    route.lastIndex = -1;
    const Graph none(0, {});
    EXPECT_TRUE(search.SimpleRecurseRoute2(&route, -1, -1, 0, none.table(), nullptr, 0, -1, 0));
    EXPECT_EQ(route.GetCount(), 0);
    const Graph one(1, {});
    EXPECT_TRUE(search.SimpleRecurseRoute2(&route, 0, 0, 1, one.table(), nullptr, 0, -1, 0));
    EXPECT_EQ(Nodes(route), (std::vector<int>{0}));
    route.lastIndex = -1;
    // With one node, a start of 3 or an end of 2 is out of range, and the search must fail instead
    // of reading the table there.
    EXPECT_FALSE(search.SimpleRecurseRoute2(&route, 3, -1, 1, one.table(), nullptr, 0, -1, 0));
    EXPECT_FALSE(search.SimpleRecurseRoute2(&route, 0, 2, 1, one.table(), nullptr, 0, -1, 0));

    // 200 nodes: a complete graph routes straight through, a chain from its middle
    // goes out and back.
    const Graph complete = Complete(200);
    route.lastIndex = -1;
    ASSERT_TRUE(search.SimpleRecurseRoute2(&route, 0, 199, 200, complete.table(), nullptr, 0, -1, 10000));
    ASSERT_EQ(route.GetCount(), 200);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(route.data[i], i);
    std::vector<std::pair<int, int>> links;
    for (int i = 0; i + 1 < 200; ++i)
        links.push_back({i, i + 1});
    const Graph chain(200, links);
    route.lastIndex = -1;
    ASSERT_TRUE(search.SimpleRecurseRoute2(&route, 100, -1, 200, chain.table(), nullptr, 0, -1, 10000));
    // 101 nodes from 100 down to 0, then 100 back up to node 100, then 99 from 101 to 199.
    EXPECT_EQ(route.GetCount(), 101 + 100 + 99);
    EXPECT_TRUE(search.IsValidRoute(100, 199, route.data, route.GetCount()));
}

TEST(SimpleRecurseRoute, RunLimitStopsTheSearch)
{
    // Node 7 is joined to nothing: every order of the other nodes fails, which an
    // unbounded search would try one by one.
    std::vector<std::pair<int, int>> edges;
    for (int i = 0; i < 7; ++i)
        for (int j = i + 1; j < 7; ++j)
            edges.push_back({i, j});
    const Graph g(8, edges);
    CSimpleRecurseRoute search;
    COptimizedArray<int> route;
    EXPECT_FALSE(search.SimpleRecurseRoute2(&route, 0, -1, 8, g.table(), nullptr, 0, -1, 1000));
    // Calls are counted before the limit is tested, so the call that passes 1000 is itself
    // counted. Unwinding must not start further calls, or the count would be higher.
    EXPECT_EQ(search.callCount, 1001); // the search ends as soon as the limit is passed
}

TEST(SimpleRecurseRoute, PathFinderNeighboursForcedMovesAndItsBudget)
{
    // The link from 0 to 3 closes the chain into a ring, so opposite nodes have two paths of equal
    // length.
    const Graph chain(4, {{0, 1}, {1, 2}, {2, 3}, {0, 3}});
    CSimpleRecurseRoute search;
    COptimizedArray<int> route;
    // This search gives the object the graph that the path finder calls below rely on.
    ASSERT_TRUE(search.SimpleRecurseRoute2(&route, 0, -1, 4, chain.table(), nullptr, 0, -1, 0));
    COptimizedArray<int> path;
    ASSERT_TRUE(search.RecurseFindPathStart2(&path, 0, 1));
    EXPECT_EQ(Nodes(path), (std::vector<int>{0, 1}));
    // Both 0, 1, 2 and 0, 3, 2 would do; the path through the lower node is expected. The array is
    // not cleared between the calls, so the second path must replace the first.
    ASSERT_TRUE(search.RecurseFindPathStart2(&path, 0, 2));
    EXPECT_EQ(Nodes(path), (std::vector<int>{0, 1, 2}));
    COptimizedArray<int> second;
    // This setup comes before each RecurseFindPathStart here, but RecurseFindPathStart2 is called
    // without it.
    search.SetupDivivirionData();
    ASSERT_TRUE(search.RecurseFindPathStart(&second, 3, 1));
    EXPECT_EQ(Nodes(second), (std::vector<int>{3, 0, 1}));

    // A target cut off from a complete graph of 16 nodes: every simple path from the
    // start (about 10^12) would be tried; the budget ends the search.
    std::vector<std::pair<int, int>> edges;
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j)
            edges.push_back({i, j});
    const Graph cutOff(17, edges);
    route.lastIndex = -1;
    // The result is ignored: node 16 cannot be reached, and the run limit of 1 keeps this call
    // short while it hands over the new graph.
    search.SimpleRecurseRoute2(&route, 0, -1, 17, cutOff.table(), nullptr, 0, -1, 1);
    path.lastIndex = -1;
    EXPECT_FALSE(search.RecurseFindPathStart2(&path, 0, 16));
    EXPECT_EQ(path.GetCount(), 0);
    // The count may overrun the budget by at most the 17 nodes plus one, which leaves room for the
    // search to unwind.
    EXPECT_LE(search.pathSearchSteps, CSimpleRecurseRoute::kPathSearchBudget + 17 + 1);
    search.SetupDivivirionData();
    second.lastIndex = -1;
    EXPECT_FALSE(search.RecurseFindPathStart(&second, 0, 16));
}

TEST(SimpleRecurseRoute, KeptPathsGiveTheRoutesOfFreshSearches)
{
    // Random graphs, grids among them, with and without limits and directives: the
    // routes and answers with kept paths are those of searches run every time.
    std::mt19937 random(86);
    for (int round = 0; round < 40; ++round) {
        const int n = 4 + int(random() % 12);
        std::vector<std::pair<int, int>> edges;
        if (round % 3 == 0) {
            const int columns = 2 + int(random() % 4);
            for (int i = 0; i < n; ++i) {
                // The first test stops a link from running from the end of one row to the start of
                // the next: with 3 columns, 2 % 3 + 1 is 3, so nodes 2 and 3 stay apart. The
                // second matters when the last row is short.
                if (i % columns + 1 < columns && i + 1 < n)
                    edges.push_back({i, i + 1});
                if (i + columns < n)
                    edges.push_back({i, i + columns});
            }
        } else {
            // Graphs made this way may fall apart into pieces, so failed searches are compared as
            // well.
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j)
                    if (random() % 100 < 30)
                        edges.push_back({i, j});
        }
        const Graph g(n, edges);
        // Braces evaluate their values from left to right, which keeps the order of the random
        // draws fixed. The rule is passed on each run, but it counts only when directives is 1.
        const OrderDirectives rule{int(random() % n), int(random() % n)};
        const int start = int(random() % n), end = round % 4 == 0 ? -1 : int(random() % n);
        for (const auto& [lengthLimit, runLimit] : std::vector<std::pair<int, int>>{{-2, 1000}, {n, 500}, {-1, 50}}) {
            for (int directives = 0; directives < 2; ++directives) {
                // New objects for each combination, so that no path kept from an earlier search
                // can carry over.
                CSimpleRecurseRoute kept, fresh;
                fresh.usePathCache = false;
                COptimizedArray<int> a, b;
                const bool foundA = kept.SimpleRecurseRoute2(&a, start, end, n, g.table(), &rule, directives,
                                                             lengthLimit, runLimit);
                const bool foundB = fresh.SimpleRecurseRoute2(&b, start, end, n, g.table(), &rule, directives,
                                                              lengthLimit, runLimit);
                ASSERT_EQ(foundA, foundB) << round;
                EXPECT_EQ(Nodes(a), Nodes(b)) << round;
                // Kept paths must not alter the number of counted calls either, or the run limit
                // would cut the two searches off at different points.
                EXPECT_EQ(kept.callCount, fresh.callCount) << round;
            }
        }
    }
}

TEST(SimpleRecurseRoute, ValidRouteNeedsItsEndsAndLinks)
{
    const Graph chain(3, {{0, 1}, {1, 2}});
    CSimpleRecurseRoute search;
    const int good[] = {0, 1, 2};
    const int jump[] = {0, 2, 1};
    EXPECT_TRUE(search.IsValidRoute(0, 2, good, 3)); // no table yet: ends only
    // Nodes 0 and 2 are not linked, yet the route passes here because there is no table to check
    // the step against; once the search below has supplied one, the same route is refused.
    EXPECT_TRUE(search.IsValidRoute(0, 1, jump, 3));
    COptimizedArray<int> route;
    search.SimpleRecurseRoute2(&route, 0, 2, 3, chain.table(), nullptr, 0, -1, 0);
    EXPECT_TRUE(search.IsValidRoute(0, 2, good, 3));
    EXPECT_FALSE(search.IsValidRoute(0, 1, jump, 3));
    EXPECT_FALSE(search.IsValidRoute(1, 2, good, 3));
    // A count of 0 leaves no ends to compare, so the route is not valid.
    EXPECT_FALSE(search.IsValidRoute(0, 2, good, 0));
}

} // namespace
} // namespace BaseMathFns
