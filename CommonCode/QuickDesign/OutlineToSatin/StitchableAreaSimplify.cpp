// Cutting the triangulation into sub-regions: at junctions of three real branches,
// and from outline to outline until no sub-region goes round a hole.
#include "QuickDesign/OutlineToSatin/StitchableArea.h"

#include "Maths/GraphAlgorithms.h"
#include "Maths/LinePrimitives.h"
#include "Maths/MathsFns.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace QorSoftware {

using CommonTypes::PointI;

namespace {

constexpr double kInverseSqrt2 = 0.7071067811865476;
constexpr double kEdgeMeasureScale = 0.25;
// A sub-region is thin when more than one width edge in this many is short.
constexpr size_t kThinEdgeRatio = 15;
constexpr double kThinEdgeLength = 2.0;
// The branch walk may take a triangle more than once; this bounds it per triangle.
constexpr size_t kBranchTakesPerTriangle = 8;
// Ordered corner pairs examined for a connection between two outlines.
constexpr int EdgeCombinations[6] = {0, 1, 2, 1, 0, 2};


bool SharesPoint(const CStitchableArea::Edge& a, const CStitchableArea::Edge& b)
{
    return a.first == b.first || a.first == b.second || a.second == b.first || a.second == b.second;
}

} // namespace

void CStitchableArea::Simplify()
{
    std::vector<const CTriangleEx*> decision;
    CollectDecisionTriangles(decision);
    m_splitEdges.clear();
    CollectDecisionEdges(m_splitEdges, decision);
    AddInCyclicEdges(m_splitEdges);
    SplitAreas(m_splitEdges);
}

void CStitchableArea::CollectDecisionTriangles(std::vector<const CTriangleEx*>& out)
{
    for (const auto& t : m_triangles)
        if (t.neighbourCount == 3 && IsGoodDecisionTriangle(t))
            out.push_back(&t);
}

bool CStitchableArea::IsGoodDecisionTriangle(const CTriangleEx& t)
{
    return IsBranchSignificant(t, {t.vertex[0], t.vertex[1]}, kDecisionBranchTriangles) &&
           IsBranchSignificant(t, {t.vertex[1], t.vertex[2]}, kDecisionBranchTriangles) &&
           IsBranchSignificant(t, {t.vertex[2], t.vertex[0]}, kDecisionBranchTriangles);
}

const CStitchableArea::CTriangleEx* CStitchableArea::FindDiviviredUsingEdge(const Edge& edge,
                                                                            const CTriangleEx& triangle) const
{
    const Edge wanted = MakeEdge(edge.first, edge.second);
    for (int k = 0; k < triangle.neighbourCount; ++k) {
        const CTriangleEx& other = m_triangles[size_t(triangle.neighbour[k])];
        Edge shared;
        if (triangle.ShareAnEdge(other, shared) && shared == wanted)
            return &other;
    }
    return nullptr;
}

bool CStitchableArea::IsBranchSignificant(const CTriangleEx& triangle, const Edge& edge, int minimumCount) const
{
    const PointI& a = m_points[size_t(edge.first)];
    const PointI& b = m_points[size_t(edge.second)];
    const PointI centre{Maths::RoundHalfAwayFromZero((a.x + double(b.x)) * 0.5), Maths::RoundHalfAwayFromZero((a.y + double(b.y)) * 0.5)};
    const double radius = Maths::DistanceBetween2Points(a, b) * kInverseSqrt2;
    const CTriangleEx* start = FindDiviviredUsingEdge(edge, triangle);
    if (start == nullptr)
        return false;
    // The walk is short next to the whole triangulation: one mark buffer, reset by
    // what the walk touched.
    std::vector<uint8_t>& marked = m_branchMarks;
    marked.resize(m_triangles.size(), 0);
    std::vector<int> touched{TriangleIndex(&triangle)};
    marked[size_t(touched.front())] = 1;
    struct Reset {
        std::vector<uint8_t>& marks;
        std::vector<int>& touched;
        ~Reset()
        {
            for (int t : touched)
                marks[size_t(t)] = 0;
        }
    } reset{marked, touched};
    std::vector<int> stack{TriangleIndex(start)};
    const size_t takeLimit = m_triangles.size() * kBranchTakesPerTriangle + size_t(minimumCount);
    bool reachesOut = false;
    int count = 0;
    for (size_t takes = 0; !stack.empty() && takes < takeLimit; ++takes) {
        const CTriangleEx& x = m_triangles[size_t(stack.back())];
        stack.pop_back();
        if (!IsTriangleInsideCircle(x, centre, radius))
            reachesOut = true;
        if (!marked[size_t(TriangleIndex(&x))]) {
            marked[size_t(TriangleIndex(&x))] = 1;
            touched.push_back(TriangleIndex(&x));
        }
        ++count;
        if (count >= minimumCount && reachesOut)
            return true;
        for (int k = 0; k < x.neighbourCount; ++k)
            if (!marked[size_t(x.neighbour[k])])
                stack.push_back(x.neighbour[k]);
    }
    return count >= minimumCount && reachesOut;
}

bool CStitchableArea::IsTriangleInsideCircle(const CTriangleEx& triangle, const PointI& centre, double radius) const
{
    for (int v : triangle.vertex)
        if (Maths::DistanceBetween2Points(m_points[size_t(v)], centre) > radius)
            return false;
    return true;
}

bool CStitchableArea::IsPointOnTriangle(const CTriangleEx* triangle, int point)
{
    return triangle->vertex[0] == point || triangle->vertex[1] == point || triangle->vertex[2] == point;
}

void CStitchableArea::CalculateEdgeMeasures(MeasuredEdge& measured) const
{
    const int a = measured.first.first, b = measured.first.second;
    const PointI& pa = m_points[size_t(a)];
    const PointI& pb = m_points[size_t(b)];
    const double atA =
        std::max(1 - MathsFns::GetCosAngle(m_points[size_t(GetNextPointInOutline(a))], pa, pb),
                 1 - MathsFns::GetCosAngle(m_points[size_t(GetPrevPointInOutline(a))], pa, pb));
    const double atB =
        std::max(1 - MathsFns::GetCosAngle(m_points[size_t(GetNextPointInOutline(b))], pb, pa),
                 1 - MathsFns::GetCosAngle(m_points[size_t(GetPrevPointInOutline(b))], pb, pa));
    measured.second = atA * kEdgeMeasureScale * atB;
}

double CStitchableArea::CollectDecisionEdges(std::vector<Edge>& out, const std::vector<const CTriangleEx*>& triangles)
{
    std::vector<const CTriangleEx*> remaining(triangles);
    std::vector<MeasuredEdge> measured;
    auto measure = [this](int a, int b) {
        MeasuredEdge m{MakeEdge(a, b), 0.0};
        CalculateEdgeMeasures(m);
        return m;
    };
    for (const auto* t : remaining) {
        measured.push_back(measure(t->vertex[0], t->vertex[1]));
        measured.push_back(measure(t->vertex[1], t->vertex[2]));
        measured.push_back(measure(t->vertex[0], t->vertex[2]));
    }
    std::stable_sort(measured.begin(), measured.end());
    double sum = 0;
    size_t added = 0;
    while (!measured.empty()) {
        const MeasuredEdge e = measured.front();
        out.push_back(e.first);
        sum += e.second;
        ++added;
        measured.erase(std::remove_if(measured.begin(), measured.end(),
                                      [&](const MeasuredEdge& m) { return SharesPoint(m.first, e.first); }),
                       measured.end());
        remaining.erase(std::remove_if(remaining.begin(), remaining.end(),
                                       [&](const CTriangleEx* t) {
                                           return IsPointOnTriangle(t, e.first.first) &&
                                                  IsPointOnTriangle(t, e.first.second);
                                       }),
                        remaining.end());
    }
    for (const auto* t : remaining) {
        const MeasuredEdge candidates[3] = {measure(t->vertex[0], t->vertex[1]), measure(t->vertex[0], t->vertex[2]),
                                            measure(t->vertex[1], t->vertex[2])};
        const MeasuredEdge* best = &candidates[0];
        for (const auto& c : candidates)
            if (*best < c)
                best = &c;
        out.push_back(best->first);
        sum += best->second;
        ++added;
    }
    (void)added;
    return out.empty() ? 1.0 : sum / double(out.size());
}

int CStitchableArea::GetOutlineDivivirivityData(std::vector<int>& groups, const std::vector<Edge>& edges) const
{
    if (m_innerOutlineCount <= 0) {
        groups.assign(1, 0);
        return 0;
    }
    const size_t outlines = size_t(m_innerOutlineCount + 1);
    CGraphAlgorithms graph;
    graph.SetNumberOfNodes(outlines);
    for (const auto& e : edges)
        graph.AddEdge(uint64_t(GetOutlineNumber(e.first)), uint64_t(GetOutlineNumber(e.second)), 1, false);
    graph.PrepareEdgesForOptimization();
    groups = LabelGroups(graph, outlines);
    return *std::max_element(groups.begin(), groups.end());
}

double CStitchableArea::GetBestDivivirionEdge(size_t outlineA, size_t outlineB, const std::vector<Edge>& edges,
                                              Edge& out) const
{
    std::vector<std::pair<int, int>> endOutlines;
    endOutlines.reserve(edges.size());
    for (const auto& e : edges)
        endOutlines.emplace_back(GetOutlineNumber(e.first), GetOutlineNumber(e.second));
    const int A = int(outlineA), B = int(outlineB);
    const double sizeA = m_outlineSizes[outlineA], sizeB = m_outlineSizes[outlineB];
    auto nearness = [&](int outline, double size, int point) {
        double q = 1.0;
        for (size_t k = edges.size(); k-- > 0;) {
            if (endOutlines[k].first == outline)
                q = std::min(q, GetOutlineDistance(outline, 0, edges[k].first, point) / size);
            if (endOutlines[k].second == outline)
                q = std::min(q, GetOutlineDistance(outline, 0, edges[k].second, point) / size);
        }
        return q;
    };
    double best = -1;
    for (size_t ti = m_triangles.size(); ti-- > 0;) {
        const auto& t = m_triangles[ti];
        const int o[3] = {GetOutlineNumber(t.vertex[0]), GetOutlineNumber(t.vertex[1]), GetOutlineNumber(t.vertex[2])};
        for (int c = 0; c + 1 < 6; ++c) {
            const int s = EdgeCombinations[c], u = EdgeCombinations[c + 1];
            if (o[s] != A || o[u] != B)
                continue;
            const int p = t.vertex[s], q = t.vertex[u];
            const double qa = nearness(A, sizeA, p);
            const double qb = nearness(B, sizeB, q);
            const PointI& pp = m_points[size_t(p)];
            const PointI& pq = m_points[size_t(q)];
            const double s1 = Maths::SignedDotProductSquared(m_points[size_t(GetPrevPointInOutline(p))], pp, pq);
            const double s2 = Maths::SignedDotProductSquared(m_points[size_t(GetNextPointInOutline(p))], pp, pq);
            const double s3 = Maths::SignedDotProductSquared(m_points[size_t(GetPrevPointInOutline(q))], pq, pp);
            const double s4 = Maths::SignedDotProductSquared(m_points[size_t(GetNextPointInOutline(q))], pq, pp);
            const double score = (1 - std::fabs(s1)) * (1 - std::fabs(s2)) * (1 - std::fabs(s3)) *
                                 (1 - std::fabs(s4)) * qa * qb;
            if (score > best) {
                best = score;
                out = Edge{p, q};
            }
        }
    }
    return best;
}

void CStitchableArea::AddInCyclicEdges(std::vector<Edge>& edges)
{
    std::vector<int> groups;
    GetOutlineDivivirivityData(groups, edges);
    const size_t outlines = groups.size();
    std::map<size_t, std::pair<double, Edge>> scores;
    for (;;) {
        double best = -1;
        Edge bestEdge{0, 0};
        for (size_t i = 0; i < outlines; ++i)
            for (size_t j = i + 1; j < outlines; ++j) {
                if (groups[i] == groups[j])
                    continue;
                const size_t key = i + outlines * j;
                auto it = scores.find(key);
                if (it == scores.end()) {
                    Edge e{0, 0};
                    const double s = GetBestDivivirionEdge(i, j, edges, e);
                    it = scores.emplace(key, std::make_pair(s, e)).first;
                }
                if (it->second.first > best) {
                    best = it->second.first;
                    bestEdge = it->second.second;
                }
            }
        if (best < 0)
            return;
        edges.push_back(bestEdge);
        const int from = groups[size_t(GetOutlineNumber(bestEdge.first))];
        const int to = groups[size_t(GetOutlineNumber(bestEdge.second))];
        for (int& g : groups)
            if (g == from)
                g = to;
    }
}

void CStitchableArea::SplitAreas(std::vector<Edge>& edges)
{
    m_regionTriangles.clear();
    m_regionVertices.clear();
    m_regionLoops.clear();
    m_regionThin.clear();
    std::vector<Edge> sortedEdges(edges);
    std::sort(sortedEdges.begin(), sortedEdges.end());
    const size_t n = m_triangles.size();
    m_triangleGraph = std::make_unique<CGraphAlgorithms>();
    m_triangleGraph->SetNumberOfNodes(n);
    for (size_t i = 0; i < n; ++i) {
        const auto& t = m_triangles[i];
        for (int k = 0; k < t.neighbourCount; ++k) {
            Edge shared;
            if (t.ShareAnEdge(m_triangles[size_t(t.neighbour[k])], shared) &&
                !std::binary_search(sortedEdges.begin(), sortedEdges.end(), shared))
                m_triangleGraph->AddEdge(i, uint64_t(t.neighbour[k]), 1, false);
        }
    }
    m_triangleGraph->PrepareEdgesForOptimization();
    std::vector<uint8_t> unassigned(n, 1);
    std::vector<size_t> members;
    for (size_t i = 0; i < n; ++i) {
        if (!unassigned[i])
            continue;
        m_triangleGraph->BreadthFirstSearch(i, kSearchDepthLimit);
        members.assign(m_triangleGraph->GetReachedNodes().begin(), m_triangleGraph->GetReachedNodes().end());
        std::sort(members.begin(), members.end());
        std::vector<const CTriangleEx*> region;
        for (size_t m : members) {
            unassigned[m] = 0;
            region.push_back(&m_triangles[m]);
        }
        m_regionTriangles.push_back(region);
        m_regionLoops.emplace_back();
        if (CalculateRegionLoop(edges, region, m_regionLoops.back())) {
            m_regionThin.push_back(IsTriangleRegionThin(region) ? 1 : 0);
            SetupSubRegionVertices(int(m_regionTriangles.size()) - 1);
        } else {
            m_regionTriangles.pop_back();
            m_regionLoops.pop_back();
        }
    }
}

bool CStitchableArea::IsTriangleRegionThin(const std::vector<const CTriangleEx*>& triangles) const
{
    std::vector<CTriangleEx> copy;
    copy.reserve(triangles.size());
    for (const auto* t : triangles)
        copy.push_back(*t);
    std::vector<std::pair<PointI, PointI>> widths;
    GetTriangulationWidthEdges(copy, widths, kNoExtraSegments);
    size_t shortCount = 0;
    for (const auto& w : widths)
        if (Maths::DistanceBetween2Points(w.first, w.second) / m_coordDivide < kThinEdgeLength)
            ++shortCount;
    return widths.size() < kThinEdgeRatio * shortCount;
}

void CStitchableArea::SetupSubRegionVertices(int region)
{
    if (m_regionVertices.size() < size_t(region) + 1)
        m_regionVertices.resize(size_t(region) + 1);
    auto& vertices = m_regionVertices[size_t(region)];
    vertices.clear();
    for (const auto* t : m_regionTriangles[size_t(region)])
        vertices.insert(vertices.end(), std::begin(t->vertex), std::end(t->vertex));
    std::sort(vertices.begin(), vertices.end());
    vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
}

void CStitchableArea::FillInPoints(std::vector<int>& list, int stopPoint, int direction) const
{
    if (list.empty() || direction == 0)
        return;
    const int outline = GetOutlineNumber(list.back());
    if (outline != GetOutlineNumber(stopPoint))
        return;
    // At most once round the outline, so a stop point off the walk cannot loop forever.
    for (int steps = 0; steps < m_outlineSizes[size_t(outline)]; ++steps) {
        const int next = direction > 0 ? GetNextPointInOutline(list.back()) : GetPrevPointInOutline(list.back());
        list.push_back(next);
        if (next == stopPoint)
            return;
    }
}

int CStitchableArea::GetFastSplitEdgeCount()
{
    DivivirTriangulation();
    std::vector<const CTriangleEx*> decision;
    CollectDecisionTriangles(decision);
    std::vector<Edge> scratch;
    CollectDecisionEdges(scratch, decision);
    std::vector<int> groups;
    return int(scratch.size()) + GetOutlineDivivirivityData(groups, scratch);
}

} // namespace QorSoftware
