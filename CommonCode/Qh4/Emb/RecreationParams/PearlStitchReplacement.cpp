/*
 * Fills a sub-design with the stitches of a pearl string, or with a red warning symbol when the
 * string cannot be stitched. The symbol is fitted to a square in the middle of the pearls found so
 * far, flattened from curves and sewn as a running stitch. The calculator at the end gathers the
 * pearl lines of several sub-designs and passes them to the collision search in one go.
 */
#include "Qh4/Emb/RecreationParams/PearlStitchReplacement.h"

#include "Maths/BezierChain.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/EmbellishmentThread.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"

#include <algorithm>

namespace QorSoftware::Qh4::RecreationParams {

using CommonTypes::PointF;
using CommonTypes::PointI;

namespace {

constexpr int kSymbolRunningStitch = 20;

// A slash and four quarter arcs around the origin, in the square -57 ... 57.
constexpr PointF kSymbol[16] = {
    {40.055f, 40.103f},   {40.055f, 40.103f},   {-40.088f, -40.088f}, {-40.088f, -40.088f},
    {-62.228f, -17.948f}, {-62.228f, 17.948f},  {-40.088f, 40.088f},  {-17.948f, 62.228f},
    {17.948f, 62.228f},   {40.088f, 40.088f},   {62.228f, 17.948f},   {62.228f, -17.948f},
    {40.088f, -40.088f},  {17.948f, -62.228f},  {-17.948f, -62.228f}, {-40.088f, -40.088f},
};

} // namespace

void ReplaceEmbSubDesignStitchesFromPearl(const YarnOrPearlObject& object, IEmbSubDesign& sub)
{
    const CEmbThread thread = MakeEmbellishmentThread(PearlThreadType(object.size), object.red, object.green, object.blue);
    PearlStitchesResult result = PearlStitches(object, EPearlStitchesErrorCalculation::StopAtFirstError);
    if (!result.success) {
        ReplaceEmbSubDesignStitchesFromPearlForFailCase(result, sub);
        return;
    }
    for (auto& s : result.stitches) {
        // A colour change goes in through AddColourStitch so that it brings the string's thread
        // with it; other stitches are moved over as generated.
        if (s.stitchType == EmbStitchType::ColourChange)
            sub.AddColourStitch(thread, s.pt);
        else
            sub.AddStitch(std::move(s));
    }
}

void ReplaceEmbSubDesignStitchesFromPearlForFailCase(PearlStitchesResult& result, IEmbSubDesign& sub)
{
    // Used when no pearl was placed: a square of 100 units around the origin.
    int32_t left = -50, top = -50, right = 50, bottom = 50;
    if (!result.pearlStitches.empty()) {
        left = top = INT32_MAX;
        right = bottom = INT32_MIN;
        for (const auto& s : result.pearlStitches) {
            left = std::min(left, s.pt.x);
            top = std::min(top, s.pt.y);
            right = std::max(right, s.pt.x);
            bottom = std::max(bottom, s.pt.y);
        }
    }
    // Pearls in one row or column, or a single pearl, would give a box without extent; one unit on
    // each side keeps the symbol from collapsing.
    if (right == left) {
        --left;
        ++right;
    }
    if (bottom == top) {
        --top;
        ++bottom;
    }
    // Trims the longer side equally at both ends: 200 by 100 starting at 0 becomes 50 to 150
    // across. An odd difference leaves that side one unit longer.
    const int64_t width = int64_t(right) - left, height = int64_t(bottom) - top;
    if (height < width) {
        const int64_t half = (width - height) / 2;
        left = int32_t(left + half);
        right = int32_t(right - half);
    } else if (height > width) {
        const int64_t half = (height - width) / 2;
        top = int32_t(top + half);
        bottom = int32_t(bottom - half);
    }
    PointF mapped[16];
    // Maps -57 to the left or top edge and 57 to the right or bottom one. Between 50 and 150, 0
    // lands on 100 and 40.055 on about 135.1.
    for (size_t i = 0; i < 16; ++i)
        mapped[i] = PointF{float((double(kSymbol[i].x) + 57) / 114 * (double(right) - left) + left),
                           float((double(kSymbol[i].y) + 57) / 114 * (double(bottom) - top) + top)};

    sub.ClearStitchesAndColours();
    sub.AddColourStitch(
        MakeEmbThread(225, 0, 0, 40, MaterialType::Rayon, "Robison-Anton Rayon 40", "2378", "Red"),
        PointI{Maths::RoundHalfAwayFromZero(mapped[0].x), Maths::RoundHalfAwayFromZero(mapped[0].y)});
    // Five cubic pieces share their end points, so 16 points suffice: piece 0 uses points 0 to 3,
    // piece 1 uses 3 to 6, and the last 12 to 15.
    for (size_t seg = 0; seg < 5; ++seg) {
        const std::vector<PointF> chain(mapped + 3 * seg, mapped + 3 * seg + 4);
        const auto line = Maths::PolyBezierToPolyline(chain, true, false);
        if (line.empty())
            continue;
        std::vector<PointI> needles;
        CollectRunningStitchNeedlePointsImpl(line.data(), int(line.size()), nullptr, 0, kSymbolRunningStitch,
                                             needles);
        // Skips a needle point equal to the last stitch, as where a piece starts at the end of the
        // one before. The lookup relies on the colour stitch added above, without which the index
        // would run below zero.
        for (const auto& p : needles)
            if (!(sub.GetStitchAt(unsigned(sub.GetStitchCount() - 1)).pt == p))
                sub.AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
    }
}

struct PearlLinesCollisionBetweenSubdesignsCalculator::Impl {
    std::vector<std::vector<YarnOrPearlObject>> groups;
};

PearlLinesCollisionBetweenSubdesignsCalculator::PearlLinesCollisionBetweenSubdesignsCalculator()
    : m_impl(std::make_unique<Impl>())
{
}

PearlLinesCollisionBetweenSubdesignsCalculator::~PearlLinesCollisionBetweenSubdesignsCalculator() = default;

// Starts a new round; EndCalculating leaves the groups in place, so without this call they would
// be counted again.
void PearlLinesCollisionBetweenSubdesignsCalculator::BeginCalculating() { m_impl->groups.clear(); }

void PearlLinesCollisionBetweenSubdesignsCalculator::AddPearlLinesGroup(const std::vector<YarnOrPearlObject>& objects)
{
    // The lines are copied, so the caller's list need not live until EndCalculating. The order of
    // calls sets the group numbers and the keys of the result.
    m_impl->groups.push_back(objects);
}

PearlLinesCollisions PearlLinesCollisionBetweenSubdesignsCalculator::EndCalculating()
{
    return FindPearlLinesCollisions(m_impl->groups);
}

} // namespace QorSoftware::Qh4::RecreationParams
