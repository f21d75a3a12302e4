/*
 * Combines the extents, ends, counts and largest steps of stitch pieces sewn one after another.
 * MergeProperties appends one piece by shifting it to where the receiver ends and accounting for
 * the join, and SetRepeated reaches the result of many such merges by multiplication. Both finish
 * with SDApplyRepeatRule, which derives the repeated maxima from the plain ones and therefore has
 * to run last.
 */
#include "Seamio/Containers/SDS_PatternProperties.h"

#include <algorithm>
#include <cstdint>

#include "Seamio/Services/VFIXED.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;

// Magnitudes of 32-bit values keep their bits (INT_MIN stays INT_MIN), as the
// records' arithmetic wraps rather than traps.
int abs32(int v) { return v < 0 ? sub32(0, v) : v; }
// Stitch counts stop at the int range: repetition counts from a file may be huge.
int addCount(int a, int b)
{
    long long sum = static_cast<long long>(a) + b;
    return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum));
}
} // namespace

void SDApplyRepeatRule(int endX, SD_DYNAMIC_PROPERTIES& d)
{
    // With lastFeed 10 and firstFeed -5, a piece that ends at x 0 meets its next copy with a feed
    // change of 15. Otherwise a step with feed 0 lies between them, and the changes are 10 and 5.
    if (endX == 0) {
        d.maxStepXRepeated = d.maxStepX;
        d.maxFeedChangeRepeated = std::max(abs32(sub32(d.lastFeed, d.firstFeed)), d.maxFeedChange);
    } else {
        d.maxStepXRepeated = std::max(abs32(endX), d.maxStepX);
        d.maxFeedChangeRepeated = std::max({abs32(d.lastFeed), abs32(d.firstFeed), d.maxFeedChange});
    }
}

void SDS_PatternProperties::MergeProperties(SD_GEOMETRIC_PROPERTIES gn, SD_DYNAMIC_PROPERTIES dn)
{
    SD_GEOMETRIC_PROPERTIES& g = m_geometricProperties;
    SD_DYNAMIC_PROPERTIES& d = m_dynamicProperties;
    // Expresses the new piece's x values relative to the receiver's start: starts at 10 and 13
    // give an offset of 3.
    int offset = sub32(gn.startPosition, g.startPosition);

    // The extents are shifted by the receiver's old endY and endZ, so this must come before the
    // ends are advanced below. Needle positions take the offset only, since travel in z does not
    // move the needle.
    g.minX = std::min(g.minX, add32(add32(gn.minX, g.endZ), offset));
    g.maxX = std::max(g.maxX, add32(add32(gn.maxX, g.endZ), offset));
    g.minY = std::min(g.minY, add32(gn.minY, g.endY));
    g.maxY = std::max(g.maxY, add32(gn.maxY, g.endY));
    g.minNeedleX = std::min(g.minNeedleX, add32(gn.minNeedleX, offset));
    g.maxNeedleX = std::max(g.maxNeedleX, add32(gn.maxNeedleX, offset));

    // The receiver's end is the new piece's start, so the last feed is followed directly by the
    // first. With an end of 5 and an offset of 2, the other branch adds one stitch with an x step
    // of 3.
    if (g.endX == offset) {
        d.maxFeedChange = std::max(d.maxFeedChange, abs32(sub32(d.lastFeed, dn.firstFeed)));
    } else {
        // The needle moves to the new start in a step of its own, without feed.
        g.stitchCount = addCount(g.stitchCount, 1);
        d.maxStepX = std::max(d.maxStepX, abs32(sub32(g.endX, offset)));
        d.maxFeedChange = std::max(d.maxFeedChange, abs32(d.lastFeed));
        d.maxFeedChange = std::max(d.maxFeedChange, abs32(dn.firstFeed));
    }

    g.endX = add32(gn.endX, offset);
    g.endY = add32(g.endY, gn.endY);
    g.endZ = add32(g.endZ, gn.endZ);
    g.stitchCount = addCount(g.stitchCount, gn.stitchCount);
    g.hasCommand11 |= gn.hasCommand11;
    g.hasSideMotion |= gn.hasSideMotion;

    d.maxStepX = std::max(d.maxStepX, dn.maxStepX);
    d.maxFeedChange = std::max(d.maxFeedChange, dn.maxFeedChange);
    d.maxForwardFeed = std::max(d.maxForwardFeed, dn.maxForwardFeed);
    d.maxBackwardFeed = std::max(d.maxBackwardFeed, dn.maxBackwardFeed);
    d.maxSideStep = std::max(d.maxSideStep, dn.maxSideStep);
    d.minSideStep = std::min(d.minSideStep, dn.minSideStep);
    d.hasCommand2 |= dn.hasCommand2;
    d.hasCommand4 |= dn.hasCommand4;
    d.hasCommand8 |= dn.hasCommand8;
    // Replaced only after the join has used the old value. firstFeed stays that of the receiver,
    // which remains the beginning of the whole.
    d.lastFeed = dn.lastFeed;
    SDApplyRepeatRule(g.endX, d);
}

namespace {
int clamp32(long long v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int>(v)); }
} // namespace

void SDS_PatternProperties::SetRepeated(SD_GEOMETRIC_PROPERTIES G, SD_DYNAMIC_PROPERTIES D, unsigned int count)
{
    m_geometricProperties = G;
    m_dynamicProperties = D;
    // A count of 0 is treated like 1: the records are stored as given, including their repeated
    // maxima.
    if (count <= 1) return;
    // Every copy starts where the piece starts, so each merge sees the same offset 0:
    // the end in x stays, y and z advance one piece per copy.
    const long long more = static_cast<long long>(count) - 1;
    SD_GEOMETRIC_PROPERTIES& g = m_geometricProperties;
    SD_DYNAMIC_PROPERTIES& d = m_dynamicProperties;
    // The factor is below 2^32 and the ends are 32-bit values, so the products fit in long long
    // and are narrowed only by clamp32.
    long long zTravel = more * G.endZ, yTravel = more * G.endY;
    // Travel is the same for each copy, so the extremes lie in the first or the last one. With
    // maxY 10, endY 8 and count 3, yTravel is 16, maxY 26 and endY 24.
    g.minX = clamp32(std::min<long long>(G.minX, G.minX + zTravel));
    g.maxX = clamp32(std::max<long long>(G.maxX, G.maxX + zTravel));
    g.minY = clamp32(std::min<long long>(G.minY, G.minY + yTravel));
    g.maxY = clamp32(std::max<long long>(G.maxY, G.maxY + yTravel));
    g.endY = clamp32(G.endY + yTravel);
    g.endZ = clamp32(G.endZ + zTravel);
    // Each further copy needs a joining stitch unless the piece ends at x 0. Five stitches
    // repeated three times with a non-zero end give 5 + 10 + 2 = 17.
    long long joins = G.endX != 0 ? more : 0;
    g.stitchCount = clamp32(G.stitchCount + more * G.stitchCount + joins);
    if (G.endX == 0) {
        d.maxFeedChange = std::max(d.maxFeedChange, abs32(sub32(D.lastFeed, D.firstFeed)));
    } else {
        d.maxStepX = std::max(d.maxStepX, abs32(G.endX));
        d.maxFeedChange = std::max({d.maxFeedChange, abs32(D.lastFeed), abs32(D.firstFeed)});
    }
    SDApplyRepeatRule(g.endX, d);
}
