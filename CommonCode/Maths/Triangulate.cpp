#include "Maths/Triangulate.h"

#include "Maths/PolygonMeasures.h"
#include "Maths/TriangulateImpl.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace QorSoftware {

namespace {

int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX)); }

} // namespace

bool CTriangulate_Impl::InitializePoints(int contourCount, const int* pointCounts, const PointI* points,
                                         bool rejectDuplicates)
{
    m_points.clear();
    m_contours.clear();
    m_vertices.clear();
    m_result.clear();
    m_numTriangles = 0;
    m_nv = 0;
    int64_t total = 0;
    for (int k = 0; k < contourCount; ++k)
        total += std::max(0, pointCounts[k]);
    // The triangle budget 4 nv + 5 must stay a 32-bit count.
    if (total > (INT32_MAX - 5) / 4)
        return false;
    m_nv = int32_t(total);
    m_points.reserve(size_t(total));
    m_vertices.reserve(size_t(total) + 3);
    const PointI* p = points;
    for (int k = 0; k < contourCount; ++k) {
        const int32_t n = std::max(0, pointCounts[k]);
        m_contours.push_back({p, n});
        for (int32_t j = 0; j < n; ++j) {
            m_vertices.push_back({p[j].x, p[j].y, k, j, int32_t(m_points.size())});
            m_points.push_back(p[j]);
        }
        p += n;
    }
    std::stable_sort(m_vertices.begin(), m_vertices.end(), [](const PointIEx& a, const PointIEx& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    if (rejectDuplicates)
        for (size_t i = 1; i < m_vertices.size(); ++i)
            if (m_vertices[i].x == m_vertices[i - 1].x && m_vertices[i].y == m_vertices[i - 1].y)
                return false;
    for (int s = 0; s < 3; ++s)
        m_vertices.push_back({0, 0, -1, -1, -1});
    m_firstVertex = m_vertices.data();
    PrepareBuffers();
    return true;
}

void CTriangulate_Impl::PrepareBuffers()
{
    m_triangles.assign(size_t(Budget()), CTriangulate::CTriangle{});
    m_complete.assign(size_t(Budget()), 0);
    m_result.clear();
    m_edges.clear();
    m_edges.reserve(200);
}

void CTriangulate_Impl::GetTriangleToCoverRect(const CommonTypes::RectI& rect, PointI out[3])
{
    const int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int64_t w = r - l, h = b - t;
    // A margin of a few units loses flat triangles near the hull whose circumcircle
    // reaches a corner; thirty times the extent keeps them.
    int64_t m = std::max<int64_t>(2, 30 * std::max(w, h));
    const int64_t room = std::min({l - int64_t(INT32_MIN + 1), (t - w - int64_t(INT32_MIN + 1)) / 2,
                                   (int64_t(INT32_MAX) - r - h) / 2, int64_t(INT32_MAX) - b});
    m = std::max<int64_t>(std::min(m, room), 2);
    out[0] = {Clamp32(l - m), Clamp32(b + m)};
    out[1] = {Clamp32(l - m), Clamp32(t - w - 2 * m)};
    out[2] = {Clamp32(r + h + 2 * m), Clamp32(b + m)};
}

void CTriangulate_Impl::SetupSuperTriangle()
{
    PointI corners[3];
    GetTriangleToCoverRect(Maths::GetBoundingRectangle(m_points.data(), m_nv), corners);
    for (int s = 0; s < 3; ++s) {
        m_vertices[size_t(m_nv + s)].x = corners[s].x;
        m_vertices[size_t(m_nv + s)].y = corners[s].y;
    }
    m_triangles[0] = CTriangulate::CTriangle{};
    m_triangles[0].v[0] = m_nv;
    m_triangles[0].v[1] = m_nv + 1;
    m_triangles[0].v[2] = m_nv + 2;
    m_complete[0] = 0;
    m_numTriangles = 1;
}

bool CTriangulate_Impl::CircumCircle(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                                     double& cy, double& r2)
{
    double ax = x1, ay = y1, bx = x2, by = y2, qx = x3, qy = y3;
    if (y2 == y3) {
        if (y1 == y2)
            return false;
        ax = x3;
        ay = y3;
        qx = x1;
        qy = y1;
    }
    if (ay == by) {
        cx = (ax + bx) / 2;
        cy = ((ax - qx) * (bx - qx) / (qy - by) + by + qy) / 2;
    } else {
        const double m1 = (ax - bx) / (by - ay);
        const double m2 = (bx - qx) / (qy - by);
        if (std::fabs(m1 - m2) < 0.0001)
            return false;
        cx = (m1 * (ax + bx) - m2 * (bx + qx) + (by + qy) - (ay + by)) / 2 / (m1 - m2);
        cy = ((ay + by) - m1 * (ax + bx)) / 2 + m1 * cx;
    }
    r2 = ((bx - cx) * (bx - cx) + (by - cy) * (by - cy)) * 1.00000001;
    return true;
}

bool CTriangulate_Impl::CoveringCircumCircle(const PointIEx& a, const PointIEx& b, const PointIEx& c, double& cx,
                                             double& cy, double& r2)
{
    // A corner of the covering triangle lies far from the points, so the slope test of
    // CircumCircle would take many of its triangles for collinear and never remove
    // them; only an exactly collinear one has no circle here.
    const double bx = double(b.x) - a.x, by = double(b.y) - a.y;
    const double qx = double(c.x) - a.x, qy = double(c.y) - a.y;
    const double d = 2 * (bx * qy - by * qx);
    if (d == 0)
        return false;
    const double b2 = bx * bx + by * by, q2 = qx * qx + qy * qy;
    const double ux = (qy * b2 - by * q2) / d;
    const double uy = (bx * q2 - qx * b2) / d;
    cx = a.x + ux;
    cy = a.y + uy;
    r2 = (ux * ux + uy * uy) * 1.00000001;
    return true;
}

void CTriangulate_Impl::RemoveTriangle(int slot)
{
    --m_numTriangles;
    m_triangles[size_t(slot)] = m_triangles[size_t(m_numTriangles)];
    m_complete[size_t(slot)] = m_complete[size_t(m_numTriangles)];
}

void CTriangulate_Impl::SetupEdgeBuffer(double x, double y)
{
    int j = 0;
    while (j < m_numTriangles) {
        if (m_complete[size_t(j)]) {
            ++j;
            continue;
        }
        CTriangulate::CTriangle& t = m_triangles[size_t(j)];
        if (t.circleState == 0) {
            const PointIEx& a = m_vertices[size_t(t.v[0])];
            const PointIEx& b = m_vertices[size_t(t.v[1])];
            const PointIEx& c = m_vertices[size_t(t.v[2])];
            double cx, cy, r2;
            const bool covering = t.v[0] >= m_nv || t.v[1] >= m_nv || t.v[2] >= m_nv;
            if (covering ? CoveringCircumCircle(a, b, c, cx, cy, r2)
                         : CircumCircle(a.x, a.y, b.x, b.y, c.x, c.y, cx, cy, r2)) {
                t.centreX = cx;
                t.centreY = cy;
                t.radiusSquared = r2;
                t.radius = std::sqrt(r2);
                t.circleState = 2;
            } else {
                t.circleState = 1;
            }
        }
        if (t.circleState == 1) {
            ++j;
            continue;
        }
        if (t.centreX + t.radius < x)
            m_complete[size_t(j)] = 1;
        const double dx = x - t.centreX, dy = y - t.centreY;
        if (dx * dx + dy * dy < t.radiusSquared) {
            auto edge = [](int32_t p, int32_t q) { return p < q ? CEdge{p, q} : CEdge{q, p}; };
            m_edges.push_back(edge(t.v[0], t.v[1]));
            m_edges.push_back(edge(t.v[1], t.v[2]));
            m_edges.push_back(edge(t.v[2], t.v[0]));
            RemoveTriangle(j);
            continue;
        }
        ++j;
    }
}

void CTriangulate_Impl::TagMultipleEdges()
{
    for (size_t i = 0; i < m_edges.size(); ++i) {
        if (m_edges[i].a == -1)
            continue;
        for (size_t k = i + 1; k < m_edges.size(); ++k) {
            if (m_edges[k] == m_edges[i]) {
                m_edges[i] = {-1, -1};
                m_edges[k] = {-1, -1};
                break;
            }
        }
    }
}

void CTriangulate_Impl::RemoveZeroTriangles()
{
    int j = 0;
    while (j < m_numTriangles) {
        const CTriangulate::CTriangle& t = m_triangles[size_t(j)];
        const PointIEx& a = m_vertices[size_t(t.v[0])];
        const PointIEx& b = m_vertices[size_t(t.v[1])];
        const PointIEx& c = m_vertices[size_t(t.v[2])];
        // Differences of 32-bit coordinates take 33 bits, their products 66.
        if (__int128(int64_t(a.y) - c.y) * (int64_t(a.x) - b.x) == __int128(int64_t(a.x) - c.x) * (int64_t(a.y) - b.y))
            RemoveTriangle(j);
        else
            ++j;
    }
}

bool CTriangulate_Impl::Triangulate()
{
    // A filter run cuts the list to the triangles in use; a new run needs the full budget.
    m_triangles.resize(size_t(Budget()));
    m_complete.resize(size_t(Budget()));
    if (m_nv == 0) {
        m_numTriangles = 0;
        return true;
    }
    SetupSuperTriangle();
    for (int32_t i = 0; i < m_nv; ++i) {
        const double x = m_vertices[size_t(i)].x, y = m_vertices[size_t(i)].y;
        m_edges.clear();
        SetupEdgeBuffer(x, y);
        TagMultipleEdges();
        for (const CEdge& e : m_edges) {
            if (e.a == -1)
                continue;
            if (m_numTriangles >= Budget())
                return false;
            CTriangulate::CTriangle& t = m_triangles[size_t(m_numTriangles)];
            t = CTriangulate::CTriangle{};
            t.v[0] = e.a;
            t.v[1] = e.b;
            t.v[2] = i;
            m_complete[size_t(m_numTriangles)] = 0;
            ++m_numTriangles;
        }
    }
    int j = 0;
    while (j < m_numTriangles) {
        const CTriangulate::CTriangle& t = m_triangles[size_t(j)];
        if (t.v[0] >= m_nv || t.v[1] >= m_nv || t.v[2] >= m_nv)
            RemoveTriangle(j);
        else
            ++j;
    }
    RemoveZeroTriangles();
    return true;
}

int CTriangulate_Impl::CheckAndFixTriangulation(int repeats)
{
    int used = 0;
    std::vector<CEdge> edges;
    for (;;) {
        edges.clear();
        for (int j = 0; j < m_numTriangles; ++j) {
            const auto& v = m_triangles[size_t(j)].v;
            auto edge = [](int32_t p, int32_t q) { return p < q ? CEdge{p, q} : CEdge{q, p}; };
            edges.push_back(edge(v[0], v[1]));
            edges.push_back(edge(v[0], v[2]));
            edges.push_back(edge(v[1], v[2]));
        }
        std::sort(edges.begin(), edges.end());
        bool bad = false;
        for (size_t i = 2; i < edges.size() && !bad; ++i)
            bad = edges[i] == edges[i - 2];
        if (!bad)
            return used == 0 ? 1 : 2;
        if (used >= repeats)
            return 0;
        ++used;
        // Triangulate again with every vertex moved (-10, -10) per repeat, then put the
        // vertices back so that a later filter reads them where the contours are.
        std::vector<PointIEx> saved = m_vertices;
        for (PointIEx& v : m_vertices) {
            v.x = Clamp32(int64_t(v.x) - 10 * used);
            v.y = Clamp32(int64_t(v.y) - 10 * used);
        }
        for (size_t i = 0; i < size_t(m_nv); ++i)
            m_points[size_t(m_vertices[i].inputIndex)] = {m_vertices[i].x, m_vertices[i].y};
        const bool ok = Triangulate();
        m_vertices = saved;
        for (size_t i = 0; i < size_t(m_nv); ++i)
            m_points[size_t(m_vertices[i].inputIndex)] = {m_vertices[i].x, m_vertices[i].y};
        if (!ok)
            return 0;
    }
}

const std::vector<CTriangulate::CTriangle>& CTriangulate_Impl::GeneratedUnsortedTriangles()
{
    if (m_result.empty()) {
        m_result.assign(m_triangles.begin(), m_triangles.begin() + m_numTriangles);
        for (auto& t : m_result)
            for (int32_t& v : t.v)
                v = m_vertices[size_t(v)].inputIndex;
    }
    return m_result;
}

} // namespace QorSoftware

namespace QorSoftware::Maths {

CTriangulate::CTriangulate() : m_impl(new CTriangulate_Impl) {}

CTriangulate::~CTriangulate() { delete m_impl; }

bool CTriangulate::InitializePoints(int contourCount, const int* pointCounts, const PointI* points,
                                    bool rejectDuplicates)
{
    return m_impl->InitializePoints(contourCount, pointCounts, points, rejectDuplicates);
}

bool CTriangulate::Triangulate() { return m_impl->Triangulate(); }

void CTriangulate::FilterTriangulation()
{
    CTriangulate_Filter filter(m_impl);
    for (int k = 0; k < int(m_impl->m_contours.size()); ++k)
        filter.FilterContour(k);
}

int CTriangulate::CheckAndFixTriangulation(int repeats) { return m_impl->CheckAndFixTriangulation(repeats); }

const CTriangulate::CTriangle* CTriangulate::GetTriangles()
{
    const auto& r = m_impl->GeneratedUnsortedTriangles();
    return r.empty() ? nullptr : r.data();
}

int CTriangulate::GetNumberOfTriangles() { return int(m_impl->GeneratedUnsortedTriangles().size()); }

} // namespace QorSoftware::Maths
