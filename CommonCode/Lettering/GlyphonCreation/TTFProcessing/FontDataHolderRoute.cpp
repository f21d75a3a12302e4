// The sewing route through the pieces of one pairing: where to enter, in which order
// to visit the touching pieces, and where each piece must end for the next one; and
// the entry and exit searches of the nearest-point join.
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"

#include "Lettering/GlyphonCreation/TTEParams.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSoftware {

using BaseMathFns::CBaseMathVector;
using BaseMathFns::CSimpleStitchObject;
using BaseMathFns::GetTriArrayIndex;
using BaseMathFns::GetTriArraySize;

namespace {

// The square is enough for finding the nearest point and saves the root. Its values may be
// compared with other squared distances only.
double Distance2(const BaseMathFns::CBaseMathPoint& a, const BaseMathFns::CBaseMathPoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Builds a marker of one point. A route carries flag 0 on the marker at its start and flag 1 on
// the one at its end.
CSimpleStitchObject Marker(const BaseMathFns::CBaseMathPoint& at, int flag, int length)
{
    CSimpleStitchObject marker;
    marker.kind = CSimpleStitchObject::kTieMarker;
    marker.AddPoint(at);
    marker.markerFlag = flag;
    marker.markerLength = length;
    return marker;
}

// Points on the border count as inside.
bool InBox(const BaseMathFns::CBaseMathPoint& p, const BaseMathFns::CBaseMathPoint& min,
           const BaseMathFns::CBaseMathPoint& max)
{
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

} // namespace

// Appends the whole sewing route of one pairing to out and moves current to its end. It fixes the
// visiting order, jumps to the entry, then fills piece after piece, each up to the place where the
// next one is reached. On false, out and current are unchanged, but the pieces may already have
// been prepared.
bool CFontDataHolder::GetRouteThroughContours(CBaseMathPoint& current, CSimpleObjArray* out,
                                              CContourPairing* sourcePairing, CContourPairing* pieces, int n,
                                              int onlyPiece, CBaseMathPoint* startHint, CBaseMathPoint* endHint)
{
    // An onlyPiece of -1 stands for all pieces; any other value has to be a valid piece index.
    if (n <= 0 || !pieces || !out || onlyPiece < -1 || onlyPiece >= n)
        return false;
    for (int i = 0; i < n; ++i)
        pieces[i].SetupSkeletonForObjCreation(sourcePairing);
    // One slot per unordered pair of pieces. The tables keep the two points where a pair touches,
    // from which the crossing from piece to piece is worked out below.
    const size_t tableSize = size_t(GetTriArraySize(n));
    std::vector<CBaseMathPoint> pointsA(tableSize), pointsB(tableSize);
    GetDivivirivityData(pieces, n, nullptr, pointsA.data(), pointsB.data());

    BaseMathFns::CIntArrayEx order;
    CPositionDef entry, exit;
    // With a single chosen piece no search is needed: the route goes from its first to its third
    // stitching end, and the hints are not used.
    if (onlyPiece != -1) {
        CPositionDef ends[4];
        pieces[onlyPiece].DetermineStitchingEnds(ends[0], ends[1], ends[2], ends[3]);
        entry = ends[0];
        exit = ends[2];
        order.Add(onlyPiece);
    } else if (!GetVisitOrder(pieces, n, &order, nullptr, 0, &entry, &exit, startHint, endHint)) {
        return false;
    }
    if (order.GetCount() == 0)
        return false;

    const CContourPairing& first = pieces[order.data[0]];
    const CContourPairing& last = pieces[order.data[order.lastIndex]];
    const CBaseMathPoint S = first.GetPoint(entry, false);
    const CBaseMathPoint E = last.GetPoint(exit, false);

    // Built apart, so that a pairing of which nothing can be sewn leaves out and the
    // needle as they were.
    CSimpleObjArray route;
    CBaseMathPoint needle = current;
    CBaseMathPoint in = S;
    // The needle should go in on the skeleton, so the point of path 0 nearest to S is taken.
    // Without a skeleton the first control point of the outline serves, and failing that S itself.
    if (first.skeleton.pathCount > 0 && first.skeleton.pointCount > 0)
        in = first.skeleton.GetClosestPointOnPath(S, 0, kEntryPathSkip);
    else if (first.GetContourCount() > 0 && first.GetParent().sectionCount > 0)
        in = first.GetParent().sections[0].controlPoints[0];
    CSimpleStitchObject jump;
    jump.kind = CSimpleStitchObject::kJump;
    jump.AddPoint(needle);
    jump.AddPoint(in);
    route.Add(jump);
    needle = in;
    // Adding 0.5 before floor rounds to the nearest whole number: 7.4 gives 7 and 7.5 gives 8.
    // Both markers of the route use this length.
    const int markerLength = int(std::floor(kMarkerLengthShare * first.GetMinCutLength() + 0.5));
    route.Add(Marker(needle, 0, markerLength));

    // Prepared once per piece ahead of the route, since a piece may be visited several times. The
    // temporary polygons are set up around the two calls and freed whatever these return; if the
    // stitching ends fail, the cross points are not attempted.
    std::vector<bool> usable(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        CContourPairing& piece = pieces[i];
        CPositionDef* e = piece.stitchingEnds;
        piece.SetupTempPolygons();
        usable[size_t(i)] = piece.DetermineStitchingEnds(e[0], e[1], e[2], e[3]) &&
                            piece.SetupCrossPointsFromSkeleton(&piece.crossPointsA, &piece.crossPointsB);
        piece.FreeTempPolygons();
    }

    m_FilledPieceCount = 0;
    for (int j = 0; j <= order.lastIndex; ++j) {
        const int p = order.data[j];
        // An unusable piece is passed over and the needle stays where it was, so the next piece is
        // filled from there.
        if (!usable[size_t(p)])
            continue;
        const CContourPairing& piece = pieces[p];
        // True on each visit but the last to the same piece. In the order 0, 1, 0 the first visit
        // to 0 is a revisit, while the visit to 1 and the second one to 0 are final.
        const bool revisit = !order.IsLastOccurence(j);
        CBaseMathPoint target = E;
        if (j < order.lastIndex) {
            const int next = order.data[j + 1];
            // The underlay round ends on the piece the main route starts with: stay.
            if (next == p) {
                target = needle;
            } else {
                const size_t k = size_t(GetTriArrayIndex(p, next));
                // The crossing to the next piece is midway between the two touching points: (0, 0)
                // and (4, 2) give (2, 1).
                target = {(pointsA[k].x + pointsB[k].x) / 2, (pointsA[k].y + pointsB[k].y) / 2};
            }
        }
        // The target need not lie on this piece, so the nearest position on it is what the filling
        // heads for and where the needle ends up.
        const CPositionDef at = piece.GetClosestToPoint(target);
        if (piece.skeleton.pathCount < 1)
            continue;
        piece.FillWithStitchShapes(needle, &route, at, revisit, m_CommonData.m_JoinShortSections);
        needle = piece.GetPoint(at, false);
        ++m_FilledPieceCount;
    }
    // Nothing was sewn, so the method leaves before out or current is touched.
    if (m_FilledPieceCount == 0)
        return false;
    route.Add(Marker(needle, 1, markerLength));
    out->Add(&route);
    current = needle;
    return true;
}

// Finds the entry and exit positions and the order of visits between them. The pieces form a graph
// whose edges are touching pairs, and the router searches it. On success, order receives the
// underlay round, if one is wanted, followed by the main route.
bool CFontDataHolder::GetVisitOrder(CContourPairing* pieces, int n, IntArray* order,
                                    FontHelperStructures::OrderDirectives* directives, int directiveCount,
                                    CPositionDef* startPos, CPositionDef* endPos, CBaseMathPoint* startHint,
                                    CBaseMathPoint* endHint)
{
    if (!pieces || n < 1 || !order)
        return false;
    CBaseMathPoint min, max;
    GetBoundsOfMultiplePairings(pieces, n, min, max);
    // Scans all pieces and gives back the index of the nearest one, with the position on it in
    // pos. The comparison is strict, so the first of two equally near pieces wins.
    const auto closestToHint = [&](const CBaseMathPoint& hint, CPositionDef& pos) {
        int best = -1;
        double bestDistance = 0;
        for (int i = 0; i < n; ++i) {
            const CPositionDef at = pieces[i].GetClosestToPoint(hint);
            const double d = Distance2(pieces[i].GetPoint(at, false), hint);
            if (best < 0 || d < bestDistance) {
                best = i;
                bestDistance = d;
                pos = at;
            }
        }
        return best;
    };
    CPositionDef entry, exit;
    // Without hints the two ends come from mirrored lines across the common bounds: the entry's
    // line runs from (max.x, min.y) to (min.x, 0), the exit's from (min.x, min.y) to (max.x, 0).
    const int startPiece = startHint ? closestToHint(*startHint, entry)
                                     : GetContourPairingClosestToLineEnd({max.x, min.y}, {min.x, 0}, pieces, n, &entry);
    const int endPiece = endHint ? closestToHint(*endHint, exit)
                                 : GetContourPairingClosestToLineEnd({min.x, min.y}, {max.x, 0}, pieces, n, &exit);
    // Handed out ahead of the checks below, so these positions say nothing about success; the
    // return value does.
    if (startPos)
        *startPos = entry;
    if (endPos)
        *endPos = exit;
    if (startPiece < 0 || endPiece < 0)
        return false;

    std::unique_ptr<bool[]> flags(new bool[size_t(GetTriArraySize(n))]());
    GetDivivirivityData(pieces, n, flags.get(), nullptr, nullptr);
    // If some piece cannot be reached from the others, no route exists and the search is not
    // started.
    if (!IsDiviviredGraph(n, flags.get()))
        return false;

    // After a route of c visits the next search is limited to c - 1. If 7 visits are found, then
    // 5, and a search with limit 4 fails, the route with 5 stays in result. The repeated searches
    // use kShorterRouteRuns as their run limit.
    BaseMathFns::CSimpleRecurseRoute router;
    // The first route found, then shorter ones while they can be found.
    const auto search = [&](int from, int to, const FontHelperStructures::OrderDirectives* rules, int ruleCount,
                            IntArray& result) {
        bool found = false;
        int previous = 0;
        int lengthLimit = kNoLengthLimit;
        int runLimit = kNoRunLimit;
        for (;;) {
            IntArray route;
            if (!router.SimpleRecurseRoute2(&route, from, to, n, flags.get(), rules, ruleCount, lengthLimit, runLimit))
                break;
            const int c = route.GetCount();
            result.Copy(route);
            if (found && c >= previous)
                break;
            found = true;
            previous = c;
            lengthLimit = c - 1;
            runLimit = kShorterRouteRuns;
        }
        return found;
    };
    IntArray underlay, main;
    // Either of the two lowest flag bits asks for an underlay round, which starts and ends on the
    // start piece. The main route begins there too, so this piece stands twice in a row in order,
    // a case GetRouteThroughContours handles by staying in place.
    if ((m_CommonData.m_SatinUnderlayFlags & 3u) != 0 && !search(startPiece, startPiece, nullptr, 0, underlay))
        return false;
    if (!search(startPiece, endPiece, directives, directiveCount, main))
        return false;
    // Appended after both searches have succeeded; entries already in order stay in front.
    order->Add(&underlay);
    order->Add(&main);
    return true;
}

// Tests each unordered pair once and fills whichever tables are given; any of the three may be
// null. A piece does not count as touching itself.
void CFontDataHolder::GetDivivirivityData(const CContourPairing* pieces, int n, bool* flags, CBaseMathPoint* pointsA,
                                          CBaseMathPoint* pointsB) const
{
    for (int i = 0; i < n; ++i) {
        if (flags)
            flags[GetTriArrayIndex(i, i)] = false;
        for (int j = i + 1; j < n; ++j) {
            const int k = GetTriArrayIndex(i, j);
            const bool touching =
                pieces[i].IsDiviviredTo(&pieces[j], pointsA ? &pointsA[k] : nullptr, pointsB ? &pointsB[k] : nullptr);
            if (flags)
                flags[k] = touching;
        }
    }
}

// Tells whether two pieces touch directly or through a chain of others. Missing flags or an index
// out of range give false, and a piece is connected to itself, because the search starts on its
// target.
bool CFontDataHolder::IsDivivired(int from, int to, int n, const bool* flags) const
{
    if (!flags || from < 0 || to < 0 || from >= n || to >= n)
        return false;
    if (flags[GetTriArrayIndex(from, to)])
        return true;
    // Depth is limited to 2 * n, so the search stays within these 2 * n + 1 entries.
    std::vector<int> path(size_t(2 * n) + 1, -1);
    path[0] = from;
    unsigned int runs = 0;
    try {
        // A search that runs too long ends by exception and is reported as not connected.
        return RecurseFindPath(path.data(), to, n, flags, 1, 2 * n, runs);
    } catch (const TooManyRunException& e) {
        (void)e.what();
        return false;
    }
}

// Testing consecutive indexes is enough, since connection carries over: 0 with 1, 1 with 2 and 2
// with 3 joins four pieces in three tests. With one piece or none the result is true.
bool CFontDataHolder::IsDiviviredGraph(int n, const bool* flags) const
{
    for (int i = 0; i + 1 < n; ++i)
        if (!IsDivivired(i, i + 1, n, flags))
            return false;
    return true;
}

// Depth-first search. The first depth entries of path are the chain so far, and the last of them
// is extended by each touching piece not yet in the chain. The slot at depth is simply overwritten
// by the next candidate, so a dead end needs no undoing.
bool CFontDataHolder::RecurseFindPath(int* path, int target, int n, const bool* flags, int depth, int maxDepth,
                                      unsigned int& runs) const
{
    const int last = path[depth - 1];
    if (last == target)
        return true;
    if (depth >= maxDepth)
        return false;
    // A piece is barred just from the current chain and can be tried again through another, so the
    // work may grow very fast with n. The counter is shared by the whole search and puts a ceiling
    // on it.
    if (runs > kMaxPathRuns)
        throw TooManyRunException();
    for (int i = 0; i < n; ++i) {
        if (!flags[GetTriArrayIndex(last, i)] || std::find(path, path + depth, i) != path + depth)
            continue;
        if (i == target)
            return true;
        path[depth] = i;
        ++runs;
        if (RecurseFindPath(path, target, n, flags, depth + 1, maxDepth, runs))
            return true;
    }
    return false;
}

// Returns the pairing whose outline, projected onto the line from a to b, gives the smallest along
// value, or -1 if no value is below kLineEndLimit. Its position goes to pos, which is left alone
// when nothing is found.
int CFontDataHolder::GetContourPairingClosestToLineEnd(CBaseMathPoint a, CBaseMathPoint b, CContourPairing* pairings,
                                                       int n, CPositionDef* pos) const
{
    // Becomes a vector at right angles to the line, kLineEndProbe long. Laid through a sample in
    // both directions, it crosses the line at the foot of that sample.
    CBaseMathVector d{b.x - a.x, b.y - a.y};
    d.Normalize();
    d = d.RotateVector(90);
    d.x *= kLineEndProbe;
    d.y *= kLineEndProbe;
    double best = kLineEndLimit;
    int result = -1;
    for (int i = 0; i < n; ++i) {
        const CContourPairing& pairing = pairings[i];
        if (pairing.GetContourCount() < 1)
            continue;
        const CContour& outline = pairing.GetParent();
        for (int k = 0; k < outline.sectionCount; ++k)
            for (int s = 0; s < kLineEndSamples; ++s) {
                // Stays below 1, so the end of a section is sampled as the start of the one after
                // it.
                const double t = double(s) / kLineEndSamples;
                const CBaseMathPoint q = outline.sections[k].GetPointOnSection(t, false);
                double along = 0, across = 0;
                CBaseMathPoint crossing;
                if (LineIntersect(b, a, {q.x + d.x, q.y + d.y}, {q.x - d.x, q.y - d.y}, &crossing, &along, &across) >
                        0 &&
                    along < best) {
                    best = along;
                    result = i;
                    // Section and share are packed into one number: half way along section 3 is
                    // 3.5. The contour is 0, as the samples come from the outline.
                    if (pos)
                        *pos = CPositionDef(0, k + t);
                }
            }
    }
    return result;
}

// The first pairing sets the bounds and the others widen them. With n = 0, min and max are left as
// they came in.
void CFontDataHolder::GetBoundsOfMultiplePairings(CContourPairing* pairings, int n, CBaseMathPoint& min,
                                                  CBaseMathPoint& max) const
{
    for (int i = 0; i < n; ++i) {
        CBaseMathPoint lo, hi;
        pairings[i].GetContourPairingBounds(lo, hi);
        if (i == 0) {
            min = lo;
            max = hi;
            continue;
        }
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y)};
    }
}

// Looks for the place where the line first cuts a pairing and takes the cut with the smallest
// squared distance. A real cut replaces any fallback, and once there is one, pairings the line
// misses no longer count. Without pairings the result is (0, 0) and pairingIndex is not written.
CFontDataHolder::CBaseMathPoint CFontDataHolder::GetStartEndPosition(const CBaseMathPoint& linePoint,
                                                                     const CBaseMathVector& lineVector,
                                                                     const CBaseMathPoint& fallbackPoint,
                                                                     int& pairingIndex) const
{
    CBaseMathPoint result{0, 0};
    bool cutTaken = false;
    double best = 0;
    for (int i = 0; i < m_NumPairings; ++i) {
        const CContourPairing& pairing = m_Pairings[size_t(i)];
        CBaseMathPoint hit;
        double d2 = 0;
        if (pairing.GetFirstLineCut(linePoint, lineVector, &hit, &d2)) {
            if (!cutTaken || d2 < best) {
                result = hit;
                pairingIndex = i;
                best = d2;
                cutTaken = true;
            }
        } else if (!cutTaken) {
            result = pairing.GetPoint(pairing.GetClosestToPoint(fallbackPoint), false);
            pairingIndex = i;
            best = Distance2(result, fallbackPoint) + lineVector.x * lineVector.x + lineVector.y * lineVector.y;
        }
    }
    return result;
}

// Sends one probe line in from the left for the entry and one from the right for the exit, and
// reports where they meet the pairings. If order is given, it also gets the sewing sequence. Each
// output pointer may be null.
void CFontDataHolder::GetNPStartEnd(const CTTEParams* params, CBaseMathPoint* start, CBaseMathPoint* end,
                                    std::list<int>* order)
{
    // Both ends are low unless the nearest-point join says otherwise. JoinPosition0 keeps both
    // low, JoinPosition2 just the entry and JoinPosition3 just the exit; any other position makes
    // both high.
    bool entryLow = true, exitLow = true;
    if (params && params->m_JoinType == CTTEParams::JoinNearestPoint) {
        const int position = params->m_JoinTypePosition;
        entryLow = position == CTTEParams::JoinPosition0 || position == CTTEParams::JoinPosition2;
        exitLow = position == CTTEParams::JoinPosition0 || position == CTTEParams::JoinPosition3;
    }
    double y0 = 0;
    for (int i = 0; i < m_NumPairings; ++i) {
        CBaseMathPoint lo, hi;
        m_Pairings[size_t(i)].GetContourPairingBounds(lo, hi);
        y0 = i == 0 ? lo.y : std::min(y0, lo.y);
    }
    const double high = kHighProbeShare * y0;
    int entryPairing = -1, exitPairing = -1;
    double h = entryLow ? kLowProbeShare * y0 : high;
    // Starts at -kProbeReach and spans twice that reach, so it ends at +kProbeReach. The exit
    // probe has the opposite vector, which makes the first cut the rightmost one.
    CBaseMathPoint r = GetStartEndPosition({-kProbeReach, h}, {2 * kProbeReach, 0}, {0, h}, entryPairing);
    // The probe supplies x alone; y is set to 0 or to the high level, not to the height of the
    // probe's cut.
    if (start)
        *start = {r.x, entryLow ? 0 : high};
    h = exitLow ? kLowProbeShare * y0 : high;
    r = GetStartEndPosition({kProbeReach, h}, {-2 * kProbeReach, 0}, {double(m_CommonData.m_AdvanceWidth), h},
                            exitPairing);
    if (end)
        *end = {r.x, exitLow ? 0 : high};
    if (!order)
        return;
    // The entry pairing goes to the front, the exit pairing to the back and the rest keep their
    // order. For four pairings with entry 2 and exit 0 this gives 2, 1, 3, 0. If both are 2, it is
    // placed once, at the front: 2, 0, 1, 3.
    for (int i = 0; i < m_NumPairings; ++i)
        if (i != entryPairing && i != exitPairing)
            order->push_back(i);
    if (entryPairing != -1)
        order->push_front(entryPairing);
    if (exitPairing != -1 && exitPairing != entryPairing)
        order->push_back(exitPairing);
}

// Moves the point in +x to the nearest skeleton point on about the same level, within the largest
// cut length of the piece; y stays. It needs the pieces from GetSimplified and returns without a
// change if there are none for this pairing.
void CFontDataHolder::OffsetStartPos(CBaseMathPoint& point, int pairingIndex)
{
    if (pairingIndex < 0 || pairingIndex >= std::min(m_NumPairings, m_NumSimplifiedArrays) ||
        !m_SimplifiedPairings || !m_NumSimplifiedPairings)
        return;
    const CContourPairing* pieces = m_SimplifiedPairings[size_t(pairingIndex)].get();
    bool found = false;
    double bestDx = 0, bestX = point.x;
    for (int k = 0; pieces && k < m_NumSimplifiedPairings[size_t(pairingIndex)]; ++k) {
        const CContourPairing& piece = pieces[k];
        if (piece.skeleton.pathCount < 1)
            continue;
        const double reach = piece.GetMaxCutLength();
        for (const int index : piece.skeleton.paths[0].pointIndices) {
            const CommonTypes::PointI& p = piece.skeleton.points[size_t(index)];
            const double dx = p.x - point.x;
            // Distances are taken from the original x, as point is written after the search. With
            // x = 10, level skeleton points at 14 and 12 and a reach of 6, the result is 12.
            if (std::fabs(point.y - p.y) < kLevelTolerance && dx > 0 && dx < reach && (!found || dx < bestDx)) {
                found = true;
                bestDx = dx;
                bestX = p.x;
            }
        }
    }
    point.x = bestX;
}

// Walks the line between the two box centres in kBoxSteps equal steps. The exit is the last step
// still inside the first box, the entry the first step inside the second. With boxes from x = 0 to
// 10 and 20 to 30 and, say, ten steps, the steps fall on 5, 7, 9 and so on: the exit is 9 and the
// entry 21.
void CFontDataHolder::GetTwoRectangleClosestPoints(CBaseMathPoint min1, CBaseMathPoint max1, CBaseMathPoint min2,
                                                   CBaseMathPoint max2, CBaseMathPoint& exitPoint,
                                                   CBaseMathPoint& entryPoint)
{
    const CBaseMathPoint c1{(min1.x + max1.x) / 2, (min1.y + max1.y) / 2};
    const CBaseMathPoint c2{(min2.x + max2.x) / 2, (min2.y + max2.y) / 2};
    const CBaseMathVector v{c2.x - c1.x, c2.y - c1.y};
    const auto along = [&](int k) {
        const double f = double(k) / kBoxSteps;
        return CBaseMathPoint{c1.x + f * v.x, c1.y + f * v.y};
    };
    // Runs backwards to find the last step inside. Step 0 is the centre of the first box, so the
    // search ends there at the latest when min1 does not exceed max1.
    for (int k = kBoxSteps; k >= 0; --k)
        if (InBox(along(k), min1, max1)) {
            exitPoint = along(k);
            break;
        }
    for (int k = 0; k <= kBoxSteps; ++k)
        if (InBox(along(k), min2, max2)) {
            entryPoint = along(k);
            break;
        }
}

} // namespace QorSoftware
