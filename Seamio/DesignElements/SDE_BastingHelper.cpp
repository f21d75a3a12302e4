/*
 * Turns the line of an embroidery shape into relative stitch moves and has the chunk writer encode
 * them. CreateStitchData calls createBastingStitchListFromShape once, or twice into the same list
 * for zig-zag, where a straight underlay comes first. That walk keeps the stretch still to sew,
 * from the needle to the current line point, in rx, ry and d. performStitches and
 * performStitchesZigZag both run stitchAlong, which takes off what it sews and leaves the rest for
 * the next point. An iterator over the sharp control points moves along with the line.
 */
#include "Seamio/DesignElements/SDE_BastingHelper.h"

#include <cmath>

#include "Seamio/PatternModel/SDC_DesignChunkWriter.h"
#include "Seamio/Services/MathUtil.h"

SDE_BastingHelper* SDE_BastingHelper::s_theInstance = nullptr;

namespace {
using ControlPoint_T = SDE_BastingHelper::ControlPoint_T;
using StitchList = SDE_BastingHelper::StitchList;

VFIXED lengthOf(VFIXED const& dx, VFIXED const& dy)
{
    VFIXED d;
    MathUtil::Distance(dx, dy, d);
    return d;
}

SD_STITCH_UM stitch(VFIXED x, VFIXED y, SD_COMMAND command = 0)
{
    SD_STITCH_UM s;
    s.x = x;
    s.y = y;
    s.command = command;
    return s;
}

bool inRange(int v) { return v >= -SDE_BastingHelper::kMaxCoordinate && v <= SDE_BastingHelper::kMaxCoordinate; }
bool smallStep(int from, int to)
{
    // Widened before subtracting, so the difference of two ints cannot overflow.
    const long long d = static_cast<long long>(to) - from;
    return d >= -SDE_BastingHelper::kMaxLineStep && d <= SDE_BastingHelper::kMaxLineStep;
}

bool closedShape(std::list<ControlPoint_T> const& points)
{
    for (ControlPoint_T const& p : points)
        if (p.closed) return true;
    return false;
}
} // namespace

SDE_BastingHelper* SDE_BastingHelper::Instance()
{
    if (!s_theInstance) s_theInstance = new SDE_BastingHelper();
    return s_theInstance;
}

void SDE_BastingHelper::TearDown()
{
    delete s_theInstance;
    // Cleared so that a later Instance makes a new helper; pointers handed out earlier are
    // dangling from here on.
    s_theInstance = nullptr;
}

bool SDE_BastingHelper::isShapeOkToUse(std::list<ControlPoint_T> const& controlPoints, std::list<LinePoint_T> const& line,
    Configuration_T const& configuration) const
{
    if (controlPoints.empty() || line.size() < 3 || !controlPoints.front().endPoint) return false;
    for (ControlPoint_T const& p : controlPoints)
        if (!inRange(p.x) || !inRange(p.y)) return false;
    int px = controlPoints.front().x, py = controlPoints.front().y;
    for (LinePoint_T const& l : line) {
        // The first step is measured from the first control point, so the line has to begin near
        // it.
        if (!inRange(l.x) || !inRange(l.y) || !smallStep(px, l.x) || !smallStep(py, l.y)) return false;
        px = l.x;
        py = l.y;
    }
    // The offset lets the first control point itself pass.
    VFIXED rx = VFIXED(controlPoints.front().x) + configuration.minSharpDistance;
    VFIXED ry = VFIXED(controlPoints.front().y) + configuration.minSharpDistance;
    for (ControlPoint_T const& p : controlPoints) {
        if (!p.endPoint) continue;
        VFIXED ax, ay;
        MathUtil::abs(VFIXED(p.x) - rx, ax);
        MathUtil::abs(VFIXED(p.y) - ry, ay);
        // On the first pass a minimum of 100 gives about 141, the diagonal of the offset. After
        // that the distance runs from the previous sharp point, and one equal to the minimum is
        // accepted.
        if (lengthOf(ax, ay) < configuration.minSharpDistance) return false;
        rx = VFIXED(p.x);
        ry = VFIXED(p.y);
    }
    return true;
}

// Places targets at fractions of the whole move. A distance of 100 and a length of 30 give a share
// of 0.3, targets at 30, 60 and 90 and a rest of 10, apart from rounding. If the length or
// distance is zero, or the stitches do not fit, it returns 0 and changes nothing.
template <bool ZigZag>
int SDE_BastingHelper::stitchAlong(VFIXED length, int count, int repeat, bool fitToDistance, bool backAndForth,
    bool startInPlace, VFIXED width, VFIXED& distance, VFIXED& dx, VFIXED& dy, int* phase, StitchList& stitches) const
{
    // Starting in place puts the first stitch at fraction 0, so three stitches of 30 need a
    // distance of only 60.
    const int start = startInPlace ? 0 : 1;
    if (length == VFIX_0 || distance == VFIX_0) return 0;
    int n = 0;
    VFIXED required;
    if (fitToDistance) {
        n = static_cast<int>(std::floor(static_cast<float>(distance / length)));
        required = length;
    } else {
        n = count;
        required = startInPlace ? length * (n - 1) : length * count;
    }
    // Zig-zag stitches come in pairs, out and back, so an even count ends the run on the line. A
    // count of 1 becomes 0 and lays nothing.
    if (ZigZag && n > 0 && (n & 1)) --n;
    if (required > distance) return 0;
    const VFIXED share = length / distance;
    VFIXED coveredX, coveredY, f;
    for (int i = 0; i < n; ++i) {
        f = (i + start) * share;
        // Measured from what is already covered, so rounding does not add up, and a zig-zag stitch
        // that follows a swing returns to the line.
        SD_STITCH_UM s = stitch(f * dx - coveredX, f * dy - coveredY);
        if (ZigZag) {
            const int p = (*phase + i) & 3;
            if (p == 0) {
                // The offset is the advance turned by a right angle and scaled by width. Advances
                // of (30, 0) at width 0.5 become (30, 15), (30, -15), (30, -15) and (30, 15).
                const VFIXED ox = -(s.y * width), oy = s.x * width;
                s.x += ox;
                s.y += oy;
            } else if (p == 2) {
                const VFIXED ox = s.y * width, oy = -(s.x * width);
                s.x += ox;
                s.y += oy;
            }
        }
        stitches.push_back(s);
        if (backAndForth) {
            // Forward, back and forward again make a net move of s, which is why s is added to the
            // covered part only once.
            stitches.push_back(stitch(-s.x, -s.y));
            stitches.push_back(s);
        }
        coveredX += s.x;
        coveredY += s.y;
        // Repeats are zero moves on the same spot, repeat - 1 of them.
        for (int r = 1; r < repeat; ++r) stitches.push_back(stitch(VFIX_0, VFIX_0));
    }
    dx = dx - f * dx;
    dy = dy - f * dy;
    VFIXED used;
    MathUtil::abs(f * distance, used);
    const VFIXED left = distance - used;
    // Rounding can make the used part exceed the distance, and the next call must not get a
    // negative one.
    distance = left > VFIX_0 ? left : VFIX_0;
    // Carries the pattern into the next call: after 2 stitches the phase is 2, so the next swing
    // goes to the other side.
    if (ZigZag && n > 0) *phase = (*phase + n) & 3;
    return n;
}

int SDE_BastingHelper::performStitches(VFIXED length, int count, int repeat, bool fitToDistance, bool backAndForth,
    bool startInPlace, VFIXED& distance, VFIXED& dx, VFIXED& dy, StitchList& stitches) const
{
    // The phase may be null because only the zig-zag branches read or write it.
    return stitchAlong<false>(length, count, repeat, fitToDistance, backAndForth, startInPlace, VFIX_0, distance, dx,
        dy, nullptr, stitches);
}

int SDE_BastingHelper::performStitchesZigZag(VFIXED length, int count, int repeat, bool fitToDistance,
    bool backAndForth, bool startInPlace, VFIXED width, VFIXED& distance, VFIXED& dx, VFIXED& dy, int& phase,
    StitchList& stitches) const
{
    return stitchAlong<true>(length, count, repeat, fitToDistance, backAndForth, startInPlace, width, distance, dx, dy,
        &phase, stitches);
}

void SDE_BastingHelper::insertCutCommand(bool bastingCut, StitchList& stitches)
{
    // The cut is a zero move, so it leaves the needle position alone.
    stitches.push_back(stitch(VFIX_0, VFIX_0, bastingCut ? 4 : 3));
}

// Steps at least once, so a call made on a sharp point moves off it, and stops at end when no
// other follows.
void SDE_BastingHelper::setCPIteratorAtNextSharp(std::list<ControlPoint_T>::const_iterator end,
    std::list<ControlPoint_T>::const_iterator& it)
{
    if (it == end) return;
    for (++it; it != end && !it->endPoint; ++it) {
    }
}

// Adds to what total already holds, so the caller has to start from zero.
void SDE_BastingHelper::getTotalStitch(StitchList const& stitches, SD_STITCH_UM& total)
{
    for (SD_STITCH_UM const& s : stitches) {
        total.x += s.x;
        total.y += s.y;
        total.z += s.z;
    }
}

bool SDE_BastingHelper::createBastingStitchListFromShape(ifcSDEmbroideryShape const* shape,
    Configuration_T const& configuration, StitchList& stitches)
{
    if (!shape) return false;
    std::list<ControlPoint_T> controlPoints;
    std::list<LinePoint_T> line;
    shape->GetControlPoints(controlPoints);
    shape->GetLine(line);
    if (!isShapeOkToUse(controlPoints, line, configuration)) return false;
    // A closed shape whose points do not come back to the start still has its
    // closing side: the start is its last corner.
    ControlPoint_T const first = controlPoints.front();
    if (closedShape(controlPoints) && (controlPoints.back().x != first.x || controlPoints.back().y != first.y)) {
        controlPoints.push_back(first);
        controlPoints.back().endPoint = 1;
    }
    Configuration_T const& c = configuration;
    VFIXED rx, ry, d;
    int px = first.x, py = first.y;
    bool startDone = false, afterCorner = false, jumpPending = false;
    SD_STITCH_UM last;
    int phase = 0;
    auto sharp = controlPoints.cbegin();
    setCPIteratorAtNextSharp(controlPoints.cend(), sharp);
    // With only two control points the iterator stays on the second one after the line has met it.
    const bool multiPoint = controlPoints.size() > 2;

    for (LinePoint_T const& L : line) {
        // With no sharp point left the walk ends here, before the tie-off and the final cut.
        if (sharp == controlPoints.cend()) return true;
        const bool onSharp = L.x == sharp->x && L.y == sharp->y;
        const bool jumpOnEntry = jumpPending;
        if (jumpPending) {
            // Where the needle stands: short of the interruption by the
            // remainder not sewn, and then moved by the back stitch.
            VFIXED needleX = VFIXED(px) - rx, needleY = VFIXED(py) - ry;
            // Before any stitch there is nothing to tie off.
            if (!stitches.empty()) {
                last = stitches.back();
                rx = -last.x;
                ry = -last.y;
                d = lengthOf(rx, ry);
                StitchList back;
                // Laid in a separate list so that its moves can be added to the needle position
                // first.
                performStitches(c.tieOffLength, 1, 1, false, false, false, d, rx, ry, back);
                for (SD_STITCH_UM const& s : back) {
                    needleX += s.x;
                    needleY += s.y;
                }
                stitches.splice(stitches.end(), back);
            }
            insertCutCommand(c.bastingCut, stitches);
            // The crossing reaches the next line point exactly.
            VFIXED cx = VFIXED(L.x) - needleX, cy = VFIXED(L.y) - needleY;
            VFIXED cd = lengthOf(cx, cy);
            // Length and distance are equal, so a single stitch covers the crossing; if both are
            // zero, none is laid.
            performStitches(cd, 0, 1, true, false, false, cd, cx, cy, stitches);
            rx = ry = d = VFIX_0;
            px = L.x;
            py = L.y;
            // The needle is now on L, so nothing is left to sew at this point, and the next one
            // begins with the start stitches again.
            jumpPending = startDone = afterCorner = false;
            phase = 0;
        }
        if (multiPoint && onSharp) setCPIteratorAtNextSharp(controlPoints.cend(), sharp);
        // Adds the new step to the rest carried over. With a stitch length of 30 and straight
        // steps of 20, the first point sews nothing, and the second has 40, sews 30 and keeps 10.
        rx += VFIXED(L.x - px);
        ry += VFIXED(L.y - py);
        d = lengthOf(rx, ry);
        // If the stretch is too short for the start stitches, the flag stays false and they are
        // tried again at the next point.
        if (!startDone)
            startDone = performStitches(c.startStitchLength, c.startStitchCount, c.startStitchRepeat, false, false,
                            true, d, rx, ry, stitches) > 0;
        // One stitch of the start length follows a corner, put off in the same way until it fits.
        if (afterCorner)
            afterCorner = performStitches(c.startStitchLength, 1, 1, false, false, false, d, rx, ry, stitches) == 0;
        if (c.zigZagWidth == VFIX_0)
            performStitches(c.stitchLength, 0, 1, true, c.tripleStitch, false, d, rx, ry, stitches);
        else
            performStitchesZigZag(c.stitchLength, 0, 1, true, false, false, c.zigZagWidth, d, rx, ry, phase, stitches);
        // After a jump the needle is already on L; without this test the crossing stitch could be
        // taken back and split in two.
        if (!jumpOnEntry && onSharp) {
            // A short rest is shared with the stitch before it instead of sewn alone: a last
            // stitch of 30 and a rest of 6 become two of 18.
            if (d < c.cornerMergeLength && !stitches.empty()) {
                last = stitches.back();
                stitches.pop_back();
                last.x = last.x + rx;
                last.x >>= 1;
                last.y = last.y + ry;
                last.y >>= 1;
                stitches.push_back(last);
                stitches.push_back(last);
            } else {
                stitches.push_back(stitch(rx, ry, last.command));
                stitches.back().z = last.z;
            }
            // The corner has been reached exactly, so no rest may be carried into the next side.
            rx = ry = VFIX_0;
            afterCorner = true;
        }
        px = L.x;
        py = L.y;
        // The jump itself is made at the next line point, so an interruption after the last one
        // adds nothing.
        if (!L.connected) jumpPending = true;
    }
    // Counts the whole list, including an underlay already in it. The tie-off runs back along the
    // last stitch and is laid only if that stitch is at least tieOffLength long.
    if (stitches.size() > 2) {
        last = stitches.back();
        rx = -last.x;
        ry = -last.y;
        d = lengthOf(rx, ry);
        performStitches(c.tieOffLength, 1, 1, false, false, false, d, rx, ry, stitches);
    }
    if (c.cutAtEnd) insertCutCommand(c.bastingCut, stitches);
    return true;
}

bool SDE_BastingHelper::CreateStitchData(ifcSDEmbroideryShape const* shape, Configuration_T const& configuration,
    SD_STITCH_DATA& data)
{
    SDC_DesignChunkWriter* writer = SDC_DesignChunkWriter::Instance();
    if (!shape || !writer) return false;
    StitchList stitches;
    if (configuration.zigZagWidth != VFIX_0) {
        // A straight underlay at double length, then straight back to the start.
        Configuration_T underlay = configuration;
        underlay.stitchLength <<= 1;
        underlay.zigZagWidth = VFIX_0;
        underlay.cutAtEnd = false;
        if (!createBastingStitchListFromShape(shape, underlay, stitches)) return false;
        SD_STITCH_UM total;
        getTotalStitch(stitches, total);
        // Undoes the sum of the underlay moves in one stitch, so a total of (100, 40) gives (-100,
        // -40) and the zig-zag starts where the underlay did.
        SD_STITCH_UM back = stitch(-total.x, -total.y);
        back.z = total.z;
        stitches.push_back(back);
    }
    if (!createBastingStitchListFromShape(shape, configuration, stitches)) return false;
    writer->GenerateFromStitches(stitches, SD_DATA_FORMAT_S001, data);
    return true;
}
