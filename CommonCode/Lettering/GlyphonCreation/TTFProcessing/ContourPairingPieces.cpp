// Tracing the pieces that cut lines enclose, building their pairings and joining
// pieces that share a tagged section.
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace BaseMathFns {

namespace {

double Dot(const CBaseMathVector& a, const CBaseMathVector& b) { return a.x * b.x + a.y * b.y; }

// Index of the control point where the section ends. Any type other than curve or line gives 0, so
// its start and end are the same slot.
int EndIndex(const CContourSection& s)
{
    return s.sectionType == CContourSection::kCurve ? 2 : s.sectionType == CContourSection::kLine ? 1 : 0;
}

CBaseMathVector UnitTangent(const CContourSection& s, double t)
{
    CBaseMathVector v = s.GetDirectionOnSection(t);
    v.Normalize();
    return v;
}

const CPositionDef& EndOf(const CSimplificationPair& pair, int end) { return end == 0 ? pair.endA : pair.endB; }

} // namespace

// Pairs the lists by position and stops at the shorter one. The array is sized by the first list,
// so with unequal lists it can have unused entries at the tail; the returned count tells how many
// are filled.
int CContourPairing::FormPairsFromList(std::unique_ptr<CPositionDefPair[]>& out, const CPositionDefList* first,
                                       const CPositionDefList* second)
{
    out.reset();
    if (!first || !second)
        return 0;
    out = std::make_unique<CPositionDefPair[]>(size_t(first->GetCount()));
    int k = 0;
    auto b = second->items.begin();
    for (auto a = first->items.begin(); a != first->items.end() && b != second->items.end(); ++a, ++b, ++k)
        out[size_t(k)] = {*a, *b};
    return k;
}

// Measures from `from` in the direction of rising t, not the shorter way round. With a section
// count of 8 and from.t = 6, ends at 7 and 2 lie at 1 and 4, so the nearest is 7 and the farthest
// 2. Both outputs are -1 when no cut end lies on that contour, and either pointer may be null.
void CContourPairing::ScanCutEnds(const CPositionDef& from, const CSimplificationPair* pairs, int count,
                                  bool farthest, int* line, int* end) const
{
    int exactLine = -1, exactEnd = -1, bestLine = -1, bestEnd = -1;
    double best = farthest ? -1 : kFarDistance;
    const int contourCount = GetContourCount();
    const int n = from.contourIndex >= 0 && from.contourIndex < contourCount
                      ? contours[size_t(from.contourIndex)].sectionCount
                      : 0;
    for (int i = 0; i < count; ++i) {
        for (int e = 0; e < 2; ++e) {
            const CPositionDef& p = EndOf(pairs[i], e);
            // An end equal to the starting point would win every nearest search with distance 0,
            // so it is set aside and takes no part in the comparison.
            if (p == from) {
                exactLine = i;
                exactEnd = e;
                continue;
            }
            if (p.contourIndex != from.contourIndex)
                continue;
            double d = p.t - from.t;
            if (p.t < from.t)
                d += n;
            if (farthest ? d > best : d < best) {
                best = d;
                bestLine = i;
                bestEnd = e;
            }
        }
    }
    // The starting point itself is the answer when no other cut end lies on its contour. The
    // caller then gets a gap of 0.
    if (exactLine >= 0 && bestLine < 0) {
        bestLine = exactLine;
        bestEnd = exactEnd;
    }
    if (line)
        *line = bestLine;
    if (end)
        *end = bestEnd;
}

void CContourPairing::GetClosestPair(const CPositionDef& from, const CSimplificationPair* pairs, int count, int* line,
                                     int* end) const
{
    ScanCutEnds(from, pairs, count, false, line, end);
}

// Walks each piece forward along the contours, crosses every cut it meets, and stops on reaching
// the far end of the cut it began at. Up to two pieces can start at a cut, so lists needs room for
// 2 * count entries. The result is 0 if an end is invalid or a search finds nothing, and lists may
// then be partly filled. One outline cut between 0.5 and 2.5 gives two pieces, one from each end.
int CContourPairing::ConstructTraversalLists(const CSimplificationPair* pairs, int count,
                                             CSectionBuildList* lists) const
{
    if (!pairs || count <= 0 || !lists)
        return 0;
    const int contourCount = GetContourCount();
    for (int i = 0; i < count; ++i) {
        // A cut end off every contour would send the trace outside the lists.
        for (int e = 0; e < 2; ++e) {
            const CPositionDef& p = EndOf(pairs[i], e);
            if (p.contourIndex < 0 || p.contourIndex >= contourCount ||
                contours[size_t(p.contourIndex)].sectionCount < 1 || !std::isfinite(p.t))
                return 0;
        }
    }
    // One flag per cut end, at index 2 * cut + end. A set flag means an earlier trace already
    // walked away from that end, so starting there again would produce the same piece twice.
    std::vector<char> leftFrom(size_t(count) * 2, 0);
    int pieces = 0;
    auto append = [](CSectionBuildList& list, int type, const CPositionDef& from, const CPositionDef& to) {
        CSectionBuildBlocks block;
        block.blockType = type;
        block.direction = 1;
        block.start = from;
        block.end = to;
        list.Add(block);
    };
    for (int i = 0; i < count; ++i) {
        for (int e = 0; e < 2; ++e) {
            const CPositionDef& start = EndOf(pairs[i], e);
            // Pieces begin at outline ends alone; hole contours are reached by crossing cuts.
            if (leftFrom[size_t(i) * 2 + size_t(e)] || start.contourIndex != 0)
                continue;
            CSectionBuildList& list = lists[pieces];
            list.lastIndex = -1;
            list.startEnd = e;
            list.startPair = i;
            CPositionDef current = start;
            // The piece is complete when the walk arrives here, because the starting cut then
            // closes it.
            const CPositionDef stop = EndOf(pairs[i], 1 - e);
            int nextLine = -1, nextEnd = -1;
            GetClosestPair(current, pairs, count, &nextLine, &nextEnd);
            if (nextLine < 0)
                return 0;
            // The step limit ends a walk that never meets its stop point, which would otherwise
            // loop forever.
            for (int step = 0; step < kMaxTraceSteps; ++step) {
                const double t = current.t;
                const int n = contours[size_t(current.contourIndex)].sectionCount;
                // The next whole position strictly ahead: 2.25 gives 3, and so does 2. A walk
                // standing on a section boundary therefore still moves on.
                const double s = std::floor(t + 1);
                const CPositionDef& next = EndOf(pairs[nextLine], nextEnd);
                double gap = next.t - t;
                if (gap < 0)
                    gap += n;
                // The next cut end lies inside the current section or at its end, so the walk goes
                // there first. Otherwise it advances to the section boundary, which keeps every
                // contour block within one section, as GetSectionFromBuildBlock needs.
                if (gap <= s - t) {
                    // Skips a block of zero length when the walk already stands on the cut end.
                    if (next.t != t)
                        append(list, CSectionBuildBlocks::kAlongContour, current, next);
                    if (next == stop)
                        break;
                    const int otherEnd = 1 - nextEnd;
                    // Marks the end that the walk leaves after the crossing, not the one it
                    // arrived at. The arrival end still starts the piece on the other side of the
                    // cut.
                    leftFrom[size_t(nextLine) * 2 + size_t(otherEnd)] = 1;
                    const CPositionDef across = EndOf(pairs[nextLine], otherEnd);
                    append(list, CSectionBuildBlocks::kCutLine, next, across);
                    current = across;
                    // The search starts again from the landing point. If that is the sole cut end
                    // on its contour, it finds itself at gap 0 and the walk crosses straight back
                    // without following the contour.
                    GetClosestPair(current, pairs, count, &nextLine, &nextEnd);
                    if (nextLine < 0)
                        return 0;
                } else {
                    // Position n is the same point as 0, so the seam is stored as 0: with 4
                    // sections, walking on from 3.5 arrives at 0.
                    const CPositionDef moved(current.contourIndex, s >= n ? s - n : s);
                    append(list, CSectionBuildBlocks::kAlongContour, current, moved);
                    current = moved;
                }
            }
            append(list, CSectionBuildBlocks::kCutLine, stop, start);
            ++pieces;
        }
    }
    return pieces;
}

// Turns a build block into geometry: a straight line for a cut, a part of one section for a
// contour block. If a contour it needs is invalid, out is left as it was, so callers should pass a
// fresh section and check its type.
void CContourPairing::GetSectionFromBuildBlock(const CSectionBuildBlocks& block, CContourSection& out) const
{
    const int contourCount = GetContourCount();
    auto contourOf = [&](const CPositionDef& p) -> const CContour* {
        if (p.contourIndex < 0 || p.contourIndex >= contourCount || contours[size_t(p.contourIndex)].sectionCount < 1)
            return nullptr;
        return &contours[size_t(p.contourIndex)];
    };
    const CContour* c = contourOf(block.start);
    if (block.blockType == CSectionBuildBlocks::kCutLine) {
        const CContour* d = contourOf(block.end);
        if (!c || !d)
            return;
        out.sectionType = CContourSection::kLine;
        out.controlPoints[0] = c->sections[block.start.GetSection(c->sectionCount)].GetPointOnSection(
            block.start.GetSectionPos(), false);
        out.controlPoints[1] =
            d->sections[block.end.GetSection(d->sectionCount)].GetPointOnSection(block.end.GetSectionPos(), false);
        return;
    }
    if (!c)
        return;
    const int n = c->sectionCount;
    if (block.direction == 1) {
        const double s = std::floor(block.start.t);
        // Positions become relative to the section that holds the start. Start 2.25 and end 2.75
        // give the range 0.25 to 0.75 of section 2. An end wrapped to 0 is negative here and is
        // lifted by n: start 7.5, end 0 and n = 8 give 0.5 to 1 of section 7.
        double to = block.end.t - s;
        if (to < 0)
            to += n;
        c->sections[CPositionDef(0, s).GetSection(n)].SubdivideSection(out, block.start.t - s, to);
        return;
    }
    // For a backward block the end has the lower position, so it names the section. The part is
    // taken in forward order and then reversed. Start 3 and end 2.25 give 0.25 to 1 of section 2,
    // turned round.
    const double s = std::floor(block.end.t);
    double from = block.start.t - s;
    double to = block.end.t - s;
    if (from < 0)
        from += n;
    const double base = std::floor(std::min(from, to));
    from -= base;
    to -= base;
    c->sections[CPositionDef(0, s).GetSection(n)].SubdivideSection(out, std::min(from, to), std::max(from, to));
    out.Reverse();
}

// Returns the full length including cut lines, while contourPart receives the length without them.
// That second figure tells how much real contour a piece has.
double CContourPairing::EstimateSectionBuildListLength(const CSectionBuildList* list, double* contourPart) const
{
    if (contourPart)
        *contourPart = 0;
    double total = 0;
    if (!list)
        return 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        CContourSection section;
        GetSectionFromBuildBlock(list->data[i], section);
        // The block could not be turned into a section, so it adds nothing.
        if (section.sectionType == CContourSection::kNone)
            continue;
        const double length = section.GetSectionLength(0, 1);
        total += length;
        if (contourPart && list->data[i].blockType != CSectionBuildBlocks::kCutLine)
            *contourPart += length;
    }
    return total;
}

// Traces the pieces and builds a pairing for each, with the holes that lie inside it. Returns 0
// and leaves out empty if the trace fails.
int CContourPairing::GetSimplifiedPairings(const CSimplificationPair* pairs, int count,
                                           std::unique_ptr<CContourPairing[]>& out)
{
    out.reset();
    if (count <= 0 || !pairs)
        return 0;
    // Each cut has two ends and each end can start one piece, so this is the most the trace can
    // write.
    std::vector<CSectionBuildList> lists(size_t(count) * 2);
    const int traced = ConstructTraversalLists(pairs, count, lists.data());
    if (traced <= 0)
        return 0;
    std::vector<CContourPairing> pieces;
    pieces.reserve(size_t(traced));
    for (int i = 0; i < traced; ++i) {
        const CSectionBuildList& list = lists[size_t(i)];
        CContour outline;
        outline.AllocateSections(list.lastIndex + 3);
        for (int b = 0; b < list.GetCount(); ++b) {
            const CSectionBuildBlocks& block = list.data[b];
            CContourSection& section = outline.sections[b];
            GetSectionFromBuildBlock(block, section);
            if (section.tag < 0)
                section.tag = 0;
            // A section made from a cut takes that cut's joinTag, whichever way the piece runs
            // along it. The pieces on both sides thus carry the same tag on the shared section,
            // and JoinAdjacentCouples matches them by it.
            for (int k = 0; k < count; ++k) {
                const bool same = (pairs[k].endA == block.start && pairs[k].endB == block.end) ||
                                  (pairs[k].endA == block.end && pairs[k].endB == block.start);
                if (same) {
                    section.tag = pairs[k].joinTag;
                    break;
                }
            }
        }
        // The allocation has spare room, so the real number of sections is set explicitly.
        outline.sectionCount = list.GetCount();
        std::vector<int> inside;
        for (int h = 0; h < holeCount; ++h)
            if (outline.IsContourInsideContour(GetChild(h)))
                inside.push_back(h);
        CContourPairing& piece = pieces.emplace_back();
        // The contours have to be allocated before the outline and holes can be assigned into
        // them.
        piece.AllocateChildren(int(inside.size()));
        piece.GetParent() = outline;
        for (size_t h = 0; h < inside.size(); ++h)
            piece.GetChild(int(h)) = GetChild(inside[h]);
        piece.rootPairing = rootPairing;
        piece.ownerTag = ownerTag;
        // One level deeper than this pairing; SimplifyNR2 compares the level with its limit to
        // stop cutting.
        piece.simplifyLevel = simplifyLevel + 1;
    }
    out = std::make_unique<CContourPairing[]>(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        out[i] = pieces[i];
    return int(pieces.size());
}

// Merges pairs of hole-free pieces across a tagged section they share. A piece takes part in at
// most one merge per call. Merged pieces come first in out, followed by copies of the untouched
// ones.
int CContourPairing::JoinAdjacentCouples(const CContourPairing* pieces, int count,
                                         std::unique_ptr<CContourPairing[]>& out)
{
    out.reset();
    if (!pieces || count <= 0)
        return 0;
    struct Candidate {
        int i, j, a, b;
        bool opposite;
        bool struck = false;
    };
    // Every candidate is kept: a fixed store per pair would overflow when pieces share many sections.
    std::vector<Candidate> candidates;
    auto unitDirection = [](const CContourPairing& p, double t) {
        CPositionDef at(0, t);
        at.CorrectToRange(p.contours[0].sectionCount);
        CBaseMathVector v;
        p.GetDirection(at, v);
        v.Normalize();
        return v;
    };
    auto usable = [](const CContourPairing& p) {
        return p.holeCount == 0 && p.GetContourCount() > 0 && p.contours[0].sectionCount > 0;
    };
    for (int i = 0; i < count; ++i) {
        if (!usable(pieces[i]))
            continue;
        const CContour& oi = pieces[i].contours[0];
        for (int j = i + 1; j < count; ++j) {
            if (!usable(pieces[j]))
                continue;
            const CContour& oj = pieces[j].contours[0];
            for (int a = 0; a < oi.sectionCount; ++a) {
                const int tag = oi.sections[a].tag;
                if (tag != kJoinTagA && tag != kJoinTagB)
                    continue;
                for (int b = 0; b < oj.sectionCount; ++b) {
                    if (oj.sections[b].tag != tag)
                        continue;
                    // Looks a small step past the end and before the start of the shared section,
                    // to learn how each outline runs on either side of it.
                    const CBaseMathVector iAfter = unitDirection(pieces[i], a + 1 + kJoinProbe);
                    const CBaseMathVector iBefore = unitDirection(pieces[i], a - kJoinProbe);
                    const CBaseMathVector jAfter = unitDirection(pieces[j], b + 1 + kJoinProbe);
                    const CBaseMathVector jBefore = unitDirection(pieces[j], b - kJoinProbe);
                    bool opposite = false;
                    // Both pieces run the shared section the same way. Their neighbours must then
                    // point against each other at both ends, so that the outer edges carry on in
                    // line once the section is gone.
                    if (oi.sections[a] == oj.sections[b]) {
                        if (!(Dot(iAfter, jAfter) < -kSharedDirection && Dot(iBefore, jBefore) < -kSharedDirection))
                            continue;
                    } else {
                        CContourSection reversed = oj.sections[b];
                        reversed.Reverse();
                        if (!(oi.sections[a] == reversed))
                            continue;
                        // The section runs in opposite ways in the two pieces, so what follows it
                        // in one must continue what precedes it in the other, in nearly the same
                        // direction.
                        if (!(Dot(iAfter, jBefore) > kSharedDirection && Dot(jAfter, iBefore) > kSharedDirection))
                            continue;
                        opposite = true;
                    }
                    // Within each piece, the directions before and after the shared section must
                    // also differ enough. A dot product of kTurnBack or more rules the candidate
                    // out.
                    if (!(Dot(iAfter, iBefore) < kTurnBack && Dot(jAfter, jBefore) < kTurnBack))
                        continue;
                    candidates.push_back({i, j, a, b, opposite});
                }
            }
        }
    }
    std::vector<char> joined(size_t(count), 0);
    int kept = 0;
    for (size_t c = 0; c < candidates.size(); ++c) {
        Candidate& cand = candidates[c];
        if (cand.struck)
            continue;
        bool twice = false;
        // Two pieces that share several sections are not merged at all. A merge removes just one
        // shared section from each outline, so the others would stay in the result twice.
        for (size_t d = c + 1; d < candidates.size(); ++d) {
            Candidate& later = candidates[d];
            if ((later.i == cand.i && later.j == cand.j) || (later.i == cand.j && later.j == cand.i)) {
                later.struck = true;
                twice = true;
            }
        }
        // An earlier candidate has already used one of the pieces. The order of the list decides
        // which merge wins.
        if (twice || joined[size_t(cand.i)] || joined[size_t(cand.j)]) {
            cand.struck = true;
            continue;
        }
        joined[size_t(cand.i)] = joined[size_t(cand.j)] = 1;
        ++kept;
    }
    // Each merge turns two pieces into one: 5 pieces with 2 merges leave 3.
    const int total = count - kept;
    out = std::make_unique<CContourPairing[]>(size_t(total));
    int k = 0;
    for (const Candidate& cand : candidates)
        if (!cand.struck)
            pieces[cand.i].JoinToOtherPairing(cand.a, &pieces[cand.j], cand.b, cand.opposite, out[size_t(k++)]);
    for (int i = 0; i < count; ++i)
        if (!joined[size_t(i)])
            out[size_t(k++)] = pieces[i];
    return total;
}

// Builds one outline from two by leaving out the shared section of each and linking the rest. If
// either pairing has no usable outline, out is not changed.
void CContourPairing::JoinToOtherPairing(int section, const CContourPairing* other, int otherSection, bool opposite,
                                         CContourPairing& out) const
{
    if (!other || GetContourCount() < 1 || other->GetContourCount() < 1)
        return;
    const CContour& mine = contours[0];
    const CContour& theirs = other->contours[0];
    const int na = mine.sectionCount;
    const int nb = theirs.sectionCount;
    if (na < 1 || nb < 1)
        return;
    out.Cleanup();
    out.ownerTag = ownerTag;
    out.rootPairing = rootPairing;
    out.simplifyLevel = simplifyLevel;
    out.AllocateChildren(0);
    CContour& outline = out.GetParent();
    outline.AllocateSections(na + nb);
    int k = 0;
    // Starts just after the shared section and wraps round, so the chain ends where that section
    // began. The other outline has to continue from that point.
    for (int m = 1; m < na; ++m)
        outline.sections[k++] = mine.sections[(section + m) % na];
    for (int m = 1; m < nb; ++m) {
        // With opposite directions, the other outline's sections already follow on in their own
        // order. Otherwise they are taken backwards and each one is reversed, so that ends still
        // meet starts.
        if (opposite) {
            outline.sections[k++] = theirs.sections[(otherSection + m) % nb];
        } else {
            // The remainder of a negative number is negative in C++, so nb is added before the
            // second one: otherSection 0, m 1 and nb 4 give -1, then 3.
            CContourSection s = theirs.sections[((otherSection - m) % nb + nb) % nb];
            s.Reverse();
            outline.sections[k++] = s;
        }
    }
    // One section is dropped from each side: outlines of 4 and 5 sections give 7.
    outline.sectionCount = na + nb - 2;
    out.SetupSkeletonData(nullptr);
}

// Finds sections of one contour that lie on top of each other, in the same or the opposite
// direction, and moves them apart. AdjustEnds changes the contour in place, so later comparisons
// see the moved points.
void CContourPairing::SeparateSharedSections(double threshold, double /*unused*/)
{
    for (int c = 0; c < GetContourCount(); ++c) {
        const CContour& contour = contours[size_t(c)];
        const int m = contour.sectionCount;
        for (int i = 0; i < m; ++i) {
            for (int j = i + 1; j < m; ++j) {
                const CContourSection* sec = contour.sections;
                CContourSection reversed = sec[j];
                reversed.Reverse();
                if (!(sec[j] == sec[i]) && !(reversed == sec[i]))
                    continue;
                const CBaseMathPoint from = sec[i].GetPointOnSection(1, false);
                const CBaseMathPoint to = sec[i].GetPointOnSection(0, false);
                CBaseMathVector along{to.x - from.x, to.y - from.y};
                along.Normalize();
                // Tells how closely a neighbour of the section runs in line with it: 1 for
                // parallel, 0 for square. The better of the two neighbours counts, and the sign is
                // ignored.
                auto alongness = [&](int section) {
                    const int before = (section - 1 + m) % m;
                    const int after = (section + 1) % m;
                    return std::max(std::fabs(Dot(UnitTangent(sec[before], 1), along)),
                                    std::fabs(Dot(UnitTangent(sec[after], 0), along)));
                };
                // Both sections need a neighbour that is in line to at least the threshold; if
                // either falls short, the two are moved apart.
                if (std::min(alongness(i), alongness(j)) < threshold)
                    AdjustEnds(c, i, j, kSeparation, kSeparationAngle);
            }
        }
    }
}

// Shifts section i one way and section j the other by the same distance, so two coincident
// sections that are not neighbours end up twice that distance apart. Does nothing if an index is
// out of range.
void CContourPairing::AdjustEnds(int contour, int i, int j, double distance, int angle)
{
    if (contour < 0 || contour >= GetContourCount())
        return;
    CContour& c = contours[size_t(contour)];
    const int m = c.sectionCount;
    if (m < 1 || i < 0 || i >= m || j < 0 || j >= m)
        return;
    const CBaseMathPoint a = c.sections[i].GetPointOnSection(0, false);
    const CBaseMathPoint b = c.sections[i].GetPointOnSection(1, false);
    // The shift direction is the chord of section i turned by angle. It is computed once, before
    // anything moves, so both sections use the same vector.
    CBaseMathVector v = CBaseMathVector{b.x - a.x, b.y - a.y}.RotateVector(angle);
    v.Normalize();
    v.x *= distance;
    v.y *= distance;
    auto move = [&](int section, double sign) {
        // The neighbours' touching ends move with the section, and their indices wrap at the
        // contour's seam.
        CContourSection& before = c.sections[(section - 1 + m) % m];
        CContourSection& after = c.sections[(section + 1) % m];
        CContourSection& self = c.sections[section];
        const int beforeEnd = EndIndex(before);
        const int selfEnd = EndIndex(self);
        before.controlPoints[beforeEnd].x += sign * v.x;
        before.controlPoints[beforeEnd].y += sign * v.y;
        after.controlPoints[0].x += sign * v.x;
        after.controlPoints[0].y += sign * v.y;
        for (CBaseMathVector* o : {&before.controlOffsets[beforeEnd], &after.controlOffsets[0],
                                   &self.controlOffsets[0], &self.controlOffsets[selfEnd]}) {
            o->x += sign * v.x;
            o->y += sign * v.y;
        }
        // Copies the end points from the moved neighbours instead of shifting them separately, so
        // the outline stays joined at both ends.
        self.controlPoints[0] = before.controlPoints[beforeEnd];
        self.controlPoints[selfEnd] = after.controlPoints[0];
    };
    move(i, -1);
    move(j, 1);
}

} // namespace BaseMathFns
