// Joins the stitch sections of a motif fill into one sewing path along the area's
// borders, with an optional greedy reordering over a matrix of border distances.
#include "MotifManager/MotifFill.h"

#include "Maths/PixelLines.h"
#include "Maths/ScanLineFill.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace MotifRun {

namespace {

// Links between points this close are one straight stitch.
constexpr double kDirectLinkDistance = 1.5;
// A border point belongs to a segment whose foot is at most this far away...
constexpr double kSegmentSnapDistance = 4.0;
// ...or else to a vertex strictly nearer than this.
constexpr double kVertexSnapDistance = 5.0;
// Merging: neighbours of one row joined by a link of at most this length.
constexpr double kShortMergeLink = 100.0;
// The cost between the two ends of one section. The route search does not look it up, because it
// skips visited sections. With a single section it becomes the cost of the whole order.
constexpr int kSameSectionCost = -10;
// Far above usual step counts along a border, so the search leaves a border only when no section
// on it remains.
constexpr int kOtherBorderCost = 100000;
constexpr std::size_t kLinkReserve = 1000;
constexpr double kCornerStepBack = 0.9;
constexpr int kLinePixelSlack = 10;

// The coordinates are widened before subtracting, so points far apart do not overflow an int.
double Distance(PointI a, PointI b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Uses a binary search, so the corner indices have to be in ascending order.
bool IsCorner(const std::vector<int>& corners, int index)
{
    return std::binary_search(corners.begin(), corners.end(), index);
}

// Brings an index of either sign into 0 to n - 1, where the plain remainder would stay negative:
// for -3 and n = 10 it gives 7. n must not be 0.
int TrueMod(int64_t a, int64_t n) { return int(((a % n) + n) % n); }

} // namespace

// The steps build on each other: the canvas and its rows are cut into sections, which are then
// linked. The result is 1 when there is no canvas, 2 when there are no sections and 0 on success.
int CMotifFill::CreateMotifFill()
{
    std::vector<PointI> canvas;
    std::vector<int> rows;
    if (!GetMotifCanvas(canvas, rows))
        return 1;
    if (!GetStitchSections(canvas, rows))
        return 2;
    LinkStitchSections();
    return 0;
}

// First stores a path in the order the sections already have. If optimisation is on, it then looks
// for a cheaper order and replaces the result only when one was found and linked, so a failed
// search leaves the first path in place.
void CMotifFill::LinkStitchSections()
{
    if (sections.empty())
        return;
    // The outlines are strung together in one list, and the counts tell the raster function where
    // each of them ends.
    std::vector<PointI> all;
    std::vector<int32_t> counts;
    for (const auto& o : outlines) {
        all.insert(all.end(), o->begin(), o->end());
        counts.push_back(int32_t(o->size()));
    }
    shapeBitmap.clear();
    QorSoftware::Maths::CreateBitmapFromPixellines(all, counts, shapeBitmap, bitmapSize, bitmapOrigin);

    // Has to come before linking, because links and next indices refer to positions in the list.
    AdjustStartingGroup();
    std::vector<PointI> path;
    MakeInitialLinks(outlines, cornerIndices, sections, path);
    AddStartAndEndStitch(outlines, cornerIndices, path);
    PrepareResultPoints(path);
    if (optimiseLinks <= 0)
        return;
    // Runs on the links that MakeInitialLinks stored, and only after the first path was built. The
    // order found below refers to this merged list, so the list must not change between the search
    // and MakeLinks.
    SimplifyStitchSections(sections);
    std::vector<int> order;
    double ratio = 0.0;
    if (SectionLinkOptimization(outlines, sections, order, ratio)) {
        std::vector<PointI> routed;
        if (MakeLinks(outlines, cornerIndices, sections, routed, order)) {
            AddStartAndEndStitch(outlines, cornerIndices, routed);
            PrepareResultPoints(routed);
        }
    }
}

// Rotates the list so that it begins with the section starting nearest to the entry point. The
// cyclic order is kept: with five sections and the best at 2, it becomes 2, 3, 4, 0, 1.
void CMotifFill::AdjustStartingGroup()
{
    if (sections.empty())
        return;
    std::size_t best = 0;
    double d = Distance(sections[0]->startPoint, entryPoint);
    for (std::size_t i = 1; i < sections.size(); ++i) {
        // Only sections starting on outline 0 compete with the first one, since the stitch from
        // the entry point is led along that outline.
        if (sections[i]->startBorder != 0)
            continue;
        const double di = Distance(sections[i]->startPoint, entryPoint);
        if (di < d) {
            d = di;
            best = i;
        }
        if (d == 0.0)
            break;
    }
    std::rotate(sections.begin(), sections.begin() + std::ptrdiff_t(best), sections.end());
}

// Links each section to the one before it and writes the path on the way. Links, costs and next
// indices are also stored in the sections, where SimplifyStitchSections uses them later.
void CMotifFill::MakeInitialLinks(const Outlines& lines, const CornerLists& corners, Sections& list,
                                  std::vector<PointI>& path)
{
    path.clear();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The first round pairs the last section with the first. This closes the cycle in the
        // stored data, but a link along the border is not sewn for it, which is why i is tested
        // before the path is extended.
        CStitchSection& prev = *list[i == 0 ? n - 1 : i - 1];
        CStitchSection& cur = *list[i];
        prev.nextSection = int(i);
        const int k = prev.endBorder;
        if (cur.startBorder == k && k >= 0 && std::size_t(k) < lines.size()) {
            prev.link.clear();
            std::vector<PointI> link;
            double cost = 0.0;
            if (GetLinkAlongPolygon(prev.endPoint, cur.startPoint, *lines[std::size_t(k)], *corners[std::size_t(k)],
                                    link, cost)) {
                prev.link = link;
                prev.linkCost = cost;
                if (i != 0)
                    path.insert(path.end(), link.begin(), link.end());
            } else {
                // No way along the border was found, so the sections are joined by a straight
                // stitch whose length is the cost. The link itself stays empty.
                prev.linkCost = Distance(prev.endPoint, cur.startPoint);
                if (i != 0)
                    path.push_back(cur.points.front());
            }
        } else {
            // The point comes again with the section's own points just below. PrepareResultPoints
            // removes such neighbouring duplicates.
            path.push_back(cur.points.front());
            prev.link.clear();
            // A negative cost marks a pair that does not share a usable border and keeps it from
            // being merged.
            prev.linkCost = -1.0;
        }
        path.insert(path.end(), cur.points.begin(), cur.points.end());
    }
}

// Leads the path from the entry point to its first stitch and from its last stitch to the exit
// point, along outline 0 where possible and straight otherwise. Nothing is added at an end that is
// already in place.
void CMotifFill::AddStartAndEndStitch(const Outlines& lines, const CornerLists& corners, std::vector<PointI>& path)
{
    if (lines.empty() || path.empty() || lines[0]->empty())
        return;
    // Both ends are copied before anything is inserted, since inserting may move the storage of
    // the path.
    const PointI first = path.front();
    const PointI last = path.back();
    std::vector<PointI> link;
    double cost = 0.0;
    if (entryPoint != first) {
        if (GetLinkAlongPolygon(entryPoint, first, *lines[0], *corners[0], link, cost))
            path.insert(path.begin(), link.begin(), link.end());
        else
            path.insert(path.begin(), entryPoint);
    }
    if (exitPoint != last) {
        link.clear();
        if (GetLinkAlongPolygon(last, exitPoint, *lines[0], *corners[0], link, cost))
            path.insert(path.end(), link.begin(), link.end());
        else
            path.push_back(exitPoint);
    }
}

// Stores the path without repeated neighbours, which arise because links contain the end points of
// the sections they join.
void CMotifFill::PrepareResultPoints(const std::vector<PointI>& path)
{
    resultPoints.clear();
    resultPoints = path;
    RemoveAdjacentDuplicatePts(resultPoints);
}

// Merges neighbouring sections of the same row when their link is short, so that the route search
// has fewer sections to order. The left section takes over the points and the onward link of the
// right one. Each merge ends the pass, because the list and its indices have changed.
void CMotifFill::SimplifyStitchSections(Sections& list)
{
    const int threshold = (rowStepToMotif1 + rowStepToMotif2 + gap1 + gap2) / 2;
    // Needs at least one point, since the iterators are dereferenced. The caller tests for empty
    // sections first.
    auto xRange = [](const std::vector<PointI>& pts) {
        auto [lo, hi] = std::minmax_element(pts.begin(), pts.end(),
                                            [](const PointI& a, const PointI& b) { return a.x < b.x; });
        return std::pair<int, int>{lo->x, hi->x};
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 1; i < list.size(); ++i) {
            CStitchSection& a = *list[i - 1];
            CStitchSection& b = *list[i];
            if (a.rowNumber != b.rowNumber)
                continue;
            bool take = a.linkCost > 0.0 && a.linkCost <= kShortMergeLink;
            // A cost of -1 means different borders: the straight join would cross a hole or leave the area.
            if (!take && a.linkCost >= 0.0 && a.linkCost < threshold && !a.points.empty() && !b.points.empty()) {
                const auto ra = xRange(a.points), rb = xRange(b.points);
                take = ra.first <= rb.second && rb.first <= ra.second;
            }
            if (!take)
                continue;
            // The order is the sewing order: the own points, the link, then the points of the next
            // section. The old link has to be used before it is replaced below.
            a.points.insert(a.points.end(), a.link.begin(), a.link.end());
            a.points.insert(a.points.end(), b.points.begin(), b.points.end());
            RemoveAdjacentDuplicatePts(a.points);
            a.link = b.link;
            a.endPoint = b.endPoint;
            a.endBorder = b.endBorder;
            // All that is needed from b has to be taken before the erase below removes it from the
            // list.
            a.linkCost = b.linkCost;
            a.nextSection = b.nextSection;
            const bool wasLast = i + 1 == list.size();
            list.erase(list.begin() + std::ptrdiff_t(i));
            // Indices behind the removed section move down by one. Removing section 2 of five,
            // section 1 has taken over next index 3, which becomes 2, and the one after it goes
            // from 4 to 3. The last section is left out because it points back to 0.
            for (std::size_t s = 0; s + 1 < list.size(); ++s)
                if (list[s]->nextSection > int(i - 1))
                    --list[s]->nextSection;
            // Merging the last pair starts no further pass: the pairs before it were already
            // turned down in this one.
            if (!wasLast)
                merged = true;
            break;
        }
    }
}

// Returns the index of the nearest vertex, the first one on a tie, or -1 for an empty outline. The
// last vertex is not compared, as in a closed outline it repeats the first.
int CMotifFill::GetPositionOnPolygon(const std::vector<PointI>& outline, PointI p)
{
    if (outline.empty())
        return -1;
    if (outline.size() == 1)
        return 0;
    int best = 0;
    int64_t bestD = INT64_MAX;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        // The squares are formed in 64 bits, because an int would overflow once a difference
        // exceeds about 46000.
        const int64_t dx = int64_t(outline[i].x) - p.x, dy = int64_t(outline[i].y) - p.y;
        const int64_t d = dx * dx + dy * dy;
        if (d < bestD) {
            bestD = d;
            best = int(i);
            if (d == 0)
                break;
        }
    }
    return best;
}

// Fills a symmetric m by m matrix. Each node is one end of a section: x is the section index and y
// is 0 for its start or 1 for its end. Costs are counted in outline vertices between two ends, not
// in length.
void CMotifFill::CalculateCostArray(int m, int* cost, const PointI* nodes, const Outlines& lines, const Sections& list)
{
    std::vector<int> pos(static_cast<std::size_t>(m)), border(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        const CStitchSection& s = *list[std::size_t(nodes[i].x)];
        const bool end = nodes[i].y != 0;
        border[std::size_t(i)] = end ? s.endBorder : s.startBorder;
        // A negative border turns into a huge unsigned number here, so the one comparison with the
        // size catches both kinds of invalid index.
        const std::size_t b = std::size_t(border[std::size_t(i)]);
        pos[std::size_t(i)] = b < lines.size() ? GetPositionOnPolygon(*lines[b], end ? s.endPoint : s.startPoint) : -1;
    }
    for (int i = 0; i < m; ++i) {
        for (int j = i; j < m; ++j) {
            int c;
            if (i == j)
                c = 0;
            else if (nodes[i].x == nodes[j].x)
                c = kSameSectionCost;
            else if (border[std::size_t(i)] != border[std::size_t(j)])
                c = kOtherBorderCost;
            else {
                const std::size_t b = std::size_t(border[std::size_t(i)]);
                const int count = b < lines.size() ? int(lines[b]->size()) : 0;
                const int d = std::abs(pos[std::size_t(i)] - pos[std::size_t(j)]);
                // The shorter way round the ring: with 100 points, positions 5 and 95 are 90 apart
                // one way and 10 the other, so the cost is 10.
                c = std::min(d, count - d);
            }
            cost[std::size_t(i) * std::size_t(m) + std::size_t(j)] = c;
            cost[std::size_t(j) * std::size_t(m) + std::size_t(i)] = c;
        }
    }
}

// Searches for a cheaper order of the sections and returns true only if one was found. The order
// then lists two nodes for each section, the one where it is entered and the one where it is left,
// and ratio is the share of the cost saved.
bool CMotifFill::SectionLinkOptimization(const Outlines& lines, const Sections& list, std::vector<int>& order,
                                         double& ratio)
{
    const int n = int(list.size());
    // The matrix would not fit in reasonable memory: keep the list order.
    if (n == 0 || n > kMaxRouteSections)
        return false;
    routeSectionCount = n;
    const int m = 2 * n;
    std::vector<PointI> nodes(static_cast<std::size_t>(m));
    for (int s = 0; s < n; ++s) {
        // Section s owns the nodes 2s for its start and 2s + 1 for its end. The search and
        // MakeLinks rely on this numbering to get from a node to its section.
        nodes[std::size_t(2 * s)] = {s, 0};
        nodes[std::size_t(2 * s + 1)] = {s, 1};
    }
    routeCosts.assign(std::size_t(m) * std::size_t(m), 0);
    CalculateCostArray(m, routeCosts.data(), nodes.data(), lines, list);
    double c0 = 0.0;
    for (int s = 0; s < n; ++s) {
        // The node before a section's start is the end of the section before it, 2s - 1. For the
        // first section it is the end of the last one, m - 1.
        const int prevEnd = s == 0 ? m - 1 : 2 * s - 1;
        c0 += routeCosts[std::size_t(prevEnd) * std::size_t(m) + std::size_t(2 * s)];
    }
    routeBestCost = c0;
    routeBest.resize(std::size_t(n));
    for (int s = 0; s < n; ++s)
        routeBest[std::size_t(s)] = s;
    // Takes its input from the route members set above and changes routeBest and routeBestCost
    // only when it finds something cheaper.
    TryNearestNeighbourhoodRoute();
    routeCosts.clear();
    routeCosts.shrink_to_fit();
    // Without a real gain the present order stays. A single section ends here too, since the
    // search has nothing to choose.
    if (c0 <= routeBestCost) {
        routeBest.clear();
        return false;
    }
    order.clear();
    // Section 0 stays first and is sewn from start to end, because AdjustStartingGroup placed it
    // nearest the entry point.
    order.push_back(0);
    order.push_back(1);
    for (std::size_t k = 1; k < routeBest.size(); ++k) {
        // The sign gives the direction: 3 is entered at node 6 and left at 7, while -3 is entered
        // at 7 and left at 6.
        const int r = routeBest[k];
        if (r > 0) {
            order.push_back(2 * r);
            order.push_back(2 * r + 1);
        } else {
            order.push_back(2 * -r + 1);
            order.push_back(2 * -r);
        }
    }
    // c0 is above 0 here, because it exceeds a sum of costs none of which is negative.
    ratio = (c0 - routeBestCost) / c0;
    routeBest.clear();
    return true;
}

// Starts at section 0 and keeps going to the nearest unvisited section, which it may enter at
// either end. Sections entered at their end are stored as negative numbers. 0 cannot carry a sign,
// which works only because section 0 is fixed as the forward start.
void CMotifFill::TryNearestNeighbourhoodRoute()
{
    const int n = routeSectionCount;
    const std::size_t m = std::size_t(2 * n);
    std::vector<int> route(std::size_t(n), 0);
    std::vector<bool> visited(std::size_t(n), false);
    visited[0] = true;
    int sum = 0;
    int current = 0;
    for (int step = 1; step < n; ++step) {
        // The node where the current section is left: its end when sewn forward, so 5 for section
        // 2, and its start when sewn backward, so 4 for -2.
        const int exit = current >= 0 ? 2 * current + 1 : 2 * -current;
        int best = INT_MAX;
        int choice = 0;
        for (int j = 1; j < n; ++j) {
            if (visited[std::size_t(j)])
                continue;
            const int forward = routeCosts[std::size_t(2 * j) * m + std::size_t(exit)];
            if (forward < best) {
                best = forward;
                choice = j;
            }
            const int backward = routeCosts[std::size_t(2 * j + 1) * m + std::size_t(exit)];
            // Being strict, this keeps the forward direction, and the section with the lower
            // index, when costs are equal.
            if (backward < best) {
                best = backward;
                choice = -j;
            }
        }
        sum += best;
        // The sum cannot fall again, so a route already dearer than the best is given up early.
        if (sum > routeBestCost)
            return;
        route[std::size_t(step)] = choice;
        visited[std::size_t(std::abs(choice))] = true;
        current = choice;
    }
    if (sum < routeBestCost) {
        routeBestCost = sum;
        routeBest = route;
    }
}

// Builds the path for an order from SectionLinkOptimization. Two neighbouring nodes of one section
// stand for its stitches, and two of different sections for the link between them. The sections
// themselves are not changed, and a wrong length or node number gives false before the path is
// touched.
bool CMotifFill::MakeLinks(const Outlines& lines, const CornerLists& corners, const Sections& list,
                           std::vector<PointI>& path, const std::vector<int>& order)
{
    const std::size_t total = 2 * list.size();
    if (order.size() != total)
        return false;
    for (int node : order)
        if (node < 0 || std::size_t(node) >= total)
            return false;
    path.clear();
    auto nodePoint = [&](int node) {
        const CStitchSection& s = *list[std::size_t(node / 2)];
        return node % 2 ? s.endPoint : s.startPoint;
    };
    auto nodeBorder = [&](int node) {
        const CStitchSection& s = *list[std::size_t(node / 2)];
        return node % 2 ? s.endBorder : s.startBorder;
    };
    for (std::size_t k = 0; k < total; ++k) {
        const int cur = order[k];
        const int next = order[k + 1 == total ? 0 : k + 1];
        if (cur / 2 == next / 2) {
            const auto& pts = list[std::size_t(cur / 2)]->points;
            // Start before end means the points run as stored. The other way round the section is
            // sewn backwards.
            if (cur < next)
                path.insert(path.end(), pts.begin(), pts.end());
            else
                path.insert(path.end(), pts.rbegin(), pts.rend());
        } else if (k + 1 != total) {
            const PointI from = nodePoint(cur), to = nodePoint(next);
            const std::size_t b = std::size_t(nodeBorder(cur));
            std::vector<PointI> link;
            double cost = 0.0;
            // Only the border of the node being left is tried. If the target does not lie near it,
            // the link cannot be found and a straight stitch takes its place.
            if (b < lines.size() && GetLinkAlongPolygon(from, to, *lines[b], *corners[b], link, cost))
                path.insert(path.end(), link.begin(), link.end());
            else
                path.push_back(to);
        }
    }
    return true;
}

// Finds the outline segments on which both points lie, walks the outline in both directions and
// returns the shorter link, which includes both points. On failure it returns false and leaves
// link and cost as they were. Callers then fall back to a straight stitch.
bool CMotifFill::GetLinkAlongPolygon(const PointI& from, const PointI& to, std::vector<PointI> p,
                                     const std::vector<int>& corners, std::vector<PointI>& link, double& cost)
{
    if (Distance(from, to) <= kDirectLinkDistance) {
        link = {from, to};
        // A fixed cost above 0 instead of the distance, which may be 0. SimplifyStitchSections
        // takes only costs above 0 as a short link worth merging at once.
        cost = 1.0;
        return true;
    }
    if (p.size() < 2)
        return false;
    if (p.back() != p.front())
        p.push_back(p.front()); // a copy: closed for this call only
    const int n = int(p.size());

    // Returns the index of the segment nearest to q, or -1. The foot of q on the line through the
    // segment has to lie between its ends: for (0,0) to (10,0) and q = (3,2), t is 0.3, the foot
    // is (3,0) and the distance 2.
    auto findSegment = [&](const PointI& q) {
        int found = -1;
        double best = kVertexSnapDistance;
        for (int k = 0; k + 1 < n; ++k) {
            const double ex = double(p[std::size_t(k + 1)].x) - p[std::size_t(k)].x;
            const double ey = double(p[std::size_t(k + 1)].y) - p[std::size_t(k)].y;
            const double len2 = ex * ex + ey * ey;
            // These values serve a segment of zero length, where no foot can be computed: its
            // vertex is taken as the foot and t passes the range test.
            double t = 0.5, fx = p[std::size_t(k)].x, fy = p[std::size_t(k)].y;
            if (len2 > 0.0) {
                t = ((double(q.x) - fx) * ex + (double(q.y) - fy) * ey) / len2;
                fx += t * ex;
                fy += t * ey;
            }
            const double d = std::hypot(double(q.x) - fx, double(q.y) - fy);
            if (t >= 0.0 && t <= 1.0 && d <= kSegmentSnapDistance && d < best) {
                best = d;
                found = k;
                if (d == 0.0)
                    break;
            }
        }
        if (found >= 0)
            return found;
        // Beyond a corner the foot can miss both adjoining segments although the point is close.
        // The nearest vertex then decides, and its index names the segment that starts there.
        best = kVertexSnapDistance;
        for (int k = 0; k + 1 < n; ++k) {
            const double d = Distance(q, p[std::size_t(k)]);
            if (d < best) {
                best = d;
                found = k;
            }
        }
        return found;
    };
    const int fs = findSegment(from);
    const int ts = findSegment(to);
    if (fs < 0 || ts < 0)
        return false;

    std::vector<PointI> a, b;
    a.reserve(kLinkReserve);
    b.reserve(kLinkReserve);
    double costA, costB;
    // Both points lie on one segment, so the short way is a single stitch. The other way goes
    // round the whole outline, and it sets off on the side of from that faces away from to.
    if (fs == ts) {
        a = {from, to};
        costA = Distance(from, to);
        if (Distance(p[std::size_t(fs)], from) <= Distance(p[std::size_t(fs)], to))
            costB = AddLinkRoundBackward(p, corners, fs, fs + 1, b, from, to);
        else
            costB = AddLinkRoundForward(p, corners, fs + 1, fs, b, from, to);
    } else if (fs < ts) {
        // With segments 2 and 5, the forward walk passes the vertices 3, 4 and 5, and the backward
        // walk goes from 2 down over 0 and on to 6.
        costA = AddLinkForward(p, corners, fs + 1, ts, a, from, to);
        costB = AddLinkRoundBackward(p, corners, fs, ts + 1, b, from, to);
    } else {
        costA = AddLinkBackward(p, corners, fs, ts + 1, a, from, to);
        costB = AddLinkRoundForward(p, corners, fs + 1, ts, b, from, to);
    }
    // On equal lengths the way round is taken.
    if (costA < costB) {
        link = std::move(a);
        cost = costA;
    } else {
        link = std::move(b);
        cost = costB;
    }
    return true;
}

// Puts the two end points around the walked vertices and returns the length of the whole link. The
// link has to be empty on entry, otherwise its earlier points would be counted too.
double CMotifFill::AddLinkWalk(const std::vector<PointI>& outline, const std::vector<int>& corners, int first,
                               int last, std::vector<PointI>& link, PointI from, PointI to, int direction)
{
    // Has to be there before the walk, which compares each vertex with the points already in the
    // link.
    link.push_back(from);
    AddLinkStitchesAlongShape(outline, corners, first, last, link, direction);
    link.push_back(to);
    return CalculatePolylineLength(link);
}

// The four named walks differ only in direction. Whether a walk passes the end of the outline is
// decided in AddLinkStitchesAlongShape from the order of the two indices.
double CMotifFill::AddLinkForward(const std::vector<PointI>& o, const std::vector<int>& c, int first, int last,
                                  std::vector<PointI>& link, PointI from, PointI to)
{
    return AddLinkWalk(o, c, first, last, link, from, to, +1);
}

double CMotifFill::AddLinkRoundForward(const std::vector<PointI>& o, const std::vector<int>& c, int first, int last,
                                       std::vector<PointI>& link, PointI from, PointI to)
{
    return AddLinkWalk(o, c, first, last, link, from, to, +1);
}

double CMotifFill::AddLinkBackward(const std::vector<PointI>& o, const std::vector<int>& c, int first, int last,
                                   std::vector<PointI>& link, PointI from, PointI to)
{
    return AddLinkWalk(o, c, first, last, link, from, to, -1);
}

double CMotifFill::AddLinkRoundBackward(const std::vector<PointI>& o, const std::vector<int>& c, int first, int last,
                                        std::vector<PointI>& link, PointI from, PointI to)
{
    return AddLinkWalk(o, c, first, last, link, from, to, -1);
}

// Thins the vertices from i0 to i1 into stitches. A vertex is kept when it is at least a stitch
// length from the last one, when it is a corner, or when leaving it out would take the thread
// across the border. With vertices 10 apart and a stitch length of 30, every third one is kept on
// a straight run.
void CMotifFill::AddLinkStitchesAlongShape(const std::vector<PointI>& p, const std::vector<int>& corners, int i0,
                                           int i1, std::vector<PointI>& link, int dir)
{
    const int n = int(p.size());
    if (n == 0)
        return;
    link.push_back(p[std::size_t(TrueMod(i0, n))]);
    bool lastIsCorner = IsCorner(corners, i0);
    int64_t a = i0, z = i1;
    // Moves one index up by a whole turn so the walk can count steadily in its direction. With n =
    // 10, going backward from 2 to 6 becomes 12 down to 6, which visits 1, 0, 9, 8, 7 and 6.
    if (dir < 0 && a < z)
        a += n;
    if (dir > 0 && z < a)
        z += n;
    // The loop starts one step beyond a and ends only on meeting z, so with equal indices it would
    // never meet it.
    if (a == z)
        return;
    for (int64_t i = a + dir;; i += dir) {
        const int f = TrueMod(i, n);
        const PointI q = p[std::size_t(f)];
        const bool isCorner = IsCorner(corners, f);
        const double g = Distance(link.back(), q);
        if (g >= stitchLength) {
            link.push_back(q);
            lastIsCorner = isCorner;
        } else if (isCorner) {
            // The corner has to be kept, but it would make a very short stitch. So the point
            // before it is either moved back or removed, depending on whether the direct line to
            // the corner stays inside the area.
            if (g < shortStitchLimit && link.size() >= 2) {
                const PointI before = link[link.size() - 2];
                const double o = Distance(before, link.back());
                if (CheckLineCrossBorder(before, q)) {
                    // A small hole makes this index negative: wrap it with a true modulo.
                    link.back() = p[std::size_t(TrueMod(int64_t(f) + n + int64_t(-dir * kCornerStepBack * o), n))];
                } else if (!lastIsCorner && stitchLength > g + o) {
                    link.pop_back();
                }
            }
            link.push_back(q);
            lastIsCorner = true;
        } else if (g >= shortStitchLimit && CheckLineCrossBorder(link.back(), q)) {
            link.push_back(q);
            lastIsCorner = false;
        }
        if (i == z)
            break;
    }
}

// Tells whether the straight line between two points leaves the area, by looking up its pixels in
// the raster made in LinkStitchSections. Without a raster the answer is no, so links then follow
// stitch lengths and corners alone.
bool CMotifFill::CheckLineCrossBorder(PointI a, PointI b)
{
    if (shapeBitmap.empty())
        return false;
    const int c = QorSoftware::Maths::GetPointsInLineCount(a, b);
    // The buffer is a member that only grows, so repeated checks seldom allocate.
    if (int(linePixels.size()) < c)
        linePixels.resize(std::size_t(c) + kLinePixelSlack);
    // The raster has its own origin. Shifting both ends alike leaves the pixel count from above
    // valid.
    const PointI from{a.x - bitmapOrigin.x, a.y - bitmapOrigin.y};
    const PointI to{b.x - bitmapOrigin.x, b.y - bitmapOrigin.y};
    QorSoftware::Maths::GetPointsInLine(from, to, linePixels.data());
    // The two end pixels are left out because they usually lie on the border itself. Between them
    // every second pixel is looked up, for 7 pixels those at 1, 3 and 5, and a line of one or two
    // pixels never crosses.
    for (int i = 1; i < c - 1; i += 2) {
        const PointI q = linePixels[std::size_t(i)];
        // Outside the raster is outside the area.
        if (q.x < 0 || q.y < 0 || q.x >= bitmapSize.width || q.y >= bitmapSize.height)
            return true;
        // The raster is stored row by row, and 0 marks a pixel outside the area.
        if (shapeBitmap[std::size_t(q.y) * std::size_t(bitmapSize.width) + std::size_t(q.x)] == 0)
            return true;
    }
    return false;
}

// Adds up the distances between neighbours. Fewer than two points give 0.
double CMotifFill::CalculatePolylineLength(std::vector<PointI> points)
{
    double sum = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        sum += Distance(points[i - 1], points[i]);
    return sum;
}

} // namespace MotifRun
