/*
 * Turns two side pixel lines into satin needle points that run from side to side. The three satin
 * outputs check their input, then walk both sides with a pair of indices; two step by geometry
 * through GetNextPointParallel, the third by evenly spaced marks. Their stitches go through
 * CreateSatinStitch, which sews them plain or splits them at pattern positions. Stitches must come
 * in sewing order, because pattern phase, stored positions and short-stitch index carry over in
 * the context's record. Surplus length on one side can be taken up by short stitches that turn
 * back part of the way across.
 */
#include "CanFileManager/StitchManager.h"

#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

// Indexed by pattern - 1. The order matters: PatternStitchOutPut takes patterns 1 to 8 as the
// shifted kinds 0 and 1, and shifts the positions of short stitches for those only.
const CStitchManager::PatternLength CStitchManager::PatternLengths[kPatternCount] = {
    {20, 0}, {30, 0}, {40, 0}, {50, 0}, {20, 1}, {30, 1}, {40, 1}, {50, 1}, {20, 2}, {30, 2}, {40, 2}, {50, 2},
};

namespace {

// Fractions of the full width, used in turn by ShortenLine; the uneven order keeps neighbouring
// short stitches from ending on one line.
constexpr double kShortLengths[] = {0.65, 0.90, 0.75, 0.85};
constexpr int32_t kShortLengthCount = 4;
// The position array: the run below the start fills the first entries, the run from it the rest.
constexpr int32_t kPositionsBelowStart = 50;
constexpr int32_t kPositionsFromStart = CStitchManagerContext::kPatternPositions - kPositionsBelowStart;
// Longer stitches than the design range are sewn without a pattern rather than rasterised.
constexpr int64_t kMaxPatternStitchPixels = int64_t(1) << 24;
// Limits of the search in GetNextPointParallel. The accepted gap starts at spacing - 0.6 to
// spacing + 0.5, and the upper bound grows by 0.03 a pass, so a search that swings between two
// steps settles.
constexpr int kParallelIterations = 50;
constexpr int kParallelShrinks = 4;
constexpr double kParallelLowerSlack = 0.6;
constexpr double kParallelUpperSlack = 0.5;
constexpr double kParallelUpperGrowth = 0.03;

bool ValidPattern(int32_t pattern) { return pattern >= 1 && pattern <= CStitchManager::kPatternCount; }

// Consecutive stitches share an end point, so from is added only when the output does not already
// end there. The end is added even when it equals from.
void PlainSatinStitch(std::vector<PointI>& out, const PointI& from, const PointI& to)
{
    if (out.empty() || !(out.back() == from))
        out.push_back(from);
    out.push_back(to);
}

// The short-stitch index behind the record, or the caller's fallback without one.
int32_t& ShortIndex(CStitchManager::PatternInfo* info, int32_t& fallback)
{
    // Returns a reference, so ShortenLine's advance is kept: in the context across calls, or in
    // the fallback for one walk.
    return info && info->shortLengthIndex ? *info->shortLengthIndex : fallback;
}

// The distance from `origin` to the crossing of line a-b with
// the line through origin in direction n; 0 when they do not cross.
double GapAlong(const PointI& a, const PointI& b, const PointI& origin, const PointI& n)
{
    // n is a direction, not a point, hence the second point built from it. A result of 0 counts as
    // too small a gap in GetNextPointParallel and makes it step further.
    double x = 0, y = 0;
    const PointI second{origin.x + n.x, origin.y + n.y};
    if (QorSoftware::Maths::LineIntersectExt(a, b, origin, second, x, y) == 0)
        return 0.0;
    const double dx = x - origin.x, dy = y - origin.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The state shared by one satin output: the sides, the spacing and the output vector, held by
// reference, so sides and vector must outlive it. unit1 and unit2 are the percentage of a side
// that one pixel covers, which makes sides of different length comparable. Build it only after
// Walkable has accepted the sides.
class SatinWalk {
public:
    SatinWalk(std::vector<PointI>& out, const CStitchManager::TwoSidePixels& sides, int32_t spacing,
              CStitchManager::PatternInfo* info)
        : m_out(out), m_sides(sides), p1(sides.side1), p2(sides.side2), last1(sides.last1), last2(sides.last2),
          m_spacing(spacing), m_info(info), unit1(100.0 / sides.last1), unit2(100.0 / sides.last2)
    {
    }

    // A full stitch works out new pattern positions and moves the phase on; Short reuses the
    // positions of the last full one and leaves both alone.
    void Full(const PointI& a, const PointI& b) { CStitchManager::CreateSatinStitch(m_out, a, b, false, m_info); }
    void Short(const PointI& a, const PointI& b) { CStitchManager::CreateSatinStitch(m_out, a, b, true, m_info); }
    PointI Shorten(const PointI& from, const PointI& to, bool reset)
    {
        return CStitchManager::ShortenLine(from, to, ShortIndex(m_info, m_fallbackIndex), reset);
    }
    void Parallel(int32_t& a, int32_t& b, int32_t spacing) { CStitchManager::GetNextPointParallel(m_sides, a, b, spacing); }

    // Side 1 ran ahead: `count` short stitches from side 2 towards side 1.
    void ShortSide1(int count, int32_t i1, int32_t& i2, int32_t i1Before, int32_t& i2Before, int32_t spacing)
    {
        // The copies look ahead with both indices, while side 1 itself stays at i1 and only side 2
        // is sewn forward.
        int32_t c1 = i1, c2 = i2;
        // The middle of the stretch side 1 has just covered, rounded up: from 10 to 15 gives 13.
        // The first two short stitches aim here, the third at i1.
        const int32_t m1 = (i1 + i1Before + 1) / 2;
        for (int t = 0; t < count; ++t) {
            Parallel(c1, c2, spacing);
            const PointI target = t == 2 ? p1[i1] : p1[m1];
            // A run of two or three starts the fractions afresh at 0.65; a single short stitch
            // takes the next one in the cycle, so that lone ones differ too.
            const PointI s = Shorten(p2[i2Before], target, count > 1 && t == 0);
            Short(p2[i2Before], s);
            // The order matters: the stitch returns to the old i2, and only then does i2 move on.
            // On return i2Before is where the thread stands and i2 is the next point to sew.
            i2Before = i2;
            Short(s, p2[i2Before]);
            i2 = c2;
        }
    }
    // Side 2 ran ahead: `count` short stitches from side 1 towards side 2.
    void ShortSide2(int count, int32_t& i1, int32_t i2, int32_t i2Before, int32_t spacing)
    {
        int32_t c1 = i1, c2 = i2;
        const int32_t m2 = (i2 + i2Before + 1) / 2;
        for (int t = 0; t < count; ++t) {
            Parallel(c1, c2, spacing);
            const PointI target = t == 2 ? p2[i2] : p2[m2];
            const PointI s = Shorten(p1[i1], target, count > 1 && t == 0);
            Short(p1[i1], s);
            // Unlike ShortSide1, the index moves before the way back, so on return i1 is where the
            // thread stands.
            i1 = c1;
            Short(s, p1[i1]);
        }
    }
    // One, two or three short stitches by how far one side ran ahead of the other.
    static int ShortCount(double ahead, double behind, int32_t spacing, double unit)
    {
        // With spacing 4 and a unit of 0.5 percent the limits are 2, 4 and 6 percent: a lead of 5
        // gives two short stitches, a lead of exactly 2 none.
        if (ahead > behind + 3.0 * spacing * unit)
            return 3;
        if (ahead > behind + 2.0 * spacing * unit)
            return 2;
        if (ahead > behind + spacing * unit)
            return 1;
        return 0;
    }

    std::vector<PointI>& m_out;
    const CStitchManager::TwoSidePixels& m_sides;
    const PointI* p1;
    const PointI* p2;
    const int32_t last1, last2;
    const int32_t m_spacing;
    CStitchManager::PatternInfo* m_info;
    const double unit1, unit2;
    int32_t m_fallbackIndex = 0;
};

// Sides of two points or more and a spacing that makes progress.
bool Walkable(const CStitchManager::TwoSidePixels& sides, int32_t spacing)
{
    // A last index of 0 would make the percentage per pixel infinite and leave the bad-curve
    // output without a step to divide by.
    return sides.side1 && sides.side2 && sides.last1 > 0 && sides.last2 > 0 && spacing >= 1;
}

} // namespace

CStitchManager::PatternInfo CStitchManager::MakePatternInfo(ICreateStitchesContext& ctx, int32_t pattern)
{
    CStitchManagerContext* record = ctx.GetStitchManagerContext();
    // The index pointer points into the record, so the result must not outlive it. Without a
    // record both pointers are null and nothing carries over between stitches.
    return {pattern, record, record ? &record->shortLengthIndex : nullptr};
}

void CStitchManager::PatternStitchOutPut(std::vector<PointI>& out, const PointI& from, const PointI& to, bool reuse,
                                         PatternInfo* info)
{
    // The pixel count of the line is its longer axis plus one; 64-bit differences keep far-apart
    // coordinates from overflowing.
    const int64_t pixels = std::max(std::llabs(int64_t(to.x) - from.x), std::llabs(int64_t(to.y) - from.y)) + 1;
    // An out-of-table pattern number (from a file) is plain satin.
    if (!info || !ValidPattern(info->pattern) || pixels > kMaxPatternStitchPixels) {
        PlainSatinStitch(out, from, to);
        return;
    }
    // Without a context each stitch gets a fresh record, so rows do not shift from one stitch to
    // the next.
    CStitchManagerContext scratch;
    CStitchManagerContext& record = info->context ? *info->context : scratch;
    std::vector<PointI> line(size_t(pixels) + 2);
    const int32_t k = QorSoftware::Maths::GetPointsInLine(from, to, line.data());
    const int32_t last = k - 1;
    const PatternLength entry = PatternLengths[info->pattern - 1];
    const int32_t c = entry.length;

    // A short stitch takes the positions of the last full one so that its needle points fit
    // between those rows. With a repeat of 20, stored 10, 30, 50 become 20, 40, 60; on a line of
    // 50 pixels the first two are used. The positions ascend, so the first one past the end stops
    // the loop.
    if (reuse) {
        const int32_t offset = info->pattern <= 8 ? c / 2 : 0;
        // Bounds the read of the array whatever count the record holds.
        const int32_t stored = std::clamp(record.patternPositionCount, 0, CStitchManagerContext::kPatternPositions);
        for (int32_t i = 0; i < stored; ++i) {
            const int64_t q = int64_t(record.patternPositions[i]) + offset;
            if (q >= k || q < 0)
                break;
            out.push_back(line[size_t(q)]);
        }
        out.push_back(to);
        return;
    }

    const int32_t mid = last / 2;
    // Half a repeat before the middle. On a stitch no longer than about one repeat this becomes 0,
    // and then from itself is a position.
    const int32_t h = std::max(mid - c / 2, 0);
    int32_t s = mid;
    int32_t& phase = record.patternPhase;
    // Alternates the start. With last 100 and repeat 20, one stitch starts at 50 and gets 10, 30,
    // 50, 70, 90; the next starts at 40 and gets 20, 40, 60, 80.
    if (entry.kind == 0) {
        s = phase != 0 ? h : mid;
        phase = phase != 0 ? 0 : 1;
    } else if (entry.kind == 1) {
        // Phases 0 and 1 start at the middle, 2 and 3 half a repeat earlier. A phase outside 0 to
        // 3 counts as shifted and returns to 0.
        const int32_t o = phase;
        s = o == 0 || o == 1 ? mid : h;
        phase = o >= 0 && o < 3 ? o + 1 : 0;
    }

    // Below the start fills entries downward from the middle of the array, the run from
    // the start upward; what does not fit is not a position.
    int32_t positions[CStitchManagerContext::kPatternPositions];
    int32_t up = 0, down = 0;
    // Positions mirror each other about the middle and ignore the phase. Last 100 with repeat 20
    // gives 10, 30, 50, 70, 90 on each such stitch.
    if (entry.kind == 2) {
        for (int64_t kc = 0; kc < mid && up < kPositionsFromStart; kc += c)
            positions[kPositionsBelowStart + up++] = int32_t(mid + kc);
        for (int64_t kc = c; kc < mid && down < kPositionsBelowStart; kc += c)
            positions[kPositionsBelowStart - 1 - down++] = int32_t(mid - kc);
    } else {
        for (int64_t v = s; v < last && up < kPositionsFromStart; v += c)
            positions[kPositionsBelowStart + up++] = int32_t(v);
        for (int64_t v = int64_t(s) - c; v > 0 && down < kPositionsBelowStart; v -= c)
            positions[kPositionsBelowStart - 1 - down++] = int32_t(v);
    }
    // The downward run ends directly below the upward one, so both form one ascending block from
    // here. It is stored for the short stitches that follow.
    const int32_t* first = positions + kPositionsBelowStart - down;
    record.patternPositionCount = down + up;
    std::copy(first, first + down + up, record.patternPositions);
    for (int32_t i = 0; i < down + up; ++i)
        out.push_back(line[size_t(first[i])]);
    out.push_back(to);
}

void CStitchManager::CreateSatinStitch(std::vector<PointI>& out, const PointI& from, const PointI& to, bool reuse,
                                       PatternInfo* info)
{
    if (info && ValidPattern(info->pattern)) {
        PatternStitchOutPut(out, from, to, reuse, info);
        return;
    }
    PlainSatinStitch(out, from, to);
}

PointI CStitchManager::ShortenLine(PointI from, PointI to, int32_t& index, bool reset)
{
    // The reset comes before the test for equal points, so it takes effect even when there is
    // nothing to shorten. Equal points use up no fraction.
    if (reset)
        index = 0;
    if (from == to)
        return from;
    if (index < 0 || index >= kShortLengthCount)
        index = 0;
    // The fraction counts from `from`: from 0 towards 200, successive calls end at 130, 180, 150
    // and 170, then start over.
    const double f = kShortLengths[index];
    index = index + 1 < kShortLengthCount ? index + 1 : 0;
    return {RoundHalfAwayFromZero(from.x + f * (double(to.x) - from.x)),
            RoundHalfAwayFromZero(from.y + f * (double(to.y) - from.y))};
}

// Looks for the next pair of points whose connecting line lies about one spacing from the current
// stitch, measured at both of its ends. Each side's step is corrected by one pixel a pass, so on a
// bend the outer side takes more pixels than the inner one.
void CStitchManager::GetNextPointParallel(const TwoSidePixels& sides, int32_t& i1, int32_t& i2, int32_t spacing)
{
    const PointI* p1 = sides.side1;
    const PointI* p2 = sides.side2;
    // Coinciding points give no direction to measure along, and near an end the first trial step
    // would leave the side. Both indices then simply advance by the spacing, held at the last
    // point.
    if (p1[i1] == p2[i2] || int64_t(i1) + spacing > sides.last1 || int64_t(i2) + spacing > sides.last2) {
        i1 = int32_t(std::min<int64_t>(int64_t(i1) + spacing, sides.last1));
        i2 = int32_t(std::min<int64_t>(int64_t(i2) + spacing, sides.last2));
        return;
    }
    // At right angles to the current stitch, so gaps along it are distances between stitches.
    const PointI n{p2[i2].y - p1[i1].y, p1[i1].x - p2[i2].x};
    int32_t k1 = spacing, k2 = spacing;
    const double lower = spacing - kParallelLowerSlack;
    double upper = spacing + kParallelUpperSlack;
    int c1 = 0, c2 = 0;
    for (int iteration = 0; iteration < kParallelIterations; ++iteration) {
        const PointI& a = p1[i1 + k1];
        const PointI& b = p2[i2 + k2];
        const double gap1 = GapAlong(a, b, p1[i1], n);
        const double gap2 = GapAlong(a, b, p2[i2], n);
        if (lower < gap1 && gap1 < upper && lower < gap2 && gap2 < upper)
            break;
        bool stop = false;
        // The step grows only while the gap is too small. Growing past the side's end is taken
        // back and ends the search with the best reachable point.
        if (gap1 <= lower && ++k1 + int64_t(i1) > sides.last1) {
            --k1;
            stop = true;
        }
        // Never behind the current point: a negative step would read before the side.
        if (!stop && gap1 >= upper) {
            // The step may shrink to 0, so a side can stand still; callers must check that at
            // least one side moved. A side's fourth shrink still counts, then ends the search.
            k1 = std::max(k1 - 1, 0);
            stop = ++c1 == kParallelShrinks;
        }
        if (stop)
            break;
        if (gap2 <= lower && ++k2 + int64_t(i2) > sides.last2) {
            --k2;
            stop = true;
        }
        if (!stop && gap2 >= upper) {
            k2 = std::max(k2 - 1, 0);
            stop = ++c2 == kParallelShrinks;
        }
        if (stop)
            break;
        upper += kParallelUpperGrowth;
    }
    i1 += k1;
    i2 += k2;
}

// Each round crosses from side 1 to side 2, steps both indices and crosses back, with short
// stitches where one side ran ahead. skipFirst leaves out only the opening crossing. Failure can
// come after points have been added, which is why the caller has to cut them off.
bool CStitchManager::SatinStitchOutput(std::vector<PointI>& out, const TwoSidePixels& sides, int32_t spacing,
                                       PatternInfo* info, bool skipFirst)
{
    if (!Walkable(sides, spacing))
        return false;
    SatinWalk w(out, sides, spacing, info);
    const PointI* p1 = sides.side1;
    const PointI* p2 = sides.side2;
    const int32_t last1 = sides.last1, last2 = sides.last2;
    int32_t i1 = 0, i2 = 0;
    bool emit = !skipFirst;
    for (;;) {
        if (emit)
            w.Full(p1[i1], p2[i2]);
        if (i1 == last1 && i2 == last2)
            return true;
        int32_t i2Before = i2;
        if (i1 > last1 - spacing || i2 > last2 - spacing) {
            // End phase: one side is within a spacing of its end.
            const int32_t step = spacing + 1;
            if (last1 - i1 > spacing) {
                // Whole steps left on side 1, giving one, two or at most three short stitches.
                // With spacing 4 and 11 pixels left, n is 2 and the side is used up.
                const int32_t n = (last1 - i1 + 1) / step;
                i1 += step;
                w.Full(p2[i2], p1[i1]);
                const int32_t before = i2;
                i2 = last2;
                w.ShortSide2(n == 2 ? 2 : n == 1 ? 1 : 3, i1, last2, before, step);
                w.Full(p1[i1], p2[last2]);
                // Three short stitches may not cover a long rest: with spacing 4 and 40 pixels
                // left, 20 remain, and the output reports failure.
                return last1 - i1 <= spacing;
            }
            if (last2 - i2 > spacing) {
                const int32_t n = (last2 - i2 + 1) / step;
                i2 += step;
                const int32_t before = i1;
                i1 = last1;
                w.ShortSide1(n == 2 ? 2 : n == 1 ? 1 : 3, last1, i2, before, i2Before, step);
                w.Full(p2[i2Before], p1[last1]);
                w.Full(p1[last1], p2[last2]);
                return last2 - i2 <= spacing;
            }
            // Both sides are near their ends: cross back to the end of side 1, and the next round
            // sews the last crossing and returns true.
            i1 = last1;
            i2 = last2;
            w.Full(p2[i2Before], p1[last1]);
            emit = true;
            continue;
        }
        const int32_t i1Before = i1;
        w.Parallel(i1, i2, spacing);
        // A step that moves neither side would repeat forever.
        if (i1 == i1Before && i2 == i2Before)
            return false;
        // Progress in percent: pixel 20 of 200 and pixel 10 of 100 are level.
        const double pct1 = i1 * w.unit1, pct2 = i2 * w.unit2;
        if (pct1 > pct2 + w.unit2) {
            if (const int count = SatinWalk::ShortCount(pct1, pct2, spacing, w.unit2))
                w.ShortSide1(count, i1, i2, i1Before, i2Before, spacing);
            else if (i1 - 1 > i1Before)
                i1 -= 1;
        } else if (spacing >= 3 && pct1 < pct2 - 1.5 * w.unit2 && i1 + 1 < last1) {
            i1 += 1;
        }
        // Must follow the short stitches, which move i2Before on to where the thread stands.
        w.Full(p2[i2Before], p1[i1]);
        if (i1 == last1 && i2 == last2) {
            emit = true;
            continue;
        }
        // Uses the progress measured right after the step, not the corrected indices. Both sides
        // cannot lead at once, so a round adds short stitches on one side only.
        if (pct2 > pct1 + w.unit1) {
            if (const int count = SatinWalk::ShortCount(pct2, pct1, spacing, w.unit1))
                w.ShortSide2(count, i1, i2, i2Before, spacing);
            else if (i2 - 1 > i2Before)
                i2 -= 1;
        } else if (spacing >= 3 && pct2 < pct1 - 1.5 * w.unit1 && i2 + 1 < last2) {
            i2 += 1;
        }
        emit = true;
    }
}

// Like SatinStitchOutput, but a side that runs ahead is only pulled back by a pixel or two,
// without short stitches. Both corrections come before the way back, so that stitch already ends
// at the corrected point.
bool CStitchManager::SatinCurvedStitchOutput(std::vector<PointI>& out, const TwoSidePixels& sides, int32_t spacing,
                                             PatternInfo* info, bool skipFirst)
{
    if (!Walkable(sides, spacing))
        return false;
    SatinWalk w(out, sides, spacing, info);
    const PointI* p1 = sides.side1;
    const PointI* p2 = sides.side2;
    const int32_t last1 = sides.last1, last2 = sides.last2;
    int32_t i1 = 0, i2 = 0;
    bool emit = !skipFirst;
    for (;;) {
        if (emit)
            w.Full(p1[i1], p2[i2]);
        if (i1 == last1 && i2 == last2)
            return true;
        if (i1 > last1 - spacing || i2 > last2 - spacing) {
            if (last1 - i1 > spacing) {
                // Side 1 has more than a spacing left when side 2 is done. The rest is closed with
                // a few stitches through its middle, but the result is false all the same.
                const int32_t m1 = (i1 + last1 + 1) / 2;
                w.Full(p2[i2], p1[m1]);
                const int32_t q1 = (m1 + last1 + 1) / 2, m2 = (last2 + i2 + 1) / 2;
                const PointI s = w.Shorten(p1[q1], p2[m2], false);
                w.Short(p1[m1], s);
                w.Short(s, p1[last1]);
                w.Full(p1[last1], p2[last2]);
                return false;
            }
            if (last2 - i2 > spacing) {
                const PointI s = w.Shorten(p1[last1], p2[i2], false);
                const int32_t m2 = (last2 + i2 + 1) / 2;
                w.Short(p2[i2], s);
                w.Short(s, p2[m2]);
                w.Full(p2[m2], p1[last1]);
                w.Full(p1[last1], p2[last2]);
                return false;
            }
            w.Full(p2[i2], p1[last1]);
            i1 = last1;
            i2 = last2;
            emit = true;
            continue;
        }
        const int32_t i1Before = i1, i2Before = i2;
        w.Parallel(i1, i2, spacing);
        if (i1 == i1Before && i2 == i2Before)
            return false;
        const double pct1 = i1 * w.unit1, pct2 = i2 * w.unit2;
        if (pct1 > pct2 + w.unit2) {
            // A lead of more than 2.5 pixels is cut by two, a smaller one by one. If that would
            // undo the whole step the index stays: from 10 to 12, two back is no advance, so 12
            // remains.
            const int32_t candidate = pct1 > pct2 + 2.5 * w.unit2 ? i1 - 2 : i1 - 1;
            if (candidate > i1Before)
                i1 = candidate;
        } else if (spacing >= 3 && pct1 < pct2 - 8 * w.unit2 && i1 + 1 < last1) {
            i1 += 1;
        }
        if (pct2 > pct1 + w.unit1) {
            const int32_t candidate = pct2 > pct1 + 2.5 * w.unit1 ? i2 - 2 : i2 - 1;
            if (candidate > i2Before)
                i2 = candidate;
        } else if (spacing >= 3 && pct2 < pct1 - 8 * w.unit1 && i2 + 1 < last2) {
            i2 += 1;
        }
        w.Full(p2[i2Before], p1[i1]);
        emit = true;
    }
}

namespace {

// The bad-curve output: each step of the side with fewer steps takes one pair of full
// stitches; the surplus steps of the other side become short stitches, the first r
// steps taking one more than the rest.
void ShortStitchOutputSide1(SatinWalk& w, const std::vector<int32_t>& list1, const std::vector<int32_t>& list2,
                            int32_t& f, int32_t& g, int32_t count)
{
    // Each pass goes from mark f part of the way towards side 2 and back to mark f + 1; g only
    // gives the aim and does not move.
    for (int32_t i = 0; i < count && f + 1 < int32_t(list1.size()); ++i) {
        const PointI s = w.Shorten(w.p1[list1[size_t(f)]], w.p2[list2[size_t(g)]], false);
        w.Short(w.p1[list1[size_t(f)]], s);
        ++f;
        w.Short(s, w.p1[list1[size_t(f)]]);
    }
}

void ShortStitchOutputSide2(SatinWalk& w, const std::vector<int32_t>& list1, const std::vector<int32_t>& list2,
                            int32_t& f, int32_t& g, int32_t count)
{
    for (int32_t i = 0; i < count && g + 1 < int32_t(list2.size()); ++i) {
        const PointI s = w.Shorten(w.p2[list2[size_t(g)]], w.p1[list1[size_t(f)]], false);
        w.Short(w.p2[list2[size_t(g)]], s);
        ++g;
        w.Short(s, w.p2[list2[size_t(g)]]);
    }
}

// Side 1 has at least as many steps as side 2.
void SatinSide1Output(SatinWalk& w, const std::vector<int32_t>& list1, const std::vector<int32_t>& list2,
                      bool skipFirst)
{
    const int32_t o1 = int32_t(list1.size()) - 1, o2 = int32_t(list2.size()) - 1;
    // Spreads side 1's steps over those of side 2. With 11 and 4, q is 2 and r is 3: three rounds
    // take two short stitches and one full step, the last takes one and one, 3 * 3 + 2 = 11. Both
    // sides therefore finish in the same round.
    const int32_t q = o1 / o2;
    int32_t r = o1 % o2;
    int32_t f = 0, g = 0;
    for (bool emit = !skipFirst;; emit = true) {
        if (emit)
            w.Full(w.p1[list1[size_t(f)]], w.p2[list2[size_t(g)]]);
        if (f == o1 && g == o2)
            return;
        if (f < o1)
            ++f;
        w.Full(w.p2[list2[size_t(g)]], w.p1[list1[size_t(f)]]);
        if (g < o2) {
            // After the way back the thread stands on side 1, so its surplus is sewn now.
            ShortStitchOutputSide1(w, list1, list2, f, g, r > 0 ? q : q - 1);
            if (r > 0)
                --r;
            ++g;
        }
    }
}

// Side 2 has at least as many steps as side 1.
void SatinSide2Output(SatinWalk& w, const std::vector<int32_t>& list1, const std::vector<int32_t>& list2,
                      bool skipFirst)
{
    const int32_t o1 = int32_t(list1.size()) - 1, o2 = int32_t(list2.size()) - 1;
    const int32_t q = o2 / o1;
    int32_t r = o2 % o1;
    int32_t f = 0, g = 0;
    for (bool emit = !skipFirst;; emit = true) {
        if (emit)
            w.Full(w.p1[list1[size_t(f)]], w.p2[list2[size_t(g)]]);
        if (f == o1 && g == o2)
            return;
        if (f < o1)
            ++f;
        if (g < o2) {
            // Here the surplus comes before the way back, because the crossing has left the thread
            // on side 2.
            ShortStitchOutputSide2(w, list1, list2, f, g, r > 0 ? q : q - 1);
            if (r > 0)
                --r;
        }
        w.Full(w.p2[list2[size_t(g)]], w.p1[list1[size_t(f)]]);
        if (g < o2)
            ++g;
    }
}

} // namespace

// Ignores the geometry: both sides are cut into index marks and paired by count, so sides that
// pass Walkable always succeed.
bool CStitchManager::SatinBadCurveStitchOutput(std::vector<PointI>& out, const TwoSidePixels& sides, int32_t spacing,
                                               PatternInfo* info, bool skipFirst)
{
    // A step of 0 or less would mark the same index forever.
    if (!Walkable(sides, spacing))
        return false;
    const int32_t last1 = sides.last1, last2 = sides.last2;
    const bool side2Longer = last1 < last2;
    const int32_t lastL = side2Longer ? last2 : last1;
    const int32_t lastS = side2Longer ? last1 : last2;
    // Marks 0, step, 2 * step and so on, closed by last, so the final gap may be shorter: 10 by 4
    // gives 0, 4, 8, 10. There are at least two marks, hence at least one step to divide by.
    auto marks = [](int32_t last, int32_t step) {
        std::vector<int32_t> list{0};
        for (int64_t v = step; v < last; v += step)
            list.push_back(int32_t(v));
        list.push_back(last);
        return list;
    };
    // When one side is over four times as long, one more pixel of spacing cuts down the number of
    // short stitches.
    const int32_t gL = lastL / 4 > lastS ? spacing + 1 : spacing;
    const std::vector<int32_t> listL = marks(lastL, gL);
    const int32_t oL = int32_t(listL.size()) - 1;
    int32_t gS = gL;
    // Tightens the shorter side by one or two pixels while it keeps no more steps than the longer
    // one, as the two outputs require. With spacing 4 and sides of 100 and 60, the longer has 25
    // steps; 60 / 3 = 20 fits but 60 / 2 = 30 does not, so the step is 3. Spacing 2 is handled
    // apart to avoid dividing by 0.
    if (spacing >= 2 && lastS / (spacing - 1) < oL)
        gS = spacing == 2 ? 1 : lastS / (spacing - 2) < oL ? spacing - 2 : spacing - 1;
    const std::vector<int32_t> listS = marks(lastS, gS);
    SatinWalk w(out, sides, spacing, info);
    if (side2Longer)
        SatinSide2Output(w, listS, listL, skipFirst);
    else
        SatinSide1Output(w, listL, listS, skipFirst);
    return true;
}

} // namespace ShapeListObjects
