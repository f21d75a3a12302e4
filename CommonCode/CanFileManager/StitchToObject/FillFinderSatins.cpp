// The fill finder's later stages: satins extended by the zig-zag stitches next to them,
// satin edges and fill outlines, spike smoothing, joining of satins that continue each
// other, feathers, and dented satin edge stitches pushed back onto straight lines.
#include "CanFileManager/StitchToObject/FillFinder.h"

#include "CanFileManager/StitchToObject/StitchToObjectGeometry.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace QorSoftware::StitchToCan {

using Maths::DistanceBetween2Points;

namespace {

// Completion: neighbouring stitch lengths within this factor of each other.
constexpr double kLengthFactor = 2.0;
// Caps the backward walk of CompleteSatin1, so at most ten stitches are put in front of a run.
constexpr int kMaxPrependedStitches = 10;
// A stitch whose angle exceeds this in size is still taken by CompleteSatin1, but ends the walk
// there.
constexpr double kCameIn = 90.0;

// Satin edges: one edge point for about every eight turns.
constexpr int kTurnsPerEdgePoint = 8;
constexpr int kRoundUpAbove = 4;

// An empty outline's or polygon's bounds.
constexpr int32_t kNoBounds = 100000;
// Left lies beyond right and top beyond bottom, so the half-open test in G_PtInPolyRect rejects
// every point.
constexpr RectI kEmptyBounds{kNoBounds, kNoBounds, -kNoBounds, -kNoBounds};

constexpr double kSpikeLength = 10.0;

// Angle tolerance in OptimiseOutline for points lying close together; it shrinks as the distance
// grows towards kOutlineReach.
constexpr int kOutlineTolerance = 15;
constexpr int kCornerBelow = 100;
constexpr double kOutlineReach = 100.0;
constexpr int kStraightHalfTurn = 180;

// Joining satins.
constexpr int kMaxJoinGap = 10;
// The last width of one satin and the first width of the next may differ by this factor either
// way, the limit itself included.
constexpr double kMaxWidthRatio = 2.0;
constexpr double kTurnBack = 90.0;
// Two successive angles between the satins must add up, in size and whole degrees, to a value from
// kPairLow to kPairHigh: 100 and 70 give 170 and pass, 100 and -100 give 0 and fail.
constexpr int kPairLow = 160;
constexpr int kPairHigh = 190;
// Half the length of each probe line, so a probe reaches 20 units to either side of A's last rung.
constexpr double kRungProbe = 20.0;
constexpr double kOverlapShare = 0.2;

// Feathers.
constexpr double kFeatherDeviation = 30.0;
// The sideRatio must be below this, along with a StandardDeviation below kFeatherDeviation, before
// a satin becomes a feather.
constexpr double kFeatherSideRatio = 1.7;

// Dent straightening: windows of 7 turns with 3 samples, of 11 turns with 5.
constexpr int kShortWindow = 7;
constexpr int kShortSamples = 3;
// The window must equal twice the samples plus one, as sample m tests turn i + 2m + 1 and the last
// sample falls on the window's end turn: 2 * 5 + 1 = 11.
constexpr int kLongWindow = 11;
constexpr int kLongSamples = 5;

// The ray of the crossing test reaches this far beyond the box.
constexpr int64_t kRayBeyond = 50;

// Zero counts as positive, which settles the sign for the 0 stored at the first and last kept
// stitch.
bool Positive(double a) { return a >= 0; }

// With a next length of 10, lengths from 5 to 20 match, both limits included. Two zero lengths
// match, while a zero length never matches a longer one.
bool LengthsMatch(double length, double next)
{
    return !(length > kLengthFactor * next || length < next / kLengthFactor);
}

RectI BoundsOf(const PointI* points, size_t count)
{
    if (count == 0)
        return kEmptyBounds;
    RectI r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (size_t i = 1; i < count; ++i) {
        r.left = std::min(r.left, points[i].x);
        r.top = std::min(r.top, points[i].y);
        r.right = std::max(r.right, points[i].x);
        r.bottom = std::max(r.bottom, points[i].y);
    }
    return r;
}

PointI TruncatePoint(double x, double y) { return {Maths::TruncateToInt(x), Maths::TruncateToInt(y)}; }

} // namespace

// Equal to the length of the list GetPointsInLine makes: one point per step of the longer axis,
// and 0 when both ends coincide. The differences are taken in 64 bits because they can exceed 32.
int64_t PointsInLineCount(PointI from, PointI to)
{
    return std::max(std::llabs(int64_t(to.x) - from.x), std::llabs(int64_t(to.y) - from.y));
}

// Gives the same point as entry k of GetPointsInLine, for k from 0 to the count less one, so a
// caller needing a few samples avoids building the list. From (0, 0) to (4, 2), k = 1 gives (2 *
// 2) / 4 = 1 minor step and so (1, 1); k = 2 gives 6 / 4 = 1 and so (2, 1).
PointI PointInLine(PointI from, PointI to, int64_t k)
{
    const int64_t dx = int64_t(to.x) - from.x, dy = int64_t(to.y) - from.y;
    const int64_t sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    const uint64_t ax = uint64_t(std::llabs(dx)), ay = uint64_t(std::llabs(dy));
    // On an exact diagonal x is the major axis; GetPointsInLine decides ties the same way, and the
    // two must agree.
    const bool steep = ax < ay;
    const uint64_t major = steep ? ay : ax, minor = steep ? ax : ay;
    // Coinciding ends would otherwise divide by zero below.
    if (major == 0)
        return from;
    // The minor axis has stepped floor((k + 1) * minor / major) times; split so that no
    // product leaves 64 bits.
    const uint64_t K = uint64_t(k) + 1;
    const int64_t steps = int64_t(K / major * minor + (K % major) * minor / major);
    if (steep)
        return {int32_t(from.x + sx * steps), int32_t(from.y + sy * k)};
    return {int32_t(from.x + sx * k), int32_t(from.y + sy * steps)};
}

// An integer line walk: each step adds the shorter extent to the error, and the shorter axis moves
// once the error reaches the longer extent. The error is updated before the point is stored, which
// is why PointInLine counts with k + 1. The output list is cleared first, so coinciding ends leave
// it empty.
void CFillFinder::GetPointsInLine(int x0, int y0, int x1, int y1, std::vector<PointI>& out)
{
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    const int64_t sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    int64_t x = x0, y = y0, error = 0;
    out.clear();
    if (ax < ay) {
        for (int64_t i = 0; i < ay; ++i) {
            error += ax;
            if (error >= ay) {
                x += sx;
                error -= ay;
            }
            out.push_back({int32_t(x), int32_t(y)});
            y += sy;
        }
    } else {
        for (int64_t i = 0; i < ax; ++i) {
            error += ay;
            if (error >= ax) {
                y += sy;
                error -= ax;
            }
            out.push_back({int32_t(x), int32_t(y)});
            x += sx;
        }
    }
}

// Left and top edges belong to the rectangle, right and bottom edges do not. When a box is passed
// it alone decides and the points are not read.
bool CFillFinder::G_PtInPolyRect(const PointI* points, unsigned count, PointI p, const RectI* box)
{
    // Without points no rectangle holds anything, as with the empty box.
    const RectI r = box ? *box : BoundsOf(points, points ? count : 0);
    return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

// Even-odd test: a horizontal ray runs from the point to the right, past the box, and an odd
// number of crossed edges means inside. The modulo closes the polygon from its last point to its
// first. The cheap box test comes first, so a box that is passed in must really enclose the
// points.
bool CFillFinder::G_PtInPolygon(const PointI* points, unsigned count, PointI p, const RectI* box)
{
    if (!points || count == 0)
        return false;
    const RectI r = box ? *box : BoundsOf(points, count);
    if (!G_PtInPolyRect(points, count, p, &r))
        return false;
    // No polygon point lies beyond the box, so a ray cut at the coordinate range meets
    // the same edges.
    const PointI end{int32_t(std::min<int64_t>(int64_t(r.right) + kRayBeyond, std::numeric_limits<int32_t>::max())),
                     p.y};
    unsigned crossings = 0;
    for (unsigned k = 0; k < count; ++k)
        if (Maths::LineIntersect(p, end, points[k], points[(k + 1) % count]))
            ++crossings;
    return crossings % 2 == 1;
}

// Extends a run backwards over the stitches before its first turn while they keep zig-zagging with
// similar lengths. SatinSides and polygons built later from the turn list then cover these
// stitches too.
void CFillFinder::CompleteSatin1(size_t r)
{
    if (r >= fills.size() || fills[r].turns.empty())
        return;
    tFill& fill = fills[r];
    // The neighbour's current turn list sets the limit, so stitches already added to the previous
    // run are not claimed twice. Without such a neighbour, stitch 0 is the limit and is itself
    // never taken.
    const int limit = r > 0 && !fills[r - 1].turns.empty() ? fills[r - 1].turns.back().stitchIndex : 0;
    const int b = fill.turns.front().stitchIndex;
    int s = b - 1;
    // The first round of the loop reads stitch b + 1, so that stitch must exist as well as a free
    // one before the run.
    if (s <= limit || b + 1 >= cleanCount)
        return;
    const auto& at = [this](int k) -> const tStitch& { return stitches[size_t(k)]; };
    std::vector<tTurn> taken;
    for (;;) {
        const double length = DistanceBetween2Points(at(s).position, at(s + 1).position);
        const double next = DistanceBetween2Points(at(s + 1).position, at(s + 2).position);
        // The signs compared here belong to the two later stitches; the sign of stitch s itself is
        // examined after it has been taken, so the stitch that breaks the alternation is still
        // included.
        if (!LengthsMatch(length, next) || at(s).stitchType != 0 ||
            Positive(at(s + 1).angle) == Positive(at(s + 2).angle))
            break;
        taken.push_back({s, kSingleTurn, at(s).angle, false});
        if (std::fabs(at(s).angle) > kCameIn || Positive(at(s).angle) == Positive(at(s + 1).angle))
            break;
        if (s - 1 <= limit || int(taken.size()) >= kMaxPrependedStitches)
            break;
        --s;
    }
    if (taken.empty())
        return;
    // The walk collected the stitches from last to first, while the turn list must ascend by
    // stitch index.
    std::reverse(taken.begin(), taken.end());
    fill.turns.insert(fill.turns.begin(), taken.begin(), taken.end());
    fill.turnCount += int32_t(taken.size());
}

// The forward counterpart of CompleteSatin1, but it adds at most one stitch: the one right after
// the last turn. The alternation is judged on the two stitches before it, so the new stitch's own
// angle does not matter.
void CFillFinder::CompleteSatin2(size_t r)
{
    if (r >= fills.size() || fills[r].turns.empty())
        return;
    tFill& fill = fills[r];
    const int limit =
        r + 1 < fills.size() && !fills[r + 1].turns.empty() ? fills[r + 1].turns.front().stitchIndex : cleanCount;
    const int s = fill.turns.back().stitchIndex + 1;
    // Two earlier stitches are read below, hence the lower limit of 2; the upper limit keeps out
    // the next run's first turn.
    if (s >= limit || s >= cleanCount || s < 2)
        return;
    const auto& at = [this](int k) -> const tStitch& { return stitches[size_t(k)]; };
    const double length = DistanceBetween2Points(at(s).position, at(s - 1).position);
    const double before = DistanceBetween2Points(at(s - 1).position, at(s - 2).position);
    if (length >= before / kLengthFactor && length <= kLengthFactor * before && at(s).stitchType == 0 &&
        Positive(at(s - 2).angle) != Positive(at(s - 1).angle)) {
        fill.turns.push_back({s, kSingleTurn, at(s).angle, false});
        ++fill.turnCount;
    }
}

void CFillFinder::BuildOutlinesOrSatinSides()
{
    for (tFill& fill : fills) {
        if (fill.type == kFillSatin)
            MakeSatinSides(fill);
        else if (fill.type == kFillFill)
            MakeFillPolygon(fill);
    }
}

// Turns alternate between the two edges, so even turn indexes feed sideA and odd ones sideB. With
// 13 turns, m is 2 and step 6.5: the pairs are turns 0 and 1, then 6 and 7, and the closing pair
// is 12 and 11, making pointCount 3. Both sides end up with pointCount entries; fewer than two
// turns leave them empty.
void CFillFinder::MakeSatinSides(tFill& fill)
{
    const int n = int(fill.turns.size());
    fill.sideA.clear();
    fill.sideB.clear();
    fill.pointCount = 0;
    if (n < 2)
        return;
    // n / 8 to the nearest whole number, an exact half going down.
    const int m = std::max(1, n / kTurnsPerEdgePoint + (n % kTurnsPerEdgePoint > kRoundUpAbove ? 1 : 0));
    const double step = double(n) / double(m);
    const auto side = [&](int k) {
        const tTurn& t = fill.turns[size_t(std::min(k, n - 1))];
        return tSide{TurnPosition(t), t.stitchIndex};
    };
    for (int i = 0; i < m; ++i) {
        const int o = int(double(i) * step);
        // Clearing or setting the lowest bit picks the even and odd turn of the same pair, keeping
        // each point on its own edge whatever the step.
        fill.sideA.push_back(side(o & ~1));
        fill.sideB.push_back(side(o | 1));
    }
    // The closing pair is the last two turns, assigned by parity, so the edges reach the end of
    // the column.
    fill.sideA.push_back(side(n % 2 ? n - 1 : n - 2));
    fill.sideB.push_back(side(n % 2 ? n - 2 : n - 1));
    fill.pointCount = m + 1;
}

// Goes up one edge along the even turns and back down the other along the odd ones, giving a ring
// that does not zig-zag. Five turns come out as 0, 2, 4, 3, 1 and six as 0, 2, 4, 5, 3, 1.
void CFillFinder::MakeFillPolygon(tFill& fill)
{
    const int n = int(fill.turns.size());
    fill.outline.clear();
    for (int k = 0; k < n; k += 2)
        fill.outline.push_back(TurnPosition(fill.turns[size_t(k)]));
    for (int k = n % 2 ? n - 2 : n - 1; k >= 1; k -= 2)
        fill.outline.push_back(TurnPosition(fill.turns[size_t(k)]));
    fill.pointCount = n;
    fill.bounds = BoundsOf(fill.outline.data(), fill.outline.size());
}

void CFillFinder::TuneFillOutlines()
{
    for (size_t i = 0; i < fills.size(); ++i)
        if (fills[i].type == kFillFill)
            SmoothFillOutline(i);
}

// Flattens a spike: where a point's two neighbours lie within 10 units but the way to the point is
// longer than the gap between them, it moves to their midpoint. For (0, 0), (3, 40), (6, 0) the
// gap is 6 and the middle point becomes (3, 0). Changes are made in place, so the next step starts
// from the moved point. The first and last points stay put.
void CFillFinder::SmoothFillOutline(size_t run)
{
    if (run >= fills.size())
        return;
    std::vector<PointI>& p = fills[run].outline;
    const int count = std::min(int(p.size()), fills[run].pointCount);
    for (int k = 0; k + 2 < count; ++k) {
        const double across = DistanceBetween2Points(p[size_t(k)], p[size_t(k + 2)]);
        if (across <= kSpikeLength && DistanceBetween2Points(p[size_t(k)], p[size_t(k + 1)]) > across)
            p[size_t(k + 1)] = Midpoint(p[size_t(k)], p[size_t(k + 2)]);
    }
}

void CFillFinder::OptimiseFillOutlines()
{
    for (tFill& fill : fills)
        if (fill.type == kFillFill)
            OptimiseOutline(fill.outline, fill.pointCount, kOutlineTolerance, fill.cornerFlags);
}

// Drops points where the outline hardly turns, compacting the list in place; flags gets 1 for each
// kept point whose whole angle is below 100. The first and last points are always kept. The write
// index w never passes the read index j, so unread points are not overwritten. On return points,
// flags and count agree in length.
void CFillFinder::OptimiseOutline(std::vector<PointI>& points, int32_t& count, int tolerance,
                                  std::vector<int32_t>& flags)
{
    const int n = std::clamp(int(count), 0, int(points.size()));
    flags.assign(size_t(n), 0);
    if (n == 0) {
        count = 0;
        return;
    }
    if (n == 1) {
        flags[0] = 1;
        count = 1;
        return;
    }
    const auto whole = [](double angle) { return int(std::fabs(angle)); };
    size_t w = 1;
    flags[0] = whole(StitchToCan::GetAngle(points[size_t(n - 1)], points[0], points[1])) < kCornerBelow;
    for (int j = 1; j + 1 < n; ++j) {
        const PointI& last = points[w - 1];
        const double d = DistanceBetween2Points(last, points[size_t(j + 1)]);
        // With the last kept point and the next point 50 apart, t is 7, so whole angles from 8 to
        // 172 keep the point. Beyond 100 units t is 1 and 2 to 178 keep it.
        const int t = d > kOutlineReach ? 1 : int((kOutlineReach - d) / kOutlineReach * tolerance);
        const int a = whole(StitchToCan::GetAngle(last, points[size_t(j)], points[size_t(j + 1)]));
        if (t < a && a < kStraightHalfTurn - t) {
            flags[w] = a < kCornerBelow;
            points[w++] = points[size_t(j)];
        }
    }
    // The last point is measured against the last kept point and the first point, since the
    // outline is a closed ring.
    flags[w] = whole(StitchToCan::GetAngle(points[w - 1], points[size_t(n - 1)], points[0])) < kCornerBelow;
    points[w++] = points[size_t(n - 1)];
    points.resize(w);
    flags.resize(w);
    count = int32_t(w);
}

// Passes over the runs until one pass joins nothing. Runs already joined are skipped when looking
// for a partner, but a run of another type between two satins keeps them apart. Each join turns
// one satin into kFillJoined, so the passes come to an end.
void CFillFinder::DivivirSatins()
{
    bool joined = true;
    while (joined) {
        joined = false;
        size_t i = 0;
        while (i < fills.size()) {
            if (fills[i].type != kFillSatin) {
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < fills.size() && fills[j].type == kFillJoined)
                ++j;
            if (j >= fills.size())
                break;
            if (fills[j].type == kFillSatin && DivivirSatin(fills[i], fills[j])) {
                joined = true;
                // Continuing after the partner means a satin takes part in one join per pass; four
                // fitting satins become two in the first pass and one in the second.
                i = j + 1;
            } else {
                i = j;
            }
        }
    }
}

// Joins b onto the end of a if the gap, widths, stitches between, overlap and direction all fit.
// Nothing but the bounds changes until every test has passed. On success a holds the turns and
// edges of both, and b remains in the list as an emptied kFillJoined entry, so indexes into fills
// stay valid.
bool CFillFinder::DivivirSatin(tFill& a, tFill& b)
{
    const int nA = int(a.turns.size()), nB = int(b.turns.size());
    // The rungs below read the last three turns of a and the first three of b, and the crossing
    // test reads the edge point before a's last one.
    if (nA < 3 || nB < 3 || a.pointCount < 2 || b.pointCount < 1 || a.sideA.size() < size_t(a.pointCount) ||
        a.sideB.size() < size_t(a.pointCount) || b.sideA.empty() || b.sideB.empty())
        return false;
    if (int64_t(b.firstStitch) - a.lastStitch > kMaxJoinGap)
        return false;
    const auto& turn = [this](const tFill& f, int k) -> const PointI& { return TurnPosition(f.turns[size_t(k)]); };
    const double lastWidth = DistanceBetween2Points(turn(a, nA - 1), turn(a, nA - 2));
    const double firstWidth = DistanceBetween2Points(turn(b, 0), turn(b, 1));
    // A zero-width rung has no ratio to compare.
    if (firstWidth == 0 || lastWidth == 0)
        return false;
    const double ratio = lastWidth / firstWidth;
    if (ratio > kMaxWidthRatio || ratio < 1.0 / kMaxWidthRatio)
        return false;

    // The stitches between the two satins must go on zig-zagging.
    const int bStart = b.turns.front().stitchIndex;
    for (int t = a.turns.back().stitchIndex + 1; t < bStart;) {
        const double g = stitches[size_t(t)].angle;
        if (std::fabs(g) <= kTurnBack) {
            ++t;
            continue;
        }
        if (t + 1 >= cleanCount)
            return false;
        // An angle above 90 must be paired with the next stitch, which may already be b's first
        // turn; both are then passed over together.
        const int pair = int(std::fabs(g + stitches[size_t(t + 1)].angle));
        if (pair < kPairLow || pair > kPairHigh)
            return false;
        t += 2;
    }

    if (SatinOverlap(a, b) || SatinOverlap(b, a))
        return false;

    // A's last rung must point at B's first one.
    const PointI& E = turn(a, nA - 2);
    const PointI H = Midpoint(turn(a, nA - 3), turn(a, nA - 1));
    // This vector is E to H turned by a right angle, so it points along the column. For E (0, 0)
    // and H (40, 0) it scales to (0, -20), and the probe through the rung's middle runs from (20,
    // 20) to (20, -20). The other two probes pass through the quarter points, and one hit on b's
    // first rung is enough.
    const int64_t lx = int64_t(H.y) - E.y, ly = int64_t(E.x) - H.x;
    const double length = std::sqrt(double(lx) * double(lx) + double(ly) * double(ly));
    // E = H: the rung has no direction to probe along, so no join there.
    if (length == 0)
        return false;
    const double Lx = double(lx) / length * kRungProbe, Ly = double(ly) / length * kRungProbe;
    const double Ix = (double(E.x) + H.x) / 2, Iy = (double(E.y) + H.y) / 2;
    const PointI bRungFrom = turn(b, 1);
    const PointI bRungTo = Midpoint(turn(b, 0), turn(b, 2));
    bool meets = false;
    for (const auto& c : {std::pair{Ix, Iy}, std::pair{(E.x + Ix) / 2, (E.y + Iy) / 2},
                          std::pair{(Ix + H.x) / 2, (Iy + H.y) / 2}}) {
        if (Maths::LineIntersect(TruncatePoint(c.first - Lx, c.second - Ly),
                                 TruncatePoint(c.first + Lx, c.second + Ly), bRungFrom, bRungTo)) {
            meets = true;
            break;
        }
    }
    if (!meets)
        return false;

    const size_t pA = size_t(a.pointCount);
    // If the lines linking like-named edges cross, b's sideA continues a's sideB, and b's edges
    // are swapped as they are appended.
    const bool crossed =
        Maths::LineIntersect(b.sideA[0].position, a.sideA[pA - 2].position, b.sideB[0].position,
                             a.sideB[pA - 2].position);
    // Cuts off entries beyond pointCount so that b's edge points follow directly.
    a.sideA.resize(pA);
    a.sideB.resize(pA);
    const std::vector<tSide>& toA = crossed ? b.sideB : b.sideA;
    const std::vector<tSide>& toB = crossed ? b.sideA : b.sideB;
    a.sideA.insert(a.sideA.end(), toA.begin(), toA.end());
    a.sideB.insert(a.sideB.end(), toB.begin(), toB.end());
    a.pointCount += b.pointCount;
    b.sideA.clear();
    b.sideB.clear();
    b.type = kFillJoined;

    // Edges keep alternating: leave B's first turn out when it would repeat A's last edge.
    auto from = b.turns.begin();
    // By parity, a's last turn is on sideB when nA is even, and b's first turn lands on sideB when
    // the edges are crossed. An even nA with crossed edges, or an odd nA without, would put two
    // turns running on one edge.
    if (crossed == (nA % 2 == 0)) {
        ++from;
        --b.turnCount;
    }
    a.turns.insert(a.turns.end(), from, b.turns.end());
    a.turnCount += b.turnCount;
    b.turns.clear();
    // Must be read before b's range is set to -1 below.
    a.lastStitch = b.lastStitch;
    a.lastTurn = b.lastTurn;
    b.firstStitch = -1;
    b.lastStitch = -1;
    // The row spacing has to be measured again over the combined turns.
    SetFillDensity(a);
    return true;
}

// Forms a ring from sideA forwards and sideB backwards and counts b's turns inside it. More than a
// fifth must be inside: with 10 turns, 3 overlap and 2 do not. The test is one-sided, so the
// caller runs it both ways. As a side effect it stores the ring's bounds in a.
bool CFillFinder::SatinOverlap(tFill& a, const tFill& b)
{
    const size_t p = std::min({size_t(std::max(a.pointCount, 0)), a.sideA.size(), a.sideB.size()});
    std::vector<PointI> polygon;
    polygon.reserve(2 * p);
    for (size_t k = 0; k < p; ++k)
        polygon.push_back(a.sideA[k].position);
    for (size_t k = p; k-- > 0;)
        polygon.push_back(a.sideB[k].position);
    a.bounds = BoundsOf(polygon.data(), polygon.size());
    int inside = 0;
    for (const tTurn& t : b.turns)
        if (G_PtInPolygon(polygon.data(), unsigned(polygon.size()), TurnPosition(t), &a.bounds))
            ++inside;
    return inside > kOverlapShare * b.turnCount;
}

void CFillFinder::SmoothSatins()
{
    for (tFill& fill : fills) {
        if (fill.type != kFillSatin)
            continue;
        // The widths are judged before SmoothSatin1 moves any stitch. A satin that turns into a
        // feather here is still smoothed.
        if (StandardDeviation(fill) < kFeatherDeviation && fill.sideRatio < kFeatherSideRatio)
            fill.type = kFillFeather;
        SmoothSatin1(fill);
    }
}

void CFillFinder::SmoothSatin1(tFill& fill)
{
    StraightenDents(fill, kShortWindow, kShortSamples, false);
    // The sides hold copies of stitch positions, so they are refreshed once stitches have moved.
    for (std::vector<tSide>* side : {&fill.sideA, &fill.sideB})
        for (size_t k = 0; k < side->size() && k < size_t(std::max(fill.pointCount, 0)); ++k)
            (*side)[k].position = stitches[size_t((*side)[k].stitchIndex)].position;
}

// Uses the longer window and moves stitches without refreshing the positions stored in the sides.
void CFillFinder::SmoothSatin(tFill& fill) { StraightenDents(fill, kLongWindow, kLongSamples, true); }

void CFillFinder::StraightenDents(tFill& fill, int window, int samples, bool accumulate)
{
    // A window spans turns i + 1 to i + window on one edge; the stitches of that edge in
    // between that lie closer to the other edge than the line are moved onto it.
    const int n = int(fill.turns.size());
    const auto& stitchOf = [&](int k) -> tStitch& { return stitches[size_t(fill.turns[size_t(k)].stitchIndex)]; };
    // The window slides by one turn, so it changes edge each time and works on positions already
    // moved by earlier windows. The bounds keep the first and last turns of the fill in place.
    for (int i = 0; i + window + 1 < n; ++i) {
        const PointI from = stitchOf(i + 1).position, to = stitchOf(i + window).position;
        const int64_t count = PointsInLineCount(from, to);
        const double step = double(count) / double(samples);
        double position = step;
        for (int m = 1; m <= samples; ++m) {
            // The sums are formed differently on purpose of the flag: rounding can leave the last
            // sample just below count instead of on it, and then the window's end turn is tested
            // too. Rewriting them can change which stitches move.
            if (m > 1)
                position = accumulate ? (m == 2 ? 2 * step : position + step) : (m == 3 ? step + 2 * step : m * step);
            const double index = std::trunc(position);
            // With 60 points and 3 samples the positions are 20, 40 and 60, and the last one stops
            // here. Coinciding ends give a count of 0 and stop at once.
            if (!(index < double(count)))
                break;
            const PointI P = PointInLine(from, to, int64_t(index));
            const PointI& opposite = stitchOf(i + 2 * m).position;
            tStitch& edge = stitchOf(i + 2 * m + 1);
            // The line point's distance is cut to a whole number, so a dent of less than a unit
            // may stay: 30.9 against 30.4 compares 30 with 30.4 and moves nothing, while 30
            // against 22 moves the stitch.
            if (std::trunc(DistanceBetween2Points(opposite, P)) > DistanceBetween2Points(opposite, edge.position))
                edge.position = P;
        }
    }
}

} // namespace QorSoftware::StitchToCan
