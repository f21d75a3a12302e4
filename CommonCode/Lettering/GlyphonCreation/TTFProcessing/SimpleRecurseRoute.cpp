#include "Lettering/GlyphonCreation/TTFProcessing/SimpleRecurseRoute.h"

#include <algorithm>

namespace BaseMathFns {

bool CSimpleRecurseRoute::SimpleRecurseRoute2(COptimizedArray<int>* routeOut, int start, int end, int n,
                                              const bool* table,
                                              const FontHelperStructures::OrderDirectives* orderDirectives,
                                              int orderDirectiveCount, int lengthBound, int runBound)
{
    if (!routeOut || n < 0 || start >= n || end >= n || (n > 0 && !table))
        return false;
    if (start >= 0)
        routeOut->Add(start);
    routePositions.assign(size_t(n), 0);
    visited.assign(size_t(n), 0);
    endNode = end;
    nodeCount = n;
    route = routeOut;
    connected = table;
    directives = orderDirectives;
    directiveCount = orderDirectives ? std::max(orderDirectiveCount, 0) : 0;
    lengthLimit = lengthBound;
    runLimit = runBound;
    callCount = 0;
    lengthLimitHit = false;
    SetupNodeData();
    return SimpleRecurseFn2(0);
}

void CSimpleRecurseRoute::AllocNodeData(int n)
{
    n = std::max(n, 0);
    nodeLinks.assign(size_t(n), {0, 0});
    visitCounts.assign(size_t(n), 0);
    linkTargets.clear();
    pathStack.clear();
    pathStack.reserve(size_t(n));
    nodeCapacity = n;
    m_pathCache.clear();
}

void CSimpleRecurseRoute::FreeupNodeData()
{
    nodeLinks = {};
    visitCounts = {};
    linkTargets = {};
    pathStack = {};
    nodeCapacity = 0;
    m_pathCache.clear();
}

void CSimpleRecurseRoute::SetupNodeData()
{
    AllocNodeData(nodeCount);
    for (int i = 0; i < nodeCount; ++i) {
        const int first = int(linkTargets.size());
        for (int j = 0; j < nodeCount; ++j)
            if (j != i && Connected(i, j))
                linkTargets.push_back(j);
        nodeLinks[size_t(i)] = {int(linkTargets.size()) - first, first};
    }
}

bool CSimpleRecurseRoute::SimpleRecurseFn2(int depth)
{
    if (runLimit > 0 && callCount++ > runLimit)
        return false;
    if (lengthLimit > 0 && route->lastIndex >= lengthLimit) {
        lengthLimitHit = true;
        return false;
    }
    const bool haveLast = route->lastIndex >= 0;
    const int last = haveLast ? route->data[route->lastIndex] : -1;
    // Nodes already in the route.
    std::vector<uint8_t> inRoute(size_t(nodeCount), 0);
    for (int i = 0; i <= route->lastIndex; ++i)
        inRoute[size_t(route->data[i])] = 1;
    bool anyCandidate = false;
    COptimizedArray<int> path;
    path.GrowToNewSize(kLocalPathRoom);
    for (int p = 0; p < nodeCount; ++p) {
        if (inRoute[size_t(p)])
            continue;
        anyCandidate = true;
        const int before = route->lastIndex;
        if (!haveLast) {
            route->Add(p);
        } else {
            path.lastIndex = -1;
            if (!RecurseFindPathStart2(&path, last, p))
                continue;
            for (int k = 1; k <= path.lastIndex; ++k)
                route->Add(path.data[k]);
        }
        if (SimpleRecurseFn2(depth + 1))
            return true;
        route->lastIndex = before;
        // Past the run limit every later step fails at once, so the remaining
        // candidates (each with its path search) cannot change the answer.
        if (runLimit > 0 && callCount > runLimit)
            return false;
    }
    if (anyCandidate)
        return false;

    // Every node is in the route: complete and check it.
    const int before = route->lastIndex;
    if (endNode >= 0 && endNode != last) {
        path.lastIndex = -1;
        if (!haveLast || !RecurseFindPathStart2(&path, last, endNode))
            return false;
        for (int k = 1; k <= path.lastIndex; ++k)
            route->Add(path.data[k]);
    }
    for (int i = 0; i <= route->lastIndex; ++i)
        routePositions[size_t(route->data[i])] = i;
    for (int d = 0; d < directiveCount; ++d) {
        const auto& rule = directives[d];
        if (rule.first < 0 || rule.second < 0 || rule.first >= nodeCount || rule.second >= nodeCount ||
            routePositions[size_t(rule.first)] >= routePositions[size_t(rule.second)]) {
            route->lastIndex = before;
            return false;
        }
    }
    if (lengthLimit < 0 || route->lastIndex < lengthLimit)
        return true;
    lengthLimitHit = true;
    route->lastIndex = before;
    return false;
}

void CSimpleRecurseRoute::PushPath(int node)
{
    pathStack.push_back(node);
    ++visitCounts[size_t(node)];
    pathLength = int(pathStack.size());
    ++pathSearchSteps;
}

void CSimpleRecurseRoute::PopPath()
{
    --visitCounts[size_t(pathStack.back())];
    pathStack.pop_back();
    pathLength = int(pathStack.size());
}

bool CSimpleRecurseRoute::RecurseFindPathStart2(COptimizedArray<int>* path, int from, int to)
{
    pathLength = 0;
    if (!path || from < 0 || to < 0 || from >= nodeCapacity || to >= nodeCapacity)
        return false;
    const auto [count, first] = nodeLinks[size_t(from)];
    for (int k = 0; k < count; ++k)
        if (linkTargets[size_t(first + k)] == to) {
            path->lastIndex = -1;
            path->Add(from);
            path->Add(to);
            return true;
        }
    const long long key = (long long)from * nodeCapacity + to;
    if (usePathCache) {
        const auto known = m_pathCache.find(key);
        if (known != m_pathCache.end()) {
            if (!known->second.found)
                return false;
            path->lastIndex = -1;
            path->Add(known->second.nodes.data(), int(known->second.nodes.size()));
            return true;
        }
    }
    std::fill(visitCounts.begin(), visitCounts.end(), 0);
    pathStack.clear();
    pathSearchSteps = 0;
    PushPath(from);
    pathTarget = to;
    const bool found = GetUniqueRoute();
    if (usePathCache)
        m_pathCache[key] = {found, found ? pathStack : std::vector<int>{}};
    if (!found)
        return false;
    path->lastIndex = -1;
    path->Add(pathStack.data(), int(pathStack.size()));
    return true;
}

bool CSimpleRecurseRoute::GetUniqueRoute()
{
    // The depth-first search with forced moves taken in place and a frame for each
    // branching node, kept on a heap stack so long paths cannot exhaust the call stack.
    std::vector<Frame>& frames = m_frames;
    frames.clear();
    const long budget = kPathSearchBudget + nodeCapacity;
    const auto unvisitedNeighbours = [this](int node, int* out) {
        const auto [count, first] = nodeLinks[size_t(node)];
        int found = 0;
        for (int k = 0; k < count && found < kMaxBranches; ++k) {
            const int target = linkTargets[size_t(first + k)];
            if (visitCounts[size_t(target)] == 0)
                out[found++] = target;
        }
        return found;
    };
    bool entering = true;
    frames.emplace_back();
    while (!frames.empty()) {
        if (pathSearchSteps > budget)
            return false;
        if (entering) {
            if (pathStack.back() == pathTarget)
                return true;
            Frame& f = frames.back();
            bool branch = false;
            while (nodeLinks[size_t(pathStack.back())].first > 0) {
                const int found = unvisitedNeighbours(pathStack.back(), f.candidates);
                if (found == 0)
                    break;
                if (found == 1) {
                    PushPath(f.candidates[0]);
                    ++f.pushed;
                    if (pathStack.back() == pathTarget)
                        return true;
                    if (pathSearchSteps > budget)
                        return false;
                    continue;
                }
                f.count = found;
                f.next = 1;
                branch = true;
                break;
            }
            if (!branch) {
                for (; f.pushed > 0; --f.pushed)
                    PopPath();
                frames.pop_back();
                entering = false;
                continue;
            }
            PushPath(f.candidates[0]);
            frames.emplace_back();
            continue;
        }
        // A branch failed: take it back and try the next one.
        Frame& f = frames.back();
        PopPath();
        if (f.next < f.count) {
            PushPath(f.candidates[f.next++]);
            frames.emplace_back();
            entering = true;
            continue;
        }
        for (; f.pushed > 0; --f.pushed)
            PopPath();
        frames.pop_back();
    }
    return false;
}

void CSimpleRecurseRoute::AllocDiviviredArrays(int n)
{
    connections.clear();
    connections.resize(size_t(std::max(n, 0)));
    for (auto& list : connections)
        list.GrowToNewSize(kLocalPathRoom);
}

void CSimpleRecurseRoute::SetupDivivirionData()
{
    AllocDiviviredArrays(nodeCount);
    for (int i = 0; i < nodeCount; ++i)
        for (int j = 0; j < nodeCount; ++j)
            if (j != i && connected && Connected(i, j))
                connections[size_t(i)].Add(j);
}

bool CSimpleRecurseRoute::RecurseFindPathStart(COptimizedArray<int>* path, int start, int end)
{
    if (!path || start < 0 || end < 0 || start >= int(connections.size()) || end >= int(connections.size()))
        return false;
    path->Add(start);
    visited.assign(connections.size(), 0);
    searchDepth = 0;
    searchPath = path;
    searchStart = start;
    searchEnd = end;
    pathSearchSteps = 0;
    return RecurseFindPath();
}

bool CSimpleRecurseRoute::RecurseFindPath()
{
    const int last = searchPath->data[searchPath->lastIndex];
    if (last == searchEnd)
        return true;
    ++searchDepth;
    const COptimizedArray<int>& list = connections[size_t(last)];
    for (int k = 0; k < list.GetCount(); ++k) {
        const int node = list.data[k];
        if (visited[size_t(node)])
            continue;
        if (++pathSearchSteps > kPathSearchBudget + long(connections.size()))
            break;
        searchPath->Add(node);
        visited[size_t(node)] = 1;
        if (node == searchEnd || RecurseFindPath()) {
            --searchDepth;
            return true;
        }
        visited[size_t(node)] = 0;
        --searchPath->lastIndex;
    }
    --searchDepth;
    return false;
}

bool CSimpleRecurseRoute::IsValidRoute(int start, int end, const int* routeNodes, int count) const
{
    if (!routeNodes || count < 1 || routeNodes[0] != start || routeNodes[count - 1] != end)
        return false;
    if (!connected)
        return true;
    for (int i = 0; i + 1 < count; ++i)
        if (!Connected(routeNodes[i], routeNodes[i + 1]))
            return false;
    return true;
}

} // namespace BaseMathFns
