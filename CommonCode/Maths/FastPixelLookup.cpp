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
    std::stable_sort(m_sorted.get(), m_sortedEnd, [](const PointI* a, const PointI* b) { return a->y < b->y; });
}

int CFastPixelLookup::GetNearestPoint(PointI query) const
{
    if (!m_sorted)
        return 0;
    const PointI** begin = m_sorted.get();
    const PointI** start =
        std::lower_bound(begin, m_sortedEnd, query.y, [](const PointI* p, int y) { return p->y < y; });
    int best = INT_MAX;
    const PointI* bestPoint = nullptr;
    for (const PointI** it = start; it != m_sortedEnd; ++it) {
        const PointI* p = *it;
        const int d = ApproxDistance64(int64_t(p->x) - query.x, int64_t(p->y) - query.y);
        if (d < best) {
            best = d;
            bestPoint = p;
        } else if (int64_t(p->y) - query.y > best) {
            break;
        }
    }
    for (const PointI** it = start; it != begin;) {
        --it;
        const PointI* p = *it;
        const int d = ApproxDistance64(int64_t(p->x) - query.x, int64_t(p->y) - query.y);
        if (d < best) {
            best = d;
            bestPoint = p;
        } else if (int64_t(query.y) - p->y > best) {
            break;
        }
    }
    return bestPoint ? int(bestPoint - m_base) : 0;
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
