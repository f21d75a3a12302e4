/*
 * Picks the four outline positions that bound the two ends of a stitched shape, s0 and s1 for one
 * end and f0 and f1 for the other. A position's t holds a section index plus a fraction along that
 * section, and wraps at the section count. DetermineStitchingEnds fills the shared endRanges
 * first, since both searches read them. It then tries the outline's corners, which works only when
 * exactly four are not smooth, and otherwise extends the skeleton's longest path until it crosses
 * the outline. A last step puts either result into the same order.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace BaseMathFns {

namespace {

constexpr int kEndCorners = 4;
// A straight line meets a quadratic curve at most twice, so two slots hold whatever LineIntersect
// writes for one section.
constexpr int kMaxSectionCrossings = 2;

double Distance2(const CBaseMathPoint& a, const CBaseMathPoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Takes a section index plus fraction that may have run past the last section and brings it back
// into the range for n sections.
double Wrapped(double t, int n)
{
    CPositionDef p(0, t);
    p.CorrectToRange(n);
    return p.t;
}

CBaseMathPoint PointOf(const PointI& p) { return {double(p.x), double(p.y)}; }

} // namespace

bool CContourPairing::DetermineStitchingEnds(CPositionDef& s0, CPositionDef& s1, CPositionDef& f0, CPositionDef& f1)
{
    // The integer quotient is the average number of points per path: 5 points on 3 paths give 1
    // and are refused. The pathCount test must come first because it guards the division.
    if (skeleton.pathCount <= 0 || skeleton.pointCount <= 0 || skeleton.pointCount / skeleton.pathCount < 2)
        return false;
    if (OutlineSectionCount() < 1)
        return false;
    // A t of -1 marks an end as not found yet.
    for (CPositionDef* e : {&s0, &s1, &f0, &f1})
        *e = CPositionDef(0, -1);
    // A negative medianWidth means it has not been calculated, so the work is done once and then
    // reused.
    if (medianWidth < 0)
        CalculateMedianWidth();
    GetRangesForEnds(skeleton.GetLongestPath(), endRanges[0], endRanges[1], endRanges[2], endRanges[3]);
    if (!GetStitchingEndForSimpleCase(s0, s1, f0, f1))
        GetStitchingEndByExtension(s0, s1, f0, f1);
    AdjustStitchingEndsForConvention(s0, s1, f0, f1);
    return true;
}

bool CContourPairing::GetStitchingEndForSimpleCase(CPositionDef& s0, CPositionDef& s1, CPositionDef& f0,
                                                   CPositionDef& f1)
{
    const int n = OutlineSectionCount();
    if (n < 1 || skeleton.GetLongestPath() < 0)
        return false;
    // The first call only counts. The array is filled by the second call, after the count is known
    // to match its size.
    const int count = GetSpecificCornerTypes(nullptr, NonSmoothCornerCriteria);
    if (count != kEndCorners)
        return false;
    CPositionDef corners[kEndCorners];
    GetSpecificCornerTypes(corners, NonSmoothCornerCriteria);
    std::vector<int> candidates;
    for (int k = 0; k < kEndCorners; ++k) {
        const int a = corners[k].GetSection(n), b = corners[(k + 1) % kEndCorners].GetSection(n);
        // Two successive corners on neighbouring sections enclose a possible end. With corner
        // sections 0, 4, 5 and 9 of n = 10, the pairs (4, 5) and (9, 0) qualify, the latter
        // through the wrap, and give candidates 4 and 9.
        if (a + 1 == b || (a + 1) % n == b || b + 1 == a || (b + 1) % n == a)
            candidates.push_back(a);
    }
    if (candidates.empty())
        return false;
    const CContour& outline = contours[0];
    const double perimeter = outline.GetPerimeterLength();
    // Gives 1 when both bounds lie in the second end range, 0 when both lie in the first, and -1
    // when neither range holds both.
    const auto endClass = [&](const CPositionDef& lo, const CPositionDef& hi) {
        if (IsInTRange(endRanges[2].t, endRanges[3].t, lo.t, n, true) &&
            IsInTRange(endRanges[2].t, endRanges[3].t, hi.t, n, true))
            return 1;
        if (IsInTRange(endRanges[0].t, endRanges[1].t, lo.t, n, true) &&
            IsInTRange(endRanges[0].t, endRanges[1].t, hi.t, n, true))
            return 0;
        return -1;
    };
    for (size_t j = 0; j < candidates.size(); ++j)
        for (size_t k = j + 1; k < candidates.size(); ++k) {
            const int a = candidates[j], b = candidates[k];
            // An end must be a small part of the perimeter. Written as a negated less-than, the
            // test also drops a section whose length is not a number.
            if (!(outline.sections[a].GetSectionLength(0, 1) < kMaxEndSectionShare * perimeter) ||
                !(outline.sections[b].GetSectionLength(0, 1) < kMaxEndSectionShare * perimeter))
                continue;
            // The outputs are written before the pair has passed its tests, so after a false
            // return they may hold a rejected pair. The extension search overwrites all four.
            s0 = CPositionDef(0, a);
            s1 = CPositionDef(0, (a + 1) % n);
            f0 = CPositionDef(0, b);
            f1 = CPositionDef(0, (b + 1) % n);
            const int classA = endClass(s0, s1), classB = endClass(f0, f1);
            // Neighbouring candidates share a corner, which leaves no side between the two ends.
            if (a + 1 == b || b + 1 == a || (a + 1) % n == b || (b + 1) % n == a)
                continue;
            // The first candidate must fall in one of the end ranges and the second must not fall
            // in the same one. The second may lie in neither.
            if (classA == -1 || classB == classA || GetSectionConvexity(0, a) == 1)
                continue;
            // The two stretches between the ends, s1 to f0 and f1 to s0, are the long sides; both
            // must turn by less than the limit.
            if (GetAngleOfTurnOverRange(s1, f0) * TO_DEGREES < kFullTurnDegrees &&
                GetAngleOfTurnOverRange(f1, s0) * TO_DEGREES < kFullTurnDegrees)
                return true;
        }
    return false;
}

bool CContourPairing::GetStitchingEndByExtension(CPositionDef& s0, CPositionDef& s1, CPositionDef& f0,
                                                 CPositionDef& f1)
{
    const int n = OutlineSectionCount();
    if (n < 1)
        return true;
    const int path = skeleton.GetLongestPath();
    // The polygons are freed on the single path further down, so a return added in between would
    // leave them set up.
    SetupTempPolygons();
    int sections[2] = {-1, -1};
    double fractions[2] = {0, 0};
    if (path >= 0)
        ExtendSkeletonEnds(path, sections, fractions);
    // An end whose extension met no section falls back to the outline position closest to the
    // skeleton path's own end node, or to the first skeleton point when there is no path.
    for (int e = 0; e < 2; ++e) {
        if (sections[e] != -1)
            continue;
        CBaseMathPoint at;
        if (path >= 0 && !skeleton.paths[size_t(path)].pointIndices.empty()) {
            const auto& nodes = skeleton.paths[size_t(path)].pointIndices;
            at = PointOf(skeleton.points[size_t(e == 0 ? nodes.front() : nodes.back())]);
        } else if (skeleton.pointCount > 0) {
            at = PointOf(skeleton.points[0]);
        }
        const CPositionDef closest = GetClosestToPoint(at);
        sections[e] = closest.GetSection(n);
        fractions[e] = closest.GetSectionPos();
    }
    FreeTempPolygons();
    // Ends on the same or neighbouring sections would touch or overlap if whole sections were
    // used, so both are then cut down to a short span around the hit.
    const bool close = sections[0] == sections[1] || (sections[0] + 1) % n == sections[1] ||
                       (sections[1] + 1) % n == sections[0];
    CPositionDef* bounds[2][2] = {{&s0, &s1}, {&f0, &f1}};
    for (int e = 0; e < 2; ++e) {
        const int s = sections[e];
        const double t = fractions[e];
        const CContourSection& section = contours[0].sections[s];
        double lo = 0, hi = 1;
        // Only a straight, short section that is well apart from the other end is taken whole,
        // from 0 to 1. Otherwise the span is kEndSpread to either side of t, clamped so that it
        // stays inside the section.
        if (close || !(section.StraightnessMeasure() > kStraightEndSection) ||
            contours[0].GetSectionLengthRatio(s) > kMaxEndSectionShare) {
            lo = std::clamp(t - kEndSpread, 0.0, 1.0);
            hi = std::clamp(t + kEndSpread, 0.0, 1.0);
        }
        *bounds[e][0] = CPositionDef(0, Wrapped(s + lo, n));
        *bounds[e][1] = CPositionDef(0, Wrapped(s + hi, n));
    }
    return true;
}

void CContourPairing::ExtendSkeletonEnds(int path, int* sections, double* fractions)
{
    sections[0] = sections[1] = -1;
    const int n = OutlineSectionCount();
    if (n < 1 || path < 0 || path >= skeleton.pathCount)
        return;
    const CContour& outline = contours[0];
    const auto middle = [&](int j) { return GetPoint(CPositionDef(0, Wrapped(((j % n) + n) % n + 0.5, n)), false); };
    for (int e = 0; e < 2; ++e) {
        PointI line[kExtensionPoints];
        const int count = skeleton.GetSkeletonPathExtensions(kExtensionPoints, path, e == 0, line, nullptr);
        // Fewer than two points make no line to intersect; the section stays -1 and the caller
        // uses its closest-point fallback.
        if (count <= 1)
            continue;
        const double rangeLo = endRanges[2 * e].t, rangeHi = endRanges[2 * e + 1].t;
        const CBaseMathPoint start = PointOf(line[0]);
        bool haveBest = false, bestInRange = false;
        double bestDistance = -1;
        for (int k = 0; k + 1 < count; ++k) {
            const CBaseMathPoint p = PointOf(line[k]), q = PointOf(line[k + 1]);
            for (int i = 0; i < n; ++i) {
                double params[kMaxSectionCrossings], lineParams[kMaxSectionCrossings];
                if (outline.sections[i].LineIntersect(p, q, params, lineParams) <= 0)
                    continue;
                const double t = params[0];
                const bool inRange = IsInTRange(rangeLo, rangeHi, i, n, true);
                const CBaseMathPoint Q = outline.sections[i].GetPointOnSection(t, false);
                const double d = std::sqrt(Distance2(Q, start));
                // Any hit inside the end range beats those outside it, and among equals the nearer
                // wins. Take hits at distance 5 outside, 12 inside, 3 outside and 9 inside: the
                // first two are accepted in turn, the third is refused, and the fourth replaces
                // 12.
                const bool accept = bestInRange ? inRange && (!haveBest || bestDistance > d)
                                                : (!haveBest || inRange || bestDistance > d);
                if (!accept)
                    continue;
                haveBest = true;
                bestDistance = d;
                bestInRange = inRange;
                // Snapped to the section whose middle lies nearest, never onto a bulge.
                const int prev = (i - 1 + n) % n, next = (i + 1) % n;
                const double dPrev = Distance2(Q, middle(prev)), dHere = Distance2(Q, middle(i)),
                             dNext = Distance2(Q, middle(next));
                // A tie between the previous section and this one goes to the previous, while the
                // next section must be strictly nearer than the better of those two. Squared
                // distances of 4, 9 and 1 for previous, here and next choose next.
                const bool usePrev = dPrev <= dHere && GetSectionConvexity(0, prev) != 1;
                const double m = usePrev ? dPrev : dHere;
                if (GetSectionConvexity(0, next) != 1 && m > dNext) {
                    sections[e] = next;
                    // The parameter t belongs to section i and means nothing on a neighbour, so a
                    // fixed fraction replaces it.
                    fractions[e] = kSnapIntoNext;
                } else if (usePrev) {
                    sections[e] = prev;
                    fractions[e] = kSnapIntoPrevious;
                } else {
                    sections[e] = i;
                    fractions[e] = t;
                }
            }
        }
    }
}

void CContourPairing::AdjustStitchingEndsForConvention(CPositionDef& s0, CPositionDef& s1, CPositionDef& f0,
                                                       CPositionDef& f1) const
{
    const int n = OutlineSectionCount();
    if (n < 1)
        return;
    // Distance travelled forward along the outline from s0, with the wrap added when p lies before
    // s0.
    const auto ahead = [&](const CPositionDef& p) {
        const double d = p.t - s0.t;
        return d < 0 ? d + n : d;
    };
    // Makes s0 and f0 the two ends of one side, and s1 and f1 those of the other. With n = 10 and
    // bounds 4, 5, 9, 0, s1 is 1 ahead and f0 is 5 ahead, so the swap gives s0 = 5 and s1 = 4; s0
    // then runs forward to f0, and s1 runs backward to f1.
    if (ahead(s1) <= ahead(f0))
        std::swap(s0, s1);
    const int path = skeleton.GetLongestPath();
    if (path < 0 || skeleton.paths[size_t(path)].pointIndices.empty())
        return;
    const auto& nodes = skeleton.paths[size_t(path)].pointIndices;
    const CBaseMathPoint F = PointOf(skeleton.points[size_t(nodes.front())]);
    const CBaseMathPoint L = PointOf(skeleton.points[size_t(nodes.back())]);
    const CBaseMathPoint Q0 = GetPoint(s1.GetMidPoint(s0, n), false);
    const CBaseMathPoint Q1 = GetPoint(f0.GetMidPoint(f1, n), false);
    const auto d = [](const CBaseMathPoint& a, const CBaseMathPoint& b) { return std::sqrt(Distance2(a, b)); };
    // The ends trade places only if both lie nearer to the opposite node of the skeleton path; a
    // tie leaves them alone. Adding 1 keeps the ratios defined when a distance is zero.
    if ((d(L, Q0) + 1) / (d(F, Q0) + 1) < 1 && (d(F, Q1) + 1) / (d(L, Q1) + 1) < 1) {
        const CPositionDef o0 = s0, o1 = s1, o2 = f0, o3 = f1;
        // The exchange is crosswise so that the sides stay matched: 5, 4, 9, 0 becomes 0, 9, 4, 5,
        // where s0 still runs forward to f0.
        s0 = o3;
        s1 = o2;
        f0 = o1;
        f1 = o0;
    }
}

} // namespace BaseMathFns
