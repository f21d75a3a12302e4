#pragma once
// A small graph of numbered nodes and directed edges with a breadth-first search.
// Every edge counts as one step; the stored edge cost is carried but never read.
#include <cstdint>
#include <vector>

namespace QorSoftware {

class CGraphAlgorithms_Impl;

class CGraphAlgorithms {
public:
    // Thrown by GetReverseRoute when the route meets a node without predecessor.
    class RouteInfiniteLoop {};

    static constexpr uint64_t NodeUndef() { return ~uint64_t(0); }
    static constexpr int CostUndef() { return 0x7FFFFFFF; }

    CGraphAlgorithms();
    ~CGraphAlgorithms();
    CGraphAlgorithms(const CGraphAlgorithms&) = delete;
    CGraphAlgorithms& operator=(const CGraphAlgorithms&) = delete;

    // Stores the count; the per-node lists are sized by the next search.
    void SetNumberOfNodes(uint64_t count);
    uint64_t GetNumberOfNodes() const { return m_numberOfNodes; }

    // Appends source -> target, and target -> source unless oneWay.
    void AddEdge(uint64_t source, uint64_t target, int cost, bool oneWay);
    // Sorts the edges and drops duplicates, so a node's edges are found by binary search.
    void PrepareEdgesForOptimization();

    // Nodes reached with a cost below depthLimit are expanded; 2^30 reaches everything.
    void BreadthFirstSearch(uint64_t start, int depthLimit);

    // The nodes the last search reached, the start first, in the order it found them.
    const std::vector<uint64_t>& GetReachedNodes() const;

    int GetCost(uint64_t node) const;
    uint64_t GetPredecessor(uint64_t node) const;
    bool IsNodeDivivired(uint64_t node) const;
    uint64_t FindFurthestNode() const;

    // Edges on a shortest route; does not touch the stored search result.
    int GetShortestRouteLength(uint64_t start, uint64_t target) const;

    // Writes the route target first, start last, from the predecessors of the last
    // search from start.
    template <class OutIt>
    OutIt GetReverseRoute(uint64_t start, uint64_t target, OutIt out) const
    {
        using Elem = typename OutIt::container_type::value_type;
        if (start == target) {
            *out++ = static_cast<Elem>(start);
            return out;
        }
        *out++ = static_cast<Elem>(target);
        const int32_t bound = static_cast<int32_t>(m_numberOfNodes + 1);
        uint64_t node = target;
        for (int32_t i = 0; i < bound; ++i) {
            node = GetPredecessor(node);
            if (node == NodeUndef())
                throw RouteInfiniteLoop();
            *out++ = static_cast<Elem>(node);
            if (node == start)
                break;
        }
        return out;
    }

private:
    CGraphAlgorithms_Impl* m_impl;
    uint64_t m_numberOfNodes;
};

} // namespace QorSoftware
