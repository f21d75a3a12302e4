/*
 * Counts plain needle points per square cell, summarises the counts and picks surplus points for
 * removal. SetNewDesign empties the results, CalculateDensity fills m_needleCounts and
 * m_walkRanges, and both SetupDensityStats and SlimDownDensity read from there, so counting has to
 * come first. A point is named by its walk position, its place in one pass of the design's
 * iterator; recorded ranges and a fresh CollectCoordinates agree only while the design is
 * unchanged. Removal goes through the design interface and leaves the counts as they were.
 */
#include "StEdCommon/Algorithms/StitchDensityControl.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::StitchEditing {

using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

// These constants fix the random sequence, so changing one changes which points an existing design
// loses.
constexpr uint32_t kDensitySeed = 1000;
constexpr uint32_t kDensityLcgMultiplier = 1664525u;
constexpr uint32_t kDensityLcgIncrement = 1013904223u;

// The cell of a rounded position: the same as left <= x < right for integers.
PointI DensityCellOfPoint(int32_t x, int32_t y, int32_t size)
{
    // Integer division truncates towards zero, so a negative value with a remainder needs one
    // less: with size 10, -1 divides to 0 and becomes -1, while -10 divides evenly and stays -1.
    // Otherwise cell 0 would also take -9 to -1.
    auto floorDiv = [size](int32_t v) {
        const int32_t q = v / size;
        return (v % size != 0 && v < 0) ? q - 1 : q;
    };
    return {floorDiv(x), floorDiv(y)};
}

} // namespace

void CStitchDensityControl::SetNewDesign(IGlobalMorphingIterator* design)
{
    m_design = design;
    m_needleCounts.clear();
    m_walkRanges.clear();
    m_statistics.clear();
    m_covered = {};
    // Dropping the seeded flag makes the next GetRandomizedIndexes start its sequence again.
    m_generatorSeeded = m_statisticsReady = m_densityCalculated = false;
    m_cellTotal = 0;
}

// Element p holds the point at walk position p, other stitch types included, so the positions in
// m_walkRanges can index the result.
std::vector<GlobalMorphingCoordinate> CStitchDensityControl::CollectCoordinates() const
{
    std::vector<GlobalMorphingCoordinate> all;
    if (!m_design)
        return all;
    auto it = MakeSharedIterator(*m_design);
    if (!it)
        return all;
    for (it->First(); !it->IsDone(); it->Next())
        all.push_back(it->GetCurrentItem());
    return all;
}

void CStitchDensityControl::CalculateDensityPlain()
{
    if (!m_design)
        return;
    auto it = MakeSharedIterator(*m_design);
    if (it) {
        const double scale = 1.0 / m_cellSize;
        int32_t p = 0;
        // p also advances over points of other types, which keeps it equal to the index
        // CollectCoordinates gives.
        for (it->First(); !it->IsDone(); it->Next(), ++p) {
            const auto c = it->GetCurrentItem();
            if (c.type != 0)
                continue;
            const PointI cell{int32_t(std::floor(c.x * scale)), int32_t(std::floor(c.y * scale))};
            int32_t& count = m_needleCounts[cell];
            auto& range = m_walkRanges[cell];
            // A cell's first point sets the start of its range, and each later one moves only the
            // end.
            if (count++ == 0)
                range.first = p;
            range.second = p;
        }
    }
    m_densityCalculated = true;
}

void CStitchDensityControl::CalculateDensity()
{
    // Counts kept from an earlier call are added to through the maps.
    if (!m_design || !m_needleCounts.empty() || !m_walkRanges.empty())
        return CalculateDensityPlain();
    auto it = MakeSharedIterator(*m_design);
    if (!it) {
        m_densityCalculated = true;
        return;
    }
    struct CellPoint {
        PointI cell;
        int32_t position;
    };
    std::vector<CellPoint> points;
    const double scale = 1.0 / m_cellSize;
    int32_t p = 0;
    PointI low{INT32_MAX, INT32_MAX}, high{INT32_MIN, INT32_MIN};
    for (it->First(); !it->IsDone(); it->Next(), ++p) {
        const auto c = it->GetCurrentItem();
        if (c.type != 0)
            continue;
        const PointI cell{int32_t(std::floor(c.x * scale)), int32_t(std::floor(c.y * scale))};
        low = {std::min(low.x, cell.x), std::min(low.y, cell.y)};
        high = {std::max(high.x, cell.x), std::max(high.y, cell.y)};
        points.push_back({cell, p});
    }
    it.reset();
    m_densityCalculated = true;
    if (points.empty())
        return;
    const int64_t columns = int64_t(high.x) - low.x + 1, rows = int64_t(high.y) - low.y + 1;
    const int64_t limit = std::max(kDenseGridCells, kDenseGridCellsPerPoint * int64_t(points.size()));
    // Dividing instead of multiplying keeps columns * rows from overflowing. With 10 points the
    // limit is 65536 cells, so 300 rows allow 65536 / 300 = 218 columns; rows is at least 1
    // because points is not empty.
    if (columns > limit / rows) {
        // Too sparse for a grid: the maps, in walk order as the plain form fills them.
        for (const auto& [cell, position] : points) {
            int32_t& count = m_needleCounts[cell];
            auto& range = m_walkRanges[cell];
            if (count++ == 0)
                range.first = position;
            range.second = position;
        }
        return;
    }
    // Column-major, as the maps order their cells.
    struct GridCell {
        int32_t count = 0, first = 0, last = 0;
    };
    std::vector<GridCell> grid(size_t(columns * rows));
    for (const auto& [cell, position] : points) {
        // With low (2, 5) and 4 rows, cell (3, 7) has index 1 * 4 + 2 = 6; the loop below turns
        // column 1, row 2 back into (3, 7).
        GridCell& g = grid[size_t((int64_t(cell.x) - low.x) * rows + (int64_t(cell.y) - low.y))];
        if (g.count++ == 0)
            g.first = position;
        g.last = position;
    }
    for (int64_t i = 0; i < columns; ++i)
        for (int64_t j = 0; j < rows; ++j) {
            const GridCell& g = grid[size_t(i * rows + j)];
            if (g.count == 0)
                continue;
            const PointI cell{int32_t(low.x + i), int32_t(low.y + j)};
            // Cells arrive in the order of DensityCellLess and the maps started empty, so each
            // belongs at the end and the hint spares a tree search.
            m_needleCounts.emplace_hint(m_needleCounts.end(), cell, g.count);
            m_walkRanges.emplace_hint(m_walkRanges.end(), cell, std::pair{g.first, g.last});
        }
}

// Right and bottom are the next cell's left and top: with size 10, cell (-1, 2) gives (-10, 20, 0,
// 30).
RectI CStitchDensityControl::GetAreaRect(const PointI& cell) const
{
    return {cell.x * m_cellSize, cell.y * m_cellSize, (cell.x + 1) * m_cellSize, (cell.y + 1) * m_cellSize};
}

void CStitchDensityControl::SetupDensityStats()
{
    if (m_needleCounts.empty())
        return;
    m_cellTotal = 0;
    // Starting from a real cell keeps the origin out of the rectangle when no point lies there.
    m_covered = GetAreaRect(m_needleCounts.begin()->first);
    for (const auto& [cell, count] : m_needleCounts) {
        m_statistics.push_back({cell, count});
        ++m_cellTotal;
        const RectI r = GetAreaRect(cell);
        m_covered.left = std::min(m_covered.left, r.left);
        m_covered.top = std::min(m_covered.top, r.top);
        m_covered.right = std::max(m_covered.right, r.right);
        m_covered.bottom = std::max(m_covered.bottom, r.bottom);
    }
    // Ascending order lets GetMinDensity and GetMaxDensity read the two ends; equal counts stay in
    // cell order.
    std::stable_sort(m_statistics.begin(), m_statistics.end(), &CompareDensity);
    m_statisticsReady = true;
}

// The mean is over cells that hold a point, as empty ones do not enter the maps: counts 2, 3 and 7
// give 4.
double CStitchDensityControl::GetAverageDensity() const
{
    if (m_statistics.empty() || m_cellTotal == 0)
        return 0.0;
    double sum = 0.0;
    for (const auto& s : m_statistics)
        sum += s.count;
    return sum / m_cellTotal;
}

uint32_t CStitchDensityControl::GetMaxDensity() const
{
    return m_statistics.empty() ? 0u : uint32_t(m_statistics.back().count);
}

uint32_t CStitchDensityControl::GetMinDensity() const
{
    return m_statistics.empty() ? 0u : uint32_t(m_statistics.front().count);
}

bool CStitchDensityControl::AreaShown(int32_t count, int32_t markerCount, const int32_t* markers)
{
    if (markerCount < 1 || !markers)
        return false;
    int32_t i = 0;
    // Markers must ascend, since the scan stops at the first one not below count. With {5, 20},
    // count 5 stops at index 0 and is hidden, 6 to 20 stop at index 1 and are shown, and 21 runs
    // on to 2 and is hidden.
    while (i < markerCount && markers[i] < count)
        ++i;
    return (i & 1) != 0;
}

// The generator state carries over between calls, so a result depends on the calls made before it.
std::vector<int32_t> CStitchDensityControl::GetRandomizedIndexes(int32_t n)
{
    if (!m_generatorSeeded) {
        m_generatorState = kDensitySeed;
        m_generatorSeeded = true;
    }
    std::vector<int32_t> v(size_t(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i)
        v[size_t(i)] = i;
    if (n >= 3) {
        uint32_t state = m_generatorState;
        uint32_t m = uint32_t(n - 2);
        // m equals i - 1 throughout, so element i swaps with one from 0 to i - 2, not with itself
        // or its neighbour. For n = 3 the single swap gives 2, 1, 0; below 3 the order stays and
        // nothing is drawn.
        for (int32_t i = n - 1; i >= 2; --i, --m) {
            state = state * kDensityLcgMultiplier + kDensityLcgIncrement;
            std::swap(v[size_t(i)], v[state % m]);
        }
        m_generatorState = state;
    }
    return v;
}

// The order of cellPositions decides which point a random index names, so both callers pass them
// ascending.
int32_t CStitchDensityControl::SlimDownSubAreaIn(const std::vector<GlobalMorphingCoordinate>& all,
                                                 const std::vector<int32_t>& cellPositions, const PointI& cell,
                                                 int32_t target, std::vector<int32_t>& removal)
{
    const auto range = m_walkRanges.find(cell);
    if (range == m_walkRanges.end())
        return 0;
    const auto [first, last] = range->second;
    // The candidates: plain points of the walk range whose rounded position lies in the cell.
    std::vector<int32_t> candidates;
    for (int32_t p : cellPositions) {
        if (p < first || p > last || size_t(p) >= all.size())
            continue;
        const auto& c = all[size_t(p)];
        if (c.type != 0)
            continue;
        const PointI at = DensityCellOfPoint(Maths::RoundHalfAwayFromZero(c.x), Maths::RoundHalfAwayFromZero(c.y),
                                             m_cellSize);
        if (at == cell)
            candidates.push_back(p);
    }
    const int32_t m = int32_t(candidates.size());
    // A cell already at or below the target draws no random number, so it does not affect the
    // choice in later cells.
    if (!(target < m))
        return 0;
    const std::vector<int32_t> s = GetRandomizedIndexes(m);
    std::vector<bool> kept(size_t(m), false);
    // Spreads the kept slots over the shuffled list. As target is below m, the step (m - 1) /
    // target is at least 1 and the slots differ: m = 10 and target = 4 keep slots 0, 2, 4 and 6
    // and remove the other six. A target of 0 or less keeps none.
    for (int64_t k = 0; k < target; ++k)
        kept[size_t(int64_t(m - 1) * k / target)] = true;
    int32_t appended = 0;
    for (int32_t q = 0; q < m; ++q) {
        if (kept[size_t(q)])
            continue;
        removal.push_back(candidates[size_t(s[size_t(q)])]);
        ++appended;
    }
    return appended;
}

// Offers every walk position and leaves the cell test to SlimDownSubAreaIn. The design stays
// unchanged, but a draw advances the shared generator.
int32_t CStitchDensityControl::SlimDownSubArea(const PointI& cell, int32_t target, std::vector<int32_t>& removal)
{
    if (!m_design)
        return 0;
    const auto all = CollectCoordinates();
    std::vector<int32_t> positions(all.size());
    for (size_t p = 0; p < all.size(); ++p)
        positions[p] = int32_t(p);
    return SlimDownSubAreaIn(all, positions, cell, target, removal);
}

void CStitchDensityControl::SlimDownDensity(int32_t target, const SlimDownCallback& callback, int32_t markerCount,
                                            const int32_t* markers)
{
    if (!m_design || markerCount < 0)
        return;
    // The cells to slim, in the maps' order; with none, nothing is read.
    const auto slimmed = [&](int32_t count) {
        return count > target && !(markerCount > 0 && !AreaShown(count, markerCount, markers));
    };
    std::vector<PointI> cells;
    for (const auto& [cell, count] : m_needleCounts)
        if (slimmed(count))
            cells.push_back(cell);
    if (cells.empty())
        return;
    const DensityCellLess less;
    const auto isSlimmed = [&](const PointI& cell) {
        const auto at = std::lower_bound(cells.begin(), cells.end(), cell, less);
        return at != cells.end() && *at == cell;
    };
    const auto all = CollectCoordinates();
    // Walk positions of the plain points in those cells by the cell their rounded
    // position lies in, sorted by cell and then by position.
    struct CellPosition {
        PointI cell;
        int32_t position;
    };
    std::vector<CellPosition> byCell;
    for (size_t p = 0; p < all.size(); ++p) {
        const auto& c = all[p];
        if (c.type != 0)
            continue;
        const PointI cell =
            DensityCellOfPoint(Maths::RoundHalfAwayFromZero(c.x), Maths::RoundHalfAwayFromZero(c.y), m_cellSize);
        if (isSlimmed(cell))
            byCell.push_back({cell, int32_t(p)});
    }
    // Positions were added in ascending order, and a stable sort keeps them so within each cell.
    std::stable_sort(byCell.begin(), byCell.end(),
                     [&](const CellPosition& a, const CellPosition& b) { return less(a.cell, b.cell); });
    std::vector<int32_t> chosen, positions;
    auto from = byCell.begin();
    for (const auto& cell : cells) {
        // Both lists follow the same cell order, so each search can resume where the last one
        // ended.
        from = std::lower_bound(from, byCell.end(), cell,
                                [&](const CellPosition& a, const PointI& c) { return less(a.cell, c); });
        positions.clear();
        for (auto it = from; it != byCell.end() && it->cell == cell; ++it)
            positions.push_back(it->position);
        // The cells share one random sequence, so visiting them in another order would remove
        // other points.
        SlimDownSubAreaIn(all, positions, cell, target, chosen);
    }
    if (chosen.empty())
        return;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // Every walk position names one stitch, so the points to remove are the chosen ones.
    std::vector<GlobalMorphingCoordinate> gone;
    gone.reserve(chosen.size());
    for (int32_t p : chosen)
        gone.push_back(all[size_t(p)]);
    // Runs only when points will go, and before the design changes.
    if (callback)
        callback();
    m_design->RemoveNeedlePoints(gone.data(), gone.size());
}

} // namespace QorSoftware::StitchEditing
