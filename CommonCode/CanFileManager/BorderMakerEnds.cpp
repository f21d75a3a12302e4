/*
 * Mitres the ends of a finished border and builds the underlay that runs beneath it. Needle points
 * and underlay pairs are shaped separately over the same zone length L: needle points by straight
 * distance from the end point, pairs by length along their centres. MeasureUnderlay has to run
 * before TrimUnderlay, which relies on its lengths matching the leading pairs by index. Pairs and
 * flags are parallel lists, so each insertion or removal is made in both. The tram-line underlay
 * then runs out along the first points of the pairs and back along the second.
 */
#include "CanFileManager/BorderMakerImpl.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

using namespace BorderGeometry;
using PointPair = CBorderMaker::Maker::PointPair;

namespace {

// An underlay zone whose last measured pair lies more than this beyond L gets a pair at L.
constexpr double kUnderlayOvershoot = 10.0;
// A fixed-step run ends on its target once no more than this is left.
constexpr double kShortestLastStep = 8.0;

PointI RoundedMid(const PointPair& p)
{
    // Computed in doubles and rounded, unlike Mid, which truncates: 1 and 2 give 2 here and 1
    // there.
    return {Round((double(p.first.x) + p.second.x) / 2.0), Round((double(p.first.y) + p.second.y) / 2.0)};
}

// p moved by `by` units towards q; p itself when they coincide.
PointI Towards(PointI p, PointI q, double by)
{
    const double d = Distance(p, q);
    if (d == 0.0)
        return p;
    return Add(p, Round((double(q.x) - p.x) * by / d), Round((double(q.y) - p.y) * by / d));
}

// `moving` placed on the line to `fixed` so that the two are w apart (their distance is B).
PointI Shortened(PointI moving, PointI fixed, double w, double B)
{
    return Add(fixed, Round((double(moving.x) - fixed.x) * w / B), Round((double(moving.y) - fixed.y) * w / B));
}

} // namespace

namespace BorderEnds {

void PointedEnd(std::vector<PointI>& needles, int32_t k)
{
    if (k < 2 || size_t(k) >= needles.size())
        return;
    const std::vector<PointI> before(needles.begin(), needles.begin() + k + 1);
    for (int32_t j = 1; j <= k - 1; ++j) {
        const PointI X = before[size_t(j)], M = Mid(X, before[size_t(j) + 1]);
        // The pull towards the midpoint with the next needle point is full at j = 1 and fades
        // further in: for k = 4 the shares are 1, 0.75 and 0.5, so the width left grows from
        // nothing.
        const double t = double(k - j + 1) / double(k);
        needles[size_t(j)] = Add(X, Round((double(M.x) - X.x) * t), Round((double(M.y) - X.y) * t));
    }
    needles.erase(needles.begin());
}

void ShapeNeedlePoints(std::vector<PointI>& needles, LineEndMiterTypeImpl kind, int32_t L, PointI P, bool back)
{
    const size_t n = needles.size();
    int32_t k = 1;
    if (n > 2) {
        // k is the first needle point whose stitch midpoint lies at least L from P. If there is
        // none, the whole run is shaped; if it is the very first, k stays below 2 and nothing
        // changes.
        k = int32_t(n - 1);
        for (size_t j = 1; j + 1 < n; ++j) {
            if (Distance(Mid(needles[j], needles[j + 1]), P) >= double(L)) {
                k = int32_t(j);
                break;
            }
        }
    }
    if (k < 2)
        return;
    if (kind == LineEndMiterTypeImpl::Pointed) {
        PointedEnd(needles, k);
        return;
    }
    if (kind != LineEndMiterTypeImpl::CutA && kind != LineEndMiterTypeImpl::CutB)
        return;
    const PointI M = Mid(needles[size_t(k) - 1], needles[size_t(k)]);
    // Which sign of the cross value lies on the cut rail; the back is walked reversed.
    const bool cutNegative = (kind == LineEndMiterTypeImpl::CutA) != back;
    for (int32_t j = 1; j <= k - 1; ++j) {
        PointI& X = needles[size_t(j)];
        const int64_t z = Cross(P, M, X);
        if (z == 0 || (z < 0) != cutNegative)
            continue;
        // Y has not been moved yet, because the walk goes upwards and changes only points already
        // passed. The share f falls to 0 at the zone's inner edge: for k = 5 it is 0.75, 0.5,
        // 0.25, 0, which gives the slanted cut.
        const PointI Y = needles[size_t(j) + 1];
        const double f = double(k - 1 - j) / double(k - 1);
        X = Add(X, Round((double(Y.x) - X.x) * f), Round((double(Y.y) - X.y) * f));
    }
    needles.erase(needles.begin());
}

std::vector<double> MeasureUnderlay(std::vector<PointPair>& pairs, std::deque<bool>& flags, int32_t L)
{
    std::vector<double> lengths{0.0};
    if (pairs.size() < 2)
        return lengths;
    for (size_t j = 1; j < pairs.size(); ++j) {
        lengths.push_back(lengths.back() + Distance(RoundedMid(pairs[j - 1]), RoundedMid(pairs[j])));
        if (lengths.back() > double(L))
            break;
    }
    const double over = lengths.back() - double(L);
    if (over > kUnderlayOvershoot) {
        // With L = 50 and lengths 0, 30, 65, the last pair is 15 too far, so a copy moved 15 units
        // back on each rail goes in before it and is recorded at 50. Its true flag makes the tram
        // line stop there.
        const size_t j = lengths.size() - 1;
        const PointPair inserted{Towards(pairs[j].first, pairs[j - 1].first, over),
                                 Towards(pairs[j].second, pairs[j - 1].second, over)};
        pairs.insert(pairs.begin() + std::ptrdiff_t(j), inserted);
        flags.insert(flags.begin() + std::ptrdiff_t(std::min(j, flags.size())), true);
        lengths.back() = double(L);
    }
    return lengths;
}

void TrimUnderlay(const std::vector<double>& lengths, std::vector<PointPair>& pairs, std::deque<bool>& flags,
                  int32_t L, LineEndMiterTypeImpl kind, double widthTenth)
{
    const double w0 = widthTenth * 2.0;
    std::vector<bool> removed(pairs.size(), false);
    for (size_t i = 0; i < lengths.size() && i < pairs.size(); ++i) {
        const double c = lengths[i];
        // Pairs at or beyond L keep their full width. This also skips everything when L is 0,
        // before the division by L.
        if (!(c < double(L)))
            continue;
        PointPair& p = pairs[i];
        const double B = Distance(p.first, p.second);
        // The width grows linearly from -w0 at the end to B at L, so pairs nearest the tip come
        // out negative and are dropped. With w0 = 6 and B = 30, half way along L gives 36 / 2 - 6
        // = 12.
        const double w = (w0 + B) * c / double(L) - w0;
        switch (kind) {
        case LineEndMiterTypeImpl::CutA:
        case LineEndMiterTypeImpl::CutB:
            if (p.first == p.second)
                break;
            if (w < 0)
                removed[i] = true;
            else if (kind == LineEndMiterTypeImpl::CutA)
                p.first = Shortened(p.first, p.second, w, B);
            else
                p.second = Shortened(p.second, p.first, w, B);
            break;
        case LineEndMiterTypeImpl::Pointed: {
            if (w < 0) {
                removed[i] = true;
                break;
            }
            const double mx = (double(p.first.x) + p.second.x) / 2.0, my = (double(p.first.y) + p.second.y) / 2.0;
            auto narrowed = [&](PointI q) {
                return PointI{Round(mx + (double(q.x) - mx) * w / B), Round(my + (double(q.y) - my) * w / B)};
            };
            p = {narrowed(p.first), narrowed(p.second)};
            break;
        }
        default: break;
        }
    }
    size_t out = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (removed[i])
            continue;
        pairs[out] = pairs[i];
        if (i < flags.size() && out < flags.size())
            flags[out] = flags[i];
        ++out;
    }
    pairs.resize(out);
    flags.resize(std::min(flags.size(), out));
}

} // namespace BorderEnds

void CBorderMaker::Maker::StitchOutAtFixedSteps(std::vector<PointI>& points, const PointI& from, const PointI& to,
                                                const int32_t& step)
{
    if (from == to)
        return;
    const double g = Distance(from, to);
    if (points.empty() || !(points.back() == from))
        points.push_back(from);
    if (g <= double(step) || step <= 0) {
        points.push_back(to);
        return;
    }
    const double sx = (double(to.x) - from.x) * step / g, sy = (double(to.y) - from.y) * step / g;
    // The position is kept unrounded so that rounding errors do not build up over a long run.
    double left = g, x = from.x, y = from.y;
    for (;;) {
        left -= step;
        x += sx;
        y += sy;
        // The short remainder is joined to the last step. With a step of 15 and 35 to go, one
        // point is set at 15 and the last stitch is 20 long.
        if (left <= kShortestLastStep) {
            points.push_back(to);
            return;
        }
        points.push_back({Round(x), Round(y)});
    }
}

std::vector<PointI> CBorderMaker::Maker::MakeTramlineUnderlay(const PointI& start) const
{
    std::vector<PointI> list;
    if (m_needlePoints.empty())
        return list;
    PointI current = start;
    const size_t n = m_underlayPairs.size();
    auto visit = [&](size_t i, PointI p) {
        if (p == current)
            return;
        const bool flagged = i < m_underlayFlags.size() && m_underlayFlags[i];
        // Points close to the last one sewn are skipped to keep the stitches from crowding, but
        // both ends and flagged pairs are kept, since they mark where sections begin and end.
        if (i == 0 || i + 1 == n || flagged || Distance(p, current) > double(m_underlayStep)) {
            StitchOutAtFixedSteps(list, current, p, m_underlayStep);
            current = p;
        }
    };
    for (size_t i = 0; i < n; ++i)
        visit(i, m_underlayPairs[i].first);
    for (size_t i = n; i-- > 0;)
        visit(i, m_underlayPairs[i].second);
    if (list.empty() || !(list.back() == current))
        list.push_back(current);
    // Ends on the first needle point, so the border carries on from where the underlay stops. The
    // needle points must have their final first point by now.
    list.push_back(m_needlePoints.front());
    return list;
}

} // namespace QorSoftware
