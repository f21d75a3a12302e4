/*
 * Fills a glyph column between the two matched sides of outline contour 0 with stitch pieces.
 * FillWithStitchShapes decides whether the path enters and leaves on a side or an edge, adds the
 * connecting runs and asks AddFillShapes for the fill. There GetFillSides marches along both sides
 * in step, OptimizeFillSides drops tiny steps, and OptimizeShortObjects can merge short pieces
 * before points are computed. Positions are cyclic parameters modulo the section count, so side A
 * grows while side B shrinks and differences must be wrapped. The two side lists are parallel:
 * entry i of one pairs with entry i of the other.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace BaseMathFns {

namespace {

// Three parts per curved side mean 4 positions on it, and 8 points for the two sides of a piece.
constexpr int kPiecesPerCurvedSide = 3;

// Exact comparison without tolerance; it serves to suppress zero-length runs, so points that
// differ by rounding still get one.
bool Same(const CBaseMathPoint& a, const CBaseMathPoint& b) { return a.x == b.x && a.y == b.y; }

CSimpleStitchObject StraightRun(const CBaseMathPoint& from, const CBaseMathPoint& to)
{
    CSimpleStitchObject run;
    run.kind = CSimpleStitchObject::kRunningLine;
    run.AddPoint(from);
    run.AddPoint(to);
    return run;
}

// Distance travelled from `from` to `to` in growing t, across the seam if needed: with n = 8, from
// 7.5 to 0.5 gives -7 + 8 = 1.
double Forward(double from, double to, int n)
{
    const double d = to - from;
    return d < 0 ? d + n : d;
}

// The same distance in shrinking t: with n = 8, from 0.5 to 7.5 gives -7 + 8 = 1.
double Backward(double from, double to, int n)
{
    const double d = from - to;
    return d < 0 ? d + n : d;
}

// Needed wherever a span is added to a start, since 7.5 + 1 on 8 sections runs past the seam.
double Wrapped(double t, int n)
{
    CPositionDef p(0, t);
    p.CorrectToRange(n);
    return p.t;
}

// Joints sit at integer t, and the distance is measured from the integer below.
bool OnSectionJoint(double t, double tolerance) { return t - std::floor(t) < tolerance; }

} // namespace

std::vector<double> CContourPairing::GetSmoothBoundaries() const
{
    if (OutlineSectionCount() < 1)
        return {};
    // Counted first: a contour of many short groups needs more room than a fixed buffer.
    CContour& outline = contours[0];
    // The clamp on the next line keeps a negative count from turning into a huge size_t. Both
    // calls must use the same angle, or the second could write a different number of values than
    // was counted.
    const int count = outline.GroupSectionsBySmoothness(nullptr, kSmoothGroupAngle);
    std::vector<double> boundaries(size_t(std::max(count, 0)));
    if (count > 0)
        outline.GroupSectionsBySmoothness(boundaries.data(), kSmoothGroupAngle);
    return boundaries;
}

// `c` is both input and output: it holds the current point and is moved to wherever the added
// stitches end, so calls can be chained. With no output or no outline sections it is left
// untouched.
void CContourPairing::FillWithStitchShapes(CBaseMathPoint& c, CSimpleObjArray* out, const CPositionDef& x,
                                           bool travelOnly, bool merge) const
{
    if (!out || OutlineSectionCount() < 1)
        return;
    // Moves `c` to the target, adding a run only if it isn't there already.
    const auto travel = [&](const CBaseMathPoint& target) {
        if (!Same(c, target))
            DoRunFromPointToPoint(out, c, target, false);
        c = target;
    };
    if (travelOnly) {
        travel(GetPoint(x, false));
        return;
    }
    // Indexed as 2 * edge + side. A classification of 0 or 1 is a side; -2 and -1 are edges 0 and
    // 1, hence the e + 2 below.
    const CPositionDef* ends = stitchingEnds;
    const int e = GetPositionOnCrossPoints(GetClosestToPoint(c), &crossPointsA, &crossPointsB);
    const int t = GetPositionOnCrossPoints(x, &crossPointsA, &crossPointsB);
    const CBaseMathPoint T = GetPoint(x, true);
    if (e < 0 && t >= 0) {
        // In on an edge, out on a side: up to the exit from the entry edge, then back
        // to it from the far edge.
        const CPositionDef& E1 = ends[2 * (e + 2) + t];
        // -e - 1 picks the edge opposite the entry: for e = -1, E1 is ends[2 + t] and E2 is
        // ends[t], both on the exit's side.
        const CPositionDef& E2 = ends[2 * (-e - 1) + t];
        if (!Same(c, T))
            out->Add(StraightRun(c, T));
        // The first flag goes with this half and the last flag with the half below, so the two
        // calls together are marked as one column.
        AddFillShapes(out, E1, x, merge, CSimpleStitchObject::kFirstOfColumn, 0);
        c = T;
        const CBaseMathPoint P2 = GetPoint(E2, true);
        DoRunFromPointToPoint(out, c, P2, false);
        c = P2;
        AddFillShapes(out, E2, x, merge, 0, CSimpleStitchObject::kLastOfColumn);
        c = T;
    } else if (t < 0 && (e >= 0 || e == t)) {
        // Out on an edge: the whole column from the opposite edge.
        const int s = e >= 0 ? e : e + 2;
        // 1 - s starts on the side across from the entry, and -t - 1 selects the edge opposite the
        // exit: t = -1 with s = 0 gives ends[1].
        const CPositionDef& E = ends[(1 - s) + 2 * (-t - 1)];
        travel(GetPoint(E, true));
        AddFillShapes(out, E, x, merge, 0, CSimpleStitchObject::kLastOfColumn);
        c = T;
    } else if (e < 0 && t < 0) {
        // From one edge to the other.
        const CPositionDef& E = ends[2 * (e + 2)];
        if (!Same(c, T))
            out->Add(StraightRun(c, T));
        AddFillShapes(out, E, x, merge, CSimpleStitchObject::kFirstOfColumn, CSimpleStitchObject::kLastOfColumn);
        c = T;
    } else {
        // In and out on sides: from each edge up to the exit.
        const CPositionDef& E = ends[t];
        // An exit lying exactly on this corner leaves nothing to fill on that side of it, so the
        // travel is skipped too.
        if (E.t != x.t) {
            travel(GetPoint(E, true));
            AddFillShapes(out, E, x, merge, 0, 0);
            c = T;
        }
        const CPositionDef& F = ends[2 + t];
        if (F.t == x.t)
            return;
        travel(GetPoint(F, false));
        AddFillShapes(out, F, x, merge, 0, CSimpleStitchObject::kLastOfColumn);
        c = T;
    }
}

// Appends the pieces between two positions and returns whether anything was added. Equal positions
// add nothing, and neither do lists that shrink to a single pair, since n pairs make n - 1 pieces.
// The flags go to the first and last column pieces of this call only.
bool CContourPairing::AddFillShapes(CSimpleObjArray* out, const CPositionDef& from, const CPositionDef& to, bool merge,
                                    int firstFlags, int lastFlags) const
{
    const int n = OutlineSectionCount();
    if (!out || n < 1 || from == to)
        return false;
    const int before = out->GetCount();
    COptimizedArray<double> listA, listB;
    const bool reversed = GetFillSides(from, to, &listA, &listB);
    OptimizeFillSides(&listA, &listB, !reversed);
    // If A ends exactly at `to`, it becomes the secondary side. The secondary side's end is the
    // last point of a piece, so the fill then finishes at the exit, where the caller sets its
    // current point.
    const bool aEndsElsewhere = listA.lastIndex >= 0 && listA.data[listA.lastIndex] != to.t;
    const COptimizedArray<double>& primary = aEndsElsewhere ? listA : listB;
    const COptimizedArray<double>& secondary = aEndsElsewhere ? listB : listA;
    const bool backward = aEndsElsewhere ? reversed : !reversed;
    const CContour& outline = contours[0];

    CSimpleObjArray work;
    const int pieces = std::min(primary.lastIndex, secondary.lastIndex);
    for (int i = 0; i < pieces; ++i) {
        const double p0 = primary.data[i], p1 = primary.data[i + 1];
        const double q0 = secondary.data[i], q1 = secondary.data[i + 1];
        double span0 = p1 - p0, span1 = q1 - q0;
        double from0 = p0, to0 = p1, from1 = q1, to1 = q0;
        // Spans are signed: one side must be positive and the other negative. With n = 8, a
        // primary going 7.5 to 0.5 gets -7 + 8 = 1, and a secondary going 0.25 to 7.75 gets 7.5 -
        // 8 = -0.5.
        if (!backward) {
            if (span0 < 0)
                span0 += n;
            if (q0 < q1)
                span1 -= n;
        } else {
            if (p0 < p1)
                span0 -= n;
            if (span1 < 0)
                span1 += n;
            // The curve test takes its bounds in growing t. Running backward makes the primary
            // side the shrinking one, so both pairs of bounds flip.
            std::swap(from0, to0);
            std::swap(from1, to1);
        }
        CSimpleStitchObject piece;
        piece.sideStraight[0] = !outline.AnySectionsCurvesInRange(from0, to0);
        piece.sideStraight[1] = !outline.AnySectionsCurvesInRange(from1, to1);
        piece.kind = piece.sideStraight[0] && piece.sideStraight[1] ? CSimpleStitchObject::kColumnPiece
                                                                     : CSimpleStitchObject::kCurvedColumnPiece;
        piece.sideStart[0] = p0;
        piece.sideStart[1] = q0;
        piece.sideSpan[0] = span0;
        piece.sideSpan[1] = span1;
        work.Add(piece);
    }
    // Has to come before the points are built, because merging changes only the spans.
    if (merge)
        OptimizeShortObjects(work);

    const auto pointAt = [&](double t) { return GetPoint(CPositionDef(0, Wrapped(t, n)), true); };
    for (int w = 0; w < work.GetCount(); ++w) {
        CSimpleStitchObject& piece = work[w];
        // Point order is start of side 0, start of side 1, then both ends. The hand-over of end
        // lines further down relies on the first two and last two points being such cross lines.
        if (piece.kind == CSimpleStitchObject::kColumnPiece) {
            piece.AddPoint(pointAt(piece.sideStart[0]));
            piece.AddPoint(pointAt(piece.sideStart[1]));
            piece.AddPoint(pointAt(piece.sideStart[0] + piece.sideSpan[0]));
            piece.AddPoint(pointAt(piece.sideStart[1] + piece.sideSpan[1]));
            continue;
        }
        CBaseMathPoint slots[2 * (kPiecesPerCurvedSide + 1)];
        for (int side = 0; side < 2; ++side) {
            const double start = piece.sideStart[side], span = piece.sideSpan[side];
            // Subdivision runs from the lower parameter upward. Its upper bound may exceed n, so
            // pointAt wraps each result.
            const double lo = span >= 0 ? start : start + span;
            double positions[kPiecesPerCurvedSide + 1];
            outline.SubdivideTimeGapByDistance(Wrapped(lo, n), Wrapped(lo, n) + std::fabs(span), positions,
                                               kPiecesPerCurvedSide);
            for (int k = 0; k <= kPiecesPerCurvedSide; ++k) {
                // A shrinking side reads the positions in reverse, so that index k advances along
                // both sides together: k = 0 takes positions[3].
                const int from = span >= 0 ? k : kPiecesPerCurvedSide - k;
                slots[side + 2 * k] = pointAt(positions[from]);
            }
        }
        for (const CBaseMathPoint& p : slots)
            piece.AddPoint(p);
    }

    // Pieces without area hand their end line on to the next piece.
    int firstAdded = -1, lastAdded = -1;
    const auto isPiece = [](const CSimpleStitchObject& o) {
        return o.kind == CSimpleStitchObject::kColumnPiece || o.kind == CSimpleStitchObject::kCurvedColumnPiece;
    };
    for (int w = 0; w < work.GetCount(); ++w) {
        const CSimpleStitchObject& piece = work[w];
        // The next piece takes over this one's start line, which keeps the fill connected. The
        // change is made in `work` before that piece is visited, so several empty pieces in a row
        // pass the line along. An empty piece with no successor is still added.
        if (piece.IsNullObject() && w + 1 < work.GetCount() && isPiece(work[w + 1])) {
            CSimpleStitchObject& next = work[w + 1];
            next.points.data[0] = piece.points.data[piece.GetCount() - 2];
            next.points.data[1] = piece.points.data[piece.GetCount() - 1];
            continue;
        }
        out->Add(piece);
        if (isPiece(piece)) {
            if (firstAdded < 0)
                firstAdded = out->lastIndex;
            lastAdded = out->lastIndex;
        }
    }
    // Indices are used rather than pointers kept from the loop, as later Adds could move the
    // elements. One piece may be both first and last; its end point then ends up as the last
    // point.
    if (firstAdded >= 0) {
        CSimpleStitchObject& first = (*out)[firstAdded];
        first.columnFlags |= uint32_t(firstFlags);
        first.columnEndPoint = first.points.data[0];
        CSimpleStitchObject& last = (*out)[lastAdded];
        last.columnFlags |= uint32_t(lastFlags);
        last.columnEndPoint = last.points.data[last.GetCount() - 1];
    }
    return out->GetCount() > before;
}

// Builds parallel lists of side parameters from `from` to `to`, with a break wherever either side
// meets a smooth-group boundary. Returns true if the direction runs against growing t on side A;
// the caller needs this to sign its spans. Without cross points the lists are left as they were.
bool CContourPairing::GetFillSides(CPositionDef from, CPositionDef to, COptimizedArray<double>* listA,
                                   COptimizedArray<double>* listB) const
{
    const int n = OutlineSectionCount();
    const CCrossPointArray& a = crossPointsA;
    const CCrossPointArray& b = crossPointsB;
    if (!listA || !listB || n < 1 || a.positions.lastIndex < 0 || b.positions.lastIndex < 0)
        return false;
    const auto locate = [&](const CCrossPointArray& side, double t, int& index, double& fraction) {
        index = -1;
        fraction = 0;
        side.FindPosition(t, n, index, fraction);
    };
    const double aFirst = a.positions.data[0].t, bFirst = b.positions.data[0].t;
    const double aLast = a.positions.data[a.positions.lastIndex].t, bLast = b.positions.data[b.positions.lastIndex].t;
    // The matched pair of side parameters through a position.
    const auto match = [&](double t, bool atStart, double& one, double& two) {
        int ia, ib;
        double fa, fb;
        locate(a, t, ia, fa);
        locate(b, t, ib, fb);
        // A position on one side keeps its exact value there; its partner is computed from the
        // same cross-point index and fraction on the other side.
        if (ia >= 0) {
            one = t;
            two = b.GetCalculatedPosition(n, ia, fa);
        } else if (ib >= 0) {
            one = a.GetCalculatedPosition(n, ib, fb);
            two = t;
        } else if (atStart || IsInTRange(aFirst, bFirst, t, n, true)) {
            one = aLast;
            two = bLast;
        } else {
            one = aFirst;
            two = bFirst;
        }
    };
    double o = 0, w = 0, u = 0, v = 0;
    match(from.t, true, o, w);
    match(to.t, false, u, v);
    const auto onA = [&](double t) {
        int i;
        double f;
        locate(a, t, i, f);
        return i + f;
    };
    // The march below only goes forward on A and backward on B. A request the other way swaps its
    // ends here and has both lists reversed at the end.
    const bool reversed = onA(o) > onA(u);
    if (reversed) {
        std::swap(o, u);
        std::swap(w, v);
    }
    const std::vector<double> bounds = GetSmoothBoundaries();
    const int boundCount = int(bounds.size());
    listA->lastIndex = -1;
    listB->lastIndex = -1;
    // The pass limit stops a march that doesn't land exactly on an end.
    for (int pass = 0; pass < kMaxSideMatchPasses; ++pass) {
        listA->Add(o);
        listB->Add(w);
        // A boundary at n or beyond is folded back into range; -1 is exempt because it means none
        // was found.
        double gA = LookupNextSmoothSectionValue(o, true, bounds.data(), boundCount);
        if (gA != -1 && gA >= n)
            gA -= n;
        double gB = LookupNextSmoothSectionValue(w, false, bounds.data(), boundCount);
        if (gB != -1 && gB < 0)
            gB += n;
        // The target caps the step, so the march doesn't run past it to a later boundary.
        const double nextA = Forward(o, u, n) < Forward(o, gA, n) ? u : gA;
        const double nextB = Backward(w, v, n) < Backward(w, gB, n) ? v : gB;
        int iA, iB;
        double fA, fB;
        locate(a, nextA, iA, fA);
        locate(b, nextB, iB, fB);
        // Index plus fraction is a common scale for both sides. The nearer stop wins and the other
        // side moves to its partner: with A at 2.3 and B at 2.7, both go to 2.3.
        if (iB + fB > iA + fA) {
            o = nextA;
            w = b.GetCalculatedPosition(n, iA, fA);
        } else {
            w = nextB;
            o = a.GetCalculatedPosition(n, iB, fB);
        }
        // Exact equality works because a capped step copies the target value unchanged.
        if (o == u || w == v)
            break;
    }
    listA->Add(o);
    listB->Add(w);
    if (reversed) {
        std::reverse(listA->data, listA->data + listA->GetCount());
        std::reverse(listB->data, listB->data + listB->GetCount());
    }
    return reversed;
}

// Thins the paired lists together, keeping them parallel. `forward` means A grows and B shrinks,
// and must match the direction the lists were built in.
void CContourPairing::OptimizeFillSides(COptimizedArray<double>* listA, COptimizedArray<double>* listB,
                                        bool forward) const
{
    const int n = OutlineSectionCount();
    if (!listA || !listB || listA->lastIndex < 0 || listB->lastIndex < 0)
        return;
    COptimizedArray<double> keptA, keptB;
    keptA.Add(listA->data[0]);
    keptB.Add(listB->data[0]);
    const int last = std::min(listA->lastIndex, listB->lastIndex);
    const auto wrap = [n](double d) {
        if (d >= n)
            d -= n;
        if (d < 0)
            d += n;
        return d;
    };
    for (int j = 1; j <= last; ++j) {
        const double a = keptA.data[keptA.lastIndex], b = keptB.data[keptB.lastIndex];
        const double stepA = wrap(forward ? listA->data[j] - a : a - listA->data[j]);
        const double stepB = wrap(forward ? b - listB->data[j] : listB->data[j] - b);
        // Steps are measured from the last kept pair, so a series of small ones adds up until it
        // passes the limit. One long side is enough to keep the pair.
        if (stepA > kMinPieceStep || stepB > kMinPieceStep) {
            keptA.Add(listA->data[j]);
            keptB.Add(listB->data[j]);
        } else if (j == last) {
            // The final pair replaces the last kept one instead of being dropped, so the fill
            // still ends at the exact exit parameters. If that was the only pair, a single entry
            // remains and no piece results.
            keptA.data[keptA.lastIndex] = listA->data[j];
            keptB.data[keptB.lastIndex] = listB->data[j];
        }
    }
    listA->Copy(keptA);
    listB->Copy(keptB);
}

// Finds the next boundary after t, or before it if `towardsEnd` is false; -1 means none. For
// boundaries 0, 2, 5, 8 and t = 3 the results are 5 and 2. A boundary equal to t is passed over,
// otherwise the march would stand still.
double CContourPairing::LookupNextSmoothSectionValue(double t, bool towardsEnd, const double* v, int count) const
{
    const int n = OutlineSectionCount();
    if (count < 2 || !v)
        return -1;
    if (towardsEnd) {
        for (int k = count - 2; k >= 0; --k)
            if (IsInTRange(v[k], v[k + 1], t, n, true) && v[k + 1] != t)
                return v[k + 1];
        return -1;
    }
    for (int k = 0; k + 1 < count; ++k)
        if (IsInTRange(v[k], v[k + 1], t, n, true) && v[k] != t)
            return v[k];
    return -1;
}

// Folds a short piece into its predecessor when the predecessor is smooth on both sides. Pieces
// must be in fill order, each starting where the previous one ends.
void CContourPairing::OptimizeShortObjects(CSimpleObjArray& pieces) const
{
    const int n = OutlineSectionCount();
    // Records which side grows in t. It lives outside the loop so a piece with no positive span
    // inherits the direction of the one before.
    int d = 0;
    int i = 0;
    while (i < pieces.GetCount()) {
        const CSimpleStitchObject& piece = pieces[i];
        const double start0 = piece.sideStart[0], start1 = piece.sideStart[1];
        const double span0 = piece.sideSpan[0], span1 = piece.sideSpan[1];
        if (span1 > 0)
            d = 1;
        else if (span0 > 0)
            d = 0;
        if (i == 0) {
            ++i;
            continue;
        }
        const double end0 = Wrapped(start0 + span0, n), end1 = Wrapped(start1 + span1, n);
        const CSimpleStitchObject& previous = pieces[i - 1];
        const double prevEnd0 = Wrapped(previous.sideStart[0] + previous.sideSpan[0], n);
        const double prevEnd1 = Wrapped(previous.sideStart[1] + previous.sideSpan[1], n);
        const bool shortPiece = std::max(std::fabs(span0), std::fabs(span1)) < kShortPiece;
        // True when exactly one end of the piece lies on a joint, meaning it is a sliver next to a
        // section boundary. Both sides must show this.
        const bool joint0 = OnSectionJoint(start0, kOnSectionJoint) != OnSectionJoint(end0, kOnSectionJoint);
        const bool joint1 = OnSectionJoint(start1, kOnSectionJoint) != OnSectionJoint(end1, kOnSectionJoint);
        if (shortPiece && joint0 && joint1 &&
            CheckSmoothDivivirion(previous.sideStart[0], prevEnd0, d == 0 ? 1 : -1) &&
            CheckSmoothDivivirion(previous.sideStart[1], prevEnd1, d == 1 ? 1 : -1)) {
            // The predecessor keeps its start and grows by the signed spans. `i` stays put after
            // the removal, so the following piece is tested against the enlarged one.
            pieces[i - 1].sideSpan[0] += span0;
            pieces[i - 1].sideSpan[1] += span1;
            pieces.RemoveAt(i);
            continue;
        }
        ++i;
    }
}

// Tests the outermost section joints within a range: 2.4 to 5.7 going forward looks at 3 and 5. A
// range with no joint inside passes, for instance 2.3 to 2.6, where 3 and 2 both fall outside.
bool CContourPairing::CheckSmoothDivivirion(double from, double to, int direction) const
{
    const int n = OutlineSectionCount();
    // Non-finite values must leave here, since converting them to int below would be undefined.
    if (n < 1 || !std::isfinite(from) || !std::isfinite(to))
        return true;
    int j1 = 0, j2 = 0;
    if (direction >= 1) {
        j1 = int(std::ceil(from));
        j2 = int(std::floor(to));
    } else {
        j1 = int(std::ceil(to));
        j2 = int(std::floor(from));
    }
    // Rounding up can reach n itself, which is the same joint as 0.
    if (j1 >= n)
        j1 -= n;
    if (j2 < 0)
        j2 += n;
    const CContour& outline = contours[0];
    for (const int joint : {j1, j2}) {
        if (!IsInTRange(from, to, joint, n, direction == 1))
            continue;
        bool sameKind = false;
        const int section = ((joint % n) + n) % n;
        // The negated >= also rejects NaN. A smooth angle alone isn't enough: the sections meeting
        // at the joint must be reported as the same kind.
        if (!(outline.SectionDivivirionSmoothness(section, &sameKind) >= kSmoothJointCosine) || !sameKind)
            return false;
    }
    return true;
}

} // namespace BaseMathFns
