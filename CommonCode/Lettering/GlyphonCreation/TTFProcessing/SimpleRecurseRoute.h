#pragma once
// Exhaustive route search over a small undirected graph: a route visits every node at
// least once, passing again through visited nodes to reach new ones, optionally tied
// to start and end nodes, bounded in length and in search steps, and ordered by
// directives. The first route in a fixed order of preference is returned, not the
// shortest; callers shorten by asking again with a lower length limit.
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/OptimizedArray.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace FontHelperStructures {

// Node first must last occur in the route before node second last occurs.
struct OrderDirectives {
    int first = 0;
    int second = 0;
};

} // namespace FontHelperStructures

namespace BaseMathFns {

class CSimpleRecurseRoute : public CBaseMathClass {
public:
    // Neighbours tried per branching node of the path finder.
    static constexpr int kMaxBranches = 50;
    // Nodes the path finder may push in one search, beyond one push per node of the
    // graph; past it the search finds no path, so graphs whose simple paths are
    // legion cannot hang the caller.
    static constexpr long kPathSearchBudget = 20000;
    static constexpr int kLocalPathRoom = 100;

    int callCount = 0;
    // Per node: its number of neighbours and the index of the first in linkTargets.
    std::vector<std::pair<int, int>> nodeLinks;
    std::vector<int> linkTargets;
    std::vector<int> pathStack;
    std::vector<int> visitCounts;
    int pathLength = 0;
    int pathTarget = -1;
    int nodeCapacity = 0;
    COptimizedArray<int>* route = nullptr;
    std::vector<COptimizedArray<int>> connections;
    std::vector<int> visited;
    COptimizedArray<int>* searchPath = nullptr;
    int searchStart = -1;
    int searchEnd = -1;
    int searchDepth = 0;
    int nodeCount = 0;
    int endNode = -1;
    int lengthLimit = -1;
    const bool* connected = nullptr;
    const FontHelperStructures::OrderDirectives* directives = nullptr;
    int directiveCount = 0;
    int runLimit = 0;
    std::vector<int> routePositions;
    // Nodes pushed by the path finder in its current search.
    long pathSearchSteps = 0;
    // Whether the last search turned a route away for its length: if not, a higher
    // length limit would run the very same search.
    bool lengthLimitHit = false;
    // A path search depends on its two ends and the node links alone, so its answer
    // is kept until the links are set up again; off, every search is run (the oracle).
    bool usePathCache = true;

    CSimpleRecurseRoute() = default;
    ~CSimpleRecurseRoute() override = default;

    // False for a start or end beyond the nodes.
    bool SimpleRecurseRoute2(COptimizedArray<int>* route, int start, int end, int n, const bool* table,
                             const FontHelperStructures::OrderDirectives* directives, int directiveCount,
                             int lengthLimit, int runLimit);
    void SetupNodeData();
    void AllocNodeData(int n);
    void FreeupNodeData();
    bool SimpleRecurseFn2(int depth);
    // A path of distinct nodes from `from` to `to` through the node links.
    bool RecurseFindPathStart2(COptimizedArray<int>* path, int from, int to);
    bool GetUniqueRoute();

    bool RecurseFindPathStart(COptimizedArray<int>* path, int start, int end);
    bool RecurseFindPath();
    void SetupDivivirionData();
    void AllocDiviviredArrays(int n);

    bool IsValidRoute(int start, int end, const int* route, int count) const;

private:
    struct Frame {
        int candidates[kMaxBranches];
        int count = 0;
        int next = 0;
        int pushed = 0; // forced moves made by this frame
    };
    std::vector<Frame> m_frames;
    struct CachedPath {
        bool found = false;
        std::vector<int> nodes;
    };
    std::unordered_map<long long, CachedPath> m_pathCache;

    bool Connected(int i, int j) const { return connected[GetTriArrayIndex(i, j)]; }
    void PushPath(int node);
    void PopPath();
};

} // namespace BaseMathFns
