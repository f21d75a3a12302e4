/*
 * Builds two lists of outline positions, one for each side of a column, in which entries of equal
 * index are the two ends of one cut across it, and then answers questions about them. A spline
 * through the longest skeleton path is sampled, a perpendicular at each sample is intersected with
 * the contours, and an accepted pair of crossings gives one end to each list. Filtering, removal
 * of sharp turns and subdivision follow in that order. Side one runs forward along the outline and
 * side two backward, both modulo the section count, and the filter deletes from both lists at once
 * to keep the pairing.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"
#include "Lettering/GlyphonCreation/TTFProcessing/PiecewiseBSpline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace BaseMathFns {

namespace {

constexpr int kWorkRoom = 100;
constexpr int kBothCrossings = 3;

// lastIndex is inclusive, and -1 stands for an empty array. The caller keeps i within
// 0..lastIndex; storage is not shrunk.
void RemoveAt(COptimizedArray<CPositionDef>& array, int i)
{
    for (int k = i; k < array.lastIndex; ++k)
        array.data[k] = array.data[k + 1];
    --array.lastIndex;
}

// First and last kept, the entries between in reverse order.
void CopyReversedMiddle(const CCrossPointArray& from, CCrossPointArray& to)
{
    const COptimizedArray<CPositionDef>& p = from.positions;
    to.positions.lastIndex = -1;
    to.positions.GrowToNewSize(std::max(kWorkRoom, p.GetCount()));
    // An empty source leaves startT, endT and ascending of the target untouched.
    if (p.lastIndex < 0)
        return;
    to.positions.Add(p.data[0]);
    // Entries 0 1 2 3 4 come out as 0 3 2 1 4. The outer two stay put because they are stitching
    // ends, not samples of the skeleton.
    for (int i = p.lastIndex - 1; i >= 1; --i)
        to.positions.Add(p.data[i]);
    if (p.lastIndex > 0)
        to.positions.Add(p.data[p.lastIndex]);
    to.startT = from.startT;
    to.endT = from.endT;
    to.ascending = from.ascending;
}

} // namespace

void CContourPairing::GetSkeletonSpline(CPiecewiseBSpline& spline) const
{
    std::vector<PointI> nodes;
    const int path = skeleton.GetLongestPath();
    if (path >= 0)
        for (const int i : skeleton.paths[size_t(path)].pointIndices)
            nodes.push_back(skeleton.points[size_t(i)]);
    const int s = int(nodes.size());
    spline.CleanupPoints();
    spline.AllocatePoints(std::max(s, kMinSplinePoints));
    // Ten nodes give 10 / 4 = 2, so nodes 0, 2, 4, 6, 8 and 9 are used if kMaxSplineStep allows a
    // step of 2. The separate test for s - 1 makes the spline reach the end of the path.
    const int step = std::clamp(s / 4, 1, kMaxSplineStep);
    for (int i = 0; i < s; ++i)
        if (i % step == 0 || i == s - 1)
            spline.AddPoint({double(nodes[size_t(i)].x), double(nodes[size_t(i)].y)});
    // A short or absent path is padded by repeating its last node, else the first skeleton point,
    // else the origin, so that the spline never has fewer than kMinSplinePoints points.
    const PointI last = s > 0 ? nodes.back() : skeleton.pointCount > 0 ? skeleton.points[0] : PointI{0, 0};
    while (spline.count < kMinSplinePoints)
        spline.AddPoint({double(last.x), double(last.y)});
}

// stitchingEnds must be set beforehand: 0 and 2 are the start and finish of side one, 1 and 3
// those of side two. A false from the collapse test leaves unfiltered entries in both lists, so
// callers have to go by the return value.
bool CContourPairing::SetupCrossPointsFromSkeleton(CCrossPointArray* a, CCrossPointArray* b)
{
    const int n = OutlineSectionCount();
    if (!a || !b || n < 1)
        return false;
    const CContour& outline = contours[0];
    std::vector<double> lengths(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        lengths[size_t(i)] = outline.sections[i].GetSectionLength(0, 1);
    a->SetupSectionLengths(n, lengths.data());
    b->SetupSectionLengths(n, lengths.data());
    a->positions.lastIndex = -1;
    b->positions.lastIndex = -1;

    CPiecewiseBSpline spline;
    GetSkeletonSpline(spline);

    a->positions.Add(stitchingEnds[0]);
    b->positions.Add(stitchingEnds[1]);
    const double oneFrom = stitchingEnds[0].t, oneTo = stitchingEnds[2].t;
    // Side two is walked backward, so in outline order its range opens at its finish, end 3, and
    // closes at its start, end 1.
    const double twoFrom = stitchingEnds[3].t, twoTo = stitchingEnds[1].t;
    // Crossings on a hole belong to no side of the column.
    const auto sideOf = [&](const CPositionDef& q) {
        if (q.contourIndex != 0)
            return -1;
        // Side two is tested first, so a parameter inside both ranges counts as side two.
        if (IsInTRange(twoFrom, twoTo, q.t, n, true))
            return 1;
        if (IsInTRange(oneFrom, oneTo, q.t, n, true))
            return 0;
        return -1;
    };
    const int m = spline.count;
    for (int i = 0; i <= m; ++i) {
        const double u = std::clamp(double(i) / m, 0.0, 1.0);
        CBaseMathPoint p;
        CBaseMathVector d;
        spline.GetPointOverWhole(u, p);
        spline.GetDerivOverWhole(u, d);
        CBaseMathVector v = d.RotateVector(90);
        v.Normalize();
        CPositionDef q1, q2;
        if (GetIntersectPointsAlongDirection(p, v, q1, q2) != kBothCrossings)
            continue;
        const int c1 = sideOf(q1), c2 = sideOf(q2);
        // A pair is used whole or not at all. Adding a single end, or two ends to the same side,
        // would shift every later entry against its partner.
        if (c1 == -1 || c2 == -1 || c1 == c2)
            continue;
        CBaseMathVector t1, t2;
        GetDirection(q1, t1);
        GetDirection(q2, t2);
        // A cut that runs almost along the outline at either of its ends is dropped.
        if (!(std::max(std::fabs(v.VectorCosine(t1)), std::fabs(v.VectorCosine(t2))) < kGrazingCosine))
            continue;
        (c1 == 0 ? a : b)->positions.Add(q1);
        (c2 == 0 ? a : b)->positions.Add(q2);
    }
    a->positions.Add(stitchingEnds[2]);
    b->positions.Add(stitchingEnds[3]);

    for (CCrossPointArray* side : {a, b}) {
        side->startT = side->positions.data[0].t;
        side->endT = side->positions.data[side->positions.lastIndex].t;
    }
    if (std::fabs(a->endT - a->startT) < kCollapsedSide && std::fabs(b->endT - b->startT) < kCollapsedSide)
        return false;
    a->ascending = true;
    b->ascending = false;

    // The skeleton path may run from the finish edge to the start edge.
    CCrossPointArray copyA, copyB;
    // The copies are taken before filtering because the filter deletes from the lists it is given.
    // Samples that run against side one's direction tend to fail the order test, so the wrong
    // order comes out shorter and the longer result is kept; a tie keeps the original order.
    CopyReversedMiddle(*a, copyA);
    CopyReversedMiddle(*b, copyB);
    FilterCrossPoints(a, b, n);
    FilterCrossPoints(&copyA, &copyB, n);
    if (copyA.positions.GetCount() > a->positions.GetCount()) {
        a->positions.Copy(copyA.positions);
        b->positions.Copy(copyB.positions);
    }
    RemoveCrossPointSharpTurns(a, b);
    IncreaseCrossPointResolution(a, b, kCrossPointDivisions);
    return true;
}

// Works in two passes, first on the width of the cuts and then on their order along the outline.
// The lists must come in step, entry j of one opposite entry j of the other.
void CContourPairing::FilterCrossPoints(CCrossPointArray* a, CCrossPointArray* b, int n) const
{
    if (!a || !b)
        return;
    COptimizedArray<CPositionDef>& A = a->positions;
    COptimizedArray<CPositionDef>& B = b->positions;
    const auto removeBoth = [&](int i) {
        RemoveAt(A, i);
        RemoveAt(B, i);
    };
    const auto width = [&](int j) {
        const CBaseMathPoint p = GetPoint(A.data[j], false), q = GetPoint(B.data[j], false);
        return std::hypot(p.x - q.x, p.y - q.y);
    };
    // Cuts far wider than the trimmed mean width cross into another stroke.
    const int N = std::min(A.GetCount(), B.GetCount());
    std::vector<double> widths;
    for (int j = 0; j < N; ++j)
        widths.push_back(width(j));
    std::sort(widths.begin(), widths.end());
    // Sorting puts the outliers at both ends, where lo and hi cut them off. With 20 cuts and a
    // share of 0.25, entries 5 to 14 are summed.
    const int lo = int(kTrimmedWidthShare * N), hi = int((1 - kTrimmedWidthShare) * N);
    double sum = 0;
    for (int j = lo; j < hi; ++j)
        sum += widths[size_t(j)];
    if (A.lastIndex >= 2 && N > 0) {
        const double limit = kWideCutFactor * sum / N;
        int j = 1;
        // Starting at 1 and stopping short of lastIndex keeps the first and last pair, the
        // stitching ends, whatever their width.
        while (j < A.lastIndex && j <= B.lastIndex) {
            if (width(j) > limit) {
                removeBoth(j);
                if (j == 1)
                    j = 2;
            } else {
                ++j;
            }
        }
    }
    if (A.GetCount() < 2 || B.GetCount() < 2)
        return;
    // Side one must advance along the outline and side two retreat.
    const auto enforce = [&](COptimizedArray<CPositionDef>& S, bool forward) {
        const double f = S.data[0].t;
        // Parameters wrap at n, so they are compared relative to the first entry, which is never
        // removed. With n = 10 and f = 8, a forward position 1 becomes 11 and rightly follows 9.
        const auto unwrap = [&](double x) { return forward ? (x < f ? x + n : x) : (x > f ? x - n : x); };
        int i = 0;
        while (i < S.lastIndex && i < A.lastIndex && i < B.lastIndex) {
            const double x = S.data[i].t, y = S.data[i + 1].t;
            double stepSize = forward ? y - x : x - y;
            if (stepSize < 0)
                stepSize += n;
            const bool bad = (forward ? unwrap(x) > unwrap(y) : unwrap(y) > unwrap(x)) || stepSize < kMinSideStep;
            if (!bad) {
                ++i;
                continue;
            }
            // The later entry of a bad step goes, unless it is the last one, which has to stay.
            // Then the earlier one goes, and if that is the first entry, both remain.
            if (i + 1 == S.lastIndex) {
                if (i == 0) {
                    ++i;
                    continue;
                }
                removeBoth(i);
            } else {
                removeBoth(i + 1);
            }
            // A removal creates new neighbours, so checking restarts at the front. The loop still
            // ends, since each restart has one pair less.
            i = 0;
        }
    };
    enforce(A, true);
    // Thinning side two afterwards does not disturb side one, because an ordered run stays ordered
    // when entries are dropped.
    enforce(B, false);
}

// Splits each gap between entries into k parts, so 4 entries with k = 5 become 3 * 5 + 1 = 16. The
// new parameters are collected before either side is rebuilt because GetTForProportion needs the
// old positions.
void CContourPairing::IncreaseCrossPointResolution(CCrossPointArray* a, CCrossPointArray* b, int k)
{
    if (!a || !b)
        return;
    k = std::max(k, 1);
    std::vector<double> listA, listB;
    // With fewer than two entries on side one, or none on side two, the lists stay empty and
    // rebuild then empties both sides.
    if (a->positions.GetCount() >= 2 && b->positions.GetCount() >= 1) {
        listA.push_back(a->positions.data[0].t);
        listB.push_back(b->positions.data[0].t);
        for (int g = 0; g < a->positions.lastIndex; ++g) {
            for (int j = 1; j < k; ++j) {
                listA.push_back(a->GetTForProportion(g, double(j) / k));
                listB.push_back(b->GetTForProportion(g, double(j) / k));
            }
            listA.push_back(a->positions.data[g + 1].t);
            // If side two is shorter, its last entry is repeated so that both lists reach the same
            // length.
            listB.push_back(b->positions.data[std::min(g + 1, b->positions.lastIndex)].t);
        }
    }
    const auto rebuild = [](CCrossPointArray* side, const std::vector<double>& list) {
        side->positions.lastIndex = -1;
        side->positions.GrowToNewSize(int(list.size()));
        for (const double t : list)
            side->positions.Add(CPositionDef(0, t));
    };
    rebuild(a, listA);
    rebuild(b, listB);
}

// Returns 0 on side one, 1 on side two, -1 on the edge between their finishes and -2 on the edge
// between their starts. Unusable input also gives -1. Only p.t is read, not its contour.
int CContourPairing::GetPositionOnCrossPoints(CPositionDef p, const CCrossPointArray* A,
                                              const CCrossPointArray* B) const
{
    const int n = OutlineSectionCount();
    if (!A || !B || n < 1 || !std::isfinite(p.t))
        return -1;
    double a = A->startT, e = A->endT, f = B->endT, g = B->startT, end = a;
    // Whole laps are added until the limits stand in walking order. With n = 10, side one from 8
    // to 2 and side two from 6 to 4 become 8, 12, 14 and 16, closing at 18. A t of 1 then turns
    // into 11, on side one, and 5 into 15, on side two.
    if (A->ascending) {
        if (a > e)
            e += n;
        if (e > f)
            f += n;
        if (f > g)
            g += n;
        end = a < g ? a + n : a;
    } else {
        if (a < e)
            e -= n;
        if (e < f)
            f -= n;
        if (f < g)
            g -= n;
        end = a > g ? a - n : a;
    }
    // Whole laps first, so a far parameter takes no long walk.
    double t = a + std::fmod(p.t - a, double(n));
    if (A->ascending) {
        while (t < a)
            t += n;
        while (t > end)
            t -= n;
    } else {
        while (t < end)
            t += n;
        while (t > a)
            t -= n;
    }
    const auto between = [t](double x, double y) { return std::min(x, y) <= t && t <= std::max(x, y); };
    // Neighbouring stretches share a limit and the tests are inclusive, so their order decides:
    // the finish of side one still counts as side one.
    if (between(a, e))
        return 0;
    if (between(e, f))
        return -1;
    if (between(f, g))
        return 1;
    if (between(g, end))
        return -2;
    return -1;
}

// The index and fraction found on one side are read on the other, which relies on the lists being
// in step. Side a is searched first, and a t found on neither side comes back unchanged.
double CContourPairing::FindTPosOnOtherSide(CCrossPointArray* a, CCrossPointArray* b, double t) const
{
    const int n = OutlineSectionCount();
    if (!a || !b)
        return t;
    int index = -1;
    double fraction = 0;
    a->FindPosition(t, n, index, fraction);
    if (index >= 0)
        return b->GetCalculatedPosition(n, index, fraction);
    b->FindPosition(t, n, index, fraction);
    if (index >= 0)
        return a->GetCalculatedPosition(n, index, fraction);
    return t;
}

} // namespace BaseMathFns
