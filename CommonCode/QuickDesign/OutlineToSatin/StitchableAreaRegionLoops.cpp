// The outline loop of one sub-region: a walk along the outline points and the split
// edges, with a bitmap trace of the filled triangles where the walk cannot settle.
#include "QuickDesign/OutlineToSatin/StitchableArea.h"

#include "Graphics/BWMap.h"
#include "Maths/LinePrimitives.h"
#include "Maths/MathsFns.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace QorSoftware {

using CommonTypes::PointI;

namespace {

constexpr double kSlitOpening = 1.5;   // divisor units a walked-twice split edge is opened by
// Keeps a moved point short of its target, so that two neighbouring loop points never fall
// together when they are close.
constexpr double kSlitMaxFraction = 0.8;
constexpr double kTwoPi = 6.283185307179586;
// The bitmap fallback refuses regions whose reduced bitmap would be larger.
constexpr int64_t kSlowLoopMaxPixels = int64_t(1) << 26;
// The first attempt fills the triangles only, the second also cuts along the split edges.
constexpr int kSlowLoopAttempts = 2;


} // namespace

// Finds the sides that belong to exactly one triangle, which form the region's border. Triangles
// 0,1,2 and 1,2,3 share side 1-2, so it is dropped and the other four remain. Each is stored in
// both directions and the result is sorted, because CalculateRegionLoop looks edges up with a
// binary search and in either direction.
void CStitchableArea::PrepareOutsideEdgeContainer(const std::vector<const CTriangleEx*>& triangles,
                                                  std::vector<Edge>& edges)
{
    std::vector<Edge> sides;
    sides.reserve(triangles.size() * 3);
    for (const auto* t : triangles) {
        sides.push_back(MakeEdge(t->vertex[0], t->vertex[1]));
        sides.push_back(MakeEdge(t->vertex[1], t->vertex[2]));
        sides.push_back(MakeEdge(t->vertex[0], t->vertex[2]));
    }
    // Sorting puts equal sides next to each other, so the length of a run is the number of
    // triangles using that side.
    std::sort(sides.begin(), sides.end());
    edges.clear();
    for (size_t i = 0; i < sides.size();) {
        size_t j = i + 1;
        while (j < sides.size() && sides[j] == sides[i])
            ++j;
        if (j - i == 1)
            edges.push_back(sides[i]);
        i = j;
    }
    // The count is fixed before the loop, since the loop appends to the same vector.
    const size_t once = edges.size();
    for (size_t i = 0; i < once; ++i)
        edges.emplace_back(edges[i].second, edges[i].first);
    std::sort(edges.begin(), edges.end());
}

// Picks the candidate met first when turning about from, starting at the direction of to and
// turning towards negative y. With from (0,0) and to (10,0), candidate (0,-10) lies at a quarter
// turn and (0,10) at three quarters, so (0,-10) wins. On a tie the earlier candidate stays. The
// result is one of the pointers passed in, which lets the caller identify it by address.
const PointI* CStitchableArea::GetBestLoopDirection(const PointI* from, const PointI* to,
                                                    std::vector<const PointI*> candidates)
{
    if (candidates.empty())
        return nullptr;
    const double rx = double(to->x) - from->x, ry = double(to->y) - from->y;
    const double len = std::hypot(rx, ry);
    // Rotation that lays the direction of to on the positive x axis. If from and to coincide there
    // is no direction, and angles are measured from the x axis itself.
    const double c = len > 0 ? rx / len : 1.0;
    const double s = len > 0 ? -ry / len : 0.0;
    const PointI* best = candidates.front();
    double bestAngle = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const double x = double(candidates[i]->x) - from->x, y = double(candidates[i]->y) - from->y;
        const double xr = c * x - s * y, yr = s * x + c * y;
        double angle = std::atan2(-yr, xr);
        // Brings the angle into the range 0 to 2 pi, so a direction just short of a full turn
        // counts as the largest, not as a small negative one.
        if (angle < 0)
            angle += kTwoPi;
        if (i == 0 || angle < bestAngle) {
            bestAngle = angle;
            best = candidates[i];
        }
    }
    return best;
}

void CStitchableArea::MovePointTowardsPoint(PointI& point, const PointI& target) const
{
    const double distance = Maths::DistanceBetween2Points(point, target);
    const double t = distance > 0 ? std::min(kSlitOpening * m_coordDivide / distance, kSlitMaxFraction) : kSlitMaxFraction;
    point = PointI{Maths::RoundHalfAwayFromZero(t * target.x + (1 - t) * point.x), Maths::RoundHalfAwayFromZero(t * target.y + (1 - t) * point.y)};
}

// Rasterises a line so that successive pixels share a side. A diagonal step from (0,0) to (1,1)
// gets (1,0) in between. Without these corner pixels, an erased diagonal line would leave the
// filled pixels on its two sides touching at their corners.
void CStitchableArea::GetBeefedUpLine(std::vector<PointI>& pixels, const PointI& a, const PointI& b)
{
    pixels.clear();
    std::vector<PointI> line;
    Maths::LineToPointsArray(&line, a, b);
    // Also makes sure the line is not empty when front() is read, even if a equals b.
    line.push_back(b);
    pixels.push_back(line.front());
    for (size_t i = 1; i < line.size(); ++i) {
        const PointI q = line[i];
        const PointI last = pixels.back();
        if (std::abs(q.x - last.x) == 1 && std::abs(q.y - last.y) == 1)
            pixels.push_back(PointI{q.x, last.y});
        pixels.push_back(q);
    }
}

// Appends the traced border to loop, shifted by offset. Repeats of the first point at the end are
// dropped, but at least two points are kept if there were that many.
void CStitchableArea::ExtractOutlinePoints(const PointI& offset, Maths::CBorderTracer::BorderInfo* border,
                                           std::vector<PointI>& loop)
{
    if (border == nullptr || border->points == nullptr)
        return;
    int n = border->numPoints;
    while (n > 2 && border->points[n - 1] == border->points[0])
        --n;
    for (int i = 0; i < n; ++i)
        loop.push_back(PointI{border->points[i].x + offset.x, border->points[i].y + offset.y});
}

// Draws the region's triangles into a bitmap reduced by the divisor and traces its border. A trace
// is accepted only if it has no hole, since the result must be a single loop. The loop is in
// divided coordinates, like the one from the walk.
bool CStitchableArea::CalculateRegionLoopSlow(const std::vector<const CTriangleEx*>& triangles,
                                              const std::vector<Edge>& splitEdges, std::vector<PointI>& loop) const
{
    int minX = INT_MAX, minY = INT_MAX, maxX = -INT_MAX, maxY = -INT_MAX;
    for (const auto* t : triangles)
        for (int v : t->vertex) {
            const PointI& p = m_points[size_t(v)];
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    // Without triangles the bounds still hold their starting values and must not be used.
    if (triangles.empty())
        return false;
    const int d = std::max(m_coordDivide, 1);
    // The extent divided by d and rounded up, in 64 bits so that neither the difference nor the
    // product below overflows. An extent of 10 with d = 4 gives 3; a region that is flat in one
    // direction gives 0 and is refused.
    const int64_t width = (int64_t(maxX) - minX - 1 + d) / d;
    const int64_t height = (int64_t(maxY) - minY - 1 + d) / d;
    if (width <= 0 || height <= 0 || width * height > kSlowLoopMaxPixels)
        return false;
    auto grid = [&](const PointI& p) { return PointI{(p.x - minX) / d, (p.y - minY) / d}; };
    for (int attempt = 1; attempt <= kSlowLoopAttempts; ++attempt) {
        loop.clear();
        Graphics::BWMap map{static_cast<int>(width), static_cast<int>(height)};
        for (const auto* t : triangles) {
            const PointI corners[3] = {grid(m_points[size_t(t->vertex[0])]), grid(m_points[size_t(t->vertex[1])]),
                                       grid(m_points[size_t(t->vertex[2])])};
            map.DrawFilledPolygon(corners, 3, Graphics::eDrawFilledPolygonBridgeGaps, true, false);
        }
        // A region that bends round and meets itself along a split edge fills as a closed ring and
        // traces with a hole. Erasing the split edges opens that ring, so the second trace can
        // follow it as one loop.
        if (attempt == 2) {
            std::vector<PointI> pixels;
            for (const auto& e : splitEdges) {
                GetBeefedUpLine(pixels, grid(m_points[size_t(e.first)]), grid(m_points[size_t(e.second)]));
                for (const auto& p : pixels)
                    map.ResetPixel(p.x, p.y);
            }
        }
        std::vector<int> data;
        int w = 0, h = 0;
        map.ExtractBitmapData(data, w, h);
        Maths::CBorderTracer tracer;
        tracer.m_size = CommonTypes::SizeI{w, h};
        // The tracer gets a bare pointer into data, so data must stay alive and unchanged until
        // the border has been read.
        tracer.m_image = data.data();
        tracer.CreateBorderPoints();
        Maths::CBorderTracer::BorderInfo* border = tracer.GetBorderPoints();
        if (border && !tracer.GetFirstHole()) {
            ExtractOutlinePoints(PointI{minX / d, minY / d}, border, loop);
            return true;
        }
    }
    loop.clear();
    return false;
}

// Walks from vertex to vertex along outline edges and split edges until it is back at its start.
// Whenever the walk has no clear way on, runs too long or misses a vertex, the bitmap trace takes
// over. Fails at once for a region with too few triangles.
bool CStitchableArea::CalculateRegionLoop(const std::vector<Edge>& splitEdges,
                                          const std::vector<const CTriangleEx*>& triangles,
                                          std::vector<PointI>& loop) const
{
    if (triangles.size() < size_t(kMinimumRegionTriangles))
        return false;
    std::vector<int> vertices;
    vertices.reserve(triangles.size() * 3);
    for (const auto* t : triangles)
        vertices.insert(vertices.end(), std::begin(t->vertex), std::end(t->vertex));
    std::sort(vertices.begin(), vertices.end());
    auto isVertex = [&](int p) { return std::binary_search(vertices.begin(), vertices.end(), p); };
    std::vector<Edge> regionSplits;
    // Only split edges with both ends among this region's vertices can be part of its loop.
    for (const auto& e : splitEdges)
        if (isVertex(e.first) && isVertex(e.second))
            regionSplits.push_back(e);
    auto onSplit = [&](int p) {
        return std::any_of(regionSplits.begin(), regionSplits.end(),
                           [p](const Edge& e) { return e.first == p || e.second == p; });
    };
    // The walk must start at a vertex on no split edge, where the outline neighbour is the only
    // way on. If every vertex touches a split edge, there is no such start and the bitmap is used.
    int start = -1;
    for (const auto* t : triangles) {
        for (int v : t->vertex)
            if (!onSplit(v)) {
                start = v;
                break;
            }
        if (start >= 0)
            break;
    }
    if (start < 0)
        return CalculateRegionLoopSlow(triangles, regionSplits, loop);

    std::vector<Edge> outside;
    PrepareOutsideEdgeContainer(triangles, outside);
    std::vector<bool> orientation;
    for (size_t o = 0; o < m_outlineSizes.size(); ++o)
        orientation.push_back(Maths::AreaOfPolygon(m_points.data() + m_outlineStarts[o], unsigned(m_outlineSizes[o]),
                                                   false) > 0);
    std::vector<int> walked{start};
    std::multimap<size_t, size_t> taken;
    int outline = GetOutlineNumber(start);
    struct Candidate {
        int point;
        long split; // -1 for the outline neighbour
    };
    std::vector<Candidate> candidates;
    for (;;) {
        const int cur = walked.back();
        const int before = walked.size() >= 2 ? walked[walked.size() - 2] : -1;
        const int neighbour =
            (outline != 0) == orientation[size_t(outline)] ? GetPrevPointInOutline(cur) : GetNextPointInOutline(cur);
        candidates.clear();
        // The outline neighbour counts only if the edge to it borders this region; the outline may
        // carry on into another region.
        if (std::binary_search(outside.begin(), outside.end(), Edge{neighbour, cur}))
            candidates.push_back({neighbour, -1});
        for (size_t k = 0; k < regionSplits.size(); ++k) {
            const Edge& e = regionSplits[k];
            int other = -1;
            if (e.first == cur)
                other = e.second;
            else if (e.second == cur)
                other = e.first;
            // Leaves out the edge the walk has just come along, which would lead straight back.
            if (other >= 0 && other != before)
                candidates.push_back({other, long(k)});
        }
        // Either a dead end, or a choice with no previous point from which to measure the turn.
        if (candidates.empty() || (candidates.size() > 1 && walked.size() == 1))
            return CalculateRegionLoopSlow(triangles, regionSplits, loop);
        Candidate chosen = candidates.front();
        if (candidates.size() > 1) {
            std::vector<const PointI*> points;
            for (const auto& c : candidates)
                points.push_back(&m_points[size_t(c.point)]);
            const PointI* best = GetBestLoopDirection(&m_points[size_t(cur)], &m_points[size_t(before)], points);
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i] == best) {
                    chosen = candidates[i];
                    break;
                }
        }
        // Stores the position in walked at which the split edge begins, so the edge runs from that
        // position to the next. This must happen before push_back changes the size.
        if (chosen.split >= 0)
            taken.emplace(size_t(chosen.split), walked.size() - 1);
        walked.push_back(chosen.point);
        outline = GetOutlineNumber(chosen.point);
        // The start has been pushed a second time by now, so walked is closed: its first and last
        // entries are equal.
        if (chosen.point == start)
            break;
        // Ends a walk that circles without ever meeting its start again.
        if (walked.size() >= size_t(kWalkedLoopLimit))
            return CalculateRegionLoopSlow(triangles, regionSplits, loop);
    }

    std::vector<PointI> result;
    result.reserve(walked.size());
    for (int p : walked)
        result.push_back(m_points[size_t(p)]);
    if (MathsFns::IsPolygonSelfIntersecting(result.data(), int(result.size()))) {
        const size_t n = result.size();
        for (auto it = taken.begin(); it != taken.end();) {
            const auto range = taken.equal_range(it->first);
            // A split edge walked twice lies on itself. Both ends of each passage are drawn back
            // along the loop, which opens a slit between the two. For a passage at position 3,
            // point 3 moves towards 2 and point 4 towards 5. The start is on no split edge, so
            // neither copy of it is moved.
            if (std::distance(range.first, range.second) == 2)
                for (auto r = range.first; r != range.second; ++r) {
                    const size_t p = r->second;
                    MovePointTowardsPoint(result[p], result[(p + n - 1) % n]);
                    MovePointTowardsPoint(result[(p + 1) % n], result[(p + 2) % n]);
                }
            it = range.second;
        }
    }
    loop.clear();
    // Dividing only now lets the slit be opened at full resolution. Neighbours that fall on the
    // same reduced point are merged, and the closing point stays, so the loop ends where it
    // begins.
    for (const auto& p : result) {
        using CommonTypes::operator/;
        const PointI q = p / std::max(m_coordDivide, 1);
        if (loop.empty() || !(loop.back() == q))
            loop.push_back(q);
    }
    // A vertex the walk never reached, for instance on a hole it passed by, means the loop does
    // not describe the whole region.
    std::vector<int> walkedSorted(walked);
    std::sort(walkedSorted.begin(), walkedSorted.end());
    for (int v : vertices)
        if (!std::binary_search(walkedSorted.begin(), walkedSorted.end(), v))
            return CalculateRegionLoopSlow(triangles, regionSplits, loop);
    return true;
}

} // namespace QorSoftware
