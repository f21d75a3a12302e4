/*
 * Finds areas of back-and-forth stitching in a block of stitches and decides whether each is a
 * fill or a satin, which way its rows run and how dense they are. The CFillFinder constructor runs
 * the whole chain, each step building on members left by earlier ones: cleaned stitches with
 * angles, turns where the thread reverses, runs of turns cut into fills, then type, rotation and
 * density. Only the first cleanCount entries of stitches are valid, and turns refer to them by
 * index. An angle near 180 means straight on, one near 0 a full reversal.
 */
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

// Each row gives a length and the angle a turn must stay below: the longer the stitch, the sharper
// the turn has to be. Rows must stay in falling order of length and end with the -1 row, because
// Threshold takes the first that fits. For a length of 100 and factor 1.6, the rows of 70 scale to
// 112 and fail, 50 scales to 80, and the limit is 14.
const tThreshold thresholds[] = {
    {170, 3, 2}, {140, 6, 2}, {130, 8, 2}, {120, 9, 1},  {110, 9, 2},  {90, 10, 4}, {70, 12, 4},
    {70, 13, 4}, {50, 14, 5}, {45, 14, 5}, {40, 15, 5},  {30, 24, 6},  {25, 29, 8}, {20, 37, 14},
    {15, 50, 17}, {10, 55, 22}, {5, 60, 27}, {0, 70, 35}, {-1, 0, 0},
};

// Serves double turns, with factor 1.0. A row must be strictly shorter than the length, so 100
// passes over its own row and takes 10 from the row of 90.
const tThreshold complexThresholds[] = {
    {500, 6, 3},  {400, 6, 3},  {300, 6, 4},  {140, 6, 4},  {120, 6, 8},  {110, 8, 8},   {100, 8, 11},
    {90, 10, 12}, {70, 10, 12}, {50, 10, 13}, {45, 13, 13}, {40, 15, 13}, {30, 19, 16},  {25, 29, 16},
    {20, 37, 20}, {15, 50, 24}, {10, 55, 30}, {5, 60, 40},  {0, 70, 50},  {-1, 0, 0},
};

namespace {

constexpr int32_t kTableEnd = -1;
// Single-turn rows are compared with distances this much longer than their length.
constexpr double kFillThresholdFactor = 1.6;
constexpr double kComplexThresholdFactor = 1.0;

// A tiny step (at most this far in each axis) that goes on forward is dropped.
constexpr int64_t kTinyStep = 1;
constexpr double kForwardAngle = 90.0;

// Double turns: two corners below this signed limit whose sum is about 180.
constexpr double kCornerLimit = 178.0;
// Two corners of 85 and 95 degrees add up to 180 and together reverse the thread, as where a short
// step links one row to the next.
constexpr int kPairSumLow = 166;
constexpr int kPairSumHigh = 194;
constexpr int kPairSumTightLow = 171;
constexpr int kPairSumTightHigh = 189;
constexpr int kParallelHeadings = 8;
constexpr int kFirstParallelCheck = 3;
constexpr double kSquareCornerLow = 80.0;
constexpr double kSquareCornerHigh = 100.0;
constexpr double kLongSquareStep = 15.0;

// Turn collection: a straight stretch adds its bends; a turn after bends adding up
// past the limit (growing with the stretch) is discarded.
constexpr int64_t kBendLimit = 180;
constexpr int64_t kBendLimitPerStitch = 20;
constexpr double kStraightOn = 150.0;
constexpr double kNearlyStraight = 175.0;

// Runs: neighbouring turn spacings within this factor of each other.
constexpr double kMinSpacingRatio = 0.25;
constexpr double kMaxSpacingRatio = 4.0;
constexpr int kMinRunSpan = 5;
constexpr int kMinRatioSpan = 13;
constexpr double kMaxZeroShare = 0.4;
constexpr double kMaxPatternShare = 0.3;
constexpr int kPatternStitches = 3;
constexpr double kPatternFlatAngle = 9.0;
constexpr int kSkipEndsFrom = 11;
constexpr double kMaxSatinBreaks = 0.2;

// Density and direction.
constexpr double kSatinLikeSideRatio = 2.0;
constexpr double kSatinFillSingles = 0.21;
constexpr int kMinDensityTurns = 4;
constexpr double kDefaultSatinDensity = 4.0;
// Rows are measured in tenths of design units along a probe at least this long.
constexpr int64_t kDensityScale = 10;
constexpr double kDensityProbeLength = 2000.0;
constexpr double kParallelLow = 88.0;
constexpr double kParallelHigh = 92.0;
constexpr double kFillSpacingFactor = 1.6;
constexpr double kSatinSpacingFactor = 0.9;
constexpr double kTatamiLow = 3.0;
constexpr double kTatamiHigh = 4.0;
constexpr double kTatamiDensity = 2.0;
constexpr double kMinDensity = 1.0;
constexpr double kMaxDensity = 15.0;
constexpr double kDensityRoundUp = 0.6;
constexpr float kVerticalSlope = 1e10f;

// Feathers: widths across the column that alternate long and short.
constexpr size_t kMinFeatherWidths = 3;
constexpr double kFeatherWidthShare = 0.4;
constexpr double kFeatherShare = 0.4;
constexpr double kAlternatingWidths = 20.0;
constexpr double kEvenWidths = 50.0;

// Scaled positions and probe ends can exceed 32 bits, so they are held wide until ToPointI has
// checked them.
struct Point64 {
    int64_t x, y;
};

// Leaves out untouched when either coordinate does not fit.
bool ToPointI(const Point64& p, PointI& out)
{
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (p.x < lo || p.x > hi || p.y < lo || p.y > hi)
        return false;
    out = {int32_t(p.x), int32_t(p.y)};
    return true;
}

// Zero counts as positive, so an exact reversal also has a side in the tests for alternating
// turns.
bool Positive(double a) { return a >= 0; }

// Gives 0 when no row fits, as for a length of 0. Callers want the limit to be greater than the
// absolute angle, so 0 accepts nothing.
double Threshold(const tThreshold* table, double factor, double length)
{
    for (const tThreshold* row = table; row->length != kTableEnd; ++row)
        if (double(row->length) * factor < length)
            return row->angle;
    return 0;
}

bool OpensRun(int32_t kind) { return kind == kSingleTurnOpensRun || kind == kDoubleTurnOpensRun; }
bool IsDouble(int32_t kind) { return kind == kDoubleTurn || kind == kDoubleTurnOpensRun; }

} // namespace

int Heading(const PointI& p, const PointI& q)
{
    // The turning angle at p between (p.x, p.y - 100) and q, taken without forming
    // that point, which could leave the coordinate range.
    static const double reference = std::atan2(0.0, -100.0) / kStitchToCanPi * 180.0;
    return int(TurnBetween(reference, Direction(p, q)));
}

// The order of the calls matters: AssignStitches sets cleanCount for the reserve, ClassifyFills
// must settle the type before TuneFills and DecideAreaProperty read it, and the outlines come
// after the rejected fills are gone. TuneFillOutlines runs a second time even when DivivirSatins
// is skipped.
CFillFinder::CFillFinder(const tStitch* block, int count, int start, bool divivir, bool extra)
    : divivirSatins(divivir), extraOption(extra), blockStart(start)
{
    stitches.resize(size_t(count > 0 ? count : 0));
    AssignStitches(block, count);
    turns.reserve(size_t(cleanCount));
    BuildTurnList();
    FindFills();
    ClassifyFills();
    TuneFills();
    DecideAreaProperty();
    BuildOutlinesOrSatinSides();
    TuneFillOutlines();
    if (divivirSatins)
        DivivirSatins();
    TuneFillOutlines();
    SmoothSatins();
}

bool CFillFinder::AddCleanStitch(const tStitch& s)
{
    const int32_t n = cleanCount;
    if (n > 0 && s.position == stitches[size_t(n - 1)].position)
        return false;
    if (n >= 2) {
        // The comparison is with the last stitch kept, not the last one seen, so slow creeping is
        // not lost. After (0,0) and (10,0), a step to (11,0) is dropped, the next to (12,0) is two
        // units away and stays, and a step back to (9,0) stays because it reverses.
        const PointI& last = stitches[size_t(n - 1)].position;
        if (std::llabs(int64_t(s.position.x) - last.x) <= kTinyStep &&
            std::llabs(int64_t(s.position.y) - last.y) <= kTinyStep &&
            std::fabs(GetAngle(stitches[size_t(n - 2)], stitches[size_t(n - 1)], s)) > kForwardAngle)
            return false;
    }
    // The vector must already be longer than cleanCount, which AssignStitches sees to. The angle
    // is filled in by SetAngles once the following stitch is known.
    tStitch& kept = stitches[size_t(n)];
    kept.position = s.position;
    kept.stitchType = s.stitchType;
    kept.colourIndex = s.colourIndex;
    ++cleanCount;
    return true;
}

// droppedStitches receives indexes into block, not into stitches; after the first drop the two
// numberings differ.
void CFillFinder::AssignStitches(const tStitch* block, int count)
{
    droppedStitches.clear();
    cleanCount = 0;
    if (!block || count < 1)
        return;
    if (stitches.size() < size_t(count))
        stitches.resize(size_t(count));
    AddCleanStitch(block[0]);
    for (int i = 1; i < count; ++i)
        if (!AddCleanStitch(block[i]))
            droppedStitches.push_back(i);
    SetAngles();
}

void CFillFinder::SetAngles()
{
    for (int32_t i = 1; i + 1 < cleanCount; ++i)
        stitches[size_t(i)].angle =
            GetAngle(stitches[size_t(i - 1)], stitches[size_t(i)], stitches[size_t(i + 1)]);
    // The end stitches have a neighbour on one side only and so no angle. Their 0 would read as a
    // full reversal, which is why the turn search leaves both ends out.
    if (cleanCount > 0) {
        stitches[0].angle = 0;
        stitches[size_t(cleanCount - 1)].angle = 0;
    }
}

double CFillFinder::GetAngle(const tStitch& a, const tStitch& b, const tStitch& c)
{
    return StitchToCan::GetAngle(a.position, b.position, c.position);
}

int CFillFinder::AngleDifference(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return std::abs(Heading({x1, y1}, {x2, y2}) - Heading({x3, y3}, {x4, y4}));
}

double CFillFinder::FillAngleThreshold(double length) const
{
    return Threshold(thresholds, kFillThresholdFactor, length);
}

double CFillFinder::ComplexFillAngleThreshold(double length) const
{
    return Threshold(complexThresholds, kComplexThresholdFactor, length);
}

// Returns 0 when there is no turn at i. A double turn uses up two stitches, so i is moved onto the
// second corner for the caller's loop. turnIndex is set only when a turn is found, and keep
// exempts the turn from the angle test at the end of BuildTurnList.
int CFillFinder::GetTurnType(int& i, int& turnIndex, bool& keep) const
{
    keep = false;
    if (i < 0 || i + 1 >= cleanCount)
        return 0;
    const double a = stitches[size_t(i)].angle;
    const double b = stitches[size_t(i + 1)].angle;
    const int pairSum = int(std::fabs(a + b));
    // The bound on i keeps the last stitch out of the pair. Both corners must bend the same way:
    // 85 and 95 pass, while 85 and -95 add up to 10 and fail.
    if (i < cleanCount - 2 && a < kCornerLimit && b < kCornerLimit && pairSum >= kPairSumLow &&
        pairSum <= kPairSumHigh && Positive(a) == Positive(b)) {
        const int s = i;
        // The sharper corner, with the smaller angle, stands for the pair; of two equal ones the
        // second is taken.
        turnIndex = std::fabs(a) < std::fabs(b) ? s : s + 1;
        ++i;
        if (!(s + 2 < cleanCount))
            throw CFillFinderException("GetTurnType attempt to calculate turning angle for last point or beyond");
        // The comparison of rows reads back to s - 2, so pairs at the start of the block are
        // reported without keep.
        if (s < kFirstParallelCheck)
            return kDoubleTurn;
        const auto& p = [this](int k) -> const PointI& { return stitches[size_t(k)].position; };
        // The headings look away from the corner pair, forwards from s + 1 and backwards from s,
        // so parallel rows on either side give nearly equal values. Looking back to s - 2 is a
        // second chance, granted only when the pair sum is closer to 180.
        const int h1 = Heading(p(s + 1), p(s + 2));
        const int h2 = Heading(p(s), p(s - 2));
        const int h3 = Heading(p(s), p(s - 1));
        const bool parallel = std::abs(h1 - h3) < kParallelHeadings ||
                              (std::abs(h1 - h2) < kParallelHeadings && pairSum >= kPairSumTightLow &&
                               pairSum <= kPairSumTightHigh);
        if (!parallel)
            return kDoubleTurn;
        // A nearly square corner with a long step between the rows gets no exemption, even if the
        // rows are parallel, and has to pass the later angle test.
        if (std::fabs(b) > kSquareCornerLow && std::fabs(b) < kSquareCornerHigh &&
            DistanceBetween2Points(p(s), p(s + 1)) >= kLongSquareStep)
            return kDoubleTurn;
        keep = true;
        return kDoubleTurn;
    }
    if (i == 0)
        return 0;
    const double d = DistanceBetween2Points(stitches[size_t(i)].position, stitches[size_t(i - 1)].position);
    if (d == 0)
        return 0;
    // With 100 units from the previous stitch the limit is 14, so an angle of 10 is a turn and one
    // of 20 is not.
    if (FillAngleThreshold(d) > std::fabs(a)) {
        turnIndex = i;
        return kSingleTurn;
    }
    return 0;
}

// Works in three stages: collect the turns, measure their angles again from turn to turn, then
// drop those too blunt for their spacing. While collecting, fresh means that the next turn taken
// opens a new run.
void CFillFinder::BuildTurnList()
{
    turns.clear();
    if (cleanCount >= 3) {
        int64_t bends = 0;
        bool fresh = true;
        for (int i = 1; i < cleanCount - 1; ++i) {
            int turnIndex = 0;
            bool keep = false;
            const int t = GetTurnType(i, turnIndex, keep);
            if (t != 0) {
                // With the last turn at stitch 10 and this one at 15, the limit is 180 + 5 * 20 =
                // 280. Two bends of 160 add up to 320 and discard the turn, while 160 and -160
                // cancel out.
                const int64_t limit =
                    turns.empty() ? kBendLimit
                                  : kBendLimit + kBendLimitPerStitch * (int64_t(i) - turns.back().stitchIndex);
                const bool discarded = std::llabs(bends) >= limit;
                // The kinds must stay numbered so that adding 2 turns a kind into its OpensRun
                // form.
                if (!discarded)
                    turns.push_back({turnIndex, fresh ? t + 2 : t, 0.0, keep});
                fresh = discarded;
                bends = 0;
            } else if (!fresh) {
                const double g = stitches[size_t(i)].angle;
                // Bends between 150 and 175 are summed with their sign, and from 175 on a stitch
                // passes as straight. A corner of 150 or less that is not a turn breaks the run,
                // so the next turn opens a new one.
                if (std::fabs(g) > kStraightOn) {
                    if (std::fabs(g) < kNearlyStraight)
                        bends += int64_t(g);
                } else {
                    bends = 0;
                    fresh = true;
                }
            }
        }
    }

    const size_t n = turns.size();
    if (n < 2)
        return;
    const auto& at = [this](int32_t k) -> const PointI& {
        if (k < 0)
            k = 0;
        if (k >= cleanCount)
            k = cleanCount - 1;
        return stitches[size_t(k)].position;
    };
    const auto& turnPoint = [&](size_t k) -> const PointI& { return at(turns[k].stitchIndex); };
    const auto& previous = [&](size_t k) -> const PointI& {
        // A turn that opens a run has no partner before it, so the neighbouring stitch takes that
        // place. The lambda below does the same at the end of a run.
        return k == 0 || OpensRun(turns[k].kind) ? at(turns[k].stitchIndex - 1) : turnPoint(k - 1);
    };
    const auto& next = [&](size_t k) -> const PointI& {
        return k + 1 >= n || OpensRun(turns[k + 1].kind) ? at(turns[k].stitchIndex + 1) : turnPoint(k + 1);
    };
    // Measuring from turn to turn skips the stitches along a row, so this is the angle between
    // whole rows.
    for (size_t k = 0; k < n; ++k)
        turns[k].angle = StitchToCan::GetAngle(previous(k), turnPoint(k), next(k));

    std::vector<tTurn> kept;
    kept.reserve(n);
    // The first and last turns lack a neighbour on one side and are kept without a test.
    kept.push_back(turns[0]);
    for (size_t k = 1; k + 1 < n; ++k) {
        // The mean length of the rows on both sides. It is measured in the full list, so a
        // neighbour that was itself dropped still counts.
        const double span = (DistanceBetween2Points(turnPoint(k), turnPoint(k - 1)) +
                             DistanceBetween2Points(turnPoint(k), turnPoint(k + 1))) /
                            2.0;
        const tTurn& turn = turns[k];
        const double limit = IsDouble(turn.kind) ? ComplexFillAngleThreshold(span) : FillAngleThreshold(span);
        if (turn.keep || limit > std::fabs(turn.angle)) {
            kept.push_back(turn);
            continue;
        }
        // Dropping a turn leaves a gap, so the following one has to open a new run. It is changed
        // in the list before its own round, and so is copied with the new kind.
        tTurn& following = turns[k + 1];
        if (following.kind == kSingleTurn)
            following.kind = kSingleTurnOpensRun;
        else if (following.kind == kDoubleTurn)
            following.kind = kDoubleTurnOpensRun;
    }
    kept.push_back(turns[n - 1]);
    turns = std::move(kept);
}

// Cuts the list of turns into runs: a is the first turn of the run, i the one under test and last
// the final one taken in. Each way out of the inner loop sets last, and AddFill then judges the
// run.
void CFillFinder::FindFills()
{
    const int n = int(turns.size());
    const auto& at = [this](int k) -> const PointI& { return stitches[size_t(turns[size_t(k)].stitchIndex)].position; };
    const auto& distance = [&](int a, int b) { return DistanceBetween2Points(at(a), at(b)); };
    int a = 0;
    while (a < n) {
        double sums[2] = {0, 0};
        int zeroCount = 0;
        int angleSum = 0;
        int i = a;
        int last = -1;
        // A single turn that opens a run on the very next stitch also closes the current one, so
        // both runs share it. Otherwise the run ends at the turn before i.
        const auto ruleE = [&] {
            return i < n && turns[size_t(i)].kind == kSingleTurnOpensRun &&
                           turns[size_t(i)].stitchIndex - turns[size_t(i - 1)].stitchIndex == 1
                       ? i
                       : i - 1;
        };
        for (;; ++i) {
            if (i >= n) {
                last = ruleE();
                break;
            }
            if (i > a) {
                if (OpensRun(turns[size_t(i)].kind)) {
                    last = ruleE();
                    break;
                }
                if (i < n - 1) {
                    // Two coincident neighbours give no ratio and do not end the run.
                    const double before = distance(i, i - 1);
                    const double after = distance(i, i + 1);
                    const bool measurable = after != 0 || before != 0;
                    const double r = after == 0 ? std::numeric_limits<double>::infinity() : before / after;
                    // Spacings of 10 and then 50 give 0.2 and end the run before turn i.
                    if (measurable && (r < kMinSpacingRatio || r > kMaxSpacingRatio)) {
                        last = i - 1;
                        break;
                    }
                }
                // Turns at the two sides of an area alternate in sign, so two alike normally end
                // the run, with turn i still included. One slip is forgiven: the signs + + + - on
                // neighbouring stitches become + - + - by flipping turn i.
                if (i > a + 1 && Positive(turns[size_t(i)].angle) == Positive(turns[size_t(i - 1)].angle)) {
                    const bool here = Positive(turns[size_t(i)].angle);
                    if (i >= n - 3 || Positive(turns[size_t(i + 1)].angle) != here ||
                        Positive(turns[size_t(i + 2)].angle) == here ||
                        turns[size_t(i + 1)].stitchIndex - turns[size_t(i - 1)].stitchIndex > 2) {
                        last = i;
                        break;
                    }
                    turns[size_t(i)].angle = -turns[size_t(i)].angle;
                }
            }
            // Being on one spot for the third time at every second turn means stitching to and fro
            // in place, so the run ends.
            if (i > a + 4 && at(i) == at(i - 2) && at(i) == at(i - 4)) {
                last = ruleE();
                break;
            }
            const double angle = turns[size_t(i)].angle;
            // Even and odd turns lie on opposite sides of the area, so the two sums show how sharp
            // each side is.
            sums[(i - a) % 2] += std::fabs(angle);
            if (angle == 0)
                ++zeroCount;
            angleSum += std::abs(int(angle));
        }
        // 0 means not measured: the run has fewer than 14 turns, or one side adds up to nothing.
        // Otherwise the ratio is at least 1.
        const double ratio = sums[0] == 0 || sums[1] == 0 || last - a < kMinRatioSpan
                                 ? 0.0
                                 : std::max(sums[0], sums[1]) / std::min(sums[0], sums[1]);
        AddFill(a, last, angleSum, zeroCount, ratio);
        // A turn that opens a run is used again as the start of the next; otherwise the search
        // resumes behind i. The inner loop ends with i beyond a, so the search moves on each time.
        a = i < n && OpensRun(turns[size_t(i)].kind) ? i : i + 1;
    }
}

bool CFillFinder::AddFill(int first, int last, int angleSum, int zeroCount, double ratio)
{
    // last may lie before first when a run broke off at once; the length test covers that too. A
    // span of 5 means at least six turns.
    if (first < 0 || last >= int(turns.size()) || last - first < kMinRunSpan)
        return false;
    const int n = last - first + 1;
    // In a run of 10 turns, 4 angles of exactly 0 are enough to refuse it.
    if (zeroCount >= kMaxZeroShare * n)
        return false;
    int pattern = 0;
    for (int k = first + 2; k <= last; ++k) {
        const tTurn& t = turns[size_t(k)];
        const tTurn& before = turns[size_t(k - 1)];
        const tTurn& twoBefore = turns[size_t(k - 2)];
        // Looks for a single, a double and a single turn within three stitches, both singles being
        // almost full reversals. A run where more than 30 percent of the turns complete this
        // pattern is not taken as an area.
        if (t.stitchIndex - twoBefore.stitchIndex == kPatternStitches && t.kind == kSingleTurn &&
            before.kind == kDoubleTurn && (twoBefore.kind == kSingleTurn || twoBefore.kind == kSingleTurnOpensRun) &&
            std::fabs(stitches[size_t(t.stitchIndex)].angle) < kPatternFlatAngle &&
            std::fabs(stitches[size_t(twoBefore.stitchIndex)].angle) < kPatternFlatAngle)
            ++pattern;
    }
    if (pattern > kMaxPatternShare * n)
        return false;
    tFill fill;
    fill.turnCount = n;
    fill.firstStitch = turns[size_t(first)].stitchIndex;
    fill.lastStitch = turns[size_t(last)].stitchIndex;
    fill.firstTurn = first;
    fill.lastTurn = last;
    // A copy, so later changes to the turns of the fill leave the shared list alone.
    fill.turns.assign(turns.begin() + first, turns.begin() + last + 1);
    fill.meanTurnAngle = double(angleSum) / double(last - first);
    fill.sideRatio = ratio;
    fills.push_back(std::move(fill));
    return true;
}

// In a satin each stitch crosses the column, so the turns sit on consecutive stitches, and a turn
// that does not follow directly is a break. In a run of 20 turns, 4 breaks still make a satin and
// 5 a fill. Longer runs leave their outermost turns out of the count.
bool CFillFinder::FillIsSatin(const tFill& fill) const
{
    const int n = fill.turnCount;
    if (n <= 0 || fill.turns.size() < size_t(n))
        return false;
    const int skip = n > kSkipEndsFrom ? 1 : 0;
    int breaks = 0;
    int previous = fill.turns[0].stitchIndex;
    for (int k = skip; k <= n - 1 - skip; ++k) {
        if (fill.turns[size_t(k)].stitchIndex != previous + 1)
            ++breaks;
        previous = fill.turns[size_t(k)].stitchIndex;
    }
    return double(breaks) / double(n) <= kMaxSatinBreaks;
}

void CFillFinder::ClassifyFills()
{
    for (tFill& fill : fills)
        fill.type = FillIsSatin(fill) ? kFillSatin : kFillFill;
}

void CFillFinder::TuneFills()
{
    for (size_t i = 0; i < fills.size(); ++i)
        if (fills[i].type == kFillSatin) {
            CompleteSatin1(i);
            CompleteSatin2(i);
        }
}

void CFillFinder::DecideAreaProperty()
{
    for (tFill& fill : fills) {
        if (fill.type == kFillSatin || fill.type == kFillFeather) {
            SetFillDensity(fill);
        } else if (fill.type == kFillFill) {
            SetFillRotation(fill);
            // A fill whose row spacing cannot be measured is only marked here, and erased after
            // the loop because erasing would upset the iteration. The type is still kFillFill
            // during the call, so the spacing is read by the rule for fills even if the area then
            // becomes a satin. Short runs have a sideRatio of 0 and stay fills.
            if (!SetFillDensity(fill)) {
                fill.type = kFillRejected;
            } else if (fill.sideRatio > kSatinLikeSideRatio && FillIsSatinFill(fill)) {
                // Rows whose turns are mostly single reversals were a wide satin; the
                // density measured as a fill stays.
                SmoothSatin(fill);
                fill.type = kFillSatin;
                fill.fromFill = 1;
            }
        }
    }
    std::erase_if(fills, [](const tFill& f) { return f.type == kFillRejected; });
}

// Takes the row direction from the middle of the run, away from irregular ends: from the middle
// turn to the midpoint between its two neighbours. With that midpoint 10 right and 10 up in y,
// atan2 gives 45, the negation -45, and adding 180 stores 135. With fewer than three turns the
// rotation is left as it was.
void CFillFinder::SetFillRotation(tFill& fill)
{
    const int n = int(fill.turns.size());
    if (n < 3)
        return;
    const int m = n / 2;
    const PointI& M = TurnPosition(fill.turns[size_t(m)]);
    const PointI C = Midpoint(TurnPosition(fill.turns[size_t(m - 1)]), TurnPosition(fill.turns[size_t(m + 1)]));
    double r = std::atan2(double(int64_t(C.y) - M.y), double(int64_t(C.x) - M.x)) / kStitchToCanPi * -180.0;
    if (r < 0)
        r += 180.0;
    // Rows along x give -0 from the negation; store it as 0.
    fill.rotation = r + 0.0;
}

// Averages the distance between rows that run the same way, the one from turn j - 1 to j and the
// one from j + 1 to j + 2. Without a usable sample a satin gets the default density, while a fill
// reports false and is rejected by DecideAreaProperty.
bool CFillFinder::SetFillDensity(tFill& fill)
{
    const bool isFill = fill.type == kFillFill;
    const int n = int(fill.turns.size());
    const auto fallback = [&] {
        if (isFill)
            return false;
        fill.density = kDefaultSatinDensity;
        return true;
    };
    if (n <= kMinDensityTurns)
        return fallback();
    double sum = 0;
    int samples = 0;
    const auto scaled = [&](int k) {
        const PointI& p = TurnPosition(fill.turns[size_t(k)]);
        return Point64{int64_t(p.x) * kDensityScale, int64_t(p.y) * kDensityScale};
    };
    for (int j = 1; j <= n - kMinDensityTurns; ++j) {
        const Point64 P = scaled(j), Pm = scaled(j - 1), Pn = scaled(j + 1), Q = scaled(j + 2);
        // D and E form a vector at right angles to the row. Doubling keeps that direction while
        // making the probe long enough to reach the other row; two turns on one spot give length
        // 0, which would never grow, so the loop stops.
        int64_t D = P.y - Pm.y, E = Pm.x - P.x;
        const auto length = [&] { return std::sqrt(double(D) * double(D) + double(E) * double(E)); };
        while (length() < kDensityProbeLength && length() != 0) {
            D *= 2;
            E *= 2;
        }
        const Point64 M{(Pm.x + P.x) / 2, (Pm.y + P.y) / 2};
        // Rows beyond the coordinate range once scaled are no design's rows.
        PointI m, plus, minus, q, pn;
        if (!ToPointI(M, m) || !ToPointI({M.x + D, M.y + E}, plus) || !ToPointI({M.x - D, M.y - E}, minus) ||
            !ToPointI(Q, q) || !ToPointI(Pn, pn))
            continue;
        PointI probe;
        // The other row may lie on either side, so the probe is tried both ways from the middle of
        // this one. If neither meets it, the pair gives no sample.
        if (Maths::LineIntersect(m, plus, q, pn))
            probe = plus;
        else if (Maths::LineIntersect(m, minus, q, pn))
            probe = minus;
        else
            continue;
        // Preset to the middle of the row, because Intersect_Lines leaves x and y unchanged for
        // equal slopes.
        float x = float(m.x), y = float(m.y);
        Intersect_Lines(float(m.x), float(m.y), float(probe.x), float(probe.y), float(q.x), float(q.y), float(pn.x),
                        float(pn.y), x, y);
        const PointI I{Maths::TruncateToInt(x), Maths::TruncateToInt(y)};
        const double a = std::fabs(StitchToCan::GetAngle(m, I, pn));
        // The probe is square to the first row, so an angle near 90 at the second shows that the
        // two are parallel. Only then is the length of the probe the true spacing.
        if (a > kParallelLow && a < kParallelHigh) {
            sum += DistanceBetween2Points(m, I) / double(kDensityScale);
            ++samples;
        }
    }
    if (samples == 0)
        return fallback();
    double avg = sum / samples;
    if (isFill) {
        avg /= kFillSpacingFactor;
        // A mean spacing of 5.6 gives 5.6 / 1.6 = 3.5, which lies in this window and is stored as
        // the fixed value 2. Satins skip the window: 4.5 / 0.9 = 5.
        if (avg >= kTatamiLow && avg <= kTatamiHigh) {
            fill.density = kTatamiDensity;
            return true;
        }
    } else {
        avg /= kSatinSpacingFactor;
    }
    if (avg < kMinDensity)
        fill.density = kMinDensity;
    else if (avg > kMaxDensity)
        fill.density = kMaxDensity;
    else
        fill.density = avg - std::trunc(avg) > kDensityRoundUp ? avg + 1 : avg;
    return true;
}

// Works on endless lines, not segments, so callers must first make sure that the segments meet.
// For y = x and y = 4 - x the slopes are 1 and -1 and the offsets 0 and 4, which gives x = -4 / -2
// = 2 and y = 2.
void CFillFinder::Intersect_Lines(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                  float& x, float& y)
{
    // A vertical line would divide by zero, so it gets a very steep slope instead; two verticals
    // then have equal slopes and return early.
    const float m1 = x2 == x1 ? kVerticalSlope : (y2 - y1) / (x2 - x1);
    const float m2 = x4 == x3 ? kVerticalSlope : (y4 - y3) / (x4 - x3);
    if (m2 == m1)
        return;
    const float b1 = y1 - x1 * m1;
    const float b2 = y3 - x3 * m2;
    x = (b1 - b2) / (m2 - m1);
    y = (b1 * m2 - b2 * m1) / (m2 - m1);
}

bool CFillFinder::FillIsSatinFill(const tFill& fill) const
{
    if (fill.turnCount <= 0)
        return false;
    int singles = 0;
    for (const tTurn& t : fill.turns)
        if (t.kind == kSingleTurn || t.kind == kSingleTurnOpensRun)
            ++singles;
    // Of 10 turns, 3 single ones are enough and 2 are not.
    return double(singles) / double(fill.turnCount) > kSatinFillSingles;
}

// Despite the name, the result is one of two fixed values: 20 when the widths alternate between
// long and short, 50 when they do not or when there are fewer than three to compare. A width is
// the distance between the turns of a pair, 0 and 1, then 2 and 3.
double CFillFinder::StandardDeviation(const tFill& fill) const
{
    const int n = int(fill.turns.size());
    std::vector<double> widths;
    for (int k = 0; 2 * k < n - 1; ++k)
        widths.push_back(DistanceBetween2Points(TurnPosition(fill.turns[size_t(2 * k)]),
                                                TurnPosition(fill.turns[size_t(2 * k + 1)])));
    if (widths.size() < kMinFeatherWidths)
        return kEvenWidths;
    int alternating = 0;
    for (size_t k = 1; k + 1 < widths.size(); ++k) {
        const double w = widths[k], before = widths[k - 1], after = widths[k + 1];
        // Neighbouring widths must differ, yet the shorter has to be more than 0.4 of the longer:
        // 10, 20, 10 makes a peak, 5, 20, 5 does not. The size comparison comes first, so the
        // divisor is above zero.
        const bool peak = w > before && before / w > kFeatherWidthShare && w > after && after / w > kFeatherWidthShare;
        const bool valley =
            w < before && w / before > kFeatherWidthShare && after > w && w / after > kFeatherWidthShare;
        if (peak || valley)
            ++alternating;
    }
    // The share is taken of the turns, not of the widths. 40 turns give 20 widths, of which 18
    // have neighbours on both sides, and more than 16 of those must alternate.
    return alternating > kFeatherShare * n ? kAlternatingWidths : kEvenWidths;
}

} // namespace QorSoftware::StitchToCan
