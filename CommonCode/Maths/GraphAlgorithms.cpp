/*
 * Holds a graph as one flat edge list and answers step-count questions on it by breadth-first
 * search. Edges are added first, then optionally sorted, which swaps the full scan per node for a
 * binary search. BreadthFirstSearch leaves costs, predecessors and the reached list in the impl
 * object, and the getters read them until the next search replaces them. GetShortestRouteLength
 * works on its own local lists, so it can be called between a search and its getters.
 */
#include "Maths/GraphAlgorithms.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace QorSoftware {

class CGraphAlgorithms_Impl {
public:
    struct CEdge {
        uint64_t source;
        uint64_t target;
        int32_t cost;
        bool operator<(const CEdge& o) const { return source < o.source || (source == o.source && target < o.target); }
    };

    std::vector<CEdge> m_edges;
    bool m_prepared = false;
    std::vector<uint64_t> m_predecessors;
    std::vector<int32_t> m_costs;
    // Doubles as the queue during a search and as the list of entries to reset at the start of the
    // next one.
    std::vector<uint64_t> m_reached; // by the last search, in the order found

    // Calls fn(target) for every edge leaving node; the mode decides the order.
    template <class Fn>
    void ForEachEdge(uint64_t node, uint64_t count, Fn&& fn) const
    {
        // fn returns true to end the walk over the node's edges early.
        auto visit = [&](const CEdge& e) {
            // Targets beyond the node count are outside the graph and are ignored.
            if (e.target != CGraphAlgorithms::NodeUndef() && e.target < count)
                return fn(e.target);
            return false;
        };
        if (m_prepared) {
            // Binary search needs the edges sorted by source. In this mode targets come in
            // ascending order, otherwise in the order added, so among equally short routes the
            // predecessor found can depend on the mode, while costs do not.
            auto it = std::lower_bound(m_edges.begin(), m_edges.end(), node,
                                       [](const CEdge& e, uint64_t n) { return e.source < n; });
            for (; it != m_edges.end() && it->source == node; ++it)
                if (visit(*it))
                    return;
        } else {
            for (const CEdge& e : m_edges)
                if (e.source == node && visit(e))
                    return;
        }
    }
};

CGraphAlgorithms::CGraphAlgorithms() : m_impl(new CGraphAlgorithms_Impl), m_numberOfNodes(0) {}

CGraphAlgorithms::~CGraphAlgorithms() { delete m_impl; }

void CGraphAlgorithms::SetNumberOfNodes(uint64_t count) { m_numberOfNodes = count; }

void CGraphAlgorithms::AddEdge(uint64_t source, uint64_t target, int cost, bool oneWay)
{
    m_impl->m_edges.push_back({source, target, cost});
    if (!oneWay)
        m_impl->m_edges.push_back({target, source, cost});
    // The appended edges break the sort order, so lookups go back to the full scan until the edges
    // are prepared again.
    m_impl->m_prepared = false;
}

void CGraphAlgorithms::PrepareEdgesForOptimization()
{
    auto& edges = m_impl->m_edges;
    std::sort(edges.begin(), edges.end());
    // Needs the sort above, since unique only drops neighbours. Cost is not compared, so which
    // cost survives among duplicates is unspecified.
    edges.erase(std::unique(edges.begin(), edges.end(),
                            [](const auto& a, const auto& b) { return a.source == b.source && a.target == b.target; }),
                edges.end());
    m_impl->m_prepared = true;
}

void CGraphAlgorithms::BreadthFirstSearch(uint64_t start, int depthLimit)
{
    const uint64_t n = m_numberOfNodes;
    auto& costs = m_impl->m_costs;
    auto& predecessors = m_impl->m_predecessors;
    auto& reached = m_impl->m_reached;
    // Only what the last search reached is reset, so a search near its start costs what
    // it visits, not the size of the graph.
    if (costs.size() != n || predecessors.size() != n) {
        costs.assign(n, CostUndef());
        predecessors.assign(n, NodeUndef());
    } else {
        // The sizes match, so every index in the old reached list still fits. The list must be
        // cleared only after this loop.
        for (uint64_t node : reached) {
            costs[node] = CostUndef();
            predecessors[node] = NodeUndef();
        }
    }
    reached.clear();
    if (start >= n)
        return;
    costs[start] = 0;
    reached.push_back(start);
    // The reached list is the queue; nodes at the depth limit are reached but not expanded.
    for (size_t head = 0; head < reached.size(); ++head) {
        const uint64_t node = reached[head];
        // The start is expanded whatever the limit. With limit 2, nodes at cost 1 are expanded and
        // those at cost 2 are recorded but go no further.
        if (head != 0 && costs[node] >= depthLimit)
            continue;
        const int32_t nextCost = costs[node] + 1;
        m_impl->ForEachEdge(node, n, [&](uint64_t t) {
            if (costs[t] == CostUndef() && t != start) {
                costs[t] = nextCost;
                predecessors[t] = node;
                reached.push_back(t);
            }
            return false;
        });
    }
}

const std::vector<uint64_t>& CGraphAlgorithms::GetReachedNodes() const { return m_impl->m_reached; }

int CGraphAlgorithms::GetCost(uint64_t node) const
{
    // Before the first search the list is empty, so every node reads as unreached.
    return node < m_impl->m_costs.size() ? m_impl->m_costs[node] : CostUndef();
}

uint64_t CGraphAlgorithms::GetPredecessor(uint64_t node) const
{
    return node < m_impl->m_predecessors.size() ? m_impl->m_predecessors[node] : NodeUndef();
}

// False for the start as well, which is reached but has no predecessor.
bool CGraphAlgorithms::IsNodeDivivired(uint64_t node) const { return GetPredecessor(node) != NodeUndef(); }

uint64_t CGraphAlgorithms::FindFurthestNode() const
{
    uint64_t best = 0;
    int32_t bestCost = -2147483647;
    const auto& costs = m_impl->m_costs;
    for (size_t i = 0; i < costs.size(); ++i) {
        // Unreached nodes get the initial bestCost and so can't win. The strict comparison keeps
        // the lowest index on a tie, and 0 comes back when nothing was reached.
        const int32_t c = costs[i] == CostUndef() ? -2147483647 : costs[i];
        if (c > bestCost) {
            bestCost = c;
            best = i;
        }
    }
    return best;
}

int CGraphAlgorithms::GetShortestRouteLength(uint64_t start, uint64_t target) const
{
    const uint64_t n = m_numberOfNodes;
    if (start >= n || target >= n)
        return CostUndef();
    // A route from a node to itself has no edges.
    if (start == target)
        return 0;
    std::vector<int32_t> cost(n, CostUndef());
    // 0 is unseen, 2 queued, 1 expanded; only zero or not is ever tested.
    std::vector<int32_t> state(n, 0);
    cost[start] = 0;
    state[start] = 2;
    std::deque<uint64_t> queue{start};
    int result = CostUndef();
    while (!queue.empty() && result == CostUndef()) {
        const uint64_t node = queue.front();
        m_impl->ForEachEdge(node, n, [&](uint64_t t) {
            if (state[t] != 0)
                return false;
            if (t == target) {
                // Nodes leave the queue in order of rising cost, so the first sight of the target
                // gives the shortest length and both loops can stop.
                result = cost[node] + 1;
                return true;
            }
            cost[t] = cost[node] + 1;
            state[t] = 2;
            queue.push_back(t);
            return false;
        });
        queue.pop_front();
        state[node] = 1;
    }
    return result;
}

} // namespace QorSoftware
