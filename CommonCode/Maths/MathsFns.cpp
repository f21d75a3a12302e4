/*
 * Answers small geometric questions about integer points: the cosine at a vertex, a squared
 * distance and whether a closed polygon crosses itself. The calls keep no state; the polygon test
 * sorts a local list of edges and leaves each pair to LineIntersect.
 */
#include "Maths/MathsFns.h"

#include "Maths/LinePrimitives.h"

#include <algorithm>
#include <vector>

namespace MathsFns {

namespace {
constexpr double kShortestArmProduct = 1e-10;
}

double GetCosAngle(const QorSoftware::CommonTypes::PointI& a, const QorSoftware::CommonTypes::PointI& c,
                   const QorSoftware::CommonTypes::PointI& b)
{
    using QorSoftware::CommonTypes::PointI;
    const PointI u{a.x - c.x, a.y - c.y};
    const PointI v{b.x - c.x, b.y - c.y};
    const PointI origin{0, 0};
    const double lengths =
        QorSoftware::Maths::DistanceBetween2Points(origin, u) * QorSoftware::Maths::DistanceBetween2Points(origin, v);
    // Without this a zero-length arm, where a or b equals c, would divide by zero.
    if (lengths < kShortestArmProduct)
        return 0.0;
    return double(u.x * v.x + u.y * v.y) / lengths;
}

int GetDistanceSquared(const QorSoftware::CommonTypes::PointI& a, const QorSoftware::CommonTypes::PointI& b)
{
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool IsPolygonSelfIntersecting(const QorSoftware::CommonTypes::PointI* points, int n)
{
    if (n == -1 || n <= 2 || points == nullptr)
        return false;
    std::vector<PolygonTestLines> edges(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int end = i + 1 < n ? i + 1 : 0;
        edges[size_t(i)] = PolygonTestLines{std::min(points[i].x, points[end].x), std::max(points[i].x, points[end].x),
                                            i, end};
    }
    std::sort(edges.begin(), edges.end(),
              [](const PolygonTestLines& a, const PolygonTestLines& b) { return a.minX < b.minX; });
    for (size_t h = 0; h < edges.size(); ++h) {
        const auto& eh = edges[h];
        // In minX order, the first edge that starts beyond eh.maxX ends the scan, since the later
        // ones start no further left.
        for (size_t r = h + 1; r < edges.size() && edges[r].minX <= eh.maxX; ++r) {
            const auto& er = edges[r];
            if (er.maxX < eh.minX)
                continue;
            // Neighbours share a vertex and would count as touching. With n = 4, edges 3 and 0 are
            // 3 apart, which is n - 1, so the closing edge is skipped too; a triangle has no pair
            // left to test.
            const int apart = eh.startIndex > er.startIndex ? eh.startIndex - er.startIndex : er.startIndex - eh.startIndex;
            if (apart == 1 || apart == n - 1)
                continue;
            if (QorSoftware::Maths::LineIntersect(points[eh.startIndex], points[eh.endIndex], points[er.startIndex],
                                                  points[er.endIndex]))
                return true;
        }
    }
    return false;
}

} // namespace MathsFns
