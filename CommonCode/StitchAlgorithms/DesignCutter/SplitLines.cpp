/*
 * Builds the straight cut through a zone, closes a cut line into a polygon around the first part,
 * and sizes the frame used for closing.
 */
#include "StitchAlgorithms/DesignCutter/SplitLines.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace QorSoftware::StitchAlgorithmsCommon {

void AppendMiddleLine(const RectI& zone, bool vertical, std::vector<PointI>& line)
{
    if (vertical) {
        // The sum of two ints may exceed int, so it is formed in 64 bits.
        const int mx = int((int64_t(zone.left) + zone.right) / 2);
        line.push_back({mx, zone.top});
        line.push_back({mx, zone.bottom});
    } else {
        const int my = int((int64_t(zone.top) + zone.bottom) / 2);
        line.push_back({zone.left, my});
        line.push_back({zone.right, my});
    }
}

void CloseSplitLine(std::vector<PointI>& line, bool vertical, int frame)
{
    if (line.empty())
        return;
    // The line must run top to bottom, or left to right, for the corners to follow on. A vertical
    // line (50,0), (50,100) with frame 6000 goes on to (50,6000), (-6000,6000), (-6000,-6000),
    // (50,-6000) and back to (50,0).
    const PointI F = line.front(), L = line.back();
    if (vertical) {
        line.push_back({L.x, frame});
        line.push_back({-frame, frame});
        line.push_back({-frame, -frame});
        line.push_back({F.x, -frame});
    } else {
        line.push_back({frame, L.y});
        line.push_back({frame, -frame});
        line.push_back({-frame, -frame});
        line.push_back({-frame, F.y});
    }
    line.push_back(F);
}

int ClosingFrameFor(const RectI& bounds, const RectI& zone, int minimum)
{
    // With minimum 6000, a farthest coordinate of -7000 gives 7001, while 5990 gives 6000.
    int64_t reach = minimum;
    for (const int64_t v : {int64_t(bounds.left), int64_t(bounds.top), int64_t(bounds.right), int64_t(bounds.bottom),
                            int64_t(zone.left), int64_t(zone.top), int64_t(zone.right), int64_t(zone.bottom)})
        if (std::llabs(v) > minimum) // within the minimum frame nothing changes
            reach = std::max<int64_t>(reach, std::llabs(v) + 1);
    return int(std::min<int64_t>(reach, INT_MAX));
}

} // namespace QorSoftware::StitchAlgorithmsCommon
