#include "Qh4/Emb/RecreationParams/YarnStitches.h"

#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/FloatRounding.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/EmbellishmentThread.h"
#include "Qh4/Emb/RecreationParams/YarnStitchAlgorithm.h"

#include <cmath>
#include <limits>

namespace QorSoftware::Qh4::RecreationParams {

using CommonTypes::PointI;

namespace {
constexpr int kYarnStitchLength = 25;
constexpr int kTries = 30;
constexpr int kTieCount = 10;

} // namespace

void CollectRunningStitchNeedlePointsImpl(const PointI* line, int n, const int32_t* anchors, int m, int length,
                                          std::vector<PointI>& out)
{
    if (n < 2)
        return;
    out.push_back(line[0]);
    int last = 0, tries = 0, adjust = 0, a = 0;
    int candidate = length;
    if (!(m <= 1 && length >= n)) {
        for (;;) {
            if (a < m && candidate >= anchors[a]) {
                last = anchors[a];
                out.push_back(line[last]);
                if (++a >= m)
                    return;
            } else {
                // Only malformed anchors could send the candidate off the line.
                if (candidate < 0 || candidate >= n)
                    break;
                const double exact = std::hypot(double(line[candidate].x) - line[last].x,
                                                 double(line[candidate].y) - line[last].y);
                const int d = int(std::nextafter(exact, std::numeric_limits<double>::infinity()));
                if (tries == kTries || d == length) {
                    out.push_back(line[candidate]);
                    last = candidate;
                    tries = 0;
                    adjust = 0;
                } else {
                    ++tries;
                    adjust += d < length ? 1 : -1;
                }
            }
            candidate = last + length + adjust;
            if (a >= m - 1 && candidate >= n)
                break;
        }
    }
    if (last != n - 1)
        out.push_back(line[n - 1]);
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
    line = YarnStitchAlgorithm::AddTieStitches(
        YarnStitchAlgorithm::SmoothTightCorners(YarnStitchAlgorithm::RemoveShortStitches(line)), kTieCount);

    std::vector<CEmbStitch> stitches;
    stitches.reserve(line.size());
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
