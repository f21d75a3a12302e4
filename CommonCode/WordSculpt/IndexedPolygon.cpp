#include "WordSculpt/IndexedPolygon.h"

#include "Maths/LinePrimitives.h"
#include "Maths/PolygonIntersect.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>

namespace QorSoftware::Lettering::WordSculptDetail {

namespace {

// Enough bands that each holds a few segments of a smooth outline, few enough that an
// outline of many points keeps its index small.
constexpr std::size_t kMaxBands = 4096;

struct Span {
    int32_t top, bottom, left, right;
};

Span SpanOf(PointI a, PointI b)
{
    return {std::min(a.y, b.y), std::max(a.y, b.y), std::min(a.x, b.x), std::max(a.x, b.x)};
}

} // namespace

void CIndexedPolygon::SegmentBands::Build(const std::vector<PointI>& points)
{
    m_bands.clear();
    if (points.empty())
        return;
    int64_t top = points[0].y, bottom = points[0].y;
    for (const PointI& p : points) {
        top = std::min<int64_t>(top, p.y);
        bottom = std::max<int64_t>(bottom, p.y);
    }
    m_top = top;
    m_rows = bottom - top + 1;
    const std::size_t n = points.size();
    m_bands.resize(std::size_t(std::clamp<int64_t>(int64_t(n), 1, std::min<int64_t>(int64_t(kMaxBands), m_rows))));
    for (std::size_t k = 0; k < n; ++k) {
        const Span s = SpanOf(points[k], points[(k + 1) % n]);
        for (std::size_t b = BandOf(s.top), last = BandOf(s.bottom); b <= last; ++b)
            m_bands[b].push_back(uint32_t(k));
    }
}

std::size_t CIndexedPolygon::SegmentBands::BandOf(int64_t y) const
{
    const int64_t row = std::clamp<int64_t>(y - m_top, 0, m_rows - 1);
    return std::size_t(row * int64_t(m_bands.size()) / m_rows);
}

template <class F>
bool CIndexedPolygon::SegmentBands::ForEachNear(int32_t top, int32_t bottom, F f) const
{
    if (m_bands.empty() || bottom < m_top || top > m_top + m_rows - 1)
        return true;
    for (std::size_t b = BandOf(top), last = BandOf(bottom); b <= last; ++b)
        for (uint32_t k : m_bands[b])
            if (!f(k))
                return false;
    return true;
}

CIndexedPolygon::CIndexedPolygon(std::vector<PointI> points) : m_points(std::move(points))
{
    m_bounds = Maths::GetBoundingRectangle(m_points.data(), int(m_points.size()));
    Maths::CPolygonIntersect normal;
    normal.SetPolygonData1(m_points.data(), int(m_points.size()));
    m_normal = normal.GetPolygon1();
    m_pointBands.Build(m_points);
    m_normalBands.Build(m_normal);
}

bool CIndexedPolygon::Contains(PointI point) const
{
    // The parity rule of CheckPointInPolygon, over the segments of the point's band only:
    // a segment elsewhere cannot span the point's row.
    bool inside = false;
    const double px = point.x, py = point.y;
    const std::size_t n = m_points.size();
    m_pointBands.ForEachNear(point.y, point.y, [&](uint32_t k) {
        const PointI& pj = m_points[k];
        const PointI& pi = m_points[(k + 1) % n];
        const double xi = pi.x, yi = pi.y, xj = pj.x, yj = pj.y;
        if (((yi <= py && py < yj) || (yj <= py && py < yi)) && px < (py - yi) * (xj - xi) / (yj - yi) + xi)
            inside = !inside;
        return true;
    });
    return inside;
}

bool CIndexedPolygon::Crosses(const std::vector<PointI>& q) const
{
    Maths::CPolygonIntersect normal;
    normal.SetPolygonData2(q.data(), int(q.size()));
    const std::vector<PointI>& q2 = normal.GetPolygon2();
    if (m_normal.empty() || q2.empty())
        return false;
    const std::size_t n1 = m_normal.size(), n2 = q2.size();
    std::vector<Span> spans2(n2);
    Span box = SpanOf(q2[0], q2[0]);
    for (std::size_t j = 0; j < n2; ++j) {
        spans2[j] = SpanOf(q2[j], q2[(j + 1) % n2]);
        box = {std::min(box.top, spans2[j].top), std::max(box.bottom, spans2[j].bottom),
               std::min(box.left, spans2[j].left), std::max(box.right, spans2[j].right)};
    }
    // The row sweep of the crossing test meets two segments when one starts on a row
    // where the other is under way (it starts at or above that row and ends below it);
    // those pairs, and only those, are tested here, in no particular order.
    const bool clear = m_normalBands.ForEachNear(box.top, box.bottom, [&](uint32_t i) {
        const PointI a = m_normal[i], b = m_normal[(i + 1) % n1];
        const Span s1 = SpanOf(a, b);
        if (s1.right < box.left || s1.left > box.right || s1.bottom < box.top || s1.top > box.bottom)
            return true;
        for (std::size_t j = 0; j < n2; ++j) {
            const Span& s2 = spans2[j];
            const bool met = (s2.top <= s1.top && s1.top < s2.bottom) || (s1.top <= s2.top && s2.top < s1.bottom);
            if (!met || s1.right < s2.left || s2.right < s1.left)
                continue;
            double x = 0, y = 0;
            if (Maths::LineIntersectExt(a, b, q2[j], q2[(j + 1) % n2], x, y) == 1)
                return false;
        }
        return true;
    });
    return !clear;
}

} // namespace QorSoftware::Lettering::WordSculptDetail
