#include "Brushwise/Application/SnapGrid.h"

#include "Brushwise/Draw/HitTest.h"
#include "Brushwise/Draw/PathBase.h"
#include "Maths/BezierChain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace QorSoftware::Brushwise {

using CommonTypes::PointF;

namespace {

constexpr int kGridDivisors[] = {1, 2, 3, 4, 5, 6, 8, 10, 16};
constexpr std::uint32_t kGridLoopLimit = 1000000;

float GridDistance(PointF a, PointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::int64_t GridRound(float v) { return static_cast<std::int64_t>(std::llround(v)); }

} // namespace

std::vector<PointF> MakeGridPoints(const GridSettingsForPoints& g)
{
    std::vector<PointF> points;
    if (!g.visible || g.divisions >= std::size(kGridDivisors) || g.documentSize.width <= 0 ||
        g.documentSize.height <= 0)
        return points;
    const float s = g.gridSize / static_cast<float>(kGridDivisors[g.divisions]);
    if (!(s >= 0.001f) || !std::isfinite(s))
        return points;
    const float W = static_cast<float>(g.documentSize.width), H = static_cast<float>(g.documentSize.height);
    const PointF origin = g.origin == 0 ? PointF{0, 0} : PointF{-W / 2, -H / 2};
    const float xLow = -W / 2 - 0.001f, xHigh = W / 2 + 0.001f, yLow = -H / 2 - 0.001f, yHigh = H / 2 + 0.001f;
    // Both directions from the origin, the origin's row and column twice.
    const double columns = std::floor((static_cast<double>(W) + 0.002) / s) + 3;
    const double rows = std::floor((static_cast<double>(H) + 0.002) / s) + 3;
    if (columns * rows > kGridLargestPointCount)
        return points;
    points.reserve(static_cast<std::size_t>(columns * rows));
    const auto row = [&](float y) {
        for (std::uint32_t i = 0; i < kGridLoopLimit; ++i) {
            const float x = origin.x - static_cast<float>(i) * s;
            if (x < xLow || x > xHigh)
                break;
            points.push_back({x, y});
        }
        for (std::uint32_t i = 0; i < kGridLoopLimit; ++i) {
            const float x = origin.x + static_cast<float>(i) * s;
            if (x < xLow || x > xHigh)
                break;
            points.push_back({x, y});
        }
    };
    for (const float sign : {1.0f, -1.0f})
        for (std::uint32_t j = 0; j < kGridLoopLimit; ++j) {
            const float y = origin.y + sign * static_cast<float>(j) * s;
            if (y < yLow || y > yHigh)
                break;
            row(y);
        }
    std::sort(points.begin(), points.end(), [](PointF a, PointF b) { return a.x < b.x; });
    std::vector<PointF> merged;
    merged.reserve(points.size());
    for (const PointF p : points)
        if (merged.empty() || !(GridDistance(p, merged.back()) < 0.01f))
            merged.push_back(p);
    return merged;
}

SnapResult NearestGridPoint(const std::vector<PointF>& points, PointF p)
{
    if (points.empty())
        return nullopt;
    std::size_t best = 0;
    float bestDistance = GridDistance(points[0], p);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float d = GridDistance(points[i], p);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        if (points[i].x - p.x > bestDistance)
            break;
    }
    return std::pair{points[best], ESnapType::GridPoint};
}

std::vector<PointF> GridCandidatesAlongLine(const std::vector<PointF>& points, std::int32_t x1, std::int32_t y1,
                                            std::int32_t x2, std::int32_t y2)
{
    std::vector<PointF> candidates;
    std::int64_t dx = std::int64_t{x2} - x1, dy = std::int64_t{y2} - y1;
    if (std::max(std::llabs(dx), std::llabs(dy)) > static_cast<std::int64_t>(kGridLargestPointCount))
        return candidates;
    std::set<std::int64_t> columns, rows;
    for (const PointF p : points) {
        columns.insert(GridRound(p.x));
        rows.insert(GridRound(p.y));
    }
    const std::int64_t sx = (dx > 0) - (dx < 0);
    std::int64_t sy = (dy > 0) - (dy < 0);
    if (sx == 0 && sy == 0)
        sy = 1;
    const std::int64_t ax = 2 * std::llabs(dx), ay = 2 * std::llabs(dy);
    std::int64_t x = x1, y = y1;
    const auto visit = [&] {
        if (columns.count(x) || rows.count(y))
            candidates.push_back({static_cast<float>(x), static_cast<float>(y)});
    };
    if (ax > ay) {
        std::int64_t d = ay - ax / 2;
        for (;;) {
            visit();
            if (x == x2)
                break;
            if (d >= 0) {
                y += sy;
                d -= ax;
            }
            d += ay;
            x += sx;
        }
    } else {
        std::int64_t d = ax - ay / 2;
        for (;;) {
            visit();
            if (y == y2)
                break;
            if (d >= 0) {
                x += sx;
                d -= ay;
            }
            d += ax;
            y += sy;
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](PointF a, PointF b) { return a.x < b.x; });
    return candidates;
}

std::vector<PointF> CollectLinePixels(const CNode& root, const std::set<const CNode*>& leaveOut)
{
    std::vector<PointF> pixels;
    for (const CNode& node : NodeRangeC(root)) {
        const auto* path = dynamic_cast<const CPathBase*>(&node);
        if (!node.IsPathNode() || !path || leaveOut.count(&node))
            continue;
        const CMatrix3x3 ctm = node.GetCTM();
        std::vector<std::vector<CommonTypes::PointI>> chains;
        bool usable = true;
        const auto pixelOf = [&](PointF p) {
            const PointF m = ctm.Transform(p);
            if (!WithinPixelCoordinateLimit(m)) {
                usable = false;
                return CommonTypes::PointI{0, 0};
            }
            return CommonTypes::PointI{static_cast<std::int32_t>(std::lround(m.x)),
                                       static_cast<std::int32_t>(std::lround(m.y))};
        };
        for (std::size_t c = 0; c < path->GetCurveCount() && usable; ++c) {
            std::vector<CommonTypes::PointI> chain;
            for (const CurveSection& section : path->BreakupCurveAtIndex(c)) {
                std::vector<PointF> cubic;
                if (section.second == PathCurveCubic && section.first.size() == 4)
                    cubic = section.first;
                else if (section.second == PathCurveLine && section.first.size() >= 2)
                    cubic = {section.first[0], section.first[0], section.first[1], section.first[1]};
                else
                    continue;
                for (std::size_t k = chain.empty() ? 0 : 1; k < cubic.size(); ++k)
                    chain.push_back(pixelOf(cubic[k]));
            }
            chains.push_back(std::move(chain));
        }
        if (!usable)
            continue;
        for (const auto& chain : chains)
            for (const CommonTypes::PointI q : Maths::PolyBezierToPolyline(chain, true, false))
                pixels.push_back({static_cast<float>(q.x), static_cast<float>(q.y)});
    }
    return pixels;
}

SnapResult FirstLinePixelWithin(const std::vector<PointF>& pixels, PointF p, float threshold)
{
    for (const PointF q : pixels)
        if (GridDistance(q, p) <= threshold)
            return std::pair{q, ESnapType::Line};
    return nullopt;
}

} // namespace QorSoftware::Brushwise
