// Thinning and verifying proposed cut lines, and the passes that cut a region into
// pieces: the six-stage cut-line search, one pass and the breadth-first driver.
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <vector>

namespace BaseMathFns {

namespace {

// Keeps cut line i of both lists where keep(i, first end, second end) holds.
template <class Keep> bool KeepCuts(CPositionDefList* first, CPositionDefList* second, Keep keep)
{
    bool removed = false;
    auto b = second->items.begin();
    int i = 0;
    // The index counts original positions and advances for removed cuts too, so keep can look
    // things up in an array built before the filtering. Both lists lose the same position, which
    // keeps the ends matched.
    for (auto a = first->items.begin(); a != first->items.end() && b != second->items.end(); ++i) {
        if (keep(i, *a, *b)) {
            ++a;
            ++b;
        } else {
            a = first->items.erase(a);
            b = second->items.erase(b);
            removed = true;
        }
    }
    return removed;
}

std::vector<CSimplificationPair> AsCuts(const CPositionDefPair* pairs, int count)
{
    std::vector<CSimplificationPair> cuts(size_t(std::max(count, 0)));
    for (int k = 0; k < count; ++k) {
        cuts[size_t(k)].endA = pairs[k].first;
        cuts[size_t(k)].endB = pairs[k].second;
    }
    return cuts;
}

double Distance(const CBaseMathPoint& a, const CBaseMathPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The two end lists as one list of whole cut lines, and back.
CSimplificationPairList AsPairList(const CPositionDefList* first, const CPositionDefList* second)
{
    CSimplificationPairList list;
    auto b = second->items.begin();
    // Stops at the shorter list, so an end without a partner is lost if the result is written
    // back.
    for (auto a = first->items.begin(); a != first->items.end() && b != second->items.end(); ++a, ++b)
        list.items.push_back({*a, *b, 0});
    return list;
}

void SetEndLists(const CSimplificationPairList& list, CPositionDefList* first, CPositionDefList* second)
{
    first->items.clear();
    second->items.clear();
    for (const CSimplificationPair& cut : list.items) {
        first->items.push_back(cut.endA);
        second->items.push_back(cut.endB);
    }
}

// Removes the cut lines flagged in drop, in list order.
void DropCuts(CSimplificationPairList* list, const std::vector<char>& drop)
{
    size_t i = 0;
    // Relies on remove_if visiting each cut once, in order. Cuts beyond the end of drop are kept,
    // so an empty drop removes nothing.
    list->items.remove_if([&](const CSimplificationPair&) { return i < drop.size() && drop[i++] != 0; });
}

} // namespace

int CContourPairing::ConstructTraversalLists(const CPositionDefPair* pairs, int count, CSectionBuildList* lists) const
{
    const std::vector<CSimplificationPair> cuts = AsCuts(pairs, count);
    return ConstructTraversalLists(cuts.data(), count, lists);
}

void CContourPairing::GetClosestPair(const CPositionDef& from, const CPositionDefPair* pairs, int count, int* pair,
                                     int* end) const
{
    const std::vector<CSimplificationPair> cuts = AsCuts(pairs, count);
    GetClosestPair(from, cuts.data(), count, pair, end);
}

// Drops cuts with both ends on one hole. Cuts between two outline points have index 0 at both ends
// and are kept.
void CContourPairing::TrimOutSameHoleCuts(CPositionDefList* first, CPositionDefList* second)
{
    KeepCuts(first, second, [](int, const CPositionDef& a, const CPositionDef& b) {
        return !(a.contourIndex > 0 && a.contourIndex == b.contourIndex);
    });
}

// Drops cuts that link two different holes; those within a single hole are left to
// TrimOutSameHoleCuts.
void CContourPairing::GetRidOfHoleHoleCuts(CPositionDefList* first, CPositionDefList* second)
{
    KeepCuts(first, second, [](int, const CPositionDef& a, const CPositionDef& b) {
        return !(a.contourIndex > 0 && b.contourIndex > 0 && a.contourIndex != b.contourIndex);
    });
}

// Removes cuts longer than the limit and returns true if any went, so true does not mean that all
// lengths passed. A cut of exactly the limit stays.
bool CContourPairing::CheckJoinPairLengths(CPositionDefList* first, CPositionDefList* second) const
{
    const double longest = GetMaxCutLength();
    return KeepCuts(first, second, [&](int, const CPositionDef& a, const CPositionDef& b) {
        return !(Distance(GetPoint(a, false), GetPoint(b, false)) > longest);
    });
}

void CContourPairing::RemovePairsTooCloseToContours(CPositionDefList* first, CPositionDefList* second) const
{
    KeepCuts(first, second, [&](int, const CPositionDef& ea, const CPositionDef& eb) {
        const CBaseMathPoint a = GetPoint(ea, false), b = GetPoint(eb, false);
        const double length = Distance(a, b);
        // Very short cuts are kept untested, as there would be little or nothing left between the
        // inset ends.
        if (length <= kShortCut)
            return true;
        const CBaseMathVector u{(b.x - a.x) / length, (b.y - a.y) / length};
        // Pulls both ends inward, since the cut touches the contours there and would otherwise
        // always measure as too close.
        const CBaseMathPoint a2{a.x + kCutEndInset * u.x, a.y + kCutEndInset * u.y};
        const CBaseMathPoint b2{b.x - kCutEndInset * u.x, b.y - kCutEndInset * u.y};
        double d = kContourClearance;
        for (int c = 0; c < GetContourCount(); ++c) {
            const double e = contours[size_t(c)].GetClosestPointToLine(a2, b2, kContourProbeCosine, nullptr, nullptr);
            // A negative result is no distance and must not lower the minimum.
            if (e >= 0)
                d = std::min(d, e);
        }
        return !(d < kMinContourClearance);
    });
}

// Measures along the contour both ways between the ends and judges the shorter part. A negative
// distance does not count as too little.
bool CContourPairing::CutsOffTooLittle(const CPositionDef& a, const CPositionDef& b) const
{
    const double d = std::min(GetBetweenContourDistance(a, b), GetBetweenContourDistance(b, a));
    return d >= 0 && d < kMinPieceOutline;
}

// Traces the pieces and flags the cut at which a piece with too little contour began; other cuts
// bordering that piece are not flagged for it. Cut lines do not count towards the length. An empty
// result means the trace failed, and callers then drop nothing.
std::vector<char> CContourPairing::CutsStartingShortPieces(const CSimplificationPair* cuts, int count) const
{
    std::vector<CSectionBuildList> lists(size_t(count) * 2);
    const int traced = ConstructTraversalLists(cuts, count, lists.data());
    if (traced <= 0)
        return {};
    std::vector<char> shortStart(size_t(count), 0);
    for (int i = 0; i < traced; ++i) {
        double along = 0;
        EstimateSectionBuildListLength(&lists[size_t(i)], &along);
        const int start = lists[size_t(i)].startPair;
        if (along < kMinPieceOutline && start >= 0 && start < count)
            shortStart[size_t(start)] = 1;
    }
    return shortStart;
}

bool CContourPairing::RemovePairsCausingShortSections(CPositionDefList* first, CPositionDefList* second) const
{
    const int count = std::min(first->GetCount(), second->GetCount());
    if (count == 0)
        return false;
    // A lone cut is judged directly by the contour distance between its ends, without a trace. If
    // it fails, both lists end up empty.
    if (count == 1) {
        if (CutsOffTooLittle(first->items.front(), second->items.front()))
            return KeepCuts(first, second, [](int, const CPositionDef&, const CPositionDef&) { return false; });
        return false;
    }
    std::unique_ptr<CPositionDefPair[]> pairs;
    const int n = FormPairsFromList(pairs, first, second);
    const std::vector<CSimplificationPair> cuts = AsCuts(pairs.get(), n);
    const std::vector<char> drop = CutsStartingShortPieces(cuts.data(), n);
    if (drop.empty())
        return false;
    return KeepCuts(first, second, [&](int i, const CPositionDef&, const CPositionDef&) { return drop[size_t(i)] == 0; });
}

// Where two cuts cross, the later one goes, so list order is priority. The scan restarts after
// each removal and ends because the list shrinks every time. If A crosses B and B crosses C, B is
// removed and C stays.
bool CContourPairing::VerifyNotCrossing(CSimplificationPairList* list) const
{
    bool removed = false;
    for (bool again = true; again;) {
        again = false;
        for (auto i = list->items.begin(); i != list->items.end() && !again; ++i) {
            const CBaseMathPoint a1 = GetPoint(i->endA, false), a2 = GetPoint(i->endB, false);
            for (auto k = std::next(i); k != list->items.end(); ++k) {
                if (LineIntersect(a1, a2, GetPoint(k->endA, false), GetPoint(k->endB, false), nullptr, nullptr,
                                  nullptr) != 1)
                    continue;
                list->items.erase(k);
                removed = again = true;
                break;
            }
        }
    }
    return removed;
}

bool CContourPairing::VerifyNotCrossing(CPositionDefList* first, CPositionDefList* second) const
{
    CSimplificationPairList cuts = AsPairList(first, second);
    if (!VerifyNotCrossing(&cuts))
        return false;
    SetEndLists(cuts, first, second);
    return true;
}

// Returns 1 if the list was fine, 2 if it was changed and 0 if a hole's needed cut could not be
// found. A hole with a single cut end is a dead end for the trace, which crosses back without
// following the hole, so such a hole gets a second cut here.
int CContourPairing::VerifyHoleCuts(CSimplificationPairList* list, bool pairListForm) const
{
    if (holeCount <= 0)
        return 1;
    bool seen = false;
    const int before = list->GetCount();
    // Keeps the first cut with both ends on holes and removes all later ones.
    list->items.remove_if([&](const CSimplificationPair& cut) {
        if (cut.endA.contourIndex <= 0 || cut.endB.contourIndex <= 0)
            return false;
        if (seen)
            return true;
        seen = true;
        return false;
    });
    int result = list->GetCount() != before ? 2 : 1;
    const int contourCount = holeCount + 1;
    std::vector<int> links(size_t(contourCount) * size_t(contourCount), 0);
    // Puts the smaller index first, so a cut counts the same whichever end is stored as endA.
    auto entry = [&](int i, int j) -> int& {
        return links[size_t(std::min(i, j)) * size_t(contourCount) + size_t(std::max(i, j))];
    };
    const auto known = [contourCount](int c) { return c >= 0 && c < contourCount; };
    for (const CSimplificationPair& cut : list->items)
        if (known(cut.endA.contourIndex) && known(cut.endB.contourIndex))
            ++entry(cut.endA.contourIndex, cut.endB.contourIndex);
    for (int j = 1; j <= holeCount; ++j) {
        int n = 0;
        for (int i = 0; i < contourCount; ++i)
            if (i != j)
                n += entry(i, j);
        // Holes with no cut are left alone; exactly one link calls for another. With cuts 0-1 and
        // 1-2, hole 1 has two links and hole 2 has one, so only hole 2 gets a new cut.
        if (n != 1)
            continue;
        CPositionDef holeEnd, outlineEnd;
        bool found = false;
        if (pairListForm) {
            found = GetArbitraryHoleCutLine(j, holeEnd, outlineEnd, list);
        } else {
            // The end lists are rebuilt for each hole so that the search also sees cuts added for
            // earlier holes.
            CPositionDefList first, second;
            SetEndLists(*list, &first, &second);
            found = GetArbitraryHoleCutLine(j, holeEnd, outlineEnd, &first, &second);
        }
        if (!found)
            return 0;
        list->items.push_back({outlineEnd, holeEnd, pairListForm ? kHoleCutJoinTag : 0});
        ++entry(0, j);
        result = 2;
    }
    return result;
}

int CContourPairing::VerifyCornerJoinsForHoles(CPositionDefList* first, CPositionDefList* second) const
{
    if (holeCount <= 0)
        return 1;
    CSimplificationPairList cuts = AsPairList(first, second);
    const int result = VerifyHoleCuts(&cuts, false);
    // Written back even when the result is 0, so the lists may have changed on failure too.
    SetEndLists(cuts, first, second);
    return result;
}

int CContourPairing::VerifyCornerJoinsForHoles(CSimplificationPairList* list, CPositionDef*, int, int) const
{
    return VerifyHoleCuts(list, true);
}

bool CContourPairing::CheckJoinPairLengths(CSimplificationPairList* list) const
{
    const int before = list->GetCount();
    list->items.remove_if([&](const CSimplificationPair& cut) { return !JoinLengthOK(cut.endA, cut.endB); });
    return list->GetCount() != before;
}

// Returns true when usable cuts remain. On false the list may still hold cuts, some of them
// already filtered, so callers must go by the result and not by the count.
bool CContourPairing::ApplyFinalPairFilter(CSimplificationPairList* list, CPositionDef*, int, int) const
{
    const int count = list->GetCount();
    if (count == 0)
        return false;
    if (count == 1) {
        if (CutsOffTooLittle(list->items.front().endA, list->items.front().endB))
            return false;
    } else {
        VerifyNotCrossing(list);
        if (VerifyCornerJoinsForHoles(list) == 0)
            return false;
        std::unique_ptr<CSimplificationPair[]> cuts;
        const int n = FormPairsFromList(cuts, list);
        DropCuts(list, CutsStartingShortPieces(cuts.get(), n));
        if (list->GetCount() == 0)
            return false;
    }
    // Checked again because dropping cuts can leave a hole with a single link, and cuts added for
    // holes may cross others.
    VerifyNotCrossing(list);
    return VerifyCornerJoinsForHoles(list) != 0;
}

// Tries the searches in a fixed order and returns the cuts of the first stage whose proposals
// survive the filters. Later stages run only when the earlier ones yield nothing usable.
int CContourPairing::GetSimplifyingPairs(std::unique_ptr<CPositionDefPair[]>& out)
{
    out.reset();
    if (GetContourCount() < 1)
        return 0;
    std::vector<CPositionDef> wide(size_t(std::max(1, GetTotalSectionCount())));
    const int w = GetSpecificCornerTypes(wide.data(), WideCornerCriteria);
    CPositionDefList first, second;
    for (int stage = 0; stage < kStageCount; ++stage) {
        // Cuts left over from a rejected stage must not mix with those of the next.
        first.items.clear();
        second.items.clear();
        bool found = false;
        switch (stage) {
        case 0:
            found = FindDoubleWideCornerJoins(wide.data(), w, &first, &second);
            break;
        case 1:
            found = FindWideUtilityJoins(wide.data(), w, &first, &second);
            break;
        case 2:
            found = FindElbowJoins(wide.data(), w, &first, &second);
            break;
        case 3:
            found = MatchRemainingWideCorners(wide.data(), w, &first, &second);
            break;
        case 4:
            found = RemoveSkeletonIntersections(nullptr, 0, &first, &second, 1);
            break;
        // The last resort is a cut from hole 1 to the outline; without holes there is nothing more
        // to try. If this cut passes the filters, VerifyCornerJoinsForHoles sees one link on the
        // hole and looks for the second.
        default: {
            CPositionDef holeEnd, outlineEnd;
            if (holeCount <= 0 || !GetArbitraryHoleCutLine(1, holeEnd, outlineEnd, &first, &second))
                return 0;
            first.items.push_back(holeEnd);
            second.items.push_back(outlineEnd);
            found = true;
        }
        }
        if (!found)
            continue;
        GetRidOfHoleHoleCuts(&first, &second);
        TrimOutSameHoleCuts(&first, &second);
        CheckJoinPairLengths(&first, &second);
        // The clearance test applies to the first stage's cuts alone.
        if (stage == 0)
            RemovePairsTooCloseToContours(&first, &second);
        RemovePairsCausingShortSections(&first, &second);
        if (first.GetCount() == 0)
            continue;
        VerifyNotCrossing(&first, &second);
        // A hole that cannot be given its second cut makes this stage fail, and the search moves
        // on.
        if (VerifyCornerJoinsForHoles(&first, &second) != 0)
            return FormPairsFromList(out, &first, &second);
    }
    return 0;
}

int CContourPairing::GetSimplifyingPairs(std::unique_ptr<CSimplificationPair[]>& out)
{
    out.reset();
    std::unique_ptr<CPositionDefPair[]> pairs;
    const int n = GetSimplifyingPairs(pairs);
    if (n <= 0)
        return 0;
    out = std::make_unique<CSimplificationPair[]>(size_t(n));
    for (int k = 0; k < n; ++k) {
        out[size_t(k)].endA = pairs[size_t(k)].first;
        out[size_t(k)].endB = pairs[size_t(k)].second;
    }
    return n;
}

// Runs one pass: find cuts, trace pieces, merge where possible, then part the overlapping
// sections. On failure out stays empty and count is 0.
bool CContourPairing::SimplifyOnce(std::unique_ptr<CContourPairing[]>& out, int& count)
{
    out.reset();
    count = 0;
    // The temporary polygons are set up before the cut search and freed after the last step, ahead
    // of the failure return, so both outcomes release them.
    SetupTempPolygons();
    std::unique_ptr<CSimplificationPair[]> cuts;
    const int n = GetSimplifyingPairs(cuts);
    std::unique_ptr<CContourPairing[]> pieces;
    int m = n > 0 ? GetSimplifiedPairings(cuts.get(), n, pieces) : 0;
    // Merging is tried only when this region had holes. It can lower the number of pieces, so m is
    // replaced.
    if (m > 0 && holeCount > 0) {
        std::unique_ptr<CContourPairing[]> joined;
        m = JoinAdjacentCouples(pieces.get(), m, joined);
        pieces = std::move(joined);
    }
    for (int i = 0; i < m; ++i) {
        pieces[size_t(i)].SeparateSharedSections(1.0, 1.0);
        pieces[size_t(i)].simplifyLevel = simplifyLevel + 1;
    }
    FreeTempPolygons();
    if (m <= 0)
        return false;
    out = std::move(pieces);
    count = m;
    return true;
}

// Cuts breadth first until each region reaches levelLimit or yields no more cuts, then returns
// copies. A region that cannot be cut at all comes back as a single copy of itself.
int CContourPairing::SimplifyNR2(std::unique_ptr<CContourPairing[]>& out, int levelLimit)
{
    out.reset();
    // GetSimplifiedPairings hands this pointer on to each piece, so pieces at every level refer to
    // the starting pairing, which has to outlive any use of it.
    rootPairing = this;
    std::deque<CContourPairing*> queue{this};
    std::vector<CContourPairing*> results;
    // Pieces stay alive until the results are copied out.
    std::vector<std::unique_ptr<CContourPairing[]>> made;
    while (!queue.empty()) {
        CContourPairing* p = queue.front();
        queue.pop_front();
        std::unique_ptr<CContourPairing[]> pieces;
        int k = 0;
        if (p->simplifyLevel < levelLimit && p->SimplifyOnce(pieces, k)) {
            // Pieces are queued last to first, which also sets their order in the results.
            for (int i = k - 1; i >= 0; --i)
                queue.push_back(&pieces[size_t(i)]);
            // Moving the owner does not move the array, so the pointers already queued stay valid.
            made.push_back(std::move(pieces));
        } else {
            results.push_back(p);
        }
    }
    out = std::make_unique<CContourPairing[]>(results.size());
    for (size_t i = 0; i < results.size(); ++i)
        out[i] = *results[i];
    return int(results.size());
}

} // namespace BaseMathFns
