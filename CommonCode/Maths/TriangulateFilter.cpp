/*
 * Removes the triangles that leave the outline or enter a hole, one contour per call.
 * FilterContour finds the contour's winding, then drops each triangle that touches the contour and
 * has an edge pointing out of the shape at a contour vertex. That test is local: it looks only at
 * the vertex and its two neighbours. The triangles are edited in place in the shared
 * CTriangulate_Impl and must still hold indices into m_vertices.
 */
#include "Maths/TriangulateImpl.h"

#include <cmath>

namespace QorSoftware {

bool CTriangulate_Filter::IsPolygonClockwise(const PointI* points, int count)
{
    double s = 0;
    for (int i = 0; i < count; ++i) {
        const PointI& a = points[i];
        const PointI& b = points[(i + 1) % count];
        // Sums to twice the signed area: (0,0), (10,0), (10,10) gives 100, clockwise with y down.
        // The products are taken in 64 bits so that large coordinates don't overflow.
        s += double(int64_t(a.x) * b.y - int64_t(b.x) * a.y);
    }
    return s > 0;
}

int CTriangulate_Filter::IsAngleClockwiselyWide(double px, double py, double ax, double ay, double nx, double ny)
{
    // Signed distance of n from the line p-a, so the tolerance below is in coordinate units. p
    // (0,0), a (10,0), n (10,10) gives 100 / 10 = 10, a convex clockwise corner.
    const double d = ((py - ay) * (nx - ax) - (px - ax) * (ny - ay)) / std::hypot(px - ax, py - ay);
    if (std::fabs(d) < 1e-5)
        return 0;
    return d >= 0 ? 1 : -1;
}

bool CTriangulate_Filter::IsPointToLeftOfLine(double ax, double ay, double bx, double by, double qx, double qy)
{
    return (qx - ax) * (by - ay) > (qy - ay) * (bx - ax);
}

bool CTriangulate_Filter::IsPointLocallyOutsideClockwisePolygon(double px, double py, double ax, double ay,
                                                                double nx, double ny, double qx, double qy)
{
    // At a convex corner, left of either side is outside; at a reflex corner, only left of both
    // is. The comparisons are strict, so a point on a side isn't outside.
    const bool leftOfIncoming = IsPointToLeftOfLine(px, py, ax, ay, qx, qy);
    switch (IsAngleClockwiselyWide(px, py, ax, ay, nx, ny)) {
    case 1:
        return leftOfIncoming || IsPointToLeftOfLine(ax, ay, nx, ny, qx, qy);
    case -1:
        return leftOfIncoming && IsPointToLeftOfLine(ax, ay, nx, ny, qx, qy);
    default:
        return leftOfIncoming;
    }
}

void CTriangulate_Filter::RotateVector(double& x, double& y, double sine, double cosine)
{
    // Both results are computed before x is overwritten, since the second still needs the old x.
    const double nx = cosine * x - sine * y;
    const double ny = sine * x + cosine * y;
    x = nx;
    y = ny;
}

bool CTriangulate_Filter::IsTriangleOnContour(const CTriangulate::CTriangle& triangle, int contour) const
{
    for (int32_t v : triangle.v)
        if (m_impl->m_vertices[size_t(v)].contour == contour)
            return true;
    return false;
}

bool CTriangulate_Filter::IsGoodTriangle(int contour, const CTriangulate::CTriangle& triangle, bool orientation) const
{
    const CTriangulate_Impl::Contour& c = m_impl->m_contours[size_t(contour)];
    const int32_t n = c.count;
    for (int e = 0; e < 3; ++e) {
        const auto& a = m_impl->m_vertices[size_t(triangle.v[e])];
        const auto& b = m_impl->m_vertices[size_t(triangle.v[(e + 1) % 3])];
        if (a.contour != contour)
            continue;
        const int32_t j = a.indexInContour;
        const int32_t before = (j + n - 1) % n;
        const int32_t after = (j + 1) % n;
        // An edge to a neighbour on the same contour is a side of the shape, not a diagonal to
        // test.
        if (b.contour == contour && (b.indexInContour == before || b.indexInContour == after))
            continue;
        PointI p = c.start[before];
        PointI q = c.start[after];
        // Walks the contour the other way, so that the shape lies on the right as the clockwise
        // test expects.
        if (!orientation)
            std::swap(p, q);
        if (IsPointLocallyOutsideClockwisePolygon(p.x, p.y, a.x, a.y, q.x, q.y, b.x, b.y))
            return false;
    }
    return true;
}

void CTriangulate_Filter::FilterContour(int contour)
{
    const CTriangulate_Impl::Contour& c = m_impl->m_contours[size_t(contour)];
    if (c.count > 0) {
        const bool clockwise = IsPolygonClockwise(c.start, c.count);
        const bool orientation = contour == 0 ? clockwise : !clockwise;
        int j = 0;
        while (j < m_impl->m_numTriangles) {
            const auto& t = m_impl->m_triangles[size_t(j)];
            // After a removal j stays, so that whatever then fills the slot is tested too; the
            // loop relies on RemoveTriangle lowering m_numTriangles.
            if (IsTriangleOnContour(t, contour) && !IsGoodTriangle(contour, t, orientation))
                m_impl->RemoveTriangle(j);
            else
                ++j;
        }
    }
    // Runs for an empty contour too; afterwards GetMaxTriangles equals the live count.
    m_impl->m_triangles.resize(size_t(m_impl->m_numTriangles));
}

} // namespace QorSoftware
