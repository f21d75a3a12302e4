/*
 * Builds a Delaunay triangulation of contour points by inserting them one at a time into a large
 * covering triangle. InitializePoints must succeed first; it sorts the points and sizes the
 * buffers that the later steps share. Each insertion removes the triangles whose circumcircle
 * holds the new point and fans new ones over the rim of the hole. TriangulatePlain tests all
 * triangles for this, while Triangulate walks a mesh of linked neighbours. The finished triangles
 * can be checked and filtered, and are turned from sorted positions into input indices when they
 * are read.
 */
#include "Maths/Triangulate.h"

#include "Maths/PolygonMeasures.h"
#include "Maths/TriangulateImpl.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace QorSoftware {

namespace {

// Saturates to 32 bits with INT32_MIN left out, the same range that GetTriangleToCoverRect
// measures its room against.
int32_t Clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX)); }

} // namespace

// Negative point counts are taken as empty contours. A false return leaves the buffers unprepared,
// so a triangulation needs a call that returned true before it.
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
    // Sorting puts equal points side by side, which the duplicate test and IsInsertable rely on,
    // and keeps each new point near the last one, so LocateTriangle has a short walk. It must be
    // stable for equal points to stay in input order.
    std::stable_sort(m_vertices.begin(), m_vertices.end(), [](const PointIEx& a, const PointIEx& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    if (rejectDuplicates)
        for (size_t i = 1; i < m_vertices.size(); ++i)
            if (m_vertices[i].x == m_vertices[i - 1].x && m_vertices[i].y == m_vertices[i - 1].y)
                return false;
    // Places for the covering triangle's corners at m_nv to m_nv + 2; SetupSuperTriangle fills in
    // their coordinates at each run.
    for (int s = 0; s < 3; ++s)
        m_vertices.push_back({0, 0, -1, -1, -1});
    PrepareBuffers();
    return true;
}

void CTriangulate_Impl::PrepareBuffers()
{
    m_triangles.assign(size_t(Budget()), CTriangulate::CTriangle{});
    m_result.clear();
    m_edges.clear();
    m_edges.reserve(200);
}

// The corners form a right triangle with equal legs of w + h + 3m, whose slanted side passes
// beyond the corner (r, t). For a rectangle 0 to 10 both ways m is 300, the corners are (-300,
// 310), (-300, -610) and (620, 310), and the legs are 920.
void CTriangulate_Impl::GetTriangleToCoverRect(const CommonTypes::RectI& rect, PointI out[3])
{
    const int64_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    const int64_t w = r - l, h = b - t;
    // A margin of a few units loses flat triangles near the hull whose circumcircle
    // reaches a corner; thirty times the extent keeps them.
    int64_t m = std::max<int64_t>(2, 30 * std::max(w, h));
    // The largest margin that keeps all four moved coordinates in 32 bits; two of them move by 2m,
    // hence the halves.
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
    // The box is taken from m_points and not from m_vertices, so whoever moves the vertices must
    // move both.
    GetTriangleToCoverRect(Maths::GetBoundingRectangle(m_points.data(), m_nv), corners);
    for (int s = 0; s < 3; ++s) {
        m_vertices[size_t(m_nv + s)].x = corners[s].x;
        m_vertices[size_t(m_nv + s)].y = corners[s].y;
    }
    m_triangles[0] = CTriangulate::CTriangle{};
    m_triangles[0].v[0] = m_nv;
    m_triangles[0].v[1] = m_nv + 1;
    m_triangles[0].v[2] = m_nv + 2;
    m_numTriangles = 1;
}

int CTriangulate_Impl::Orientation(const PointIEx& a, const PointIEx& b, const PointIEx& c)
{
    const __int128 d = __int128(int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) -
                       __int128(int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
    return (d > 0) - (d < 0);
}

// Positive when p is inside the circle through a, b and c, 0 on it and negative outside; the
// factor orientation makes this hold for either turn of the triangle. For (0,0), (2,0), (0,2) the
// point (1,1) gives det 8, and (2,2) gives 0. A flat triangle gives 0 for any p, which the callers
// count as inside.
int CTriangulate_Impl::InCircle(const PointIEx& a, const PointIEx& b, const PointIEx& c, const PointIEx& p)
{
    const int64_t adx = int64_t(a.x) - p.x, ady = int64_t(a.y) - p.y;
    const int64_t bdx = int64_t(b.x) - p.x, bdy = int64_t(b.y) - p.y;
    const int64_t cdx = int64_t(c.x) - p.x, cdy = int64_t(c.y) - p.y;
    const int orientation = Orientation(a, b, c);
    // The squared lengths are summed in 64 bits before they widen, so the limit on the largest
    // offset guards those sums too.
    const int64_t largest = std::max({std::abs(adx), std::abs(ady), std::abs(bdx), std::abs(bdy), std::abs(cdx),
                                      std::abs(cdy)});
    if (largest < kExactInCircleLimit) {
        // Each term stays below 2^122, so the sum is exact in 128 bits.
        const __int128 al = adx * adx + ady * ady, bl = bdx * bdx + bdy * bdy, cl = cdx * cdx + cdy * cdy;
        const __int128 det = al * (__int128(bdx) * cdy - __int128(cdx) * bdy) +
                             bl * (__int128(cdx) * ady - __int128(adx) * cdy) +
                             cl * (__int128(adx) * bdy - __int128(bdx) * ady);
        return ((det > 0) - (det < 0)) * orientation;
    }
    // Only a covering triangle of points spread over most of the 32-bit range gets here.
    using LD = long double;
    const LD al = LD(adx) * adx + LD(ady) * ady, bl = LD(bdx) * bdx + LD(bdy) * bdy, cl = LD(cdx) * cdx + LD(cdy) * cdy;
    const LD det = al * (LD(bdx) * cdy - LD(cdx) * bdy) + bl * (LD(cdx) * ady - LD(adx) * cdy) +
                   cl * (LD(adx) * bdy - LD(bdx) * ady);
    return ((det > 0) - (det < 0)) * orientation;
}

bool CTriangulate_Impl::IsInsertable(int32_t i) const
{
    // Of equal points only the last in sorted (so input) order takes part: a second copy
    // on a vertex made flat triangles, and merged this way the traced borders that share
    // pixels keep the triangles they had.
    return i + 1 >= m_nv || m_vertices[size_t(i)].x != m_vertices[size_t(i + 1)].x ||
           m_vertices[size_t(i)].y != m_vertices[size_t(i + 1)].y;
}

bool CTriangulate_Impl::InCircumcircle(const CTriangulate::CTriangle& t, int32_t i) const
{
    // Points on the circle count as inside, so cocircular points (pixel grids) join the
    // newest point; no point of a triangle's edge line outside the edge ever does.
    return InCircle(m_vertices[size_t(t.v[0])], m_vertices[size_t(t.v[1])], m_vertices[size_t(t.v[2])],
                    m_vertices[size_t(i)]) >= 0;
}

// The last triangle moves into the freed slot, so a loop that removes must look at the same slot
// again before going on, and must not use its old reference to the removed triangle.
void CTriangulate_Impl::RemoveTriangle(int slot)
{
    --m_numTriangles;
    m_triangles[size_t(slot)] = m_triangles[size_t(m_numTriangles)];
}

void CTriangulate_Impl::SetupEdgeBuffer(int32_t i)
{
    int j = 0;
    while (j < m_numTriangles) {
        const CTriangulate::CTriangle& t = m_triangles[size_t(j)];
        if (InCircumcircle(t, i)) {
            // Smaller index first, so that an edge shared by two triangles compares equal
            // whichever way each one runs along it.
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

// An edge found twice lies between two removed triangles, so both copies are struck out and the
// rim of the hole remains. Triangles 1 2 3 and 2 3 4 share edge 2 3, which leaves 1 2, 1 3, 2 4
// and 3 4.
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
        if (Orientation(m_vertices[size_t(t.v[0])], m_vertices[size_t(t.v[1])], m_vertices[size_t(t.v[2])]) == 0)
            RemoveTriangle(j);
        else
            ++j;
    }
}

// Drops the triangles that use a covering corner, then the flat ones. Sorting the vertices gives
// up the turn of each triangle, so 7 2 5 becomes 2 5 7.
void CTriangulate_Impl::FinishTriangles()
{
    int j = 0;
    while (j < m_numTriangles) {
        CTriangulate::CTriangle& t = m_triangles[size_t(j)];
        if (t.v[0] >= m_nv || t.v[1] >= m_nv || t.v[2] >= m_nv) {
            RemoveTriangle(j);
            continue;
        }
        // Ascending vertices, as the filter reads each triangle's edges in that turn.
        std::sort(std::begin(t.v), std::end(t.v));
        ++j;
    }
    RemoveZeroTriangles();
}

// False means there are no points; both callers report that as success with no triangles.
bool CTriangulate_Impl::BeginRun()
{
    // A filter run cuts the list to the triangles in use; a new run needs the full budget.
    m_triangles.resize(size_t(Budget()));
    m_result.clear();
    m_numTriangles = 0;
    if (m_nv == 0)
        return false;
    SetupSuperTriangle();
    return true;
}

// Takes the rim from an edge list instead of neighbour links, at the cost of testing each triangle
// for each point. False means the triangle budget ran out.
bool CTriangulate_Impl::TriangulatePlain()
{
    if (!BeginRun())
        return true;
    for (int32_t i = 0; i < m_nv; ++i) {
        if (!IsInsertable(i))
            continue;
        m_edges.clear();
        SetupEdgeBuffer(i);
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
            ++m_numTriangles;
        }
    }
    FinishTriangles();
    return true;
}

// Steps across the first edge that has p strictly on its outer side until there is none, so a
// point on an edge counts as found. This needs triangles of positive orientation, with n[k] the
// neighbour across the edge from v[k] to v[k + 1]. If the cap is reached, all triangles are
// searched, and start is the last resort.
int32_t CTriangulate_Impl::LocateTriangle(int32_t start, int32_t i) const
{
    const PointIEx& p = m_vertices[size_t(i)];
    // A walk towards the point ends in a Delaunay triangulation; the cap only guards it.
    const size_t cap = 4 * m_mesh.size() + 16;
    int32_t t = start;
    for (size_t step = 0; step < cap; ++step) {
        const MeshTriangle& m = m_mesh[size_t(t)];
        int32_t next = -1;
        for (int k = 0; k < 3 && next < 0; ++k)
            if (Orientation(m_vertices[size_t(m.v[k])], m_vertices[size_t(m.v[(k + 1) % 3])], p) < 0)
                next = m.n[k];
        if (next < 0)
            return t;
        t = next;
    }
    for (size_t s = 0; s < m_mesh.size(); ++s) {
        const MeshTriangle& m = m_mesh[s];
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k)
            inside = Orientation(m_vertices[size_t(m.v[k])], m_vertices[size_t(m.v[(k + 1) % 3])], p) >= 0;
        if (inside)
            return int32_t(s);
    }
    return start;
}

bool CTriangulate_Impl::Triangulate()
{
    if (!BeginRun())
        return true;
    m_mesh.clear();
    // Each insertion adds two triangles net, so the one covering triangle grows to at most 2 nv +
    // 1.
    m_mesh.reserve(size_t(2 * m_nv + 1));
    {
        MeshTriangle first;
        for (int k = 0; k < 3; ++k)
            first.v[k] = m_nv + k;
        // The walk and the rim edges depend on positive orientation; later triangles inherit it
        // from the rim edges they are built on.
        if (Orientation(m_vertices[size_t(m_nv)], m_vertices[size_t(m_nv + 1)], m_vertices[size_t(m_nv + 2)]) < 0)
            std::swap(first.v[1], first.v[2]);
        m_mesh.push_back(first);
    }
    m_mark.assign(m_mesh.capacity(), 0);
    // For each rim vertex, the new triangle whose rim edge starts there and the one whose rim edge
    // ends there. Old entries need no clearing, as the rim is a closed loop and overwrites those
    // it reads.
    m_byStart.assign(size_t(m_nv) + 3, -1);
    m_byEnd.assign(size_t(m_nv) + 3, -1);
    int32_t last = 0;
    int32_t stamp = 0;
    std::vector<int32_t> cavity, stack;
    struct Boundary {
        int32_t a, b, outer;
    };
    std::vector<Boundary> boundary;
    for (int32_t i = 0; i < m_nv; ++i) {
        if (!IsInsertable(i))
            continue;
        const PointIEx& p = m_vertices[size_t(i)];
        // A new stamp for each point makes all older marks invalid without clearing m_mark.
        ++stamp;
        cavity.clear();
        boundary.clear();
        const int32_t found = LocateTriangle(last, i);
        m_mark[size_t(found)] = stamp;
        stack.assign(1, found);
        // Only the triangles whose circle holds the point are visited, with their rim.
        while (!stack.empty()) {
            const int32_t t = stack.back();
            stack.pop_back();
            cavity.push_back(t);
            const MeshTriangle& m = m_mesh[size_t(t)];
            for (int k = 0; k < 3; ++k) {
                const int32_t nb = m.n[k];
                if (nb >= 0 && m_mark[size_t(nb)] == stamp)
                    continue;
                if (nb >= 0) {
                    const MeshTriangle& o = m_mesh[size_t(nb)];
                    if (InCircle(m_vertices[size_t(o.v[0])], m_vertices[size_t(o.v[1])], m_vertices[size_t(o.v[2])],
                                 p) >= 0) {
                        m_mark[size_t(nb)] = stamp;
                        stack.push_back(nb);
                        continue;
                    }
                }
                boundary.push_back({m.v[k], m.v[(k + 1) % 3], nb});
            }
        }
        // The cavity is star-shaped from the point: one fan over its rim, two more triangles.
        for (size_t e = 0; e < boundary.size(); ++e) {
            int32_t slot;
            // Slots of removed triangles are used again first. The rim has two edges more than the
            // cavity has triangles, so no slot is left unused: one removed triangle gives three
            // new ones.
            if (e < cavity.size()) {
                slot = cavity[e];
            } else {
                slot = int32_t(m_mesh.size());
                m_mesh.emplace_back();
                if (m_mark.size() < m_mesh.size())
                    m_mark.resize(m_mesh.capacity(), 0);
            }
            const Boundary& b = boundary[e];
            MeshTriangle& m = m_mesh[size_t(slot)];
            m.v[0] = b.a;
            m.v[1] = b.b;
            m.v[2] = i;
            m.n[0] = b.outer;
            if (b.outer >= 0) {
                MeshTriangle& o = m_mesh[size_t(b.outer)];
                // The outer triangle runs along the shared edge the other way, from b to a. Its
                // link must be renewed, as the slot it pointed to may now hold another triangle.
                for (int k = 0; k < 3; ++k)
                    if (o.v[k] == b.b && o.v[(k + 1) % 3] == b.a)
                        o.n[k] = slot;
            }
            m_byStart[size_t(b.a)] = slot;
            m_byEnd[size_t(b.b)] = slot;
        }
        // A second pass, because the neighbours within the fan are known only once all slots are
        // given out: across the edge from b to the point lies the triangle starting at b, across
        // the edge back to a the one ending at a.
        for (const Boundary& b : boundary) {
            MeshTriangle& m = m_mesh[size_t(m_byStart[size_t(b.a)])];
            m.n[1] = m_byStart[size_t(b.b)];
            m.n[2] = m_byEnd[size_t(b.a)];
        }
        last = m_byStart[size_t(boundary.front().a)];
    }
    m_numTriangles = int32_t(m_mesh.size());
    for (size_t s = 0; s < m_mesh.size(); ++s) {
        CTriangulate::CTriangle& t = m_triangles[s];
        t = CTriangulate::CTriangle{};
        std::copy(std::begin(m_mesh[s].v), std::end(m_mesh[s].v), t.v);
    }
    m_mesh.clear();
    FinishTriangles();
    return true;
}

// Returns 1 when the triangles were good at once, 2 when they became good after repeats and 0 when
// they did not or a run failed. With repeats 0 it only checks.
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
        // In the sorted list an edge equal to the one two places before it belongs to at least
        // three triangles, which a flat triangulation cannot have.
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
        // SetupSuperTriangle measures m_points, so they move along. The loop stops at m_nv because
        // the corners have no input index.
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

// Turns sorted positions into indices counted through all contours in input order. The list is
// built at the first read and kept until a run, a filter or a check clears it.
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

// Belongs after CheckAndFixTriangulation: a repeat there rebuilds the whole list and would bring
// filtered triangles back.
void CTriangulate::FilterTriangulation()
{
    CTriangulate_Filter filter(m_impl);
    for (int k = 0; k < int(m_impl->m_contours.size()); ++k)
        filter.FilterContour(k);
    // A result read before the filter is stale now.
    m_impl->m_result.clear();
}

int CTriangulate::CheckAndFixTriangulation(int repeats)
{
    const int result = m_impl->CheckAndFixTriangulation(repeats);
    m_impl->m_result.clear();
    return result;
}

// Null when there are no triangles. The pointer leads into the kept result, so it must be read
// again after any call that initializes, triangulates, checks or filters.
const CTriangulate::CTriangle* CTriangulate::GetTriangles()
{
    const auto& r = m_impl->GeneratedUnsortedTriangles();
    return r.empty() ? nullptr : r.data();
}

int CTriangulate::GetNumberOfTriangles() { return int(m_impl->GeneratedUnsortedTriangles().size()); }

} // namespace QorSoftware::Maths
