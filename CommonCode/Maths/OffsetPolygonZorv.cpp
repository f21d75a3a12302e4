/*
 * Offsets one closed contour vertex by vertex. The entry function removes repeated points, picks
 * the side of the normal from the contour's orientation and hands a closed copy to Offsetter,
 * which walks round it once. A vertex yields one point where the moved edges cross and up to three
 * where they part. Candidates are tested against the input contour and the last point written; a
 * failure falls back towards the input vertex and may also change points already written. The
 * result is filtered by a box before it replaces the input.
 */
#include "Maths/OffsetPolygonZorv.h"

#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::Maths {

namespace {

struct Vec {
    double x;
    double y;
};

PointI Round(Vec v) { return {RoundHalfAwayFromZero(v.x), RoundHalfAwayFromZero(v.y)}; }

// The sum is formed in 64 bits, and the shift rounds down: -3 and 0 give -2.
PointI Half(PointI a, PointI b)
{
    return {int32_t((int64_t(a.x) + b.x) >> 1), int32_t((int64_t(a.y) + b.y) >> 1)};
}

PointI Add(PointI a, PointI b) { return {int32_t(int64_t(a.x) + b.x), int32_t(int64_t(a.y) + b.y)}; }

bool InBox(Vec p, PointI a, PointI b)
{
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
           p.y <= std::max(a.y, b.y);
}

class Offsetter {
public:
    Offsetter(std::vector<PointI> cleaned, double d, bool inwards, bool side)
        : m_poly(std::move(cleaned)), m_d(d), m_inwards(inwards), m_side(side)
    {
    }

    std::vector<PointI> Run();

private:
    bool Inside(PointI p) const { return CheckPointInPolygon(m_poly.data(), int(m_poly.size()), p); }
    bool Crosses(PointI a, PointI b) const
    {
        const int count = int(m_poly.size());
        return LineIntersectWithPolyline(m_poly.data(), count, a, b);
    }
    // The edge's normal scaled to length d: for d = 5 the edge (0,0) to (10,0) gives (0,-5) with
    // m_side set and (0,5) without. The two ends must differ, or the length is zero.
    PointI EdgeOffset(PointI from, PointI to) const
    {
        const double ex = double(to.x) - from.x, ey = double(to.y) - from.y;
        const double nx = m_side ? ey : -ey, ny = m_side ? -ex : ex;
        const double len = std::hypot(nx, ny);
        return Round({m_d * nx / len, m_d * ny / len});
    }
    // Crossing of the lines B1-A1 and A2-B2; false when they are parallel or a moved
    // edge has no length. t, u are the positions on A2-B2 and B1-A1.
    static bool Intersect(PointI a1, PointI b1, PointI a2, PointI b2, Vec& i, double& t, double& u)
    {
        const double dax = double(a1.x) - b1.x, day = double(a1.y) - b1.y;
        const double dbx = double(b2.x) - a2.x, dby = double(b2.y) - a2.y;
        const double den = dax * dby - day * dbx;
        if (dax * dax + day * day < 1e-8 || dbx * dbx + dby * dby < 1e-8 || den == 0)
            return false;
        t = (day * (double(a2.x) - b1.x) + dax * (double(b1.y) - a2.y)) / den;
        u = (dbx * (double(b1.y) - a2.y) - (double(b1.x) - a2.x) * dby) / den;
        i = {a2.x + t * dbx, a2.y + t * dby};
        return true;
    }
    // Where the two moved edges are parallel (the outline turns back on itself), the
    // candidate is the point at distance d beyond the vertex along the incoming edge.
    Vec TurnBackCandidate(PointI prev, PointI cur) const
    {
        const double ex = double(cur.x) - prev.x, ey = double(cur.y) - prev.y;
        const double len = std::hypot(ex, ey);
        return {cur.x + m_d * ex / len, cur.y + m_d * ey / len};
    }
    // Keeps the direction from the vertex to i but sets the distance to d, which cuts a sharp
    // corner short: for d = 10, an offset of (10,10) becomes (7,7).
    PointI PullBack(PointI cur, Vec i) const
    {
        const double dx = i.x - cur.x, dy = i.y - cur.y;
        const double len = std::hypot(dx, dy);
        if (len == 0)
            return cur;
        return Round({cur.x + dx * m_d / len, cur.y + dy * m_d / len});
    }
    void Append(PointI p, PointI origin)
    {
        m_out.push_back(p);
        m_origins.push_back(origin);
    }
    // Takes back what the previous vertex wrote when even the input vertex cannot be reached from
    // it without a crossing. After a three-point vertex the last two points become prev, then
    // earlier points are moved to input vertices until a segment no longer crosses.
    void BackOff(PointI prev)
    {
        if (m_out.empty())
            return;
        m_out.back() = prev;
        if (m_previousKind == 3 && m_out.size() >= 2) {
            m_out[m_out.size() - 2] = prev;
            for (size_t k = m_out.size() - 2; k > 0; --k) {
                if (!Crosses(m_out[k], m_out[k - 1]))
                    break;
                m_out[k - 1] = m_origins[k];
            }
        }
    }

    std::vector<PointI> m_poly; // closed: point m equals point 0
    double m_d;
    bool m_inwards;
    bool m_side;
    std::vector<PointI> m_out;
    std::vector<PointI> m_origins;
    // Number of points the previous vertex wrote, 1 or 3; updated only after BackOff has had its
    // chance to read it.
    int m_previousKind = 1;
};

std::vector<PointI> Offsetter::Run()
{
    const size_t m = m_poly.size() - 1;
    PointI last = m_poly[0];
    for (size_t i = 0; i < m; ++i) {
        const PointI prev = m_poly[i == 0 ? m - 1 : i - 1];
        const PointI cur = m_poly[i];
        const PointI next = m_poly[i + 1];
        const PointI o1 = EdgeOffset(prev, cur);
        const PointI o2 = EdgeOffset(cur, next);
        PointI a1 = Add(cur, o1), b1 = Add(prev, o1);
        PointI a2 = Add(cur, o2), b2 = Add(next, o2);
        // Judged at every vertex: a flag kept from an earlier vertex would send later
        // open corners down the crossing path and pull their edges in to about 0.71 d.
        const bool crossingCorner = SignedDotProductSquared(next, cur, Add(cur, o1)) > 0;
        if (crossingCorner || a1 == a2) {
            PointI p = a1;
            if (!(a1 == a2)) {
                Vec ip{};
                double t = 0, u = 0;
                if (!Intersect(a1, b1, a2, b2, ip, t, u)) {
                    ip = TurnBackCandidate(prev, cur);
                    // Outside 0 to 1, so that only the box tests below can accept the turn-back
                    // point.
                    t = u = -1;
                }
                // A crossing on both moved edges, or in the box of either, is used as it is; one
                // outside is pulled in to distance d from the vertex.
                if ((t >= 0 && t <= 1 && u >= 0 && u <= 1) || InBox(ip, b1, a1) || InBox(ip, a2, b2))
                    p = Round(ip);
                else
                    p = PullBack(cur, ip);
            }
            // The point must lie on the wanted side, and the segment from the last point must not
            // cross the input, nor the one from the vertex unless both offsets agree; otherwise
            // the vertex itself is used.
            if (!(Inside(p) == m_inwards && !Crosses(last, p) && (a1 == a2 || !Crosses(cur, p)))) {
                p = cur;
                if (Crosses(last, cur))
                    BackOff(prev);
            }
            Append(p, cur);
            m_previousKind = 1;
            last = p;
            continue;
        }
        PointI p;
        // Nearly equal offsets leave a gap of at most one unit each way, so the midpoint serves
        // and no crossing is computed.
        if (std::abs(int64_t(a1.x) - a2.x) <= 1 && std::abs(int64_t(a1.y) - a2.y) <= 1) {
            p = Half(a1, a2);
        } else {
            Vec ip{};
            double t = 0, u = 0;
            if (!Intersect(a1, b1, a2, b2, ip, t, u))
                ip = TurnBackCandidate(prev, cur);
            p = PullBack(cur, ip);
        }
        // A failing a1 collapses to the vertex, and the middle point is taken again halfway to a2.
        // The test of a2 comes second because it uses the possibly changed a1 and p.
        if (!(Inside(a1) == m_inwards && !Crosses(last, a1))) {
            a1 = cur;
            p = Half(a2, cur);
            if (Crosses(last, cur))
                BackOff(prev);
        }
        if (!(Inside(a2) == m_inwards && !Crosses(a1, p) && !Crosses(p, a2))) {
            a2 = cur;
            p = Half(a1, cur);
            if (Crosses(cur, a1))
                a1 = p = cur;
        }
        if (a1 == a2) {
            Append(a1, cur);
            m_previousKind = 1;
            last = a1;
        } else {
            Append(a1, cur);
            Append(p, cur);
            Append(a2, cur);
            m_previousKind = 3;
            last = a2;
        }
    }
    // Appended last, since BackOff may have changed the first point.
    m_out.push_back(m_out.front());
    return m_out;
}

} // namespace

void OffsetPolygonZorv(std::vector<PointI>& points, uint32_t distance, bool inwards)
{
    if (distance == 0 || points.empty())
        return;
    const double d = double(distance);
    const RectI box = GetBoundingRectangle(points.data(), int(std::min<size_t>(points.size(), INT32_MAX)));
    const double left = box.left - d - 1, top = box.top - d - 1;
    const double right = box.right + d + 1, bottom = box.bottom + d + 1;

    std::vector<PointI> cleaned = points;
    if (cleaned.size() > 1 && cleaned.back() == cleaned.front())
        cleaned.pop_back();
    cleaned.erase(std::unique(cleaned.begin(), cleaned.end()), cleaned.end());
    // Merging can bring the first point to the end again; an edge of no length has no normal.
    while (cleaned.size() > 1 && cleaned.back() == cleaned.front())
        cleaned.pop_back();
    if (cleaned.size() < 3)
        return;
    cleaned.push_back(cleaned.front());
    const bool positive = AreaOfPolygon(cleaned.data(), unsigned(cleaned.size()), false) > 0;

    // Reversing the contour and switching between inwards and outwards each flip the side of the
    // normal, so the two are compared.
    const std::vector<PointI> out = Offsetter(std::move(cleaned), d, inwards, positive != inwards).Run();
    points.clear();
    for (const PointI& p : out) {
        if (points.empty()) {
            points.push_back(p);
            continue;
        }
        if (p == points.back())
            continue;
        // Drops points outside the input's box widened by d + 1; the first point is kept untested.
        if (p.x >= left && p.x < right && p.y >= top && p.y < bottom)
            points.push_back(p);
    }
}

} // namespace QorSoftware::Maths
