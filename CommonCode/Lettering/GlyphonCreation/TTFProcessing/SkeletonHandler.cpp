/*
 * Turns a set of thinned grid points into paths and the junctions where path ends touch, and can
 * reduce these to a single line. A path is a list of indices into the points; a junction holds
 * path numbers with an end mark, plus pointers into the path and point storage. CalculatePaths
 * rebuilds it all: neighbours are recorded, ends and branch points picked, paths traced between
 * them, and touching path ends gathered into junctions. Deleting points renumbers the rest, so the
 * paths have to be traced again afterwards, and junction pointers have to be relinked when the
 * storage under them changes.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonHandler.h"

#include "Lettering/GlyphonCreation/TTFProcessing/PiecewiseBSpline.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SimpleRecurseRoute.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <unordered_map>

namespace BaseMathFns {

namespace {

// Packs both coordinates into one key. The casts through uint32_t keep a negative y from spreading
// its sign bits over the half that holds x.
uint64_t CellKey(int x, int y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

// Path states while tracing.
constexpr uint8_t kFree = 0, kUsed = 1, kJunction = 2;

} // namespace

// ---- junctions ----------------------------------------------------------------------

CSkeletonIntersections::CSkeletonIntersections()
{
    // The three arrays run in parallel: the same position in each describes one path end, so they
    // have to grow together, as Add does.
    paths.GrowToNewSize(kReserved);
    pathEnds.GrowToNewSize(kReserved);
    pathIndices.GrowToNewSize(kReserved);
}

bool CSkeletonIntersections::Find(int pathIndex, int end) const
{
    for (int i = 0; i < pathIndices.GetCount(); ++i)
        if (pathIndices.data[i] == pathIndex && pathEnds.data[i] == end)
            return true;
    return false;
}

// Matches by pointer, so it finds nothing for entries still added with a null path; those get
// their pointers in RelinkIntersections.
bool CSkeletonIntersections::Find(const CSkeletonPaths* path, int end) const
{
    for (int i = 0; i < paths.GetCount(); ++i)
        if (paths.data[i] == path && pathEnds.data[i] == end)
            return true;
    return false;
}

// Refuses an end the junction already holds. The pointer test is skipped for a null path, since
// otherwise two different paths added with null and the same end mark would count as duplicates.
bool CSkeletonIntersections::Add(CSkeletonPaths* path, int pathIndex, int end)
{
    if (Find(pathIndex, end) || (path && Find(path, end)))
        return false;
    paths.Add(path);
    pathEnds.Add(end);
    pathIndices.Add(pathIndex);
    return true;
}


// pointIndex counts in the handler's points, not along a path, and is not range checked. A
// junction that has not been linked gives the origin.
PointI CSkeletonIntersections::GetPointOnPath(int /*unused*/, int pointIndex) const
{
    return points ? points[pointIndex] : PointI{};
}

// Gives the chord from position q to a point further along the path, not normalized. The reach is
// 4 positions from the start and 2 elsewhere, cut at the last point: on a path of 10 points q = 0
// spans 0 to 4, q = 8 spans 8 to 9, and q = 9 gives a zero vector.
CBaseMathVector CSkeletonIntersections::GetDirectionOnPath(int entry, int q) const
{
    const CSkeletonPaths* path = entry >= 0 && entry < paths.GetCount() ? paths.data[entry] : nullptr;
    if (!path || !points || q < 0 || size_t(q) >= path->pointIndices.size())
        return {};
    const int last = int(path->pointIndices.size()) - 1;
    const int reached = std::min(last, q + (q == 0 ? 4 : 2));
    auto it = path->pointIndices.begin();
    std::advance(it, q);
    const PointI from = points[*it];
    std::advance(it, reached - q);
    const PointI to = points[*it];
    return {double(to.x - from.x), double(to.y - from.y)};
}

// An end mark of 1 says that the path's first point lies at the junction. nearEnd picks the point
// at the junction, otherwise the opposite end is returned: mark -1 with nearEnd false gives the
// first point.
CBaseMathPoint CSkeletonIntersections::GetPointOnLineEnds(int entry, bool nearEnd) const
{
    const CSkeletonPaths* path = entry >= 0 && entry < paths.GetCount() ? paths.data[entry] : nullptr;
    if (!path || !points || path->pointIndices.empty())
        return {};
    const bool first = (pathEnds.data[entry] == 1) == nearEnd;
    const PointI p = points[first ? path->pointIndices.front() : path->pointIndices.back()];
    return {double(p.x), double(p.y)};
}

// For three or more entries this is the mean of the near ends of the first three; further entries
// do not shift it.
CBaseMathPoint CSkeletonIntersections::GetIntersectionPoint() const
{
    CBaseMathPoint sum;
    const int n = std::min(3, GetCount());
    for (int e = 0; e < n; ++e) {
        const CBaseMathPoint p = GetPointOnLineEnds(e, true);
        sum.x += p.x;
        sum.y += p.y;
    }
    // The serif test asks only of junctions of three ends or more.
    if (n > 0)
        sum = {sum.x / 3, sum.y / 3};
    return sum;
}

// ---- points and neighbours ------------------------------------------------------

CSkeletonHandler& CSkeletonHandler::operator=(const CSkeletonHandler& other)
{
    // Assigning a vector from its own range is not allowed, so self-assignment has to leave here.
    if (this == &other)
        return *this;
    // Copies just the counted points, since the clean-up steps lower pointCount without shrinking
    // the vector.
    points.assign(other.points.begin(), other.points.begin() + other.pointCount);
    pointCount = other.pointCount;
    pointCapacity = other.pointCount;
    maxPointsPerRow = other.maxPointsPerRow;
    paths.assign(other.paths.begin(), other.paths.begin() + other.pathCount);
    pathCount = other.pathCount;
    intersections.assign(other.intersections.begin(), other.intersections.begin() + other.intersectionCount);
    intersectionCount = other.intersectionCount;
    // The copied junctions still point into the other handler's points and paths; without this
    // they would dangle once that handler changes or goes away.
    RelinkIntersections();
    connections.clear();
    return *this;
}

// Rebuilds every raw pointer from the stored path numbers, which stay valid when vectors move. It
// has to run after points or paths get new storage; a number outside the current paths becomes a
// null pointer.
void CSkeletonHandler::RelinkIntersections()
{
    for (CSkeletonIntersections& j : intersections) {
        j.points = points.data();
        for (int i = 0; i < j.GetCount(); ++i) {
            const int p = j.pathIndices.data[i];
            j.paths.data[i] = p >= 0 && p < pathCount ? &paths[size_t(p)] : nullptr;
        }
    }
}

// source must not lie inside this handler's own points, because they are cleared before the copy.
// Paths and junctions are left as they were until CalculatePaths replaces them.
void CSkeletonHandler::SetupPoints(const PointI* source, int n, int maxPerRow)
{
    CleanUp();
    if (n > 0 && source) {
        points.assign(source, source + n);
        pointCount = pointCapacity = n;
    }
    maxPointsPerRow = maxPerRow;
}

// Makes room for n points but leaves pointCount at 0, so the slots do not take part in anything
// until the count is raised.
void CSkeletonHandler::AllocatePoints(int n)
{
    CleanUp();
    points.assign(size_t(std::max(n, 0)), PointI{});
    pointCapacity = std::max(n, 0);
}

void CSkeletonHandler::CleanUp()
{
    points.clear();
    pointCount = 0;
    pointCapacity = 0;
}

// Junctions go together with the paths because they hold pointers into them.
void CSkeletonHandler::CleanUpPaths()
{
    intersections.clear();
    intersectionCount = 0;
    paths.clear();
    pathCount = 0;
}

void CSkeletonHandler::Copy(const CSkeletonPaths* source, int n)
{
    paths.clear();
    pathCount = 0;
    if (!source || n <= 0)
        return;
    paths.assign(source, source + n);
    pathCount = n;
    // The paths now sit in new storage, so junctions already present are pointed at it by path
    // number.
    RelinkIntersections();
}

// The copied junctions keep the pointers of their source until RelinkIntersections runs. The path
// version of Copy does that when it has paths to copy, so junctions go first and paths second.
void CSkeletonHandler::Copy(const CSkeletonIntersections* source, int n)
{
    intersections.clear();
    intersectionCount = 0;
    if (!source || n <= 0)
        return;
    intersections.assign(source, source + n);
    intersectionCount = n;
}

// Tests every other point, without the row window, and returns the full count. out may be null for
// counting alone; otherwise it needs room for as many as pointCount - 1 indexes, which come in
// ascending order.
int CSkeletonHandler::GetDiviviredPoints(int i, int* out) const
{
    if (pointCount <= 0 || i < 0 || i >= pointCount)
        return 0;
    int n = 0;
    for (int j = 0; j < pointCount; ++j)
        if (j != i && AreNeighbours(points[size_t(i)], points[size_t(j)])) {
            if (out)
                out[n] = j;
            ++n;
        }
    return n;
}

// Relies on the points being ordered row by row. With at most 5 points in a row the reach is 9:
// from index 10, the first of its row, the last point of the next row can be index 19. A negative
// row size means no known order, and everything is scanned.
void CSkeletonHandler::PointTestValues(int i, int& from, int& to) const
{
    if (maxPointsPerRow < 0) {
        from = 0;
        to = pointCount - 1;
        return;
    }
    const int reach = 2 * maxPointsPerRow - 1;
    from = std::max(0, i - reach);
    to = std::min(pointCount - 1, i + reach);
}

// Stops once the record is full, so a crowded point keeps its lowest-numbered neighbours. i must
// be a valid point index.
void CSkeletonHandler::GetDiviviredPoints(int i, PointDivivirion* out) const
{
    if (!out)
        return;
    out->count = 0;
    int from = 0, to = -1;
    PointTestValues(i, from, to);
    for (int j = from; j <= to && out->count < kMaxRecordedNeighbours; ++j)
        if (j != i && AreNeighbours(points[size_t(i)], points[size_t(j)]))
            out->neighbours[out->count++] = j;
}

CSkeletonHandler::NeighbourLists CSkeletonHandler::AllNeighbours() const
{
    // The points sorted by cell give each point's neighbours, the points of the nine
    // cells around it, as the full scan finds them, without comparing every pair.
    const size_t n = size_t(std::max(pointCount, 0));
    std::vector<std::pair<uint64_t, int>> byCell(n);
    for (size_t i = 0; i < n; ++i)
        byCell[i] = {CellKey(points[i].x, points[i].y), int(i)};
    std::sort(byCell.begin(), byCell.end());
    const auto keyLess = [](const std::pair<uint64_t, int>& a, uint64_t key) { return a.first < key; };
    NeighbourLists all;
    // Neighbours of point i lie in list from start[i] up to start[i + 1]; the extra entry closes
    // the last point's stretch.
    all.start.resize(n + 1);
    all.list.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        all.start[i] = int(all.list.size());
        const PointI& p = points[i];
        // The centre cell is visited too, so two points at the same position count as neighbours
        // of each other; only the point itself is left out.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint64_t key = CellKey(p.x + dx, p.y + dy);
                for (auto it = std::lower_bound(byCell.begin(), byCell.end(), key, keyLess);
                     it != byCell.end() && it->first == key; ++it)
                    if (it->second != int(i))
                        all.list.push_back(it->second);
            }
        // The cells are visited by position, so the indexes come out mixed. SetupDivivirionsArray
        // stops at the first index past its window and needs them ascending.
        std::sort(all.list.begin() + all.start[i], all.list.end());
    }
    all.start[n] = int(all.list.size());
    return all;
}

// Gives the full number of neighbours, not capped as in the records. The values are written
// straight into data, so lastIndex is set by hand at the end; with no points it stays -1, an empty
// array.
void CSkeletonHandler::GetAllPointDivivirivity(COptimizedArray<int>& counts) const
{
    counts.lastIndex = -1;
    counts.growBy = COptimizedArray<int>::kDefaultGrowBy;
    counts.GrowToNewSize(pointCount);
    const auto all = AllNeighbours();
    for (int i = 0; i < pointCount; ++i)
        counts.data[i] = int(all[size_t(i)].size());
    counts.lastIndex = pointCount - 1;
}

void CSkeletonHandler::SetupDivivirionsArray()
{
    // The grid's neighbour lists in index order, kept to each point's scan window, are
    // the records the window scan makes; a long row no longer widens every scan.
    const auto all = AllNeighbours();
    connections.assign(size_t(pointCount), PointDivivirion{});
    for (int i = 0; i < pointCount; ++i) {
        int from = 0, to = -1;
        PointTestValues(i, from, to);
        PointDivivirion& r = connections[size_t(i)];
        for (const int j : all[size_t(i)]) {
            // In an ascending list nothing after an index past the window can qualify, whereas one
            // before the window is merely skipped.
            if (j > to || r.count == kMaxRecordedNeighbours)
                break;
            if (j >= from)
                r.neighbours[r.count++] = j;
        }
    }
}

// Compares a windowed record with the full scan, so it fails when the window missed a neighbour or
// the point has more of them than a record can hold. Equal counts are checked first, which keeps
// the comparison inside the record.
bool CSkeletonHandler::CheckDivivirionTest(int i, const PointDivivirion* record) const
{
    if (!record)
        return false;
    std::vector<int> all(size_t(std::max(pointCount, 0)));
    const int n = GetDiviviredPoints(i, all.data());
    if (n != record->count)
        return false;
    for (int k = 0; k < n; ++k)
        if (all[size_t(k)] != record->neighbours[k])
            return false;
    return true;
}

// ---- nodes ------------------------------------------------------------------------

int CSkeletonHandler::ObtainNodes(DeterminedNodes* out)
{
    // Points with one neighbour are path ends and go straight to out; points with three or more
    // are branch candidates, and each cluster of touching candidates is thinned to a few. Points
    // with none or two yield no node. A point is written at most once, so room for pointCount
    // nodes is enough.
    const auto all = AllNeighbours();
    int count = 0;
    std::vector<DeterminedNodes> candidates;
    for (int i = 0; i < pointCount; ++i) {
        const int n = int(all[size_t(i)].size());
        if (n == 1)
            out[count++] = DeterminedNodes{i, 1, false};
        else if (n >= 3)
            candidates.push_back(DeterminedNodes{i, n, false});
    }
    // Leads from a point index back to its candidate, with -1 for points that are not candidates.
    std::vector<int> candidateOf(size_t(pointCount), -1);
    for (size_t c = 0; c < candidates.size(); ++c)
        candidateOf[size_t(candidates[c].pointIndex)] = int(c);

    // Clusters grow by scans over the candidates in order, each adding every
    // candidate next to a member at the time it is scanned. A scan is replayed with a
    // heap: the candidates known to touch a member, taken in order, each one's later
    // neighbours joining the same scan and its earlier ones waiting for the next.
    for (size_t first = 0; first < candidates.size(); ++first) {
        if (candidates[first].grouped)
            continue;
        // The cluster keeps pointers into candidates, so that vector must not grow from here on.
        COptimizedArray<DeterminedNodes*> cluster;
        cluster.GrowToNewSize(kReserved);
        std::vector<int> pending;
        const auto join = [&](int c, std::priority_queue<int, std::vector<int>, std::greater<int>>& scan) {
            candidates[size_t(c)].grouped = true;
            cluster.Add(&candidates[size_t(c)]);
            for (const int j : all[size_t(candidates[size_t(c)].pointIndex)]) {
                const int k = candidateOf[size_t(j)];
                if (k < 0 || candidates[size_t(k)].grouped)
                    continue;
                if (k > c)
                    scan.push(k);
                else
                    pending.push_back(k);
            }
        };
        std::priority_queue<int, std::vector<int>, std::greater<int>> scan;
        join(int(first), scan);
        // The seed's own scan sees all its neighbours.
        for (const int k : pending)
            scan.push(k);
        pending.clear();
        // The order of the members matters, because later choices break ties by it. Say candidate
        // 0 touches 4, and 4 touches 2 and 6: the seed's scan queues 4, joining 4 queues 6 in the
        // same scan and leaves 2 for the next, so the cluster reads 0, 4, 6, 2.
        while (!scan.empty()) {
            while (!scan.empty()) {
                const int c = scan.top();
                scan.pop();
                // Several members may have queued the same candidate; after the first time it is
                // taken, the rest are ignored.
                if (!candidates[size_t(c)].grouped)
                    join(c, scan);
            }
            for (const int k : pending)
                if (!candidates[size_t(k)].grouped)
                    scan.push(k);
            pending.clear();
        }
        GetNodesFromNodeGrouping(&cluster, out, count);
    }
    return count;
}

// A choice is good when each member left out touches exactly one chosen member, so every leftover
// belongs to a single node. chosen holds s cluster positions in ascending order, since it is
// walked in step with the members. Chosen members are not tested against each other and may touch.
bool CSkeletonHandler::IsGoodGroupChoice(COptimizedArray<DeterminedNodes*>* cluster, const int* chosen, int s,
                                         int* score) const
{
    const int n = cluster->GetCount();
    const auto at = [&](int m) { return points[size_t(cluster->data[m]->pointIndex)]; };
    int c = 0;
    for (int m = 0; m < n; ++m) {
        if (c < s && chosen[c] == m) {
            ++c;
            continue;
        }
        // Counting stops at two, as that already rules the choice out.
        int touching = 0;
        for (int k = 0; k < s && touching < 2; ++k)
            touching += AreNeighbours(at(m), at(chosen[k])) && m != chosen[k];
        if (touching != 1)
            return false;
    }
    // The score adds the squared distances between successive chosen members, so a wider spread
    // scores higher. A choice of one scores 0.
    if (score) {
        int sum = 0;
        for (int k = 0; k + 1 < s; ++k) {
            const PointI a = at(chosen[k]), b = at(chosen[k + 1]);
            sum += (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
        }
        *score = sum;
    }
    return true;
}

// Reduces a cluster to its smallest good choice, the most spread-out one of that size. If no size
// gives a good choice, the cluster adds no node.
void CSkeletonHandler::GetNodesFromNodeGrouping(COptimizedArray<DeterminedNodes*>* cluster, DeterminedNodes* out,
                                                int& outCount)
{
    const int n = cluster ? cluster->GetCount() : 0;
    if (n == 0)
        return;
    const int maxSize = std::min(n - 1, kMaxChoiceSize) - 1;
    // All the choices the sizes allow, counted before any is tried.
    long tries = 0;
    // Builds the number of ways to choose s of n step by step; each division is exact because
    // every partial result is itself such a number. For n = 6 and s = 3: 6, then 6 * 5 / 2 = 15,
    // then 15 * 4 / 3 = 20. Both loops stop soon after passing the limit, which also keeps the
    // product from running away.
    for (int s = 1; s <= maxSize && tries <= kMaxGroupChoices; ++s) {
        long choices = 1;
        for (int k = 0; k < s && choices <= kMaxGroupChoices; ++k)
            choices = choices * (n - k) / (k + 1);
        tries += choices;
    }
    // Clusters of one or two, and those with too many choices to try, are represented by their
    // first member.
    if (n <= 2 || tries > kMaxGroupChoices) {
        out[outCount++] = *cluster->data[0];
        return;
    }
    std::vector<int> chosen, best;
    for (int s = 1; s <= maxSize; ++s) {
        chosen.resize(size_t(s));
        for (int k = 0; k < s; ++k)
            chosen[size_t(k)] = k;
        int bestScore = -1;
        best.clear();
        for (;;) {
            int score = 0;
            // Only a higher score replaces the best, so the first of equal choices in
            // lexicographic order stays.
            if (IsGoodGroupChoice(cluster, chosen.data(), s, &score) && (best.empty() || score > bestScore)) {
                best = chosen;
                bestScore = score;
            }
            // The next choice in lexicographic order.
            int k = s - 1;
            // Finds the last position that can still move up. With n = 5 and s = 3, the choice 0,
            // 3, 4 has its last two at their highest values, so the first moves to 1 and the
            // others restart right behind it: 1, 2, 3.
            while (k >= 0 && chosen[size_t(k)] == n - s + k)
                --k;
            if (k < 0)
                break;
            ++chosen[size_t(k)];
            for (int j = k + 1; j < s; ++j)
                chosen[size_t(j)] = chosen[size_t(j - 1)] + 1;
        }
        // Sizes are tried upwards, so the first one with a good choice ends the search.
        if (!best.empty()) {
            for (const int m : best)
                out[outCount++] = *cluster->data[m];
            return;
        }
    }
}

// ---- tracing ----------------------------------------------------------------------

bool CSkeletonHandler::FindSpecialCasePath(COptimizedArray<int>& route, int start, const DeterminedNodes* nodes,
                                           int nodeCount)
{
    // Handles a blob, where points have three or more neighbours and a simple walk cannot tell the
    // way. The blob is flooded from start, has to contain exactly two nodes, and is then searched
    // for a route between them. On failure route is left unchanged.
    if (start < 0 || start >= pointCount)
        return false;
    // Uses the records while ObtainPaths4 has them set up, and otherwise works out each one when
    // asked.
    const auto record = [this](int i) {
        if (connections.size() == size_t(pointCount))
            return connections[size_t(i)];
        PointDivivirion r;
        GetDiviviredPoints(i, &r);
        return r;
    };
    std::vector<int> positionOf(size_t(pointCount), -1);
    std::vector<int> region;
    std::deque<int> queue{start};
    while (!queue.empty()) {
        const int v = queue.front();
        queue.pop_front();
        // A point can be queued by several neighbours before its turn comes, so one already placed
        // is skipped.
        if (positionOf[size_t(v)] >= 0)
            continue;
        const PointDivivirion r = record(v);
        // Points with fewer neighbours bound the region. If start itself is one, the region stays
        // empty and the node test below fails.
        if (r.count < 3)
            continue;
        positionOf[size_t(v)] = int(region.size());
        region.push_back(v);
        for (int k = 0; k < r.count; ++k)
            if (positionOf[size_t(r.neighbours[k])] < 0)
                queue.push_back(r.neighbours[k]);
    }
    std::vector<int> ends;
    for (int k = 0; k < nodeCount; ++k) {
        const int i = nodes[k].pointIndex;
        if (i >= 0 && i < pointCount && positionOf[size_t(i)] >= 0) {
            ends.push_back(positionOf[size_t(i)]);
            // A third node leaves it undecided which two the route should join.
            if (ends.size() == 3)
                return false;
        }
    }
    // Without two nodes the route has no ends.
    if (ends.size() < 2)
        return false;
    // A route through n points takes n steps of the search, so a region larger than
    // the run limit allows is never routed.
    const int n = int(region.size());
    if (n > kBlobRunLimit + 1)
        return false;
    // One entry per unordered pair, as touching works both ways. Bytes are used because a
    // std::vector<bool> has no plain bool array to hand to the search.
    std::vector<uint8_t> table(size_t(GetTriArraySize(n)), 0);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            table[size_t(GetTriArrayIndex(i, j))] =
                AreNeighbours(points[size_t(region[size_t(i)])], points[size_t(region[size_t(j)])]);
    CSimpleRecurseRoute search;
    // The limit rises one step at a time, for 4 points from 4 to 7, so tighter limits are tried
    // first. If a failed search never ran into its limit, a higher one cannot help and the loop
    // ends.
    for (int limit = n; limit <= 2 * n - 1; ++limit) {
        COptimizedArray<int> found;
        if (search.SimpleRecurseRoute2(&found, ends[0], ends[1], n, reinterpret_cast<const bool*>(table.data()),
                                       nullptr, 0, limit, kBlobRunLimit)) {
            // The search works with positions in the region; the route needs point indexes.
            for (int k = 0; k < found.GetCount(); ++k)
                route.Add(region[size_t(found.data[k])]);
            return true;
        }
        if (!search.lengthLimitHit)
            break;
    }
    return false;
}

// Traces the points into paths and returns their number, or 0 when a blob cannot be routed or no
// point has a neighbour. out needs room for pointCount paths. Each round starts at a free point
// and uses it up, which bounds the number of paths.
int CSkeletonHandler::ObtainPaths4(CSkeletonPaths* out)
{
    SetupDivivirionsArray();
    std::vector<uint8_t> state(size_t(pointCount), kFree);
    std::vector<DeterminedNodes> nodes(static_cast<size_t>(pointCount));
    const int nodeCount = ObtainNodes(nodes.data());
    // Only branch nodes become junctions; end points stay free so that a trace can start from
    // them. A junction is not marked used by the tracing, so several paths can finish on the same
    // one.
    for (int k = 0; k < nodeCount; ++k)
        if (nodes[size_t(k)].neighbourCount > 1)
            state[size_t(nodes[size_t(k)].pointIndex)] = kJunction;

    // Start points: the first free point with one neighbour, else the first free one
    // with the fewest. Points only stop being free, so one cursor per count suffices.
    std::vector<int> byCount[kMaxRecordedNeighbours + 1];
    // Points without neighbours land in list 0, which nextStart does not look at, so they do not
    // form paths.
    for (int i = 0; i < pointCount; ++i)
        byCount[connections[size_t(i)].count].push_back(i);
    size_t cursor[kMaxRecordedNeighbours + 1] = {};
    const auto nextStart = [&]() {
        for (int c = 1; c <= kMaxRecordedNeighbours; ++c) {
            auto& list = byCount[c];
            while (cursor[c] < list.size() && state[size_t(list[cursor[c]])] != kFree)
                ++cursor[c];
            if (cursor[c] < list.size())
                return list[cursor[c]];
        }
        return -1;
    };
    // Extends the path from c, at its back or front, until it meets a junction or runs out of free
    // neighbours. The junction becomes the last point added.
    const auto walk = [&](int c, std::list<int>& path, bool atBack) {
        for (;;) {
            if (state[size_t(c)] == kFree)
                state[size_t(c)] = kUsed;
            const PointDivivirion& r = connections[size_t(c)];
            if (r.count == 0)
                return;
            int next = -1;
            // Junctions are looked for before free points; otherwise a walk could slip past a
            // junction over a free neighbour beside it.
            for (int k = 0; k < r.count; ++k)
                if (state[size_t(r.neighbours[k])] == kJunction) {
                    (atBack ? path.push_back(r.neighbours[k]) : path.push_front(r.neighbours[k]));
                    return;
                }
            for (int k = 0; k < r.count && next < 0; ++k)
                if (state[size_t(r.neighbours[k])] == kFree)
                    next = r.neighbours[k];
            if (next < 0)
                return;
            (atBack ? path.push_back(next) : path.push_front(next));
            c = next;
        }
    };
    int p = 0;
    bool failed = false;
    while (p < pointCount) {
        const int start = nextStart();
        if (start < 0)
            break;
        CSkeletonPaths& path = out[p];
        path.pointIndices.clear();
        const PointDivivirion& r = connections[size_t(start)];
        if (r.count == 1) {
            path.pointIndices.push_back(start);
            walk(start, path.pointIndices, true);
        } else if (r.count == 2) {
            // A start with two neighbours lies inside a line, so the path grows both ways from it.
            // On a closed ring without junctions the first walk already arrives at neighbours[1],
            // and that point ends up both first and last in the path.
            path.pointIndices.push_back(start);
            state[size_t(start)] = kUsed;
            path.pointIndices.push_back(r.neighbours[0]);
            walk(r.neighbours[0], path.pointIndices, true);
            path.pointIndices.push_front(r.neighbours[1]);
            walk(r.neighbours[1], path.pointIndices, false);
        } else {
            COptimizedArray<int> route;
            if (!FindSpecialCasePath(route, start, nodes.data(), nodeCount)) {
                // One blob without a route gives up the whole trace, not just this path.
                failed = true;
                break;
            }
            for (int k = 0; k < route.GetCount(); ++k) {
                path.pointIndices.push_back(route.data[k]);
                // The two ends of the route are nodes that other paths may need to reach, so only
                // the points between them are used up.
                if (k > 0 && k + 1 < route.GetCount())
                    state[size_t(route.data[k])] = kUsed;
            }
            // Every path takes up its start, so the tracing always ends.
            if (state[size_t(start)] == kFree)
                state[size_t(start)] = kUsed;
        }
        // An end with a single neighbour is loose. MakeOneContinuousSkeleton prunes only paths
        // with at least one loose end, going by this flag.
        const int firstCount = connections[size_t(path.pointIndices.front())].count;
        const int lastCount = connections[size_t(path.pointIndices.back())].count;
        path.joinedAtBothEnds = firstCount > 1 && lastCount > 1;
        ++p;
    }
    // The records describe the points as they are now and would be wrong after any deletion; an
    // empty vector also makes FindSpecialCasePath compute its own.
    connections.clear();
    connections.shrink_to_fit();
    return failed ? 0 : p;
}

// Drops the old paths and junctions first, so a failed trace leaves none behind. Having no points
// counts as success.
bool CSkeletonHandler::CalculatePaths()
{
    CleanUpPaths();
    if (pointCount <= 0)
        return true;
    std::vector<CSkeletonPaths> found(static_cast<size_t>(pointCount));
    const int n = ObtainPaths4(found.data());
    if (n == 0)
        return false;
    found.resize(size_t(n));

    // Path ends that touch, found through a grid of the end points; the pairs are then
    // taken in the order of the loops over path j < k and the four end combinations.
    struct End {
        int path;
        int end; // 1 first point, -1 last point
        PointI at;
    };
    std::vector<End> ends;
    std::unordered_map<uint64_t, std::vector<int>> cells;
    for (int j = 0; j < n; ++j)
        for (const int e : {1, -1}) {
            const int i = e == 1 ? found[size_t(j)].pointIndices.front() : found[size_t(j)].pointIndices.back();
            cells[CellKey(points[size_t(i)].x, points[size_t(i)].y)].push_back(int(ends.size()));
            ends.push_back({j, e, points[size_t(i)]});
        }
    struct Pair {
        int j, k, combo;
    };
    std::vector<Pair> pairs;
    for (size_t a = 0; a < ends.size(); ++a)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const auto it = cells.find(CellKey(ends[a].at.x + dx, ends[a].at.y + dy));
                if (it == cells.end())
                    continue;
                for (const int b : it->second) {
                    // Each pair is taken once, from its lower-numbered path, and a path is not
                    // paired with itself, so a ring whose own ends meet makes no junction.
                    if (ends[size_t(b)].path <= ends[a].path)
                        continue;
                    // Combination order: (first, first), (last, first), (first, last), (last, last).
                    const int combo = (ends[a].end == 1 ? 0 : 1) + (ends[size_t(b)].end == 1 ? 0 : 2);
                    pairs.push_back({ends[a].path, ends[size_t(b)].path, combo});
                }
            }
    // The pair order decides how the ends are grouped and how the junctions are numbered, and the
    // grid alone would not give a fixed one.
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return std::tie(x.j, x.k, x.combo) < std::tie(y.j, y.k, y.combo); });
    std::vector<CSkeletonIntersections> junctions;
    // The first junction holding each path end: junctions only ever gain ends.
    std::map<std::pair<int, int>, int> firstHolding;
    // The path pointer stays null for now, since the paths reach their final place only below; the
    // relinking then fills it in.
    const auto add = [&](int junction, int path, int end) {
        if (junctions[size_t(junction)].Add(nullptr, path, end))
            firstHolding.emplace(std::make_pair(path, end), junction);
    };
    for (const Pair& pr : pairs) {
        const int ej = pr.combo % 2 == 0 ? 1 : -1;
        const int ek = pr.combo < 2 ? 1 : -1;
        int holder = -1;
        // A pair joins the lower-numbered junction recorded for either of its ends, and opens a
        // new one only if neither is recorded. Where paths 0, 1 and 2 meet, the pair 0-1 opens
        // junction 0, 0-2 adds the third end, and 1-2 adds nothing new.
        for (const auto& key : {std::make_pair(pr.j, ej), std::make_pair(pr.k, ek)}) {
            const auto it = firstHolding.find(key);
            if (it != firstHolding.end() && (holder < 0 || it->second < holder))
                holder = it->second;
        }
        if (holder < 0) {
            holder = int(junctions.size());
            junctions.emplace_back();
        }
        add(holder, pr.j, ej);
        add(holder, pr.k, ek);
    }
    paths = std::move(found);
    pathCount = n;
    intersections = std::move(junctions);
    intersectionCount = int(intersections.size());
    RelinkIntersections();
    return true;
}


// ---- clean-up and the continuous skeleton ----------------------------------------

void CSkeletonHandler::RemoveUnassociatedSkeletonPoints()
{
    // Keeps just the points that some path lists. This changes the numbering, so the path indexes
    // no longer fit until CalculatePaths runs. With no paths at all, every point goes.
    std::vector<uint8_t> used(static_cast<size_t>(pointCount), 0);
    for (int p = 0; p < pathCount; ++p)
        for (const int i : paths[size_t(p)].pointIndices)
            if (i >= 0 && i < pointCount)
                used[size_t(i)] = 1;
    int kept = 0;
    // kept never passes i, so moving points down in place overwrites nothing still needed, and
    // their row order, which the scan window depends on, is preserved.
    for (int i = 0; i < pointCount; ++i)
        if (used[size_t(i)])
            points[size_t(kept++)] = points[size_t(i)];
    pointCount = kept;
}

bool CSkeletonHandler::IsRemovableCorner(int code)
{
    static constexpr int kCodes[] = {26, 30, 50, 51, 90, 94, 152, 153, 176, 180, 240, 244, 306, 307, 408, 409};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

void CSkeletonHandler::ReThinPoints()
{
    // Only the neighbours of a deleted point change, so the removable points are kept
    // in an ordered set and the first one is deleted each time: the same deletions in
    // the same order as rescanning from the first point after each one.
    std::unordered_map<uint64_t, int> present;
    present.reserve(static_cast<size_t>(pointCount));
    // Counts the points in each cell instead of flagging them, as a cell holding two points is
    // still occupied after one is deleted.
    for (int i = 0; i < pointCount; ++i)
        ++present[CellKey(points[size_t(i)].x, points[size_t(i)].y)];
    // Describes the three by three cells around p, one bit each, row by row, with bit 4 for p
    // itself. In the corner (0,0), (1,0), (1,1) the middle point has a neighbour at dx -1 (bit 3)
    // and one at dy +1 (bit 7): 16 + 8 + 128 = 152, a listed code. Deleting it leaves the other
    // two touching diagonally.
    const auto code = [&](const PointI& p) {
        int c = 1 << 4;
        for (int k = 0; k < 9; ++k) {
            if (k == 4)
                continue;
            const auto it = present.find(CellKey(p.x + k % 3 - 1, p.y + k / 3 - 1));
            if (it != present.end() && it->second > 0)
                c |= 1 << k;
        }
        return c;
    };
    std::unordered_map<uint64_t, std::vector<int>> byCell;
    for (int i = 0; i < pointCount; ++i)
        byCell[CellKey(points[size_t(i)].x, points[size_t(i)].y)].push_back(i);
    std::vector<uint8_t> removed(static_cast<size_t>(pointCount), 0);
    std::set<int> removable;
    for (int i = 0; i < pointCount; ++i)
        if (IsRemovableCorner(code(points[size_t(i)])))
            removable.insert(i);
    while (!removable.empty()) {
        const int r = *removable.begin();
        removable.erase(removable.begin());
        removed[size_t(r)] = 1;
        const PointI at = points[size_t(r)];
        --present[CellKey(at.x, at.y)];
        // Every survivor around the deleted point is tested again. One that was removable may now
        // be needed to hold the line together, so it has to leave the set before its turn comes.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const auto it = byCell.find(CellKey(at.x + dx, at.y + dy));
                if (it == byCell.end())
                    continue;
                for (const int j : it->second) {
                    if (removed[size_t(j)])
                        continue;
                    if (IsRemovableCorner(code(points[size_t(j)])))
                        removable.insert(j);
                    else
                        removable.erase(j);
                }
            }
    }
    // The surviving points are renumbered here, so path indexes from before no longer fit.
    int kept = 0;
    for (int i = 0; i < pointCount; ++i)
        if (!removed[size_t(i)])
            points[size_t(kept++)] = points[size_t(i)];
    pointCount = kept;
}

// Needs paths that match the current points, because points on no path are dropped first. Tracing
// comes last, as both steps before it renumber the points.
bool CSkeletonHandler::RecalculatePathDivivirions()
{
    RemoveUnassociatedSkeletonPoints();
    ReThinPoints();
    return CalculatePaths();
}

// Here pointIndices holds path numbers, not points, and groups needs room for two entries. Group 0
// grows from path 0 in one pass over the others. The result is 2 only when no other path touches
// path 0, and group 1 then holds path 1 alone.
int CSkeletonHandler::CalculateDiviviredPaths(CSkeletonPaths* groups)
{
    if (!groups || pathCount <= 0)
        return 0;
    std::vector<uint8_t> inGroup(static_cast<size_t>(pathCount), 0);
    groups[0].pointIndices = {0};
    inGroup[0] = 1;
    bool grew = false;
    for (int i = 0; i < pathCount; ++i) {
        if (inGroup[size_t(i)])
            continue;
        for (const int member : groups[0].pointIndices)
            if (IsPathDivivired(&paths[size_t(i)], &paths[size_t(member)])) {
                groups[0].pointIndices.push_back(i);
                inGroup[size_t(i)] = 1;
                grew = true;
                // The scan has to stop once the path is added, as the list being walked has just
                // grown.
                break;
            }
    }
    if (grew)
        return 1;
    if (pathCount < 2)
        return 1;
    groups[1].pointIndices = {1};
    return 2;
}

void CSkeletonHandler::RemovePointsOfUnconnectedPaths()
{
    if (pathCount <= 0)
        return;
    std::vector<CSkeletonPaths> groups(static_cast<size_t>(std::max(pathCount, 2)));
    if (CalculateDiviviredPaths(groups.data()) < 2)
        return;
    const auto weight = [&](const CSkeletonPaths& g) {
        size_t n = 0;
        for (const int p : g.pointIndices)
            n += paths[size_t(p)].pointIndices.size();
        return n;
    };
    // The group with fewer points goes; with equal sizes it is group 1.
    const CSkeletonPaths& dropped = weight(groups[1]) > weight(groups[0]) ? groups[0] : groups[1];
    std::vector<uint8_t> drop(static_cast<size_t>(pointCount), 0);
    for (const int p : dropped.pointIndices)
        for (const int i : paths[size_t(p)].pointIndices)
            drop[size_t(i)] = 1;
    int kept = 0;
    for (int i = 0; i < pointCount; ++i)
        if (!drop[size_t(i)])
            points[size_t(kept++)] = points[size_t(i)];
    pointCount = kept;
    // The points have new numbers, so the old paths cannot be used any more.
    CalculatePaths();
}

// Tries a route between every two points that have a single neighbour, and makes the one with the
// most points the only path. Four such ends mean six searches. A closed ring has no ends and gives
// false, with the paths unchanged. Points off the route are not deleted.
bool CSkeletonHandler::FindLongestContinuousRoute()
{
    CSimpleRecurseRoute search;
    search.AllocNodeData(pointCount);
    const auto all = AllNeighbours();
    std::vector<int> ends;
    for (int i = 0; i < pointCount; ++i) {
        const auto& list = all[size_t(i)];
        // The links of all points share one flat array; each node stores its count and where its
        // stretch begins, so the size has to be read before the targets are appended.
        search.nodeLinks[size_t(i)] = {int(list.size()), int(search.linkTargets.size())};
        search.linkTargets.insert(search.linkTargets.end(), list.begin(), list.end());
        if (list.size() == 1)
            ends.push_back(i);
    }
    COptimizedArray<int> best, route;
    for (size_t i = 0; i < ends.size(); ++i)
        for (size_t j = i + 1; j < ends.size(); ++j) {
            // Empties the reused array, so points of the previous route are not counted again.
            route.lastIndex = -1;
            if (search.RecurseFindPathStart2(&route, ends[i], ends[j]) && route.GetCount() > best.GetCount())
                best.Copy(route);
        }
    if (best.GetCount() == 0)
        return false;
    CleanUpPaths();
    paths.resize(1);
    paths[0].pointIndices.assign(best.data, best.data + best.GetCount());
    paths[0].joinedAtBothEnds = false;
    pathCount = 1;
    return true;
}

// Takes the longest end-to-end route if there is one. Otherwise it removes the shortest loose path
// and traces again, round after round, until no junction is left. True is returned only for the
// direct route; after pruning the result is false even if a single path remains.
bool CSkeletonHandler::MakeOneContinuousSkeleton()
{
    if (FindLongestContinuousRoute())
        return true;
    if (intersectionCount == 0)
        return false;
    // Each round traces afresh, and nothing here guarantees fewer paths afterwards, so the number
    // of rounds is bounded.
    const int rounds = pathCount + kExtraPruneRounds;
    for (int round = 0; round < rounds && intersectionCount > 0; ++round) {
        // With two paths left the longer one is kept as it is, path 0 if they are equal. It is
        // copied first because CleanUpPaths empties the vector it sits in.
        if (pathCount == 2) {
            const int keep = paths[1].pointIndices.size() > paths[0].pointIndices.size() ? 1 : 0;
            CSkeletonPaths only = paths[size_t(keep)];
            CleanUpPaths();
            paths.push_back(std::move(only));
            pathCount = 1;
            break;
        }
        if (pathCount == 0)
            break;
        int shortest = -1;
        for (int p = 0; p < pathCount; ++p)
            if (!paths[size_t(p)].joinedAtBothEnds &&
                (shortest < 0 || paths[size_t(p)].pointIndices.size() < paths[size_t(shortest)].pointIndices.size()))
                shortest = p;
        // Every remaining path is joined at both ends, so there is no loose branch to cut.
        if (shortest < 0)
            break;
        // Emptying the path leaves its points without an owner and the next call deletes them. A
        // junction point shared with another path is still listed there and survives.
        paths[size_t(shortest)].pointIndices.clear();
        RemoveUnassociatedSkeletonPoints();
        ReThinPoints();
        CalculatePaths();
    }
    return false;
}

// Cuts hooks off both ends of path 0. False means that the path is missing or too short; true does
// not say that anything was cut.
bool CSkeletonHandler::TrimEndsOfStitchingSkeleton()
{
    if (pathCount <= 0 || paths[0].pointIndices.size() < size_t(kTrimMinPoints))
        return false;
    std::list<int>& list = paths[0].pointIndices;
    // Returns how many points to cut from the end where begin starts; the same code serves the
    // back through a reverse iterator. It reads kTrimSamples points unchecked, so the length test
    // above must guarantee at least that many, and the highest sample used is 3 * kTrimReach - 1.
    const auto trimFor = [&](auto begin) {
        CBaseMathPoint p[kTrimSamples];
        auto it = begin;
        for (int k = 0; k < kTrimSamples; ++k, ++it)
            p[k] = {double(points[size_t(*it)].x), double(points[size_t(*it)].y)};
        // At each candidate the direction of the next kTrimReach steps is compared with that of
        // the previous ones. The first bend sharp enough gives the cut, and 0 means that the end
        // runs straight enough to stay.
        for (int j = kTrimReach; j < 2 * kTrimReach; ++j) {
            const CBaseMathVector u{p[j + kTrimReach].x - p[j].x, p[j + kTrimReach].y - p[j].y};
            const CBaseMathVector v{p[j].x - p[j - kTrimReach].x, p[j].y - p[j - kTrimReach].y};
            if (u.VectorCosine(v) < kTrimCosine)
                return j;
        }
        return 0;
    };
    // Both cuts are measured on the whole path before anything is removed, so the first cannot
    // influence the second.
    const int front = trimFor(list.begin());
    const int back = trimFor(list.rbegin());
    // The two trims of a short path may overlap: it is emptied, never overrun.
    for (int k = 0; k < front && !list.empty(); ++k)
        list.pop_front();
    for (int k = 0; k < back && !list.empty(); ++k)
        list.pop_back();
    return true;
}

// ---- path queries -----------------------------------------------------------------

std::vector<PointI> CSkeletonHandler::PathPoints(int path) const
{
    // A path number out of range gives an empty list, which the queries below handle as a path
    // without points. The copy also gives them access by position, which the list of indexes
    // lacks.
    std::vector<PointI> out;
    if (path < 0 || path >= pathCount)
        return out;
    for (const int i : paths[size_t(path)].pointIndices)
        out.push_back(points[size_t(i)]);
    return out;
}

// Returns -1 when there are no paths, and the lowest-numbered one among equally long paths.
int CSkeletonHandler::GetLongestPath() const
{
    int best = -1;
    size_t most = 0;
    for (int p = 0; p < pathCount; ++p)
        if (best < 0 || paths[size_t(p)].pointIndices.size() > most) {
            best = p;
            most = paths[size_t(p)].pointIndices.size();
        }
    return best;
}

// Direction of the path near position at. Up to one point gives the x axis, two or three points
// give the chord between the ends, and longer paths use the derivative of a spline over a few
// samples, which evens out the pixel steps.
CBaseMathVector CSkeletonHandler::GetQuickDirection(int path, int at, bool perpendicular) const
{
    const std::vector<PointI> pts = PathPoints(path);
    const int s = int(pts.size());
    CBaseMathVector v{1, 0};
    if (s == 2 || s == 3) {
        v = {double(pts.back().x - pts.front().x), double(pts.back().y - pts.front().y)};
        v.Normalize();
    } else if (s >= 4) {
        // Samples lie at least 4 positions apart, and the last point is added when the stride
        // misses it. A path of 20 points has a stride of 5 and samples 0, 5, 10, 15 and 19.
        const int k = std::max(4, s / 4);
        std::vector<int> samples;
        for (int q = 0; q < s; q += k)
            samples.push_back(q);
        if (samples.back() != s - 1)
            samples.push_back(s - 1);
        const int c = int(samples.size()) - 1;
        CPiecewiseBSpline spline;
        spline.AllocatePoints(c + 1);
        for (const int q : samples)
            spline.AddPoint({double(pts[size_t(q)].x), double(pts[size_t(q)].y)});
        // A position off the path is read as its first point.
        const int q = at >= 0 && at < s ? at : 0;
        double a = 0;
        for (int i = 0; i < c; ++i)
            if (q >= samples[size_t(i)] && q <= samples[size_t(i + 1)]) {
                // Each span between samples covers an equal share of the spline parameter. With
                // the samples 0, 5, 10, 15, 19, position 7 lies 2/5 into span 1 of 4, so a = (1 +
                // 0.4) / 4 = 0.35.
                a = (i + double(q - samples[size_t(i)]) / (samples[size_t(i + 1)] - samples[size_t(i)])) / c;
                break;
            }
        spline.GetDerivOverWhole(std::clamp(a, 0.0, 1.0), v);
        v.Normalize();
    }
    if (perpendicular)
        v = v.RotateVector(90);
    return v;
}

// Uses a quadratic curve from the first to the fourth point, with the midpoint of the inner two as
// its control point. At t = 1 it is at the fourth point, and a larger t carries on along the bend.
CBaseMathPoint CSkeletonHandler::ExtendedPosition(const CBaseMathPoint* four, double t)
{
    const CBaseMathPoint control[3] = {
        four[0], {(four[1].x + four[2].x) / 2, (four[1].y + four[2].y) / 2}, four[3]};
    return GetBezier3Pt(control, t);
}

// Fills out with up to n points and returns how many were written, fewer than n only when clip
// ends the run.
int CSkeletonHandler::GetSkeletonPathExtensions(int n, int path, bool fromFirst, PointI* out,
                                                const CBaseMathPolygon* clip) const
{
    const std::vector<PointI> pts = PathPoints(path);
    const int s = int(pts.size());
    if (s == 0 || n <= 0 || !out)
        return 0;
    if (s == 1) {
        out[0] = pts[0];
        for (int i = 1; i < n; ++i)
            out[i] = {out[i - 1].x + (fromFirst ? -kSinglePointStep : kSinglePointStep), out[i - 1].y};
        return n;
    }
    if (s == 2) {
        out[0] = fromFirst ? pts[0] : pts[1];
        if (n > 1)
            out[1] = fromFirst ? pts[1] : pts[0];
        for (int i = 2; i < n; ++i)
            out[i] = {2 * out[i - 1].x - out[i - 2].x, 2 * out[i - 1].y - out[i - 2].y};
        return n;
    }
    // Four samples walking inward from the chosen end; a short path repeats its far
    // end rather than reach past it.
    const int stride = s <= 8 ? 1 : s <= 12 ? 2 : 3;
    std::vector<CBaseMathPoint> d(size_t(n) + 4);
    // d[3] is the chosen end and d[0] the deepest sample. From 13 points on they lie 9, 6, 3 and 0
    // positions in from the end; with 3 points the steps are cut to 2, 2, 1 and 0.
    for (int k = 0; k < 4; ++k) {
        const int steps = std::min((3 - k) * stride, s - 1);
        const PointI& q = fromFirst ? pts[size_t(steps)] : pts[size_t(s - 1 - steps)];
        d[size_t(k)] = {double(q.x), double(q.y)};
    }
    // Each new point continues the curve of the four before it. The values stay in double here, so
    // rounding to the grid does not build up from point to point.
    for (int i = 0; i < n; ++i)
        d[size_t(i + 4)] = ExtendedPosition(&d[size_t(i)], kExtensionParameter);
    for (int i = 0; i < n; ++i) {
        // Output starts two samples back: out[0] is the sample one stride inside the end, out[1]
        // the end itself, and the extension proper begins at out[2]. The conversion cuts off the
        // fraction.
        out[i] = {int(d[size_t(i + 2)].x), int(d[size_t(i + 2)].y)};
        if (clip && i >= 1) {
            const CBaseMathPoint a{double(out[i - 1].x), double(out[i - 1].y)};
            const CBaseMathPoint b{double(out[i].x), double(out[i].y)};
            // The point that leaves the polygon is still counted, so the last point returned may
            // lie outside and the final segment reaches the outline.
            if (!PtInPolygon(a, *clip) || LineCrossesPolygon(a, b, *clip, nullptr))
                return i + 1;
        }
    }
    return n;
}

// Tests chords that span kCrossingStride points instead of every pixel step. A path of that many
// points or fewer has no full chord and reports no crossing.
bool CSkeletonHandler::LineCrossesPath(int path, CBaseMathPoint a, CBaseMathPoint b) const
{
    const std::vector<PointI> pts = PathPoints(path);
    for (size_t i = 0; i + kCrossingStride < pts.size(); i += kCrossingStride) {
        const CBaseMathPoint p{double(pts[i].x), double(pts[i].y)};
        const CBaseMathPoint q{double(pts[i + kCrossingStride].x), double(pts[i + kCrossingStride].y)};
        if (LineIntersect(p, q, a, b, nullptr, nullptr, nullptr) == 1)
            return true;
    }
    return false;
}

// Leaves out skip points at either end: of 10 points with skip 3, positions 3 to 6 are compared.
// If that leaves none, as with 5 points and skip 3, the middle point at position 2 is returned. An
// empty path gives a default point.
CBaseMathPoint CSkeletonHandler::GetClosestPointOnPath(CBaseMathPoint p, int path, int skip) const
{
    const std::vector<PointI> pts = PathPoints(path);
    const int s = int(pts.size());
    if (s == 0)
        return {};
    int best = -1;
    double bestDistance = 0;
    for (int q = std::max(skip, 0); q <= s - skip - 1; ++q) {
        const double dx = pts[size_t(q)].x - p.x, dy = pts[size_t(q)].y - p.y;
        if (best < 0 || dx * dx + dy * dy < bestDistance) {
            best = q;
            bestDistance = dx * dx + dy * dy;
        }
    }
    if (best < 0)
        best = s / 2;
    return {double(pts[size_t(best)].x), double(pts[size_t(best)].y)};
}

// Compares every point of one path with every point of the other, not just the ends, and stops at
// the first touching pair. The cost grows with the product of the lengths, and the indexes must
// fit the current points.
bool CSkeletonHandler::IsPathDivivired(const CSkeletonPaths* a, const CSkeletonPaths* b) const
{
    if (!a || !b)
        return false;
    for (const int i : a->pointIndices)
        for (const int j : b->pointIndices)
            if (AreNeighbours(points[size_t(i)], points[size_t(j)]))
                return true;
    return false;
}

} // namespace BaseMathFns
