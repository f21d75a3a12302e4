// The corner classes of a region and the finders that propose cut lines across its
// strokes: corner to corner, wide corner to utility corner, elbows, the best cut from
// one corner, cuts next to skeleton branchings and a cut from a hole to the outline.
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace BaseMathFns {

namespace {

double Dot(const CBaseMathVector& a, const CBaseMathVector& b) { return a.x * b.x + a.y * b.y; }

CBaseMathVector Between(const CBaseMathPoint& from, const CBaseMathPoint& to) { return {to.x - from.x, to.y - from.y}; }

CBaseMathVector Negated(const CBaseMathVector& v) { return {-v.x, -v.y}; }

double Length(const CBaseMathVector& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// VectorCosine with both lengths (Length) taken beforehand: the same arithmetic, so the
// same value.
double Cosine(const CBaseMathVector& a, double lengthA, const CBaseMathVector& b, double lengthB)
{
    const double dot = a.x * b.x + a.y * b.y;
    const double lengths = lengthA * lengthB;
    // Rounding can push the dot product just past the product of the lengths, and the result is
    // then pinned to 1 or -1. A zero vector gives 0 / 0, which is not a number, so callers must be
    // ready for that.
    if (std::fabs(dot) > lengths)
        return dot > 0 ? 1.0 : -1.0;
    return dot / lengths;
}

// The two ends of a cut share an index in the lists, so they are always pushed together. Neither
// pointer may be null.
void Append(CPositionDefList* first, CPositionDefList* second, const CPositionDef& a, const CPositionDef& b)
{
    first->items.push_back(a);
    second->items.push_back(b);
}

bool IsAnyEnd(const CPositionDef& p, const CPositionDefList* first, const CPositionDefList* second)
{
    for (const CPositionDefList* list : {first, second})
        if (list)
            for (const CPositionDef& e : list->items)
                if (e == p)
                    return true;
    return false;
}

// The existing cut ends as the two forms of the cut-line search keep them: two lists of
// ends in step, or one list of whole cut lines. end 0 names first ends, 1 second ends.
struct TwoListEnds {
    const CPositionDefList* first;
    const CPositionDefList* second;
    bool IsEnd(const CPositionDef& p) const { return IsAnyEnd(p, first, second); }
    double Nearest(const CPositionDef& x, int n, int end) const
    {
        const CPositionDefList* list = end == 0 ? first : second;
        // A negative distance means there is nothing to measure against, so callers test for >= 0
        // before using the value.
        return list ? list->GetDistanceToClosest(x, n, nullptr) : -1.0;
    }
    bool Crosses(const CContourPairing& p, const CPositionDef& a, const CPositionDef& b) const
    {
        return p.DoesCornerJoinIntersect(a, b, first, second);
    }
};

struct PairListEnds {
    const CSimplificationPairList* list;
    bool IsEnd(const CPositionDef& p) const { return list && list->Find(p, nullptr) != list->items.end(); }
    double Nearest(const CPositionDef& x, int n, int end) const
    {
        return list ? list->GetDistanceToClosest(x, n, nullptr, end) : -1.0;
    }
    bool Crosses(const CContourPairing& p, const CPositionDef& a, const CPositionDef& b) const
    {
        return p.DoesCornerJoinIntersect(a, b, list);
    }
};

// How a candidate cut from a corner is judged besides its direction and distance: the
// two-list search splits the corner angle, the pair-list search measures all four angles
// the cut makes and its length.
enum class CutRule { kSplitCorner, kJoinAngles };

// Samples the contours at kCutSamplesPerSection points per section and keeps the nearest one that
// a cut from c may reach. c is taken by value because FillInOutVector writes into it. farEnd is
// overwritten even on failure, with contour 0 and t 0, so the return value decides whether it may
// be used.
template <class Ends>
bool BestCutLine(const CContourPairing& pairing, CPositionDef& farEnd, CPositionDef c, const Ends& ends,
                 bool outlineOnly, CutRule rule)
{
    const double alpha = pairing.GetInternalPointAngle(c);
    pairing.FillInOutVector(&c);
    const CBaseMathVector in = c.inVector, out = c.outVector;
    const CBaseMathPoint p = pairing.GetPoint(c, false);
    // A good cut prolongs one of the corner's own edges: the incoming edge straight on, or the
    // outgoing edge backward past the corner.
    const CBaseMathVector edges[2] = {in, Negated(out)};
    const double fullTurn = 2 * CBaseMathClass::BASE_PI;
    // This value carries over from the first edge to the second, so a cut along the second edge
    // has to be strictly nearer to replace one along the first.
    double bestDistance = CContourPairing::kFarDistance;
    bool found = false;
    CPositionDef best(0, 0);
    // Contour 0 is the outline and the holes come after it, so outlineOnly ends the scan at 0.
    const int lastContour = outlineOnly ? std::min(0, pairing.holeCount) : pairing.holeCount;
    for (const CBaseMathVector& edge : edges) {
        for (int k = 0; k <= lastContour && k < pairing.GetContourCount(); ++k) {
            const int n = pairing.contours[size_t(k)].sectionCount;
            for (int i = 0; i < CContourPairing::kCutSamplesPerSection * n; ++i) {
                const CPositionDef q(k, double(i) / CContourPairing::kCutSamplesPerSection);
                if (q.IsOnAdjacentSection(c, n))
                    continue;
                const CBaseMathPoint pq = pairing.GetPoint(q, false);
                CBaseMathVector v = Between(p, pq);
                // The squared length is enough for ranking. The starting value kFarDistance is
                // therefore on the squared scale too.
                const double distance = v.x * v.x + v.y * v.y;
                v.Normalize();
                // The cheap tests on distance and direction come first, so the angles and the
                // inside test are worked out only for samples that would take the lead.
                if (!(distance < bestDistance) || !(v.VectorCosine(edge) > CContourPairing::kCutAlignment))
                    continue;
                if (rule == CutRule::kSplitCorner) {
                    const double a1 = std::acos(Negated(in).VectorCosine(v));
                    const double a2 = std::acos(out.VectorCosine(v));
                    // acos cannot tell an angle from its complement to a full turn, so the
                    // combination whose sum comes closest to the corner angle is taken. For a
                    // corner of 270 degrees and a cut at 185 degrees from the reversed incoming
                    // edge, acos gives 175 and 85. Their sum of 260 misses, while 185 + 85 = 270
                    // fits, so the larger part is 185.
                    const double terms[4][2] = {
                        {a1, a2}, {a1, fullTurn - a2}, {fullTurn - a1, a2}, {fullTurn - a1, fullTurn - a2}};
                    int pick = 0;
                    for (int s = 1; s < 4; ++s)
                        if (std::fabs(terms[s][0] + terms[s][1] - alpha) <
                            std::fabs(terms[pick][0] + terms[pick][1] - alpha))
                            pick = s;
                    if (int(std::max(terms[pick][0], terms[pick][1]) * CBaseMathClass::TO_DEGREES) >
                        CContourPairing::kMaxSplitCorner)
                        continue;
                } else {
                    if (!pairing.JoinLengthOK(c, q))
                        continue;
                    double angles[4];
                    pairing.MeasureAnglesAtJoin(&c, &q, angles);
                    if (!CContourPairing::JoinAnglesOK(angles))
                        continue;
                }
                // A point where another cut already ends is refused, so the new cut does not land
                // on it.
                if (!pairing.IsCornerJoinInPairing(c, q) || ends.IsEnd(q))
                    continue;
                bestDistance = distance;
                best = q;
                found = true;
            }
        }
    }
    farEnd.contourIndex = best.contourIndex;
    farEnd.t = best.t;
    return found;
}

// Tries the usable hole samples against the usable outline samples and keeps the pair with the
// highest score. Hole numbers start at 1 because contour 0 is the outline. Unlike in BestCutLine,
// the output ends are written only when a pair is accepted, so a failure leaves them as they were.
template <class Ends>
bool HoleCutLine(const CContourPairing& pairing, int hole, CPositionDef& holeEnd, CPositionDef& outlineEnd,
                 const Ends& ends, bool checkLength)
{
    if (hole < 1 || hole >= pairing.GetContourCount())
        return false;
    const int nh = pairing.contours[size_t(hole)].sectionCount;
    const int no = pairing.contours[0].sectionCount;
    if (nh <= 0 || no <= 0)
        return false;
    // The distance to the nearest cut end on x's contour: first ends, else second ends.
    const auto fromEnds = [&](const CPositionDef& x, int n) {
        const double d = ends.Nearest(x, n, 0);
        return d >= 0 ? d : ends.Nearest(x, n, 1);
    };
    // Nearest first and second ends, each when defined, below the cap.
    const auto clearance = [&](const CPositionDef& x, int n, double o) {
        for (int end = 0; end < 2; ++end) {
            const double e = ends.Nearest(x, n, end);
            if (e >= 0)
                o = std::min(o, e);
        }
        return o;
    };
    // Everything an outline sample needs, taken once for all hole samples.
    struct OutlineSample {
        CPositionDef b;
        CBaseMathPoint point;
        CBaseMathVector tangent;
        double tangentLength;
        double clearance;
        bool usable;
    };
    std::vector<OutlineSample> outline(size_t(CContourPairing::kHoleSamplesPerSection) * size_t(no));
    for (int j = 0; j < int(outline.size()); ++j) {
        OutlineSample& s = outline[size_t(j)];
        s.b = CPositionDef(0, double(j) / CContourPairing::kHoleSamplesPerSection);
        const double db = fromEnds(s.b, no);
        // Samples too close to an existing cut are ruled out here. Their remaining fields stay
        // unset, so usable has to be checked before any of them is read.
        s.usable = !(db >= 0 && db < CContourPairing::kNearExistingCut) && !ends.IsEnd(s.b);
        if (!s.usable)
            continue;
        s.point = pairing.GetPoint(s.b, false);
        pairing.GetDirection(s.b, s.tangent);
        s.tangentLength = Length(s.tangent);
        s.clearance = clearance(s.b, no, CContourPairing::kHoleCutReach);
    }
    // Starting at 0 also shuts out pairs with a negative score, which is what a cut longer than
    // kHoleCutReach gets.
    double best = 0;
    bool found = false;
    for (int i = 0; i < CContourPairing::kHoleSamplesPerSection * nh; ++i) {
        const CPositionDef a(hole, double(i) / CContourPairing::kHoleSamplesPerSection);
        const double da = fromEnds(a, nh);
        if ((da >= 0 && da < CContourPairing::kNearExistingCut) || ends.IsEnd(a))
            continue;
        const CBaseMathPoint pa = pairing.GetPoint(a, false);
        CBaseMathVector ta;
        pairing.GetDirection(a, ta);
        const double la = Length(ta);
        const double oa = clearance(a, nh, CContourPairing::kHoleCutReach);
        for (const OutlineSample& s : outline) {
            if (!s.usable)
                continue;
            const CBaseMathVector d = Between(s.point, pa);
            const double length = std::hypot(d.x, d.y), ld = Length(d);
            const double o = std::min(oa, s.clearance);
            // The score favours a short cut that meets two parallel stretches at right angles,
            // away from other cuts. With ideal angles, half the reach used up and a clearance of 0
            // it is 1 * 1 * 1 * 0.5 * 0.9 = 0.45. A clearance of 100 raises the last factor to
            // 0.95, so clearance weighs far less than length.
            const double score = std::fabs(Cosine(ta, la, s.tangent, s.tangentLength)) *
                                 (1 - std::fabs(Cosine(ta, la, d, ld))) *
                                 (1 - std::fabs(Cosine(s.tangent, s.tangentLength, d, ld))) *
                                 (CContourPairing::kHoleCutReach - length) / CContourPairing::kHoleCutReach *
                                 (o + 1800) / 2000;
            // The comparison stands first so that the geometric tests run only for a pair that
            // would take the lead. It also rejects a score that is not a number, which comes from
            // a zero tangent or a cut of zero length.
            if (score > best && (!checkLength || pairing.JoinLengthOK(a, s.b)) &&
                pairing.IsCornerJoinInPairing(a, s.b) && !ends.Crosses(pairing, a, s.b)) {
                best = score;
                holeEnd = a;
                outlineEnd = s.b;
                found = true;
            }
        }
    }
    return found;
}

} // namespace

// An upper bound for what GetSpecificCornerTypes can report, which callers use to size their
// arrays. Negative section counts add nothing.
int CContourPairing::GetTotalSectionCount() const
{
    int total = 0;
    for (int c = 0; c < GetContourCount(); ++c)
        total += std::max(0, contours[size_t(c)].sectionCount);
    return total;
}

// Reports the corners whose angle passes criteria and returns their number. A null out only counts
// them; otherwise out needs room for up to GetTotalSectionCount() entries.
int CContourPairing::GetSpecificCornerTypes(CPositionDef* out, bool (*criteria)(int)) const
{
    int found = 0;
    for (int c = 0; c < GetContourCount(); ++c) {
        const int n = contours[size_t(c)].sectionCount;
        for (int k = 0; k < n; ++k) {
            // The angle is cut to whole degrees before the test, so 179.9 is judged as 179.
            const int angle = int(GetInternalSectionAngle(c, k) * TO_DEGREES);
            if (!criteria(angle))
                continue;
            if (out) {
                CPositionDef& p = out[found];
                // The corner after section k is stored as the start of the next section. In a
                // contour of 4 sections, k = 1 gives t = 2 and k = 3 wraps to t = 0.
                p = CPositionDef(c, k + 1 == n ? 0 : k + 1);
                FillInOutVector(&p);
            }
            ++found;
        }
    }
    return found;
}

bool CContourPairing::IsCornerJoinInPairing(const CPositionDef& a, const CPositionDef& b) const
{
    return LineInContourPairing(GetPoint(a, false), GetPoint(b, false), true);
}

bool CContourPairing::DoesCornerJoinIntersect(const CPositionDef& a, const CPositionDef& b,
                                              const CPositionDefList* first, const CPositionDefList* second) const
{
    // A cut needs an end from each list, so with either list absent there is nothing to cross.
    if (!first || !second)
        return false;
    const CBaseMathPoint pa = GetPoint(a, false), pb = GetPoint(b, false);
    auto e2 = second->items.begin();
    // Entries of equal position form one cut, so the lists are walked in step and the walk stops
    // at the end of the shorter one.
    for (auto e1 = first->items.begin(); e1 != first->items.end() && e2 != second->items.end(); ++e1, ++e2)
        if (LineIntersect(pa, pb, GetPoint(*e1, false), GetPoint(*e2, false), nullptr, nullptr, nullptr) == 1)
            return true;
    return false;
}

bool CContourPairing::DoesCornerJoinIntersect(const CPositionDef& a, const CPositionDef& b,
                                              const CSimplificationPairList* list) const
{
    if (!list)
        return false;
    const CBaseMathPoint pa = GetPoint(a, false), pb = GetPoint(b, false);
    for (const CSimplificationPair& cut : list->items)
        if (LineIntersect(pa, pb, GetPoint(cut.endA, false), GetPoint(cut.endB, false), nullptr, nullptr, nullptr) == 1)
            return true;
    return false;
}

// Rates the line from c1 to c2 by how well it prolongs an edge at either end. At c1 that is the
// incoming edge onward or the outgoing edge backward; at c2 the roles swap because the line
// arrives there. The two ratings are multiplied, so 0.9 and 0.5 give 0.45, and one poor end spoils
// the join. The in and out vectors are written into the caller's corners.
double CContourPairing::GetDoubleCornerJoinEvaluator(CPositionDef* c1, CPositionDef* c2, bool* inside) const
{
    FillInOutVector(c1);
    FillInOutVector(c2);
    const CBaseMathPoint p1 = GetPoint(*c1, false), p2 = GetPoint(*c2, false);
    CBaseMathVector u = Between(p1, p2);
    // Corners this close leave no usable direction between them, so they get the rating 1 and
    // count as inside without a test.
    if (std::hypot(u.x, u.y) < kCoincidentCorners) {
        if (inside)
            *inside = true;
        return 1.0;
    }
    u.Normalize();
    if (inside)
        *inside = LineInContourPairing(p1, p2, true);
    return std::max(Dot(c1->inVector, u), -Dot(c1->outVector, u)) *
           std::max(Dot(c2->outVector, u), -Dot(c2->inVector, u));
}

// Matches greedily: each round joins the best remaining pair and takes both corners out, so a
// corner ends at most one join here. It stops once no pair beats kDoubleCornerMeasure. Corners
// must come in with contourIndex >= 0, because a negative one marks a corner as matched.
bool CContourPairing::FindDoubleWideCornerJoins(CPositionDef* wide, int count, CPositionDefList* first,
                                                CPositionDefList* second) const
{
    bool appended = false;
    for (;;) {
        double best = 0;
        int bi = -1, bj = -1;
        for (int i = 0; i < count; ++i) {
            if (wide[i].contourIndex < 0)
                continue;
            const int n = contours[size_t(wide[i].contourIndex)].sectionCount;
            for (int j = i + 1; j < count; ++j) {
                if (wide[j].contourIndex < 0 || wide[i].IsOnAdjacentSection(wide[j], n))
                    continue;
                bool inside = false;
                const double m = GetDoubleCornerJoinEvaluator(&wide[i], &wide[j], &inside);
                if (inside && m > best) {
                    best = m;
                    bi = i;
                    bj = j;
                }
            }
        }
        if (bi < 0 || !(best > kDoubleCornerMeasure))
            break;
        // The pair is appended before it is marked, so the lists receive the real contour indexes.
        Append(first, second, wide[bi], wide[bj]);
        appended = true;
        // Subtracting makes the mark reversible. kMatchedCorner has to be larger than any contour
        // index, or the result would not be negative and the corner would be matched again.
        wide[bi].contourIndex -= kMatchedCorner;
        wide[bj].contourIndex -= kMatchedCorner;
    }
    // Takes the marks off again, so the caller gets its contour indexes back. The in and out
    // vectors filled during rating remain.
    for (int i = 0; i < count; ++i)
        if (wide[i].contourIndex < 0)
            wide[i].contourIndex += kMatchedCorner;
    return appended;
}

double CContourPairing::GetWideUtilityMeasure(const CPositionDef& utility, const CPositionDef& wide) const
{
    CPositionDef a = utility, w = wide;
    FillInOutVector(&a);
    FillInOutVector(&w);
    CBaseMathVector d = Between(GetPoint(a, false), GetPoint(w, false));
    d.Normalize();
    // The best agreement of the cut with any of the four edges, whichever way the edge runs.
    const double along = std::max({std::fabs(d.VectorCosine(a.inVector)), std::fabs(d.VectorCosine(a.outVector)),
                                   std::fabs(d.VectorCosine(w.inVector)), std::fabs(d.VectorCosine(w.outVector))});
    // Edges running in opposite directions have a cosine near -1, and the sign change turns that
    // into a high value. With along at 1 and a smaller cosine of -0.9 the result is 0.9, whereas
    // two pairs of edges running the same way give a negative one.
    return -(along * std::min(a.inVector.VectorCosine(w.outVector), a.outVector.VectorCosine(w.inVector)));
}

// Adds at most one join per call, the best over all utility and wide corners. The utility corner
// goes into first and the wide corner into second.
bool CContourPairing::FindWideUtilityJoins(const CPositionDef* wide, int count, CPositionDefList* first,
                                           CPositionDefList* second) const
{
    if (count <= 0)
        return false;
    // At least one element is allocated so that data() is a real array even when no contour has
    // sections; a null pointer would ask for counting only.
    std::vector<CPositionDef> utility(size_t(std::max(1, GetTotalSectionCount())));
    const int nu = GetSpecificCornerTypes(utility.data(), UtilityCornerCriteria);
    if (nu <= 0)
        return false;
    double best = -1.0;
    int bi = -1, bj = -1;
    for (int i = 0; i < nu; ++i) {
        const int n = contours[size_t(utility[size_t(i)].contourIndex)].sectionCount;
        for (int j = 0; j < count; ++j) {
            if (utility[size_t(i)].IsOnAdjacentSection(wide[j], n))
                continue;
            const double m = GetWideUtilityMeasure(utility[size_t(i)], wide[j]);
            if (m > best && IsCornerJoinInPairing(utility[size_t(i)], wide[j])) {
                best = m;
                bi = i;
                bj = j;
            }
        }
    }
    if (bi < 0 || !(best > kUtilityMeasure))
        return false;
    Append(first, second, utility[size_t(bi)], wide[bj]);
    return true;
}

// The three cosines are near 1 when both bisectors and the line between the corners share a
// direction. The last factor peaks at 360 when the two angles add up to a full turn: 90 and 270
// degrees give 360, 80 and 250 give 330. kElbowMeasure is therefore compared on a scale that ends
// at 360, not at 1.
double CContourPairing::GetElbowMeasure(CPositionDef a, CPositionDef w) const
{
    const double angleA = GetInternalPointAngle(a), angleW = GetInternalPointAngle(w);
    FillInOutVector(&a);
    FillInOutVector(&w);
    // Both edges pointing away from the corner: their bisector runs across the corner.
    a.inVector = Negated(a.inVector);
    w.inVector = Negated(w.inVector);
    CBaseMathVector ba, bw;
    a.inVector.GetMidVector(a.outVector, ba);
    w.inVector.GetMidVector(w.outVector, bw);
    const CBaseMathVector d = Between(GetPoint(w, false), GetPoint(a, false));
    return std::fabs(ba.VectorCosine(bw)) * std::fabs(d.VectorCosine(ba)) * std::fabs(d.VectorCosine(bw)) *
           (360 - std::fabs(2 * BASE_PI - (angleA + angleW)) * TO_DEGREES);
}

// Each non-wide corner looks for its best wide partner independently. A wide corner is not used up
// by a join, so it can end several of them, unlike in FindDoubleWideCornerJoins.
bool CContourPairing::FindElbowJoins(const CPositionDef* wide, int count, CPositionDefList* first,
                                     CPositionDefList* second) const
{
    if (count <= 0)
        return false;
    std::vector<CPositionDef> corners(size_t(std::max(1, GetTotalSectionCount())));
    const int nc = GetSpecificCornerTypes(corners.data(), NonWideCornerCriteria);
    bool appended = false;
    for (int i = 0; i < nc; ++i) {
        const CPositionDef& corner = corners[size_t(i)];
        const int n = contours[size_t(corner.contourIndex)].sectionCount;
        double best = 0;
        int bj = -1;
        for (int j = 0; j < count; ++j) {
            if (corner.IsOnAdjacentSection(wide[j], n))
                continue;
            const double m = GetElbowMeasure(corner, wide[j]);
            if (m > best && IsCornerJoinInPairing(corner, wide[j])) {
                best = m;
                bj = j;
            }
        }
        if (bj >= 0 && best > kElbowMeasure) {
            Append(first, second, corner, wide[bj]);
            appended = true;
        }
    }
    return appended;
}

bool CContourPairing::GetBestCutLine(CPositionDef& farEnd, CPositionDef c, const CPositionDefList* first,
                                     const CPositionDefList* second, bool outlineOnly) const
{
    return BestCutLine(*this, farEnd, c, TwoListEnds{first, second}, outlineOnly, CutRule::kSplitCorner);
}

bool CContourPairing::GetBestCutLine(CPositionDef& farEnd, CPositionDef c, const CSimplificationPairList* list,
                                     bool outlineOnly) const
{
    return BestCutLine(*this, farEnd, c, PairListEnds{list}, outlineOnly, CutRule::kJoinAngles);
}

// angles must hold four values in radians. Both limits are inclusive and apply to whole degrees
// after truncation, so 150.8 would pass an upper limit of 150.
bool CContourPairing::JoinAnglesOK(const double* angles)
{
    int least = 0, most = 0;
    for (int k = 0; k < 4; ++k) {
        const int degrees = int(angles[k] * TO_DEGREES);
        least = k == 0 ? degrees : std::min(least, degrees);
        most = k == 0 ? degrees : std::max(most, degrees);
    }
    return least >= kMinJoinAngle && most <= kMaxJoinAngle;
}

// Tries only the first corner and adds at most one cut, so the order of wide decides which corner
// is served. If that corner finds no cut, the others are not tried.
bool CContourPairing::MatchRemainingWideCorners(const CPositionDef* wide, int count, CPositionDefList* first,
                                                CPositionDefList* second) const
{
    if (count <= 0)
        return false;
    CPositionDef farEnd;
    if (!GetBestCutLine(farEnd, wide[0], first, second, false))
        return false;
    Append(first, second, wide[0], farEnd);
    return true;
}

// Tries the corners one after the other. An accepted cut enters list before the next search, so
// its ends are already barred as far ends for later corners and the order of wide influences the
// result. list must not be null once a cut is found, although the search itself accepts null.
bool CContourPairing::MatchRemainingWideCorners(const CPositionDef* wide, int count,
                                                CSimplificationPairList* list) const
{
    bool appended = false;
    for (int i = 0; i < count; ++i) {
        CPositionDef farEnd;
        if (!GetBestCutLine(farEnd, wide[i], list, false))
            continue;
        list->items.push_back({wide[i], farEnd, kWideCornerJoinTag});
        appended = true;
    }
    return appended;
}

// Rates a cut by its symmetry against the two sides, its distance from the junction and its
// length. Cosines of 0.2 and -0.2 give 1 - 0.5 * 0.4 = 0.8; with step 10 and length 20, both below
// their caps, the result is 0.8 * 0.8 * 0.8 = 0.512. Beyond the caps, a longer walk or cut lowers
// the rating no further.
double CContourPairing::GetSkeletonMeasure(CPositionDef a, CPositionDef b, int step) const
{
    const CBaseMathVector d = Between(GetPoint(a, false), GetPoint(b, false));
    CBaseMathVector ta, tb;
    GetDirection(a, ta);
    GetDirection(b, tb);
    const double length = std::hypot(d.x, d.y);
    return (1 - 0.5 * std::fabs(d.VectorCosine(ta) - d.VectorCosine(tb))) *
           (50 - std::min(step, kMaxBranchWalk)) / 50.0 * (100 - std::min(length, kLongestSkeletonCut)) / 100.0;
}

bool CContourPairing::RemoveSkeletonIntersections(const CPositionDef* /*corners*/, int /*count*/,
                                                  CPositionDefList* first, CPositionDefList* second, int flag)
{
    // The skeleton has to be set up first, since the junctions and branches below are read from
    // it.
    SetupSkeletonData(nullptr);
    if (skeleton.intersections.empty())
        return false;
    // The value is not reset between junctions. One that is carried over did not beat
    // kSkeletonMeasure, or the function would have returned, so it cannot cause a cut of an
    // earlier junction to be added later.
    double best = -1;
    CPositionDef side1, side2;
    for (const CSkeletonIntersections& junction : skeleton.intersections) {
        if (!CheckSerifCondition2(&junction, !flag))
            continue;
        const int branches = junction.paths.GetCount();
        size_t total = 0;
        for (int e = 0; e < branches; ++e)
            total += junction.paths.data[e] ? junction.paths.data[e]->pointIndices.size() : 0;
        // Branches without nodes give no share to weigh: no cut here.
        if (total == 0)
            continue;
        for (int e = 0; e < branches; ++e) {
            const CSkeletonPaths* path = junction.paths.data[e];
            // The share is in whole percent, rounded down, so 3 of 40 nodes count as 7. A branch
            // below kMinBranchShare gets no cut but still counts as an obstacle in the crossing
            // test.
            if (!path || path->pointIndices.size() * 100 / total < size_t(kMinBranchShare))
                continue;
            const int size = int(path->pointIndices.size());
            // An end value of 1 means that the path begins at the junction; otherwise it is walked
            // from its back. Either way walk[0] is the node at the junction end.
            const bool fromFront = junction.pathEnds.data[e] == 1;
            std::vector<int> walk;
            if (fromFront) {
                for (auto it = path->pointIndices.begin(); it != path->pointIndices.end() && int(walk.size()) < kMaxBranchWalk; ++it)
                    walk.push_back(*it);
            } else {
                for (auto it = path->pointIndices.rbegin(); it != path->pointIndices.rend() && int(walk.size()) < kMaxBranchWalk; ++it)
                    walk.push_back(*it);
            }
            for (int k = 0; k < int(walk.size()); ++k) {
                const PointI at = junction.GetPointOnPath(0, walk[size_t(k)]);
                // The place of the same node counted from the front of the path. In a path of 12
                // nodes walked from the back, k = 0 is place 11 and k = 2 is place 9.
                const int q = fromFront ? k : size - 1 - k;
                const CBaseMathVector across = junction.GetDirectionOnPath(e, q).RotateVector(1, 0);
                CPositionDef a, b;
                if (GetIntersectPointsAlongDirection({double(at.x), double(at.y)}, across, a, b) != 3)
                    continue;
                const CBaseMathPoint pa = GetPoint(a, false), pb = GetPoint(b, false);
                bool crosses = false;
                // The branch being cut is left out, because the cut is drawn through one of its
                // nodes. Touching any other branch of the junction rules the cut out.
                for (int o = 0; o < branches && !crosses; ++o)
                    crosses = o != e && skeleton.LineCrossesPath(junction.pathIndices.data[o], pa, pb);
                if (crosses)
                    continue;
                // k counts the nodes walked from the junction, so of two otherwise equal cuts the
                // nearer one wins.
                const double m = GetSkeletonMeasure(a, b, k);
                if (m > best) {
                    best = m;
                    side1 = a;
                    side2 = b;
                }
            }
        }
        // The first junction with a good enough cut settles the call: one cut is added and the
        // remaining junctions are not examined.
        if (best > kSkeletonMeasure) {
            Append(first, second, side1, side2);
            return true;
        }
    }
    return false;
}

bool CContourPairing::GetArbitraryHoleCutLine(int hole, CPositionDef& holeEnd, CPositionDef& outlineEnd,
                                              CPositionDefList* first, CPositionDefList* second) const
{
    // JoinLengthOK is not asked in this form, so the length is bounded only through the reach in
    // the score.
    return HoleCutLine(*this, hole, holeEnd, outlineEnd, TwoListEnds{first, second}, false);
}

bool CContourPairing::GetArbitraryHoleCutLine(int hole, CPositionDef& holeEnd, CPositionDef& outlineEnd,
                                              const CSimplificationPairList* list) const
{
    // Here a pair has to pass JoinLengthOK as well, so this form can fail where the two-list form
    // finds a cut.
    return HoleCutLine(*this, hole, holeEnd, outlineEnd, PairListEnds{list}, true);
}

// Adds up the turn inside the sections on the way forward from from.t to to.t, wrapping past the
// last section. Both positions must lie on the contour of from, as to.contourIndex is not read. A
// contour index out of range or a contour without sections gives 0.
double CContourPairing::GetAngleOfTurnOverRange(CPositionDef from, CPositionDef to) const
{
    if (from.contourIndex < 0 || from.contourIndex >= GetContourCount())
        return 0;
    const CContour& c = contours[size_t(from.contourIndex)];
    const int n = c.sectionCount;
    if (n < 1)
        return 0;
    double sum = 0;
    auto ahead = [&] {
        // With n = 6, going from 4.5 to 1.25 gives -3.25, and adding n makes it 2.75 sections
        // ahead.
        const double d = to.t - from.t;
        return d < 0 ? d + n : d;
    };
    // Each step reaches the next section start; a full lap takes at most n + 1.
    for (int guard = 0; ahead() >= 1 && guard <= n + 1; ++guard) {
        // In that example the passes add the second half of section 4, then all of section 5 and
        // all of section 0.
        sum += c.sections[from.GetSection(n)].GetAngleChange(from.GetSectionPos(), 1);
        from.t = std::floor(from.t) + 1;
        from.CorrectToRange(n);
    }
    // What is left is less than one section ahead; in the example it is section 1 from 0 to 0.25.
    return sum + c.sections[from.GetSection(n)].GetAngleChange(from.GetSectionPos(), to.GetSectionPos());
}

} // namespace BaseMathFns
