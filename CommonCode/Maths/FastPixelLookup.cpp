#include "Maths/FastPixelLookup.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace QorSoftware::Maths {

int CFastPixelLookup::ApproxDistance(int dx, int dy) { return ApproxDistance64(dx, dy); }

int CFastPixelLookup::ApproxDistance64(int64_t dx, int64_t dy)
{
    // Differences of 32-bit coordinates may exceed 32 bits; the distance saturates.
    const int64_t ax = dx < 0 ? -dx : dx;
    const int64_t ay = dy < 0 ? -dy : dy;
    const int64_t d = ax + ay - std::min(ax, ay) / 2;
    return d > INT_MAX ? INT_MAX : int(d);
}

void CFastPixelLookup::ResetLookup()
{
    m_sorted.reset();
    m_sortedEnd = nullptr;
    m_base = nullptr;
    m_rowY.clear();
    m_rowStart.clear();
}

void CFastPixelLookup::SetPoints(const PointI* points, int count)
{
    ResetLookup();
    m_base = points;
    if (points == nullptr || count <= 0)
        return;
    m_sorted.reset(new const PointI*[size_t(count)]);
    for (int i = 0; i < count; ++i)
        m_sorted[i] = points + i;
    m_sortedEnd = m_sorted.get() + count;
    // Rows by y, each by x then index: a row is searched from the query's x outwards.
    std::sort(m_sorted.get(), m_sortedEnd, [](const PointI* a, const PointI* b) {
        return a->y != b->y ? a->y < b->y : a->x != b->x ? a->x < b->x : a < b;
    });
    for (int i = 0; i < count; ++i)
        if (i == 0 || m_sorted[i]->y != m_sorted[i - 1]->y) {
            m_rowY.push_back(m_sorted[i]->y);
            m_rowStart.push_back(i);
        }
    m_rowStart.push_back(count);
}

int CFastPixelLookup::GetNearestPoint(PointI query, int64_t* rowsVisited) const
{
    const PointI* p = Nearest(query, INT_MAX, rowsVisited);
    return p ? int(p - m_base) : 0;
}

int CFastPixelLookup::GetNearestPointWithin(PointI query, int maxDistance, int64_t* rowsVisited) const
{
    if (maxDistance < 0)
        return -1;
    const PointI* p = Nearest(query, maxDistance == INT_MAX ? INT_MAX : maxDistance + 1, rowsVisited);
    return p ? int(p - m_base) : -1;
}

const PointI* CFastPixelLookup::Nearest(PointI query, int bound, int64_t* rowsVisited) const
{
    // The first point at the least distance in the order rows at or below the query's y
    // ascending (each by index), then rows above it descending (each by index, from the
    // last); rows are visited while their y distance alone can still beat the best.
    if (!m_sorted)
        return nullptr;
    const PointI** begin = m_sorted.get();
    // Only points nearer than the bound count; rows farther than it are not visited.
    int best = bound;
    const PointI* bestPoint = nullptr;
    // The row's point at its least distance, the lowest index or the highest.
    int64_t rows = 0;
    const auto row = [&](const PointI** rb, const PointI** re, bool lowestIndex) {
        ++rows;
        const int64_t dy = int64_t((*rb)->y) - query.y;
        const auto distance = [&](const PointI* p) { return ApproxDistance64(int64_t(p->x) - query.x, dy); };
        const PointI** split =
            std::lower_bound(rb, re, query.x, [](const PointI* p, int x) { return p->x < x; });
        int least = INT_MAX;
        if (split != re)
            least = std::min(least, distance(*split));
        if (split != rb)
            least = std::min(least, distance(*(split - 1)));
        if (least >= best)
            return;
        const PointI* chosen = nullptr;
        const auto take = [&](const PointI* p) {
            if (!chosen || (lowestIndex ? p < chosen : p > chosen))
                chosen = p;
        };
        // The distance grows with |dx| on each side, so the ties lie next to the split.
        for (const PointI** it = split; it != re && distance(*it) == least; ++it)
            take(*it);
        for (const PointI** it = split; it != rb && distance(*(it - 1)) == least; --it)
            take(*(it - 1));
        best = least;
        bestPoint = chosen;
    };
    const std::size_t rowCount = m_rowY.size();
    const std::size_t start = std::size_t(std::lower_bound(m_rowY.begin(), m_rowY.end(), query.y) - m_rowY.begin());
    const auto rowAt = [&](std::size_t r, bool lowestIndex) {
        row(begin + m_rowStart[r], begin + m_rowStart[r + 1], lowestIndex);
    };
    for (std::size_t r = start; r < rowCount && !(int64_t(m_rowY[r]) - query.y > best); ++r)
        rowAt(r, true);
    for (std::size_t r = start; r-- > 0 && !(int64_t(query.y) - m_rowY[r] > best);)
        rowAt(r, false);
    if (rowsVisited != nullptr)
        *rowsVisited += rows;
    return bestPoint;
}

CFastPixelLookup::SlowResult CFastPixelLookup::GetNearestPointSlow(PointI query) const
{
    SlowResult r;
    if (!m_sorted)
        return r;
    const int count = int(m_sortedEnd - m_sorted.get());
    int best = INT_MAX;
    for (int i = 0; i < count; ++i) {
        const PointI& p = m_base[i];
        const int d = ApproxDistance64(int64_t(p.x) - query.x, int64_t(p.y) - query.y);
        if (!r.found || d < best) {
            best = d;
            r.found = true;
            r.index = i;
        }
    }
    return r;
}

} // namespace QorSoftware::Maths
