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
}

void CFastPixelLookup::SetPoints(const PointI* points, int count)
{
    m_base = points;
    m_sorted.reset();
    m_sortedEnd = nullptr;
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
    const PointI** end = m_sortedEnd;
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
    const auto byY = [](const PointI* p, int y) { return p->y < y; };
    const auto yBefore = [](int y, const PointI* p) { return y < p->y; };
    const PointI** start = std::lower_bound(begin, end, query.y, byY);
    for (const PointI** rb = start; rb != end;) {
        if (int64_t((*rb)->y) - query.y > best)
            break;
        const PointI** re = std::upper_bound(rb, end, (*rb)->y, yBefore);
        row(rb, re, true);
        rb = re;
    }
    for (const PointI** re = start; re != begin;) {
        if (int64_t(query.y) - (*(re - 1))->y > best)
            break;
        const PointI** rb = std::lower_bound(begin, re, (*(re - 1))->y, byY);
        row(rb, re, false);
        re = rb;
    }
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
