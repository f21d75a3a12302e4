// The cut-line operations over one list of whole cut lines, the look-ups of the cut-end
// lists, the removal of cuts between holes and the farthest-end search.
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace BaseMathFns {

namespace {

double CyclicDistance(double a, double b, int n)
{
    const double d = std::fabs(a - b);
    return std::min(d, std::fabs(n - d));
}

} // namespace

// Returns -1 when the list has no entry on p's contour, and closest is then left untouched. On a
// tie the earlier entry stays, since a later one must be strictly nearer.
double CPositionDefList::GetDistanceToClosest(const CPositionDef& p, int n, CPositionDef* closest) const
{
    double best = -1;
    for (const CPositionDef& e : items) {
        if (e.contourIndex != p.contourIndex)
            continue;
        const double d = CyclicDistance(p.t, e.t, n);
        if (best < 0 || d < best) {
            best = d;
            if (closest)
                *closest = e;
        }
    }
    return best;
}

double CSimplificationPairList::GetDistanceToClosest(const CPositionDef& p, int n, CPositionDef* closest,
                                                     int end) const
{
    double best = -1;
    for (const CSimplificationPair& pair : items) {
        const CPositionDef& e = end == 0 ? pair.endA : pair.endB;
        if (e.contourIndex != p.contourIndex)
            continue;
        // Takes the forward gap first, then the shorter way round. With n = 8, p.t = 7 and e.t =
        // 1, g goes from -6 to 2, and the other way, 6, is longer.
        double g = e.t - p.t;
        if (g < 0)
            g += n;
        if (n - g < g)
            g = n - g;
        if (best < 0 || g < best) {
            best = g;
            if (closest)
                *closest = e;
        }
    }
    return best;
}

// Gives the first cut in list order that has p at either end. If both ends equal p, end 0 is
// reported; with no match, *end keeps its old value.
std::list<CSimplificationPair>::const_iterator CSimplificationPairList::Find(CPositionDef p, int* end) const
{
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->endA == p || it->endB == p) {
            if (end)
                *end = it->endA == p ? 0 : 1;
            return it;
        }
    }
    return items.end();
}

int CContourPairing::FormPairsFromList(std::unique_ptr<CSimplificationPair[]>& out, const CSimplificationPairList* list)
{
    out.reset();
    if (!list || list->GetCount() == 0)
        return 0;
    out = std::make_unique<CSimplificationPair[]>(size_t(list->GetCount()));
    int k = 0;
    for (const CSimplificationPair& p : list->items)
        out[size_t(k++)] = p;
    return k;
}

void CContourPairing::TrimHoleHoleOrSameHoleCuts(CSimplificationPairList* list)
{
    // Index 0 is the outline and higher indices are holes, so a cut survives when at least one end
    // is on the outline.
    list->items.remove_if([](const CSimplificationPair& p) { return p.endA.contourIndex > 0 && p.endB.contourIndex > 0; });
}

void CContourPairing::GetFarthestPair(const CPositionDef& from, const CSimplificationPair* pairs, int count, int* line,
                                      int* end) const
{
    ScanCutEnds(from, pairs, count, true, line, end);
}

// The copy keeps the order, so the index written to *pair is valid for the caller's own array.
void CContourPairing::GetFarthestPair(const CPositionDef& from, const CPositionDefPair* pairs, int count, int* pair,
                                      int* end) const
{
    std::vector<CSimplificationPair> cuts(size_t(std::max(count, 0)));
    for (int k = 0; k < count; ++k) {
        cuts[size_t(k)].endA = pairs[k].first;
        cuts[size_t(k)].endB = pairs[k].second;
    }
    GetFarthestPair(from, cuts.data(), count, pair, end);
}

// Fills four values, two for each end, so out needs room for four. Both contour indices must be
// valid because they are used unchecked.
void CContourPairing::MeasureAnglesAtJoin(const CPositionDef* a, const CPositionDef* b, double* out) const
{
    const CPositionDef* ends[2] = {a, b};
    for (int k = 0; k < 2; ++k) {
        const CPositionDef& here = *ends[k];
        const CPositionDef& there = *ends[1 - k];
        const CContour& c = contours[size_t(here.contourIndex)];
        const CBaseMathPoint p = GetPoint(here, false), q = GetPoint(there, false);
        const CBaseMathVector d{q.x - p.x, q.y - p.y};
        // Steps back a little so the tangent is that of the outline arriving at the point, even
        // when the point is a corner.
        CPositionDef before(here.contourIndex, here.t - kIncomingOffset);
        before.CorrectToRange(c.sectionCount);
        CBaseMathVector tangent;
        GetDirection(before, tangent);
        out[2 * k] = c.isOutline ? c.GetInternalVectorAngle(tangent, d) : c.GetInternalVectorAngle(d, tangent);
        // The cut splits the internal angle at the point; this is the remainder, so the two values
        // add up to the whole angle.
        out[2 * k + 1] = c.GetInternalPointAngle(here.t) - out[2 * k];
    }
}

} // namespace BaseMathFns
