// The path half of the quick satin engine: skeleton to junction nodes and centre-line
// paths, spurs, splitting and the path graph.
#include "CanFileManager/SatinTrace/QuickSatinImpl.h"

#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>
#include <tuple>

namespace QorSoftware {

namespace {

// Paths whose ends lie nearer than this to a spur's base are bent away from it.
constexpr double kSpurReach = 3.0;
// The push is at most this fraction of the spur and this many pixels.
constexpr double kSpurPushFraction = 0.75;
// With kSpurPushFraction this makes spurs longer than 4 pixels push by exactly 3, and shorter ones
// by three quarters of their length.
constexpr double kSpurPushMax = 3.0;
// The push fades over the end's five points.
constexpr std::array<double, 5> kSpurPushFade = {1.0, 0.8, 0.6, 0.4, 0.2};
constexpr size_t kSeedReserve = 5000;
// Cross-group pairs TryToFixDivivirivity sorts at once; more fall back to rescanning.
constexpr size_t kMaxSortedPairs = size_t(1) << 22;

// Pixel states during tracing: a pixel changes from ink to visited once a path steps on from it,
// so a later seed or path end does not take it again.
constexpr uint8_t kBinaryInk = 1;
constexpr uint8_t kBinaryVisited = 2;
// Neighbour count from which a pixel belongs to a junction cluster. The limit in GetPaths counts
// the pixels that have exactly this many.
constexpr uint8_t kJunctionCount = 3;

// NW, N, NE, W, E, SW, S, SE.
constexpr int32_t kNeighbourOrder[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// The cast truncates toward zero, so negative values are mirrored first: 1.5 gives 2, -1.5 gives
// -2 and -1.2 gives -1. Opposite pushes therefore move points by equal amounts.
int32_t RoundHalfAway(double v) { return v > 0 ? int32_t(v + 0.5) : -int32_t(0.5 - v); }

// Coordinates are widened before the subtraction, so the difference cannot overflow 32 bits. The
// result stays an exact integer, which makes ties between distances real ties.
int64_t SquaredDistance(PointI a, PointI b)
{
    const int64_t dx = int64_t(a.x) - b.x;
    const int64_t dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Halves are truncated toward zero: x values 3 and 4 give 3, -3 and -4 give -3. Two equal points
// give that same point.
PointI Midpoint(PointI a, PointI b)
{
    return {int32_t((int64_t(a.x) + b.x) / 2), int32_t((int64_t(a.y) + b.y) / 2)};
}

} // namespace

CQuickSatin_Impl::CQuickSatin_Impl() : m_graph(std::make_unique<CGraphAlgorithms>()) {}

CQuickSatin_Impl::~CQuickSatin_Impl() = default;

ShapeListObjects::MotifParameters::MotifLineParams CQuickSatin_Impl::DefaultMotifParams()
{
    ShapeListObjects::MotifParameters::MotifLineParams p;
    p.motifId = 575;
    p.motifWidth = 80;
    p.motifHeight = 80;
    p.reverse = false;
    p.mirror = false;
    p.minimumGap = 0;
    p.fitToLine = false;
    p.motifStitchType = 0;
    p.stitchLength = 60;
    p.kern = false;
    return p;
}

// Counts each ink pixel's neighbours, maps junction clusters to centres, then grows a path both
// ways from pixels with exactly two neighbours. Short branches with a free end go to m_spikes, the
// rest are appended to m_paths, which is not cleared here. Returns false for a null map, an empty
// size, more than maxJunctions junction pixels, or when no path remains.
bool CQuickSatin_Impl::GetPaths(const uint8_t* map, RectI box, SizeI mapSize, int32_t maxJunctions)
{
    m_spikes.clear();
    if (map == nullptr || mapSize.width <= 0 || mapSize.height <= 0)
        return false;
    const int32_t w = mapSize.width;
    const size_t pixels = size_t(w) * size_t(mapSize.height);
    // Every pixel read below has all eight neighbours inside the map.
    box.left = std::max(box.left, 1);
    box.top = std::max(box.top, 1);
    box.right = std::min(box.right, mapSize.width - 2);
    box.bottom = std::min(box.bottom, mapSize.height - 2);

    // A private copy is needed because tracing marks visited pixels in it; the caller's map stays
    // as it was.
    std::vector<uint8_t> binary(pixels);
    for (size_t i = 0; i < pixels; ++i)
        binary[i] = TransformPixel(map[i]);
    // Pixels outside the box keep a count of 0, so a path that steps onto one stops there instead
    // of walking on.
    std::vector<uint8_t> counts(pixels, 0);
    std::vector<int32_t> seeds;
    seeds.reserve(kSeedReserve);
    int32_t junctions = 0;
    for (int32_t y = box.top; y <= box.bottom; ++y)
        for (int32_t x = box.left; x <= box.right; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (binary[i] != kBinaryInk)
                continue;
            uint8_t n = 0;
            for (const auto& d : kNeighbourOrder)
                n += binary[size_t(y + d[1]) * size_t(w) + size_t(x + d[0])] != 0 ? 1 : 0;
            counts[i] = n;
            // Seeds need exactly two neighbours. A lone pixel, or a line of two pixels whose
            // counts are both 1, therefore starts no path.
            if (n == 2)
                seeds.push_back(int32_t(i));
            else if (n == kJunctionCount)
                ++junctions;
        }
    if (junctions > maxJunctions)
        return false;
    // Must follow the finished counts and precede the tracing, which looks up the centre of a
    // junction pixel in m_nodes.
    DetermineInterconnectedNodes(counts.data(), mapSize);

    const auto pointOf = [w](int32_t i) { return PointI{i % w, i / w}; };
    const auto indexOf = [w](PointI p) { return size_t(p.y) * size_t(w) + size_t(p.x); };
    // Seeds are taken from the last in scan order to the first. This fixes the order of m_paths,
    // and with it which path wins a tie in the searches below.
    for (auto s = seeds.rbegin(); s != seeds.rend(); ++s) {
        // An earlier path already ran through this seed, so a branch with many seeds still yields
        // one path.
        if (binary[size_t(*s)] != kBinaryInk)
            continue;
        std::deque<PointI> path{pointOf(*s)};
        bool open[2] = {true, true}; // front, back
        bool endedFree[2] = {false, false};
        // The two ends take turns of one step until both are closed. For a row of pixels 1 to 5,
        // seed 4 grows to 3 4, then 3 4 5, then 2 3 4 5, and finally 1 2 3 4 5.
        for (int side = 0; open[0] || open[1]; side = 1 - side) {
            if (!open[side])
                continue;
            const bool front = side == 0;
            const PointI p = front ? path.front() : path.back();
            const bool hasQ = path.size() > 1;
            const PointI q = hasQ ? (front ? path[1] : path[path.size() - 2]) : PointI{};
            const uint8_t count = counts[indexOf(p)];
            if (count == 2) {
                binary[indexOf(p)] = kBinaryVisited;
                bool added = false;
                for (const auto& d : kNeighbourOrder) {
                    const PointI n{p.x + d[0], p.y + d[1]};
                    // On the back's first turn the pixel just added at the front is still ink.
                    // Skipping q sends the back the other way: with seed 4 and 3 at the front, it
                    // takes 5.
                    if ((hasQ && n == q) || binary[indexOf(n)] != kBinaryInk)
                        continue;
                    if (front)
                        path.push_front(n);
                    else
                        path.push_back(n);
                    added = true;
                    break;
                }
                // No ink is left to step to, as when a ring closes. In a diamond of four pixels
                // both ends reach the last pixel, so the path starts and ends on it.
                if (!added)
                    open[side] = false;
            } else if (count == 1) {
                open[side] = false;
                endedFree[side] = true;
            } else {
                // A junction pixel, or one outside the box. From a junction the path is extended
                // in a straight line to the cluster's centre, so branches entering through
                // different pixels of it end on the same point, which FindPathDivivirivity later
                // compares for equality.
                open[side] = false;
                const auto node = m_nodes.find(p);
                if (node == m_nodes.end())
                    continue; // not a pixel of the skeleton: nothing to reach
                std::vector<PointI> line;
                Maths::LineToPointsArray(&line, p, node->second);
                line.push_back(node->second);
                // Starts at 1 because the path already holds p.
                for (size_t k = 1; k < line.size(); ++k) {
                    if (front)
                        path.push_front(line[k]);
                    else
                        path.push_back(line[k]);
                }
            }
        }
        // Stored as (free tip, base), the order DespikeNodes relies on for the direction of its
        // push. When both ends are free, the back counts as the tip.
        if (path.size() < kSpurPoints && (endedFree[0] || endedFree[1])) {
            if (endedFree[1])
                m_spikes.emplace_back(path.back(), path.front());
            else
                m_spikes.emplace_back(path.front(), path.back());
        } else {
            m_paths.emplace_back(path.begin(), path.end());
        }
    }
    if (m_paths.empty())
        return false;
    // Waits until the tracing is over, because a spur may bend paths found before or after it.
    DespikeNodes();
    return true;
}

// Flood-fills touching pixels with three or more neighbours into clusters and maps each pixel of a
// cluster to the cluster's mean position. The old nodes are dropped first, even when the input is
// refused.
void CQuickSatin_Impl::DetermineInterconnectedNodes(const uint8_t* counts, SizeI mapSize)
{
    m_nodes.clear();
    if (counts == nullptr || mapSize.width <= 0 || mapSize.height <= 0)
        return;
    const int32_t w = mapSize.width;
    const int32_t h = mapSize.height;
    const size_t pixels = size_t(w) * size_t(h);
    std::vector<uint8_t> used(pixels, 0);
    std::vector<int32_t> cluster;
    // Used pixels are never released, so the scan for the next unused junction pixel
    // resumes where the last one began instead of starting over.
    for (size_t start = 0; start < pixels; ++start) {
        if (counts[start] < kJunctionCount || used[start])
            continue;
        cluster.assign(1, int32_t(start));
        used[start] = 1;
        for (size_t head = 0; head < cluster.size(); ++head) {
            const int32_t x = cluster[head] % w;
            const int32_t y = cluster[head] / w;
            for (const auto& d : kNeighbourOrder) {
                const int32_t nx = x + d[0];
                const int32_t ny = y + d[1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const size_t n = size_t(ny) * size_t(w) + size_t(nx);
                if (counts[n] >= kJunctionCount && !used[n]) {
                    used[n] = 1;
                    cluster.push_back(int32_t(n));
                }
            }
        }
        int64_t sx = 0;
        int64_t sy = 0;
        for (int32_t i : cluster) {
            sx += i % w;
            sy += i / w;
        }
        const int64_t n = int64_t(cluster.size());
        // The mean is truncated. Where a stem at x = 2 meets a row at y = 0, the cluster (1,0),
        // (2,0), (3,0), (2,1) sums to 8 and 1, giving centre (2,0).
        const PointI centre{int32_t(sx / n), int32_t(sy / n)};
        for (int32_t i : cluster)
            m_nodes[PointI{i % w, i / w}] = centre;
    }
}

// Thinning spurs pull the line they grow from; this moves the nearby path ends along the direction
// from tip to base. Spurs are handled in turn, so a later one measures against paths already bent
// by earlier ones.
void CQuickSatin_Impl::DespikeNodes()
{
    for (const auto& [a, b] : m_spikes) {
        const double d = Maths::DistanceBetween2Points(a, b);
        // Tip and base coincide: there is no direction to push in, and the division below would be
        // by zero.
        if (d <= 0.0)
            continue;
        // A spur of length 2 gives 0.75 and a push of 1.5 pixels; one of length 6 gives 0.5 and a
        // push of 3.
        const double s = std::min(kSpurPushFraction, kSpurPushMax / d);
        const double vx = double(b.x - a.x) * s;
        const double vy = double(b.y - a.y) * s;
        for (Path& path : m_paths) {
            if (path.empty())
                continue;
            // One end per path is bent for a spur; the back wins when both ends are within reach.
            const bool atBack = Maths::DistanceBetween2Points(path.back(), b) < kSpurReach;
            if (!atBack && Maths::DistanceBetween2Points(path.front(), b) >= kSpurReach)
                continue;
            const size_t n = std::min(path.size(), kSpurPushFade.size());
            // Shorter paths move as many points as they have. A push of 3 along one axis becomes
            // 3, 2, 2, 1, 1 from the end inwards after fading and rounding.
            for (size_t k = 0; k < n; ++k) {
                PointI& p = atBack ? path[path.size() - 1 - k] : path[k];
                p.x += RoundHalfAway(vx * kSpurPushFade[k]);
                p.y += RoundHalfAway(vy * kSpurPushFade[k]);
            }
            // Neighbouring points may have moved by different amounts and stand apart or coincide,
            // so the pixel path is rebuilt through them, with every point flagged 1. The path's
            // length can change here.
            const std::vector<int32_t> corners(path.size(), 1);
            path = Maths::QorCurveToPixels(path.data(), corners.data(), int(path.size()));
        }
    }
}

// Moves the paths alone. Junctions already recorded by JoinPaths would keep the old coordinates,
// so the shift belongs before FindPathDivivirivity.
void CQuickSatin_Impl::OffsetPaths(SizeI offset)
{
    for (Path& path : m_paths)
        for (PointI& p : path) {
            p.x += offset.width;
            p.y += offset.height;
        }
}

// Returns -1 and leaves nearest untouched when there are no points. The strict comparison lets the
// first path, and the first point in it, win a tie; nearest may be null.
int32_t CQuickSatin_Impl::ClosestPathIndex(PointI p, PointI* nearest) const
{
    int32_t best = -1;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < m_paths.size(); ++i)
        for (const PointI& q : m_paths[i]) {
            const int64_t d = SquaredDistance(p, q);
            if (d < bestDistance) {
                bestDistance = d;
                best = int32_t(i);
                if (nearest != nullptr)
                    *nearest = q;
            }
        }
    return best;
}

// The iterators are set only when true is returned, and adding or removing paths invalidates them.
bool CQuickSatin_Impl::FindClosestPathToPoint(PointI p, std::deque<Path>::iterator& path, Path::iterator& point)
{
    bool found = false;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (auto it = m_paths.begin(); it != m_paths.end(); ++it)
        for (auto q = it->begin(); q != it->end(); ++q) {
            const int64_t d = SquaredDistance(p, *q);
            if (d < bestDistance) {
                bestDistance = d;
                path = it;
                point = q;
                found = true;
            }
        }
    return found;
}

void CQuickSatin_Impl::SplitClosestPath(PointI p)
{
    std::deque<Path>::iterator path;
    Path::iterator point;
    if (!FindClosestPathToPoint(p, path, point))
        return;
    // The split point belongs to both parts and both must reach kMinSplitPart points. In a path of
    // 10 with at = 4, the first part gets 5 points and the second 6.
    const size_t at = size_t(point - path->begin());
    if (at + 1 < kMinSplitPart || path->size() - at < kMinSplitPart)
        return;
    // The tail is copied before the path is cut, and the cut comes before push_back, which
    // invalidates the deque iterator. The shared point lets FindPathDivivirivity join the halves
    // again.
    Path second(path->begin() + std::ptrdiff_t(at), path->end());
    path->resize(at + 1);
    m_paths.push_back(std::move(second));
}

// The junction is stored under both orders, so a lookup need not know which index is smaller.
// Callers run PrepareEdgesForOptimization once their joins are done.
void CQuickSatin_Impl::JoinPaths(int32_t i, int32_t j, PointI junction)
{
    m_graph->AddEdge(uint64_t(i), uint64_t(j), 1, false);
    m_junctions[{i, j}] = junction;
    m_junctions[{j, i}] = junction;
}

// Builds a fresh graph with one node per path, numbered by its index in m_paths, and joins paths
// that share an end point. Adding, removing or reordering paths afterwards would leave the graph's
// numbers stale. Empty paths keep a node without edges so the numbering holds.
void CQuickSatin_Impl::FindPathDivivirivity()
{
    m_graph = std::make_unique<CGraphAlgorithms>();
    const int32_t n = int32_t(m_paths.size());
    m_graph->SetNumberOfNodes(uint64_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const Path& a = m_paths[size_t(i)];
        if (a.empty())
            continue;
        for (int32_t j = i + 1; j < n; ++j) {
            const Path& b = m_paths[size_t(j)];
            if (b.empty())
                continue;
            const std::pair<PointI, PointI> tests[4] = {
                {a.front(), b.front()}, {a.back(), b.front()}, {a.front(), b.back()}, {a.back(), b.back()}};
            // Integer points closer than 1 are equal points.
            for (const auto& [p, q] : tests)
                if (p == q) {
                    JoinPaths(i, j, Midpoint(p, q));
                    // One edge per pair is enough, even when two paths meet at both ends; the
                    // first matching test supplies the junction.
                    break;
                }
        }
    }
    m_graph->PrepareEdgesForOptimization();
    TryToFixDivivirivity();
}

// Numbers the connected groups in order of their lowest path index and returns how many there are.
// With joins 0-2 and 1-4 among five paths, the labels are 0, 1, 0, 2, 1 and the result is 3.
int32_t CQuickSatin_Impl::LabelGroups(std::vector<int32_t>& labels)
{
    const int32_t n = int32_t(m_paths.size());
    labels.assign(size_t(n), -1);
    int32_t groups = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (labels[size_t(i)] != -1)
            continue;
        m_graph->BreadthFirstSearch(uint64_t(i), kUnlimitedDepth);
        labels[size_t(i)] = groups;
        // Paths before i already have a label, so the scan can start after it.
        for (int32_t j = i + 1; j < n; ++j)
            if (labels[size_t(j)] == -1 && m_graph->IsNodeDivivired(uint64_t(j)))
                labels[size_t(j)] = groups;
        ++groups;
    }
    return groups;
}

// Both paths must hold at least one point, which the callers check first. The distance is squared;
// on a tie the earlier pair in the list supplies the midpoint.
std::pair<int64_t, PointI> CQuickSatin_Impl::NearestEnds(int32_t i, int32_t j) const
{
    const Path& a = m_paths[size_t(i)];
    const Path& b = m_paths[size_t(j)];
    const std::pair<PointI, PointI> ends[4] = {
        {a.front(), b.front()}, {a.front(), b.back()}, {a.back(), b.front()}, {a.back(), b.back()}};
    int64_t best = std::numeric_limits<int64_t>::max();
    PointI mid;
    for (const auto& [p, q] : ends) {
        const int64_t d = SquaredDistance(p, q);
        if (d < best) {
            best = d;
            mid = Midpoint(p, q);
        }
    }
    return {best, mid};
}

// Joins the nearest two groups, merges their labels and rescans all pairs, until no pair of
// non-empty paths lies in different groups. It needs little memory but a full scan per join, so it
// serves inputs with too many pairs to sort.
void CQuickSatin_Impl::TryToFixDivivirivityPlain()
{
    std::vector<int32_t> labels;
    if (LabelGroups(labels) <= 1)
        return;
    const int32_t n = int32_t(m_paths.size());
    for (;;) {
        int32_t bi = -1;
        int32_t bj = -1;
        int64_t best = std::numeric_limits<int64_t>::max();
        PointI mid;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = i + 1; j < n; ++j) {
                if (labels[size_t(i)] == labels[size_t(j)] || m_paths[size_t(i)].empty() ||
                    m_paths[size_t(j)].empty())
                    continue;
                const auto [d, m] = NearestEnds(i, j);
                if (d < best) {
                    best = d;
                    bi = i;
                    bj = j;
                    mid = m;
                }
            }
        if (bi < 0)
            break;
        JoinPaths(bi, bj, mid);
        // Both labels are copied first, because the loop below overwrites the entry at bi while
        // still comparing against it.
        const int32_t from = labels[size_t(bi)];
        const int32_t to = labels[size_t(bj)];
        for (int32_t& label : labels)
            if (label == from)
                label = to;
    }
    m_graph->PrepareEdgesForOptimization();
}

// Connects the remaining groups through their nearest ends, as Kruskal's algorithm builds a
// minimum spanning tree: pairs sorted once, then joined whenever their groups are still separate.
// The joins match those of TryToFixDivivirivityPlain.
void CQuickSatin_Impl::TryToFixDivivirivity()
{
    std::vector<int32_t> labels;
    const int32_t groups = LabelGroups(labels);
    if (groups <= 1)
        return;
    const int32_t n = int32_t(m_paths.size());
    std::vector<int64_t> groupSizes(size_t(groups), 0);
    for (int32_t i = 0; i < n; ++i)
        if (!m_paths[size_t(i)].empty())
            ++groupSizes[size_t(labels[size_t(i)])];
    int64_t nonEmpty = std::accumulate(groupSizes.begin(), groupSizes.end(), int64_t(0));
    // Pairs across groups are half of the squared total minus the squared group sizes. Sizes 3, 2
    // and 1 give (36 - 14) / 2 = 11, which is 6 + 3 + 2. Empty paths are left out, as in the loop
    // that fills the list.
    int64_t crossPairs = nonEmpty * nonEmpty;
    for (int64_t s : groupSizes)
        crossPairs -= s * s;
    crossPairs /= 2;
    // At the limit of 4,194,304 pairs of 16 bytes, the list takes 64 MiB.
    if (size_t(crossPairs) > kMaxSortedPairs) {
        TryToFixDivivirivityPlain();
        return;
    }

    // Each round joins the nearest pair of different groups, the first in scan order
    // among equals; that is the first pair, in (distance, i, j) order, whose groups are
    // still apart when its turn comes.
    struct Pair {
        int64_t distance;
        int32_t i;
        int32_t j;
    };
    std::vector<Pair> pairs;
    pairs.reserve(size_t(crossPairs));
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (labels[size_t(i)] != labels[size_t(j)] && !m_paths[size_t(i)].empty() && !m_paths[size_t(j)].empty())
                pairs.push_back({NearestEnds(i, j).first, i, j});
    // Comparing i and j as well makes the order total; std::sort does not keep equal elements in
    // place, so ties would otherwise fall in an unspecified order.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return std::tie(a.distance, a.i, a.j) < std::tie(b.distance, b.i, b.j);
    });

    // Union-find over group numbers, not path indices; labels stays unchanged and find translates
    // a label into its current group.
    std::vector<int32_t> parent(static_cast<size_t>(groups));
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&parent](int32_t g) {
        while (parent[size_t(g)] != g) {
            // Halves the chain while walking it: with 0 under 1 under 2, find(0) hangs 0 directly
            // under 2.
            parent[size_t(g)] = parent[size_t(parent[size_t(g)])];
            g = parent[size_t(g)];
        }
        return g;
    };
    // Groups without a non-empty path cannot be joined, so they are not counted; otherwise the
    // early stop below would not be reached.
    int32_t apart = 0;
    for (int64_t s : groupSizes)
        apart += s > 0 ? 1 : 0;
    for (const Pair& p : pairs) {
        if (apart <= 1)
            break;
        const int32_t gi = find(labels[size_t(p.i)]);
        const int32_t gj = find(labels[size_t(p.j)]);
        if (gi == gj)
            continue;
        // The midpoint is worked out again here, for the few pairs that are joined, which keeps
        // the sorted entries small.
        JoinPaths(p.i, p.j, NearestEnds(p.i, p.j).second);
        // Both are roots, so this one link merges the whole groups.
        parent[size_t(gi)] = gj;
        --apart;
    }
    m_graph->PrepareEdgesForOptimization();
}

} // namespace QorSoftware
