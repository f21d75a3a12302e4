/*
 * Turns a yarn's control points into the stitches that hold it down. YarnStitches rounds the
 * points to whole units, gets the curve as pixels with anchor indexes, walks those pixels for
 * evenly spaced needle points, and passes these through the clean-up steps of YarnStitchAlgorithm.
 * ReplaceEmbSubDesignStitchesFromYarn then adds the result to a sub-design, the first stitch
 * bringing in the thread. The walk can also be used on its own, for pixel lines whose corner list
 * may stop before the last pixel.
 */
#include "Qh4/Emb/RecreationParams/YarnStitches.h"

#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/FloatRounding.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/EmbellishmentThread.h"
#include "Qh4/Emb/RecreationParams/YarnStitchAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::Qh4::RecreationParams {

using CommonTypes::PointI;

namespace {
constexpr int kYarnStitchLength = 25;
// Bounds the search for a pixel at the wanted distance, since there may be none: on a diagonal
// run, 19 pixels on is 26 away and 20 on is 28, so a length of 27 would swing between them without
// end.
constexpr int kTries = 30;
constexpr int kTieCount = 10;

} // namespace

namespace {
// The integer part of the distance, exact: floor(sqrt(d2)) for d2 < 2^63.
int IntegerDistance(const PointI& a, const PointI& b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    const uint64_t d2 = uint64_t(dx * dx) + uint64_t(dy * dy);
    // A double holds 53 bits exactly, so the root of a larger d2 can be slightly off; the two
    // loops put it right.
    uint64_t r = uint64_t(std::sqrt(double(d2)));
    while (r * r > d2)
        --r;
    while ((r + 1) * (r + 1) <= d2)
        ++r;
    return r > uint64_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(r);
}
} // namespace

void CollectRunningStitchNeedlePointsImpl(const PointI* line, int n, const int32_t* anchors, int m, int length,
                                          std::vector<PointI>& out, bool addFirst)
{
    if (n < 2)
        return;
    // A length of 0 would take the same pixel forever, a negative one index before the line.
    length = std::max(length, 1);
    if (addFirst)
        out.push_back(line[0]);
    int last = 0, tries = 0, adjust = 0, a = 0;
    int64_t candidate = length;
    // With at most one anchor and a length reaching past the line there is nothing to search, and
    // only the last pixel is added below.
    if (!(m <= 1 && length >= n)) {
        for (;;) {
            if (a < m && candidate >= anchors[a]) {
                // Malformed anchors (outside the line) end the walk.
                if (anchors[a] < 0 || anchors[a] >= n)
                    break;
                last = anchors[a];
                out.push_back(line[last]);
                // Returns without the closing push below, so the points end on the last anchor.
                // That is the end of the line only when this anchor is n - 1.
                if (++a >= m)
                    return;
            } else {
                if (candidate < 0 || candidate >= n)
                    break;
                const int d = IntegerDistance(line[candidate], line[last]);
                if (tries == kTries || d == length) {
                    out.push_back(line[candidate]);
                    last = int(candidate);
                    tries = 0;
                    adjust = 0;
                } else {
                    ++tries;
                    // On a diagonal run with length 25, the first look finds 35; seven moves back
                    // reach 18 pixels on, where 25.45 counts as 25.
                    adjust += d < length ? 1 : -1;
                }
            }
            candidate = int64_t(last) + length + adjust;
            // While two or more anchors remain the walk goes on even past the end, because those
            // anchors still have to be taken.
            if (a >= m - 1 && candidate >= n)
                break;
        }
    }
    if (last != n - 1)
        out.push_back(line[n - 1]);
}

void CollectRunningStitchNeedlePoints(const PointI* pixels, int n, const int32_t* corners, int cornerCount,
                                      int length, bool addFirst, std::vector<PointI>& out)
{
    if (n < 2)
        return;
    if (corners && cornerCount > 0 && corners[cornerCount - 1] == n - 1) {
        CollectRunningStitchNeedlePointsImpl(pixels, n, corners, cornerCount, length, out, addFirst);
        return;
    }
    std::vector<int32_t> list;
    if (corners && cornerCount > 0)
        list.assign(corners, corners + cornerCount);
    list.push_back(n - 1);
    CollectRunningStitchNeedlePointsImpl(pixels, n, list.data(), int(list.size()), length, out, addFirst);
}

std::vector<CEmbStitch> YarnStitches(const YarnOrPearlObject& object)
{
    std::vector<PointI> control;
    std::vector<int32_t> types;
    control.reserve(object.points.size());
    types.reserve(object.points.size());
    for (const auto& p : object.points) {
        control.push_back(PointI{Maths::RoundHalfAwayFromZero(p.x), Maths::RoundHalfAwayFromZero(p.y)});
        types.push_back(int32_t(p.corner));
    }
    std::vector<int32_t> anchors;
    const auto pixels = Maths::QorCurveToPixels(control.data(), types.data(), int(control.size()), &anchors);
    std::vector<PointI> needles;
    CollectRunningStitchNeedlePointsImpl(pixels.data(), int(pixels.size()), anchors.data(), int(anchors.size()),
                                         kYarnStitchLength, needles);

    std::vector<YarnStitchAlgorithm::PointF> line;
    line.reserve(needles.size());
    for (const auto& p : needles)
        line.push_back({float(p.x), float(p.y)});
    // The order matters: smoothing sets points about 6 apart and ties about 5 apart, which the
    // removal, with its limit of 10, would take out again.
    line = YarnStitchAlgorithm::AddTieStitches(
        YarnStitchAlgorithm::SmoothTightCorners(YarnStitchAlgorithm::RemoveShortStitches(line)), kTieCount);

    std::vector<CEmbStitch> stitches;
    stitches.reserve(line.size());
    // A curve of fewer than two pixels has no needle points, so it yields no stitches and no
    // colour change either.
    for (const auto& p : line)
        stitches.emplace_back(PointI{RoundHalfAwayFromZeroF(p.x), RoundHalfAwayFromZeroF(p.y)},
                              stitches.empty() ? EmbStitchType::ColourChange : EmbStitchType::Stitch, true, true);
    return stitches;
}

void ReplaceEmbSubDesignStitchesFromYarn(const YarnOrPearlObject& object, IEmbSubDesign& sub)
{
    const CEmbThread thread =
        MakeEmbellishmentThread(EmbellishmentThreadType::Yarn, object.red, object.green, object.blue);
    for (auto& s : YarnStitches(object)) {
        if (s.stitchType == EmbStitchType::ColourChange)
            sub.AddColourStitch(thread, s.pt);
        else
            sub.AddStitch(std::move(s));
    }
}

} // namespace QorSoftware::Qh4::RecreationParams
