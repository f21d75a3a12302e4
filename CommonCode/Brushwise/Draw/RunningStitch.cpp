/*
 * Flattens a line to pixels and walks along them, placing a stitch wherever the straight distance
 * from the last one rounds to the step. The pixel offset of the next candidate is corrected by one
 * at a time until it fits, and segment ends interrupt the walk with a point of their own.
 */
#include "Brushwise/Draw/RunningStitch.h"

#include "Maths/CurveToPixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::Brushwise {

using CommonTypes::PointI;

namespace {

// Bounds the search where no pixel lies at exactly the wanted distance; after that many
// corrections the current candidate is taken.
constexpr int kRunningStitchTries = 30;

std::int64_t RunningStitchDistance(PointI a, PointI b)
{
    return std::llround(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}

} // namespace

void RunningStitch(const PointI* points, const std::int32_t* cornerFlags, int count, std::uint32_t step,
                   std::vector<PointI>& output)
{
    if (!points || !cornerFlags || count < 1)
        return;
    std::int64_t length = 0;
    for (int i = 1; i < count; ++i) {
        // The larger of the two differences is the pixel count of a straight segment: (0,0) to
        // (30,40) adds 40. Widening to 64 bits first keeps the subtraction from overflowing.
        length += std::max(std::llabs(std::int64_t(points[i].x) - points[i - 1].x),
                           std::llabs(std::int64_t(points[i].y) - points[i - 1].y));
        if (length > kRunningStitchLargestLength)
            return;
    }
    std::vector<PointI> L;
    std::vector<std::int32_t> breaks(2 * static_cast<std::size_t>(count) + 2);
    const int m = Maths::QorCurveToPixels2(L, points, cornerFlags, count, breaks.data());
    if (L.size() < 2)
        return;
    // Nothing is appended before this point, so a refused line leaves output untouched.
    output.push_back(points[0]);
    const auto pixels = static_cast<std::int64_t>(L.size());
    const std::int64_t S = step;
    // A step of 0 would never move on.
    if (S > 0 && (m >= 2 || S < pixels)) {
        std::int64_t k = 0, last = 0, candidate = S, adjust = 0;
        int tries = 0;
        do {
            // A segment end at or before the candidate goes first, and the walk restarts from it
            // with the correction found so far.
            if (k < m && candidate >= breaks[k]) {
                output.push_back(L[static_cast<std::size_t>(std::min<std::int64_t>(breaks[k], pixels - 1))]);
                ++k;
                // The last segment end finishes the line; returning here avoids a further end
                // point from the push below.
                if (k == m)
                    return;
                last = breaks[k - 1];
                candidate = last + S + adjust;
                continue;
            }
            const std::int64_t d = RunningStitchDistance(L[last], L[candidate]);
            if (d == S || tries >= kRunningStitchTries) {
                output.push_back(L[candidate]);
                tries = 0;
                adjust = 0;
                last = candidate;
                candidate = last + S;
            } else {
                // On a diagonal run with S = 10, offsets 10, 9 and 8 measure 14, 13 and 11; offset
                // 7 measures 9.9, rounds to 10 and is taken.
                adjust += d < S ? 1 : -1;
                ++tries;
                candidate = last + S + adjust;
            }
            // A strongly negative correction must not lead back behind the last stitch.
            if (candidate < last)
                candidate = last;
        } while (k < m - 1 || candidate < pixels);
    }
    output.push_back(L.back());
}

} // namespace QorSoftware::Brushwise
