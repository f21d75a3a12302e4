/*
 * Splits a design in two along a line through a zone, or cuts out the part inside or outside a
 * polygon, once for each of two design models. A split limits the zone to workable numbers, takes
 * the cut direction from its shape, refuses a design that does not reach far enough across it, and
 * shrinks it to the area offered to the line. The line, built with a closing frame that covers
 * design and zone, goes to CDesignSplitter, and the finished parts are stretched afterwards if the
 * method asks for it. Both models share the zone and stretch arithmetic in StitchAlgorithmsCommon.
 */
#include "StitchAlgorithms/DesignCutter/SplitDesignIntoTwo.h"

#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/DesignCutter/SplitLines.h"

#include <algorithm>
#include <climits>

namespace QorSoftware::StitchAlgorithmsCommon {

namespace {

// Maps a point to anchor + (point - anchor) * factor on each axis. A factor of 1 leaves its axis
// alone, and apply stays false until StretchFor finds something to stretch, which lets callers
// skip the pass over the stitches.
struct Stretch {
    double fx = 1.0, fy = 1.0;
    PointI anchor;
    bool apply = false;
};

// Grows the part's extent across the cut by 2 * amount toward the cut; a part with
// no extent across the cut is left as it is.
Stretch StretchFor(const RectI& b, bool vertical, int amount, int side)
{
    Stretch s;
    if (b.right < b.left || b.bottom < b.top)
        return s;
    const double extent = vertical ? double(b.right) - b.left : double(b.bottom) - b.top;
    if (!(extent > 0))
        return s;
    // The extent is the divisor, hence the test for zero above. A part 100 wide with amount 5 gets
    // (100 + 10) / 100 = 1.1.
    const double factor = (extent + 2.0 * amount) / extent;
    (vertical ? s.fx : s.fy) = factor;
    // The anchor is the edge away from the cut and does not move. With factor 1.1 a first part at
    // 0..100 becomes 0..110, and a second part at 100..200 becomes 90..200.
    s.anchor = side == 0 ? PointI{b.left, b.top} : PointI{b.right, b.bottom};
    s.apply = true;
    return s;
}

PointI Apply(const Stretch& s, PointI p)
{
    // Differences are taken in double and the sum in 64 bits, so distant coordinates cannot
    // overflow int before the clamp below.
    const int64_t x = int64_t(s.anchor.x) + Maths::RoundHalfAwayFromZero((double(p.x) - s.anchor.x) * s.fx);
    const int64_t y = int64_t(s.anchor.y) + Maths::RoundHalfAwayFromZero((double(p.y) - s.anchor.y) * s.fy);
    return {int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX))};
}

RectI WorkingZone(RectI zone, bool vertical, int method, int tolerance)
{
    RectI w{zone.left + 1, zone.top + 1, zone.right - 1, zone.bottom - 1};
    if (method == 0 && tolerance > 0) {
        if (vertical) {
            w.left += tolerance;
            w.right -= tolerance;
        } else {
            w.top += tolerance;
            w.bottom -= tolerance;
        }
    }
    return w;
}

// A zone 100 wide and 400 high is cut from top to bottom; a square one counts as a left-to-right
// cut.
bool IsVerticalCut(const RectI& zone) { return int64_t(zone.right) - zone.left < int64_t(zone.bottom) - zone.top; }

// Zones and tolerances come from catalogues and settings: keep the arithmetic on
// them inside the int range.
RectI SaneZone(const RectI& zone)
{
    // With edges and tolerance each held to a quarter of the range, a zone's width or an edge plus
    // tolerance plus 1 still fits an int.
    auto c = [](int v) { return std::clamp(v, INT_MIN / 4, INT_MAX / 4); };
    return {c(zone.left), c(zone.top), c(zone.right), c(zone.bottom)};
}

} // namespace

} // namespace QorSoftware::StitchAlgorithmsCommon

namespace QorSoftware::StitchAlgorithmsQh4 {

namespace {

void RescaleDesign(Qh4::IEmbSubDesign& design, bool vertical, int amount, int side)
{
    using namespace StitchAlgorithmsCommon;
    // The stretch is fixed before the first stitch moves. Bounds taken inside the loop would
    // include stitches already moved, and the factor would drift.
    const Stretch s = StretchFor(Qh4::GetBounds(design, Qh4::EGetBounds::Stitches), vertical, amount, side);
    if (!s.apply)
        return;
    auto writer = design.GetStitchReader();
    for (writer->First(); !writer->IsDone(); writer->Next()) {
        Qh4::CEmbStitch stitch = writer->GetCurrentItem();
        stitch.pt = Apply(s, stitch.pt);
        writer->SetCurrentItem(stitch);
    }
}

} // namespace

std::unique_ptr<SplitResult> SplitDesignIntoTwo(const Qh4::IEmbSubDesign& design, RectI zone, int method,
                                                int tolerance, int compensation, ESplitDesignContains contains)
{
    using namespace StitchAlgorithmsCommon;
    zone = SaneZone(zone);
    tolerance = std::clamp(tolerance, 0, INT_MAX / 4);
    const bool vertical = IsVerticalCut(zone);
    const RectI b = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    // Measured against the full zone and strictly: for a zone 100..200 a design from 99 to 201
    // passes, one starting at 100 does not.
    const bool reaches = vertical ? (b.left < zone.left && zone.right < b.right)
                                  : (b.top < zone.top && zone.bottom < b.bottom);
    if (!reaches)
        return nullptr;
    const RectI work = WorkingZone(zone, vertical, method, tolerance);
    const int frame = ClosingFrameFor(b, zone, kClosingFrame);
    CDesignSplitter splitter;
    splitter.m_bOptimize = true;
    splitter.m_bAllowReverse = false;
    splitter.m_bSkirt = false;
    std::vector<PointI> line;
    if (method == 0)
        CDesignSplitter::GetAutoSplitLine(design, work, vertical, line, true, frame);
    else
        CDesignSplitter::GetStraightSplitLine(work, vertical, line, frame);
    std::unique_ptr<SplitResult> result = splitter.SplitDesign(design, line.data(), int(line.size()), contains);
    if (!result)
        return nullptr;
    // Stretching has to follow the split because each part is scaled from its own bounds. Each
    // part is tested on its own, as either may be null.
    if (method == 1 && compensation > 0) {
        if (result->first)
            RescaleDesign(*result->first, vertical, compensation, 0);
        if (result->second)
            RescaleDesign(*result->second, vertical, compensation, 1);
    }
    return result;
}

std::unique_ptr<Qh4::IEmbSubDesign> CutOutDesignWithPolygon(const Qh4::IEmbSubDesign& design, const PointI* polygon,
                                                            int count, bool inside, bool optimise, bool allowReverse,
                                                            bool usePoints, const PointI* startPoint,
                                                            const PointI* endPoint)
{
    if (design.GetStitchCount() == 0)
        return nullptr;
    CDesignSplitter splitter;
    splitter.m_bOptimize = optimise;
    splitter.m_bAllowReverse = allowReverse;
    // A single point without its partner is ignored. The splitter is handed the pointers
    // themselves, so both points must stay alive until SplitDesign returns.
    if (usePoints && startPoint != nullptr && endPoint != nullptr) {
        splitter.m_pStartPoint = startPoint;
        splitter.m_pEndPoint = endPoint;
    }
    // The inside part is delivered in first and the outside part in second, so the flag here and
    // the choice in the return must agree.
    std::unique_ptr<SplitResult> result =
        splitter.SplitDesign(design, polygon, count, inside ? eSplitInside : eSplitOutside);
    if (!result)
        return nullptr;
    return inside ? std::move(result->first) : std::move(result->second);
}

} // namespace QorSoftware::StitchAlgorithmsQh4

namespace QorSoftware::StitchAlgorithms {

namespace {

// Same stretch for the IDesign model, measured from the design rectangle.
void RescaleDesign(IDesign& design, bool vertical, int amount, int side)
{
    using namespace StitchAlgorithmsCommon;
    const Stretch s = StretchFor(design.GetDesignRectangle(), vertical, amount, side);
    if (!s.apply)
        return;
    StitchReader writer = design.GetStitchReader();
    for (writer->First(); !writer->IsDone(); writer->Next()) {
        CAbsStitch stitch = writer->GetCurrentItem();
        stitch.position = Apply(s, stitch.position);
        writer->SetCurrentItem(stitch);
    }
}

} // namespace

// Fills two designs owned by the caller. A refused zone returns false before either of them is
// touched.
bool SplitDesignIntoTwo(const IDesign& design, RectI zone, int method, int tolerance, int compensation, IDesign& first,
                        IDesign& second)
{
    using namespace StitchAlgorithmsCommon;
    zone = SaneZone(zone);
    tolerance = std::clamp(tolerance, 0, INT_MAX / 4);
    const bool vertical = IsVerticalCut(zone);
    const RectI b = design.GetDesignRectangle();
    const RectI work = WorkingZone(zone, vertical, method, tolerance);
    // Unlike the Qh4 version, this compares with the shrunken zone and accepts equal edges. With
    // zone.left 100, method 0 and tolerance 10, work.left is 111, so a design starting at 105
    // passes on that side.
    const bool refused = vertical ? (work.left < b.left || work.right > b.right)
                                  : (work.top < b.top || work.bottom > b.bottom);
    if (refused)
        return false;
    const int frame = ClosingFrameFor(b, zone, 6000);
    CDesignSplitter splitter;
    splitter.m_bOptimize = true;
    splitter.m_bAllowReverse = false;
    splitter.m_bSkirt = false;
    std::vector<PointI> line;
    if (method == 0)
        CDesignSplitter::GetAutoSplitLine(design, work, vertical, line, true, frame);
    else
        CDesignSplitter::GetStraightSplitLine(work, vertical, line, frame);
    if (!splitter.SplitDesign(&design, &first, &second, line.data(), int(line.size())))
        return false;
    if (method == 1 && compensation > 0) {
        RescaleDesign(first, vertical, compensation, 0);
        RescaleDesign(second, vertical, compensation, 1);
    }
    return true;
}

std::unique_ptr<CSimpleDesign> CutOutDesignWithPolygon(const IDesign* design, const PointI* polygon, int count,
                                                       bool inside, bool optimise, bool allowReverse, bool usePoints,
                                                       const PointI* startPoint, const PointI* endPoint)
{
    if (design == nullptr || design->GetStitchCount() == 0)
        return nullptr;
    CDesignSplitter splitter;
    splitter.m_bOptimize = optimise;
    splitter.m_bAllowReverse = allowReverse;
    if (usePoints && startPoint != nullptr && endPoint != nullptr) {
        splitter.m_pStartPoint = startPoint;
        splitter.m_pEndPoint = endPoint;
    }
    auto part = std::make_unique<CSimpleDesign>();
    // Only the wanted side gets a design to fill; null stands in for the other one.
    const bool ok = inside ? splitter.SplitDesign(design, part.get(), nullptr, polygon, count)
                           : splitter.SplitDesign(design, nullptr, part.get(), polygon, count);
    if (!ok)
        return nullptr;
    return part;
}

} // namespace QorSoftware::StitchAlgorithms
