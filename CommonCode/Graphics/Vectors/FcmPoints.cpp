/*
 * Prepares outlines for the FCM writer in two steps that the caller runs in order.
 * OffsetAndCheckFCMPoints moves the outlines, still in design units, onto the cutting area as one
 * body, so their places relative to each other are kept. MakeFcmPointSequenceGroups then scales
 * them by 10 to file units and turns each usable outline into a start point, a sequence of lines
 * or curves, and a polyline that stands in for its shape.
 */
#include "Graphics/Vectors/FcmWriter.h"

#include "Graphics/Vectors/VectorShape.h"
#include "Maths/BezierChain.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/Rounding.h"

#include <algorithm>

namespace QorSoftware::Graphics {

namespace {

// Largest rounded coordinates that still fit, one less than the exclusive edges given by
// WriteFCMBoundsRect.
constexpr int kMaxX = 2965;
constexpr int kMaxY = 2987;

struct RoundedBounds {
    bool any = false;
    int L = 0, T = 0, R = 0, B = 0;
};

// Measures the lists as if shifted, without touching them, so that a placement can be tried before
// it is applied. The edges are rounded after the shift.
RoundedBounds BoundsShiftedBy(const std::vector<std::vector<PointF>>& lists, float dx, float dy)
{
    VectorBounds b;
    for (const auto& list : lists)
        for (const PointF& p : list)
            b.Add(p.x + dx, p.y + dy);
    RoundedBounds r;
    r.any = b.any;
    r.L = Maths::RoundHalfAwayFromZero(static_cast<double>(b.left));
    r.T = Maths::RoundHalfAwayFromZero(static_cast<double>(b.top));
    r.R = Maths::RoundHalfAwayFromZero(static_cast<double>(b.left + b.width));
    r.B = Maths::RoundHalfAwayFromZero(static_cast<double>(b.top + b.height));
    return r;
}

bool Fits(const RoundedBounds& b)
{
    // Without points the edges mean nothing, so any is tested first.
    return b.any && b.L >= 0 && b.L <= kMaxX && b.R >= 0 && b.R <= kMaxX && b.T >= 0 && b.T <= kMaxY && b.B >= 0 &&
           b.B <= kMaxY;
}

void Shift(std::vector<std::vector<PointF>>& lists, float dx, float dy)
{
    for (auto& list : lists)
        for (PointF& p : list) {
            p.x += dx;
            p.y += dy;
        }
}

} // namespace

RectI WriteFCMBoundsRect() { return RectI{0, 0, 2966, 2988}; }

bool OffsetAndCheckFCMPoints(std::vector<std::vector<PointF>>& pointLists)
{
    // Half of 2966 and of 2988. Adding them centres outlines that lie around the origin; the
    // outlines' own middle is not worked out here.
    const float cx = 1483.0f, cy = 1494.0f;
    const RoundedBounds centred = BoundsShiftedBy(pointLists, cx, cy);
    if (!centred.any)
        return false;
    if (Fits(centred)) {
        Shift(pointLists, cx, cy);
        return true;
    }
    // centred.L already includes the 1483 shift, so 1485 - centred.L brings the left edge to about
    // 2. A left edge at -1600 gives centred.L = -117 and dx = 1602. The 64-bit subtraction cannot
    // overflow even for an extreme L.
    const float dx = static_cast<float>(1485 - static_cast<int64_t>(centred.L));
    const float dy = static_cast<float>(1496 - static_cast<int64_t>(centred.T));
    if (Fits(BoundsShiftedBy(pointLists, dx, dy))) {
        Shift(pointLists, dx, dy);
        return true;
    }
    return false;
}

std::vector<FcmPointSequenceGroup> MakeFcmPointSequenceGroups(const FCMPointSource& source,
                                                              const std::vector<std::vector<int32_t>>& cornerFlags)
{
    std::vector<std::vector<PointF>> scaled;
    // With neither list set, scaled stays empty and no groups result.
    if (source.intPointLists != nullptr) {
        for (const auto& list : *source.intPointLists) {
            auto& out = scaled.emplace_back();
            out.reserve(list.size());
            for (const PointI& p : list)
                out.push_back(PointF{static_cast<float>(p.x) * 10.0f, static_cast<float>(p.y) * 10.0f});
        }
    } else if (source.floatPointLists != nullptr) {
        for (const auto& list : *source.floatPointLists) {
            auto& out = scaled.emplace_back();
            out.reserve(list.size());
            for (const PointF& p : list)
                out.push_back(PointF{p.x * 10.0f, p.y * 10.0f});
        }
    }
    std::vector<FcmPointSequenceGroup> groups;
    const size_t count = std::min(scaled.size(), cornerFlags.size());
    for (size_t i = 0; i < count; ++i) {
        const std::vector<PointF>& points = scaled[i];
        const std::vector<int32_t>& flags = cornerFlags[i];
        // A single zero flag sends the whole outline through the curve fit; the corner flags then
        // tell the fit which points are corners.
        const bool curved = std::find(flags.begin(), flags.end(), 0) != flags.end();
        if (curved) {
            // A point without a flag counts as a corner.
            const auto chain = Maths::QorCurveToPolyCubicBezier(
                [&points](uint32_t k) { return points[k]; },
                [&flags](uint32_t k) { return k >= flags.size() || flags[k] != 0; },
                static_cast<uint32_t>(points.size()), 0.6f);
            if (chain.empty())
                continue;
            FcmPointSequenceGroup group;
            group.start = chain.front();
            // The first chain point is already the group's start, so the sequence holds only what
            // follows it, three points to a segment.
            group.sequences.push_back(FcmPointSequence{1, std::vector<PointF>(chain.begin() + 1, chain.end())});
            for (const PointI& p : Maths::PolyBezierToPolyline(chain, false, false))
                group.outline.push_back(PointF{static_cast<float>(p.x), static_cast<float>(p.y)});
            // A chain without a whole segment flattens to nothing; its start still
            // gives the piece a place.
            if (group.outline.empty())
                group.outline.push_back(group.start);
            groups.push_back(std::move(group));
        } else {
            // One point gives no line to cut, so such an outline is dropped. Groups can therefore
            // be fewer than the input lists, and their indexes need not match.
            if (points.size() < 2)
                continue;
            FcmPointSequenceGroup group;
            group.start = points.front();
            group.sequences.push_back(FcmPointSequence{0, std::vector<PointF>(points.begin() + 1, points.end())});
            group.outline = points;
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

} // namespace QorSoftware::Graphics
