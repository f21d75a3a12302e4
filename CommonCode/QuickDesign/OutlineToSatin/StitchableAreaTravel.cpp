// What one visit of a sub-region stitches: its satin, a travel run through it, or a
// packing layer just inside its outline. Geometry only; the objects come from the
// makers of StitchableAreaObjects.cpp.
#include "QuickDesign/OutlineToSatin/StitchableArea.h"

#include "Maths/ControlPointFitting.h"
#include "Maths/CurveToPixels.h"
#include "Maths/GraphAlgorithms.h"
#include "Maths/LinePrimitives.h"
#include "Maths/MathsFns.h"
#include "Maths/OffsetPolygon.h"
#include "Maths/PixelLines.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace QorSoftware {

using CommonTypes::PointI;

namespace {

// A first travel leg longer than this becomes a jump.
constexpr double kLongestFirstTravelLeg = 20.0;
// Split-edge samples: about one per this many pixels.
constexpr int kSplitEdgeSampleSpacing = 8;
constexpr double kKeepPointReach = 4.0;
constexpr double kPackingInset = -2.0;
constexpr float kSmallestPackingArea = 30.0f;

// Index of the point nearest by distance; the first on ties; -1 for none.
int NearestByDistance(const PointI& to, const std::vector<int>& indices, const std::vector<PointI>& points)
{
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i : indices) {
        const double d = Maths::DistanceBetween2Points(points[size_t(i)], to);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Position of the point nearest by squared distance; the last on ties.
size_t NearestBySquaredDistance(const PointI& to, const PointI* points, size_t count)
{
    size_t best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = count; i-- > 0;) {
        const int d = MathsFns::GetDistanceSquared(points[i], to);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

PointI Centroid(const CStitchableArea::CTriangleEx& t, const std::vector<PointI>& points)
{
    const PointI& a = points[size_t(t.vertex[0])];
    const PointI& b = points[size_t(t.vertex[1])];
    const PointI& c = points[size_t(t.vertex[2])];
    return PointI{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
}

// The loop shrunk by the packing inset, without tiny rings.
Maths::OffsetGroups PackingRings(const std::vector<PointI>& loop)
{
    Maths::OffsetGroups groups;
    if (loop.size() < 3)
        return groups;
    Maths::OffsetPolygon(Maths::OffsetShape{loop}, kPackingInset, Maths::JoinRound, groups, false);
    Maths::FilterOutTinyOutlineOrHole(groups, kSmallestPackingArea);
    // The rings come closed; they are rotated, so the repeat goes.
    for (auto& group : groups)
        for (auto& ring : group)
            if (ring.size() > 1 && ring.back() == ring.front())
                ring.pop_back();
    return groups;
}

} // namespace

void CStitchableArea::AddSatinObjects(int area, const PointI& exit, bool divivir)
{
    std::vector<PointI> keep{m_currentPoint, exit};
    GetKeepPointsForSplitEdges(area, keep);
    const auto& loop = m_regionLoops[size_t(area)];
    if (loop.empty())
        return;
    std::vector<PointI> points;
    std::vector<int> types;
    const int n = GetSatinControlPoints(loop, points, types, keep.data(), int(keep.size()), true);
    if (n < 3)
        return;
    const int startIndex = int(NearestBySquaredDistance(m_currentPoint, points.data(), size_t(n)));
    const int endIndex = int(NearestBySquaredDistance(exit, points.data(), size_t(n)));
    if (m_regionThin[size_t(area)] ||
        !AddSatinArea(points.data(), types.data(), n, divivir, startIndex, endIndex))
        AddSatinLikeFill(points.data(), types.data(), n, divivir, startIndex, endIndex);
}

void CStitchableArea::GetKeepPointsForSplitEdges(int area, std::vector<PointI>& keep) const
{
    const auto& vertices = m_regionVertices[size_t(area)];
    std::vector<PointI> pixels;
    for (const auto& e : m_splitEdges) {
        pixels.clear();
        Maths::LineToPointsArray(&pixels, m_points[size_t(e.first)], m_points[size_t(e.second)]);
        pixels.push_back(m_points[size_t(e.second)]);
        const size_t n = pixels.size();
        const size_t h = (n + kSplitEdgeSampleSpacing - 1) / kSplitEdgeSampleSpacing;
        if (vertices.empty())
            continue;
        for (size_t l = 0; l <= h; ++l) {
            const PointI& sample = pixels[l * (n - 1) / h];
            const int v = NearestByDistance(sample, vertices, m_points);
            if (v >= 0 && Maths::DistanceBetween2Points(m_points[size_t(v)], sample) < kKeepPointReach)
                keep.push_back(m_points[size_t(v)]);
        }
    }
}

int CStitchableArea::GetSatinControlPoints(const std::vector<PointI>& outline, std::vector<PointI>& points,
                                           std::vector<int>& types, const PointI* keep, int keepCount,
                                           bool viaPixels) const
{
    if (outline.empty())
        return 0;
    points = outline;
    types.assign(outline.size(), 1);
    if (!viaPixels)
        return int(points.size());
    std::vector<PointI> pixels = Maths::QorCurveToPixels(points.data(), types.data(), int(points.size()));
    while (pixels.size() >= 2 && pixels.back() == pixels.front())
        pixels.pop_back();
    if (pixels.empty())
        return 0;
    std::vector<uint64_t> keepIndices;
    const bool withKeep = keep != nullptr && keepCount != 0;
    if (withKeep)
        for (int k = 0; k < keepCount; ++k)
            keepIndices.push_back(NearestBySquaredDistance(keep[k], pixels.data(), pixels.size()));
    Maths::GetControlPointsFromPixelLine(pixels.data(), int(pixels.size()), points, types,
                                         Params().controlPointPrecision, withKeep ? &keepIndices : nullptr);
    return int(std::min(points.size(), types.size()));
}

void CStitchableArea::AddTravellingObjects(int area, const PointI& exit, bool divivir)
{
    if (!divivir)
        return;
    std::vector<PointI> points;
    std::vector<int> types;
    if (!GetTravellingRoute(area, m_currentPoint, exit, points, types))
        return;
    if (points.size() >= 2 && points[0] == m_currentPoint &&
        Maths::DistanceBetween2Points(points[0], points[1]) > kLongestFirstTravelLeg) {
        points.erase(points.begin());
        types.erase(types.begin());
    }
    if (points.size() >= 2)
        AddRunningStitch(points.data(), types.data(), int(points.size()), Travel, true, true);
}

bool CStitchableArea::GetTravellingRoute(int area, const PointI& from, const PointI& to, std::vector<PointI>& points,
                                         std::vector<int>& types)
{
    const auto& vertices = m_regionVertices[size_t(area)];
    if (vertices.empty())
        return false;
    const int v = NearestByDistance(from, vertices, m_points);
    std::vector<uint32_t> chain;
    if (!FindShortestTriTravelRoute(area, m_points[size_t(v)], to, chain))
        return false;
    points.push_back(from);
    types.push_back(0);
    for (size_t k = 0; k < chain.size(); ++k) {
        const CTriangleEx& t = m_triangles[chain[k]];
        PointI p = Centroid(t, m_points);
        Edge shared;
        if (k > 0 && m_triangles[chain[k - 1]].ShareAnEdge(t, shared)) {
            using CommonTypes::operator/;
            const PointI& a = m_points[size_t(shared.first)];
            const PointI& b = m_points[size_t(shared.second)];
            p = PointI{a.x + b.x, a.y + b.y} / 2;
        }
        if (!(p == points.back())) {
            points.push_back(p);
            types.push_back(0);
        }
    }
    if (!(points.back() == to) && !chain.empty()) {
        const CTriangleEx& last = m_triangles[chain.back()];
        const std::vector<int> corners(std::begin(last.vertex), std::end(last.vertex));
        points.push_back(m_points[size_t(NearestByDistance(to, corners, m_points))]);
        types.push_back(0);
    }
    if (!(points.back() == to)) {
        points.push_back(to);
        types.push_back(0);
    }
    return true;
}

bool CStitchableArea::FindShortestTriTravelRoute(int area, const PointI& from, const PointI& to,
                                                 std::vector<uint32_t>& chain)
{
    const auto& vertices = m_regionVertices[size_t(area)];
    if (vertices.empty() || !m_triangleGraph)
        return false;
    const int vFrom = NearestByDistance(from, vertices, m_points);
    const int vTo = NearestByDistance(to, vertices, m_points);
    std::vector<uint32_t> starts, ends;
    for (const auto* t : m_regionTriangles[size_t(area)]) {
        if (IsPointOnTriangle(t, vFrom))
            starts.push_back(uint32_t(TriangleIndex(t)));
        if (IsPointOnTriangle(t, vTo))
            ends.push_back(uint32_t(TriangleIndex(t)));
    }
    int best = INT_MAX;
    for (uint32_t s : starts) {
        m_triangleGraph->BreadthFirstSearch(s, kSearchDepthLimit);
        for (uint32_t e : ends) {
            const int c = m_triangleGraph->GetCost(e);
            if (c < best && c != CGraphAlgorithms::CostUndef()) {
                chain.clear();
                m_triangleGraph->GetReverseRoute(s, e, std::back_inserter(chain));
                best = c;
            }
        }
    }
    std::reverse(chain.begin(), chain.end());
    return true;
}

void CStitchableArea::AddTramlinePacking(int area, bool divivir)
{
    for (auto& group : PackingRings(m_regionLoops[size_t(area)]))
        for (auto& ring : group) {
            if (ring.empty())
                continue;
            const size_t first = NearestBySquaredDistance(m_currentPoint, ring.data(), ring.size());
            std::rotate(ring.begin(), ring.begin() + std::ptrdiff_t(first), ring.end());
            ring.push_back(ring.front()); // back to where the ring began
            std::vector<int> types(ring.size(), 1);
            AddRunningStitch(ring.data(), types.data(), int(ring.size()), Tramline, divivir, true);
        }
}

void CStitchableArea::AddAreaPacking(int area, bool divivir)
{
    for (auto& group : PackingRings(m_regionLoops[size_t(area)])) {
        if (group.empty() || group.front().empty())
            continue;
        auto& outline = group.front();
        const size_t first = NearestBySquaredDistance(m_currentPoint, outline.data(), outline.size());
        std::rotate(outline.begin(), outline.begin() + std::ptrdiff_t(first), outline.end());
        std::vector<PointI> points;
        std::vector<int> sizes;
        for (const auto& ring : group) {
            points.insert(points.end(), ring.begin(), ring.end());
            sizes.push_back(int(ring.size()));
        }
        std::vector<int> types(points.size(), 1);
        AddPackingFill(points.data(), types.data(), sizes, divivir, 0, 0);
    }
}

bool CStitchableArea::GetClosestPointInArea(int area, const PointI& point, PointI& out, int& index) const
{
    const auto& vertices = m_regionVertices[size_t(area)];
    if (vertices.empty())
        return false;
    index = NearestByDistance(point, vertices, m_points);
    out = m_points[size_t(index)];
    return true;
}

PointI CStitchableArea::GetTriangleCentre(const CTriangleEx& triangle) const { return Centroid(triangle, m_points); }

int CStitchableArea::GetNearestPoint(const PointI& point, const PointI* points, int count)
{
    return count > 0 ? int(NearestBySquaredDistance(point, points, size_t(count))) : 0;
}

} // namespace QorSoftware
