#pragma once
// Travels in the formats whose readers take three or more jumps after a stitch for a trim
// (DST, EXP): their writers put a run of jumps so that the reading holds a trim where the
// records have one and none where they have none, by the readers' own test
// (CStitches::TrimGoesBefore and StitchEndsBreak).
#include "StitchFormats/Stitches.h"

#include <algorithm>
#include <cstdlib>

namespace QorSoftware::StitchFormats {

// Whether the readers' break (a colour change, a stop written as one, a trim, or nothing
// yet) still holds before record i: only a stitch ends it, and jumps leave it as it is.
inline bool BreakBefore(const CStitch* records, long i)
{
    while (i > 0 && records[i - 1].type == kStitchJump)
        --i;
    if (i == 0)
        return true;
    const CStitch r = records[i - 1];
    return r.type != kStitchNormal ||
           !CStitches::StitchEndsBreak(i > 1 && records[i - 2].type == kStitchColour, r.dx, r.dy);
}

// How a writer puts the run of jumps from a record and the stitch that lands it, if one
// does. Where the reader would take the records for a trim that they do not hold, the
// travel goes as the fewest equal pieces of at most the format's longest record, the last
// of them a stitch when a stitch lands it, if that makes too few jumps for a trim; a
// longer travel cannot be told from a trim in these formats, so its trim code goes first
// and the reading is the same whether the records held the trim or not.
struct TravelPlan {
    long end = 0;             // the record after the travel
    long long dx = 0, dy = 0; // its whole move
    bool lands = false;       // records[end - 1] is the stitch that lands it
    int pieces = 0;           // 0: as its records
    bool trimFirst = false;
};

// jumpsOf(record) gives how many jumps the reader finds in a jump record as written.
template <class JumpsOf>
TravelPlan PlanTravel(const CStitch* records, long i, long count, int longest, JumpsOf&& jumpsOf)
{
    TravelPlan plan;
    int jumps = 0;
    long j = i;
    for (; j < count && records[j].type == kStitchJump; ++j) {
        plan.dx += records[j].dx;
        plan.dy += records[j].dy;
        jumps = std::min(jumps + jumpsOf(records[j]), CStitches::kJumpsBeforeTrim);
    }
    plan.lands = j < count && records[j].type == kStitchNormal;
    if (plan.lands) {
        plan.dx += records[j].dx;
        plan.dy += records[j].dy;
        ++j;
    }
    plan.end = j;
    if (!CStitches::TrimGoesBefore(BreakBefore(records, i), jumps))
        return plan;
    const long long far = std::max(std::llabs(plan.dx), std::llabs(plan.dy));
    const long long pieces = std::max(1LL, (far + longest - 1) / longest);
    if (!CStitches::TrimGoesBefore(false, static_cast<int>(pieces - (plan.lands ? 1 : 0))))
        plan.pieces = static_cast<int>(pieces);
    else
        plan.trimFirst = true;
    return plan;
}

// Hands the plan's pieces to put(type, dx, dy): the steps between the points k / pieces of
// the way (rounded half away from zero), jumps but the last when a stitch lands it.
template <class Put>
void PutTravelPieces(const TravelPlan& plan, Put&& put)
{
    const auto share = [n = static_cast<long long>(plan.pieces)](long long v, long long k) {
        const long long twice = 2 * std::llabs(v) * k;
        const long long rounded = (twice + n) / (2 * n);
        return v < 0 ? -rounded : rounded;
    };
    for (int k = 0; k < plan.pieces; ++k) {
        const bool last = k + 1 == plan.pieces;
        put(last && plan.lands ? kStitchNormal : kStitchJump,
            static_cast<int>(share(plan.dx, k + 1) - share(plan.dx, k)),
            static_cast<int>(share(plan.dy, k + 1) - share(plan.dy, k)));
    }
}

} // namespace QorSoftware::StitchFormats
