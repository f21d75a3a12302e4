/*
 * Keeps the editable cut lines of a split design as polylines, each with a unit tangent, a normal
 * and a limit rectangle for its points. Creating a cut sets its direction first, because the move
 * kind and the limit are derived from the normal. Editing starts with a capture, which records a
 * point index and the grab position that later moves, inserts and deletes rely on. Drags are
 * written to m_tracking and reach m_points only on commit. The collection runs these steps over
 * all its cuts, checks them for crossings and clips one cut against others.
 */
#include "StitchAlgorithms/Splitting/Cuts.h"

#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::StitchAlgorithms::Splitting {

using Maths::RoundHalfAwayFromZero;

namespace {

constexpr double kPi = 3.141592654;
constexpr int kEndExtension = 10;

double Distance(PointI a, PointI b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// The coordinates are integers, so this is true just when both points are equal.
bool Degenerate(PointI a, PointI b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    return dx * dx + dy * dy < 1e-8;
}

} // namespace

void CCut::SetDirection(PointI from, PointI to)
{
    const double d = Distance(from, to);
    // A cut of one point has no direction; it keeps the default so nothing becomes NaN.
    if (d > 0) {
        m_tangentX = (double(to.x) - from.x) / d;
        m_tangentY = (double(to.y) - from.y) / d;
    } else {
        m_tangentX = 1.0;
        m_tangentY = 0.0;
    }
    // The normal is the tangent turned a quarter: a cut running down, tangent (0, 1), gets (1, 0),
    // and one running right, tangent (1, 0), gets (0, -1).
    m_normalX = m_tangentY;
    m_normalY = -m_tangentX;
}

void CCut::SetLimit(RectI strip, int margin)
{
    // For a cut running down or right this insets the strip across the cut and leaves its length
    // alone. A margin of 20 on a downward cut moves left and right in by 20 and keeps top and
    // bottom. Fractions are cut off, so a normal component of 0.707 gives 14.
    const int kx = int(margin * m_normalX);
    const int ky = int(margin * m_normalY);
    m_limit = {strip.left + kx, strip.top - ky, strip.right - kx, strip.bottom + ky};
}

PointI CCut::Clamped(PointI p) const
{
    return {std::min(std::max(p.x, m_limit.left), m_limit.right), std::min(std::max(p.y, m_limit.top), m_limit.bottom)};
}

// A point already inside keeps its tracking position, and m_modified is not touched, so a change
// of overlap does not count as an edit.
void CCut::ClampAllPoints()
{
    for (size_t i = 0; i < m_points.size(); ++i) {
        const PointI c = Clamped(m_points[i]);
        if (!(c == m_points[i])) {
            m_points[i] = c;
            if (i < m_tracking.size())
                m_tracking[i] = c;
        }
    }
}

void CCut::Create(PointI start, PointI end, RectI strip, int margin)
{
    SetDirection(start, end);
    const double d = Distance(start, end);
    // The step count is the length over 200, rounded to nearest. A length of 500 gives k = 3 and
    // steps of about 167, so three points plus the end. Below 100, k is 0 and just the end point
    // remains.
    const int k = int((100.0 + d) / 200.0);
    m_points.clear();
    if (k > 0) {
        const double step = d / k;
        double x = start.x, y = start.y;
        for (int i = 0; i < k; ++i) {
            m_points.push_back({RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)});
            x += step * m_tangentX;
            y += step * m_tangentY;
        }
    }
    // The exact end is stored rather than the accumulated x and y, so rounding drift cannot shift
    // it.
    m_points.push_back(end);
    m_tracking = m_points;
    SetCutPerpendicular();
    SetLimit(strip, margin);
    m_modified = false;
}

void CCut::Create(int first, int last, std::vector<PointI>& source, RectI strip, int margin)
{
    // The range is half open and is trimmed to the source. An empty range leaves the cut without
    // points and keeps the previous direction.
    first = std::max(first, 0);
    last = std::min(last, int(source.size()));
    m_points.clear();
    if (first < last) {
        SetDirection(source[size_t(first)], source[size_t(last - 1)]);
        m_points.assign(source.begin() + first, source.begin() + last);
    }
    m_tracking = m_points;
    SetCutPerpendicular();
    SetLimit(strip, margin);
    m_modified = false;
}

void CCut::SetCutPerpendicular()
{
    if (m_normalX == 0) {
        if (m_normalY != 0)
            m_moveKind = Vertical;
        return;
    }
    // With the correction by kPi this is the full-circle angle of the normal. It is only reached
    // with a non-zero m_normalX, which the division needs.
    double a = std::atan(m_normalY / m_normalX);
    if (m_normalX < 0)
        a = m_normalY < 0 ? a - kPi : a + kPi;
    static constexpr Size kinds[] = {Horizontal, DiagonalDown, Vertical, DiagonalUp, Horizontal,
                                     DiagonalDown, Vertical, DiagonalUp, Horizontal};
    // The band edges lie at odd multiples of 22.5 degrees, so each kind is centred on its own
    // direction, and Horizontal appears at both ends because -180 and 180 degrees meet. A normal
    // of (0.7, -0.7) is at -45 degrees, passes three edges and gives band 3, DiagonalUp.
    int band = 0;
    for (int b = -7; b <= 7 && a >= b * kPi / 8; b += 2)
        ++band;
    m_moveKind = kinds[band];
}

void CCut::AlterOverlap(int delta)
{
    // The current limit is adjusted by the difference, not rebuilt from the strip, so delta must
    // be the new margin minus the old one.
    SetLimit(m_limit, delta);
    ClampAllPoints();
}

bool CCut::SetPointInOverlap(PointI& p) const
{
    const PointI c = Clamped(p);
    const bool changed = !(c == p);
    p = c;
    return changed;
}

// Finds the nearest point, stores it as the capture and returns its distance, or -1 with nothing
// captured. A positive tolerance is a search radius. With zero or less, p must lie in the limit
// rectangle and the nearest point is taken at whatever distance. On equal distances the earlier
// point wins.
double CCut::PointCaptured(PointI p, int tolerance)
{
    m_captured = -1;
    if (m_points.empty())
        return -1;
    double best = -1;
    int found = -1;
    if (tolerance > 0) {
        for (size_t i = 0; i < m_points.size(); ++i) {
            const PointI q = m_points[i];
            if (q.x - tolerance <= p.x && p.x < q.x + tolerance && q.y - tolerance <= p.y && p.y < q.y + tolerance) {
                const double d = Distance(p, q);
                if (d <= tolerance && (found < 0 || d < best)) {
                    best = d;
                    found = int(i);
                }
            }
        }
    } else if (m_limit.left <= p.x && p.x < m_limit.right && m_limit.top <= p.y && p.y < m_limit.bottom) {
        for (size_t i = 0; i < m_points.size(); ++i) {
            const double d = Distance(p, m_points[i]);
            if (found < 0 || d < best) {
                best = d;
                found = int(i);
            }
        }
    }
    if (found < 0)
        return -1;
    m_capturePosition = p;
    const int last = int(m_points.size()) - 1;
    // Tolerance -1 refuses the two ends, so only an inner point can be captured this way.
    if (tolerance == -1 && (found == 0 || found == last))
        return -1;
    // Tolerance 0 captures the point that starts the segment nearest p, as InsertPoint adds after
    // the captured index. With points at x = 0, 100, 200 and p at 80, the nearest is index 1, but
    // p sees 0 and 100 on opposite sides, so index 0 is captured and the new point becomes index
    // 1.
    if (tolerance == 0 && found > 0) {
        if (found == last)
            --found;
        else if (Maths::GetInternalAngleAtMidPoint(m_points[size_t(found - 1)], p, m_points[size_t(found)]) >
                 Maths::GetInternalAngleAtMidPoint(m_points[size_t(found)], p, m_points[size_t(found + 1)]))
            --found;
    }
    m_captured = found;
    return best;
}

bool CCut::IsCapturable(Size& kind) const
{
    if (m_captured < 0)
        return false;
    const bool end = m_captured == 0 || m_captured == int(m_points.size()) - 1;
    // The ends move only as the direction of the cut permits, while inner points move freely.
    kind = end ? m_moveKind : Free;
    return true;
}

void CCut::MovePoint(PointI p, bool commit)
{
    if (m_captured < 0 || m_captured >= int(m_points.size()))
        return;
    const size_t c = size_t(m_captured);
    // The shift is measured from the grab position and applied to m_points, so repeated previews
    // do not add up. After a commit the grab position is stale, and a further drag needs a new
    // capture.
    int dx = p.x - m_capturePosition.x;
    int dy = p.y - m_capturePosition.y;
    if (c == 0 || c + 1 == m_points.size()) {
        // An end is scaled by the normal so that it does not slide along the cut. On a cut running
        // right, normal (0, -1), a drag of (30, 12) becomes (0, 12).
        dx = RoundHalfAwayFromZero(dx * m_normalX);
        dy = -RoundHalfAwayFromZero(dy * m_normalY);
    }
    const PointI moved = Clamped({m_points[c].x + dx, m_points[c].y + dy});
    m_tracking[c] = moved;
    if (commit)
        m_points[c] = moved;
    m_modified = true;
}

void CCut::MoveCut(PointI p, bool commit, const ShiftFunction& shift)
{
    if (m_captured < 0)
        return;
    const int dx = RoundHalfAwayFromZero((p.x - m_capturePosition.x) * m_normalX);
    const int dy = -RoundHalfAwayFromZero((p.y - m_capturePosition.y) * m_normalY);
    m_tracking.resize(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i) {
        PointI q = m_points[i];
        // The callback changes q itself and receives how many points away from the captured one it
        // is, so the shift can vary along the cut. Without a callback the whole cut moves by the
        // same amount.
        if (shift)
            shift(q, std::abs(int(i) - m_captured), dx, dy);
        else
            q = {q.x + dx, q.y + dy};
        m_tracking[i] = Clamped(q);
    }
    if (commit)
        m_points = m_tracking;
    m_modified = true;
}

void CCut::InsertPoint()
{
    if (m_captured < 0 || m_captured >= int(m_points.size()))
        return;
    // The new point sits at the grab position and becomes the captured one, so a following
    // MovePoint drags it.
    m_points.insert(m_points.begin() + m_captured + 1, m_capturePosition);
    ++m_captured;
    m_tracking = m_points;
    m_modified = true;
}

void CCut::DeletePoint()
{
    if (m_captured < 0 || m_captured >= int(m_points.size()))
        return;
    m_points.erase(m_points.begin() + m_captured);
    // The capture passes to the preceding point. Deleting index 0 leaves -1, which means nothing
    // is captured.
    --m_captured;
    m_tracking = m_points;
    m_modified = true;
}

RectI CCut::GetNewRect(const RectI* r) const
{
    const RectI n{std::min(r->left, r->right), std::min(r->top, r->bottom), std::max(r->left, r->right),
                  std::max(r->top, r->bottom)};
    const int64_t ow = int64_t(std::min(n.right, m_limit.right)) - std::max(n.left, m_limit.left);
    const int64_t oh = int64_t(std::min(n.bottom, m_limit.bottom)) - std::max(n.top, m_limit.top);
    if (ow > 0 && oh > 0) {
        // The smaller ratio scales both sides, which keeps the proportions, and r's own left and
        // top stay fixed. For r (0, 0, 200, 100) and a limit of 100 by 100 the ratios are 0.5 and
        // 1, giving (0, 0, 100, 50).
        const double s = std::min(double(ow) / (double(n.right) - n.left), double(oh) / (double(n.bottom) - n.top));
        return {r->left, r->top, r->left + int((double(r->right) - r->left) * s),
                r->top + int((double(r->bottom) - r->top) * s)};
    }
    return {std::max(n.left, m_limit.left), std::max(n.top, m_limit.top), std::min(n.right, m_limit.right),
            std::min(n.bottom, m_limit.bottom)};
}

int CCut::GetPoints(PointI* out, int offset) const
{
    const int n = int(m_points.size()) + 2;
    if (out != nullptr && !m_points.empty()) {
        // Both ends are lengthened by kEndExtension along the overall tangent, which accounts for
        // the two extra points in the count. A null out returns the count alone, for sizing the
        // buffer.
        const int ex = RoundHalfAwayFromZero(kEndExtension * m_tangentX);
        const int ey = RoundHalfAwayFromZero(kEndExtension * m_tangentY);
        PointI* o = out + offset;
        *o++ = {m_points.front().x - ex, m_points.front().y - ey};
        for (const PointI& p : m_points)
            *o++ = p;
        *o = {m_points.back().x + ex, m_points.back().y + ey};
    }
    return n;
}

void CCuts::Create(int count, const PointI* ends, const RectI* strips, int margin)
{
    m_cuts.clear();
    m_margin = margin;
    for (int i = 0; i < count; ++i) {
        m_cuts.emplace_back();
        m_cuts.back().Create(ends[2 * i], ends[2 * i + 1], strips[i], margin);
    }
}

void CCuts::Create(const std::vector<int>& ends, std::vector<PointI>& points, const RectI* strips, int margin)
{
    m_cuts.clear();
    m_margin = margin;
    for (size_t i = 0; i < ends.size(); ++i) {
        m_cuts.emplace_back();
        // The entries of ends are running totals: {3, 7} makes one cut of points 0 to 2 and
        // another of points 3 to 6.
        m_cuts.back().Create(i == 0 ? 0 : ends[i - 1], ends[i], points, strips[i], margin);
    }
}

void CCuts::AlterOverlaps(int margin)
{
    for (CCut& c : m_cuts)
        c.AlterOverlap(margin - m_margin);
    m_margin = margin;
}

bool CCuts::AreValid() const
{
    for (size_t i = 0; i < m_cuts.size(); ++i) {
        for (size_t j = i + 1; j < m_cuts.size(); ++j) {
            const RectI& a = m_cuts[i].GetLimitRect();
            const RectI& b = m_cuts[j].GetLimitRect();
            if (!(std::max(a.left, b.left) < std::min(a.right, b.right) &&
                  std::max(a.top, b.top) < std::min(a.bottom, b.bottom)))
                continue;
            const auto& pa = m_cuts[i].Points();
            const auto& pb = m_cuts[j].Points();
            int crossings = 0;
            // Segment pairs that share their start or their end are not counted, and up to two
            // crossings between a pair of cuts are accepted.
            for (size_t s = 0; s + 1 < pa.size(); ++s)
                for (size_t t = 0; t + 1 < pb.size(); ++t)
                    if (!(pb[t] == pa[s]) && !(pb[t + 1] == pa[s + 1]) &&
                        Maths::LineIntersect(pa[s], pa[s + 1], pb[t], pb[t + 1]))
                        ++crossings;
            if (crossings > 2)
                return false;
        }
    }
    return true;
}

int CCuts::GetCaptured(PointI p, int tolerance)
{
    int best = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < m_cuts.size(); ++i) {
        // Every cut is asked, which also renews or clears its own capture, so the returned index
        // tells which cut is nearest.
        const double d = m_cuts[i].PointCaptured(p, tolerance);
        if (d >= 0 && (best < 0 || d < bestDistance)) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

bool CCuts::IsCapturable(CCut::Size& kind) const
{
    for (const CCut& c : m_cuts)
        if (c.GetCapturedIndex() >= 0)
            return c.IsCapturable(kind);
    return false;
}

int CCuts::GetNumberCuts(int* ends) const
{
    if (ends != nullptr) {
        int sum = 0;
        for (size_t i = 0; i < m_cuts.size(); ++i) {
            // The totals match the layout written by GetPoints, extensions included: cuts of 4 and
            // 3 points give {6, 11}.
            sum += int(m_cuts[i].Points().size()) + 2;
            ends[i] = sum;
        }
    }
    return int(m_cuts.size());
}

int CCuts::GetPoints(PointI* out) const
{
    int total = 0;
    for (const CCut& c : m_cuts)
        total += c.GetPoints(out, total);
    return total;
}

int CCuts::LineIntersect(PointI a0, PointI a1, PointI b0, PointI b1, double* x, double* y)
{
    double ix = 0, iy = 0;
    const int r = Maths::LineIntersectExt(a0, a1, b0, b1, ix, iy);
    // x and y are left untouched when the result is 0.
    if (r != 0) {
        if (x != nullptr)
            *x = ix;
        if (y != nullptr)
            *y = iy;
    }
    return r;
}

// Appends the part of a cut between its crossings with the cuts from and to. A from of -1 starts
// at the first point, and a negative to runs to the last. If from is never crossed, nothing is
// appended.
void CCuts::GetClippedPoints(std::vector<PointI>& out, int cut, int from, int to) const
{
    const auto& pts = m_cuts.at(size_t(cut)).Points();
    if (pts.empty())
        return;
    PointI prev = pts.front();
    bool emitting = from == -1;
    int clip = emitting ? to : from;
    if (emitting)
        out.push_back(prev);
    // The first crossing of prev -> cur with the clipping cut, in the order of its segments.
    auto crossing = [&](PointI a, PointI b, PointI& hit) {
        if (clip < 0 || size_t(clip) >= m_cuts.size() || Degenerate(a, b))
            return false;
        const auto& q = m_cuts[size_t(clip)].Points();
        for (size_t s = 0; s + 1 < q.size(); ++s) {
            if (Degenerate(q[s], q[s + 1]))
                continue;
            double x = 0, y = 0;
            if (Maths::LineIntersectExt(a, b, q[s], q[s + 1], x, y) == 1) {
                hit = {RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)};
                return true;
            }
        }
        return false;
    };
    for (size_t i = 1; i < pts.size(); ++i) {
        const PointI cur = pts[i];
        PointI hit;
        if (!emitting && crossing(prev, cur, hit)) {
            out.push_back(hit);
            emitting = true;
            clip = to;
            // The rest of this same segment is tested next, since both crossings can fall on it.
            // On a segment from x = 0 to 100 crossed at 30 and 70, the output is just those two
            // points.
            prev = hit;
        }
        if (emitting && crossing(prev, cur, hit)) {
            out.push_back(hit);
            return;
        }
        if (emitting)
            out.push_back(cur);
        prev = cur;
    }
}

bool CCuts::IsCustom() const
{
    return std::any_of(m_cuts.begin(), m_cuts.end(), [](const CCut& c) { return c.IsModified(); });
}

} // namespace QorSoftware::StitchAlgorithms::Splitting
