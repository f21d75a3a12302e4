/*
 * Finds which ribbon, and which of its curve points, lies under a point. Each ribbon is moved by
 * the transform and its stitches are generated anew; their positions go one by one into a
 * BandStepper, which hands triangles to a sink that either collects them or tests them against the
 * point. The hit test tries the bands first and the curve points alone only when no band contains
 * the point. Positions made beforehand must belong to the same params and transform, or band and
 * curve points would not match.
 */
#include "Qh4/Emb/RecreationParams/RibbonHitTest.h"

#include "Maths/Rounding.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbRibbonParam.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::Qh4::RecreationParams {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

PointF Offset(PointI p, float dx, float dy) { return PointF{float(p.x) + dx, float(p.y) + dy}; }

// Counts the edges crossed to the right of p; an odd count means inside. Level edges fail the
// first condition, so the division is never by 0. For (0, 0), (4, 0), (0, 4) and p = (1, 1) only
// the slanted edge counts, crossed at x = 3.
bool Contains(const Triangle& t, PointF p)
{
    bool inside = false;
    for (size_t i = 0, j = 2; i < 3; j = i++) {
        const PointF a = t[i], b = t[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Stitch positions of one ribbon moved by `t`, colour change included.
std::vector<PointI> BandPositions(const RibbonObject& ribbon, const Maths::AffineTransform& t)
{
    RibbonObject moved = ribbon;
    moved.Transform(t);
    CEmbSubDesign sub;
    ReplaceEmbSubDesignStitchesFromRibbon(moved, sub);
    std::vector<PointI> out;
    out.reserve(sub.stitches.size());
    for (const auto& s : sub.stitches)
        out.push_back(s.pt);
    return out;
}

// The limit shrinks to each closer point, so the nearest wins and, at equal distance, the higher
// index. A non-zero flag gives a square reach, otherwise a round one: at scale 1 an offset of (8,
// 8) measures 8 and is picked, or 11.3 and is not.
int32_t NearPoint(const RibbonObject& ribbon, const Maths::AffineTransform& t, PointI pt, float scale)
{
    double limit = 10.0 / scale;
    int32_t best = -1;
    for (size_t k = ribbon.points.size(); k-- > 0;) {
        const auto p = t.Apply(PointF{ribbon.points[k].first.x, ribbon.points[k].first.y});
        const double dx = double(p.x) - pt.x, dy = double(p.y) - pt.y;
        const double d = ribbon.points[k].second != 0 ? std::max(std::fabs(dx), std::fabs(dy)) : std::hypot(dx, dy);
        if (d < limit) {
            limit = d;
            best = int32_t(k);
        }
    }
    return best;
}

} // namespace

void BandStepper::Fan(PointF from, PointF to, PointI centre)
{
    const double len = std::hypot(double(to.x) - from.x, double(to.y) - from.y);
    // One triangle per 3 units of chord, at least two: a chord of 30 gives 10.
    const int n = std::max(2, Maths::RoundHalfAwayFromZero(len / 3));
    auto onCircle = [this, centre](PointF q) {
        const float dx = q.x - float(centre.x), dy = q.y - float(centre.y);
        // When the course reverses, the chord runs through the centre, where there is no direction
        // to push the point out along.
        if (std::fabs(dx) <= 0.0001f && std::fabs(dy) <= 0.0001f)
            return q;
        const float l = std::hypot(dx, dy);
        return PointF{float(centre.x) + dx * m_h / l, float(centre.y) + dy * m_h / l};
    };
    for (int k = 0; k < n; ++k) {
        const float f0 = float(k) / float(n), f1 = float(k + 1) / float(n);
        const PointF q0{from.x + (to.x - from.x) * f0, from.y + (to.y - from.y) * f0};
        const PointF q1{from.x + (to.x - from.x) * f1, from.y + (to.y - from.y) * f1};
        m_sink(Triangle{onCircle(q0), onCircle(q1), PointF{float(centre.x), float(centre.y)}});
    }
}

void BandStepper::Add(PointI c)
{
    if (!m_hasPrevious) {
        m_hasPrevious = true;
        m_previous = c;
        return;
    }
    // A repeated position would make len 0 and the offsets below a division by zero.
    if (c == m_previous)
        return;
    const PointI p = m_previous;
    const float dx = float(c.x - p.x), dy = float(c.y - p.y);
    const float len = std::sqrt(dx * dx + dy * dy);
    const float ox = dx * m_h / len, oy = dy * m_h / len;
    // The offsets are perpendicular to the segment and m_h long. From (0, 0) to (10, 0) with m_h =
    // 2 the corners are a (0, 2), b (10, 2), d (10, -2) and e (0, -2).
    const PointF a = Offset(p, -oy, ox), b = Offset(c, -oy, ox), d = Offset(c, oy, -ox), e = Offset(p, oy, -ox);
    m_sink(Triangle{a, b, d});
    m_sink(Triangle{a, d, e});
    if (m_hasSegment) {
        Fan(m_endLeft, a, p);
        Fan(m_endRight, e, p);
    }
    m_hasSegment = true;
    m_startLeft = a;
    m_endLeft = b;
    m_endRight = d;
    m_startRight = e;
    m_previous = c;
}

std::vector<Triangle> EnumRibbonsHitTriangles(const CEmbRibbonParam& params, const Maths::AffineTransform& t)
{
    std::vector<Triangle> out;
    for (const auto& ribbon : params.ribbons) {
        // A new stepper for each ribbon, so no triangles join the end of one to the start of the
        // next.
        BandStepper stepper(float(ribbon.Width) * 0.5f, [&out](const Triangle& tri) { out.push_back(tri); });
        for (const auto& p : BandPositions(ribbon, t))
            stepper.Add(p);
    }
    return out;
}

RibbonHitPositions RibbonsHitPositions(const CEmbRibbonParam& params, const Maths::AffineTransform& t)
{
    RibbonHitPositions positions;
    positions.reserve(params.ribbons.size());
    for (const auto& ribbon : params.ribbons)
        positions.push_back(BandPositions(ribbon, t));
    return positions;
}

RibbonHit RibbonsLineHitTest(PointI pt, const CEmbRibbonParam& params, const Maths::AffineTransform& t, float scale)
{
    return RibbonsLineHitTest(pt, params, t, scale, RibbonsHitPositions(params, t));
}

RibbonHit RibbonsLineHitTest(PointI pt, const CEmbRibbonParam& params, const Maths::AffineTransform& t, float scale,
                             const RibbonHitPositions& positions)
{
    const PointF target{float(pt.x), float(pt.y)};
    // Runs from the last ribbon down, so where bands overlap the later ribbon is hit.
    for (size_t i = std::min(params.ribbons.size(), positions.size()); i-- > 0;) {
        const auto& ribbon = params.ribbons[i];
        const auto& band = positions[i];
        if (band.empty())
            continue;
        // At scale 0.5 a ribbon of width 2 is tested with half-width 4 instead of 1, so narrow
        // ribbons stay pickable when zoomed out.
        const float h = std::max(2.0f / scale, float(ribbon.Width) * 0.5f);
        // Every corner of the band's triangles lies within h of a position, so a point
        // beyond the positions' bounds widened by h is in none of them.
        auto [minX, maxX] = std::minmax_element(band.begin(), band.end(), [](PointI a, PointI b) { return a.x < b.x; });
        auto [minY, maxY] = std::minmax_element(band.begin(), band.end(), [](PointI a, PointI b) { return a.y < b.y; });
        if (target.x < float(minX->x) - h - 1.0f || target.x > float(maxX->x) + h + 1.0f ||
            target.y < float(minY->y) - h - 1.0f || target.y > float(maxY->y) + h + 1.0f)
            continue;
        bool inside = false;
        // One Add can emit many triangles, so a hit must survive the later ones.
        BandStepper stepper(h, [&inside, target](const Triangle& tri) { inside = inside || Contains(tri, target); });
        for (const auto& p : band) {
            stepper.Add(p);
            // The ribbon counts as hit even when no curve point is near; pointIndex is then -1.
            if (inside)
                return RibbonHit{true, uint64_t(i), NearPoint(ribbon, t, pt, scale)};
        }
    }
    // Curve points can lie outside every band, yet still within picking distance. A band hit on
    // any ribbon has already taken precedence here.
    for (size_t i = params.ribbons.size(); i-- > 0;) {
        const int32_t k = NearPoint(params.ribbons[i], t, pt, scale);
        if (k >= 0)
            return RibbonHit{true, uint64_t(i), k};
    }
    return RibbonHit{};
}

} // namespace QorSoftware::Qh4::RecreationParams
