/*
 * Turns an area's outlines into linked triangles, measures the widths across them and works out
 * which sub-regions touch. Outlines are sampled into one flat point array, which triangles and
 * region vertices refer to by index. The order is Initialize, Triangulate, DivivirTriangulation,
 * then the check that the triangles hang together. GetDivivirivity needs the region loops to be
 * filled already; it builds the region graph and calls FixUnconnectedSubRegions when a search from
 * region 0 misses some.
 */
#include "QuickDesign/OutlineToSatin/StitchableArea.h"

#include "CanFileManager/MyObject.h"
#include "CanFileManager/ShapeList.h"
#include "Maths/GraphAlgorithms.h"
#include "Maths/LinePrimitives.h"
#include "Maths/MathsFns.h"
#include "Maths/Rounding.h"
#include "QuickDesign/OutlineToSatin/OutlineDataSource.h"
#include "QuickDesign/OutlineToSatin/OutlineToSatinImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware {

using CommonTypes::PointI;

namespace {

constexpr int kTriangulationRepairs = 2;
const COutlineToSatin::CParameters kDefaultParameters{};


} // namespace

// A missing wrapper, a missing object or an object without a last point also gives (0, 0), so a
// caller cannot tell these from a real point there.
PointI GetLastPoint(const ShapeListObjects::CShapeList& list)
{
    if (list.empty())
        return PointI{0, 0};
    const auto& wrapper = list.entries().back();
    const ShapeListObjects::MyObject* object = wrapper ? wrapper->object.get() : nullptr;
    const PointI* last = object ? object->GetLastPoint(nullptr) : nullptr;
    return last ? *last : PointI{0, 0};
}

// Counts the corners that the other triangle also has. One common corner gives 1 and a triangle on
// the same three points gives 3; both are refused and leave edge untouched.
bool CStitchableArea::CTriangleEx::ShareAnEdge(const CTriangleEx& other, Edge& edge) const
{
    int shared[3];
    int count = 0;
    for (int v : vertex)
        if (v == other.vertex[0] || v == other.vertex[1] || v == other.vertex[2])
            shared[count++] = v;
    if (count != 2)
        return false;
    edge = MakeEdge(shared[0], shared[1]);
    return true;
}

// Searches from each node that has no number yet and gives everything reached the next number.
// With nodes 0 and 2 linked and 1 alone the result is 0, 1, 0.
std::vector<int> CStitchableArea::LabelGroups(CGraphAlgorithms& graph, size_t count)
{
    std::vector<int> labels(count, -1);
    int next = 0;
    for (size_t i = 0; i < count; ++i) {
        if (labels[i] != -1)
            continue;
        graph.BreadthFirstSearch(i, kSearchDepthLimit);
        labels[i] = next;
        for (uint64_t reached : graph.GetReachedNodes())
            if (reached < count)
                labels[size_t(reached)] = next;
        ++next;
    }
    return labels;
}

CStitchableArea::CStitchableArea() = default;
CStitchableArea::~CStitchableArea() = default;

const COutlineToSatin::CParameters& CStitchableArea::Params() const
{
    return m_parameters ? *m_parameters : kDefaultParameters;
}

// Finds the first outline that starts after the point and steps back one. With starts 0, 40 and
// 55, point 39 gives 0 and point 40 gives 1. An index past the last point still gives the last
// outline, so callers must pass a valid one.
int CStitchableArea::GetOutlineNumber(int point) const
{
    const auto it = std::upper_bound(m_outlineStarts.begin(), m_outlineStarts.end(), point);
    return int(it - m_outlineStarts.begin()) - 1;
}

int CStitchableArea::GetNextPointInOutline(int point) const
{
    const int o = GetOutlineNumber(point);
    const int start = m_outlineStarts[size_t(o)];
    return point + 1 < start + m_outlineSizes[size_t(o)] ? point + 1 : start;
}

int CStitchableArea::GetPrevPointInOutline(int point) const
{
    const int o = GetOutlineNumber(point);
    const int start = m_outlineStarts[size_t(o)];
    return point > start ? point - 1 : start + m_outlineSizes[size_t(o)] - 1;
}

// Counts the steps between two points of one outline: forwards for a positive direction, backwards
// for a negative one, the shorter way for 0. On 10 points from 8 to 1 that is 3, 7 and 3. Equal
// points are a full round apart in a given direction but 0 apart for direction 0.
int CStitchableArea::GetOutlineDistance(int outline, int direction, int from, int to) const
{
    const int size = m_outlineSizes[size_t(outline)];
    if (direction > 0)
        return from < to ? to - from : to + size - from;
    if (direction < 0)
        return to < from ? from - to : from + size - to;
    const int apart = std::abs(from - to);
    return std::min(apart, size - apart);
}

bool CStitchableArea::Initialize(const IOutlineDataSource* source, COutlineToSatin_Impl* owner)
{
    return Initialize(source, owner ? owner->m_parameters : nullptr);
}

bool CStitchableArea::Initialize(const IOutlineDataSource* source, const COutlineToSatin::CParameters* parameters)
{
    m_source = source;
    m_parameters = parameters;
    return ExtractPixelOutlines();
}

bool CStitchableArea::ExtractPixelOutlines()
{
    m_points.clear();
    m_outlineSizes.clear();
    m_outlineStarts.clear();
    if (m_source == nullptr) {
        m_innerOutlineCount = -1;
        return false;
    }
    const size_t count = m_source->GetNumberOfInnerOutlines();
    m_innerOutlineCount = int64_t(count);
    // This count stands for no outlines at all. It has to leave here, as the loop below could
    // never pass such a bound. The empty result still counts as success, and Triangulate then
    // fails on it.
    if (count == size_t(-1)) {
        m_innerOutlineCount = -1;
        return true;
    }
    std::vector<PointI> buffer;
    for (size_t i = 0; i <= count; ++i) {
        buffer.clear();
        const int step = i == 0 ? Params().outerOutlineStep : Params().innerOutlineStep;
        m_source->GetOutlinePixels(i, size_t(std::max(step, 1)), buffer);
        // Fewer than three points enclose nothing: without an outer outline the area fails, while
        // a hole is just left out.
        if (buffer.size() < 3) {
            if (i == 0)
                return false;
            continue;
        }
        // Turns the kept outlines the same way round, so a forward step has the same sense on the
        // border and on the holes.
        if (!IsOutlineClockwise(buffer))
            std::reverse(buffer.begin(), buffer.end());
        m_outlineSizes.push_back(int(buffer.size()));
        m_outlineStarts.push_back(int(m_points.size()));
        m_points.insert(m_points.end(), buffer.begin(), buffer.end());
    }
    // Counted again because holes may have been dropped: 3 holes with one dropped leave 3 outlines
    // and a count of 2.
    m_innerOutlineCount = int64_t(m_outlineSizes.size()) - 1;
    return true;
}

// Takes the sign of twice the enclosed area. The square (0, 0), (10, 0), (10, 10), (0, 10) sums to
// 200 and so counts as clockwise, which is how it looks when y grows downwards.
bool CStitchableArea::IsOutlineClockwise(const std::vector<PointI>& outline)
{
    const size_t n = outline.size();
    if (n < 2)
        return false;
    double sum = 0;
    for (size_t k = 0; k < n; ++k) {
        const PointI& a = outline[k];
        const PointI& b = outline[(k + 1) % n];
        // Products in 64 bits: large coordinates would overflow 32.
        sum += double(int64_t(a.x) * b.y - int64_t(b.x) * a.y);
    }
    return sum > 0;
}

bool CStitchableArea::Triangulate()
{
    if (m_outlineSizes.empty())
        return false;
    Maths::CTriangulate triangulate;
    if (!triangulate.InitializePoints(int(m_outlineSizes.size()), m_outlineSizes.data(), m_points.data(), false))
        return false;
    if (!triangulate.Triangulate())
        return false;
    triangulate.FilterTriangulation();
    if (triangulate.CheckAndFixTriangulation(kTriangulationRepairs) == 0)
        return false;
    const auto* triangles = triangulate.GetTriangles();
    const int n = triangulate.GetNumberOfTriangles();
    std::vector<CTriangleEx> result;
    result.reserve(size_t(std::max(n, 0)));
    const int pointCount = int(m_points.size());
    for (int i = 0; triangles && i < n; ++i) {
        CTriangleEx t(triangles[i]);
        // Later code indexes m_points with these corners without checking them, so one bad index
        // rejects the whole result.
        for (int v : t.vertex)
            if (v < 0 || v >= pointCount)
                return false;
        result.push_back(t);
    }
    // Replaced only at this point, so a failed run leaves the earlier triangles in place.
    m_triangles = std::move(result);
    return true;
}

// Writes each triangle's three edges as records, smaller point first, and sorts them so that both
// records of a shared edge end up side by side. Triangle 0 on points 1, 2, 3 and triangle 1 on
// points 2, 3, 4 both give (2, 3) and become each other's neighbours.
void CStitchableArea::DivivirTriangulation()
{
    for (auto& t : m_triangles)
        t.neighbourCount = 0;
    std::vector<DivivirionSortData> records;
    records.reserve(m_triangles.size() * 3);
    for (size_t i = m_triangles.size(); i-- > 0;) {
        const auto& t = m_triangles[i];
        const int pairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
        for (const auto& p : pairs) {
            const Edge e = MakeEdge(t.vertex[p[0]], t.vertex[p[1]]);
            records.push_back({e.first, e.second, int(i)});
        }
    }
    std::stable_sort(records.begin(), records.end());
    for (size_t run = 0; run < records.size();) {
        size_t end = run + 1;
        while (end < records.size() && records[end].lowPoint == records[run].lowPoint &&
               records[end].highPoint == records[run].highPoint)
            ++end;
        // A single record is a border edge, and three or more have no clear pair, so neither case
        // is linked.
        if (end - run == 2) {
            auto& a = m_triangles[size_t(records[run].triangleIndex)];
            auto& b = m_triangles[size_t(records[run + 1].triangleIndex)];
            if (a.neighbourCount <= 2)
                a.neighbour[a.neighbourCount++] = records[run + 1].triangleIndex;
            if (b.neighbourCount <= 2)
                b.neighbour[b.neighbourCount++] = records[run].triangleIndex;
        }
        run = end;
    }
}

bool CStitchableArea::IsTriangulationDivivired() const
{
    if (m_triangles.empty())
        return false;
    CGraphAlgorithms graph;
    graph.SetNumberOfNodes(m_triangles.size());
    for (size_t i = 0; i < m_triangles.size(); ++i) {
        const auto& t = m_triangles[i];
        for (int k = 0; k < t.neighbourCount; ++k) {
            Edge e;
            // Triangles on the same three points can be listed as neighbours but share no single
            // edge, so they get no link here.
            if (t.ShareAnEdge(m_triangles[size_t(t.neighbour[k])], e))
                graph.AddEdge(i, uint64_t(t.neighbour[k]), 1, false);
        }
    }
    graph.PrepareEdgesForOptimization();
    graph.BreadthFirstSearch(0, kSearchDepthLimit);
    return graph.GetReachedNodes().size() == m_triangles.size();
}

void CStitchableArea::GetTriangulationWidthEdges(std::vector<std::pair<PointI, PointI>>& out, double threshold) const
{
    GetTriangulationWidthEdges(m_triangles, out, threshold);
}

// Lists the segments that cross the shape. A side is a width when its ends lie on different
// outlines or at least kOutlineEdgeSteps apart on one. Large triangles whose two longer sides are
// both widths get extra segments, and everything is appended to out.
void CStitchableArea::GetTriangulationWidthEdges(const std::vector<CTriangleEx>& triangles,
                                                 std::vector<std::pair<PointI, PointI>>& out, double threshold) const
{
    std::vector<Edge> interior;
    std::vector<std::pair<PointI, PointI>> extra;
    for (const auto& t : triangles) {
        bool isInterior[3];
        double lengths[3];
        for (int k = 0; k < 3; ++k) {
            const int a = t.vertex[k];
            const int b = t.vertex[(k + 1) % 3];
            const int oa = GetOutlineNumber(a);
            const bool outlineEdge = oa == GetOutlineNumber(b) && GetOutlineDistance(oa, 0, a, b) < kOutlineEdgeSteps;
            isInterior[k] = !outlineEdge;
            if (!outlineEdge)
                interior.push_back(MakeEdge(a, b));
            lengths[k] = Maths::DistanceBetween2Points(m_points[size_t(a)], m_points[size_t(b)]);
        }
        int shortest = 0;
        for (int k = 1; k < 3; ++k)
            if (lengths[k] < lengths[shortest])
                shortest = k;
        if (!isInterior[(shortest + 1) % 3] || !isInterior[(shortest + 2) % 3])
            continue;
        const double parts = std::floor(lengths[shortest] / threshold);
        // Written as a negation so that a NaN is skipped too; the upper bound stops the infinity a
        // zero threshold can give before the cast to int.
        if (!(parts >= 2) || parts > double(std::numeric_limits<int>::max()))
            continue;
        const int n = int(parts);
        const PointI& A = m_points[size_t(t.vertex[shortest])];
        const PointI& B = m_points[size_t(t.vertex[(shortest + 1) % 3])];
        const PointI& C = m_points[size_t(t.vertex[(shortest + 2) % 3])];
        // A shortest side of 13 with a threshold of 4 gives 3 parts, so B is joined to the points
        // one third and two thirds of the way from A to C.
        for (int j = 1; j < n; ++j) {
            const double f = double(j) / n;
            const PointI p{Maths::RoundHalfAwayFromZero((1 - f) * A.x + f * C.x), Maths::RoundHalfAwayFromZero((1 - f) * A.y + f * C.y)};
            extra.emplace_back(p, B);
        }
    }
    // A side shared by two triangles was collected from both; sorting brings the copies together
    // for unique.
    std::sort(interior.begin(), interior.end());
    interior.erase(std::unique(interior.begin(), interior.end()), interior.end());
    for (const auto& e : interior)
        out.emplace_back(m_points[size_t(e.first)], m_points[size_t(e.second)]);
    out.insert(out.end(), extra.begin(), extra.end());
}

// Two regions are neighbours when their loops have at least one identical point. The first common
// point in LessXY order becomes the crossing between them.
bool CStitchableArea::GetDivivirivity()
{
    if (m_regionLoops.empty())
        return false;
    const size_t count = m_regionLoops.size();
    m_regionGraph = std::make_unique<CGraphAlgorithms>();
    m_regionGraph->SetNumberOfNodes(count);
    // Sorted copies, because set_intersection needs sorted input while the loops must keep their
    // order around the region.
    std::vector<std::vector<PointI>> sorted(m_regionLoops);
    for (auto& loop : sorted)
        std::sort(loop.begin(), loop.end(), CommonTypes::LessXY());
    m_linkPoints.clear();
    m_linkDistanceCache.clear();
    std::vector<PointI> common;
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j) {
            common.clear();
            std::set_intersection(sorted[i].begin(), sorted[i].end(), sorted[j].begin(), sorted[j].end(),
                                  std::back_inserter(common), CommonTypes::LessXY());
            if (common.empty())
                continue;
            m_regionGraph->AddEdge(i, j, 1, false);
            m_linkPoints[{int(i), int(j)}] = common.front();
            m_linkPoints[{int(j), int(i)}] = common.front();
        }
    m_regionGraph->PrepareEdgesForOptimization();
    m_regionGraph->BreadthFirstSearch(0, kSearchDepthLimit);
    if (m_regionGraph->GetReachedNodes().size() == count)
        return true;
    return FixUnconnectedSubRegions();
}

// Joins the two closest groups of regions until one group is left. Each round merges one group
// into another, so the loop ends; it also stops when no pair from different groups has vertices to
// measure, and the result is then false.
bool CStitchableArea::FixUnconnectedSubRegions()
{
    const size_t count = m_regionLoops.size();
    if (!m_regionGraph || count == 0)
        return false;
    std::vector<int> labels = LabelGroups(*m_regionGraph, count);
    // Thins out long vertex lists: 29 vertices are all tried, 90 go in steps of 3, 149 in steps of
    // 4, and from 150 on the step is 5. The pair found is the closest among the sampled vertices.
    auto sampleStep = [](size_t vertices) {
        if (vertices > 149)
            return size_t(5);
        return std::max<size_t>(vertices / 30, 1);
    };
    auto allSame = [&labels] {
        return std::all_of(labels.begin(), labels.end(), [&](int l) { return l == labels.front(); });
    };
    while (!allSame()) {
        double best = std::numeric_limits<double>::max();
        size_t bestI = 0, bestJ = 0;
        PointI pointI, pointJ;
        bool found = false;
        for (size_t i = 0; i < count && i < m_regionVertices.size(); ++i)
            for (size_t j = i + 1; j < count && j < m_regionVertices.size(); ++j) {
                if (labels[i] == labels[j] || m_regionVertices[i].empty() || m_regionVertices[j].empty())
                    continue;
                const auto& vi = m_regionVertices[i];
                const auto& vj = m_regionVertices[j];
                const size_t si = sampleStep(vi.size()), sj = sampleStep(vj.size());
                for (size_t a = 0; a < vi.size(); a += si)
                    for (size_t b = 0; b < vj.size(); b += sj) {
                        const double d = Maths::DistanceBetween2Points(m_points[size_t(vi[a])], m_points[size_t(vj[b])]);
                        if (d < best) {
                            best = d;
                            bestI = i;
                            bestJ = j;
                            pointI = m_points[size_t(vi[a])];
                            pointJ = m_points[size_t(vj[b])];
                            found = true;
                        }
                    }
            }
        if (!found)
            break;
        m_regionGraph->AddEdge(bestI, bestJ, 1, false);
        using CommonTypes::operator/;
        // Loops in different groups have no point in common, so the crossing is put halfway
        // between the two vertices found.
        const PointI middle = PointI{pointI.x + pointJ.x, pointI.y + pointJ.y} / 2;
        m_linkPoints[{int(bestI), int(bestJ)}] = middle;
        m_linkPoints[{int(bestJ), int(bestI)}] = middle;
        const int from = labels[bestI], to = labels[bestJ];
        for (int& l : labels)
            if (l == from)
                l = to;
    }
    m_regionGraph->PrepareEdgesForOptimization();
    return allSame();
}

} // namespace QorSoftware
