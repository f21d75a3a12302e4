/*
 * Finds stitches and colour blocks by position, rewrites the visible stitches of a design, and
 * detects zigzag columns by angle. Positions start at 0, and the block number rises on stepping
 * onto a colour change, so that stitch belongs to the block it opens; the iterator functions and
 * the scan in ProcessVisibleStitches count alike. ProcessVisibleStitches hands each eligible run
 * to an operation while building new stitch and thread lists, and exchanges them for the old ones
 * at the end. The angle helpers feed IsolateNextObject, which works on a plain stitch vector.
 */
#include "StEdCommon/Algorithms/StitchPositions.h"

#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace QorSoftware::StEdAlgorithms {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

// A colour change at stitch 0 is not counted, so the first block is 0 with or without one.
void GetStartPosition(StitchIterator& it, uint32_t& stitchIndex, uint32_t& colourIndex)
{
    stitchIndex = 0;
    colourIndex = 0;
    it.First();
}

void GetNextPosition(StitchIterator& it, uint32_t& stitchIndex, uint32_t& colourIndex)
{
    it.Next();
    // Returning here leaves both numbers on the last stitch when the walk runs off the end.
    if (it.IsDone())
        return;
    ++stitchIndex;
    if (IsColourChange(it.GetCurrentItem()))
        ++colourIndex;
}

// Asked for index 9 among 5 stitches, it answers false with reached at 4; an empty list answers
// false with 0.
bool SetPositionToIndex(StitchIterator& it, uint32_t wanted, uint32_t* reached, uint32_t* colourIndex)
{
    uint32_t index = 0;
    uint32_t colour = 0;
    GetStartPosition(it, index, colour);
    while (index < wanted && !it.IsDone()) {
        it.Next();
        if (it.IsDone())
            break;
        ++index;
        if (IsColourChange(it.GetCurrentItem()))
            ++colour;
    }
    if (reached)
        *reached = index;
    if (colourIndex)
        *colourIndex = colour;
    return !it.IsDone();
}

// Stitches of other types do not widen the rectangle. With no visible stitch, rect is left at
// NoBounds and the answer is false.
bool GetVisibleStitchRectangle(const CZudizoRuzodeDesign& design, CommonTypes::RectI& rect)
{
    rect = Qh4::NoBounds();
    if (!design.subDesign)
        return false;
    bool any = false;
    WalkPositions(*design.subDesign, [&](const CEmbStitch& s, uint32_t i, uint32_t block) {
        if (s.stitchType == EmbStitchType::Stitch && IsVisibleInDesign(design, i, block)) {
            Qh4::WidenBounds(rect, s.pt);
            any = true;
        }
        return true;
    });
    return any;
}

// Accepts any stitch type, unlike the rectangle above. With no hit it answers -1 and leaves
// colourIndex untouched.
int32_t GetFirstVisibleStitchIndex(const CZudizoRuzodeDesign& design, uint32_t* colourIndex)
{
    if (!design.subDesign)
        return -1;
    int32_t found = -1;
    WalkPositions(*design.subDesign, [&](const CEmbStitch&, uint32_t i, uint32_t block) {
        if (!IsVisibleInDesign(design, i, block))
            return true;
        found = int32_t(i);
        if (colourIndex)
            *colourIndex = block;
        return false;
    });
    return found;
}

uint32_t GetLastVisibleStitchIndex(const CZudizoRuzodeDesign& design, uint32_t* colourIndex)
{
    uint32_t found = 0xFFFFFFFFu;
    if (!design.subDesign)
        return found;
    WalkPositions(*design.subDesign, [&](const CEmbStitch&, uint32_t i, uint32_t block) {
        // Each hit overwrites the one before, so the last remains; 0xFFFFFFFF means there was
        // none.
        if (IsVisibleInDesign(design, i, block)) {
            found = i;
            if (colourIndex)
                *colourIndex = block;
        }
        return true;
    });
    return found;
}

// Threads belong to colour changes, so stitches before the first change have none: in such a
// design block 0 gives -1 and block 2 gives 1. Testing the count first avoids reading stitch 0 of
// an empty list.
int64_t ThreadIndexOfBlock(const Qh4::IEmbSubDesign& design, uint32_t block)
{
    const bool firstIsChange = design.GetStitchCount() == 0 || IsColourChange(design.GetStitchAt(0));
    return firstIsChange ? int64_t(block) : int64_t(block) - 1;
}

Qh4::CEmbThread ThreadOfBlock(const Qh4::IEmbSubDesign& design, uint32_t block)
{
    const int64_t index = ThreadIndexOfBlock(design, block);
    if (index < 0 || index >= int64_t(design.GetColourCount()))
        return {};
    return design.GetColour(size_t(index));
}

std::vector<CEmbStitch> CopyStitches(const Qh4::IEmbSubDesign& design)
{
    std::vector<CEmbStitch> out;
    out.reserve(design.GetStitchCount());
    WalkPositions(design, [&](const CEmbStitch& s, uint32_t, uint32_t) {
        out.push_back(s);
        return true;
    });
    return out;
}

// Uses up built: a plain sub-design takes its lists whole, while any other is cleared and refilled
// through the interface.
void ReplaceStitchesAndColours(Qh4::IEmbSubDesign& target, Qh4::CEmbSubDesign&& built)
{
    if (auto* plain = dynamic_cast<Qh4::CEmbSubDesign*>(&target)) {
        plain->stitches = std::move(built.stitches);
        plain->threads = std::move(built.threads);
        return;
    }
    target.ClearStitchesAndColours();
    target.SetColourCount(built.threads.size());
    for (size_t k = 0; k < built.threads.size(); ++k)
        target.SetColour(k, built.threads[k]);
    for (CEmbStitch& s : built.stitches)
        target.AddStitch(std::move(s));
}

// The operation may change the run's length and its colour changes; the thread list and the end of
// the draw range are then fitted to what it leaves.
void ProcessVisibleStitches(CZudizoRuzodeDesign& design, const VisibleRunOperation& operation)
{
    if (!design.subDesign)
        return;
    Qh4::IEmbSubDesign& sub = *design.subDesign;
    const size_t n = sub.GetStitchCount();
    const size_t colours = sub.GetColourCount();
    if (n == 0 || colours == 0 ||
        std::find(design.colourVisibility.begin(), design.colourVisibility.end(), true) ==
            design.colourVisibility.end())
        return;

    // A plain sub-design is read where it stands (its stitches copied into the new list),
    // any other through a copy that is then moved. Nothing of the design changes before
    // the new list is complete.
    auto* plain = dynamic_cast<Qh4::CEmbSubDesign*>(&sub);
    std::vector<CEmbStitch> copy;
    if (!plain)
        copy = CopyStitches(sub);
    std::vector<CEmbStitch>& source = plain ? plain->stitches : copy;
    auto take = [&](size_t from, size_t to, std::vector<CEmbStitch>& into) {
        if (!plain) {
            // Moving uses up the source entries, so each range is taken once and whatever is
            // needed from its stitches is read beforehand.
            into.insert(into.end(), std::make_move_iterator(source.begin() + ptrdiff_t(from)),
                        std::make_move_iterator(source.begin() + ptrdiff_t(to)));
            return;
        }
        into.reserve(into.size() + (to - from));
        for (size_t i = from; i < to; ++i) {
            const CEmbStitch& st = source[i];
            // A stitch without stitchData is rebuilt from these four fields, so a field added to
            // CEmbStitch would be lost here unless it is passed on too.
            if (st.stitchData)
                into.push_back(st);
            else
                into.emplace_back(st.pt, st.stitchType, st.selected, st.visible);
        }
    };
    std::vector<Qh4::CEmbThread> threads;
    Qh4::StitchAlgorithms::GrabColours(sub, std::back_inserter(threads));
    const uint32_t first = design.drawRange.first;
    const uint32_t last = design.drawRange.second;

    // Sized at the first stitches taken, from how much the first run grew.
    std::vector<CEmbStitch> built;
    std::vector<Qh4::CEmbThread> builtThreads;
    builtThreads.reserve(threads.size());
    // Room for `extra` more stitches that bring the source taken up to `done`: as much as
    // the whole would need if the rest grew as the part done has (at most twice the room
    // it needs when the rest does not grow), so that a growing list moves only now and then.
    auto makeRoom = [&](size_t extra, size_t done) {
        const size_t needed = built.size() + extra;
        if (needed <= built.capacity())
            return;
        // With 100 of 1000 stitches done and 300 needed, unchanged is 300 + 900 = 1200 and
        // projected is 3000, so the cap of 2400 is reserved.
        const size_t unchanged = needed + (n - done);
        const double projected = double(needed) / double(std::max<size_t>(done, 1)) * double(n);
        built.reserve(std::max(unchanged, size_t(std::min(projected, 2.0 * double(unchanged)))));
    };
    std::vector<CEmbStitch> run;
    // Every colour change within a block takes that block's thread.
    size_t ordinal = 0; // colour changes met so far
    const Qh4::CEmbThread defaultThread;
    // Of the source's stitches only a block's first one can be a colour change.
    auto headThread = [&](size_t from, size_t to, size_t head, const Qh4::CEmbThread& blockThread) {
        // When the run begins on the block's head, the range before it is empty and nothing is
        // added here; the loop over run supplies the thread instead. Call this before take, which
        // may move the head away.
        if (from == head && from < to && IsColourChange(source[head]))
            builtThreads.push_back(blockThread);
    };

    int64_t netChange = 0;
    uint32_t block = 0;
    size_t s = 0;
    while (s < n) {
        // One colour block: [s, e).
        size_t e = s + 1;
        while (e < n && !IsColourChange(source[e]))
            ++e;
        const bool headIsChange = IsColourChange(source[s]);
        // threads is indexed by colour changes but colourVisibility by blocks: if stitch 0 is no
        // change, block 1 uses threads[0] and colourVisibility[1].
        const Qh4::CEmbThread& blockThread = headIsChange && ordinal < threads.size() ? threads[ordinal] : defaultThread;
        const bool cutwork = headIsChange && Qh4::HasThreadCutworkNeedle(blockThread, nullptr);
        // Copied unchanged are a leading block without a colour change, hidden blocks, cutwork
        // blocks, and blocks whose head is at or past the end of the draw range.
        const bool processed = headIsChange && block < design.colourVisibility.size() &&
                               design.colourVisibility[block] && s < last && !cutwork;
        const size_t runStart = std::max<size_t>(s, first);
        // The draw range includes both ends: block [10, 50) with range 20 to 30 gives the run [20,
        // 31), and stitches 10 to 19 and 31 to 49 are copied as they are.
        const size_t runEnd = std::min<size_t>(e, size_t(last) + 1);
        if (!processed || runStart >= runEnd) {
            headThread(s, e, s, blockThread);
            makeRoom(e - s, e);
            take(s, e, built);
        } else {
            headThread(s, runStart, s, blockThread);
            makeRoom(runStart - s, runStart);
            take(s, runStart, built);
            run.clear();
            take(runStart, runEnd, run);
            const bool nextVisible = block + 1 < design.colourVisibility.size() && design.colourVisibility[block + 1];
            // True when the run reaches the block's end and the next block starts inside the draw
            // range and is switched visible, yet its first stitch is hidden.
            const bool jump = runEnd == e && e < n && e <= last && nextVisible && !source[e].visible;
            operation(run, jump);
            netChange += int64_t(run.size()) - int64_t(runEnd - runStart);
            makeRoom(run.size() + (e - runEnd), e);
            // Colour changes are counted in the operation's result, because each one in built
            // needs its own thread, in the same order.
            for (const CEmbStitch& r : run)
                if (IsColourChange(r))
                    builtThreads.push_back(blockThread);
            built.insert(built.end(), std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
            take(runEnd, e, built);
        }
        if (headIsChange)
            ++ordinal;
        s = e;
        ++block;
    }
    // Threads of colour changes the walk never met (an inconsistent design) stay.
    for (size_t k = builtThreads.size(); k < threads.size(); ++k)
        builtThreads.push_back(threads[k]);

    if (plain) {
        plain->stitches.swap(built);
        plain->threads.swap(builtThreads);
    } else {
        Qh4::CEmbSubDesign replacement;
        replacement.stitches = std::move(built);
        replacement.threads = std::move(builtThreads);
        ReplaceStitchesAndColours(sub, std::move(replacement));
    }
    // Only the end moves, as no run starts before drawRange.first: an end of 30 becomes 34 when a
    // run of 11 turns into 15. The sum is signed because runs can shrink, and the unsigned field
    // needs the clamp at 0.
    if (netChange != 0)
        design.drawRange.second = uint32_t(std::max<int64_t>(0, int64_t(design.drawRange.second) + netChange));
    design.canObjectsOutOfDate = true;
}

namespace {

// Degrees at the middle of three points: 180 is straight on, and values near 0 or 360 fold back.
// Straight allows 35 either side of 180, and sharp is less than 40 from a full fold.
constexpr int kStraightLow = 145;
constexpr int kStraightHigh = 215;
constexpr int kSharpBelow = 40;
constexpr int kSharpAbove = 320;
constexpr int kColumnLimitAfterStraight = 10;
constexpr int kColumnLimit = 40;
constexpr size_t kColumnMinimumStitches = 6;

bool IsStraight(int angle) { return angle >= kStraightLow && angle <= kStraightHigh; }
bool IsSharp(int angle) { return angle < kSharpBelow || angle > kSharpAbove; }
bool IsCommandStitch(const CEmbStitch& s) { return s.stitchType != EmbStitchType::Stitch; }

int AngleAt(const std::vector<CEmbStitch>& st, size_t from, size_t vertex, size_t to)
{
    const auto a = st[from].pt, v = st[vertex].pt, b = st[to].pt;
    return GetAngle(a.x, a.y, v.x, v.y, b.x, b.y);
}

// Reverses the direction of an atan2 angle and shifts it into -90 to 269: -90 becomes 0 and 90
// becomes 179.
double MapDegrees(double d) { return d > 0 ? 179.0 - d + 90.0 : -90.0 - d; }

} // namespace

// Answers 0 to 360. For (0, 0), (10, 0), (20, 0) the directions are about -90 and 90, mapped to
// about 0 and 179; 0 - 179 + 360 falls just under 181 and truncates to 180. Equal outer points
// give 360, not 0, so callers test both ends of the scale for a fold.
int GetAngle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    const double a1 = std::atan2(double(x1) - x2, double(y1) - y2);
    const double a2 = std::atan2(double(x3) - x2, double(y3) - y2);
    const double m1 = MapDegrees(a1 * 180.0 / 3.141592654);
    const double m2 = MapDegrees(a2 * 180.0 / 3.141592654);
    return int(m2 < m1 ? m1 - m2 : m1 - m2 + 360.0);
}

bool OnSameLine(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return IsStraight(GetAngle(x1, y1, x2, y2, x3, y3));
}

// Tells on which side a fold within limit lies: with limit 40, 30 gives 1, 330 gives 2, and 40,
// 180 and 320 give 0.
int GoodAngle(int x1, int y1, int x2, int y2, int x3, int y3, int limit)
{
    const int a = GetAngle(x1, y1, x2, y2, x3, y3);
    if (a < limit)
        return 1;
    if (a > 360 - limit)
        return 2;
    return 0;
}


// On false, first and last are untouched and turningCount is 1, even if turnings has grown.
bool IsolateNextObject(uint32_t start, std::vector<uint32_t>& turnings, uint32_t& turningCount, uint32_t& first,
                       uint32_t& last, const std::vector<CEmbStitch>& stitches)
{
    turnings.assign(1, start);
    turningCount = 1;
    const size_t n = stitches.size();
    // Six stitches are needed from start on, so start 10 requires at least 16 in the list.
    if (!(size_t(start) + kColumnMinimumStitches - 1 < n))
        return false;

    // The first sharp turn after the lead-in.
    size_t p0 = start, p1 = size_t(start) + 1, a = size_t(start) + 2;
    bool sharp = false;
    for (; a < n; ++a) {
        const int angle = AngleAt(stitches, p0, p1, a);
        if (IsStraight(angle)) {
            // p0 stays while p1 moves on, so a slow bend adds up against the same anchor until it
            // counts as a turn.
            p1 = a;
            continue;
        }
        turnings.push_back(uint32_t(p1));
        if (IsSharp(angle)) {
            sharp = true;
            break;
        }
        // If both points coincide, the leg between them has no direction, so the older anchor is
        // kept.
        if (!(stitches[p1].pt == stitches[a].pt))
            p0 = p1;
        p1 = a;
    }
    if (!sharp)
        return false;

    // The column: each sharp bend of the zigzag is a turning point.
    size_t previous = p1, vertex = a;
    while (IsCommandStitch(stitches[vertex])) {
        // At least two stitches must follow the vertex, or there is no column to measure.
        if (++vertex + 2 >= n)
            return false;
    }
    int straight = 0;
    for (size_t next = vertex + 1;; ++next) {
        while (next < n && IsCommandStitch(stitches[next]))
            ++next;
        // Running out of stitches ends the column normally; the final vertex is not recorded as a
        // turning.
        if (next >= n)
            break;
        const int angle = AngleAt(stitches, previous, vertex, next);
        if (IsStraight(angle)) {
            ++straight;
            previous = vertex;
            vertex = next;
            continue;
        }
        // Without straight stitches since the last turning, previous is that turning and both
        // angles are the same. After some, column measures the whole side rather than its last
        // piece, under a tighter limit: 25 passes with limit 40 but not with 10, where 5 or 355
        // would.
        const int limit = straight > 0 ? kColumnLimitAfterStraight : kColumnLimit;
        const int column = AngleAt(stitches, turnings.back(), vertex, next);
        if (!((column < limit || column > 360 - limit) && IsSharp(angle)))
            break;
        turnings.push_back(uint32_t(vertex));
        straight = 0;
        previous = vertex;
        vertex = next;
    }
    turningCount = uint32_t(turnings.size());
    first = turnings.front();
    last = turnings.back();
    return true;
}

} // namespace QorSoftware::StEdAlgorithms
