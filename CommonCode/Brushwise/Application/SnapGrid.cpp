/*
 * Answers which grid point or which pixel of the drawing's lines a position should snap to. One
 * half builds a grid as a list sorted by x, the other flattens path nodes to whole-unit pixels in
 * document coordinates. Each list can be searched by a plain scan or handed to an index class that
 * arranges it once into columns or square cells and then looks only near the position. The indexes
 * must give the scan's answer, ties and list order included, and fall back to the scan for input
 * they can't arrange.
 */
#include "Brushwise/Application/SnapGrid.h"

#include "Brushwise/Draw/HitTest.h"
#include "Brushwise/Draw/PathBase.h"
#include "Maths/BezierChain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

namespace QorSoftware::Brushwise {

using CommonTypes::PointF;

namespace {

constexpr int kGridDivisors[] = {1, 2, 3, 4, 5, 6, 8, 10, 16};
constexpr std::uint32_t kGridLoopLimit = 1000000;

float GridDistance(PointF a, PointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::int64_t GridRound(float v) { return static_cast<std::int64_t>(std::llround(v)); }

} // namespace

// Works out the spacing, refuses a grid that is too fine or too large, then walks outwards from
// the origin in both directions of each axis. With gridSize 100 and divisions 3 the divisor is 4
// and the spacing 25. Coordinates run from -W/2 to W/2 whichever origin is chosen.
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
    // Both counts are upper estimates, multiplied as doubles before any memory is reserved. Width
    // 100 at spacing 25 gives 4 + 3 = 7 columns, while the walk from the centre makes 6: 0, -25,
    // -50, 0, 25, 50.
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
        // Relies on the order by x. With p.x 5 and a best distance of 3, a point at x 8.5 is
        // already 3.5 away in x alone, and those after it are no nearer.
        if (points[i].x - p.x > bestDistance)
            break;
    }
    return std::pair{points[best], ESnapType::GridPoint};
}

// Walks the line with Bresenham's integer method along its longer axis and keeps the pixels whose
// x or y equals a rounded grid coordinate; matching one of the two is enough. The 64-bit
// differences keep the subtraction of extreme coordinates from overflowing.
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
        // The sign of d tells when the shorter axis has to step. From (0, 0) to (4, 2), ax is 8,
        // ay is 4 and d starts at 0, which visits (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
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

namespace {

// More than the pixels of the chains' cubics: a cubic stays within its control polygon,
// and its flattened pieces each add at most a pixel more than their length.
std::size_t LinePixelsBound(const std::vector<std::vector<CommonTypes::PointI>>& chains)
{
    // A straight piece of 10 units, with the points (0, 0), (0, 0), (10, 0), (10, 0), counts 4 * 4
    // + 4 * 10 = 56.
    std::uint64_t bound = 0;
    for (const auto& chain : chains)
        for (std::size_t k = 0; k < chain.size(); ++k) {
            bound += 4;
            if (k > 0)
                bound += 4 * static_cast<std::uint64_t>(std::max(std::llabs(std::int64_t(chain[k].x) - chain[k - 1].x),
                                                                 std::llabs(std::int64_t(chain[k].y) - chain[k - 1].y)));
        }
    // Capped one past the limit: enough to make the caller refuse the path even while its list is
    // empty, and small enough that its sum can't overflow.
    return static_cast<std::size_t>(std::min<std::uint64_t>(bound, kLineSnapLargestPixelCount + 1));
}

} // namespace

// Each path is turned into chains of cubics, measured against the pixel limit and only then
// flattened, so an oversized path costs no memory for its pixels. A path goes in whole or not at
// all, and one left out doesn't stop smaller ones after it. FirstLinePixelWithin depends on the
// order built here.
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
            // Checked before the rounding to 32 bits. The point returned here is only a filler, as
            // the cleared flag drops the whole path below.
            if (!WithinPixelCoordinateLimit(m)) {
                usable = false;
                return CommonTypes::PointI{0, 0};
            }
            return CommonTypes::PointI{static_cast<std::int32_t>(std::lround(m.x)),
                                       static_cast<std::int32_t>(std::lround(m.y))};
        };
        for (std::size_t c = 0; c < path->GetCurveCount() && usable; ++c) {
            std::vector<CommonTypes::PointI> chain;
            const auto append = [&](const PointF* cubic) {
                // A cubic after the first shares its start with the previous end, so it adds 3
                // points: two pieces make 4 + 3 = 7. This relies on the sections of a curve
                // joining end to end.
                for (std::size_t k = chain.empty() ? 0 : 1; k < 4; ++k)
                    chain.push_back(pixelOf(cubic[k]));
            };
            for (const CurveSection& section : path->BreakupCurveAtIndex(c)) {
                const std::vector<PointF>& q = section.first;
                if (section.second == PathCurveCubic && q.size() == 4)
                    append(q.data());
                else if (section.second == PathCurveLine)
                    // Every piece of the polyline as a cubic with its controls on its ends.
                    for (std::size_t k = 0; k + 1 < q.size(); ++k) {
                        const PointF piece[4] = {q[k], q[k], q[k + 1], q[k + 1]};
                        append(piece);
                    }
            }
            chains.push_back(std::move(chain));
        }
        if (!usable || pixels.size() + LinePixelsBound(chains) > kLineSnapLargestPixelCount)
            continue;
        for (const auto& chain : chains)
            for (const CommonTypes::PointI q : Maths::PolyBezierToPolyline(chain, true, false))
                pixels.push_back({static_cast<float>(q.x), static_cast<float>(q.y)});
    }
    return pixels;
}

// The first pixel need not be the nearest: with pixels (3, 0) and (1, 0), position (0, 0) and
// threshold 3 the answer is (3, 0). A distance equal to the threshold counts as within.
SnapResult FirstLinePixelWithin(const std::vector<PointF>& pixels, PointF p, float threshold)
{
    for (const PointF q : pixels)
        if (GridDistance(q, p) <= threshold)
            return std::pair{q, ESnapType::Line};
    return nullopt;
}

} // namespace QorSoftware::Brushwise

namespace QorSoftware::Brushwise {

namespace {
// Cells are keyed by both coordinates packed into one number; a pixel in a cell past
// this in either direction (never one of the drawing's) leaves the search to the scan.
constexpr std::int64_t kLineCellReach = std::int64_t{1} << 30;
} // namespace

// Groups the pixels by cell with a counting sort, so that FirstWithin can read a cell's pixels as
// one run. A negative or NaN threshold leaves the index empty, which gives the scan's answer,
// since no distance passes such a threshold.
LinePixelIndex::LinePixelIndex(std::vector<PointF> pixels, float threshold)
    : m_pixels(std::move(pixels)), m_threshold(threshold)
{
    if (!(threshold >= 0))
        return;
    // The largest 32-bit value must stay free as an index, because FirstWithin uses it for nothing
    // found.
    m_plain = !std::isfinite(threshold) || m_pixels.size() >= std::numeric_limits<std::uint32_t>::max();
    // A unit wider than the threshold outweighs the rounding of the float distance.
    m_cell = static_cast<double>(threshold) + 1.0;
    if (m_plain)
        return;
    // Dense cell numbers (neighbouring pixels mostly share a cell), then the pixel
    // indices counted out cell by cell, each run in list order.
    std::vector<std::uint32_t> cellOf(m_pixels.size());
    std::int64_t lastKey = 0;
    std::uint32_t lastCell = 0;
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        const optional<std::int64_t> key =
            CellKey(std::floor(m_pixels[i].x / m_cell), std::floor(m_pixels[i].y / m_cell));
        if (!key) {
            m_plain = true;
            m_cells.clear();
            return;
        }
        if (i == 0 || *key != lastKey) {
            lastKey = *key;
            lastCell = m_cells.try_emplace(*key, static_cast<std::uint32_t>(m_cells.size())).first->second;
        }
        cellOf[i] = lastCell;
    }
    // Counts are stored one place up, so the running sum turns them into starts. Pixels in cells
    // 0, 1, 0 give counts 0, 2, 1, then starts 0, 2, 3, and m_order becomes 0, 2, 1.
    m_runs.assign(m_cells.size() + 1, 0);
    for (const std::uint32_t c : cellOf)
        ++m_runs[c + 1];
    for (std::size_t c = 1; c < m_runs.size(); ++c)
        m_runs[c] += m_runs[c - 1];
    std::vector<std::uint32_t> fill(m_runs.begin(), m_runs.end() - 1);
    m_order.resize(m_pixels.size());
    for (std::size_t i = 0; i < m_pixels.size(); ++i)
        m_order[fill[cellOf[i]]++] = static_cast<std::uint32_t>(i);
}

// Shifting both numbers by the reach makes them positive and below 2^31, so the packed key is
// unique and fits in 64 bits. The test comes before the casts and fails for NaN as well.
optional<std::int64_t> LinePixelIndex::CellKey(double cx, double cy)
{
    if (!(std::fabs(cx) < double(kLineCellReach) && std::fabs(cy) < double(kLineCellReach)))
        return nullopt;
    return (static_cast<std::int64_t>(cx) + kLineCellReach) * (2 * kLineCellReach) +
           (static_cast<std::int64_t>(cy) + kLineCellReach);
}

// Takes the lowest pixel index found in the nine cells, which is the pixel the scan would meet
// first. With threshold 4 the cells are 5 wide: a position at x 12 lies in cell 2, and its reach,
// 8 to 16, touches cells 1 to 3.
SnapResult LinePixelIndex::FirstWithin(PointF p) const
{
    if (m_plain)
        return FirstLinePixelWithin(m_pixels, p, m_threshold);
    if (m_cells.empty())
        return nullopt;
    const double cx = std::floor(static_cast<double>(p.x) / m_cell), cy = std::floor(static_cast<double>(p.y) / m_cell);
    std::uint32_t first = std::numeric_limits<std::uint32_t>::max();
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            const optional<std::int64_t> key = CellKey(cx + i, cy + j);
            const auto cell = key ? m_cells.find(*key) : m_cells.end();
            if (cell == m_cells.end())
                continue;
            // Each run is in list order: its first pixel within reach is its candidate.
            for (std::uint32_t k = m_runs[cell->second]; k < m_runs[cell->second + 1] && m_order[k] < first; ++k)
                if (GridDistance(m_pixels[m_order[k]], p) <= m_threshold) {
                    first = m_order[k];
                    break;
                }
        }
    if (first == std::numeric_limits<std::uint32_t>::max())
        return nullopt;
    return std::pair{m_pixels[first], ESnapType::Line};
}

} // namespace QorSoftware::Brushwise

namespace QorSoftware::Brushwise {

// Cuts the sorted list into columns of exactly equal x and orders each by y through m_byY, leaving
// m_points in list order because ties are settled by index. Points (0, 5), (0, 1), (2, 3) give
// m_columnX 0, 2, m_columnStart 0, 2, 3 and m_byY 1, 0, 2.
GridPointIndex::GridPointIndex(std::vector<PointF> points) : m_points(std::move(points))
{
    m_plain = m_points.size() >= std::numeric_limits<std::uint32_t>::max() ||
              !std::is_sorted(m_points.begin(), m_points.end(), [](PointF a, PointF b) { return a.x < b.x; });
    for (const PointF p : m_points)
        m_plain = m_plain || !std::isfinite(p.x) || !std::isfinite(p.y);
    if (m_plain)
        return;
    m_byY.resize(m_points.size());
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_byY[i] = static_cast<std::uint32_t>(i);
    for (std::size_t begin = 0; begin < m_points.size();) {
        std::size_t end = begin + 1;
        while (end < m_points.size() && m_points[end].x == m_points[begin].x)
            ++end;
        m_columnX.push_back(m_points[begin].x);
        m_columnStart.push_back(static_cast<std::uint32_t>(begin));
        std::sort(m_byY.begin() + std::ptrdiff_t(begin), m_byY.begin() + std::ptrdiff_t(end),
                  [this](std::uint32_t a, std::uint32_t b) {
                      return m_points[a].y < m_points[b].y || (m_points[a].y == m_points[b].y && a < b);
                  });
        begin = end;
    }
    m_columnStart.push_back(static_cast<std::uint32_t>(m_points.size()));
}

SnapResult GridPointIndex::Nearest(PointF p) const
{
    if (m_plain || !std::isfinite(p.x) || !std::isfinite(p.y))
        return NearestGridPoint(m_points, p);
    if (m_points.empty())
        return nullopt;
    // Starting from the largest index and infinity lets even a distance that overflows to infinity
    // be chosen, through the tie rule on the index, so best is a valid index at the end.
    std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
    float bestDistance = std::numeric_limits<float>::infinity();
    const auto consider = [&](std::uint32_t i) {
        const float d = GridDistance(m_points[i], p);
        if (d < bestDistance || (d == bestDistance && i < best)) {
            best = i;
            bestDistance = d;
        }
        return d;
    };
    // Within a column the distance grows with the distance in y: from the first point
    // at or above p.y walk each way while the distance stays the column's least, so a
    // tie still goes to the first in list order.
    const auto column = [&](std::size_t c) {
        const auto begin = m_byY.begin() + m_columnStart[c], end = m_byY.begin() + m_columnStart[c + 1];
        const auto below = [this](std::uint32_t i, float y) { return m_points[i].y < y; };
        const auto at = std::lower_bound(begin, end, p.y, below);
        float least = std::numeric_limits<float>::infinity();
        for (auto k = at; k != end; ++k) {
            const float d = consider(*k);
            if (d > least)
                break;
            least = d;
        }
        least = std::numeric_limits<float>::infinity();
        for (auto k = at; k != begin;) {
            const float d = consider(*--k);
            if (d > least)
                break;
            least = d;
        }
    };
    const std::size_t first =
        static_cast<std::size_t>(std::lower_bound(m_columnX.begin(), m_columnX.end(), p.x) - m_columnX.begin());
    for (std::size_t c = first; c < m_columnX.size() && !(m_columnX[c] - p.x > bestDistance); ++c)
        column(c);
    // A gap equal to the best distance is still searched, as it may hold a tie earlier in the
    // list: with (0, 0) and (10, 0) and position (5, 0), the right column gives index 1, then the
    // left one wins with index 0.
    for (std::size_t c = first; c-- > 0 && !(p.x - m_columnX[c] > bestDistance);)
        column(c);
    return std::pair{m_points[best], ESnapType::GridPoint};
}

} // namespace QorSoftware::Brushwise
