// A character's stitch pieces cleaned up before they become objects: empty pieces
// dropped, neighbours made to meet, short continuing pieces merged, pointed ends
// narrowed, columns widened by the pull compensation and the closing jump added; and
// the jump-only pieces of the space and the anti-space.
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace QorSoftware {

using BaseMathFns::CBaseMathVector;
using BaseMathFns::CSimpleStitchObject;
using BaseMathFns::RoundPoint;
using BaseMathFns::TaxicabDistance;
using CommonTypes::PointI;

namespace {

// Points of a column piece alternate between its two sides: even indexes lie on side 0, odd ones
// on side 1, and 2k with 2k + 1 forms a rung. A curved piece thus has four rungs, a straight one
// two.
constexpr int kCurvedPoints = 8;
constexpr int kStraightPoints = 4;

bool IsRunOrJump(const CSimpleStitchObject& o)
{
    return o.kind == CSimpleStitchObject::kRunningLine || o.kind == CSimpleStitchObject::kJump;
}

// Returns a reference, so callers move the end by assigning to it. The object must have a point,
// which callers check first.
BaseMathFns::CBaseMathPoint& LastPoint(CSimpleStitchObject& o) { return o.points.data[o.points.lastIndex]; }

double Distance(const BaseMathFns::CBaseMathPoint& a, const BaseMathFns::CBaseMathPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Moves p by amount along the direction from `from` to p; a direction of length 0
// gives no direction, and p stays.
void PushAway(BaseMathFns::CBaseMathPoint& p, const BaseMathFns::CBaseMathPoint& from, double amount)
{
    const double d = Distance(p, from);
    if (d == 0)
        return;
    p.x += amount * (p.x - from.x) / d;
    p.y += amount * (p.y - from.y) / d;
}

// Both ends of a rung pushed apart by amount; a rung of length 0 stays.
void WidenRung(BaseMathFns::CBaseMathPoint& a, BaseMathFns::CBaseMathPoint& b, double amount)
{
    const double d = Distance(a, b);
    if (d == 0)
        return;
    // The direction is fixed before either end moves. With a = (0, 0), b = (10, 0) and amount 1
    // the ends become (-1, 0) and (11, 0), so the rung grows by twice the amount.
    const double ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
    a = {a.x - amount * ux, a.y - amount * uy};
    b = {b.x + amount * ux, b.y + amount * uy};
}

// The inner points of one side of a curved piece pushed away from the other side's
// cubic (as it was before the widening), at their share of the side's length.
void WidenCurvedSide(CSimpleStitchObject& o, int side, const BaseMathFns::CBaseMathPoint* other, double amount)
{
    BaseMathFns::CBaseMathPoint* p = o.points.data;
    const int i0 = side, i1 = side + 2, i2 = side + 4, i3 = side + 6;
    // The share is measured along the chords between the side's four points. Chords of 2, 3 and 5
    // sum to 10, so the first inner point is pushed away from the opposite cubic's point at 0.2.
    // The end points are left to WidenRung.
    const double l1 = Distance(p[i0], p[i1]);
    const double s = l1 + Distance(p[i1], p[i2]) + Distance(p[i2], p[i3]);
    // All four points coincide, and the share below would divide by zero.
    if (s == 0)
        return;
    BaseMathFns::CBaseMathPoint q;
    BaseMathFns::CBaseMathClass::GetLagrange4Pt(other, l1 / s, &q);
    PushAway(p[i1], q, amount);
    BaseMathFns::CBaseMathClass::GetLagrange4Pt(other, (l1 + Distance(p[i1], p[i2])) / s, &q);
    PushAway(p[i2], q, amount);
}

} // namespace

// Turns the raw pieces of a character into a joined list, in place. The order of steps matters:
// empty objects go first, because the joining steps look at direct neighbours, and the joins are
// made again at the end, because merging and the pointed-end step can move the ends that the first
// pass matched.
void CFontDataHolder::FilterObjects(CSimpleObjArray& list)
{
    CSimpleObjArray kept;
    for (int i = 0; i < list.GetCount(); ++i)
        if (!list[i].IsNullObject())
            kept.Add(list[i]);
    list.Copy(kept);
    EnsureObjectListJoins(&list);
    if (m_CommonData.m_JoinShortSections)
        JoinShortAdjacentSections(&list);
    for (int i = 0; i < list.GetCount(); ++i) {
        // An end next to another column piece is an inner joint, not a pointed end of the column.
        // The middle one of three column pieces gets both flags, a lone piece neither.
        const bool skipStart = i > 0 && list[i - 1].IsColumnPiece();
        const bool skipEnd = i + 1 < list.GetCount() && list[i + 1].IsColumnPiece();
        list[i].ImprovePointyEndedSatin(skipStart, skipEnd);
    }
    EnsureObjectListJoins(&list);
}

// Walks the list once from front to back and fits each object to the one before it. That one was
// fitted in the previous step, so its end is already in place when its follower is matched.
void CFontDataHolder::EnsureObjectListJoins(CSimpleObjArray* list)
{
    if (!list)
        return;
    // Swaps left by an earlier pass are taken back first, so that the sides are chosen afresh;
    // FilterObjects runs this method twice on the same list.
    for (int i = 0; i < list->GetCount(); ++i)
        if ((*list)[i].sidesSwapped)
            (*list)[i].SwapSides();

    // Runs of column pieces with an even count that end a column start sewn the other
    // way round. Marked per record, as records are inserted below.
    std::vector<bool> runStart(size_t(list->GetCount()), false);
    // Where neighbours share a rung, each piece ends on side 1 of its own order, so its follower
    // has to start swapped, and swapped and unswapped pieces alternate. An even run that starts
    // unswapped therefore ends swapped; starting it swapped leaves the last piece unswapped.
    // Pieces 3 to 6 mark entry 3, while pieces 3 to 5 mark nothing.
    for (int b = 0; b < list->GetCount();) {
        if (!(*list)[b].IsColumnPiece()) {
            ++b;
            continue;
        }
        int e = b;
        while (e + 1 < list->GetCount() && (*list)[e + 1].IsColumnPiece())
            ++e;
        if ((e - b + 1) % 2 == 0 && ((*list)[e].columnFlags & CSimpleStitchObject::kLastOfColumn) != 0)
            runStart[size_t(b)] = true;
        b = e + 1;
    }

    // The count is read anew in each pass, because a record may be inserted on the way.
    for (int j = 0; j + 1 < list->GetCount(); ++j) {
        CSimpleStitchObject& a = (*list)[j];
        CSimpleStitchObject& n = (*list)[j + 1];
        if (a.GetCount() < 1 || n.GetCount() < 1)
            continue;
        // Taken before a possible swap, but used solely when a is a column piece too. A marked
        // piece has no column piece before it, so both points still describe n where they are
        // compared.
        const PointI q0 = n.GetFirstPoint(false);
        const PointI q1 = n.GetFirstPoint(true);
        if (runStart[size_t(j) + 1])
            n.SwapSides();
        // The order of the tests settles who gives way. A tie marker comes first and moves to the
        // previous end even after a jump; otherwise a jump bends to its neighbour, and a running
        // line bends to a column piece.
        if (n.kind == CSimpleStitchObject::kTieMarker) {
            n.points.data[0] = LastPoint(a);
        } else if (a.kind == CSimpleStitchObject::kJump) {
            LastPoint(a) = n.points.data[0];
        } else if (n.kind == CSimpleStitchObject::kJump) {
            n.points.data[0] = LastPoint(a);
        } else if (a.IsColumnPiece() && n.IsColumnPiece()) {
            const PointI p = RoundPoint(LastPoint(a));
            // The piece is swapped when its other side starts strictly nearer to the end of a.
            // With p at (10, 0), q1 at (10, 1) and q0 at (10, 12) the distances are 1 and 12, so
            // it is swapped; a tie leaves it as it is.
            if (TaxicabDistance(p, q1) >= TaxicabDistance(p, q0) || a.GetCount() < 2 || n.GetCount() < 2)
                continue;
            n.SwapSides();
            n.points.data[0] = LastPoint(a);
            // The far end of the shared rung: if the two pieces' points there are close enough, n
            // takes over the point of a, so that both use the same rung.
            const BaseMathFns::CBaseMathPoint& secondLast = a.points.data[a.points.lastIndex - 1];
            const double reach =
                std::fabs(n.points.data[1].x - secondLast.x) + std::fabs(n.points.data[1].y - secondLast.y);
            if (BaseMathFns::Round(reach) < kRungSnapReach)
                n.points.data[1] = secondLast;
            // The last piece of a column ended up swapped, so a running line back across its last
            // rung brings the needle to the other side.
            if (n.sidesSwapped && (n.columnFlags & CSimpleStitchObject::kLastOfColumn) != 0) {
                CSimpleStitchObject back;
                back.kind = CSimpleStitchObject::kRunningLine;
                back.AddPoint(n.points.data[n.points.lastIndex]);
                back.AddPoint(n.points.data[n.points.lastIndex - 1]);
                // Inserted after n; the references above are not used again.
                CSimpleObjArray grown;
                for (int k = 0; k <= j + 1; ++k)
                    grown.Add((*list)[k]);
                grown.Add(back);
                for (int k = j + 2; k < list->GetCount(); ++k)
                    grown.Add((*list)[k]);
                list->Copy(grown);
                // The flags need an entry for the inserted line, or those behind it would belong
                // to the wrong records. With j = 2 the line is record 4, and so is the new flag.
                runStart.insert(runStart.begin() + j + 2, false);
            }
        } else if (a.IsColumnPiece() && n.kind == CSimpleStitchObject::kRunningLine) {
            n.points.data[0] = LastPoint(a);
        } else if (a.kind == CSimpleStitchObject::kRunningLine && n.IsColumnPiece()) {
            LastPoint(a) = n.points.data[0];
        }
    }
}

// Copies the list into joined and tries to merge each section into the last one there, so a chain
// of sections can grow into one.
void CFontDataHolder::JoinShortAdjacentSections(CSimpleObjArray* list)
{
    if (!list || list->GetCount() == 0)
        return;
    CSimpleObjArray joined;
    joined.Add((*list)[0]);
    for (int i = 1; i < list->GetCount(); ++i) {
        CSimpleStitchObject c = (*list)[i];
        // Fetched anew in each pass, as it refers into joined, which grows. It must not be used
        // after an Add.
        CSimpleStitchObject& p = joined[joined.lastIndex];
        if (IsRunOrJump(c) || IsRunOrJump(p) || p.GetCount() < 1) {
            joined.Add(c);
            continue;
        }
        const PointI last = RoundPoint(LastPoint(p));
        // The last point of p lies on side 1. A section continuing p side by side therefore has
        // the start of its side 1 there; if the start of its side 0 is there instead, swapping
        // lines the sides up for the comparisons below. This is the reverse of the choice in
        // EnsureObjectListJoins, which wants a continuous needle path.
        if (TaxicabDistance(last, c.GetFirstPoint(true)) > kContinuingReach) {
            if (TaxicabDistance(last, c.GetFirstPoint(false)) > kContinuingReach) {
                joined.Add(c);
                continue;
            }
            c.SwapSides();
        }
        bool merged = false;
        // Checks that the last rung of p and the first rung of c lie together, side by side and at
        // both ends.
        const auto meets = [&](int i0, int i1) {
            return Distance(p.points.data[i0], c.points.data[0]) <= kMergeReach &&
                   Distance(p.points.data[i1], c.points.data[1]) <= kMergeReach;
        };
        const auto cosine = [](const CBaseMathVector& u, const CBaseMathVector& v) { return u.VectorCosine(v); };
        if (p.kind == CSimpleStitchObject::kCurvedColumnPiece && c.kind == CSimpleStitchObject::kCurvedColumnPiece &&
            p.GetCount() >= kCurvedPoints && c.GetCount() >= kCurvedPoints) {
            // One piece with both sides short is enough to allow a curved merge; two long curved
            // pieces stay apart.
            const auto shortSides = [](const CSimpleStitchObject& o) {
                return o.GetSideLength(0, false) < kShortCurvedSide && o.GetSideLength(1, false) < kShortCurvedSide;
            };
            // Cosine 1 means equal direction and 0 a right angle, so both sides have to run on
            // almost straight through the joint.
            if ((shortSides(p) || shortSides(c)) &&
                cosine(p.GetSideVector(0, false), c.GetSideVector(0, true)) > kCurvedMergeCosine &&
                cosine(p.GetSideVector(1, false), c.GetSideVector(1, true)) > kCurvedMergeCosine && meets(6, 7))
                merged = p.CombineWithNext(c);
        } else if (p.kind == CSimpleStitchObject::kColumnPiece && c.kind == CSimpleStitchObject::kColumnPiece &&
                   p.GetCount() >= kStraightPoints && c.GetCount() >= kStraightPoints) {
            // Straight pieces have no length limit; direction and a common rung decide.
            if (cosine(p.GetSideVector(0, false), c.GetSideVector(0, false)) > kStraightMergeCosine &&
                cosine(p.GetSideVector(1, false), c.GetSideVector(1, false)) > kStraightMergeCosine && meets(2, 3))
                merged = p.CombineWithNext(c);
        }
        // Also reached when CombineWithNext declines. A section swapped above is kept swapped, and
        // the later EnsureObjectListJoins in FilterObjects settles its sides.
        if (!merged)
            joined.Add(c);
    }
    list->Copy(joined);
}

// Widens the column pieces in place and pulls adjoining runs, jumps and markers along. Each rung
// end moves by amount, so a rung of length 10 with amount 0.5 becomes 11 long.
void CFontDataHolder::CompensateObjects(double amount, CSimpleObjArray& list)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        CSimpleStitchObject& o = list[i];
        if (o.IsColumnPiece()) {
            BaseMathFns::CBaseMathPoint* p = o.points.data;
            if (o.GetCount() == kCurvedPoints) {
                // Both sides are widened against the original shape. Without the copy, side 1
                // would be pushed away from a side 0 that had already moved.
                BaseMathFns::CBaseMathPoint saved[kCurvedPoints];
                std::copy(p, p + kCurvedPoints, saved);
                WidenRung(p[0], p[1], amount);
                WidenRung(p[6], p[7], amount);
                const BaseMathFns::CBaseMathPoint side0[] = {saved[0], saved[2], saved[4], saved[6]};
                const BaseMathFns::CBaseMathPoint side1[] = {saved[1], saved[3], saved[5], saved[7]};
                WidenCurvedSide(o, 0, side1, amount);
                WidenCurvedSide(o, 1, side0, amount);
            } else {
                // Goes rung by rung; the last point of an odd count has no partner and stays. A
                // piece whose approximate area is not above kMinWidenedArea keeps its width.
                for (int k = 0; 2 * k + 1 <= o.points.lastIndex; ++k)
                    if (o.GetApproxArea() > kMinWidenedArea)
                        WidenRung(p[2 * k], p[2 * k + 1], amount);
            }
            // Widening moved the first point of the column, so the object before it has to end
            // there. The branch below does the same for an object after a column; the column
            // itself does not give way.
            if (i > 0 && !list[i - 1].IsColumnPiece() && list[i - 1].GetCount() > 0 && o.GetCount() > 0)
                LastPoint(list[i - 1]) = o.points.data[0];
        } else if (i > 0 && list[i - 1].IsColumnPiece() && o.GetCount() > 0 && list[i - 1].GetCount() > 0) {
            o.points.data[0] = LastPoint(list[i - 1]);
        }
    }
}

// Adds a jump from the last sewn point to end. An empty list, or a last record without points, has
// no place to start from and is left alone.
void CFontDataHolder::AddFinalJump(CSimpleObjArray& list, PointI end)
{
    if (list.GetCount() == 0)
        return;
    CSimpleStitchObject& lastRecord = list[list.lastIndex];
    if (lastRecord.GetCount() < 1)
        return;
    const BaseMathFns::CBaseMathPoint p = LastPoint(lastRecord);
    // The comparison is exact: a last point at x = 10.2 still gets a jump to an end at x = 10.
    if (p.x == end.x && p.y == end.y)
        return;
    CSimpleStitchObject jump;
    jump.kind = CSimpleStitchObject::kJump;
    jump.AddPoint(p);
    jump.AddPoint({double(end.x), double(end.y)});
    list.Add(jump);
}

// Appends three jumps: from the start by kJumpCharRise in y, across at that height, and back to
// the end point. From (0, 0) to (50, 0) with a rise r the corners are (0, 0), (0, r), (50, r) and
// (50, 0).
void CFontDataHolder::SaveJumpChar(CSimpleObjArray& list, const PointI& from, const PointI& to)
{
    const PointI corners[] = {from, {from.x, from.y + kJumpCharRise}, {to.x, to.y + kJumpCharRise}, to};
    for (int k = 0; k + 1 < 4; ++k) {
        CSimpleStitchObject jump;
        jump.kind = CSimpleStitchObject::kJump;
        jump.AddPoint({double(corners[k].x), double(corners[k].y)});
        jump.AddPoint({double(corners[k + 1].x), double(corners[k + 1].y)});
        list.Add(jump);
    }
}

// The distance comes from the reference character and its size, so the space follows the font in
// use.
void CFontDataHolder::PrepareSpaceCharacter(CSimpleObjArray& list)
{
    SaveJumpChar(list, {0, 0}, {m_CharData.PrepareSpaceCharacterJumpX(m_RefChar, m_RefCharSize), 0});
}

// Same path as the space, but its end is the reference width divided by kAntiSpaceDivisor.
void CFontDataHolder::PrepareAntiSpaceChar(CSimpleObjArray& list)
{
    SaveJumpChar(list, {0, 0}, {m_RefCharSize.width / kAntiSpaceDivisor, 0});
}

} // namespace QorSoftware
