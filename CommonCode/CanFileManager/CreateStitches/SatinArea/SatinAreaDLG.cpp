#include "CanFileManager/CreateStitches/SatinArea/SatinAreaDLG.h"

#include "CanFileManager/CreateStitches/SatinArea-Impl.h"
#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"
#include "Maths/BezierChain.h"
#include "Maths/BorderTracer.h"
#include "Maths/CurveToPixels.h"
#include "Maths/FastPixelLookup.h"
#include "Maths/GraphAlgorithms.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Maths/ScanLineFill.h"
#include "Maths/Triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <list>
#include <numeric>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

constexpr double kPi = 3.141592653589793;
// The edge directions are summed at this length.
constexpr double kDirectionLength = 100.0;
// Turning points closer in angle than this are merged (units of the smoothing scale).
constexpr int kAlwaysMergedAngle = 3;
// Up to this angle they are merged when at most kCloseTurningPoints lines apart.
constexpr int kNearlyMergedAngle = 4;
constexpr int kCloseTurningPoints = 11;

double Length(PointI a, PointI b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

using QorSoftware::CGraphAlgorithms;

constexpr int32_t kFirstUnsupportedType = 6;
constexpr int32_t kFirstBezierType = 2;
constexpr int kSearchDepth = 1 << 30;
// Triangle visits of the longest-route search over all the starts it tries.
constexpr uint64_t kMaxRouteSearchWork = uint64_t(1) << 19;
// More lines than accepted by this many and the generation counts as failed.
constexpr size_t kRefusedLinesAllowed = 4;
constexpr size_t kMaxControlPairOffers = 4096;
// The parallel second line is tried at these offsets, halving from the first.
constexpr int kFirstParallelOffset = 32;
// A detached part of more triangles than this fails the triangulation.
constexpr int kLargestDetachedPart = 5;
constexpr int kTriangulationRepeats = 2;
constexpr double kSmallBranchArea = 4.0;
// Around an edge joining a branch, the circle reaches this much past half the edge.
constexpr double kBranchCircleMargin = 2.0;
// Every start is searched when there are at most this many triangles.
constexpr size_t kExhaustiveRouteTriangles = 49;
// The traced border is drawn into bitmaps of at most this many pixels.
constexpr int64_t kMaxTracingPixels = int64_t(1) << 24;

bool IsRoutedNode(const CGraphAlgorithms& graph, uint64_t node) { return graph.IsNodeDivivired(node); }

// A graph of one node per triangle with an edge to each listed neighbour.
void BuildGraph(CGraphAlgorithms& graph, const std::vector<CSatinAreaDLG::CTriangleEx>& triangles, bool sharedEdgeOnly)
{
    graph.SetNumberOfNodes(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        const auto& t = triangles[i];
        for (int k = 0; k < t.neighbourCount; ++k) {
            const int nb = t.neighbours[k];
            std::pair<int, int> shared;
            if (sharedEdgeOnly && !CSatinAreaDLG::ShareAnEdge(t, triangles[size_t(nb)], shared))
                continue;
            graph.AddEdge(i, uint64_t(nb), 1, true);
        }
    }
    graph.PrepareEdgesForOptimization();
}

double TriangleArea(const PointI* points, const CSatinAreaDLG::CTriangleEx& t)
{
    const PointI a = points[t.corner[0]], b = points[t.corner[1]], c = points[t.corner[2]];
    const int64_t cross = (int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
    return std::abs(double(cross)) / 2;
}

} // namespace

double CSatinAreaDLG::HandleSwapSide(const std::vector<std::pair<int, int>>& edges, const PointI* points,
                                     int& firstEdge, const int& endEdge, int& pivot, double previousAngle,
                                     PointI& lineStart, PointI& lineEnd)
{
    const auto& e1 = edges[size_t(firstEdge)];
    const auto& e0 = edges[size_t(endEdge - 1)];
    const double len1 = Length(points[e1.first], points[e1.second]);
    const double len0 = Length(points[e0.first], points[e0.second]);
    const bool swapped = e1.second == e0.second;
    const int base = swapped ? e1.second : e1.first;
    auto direction = [&](const std::pair<int, int>& e) {
        const PointI from = points[swapped ? e.second : e.first], to = points[swapped ? e.first : e.second];
        return PointI{to.x - from.x, to.y - from.y};
    };
    const PointI t1 = direction(e1), t0 = direction(e0);
    const double k1 = len1 == 0 ? 0 : kDirectionLength / len1;
    const double k0 = len0 == 0 ? 0 : kDirectionLength / len0;
    const PointI sum{RoundHalfAwayFromZero(t1.x * k1) + RoundHalfAwayFromZero(t0.x * k0),
                     RoundHalfAwayFromZero(t1.y * k1) + RoundHalfAwayFromZero(t0.y * k0)};
    PointI offset{0, 0};
    if (std::abs(sum.x) > 1 || std::abs(sum.y) > 1) {
        const int i = sum.x / 2, j = sum.y / 2;
        const double r = (len1 + len0) * 0.5;
        const double k = std::hypot(double(i), double(j));
        if (k > 0)
            offset = {RoundHalfAwayFromZero(i * r / k), RoundHalfAwayFromZero(j * r / k)};
    }
    lineStart = points[base];
    lineEnd = {lineStart.x + offset.x, lineStart.y + offset.y};
    if (swapped)
        std::swap(lineStart, lineEnd);
    double angle = lineStart == lineEnd
                       ? previousAngle
                       : std::atan2(double(lineEnd.y) - lineStart.y, double(lineEnd.x) - lineStart.x);
    if (previousAngle != kNoPreviousAngle) {
        while (angle - previousAngle > kPi)
            angle -= 2 * kPi;
        while (previousAngle - angle > kPi)
            angle += 2 * kPi;
    }
    firstEdge = endEdge - 1;
    pivot = e0.first != pivot ? e0.first : e0.second;
    return angle;
}

void CSatinAreaDLG::SmoothPossibleAngles(const std::vector<double>& angles, int halfWidth, double scale)
{
    std::vector<double> result = angles;
    const int w = 2 * halfWidth + 1;
    std::vector<double> weights(size_t(w > 0 ? w : 0));
    double total = 0;
    for (int i = 0; i < w; ++i)
        total += weights[size_t(i)] = std::exp(-double(std::abs(i - halfWidth)));
    for (int p = w - 1; w > 0 && p < int(angles.size()); ++p) {
        double sum = 0;
        for (int i = 0; i < w; ++i)
            sum += weights[size_t(i)] * angles[size_t(p - w + 1 + i)];
        result[size_t(p - halfWidth)] = sum / total;
    }
    m_smoothedAngles.clear();
    for (double v : result)
        m_smoothedAngles.push_back(RoundHalfAwayFromZero(v * scale));
}

void CSatinAreaDLG::RemoveInsignificantTurningPoints(std::vector<int>& turningPoints) const
{
    std::list<int> points(turningPoints.begin(), turningPoints.end());
    if (points.size() < 3)
        return;
    const auto& a = m_smoothedAngles;
    auto merge = [&](std::list<int>::iterator current) {
        const auto previous = std::prev(current);
        *current = *previous / 2 + (*current + 1) / 2;
        points.erase(previous);
    };
    bool found = true;
    while (found && points.size() > 2) {
        found = false;
        auto last = points.end();
        for (auto it = std::next(points.begin()); it != points.end(); ++it) {
            const int p0 = *std::prev(it), p1 = *it;
            const int dA = std::abs(a[size_t(p1)] - a[size_t(p0)]);
            const int dP = p1 - p0;
            if (!(dA < kAlwaysMergedAngle || (dA <= kNearlyMergedAngle && dP <= kCloseTurningPoints)))
                continue;
            found = true;
            if (dA == 0) {
                last = points.end();
                merge(it);
                break;
            }
            last = it;
        }
        if (last != points.end())
            merge(last);
    }
    turningPoints.assign(points.begin(), points.end());
}

} // namespace ShapeListObjects

namespace ShapeListObjects {

bool CSatinAreaDLG::ShareAnEdge(const CTriangleEx& a, const CTriangleEx& b, std::pair<int, int>& shared)
{
    int found[3] = {0, 0, 0};
    int count = 0;
    for (int c : a.corner)
        if (c == b.corner[0] || c == b.corner[1] || c == b.corner[2])
            found[count++] = c;
    shared = {found[0], count > 1 ? found[1] : 0};
    return count == 2;
}

bool CSatinAreaDLG::PtInCircle(double cx, double cy, double r, const PointI& p)
{
    const double dx = cx - p.x, dy = cy - p.y;
    return dx * dx + dy * dy <= r * r;
}

void CSatinAreaDLG::RemoveTriangleDivivirion(std::vector<CTriangleEx>& triangles, int triangle, int neighbour)
{
    CTriangleEx& t = triangles[size_t(triangle)];
    for (int k = 0; k < t.neighbourCount; ++k)
        if (t.neighbours[k] == neighbour) {
            t.neighbours[k] = t.neighbours[t.neighbourCount - 1];
            --t.neighbourCount;
            return;
        }
}

void CSatinAreaDLG::FastExpandPolygon(std::vector<PointI>& polygon, bool side)
{
    const size_t n = polygon.size();
    if (n < 3)
        return;
    const bool orientation = QorSoftware::Maths::AreaOfPolygon(polygon.data(), unsigned(n), false) > 0;
    const std::vector<PointI> original = polygon;
    for (size_t i = 0; i < n; ++i) {
        const PointI prev = original[(i + n - 1) % n], next = original[(i + 1) % n];
        const double dx = double(next.x) - prev.x, dy = double(next.y) - prev.y;
        const double len = std::hypot(dx, dy);
        if (len == 0)
            continue;
        const double sign = side == orientation ? 1.0 : -1.0;
        polygon[i].x += RoundHalfAwayFromZero(-sign * dy / len);
        polygon[i].y += RoundHalfAwayFromZero(sign * dx / len);
    }
    polygon.erase(std::unique(polygon.begin(), polygon.end()), polygon.end());
}

void CSatinAreaDLG::GetTriangleDivivirivity(std::vector<CTriangleEx>& triangles)
{
    std::vector<DivivirionSortData> records;
    records.reserve(triangles.size() * 3);
    for (size_t i = triangles.size(); i-- > 0;) {
        CTriangleEx& t = triangles[i];
        t.neighbourCount = 0;
        for (int k = 0; k < 3; ++k) {
            const int a = t.corner[k], b = t.corner[(k + 1) % 3];
            records.push_back({std::min(a, b), std::max(a, b), int(i)});
        }
    }
    std::stable_sort(records.begin(), records.end(), [](const DivivirionSortData& a, const DivivirionSortData& b) {
        return a.low < b.low || (a.low == b.low && a.high < b.high);
    });
    for (size_t i = 0; i < records.size();) {
        size_t j = i + 1;
        while (j < records.size() && records[j].low == records[i].low && records[j].high == records[i].high)
            ++j;
        if (j - i == 2) {
            CTriangleEx& a = triangles[size_t(records[i].triangle)];
            CTriangleEx& b = triangles[size_t(records[i + 1].triangle)];
            if (a.neighbourCount < 3)
                a.neighbours[a.neighbourCount++] = records[i + 1].triangle;
            if (b.neighbourCount < 3)
                b.neighbours[b.neighbourCount++] = records[i].triangle;
        }
        i = j;
    }
}

int CSatinAreaDLG::GetLargestUnconnectedChunk(const std::vector<CTriangleEx>& triangles)
{
    CGraphAlgorithms graph;
    BuildGraph(graph, triangles, true);
    std::vector<bool> counted(triangles.size(), false);
    std::vector<int> parts;
    for (size_t start = 0; start < triangles.size(); ++start) {
        if (counted[start])
            continue;
        graph.BreadthFirstSearch(start, kSearchDepth);
        int size = 1;
        counted[start] = true;
        for (size_t i = 0; i < triangles.size(); ++i)
            if (!counted[i] && IsRoutedNode(graph, i)) {
                counted[i] = true;
                ++size;
            }
        parts.push_back(size);
    }
    if (parts.size() < 2)
        return 0;
    std::sort(parts.begin(), parts.end(), std::greater<int>());
    return parts[1];
}

bool CSatinAreaDLG::IsBranchInsignificant(const PointI* points, const std::vector<CTriangleEx>& triangles,
                                          int triangle, int slot, double areaLimit)
{
    const CTriangleEx& t = triangles[size_t(triangle)];
    const int n = t.neighbours[slot];
    std::pair<int, int> shared;
    if (!ShareAnEdge(t, triangles[size_t(n)], shared))
        return false;
    const PointI p = points[shared.first], q = points[shared.second];
    const double cx = (p.x + q.x) * 0.5, cy = (p.y + q.y) * 0.5;
    const double r = Length(p, q) / 2 + kBranchCircleMargin;
    std::vector<bool> visited(triangles.size(), false);
    visited[size_t(triangle)] = visited[size_t(n)] = true;
    std::vector<int> stack{n};
    int current = n;
    int junctions = 0;
    double area = 0;
    for (;;) {
        if (triangles[size_t(current)].neighbourCount == 3 && ++junctions == 2)
            return false;
        area += TriangleArea(points, triangles[size_t(current)]);
        if (area > areaLimit)
            return false;
        current = stack.back();
        stack.pop_back();
        const CTriangleEx& c = triangles[size_t(current)];
        for (int corner : c.corner)
            if (!PtInCircle(cx, cy, r, points[corner]))
                return false;
        for (int k = 0; k < c.neighbourCount; ++k)
            if (!visited[size_t(c.neighbours[k])]) {
                visited[size_t(c.neighbours[k])] = true;
                stack.push_back(c.neighbours[k]);
            }
        if (stack.empty())
            return true;
    }
}

void CSatinAreaDLG::RemoveInsignificantBranches(const PointI* points, std::vector<CTriangleEx>& triangles)
{
    for (double limit : {kSmallBranchArea, std::numeric_limits<double>::max()}) {
        std::vector<std::pair<int, int>> cut;
        for (size_t v = 0; v < triangles.size(); ++v) {
            if (triangles[v].neighbourCount != 3)
                continue;
            for (int k = 0; k < 3; ++k)
                if (IsBranchInsignificant(points, triangles, int(v), k, limit))
                    cut.emplace_back(int(v), triangles[v].neighbours[k]);
        }
        for (const auto& [v, nb] : cut) {
            RemoveTriangleDivivirion(triangles, v, nb);
            RemoveTriangleDivivirion(triangles, nb, v);
        }
    }
}

void CSatinAreaDLG::GetLongestRoute(const std::vector<CTriangleEx>& triangles, std::vector<int>& route)
{
    route.clear();
    const size_t count = triangles.size();
    if (count == 0)
        return;
    CGraphAlgorithms graph;
    BuildGraph(graph, triangles, false);
    auto farthest = [&](uint64_t from) {
        graph.BreadthFirstSearch(from, kSearchDepth);
        return graph.FindFurthestNode();
    };
    auto reverseRoute = [&](uint64_t start, uint64_t target) {
        std::vector<int> path;
        graph.GetReverseRoute(start, target, std::back_inserter(path));
        return path;
    };

    int best = 0;
    uint64_t start = 0;
    std::vector<bool> marked(count, false);
    // Every start tried costs a search over all triangles. One mesh is marked by its
    // first search; mesh pieces that beat no earlier one are tried start by start,
    // which for thousands of pieces (no outline's) would take minutes: the tries stop
    // at a budget of triangle visits.
    uint64_t work = 0;
    for (size_t i = 0; i < count && work <= kMaxRouteSearchWork; ++i) {
        if (marked[i])
            continue;
        work += count;
        const uint64_t f = farthest(i);
        if (IsRoutedNode(graph, f) && graph.GetCost(f) > best) {
            for (size_t k = 0; k < count; ++k)
                if (IsRoutedNode(graph, k))
                    marked[k] = true;
            best = graph.GetCost(f);
            start = i;
        }
    }
    const uint64_t a = farthest(start);
    const uint64_t b = farthest(a);
    const std::vector<int> path = reverseRoute(a, b);

    const int length = int(path.size());
    const int m = length - length / 2;
    int centre = -1;
    for (int d = 0; centre < 0 && (m - d >= 0 || m + d < length); ++d) {
        for (int at : {m - d, m + d}) {
            if (at >= 0 && at < length && triangles[size_t(path[size_t(at)])].neighbourCount == 2) {
                centre = path[size_t(at)];
                break;
            }
            if (d == 0)
                break;
        }
    }
    if (centre < 0)
        centre = 0;

    const uint64_t w = uint64_t(centre);
    const int e = graph.GetCost(farthest(w));
    // Each reached triangle's first step away from the centre, along its route to it.
    std::vector<int> firstStep(count, -1);
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return graph.GetCost(x) < graph.GetCost(y); });
    for (size_t node : order) {
        if (!IsRoutedNode(graph, node))
            continue;
        const uint64_t pred = graph.GetPredecessor(node);
        firstStep[node] = pred == w ? int(node) : firstStep[size_t(pred)];
    }
    std::vector<int> candidates;
    for (size_t i = 0; i < count; ++i)
        if (IsRoutedNode(graph, i) && triangles[i].neighbourCount != 1 && triangles[i].neighbourCount != 3)
            candidates.push_back(int(i));

    best = 0;
    int pairFrom = -1, pairTo = -1;
    for (size_t di = 0; di < candidates.size(); ++di) {
        const int d = candidates[di];
        const int costD = graph.GetCost(uint64_t(d));
        if (costD < 2 || costD + e <= best)
            continue;
        for (size_t ei = di + 1; ei < candidates.size(); ++ei) {
            const int other = candidates[ei];
            const int sum = costD + graph.GetCost(uint64_t(other));
            if (sum > best && firstStep[size_t(other)] != firstStep[size_t(d)]) {
                best = sum;
                pairFrom = d;
                pairTo = other;
            }
        }
    }
    if (pairFrom < 0 && count <= kExhaustiveRouteTriangles) {
        for (size_t i = 0; i < count; ++i) {
            const uint64_t f = farthest(i);
            if (IsRoutedNode(graph, f) && graph.GetCost(f) > best) {
                best = graph.GetCost(f);
                pairFrom = int(i);
                pairTo = int(f);
            }
        }
    }
    if (pairFrom < 0)
        return;
    graph.BreadthFirstSearch(uint64_t(pairFrom), kSearchDepth);
    route = reverseRoute(uint64_t(pairFrom), uint64_t(pairTo));
}

bool CSatinAreaDLG::AnalyseTriangulationRoute(const std::vector<int>& route, const std::vector<CTriangleEx>& triangles,
                                              const PointI* points, std::vector<CLine>& lines)
{
    if (route.size() < 3)
        return false;
    std::vector<const CTriangleEx*> steps;
    for (int t : route)
        steps.push_back(&triangles[size_t(t)]);
    GetAnglesAndLinesFromTriangulateRoute(steps, points);
    if (m_candidateLines.size() < 2)
        return false;
    std::vector<int> picks;
    GetSignificantDirectionLines(picks);
    if (picks.empty())
        return false;
    for (int p : picks)
        lines.push_back(m_candidateLines[size_t(p)]);
    return true;
}

bool CSatinAreaDLG::ExtractDirectionLinesByTriangulation(const PointI* points, int count, std::vector<CLine>& lines)
{
    if (!points || count <= 0)
        return false;
    std::vector<PointI> polygon(points, points + count);
    RemoveEndPointsEqualToFirst(polygon);
    // A, B, A folds back on itself: the spike B goes.
    std::vector<PointI> clean;
    for (const PointI& p : polygon) {
        if (clean.size() >= 2 && p == clean[clean.size() - 2])
            clean.pop_back();
        else
            clean.push_back(p);
    }
    if (clean.size() < 3)
        return false;
    std::vector<PointI> sorted = clean;
    std::sort(sorted.begin(), sorted.end(), QorSoftware::CommonTypes::LessXY());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return false;

    QorSoftware::Maths::CTriangulate triangulate;
    const int n = int(clean.size());
    if (!triangulate.InitializePoints(1, &n, clean.data(), false) || !triangulate.Triangulate())
        return false;
    triangulate.FilterTriangulation();
    if (triangulate.CheckAndFixTriangulation(kTriangulationRepeats) == 0 || triangulate.GetNumberOfTriangles() == 0)
        return false;
    const auto* made = triangulate.GetTriangles();
    std::vector<CTriangleEx> triangles(size_t(triangulate.GetNumberOfTriangles()));
    for (size_t i = 0; i < triangles.size(); ++i)
        for (int k = 0; k < 3; ++k)
            triangles[i].corner[k] = made[i].v[k];
    GetTriangleDivivirivity(triangles);
    if (GetLargestUnconnectedChunk(triangles) > kLargestDetachedPart)
        return false;
    RemoveInsignificantBranches(clean.data(), triangles);
    std::vector<int> route;
    GetLongestRoute(triangles, route);
    return AnalyseTriangulationRoute(route, triangles, clean.data(), lines);
}

bool CSatinAreaDLG::ExtractDirectionLinesByTracing(std::vector<PointI>& polygon, std::vector<CLine>& lines)
{
    if (polygon.empty())
        return false;
    const auto bounds = QorSoftware::Maths::GetBoundingRectangle(polygon.data(), int(polygon.size()));
    const int64_t width = int64_t(bounds.right) - bounds.left + 1, height = int64_t(bounds.bottom) - bounds.top + 1;
    if (width <= 0 || height <= 0 || width * height > kMaxTracingPixels)
        return false;
    std::vector<int32_t> drawn;
    QorSoftware::CommonTypes::SizeI size{};
    PointI origin{0, 0};
    QorSoftware::Maths::CreateBitmapFromPixellines(polygon, {int32_t(polygon.size())}, drawn, size, origin);
    if (size.width <= 0 || size.height <= 0 || drawn.size() < size_t(size.width) * size_t(size.height))
        return false;
    std::vector<int32_t> grown(drawn.size(), 0);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int32_t v = drawn[size_t(y) * size_t(size.width) + size_t(x)];
            if (v == 0)
                continue;
            for (int yy = std::max(0, y - 1); yy <= std::min(size.height - 1, y + 1); ++yy)
                for (int xx = std::max(0, x - 1); xx <= std::min(size.width - 1, x + 1); ++xx)
                    grown[size_t(yy) * size_t(size.width) + size_t(xx)] = v;
        }
    QorSoftware::Maths::CBorderTracer tracer;
    tracer.m_image = grown.data();
    tracer.m_size = size;
    tracer.m_reduceToControlPoints = false;
    tracer.CreateBorderPoints();
    tracer.m_currentShape = 1;
    const auto* border = tracer.GetBorderPoints();
    if (!border || border->numPoints <= 1)
        return false;
    std::vector<PointI> traced;
    for (int i = 0; i + 1 < border->numPoints; ++i)
        traced.push_back({border->points[i].x + origin.x, border->points[i].y + origin.y});
    QorSoftware::Maths::CFastPixelLookup lookup;
    lookup.SetPoints(traced.data(), int(traced.size()));
    const int first = lookup.GetNearestPoint(polygon[0]);
    lookup.ResetLookup();
    std::rotate(traced.begin(), traced.begin() + first, traced.end());
    polygon = std::move(traced);
    return ExtractDirectionLinesByTriangulation(polygon.data(), int(polygon.size()), lines);
}

bool CSatinAreaDLG::GenerateDirectionLines(ISatinArea& area)
{
    const MyObjPtsWithCorners* outline = area.GetOutline();
    if (!outline || outline->points.empty() || outline->types.empty())
        return false;
    const auto& points = outline->points;
    std::vector<int32_t> types(points.size(), 1);
    for (size_t i = 0; i < types.size() && i < outline->types.size(); ++i)
        types[i] = int32_t(outline->types[i]);
    const int32_t first = types[0];
    if (first < 0 || first >= kFirstUnsupportedType || !OutlineFitsPixelLine(points.data(), points.size()))
        return false;
    std::vector<PointI> polygon;
    if (first < kFirstBezierType) {
        polygon = QorSoftware::Maths::QorCurveToPixels(points.data(), types.data(), int(points.size()));
    } else {
        const auto chain = VodCurveToPolyCubicBezier(points.data(), types.data(), int32_t(points.size()),
                                                     EVodCurveCloseBehaviour::CloseBezier);
        if (!chain)
            return false;
        polygon = QorSoftware::Maths::PolyBezierToPolyline(*chain, true, false);
    }
    RemoveEndPointsEqualToFirst(polygon);

    std::vector<CLine> lines;
    bool ok = false;
    // A broken route is the graph's fault, not the user's: it finds no lines.
    try {
        ok = ExtractDirectionLinesByTriangulation(polygon.data(), int(polygon.size()), lines);
        if (!ok) {
            lines.clear();
            ok = ExtractDirectionLinesByTracing(polygon, lines);
        }
    } catch (const CGraphAlgorithms::RouteInfiniteLoop&) {
        lines.clear();
        ok = false;
    }

    area.ClearDirectionLines();
    size_t accepted = 0;
    for (const CLine& line : lines)
        if (area.AddDirectionLine(line.first, line.second))
            ++accepted;
    const bool result = ok && accepted >= 1 && accepted + kRefusedLinesAllowed >= lines.size();
    size_t held = accepted;
    // Each offer walks the outline: the pairs tried are capped so that a long outline
    // without any usable pair cannot take quadratic time.
    size_t offers = 0;
    for (size_t i = 0; held == 0 && i < points.size() && offers < kMaxControlPairOffers; ++i)
        for (size_t j = i + 1; j < points.size() && offers < kMaxControlPairOffers; ++j, ++offers)
            if (area.AddDirectionLine(points[i], points[j])) {
                held = 1;
                break;
            }
    if (held == 1) {
        const SatinAreaDirectionLine line = area.GetDirectionLine0();
        const double dx = double(line.edgePoint2.x) - line.edgePoint1.x;
        const double dy = double(line.edgePoint2.y) - line.edgePoint1.y;
        const double len = std::hypot(dx, dy);
        for (int s = kFirstParallelOffset; len > 0 && s > 1; s /= 2) {
            const PointI o{-RoundHalfAwayFromZero(dy * s / len), RoundHalfAwayFromZero(dx * s / len)};
            if (area.AddDirectionLine({line.point1.x + o.x, line.point1.y + o.y},
                                      {line.point2.x + o.x, line.point2.y + o.y}) ||
                area.AddDirectionLine({line.point1.x - o.x, line.point1.y - o.y},
                                      {line.point2.x - o.x, line.point2.y - o.y}))
                break;
        }
    }
    return result;
}

std::unique_ptr<ISatinAreaDLG> MakeDefaultSatinAreaDLG() { return std::make_unique<CSatinAreaDLG>(); }

} // namespace ShapeListObjects
